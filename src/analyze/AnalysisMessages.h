#pragma once

#include <QList>
#include <QString>

#include "core/Translate.h"

#include <utility>

namespace sorvane::AnalysisMessages {

// Log lines; each carries its own CR LF. The English ones are the words the logs have always had.
inline QString absolutePath() { return QStringLiteral("Follows image path is ABSOLUTE one. Skipped...\r\n"); }
inline QString imageNotFound() { return QStringLiteral("Image File not found or enpty file. No size info written.\r\n"); }
// With the option for all formats: the file is there, but no format the probe reads.
inline QString notAnImage()
{
    return translate("AnalysisMessages", "画像として読めないファイルです（形式が不明か、ヘッダーが壊れています）。サイズは書き込みませんでした。\r\n");
}
// An SVG with a viewBox but no width or height: a browser draws it as wide as its container.
inline QString noIntrinsicSize() { return translate("AnalysisMessages", "SVG に固有のサイズがないため、サイズは書き込みませんでした。\r\n"); }
inline QString unknownHtml(const QString &name) { return name + u": Unknown HTML. Skipped...\r\n"; }
// The check's word for the same rule: a named file whose name holds neither ".htm" nor ".html".
inline QString notAPageName() { return translate("AnalysisMessages", "名前に .htm も .html も含まないため、ページとして調べませんでした"); }
inline QString fileHeader(const QString &name) { return u"\r\nFile: " + name + u"\r\n"; }
// Before each folder's pages, when a run covers several folders.
inline QString folderHeader(const QString &folder) { return u"\r\n" + translate("AnalysisMessages", "フォルダ: %1").arg(folder) + u"\r\n"; }
inline QString tagPair(QStringView oldTag, const QString &newTag)
{
    return u"<<::" + oldTag + u"\r\n>>::" + newTag + u"\r\n";
}
inline QString unreadable(const QString &reason)
{
    return translate("AnalysisMessages", "ページを読めないため、飛ばしました: %1").arg(reason) + u"\r\n";
}
inline QString missingPageSkipped() { return translate("AnalysisMessages", "ページがないため、何も書き込みませんでした。\r\n"); }
inline QString notWritten(const QString &reason) { return reason + u"\r\n"; }
inline QString changedWhileRewritten()
{
    return translate("AnalysisMessages", "ページが処理中に変更されたため、書き込みませんでした。\r\n");
}
inline QString bytesWouldChange()
{
    return translate("AnalysisMessages", "タグの外のバイト列が元のままにならないため、書き込みませんでした。\r\n");
}
inline QString copyFailed(const QString &reason)
{
    return translate("AnalysisMessages", "元のページを出力先にコピーできないため、ページを置き換えませんでした: %1").arg(reason) + u"\r\n";
}
// The detail is the path and the cause.
inline QString writeFailed(const QString &detail) { return translate("AnalysisMessages", "書き込めませんでした: %1").arg(detail) + u"\r\n"; }
inline QString copyKept(const QString &path)
{
    return translate("AnalysisMessages", "出力先に元のページの控えがすでにあるため、控えは上書きせずにそのままにしました: %1").arg(path) + u"\r\n";
}
inline QString sameOutputTwice(const QString &path)
{
    return translate("AnalysisMessages", "このコマンドで別のページをすでに書いたファイルのため、このページは書きませんでした（出力先フォルダの名前が、ページのフォルダを問わず同じ所を指しています）: %1").arg(path) + u"\r\n";
}
// Folders that another run of the program is writing: each run holds a lock on its folders.
inline QString waitingForLock(const QString &folder)
{
    return translate("AnalysisMessages", "別の実行がこのフォルダを使っているため、終わるのを待っています: %1").arg(folder) + u"\r\n";
}
inline QString lockBusy(const QString &folder)
{
    return translate("AnalysisMessages", "別の実行がこのフォルダを使っているため、実行しませんでした: %1").arg(folder);
}
inline QString lockWaitCancelled()
{
    return translate("AnalysisMessages", "待つのを取りやめたため、何も書き込みませんでした。\r\n");
}
inline QString lockFailed(const QString &detail)
{
    return translate("AnalysisMessages", "フォルダをロックできないため、実行しませんでした: %1").arg(detail);
}
inline QString leftTemporariesRemoved(int count, const QString &folder)
{
    return translate("AnalysisMessages", "中断された実行が残した一時ファイルを %1 個消しました: %2").arg(QString::number(count), folder) + u"\r\n";
}
// The record of the originals that replacing runs kept in an output folder.
inline QString recordUnreadable(const QString &path)
{
    return translate("AnalysisMessages", "元のページの控えの記録を読めないため、このフォルダには何も書き込みませんでした: %1\r\n記録を直すか、出力先のフォルダを別の場所へ移してから、もう一度実行してください。").arg(path);
}
inline QString recordNotWritten(const QString &detail)
{
    return translate("AnalysisMessages", "元のページの控えを記録できないため、ページを置き換えませんでした: %1").arg(detail) + u"\r\n";
}
inline QString copyTakenAsOriginal(const QString &path)
{
    return translate("AnalysisMessages", "出力先にページと同じ内容のファイルがあるため、それを元のページの控えとして記録しました: %1").arg(path) + u"\r\n";
}
inline QString unrecordedFileInTheWay(const QString &path)
{
    return translate("AnalysisMessages", "出力先に、このプログラムが控えとして記録していないファイルがあるため、上書きせず、ページも置き換えませんでした: %1\r\nそのファイルが元のページなら、ページと見比べて手で戻してください。不要なら消すか別の場所へ移してから、もう一度実行してください。").arg(path) + u"\r\n";
}
inline QString keptOriginalInTheWay(const QString &path)
{
    return translate("AnalysisMessages", "出力先のファイルは置き換えで控えた元のページのため、上書きしませんでした: %1\r\n「元に戻す」で元に戻すか、出力先を変えてから、もう一度実行してください。").arg(path) + u"\r\n";
}

// Putting the kept originals back over their pages.
inline QString restored(const QString &page) { return translate("AnalysisMessages", "元に戻しました: %1").arg(page) + u"\r\n"; }
inline QString wouldRestore(const QString &page, const QString &copy)
{
    return translate("AnalysisMessages", "元に戻します: %1 ← %2").arg(page, copy) + u"\r\n";
}
// A dry run says what it would do.
inline QString alreadyOriginal(const QString &page, bool dryRun)
{
    return (dryRun ? translate("AnalysisMessages", "ページはすでに元の内容のため、控えを片付けます: %1")
                   : translate("AnalysisMessages", "ページはすでに元の内容のため、控えを片付けました: %1"))
               .arg(page)
        + u"\r\n";
}
inline QString nothingRecordedFor(const QString &page)
{
    return translate("AnalysisMessages", "元のページの控えが記録されていないため、戻しませんでした: %1").arg(page) + u"\r\n";
}
inline QString nothingRecordedIn(const QString &folder)
{
    return translate("AnalysisMessages", "元のページの控えの記録がありません: %1").arg(folder) + u"\r\n";
}
inline QString copyNotAsRecorded(const QString &copy)
{
    return translate("AnalysisMessages", "控えが記録したときと違う内容のため、戻しませんでした: %1").arg(copy) + u"\r\n";
}
inline QString pageChangedQuestion(const QString &page)
{
    return translate("AnalysisMessages", "ページは書き換えた後に変更されています: %1\n元に戻すと、その変更は失われます。元に戻しますか?")
        .arg(page);
}
inline QString pageChangedKept(const QString &page)
{
    return translate("AnalysisMessages", "ページは書き換えた後に変更されているため、戻しませんでした: %1").arg(page) + u"\r\n";
}
inline QString restoreSummary(int restored, int tidied, int refused, bool dryRun)
{
    return (dryRun ? translate("AnalysisMessages", "元に戻すページ: %1 件、すでに元の内容のページ: %2 件、戻さないページ: %3 件（何も書き込んでいません）")
                   : translate("AnalysisMessages", "元に戻したページ: %1 件、すでに元の内容だったページ: %2 件、戻さなかったページ: %3 件"))
        .arg(QString::number(restored), QString::number(tidied), QString::number(refused));
}
inline QString restoreQuestion(int pages)
{
    return translate("AnalysisMessages", "置き換えで控えた元のページ %1 件を、今のページの上に戻します。よろしいですか?")
        .arg(pages);
}

inline QString notAFileSkipped()
{
    return translate("AnalysisMessages", "ふつうのファイルではないため、読まずに飛ばしました。\r\n");
}
inline QString unchangedLeftAlone()
{
    return translate("AnalysisMessages", "書き換える所がないため、ページとその控えはそのままにしました。\r\n");
}

// Why the check did not look a SRC up.
inline QString emptySrc() { return translate("AnalysisMessages", "SRC が空です"); }
inline QString openQuote() { return translate("AnalysisMessages", "閉じていない引用符があり、タグの終わりが定まりません"); }
inline QString rootPathNotLookedUp()
{
    return translate("AnalysisMessages", "\"/\" で始まるパスです (サイトのルートが設定されていません)");
}
inline QString unusableSrc() { return translate("AnalysisMessages", "画像を指していない SRC です"); }
inline QString noSiteRootFolder(const QString &root) { return translate("AnalysisMessages", "サイトのルートフォルダがありません: %1").arg(root); }
inline QString schemeUrl(const QString &scheme) { return translate("AnalysisMessages", "%1: の URL です").arg(scheme); }
inline QString otherHostUrl() { return translate("AnalysisMessages", "「//」で始まり、ほかのホストを指します"); }
inline QString remoteBase() { return translate("AnalysisMessages", "<base href> がほかの場所の URL を指します"); }
inline QString outsideSiteRoot() { return translate("AnalysisMessages", "サイトのルートフォルダの外を指します"); }
inline QString linkOutsideSiteRoot() { return translate("AnalysisMessages", "リンクでサイトのルートフォルダの外を指します"); }
inline QString keptAsWritten()
{
    return translate("AnalysisMessages", "書き直すとブラウザの読み方が変わるタグのため、解析はこのタグをそのままにします");
}

// The check's findings.
inline QString imageSize(int width, int height) { return QString::number(width) + u'×' + QString::number(height); }
inline QString sizeMissing(bool noWidth, bool noHeight, int width, int height)
{
    const QString what = noWidth && noHeight ? translate("AnalysisMessages", "WIDTH と HEIGHT") : noWidth ? QStringLiteral("WIDTH")
                                                                                        : QStringLiteral("HEIGHT");
    return translate("AnalysisMessages", "%1 がありません (画像は %2)").arg(what, imageSize(width, height));
}
inline QString sizeStale(const QString &width, const QString &height, int imageWidth, int imageHeight)
{
    return translate("AnalysisMessages", "WIDTH=%1 HEIGHT=%2 は画像の %3 と合いません").arg(width, height, imageSize(imageWidth, imageHeight));
}
inline QString imageMissing(const QString &path) { return translate("AnalysisMessages", "画像がありません: %1").arg(path); }
inline QString imageWithoutSize(const QString &path)
{
    return translate("AnalysisMessages", "SVG に固有のサイズがないため、表示の幅は置かれたブロックの幅になります: %1").arg(path);
}
inline QString imageUnreadable(const QString &path) { return translate("AnalysisMessages", "サイズを読める画像ではありません: %1").arg(path); }
inline QString srcsetMissing(const QString &url, const QString &path)
{
    return translate("AnalysisMessages", "SRCSET の候補 %1 の画像がありません: %2").arg(url, path);
}
inline QString srcsetWidth(const QString &url, int descriptor, int width)
{
    return translate("AnalysisMessages", "SRCSET の候補 %1 は %2w ですが、画像の幅は %3 です")
        .arg(url, QString::number(descriptor), QString::number(width));
}
inline QString srcsetRatio(const QString &url, int width, int height, int tagWidth, int tagHeight)
{
    return translate("AnalysisMessages", "SRCSET の候補 %1 (%2) の縦横比がタグの %3 と合いません")
        .arg(url, imageSize(width, height), imageSize(tagWidth, tagHeight));
}
inline QString notLookedUp(const QString &why) { return translate("AnalysisMessages", "調べませんでした: %1").arg(why); }
inline QString pageNotChecked(const QString &why) { return translate("AnalysisMessages", "ページを調べられません: %1").arg(why); }
inline QString noSuchPage() { return translate("AnalysisMessages", "ファイルがありません"); }
inline QString checkCount(int found) { return u"\r\n" + translate("AnalysisMessages", "見つかったもの: %1 件。").arg(QString::number(found)); }
inline QString checkSummary(int pages, int tags, const QList<std::pair<QString, int>> &perKind)
{
    QString counts;
    for (const auto &[kind, count] : perKind)
        counts += (counts.isEmpty() ? u"" : u", ") + kind + u' ' + QString::number(count);
    return translate("AnalysisMessages", "%1 ページ、%2 個の IMG タグを調べました: %3").arg(QString::number(pages), QString::number(tags), counts);
}

// Where an image is not looked up, in place of the line for a missing image.
inline QString schemeNotLookedUp(const QString &scheme)
{
    return translate("AnalysisMessages", "画像のパスが %1: の URL のため、画像は探さず、サイズは書き込みませんでした。").arg(scheme) + u"\r\n";
}
inline QString otherHostNotLookedUp()
{
    return translate("AnalysisMessages", "画像のパスが「//」で始まり、ほかのホストを指すため、画像は探さず、サイズは書き込みませんでした。\r\n");
}
inline QString baseNotLookedUp()
{
    return translate("AnalysisMessages", "<base href> がほかの場所の URL を指すため、画像は探さず、サイズは書き込みませんでした。\r\n");
}
inline QString outsideSiteRootRefused()
{
    return translate("AnalysisMessages", "画像のパスがサイトのルートフォルダの外を指すため、探すのを断りました。サイズは書き込みません。\r\n");
}
// The path is where the links lead.
inline QString linkOutsideSiteRootRefused(const QString &path)
{
    return translate("AnalysisMessages", "画像のファイルがリンクでサイトのルートフォルダの外を指すため、探すのを断りました。サイズは書き込みません: %1").arg(path) + u"\r\n";
}
inline QString siteRootMissing(const QString &root)
{
    return translate("AnalysisMessages", "サイトのルートフォルダがないため、「/」で始まるパスは飛ばしました: %1").arg(root) + u"\r\n";
}
inline QString outputFolderSkipped(const QString &folder)
{
    return translate("AnalysisMessages", "解析の出力先フォルダのため、中のページは解析しませんでした: %1").arg(folder) + u"\r\n";
}
inline QString pathTooLong(const QString &path)
{
    return translate("AnalysisMessages", "パスが長すぎて（このシステムで開けるのは 4,095 バイトまで）、ページかその出力を開けないため、解析しませんでした。浅いフォルダに移してください: %1").arg(path) + u"\r\n";
}
inline QString folderUnreadable(const QString &folder)
{
    return translate("AnalysisMessages", "フォルダの中を読めないため、飛ばしました: %1").arg(folder) + u"\r\n";
}
inline QString folderWithoutPages(const QString &folder)
{
    return translate("AnalysisMessages", "ページがひとつもないフォルダです: %1").arg(folder) + u"\r\n";
}

// Message boxes.
inline QString updateSizeQuestion(QStringView tag) { return translate("AnalysisMessages", "%1\r\nサイズ情報を更新しますか？").arg(tag); }
// The same question with the page it is asked about and what "Yes" writes, below the question.
inline QString updateSizeQuestion(QStringView tag, const QString &page, int width, int height, bool measured)
{
    QString text = updateSizeQuestion(tag) + u"\r\n";
    if (!page.isEmpty())
        text += u"\r\n" + translate("AnalysisMessages", "ページ: %1").arg(page);
    if (measured)
        text += u"\r\n" + translate("AnalysisMessages", "はい: %1×%2 に更新します").arg(QString::number(width), QString::number(height));
    else
        text += u"\r\n" + translate("AnalysisMessages", "はい: 画像の大きさが分からないため、サイズを書きません");
    return text;
}
inline QString queryModeOff() { return translate("AnalysisMessages", "Query モードを解除して続行します。"); }
inline QString noPages() { return translate("AnalysisMessages", "有効な出力ファイルの数が０です。やり直してください。"); }
inline QString pageMissing(const QString &name) { return translate("AnalysisMessages", "%1がありません。").arg(name); }
// The kind is the words for what the path holds: a folder, a named pipe, a device...
inline QString pageNotAFile(const QString &name, const QString &kind)
{
    return translate("AnalysisMessages", "%1は%2です。ページとして読むことはできません。").arg(name, kind);
}
inline QString outputIsPageFolder(const QString &path)
{
    return translate("AnalysisMessages", "出力先フォルダがページのあるフォルダと同じです。別の名前を指定してください。\r\n%1").arg(path);
}
inline QString outputAbovePages(const QString &path)
{
    return translate("AnalysisMessages", "出力先フォルダがページのあるフォルダより上のフォルダです。ページを上書きしてしまうため、別の名前を指定してください。\r\n%1").arg(path);
}
inline QString outputNotCreated(const QString &path)
{
    return translate("AnalysisMessages", "出力先フォルダを作成できません。名前を確かめてください。\r\n%1").arg(path);
}
// The one question before the pages below the shown folder are analysed.
inline QString subFoldersQuestion(int pages, int folders)
{
    return translate("AnalysisMessages", "サブフォルダを含めて、%1 個のフォルダに %2 件のページが見つかりました。すべて解析しますか？")
        .arg(folders)
        .arg(pages);
}

// In the replacing mode, before many pages are replaced or in the preview of the changes.
inline QString replacingNote(const QString &outDir)
{
    return translate("AnalysisMessages", "置き換えモードです: ページは書き換えたものに置き換わり、元のページは各フォルダの「%1」に移します。").arg(outDir);
}

// The last line of a command-line run.
inline QString summary(int written, int unchanged, int failed)
{
    return translate("AnalysisMessages", "書き込んだページ: %1 件、変更のなかったページ: %2 件、失敗したページ: %3 件")
        .arg(written)
        .arg(unchanged)
        .arg(failed);
}

// A run the user stopped: how many of its pages it had been through when it stopped.
inline QString cancelled(int done, int pages)
{
    return translate("AnalysisMessages", "中止しました: %2 件のページのうち %1 件を処理したところです。書き込みを終えていなかったページは元のままです。\r\n")
        .arg(done)
        .arg(pages);
}
// The window's last line of an analysis: where the rewritten pages went (in the replacing mode,
// the copies of the originals).
inline QString resultsFolder(const QString &folder, const QString &replacedIn = {})
{
    if (replacedIn.isEmpty())
        return translate("AnalysisMessages", "結果の出力先: %1").arg(folder) + u"\r\n";
    return translate("AnalysisMessages", "結果の出力先: %1 (ページを置き換えました。元のページの控え: %2)").arg(replacedIn, folder) + u"\r\n";
}
inline QString resultsInEachFolder(const QString &outDir, int folders, bool replacing)
{
    return (replacing ? translate("AnalysisMessages", "結果の出力先: %1 個のフォルダのページを置き換えました。元のページの控えは各フォルダの %2 にあります。")
                      : translate("AnalysisMessages", "結果の出力先: %1 個のフォルダそれぞれの中の %2"))
               .arg(folders)
               .arg(outDir)
        + u"\r\n";
}

inline QString dryRunSummary(int changed, int unchanged, int failed)
{
    return translate("AnalysisMessages", "変わるページ: %1 件、変わらないページ: %2 件、失敗したページ: %3 件 (何も書き込んでいません)")
        .arg(changed)
        .arg(unchanged)
        .arg(failed);
}

// Why a page is not written back: its encoding would not read back the same (no CR LF; the
// page's log line adds it).
inline QString metaMovedPastHead(const QString &encoding)
{
    return translate("AnalysisMessages", "書き換えたタグの分だけ <meta> の文字コード指定が先頭 1024 バイトより後ろに移り、文字コード %1 として読まれなくなるため、書き込みませんでした。<meta> をページの先頭近くに移してください。").arg(encoding);
}
inline QString encodingWouldChange(const QString &encoding, const QString &detectedAgain)
{
    return translate("AnalysisMessages", "書き換えると文字コード %1 のページが %2 と判定されるようになるため、書き込みませんでした。<meta> で文字コードを指定してください。").arg(encoding, detectedAgain);
}
inline QString encodingUnsupported(const QString &encoding)
{
    return translate("AnalysisMessages", "文字コード %1 を扱えないため、書き込みませんでした。").arg(encoding);
}
inline QString encodingNotRoundTrip(const QString &encoding)
{
    return translate("AnalysisMessages", "文字コード %1 として読み書きすると元のバイト列に戻らないため、書き込みませんでした。").arg(encoding);
}

// Progress captions.
inline QString processing() { return translate("AnalysisMessages", "処理中"); }
inline QString finished() { return translate("AnalysisMessages", "処理完了"); }
inline QString stopped() { return translate("AnalysisMessages", "中止しました"); }

} // namespace sorvane::AnalysisMessages
