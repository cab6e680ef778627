#pragma once

#include <QString>

// Every fixed text of the menus, the environment dialog, the About box and the help viewer that
// a user may see in a message or a chooser.
namespace sorvane::MenuTexts {

inline QString editorNotSet()
{
    return QStringLiteral("エディタが設定されていません。\n「環境設定」でエディタを指定してください。");
}
inline QString editorFailed(const QString &program, const QString &reason)
{
    const QString because = reason.isEmpty() ? QString() : QStringLiteral("\n(%1)").arg(reason);
    return QStringLiteral("エディタ「%1」を起動できませんでした。%2\n「環境設定」でエディタの設定を確かめてください。")
        .arg(program, because);
}

// The progress caption between the stop asked for and the job's end.
inline QString stopping() { return QStringLiteral("中止しています…"); }
inline QString browserFailed(const QString &path)
{
    return QStringLiteral("ブラウザで開けませんでした。\n%1").arg(path);
}

inline QString savedAsUtf8(const QString &encoding)
{
    return QStringLiteral("文字コード %1 で表せない文字があるため、UTF-8 で保存しました。\n"
                          "ページの charset の指定は %1 のままです。")
        .arg(encoding);
}

inline QString htmlSaveFilter()
{
    return QStringLiteral("HTMLﾌｧｲﾙ (*.htm)|*.htm|HTML ﾌｧｲﾙ (*.html)|*.html|ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)|*.txt");
}
inline QString logSaveFilter() { return QStringLiteral("logﾌｧｲﾙ (*.log)|*.log|ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)|*.txt"); }
inline QString editorFilter() { return QStringLiteral("実行ﾌｧｲﾙ (*.exe)|*.exe|すぺてのﾌｧｲﾙ(*.*)|*.*"); }

inline QString saveCaption() { return QStringLiteral("名前を付けて保存"); }
inline QString editorPickCaption() { return QStringLiteral("エディタの選択"); }
inline QString folderPickCaption() { return QStringLiteral("初期ディレクトリの選択"); }
inline QString siteRootPickCaption() { return QStringLiteral("サイトのルートフォルダの選択"); }

inline QString helpCaption() { return QStringLiteral("Sorvane ヘルプ"); }
inline QString helpFileMissing(const QString &path)
{
    return QStringLiteral("ヘルプファイルが見つかりません。\n%1").arg(path);
}

} // namespace sorvane::MenuTexts
