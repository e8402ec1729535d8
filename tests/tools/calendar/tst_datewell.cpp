// Datewell's window: the day line and paging by month.

#include "tools/calendar/datewell_window.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>

using qorv::DatewellWindow;

// Drives a fresh DatewellWindow per test, setting a date through goToDate or clicking buttons
// found by object name, then reads back the day line, calendar page and selected date.
class TstDatewell : public QObject
{
    Q_OBJECT

private slots:
    void dayLine_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("saturday") << QDate(2026, 2, 14) << QStringLiteral("2026年2月14日 星期六");
        // Qt numbers Sunday 7, not 0, so this row checks that end of the weekday names.
        QTest::newRow("sunday") << QDate(2024, 12, 29) << QStringLiteral("2024年12月29日 星期日");
        QTest::newRow("leap day") << QDate(2024, 2, 29) << QStringLiteral("2024年2月29日 星期四");
    }

    void dayLine()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        DatewellWindow w;
        w.goToDate(date);
        QCOMPARE(w.dayText(), text);
        // QCalendarWidget's page can differ from its selected date, so year and month are checked
        // separately.
        QCOMPARE(w.calendar()->yearShown(), date.year());
        QCOMPARE(w.calendar()->monthShown(), date.month());
    }

    // The month buttons keep the day where the new month has it.
    void paging()
    {
        DatewellWindow w;
        w.goToDate(QDate(2026, 1, 31));
        QTest::mouseClick(w.findChild<QPushButton*>("NextMonth"), Qt::LeftButton);
        QCOMPARE(w.selectedDate(), QDate(2026, 2, 28));
        QTest::mouseClick(w.findChild<QPushButton*>("PreviousMonth"), Qt::LeftButton);
        // The clamped day carries on: 31 January became 28 February, and going back gives 28, not
        // 31.
        QCOMPARE(w.selectedDate(), QDate(2026, 1, 28));
        QTest::mouseClick(w.findChild<QPushButton*>("Today"), Qt::LeftButton);
        QCOMPARE(w.selectedDate(), QDate::currentDate());
    }
};

QTEST_MAIN(TstDatewell)
#include "tst_datewell.moc"
