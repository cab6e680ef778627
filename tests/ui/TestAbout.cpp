/*
 * Checks the about dialog as it is built, mostly without showing it: its texts, its fixed size,
 * the place of its controls, closing by keyboard and the optional label with the settings path.
 * Each test makes its own dialog, so no state passes between them and their order does not matter.
 * Controls are found by object name, which makes those names part of what the tests fix.
 */
#include "common/IndexedChild.h"
#include "ui/AboutDialog.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace sorvane;

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void contents();
    void nothingClippedOrOutside();
    void okCloses();
    void settingsFileShown();
};

void TestAbout::contents()
{
    AboutDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("FrmAbout"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sorvane について"));
    auto *name = indexedChild<QLabel>(&dialog, QStringLiteral("LblAbout(0)"));
    auto *version = indexedChild<QLabel>(&dialog, QStringLiteral("LblAbout(1)"));
    auto *image = dialog.findChild<QLabel *>(QStringLiteral("Image1"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("CmdOK"));
    QVERIFY(name && version && image && ok);
    QCOMPARE(name->text(), QStringLiteral("Sorvane"));
    QCOMPARE(name->font().family(), QStringLiteral("Arial"));
    QCOMPARE(name->font().pointSizeF(), 12.0);
    QCOMPARE(version->text(), QStringLiteral("Ver. 1.10"));
    QCOMPARE(image->pixmap().size(), QSize(32, 32));
    QVERIFY(!programIcon().isNull());
    QVERIFY(ok->isDefault());
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
}

void TestAbout::nothingClippedOrOutside()
{
    AboutDialog dialog;
    // The search also finds hidden children, so the settings label has to fit even when no path
    // was given. geometry() is relative to the parent widget, which suits this comparison for
    // direct children of the dialog.
    for (QWidget *child : dialog.findChildren<QWidget *>()) {
        QVERIFY2(dialog.rect().contains(child->geometry()), qPrintable(child->objectName()));
        QVERIFY2(child->width() >= child->sizeHint().width(), qPrintable(child->objectName()));
    }
}

void TestAbout::okCloses()
{
    AboutDialog dialog;
    dialog.show();
    // The key goes to the dialog and not to the button, so this passes through QDialog's handling
    // of Return, which clicks the default button.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestAbout::settingsFileShown()
{
    // The long folder name with wide characters makes the label need much room, which puts the fit
    // checks below to the test.
    const QString path = u"/home/someone/.config/sorvane/とても長いフォルダの名前/Sorvane.ini"_qs;
    AboutDialog dialog(nullptr, path);
    auto *settings = dialog.findChild<QLabel *>(QStringLiteral("LblSettingsFile"));
    QVERIFY(settings);
    QCOMPARE(settings->text(), u"設定ファイル:\n"_qs + path);
    // isHidden() tells whether the label itself was hidden. isVisible() would be false here in any
    // case, as the dialog is not shown.
    QVERIFY(!settings->isHidden());
    QVERIFY(dialog.rect().contains(settings->geometry()));
    QVERIFY(settings->width() >= settings->sizeHint().width());
    const auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("CmdOK"));
    QVERIFY(!settings->geometry().intersects(ok->geometry()));

    AboutDialog none;
    QVERIFY(none.findChild<QLabel *>(QStringLiteral("LblSettingsFile"))->isHidden());
}

QTEST_MAIN(TestAbout)
#include "TestAbout.moc"
