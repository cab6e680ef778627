#include <QtTest>
class TestProbe : public QObject { Q_OBJECT private slots: void placeholder() {} };
QTEST_APPLESS_MAIN(TestProbe)
#include "TestProbe.moc"
