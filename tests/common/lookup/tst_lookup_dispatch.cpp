// The lookup dispatcher's kinds, the calendar's start day and the binding of
// a lookup query's markers.
#include "common/lookup/lookup_service.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QtTest>

using namespace qorv;

// Exercises the lookup code from its pure helpers up to a scripted dialog. Marker binding and the
// calendar's start day are checked by value alone, with the current day passed in so that results
// don't depend on the clock. The dispatcher is then driven with an unopened connection, and its
// outcome is read both from the returned result and from the shared HandOver.
class TstLookupDispatch : public QObject
{
    Q_OBJECT
private slots:
    void bindMarkers()
    {
        const BoundQuery q = bindLookupQuery("SELECT a FROM t WHERE b LIKE @ AND c = !# OR d LIKE @", " x'; -- ",
                                             " y ");
        // Both @ markers take the first text, trimmed and with % appended, while !# takes the
        // second, trimmed only. Values follow marker order, so the first text is listed twice, and
        // its quote stays out of the SQL.
        QCOMPARE(q.sql, QString("SELECT a FROM t WHERE b LIKE ? AND c = ? OR d LIKE ?"));
        QCOMPARE(q.params, QVariantList({"x'; --%", "y", "x'; --%"}));
    }

    void calendarStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("toCurrentMonth");
        QTest::addColumn<QDate>("start");
        QTest::newRow("date") << "2005-03-08" << false << QDate(2005, 3, 8);
        QTest::newRow("points") << "2005.3.8" << false << QDate(2005, 3, 8);
        QTest::newRow("no date") << "abc" << false << QDate(2024, 6, 10);
        QTest::newRow("moved to this month") << "2001-01-15" << true << QDate(2026, 2, 15);
        // Day 30 moved into February 2026 doesn't exist, so the fallback date passed by the test
        // is used.
        QTest::newRow("no such day this month") << "2001-01-30" << true << QDate(2024, 6, 10);
    }
    void calendarStart()
    {
        QFETCH(QString, text);
        QFETCH(bool, toCurrentMonth);
        QFETCH(QDate, start);
        QCOMPARE(calendarStartDate(text, QDate(2024, 6, 10), toCurrentMonth, QDate(2026, 2, 20)), start);
    }

    void kinds()
    {
        Connection none;
        HandOver ho;
        LookupContext ctx;
        ctx.loginDate = QDate(2024, 6, 10);
        LookupService lookups(none, ho, LookupProfile::forLibrary(Library::Rootvale), ctx);
        {
            TestDialogScript script;
            // The handler is registered before show() opens the form; it checks the start day and
            // presses the button.
            script.form<XT_calendar>([](XT_calendar &f) {
                QCOMPARE(f.MonthView1()->selectedDate(), QDate(2005, 3, 8));
                QTest::mousePress(f.QdCommand(), Qt::LeftButton);
            });
            const LookupResult r = lookups.show(1, "", "2005.3.8");
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(r.code, QString("2005-03-08"));
            QCOMPARE(ho.code, QString("2005-03-08"));
            QVERIFY(ho.name.isEmpty());
        }
        // Kind 2 opens the library's own window when it has one.
        QCOMPARE(lookups.show(2, "", "x").code, QString());
        // The callback leaves its HandOver untouched, so the name found there afterwards was
        // copied from the returned result.
        lookups.setOwnWindow([](const QString &seed, HandOver &) { return LookupResult{"WO-" + seed, "工单", {}, false}; });
        QCOMPARE(lookups.show(2, "", "7").code, QString("WO-7"));
        QCOMPARE(ho.name, QString("工单"));

        // Libraries without a calendar raise an error for kind 1.
        LookupService gate(none, ho, LookupProfile::forLibrary(Library::Gatevale), ctx);
        QVERIFY_THROWS_EXCEPTION(std::exception, gate.show(1, "", ""));
    }

    void helpKeyWithoutFile()
    {
        QVERIFY(!PressF1(QString()));
        QVERIFY(!PressF1("/no/such/help.chm"));
    }
};

QTEST_MAIN(TstLookupDispatch)
#include "tst_lookup_dispatch.moc"
