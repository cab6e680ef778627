#pragma once

#include "common/Lines.h"
#include "common/ScriptedPrompter.h"
#include "settings/Startup.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QString>
#include <QStringList>

namespace fixture {

// A file as the program writes it in mode "LastExit" after the user changed every option. An
// older build's file is its first 45 lines.
// Lines 1 to 7 carry placeholders for the folders of a test.
inline QStringList savedFile()
{
    return {
        QStringLiteral("\"my-editor --new\""),
        QStringLiteral("\"{other}\""),
        QStringLiteral("\"Specific\""),
        QStringLiteral("\"*.htm;*.html\""),
        QStringLiteral("\"Out\""),
        QStringLiteral("\"True\""),
        QStringLiteral("\"LastExit\""),
        QStringLiteral("0"),                      // 8 OptBorder
        QStringLiteral("\"2\""),                  // 9 TxtBorder
        QStringLiteral("0"),                      // 10 ChkDQwh
        QStringLiteral("3"),                      // 11 OptAlt
        QStringLiteral("\"写真\""),               // 12 TxtAlt
        QStringLiteral("2"),                      // 13 OptAlign
        QStringLiteral("\"\""),                   // 14 TxtAlign
        QStringLiteral("1"),                      // 15 ChkSizeForce
        QStringLiteral("0"),                      // 16 ChkQuerySize
        QStringLiteral("\"My, Photos\""),         // 17 TextTagTitle
        QStringLiteral("\"./thumb/\""),           // 18 TextImgDir
        QStringLiteral("1"),                      // 19 ChkLink
        QStringLiteral("\"./JPG/\""),             // 20 TextLinkDir
        QStringLiteral("1"),                      // 21 OptLinkFile
        QStringLiteral("\"html\""),               // 22 TextLinkExt
        QStringLiteral("1"),                      // 23 ChkJavaView
        QStringLiteral("\"見る\""),               // 24 TxtJavaButton
        QStringLiteral("\"\""),                   // 25 TxtJVBGImage
        QStringLiteral("1"),                      // 26 ChkTable
        QStringLiteral("\"3\""),                  // 27 TextBorder
        QStringLiteral("\"1\""),                  // 28 TextCellPad
        QStringLiteral("\"2\""),                  // 29 TextCellSpace
        QStringLiteral("\"4\""),                  // 30 TextRowImages
        QStringLiteral("1"),                      // 31 ChkTblApart
        QStringLiteral("\"8\""),                  // 32 TextTblApart
        QStringLiteral("0"),                      // 33 ChkTblAlign
        QStringLiteral("2"),                      // 34 OptTblAlign
        QStringLiteral("4"),                      // 35 OptAfterImgTag
        QStringLiteral("\"<BR CLEAR=ALL>\""),     // 36 TextAfterImgTag
        QStringLiteral("1"),                      // 37 ChkAftTagName
        QStringLiteral("\"index.html\""),         // 38 TxtOutHTML
        QStringLiteral("\"bg.gif\""),             // 39 TxtBGImage
        QStringLiteral("1"),                      // 40 ChkAbsSize
        QStringLiteral("\"100\""),                // 41 TxtAbsWidth
        QStringLiteral("\"77\""),                 // 42 TxtAbsHeight
        QStringLiteral("0"),                      // 43 OptAspect
        QStringLiteral("E\"<H1 ALIGN=\\\"CENTER\\\">写真</H1>\\r\\n<HR>\""), // 44 TxtHeader
        QStringLiteral("\"<HR>\""),               // 45 TxtFooter
        QStringLiteral("1"),                      // 46 ChkAllFormats
        QStringLiteral("1"),                      // 47 ChkSubFolders
        QStringLiteral("\"/srv/www/\""),          // 48 TxtSiteRoot
        QStringLiteral("1"),                      // 49 ChkSizeRefresh
        QStringLiteral("1"),                      // 50 ChkKeepMarkup
        QStringLiteral("1"),                      // 51 ChkLazyLoad
        QStringLiteral("\"5\""),                  // 52 TxtEagerImages
        QStringLiteral("1"),                      // 53 OptPageStyle
    };
}

inline bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The file panel, log box and message boxes of the window, as far as start-up sees them.
class FakeHost : public sorvane::StartupHost
{
public:
    explicit FakeHost(const QString &folder)
        : folder(folder)
    {
    }

    bool setFolder(const QString &target) override
    {
        if (refuse || !QFileInfo(target).isDir())
            return false;
        folder = QDir::cleanPath(target);
        return true;
    }
    QString shownFolder() const override { return folder; }
    void applyStartFilter(const QString &pattern) override { patterns.append(pattern); }
    void showReadMe(const QString &text) override { readMes.append(text); }
    sorvane::Prompter &prompter() override { return prompts; }

    QString folder;
    bool refuse = false;
    QStringList patterns;
    QStringList readMes;
    sorvane::ScriptedPrompter prompts;
};

} // namespace fixture
