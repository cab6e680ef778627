/*
 * Builds the tabs of the window once, in the constructor, and fills them with named controls.
 * Positions go through two systems: frames and some single controls are recorded in twips with the
 * TwipsLayout, while the rows inside many frames belong to Qt layouts that work in pixels. Nothing
 * gets its final geometry here; fit() or apply() has to be called on the TwipsLayout after
 * construction. Option binding and interlocks find controls by object name, so renaming one cuts
 * it off from its option. Controls that the window itself works with are also kept in m_controls.
 */
#include "WindowPages.h"

#include "CheckFindingsView.h"
#include "FilePanel.h"
#include "MenuTexts.h"
#include "OptionBinding.h"
#include "TwipsLayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sorvane {

namespace {

// Pixels, not twips: the gap inside frames does not grow with the stretch of the drawing.
constexpr int FrameSpacing = 3;

// Latin-1 suits the plain ASCII object names. Japanese captions must not go through here, as each
// of their UTF-8 bytes would become a character of its own.
QString name(const char *text)
{
    return QString::fromLatin1(text);
}

// The frame owns this layout, and neededSize() reads the layout's minimum, so a widget added to a
// row can raise the stretch of the whole drawing.
QVBoxLayout *frameLayout(QGroupBox *frame)
{
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(5, 1, 5, 3);
    layout->setSpacing(FrameSpacing);
    return layout;
}

// The widgets must already have their frame as parent; the row only arranges them. With stretch
// they stay packed at the left. Without it the spare width goes to whatever can grow, such as an
// edit field at the end, or the caller goes on adding to the returned row.
QHBoxLayout *row(QBoxLayout *into, std::initializer_list<QWidget *> widgets, bool stretch = true)
{
    auto *layout = new QHBoxLayout;
    layout->setSpacing(4);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    if (stretch)
        layout->addStretch(1);
    into->addLayout(layout);
    return layout;
}

// Every button of a group shares the group's name; only one of them is chosen at a time.
void groupButtons(QWidget *parent, const char *group, std::initializer_list<QRadioButton *> buttons)
{
    // The index property becomes the button's id in the set, so it must be there beforehand, as
    // newOption() sees to; a button without it would get id 0 and clash with the first. The set is
    // a child of the frame and goes with it.
    auto *set = new QButtonGroup(parent);
    set->setObjectName(name(group));
    for (QRadioButton *button : buttons)
        set->addButton(button, button->property(GroupIndexProperty).toInt());
}

// Minimum and maximum width are made equal, so the field stays three digits wide however much room
// its row has. The three is a width, not a limit on what can be typed.
QLineEdit *numberEdit(QWidget *parent, const char *object)
{
    QLineEdit *edit = newEdit(parent, object, 3);
    edit->setMaximumWidth(edit->minimumWidth());
    return edit;
}

} // namespace

// Qt takes the first family in the list that is installed. The first two are the Japanese and the
// English name of one font, as systems differ in which they know; the others stand in where it is
// missing.
QFont layoutFont(double pointSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QLabel *newLabel(QWidget *parent, const char *object, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name(object));
    // Some captions begin with an HTML tag, as those about the title and the table rows do. Left
    // to guess, Qt could take them for rich text and swallow the tag.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *newButton(QWidget *parent, const char *object, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name(object));
    // Inside a dialog, Qt lets Enter press an auto-default button; switching that off keeps Enter
    // in an edit field from starting something.
    button->setAutoDefault(false);
    return button;
}

QCheckBox *newCheck(QWidget *parent, const char *object, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name(object));
    return box;
}

// The index has to be on the button before groupButtons() reads it. It travels with the button, so
// one moved to another place in its row keeps its number.
QRadioButton *newOption(QWidget *parent, const char *group, int index, const QString &text)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(name(group));
    button->setProperty(GroupIndexProperty, index);
    return button;
}

QLineEdit *newEdit(QWidget *parent, const char *object, int minimumChars)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name(object));
    if (minimumChars > 0) {
        // Measured in zeros with the font the field has now: at 7 pixels a digit, three of them
        // give 21, plus 12 to spare, 33 in all. With 0 characters asked for, the width stays Qt's
        // own.
        const int chars = edit->fontMetrics().horizontalAdvance(QString(minimumChars, u'0'));
        edit->setMinimumWidth(chars + 12);
    }
    return edit;
}

