/*
 * Turns option changes into the enabled state of dependent controls. Each optionChanged signal
 * reaches onOptionChanged, which stores states through follow or setEnabled, or switches the
 * markup lock through keepMarkup. isEnabled combines both layers: a control is enabled when its
 * stored state allows it and the lock does not cover it. Stored states keep changing under the
 * lock, so lifting it shows the latest ones.
 */
#include "Interlocks.h"

namespace sorvane {

namespace {

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *name : list)
        out.append(QLatin1String(name));
    return out;
}

const QStringList &absSizeControls()
{
    // Built on the first call and kept for the program's life, which is why callers may hold
    // references and pointers to it, as reset does.
    static const QStringList list =
        names({"LblAbsWidth", "LblAbsHeight", "TxtAbsWidth", "TxtAbsHeight", "OptAspect"});
    return list;
}

const QStringList &linkControls()
{
    static const QStringList list = names({"LblImgFileSel", "OptLinkFile", "LblLinkDir", "TextLinkDir",
                                           "LblLinkDirEx", "TextLinkExt", "ChkJavaView"});
    return list;
}

const QStringList &viewerControls()
{
    static const QStringList list = names({"LblJavaBtnText", "TxtJavaButton", "LblJVBGImage", "TxtJVBGImage"});
    return list;
}

const QStringList &tableControls()
{
    static const QStringList list =
        names({"LblBorder", "LblCellPadding", "LblCellSpacing", "LblRowImages", "TextBorder", "TextCellPad",
               "TextCellSpace", "TextRowImages", "ChkTblApart", "ChkTblAlign", "LblTblAlign"});
    return list;
}

const QStringList &splitControls()
{
    static const QStringList list = names({"TextTblApart", "LblTblApart"});
    return list;
}

const QStringList &rowAlignControls()
{
    static const QStringList list = names({"OptTblAlign"});
    return list;
}

// The attributes the analysis leaves as the author wrote them while the markup is kept.
const QStringList &markupControls()
{
    static const QStringList list =
        names({"OptBorder", "LblBoderVal", "TxtBorder", "OptAlt", "TxtAlt", "OptAlign", "TxtAlign"});
    return list;
}

} // namespace

Interlocks::Interlocks(OptionSet &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    // Runs before the connection and before anyone can listen to this object, so its signals reach
    // nobody; the first states have to be read through isEnabled.
    reset();
    connect(&m_options, &OptionSet::optionChanged, this, &Interlocks::onOptionChanged);
}

void Interlocks::reset()
{
    // Of the options only ChkKeepMarkup is read here; the other states are fixed, whatever their
    // check boxes hold at the time.
    for (const QStringList *group : {&absSizeControls(), &linkControls(), &viewerControls(), &tableControls(),
                                     &splitControls(), &rowAlignControls()})
        setEnabled(*group, false);
    setEnabled({QStringLiteral("TxtBorder")}, true);
    setEnabled({QStringLiteral("TxtAlt")}, false);
    keepMarkup(m_options.isChecked(Option::ChkKeepMarkup));
}

bool Interlocks::isEnabled(const QString &control) const
{
    return m_enabled.value(control, true) && !lockedByMarkup(control);
}

QStringList Interlocks::dependentControls() const
{
    QStringList controls = m_enabled.keys();
    for (const QString &control : markupControls()) {
        // TxtBorder and TxtAlt have a stored state as well as a place in the markup group, so
        // without this test they would be listed twice.
        if (!m_enabled.contains(control))
            controls.append(control);
    }
    return controls;
}

bool Interlocks::lockedByMarkup(const QString &control) const
{
    return m_markupKept && markupControls().contains(control);
}

void Interlocks::setEnabled(const QStringList &controls, bool enabled)
{
    for (const QString &control : controls) {
        const auto it = m_enabled.find(control);
        if (it != m_enabled.end() && *it == enabled)
            continue;
        const bool known = it != m_enabled.end();
        // Taken before the insert, because the signal reports the visible state. With the markup
        // kept, OptAlt going to 3 stores true for TxtAlt but sends nothing; keepMarkup announces
        // it when the lock is lifted.
        const bool before = isEnabled(control);
        m_enabled.insert(control, enabled);
        if (!known || isEnabled(control) != before)
            emit enabledChanged(control, isEnabled(control));
    }
}

void Interlocks::keepMarkup(bool kept)
{
    if (kept == m_markupKept)
        return;
    // Set before the signals, since isEnabled reads it for the state they carry.
    m_markupKept = kept;
    for (const QString &control : markupControls())
        emit enabledChanged(control, isEnabled(control));
}

void Interlocks::follow(const QStringList &controls, int value, std::optional<Option> gate)
{
    if (value == 0)
        setEnabled(controls, false);
    else if (value == 1 && (!gate || m_options.value(*gate) != 0))
        setEnabled(controls, true);
}

void Interlocks::onOptionChanged(Option option)
{
    const int value = m_options.value(option);
    switch (option) {
    case Option::ChkAbsSize:
        follow(absSizeControls(), value);
        break;
    case Option::ChkLink:
        follow(linkControls(), value);
        follow(viewerControls(), value, Option::ChkJavaView);
        break;
    case Option::ChkJavaView:
        follow(viewerControls(), value);
        break;
    case Option::ChkTable:
        follow(tableControls(), value);
        // Switching the table on wakes this group only if ChkTblApart is already non-zero;
        // switching it off disables all three groups regardless.
        follow(splitControls(), value, Option::ChkTblApart);
        follow(rowAlignControls(), value, Option::ChkTblAlign);
        break;
    case Option::ChkTblApart:
        follow(splitControls(), value);
        break;
    case Option::ChkTblAlign:
        follow(rowAlignControls(), value);
        break;
    case Option::OptBorder:
        // Unlike the check box rules, every value other than 1 disables here.
        setEnabled({QStringLiteral("TxtBorder")}, value == 1);
        break;
    case Option::OptAlt:
        setEnabled({QStringLiteral("TxtAlt")}, value == 3);
        break;
    case Option::ChkKeepMarkup:
        // The grey state drives nothing, as with the other check boxes.
        if (value == 0 || value == 1)
            keepMarkup(value == 1);
        break;
    default:
        break;
    }
}

} // namespace sorvane
