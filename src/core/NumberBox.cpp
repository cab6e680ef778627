/*
 * Turns the text of a number box into an int or into the reason it is not one. eagerImageCount
 * maps that reason to one of two messages.
 */
#include "NumberBox.h"

#include "HtmlText.h"

#include <cmath>

namespace sorvane {

NumberText readWholeNumber(const QString &text, int &number)
{
    if (text.trimmed().isEmpty())
        return NumberText::Empty;
    const std::optional<int> rounded = roundedWholeNumber(text);
    if (rounded) {
        number = *rounded;
        return NumberText::Whole;
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Reached only when no int came out: text that still parses as a finite number is out of
    // range, while "inf" or "nan" is not a number.
    return ok && std::isfinite(value) ? NumberText::TooLarge : NumberText::NotANumber;
}

Result<int> eagerImageCount(const OptionSet &options)
{
    int count = 0;
    switch (readWholeNumber(options.text(Option::TxtEagerImages), count)) {
    case NumberText::Whole:
        // A negative count such as -1 leaves the switch and gets the same message as empty text.
        if (count >= 0)
            return count;
        break;
    case NumberText::TooLarge:
        return Unexpected(NumberBoxMessages::eagerImagesTooLarge());
    case NumberText::Empty:
    case NumberText::NotANumber:
        break;
    }
    return Unexpected(NumberBoxMessages::eagerImagesNotANumber());
}

namespace NumberBoxMessages {

QString eagerImagesNotANumber()
{
    return QStringLiteral("遅延させない先頭の画像の数が数値ではありません。\r\n有効な値に設定しなおしてください");
}

QString eagerImagesTooLarge()
{
    return QStringLiteral("遅延させない先頭の画像の数が大きすぎます。\r\n有効な値に設定しなおしてください");
}

} // namespace NumberBoxMessages

} // namespace sorvane
