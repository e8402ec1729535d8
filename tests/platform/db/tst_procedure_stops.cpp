// A procedure's stops, on the connection's engine: run from the client (both engines) and as
// the server function made from the same text (PostgreSQL). A stop ends the procedure answering
// 0 and runs none of the statements after it.
#include "platform/db/connection.h"
#include "platform/db/procedure_text.h"
#include "platform/db/transaction.h"
#include "scratch_db.h"

#include <QtTest>

using namespace qorv;

namespace {

// Marks the row `k` once (its v from 0 to 1), then notes the call in the log.
const char* const kOnce = R"(-- @procedure qt_mark_once
-- @parameter k integer
-- @statement mark stop unless written
UPDATE stops
SET v = 1
WHERE k = :k
AND v = 0;
-- @statement note count
INSERT INTO stops_log (k)
VALUES (:k);
)";

}   // namespace

class TstProcedureStops : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchServer> server;
    const QString db = QStringLiteral("ProcedureStops");
    ProcedureText once;

private slots:
    void initTestCase()
    {
        server = std::make_unique<test::ScratchServer>();
        server->createDatabase(db);
        Connection c = server->open(db);
        c.exec(QStringLiteral("CREATE TABLE stops (k INTEGER PRIMARY KEY, v INTEGER NOT NULL)"));
        c.exec(QStringLiteral("CREATE TABLE stops_log (k INTEGER NOT NULL)"));
        once = parseProcedureText(QStringLiteral("once"), QString::fromLatin1(kOnce));
        QCOMPARE(once.statements.first().role, ProcedureStatement::Role::StopUnlessWritten);
        if (c.isPostgres())
            c.exec(procedureFunction(once));
    }

    void stopUnlessWritten_data()
    {
        QTest::addColumn<int>("held");   // the row's v before, -1: no row
        QTest::addColumn<bool>("fromClient");
        QTest::addColumn<int>("answer");
        for (const bool client : {true, false}) {
            const QString by = client ? QStringLiteral("from the client") : QStringLiteral("by the server");
            QTest::newRow(qPrintable(QStringLiteral("a row written goes on, ") + by)) << 0 << client << 1;
            QTest::newRow(qPrintable(QStringLiteral("written before: stops, ") + by)) << 1 << client << 0;
            QTest::newRow(qPrintable(QStringLiteral("no row: stops, ") + by)) << -1 << client << 0;
        }
    }
    void stopUnlessWritten()
    {
        QFETCH(int, held);
        QFETCH(bool, fromClient);
        QFETCH(int, answer);
        Connection c = server->open(db);
        if (!fromClient && !c.isPostgres())
            QSKIP("the server's function: PostgreSQL");
        c.exec(QStringLiteral("DELETE FROM stops"));
        c.exec(QStringLiteral("DELETE FROM stops_log"));
        if (held >= 0)
            c.exec(QStringLiteral("INSERT INTO stops (k, v) VALUES (1, ?)"), {held});
        Transaction tx(c);
        const int got = fromClient ? runProcedureStatements(c, once, {{"k", 1}}) : runProcedure(c, once, {{"k", 1}});
        tx.commit();
        QCOMPARE(got, answer);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM stops_log")).toInt(), answer);
        if (held >= 0)
            QCOMPARE(c.scalar(QStringLiteral("SELECT v FROM stops")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TstProcedureStops)
#include "tst_procedure_stops.moc"