QPlainTextEdit *newTextBox(QWidget *parent, const char *object, bool wrap)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name(object));
    box->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // A vertical bar that is always there keeps the line width steady while text is added. The
    // horizontal one has a use only where lines do not wrap.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    // Two lines of text at least; the scroll bar gives up its arrows before the box gets taller.
    box->setMinimumHeight(2 * box->fontMetrics().lineSpacing() + 2 * box->frameWidth() + 4);
    return box;
}

WindowPages::WindowPages(QTabWidget &tabs, TwipsLayout &layout)
    : m_tabs(tabs)
    , m_layout(layout)
{
    // Tabs are appended as the pages are built, so this order is the order on screen.
    buildFilePage();
    buildCommonPage();
    buildOutputPage1();
    buildOutputPage2();
    buildHtmlPage();
    buildLogPage();
}

QWidget *WindowPages::newPage(const QString &caption)
{
    // Made without a parent because addTab() takes the page over; from then on the tab widget owns
    // it and all that is put on it.
    auto *page = new QWidget;
    m_tabs.addTab(page, caption);
    return page;
}

void WindowPages::placeOnPage(QWidget *widget, int left, int top, int width, int height)
{
    // Page coordinates count from above the tab strip, while Qt counts from the page's own edge,
    // so the strip comes off. Controls inside a frame are measured from that frame and go to
    // m_layout.place() directly; sent through here they would sit too high.
    m_layout.place(widget, left, top - TabStripTwips, width, height);
}

QGroupBox *WindowPages::frame(QWidget *page, const char *object, const QString &title, int left, int top, int width,
                              int height)
{
    auto *box = new QGroupBox(title, page);
    box->setObjectName(name(object));
    // Recorded while the frame is still empty, which does no harm: what it needs is measured when
    // the layout is fitted, after its content has been added.
    placeOnPage(box, left, top, width, height);
    return box;
}

QLabel *WindowPages::heading(QWidget *page, const char *object, const QString &text, int left, int top)
{
    QLabel *label = newLabel(page, object, text);
    label->setFont(layoutFont(10.8, true));
    // No size is given, so the label takes its size hint and has no say in the stretch.
    placeOnPage(label, left, top);
    return label;
}

// Call it once the frame has its layout: the layout's margin is changed here, and without a layout
// that step is skipped and the first row could end up beneath the box. The box belongs to no Qt
// layout; the twips layout keeps it in the frame's corner at its hint size.
QCheckBox *WindowPages::edgeCheck(QGroupBox *frame, const char *object, const QString &text)
{
    QCheckBox *box = newCheck(frame, object, text);
    // It covers the frame's own caption, as the check box stands in its place.
    box->setAutoFillBackground(true);
    m_layout.place(box, 0, 0);
    box->raise();
    // Style and font have to be in force before the frame's margins are read.
    frame->ensurePolished();
    if (QLayout *layout = frame->layout()) {
        QMargins margins = layout->contentsMargins();
        // The top margin grows until the first row starts one pixel below the box. With a box 20
        // high and 15 pixels already taken by the frame's own margin, it becomes 20 - 15 + 1 = 6;
        // a margin that is larger already is kept.
        margins.setTop(std::max(margins.top(), box->sizeHint().height() - frame->contentsMargins().top() + 1));
        layout->setContentsMargins(margins);
    }
    return box;
}

