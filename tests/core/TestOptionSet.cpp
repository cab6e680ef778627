#include <QtTest>
class TestOptionSet : public QObject { Q_OBJECT private slots: void placeholder() {} };
QTEST_APPLESS_MAIN(TestOptionSet)
#include "TestOptionSet.moc"
