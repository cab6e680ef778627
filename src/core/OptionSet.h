#pragma once

#include "Options.h"

#include <QObject>
#include <QString>

#include <array>

namespace sorvane {

// The values of every option control, and the fragments that follow them. Every change goes
// through one setter, which runs the option's rule and notifies only when the value really
// changed: start-up relies on this to restore options with their interlocks.
class OptionSet : public QObject
{
    Q_OBJECT

public:
    enum class SetResult { Changed, Unchanged, Rejected };

    explicit OptionSet(QObject *parent = nullptr);

    int value(Option option) const; // check boxes and groups
    bool isChecked(Option option) const { return value(option) == 1; }
    QString text(Option option) const; // texts

    // A value outside what the control can hold (or a text option) is rejected.
    SetResult setValue(Option option, int value);
    // Texts are taken verbatim; a check box or group is rejected.
    SetResult setText(Option option, const QString &text);
    bool accepts(Option option, int value) const;

    QString borderAttr() const { return m_borderAttr; }
    QString altAttr() const { return m_altAttr; }
    QString afterTagText() const { return m_afterTagText; }
    QString outHtmlName() const { return m_outHtmlName; }
    // Computed on demand: each job fixes it once when it starts.
    QString alignAttr() const;

    // The jobs fill the file-name ALT themselves before each use.
    void setAltAttr(const QString &altAttr) { m_altAttr = altAttr; }
    // The fragments as the window has them when it loads, before saved options are applied.
    void resetFragments();

signals:
    void optionChanged(sorvane::Option option);

private:
    void runFragmentRule(Option option);
    void chooseBorder(int index);
    void chooseAlt(int index);
    void chooseAfterTag(int index);

    std::array<int, OptionCount> m_values{};
    std::array<QString, OptionCount> m_texts;
    QString m_borderAttr;
    QString m_altAttr;
    QString m_afterTagText;
    QString m_outHtmlName;
};

} // namespace sorvane