void WindowPages::buildFilePage()
{
    QWidget *page = newPage(QStringLiteral("ﾌｧｲﾙ選択"));
    m_controls.files = new FilePanel(m_layout, page);
    placeOnPage(m_controls.files, 120, 420, 4692, 4512);

    QGroupBox *output = frame(page, "Frame10", QStringLiteral("画像を選択した場合"), 4920, 420, 1932, 972);
    // The letter after the ampersand is the Alt shortcut. The buttons made in this method use O,
    // K, T, V and B; a repeated letter would make Qt move between the buttons instead of pressing
    // one.
    QPushButton *showInfo = newButton(output, "CmdShowInfo", QStringLiteral("HTML出力(&O)"));
    // Twips within the frame: 240 on the left, 1452 wide and 240 on the right fill its 1932. The
    // analysis and check buttons below use the same columns.
    m_layout.place(showInfo, 240, 300, 1452, 492);
    m_controls.showInfo = showInfo;

    QGroupBox *analysis = frame(page, "Frame11", QStringLiteral("HTMLを選択した場合"), 4920, 1620, 1932, 972);
    QPushButton *analyze = newButton(analysis, "CmdAnlyzeHTML", QStringLiteral("HTML解析(&K)"));
    m_layout.place(analyze, 240, 300, 1452, 492);
    m_controls.analyzeHtml = analyze;

    // Before writing anything: what the pages lack, and what the analysis would change.
    QGroupBox *before = frame(page, "FrmCheck", QStringLiteral("解析の前に"), 4920, 2700, 1932, 900);
    m_controls.checkHtml = newButton(before, "CmdCheckHTML", QStringLiteral("HTML検査(&T)"));
    m_controls.checkHtml->setToolTip(QStringLiteral("サイズのない・合わない IMG タグを一覧にします。何も書き込みません (Ctrl+T)"));
    m_layout.place(m_controls.checkHtml, 240, 200, 1452, 312);
    m_controls.previewChanges = newButton(before, "CmdPreviewHTML", QStringLiteral("変更の確認(&V)"));
    m_controls.previewChanges->setToolTip(QStringLiteral("HTML解析で変わる所を、書き込む前に見せます"));
    // Starts 48 twips below the first button, which ends at 200 + 312 = 512, and ends at 872,
    // inside the frame's 900.
    m_layout.place(m_controls.previewChanges, 240, 560, 1452, 312);

    // Taller than its caption and bar need: below them, the way to stop a run and to see what
    // it made.
    QGroupBox *meter = frame(page, "FrmMeter", QStringLiteral("進行状況"), 4920, 3660, 1932, 1272);
    QLabel *process = newLabel(meter, "LblProcess", QString());
    m_layout.place(process, 120, 220, 1692, 240);
    auto *bar = new QProgressBar(meter);
    bar->setObjectName(QStringLiteral("PrBar"));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    // It shows no text, so it fits any width; Windows' style still asks room for a percentage,
    // which would widen the whole window.
    bar->setMinimumWidth(1);
    // neededSize() lets the set width of 1 win over the hint, so the bar puts no demand on the
    // stretch across; its height still comes from the hint.
    m_layout.place(bar, 120, 480, 1692, 192);
    QPushButton *stop = newButton(meter, "CmdStopRun", QStringLiteral("中止 (Esc)"));
    m_layout.place(stop, 120, 740, 1692, 240);
    // Nothing runs while the window is being built, so there is nothing to stop; a run has to
    // enable the button.
    stop->setEnabled(false);
    QPushButton *browser = newButton(meter, "CmdOpenBrowser", QStringLiteral("ブラウザで開く(&B)"));
    m_layout.place(browser, 120, 1010, 1692, 240);
    browser->setEnabled(false);
    // Plain pointers for the window's use; the widgets stay owned by their parents.
    m_controls.process = process;
    m_controls.progress = bar;
    m_controls.meter = meter;
    m_controls.stopRun = stop;
    m_controls.openInBrowser = browser;
}

