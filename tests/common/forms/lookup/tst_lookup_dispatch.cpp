// The lookup dispatcher's kinds, the calendar's start month and the binding of
// a lookup query's markers.
#include "common/forms/lookup/lookup_service.h"
#include "common/documents/lookup/lookup_queries.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QtTest>

using namespace qorv;

// Tests the parts of the lookup service that need no account set. Marker binding is checked on
// plain strings, and the dispatcher gets a connection that is never opened, so the kinds used here
// must get by without a query.
class TstLookupDispatch : public QObject
{
    Q_OBJECT
private slots:
    // "@" takes the seed as a prefix pattern, the condition marker the
    // condition; the general lookup's marker is "!#", the fixed-order
    // lookup's a bare "#".
    void bindMarkers_data()
    {
        // "stored" and "marker" go into the call; "sql" and "params" are what is expected back.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        // Each marker becomes one "?" and adds one value, in the order of the text: seed,
        // condition, seed. The "@" used twice is therefore bound twice. The seed is trimmed and
        // gets its "%" after that, so " x'; -- " becomes "x'; --%".
        QTest::newRow("general") << "SELECT a FROM t WHERE b LIKE @ AND c = !# OR d LIKE @"
                                 << "!#"
                                 << "SELECT a FROM t WHERE b LIKE ? AND c = ? OR d LIKE ?"
                                 << QVariantList({"x'; --%", "y", "x'; --%"});
        QTest::newRow("fixed order") << "SELECT a FROM t WHERE b LIKE @ AND c = # OR e = #"
                                     << "#"
                                     << "SELECT a FROM t WHERE b LIKE ? AND c = ? OR e = ?"
                                     << QVariantList({"x'; --%", "y", "y"});
        QTest::newRow("fixed order, no markers") << "SELECT a FROM t"
                                                 << "#"
                                                 << "SELECT a FROM t" << QVariantList();
        // Only the marker that is passed in gets replaced. A "#" without the "!" stays in the text
        // and adds no value, so the number of values still matches the number of "?".
        QTest::newRow("general leaves a bare #") << "SELECT a FROM t WHERE c = #"
                                                 << "!#"
                                                 << "SELECT a FROM t WHERE c = #" << QVariantList();
    }
    void bindMarkers()
    {
        // Seed and condition are the same for each row; only the stored text and the marker vary.
        QFETCH(QString, stored);
        QFETCH(QString, marker);
        const BoundQuery q = bindLookupQuery(stored, " x'; -- ", " y ", marker);
        QTEST(q.sql, "sql");
        QTEST(q.params, "params");
    }

    // "$" stands for the operator code, bound as a text value wherever it stands; a lookup
    // handed no operator leaves it as written.
    void bindOperator_data()
    {
        QTest::addColumn<bool>("withOperator");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        // The operator code stands first and last in the query, so it is first and last among the
        // values too. It is trimmed at the ends, and its quotes and OR remain part of a single
        // text value.
        QTest::newRow("operator bound") << true << "SELECT a FROM t WHERE o = ? AND b LIKE ? AND c = ? OR p = ?"
                                        << QVariantList({"0'9 OR '1'='1", "x%", "y", "0'9 OR '1'='1"});
        QTest::newRow("no operator") << false << "SELECT a FROM t WHERE o = $ AND b LIKE ? AND c = ? OR p = $"
                                     << QVariantList({"x%", "y"});
    }
    void bindOperator()
    {
        QFETCH(bool, withOperator);
        const QString stored = QStringLiteral("SELECT a FROM t WHERE o = $ AND b LIKE @ AND c = !# OR p = $");
        // An empty optional means that no operator was handed over; "$" is then ordinary text of
        // the query.
        const std::optional<QString> op =
            withOperator ? std::optional<QString>(QStringLiteral(" 0'9 OR '1'='1 ")) : std::nullopt;
        const BoundQuery q =
            bindLookupQuery(stored, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("!#"), op);
        QTEST(q.sql, "sql");
        QTEST(q.params, "params");
    }

