// The date cells of the lists: the same text for a value whichever engine stored it.
#include "common/forms/list/date_cell.h"
#include "platform/db/record_set.h"

#include <QtTest>

using namespace qorv;

// Feeds listDateText one stored value at a time through a one-row RecordSet, with text_data()
// supplying strings, QDateTime values and a NULL that text() checks against the expected display
// text.
class TestDateCell : public QObject
{
    Q_OBJECT

private slots:
    void text_data()
    {
        // Names and types here must match the QFETCH calls in text(), or the test fails at run
        // time.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("SQLite day") << QVariant(QStringLiteral("2025-03-01 00:00:00")) << QStringLiteral("2025-03-01");
        QTest::newRow("SQLite day and time")
            << QVariant(QStringLiteral("2025-03-01 08:30:05")) << QStringLiteral("2025-03-01 08:30:05");
        QTest::newRow("SQLite day without time")
            << QVariant(QStringLiteral("2025-03-01")) << QStringLiteral("2025-03-01");
        QTest::newRow("SQLite day, blanks around")
            << QVariant(QStringLiteral(" 2025-03-01 00:00:00 ")) << QStringLiteral("2025-03-01");
        // February has no 30th, so the midnight ending stays: only a real date is shortened.
        QTest::newRow("no such day") << QVariant(QStringLiteral("2025-02-30 00:00:00"))
                                     << QStringLiteral("2025-02-30 00:00:00");
        // Text that is no date still loses its outer blanks.
        QTest::newRow("no date at all") << QVariant(QStringLiteral(" 下周一 ")) << QStringLiteral("下周一");
        QTest::newRow("PostgreSQL day") << QVariant(QDateTime(QDate(2025, 3, 1), QTime(0, 0)))
                                        << QStringLiteral("2025-03-01");
        QTest::newRow("PostgreSQL day and time")
            << QVariant(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))) << QStringLiteral("2025-12-31 23:59:59");
        QTest::newRow("PostgreSQL single digits")
            << QVariant(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5))) << QStringLiteral("2025-01-02 03:04:05");
        // Year 999 is padded to four digits, giving 0999.
        QTest::newRow("PostgreSQL year of three digits")
            << QVariant(QDateTime(QDate(999, 1, 2), QTime(0, 0))) << QStringLiteral("0999-01-02");
        // QCOMPARE treats null and empty QStrings as equal, so either result passes.
        QTest::newRow("NULL") << QVariant() << QString();
    }
    void text()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        const RecordSet rs(QStringList {QStringLiteral("kdrq")}, {QVector<QVariant> {stored}});
        QCOMPARE(listDateText(rs.first(), "kdrq"), shown);
    }
};

// Runs under QCoreApplication, so no display is needed and widgets cannot be created here.
QTEST_GUILESS_MAIN(TestDateCell)
#include "tst_date_cell.moc"
