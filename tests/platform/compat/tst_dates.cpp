#include <QtTest>

#include "platform/compat/dates.h"

using namespace qorv;

class TestDates : public QObject
{
    Q_OBJECT
private slots:
    void conversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("value");   // invalid: not a date
        const QDateTime march5(QDate(2024, 3, 5), QTime(0, 0));
        QTest::newRow("short date form") << "2024-03-05" << march5;
        QTest::newRow("unpadded") << "2024-3-5" << march5;
        QTest::newRow("slashes") << "2024/3/5" << march5;
        QTest::newRow("points") << "2024.3.5" << march5;
        QTest::newRow("chinese") << "2024年3月5日" << march5;
        QTest::newRow("blanks around") << " 2024-03-05 " << march5;
        QTest::newRow("two-digit year 20xx") << "24-3-5" << march5;
        QTest::newRow("two-digit year 19xx") << "99-3-5" << QDateTime(QDate(1999, 3, 5), QTime(0, 0));
        QTest::newRow("old year") << "1800-01-01" << QDateTime(QDate(1800, 1, 1), QTime(0, 0));
        QTest::newRow("with minutes") << "2024-03-05 14:07" << QDateTime(QDate(2024, 3, 5), QTime(14, 7));
        QTest::newRow("with seconds") << "2024-03-05 14:07:09" << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        QTest::newRow("database form with T and fraction")
            << "2024-03-05T14:07:09.25" << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250));
        QTest::newRow("time alone") << "8:30" << QDateTime(QDate(1899, 12, 30), QTime(8, 30));
        QTest::newRow("month and day in this year")
            << "3-5" << QDateTime(QDate(QDate::currentDate().year(), 3, 5), QTime(0, 0));
        QTest::newRow("leap day") << "2024-02-29" << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
        QTest::newRow("no leap day") << "2023-02-29" << QDateTime();
        QTest::newRow("day 30 of february") << "2024-02-30" << QDateTime();
        QTest::newRow("month 13") << "2024-13-01" << QDateTime();
        QTest::newRow("hour 25") << "2024-03-05 25:00" << QDateTime();
        QTest::newRow("trailing letters") << "2024-03-05x" << QDateTime();
        QTest::newRow("digits only") << "20240305" << QDateTime();
        QTest::newRow("decimal number") << "12.5" << QDateTime();
        QTest::newRow("word") << "abc" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void conversion()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, value);
        QCOMPARE(IsDate(text), value.isValid());
        const auto converted = CDate(text);
        QCOMPARE(converted.has_value(), value.isValid());
        if (converted)
            QCOMPARE(*converted, value);
        const auto date = parseDateText(text);
        QCOMPARE(date.has_value(), value.isValid());
        if (date)
            QCOMPARE(*date, value.date());
    }

    void texts()
    {
        QCOMPARE(dateText(QDate(2024, 3, 5)), QString("2024-03-05"));
        QCOMPARE(dateText(QDate(987, 1, 2)), QString("0987-01-02"));
        QCOMPARE(dateText(QDate()), QString());
        QCOMPARE(dateTimeText(QDateTime(QDate(2024, 3, 5), QTime(8, 5, 1))), QString("2024-03-05 08:05:01"));
        QCOMPARE(*parseDateText(dateText(QDate(2024, 12, 31))), QDate(2024, 12, 31));
    }

    void serials_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<QDateTime>("value");
        QTest::newRow("base day") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("noon") << 45296.5 << QDateTime(QDate(2024, 1, 5), QTime(12, 0));
        QTest::newRow("before the base, time counts forward") << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
    }
    void serials()
    {
        QFETCH(double, serial);
        QFETCH(QDateTime, value);
        QCOMPARE(fromDateSerial(serial), value);
        QCOMPARE(toDateSerial(value), serial);
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
