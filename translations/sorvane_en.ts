<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Sorvane について</source>
        <translation>About Sorvane</translation>
    </message>
    <message>
        <source>設定ファイル:
%1</source>
        <translation>Settings file:
%1</translation>
    </message>
</context>
<context>
    <name>AnalysisMessages</name>
    <message>
        <source>画像として読めないファイルです（形式が不明か、ヘッダーが壊れています）。サイズは書き込みませんでした。<byte value="xd" />
</source>
        <translation>The file cannot be read as an image (unknown format or broken header). No size written.<byte value="xd" />
</translation>
    </message>
    <message>
        <source>SVG に固有のサイズがないため、サイズは書き込みませんでした。<byte value="xd" />
</source>
        <translation>The SVG has no intrinsic size. No size written.<byte value="xd" />
</translation>
    </message>
    <message>
        <source>名前に .htm も .html も含まないため、ページとして調べませんでした</source>
        <translation>Not checked as a page: its name holds neither .htm nor .html</translation>
    </message>
    <message>
        <source>フォルダ: %1</source>
        <translation>Folder: %1</translation>
    </message>
    <message>
        <source>ページを読めないため、飛ばしました: %1</source>
        <translation>Skipped, the page cannot be read: %1</translation>
    </message>
    <message>
        <source>ページがないため、何も書き込みませんでした。<byte value="xd" />
</source>
        <translation>The page is not there. Nothing written.<byte value="xd" />
</translation>
    </message>
    <message>
        <source>ページが処理中に変更されたため、書き込みませんでした。<byte value="xd" />
</source>
        <translation>The page changed while it was being rewritten. Not written.<byte value="xd" />
</translation>
    </message>
    <message>
        <source>タグの外のバイト列が元のままにならないため、書き込みませんでした。<byte value="xd" />
</source>
        <translation>The bytes outside the tags would not stay as they were. Not written.<byte value="xd" />
</translation>
    </message>
    <message>
        <source>元のページを出力先にコピーできないため、ページを置き換えませんでした: %1</source>
        <translation>The page was not replaced, the original could not be copied to the output folder: %1</translation>
    </message>
    <message>
        <source>書き込めませんでした: %1</source>
        <translation>Could not write: %1</translation>
    </message>
    <message>
        <source>出力先に元のページの控えがすでにあるため、控えは上書きせずにそのままにしました: %1</source>
        <translation>A copy of the original page is already in the output folder; it was left as it is: %1</translation>
    </message>
    <message>
        <source>このコマンドで別のページをすでに書いたファイルのため、このページは書きませんでした（出力先フォルダの名前が、ページのフォルダを問わず同じ所を指しています）: %1</source>
        <translation>This page was not written: this command already wrote another page to that file (the output folder's name points to one place whatever the page's folder): %1</translation>
    </message>
    <message>
        <source>別の実行がこのフォルダを使っているため、終わるのを待っています: %1</source>
        <translation>Another run is using this folder; waiting for it to end: %1</translation>
    </message>
    <message>
        <source>別の実行がこのフォルダを使っているため、実行しませんでした: %1</source>
        <translation>Not run, another run is using this folder: %1</translation>
    </message>
    <message>
        <source>待つのを取りやめたため、何も書き込みませんでした。<byte value="xd" />
</source>
        <translation>The wait was given up. Nothing written.<byte value="xd" />
</translation>
    </message>
    <message>
        <source>フォルダをロックできないため、実行しませんでした: %1</source>
        <translation>Not run, the folder could not be locked: %1</translation>
    </message>
    <message>
        <source>中断された実行が残した一時ファイルを %1 個消しました: %2</source>
        <translation>Removed %1 temporary files an interrupted run left: %2</translation>
    </message>
    <message>
        <source>元のページの控えの記録を読めないため、このフォルダには何も書き込みませんでした: %1<byte value="xd" />
記録を直すか、出力先のフォルダを別の場所へ移してから、もう一度実行してください。</source>
        <translation>Nothing was written to this folder, the record of the original pages' copies cannot be read: %1<byte value="xd" />
Mend the record, or move the output folder elsewhere, then run again.</translation>
    </message>
    <message>
        <source>元のページの控えを記録できないため、ページを置き換えませんでした: %1</source>
        <translation>The pages were not replaced, the copies of the originals could not be recorded: %1</translation>
    </message>
    <message>
        <source>出力先にページと同じ内容のファイルがあるため、それを元のページの控えとして記録しました: %1</source>
        <translation>The output folder holds a file with the page's content; it was recorded as the copy of the original page: %1</translation>
    </message>
    <message>
        <source>出力先に、このプログラムが控えとして記録していないファイルがあるため、上書きせず、ページも置き換えませんでした: %1<byte value="xd" />
そのファイルが元のページなら、ページと見比べて手で戻してください。不要なら消すか別の場所へ移してから、もう一度実行してください。</source>
        <translation>The output folder holds a file this program did not record as a copy; it was not overwritten and the page was not replaced: %1<byte value="xd" />
If that file is the original page, compare it with the page and put it back by hand. If it is not needed, remove it or move it elsewhere, then run again.</translation>
    </message>
    <message>
        <source>出力先のファイルは置き換えで控えた元のページのため、上書きしませんでした: %1<byte value="xd" />
「元に戻す」で元に戻すか、出力先を変えてから、もう一度実行してください。</source>
        <translation>Not overwritten, the file in the output folder is an original page that replacing kept: %1<byte value="xd" />
Put it back with "Restore", or choose another output folder, then run again.</translation>
    </message>
    <message>
        <source>元に戻しました: %1</source>
        <translation>Restored: %1</translation>
    </message>
    <message>
        <source>元に戻します: %1 ← %2</source>
        <translation>Would restore: %1 ← %2</translation>
    </message>
    <message>
        <source>ページはすでに元の内容のため、控えを片付けました: %1</source>
        <translation>The page already has its original content; its copy was tidied away: %1</translation>
    </message>
    <message>
        <source>ページはすでに元の内容のため、控えを片付けます: %1</source>
        <translation>The page already has its original content; its copy would be tidied away: %1</translation>
    </message>
    <message>
        <source>元のページの控えが記録されていないため、戻しませんでした: %1</source>
        <translation>Not restored, no copy of the original page is recorded: %1</translation>
    </message>
    <message>
        <source>元のページの控えの記録がありません: %1</source>
        <translation>No record of original pages' copies: %1</translation>
    </message>
    <message>
        <source>控えが記録したときと違う内容のため、戻しませんでした: %1</source>
        <translation>Not restored, the copy differs from what was recorded: %1</translation>
    </message>
    <message>
        <source>ページは書き換えた後に変更されています: %1