void WindowPages::buildCommonPage()
{
    QWidget *page = newPage(QStringLiteral("設定1"));
    heading(page, "Label4", QStringLiteral("《共通の設定》"), 120, 420);

    // Within each section of this page the frames follow each other 36 twips apart: 720 + 552 + 36
    // = 1308 for the next one, and in the lower section 3220 + 750 + 36 = 4006. A frame made
    // taller has to push those below it, including the ones in buildMarkupFrame() and
    // buildSiteRow().
    QGroupBox *border = frame(page, "Frame5", QStringLiteral("BORDER(画像の縁)"), 120, 720, 4032, 552);
    QRadioButton *border0 = newOption(border, "OptBorder", 0, QStringLiteral("つけない"));
    QRadioButton *border1 = newOption(border, "OptBorder", 1, QStringLiteral("つける"));
    groupButtons(border, "OptBorder", {border0, border1});
    // The stretch goes in before the caption and the number are added, so those two end up at the
    // right edge of the row.
    QHBoxLayout *borderRow = row(frameLayout(border), {border0, border1}, true);
    borderRow->addWidget(newLabel(border, "LblBoderVal", QStringLiteral("Borderの太さ")));
    borderRow->addWidget(numberEdit(border, "TxtBorder"));

    QGroupBox *quote = frame(page, "Frame9", QStringLiteral("Width, Heightの値に...."), 4200, 720, 2655, 555);
    row(frameLayout(quote), {newCheck(quote, "ChkDQwh", QStringLiteral("ﾀﾞﾌﾞﾙｸｫｰﾃｰｼｮﾝをつける"))});

    QGroupBox *alt = frame(page, "Frame6", QStringLiteral("ALT（ブラウザが画像表示できないとき表示する文字列）"), 120, 1308,
                           6732, 512);
    QRadioButton *alts[] = {newOption(alt, "OptAlt", 0, QStringLiteral("つけない")),
                            newOption(alt, "OptAlt", 1, QStringLiteral("ファイル名")),
                            newOption(alt, "OptAlt", 2, QStringLiteral("\"Image\"")),
                            newOption(alt, "OptAlt", 3, QStringLiteral("文字列"))};
    groupButtons(alt, "OptAlt", {alts[0], alts[1], alts[2], alts[3]});
    // No stretch at the end: the text field takes the width that the buttons leave.
    row(frameLayout(alt), {alts[0], alts[1], alts[2], alts[3], newEdit(alt, "TxtAlt", 6)}, false);

    QGroupBox *align = frame(page, "Frame13", QStringLiteral("ALIGN(画像に対する続く文字の相対位置)"), 120, 1856, 6732, 512);
    QRadioButton *aligns[] = {newOption(align, "OptAlign", 0, QStringLiteral("つけない")),
                              newOption(align, "OptAlign", 1, QStringLiteral("上(Top)")),
                              newOption(align, "OptAlign", 2, QStringLiteral("真ん中(Middle)")),
                              newOption(align, "OptAlign", 3, QStringLiteral("下(Bottom)")),
                              newOption(align, "OptAlign", 4, QStringLiteral("その他"))};
    groupButtons(align, "OptAlign", {aligns[0], aligns[1], aligns[2], aligns[3], aligns[4]});
    row(frameLayout(align), {aligns[0], aligns[1], aligns[2], aligns[3], aligns[4], newEdit(align, "TxtAlign", 4)},
        false);
    // The options added since sit in frames of their own; the frames above them and below the
    // heading are as high as one row needs, and the page note stands beside the heading.
    QGroupBox *formats = frame(page, "FrmFormats", QStringLiteral("画像の種類"), 120, 2404, 6732, 512);
    row(frameLayout(formats), {newCheck(formats, "ChkAllFormats", QStringLiteral("PNG・WebP・AVIF・SVGなども扱う"))});

    heading(page, "Label5", QStringLiteral("《HTML解析のみの設定》"), 120, 3000);
    placeOnPage(newLabel(page, "Label7", QStringLiteral("HTML解析を行う場合、設定はここだけでOKです。")), 3060, 3030);

    QGroupBox *force = frame(page, "Frame14", QStringLiteral("強制タグ情報更新"), 120, 3220, 6732, 750);
    // One layout serves both rows. A widget holds a single layout, so frameLayout() must not be
    // called a second time on the same frame.
    QVBoxLayout *forceRows = frameLayout(force);
    row(forceRows, {newCheck(force, "ChkSizeForce", QStringLiteral("する(必ずタグ情報が更新されます)")),
                    newCheck(force, "ChkSizeRefresh", QStringLiteral("画像と合わないサイズだけ更新する"))});
    row(forceRows, {newCheck(force, "ChkQuerySize", QStringLiteral("Query モード(更新の確認をする)"))});

    buildMarkupFrame(page);
    buildSiteRow(page);

    QGroupBox *out = frame(page, "Frame4",
                           QStringLiteral("HTML解析後のファイル出力先ディレクトリ(ここの設定だけは保存されます)"), 120, 5358,
                           6732, 512);
    // Two frames share the name Frame4, this one and the table frame, and a search by name finds
    // both. The index tells them apart: 1 here, 0 there.
    out->setProperty(GroupIndexProperty, 1);
    row(frameLayout(out),
        {newEdit(out, "TxtSorvaneOut", 10),
         newCheck(out, "ChkAnlyzeOutDir", QStringLiteral("ｵﾘｼﾞﾅﾙをこのﾃﾞｨﾚｸﾄﾘに移動、出力はｵﾘｼﾞﾅﾙと置き換える"))},
        false);
}

