/*
 * Shows one HTML help file in a window of its own, with a contents list, a keyword list that
 * narrows as the user types, and a browser for the page. parseHelpIndex takes the headings and
 * keyword links out of the file's text, and ensureLoaded turns them into list items that carry
 * their anchors, so choosing an item leads through openItem to showAnchor and the page. Both
 * public entry points load first, then pick a tab, place the window and show it. m_loadedFile ties
 * this together: while it is empty no help file is loaded, and showAnchor does nothing.
 */
#include "HelpViewer.h"
#include "core/Translate.h"

#include "MenuTexts.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace sorvane {

namespace {

constexpr int AnchorRole = Qt::UserRole;

// Goes through Qt's HTML parser, so nested tags vanish and entities become characters, and
// simplified() folds line breaks and runs of spaces: "Save &amp;\n <b>Load</b>" gives "Save &
// Load".
QString plainOf(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

// Half-width kana and full-width letters match their usual forms: "ﾌｧｲﾙ" finds "ファイル".
QString searchForm(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

// Pixels. The gap is kept free between the two windows; NarrowestViewer is the least width when
// neither side has room, unless the screen itself is narrower.
constexpr int ViewerGap = 8;
constexpr int NarrowestViewer = 480;

// A section is set in by two spaces per level in the text itself. The item belongs to no list yet:
// addItem takes it over.
QListWidgetItem *entryItem(const HelpEntry &entry)
{
    auto *item = new QListWidgetItem(QString(entry.level * 2, u' ') + entry.text);
    item->setData(AnchorRole, entry.anchor);
    return item;
}

} // namespace

// Matches the raw text, so the attribute order counts: id comes first in a heading, class and then
// href in a keyword link. Text without matches gives an empty index.
HelpIndex parseHelpIndex(const QString &html)
{
    HelpIndex index;
    // \1 ties the closing tag to the level of the opening one. The lazy (.*?) may run over line
    // breaks but ends at the first such closing tag, so two headings are not joined.
    static const QRegularExpression heading(
        QString::fromUtf16(uR"re(<h([23])\s+id="([^"]+)"[^>]*>(.*?)</h\1>)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // <h3 id="save">Saving</h3> gives the text "Saving", the anchor "save" and level 1; an h2
    // gives level 0.
    for (const QRegularExpressionMatch &match : heading.globalMatch(html))
        index.contents.append({plainOf(match.captured(3)), match.captured(2), match.captured(1) == u"3" ? 1 : 0});

    // The "#" stays outside the capture because showAnchor sets the anchor as a URL fragment,
    // which is given without it.
    static const QRegularExpression keyword(
        QString::fromUtf16(uR"re(<a\s+class="keyword"\s+href="#([^"]+)"[^>]*>(.*?)</a>)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch &match : keyword.globalMatch(html))
        index.keywords.append({plainOf(match.captured(2)), match.captured(1), 0});
    return index;
}

// Needs no help file: the lists stay empty until ensureLoaded. The parent owns the window, while
// Qt::Window still gives it a frame of its own.
HelpViewer::HelpViewer(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(MenuTexts::helpCaption());

    m_contentsList = new QListWidget;
    m_contentsList->setObjectName(QStringLiteral("HelpContents"));

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("HelpSearch"));
    m_search->setPlaceholderText(translate("HelpViewer", "キーワードの一部を入力"));
    m_keywordList = new QListWidget;
    m_keywordList->setObjectName(QStringLiteral("HelpKeywords"));
    // Rows of Latin, kana and kanji alike: one height, whatever font each falls back to.
    m_keywordList->setUniformItemSizes(true);
    auto *searchPage = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchPage);
    auto *searchLabel = new QLabel(translate("HelpViewer", "探したい語句(&W):"));
    // The label's access key moves the focus to the buddy, here the search box.
    searchLabel->setBuddy(m_search);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(m_search);
    searchLayout->addWidget(m_keywordList);

    m_tabs = new QTabWidget;
    m_tabs->addTab(m_contentsList, translate("HelpViewer", "目次"));
    m_tabs->addTab(searchPage, translate("HelpViewer", "キーワード"));

    m_page = new QTextBrowser;
    m_page->setObjectName(QStringLiteral("HelpPage"));
    m_page->setOpenExternalLinks(false);

    auto *home = new QToolButton;
    home->setText(translate("HelpViewer", "目次"));
    m_back = new QToolButton;
    m_back->setText(translate("HelpViewer", "戻る"));
    m_back->setEnabled(false);
    m_forward = new QToolButton;
    m_forward->setText(translate("HelpViewer", "進む"));
    m_forward->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(home);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();

    auto *splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_page);
    // Only the page has a stretch factor, so widening the window widens the page and leaves the
    // tabs their width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 600});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);
    resize(880, 620);

    connect(home, &QToolButton::clicked, this, [this] {
        showAnchor(QString());
        m_page->verticalScrollBar()->setValue(0);
    });
    // The browser's own history drives both buttons and switches them on and off; they start
    // disabled because that history starts empty.
    connect(m_back, &QToolButton::clicked, m_page, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_page, &QTextBrowser::forward);
    connect(m_page, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_page, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    connect(m_search, &QLineEdit::textChanged, this, &HelpViewer::filterKeywords);
    connect(m_search, &QLineEdit::returnPressed, this, &HelpViewer::openFirstKeyword);
    // Activation brings the Enter key, the other signal a single click. Where a double click
    // raises both, the same anchor is simply shown again.
    connect(m_contentsList, &QListWidget::itemActivated, this, &HelpViewer::openItem);
    connect(m_contentsList, &QListWidget::itemClicked, this, &HelpViewer::openItem);
    connect(m_keywordList, &QListWidget::itemActivated, this, &HelpViewer::openItem);
    connect(m_keywordList, &QListWidget::itemClicked, this, &HelpViewer::openItem);
}

// A file that is already loaded returns at once, so its page and history stay as the user left
// them. Otherwise both lists are emptied before the file is read, so a failure leaves no entries
// of the former file behind.
void HelpViewer::ensureLoaded(const QString &helpFile)
{
    // The second test is for an empty file name: it equals an empty m_loadedFile, yet nothing is
    // loaded and the message below must appear.
    if (helpFile == m_loadedFile && !m_loadedFile.isEmpty())
        return;
    m_loadedFile = helpFile;
    m_index = {};
    m_contentsList->clear();
    m_keywordList->clear();

    QFile file(helpFile);
    if (!QFileInfo(helpFile).isFile() || !file.open(QIODevice::ReadOnly)) {
        m_page->setPlainText(MenuTexts::helpFileMissing(helpFile));
        m_loadedFile.clear(); // try again next time: the file may be put back
        return;
    }
    // Read here for the lists only. The browser loads the file again through its URL, which gives
    // the page's links a base to resolve against.
    m_index = parseHelpIndex(QString::fromUtf8(file.readAll()));
    m_page->clearHistory();
    // The type is stated because a name ending in ".hlp" does not tell the browser that the
    // content is HTML.
    m_page->setSource(QUrl::fromLocalFile(helpFile), QTextDocument::HtmlResource);
    for (const HelpEntry &entry : std::as_const(m_index.contents))
        m_contentsList->addItem(entryItem(entry));
    // An index reads in dictionary order, whatever order the file lists its keywords in.
    QList<HelpEntry> keywords = m_index.keywords;
    QCollator collator(QLocale(QLocale::Japanese, QLocale::Japan));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A copy is sorted, so m_index keeps the file's order. The stable sort also leaves keywords
    // that compare equal, such as two differing only in case, in that order.
    std::stable_sort(keywords.begin(), keywords.end(),
                     [&collator](const HelpEntry &a, const HelpEntry &b) { return collator.compare(a.text, b.text) < 0; });
    for (const HelpEntry &entry : std::as_const(keywords))
        m_keywordList->addItem(entryItem(entry));
}

// Acts once, and not before the owner is visible; later openings leave the window where the user
// put it. It tries the right side at full size, then the left, and last a narrower window that may
// overlap the owner.
void HelpViewer::placeBesideOwner()
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (m_placed || !owner || !owner->isVisible())
        return;
    m_placed = true;
    const QScreen *screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect main = owner->frameGeometry();
    // Sizes here are of the frame; this window's own frame is not known before it is first shown,
    // so the main window's stands in for it.
    const QSize frame = owner->frameGeometry().size() - owner->size();
    QSize size = (this->size() + frame).boundedTo(area.size());
    // QRect::right() is the last column inside. With the screen ending at 1919 and the main window
    // at 999, roomRight is 1919 - 999 - 8 = 912, just the columns 1008 to 1919.
    const int roomRight = area.right() - main.right() - ViewerGap;
    const int roomLeft = main.left() - area.left() - ViewerGap;
    // Moves the window up if it would run off the bottom: with the screen's last row at 1039 and a
    // height of 650, top is at most 390. The inner max keeps the upper bound from falling below
    // the lower, which std::clamp requires.
    int top = std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() - size.height() + 1));
    int left = 0;
    if (roomRight >= size.width()) {
        left = main.right() + 1 + ViewerGap;
    } else if (roomLeft >= size.width()) {
        left = main.left() - ViewerGap - size.width();
    } else {
        // No room for the whole window on either side: narrower on the roomier side, and below the
        // main window's menu bar where it still covers the window, so that menu stays in reach.
        const bool right = roomRight >= roomLeft;
        // With 300 pixels of room the window still becomes 480 wide and is set against the
        // screen's edge, so it covers part of the main window.
        size.setWidth(std::min(area.width(), std::max(NarrowestViewer, right ? roomRight : roomLeft)));
        left = right ? area.right() + 1 - size.width() : area.left();
        const QMenuBar *bar = owner->findChild<QMenuBar *>();
        const int menuBottom = bar && bar->isVisible() ? bar->mapToGlobal(QPoint(0, bar->height())).y()
                                                       : owner->geometry().top();
        if (QRect(QPoint(left, top), size).intersects(main)) {
            top = std::max(top, menuBottom + ViewerGap);
            size.setHeight(std::min(size.height(), area.bottom() + 1 - top));
        }
    }
    // resize takes a size without the frame and move a position with it, hence the frame is taken
    // off only here.
    resize(size - frame);
    move(left, top);
}

void HelpViewer::showContents(const QString &helpFile)
{
    ensureLoaded(helpFile);
    m_tabs->setCurrentIndex(0);
    m_page->verticalScrollBar()->setValue(0);
    placeBesideOwner();
    show();
    raise();
    activateWindow();
}

void HelpViewer::showKeywordSearch(const QString &helpFile, const QString &keyword)
{
    ensureLoaded(helpFile);
    m_tabs->setCurrentIndex(1);
    m_search->setText(keyword);
    // setText signals only a changed text. The direct call filters when the text is the same as
    // before, as when the list has just been filled anew.
    filterKeywords(keyword);
    placeBesideOwner();
    show();
    raise();
    activateWindow();
    m_search->setFocus();
}

// Keyword and input both pass through searchForm, so width and case do not matter. Rows are
// hidden, not removed, and come back when the text is shortened. The first match becomes the
// current item, which Enter opens; with no match there is no current item.
void HelpViewer::filterKeywords(const QString &text)
{
    const QString wanted = searchForm(text.trimmed());
    QListWidgetItem *first = nullptr;
    for (int row = 0; row < m_keywordList->count(); ++row) {
        QListWidgetItem *item = m_keywordList->item(row);
        const bool shown = wanted.isEmpty() || searchForm(item->text()).contains(wanted);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    m_keywordList->setCurrentItem(first);
}

void HelpViewer::openFirstKeyword()
{
    if (QListWidgetItem *item = m_keywordList->currentItem(); item && !item->isHidden())
        openItem(item);
}

void HelpViewer::openItem(QListWidgetItem *item)
{
    if (item)
        showAnchor(item->data(AnchorRole).toString());
}

// Builds the whole URL each time, not just the fragment, so the entry is found even after a link
// has led the browser to another file.
void HelpViewer::showAnchor(const QString &anchor)
{
    if (m_loadedFile.isEmpty())
        return;
    QUrl url = QUrl::fromLocalFile(m_loadedFile);
    url.setFragment(anchor);
    m_page->setSource(url, QTextDocument::HtmlResource);
}

} // namespace sorvane