元に戻すと、その変更は失われます。元に戻しますか?</source>
        <translation>The page was changed after it was rewritten: %1
Restoring it loses that change. Restore it?</translation>
    </message>
    <message>
        <source>ページは書き換えた後に変更されているため、戻しませんでした: %1</source>
        <translation>Not restored, the page was changed after it was rewritten: %1</translation>
    </message>
    <message>
        <source>元に戻したページ: %1 件、すでに元の内容だったページ: %2 件、戻さなかったページ: %3 件</source>
        <translation>Pages restored: %1, pages already original: %2, pages not restored: %3</translation>
    </message>
    <message>
        <source>元に戻すページ: %1 件、すでに元の内容のページ: %2 件、戻さないページ: %3 件（何も書き込んでいません）</source>
        <translation>Pages to restore: %1, pages already original: %2, pages not to restore: %3 (nothing written)</translation>
    </message>
    <message>
        <source>置き換えで控えた元のページ %1 件を、今のページの上に戻します。よろしいですか?</source>
        <translation>Put %1 original pages that replacing kept back over the current pages?</translation>
    </message>
    <message>
        <source>ふつうのファイルではないため、読まずに飛ばしました。<byte value="xd" />
</source>
        <translation>Not a regular file; skipped without reading.<byte value="xd" />
</translation>
    </message>
    <message>
        <source>書き換える所がないため、ページとその控えはそのままにしました。<byte value="xd" />
</source>
        <translation>Nothing to rewrite; the page and its copy were left as they are.<byte value="xd" />
</translation>
    </message>
    <message>
        <source>SRC が空です</source>
        <translation>SRC is empty</translation>
    </message>
    <message>
        <source>閉じていない引用符があり、タグの終わりが定まりません</source>
        <translation>an unclosed quote leaves the tag's end unknown</translation>
    </message>
    <message>
        <source>"/" で始まるパスです (サイトのルートが設定されていません)</source>
        <translation>the path starts with "/" (no site root is set)</translation>
    </message>
    <message>
        <source>画像を指していない SRC です</source>
        <translation>the SRC does not point at an image</translation>
    </message>
    <message>
        <source>サイトのルートフォルダがありません: %1</source>
        <translation>the site's root folder is not there: %1</translation>
    </message>
    <message>
        <source>%1: の URL です</source>
        <translation>a %1: URL</translation>
    </message>
    <message>
        <source>「//」で始まり、ほかのホストを指します</source>
        <translation>starts with "//" and points at another host</translation>
    </message>
    <message>
        <source>&lt;base href&gt; がほかの場所の URL を指します</source>
        <translation>&lt;base href&gt; points at a URL elsewhere</translation>
    </message>
    <message>
        <source>サイトのルートフォルダの外を指します</source>
        <translation>points outside the site's root folder</translation>
    </message>
    <message>
        <source>リンクでサイトのルートフォルダの外を指します</source>
        <translation>points outside the site's root folder through a link</translation>
    </message>
    <message>
        <source>書き直すとブラウザの読み方が変わるタグのため、解析はこのタグをそのままにします</source>
        <translation>rewriting this tag would change how a browser reads it, so the analysis leaves it as it is</translation>
    </message>
    <message>
        <source>WIDTH と HEIGHT</source>
        <translation>WIDTH and HEIGHT</translation>
    </message>
    <message>
        <source>%1 がありません (画像は %2)</source>
        <translation>%1 missing (the image is %2)</translation>
    </message>
    <message>
        <source>WIDTH=%1 HEIGHT=%2 は画像の %3 と合いません</source>
        <translation>WIDTH=%1 HEIGHT=%2 does not fit the image's %3</translation>
    </message>
    <message>
        <source>画像がありません: %1</source>
        <translation>no image: %1</translation>
    </message>
    <message>
        <source>SVG に固有のサイズがないため、表示の幅は置かれたブロックの幅になります: %1</source>
        <translation>the SVG has no intrinsic size, so it is shown as wide as its block: %1</translation>
    </message>
    <message>
        <source>サイズを読める画像ではありません: %1</source>
        <translation>not an image whose size can be read: %1</translation>
    </message>
    <message>
        <source>SRCSET の候補 %1 の画像がありません: %2</source>
        <translation>SRCSET candidate %1: no image: %2</translation>
    </message>
    <message>
        <source>SRCSET の候補 %1 は %2w ですが、画像の幅は %3 です</source>
        <translation>SRCSET candidate %1 says %2w, but the image is %3 wide</translation>
    </message>
    <message>
        <source>SRCSET の候補 %1 (%2) の縦横比がタグの %3 と合いません</source>
        <translation>SRCSET candidate %1 (%2) does not have the aspect ratio of the tag's %3</translation>
    </message>
    <message>
        <source>調べませんでした: %1</source>
        <translation>not checked: %1</translation>
    </message>
    <message>
        <source>ページを調べられません: %1</source>
        <translation>the page cannot be checked: %1</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>見つかったもの: %1 件。</source>
        <translation>Found: %1.</translation>
    </message>
    <message>
        <source>%1 ページ、%2 個の IMG タグを調べました: %3</source>
        <translation>Pages checked: %1, IMG tags: %2; %3</translation>
    </message>
    <message>
        <source>画像のパスが %1: の URL のため、画像は探さず、サイズは書き込みませんでした。</source>
        <translation>The image path is a %1: URL; the image was not looked up and no size written.</translation>
    </message>
    <message>
        <source>画像のパスが「//」で始まり、ほかのホストを指すため、画像は探さず、サイズは書き込みませんでした。<byte value="xd" />
</source>
        <translation>The image path starts with "//" and points at another host; the image was not looked up and no size written.<byte value="xd" />
</translation>
    </message>
    <message>
        <source>&lt;base href&gt; がほかの場所の URL を指すため、画像は探さず、サイズは書き込みませんでした。<byte value="xd" />
</source>
        <translation>&lt;base href&gt; points at a URL elsewhere; the image was not looked up and no size written.<byte value="xd" />
</translation>
    </message>
    <message>
        <source>画像のパスがサイトのルートフォルダの外を指すため、探すのを断りました。サイズは書き込みません。<byte value="xd" />
