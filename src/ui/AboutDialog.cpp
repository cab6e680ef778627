#include "AboutDialog.h"
#include "core/Translate.h"

#include "DialogGeometry.h"
#include "OptionBinding.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

// The icons live in a static library: nothing would pull them into the program otherwise.
static void initIconResources()
{
    Q_INIT_RESOURCE(sorvane_icons);
}

namespace sorvane {

QIcon programIcon()
{
    initIconResources();
    QIcon icon;
    for (int size : {32, 48, 256})
        icon.addFile(QStringLiteral(":/sorvane/sorvane-%1.png").arg(size), QSize(size, size));
    return icon;
}

namespace {

// A label sized to its text, centred on the middle of the box the layout gives it; a wider
// font than the layout was made for grows it evenly on both sides instead of clipping it.
void placeCentred(QWidget *widget, const QRect &box)
{
    widget->adjustSize();
    const QSize size = widget->size().expandedTo(QSize(0, box.height()));
    widget->setGeometry(QRect(QPoint(box.center().x() - size.width() / 2, box.top()), size));
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent, const QString &settingsPath)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(translate("AboutDialog", "Sorvane について"));
    setWindowIcon(programIcon());
    const auto tw = [this](int twips) { return twipsToPixels(twips, this); };
    const auto box = [&](int left, int top, int width, int height) {
        return QRect(tw(left), tw(top), tw(width), tw(height));
    };

    auto *name = new QLabel(QStringLiteral("Sorvane"), this);
    name->setObjectName(QStringLiteral("LblAbout"));
    name->setProperty(GroupIndexProperty, 0);
    name->setAlignment(Qt::AlignCenter);
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPointSizeF(12);
    name->setFont(nameFont);
    placeCentred(name, box(720, 180, 1812, 276));

    auto *version = new QLabel(QStringLiteral("Ver. 1.10"), this);
    version->setObjectName(QStringLiteral("LblAbout"));
    version->setProperty(GroupIndexProperty, 1);
    version->setAlignment(Qt::AlignCenter);
    placeCentred(version, box(1320, 600, 756, 180));

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(programIcon().pixmap(32, 32));
    image->setGeometry(tw(1440), tw(900), 32, 32);

    // Beside the program or in the user's configuration folder: an installed copy keeps it apart.
    auto *settings = new QLabel(this);
    settings->setObjectName(QStringLiteral("LblSettingsFile"));
    settings->setTextFormat(Qt::PlainText);
    settings->setTextInteractionFlags(Qt::TextSelectableByMouse);
    settings->setText(translate("AboutDialog", "設定ファイル:\n%1").arg(settingsPath));
    settings->setVisible(!settingsPath.isEmpty());
    settings->move(tw(240), tw(1380));
    settings->adjustSize();

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    const QRect okBox = box(240, 2040, 1212, 372);
    ok->setGeometry(QRect(okBox.topLeft(), okBox.size().expandedTo(ok->sizeHint())));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    QRect used = box(0, 0, 3312, 2556);
    for (const QWidget *child : std::initializer_list<const QWidget *>{name, version, settings, ok})
        used = used.united(child->geometry().adjusted(0, 0, tw(120), tw(120)));
    setFixedSize(std::max(used.width(), tw(3312)), std::max(used.height(), tw(2556)));
    centreOnScreen(this);
}

} // namespace sorvane
