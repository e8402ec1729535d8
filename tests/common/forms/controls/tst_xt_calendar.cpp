/*
 * Checks a calendar dialog that reads a start date from a text, opens on it and hands the picked
 * day back as text. The tests go from the parsing alone, through the dialog as it opens, to a
 * whole pick in which a script operates the dialog while the call is still running. Tables of rows
 * supply the input, and the build named in a row decides which options the dialog gets. One fixed
 * login date is passed in throughout as the fallback for a text without a usable date.
 */
#include <QtTest>

#include <QCalendarWidget>
#include <QTableView>
#include <QTimeEdit>

#include "common/forms/controls/xt_calendar.h"
#include "platform/dialogs/dialog_test.h"

using namespace qorv;

// QTest handles column values by their metatype, so the enum is declared as one for addColumn and
// QFETCH to carry it.
Q_DECLARE_METATYPE(qorv::CalendarBuild)

namespace {
// Lies years after the dates in the tables, so a result that fell back to it cannot be mistaken
// for one read from the text.
const QDate kLoginDate(2026, 12, 17);
}

class TestXtCalendar : public QObject
{
    Q_OBJECT
private slots:
    void startDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("iso date") << "2005-03-08" << QDate(2005, 3, 8);
        QTest::newRow("points read as slashes") << "2005.03.08" << QDate(2005, 3, 8);
        QTest::newRow("short points") << "2005.3.8" << QDate(2005, 3, 8);
        QTest::newRow("slashes") << "2005/3/8" << QDate(2005, 3, 8);
        QTest::newRow("date and time") << "2005-03-08 14:05" << QDate(2005, 3, 8);
        QTest::newRow("blanks around") << " 2005-03-08 " << QDate(2005, 3, 8);
        // From here to the 1700 row the login date is expected. 2005-02-30 has the right form but
        // names no day, and it must not roll over to 2 March.
        QTest::newRow("empty") << "" << kLoginDate;
        QTest::newRow("no date") << "abc" << kLoginDate;
        QTest::newRow("impossible day") << "2005-02-30" << kLoginDate;
        QTest::newRow("before the calendar's range") << "1700-01-01" << kLoginDate;
        // The lower bound is inclusive: this day comes back as itself, while the 1700 date above
        // is replaced by the login date, not raised to the bound.
        QTest::newRow("first day of the range") << "1753-01-01" << QDate(1753, 1, 1);
    }
    void startDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(XT_calendar::startDate(text, kLoginDate), expected);
    }

    // Every build opens on the month of the start date, also an old one: the
    // start date is not moved into the current month.
    void opensOnTheStartMonth_data()
    {
        QTest::addColumn<CalendarBuild>("build");
        QTest::newRow("production") << CalendarBuild::Production;
        QTest::newRow("warehouse") << CalendarBuild::Warehouse;
        QTest::newRow("business") << CalendarBuild::Business;
        QTest::newRow("finance") << CalendarBuild::Finance;
        QTest::newRow("purchasing") << CalendarBuild::Purchasing;
        QTest::newRow("base data") << CalendarBuild::BaseData;
        QTest::newRow("shell") << CalendarBuild::Shell;
    }
    void opensOnTheStartMonth()
    {
        QFETCH(CalendarBuild, build);
        XT_calendar dialog(QStringLiteral("2005.1.15"), kLoginDate, CalendarOptions::forBuild(build));
        QCOMPARE(dialog.MonthView1()->selectedDate(), QDate(2005, 1, 15));
        QCOMPARE(dialog.MonthView1()->yearShown(), 2005);
        QCOMPARE(dialog.MonthView1()->monthShown(), 1);
        // Only the production build has a time picker; for the other builds the accessor gives
        // null.
        QCOMPARE(dialog.DTPicker1() != nullptr, build == CalendarBuild::Production);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("日历"));
        // The dialog is laid out without overlaps: the buttons lie below the
        // month view and inside the dialog.
        for (QWidget* button : {static_cast<QWidget*>(dialog.QdCommand()), static_cast<QWidget*>(dialog.QxCommand())}) {
            QVERIFY(button->geometry().top() >= dialog.MonthView1()->geometry().bottom());
            QVERIFY(dialog.rect().contains(button->geometry()));
        }
    }

    // Picked through the dialog door as the forms do: the day chosen comes back.
    void pickReturnsTheDay_data()
    {
        QTest::addColumn<CalendarBuild>("build");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ok clicked") << CalendarBuild::Shell << "click" << QTime() << "2005-03-09";
        QTest::newRow("right button pressed on ok") << CalendarBuild::BaseData << "right" << QTime() << "2005-03-09";
        QTest::newRow("day double-clicked") << CalendarBuild::Warehouse << "double" << QTime() << "2005-03-09";
        QTest::newRow("time of day") << CalendarBuild::Production << "click" << QTime(14, 5) << "2005-03-09 14:05";
        // QTime(0, 0) is valid, so the picker really is set to midnight, unlike in the rows with
        // QTime(), and still no time part may follow the date.
        QTest::newRow("midnight gives the date alone")
            << CalendarBuild::Production << "click" << QTime(0, 0) << "2005-03-09";
        // Leaving without a choice gives an empty text, although the script has already moved the
        // selection to the 9th.
        QTest::newRow("cancel clicked") << CalendarBuild::Shell << "cancel" << QTime() << "";
        QTest::newRow("right button pressed on cancel") << CalendarBuild::Shell << "cancel-right" << QTime() << "";
        QTest::newRow("escape") << CalendarBuild::Production << "escape" << QTime() << "";
    }
    void pickReturnsTheDay()
    {
        QFETCH(CalendarBuild, build);
        QFETCH(QString, how);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        // The script has to be in place before pick is called, since pick returns only with the
        // result. Its lambda holds the fetched values by reference, and they outlive that call.
        TestDialogScript script;
        script.form<XT_calendar>([&](XT_calendar& d) {
            QCOMPARE(d.MonthView1()->selectedDate(), QDate(2005, 3, 8));
            // Moved on by one day, so that the 9th in the result can come only from the selection
            // and not from the text passed in.
            d.MonthView1()->setSelectedDate(QDate(2005, 3, 9));
            // An invalid time leaves the picker alone, which matters because it is null outside
            // the production build.
            if (time.isValid())
                d.DTPicker1()->setTime(time);
            // With the right button the press alone has to act, so those branches send no release.
            if (how == "click")
                QTest::mouseClick(d.QdCommand(), Qt::LeftButton);
            else if (how == "right")
                QTest::mousePress(d.QdCommand(), Qt::RightButton);
            else if (how == "cancel")
                QTest::mouseClick(d.QxCommand(), Qt::LeftButton);
            else if (how == "cancel-right")
                QTest::mousePress(d.QxCommand(), Qt::RightButton);
            else if (how == "escape")
                QTest::keyClick(&d, Qt::Key_Escape);
            else if (how == "double") {
                // The day cells belong to the table inside QCalendarWidget. visualRect gives
                // viewport coordinates, so the double click goes to the viewport, on the current
                // cell, which is the day selected above.
                auto* table = d.MonthView1()->findChild<QTableView*>();
                const QRect cell = table->visualRect(table->currentIndex());
                QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
            }
        });
        const QString chosen =
            XT_calendar::pick(nullptr, QStringLiteral("2005-03-08"), kLoginDate, CalendarOptions::forBuild(build));
        QCOMPARE(chosen, expected);
        // A failing QCOMPARE in the lambda leaves only the lambda, so the script's own outcome is
        // checked here as well.
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    void escapeIgnoredWhereTheBuildHasNone()
    {
        XT_calendar dialog(QString(), kLoginDate, CalendarOptions::forBuild(CalendarBuild::Warehouse));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // In the production build the same key ends the pick with an empty text; here the dialog
        // stays open and its selection stays put.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.MonthView1()->selectedDate(), kLoginDate);
        QCOMPARE(dialog.QdCommand()->text(), QStringLiteral("确定(&O)"));
        // The caption is the same but the mnemonic differs by build: O for the warehouse, s for
        // base data.
        QCOMPARE(
            XT_calendar(QString(), kLoginDate, CalendarOptions::forBuild(CalendarBuild::BaseData)).QdCommand()->text(),
            QStringLiteral("确定(&s)"));
    }
};

QTEST_MAIN(TestXtCalendar)
#include "tst_xt_calendar.moc"