</source>
        <translation>The image path points outside the site's root folder; it was not looked up. No size written.<byte value="xd" />
</translation>
    </message>
    <message>
        <source>画像のファイルがリンクでサイトのルートフォルダの外を指すため、探すのを断りました。サイズは書き込みません: %1</source>
        <translation>The image file points outside the site's root folder through a link; it was not looked up. No size written: %1</translation>
    </message>
    <message>
        <source>サイトのルートフォルダがないため、「/」で始まるパスは飛ばしました: %1</source>
        <translation>The site's root folder is not there; paths starting with "/" were skipped: %1</translation>
    </message>
    <message>
        <source>解析の出力先フォルダのため、中のページは解析しませんでした: %1</source>
        <translation>The pages inside were not analysed, this is the analysis's output folder: %1</translation>
    </message>
    <message>
        <source>パスが長すぎて（このシステムで開けるのは 4,095 バイトまで）、ページかその出力を開けないため、解析しませんでした。浅いフォルダに移してください: %1</source>
        <translation>Not analysed: the path is too long for the page or its output to be opened (this system opens up to 4,095 bytes). Move it to a shallower folder: %1</translation>
    </message>
    <message>
        <source>フォルダの中を読めないため、飛ばしました: %1</source>
        <translation>Skipped, the folder cannot be read: %1</translation>
    </message>
    <message>
        <source>ページがひとつもないフォルダです: %1</source>
        <translation>The folder holds no page: %1</translation>
    </message>
    <message>
        <source>%1<byte value="xd" />
サイズ情報を更新しますか？</source>
        <translation>%1<byte value="xd" />
Update the size?</translation>
    </message>
    <message>
        <source>Query モードを解除して続行します。</source>
        <translation>Query mode is turned off; going on.</translation>
    </message>
    <message>
        <source>有効な出力ファイルの数が０です。やり直してください。</source>
        <translation>There are no files to work on. Choose again.</translation>
    </message>
    <message>
        <source>%1がありません。</source>
        <translation>%1 is not there.</translation>
    </message>
    <message>
        <source>%1は%2です。ページとして読むことはできません。</source>
        <translation>%1 is not a file (%2). It cannot be read as a page.</translation>
    </message>
    <message>
        <source>出力先フォルダがページのあるフォルダと同じです。別の名前を指定してください。<byte value="xd" />
%1</source>
        <translation>The output folder is the pages' own folder. Give another name.<byte value="xd" />
%1</translation>
    </message>
    <message>
        <source>出力先フォルダがページのあるフォルダより上のフォルダです。ページを上書きしてしまうため、別の名前を指定してください。<byte value="xd" />
%1</source>
        <translation>The output folder is above the pages' folder and would overwrite the pages. Give another name.<byte value="xd" />
%1</translation>
    </message>
    <message>
        <source>出力先フォルダを作成できません。名前を確かめてください。<byte value="xd" />
%1</source>
        <translation>The output folder cannot be created. Check its name.<byte value="xd" />
%1</translation>
    </message>
    <message>
        <source>サブフォルダを含めて、%1 個のフォルダに %2 件のページが見つかりました。すべて解析しますか？</source>
        <translation>With the subfolders, %2 pages were found in %1 folders. Analyse them all?</translation>
    </message>
    <message>
        <source>置き換えモードです: ページは書き換えたものに置き換わり、元のページは各フォルダの「%1」に移します。</source>
        <translation>Replacing mode: the pages are replaced by the rewritten ones, and the originals move to "%1" in each folder.</translation>
    </message>
    <message>
        <source>書き込んだページ: %1 件、変更のなかったページ: %2 件、失敗したページ: %3 件</source>
        <translation>Pages written: %1, pages unchanged: %2, pages failed: %3</translation>
    </message>
    <message>
        <source>中止しました: %2 件のページのうち %1 件を処理したところです。書き込みを終えていなかったページは元のままです。<byte value="xd" />
</source>
        <translation>Stopped after %1 of %2 pages. The pages not yet written are as they were.<byte value="xd" />
</translation>
    </message>
    <message>
        <source>結果の出力先: %1</source>
        <translation>Results in: %1</translation>
    </message>
    <message>
        <source>結果の出力先: %1 (ページを置き換えました。元のページの控え: %2)</source>
        <translation>Results in: %1 (the pages were replaced; copies of the originals: %2)</translation>
    </message>
    <message>
        <source>結果の出力先: %1 個のフォルダのページを置き換えました。元のページの控えは各フォルダの %2 にあります。</source>
        <translation>Results: the pages of %1 folders were replaced. The copies of the originals are in %2 in each folder.</translation>
    </message>
    <message>
        <source>結果の出力先: %1 個のフォルダそれぞれの中の %2</source>
        <translation>Results in: %2 inside each of %1 folders</translation>
    </message>
    <message>
        <source>変わるページ: %1 件、変わらないページ: %2 件、失敗したページ: %3 件 (何も書き込んでいません)</source>
        <translation>Pages that would change: %1, pages unchanged: %2, pages failed: %3 (nothing written)</translation>
    </message>
    <message>
        <source>処理中</source>
        <translation>Working</translation>
    </message>
    <message>
        <source>処理完了</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>中止しました</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>書き換えたタグの分だけ &lt;meta&gt; の文字コード指定が先頭 1024 バイトより後ろに移り、文字コード %1 として読まれなくなるため、書き込みませんでした。&lt;meta&gt; をページの先頭近くに移してください。</source>
        <translation>Not written: the rewritten tags would move the &lt;meta&gt; charset past the first 1024 bytes, and the page would no longer be read as %1. Move the &lt;meta&gt; near the top of the page.</translation>
    </message>
    <message>
        <source>書き換えると文字コード %1 のページが %2 と判定されるようになるため、書き込みませんでした。&lt;meta&gt; で文字コードを指定してください。</source>
        <translation>Not written: rewritten, the %1 page would be taken for %2. Give the encoding with a &lt;meta&gt;.</translation>
    </message>
    <message>
        <source>文字コード %1 を扱えないため、書き込みませんでした。</source>
        <translation>Not written: the encoding %1 is not supported.</translation>
    </message>
    <message>
        <source>文字コード %1 として読み書きすると元のバイト列に戻らないため、書き込みませんでした。</source>
        <translation>Not written: read and written as %1, the page would not come back to its bytes.</translation>
    </message>
    <message>
        <source>ページ: %1</source>
        <translation>Page: %1</translation>
    </message>
    <message>
        <source>はい: %1×%2 に更新します</source>
        <translation>Yes: update to %1×%2</translation>
    </message>
    <message>
        <source>はい: 画像の大きさが分からないため、サイズを書きません</source>
        <translation>Yes: writes no size, since the image's size is unknown</translation>
    </message>
