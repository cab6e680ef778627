/*
 * Checks that Result and Status keep success and failure apart, and that a failure hands back the
 * message it was built from.
 */
#include "core/Result.h"

#include <QtTest>

using namespace sorvane;

class TestResult : public QObject
{
    Q_OBJECT

private slots:
    void valueOrMessage();
    void failureWithoutWords();
};

void TestResult::valueOrMessage()
{
    const Result<int> value = 7;
    QVERIFY(value.ok());
    QCOMPARE(*value, 7);
    QVERIFY(value.error().isEmpty());

    // Unexpected converts to a Result of any type used here, and to Status as well.
    const Result<int> failure = Unexpected(QStringLiteral("書き込めません"));
    QVERIFY(failure.failed());
    QCOMPARE(failure.error(), QStringLiteral("書き込めません"));

    QVERIFY(Status().ok());
    const Status status = Unexpected(QStringLiteral("no room"));
    QVERIFY(status.failed());
    QCOMPARE(status.error(), QStringLiteral("no room"));
}

// A cause the system left empty must not read as success.
void TestResult::failureWithoutWords()
{
    // A test of error().isEmpty() would call these two successful, so the state must be held apart
    // from the text.
    QVERIFY(Status(Unexpected(QString())).failed());
    QVERIFY(Result<QString>(Unexpected(QString())).failed());
    // The reverse case: an empty string is a valid value.
    QVERIFY(Result<QString>(QString()).ok());
}

QTEST_APPLESS_MAIN(TestResult)
#include "TestResult.moc"
