#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace sorvane::AnalysisMessages {

// Log lines; each carries its own CR LF. The English ones are the words the logs have always had.
inline QString absolutePath() { return QStringLiteral("Follows image path is ABSOLUTE one. Skipped...\r\n"); }
inline QString imageNotFound() { return QStringLiteral("Image File not found or enpty file. No size info written.\r\n"); }
// With the option for all formats: the file is there, but no format the probe reads.
inline QString notAnImage()
{
    return QStringLiteral("画像として読めないファイルです（形式が不明か、ヘッダーが壊れています）。サイズは書き込みませんでした。\r\n");
}
// An SVG with a viewBox but no width or height: a browser draws it as wide as its container.
inline QString noIntrinsicSize() { return QStringLiteral("SVG に固有のサイズがないため、サイズは書き込みませんでした。\r\n"); }
inline QString unknownHtml(const QString &name) { return name + u": Unknown HTML. Skipped...\r\n"; }
// The check's word for the same rule: a named file whose name holds neither ".htm" nor ".html".
inline QString notAPageName() { return QStringLiteral("名前に .htm も .html も含まないため、ページとして調べませんでした"); }
inline QString fileHeader(const QString &name) { return u"\r\nFile: " + name + u"\r\n"; }
// Before each folder's pages, when a run covers several folders.
inline QString folderHeader(const QString &folder) { return u"\r\nフォルダ: " + folder + u"\r\n"; }
inline QString tagPair(QStringView oldTag, const QString &newTag)
{
    return u"<<::" + oldTag + u"\r\n>>::" + newTag + u"\r\n";
}
inline QString unreadable(const QString &reason)
{
    return u"ページを読めないため、飛ばしました: " + reason + u"\r\n";
}
inline QString missingPageSkipped() { return QStringLiteral("ページがないため、何も書き込みませんでした。\r\n"); }
inline QString notWritten(const QString &reason) { return reason + u"\r\n"; }
inline QString changedWhileRewritten()
{
    return QStringLiteral("ページが処理中に変更されたため、書き込みませんでした。\r\n");
}
inline QString bytesWouldChange()
{
    return QStringLiteral("タグの外のバイト列が元のままにならないため、書き込みませんでした。\r\n");
}
inline QString copyFailed(const QString &reason)
{
    return u"元のページを出力先にコピーできないため、ページを置き換えませんでした: " + reason + u"\r\n";
}
// The detail is the path and the cause.
inline QString writeFailed(const QString &detail) { return u"書き込めませんでした: " + detail + u"\r\n"; }
inline QString copyKept(const QString &path)
{
    return u"出力先に元のページの控えがすでにあるため、控えは上書きせずにそのままにしました: " + path + u"\r\n";
}
inline QString sameOutputTwice(const QString &path)
{
    return u"このコマンドで別のページをすでに書いたファイルのため、このページは書きませんでした"
           u"（出力先フォルダの名前が、ページのフォルダを問わず同じ所を指しています）: "
        + path + u"\r\n";
}
// Folders that another run of the program is writing: each run holds a lock on its folders.
inline QString waitingForLock(const QString &folder)
{
    return u"別の実行がこのフォルダを使っているため、終わるのを待っています: " + folder + u"\r\n";
}
inline QString lockBusy(const QString &folder)
{
    return u"別の実行がこのフォルダを使っているため、実行しませんでした: " + folder;
}
inline QString lockWaitCancelled()
{
    return QStringLiteral("待つのを取りやめたため、何も書き込みませんでした。\r\n");
}
inline QString lockFailed(const QString &detail)
{
    return u"フォルダをロックできないため、実行しませんでした: " + detail;
}
inline QString leftTemporariesRemoved(int count, const QString &folder)
{
    return u"中断された実行が残した一時ファイルを " + QString::number(count) + u" 個消しました: " + folder + u"\r\n";
}
// The record of the originals that replacing runs kept in an output folder.
inline QString recordUnreadable(const QString &path)
{
    return u"元のページの控えの記録を読めないため、このフォルダには何も書き込みませんでした: " + path
         + u"\r\n記録を直すか、出力先のフォルダを別の場所へ移してから、もう一度実行してください。";
}
inline QString recordNotWritten(const QString &detail)
{
    return u"元のページの控えを記録できないため、ページを置き換えませんでした: " + detail + u"\r\n";
}
inline QString copyTakenAsOriginal(const QString &path)
{
    return u"出力先にページと同じ内容のファイルがあるため、それを元のページの控えとして記録しました: " + path + u"\r\n";
}
inline QString unrecordedFileInTheWay(const QString &path)
{
    return u"出力先に、このプログラムが控えとして記録していないファイルがあるため、上書きせず、ページも置き換えませんでした: "
         + path
         + u"\r\nそのファイルが元のページなら、ページと見比べて手で戻してください。不要なら消すか別の場所へ移してから、もう一度実行してください。\r\n";
}
inline QString keptOriginalInTheWay(const QString &path)
{
    return u"出力先のファイルは置き換えで控えた元のページのため、上書きしませんでした: " + path
         + u"\r\n「元に戻す」で元に戻すか、出力先を変えてから、もう一度実行してください。\r\n";
}

