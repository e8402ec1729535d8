// The steps of the keys first, previous, next and last through a list of
// records: the position reached and whether the step moved at all.

#include "common/forms/masterdata/record_steps.h"

#include <QTest>

using namespace qorv;

// Each data row gives a key name, the current index, the record count and the expected result.
// steps() first turns the name into a key and then makes the step.
class TstRecordSteps : public QObject
{
    Q_OBJECT

private slots:
    void steps_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("moved");
        QTest::newRow("first") << "first" << 2 << 4 << 0 << true;
        // The first key counts as a move even when the index is already 0, unlike prev at 0 and
        // next at 3.
        QTest::newRow("first on the first") << "first" << 0 << 4 << 0 << true;
        QTest::newRow("last") << "last" << 1 << 4 << 3 << true;
        QTest::newRow("previous") << "prev" << 2 << 4 << 1 << true;
        QTest::newRow("previous on the first") << "prev" << 0 << 4 << 0 << false;
        // Index 4 of 4 is one past the end: prev lands on the last record, 3, and next also ends
        // at 3 but reports no move.
        QTest::newRow("previous from beyond the list") << "prev" << 4 << 4 << 3 << true;
        QTest::newRow("next") << "next" << 2 << 4 << 3 << true;
        QTest::newRow("next on the last") << "next" << 3 << 4 << 3 << false;
        QTest::newRow("next from beyond the list") << "next" << 4 << 4 << 3 << false;
        // From -2 the step goes straight to 0, not to -1.
        QTest::newRow("next from before the list") << "next" << -2 << 4 << 0 << true;
        QTest::newRow("no records") << "next" << 0 << 0 << -1 << false;
        QTest::newRow("first of no records") << "first" << 0 << 0 << -1 << false;
    }
    void steps()
    {
        QFETCH(QString, key);
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(int, position);
        QFETCH(bool, moved);
        const std::optional<RecordStepKey> k = recordStepKey(key);
        // QVERIFY leaves the test when the name is unknown, so the optional is not dereferenced
        // empty.
        QVERIFY(k);
        const RecordStep s = stepRecord(*k, current, count);
        QCOMPARE(s.position, position);
        QCOMPARE(s.moved, moved);
    }

    void otherNamesAreNoSteps()
    {
        for (const char* name : {"", "sx", "First", "previous"})
            QVERIFY(!recordStepKey(QString::fromLatin1(name)));
    }
};

QTEST_APPLESS_MAIN(TstRecordSteps)
#include "tst_record_steps.moc"