    // Every library's calendar opens on the month of the start text's date,
    // never on the computer's current month.
    void calendarStart_data()
    {
        // The library travels as an int, a type that Qt Test can store without further
        // registration, and is cast back in the test.
        QTest::addColumn<int>("library");
        QTest::newRow("base data") << int(Library::Rootvale);
        QTest::newRow("business") << int(Library::Ordervale);
        QTest::newRow("warehouse") << int(Library::Stockvale);
        QTest::newRow("production") << int(Library::Millvale);
        QTest::newRow("finance") << int(Library::Ledgervale);
        QTest::newRow("purchasing") << int(Library::Buyvale);
    }
    void calendarStart()
    {
        QFETCH(int, library);
        Connection none;
        HandOver ho;
        LookupContext ctx;
        // The login date lies in another month and year than the start text, so a calendar that
        // opened on the login date would fail here as well.
        ctx.loginDate = QDate(2024, 6, 10);
        LookupService lookups(none, ho, LookupProfile::forLibrary(static_cast<Library>(library)), ctx);
        TestDialogScript script;
        script.form<XT_calendar>([](XT_calendar& f) {
            QCOMPARE(f.MonthView1()->selectedDate(), QDate(2005, 3, 8));
            // The page shown is checked apart from the selected date, because a calendar widget
            // can have a date selected while it displays another month.
            QCOMPARE(f.MonthView1()->monthShown(), 3);
            QCOMPARE(f.MonthView1()->yearShown(), 2005);
            f.reject();
        });
        // Day and month have no leading zeros and are separated by dots; the text is still read as
        // 8 March 2005.
        lookups.show(1, "", "2005.3.8");
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // Goes through the kinds of show() on one service: 1 is the calendar, 2 a window supplied by
    // the library. The results are checked in the shared HandOver too, since callers can read them
    // there.
    void kinds()
    {
        Connection none;
        HandOver ho;
        LookupContext ctx;
        ctx.loginDate = QDate(2024, 6, 10);
        LookupService lookups(none, ho, LookupProfile::forLibrary(Library::Rootvale), ctx);
        {
            TestDialogScript script;
            script.form<XT_calendar>([](XT_calendar& f) {
                QCOMPARE(f.MonthView1()->selectedDate(), QDate(2005, 3, 8));
                // Pressing the button is enough to choose the date; no release is sent.
                QTest::mousePress(f.QdCommand(), Qt::LeftButton);
            });
            const LookupResult r = lookups.show(1, "", "2005.3.8");
            QVERIFY2(script.finished(), qPrintable(script.report()));
            // The date comes back with dashes and leading zeros, whatever the form of the start
            // text, and a date has no name to go with it.
            QCOMPARE(r.code, QString("2005-03-08"));
            QCOMPARE(ho.code, QString("2005-03-08"));
            QVERIFY(ho.name.isEmpty());
        }
        // Kind 2 opens the library's own window when it has one.
        QCOMPARE(lookups.show(2, "", "x").code, QString());
        lookups.setOwnWindow([](const QString& seed, HandOver&) {
            return LookupResult {"WO-" + seed, "工单", {}, false};
        });
        QCOMPARE(lookups.show(2, "", "7").code, QString("WO-7"));
        // The callback ignores its HandOver, so the name can have come there only from the service
        // copying the returned result.
        QCOMPARE(ho.name, QString("工单"));

        // Libraries without a calendar raise an error for kind 1.
        LookupService gate(none, ho, LookupProfile::forLibrary(Library::Gatevale), ctx);
        QVERIFY_THROWS_EXCEPTION(std::exception, gate.show(1, "", ""));
    }

    void helpKeyWithoutFile()
    {
        // With no path or with a file that does not exist, the help call returns false and the
        // caller can go on.
        QVERIFY(!PressF1(QString()));
        QVERIFY(!PressF1("/no/such/help.chm"));
    }
};

QTEST_MAIN(TstLookupDispatch)
#include "tst_lookup_dispatch.moc"