// Putting the kept originals back over their pages.
inline QString restored(const QString &page) { return u"元に戻しました: " + page + u"\r\n"; }
inline QString wouldRestore(const QString &page, const QString &copy)
{
    return u"元に戻します: " + page + u" ← " + copy + u"\r\n";
}
inline QString alreadyOriginal(const QString &page)
{
    return u"ページはすでに元の内容のため、控えを片付けました: " + page + u"\r\n";
}
inline QString wouldTidyAlreadyOriginal(const QString &page)
{
    return u"ページはすでに元の内容のため、控えを片付けます: " + page + u"\r\n";
}
inline QString nothingRecordedFor(const QString &page)
{
    return u"元のページの控えが記録されていないため、戻しませんでした: " + page + u"\r\n";
}
inline QString nothingRecordedIn(const QString &folder)
{
    return u"元のページの控えの記録がありません: " + folder + u"\r\n";
}
inline QString copyNotAsRecorded(const QString &copy)
{
    return u"控えが記録したときと違う内容のため、戻しませんでした: " + copy + u"\r\n";
}
inline QString pageChangedQuestion(const QString &page)
{
    return u"ページは書き換えた後に変更されています: " + page + u"\n元に戻すと、その変更は失われます。元に戻しますか?";
}
inline QString pageChangedKept(const QString &page)
{
    return u"ページは書き換えた後に変更されているため、戻しませんでした: " + page + u"\r\n";
}
inline QString restoreSummary(int restored, int tidied, int refused)
{
    return u"元に戻したページ: " + QString::number(restored) + u" 件、すでに元の内容だったページ: " + QString::number(tidied)
         + u" 件、戻さなかったページ: " + QString::number(refused) + u" 件";
}
inline QString restoreDryRunSummary(int restored, int tidied, int refused)
{
    return u"元に戻すページ: " + QString::number(restored) + u" 件、すでに元の内容のページ: " + QString::number(tidied)
         + u" 件、戻さないページ: " + QString::number(refused) + u" 件（何も書き込んでいません）";
}
inline QString restoreQuestion(int pages)
{
    return u"置き換えで控えた元のページ " + QString::number(pages) + u" 件を、今のページの上に戻します。よろしいですか?";
}

inline QString notAFileSkipped()
{
    return QStringLiteral("ふつうのファイルではないため、読まずに飛ばしました。\r\n");
}
inline QString unchangedLeftAlone()
{
    return QStringLiteral("書き換える所がないため、ページとその控えはそのままにしました。\r\n");
}

// Why the check did not look a SRC up.
inline QString emptySrc() { return QStringLiteral("SRC が空です"); }
inline QString openQuote() { return QStringLiteral("閉じていない引用符があり、タグの終わりが定まりません"); }
inline QString rootPathNotLookedUp()
{
    return QStringLiteral("\"/\" で始まるパスです (サイトのルートが設定されていません)");
}
inline QString unusableSrc() { return QStringLiteral("画像を指していない SRC です"); }
inline QString noSiteRootFolder(const QString &root) { return u"サイトのルートフォルダがありません: " + root; }
inline QString schemeUrl(const QString &scheme) { return scheme + u": の URL です"; }
inline QString otherHostUrl() { return QStringLiteral("「//」で始まり、ほかのホストを指します"); }
inline QString remoteBase() { return QStringLiteral("<base href> がほかの場所の URL を指します"); }
inline QString outsideSiteRoot() { return QStringLiteral("サイトのルートフォルダの外を指します"); }
inline QString linkOutsideSiteRoot() { return QStringLiteral("リンクでサイトのルートフォルダの外を指します"); }
inline QString keptAsWritten()
{
    return QStringLiteral("書き直すとブラウザの読み方が変わるタグのため、解析はこのタグをそのままにします");
}