</context>
<context>
    <name>ChangePreview</name>
    <message>
        <source>変更の確認</source>
        <translation>Preview changes</translation>
    </message>
    <message>
        <source>HTML解析で変わるページはありません。</source>
        <translation>HTML analysis would change no page.</translation>
    </message>
    <message>
        <source>HTML解析を実行(&amp;R)</source>
        <translation>&amp;Run HTML analysis</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CheckFindingsView</name>
    <message>
        <source>サイズなし</source>
        <translation>No size</translation>
    </message>
    <message>
        <source>サイズ違い</source>
        <translation>Wrong size</translation>
    </message>
    <message>
        <source>画像なし</source>
        <translation>No image</translation>
    </message>
    <message>
        <source>読めない画像</source>
        <translation>Unreadable image</translation>
    </message>
    <message>
        <source>固有のサイズなし</source>
        <translation>No intrinsic size</translation>
    </message>
    <message>
        <source>候補の画像なし</source>
        <translation>No candidate image</translation>
    </message>
    <message>
        <source>候補の幅違い</source>
        <translation>Wrong candidate width</translation>
    </message>
    <message>
        <source>候補の縦横比違い</source>
        <translation>Wrong candidate ratio</translation>
    </message>
    <message>
        <source>調べていない</source>
        <translation>Not checked</translation>
    </message>
    <message>
        <source>ページ</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>ダブルクリックすると、そのページをエディタで開きます</source>
        <translation>Double-click to open the page in the editor</translation>
    </message>
</context>
<context>
    <name>CliTexts</name>
    <message>
        <source>sorvane の設定ファイル: %1
</source>
        <translation>sorvane settings file: %1
</translation>
    </message>
    <message>
        <source>使い方は sorvane-cli %1 --help で表示します。</source>
        <translation>For the usage, run sorvane-cli %1 --help.</translation>
    </message>
    <message>
        <source>不明なコマンドです: %1</source>
        <translation>Unknown command: %1</translation>
    </message>
    <message>
        <source>不明な引数です: %1</source>
        <translation>Unknown argument: %1</translation>
    </message>
    <message>
        <source>%1 は sorvane-cli %2 では使えません。</source>
        <translation>%1 is not an option of sorvane-cli %2.</translation>
    </message>
    <message>
        <source>%1 の値がありません。</source>
        <translation>%1 has no value.</translation>
    </message>
    <message>
        <source>%1 は値をとりません。</source>
        <translation>%1 takes no value.</translation>
    </message>
    <message>
        <source>不明なオプションです: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>--jobs には 1 以上の数を指定してください。</source>
        <translation>--jobs takes a number of 1 or more.</translation>
    </message>
    <message>
        <source>--format には text, json, sarif, github のどれかを指定してください: %1</source>
        <translation>--format takes one of text, json, sarif, github: %1</translation>
    </message>
    <message>
        <source>--fail-on に不明な種類があります: %1 (種類: %2)</source>
        <translation>--fail-on names an unknown kind: %1 (kinds: %2)</translation>
    </message>
    <message>
        <source>ファイルが指定されていません。</source>
        <translation>No file given.</translation>
    </message>
    <message>
        <source>設定ファイルを開けません: %1 (%2です)</source>
        <translation>Cannot open the settings file: %1 (%2)</translation>
    </message>
    <message>
        <source>設定ファイルを開けません: %1 (%2)</source>
        <translation>Cannot open the settings file: %1 (%2)</translation>
    </message>
    <message>
        <source>警告: 設定ファイル %1: %2</source>
        <translation>Warning: settings file %1: %2</translation>
    </message>
    <message>
        <source>%1 に %2 は設定できません。</source>
        <translation>%1 cannot be set to %2.</translation>
    </message>
    <message>
        <source>画像はすべて同じフォルダのものを指定してください: %1</source>
        <translation>All the images must be in the same folder: %1</translation>
    </message>
    <message>
        <source>ファイルがありません: %1</source>
        <translation>No such file: %1</translation>
    </message>
    <message>
        <source>標準入力を読めません: %1</source>
        <translation>Cannot read standard input: %1</translation>
    </message>
</context>
<context>
    <name>EnvSetupDialog</name>
    <message>
        <source>環境設定</source>
        <translation>Environment</translation>
    </message>
    <message>
        <source>参照</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>エディタの設定</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>初期ディレクトリ</source>
        <translation>Start folder</translation>
    </message>
    <message>
        <source>前回終了したときのディレクトリ</source>
        <translation>The folder open at the last exit</translation>
    </message>
    <message>
        <source>指定</source>
        <translation>This one</translation>
    </message>
    <message>
        <source>起動時ファイル形式</source>
        <translation>File pattern at start-up</translation>
    </message>
    <message>
        <source>各設定値について</source>
        <translation>Settings at start-up</translation>
    </message>
    <message>
        <source>規定値</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>前回終了時の状態</source>
        <translation>As at the last exit</translation>
    </message>
    <message>
        <source>現在の設定</source>
        <translation>The current settings</translation>
    </message>
    <message>
        <source>現在の設定にした場合は「即保存」してください。</source>
        <translation>With "The current settings", press "Save now".</translation>
    </message>
    <message>
        <source>即保存</source>
        <translation>Save now</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>FileErrors</name>
    <message>
        <source>ディスクの空き容量が足りません</source>
        <translation>not enough free disk space</translation>
    </message>
    <message>
        <source>ディスクの使用量の上限 (クォータ) を超えています</source>
        <translation>the disk quota is exceeded</translation>
    </message>
    <message>
        <source>アクセスが許可されていません</source>
        <translation>access is not allowed</translation>
    </message>
    <message>
        <source>読み取り専用のファイルシステムです</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>ファイルまたはフォルダがありません</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>パスの途中にフォルダでないものがあります</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>フォルダです</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>名前が長すぎます</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>ディスクの読み書きでエラーが発生しました</source>
        <translation>an error in reading or writing the disk</translation>
    </message>
    <message>
        <source>同じ名前のファイルがすでにあります</source>
        <translation>a file of that name is already there</translation>
    </message>
    <message>
        <source>シンボリックリンクをたどりきれません (循環しているか、多すぎます)</source>
        <translation>the symbolic links cannot be followed (a loop, or too many)</translation>
    </message>
    <message>
        <source>開いているファイルが多すぎます</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>ファイルが使用中です</source>
        <translation>the file is busy</translation>
    </message>
    <message>
        <source>別のファイルシステムをまたいで移すことはできません</source>
        <translation>cannot move across file systems</translation>
    </message>
    <message>
        <source>デバイスがありません</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>処理が中断されました</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>一時的に使えません</source>
        <translation>temporarily unavailable</translation>
    </message>
    <message>
        <source>ファイルではないため、読み書きの位置を動かせません</source>
        <translation>not a file, so the position cannot be moved</translation>
    </message>
    <message>
        <source>予期しないエラーが発生しました (%1)</source>
        <translation>an unexpected error (%1)</translation>
    </message>
    <message>
        <source>ありません</source>
        <translation>missing</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>file</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>名前付きパイプ (FIFO)</source>
        <translation>named pipe (FIFO)</translation>
    </message>
    <message>
        <source>デバイス</source>
        <translation>device</translation>
    </message>
    <message>
        <source>ソケット</source>
        <translation>socket</translation>
    </message>
    <message>
        <source>ふつうのファイルではないもの</source>
        <translation>not a regular file</translation>
    </message>