// Today's markup: the author's tag kept as written, and images that load when they come into view.
void WindowPages::buildMarkupFrame(QWidget *page)
{
    QGroupBox *markup = frame(page, "FrmMarkup", QStringLiteral("タグの書き方と画像の読み込み"), 120, 4006, 6732, 760);
    QVBoxLayout *rows = frameLayout(markup);
    row(rows, {newCheck(markup, "ChkKeepMarkup", QStringLiteral("タグの書き方をそのままにする (サイズだけを書き足す)"))});
    QLabel *label = newLabel(markup, "LblEagerImages", QStringLiteral("遅延させない先頭の画像の数"));
    QLineEdit *eager = numberEdit(markup, "TxtEagerImages");
    eager->setAlignment(Qt::AlignRight);
    label->setBuddy(eager);
    // The row is closed by hand below. The caption and number belong beside the check box, so the
    // stretch must come after them, unlike in the border row, where they sit at the far right.
    QHBoxLayout *lazy = row(rows, {newCheck(markup, "ChkLazyLoad", QStringLiteral("画像を遅延読み込みにする (先頭の画像を除く)"))},
                            false);
    lazy->addSpacing(8);
    lazy->addWidget(label);
    lazy->addWidget(eager);
    lazy->addStretch(1);
}

// Whole sites: the pages of the subfolders too, and the folder that "/" paths start from.
void WindowPages::buildSiteRow(QWidget *page)
{
    QGroupBox *site = frame(page, "FrmSite", QStringLiteral("サイト全体"), 120, 4802, 6732, 520);
    // Not made with row(), because the folder field needs a stretch factor of its own: it takes
    // the spare width and the controls around it keep theirs.
    auto *layout = new QHBoxLayout;
    frameLayout(site)->addLayout(layout);
    layout->setSpacing(4);
    layout->addWidget(newCheck(site, "ChkSubFolders", QStringLiteral("サブフォルダのページも処理する")));
    layout->addSpacing(4);
    QLabel *label = newLabel(site, "LblSiteRoot", QStringLiteral("サイトのルートフォルダ"));
    QLineEdit *root = newEdit(site, "TxtSiteRoot", 8);
    label->setBuddy(root);
    layout->addWidget(label);
    layout->addWidget(root, 1);
    QPushButton *choose = newButton(site, "CmdSiteRoot", QStringLiteral("..."));
    choose->setToolTip(MenuTexts::siteRootPickCaption());
    // Held to its three dots plus 16 pixels, which leaves more of the row to the folder field.
    choose->setFixedWidth(choose->fontMetrics().horizontalAdvance(choose->text()) + 16);
    layout->addWidget(choose);
    m_controls.siteRoot = choose;
}

void WindowPages::buildOutputPage1()
{
    QWidget *page = newPage(QStringLiteral("設定2"));
    heading(page, "Label6", QStringLiteral("《HTML出力の設定》"), 120, 360);

    // The gaps are 48 twips here: 600 + 552 + 48 = 1200, 1200 + 612 + 48 = 1860, 1860 + 1572 + 48
    // = 3480. The link and table frames are built in methods of their own but belong to the same
    // chain, so a change of height here has to be carried into them.
    QGroupBox *title = frame(page, "FrmTitle", QStringLiteral("HTML 内でのタイトル"), 120, 600, 6732, 552);
    row(frameLayout(title), {newEdit(title, "TextTagTitle", 16),
                             newLabel(title, "Label2", QStringLiteral("<TITLE>ﾀｸﾞ内に入るﾀｲﾄﾙ"))});

    QGroupBox *imgDir = frame(page, "Frame3", QStringLiteral("相対ﾃﾞｨﾚｸﾄﾘの指定(画像ﾌｧｲﾙ前にﾃﾞｨﾚｸﾄﾘを付加する場合)"), 120,
                              1200, 6732, 612);
    row(frameLayout(imgDir),
        {newEdit(imgDir, "TextImgDir", 12),
         newLabel(imgDir, "Label3", QStringLiteral("例: ..SRC=\"./thumb/hoge.gif\">の\"./thumb/\""))});

    buildLinkFrame(page);
    buildTableFrame(page);
}

