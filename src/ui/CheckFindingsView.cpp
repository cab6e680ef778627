/*
 * Lists the findings of a size check and divides the log box's area between the log and the list.
 * begin() empties the list and sets the folder that later add() calls use to build full page
 * paths, so it has to come first. The first finding brings the list into view, and an emptied log
 * takes it away again. Activating a row reads the path and line back from its item and passes them
 * on with openRequested.
 */
#include "CheckFindingsView.h"
#include "core/Translate.h"

#include "analyze/SizeCheck.h"
#include "core/Paths.h"

#include <QHeaderView>
#include <QPlainTextEdit>

namespace sorvane {

namespace {

enum Column { PageColumn, LineColumn, KindColumn, MessageColumn };
// The page column shows the relative name; the full path sits under this role in the same cell,
// where pagePath() reads it.
constexpr int PathRole = Qt::UserRole;

} // namespace

// The switch has no default branch: a number that matches no kind leaves the words before the
// bracket empty.
QString findingKindWords(int kind)
{
    const auto which = SizeFinding::Kind(kind);
    QString words;
    switch (which) {
    case SizeFinding::Kind::MissingSize:
        words = translate("CheckFindingsView", "サイズなし");
        break;
    case SizeFinding::Kind::StaleSize:
        words = translate("CheckFindingsView", "サイズ違い");
        break;
    case SizeFinding::Kind::MissingImage:
        words = translate("CheckFindingsView", "画像なし");
        break;
    case SizeFinding::Kind::UnknownImage:
        words = translate("CheckFindingsView", "読めない画像");
        break;
    case SizeFinding::Kind::NoIntrinsicSize:
        words = translate("CheckFindingsView", "固有のサイズなし");
        break;
    case SizeFinding::Kind::SrcsetMissing:
        words = translate("CheckFindingsView", "候補の画像なし");
        break;
    case SizeFinding::Kind::SrcsetWidth:
        words = translate("CheckFindingsView", "候補の幅違い");
        break;
    case SizeFinding::Kind::SrcsetRatio:
        words = translate("CheckFindingsView", "候補の縦横比違い");
        break;
    case SizeFinding::Kind::Skipped:
        words = translate("CheckFindingsView", "調べていない");
        break;
    }
    return words + u" (" + kindName(which) + u')';
}

CheckFindingsView::CheckFindingsView(QPlainTextEdit &log, QWidget *page)
    : QTreeWidget(page)
    , m_log(log)
{
    setObjectName(QStringLiteral("LstFindings"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setAllColumnsShowFocus(true);
    setHeaderLabels({translate("CheckFindingsView", "ページ"), translate("CheckFindingsView", "行"), translate("CheckFindingsView", "種類"), translate("CheckFindingsView", "内容")});
    header()->setStretchLastSection(true);
    setToolTip(translate("CheckFindingsView", "ダブルクリックすると、そのページをエディタで開きます"));
    hide();
    setGeometry(0, 0, 1, 0);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const int row = indexOfTopLevelItem(item);
        emit openRequested(pagePath(row), line(row));
    });
    // Another job's run starts by clearing the log: its lines are not the check's any more.
    connect(&m_log, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also comes with every line appended, so only an empty document counts as
        // cleared. With no rows there is nothing to take away.
        if (m_log.document()->isEmpty() && topLevelItemCount() > 0) {
            clear();
            showList(false);
        }
    });
}

void CheckFindingsView::begin(const QString &folder)
{
    m_folder = folder;
    clear();
    showList(false);
}

void CheckFindingsView::add(const SizeFinding &finding)
{
    auto *item = new QTreeWidgetItem(this);
    item->setText(PageColumn, finding.page);
    item->setData(PageColumn, PathRole, JoinPath(finding.page, m_folder));
    // Stored as a number rather than as text, so line() gets it back with toInt().
    item->setData(LineColumn, Qt::DisplayRole, finding.line);
    item->setTextAlignment(LineColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(KindColumn, findingKindWords(int(finding.kind)));
    item->setText(MessageColumn, finding.message);
    item->setToolTip(MessageColumn, finding.message);
    // The item was added to the tree when it was constructed, so a count of 1 means this is the
    // first finding. The columns are fitted to that row only; later rows do not move them.
    if (topLevelItemCount() == 1) {
        showList(true);
        for (int column : {PageColumn, LineColumn, KindColumn})
            resizeColumnToContents(column);
    }
}

// A row outside the list has no item and gives an empty path; line() gives 0 for the same row.
QString CheckFindingsView::pagePath(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(PageColumn, PathRole).toString() : QString();
}

int CheckFindingsView::line(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(LineColumn, Qt::DisplayRole).toInt() : 0;
}

void CheckFindingsView::showList(bool shown)
{
    // The log's full box is remembered on the first call, before the log is ever shrunk, and even
    // when the call changes nothing else. Measuring it later could take the shrunken third for the
    // whole.
    if (m_logBox.isNull())
        m_logBox = m_log.geometry();
    // isHidden() tells whether the list itself was hidden; isVisible() would also be false while
    // the window around it is not shown yet.
    if (shown == !isHidden())
        return;
    if (!shown) {
        hide();
        // Hidden, it holds no room of the page.
        setGeometry(m_logBox.left(), m_logBox.bottom(), 1, 0);
        m_log.setGeometry(m_logBox);
        return;
    }
    // The log keeps its top third; the list takes the rest of the box.
    const int gap = 4;
    // For a box 300 high the log gets 100, the gap takes 4, and the list starts 104 below the top
    // with a height of 196, which together fill the box exactly.
    const int logHeight = m_logBox.height() / 3;
    m_log.setGeometry(m_logBox.x(), m_logBox.y(), m_logBox.width(), logHeight);
    setGeometry(m_logBox.x(), m_logBox.y() + logHeight + gap, m_logBox.width(), m_logBox.height() - logHeight - gap);
    show();
}

} // namespace sorvane
