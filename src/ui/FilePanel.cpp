#include "FilePanel.h"
#include "core/Translate.h"

#include "TwipsLayout.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStorageInfo>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTimer>

namespace sorvane {

namespace {

constexpr int DepthRole = Qt::UserRole + 1;
constexpr int PathRole = Qt::UserRole;
constexpr int IndentPixels = 10;

// After the pattern for pages and the one for images; the one for all images comes last, so
// the first seven keep the places they have always had.
const char *const OtherPatterns[] = {"*.gif", "*.jpg", "*.html", "*.htm", "*.*"};

// Indents each folder by its depth, as a folder list draws the path down to the open folder.
class FolderDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.adjust(index.data(DepthRole).toInt() * IndentPixels, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(index.data(DepthRole).toInt() * IndentPixels, 0);
    }
};

// A pattern in the combo box's list that has a name shows it before the pattern; the box itself
// keeps the pattern, which is what the file list and the double click go by.
constexpr int PatternNameRole = Qt::UserRole + 2;

class PatternDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString name = index.data(PatternNameRole).toString();
        if (!name.isEmpty())
            option->text = name + u" (" + option->text + u')';
    }
};

QString cleanFolder(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

QString rootOf(const QString &path)
{
    return QDir::cleanPath(QStorageInfo(path).rootPath());
}

} // namespace

QStringList patternList(const QString &pattern)
{
    QStringList list;
    for (const QString &part : pattern.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            list.append(trimmed == u"*.*" ? QStringLiteral("*") : trimmed);
    }
    if (list.isEmpty())
        list.append(QStringLiteral("*"));
    return list;
}

FilePanel::FilePanel(TwipsLayout &layout, QWidget *parent)
    : QGroupBox(translate("FilePanel", "ファイル選択"), parent)
{
    setObjectName(QStringLiteral("FrmFileSelect"));
    buildControls(layout);
    // A list with no current entry (an empty file list, a folder list not yet clicked) draws no
    // focus of its own: its frame shows that Tab has reached it.
    const QString focusFrame = QStringLiteral("QListView:focus { border: 2px solid palette(highlight); }");
    m_dirList->setStyleSheet(focusFrame);
    m_fileList->setStyleSheet(focusFrame);
    fillDrives();
    // A folder list shows the process's current folder until someone moves it, so the browser
    // is usable even when start-up falls back before it reaches the start folder.
    setFolder(QDir::currentPath());
}