// The check's findings.
inline QString imageSize(int width, int height) { return QString::number(width) + u'×' + QString::number(height); }
inline QString sizeMissing(bool noWidth, bool noHeight, int width, int height)
{
    const QString what = noWidth && noHeight ? QStringLiteral("WIDTH と HEIGHT") : noWidth ? QStringLiteral("WIDTH")
                                                                                        : QStringLiteral("HEIGHT");
    return what + u" がありません (画像は " + imageSize(width, height) + u')';
}
inline QString sizeStale(const QString &width, const QString &height, int imageWidth, int imageHeight)
{
    return u"WIDTH=" + width + u" HEIGHT=" + height + u" は画像の " + imageSize(imageWidth, imageHeight)
        + u" と合いません";
}
inline QString imageMissing(const QString &path) { return u"画像がありません: " + path; }
inline QString imageWithoutSize(const QString &path)
{
    return u"SVG に固有のサイズがないため、表示の幅は置かれたブロックの幅になります: " + path;
}
inline QString imageUnreadable(const QString &path) { return u"サイズを読める画像ではありません: " + path; }
inline QString notLookedUp(const QString &why) { return u"調べませんでした: " + why; }
inline QString pageNotChecked(const QString &why) { return u"ページを調べられません: " + why; }
inline QString noSuchPage() { return QStringLiteral("ファイルがありません"); }
inline QString checkCount(int found) { return u"\r\n見つかったもの: " + QString::number(found) + u" 件。"; }
inline QString checkSummary(int pages, int tags, const QList<std::pair<QString, int>> &perKind)
{
    QString counts;
    for (const auto &[kind, count] : perKind)
        counts += (counts.isEmpty() ? u"" : u", ") + kind + u' ' + QString::number(count);
    return QString::number(pages) + u" ページ、" + QString::number(tags) + u" 個の IMG タグを調べました: " + counts;
}

// Where an image is not looked up, in place of the line for a missing image.
inline QString schemeNotLookedUp(const QString &scheme)
{
    return u"画像のパスが " + scheme + u": の URL のため、画像は探さず、サイズは書き込みませんでした。\r\n";
}
inline QString otherHostNotLookedUp()
{
    return QStringLiteral("画像のパスが「//」で始まり、ほかのホストを指すため、画像は探さず、サイズは書き込みませんでした。\r\n");
}
inline QString baseNotLookedUp()
{
    return QStringLiteral("<base href> がほかの場所の URL を指すため、画像は探さず、サイズは書き込みませんでした。\r\n");
}
inline QString outsideSiteRootRefused()
{
    return QStringLiteral("画像のパスがサイトのルートフォルダの外を指すため、探すのを断りました。サイズは書き込みません。\r\n");
}
// The path is where the links lead.
inline QString linkOutsideSiteRootRefused(const QString &path)
{
    return u"画像のファイルがリンクでサイトのルートフォルダの外を指すため、探すのを断りました。サイズは書き込みません: " + path
        + u"\r\n";
}
inline QString siteRootMissing(const QString &root)
{
    return u"サイトのルートフォルダがないため、「/」で始まるパスは飛ばしました: " + root + u"\r\n";
}
inline QString outputFolderSkipped(const QString &folder)
{
    return u"解析の出力先フォルダのため、中のページは解析しませんでした: " + folder + u"\r\n";
}
inline QString pathTooLong(const QString &path)
{
    return u"パスが長すぎて（このシステムで開けるのは 4,095 バイトまで）、ページかその出力を開けないため、"
           u"解析しませんでした。浅いフォルダに移してください: "
        + path + u"\r\n";
}
inline QString nameNotUtf8(const QString &path)
{
    return u"ページかフォルダの名前に UTF-8 でないバイト（\\x で示したもの）があり、開けないため、"
           u"解析しませんでした。名前を UTF-8 に直してください（convmv など）: "
        + path + u"\r\n";
}
inline QString folderUnreadable(const QString &folder)
{
    return u"フォルダの中を読めないため、飛ばしました: " + folder + u"\r\n";
}
inline QString folderWithoutPages(const QString &folder)
{
    return u"ページがひとつもないフォルダです: " + folder + u"\r\n";
}

