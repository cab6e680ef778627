/*
 * Moves option values between the live controls and a record with one slot per saved option.
 * CaptureOptions fills the record and ApplySavedOptions puts it back; both walk optionTable() and
 * skip options without a settings line. The record is indexed through slot(), so its layout
 * follows the line numbers in that table. A field may hold a number or a text whatever the
 * option's kind, and applying converts it where needed.
 */
#include "SavedOptions.h"

#include "Startup.h"

namespace sorvane {

namespace {

size_t slot(Option option)
{
    Q_ASSERT(isSavedOption(option));
    return static_cast<size_t>(optionInfo(option).settingsLine - FirstSettingsLine);
}

// An index or state from a field; nothing when the field holds no whole number.
std::optional<qint64> fieldNumber(const SavedValue &field)
{
    if (field.isUnset())
        return 0;
    if (field.isNumber())
        return field.numberValue();
    bool ok = false;
    // The text " 3 " gives 3; an empty text, or a number too big for 64 bits, gives nothing.
    const qint64 number = field.textValue().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

QString fieldText(const SavedValue &field)
{
    if (field.isNumber())
        return QString::number(field.numberValue());
    return field.textValue(); // empty when unset
}

} // namespace

SavedValue SavedValue::number(qint64 value)
{
    return numberAsRead(value, QString::number(value));
}

// The spelling takes part in comparison: "+7" read from a file and a captured 7 have the same
// value but are not equal.
SavedValue SavedValue::numberAsRead(qint64 value, const QString &spelling)
{
    SavedValue field;
    field.m_form = Form::Number;
    field.m_number = value;
    field.m_text = spelling;
    return field;
}

SavedValue SavedValue::text(const QString &text)
{
    SavedValue field;
    field.m_form = Form::Text;
    field.m_text = text;
    return field;
}

SavedValue &SavedOptions::operator[](Option option)
{
    return m_fields.at(slot(option));
}

const SavedValue &SavedOptions::operator[](Option option) const
{
    return m_fields.at(slot(option));
}

bool isSavedOption(Option option)
{
    return optionInfo(option).settingsLine != 0;
}

QString savedFieldName(Option option)
{
    switch (optionInfo(option).kind) {
    case OptionKind::Group:
        return optionName(option) + u"Index";
    case OptionKind::CheckBox:
        return optionName(option) + u"Value";
    case OptionKind::Text:
        break;
    }
    return optionName(option) + u"Text";
}

void CaptureOptions(const OptionSet &options, SavedOptions &record)
{
    for (const OptionInfo &info : optionTable()) {
        if (!isSavedOption(info.id))
            continue;
        record[info.id] = info.kind == OptionKind::Text ? SavedValue::text(options.text(info.id))
                                                        : SavedValue::number(options.value(info.id));
    }
}

Status ApplySavedOptions(const SavedOptions &record, OptionSet &options)
{
    for (const OptionInfo &info : optionTable()) {
        if (!isSavedOption(info.id))
            continue;
        const SavedValue &field = record[info.id];
        // A file from before an option was added has no line for it: the control keeps its
        // initial state.
        if (field.isUnset() && info.settingsLine > LastBasicSettingsLine)
            continue;
        // Stays Rejected when the field holds no number or one outside 0 to optionMaximum. The
        // range is tested in 64 bits before the cast, since 4294967296 cut down to an int would
        // pass as 0.
        OptionSet::SetResult result = OptionSet::SetResult::Rejected;
        if (info.kind == OptionKind::Text) {
            result = options.setText(info.id, fieldText(field));
        } else if (const std::optional<qint64> number = fieldNumber(field);
                   number && *number >= 0 && *number <= optionMaximum(info.id)) {
            result = options.setValue(info.id, int(*number));
        }
        if (result == OptionSet::SetResult::Rejected)
            return Unexpected(StartupMessages::valueNotUsable(savedFieldName(info.id), field.textValue()));
    }
    return {};
}

} // namespace sorvane