void FilePanel::buildControls(TwipsLayout &layout)
{
    m_dirList = new QListWidget(this);
    m_dirList->setObjectName(QStringLiteral("DirList"));
    m_dirList->setItemDelegate(new FolderDelegate(m_dirList));
    // Both lists show long names whole and scroll sideways, never cut one short with "...".
    m_dirList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_dirList->setTextElideMode(Qt::ElideNone);
    connect(m_dirList, &QListWidget::itemActivated, this, &FilePanel::onFolderActivated);

    auto *lblDrive = new QLabel(translate("FilePanel", "ドライブ(&D)"), this);
    lblDrive->setObjectName(QStringLiteral("LblDrive"));
    m_drvList = new QComboBox(this);
    m_drvList->setObjectName(QStringLiteral("DrvList"));
    // Long mount points scroll in the list instead of widening the panel.
    m_drvList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_drvList->setMinimumContentsLength(8);
    lblDrive->setBuddy(m_drvList);
    connect(m_drvList, &QComboBox::activated, this, &FilePanel::onDriveActivated);

    auto *lblFileAttr = new QLabel(translate("FilePanel", "ファイル形式(&C)"), this);
    lblFileAttr->setObjectName(QStringLiteral("LblFileAttr"));
    m_cmbFileName = new QComboBox(this);
    m_cmbFileName->setObjectName(QStringLiteral("CmbFileName"));
    m_cmbFileName->setEditable(true);
    m_cmbFileName->setInsertPolicy(QComboBox::NoInsert);
    m_cmbFileName->setCompleter(nullptr);
    m_cmbFileName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cmbFileName->setMinimumContentsLength(8);
    m_cmbFileName->addItems({ProgramWords::PageFilter, ProgramWords::ImageFilter});
    for (const char *pattern : OtherPatterns)
        m_cmbFileName->addItem(QString::fromLatin1(pattern));
    m_cmbFileName->addItem(ProgramWords::AllImagesFilter);
    const int allImages = m_cmbFileName->count() - 1;
    m_cmbFileName->setItemData(allImages, translate("FilePanel", "すべての画像"), PatternNameRole);
    m_cmbFileName->setItemData(allImages, translate("FilePanel", "すべての画像 (%1)").arg(ProgramWords::AllImagesFilter),
                               Qt::AccessibleTextRole);
    m_cmbFileName->setItemData(allImages, translate("FilePanel", "すべての画像: %1").arg(ProgramWords::AllImagesFilter), Qt::ToolTipRole);
    m_cmbFileName->setItemDelegate(new PatternDelegate(m_cmbFileName));
    // A long pattern shows its start, where its first kinds are, not its end.
    connect(m_cmbFileName, &QComboBox::currentIndexChanged, this,
            [this] { m_cmbFileName->lineEdit()->setCursorPosition(0); });
    m_cmbFileName->setCurrentIndex(1);
    lblFileAttr->setBuddy(m_cmbFileName);
    m_cmbFileName->installEventFilter(this);
    m_cmbFileName->lineEdit()->installEventFilter(this);
    m_cmbFileName->view()->installEventFilter(this);
    m_cmbFileName->view()->viewport()->installEventFilter(this);
    connect(m_cmbFileName, &QComboBox::activated, this, &FilePanel::onPatternActivated);
    // Enter in the box applies what was typed there, as choosing it from the list does.
    connect(m_cmbFileName->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { setPattern(m_cmbFileName->currentText()); });

    m_files = new QStringListModel(this);
    m_fileList = new QListView(this);
    m_fileList->setObjectName(QStringLiteral("FileList"));
    m_fileList->setModel(m_files);
    m_fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_fileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each name its own width: with one width for all, a long name was cut or not depending on
    // the folder's first name.
    m_fileList->setUniformItemSizes(false);
    m_fileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_fileList->setTextElideMode(Qt::ElideNone);
    connect(m_fileList, &QListView::doubleClicked, this, [this] { emit fileDoubleClicked(); });

    m_selectAll = new QPushButton(translate("FilePanel", "全ファイル選択(&A)"), this);
    m_selectAll->setObjectName(QStringLiteral("CmdSelectAll"));
    m_selectAll->setAutoDefault(false);
    connect(m_selectAll, &QPushButton::clicked, this, &FilePanel::selectAll);

    setTabOrder(m_dirList, m_drvList);
    setTabOrder(m_drvList, m_cmbFileName);
    setTabOrder(m_cmbFileName, m_fileList);
    setTabOrder(m_fileList, m_selectAll);

    layout.place(m_dirList, 120, 240, 2292, 2676);
    layout.place(lblDrive, 120, 3060);
    layout.place(m_drvList, 120, 3300, 2292);
    layout.place(lblFileAttr, 120, 3780);
    layout.place(m_cmbFileName, 120, 4020, 2292);
    layout.place(m_fileList, 2520, 240, 2052, 3288);
    layout.place(m_selectAll, 2760, 3840, 1572, 492);
}

void FilePanel::fillDrives()
{
    QStringList roots;
#ifdef Q_OS_WIN
    // Every drive letter, one without a medium too: choosing it is what tells (and goes back).
    for (const QFileInfo &drive : QDir::drives())
        roots.append(QDir::cleanPath(drive.absoluteFilePath()));
#else
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::cleanPath(volume.rootPath());
        if (volume.isValid() && volume.isReady() && QFileInfo(root).isDir() && !roots.contains(root))
            roots.append(root);
    }
