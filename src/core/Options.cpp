/*
 * Keeps one constant table that describes the option controls: name, kind, range, starting state
 * and line in the settings file. The lookups all read it: optionInfo indexes it by enum value,
 * optionByName searches it, and the rest go through optionInfo. Indexing works only while the rows
 * stand in enum order, so that order and the line numbering are checked at compile time. A new
 * option therefore needs an enum entry, a row at the same position, a larger OptionCount and, if
 * the file keeps it, a larger SavedOptionCount.
 */
#include "Options.h"

#include "ProgramWords.h"

namespace sorvane {

namespace {

using K = OptionKind;

// name, kind, buttons, initial value, initial text, settings line, multi-line
constexpr std::array<OptionInfo, OptionCount> Table{{
    {Option::OptBorder, "OptBorder", K::Group, 2, 1, "", 8, false},
    {Option::TxtBorder, "TxtBorder", K::Text, 0, 0, "0", 9, false},
    {Option::ChkDQwh, "ChkDQwh", K::CheckBox, 0, 1, "", 10, false},
    {Option::OptAlt, "OptAlt", K::Group, 4, 1, "", 11, false},
    {Option::TxtAlt, "TxtAlt", K::Text, 0, 0, "", 12, false},
    {Option::OptAlign, "OptAlign", K::Group, 5, 0, "", 13, false},
    {Option::TxtAlign, "TxtAlign", K::Text, 0, 0, "", 14, false},
    {Option::ChkSizeForce, "ChkSizeForce", K::CheckBox, 0, 0, "", 15, false},
    {Option::ChkQuerySize, "ChkQuerySize", K::CheckBox, 0, 0, "", 16, false},
    {Option::TextTagTitle, "TextTagTitle", K::Text, 0, 0, "Image Collection", 17, false},
    {Option::TextImgDir, "TextImgDir", K::Text, 0, 0, "./", 18, false},
    {Option::ChkLink, "ChkLink", K::CheckBox, 0, 0, "", 19, false},
    {Option::TextLinkDir, "TextLinkDir", K::Text, 0, 0, "./", 20, false},
    {Option::OptLinkFile, "OptLinkFile", K::Group, 4, 0, "", 21, false},
    {Option::TextLinkExt, "TextLinkExt", K::Text, 0, 0, "htm", 22, false},
    {Option::ChkJavaView, "ChkJavaView", K::CheckBox, 0, 0, "", 23, false},
    {Option::TxtJavaButton, "TxtJavaButton", K::Text, 0, 0, "", 24, false},
    {Option::TxtJVBGImage, "TxtJVBGImage", K::Text, 0, 0, "", 25, false},
    {Option::ChkTable, "ChkTable", K::CheckBox, 0, 0, "", 26, false},
    {Option::TextBorder, "TextBorder", K::Text, 0, 0, "5", 27, false},
    {Option::TextCellPad, "TextCellPad", K::Text, 0, 0, "0", 28, false},
    {Option::TextCellSpace, "TextCellSpace", K::Text, 0, 0, "5", 29, false},
    {Option::TextRowImages, "TextRowImages", K::Text, 0, 0, "3", 30, false},
    {Option::ChkTblApart, "ChkTblApart", K::CheckBox, 0, 0, "", 31, false},
    {Option::TextTblApart, "TextTblApart", K::Text, 0, 0, "1", 32, false},
    {Option::ChkTblAlign, "ChkTblAlign", K::CheckBox, 0, 1, "", 33, false},
    {Option::OptTblAlign, "OptTblAlign", K::Group, 3, 1, "", 34, false},
    {Option::OptAfterImgTag, "OptAfterImgTag", K::Group, 5, 0, "", 35, false},
    {Option::TextAfterImgTag, "TextAfterImgTag", K::Text, 0, 0, "", 36, false},
    {Option::ChkAftTagName, "ChkAftTagName", K::CheckBox, 0, 0, "", 37, false},
    {Option::TxtOutHTML, "TxtOutHTML", K::Text, 0, 0, "", 38, false},
    {Option::TxtBGImage, "TxtBGImage", K::Text, 0, 0, "", 39, false},
    {Option::ChkAbsSize, "ChkAbsSize", K::CheckBox, 0, 0, "", 40, false},
    {Option::TxtAbsWidth, "TxtAbsWidth", K::Text, 0, 0, "120", 41, false},
    {Option::TxtAbsHeight, "TxtAbsHeight", K::Text, 0, 0, "120", 42, false},
    {Option::OptAspect, "OptAspect", K::Group, 4, 3, "", 43, false},
    {Option::TxtHeader, "TxtHeader", K::Text, 0, 0, "", 44, true},
    {Option::TxtFooter, "TxtFooter", K::Text, 0, 0, "", 45, true},
    {Option::TxtSorvaneOut, "TxtSorvaneOut", K::Text, 0, 0, ProgramWords::AnalysisOutDirName, 0, false},
    {Option::ChkAnlyzeOutDir, "ChkAnlyzeOutDir", K::CheckBox, 0, 0, "", 0, false},
    {Option::ChkAllFormats, "ChkAllFormats", K::CheckBox, 0, 0, "", 46, false},
    {Option::ChkSubFolders, "ChkSubFolders", K::CheckBox, 0, 0, "", 47, false},
    {Option::TxtSiteRoot, "TxtSiteRoot", K::Text, 0, 0, "", 48, false},
    {Option::ChkSizeRefresh, "ChkSizeRefresh", K::CheckBox, 0, 0, "", 49, false},
    {Option::ChkKeepMarkup, "ChkKeepMarkup", K::CheckBox, 0, 0, "", 50, false},
    {Option::ChkLazyLoad, "ChkLazyLoad", K::CheckBox, 0, 0, "", 51, false},
    {Option::TxtEagerImages, "TxtEagerImages", K::Text, 0, 0, "3", 52, false},
    {Option::OptPageStyle, "OptPageStyle", K::Group, 2, 0, "", 53, false},
}};

// The record's options come in the order of their lines, one line each with no gap, so walking
// the table reads and writes the file line by line.
constexpr bool tableInEnumOrder()
{
    // The line number the next saved row must carry.
    int nextLine = FirstSettingsLine;
    for (int i = 0; i < OptionCount; ++i) {
        // This also catches a missing row: the array's tail is then filled with zeroed entries,
        // whose id is 0 and cannot match their position.
        if (static_cast<int>(Table[i].id) != i)
            return false;
        // The increment runs only for rows with a line. After TxtFooter on 45 the two analysis
        // rows have 0 and leave nextLine at 46, which ChkAllFormats must then carry.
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
    // The value is used as an index unchecked, so it must be a real enumerator.
    return Table[static_cast<size_t>(option)];
}

std::optional<Option> optionByName(const QString &name)
{
    for (const OptionInfo &info : Table) {
        // The match is exact and case-sensitive; TxtBorder and TextBorder are two different
        // options.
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
        // Because 2 is allowed, a nonzero value does not mean ticked; OptionSet::isChecked
        // compares with 1.
        return 2;
    case OptionKind::Group:
        // Buttons count from 0, so the five of OptAlign give 4.
        return info.buttons - 1;
    case OptionKind::Text:
        break;
    }
    // Texts have no number. As 0 is no error mark, callers must test isTextOption first, as
    // OptionSet::accepts does.
    return 0;
}

} // namespace sorvane
