/*
 * Builds the messages of the command line, each from a Japanese source text that goes through
 * translate() in the context "CliTexts" and then takes its arguments. The version line and the
 * name for standard input are fixed and skip translation. The version and settings file lines end
 * in a line feed of their own; the others have none, as printError() adds it.
 */
#pragma once

#include "core/Translate.h"

#include <QString>

// The messages of sorvane-cli. The usage texts are made from the flag table (CliFlags.h).
namespace sorvane::cli::CliTexts {

inline QString version()
{
    // Joined by the compiler, so SORVANE_VERSION must be a string literal.
    return QStringLiteral("sorvane-cli " SORVANE_VERSION "\n");
}
inline QString settingsFileLine(const QString &path)
{
    return translate("CliTexts", "sorvane の設定ファイル: %1\n").arg(path);
}
inline QString seeHelp(const QString &command)
{
    return translate("CliTexts", "使い方は sorvane-cli %1 --help で表示します。").arg(command);
}
inline QString unknownCommand(const QString &command)
{
    return translate("CliTexts", "不明なコマンドです: %1").arg(command);
}
inline QString unknownArgument(const QString &arg)
{
    // Also used for a value joined to a flag that takes none, such as "--quiet=1".
    return translate("CliTexts", "不明な引数です: %1").arg(arg);
}
// A flag of the table that another command takes.
inline QString notAcceptedHere(const QString &flag, const QString &command)
{
    return translate("CliTexts", "%1 は sorvane-cli %2 では使えません。").arg(flag, command);
}
inline QString valueMissing(const QString &arg)
{
    return translate("CliTexts", "%1 の値がありません。").arg(arg);
}
inline QString noValueTaken(const QString &flag)
{
    return translate("CliTexts", "%1 は値をとりません。").arg(flag);
}
inline QString unknownOption(const QString &set)
{
    // Gets the whole argument, "NAME=VALUE", since the "=" itself may be what is lacking.
    return translate("CliTexts", "不明なオプションです: %1").arg(set);
}
inline QString jobsNotANumber()
{
    return translate("CliTexts", "--jobs には 1 以上の数を指定してください。");
}
inline QString unknownFormat(const QString &value)
{
    // The names are written out here and in takeValue()'s table; a new format has to be added to
    // both.
    return translate("CliTexts", "--format には text, json, sarif, github のどれかを指定してください: %1").arg(value);
}
inline QString unknownKind(const QString &kind, const QString &kinds)
{
    // The list arrives ready-made from findingKinds(), so a new kind needs no change here.
    return translate("CliTexts", "--fail-on に不明な種類があります: %1 (種類: %2)").arg(kind, kinds);
}
inline QString noFiles()
{
    return translate("CliTexts", "ファイルが指定されていません。");
}
inline QString settingsNotAFile(const QString &path, const QString &kindWords)
{
    // Both arguments go in with one arg() call: a "%2" inside the path is then left alone, where
    // chained calls would replace it.
    return translate("CliTexts", "設定ファイルを開けません: %1 (%2です)").arg(path, kindWords);
}
inline QString settingsNotOpened(const QString &path, const QString &reason)
{
    return translate("CliTexts", "設定ファイルを開けません: %1 (%2)").arg(path, reason);
}
inline QString settingsWarning(const QString &path, const QString &failure)
{
    return translate("CliTexts", "警告: 設定ファイル %1: %2").arg(path, failure);
}
inline QString cannotSet(const QString &option, const QString &value)
{
    return translate("CliTexts", "%1 に %2 は設定できません。").arg(option, value);
}
inline QString imagesInOneFolder(const QString &file)
{
    return translate("CliTexts", "画像はすべて同じフォルダのものを指定してください: %1").arg(file);
}
inline QString noSuchFile(const QString &file)
{
    return translate("CliTexts", "ファイルがありません: %1").arg(file);
}
inline QString stdinUnreadable(const QString &reason)
{
    return translate("CliTexts", "標準入力を読めません: %1").arg(reason);
}
// The path findings in a page read from standard input name.
inline QString stdinName()
{
    // The same "-" that parseJobArguments() accepts as a file, alike in every language.
    return QStringLiteral("-");
}

} // namespace sorvane::cli::CliTexts
