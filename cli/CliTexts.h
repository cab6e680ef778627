#pragma once

#include <QString>

// The messages of sorvane-cli. The usage texts are made from the flag table (CliFlags.h).
namespace sorvane::cli::CliTexts {

inline QString version()
{
    return QStringLiteral("sorvane-cli " SORVANE_VERSION "\n");
}
inline QString settingsFileLine(const QString &path)
{
    return u"sorvane の設定ファイル: " + path + u'\n';
}
inline QString seeHelp(const QString &command)
{
    return u"使い方は sorvane-cli " + command + u" --help で表示します。";
}
inline QString unknownCommand(const QString &command)
{
    return u"不明なコマンドです: " + command;
}
inline QString unknownArgument(const QString &arg)
{
    return u"不明な引数です: " + arg;
}
// A flag of the table that another command takes.
inline QString notAcceptedHere(const QString &flag, const QString &command)
{
    return flag + u" は sorvane-cli " + command + u" では使えません。";
}
inline QString valueMissing(const QString &arg)
{
    return arg + u" の値がありません。";
}
inline QString noValueTaken(const QString &flag)
{
    return flag + u" は値をとりません。";
}
inline QString unknownOption(const QString &set)
{
    return u"不明なオプションです: " + set;
}
inline QString jobsNotANumber()
{
    return QStringLiteral("--jobs には 1 以上の数を指定してください。");
}
inline QString unknownFormat(const QString &value)
{
    return u"--format には text, json, sarif, github のどれかを指定してください: " + value;
}
inline QString unknownKind(const QString &kind, const QString &kinds)
{
    return u"--fail-on に不明な種類があります: " + kind + u" (種類: " + kinds + u')';
}
inline QString noFiles()
{
    return QStringLiteral("ファイルが指定されていません。");
}
inline QString settingsNotAFile(const QString &path, const QString &kindWords)
{
    return u"設定ファイルを開けません: " + path + u" (" + kindWords + u"です)";
}
inline QString settingsNotOpened(const QString &path, const QString &reason)
{
    return u"設定ファイルを開けません: " + path + u" (" + reason + u')';
}
inline QString settingsWarning(const QString &path, const QString &failure)
{
    return u"警告: 設定ファイル " + path + u": " + failure;
}
inline QString cannotSet(const QString &option, const QString &value)
{
    return option + u" に " + value + u" は設定できません。";
}
inline QString imagesInOneFolder(const QString &file)
{
    return u"画像はすべて同じフォルダのものを指定してください: " + file;
}
inline QString noSuchFile(const QString &file)
{
    return u"ファイルがありません: " + file;
}
inline QString stdinUnreadable(const QString &reason)
{
    return u"標準入力を読めません: " + reason;
}
// The path findings in a page read from standard input name.
inline QString stdinName()
{
    return QStringLiteral("-");
}

} // namespace sorvane::cli::CliTexts