// Message boxes.
inline QString updateSizeQuestion(QStringView tag) { return tag + u"\r\nサイズ情報を更新しますか？"; }
// The same question with the page it is asked about and what "Yes" writes, below the question.
inline QString updateSizeQuestion(QStringView tag, const QString &page, int width, int height, bool measured)
{
    QString text = updateSizeQuestion(tag) + u"\r\n";
    if (!page.isEmpty())
        text += u"\r\nページ: " + page;
    if (measured)
        text += u"\r\nはい: " + QString::number(width) + u'×' + QString::number(height) + u" に更新します";
    else
        text += u"\r\nはい: 画像の大きさが分からないため、サイズを書きません";
    return text;
}
inline QString queryModeOff() { return QStringLiteral("Query モードを解除して続行します。"); }
inline QString noPages() { return QStringLiteral("有効な出力ファイルの数が０です。やり直してください。"); }
inline QString pageMissing(const QString &name) { return name + u"がありません。"; }
// The kind is the words for what the path holds: a folder, a named pipe, a device...
inline QString pageNotAFile(const QString &name, const QString &kind)
{
    return name + u"は" + kind + u"です。ページとして読むことはできません。";
}
inline QString outputIsPageFolder(const QString &path)
{
    return u"出力先フォルダがページのあるフォルダと同じです。別の名前を指定してください。\r\n" + path;
}
inline QString outputAbovePages(const QString &path)
{
    return u"出力先フォルダがページのあるフォルダより上のフォルダです。ページを上書きしてしまうため、"
           u"別の名前を指定してください。\r\n"
        + path;
}
inline QString outputNotCreated(const QString &path)
{
    return u"出力先フォルダを作成できません。名前を確かめてください。\r\n" + path;
}
// The one question before the pages below the shown folder are analysed.
inline QString subFoldersQuestion(int pages, int folders)
{
    return QStringLiteral("サブフォルダを含めて、%1 個のフォルダに %2 件のページが見つかりました。すべて解析しますか？")
        .arg(folders)
        .arg(pages);
}

// In the replacing mode, before many pages are replaced or in the preview of the changes.
inline QString replacingNote(const QString &outDir)
{
    return u"置き換えモードです: ページは書き換えたものに置き換わり、元のページは各フォルダの「" + outDir
        + u"」に移します。";
}

// The last line of a command-line run.
inline QString summary(int written, int unchanged, int failed)
{
    return QStringLiteral("書き込んだページ: %1 件、変更のなかったページ: %2 件、失敗したページ: %3 件")
        .arg(written)
        .arg(unchanged)
        .arg(failed);
}

// A run the user stopped: how many of its pages it had been through when it stopped.
inline QString cancelled(int done, int pages)
{
    return QStringLiteral("中止しました: %2 件のページのうち %1 件を処理したところです。書き込みを終えていなかったページは元のままです。\r\n")
        .arg(done)
        .arg(pages);
}
// The window's last line of an analysis: where the rewritten pages went (in the replacing mode,
// the copies of the originals).
inline QString resultsFolder(const QString &folder, const QString &replacedIn = {})
{
    if (replacedIn.isEmpty())
        return u"結果の出力先: " + folder + u"\r\n";
    return u"結果の出力先: " + replacedIn + u" (ページを置き換えました。元のページの控え: " + folder + u")\r\n";
}
inline QString resultsInEachFolder(const QString &outDir, int folders, bool replacing)
{
    return (replacing ? QStringLiteral("結果の出力先: %1 個のフォルダのページを置き換えました。元のページの控えは各フォルダの %2 にあります。")
                      : QStringLiteral("結果の出力先: %1 個のフォルダそれぞれの中の %2"))
               .arg(folders)
               .arg(outDir)
        + u"\r\n";
}

inline QString dryRunSummary(int changed, int unchanged, int failed)
{
    return QStringLiteral("変わるページ: %1 件、変わらないページ: %2 件、失敗したページ: %3 件 (何も書き込んでいません)")
        .arg(changed)
        .arg(unchanged)
        .arg(failed);
}

// Why a page is not written back: its encoding would not read back the same (no CR LF; the
// page's log line adds it).
inline QString metaMovedPastHead(const QString &encoding)
{
    return u"書き換えたタグの分だけ <meta> の文字コード指定が先頭 1024 バイトより後ろに移り、文字コード "
        + encoding + u" として読まれなくなるため、書き込みませんでした。<meta> をページの先頭近くに移してください。";
}
inline QString encodingWouldChange(const QString &encoding, const QString &detectedAgain)
{
    return u"書き換えると文字コード " + encoding + u" のページが " + detectedAgain
        + u" と判定されるようになるため、書き込みませんでした。<meta> で文字コードを指定してください。";
}
inline QString encodingUnsupported(const QString &encoding)
{
    return u"文字コード " + encoding + u" を扱えないため、書き込みませんでした。";
}
inline QString encodingNotRoundTrip(const QString &encoding)
{
    return u"文字コード " + encoding + u" として読み書きすると元のバイト列に戻らないため、書き込みませんでした。";
}

// Progress captions.
inline QString processing() { return QStringLiteral("処理中"); }
inline QString finished() { return QStringLiteral("処理完了"); }
inline QString stopped() { return QStringLiteral("中止しました"); }

} // namespace sorvane::AnalysisMessages
