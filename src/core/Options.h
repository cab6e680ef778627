#pragma once

#include <QString>

#include <array>
#include <optional>

namespace sorvane {

// The option controls of the main window. Names are the controls' own names. The options with a
// settings line are the settings-file record, in the order of their lines: the first 38 are
// lines 8 to 45; the ones added since are lines 46 on, after the two analysis output controls,
// which the file keeps as program-wide strings instead.
enum class Option {
    OptBorder,
    TxtBorder,
    ChkDQwh,
    OptAlt,
    TxtAlt,
    OptAlign,
    TxtAlign,
    ChkSizeForce,
    ChkQuerySize,
    TextTagTitle,
    TextImgDir,
    ChkLink,
    TextLinkDir,
    OptLinkFile,
    TextLinkExt,
    ChkJavaView,
    TxtJavaButton,
    TxtJVBGImage,
    ChkTable,
    TextBorder,
    TextCellPad,
    TextCellSpace,
    TextRowImages,
    ChkTblApart,
    TextTblApart,
    ChkTblAlign,
    OptTblAlign,
    OptAfterImgTag,
    TextAfterImgTag,
    ChkAftTagName,
    TxtOutHTML,
    TxtBGImage,
    ChkAbsSize,
    TxtAbsWidth,
    TxtAbsHeight,
    OptAspect,
    TxtHeader,
    TxtFooter,
    TxtSorvaneOut,
    ChkAnlyzeOutDir,
    // Added since; their initial values keep the jobs as they were.
    ChkAllFormats,
    ChkSubFolders,
    TxtSiteRoot,
    ChkSizeRefresh,
    ChkKeepMarkup,
    ChkLazyLoad,
    TxtEagerImages,
    OptPageStyle,
};

inline constexpr int OptionCount = 48;
inline constexpr int SavedOptionCount = 46;
inline constexpr int FirstSettingsLine = 8;
// Lines 8 to 45 are the record every build reads; a file that ends there still reads fully.
inline constexpr int LastBasicSettingsLine = 45;

enum class OptionKind {
    CheckBox, // 0 clear, 1 ticked (2, the grey state, is accepted and drives no rule)
    Group,    // index of the chosen button, 0 .. buttons - 1
    Text,
};

struct OptionInfo {
    Option id;
    const char *name;
    OptionKind kind;
    int buttons;          // groups only
    int initialValue;     // check boxes and groups
    const char *initialText; // texts, UTF-8
    int settingsLine;     // 8..53, or 0 when the option is not in the record
    bool multiLine;
};

const std::array<OptionInfo, OptionCount> &optionTable();
const OptionInfo &optionInfo(Option option);
std::optional<Option> optionByName(const QString &name);
QString optionName(Option option);
bool isTextOption(Option option);

// Highest value a check box or group accepts.
int optionMaximum(Option option);

} // namespace sorvane
