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

} // namespace

Interlocks::Interlocks(OptionSet &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    reset();
    connect(&m_options, &OptionSet::optionChanged, this, &Interlocks::onOptionChanged);
}

void Interlocks::reset()
{
    for (const QStringList *group : {&absSizeControls(), &linkControls(), &viewerControls(), &tableControls(),
                                     &splitControls(), &rowAlignControls()})
        setEnabled(*group, false);
    setEnabled({QStringLiteral("TxtBorder")}, true);
    setEnabled({QStringLiteral("TxtAlt")}, false);
}

bool Interlocks::isEnabled(const QString &control) const
{
    return m_enabled.value(control, true);
}

QStringList Interlocks::dependentControls() const
{
    return m_enabled.keys();
}

void Interlocks::setEnabled(const QStringList &controls, bool enabled)
{
    for (const QString &control : controls) {
        const auto it = m_enabled.find(control);
        if (it != m_enabled.end() && *it == enabled)
            continue;
        m_enabled.insert(control, enabled);
        emit enabledChanged(control, enabled);
    }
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
        setEnabled({QStringLiteral("TxtBorder")}, value == 1);
        break;
    case Option::OptAlt:
        setEnabled({QStringLiteral("TxtAlt")}, value == 3);
        break;
    default:
        break;
    }
}

} // namespace sorvane