#endif
    roots.sort();
    m_drvList->clear();
    for (const QString &root : std::as_const(roots))
        m_drvList->addItem(QDir::toNativeSeparators(root), root);
}

QStringList FilePanel::drives() const
{
    QStringList roots;
    for (int i = 0; i < m_drvList->count(); ++i)
        roots.append(m_drvList->itemData(i).toString());
    return roots;
}

void FilePanel::showDrive(const QString &path)
{
    const QString root = rootOf(path);
    int index = m_drvList->findData(root);
    if (index < 0) {
        m_drvList->addItem(QDir::toNativeSeparators(root), root);
        index = m_drvList->count() - 1;
    }
    m_drvList->setCurrentIndex(index);
}

bool FilePanel::chooseDrive(const QString &root)
{
    // The folder last shown on that drive, or its root when that folder has gone since.
    const QString target = m_lastFolderOfDrive.value(QDir::cleanPath(root), root);
    if (setFolder(target) || (target != root && setFolder(root)))
        return true;
    showDrive(m_folderPath.isEmpty() ? QDir::currentPath() : m_folderPath);
    return false;
}

void FilePanel::onDriveActivated(int index)
{
    chooseDrive(m_drvList->itemData(index).toString());
}

bool FilePanel::setFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString folder = cleanFolder(path);
    if (!QFileInfo(folder).isDir())
        return false;
    if (!listFiles(folder)) {
        // The file list could not follow: the folder list goes back to where the files are.
        if (!m_filePath.isEmpty() && m_folderPath != m_filePath) {
            m_folderPath = m_filePath;
            showFolders();
            showDrive(m_folderPath);
            emit folderChanged(m_folderPath);
        }
        return false;
    }
    m_folderPath = folder;
    showFolders();
    showDrive(folder);
    m_lastFolderOfDrive.insert(rootOf(folder), folder);
    emit folderChanged(m_folderPath);
    return true;
}

bool FilePanel::listFiles(const QString &path)
{
    QDir dir(path);
    if (!dir.exists() || !dir.isReadable())
        return false;
    dir.setNameFilters(patternList(m_pattern));
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QStringList names = dir.entryList();
    m_filePath = path;
    m_files->setStringList(names);
    watchFolder(path);
    return true;
}

// Folders and files made or deleted by other programs show up without a click.
void FilePanel::watchFolder(const QString &path)
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        m_changeSettle = new QTimer(this);
        m_changeSettle->setSingleShot(true);
        m_changeSettle->setInterval(150);
        connect(m_changeSettle, &QTimer::timeout, this, &FilePanel::refresh);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_changeSettle, qOverload<>(&QTimer::start));
    }
    const QString clean = cleanFolder(path);
    if (m_watcher->directories() == QStringList{clean})
        return;
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    m_watcher->addPath(clean);
}

void FilePanel::showFolders()
{
    m_dirList->clear();
    if (m_openIcon.isNull()) {
        m_openIcon = m_dirList->style()->standardIcon(QStyle::SP_DirOpenIcon);
        m_closedIcon = m_dirList->style()->standardIcon(QStyle::SP_DirClosedIcon);
    }
    const QIcon &open = m_openIcon;
    const QIcon &closed = m_closedIcon;

    QStringList chain;
    for (QDir dir(m_folderPath);; ) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString &folder : std::as_const(chain)) {
        const QString name = QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QFileInfo(folder).fileName();
        auto *item = new QListWidgetItem(open, name, m_dirList);
        item->setData(PathRole, folder);
        item->setData(DepthRole, depth++);
    }
    QListWidgetItem *current = m_dirList->item(m_dirList->count() - 1);
    QDir dir(m_folderPath);
    const QStringList children = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &child : children) {
        auto *item = new QListWidgetItem(closed, child, m_dirList);
        item->setData(PathRole, dir.absoluteFilePath(child));
        item->setData(DepthRole, depth);
    }
    m_dirList->setCurrentItem(current);
    m_dirList->scrollToItem(current);
}