void WindowPages::buildLinkFrame(QWidget *page)
{
    QGroupBox *link = frame(page, "Frame2", QStringLiteral("リンクの指定"), 120, 1860, 6732, 1572);
    // Two columns need a horizontal layout on the frame itself, so frameLayout() does not serve;
    // the margins repeat its values and should change along with them.
    auto *columns = new QHBoxLayout(link);
    columns->setContentsMargins(5, 1, 5, 3);
    columns->setSpacing(8);

    auto *left = new QVBoxLayout;
    left->setSpacing(FrameSpacing);
    left->addWidget(newLabel(link, "LblLinkDir", QStringLiteral("リンク先相対ﾃﾞｨﾚｸﾄﾘ")));
    left->addWidget(newEdit(link, "TextLinkDir", 10));
    QLabel *example = newLabel(link, "LblLinkDirEx", QStringLiteral("例: ..HREF=\"./JPG/hoge.jpg\"の\"./JPG/\""));
    example->setFont(layoutFont(7.8));
    left->addWidget(example);
    // Two lines high: the caption is too long for the column.
    left->addWidget(newCheck(link, "ChkJavaView", QStringLiteral("JavaScript によるリンク先表示を行う\n(リンク先に飛ぶボタンを作る)")));
    // Takes up the height left over, so the column's controls stay together at the top.
    left->addStretch(1);
    columns->addLayout(left);

    auto *right = new QVBoxLayout;
    right->setSpacing(FrameSpacing);
    right->addWidget(newLabel(link, "LblImgFileSel", QStringLiteral("リンク先ファイル:")));
    QRadioButton *files[] = {newOption(link, "OptLinkFile", 0, QStringLiteral("そのもの")),
                             newOption(link, "OptLinkFile", 1, QStringLiteral("拡張子だけjpg")),
                             newOption(link, "OptLinkFile", 2, QStringLiteral("拡張子だけgif")),
                             newOption(link, "OptLinkFile", 3, QStringLiteral("拡張子だけ"))};
    groupButtons(link, "OptLinkFile", {files[0], files[1], files[2], files[3]});
    row(right, {files[0], files[1]});
    // The extension is typed beside the button of index 3; the buttons of index 1 and 2 name
    // theirs in the caption.
    row(right, {files[2], files[3], numberEdit(link, "TextLinkExt")});
    // A grid rather than two rows, so that both fields start at the same column whatever the
    // length of their captions.
    auto *viewer = new QGridLayout;
    viewer->setSpacing(FrameSpacing);
    viewer->addWidget(newLabel(link, "LblJavaBtnText", QStringLiteral("ボタン上の文字列:")), 0, 0);
    viewer->addWidget(newEdit(link, "TxtJavaButton", 8), 0, 1);
    viewer->addWidget(newLabel(link, "LblJVBGImage", QStringLiteral("背景の画像ファイル:")), 1, 0);
    viewer->addWidget(newEdit(link, "TxtJVBGImage", 8), 1, 1);
    right->addLayout(viewer);
    right->addStretch(1);
    // Factor 1 against the left column's 0 gives the extra width to this side, where the edit
    // fields can use it.
    columns->addLayout(right, 1);

    // Comes last, since it raises the top margin of the layout made above. The frame keeps its
    // title, which lies hidden under the box.
    edgeCheck(link, "ChkLink", QStringLiteral("リンク情報を付加する"));
}

void WindowPages::buildTableFrame(QWidget *page)
{
    QGroupBox *table = frame(page, "Frame4", QStringLiteral("Table Border をつける"), 120, 3480, 6732, 1512);
    // Counterpart of the output folder frame on the common page, which has the same name and index
    // 1.
    table->setProperty(GroupIndexProperty, 0);
    QVBoxLayout *layout = frameLayout(table);
    row(layout, {newLabel(table, "LblBorder", QStringLiteral("立体感の深さ")), numberEdit(table, "TextBorder"),
                 newLabel(table, "LblCellPadding", QStringLiteral("画像と枠の隙間")), numberEdit(table, "TextCellPad"),
                 newLabel(table, "LblCellSpacing", QStringLiteral("枠の幅")), numberEdit(table, "TextCellSpace"),
                 newLabel(table, "LblRowImages", QStringLiteral("横に並べる画像数")), numberEdit(table, "TextRowImages")});
    QLineEdit *apart = numberEdit(table, "TextTblApart");
    // Right-aligned so that the number stands next to the words that continue it.
    apart->setAlignment(Qt::AlignRight);
    row(layout, {newCheck(table, "ChkTblApart", QStringLiteral("Tableを分離する")), apart,
                 newLabel(table, "LblTblApart", QStringLiteral("つおき（\"横に並べる画素数\"の倍数に設定する)"))});
    row(layout, {newLabel(table, "LblTblAlign", QStringLiteral("<TR> につける設定"))});
    QRadioButton *aligns[] = {newOption(table, "OptTblAlign", 0, QStringLiteral("左(Left)")),
                              newOption(table, "OptTblAlign", 1, QStringLiteral("真ん中(Center)")),
                              newOption(table, "OptTblAlign", 2, QStringLiteral("右(Right)"))};
    groupButtons(table, "OptTblAlign", {aligns[0], aligns[1], aligns[2]});
    row(layout, {newCheck(table, "ChkTblAlign", QStringLiteral("ALIGNをつける")), aligns[0], aligns[1], aligns[2]});
    layout->addStretch(1);

    edgeCheck(table, "ChkTable", QStringLiteral("Table Borderをつける"));
}

