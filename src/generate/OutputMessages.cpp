/*
 * Makes the texts of an output run: a line for each image, the progress and closing lines, and the
 * questions and errors about settings and files. Japanese sentences are looked up through
 * translate at each call, so they follow the translation installed at that moment, while the
 * English pieces are fixed. Lines meant to follow one another in a log end in CR LF; the questions
 * and errors leave the end open. No function keeps state.
 */
#include "OutputMessages.h"

#include "core/Translate.h"

namespace sorvane::OutputMessages {

QString skippedUnknownFormat(const QString &name)
{
    // The name is joined on rather than filled in with arg, so a percent sign in it stays as it
    // is.
    return name + u": Unknown format. Skipped...\r\n";
}

QString skippedEmptyFile(const QString &name)
{
    return name + u": Enpty file. Skipped...\r\n";
}

QString skippedUnknownFile(const QString &name)
{
    return name + u": Unknown file. Skipped...\r\n";
}

QString imageWritten(const QString &name, const QString &kind, int width, int height)
{
    // For example, a.png of kind PNG at 640 by 480 gives "a.png: PNG file :(640X480)".
    return name + u": " + kind + u" file :(" + QString::number(width) + u'X' + QString::number(height)
        + u")\r\n";
}

QString imageWrittenWithoutSize(const QString &name, const QString &kind)
{
    return name + u": " + kind + u" file\r\n"
        + translate("OutputMessages", "SVG に固有のサイズがないため、サイズは書き込みませんでした。") + u"\r\n";
}

QString processing()
{
    return translate("OutputMessages", "処理中");
}

QString processingDone()
{
    return translate("OutputMessages", "処理完了");
}

QString overwriteQuestion()
{
    return translate("OutputMessages", "ファイルを上書きしますか？");
}

QString overwriteCaption()
{
    return QStringLiteral("Over write?");
}

QString noCandidates()
{
    return translate("OutputMessages", "有効な出力ファイルの数が０です。やり直してください。");
}

QString rowImagesInvalid()
{
    return translate("OutputMessages", "横に並べる画像数が０です。\r\n有効な値に設定しなおしてください");
}

QString rowImagesNotANumber()
{
    return translate("OutputMessages", "横に並べる画像数が数値ではありません。\r\n有効な値に設定しなおしてください");
}

QString rowImagesNotPositive()
{
    return translate("OutputMessages", "横に並べる画像数が１以上の整数ではありません。\r\n有効な値に設定しなおしてください");
}

QString rowImagesTooLarge()
{
    return translate("OutputMessages", "横に並べる画像数が大きすぎます。\r\n有効な値に設定しなおしてください");
}

QString splitIntervalInvalid()
{
    return translate("OutputMessages", "Tableを分離する個数間隔が１以上の整数ではありません。\r\n有効な値に設定しなおしてください");
}

QString splitIntervalNotANumber()
{
    return translate("OutputMessages", "Tableを分離する個数間隔が数値ではありません。\r\n有効な値に設定しなおしてください");
}

QString splitIntervalTooLarge()
{
    return translate("OutputMessages", "Tableを分離する個数間隔が大きすぎます。\r\n有効な値に設定しなおしてください");
}

QString splitNotMultipleOfRow()
{
    // Unlike the errors around it, this one asks whether to go on, so the caller needs an answer.
    return translate("OutputMessages", "Tableを分離する個数間隔が横に並べる画素数の倍数ではありません。\r\n続行しますか？");
}

QString absoluteWidthInvalid()
{
    return translate("OutputMessages", "絶対指定の Width の値が数値ではありません。\r\n有効な値に設定しなおしてください");
}

QString absoluteWidthTooLarge()
{
    return translate("OutputMessages", "絶対指定の Width の値が大きすぎます。\r\n有効な値に設定しなおしてください");
}

QString absoluteHeightInvalid()
{
    return translate("OutputMessages", "絶対指定の Height の値が数値ではありません。\r\n有効な値に設定しなおしてください");
}

QString absoluteHeightTooLarge()
{
    return translate("OutputMessages", "絶対指定の Height の値が大きすぎます。\r\n有効な値に設定しなおしてください");
}

QString outputIsAnInput(const QString &path)
{
    return translate("OutputMessages", "出力HTMLファイルが、選択したファイルか一覧の画像と同じファイルです。\r\n%1"
                                       "\r\n画像を上書きしないよう、別の名前に設定しなおしてください")
        .arg(path);
}

QString outputFileNotWritten(const QString &path, const QString &reason)
{
    // Both texts go in with one arg call. Chained calls would search the inserted path again, and
    // a path holding "%2" would then take the reason.
    return translate("OutputMessages", "出力HTMLファイルを書き込めませんでした。\r\n%1\r\n(%2)\r\n生成したHTMLはそのまま表示してあります。")
        .arg(path, reason);
}

QString imagesSummary(int written, int skipped)
{
    // Chaining is fine here, since inserted digits cannot form a new marker.
    return translate("OutputMessages", "書き込んだ画像: %1 件、飛ばした画像: %2 件\r\n").arg(written).arg(skipped);
}

QString pageWrittenTo(const QString &path)
{
    // The line break is added outside the translated text, so a translation must not bring its
    // own; imagesSummary and cancelled hold theirs inside.
    return translate("OutputMessages", "出力したファイル: %1").arg(path) + u"\r\n";
}

QString cancelled(int done, int images)
{
    // arg fills the lowest marker first, whatever its place in the sentence: done goes to %1 and
    // images to %2. With 3 of 10 done, the text names the 10 first and then the 3.
    return translate("OutputMessages", "中止しました（%2 件の画像のうち %1 件を処理しました）。ページは表示も書き込みもしていません。\r\n")
        .arg(done)
        .arg(images);
}

QString stopped()
{
    return translate("OutputMessages", "中止しました");
}

} // namespace sorvane::OutputMessages
