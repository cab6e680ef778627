#pragma once

#include "core/OptionSet.h"
#include "core/Result.h"

#include <QString>

#include <array>
#include <optional>

namespace sorvane {

// One field of the settings record: unset, a whole number or a text, in the form it was read or
// captured. A number keeps its spelling from the file, so a record read and written again without
// a capture comes out line for line as it went in.
class SavedValue
{
public:
    enum class Form { Unset, Number, Text };

    SavedValue() = default;
    static SavedValue number(qint64 value);
    static SavedValue text(const QString &text);
    // A number as it stood in the file; `spelling` is what the file held.
    static SavedValue numberAsRead(qint64 value, const QString &spelling);

    Form form() const { return m_form; }
    bool isUnset() const { return m_form == Form::Unset; }
    bool isNumber() const { return m_form == Form::Number; }
    bool isText() const { return m_form == Form::Text; }

    qint64 numberValue() const { return m_number; }
    // The number's spelling, or the text.
    QString textValue() const { return m_text; }

    bool operator==(const SavedValue &other) const = default;

private:
    Form m_form = Form::Unset;
    qint64 m_number = 0;
    QString m_text;
};

// The snapshot of the option controls that the settings file keeps, in the order of their lines
// (8 to 45, then the options added since). All fields start unset; nothing ever clears them again.
class SavedOptions
{
public:
    SavedValue &operator[](Option option);
    const SavedValue &operator[](Option option) const;

    bool operator==(const SavedOptions &other) const = default;

private:
    std::array<SavedValue, SavedOptionCount> m_fields;
};

// The record's name for an option's field: OptBorderIndex, ChkDQwhValue, TxtBorderText, ...
QString savedFieldName(Option option);
bool isSavedOption(Option option);

// Sets every field from the option set: groups and check boxes as numbers, texts as texts.
void CaptureOptions(const OptionSet &options, SavedOptions &record);

// Puts the fields into the options in the table's order, through the setters, so each rule runs
// only where the value really changes. Unset counts as 0 or the empty text, except for the options
// added after line 45, whose controls an unset field leaves alone; a text field that
// reads as a whole number may fill a group or a check box. Stops at the first value the control
// cannot take, with the words that name its field and the value as spelt; what was set before it
// stays set.
Status ApplySavedOptions(const SavedOptions &record, OptionSet &options);

} // namespace sorvane