</context>
<context>
    <name>FilePanel</name>
    <message>
        <source>ファイル選択</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>ドライブ(&amp;D)</source>
        <translation>&amp;Drive</translation>
    </message>
    <message>
        <source>ファイル形式(&amp;C)</source>
        <translation>File pattern (&amp;C)</translation>
    </message>
    <message>
        <source>すべての画像</source>
        <translation>All images</translation>
    </message>
    <message>
        <source>すべての画像 (%1)</source>
        <translation>All images (%1)</translation>
    </message>
    <message>
        <source>すべての画像: %1</source>
        <translation>All images: %1</translation>
    </message>
    <message>
        <source>全ファイル選択(&amp;A)</source>
        <translation>Select &amp;all files</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>キーワードの一部を入力</source>
        <translation>Type part of a keyword</translation>
    </message>
    <message>
        <source>探したい語句(&amp;W):</source>
        <translation>&amp;Words to find:</translation>
    </message>
    <message>
        <source>目次</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>キーワード</source>
        <translation>Keywords</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>進む</source>
        <translation>Forward</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>HTMLファイルの保存(&amp;S)</source>
        <translation>&amp;Save HTML file</translation>
    </message>
    <message>
        <source>ログファイルの保存(&amp;L)</source>
        <translation>Save &amp;log file</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>HTML編集(&amp;E)</source>
        <translation>HTML &amp;Edit</translation>
    </message>
    <message>
        <source>切り取り(&amp;W)</source>
        <translation>Cut (&amp;W)</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>張り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>エディタの起動</source>
        <translation>Start the editor</translation>
    </message>
    <message>
        <source>動作(&amp;M)</source>
        <translation>Action (&amp;M)</translation>
    </message>
    <message>
        <source>HTML 出力(&amp;O)</source>
        <translation>HTML &amp;output</translation>
    </message>
    <message>
        <source>HTML解析(&amp;K)</source>
        <translation>HTML analysis (&amp;K)</translation>
    </message>
    <message>
        <source>HTML検査(&amp;C)</source>
        <translation>HTML &amp;check</translation>
    </message>
    <message>
        <source>変更の確認(&amp;V)...</source>
        <translation>Pre&amp;view changes...</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>Restore (&amp;U)</translation>
    </message>
    <message>
        <source>環境設定(&amp;S)</source>
        <translation>Environment (&amp;S)</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>目次(&amp;C)...</source>
        <translation>&amp;Contents...</translation>
    </message>
    <message>
        <source>ﾄﾋﾟｯｸの検索(&amp;S)...</source>
        <translation>&amp;Search for a topic...</translation>
    </message>
    <message>
        <source>Read Meをﾛｸﾞｳｲﾝﾄﾞｳに開く</source>
        <translation>Show the Read Me in the log</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
</context>
<context>
    <name>MenuTexts</name>
    <message>
        <source>エディタが設定されていません。
「環境設定」でエディタを指定してください。</source>
        <translation>No editor is set.
Choose one in "Environment".</translation>
    </message>
    <message>
        <source>エディタ「%1」を起動できませんでした。%2
「環境設定」でエディタの設定を確かめてください。</source>
        <translation>Could not start the editor "%1".%2
Check the editor in "Environment".</translation>
    </message>
    <message>
        <source>中止しています…</source>
        <translation>Stopping…</translation>
    </message>
    <message>
        <source>ブラウザで開けませんでした。
%1</source>
        <translation>Could not open in the browser.
%1</translation>
    </message>
    <message>
        <source>文字コード %1 で表せない文字があるため、UTF-8 で保存しました。
ページの charset の指定は %1 のままです。</source>
        <translation>Some characters cannot be written in %1, so the file was saved as UTF-8.