void FilePanel::refresh()
{
    if (m_folderPath.isEmpty())
        return;
    QSet<QString> selected;
    for (const QModelIndex &index : m_fileList->selectionModel()->selectedIndexes())
        selected.insert(index.data().toString());
    const QString current = m_fileList->currentIndex().data().toString();
    const int scroll = m_fileList->verticalScrollBar()->value();
    if (!QFileInfo(m_folderPath).isDir() || !listFiles(m_folderPath))
        return;
    showFolders();
    // The same files stay selected, so a second run works on what the first did.
    const QStringList names = m_files->stringList();
    QItemSelection selection;
    for (int row = 0; row < names.size(); ++row) {
        if (selected.contains(names.at(row)))
            selection.select(m_files->index(row), m_files->index(row));
    }
    m_fileList->selectionModel()->select(selection, QItemSelectionModel::Select);
    if (const qsizetype row = names.indexOf(current); row >= 0)
        m_fileList->selectionModel()->setCurrentIndex(m_files->index(int(row)), QItemSelectionModel::NoUpdate);
    m_fileList->verticalScrollBar()->setValue(scroll);
}

void FilePanel::onFolderActivated(QListWidgetItem *item)
{
    if (item)
        setFolder(item->data(PathRole).toString());
}

QString FilePanel::patternText() const
{
    return m_cmbFileName->currentText();
}

void FilePanel::setPatternText(const QString &text)
{
    m_cmbFileName->setEditText(text);
}

void FilePanel::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    if (!m_filePath.isEmpty())
        listFiles(m_filePath);
}

void FilePanel::choosePattern(int index)
{
    if (index < 0 || index >= m_cmbFileName->count())
        return;
    m_cmbFileName->setCurrentIndex(index);
    setPattern(m_cmbFileName->itemText(index));
}

void FilePanel::onPatternActivated(int index)
{
    if (!m_choosingPattern)
        return;
    m_choosingPattern = false;
    setPattern(m_cmbFileName->itemText(index));
}

bool FilePanel::eventFilter(QObject *watched, QEvent *event)
{
    bool choosing = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        choosing = watched == m_cmbFileName->view()->viewport();
        break;
    case QEvent::Wheel:
        choosing = watched == m_cmbFileName || watched == m_cmbFileName->lineEdit();
        break;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Select:
            choosing = watched == m_cmbFileName->view();
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            choosing = watched == m_cmbFileName || watched == m_cmbFileName->lineEdit();
            break;
        default:
            break;
        }
        break;
    case QEvent::FocusOut:
        // Tab into the box selects the pattern and shows its end; leaving it shows its start
        // again (not when its own list opens).
        if (watched == m_cmbFileName->lineEdit() && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            m_cmbFileName->lineEdit()->setCursorPosition(0);
        break;
    default:
        break;
    }
    if (choosing) {
        // Only for the event at hand: the combo box activates within it or not at all.
        m_choosingPattern = true;
        QTimer::singleShot(0, this, [this] { m_choosingPattern = false; });
    }
    return QGroupBox::eventFilter(watched, event);
}

int FilePanel::entryCount() const
{
    return m_files->rowCount();
}

QString FilePanel::entryName(int index) const
{
    return m_files->index(index).data().toString();
}

bool FilePanel::isSelected(int index) const
{
    return m_fileList->selectionModel()->isSelected(m_files->index(index));
}

void FilePanel::selectAll()
{
    const int count = m_files->rowCount();
    if (count == 0)
        return;
    m_fileList->selectionModel()->select(QItemSelection(m_files->index(0), m_files->index(count - 1)),
                                         QItemSelectionModel::Select);
}

} // namespace sorvane
