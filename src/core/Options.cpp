#include "Options.h"

#include "ProgramWords.h"

namespace sorvane {

namespace {

using K = OptionKind;

// name, kind, buttons, initial value, initial text, settings line, handler, multi-line
constexpr std::array<OptionInfo, OptionCount> Table{{
    {Option::OptBorder, "OptBorder", K::Group, 2, 1, "", 8, true, false},
    {Option::TxtBorder, "TxtBorder", K::Text, 0, 0, "0", 9, true, false},
    {Option::ChkDQwh, "ChkDQwh", K::CheckBox, 0, 1, "", 10, false, false},
    {Option::OptAlt, "OptAlt", K::Group, 4, 1, "", 11, true, false},
    {Option::TxtAlt, "TxtAlt", K::Text, 0, 0, "", 12, true, false},
    {Option::OptAlign, "OptAlign", K::Group, 5, 0, "", 13, false, false},
    {Option::TxtAlign, "TxtAlign", K::Text, 0, 0, "", 14, false, false},
    {Option::ChkSizeForce, "ChkSizeForce", K::CheckBox, 0, 0, "", 15, false, false},
    {Option::ChkQuerySize, "ChkQuerySize", K::CheckBox, 0, 0, "", 16, false, false},
    {Option::TextTagTitle, "TextTagTitle", K::Text, 0, 0, "Image Collection", 17, false, false},
    {Option::TextImgDir, "TextImgDir", K::Text, 0, 0, "./", 18, false, false},
    {Option::ChkLink, "ChkLink", K::CheckBox, 0, 0, "", 19, true, false},
    {Option::TextLinkDir, "TextLinkDir", K::Text, 0, 0, "./", 20, false, false},
    {Option::OptLinkFile, "OptLinkFile", K::Group, 4, 0, "", 21, false, false},
    {Option::TextLinkExt, "TextLinkExt", K::Text, 0, 0, "htm", 22, false, false},
    {Option::ChkJavaView, "ChkJavaView", K::CheckBox, 0, 0, "", 23, true, false},
    {Option::TxtJavaButton, "TxtJavaButton", K::Text, 0, 0, "", 24, false, false},
    {Option::TxtJVBGImage, "TxtJVBGImage", K::Text, 0, 0, "", 25, false, false},
    {Option::ChkTable, "ChkTable", K::CheckBox, 0, 0, "", 26, true, false},
    {Option::TextBorder, "TextBorder", K::Text, 0, 0, "5", 27, false, false},
    {Option::TextCellPad, "TextCellPad", K::Text, 0, 0, "0", 28, false, false},
    {Option::TextCellSpace, "TextCellSpace", K::Text, 0, 0, "5", 29, false, false},
    {Option::TextRowImages, "TextRowImages", K::Text, 0, 0, "3", 30, false, false},
    {Option::ChkTblApart, "ChkTblApart", K::CheckBox, 0, 0, "", 31, true, false},
    {Option::TextTblApart, "TextTblApart", K::Text, 0, 0, "1", 32, false, false},
    {Option::ChkTblAlign, "ChkTblAlign", K::CheckBox, 0, 1, "", 33, true, false},
    {Option::OptTblAlign, "OptTblAlign", K::Group, 3, 1, "", 34, false, false},
    {Option::OptAfterImgTag, "OptAfterImgTag", K::Group, 5, 0, "", 35, true, false},
    {Option::TextAfterImgTag, "TextAfterImgTag", K::Text, 0, 0, "", 36, true, false},
    {Option::ChkAftTagName, "ChkAftTagName", K::CheckBox, 0, 0, "", 37, false, false},
    {Option::TxtOutHTML, "TxtOutHTML", K::Text, 0, 0, "", 38, true, false},
    {Option::TxtBGImage, "TxtBGImage", K::Text, 0, 0, "", 39, false, false},
    {Option::ChkAbsSize, "ChkAbsSize", K::CheckBox, 0, 0, "", 40, true, false},
    {Option::TxtAbsWidth, "TxtAbsWidth", K::Text, 0, 0, "120", 41, false, false},
    {Option::TxtAbsHeight, "TxtAbsHeight", K::Text, 0, 0, "120", 42, false, false},
    {Option::OptAspect, "OptAspect", K::Group, 4, 3, "", 43, false, false},
    {Option::TxtHeader, "TxtHeader", K::Text, 0, 0, "", 44, false, true},
    {Option::TxtFooter, "TxtFooter", K::Text, 0, 0, "", 45, false, true},
    {Option::TxtSorvaneOut, "TxtSorvaneOut", K::Text, 0, 0, ProgramWords::AnalysisOutDirName, 0, true, false},
    {Option::ChkAnlyzeOutDir, "ChkAnlyzeOutDir", K::CheckBox, 0, 0, "", 0, true, false},
    {Option::ChkAllFormats, "ChkAllFormats", K::CheckBox, 0, 0, "", 46, false, false},
    {Option::ChkSubFolders, "ChkSubFolders", K::CheckBox, 0, 0, "", 47, false, false},
    {Option::TxtSiteRoot, "TxtSiteRoot", K::Text, 0, 0, "", 48, false, false},
    {Option::ChkSizeRefresh, "ChkSizeRefresh", K::CheckBox, 0, 0, "", 49, false, false},
}};

// The record's options come in the order of their lines, one line each with no gap, so walking
// the table reads and writes the file line by line.
constexpr bool tableInEnumOrder()
{
    int nextLine = FirstSettingsLine;
    for (int i = 0; i < OptionCount; ++i) {
        if (static_cast<int>(Table[i].id) != i)
            return false;
        if (Table[i].settingsLine != 0 && Table[i].settingsLine != nextLine++)
            return false;
    }
    return nextLine == FirstSettingsLine + SavedOptionCount;
}
static_assert(tableInEnumOrder(), "option table must follow the enum and the settings lines");

} // namespace

const std::array<OptionInfo, OptionCount> &optionTable()
{
    return Table;
}

const OptionInfo &optionInfo(Option option)
{
    return Table[static_cast<size_t>(option)];
}

std::optional<Option> optionByName(const QString &name)
{
    for (const OptionInfo &info : Table) {
        if (name == QLatin1String(info.name))
            return info.id;
    }
    return std::nullopt;
}

QString optionName(Option option)
{
    return QLatin1String(optionInfo(option).name);
}

bool isTextOption(Option option)
{
    return optionInfo(option).kind == OptionKind::Text;
}

int optionMaximum(Option option)
{
    const OptionInfo &info = optionInfo(option);
    switch (info.kind) {
    case OptionKind::CheckBox:
        return 2;
    case OptionKind::Group:
        return info.buttons - 1;
    case OptionKind::Text:
        break;
    }
    return 0;
}

} // namespace sorvane