void WindowPages::buildOutputPage2()
{
    QWidget *page = newPage(QStringLiteral("設定3"));

    QGroupBox *after = frame(page, "Frame1", QStringLiteral("Image Tag の後ろ"), 120, 300, 6732, 912);
    QVBoxLayout *afterLayout = frameLayout(after);
    QRadioButton *tags[] = {newOption(after, "OptAfterImgTag", 0, QStringLiteral("なし")),
                            newOption(after, "OptAfterImgTag", 1, QStringLiteral("<BR>")),
                            newOption(after, "OptAfterImgTag", 2, QStringLiteral("<P>")),
                            newOption(after, "OptAfterImgTag", 3, QStringLiteral("<BR><P>")),
                            newOption(after, "OptAfterImgTag", 4, QStringLiteral("その他"))};
    groupButtons(after, "OptAfterImgTag", {tags[0], tags[1], tags[2], tags[3], tags[4]});
    row(afterLayout, {tags[0], tags[1], tags[2], tags[3], tags[4], newEdit(after, "TextAfterImgTag", 6)}, false);
    row(afterLayout, {newCheck(after, "ChkAftTagName", QStringLiteral("ファイル名を付加する"))});

    QGroupBox *file = frame(page, "FrmHTMLFile", QStringLiteral("出力HTMLファイル"), 120, 1260, 4212, 552);
    row(frameLayout(file), {newEdit(file, "TxtOutHTML", 8), newLabel(file, "Label1", QStringLiteral("自動的に出力したい場合に指定"))},
        false);

    // Shares its line with the file frame: 120 + 4212 + 48 = 4380, and 4380 + 2472 = 6852 is also
    // the right edge of the full-width frames, 120 + 6732.
    QGroupBox *background = frame(page, "Frame15", QStringLiteral("背景に使用する画像ファイル"), 4380, 1260, 2472, 552);
    row(frameLayout(background), {newEdit(background, "TxtBGImage", 6)}, false);

    // The title is empty because the check box added by edgeCheck() is the caption. The frame then
    // reserves less room at its top, and edgeCheck() makes up the difference in the layout's
    // margin.
    QGroupBox *size = frame(page, "Frame12", QString(), 120, 1920, 6732, 972);
    auto *sizeLayout = new QGridLayout(size);
    sizeLayout->setContentsMargins(5, 1, 5, 3);
    sizeLayout->setHorizontalSpacing(4);
    sizeLayout->setVerticalSpacing(FrameSpacing);
    QLineEdit *width = numberEdit(size, "TxtAbsWidth");
    QLineEdit *height = numberEdit(size, "TxtAbsHeight");
    width->setAlignment(Qt::AlignRight);
    height->setAlignment(Qt::AlignRight);
    sizeLayout->addWidget(newLabel(size, "LblAbsWidth", QStringLiteral("Width:")), 0, 0);
    sizeLayout->addWidget(width, 0, 1);
    sizeLayout->addWidget(newLabel(size, "LblAbsHeight", QStringLiteral("Height:")), 1, 0);
    sizeLayout->addWidget(height, 1, 1);
    QRadioButton *aspects[] = {newOption(size, "OptAspect", 0, QStringLiteral("Width, Height両値を使用")),
                               newOption(size, "OptAspect", 1, QStringLiteral("Width値を使用し縦横比一定")),
                               newOption(size, "OptAspect", 2, QStringLiteral("Height値を使用し縦横比一定")),
                               newOption(size, "OptAspect", 3, QStringLiteral("両値を超えない縦横比一定"))};
    groupButtons(size, "OptAspect", {aspects[0], aspects[1], aspects[2], aspects[3]});
    // Index order runs down the columns: 0 and 1 in the first, 2 and 3 in the second. The ids come
    // from the index property, so the places in the grid do not affect them.
    sizeLayout->addWidget(aspects[0], 0, 2);
    sizeLayout->addWidget(aspects[2], 0, 3);
    sizeLayout->addWidget(aspects[1], 1, 2);
    sizeLayout->addWidget(aspects[3], 1, 3);
    // Column 4, like row 2 below, holds no widget. It exists to soak up spare room, so the fields
    // and buttons stay close together at the top left.
    sizeLayout->setColumnStretch(4, 1);
    sizeLayout->setColumnMinimumWidth(1, width->minimumWidth());
    sizeLayout->setRowStretch(2, 1);
    edgeCheck(size, "ChkAbsSize", QStringLiteral("Width, Heightの絶対指定をする"));

    QGroupBox *style = frame(page, "FrmPageStyle", QStringLiteral("出力ページの形式"), 120, 2990, 6732, 552);
    QRadioButton *styles[] = {newOption(style, "OptPageStyle", 0, QStringLiteral("今までの形式")),
                              newOption(style, "OptPageStyle", 1, QStringLiteral("HTML5 ギャラリー"))};
    groupButtons(style, "OptPageStyle", {styles[0], styles[1]});
    // Left open because the note follows in the same row, after a small gap; the stretch that
    // closes it is added after the note.
    QHBoxLayout *styleRow = row(frameLayout(style), {styles[0], styles[1]}, false);
    styleRow->addSpacing(8);
    QLabel *styleNote = newLabel(style, "LblPageStyle", QStringLiteral("(figure と CSS グリッド、ビューアは dialog)"));
    styleNote->setFont(layoutFont(7.8));
    styleRow->addWidget(styleNote);
    styleRow->addStretch(1);

    QGroupBox *header = frame(page, "Frame7", QStringLiteral("<BODY>から最初の<IMG...>までに入れる文字列"), 120, 3600, 6732,
                              1032);
    // The box fills the frame. Its minimum height of two lines enters the frame's minimum through
    // the layout, so a tall font stretches the page down rather than cutting the text.
    frameLayout(header)->addWidget(newTextBox(header, "TxtHeader", true));
    QGroupBox *footer = frame(page, "Frame8", QStringLiteral("最後の<IMG...>から</BODY>までに入れる文字列"), 120, 4680, 6732,
                              912);
    frameLayout(footer)->addWidget(newTextBox(footer, "TxtFooter", true));
}

