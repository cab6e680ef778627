#pragma once

#include "core/Translate.h"

#include <QString>

// Every fixed text of the menus, the environment dialog, the About box and the help viewer that
// a user may see in a message or a chooser.
namespace sorvane::MenuTexts {

inline QString editorNotSet()
{
    return translate("MenuTexts", "エディタが設定されていません。\n「環境設定」でエディタを指定してください。");
}
inline QString editorFailed(const QString &program, const QString &reason)
{
    const QString because = reason.isEmpty() ? QString() : QStringLiteral("\n(%1)").arg(reason);
    return translate("MenuTexts", "エディタ「%1」を起動できませんでした。%2\n「環境設定」でエディタの設定を確かめてください。")
        .arg(program, because);
}

// The progress caption between the stop asked for and the job's end.
inline QString stopping() { return translate("MenuTexts", "中止しています…"); }
inline QString browserFailed(const QString &path)
{
    return translate("MenuTexts", "ブラウザで開けませんでした。\n%1").arg(path);
}

inline QString savedAsUtf8(const QString &encoding)
{
    return translate("MenuTexts", "文字コード %1 で表せない文字があるため、UTF-8 で保存しました。\n"
                          "ページの charset の指定は %1 のままです。")
        .arg(encoding);
}

inline QString htmlSaveFilter()
{
    return translate("MenuTexts", "HTMLﾌｧｲﾙ (*.htm)|*.htm|HTML ﾌｧｲﾙ (*.html)|*.html|ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)|*.txt");
}
inline QString logSaveFilter() { return translate("MenuTexts", "logﾌｧｲﾙ (*.log)|*.log|ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)|*.txt"); }
inline QString editorFilter() { return translate("MenuTexts", "実行ﾌｧｲﾙ (*.exe)|*.exe|すぺてのﾌｧｲﾙ(*.*)|*.*"); }

inline QString saveCaption() { return translate("MenuTexts", "名前を付けて保存"); }
inline QString editorPickCaption() { return translate("MenuTexts", "エディタの選択"); }
inline QString folderPickCaption() { return translate("MenuTexts", "初期ディレクトリの選択"); }
inline QString siteRootPickCaption() { return translate("MenuTexts", "サイトのルートフォルダの選択"); }

inline QString helpCaption() { return translate("MenuTexts", "Sorvane ヘルプ"); }
inline QString helpFileMissing(const QString &path)
{
    return translate("MenuTexts", "ヘルプファイルが見つかりません。\n%1").arg(path);
}

} // namespace sorvane::MenuTexts
