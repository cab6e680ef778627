#pragma once

#include "core/Translate.h"

#include <QString>

// The usage and version texts of sorvane-cli: printed on stdout for --help and --version, on
// stderr after a usage error.
namespace sorvane::cli::CliTexts {

inline QString commonOptions()
{
    return translate("CliTexts", "オプション (ファイルの前後どこにでも置けます):\n"
                          "  --settings FILE      設定ファイルからオプションを読み込みます (起動時と同じ手順)\n"
                          "  --set NAME=VALUE     オプションを 1 つ、コントロール名で設定します (設定ファイルの後、繰り返し可)\n"
                          "  --yes | --no         すべての質問に「はい」(または「いいえ」) で答えます。指定がなければ\n"
                          "                       端末では尋ね、端末でなければ既定のボタンで答えます\n"
                          "  -h, --help           この使い方を表示します\n"
                          "  --                   これ以降の引数はすべてファイルとして扱います\n");
}

inline QString probeUsage()
{
    return translate("CliTexts", "使い方: sorvane-cli probe FILE...\n"
                          "画像の種類・幅・高さ・ファイルを、1 ファイル 1 行のタブ区切りで出力します。\n"
                          "固有のサイズがない SVG (viewBox だけのもの) の幅と高さは - です。\n"
                          "終了コード: 0 実行した / 2 使い方の誤り\n");
}

inline QString outputUsage()
{
    return translate("CliTexts", "使い方: sorvane-cli output [OPTIONS] IMAGE...\n"
           "同じフォルダの画像について HTML 出力を行い、できたページを標準出力に書きます。\n")
        + commonOptions() + translate("CliTexts", "終了コード: 0 最後まで実行した / 1 途中で終わった (メッセージを表示) / 2 使い方の誤り\n");
}

inline QString analyzeUsage()
{
    return translate("CliTexts", "使い方: sorvane-cli analyze [OPTIONS] PAGE|FOLDER...\n"
           "ページの IMG タグに画像のサイズを書き込みます (フォルダごとに 1 回の HTML 解析)。\n")
        + commonOptions()
        + translate("CliTexts", "  --dry-run            何も書き込まず、変わるページごとの差分 (unified diff, UTF-8) を\n"
          "                       標準出力に書きます\n"
          "  --jobs N             ページを N 個のスレッドで処理します (指定がなければ全コア)\n"
          "  --no-wait            別の実行が使っているフォルダを待たず、すぐに終わります (終了コード 1)\n"
          "終了コード: 0 最後まで実行した (--dry-run: 変わるページがない) /\n"
          "            1 途中で終わったページがある (--dry-run: 変わるページがある) / 2 使い方の誤り\n");
}

inline QString restoreUsage()
{
    return translate("CliTexts", "使い方: sorvane-cli restore [OPTIONS] PAGE|FOLDER...\n"
           "置き換え (ChkAnlyzeOutDir=1) で出力先に控えた元のページを、元の場所に戻し、戻した控えを片付けます。\n"
           "ページがプログラムの書き換えたままのときだけ戻します。その後に変更されたページは、質問に Yes と\n"
           "答えたときだけ戻します (--yes で全部 Yes、既定は No)。フォルダは、そこに記録された控えすべてです。\n")
        + commonOptions()
        + translate("CliTexts", "  --dry-run            何も書き込まず、何をするかをログに書きます\n"
          "  --no-wait            別の実行が使っているフォルダを待たず、すぐに終わります (終了コード 1)\n"
          "終了コード: 0 記録されたページをすべて戻した / 1 戻さなかったページがある / 2 使い方の誤り\n");
}

inline QString checkUsage()
{
    return translate("CliTexts", "使い方: sorvane-cli check [OPTIONS] PAGE|FOLDER...\n"
           "ページを読み、サイズのない・画像と合わない IMG タグ、見つからない・読めない画像、固有のサイズが\n"
           "ない SVG、調べなかったパスを 1 行ずつ「パス:行:桁: 種類: 説明」の形で報告し、最後に集計を 1 行\n"
           "書きます。何も書き込みません。\n"
           "種類: missing-size (サイズがない), stale-size (サイズが画像と合わない), missing-image (画像がない),\n"
           "      unknown-image (読めない画像), no-intrinsic-size (固有のサイズがない SVG), skipped (調べなかった)\n")
        + commonOptions()
        + translate("CliTexts", "  --format=text|json   json: 見つかったものと集計を 1 つの JSON 文書で書きます\n"
          "  --jobs N             ページを N 個のスレッドで読みます (指定がなければ全コア)\n"
          "終了コード: 0 何も見つからなかった / 1 見つかった / 2 使い方の誤り\n");
}

inline QString usage()
{
    return translate("CliTexts", "使い方: sorvane-cli COMMAND [OPTIONS] FILE...\n"
                          "コマンド:\n"
                          "  probe FILE...                 画像の種類と幅・高さを表示します\n"
                          "  output  [OPTIONS] IMAGE...    画像の HTML 出力を行い、ページを標準出力に書きます\n"
                          "  analyze [OPTIONS] PAGE|DIR... ページの IMG タグにサイズを書き込みます (HTML 解析)\n"
                          "  check   [OPTIONS] PAGE|DIR... サイズのない・合わない IMG タグを報告します。何も書き込みません\n"
                          "  restore [OPTIONS] PAGE|DIR... 置き換えで控えた元のページを元に戻します\n"
                          "sorvane-cli COMMAND --help でコマンドごとの使い方を、--version でバージョンを表示します。\n"
                          "終了コード: 0 最後まで実行した / 1 途中で終わった (check: 見つかった) / 2 使い方の誤り\n");
}

inline QString version()
{
    return QStringLiteral("sorvane-cli " SORVANE_VERSION "\n");
}

} // namespace sorvane::cli::CliTexts