void WindowPages::buildHtmlPage()
{
    QWidget *page = newPage(QStringLiteral("HTML"));
    m_controls.html = newTextBox(page, "TextHTML", false);
    placeOnPage(m_controls.html, 120, 360, 6732, 4152);
    // One entry a button: object name, caption, left edge and the field of m_controls that
    // receives the pointer. The member pointer lets a single loop fill different fields, so a
    // further button needs a line here and a field in WindowControls.
    const struct {
        const char *object;
        const char *caption;
        int left;
        QPushButton *WindowControls::*slot;
    } buttons[] = {{"CmdSelAllText", "全部ClipBoardへ", 600, &WindowControls::selectAllText},
                   {"CmdBootEditor", "エディタの起動", 2760, &WindowControls::bootEditor},
                   {"CmdSave", "保存する", 4800, &WindowControls::save}};
    for (const auto &entry : buttons) {
        // The captions are char arrays read as UTF-8; name(), which reads Latin-1, would garble
        // them.
        QPushButton *button = newButton(page, entry.object, QString::fromUtf8(entry.caption));
        // The buttons start 108 twips below the text box, which ends at 360 + 4152 = 4512, and
        // reach down to 4992.
        placeOnPage(button, entry.left, 4620, 1452, 372);
        // The dot binds tighter than the member pointer operator, so entry.slot is read first and
        // then applied to m_controls.
        m_controls.*entry.slot = button;
    }
}

void WindowPages::buildLogPage()
{
    QWidget *page = newPage(QStringLiteral("ログ"));
    m_controls.log = newTextBox(page, "TextLog", false);
    // Ends at 420 + 4572 = 4992, level with the buttons of the HTML page.
    placeOnPage(m_controls.log, 120, 420, 6732, 4572);
    // m_controls.log is dereferenced here, so the text box must have been made first.
    m_controls.findings = new CheckFindingsView(*m_controls.log, page);
}

} // namespace sorvane
