/*
 * Holds the current value and text of each option and keeps four derived strings in step with
 * them. A setter checks the option's kind, stores a real change, runs the option's rule, which may
 * rewrite one of those strings, and then emits optionChanged. The align attribute is not stored
 * but built from the options on each call.
 */
#include "OptionSet.h"

namespace sorvane {

namespace {

QString quoted(const QString &name, const QString &value)
{
    // The leading space lets a fragment be appended straight after a tag name or another
    // attribute.
    return u' ' + name + u"=\"" + value + u'"';
}

size_t slot(Option option)
{
    return static_cast<size_t>(option);
}

} // namespace

OptionSet::OptionSet(QObject *parent)
    : QObject(parent)
{
    for (const OptionInfo &info : optionTable()) {
        m_values[slot(info.id)] = info.initialValue;
        m_texts[slot(info.id)] = QString::fromUtf8(info.initialText);
    }
    resetFragments();
}

void OptionSet::resetFragments()
{
    m_outHtmlName.clear();
    m_afterTagText.clear();
    m_borderAttr = quoted(QStringLiteral("BORDER"), QStringLiteral("0"));
    // Empty although OptAlt starts at 1: setting it to 1 again counts as unchanged, so chooseAlt
    // does not run.
    m_altAttr.clear();
}

int OptionSet::value(Option option) const
{
    return m_values[slot(option)];
}

QString OptionSet::text(Option option) const
{
    return m_texts[slot(option)];
}

bool OptionSet::accepts(Option option, int value) const
{
    // The text test is needed because optionMaximum gives 0 for texts, which would let the value 0
    // through.
    return !isTextOption(option) && value >= 0 && value <= optionMaximum(option);
}

OptionSet::SetResult OptionSet::setValue(Option option, int value)
{
    if (!accepts(option, value))
        return SetResult::Rejected;
    // Leaving before the rule runs also keeps an ALT given through setAltAttr from being
    // overwritten by a repeated value.
    if (m_values[slot(option)] == value)
        return SetResult::Unchanged;
    m_values[slot(option)] = value;
    // The rule reads the new value back from the arrays, so it follows the store; it precedes the
    // signal so that directly connected slots find the fragment up to date.
    runFragmentRule(option);
    emit optionChanged(option);
    return SetResult::Changed;
}

OptionSet::SetResult OptionSet::setText(Option option, const QString &text)
{
    if (!isTextOption(option))
        return SetResult::Rejected;
    if (m_texts[slot(option)] == text)
        return SetResult::Unchanged;
    m_texts[slot(option)] = text;
    runFragmentRule(option);
    emit optionChanged(option);
    return SetResult::Changed;
}

QString OptionSet::alignAttr() const
{
    switch (value(Option::OptAlign)) {
    case 1:
        return quoted(QStringLiteral("ALIGN"), QStringLiteral("TOP"));
    case 2:
        return quoted(QStringLiteral("ALIGN"), QStringLiteral("MIDDLE"));
    case 3:
        return quoted(QStringLiteral("ALIGN"), QStringLiteral("BOTTOM"));
    case 4:
        return quoted(QStringLiteral("ALIGN"), text(Option::TxtAlign));
    default:
        return {};
    }
}

void OptionSet::runFragmentRule(Option option)
{
    switch (option) {
    case Option::OptBorder:
        chooseBorder(value(option));
        break;
    case Option::TxtBorder:
        // The text matters only while its button is chosen. Otherwise it is just stored, and
        // chooseBorder picks it up once OptBorder becomes 1.
        if (value(Option::OptBorder) == 1)
            chooseBorder(1);
        break;
    case Option::OptAlt:
        chooseAlt(value(option));
        break;
    case Option::TxtAlt:
        if (value(Option::OptAlt) == 3)
            chooseAlt(3);
        break;
    case Option::OptAfterImgTag:
        chooseAfterTag(value(option));
        break;
    case Option::TextAfterImgTag:
        if (value(Option::OptAfterImgTag) == 4)
            chooseAfterTag(4);
        break;
    case Option::TxtOutHTML:
        m_outHtmlName = text(option);
        break;
    default:
        break;
    }
}

void OptionSet::chooseBorder(int index)
{
    // Index 0 drops the attribute altogether, which is not the same as a border of "0".
    m_borderAttr = index == 1 ? quoted(QStringLiteral("BORDER"), text(Option::TxtBorder)) : QString();
}

void OptionSet::chooseAlt(int index)
{
    switch (index) {
    case 0:
        m_altAttr.clear();
        break;
    case 1:
        m_altAttr = QStringLiteral(" ALT=");
        break;
    case 2:
        m_altAttr = quoted(QStringLiteral("ALT"), QStringLiteral("Image"));
        break;
    default:
        m_altAttr = quoted(QStringLiteral("ALT"), text(Option::TxtAlt));
        break;
    }
}

void OptionSet::chooseAfterTag(int index)
{
    switch (index) {
    case 0:
        m_afterTagText.clear();
        break;
    case 1:
        m_afterTagText = QStringLiteral("<BR>");
        break;
    case 2:
        m_afterTagText = QStringLiteral("<P>");
        break;
    case 3:
        m_afterTagText = QStringLiteral("<BR><P>");
        break;
    // Only 4 gets here, since accepts limits this group of five buttons to 0 to 4.
    default:
        m_afterTagText = text(Option::TextAfterImgTag);
        break;
    }
}

} // namespace sorvane
