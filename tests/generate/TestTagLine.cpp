#include <QtTest>
class TestTagLine : public QObject { Q_OBJECT private slots: void placeholder() {} };
QTEST_APPLESS_MAIN(TestTagLine)
#include "TestTagLine.moc"