The page's charset still says %1.</translation>
    </message>
    <message>
        <source>HTMLﾌｧｲﾙ (*.htm)|*.htm|HTML ﾌｧｲﾙ (*.html)|*.html|ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)|*.txt</source>
        <translation>HTML file (*.htm)|*.htm|HTML file (*.html)|*.html|Text file (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>logﾌｧｲﾙ (*.log)|*.log|ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)|*.txt</source>
        <translation>Log file (*.log)|*.log|Text file (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>実行ﾌｧｲﾙ (*.exe)|*.exe|すぺてのﾌｧｲﾙ(*.*)|*.*</source>
        <translation>Program (*.exe)|*.exe|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>エディタの選択</source>
        <translation>Choose the editor</translation>
    </message>
    <message>
        <source>初期ディレクトリの選択</source>
        <translation>Choose the start folder</translation>
    </message>
    <message>
        <source>サイトのルートフォルダの選択</source>
        <translation>Choose the site's root folder</translation>
    </message>
    <message>
        <source>Sorvane ヘルプ</source>
        <translation>Sorvane Help</translation>
    </message>
    <message>
        <source>ヘルプファイルが見つかりません。
%1</source>
        <translation>The help file is not there.
%1</translation>
    </message>
</context>
<context>
    <name>NumberBox</name>
    <message>
        <source>遅延させない先頭の画像の数が数値ではありません。<byte value="xd" />
有効な値に設定しなおしてください</source>
        <translation>The number of first images loaded at once is not a number.<byte value="xd" />
Set a valid value</translation>
    </message>
    <message>
        <source>遅延させない先頭の画像の数が大きすぎます。<byte value="xd" />
有効な値に設定しなおしてください</source>
        <translation>The number of first images loaded at once is too large.<byte value="xd" />
Set a valid value</translation>
    </message>
</context>
<context>
    <name>OutputMessages</name>
    <message>
        <source>SVG に固有のサイズがないため、サイズは書き込みませんでした。</source>
        <translation>The SVG has no intrinsic size. No size written.</translation>
    </message>
    <message>
        <source>処理中</source>
        <translation>Working</translation>
    </message>
    <message>
        <source>処理完了</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>ファイルを上書きしますか？</source>
        <translation>Overwrite the file?</translation>
    </message>
    <message>
        <source>有効な出力ファイルの数が０です。やり直してください。</source>
        <translation>There are no files to work on. Choose again.</translation>
    </message>
    <message>
        <source>横に並べる画像数が０です。<byte value="xd" />
有効な値に設定しなおしてください</source>
        <translation>Images a row is 0.<byte value="xd" />
Set a valid value</translation>
    </message>
    <message>
        <source>横に並べる画像数が数値ではありません。<byte value="xd" />
有効な値に設定しなおしてください</source>
        <translation>Images a row is not a number.<byte value="xd" />
Set a valid value</translation>
    </message>
    <message>
        <source>横に並べる画像数が１以上の整数ではありません。<byte value="xd" />
有効な値に設定しなおしてください</source>
        <translation>Images a row is not a whole number of 1 or more.<byte value="xd" />
Set a valid value</translation>
    </message>
    <message>
        <source>横に並べる画像数が大きすぎます。<byte value="xd" />
有効な値に設定しなおしてください</source>
        <translation>Images a row is too large.<byte value="xd" />
Set a valid value</translation>
    </message>
    <message>
        <source>Tableを分離する個数間隔が１以上の整数ではありません。<byte value="xd" />
有効な値に設定しなおしてください</source>
        <translation>The interval for splitting the Table is not a whole number of 1 or more.<byte value="xd" />
Set a valid value</translation>
    </message>
    <message>
        <source>Tableを分離する個数間隔が数値ではありません。<byte value="xd" />
有効な値に設定しなおしてください</source>
        <translation>The interval for splitting the Table is not a number.<byte value="xd" />
Set a valid value</translation>
    </message>
    <message>
        <source>Tableを分離する個数間隔が大きすぎます。<byte value="xd" />
有効な値に設定しなおしてください</source>
        <translation>The interval for splitting the Table is too large.<byte value="xd" />
Set a valid value</translation>
    </message>
    <message>
        <source>Tableを分離する個数間隔が横に並べる画素数の倍数ではありません。<byte value="xd" />
続行しますか？</source>
        <translation>The interval for splitting the Table is not a multiple of Images a row.<byte value="xd" />
Go on?</translation>
    </message>
    <message>
        <source>絶対指定の Width の値が数値ではありません。<byte value="xd" />
有効な値に設定しなおしてください</source>
        <translation>The absolute Width is not a number.<byte value="xd" />
Set a valid value</translation>
    </message>
    <message>
        <source>絶対指定の Width の値が大きすぎます。<byte value="xd" />
有効な値に設定しなおしてください</source>
        <translation>The absolute Width is too large.<byte value="xd" />
Set a valid value</translation>
    </message>
    <message>
        <source>絶対指定の Height の値が数値ではありません。<byte value="xd" />
有効な値に設定しなおしてください</source>
        <translation>The absolute Height is not a number.<byte value="xd" />
Set a valid value</translation>
    </message>
    <message>
        <source>絶対指定の Height の値が大きすぎます。<byte value="xd" />
有効な値に設定しなおしてください</source>
        <translation>The absolute Height is too large.<byte value="xd" />
Set a valid value</translation>
    </message>
    <message>
        <source>出力HTMLファイルが、選択したファイルか一覧の画像と同じファイルです。<byte value="xd" />
%1<byte value="xd" />
画像を上書きしないよう、別の名前に設定しなおしてください</source>
        <translation>The output HTML file is one of the chosen files or listed images.<byte value="xd" />
%1<byte value="xd" />
Give another name, so that no image is overwritten</translation>
    </message>
    <message>
        <source>出力HTMLファイルを書き込めませんでした。<byte value="xd" />
%1<byte value="xd" />
(%2)<byte value="xd" />
生成したHTMLはそのまま表示してあります。</source>
        <translation>Could not write the output HTML file.<byte value="xd" />
%1<byte value="xd" />
(%2)<byte value="xd" />
The page made is shown as it is.</translation>
    </message>
    <message>
        <source>書き込んだ画像: %1 件、飛ばした画像: %2 件<byte value="xd" />
</source>
        <translation>Images written: %1, images skipped: %2<byte value="xd" />
</translation>
    </message>
    <message>
        <source>出力したファイル: %1</source>
        <translation>File written: %1</translation>
    </message>
    <message>
        <source>中止しました（%2 件の画像のうち %1 件を処理しました）。ページは表示も書き込みもしていません。<byte value="xd" />
</source>
        <translation>Stopped (%1 of %2 images done). The page was neither shown nor written.<byte value="xd" />
</translation>
    </message>
    <message>
        <source>中止しました</source>
        <translation>Stopped</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>%1 バイトあります。設定ファイルとして読むのは 1 MB（%2 バイト）までです。</source>
        <translation>It has %1 bytes. A settings file is read up to 1 MB (%2 bytes).</translation>
    </message>
    <message>
        <source>%1です。</source>
        <translation>It is not a file (%1).</translation>
    </message>
    <message>
        <source>%1行しかありません。</source>
        <translation>It has only %1 lines.</translation>
    </message>
</context>
<context>
    <name>StartupMessages</name>
    <message>
        <source>Sorvane.txtがありません。</source>
        <translation>Sorvane.txt is not there.</translation>
    </message>
    <message>
        <source>Sorvane.txtを読み込めません。
%1</source>
        <translation>Cannot read Sorvane.txt.
%1</translation>
    </message>
    <message>
        <source>設定を保存できませんでした。
%1
(%2)</source>
        <translation>Could not save the settings.
%1
(%2)</translation>
    </message>
    <message>
        <source>%1 に %2 は使えません。</source>
        <translation>%2 is not a value for %1.</translation>
    </message>
    <message>
        <source>フォルダに移動できません: %1</source>
        <translation>Cannot go to the folder: %1</translation>
    </message>
    <message>
        <source>フォルダ一覧が開けません: %1</source>
        <translation>Cannot list the folder: %1</translation>
    </message>
    <message>
        <source>フォルダです。</source>
        <translation>It is a folder.</translation>
    </message>
    <message>
        <source>保存された設定は使いません。</source>
        <translation> The saved settings are not used.</translation>
    </message>
    <message>
        <source>これより後の設定は使いません。</source>
        <translation> The settings after it are not used.</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>既存のﾌｧｲﾙを上書きしますか ?</source>
        <translation>Overwrite the existing file?</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを閉じるときにｴﾗｰが発生しました。もう一度実行してください。</source>
        <translation>An error occurred while closing the file. Try again.</translation>
    </message>
    <message>
        <source>%1: 文字コードで表せない文字があるため、書き込めません</source>
        <translation>%1: cannot be written, some characters cannot be written in the encoding</translation>
    </message>
</context>
<context>
    <name>WindowPages</name>
    <message>
        <source>ﾌｧｲﾙ選択</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>画像を選択した場合</source>
        <translation>With images chosen</translation>
    </message>
    <message>
        <source>HTML出力(&amp;O)</source>
        <translation>HTML &amp;output</translation>
    </message>
    <message>
        <source>HTMLを選択した場合</source>
        <translation>With pages chosen</translation>
    </message>
    <message>
        <source>HTML解析(&amp;K)</source>
        <translation>HTML analysis (&amp;K)</translation>
    </message>
    <message>
        <source>解析の前に</source>
        <translation>Before the analysis</translation>
    </message>
    <message>
        <source>HTML検査(&amp;T)</source>
        <translation>HTML check (&amp;T)</translation>
    </message>
    <message>
        <source>サイズのない・合わない IMG タグを一覧にします。何も書き込みません (Ctrl+T)</source>
        <translation>Lists IMG tags without a size or with a wrong one. Writes nothing (Ctrl+T)</translation>
    </message>
    <message>
        <source>変更の確認(&amp;V)</source>
        <translation>Pre&amp;view changes</translation>
    </message>
    <message>
        <source>HTML解析で変わる所を、書き込む前に見せます</source>
        <translation>Shows what HTML analysis would change, before anything is written</translation>
    </message>
    <message>
        <source>進行状況</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>中止 (Esc)</source>
        <translation>Stop (Esc)</translation>
    </message>
    <message>
        <source>ブラウザで開く(&amp;B)</source>
        <translation>Open in &amp;browser</translation>
    </message>
    <message>
        <source>設定1</source>
        <translation>Settings 1</translation>
    </message>
    <message>
        <source>《共通の設定》</source>
        <translation>&lt;&lt; Common settings &gt;&gt;</translation>
    </message>
    <message>
        <source>BORDER(画像の縁)</source>
        <translation>BORDER (the image's edge)</translation>
    </message>
    <message>
        <source>つけない</source>
        <translation>None</translation>
    </message>
    <message>
        <source>つける</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Borderの太さ</source>
        <translation>Border width</translation>
    </message>
    <message>
        <source>Width, Heightの値に....</source>
        <translation>Width and Height values...</translation>
    </message>
    <message>
        <source>ﾀﾞﾌﾞﾙｸｫｰﾃｰｼｮﾝをつける</source>
        <translation>in double quotes</translation>
    </message>
    <message>
        <source>ALT（ブラウザが画像表示できないとき表示する文字列）</source>
        <translation>ALT (the text a browser shows when it cannot show the image)</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>文字列</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>ALIGN(画像に対する続く文字の相対位置)</source>
        <translation>ALIGN (where the following text stands against the image)</translation>
    </message>
    <message>
        <source>上(Top)</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>真ん中(Middle)</source>
        <translation>Middle</translation>
    </message>
    <message>
        <source>下(Bottom)</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>PNG・WebP・AVIF・SVGなども扱う</source>
        <translation>Also PNG, WebP, AVIF, SVG and more</translation>
    </message>
    <message>
        <source>《HTML解析のみの設定》</source>
        <translation>&lt;&lt; HTML analysis only &gt;&gt;</translation>
    </message>
    <message>
        <source>HTML解析を行う場合、設定はここだけでOKです。</source>
        <translation>For HTML analysis, these settings are all you need.</translation>
    </message>
    <message>
        <source>強制タグ情報更新</source>
        <translation>Forced tag update</translation>
    </message>
    <message>
        <source>する(必ずタグ情報が更新されます)</source>
        <translation>On (tags are always updated)</translation>
    </message>
    <message>
        <source>画像と合わないサイズだけ更新する</source>
        <translation>Update only sizes that do not fit the image</translation>
    </message>
    <message>
        <source>Query モード(更新の確認をする)</source>
        <translation>Query mode (ask before each update)</translation>
    </message>
    <message>
        <source>HTML解析後のファイル出力先ディレクトリ(ここの設定だけは保存されます)</source>
        <translation>Output folder of HTML analysis (this setting is always saved)</translation>
    </message>
    <message>
        <source>ｵﾘｼﾞﾅﾙをこのﾃﾞｨﾚｸﾄﾘに移動、出力はｵﾘｼﾞﾅﾙと置き換える</source>
        <translation>Move the originals to this folder; the output replaces them</translation>
    </message>
    <message>
        <source>サブフォルダのページも処理する</source>
        <translation>Also the pages in subfolders</translation>
    </message>
    <message>
        <source>サイトのルートフォルダ</source>
        <translation>Site root folder</translation>
    </message>
    <message>
        <source>設定2</source>
        <translation>Settings 2</translation>
    </message>
    <message>
        <source>《HTML出力の設定》</source>
        <translation>&lt;&lt; HTML output settings &gt;&gt;</translation>
    </message>
    <message>
        <source>HTML 内でのタイトル</source>
        <translation>Title in the HTML</translation>
    </message>
    <message>
        <source>&lt;TITLE&gt;ﾀｸﾞ内に入るﾀｲﾄﾙ</source>
        <translation>The title inside the &lt;TITLE&gt; tag</translation>
    </message>
    <message>
        <source>相対ﾃﾞｨﾚｸﾄﾘの指定(画像ﾌｧｲﾙ前にﾃﾞｨﾚｸﾄﾘを付加する場合)</source>
        <translation>Relative folder (put before each image file name)</translation>
    </message>
    <message>
        <source>例: ..SRC="./thumb/hoge.gif"&gt;の"./thumb/"</source>
        <translation>E.g. "./thumb/" in ..SRC="./thumb/hoge.gif"&gt;</translation>
    </message>
    <message>
        <source>リンクの指定</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>リンク先相対ﾃﾞｨﾚｸﾄﾘ</source>
        <translation>Relative folder of the links</translation>
    </message>
    <message>
        <source>例: ..HREF="./JPG/hoge.jpg"の"./JPG/"</source>
        <translation>E.g. "./JPG/" in ..HREF="./JPG/hoge.jpg"</translation>
    </message>
    <message>
        <source>JavaScript によるリンク先表示を行う
(リンク先に飛ぶボタンを作る)</source>
        <translation>Show the linked file with JavaScript
(adds a button that goes to it)</translation>
    </message>
    <message>
        <source>リンク先ファイル:</source>
        <translation>Linked file:</translation>
    </message>
    <message>
        <source>そのもの</source>
        <translation>The image</translation>
    </message>
    <message>
        <source>拡張子だけjpg</source>
        <translation>Extension jpg</translation>
    </message>
    <message>
        <source>拡張子だけgif</source>
        <translation>Extension gif</translation>
    </message>
    <message>
        <source>拡張子だけ</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>ボタン上の文字列:</source>
        <translation>Button text:</translation>
    </message>
    <message>
        <source>背景の画像ファイル:</source>
        <translation>Background image file:</translation>
    </message>
    <message>
        <source>リンク情報を付加する</source>
        <translation>Add links</translation>
    </message>
    <message>
        <source>Table Border をつける</source>
        <translation>Table Border</translation>
    </message>
    <message>
        <source>立体感の深さ</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>画像と枠の隙間</source>
        <translation>Padding</translation>
    </message>
    <message>
        <source>枠の幅</source>
        <translation>Spacing</translation>
    </message>
    <message>
        <source>横に並べる画像数</source>
        <translation>Images a row</translation>
    </message>
    <message>
        <source>Tableを分離する</source>
        <translation>Split the Table</translation>
    </message>
    <message>
        <source>つおき（"横に並べる画素数"の倍数に設定する)</source>
        <translation>apart (a multiple of "Images a row")</translation>
    </message>
    <message>
        <source>&lt;TR&gt; につける設定</source>
        <translation>Setting on &lt;TR&gt;</translation>
    </message>
    <message>
        <source>左(Left)</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>真ん中(Center)</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>右(Right)</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>ALIGNをつける</source>
        <translation>Add ALIGN</translation>
    </message>
    <message>
        <source>Table Borderをつける</source>
        <translation>Add a Table Border</translation>
    </message>
    <message>
        <source>設定3</source>
        <translation>Settings 3</translation>
    </message>
    <message>
        <source>Image Tag の後ろ</source>
        <translation>After the Image Tag</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>Nothing</translation>
    </message>
    <message>
        <source>ファイル名を付加する</source>
        <translation>Add the file name</translation>
    </message>
    <message>
        <source>出力HTMLファイル</source>
        <translation>Output HTML file</translation>
    </message>
    <message>
        <source>自動的に出力したい場合に指定</source>
        <translation>Set it to write the page automatically</translation>
    </message>
    <message>
        <source>背景に使用する画像ファイル</source>
        <translation>Background image file</translation>
    </message>
    <message>
        <source>Width, Height両値を使用</source>
        <translation>Use both Width and Height</translation>
    </message>
    <message>
        <source>Width値を使用し縦横比一定</source>
        <translation>Use Width, keep the aspect ratio</translation>
    </message>
    <message>
        <source>Height値を使用し縦横比一定</source>
        <translation>Use Height, keep the aspect ratio</translation>
    </message>
    <message>
        <source>両値を超えない縦横比一定</source>
        <translation>Fit within both, keep the aspect ratio</translation>
    </message>
    <message>
        <source>Width, Heightの絶対指定をする</source>
        <translation>Give Width and Height absolutely</translation>
    </message>
    <message>
        <source>&lt;BODY&gt;から最初の&lt;IMG...&gt;までに入れる文字列</source>
        <translation>Text between &lt;BODY&gt; and the first &lt;IMG...&gt;</translation>
    </message>
    <message>
        <source>最後の&lt;IMG...&gt;から&lt;/BODY&gt;までに入れる文字列</source>
        <translation>Text between the last &lt;IMG...&gt; and &lt;/BODY&gt;</translation>
    </message>
    <message>
        <source>全部ClipBoardへ</source>
        <translation>All to the Clipboard</translation>
    </message>
    <message>
        <source>エディタの起動</source>
        <translation>Start the editor</translation>
    </message>
    <message>
        <source>保存する</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>ログ</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>タグの書き方と画像の読み込み</source>
        <translation>Tag markup and image loading</translation>
    </message>
    <message>
        <source>タグの書き方をそのままにする (サイズだけを書き足す)</source>
        <translation>Keep the tags' markup (only add the sizes)</translation>
    </message>
    <message>
        <source>遅延させない先頭の画像の数</source>
        <translation>First images loaded at once</translation>
    </message>
    <message>
        <source>画像を遅延読み込みにする (先頭の画像を除く)</source>
        <translation>Load images lazily (except the first ones)</translation>
    </message>
    <message>
        <source>出力ページの形式</source>
        <translation>Output page style</translation>
    </message>
    <message>
        <source>今までの形式</source>
        <translation>Classic</translation>
    </message>
    <message>
        <source>HTML5 ギャラリー</source>
        <translation>HTML5 gallery</translation>
    </message>
    <message>
        <source>(figure と CSS グリッド、ビューアは dialog)</source>
        <translation>(figure and CSS grid, dialog viewer)</translation>
    </message>
    <message>
        <source>画像の種類</source>
        <translation>Image formats</translation>
    </message>
    <message>
        <source>サイト全体</source>
        <translation>Whole site</translation>
    </message>
</context>
</TS>
