#include "core/Paths.h"

#include <QtTest>

using namespace sorvane;

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void joinPath_data();
    void joinPath();
    void splitPath_data();
    void splitPath();
    void networkPath_data();
    void networkPath();
};

void TestPaths::joinPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/a.gif");
    QTest::newRow("folder") << QStringLiteral("/img") << QStringLiteral("/img/a.gif");
    QTest::newRow("folder with separator") << QStringLiteral("/img/") << QStringLiteral("/img/a.gif");
    QTest::newRow("empty folder") << QString() << QStringLiteral("/a.gif");
}

void TestPaths::joinPath()
{
    QFETCH(QString, folder);
    QTEST(JoinPath(QStringLiteral("a.gif"), folder), "path");
}

void TestPaths::splitPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("bare name") << QStringLiteral("a.gif") << QStringLiteral(".") << QStringLiteral("a.gif");
    QTest::newRow("at the root") << QStringLiteral("/a.gif") << QStringLiteral("/") << QStringLiteral("a.gif");
    QTest::newRow("relative folder") << QStringLiteral("img/a.gif") << QStringLiteral("img") << QStringLiteral("a.gif");
    QTest::newRow("absolute folder") << QStringLiteral("/srv/img/a.gif") << QStringLiteral("/srv/img")
                                     << QStringLiteral("a.gif");
}

void TestPaths::splitPath()
{
    QFETCH(QString, path);
    const auto [folder, name] = sorvane::splitPath(path);
    QTEST(folder, "folder");
    QTEST(name, "name");
}

void TestPaths::networkPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("network");
    QTest::newRow("share, backslashes") << QStringLiteral("\\\\server\\share") << true;
    QTest::newRow("share, slashes") << QStringLiteral("//server/share") << true;
    QTest::newRow("mixed separators") << QStringLiteral("/\\server") << true;
    QTest::newRow("absolute path") << QStringLiteral("/srv/www") << false;
    QTest::newRow("one separator") << QStringLiteral("/") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestPaths::networkPath()
{
    QFETCH(QString, path);
    QTEST(isNetworkPath(path), "network");
}

QTEST_APPLESS_MAIN(TestPaths)
#include "TestPaths.moc"
