#include <QtTest>
class TestTextFile : public QObject { Q_OBJECT private slots: void placeholder() {} };
QTEST_APPLESS_MAIN(TestTextFile)
#include "TestTextFile.moc"
