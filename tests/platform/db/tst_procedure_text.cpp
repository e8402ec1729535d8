// A procedure written once as statement texts: a file that does not follow its form fails at
// once, a ":name" is a value only outside quotes and casts, and on PostgreSQL the function made
// from the text answers, refuses and writes exactly as the client running the same statements;
// a stop ends a procedure and runs nothing after it; a call runs another procedure's.
#include "platform/db/engine_sql.h"
#include "platform/db/procedure_text.h"
#include "platform/db/transaction.h"
#include "tests/platform/db/scratch_db.h"

#include <QtTest>

#include <stdexcept>

using namespace qorv;

namespace {

// Every role and condition of the form, on a table of positions: the document's quantity is
// added to its position, refused where it holds a negative line, stopped where it has none.
const QString procedureFile = QStringLiteral(R"(-- a test procedure
-- @procedure xt_test_add
-- @parameter doc bigint
-- @parameter twice boolean
-- @variable code text
-- @variable total double precision

-- @statement header read code else missing
SELECT code
FROM t_doc
WHERE id = :doc;

-- @statement lines stop unless rows
SELECT 1
FROM t_line
WHERE doc = :doc;

-- @statement negative refuse negative
SELECT line AS line, quan AS quan, 'it''s :doc' AS said
FROM t_line
WHERE doc = :doc
AND quan < 0
ORDER BY line
LIMIT 1;

-- The engines spell the sum apart (a cast only PostgreSQL's text holds).
-- @statement sum postgresql read total
SELECT SUM(quan)::double precision
FROM t_line
WHERE doc = :doc;

-- @statement sum sqlite read total
SELECT SUM(quan)
FROM t_line
WHERE doc = :doc;

-- @statement add count
UPDATE t_stock
SET held = held + :total
WHERE code = :code;

-- @statement new count unless counted
INSERT INTO t_stock (code, held)
VALUES (:code, :total);

-- @statement again step when twice
UPDATE t_stock
SET held = held + :total
WHERE code = :code;

-- A check only the server's function makes: its caller hands no document 99.
-- @statement only function refuse forbidden
SELECT 1
WHERE :doc = 99;
)");

// A procedure of rows: the positions at or above a level, once the document is there; none where
// it is not (a stop of a procedure of rows answers no row).
const char* const kHeld = R"(-- @procedure qt_held
-- @parameter doc bigint
-- @parameter least double precision
-- @column code text
-- @column held double precision
-- @statement there stop unless rows
SELECT 1
FROM t_doc
WHERE id = :doc;
-- @statement positions rows
SELECT CAST(code AS text) AS code, held
FROM t_stock
WHERE held >= :least
ORDER BY code;
)";

// A stop where a write wrote no row: marks the row `k` once (its v from 0 to 1), then notes the
// call in the log; a stop ends the procedure answering 0 and runs none of the statements after it.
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

// A call of the procedure above, and a read of a write's RETURNING: the callee's answer added to
// the caller's, a stop ending only the callee, then the row the bump wrote noted in the log.
const char* const kCaller = R"(-- @procedure qt_call_once
-- @parameter k integer
-- @variable n integer
-- @statement mark call once
:k;
-- @statement bump read n
UPDATE stops
SET v = v + 10
WHERE k = :k
RETURNING v;
-- @statement note count
INSERT INTO stops_log (k)
VALUES (:n);
)";

// The rows a write wrote, put into a value: the rows of `stops` up to k marked, their number
// noted in the log.
const char* const kWritten = R"(-- @procedure qt_written
-- @parameter k integer
-- @variable n integer
-- @statement mark written n
UPDATE stops
SET v = v + 1
WHERE k <= :k;
-- @statement note count
INSERT INTO stops_log (k)
VALUES (:n);
)";

// Two conditions on one statement: it runs only where `a` holds and `b` does not (Null holds
// no more than 0).
const char* const kBoth = R"(-- @procedure qt_both
-- @parameter a integer
-- @parameter b integer
-- @statement note count when a unless b
INSERT INTO stops_log (k)
VALUES (1);
)";

}   // namespace

class TstProcedureText : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchServer> server_;
    QString db_ = QStringLiteral("proc");
    ProcedureText once_;
    ProcedureText caller_;

    void fill(Connection& c)
    {
        for (const char* t : {"t_doc", "t_line", "t_stock"})
            c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        c.exec(QStringLiteral("INSERT INTO t_doc (id, code) VALUES (1, 'A'), (2, 'B'), (3, 'C'), (4, 'D'), (99, 'E')"));
        c.exec(QStringLiteral("INSERT INTO t_line (doc, line, quan) VALUES (1, 1, 2), (1, 2, 3), (2, 1, 5), "
                              "(3, 1, 1), (3, 2, -4), (3, 3, -1), (99, 1, 1)"));
        c.exec(QStringLiteral("INSERT INTO t_stock (code, held) VALUES ('A', 10)"));
    }

    QString stock(Connection& c)
    {
        QStringList rows;
        for (const Row& r : c.query(QStringLiteral("SELECT code, held FROM t_stock ORDER BY code")))
            rows << r.string(0) + QLatin1Char('=') + QString::number(r.toDouble(1));
        return rows.join(QLatin1Char(' '));
    }

    // The answer or the refusal of one run, and the positions afterwards (the run's
    // transaction rolled back where it was refused).
    QString outcome(Connection& c, const ProcedureText& p, qint64 doc, bool twice, bool asFunction)
    {
        QString said;
        try {
            Transaction tx(c);
            const int n = asFunction ? runProcedure(c, p, {{"doc", doc}, {"twice", twice}})
                                     : runProcedureStatements(c, p, {{"doc", doc}, {"twice", twice}});
            tx.commit();
            said = QString::number(n);
        } catch (const ProcedureRefusal& r) {
            said = r.refusal() + QLatin1Char(' ') + r.value(QStringLiteral("line")).toString() + QLatin1Char(' ')
                + r.value(QStringLiteral("QUAN")).toString() + QLatin1Char(' ')
                + r.value(QStringLiteral("said")).toString();
        }
        return said.trimmed() + QStringLiteral(" | ") + stock(c);
    }

private slots:
    void initTestCase()
    {
        server_ = std::make_unique<test::ScratchServer>();
        server_->createDatabase(db_);
        Connection c = server_->open(db_);
        c.exec(QStringLiteral("CREATE TABLE t_doc (id BIGINT PRIMARY KEY, code VARCHAR(20))"));
        c.exec(QStringLiteral("CREATE TABLE t_line (doc BIGINT, line INT, quan DOUBLE PRECISION)"));
        c.exec(QStringLiteral("CREATE TABLE t_stock (code VARCHAR(20) PRIMARY KEY, held DOUBLE PRECISION)"));
        c.exec(QStringLiteral("CREATE TABLE stops (k INTEGER PRIMARY KEY, v INTEGER NOT NULL)"));
        c.exec(QStringLiteral("CREATE TABLE stops_log (k INTEGER NOT NULL)"));
        once_ = parseProcedureText(QStringLiteral("once"), QString::fromLatin1(kOnce));
        QCOMPARE(once_.statements.first().role, ProcedureStatement::Role::StopUnlessWritten);
        caller_ = parseProcedureText(QStringLiteral("caller"), QString::fromLatin1(kCaller),
                                     [this](const QString& file) -> const ProcedureText& {
                                         if (file != QLatin1String("once"))
                                             throw std::logic_error("no such procedure");
                                         return once_;
                                     });
        if (isServerEngine(c.engine())) {
            c.exec(procedureFunction(once_));
            c.exec(procedureFunction(caller_));
        }
    }
    void cleanupTestCase() { server_.reset(); }

    void formRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("text");
        const QString head = QStringLiteral("-- @procedure xt_p\n-- @parameter a bigint\n");
        QTest::newRow("no procedure") << QStringLiteral("-- @statement s step\nSELECT 1;");
        QTest::newRow("unknown marker") << head + QStringLiteral("-- @statment s step\nSELECT 1;");
        QTest::newRow("no role") << head + QStringLiteral("-- @statement s\nSELECT 1;");
        QTest::newRow("unknown role") << head + QStringLiteral("-- @statement s run\nSELECT 1;");
        QTest::newRow("undeclared name") << head + QStringLiteral("-- @statement s step\nSELECT :b;");
        QTest::newRow("undeclared condition") << head + QStringLiteral("-- @statement s step when b\nSELECT 1;");
        QTest::newRow("undeclared second condition")
            << head + QStringLiteral("-- @statement s step when a unless b\nSELECT 1;");
        QTest::newRow("read into nothing") << head + QStringLiteral("-- @statement s read\nSELECT 1;");
        QTest::newRow("written into nothing")
            << head + QStringLiteral("-- @statement s written when a\nUPDATE t SET v = 1;");
        QTest::newRow("written into an undeclared value")
            << head + QStringLiteral("-- @statement s written b\nUPDATE t SET v = 1;");
        QTest::newRow("words left over") << head + QStringLiteral("-- @statement s step when a now\nSELECT 1;");
        QTest::newRow("empty statement") << head + QStringLiteral("-- @statement s step\n;");
        QTest::newRow("text outside a statement") << head + QStringLiteral("SELECT 1;");
        QTest::newRow("rows without a column") << head + QStringLiteral("-- @statement s rows\nSELECT 1;");
        QTest::newRow("a column without rows")
            << head + QStringLiteral("-- @column c text\n-- @statement s step\nSELECT 1;");
        QTest::newRow("a call of nothing") << head + QStringLiteral("-- @statement s call\n:a;");
        QTest::newRow("a call of no such file") << head + QStringLiteral("-- @statement s call none\n:a;");
        QTest::newRow("a call short of arguments") << head + QStringLiteral("-- @statement s call once\n:a, 2;");
        QTest::newRow("a call with no value") << head + QStringLiteral("-- @statement s call once\na + 1;");
        QTest::newRow("a call with an undeclared one") << head + QStringLiteral("-- @statement s call once\n:b;");
        QTest::newRow("a text no passage holds") << head + QStringLiteral("-- @statement s step\nSELECT {{t}};");
        QTest::newRow("a text twice") << head
                + QStringLiteral("-- @text t\n1\n-- @text t\n2\n-- @statement s step\nSELECT {{t}};");
        QTest::newRow("a text taken twice")
            << head + QStringLiteral("-- @text w\n1\n-- @texts once\n-- @statement s step\nSELECT {{w}};");
        QTest::newRow("an empty text") << head + QStringLiteral("-- @text t\n-- @statement s step\nSELECT {{t}};");
        QTest::newRow("a text naming no text")
            << head + QStringLiteral("-- @text t\n{{w}}\n-- @statement s step\nSELECT {{t}};");
        QTest::newRow("a text naming itself through another")
            << head + QStringLiteral("-- @text t\n{{u}}\n-- @text u\n({{t}})\n-- @statement s step\nSELECT {{t}};");
        QTest::newRow("a text naming an undeclared value")
            << head + QStringLiteral("-- @text t\n:b\n-- @statement s step\nSELECT {{t}};");
    }
    void formRefusedAtOnce()
    {
        QFETCH(QString, text);
        const ProcedureText callee = parseProcedureText(
            QStringLiteral("once"), QStringLiteral("-- @procedure xt_once\n-- @parameter k integer\n-- @text w\n2\n"));
        const ProcedureLookup lookup = [&](const QString& file) -> const ProcedureText& {
            if (file != QLatin1String("once"))
                throw std::logic_error("no such procedure");
            return callee;
        };
        QVERIFY_THROWS_EXCEPTION(std::logic_error, parseProcedureText(QStringLiteral("t"), text, lookup));
    }

    // A value's type is the rest of its marker line, so that a type of several words reaches
    // the server function and its signature whole.
    void valueTypes_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("type");   // empty: the file is refused
        QTest::newRow("one word") << "-- @parameter q bigint"
                                  << "bigint";
        QTest::newRow("two words") << "-- @parameter q double precision"
                                   << "double precision";
        QTest::newRow("blanks between") << "-- @parameter q  double   precision "
                                        << "double precision";
        QTest::newRow("a variable of four") << "-- @variable q timestamp without time zone"
                                            << "timestamp without time zone";
        QTest::newRow("no type") << "-- @parameter q"
                                 << "";
    }
    void valueTypes()
    {
        QFETCH(QString, marker);
        QFETCH(QString, type);
        const QString text = QStringLiteral("-- @procedure xt_probe\n") + marker
            + QStringLiteral("\n-- @statement s step\nSELECT :q;\n");
        if (type.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(std::logic_error, parseProcedureText(QStringLiteral("probe"), text));
            return;
        }
        const ProcedureText p = parseProcedureText(QStringLiteral("probe"), text);
        const bool parameter = marker.contains(QLatin1String("@parameter"));
        QCOMPARE(parameter ? p.parameters.size() : p.variables.size(), 1);
        QCOMPARE((parameter ? p.parameters : p.variables).first().type, type);
        QVERIFY(procedureFunction(p).contains(QStringLiteral("p_q ") + type + (parameter ? u')' : u';')));
        QCOMPARE(procedureSignature(p),
                 parameter ? QStringLiteral("xt_probe(%1)").arg(type) : QStringLiteral("xt_probe()"));
    }

    // A passage of text written once: each statement that names it, its own file's or one it
    // takes from another, holds it in place of the name, on both engines alike.
    void textsStandInTheirPlaces()
    {
        const ProcedureText shared = parseProcedureText(
            QStringLiteral("shared"),
            QStringLiteral("-- @procedure xt_shared\n-- @text lines\nl AS (\n    SELECT 1 AS n\n)\n"));
        const ProcedureText p = parseProcedureText(
            QStringLiteral("t"),
            QStringLiteral("-- @procedure xt_t\n-- @parameter a bigint\n-- @texts shared\n-- @text pick\nn + :a\n"
                           "-- @text twice\n{{pick}} + {{pick}}\n"
                           "-- @statement s step\nWITH {{lines}}\nSELECT {{pick}}, {{pick}} FROM l;\n"
                           "-- @statement u sqlite step\nSELECT {{pick}};\n"
                           "-- @statement v step\nSELECT {{twice}} FROM l;"),
            [&](const QString&) -> const ProcedureText& { return shared; });
        QCOMPARE(p.statements.at(0).text,
                 QStringLiteral("WITH l AS (\n    SELECT 1 AS n\n)\nSELECT n + :a, n + :a FROM l"));
        QCOMPARE(p.statements.at(1).text, QStringLiteral("SELECT n + :a"));
        // A passage may name passages in its turn.
        QCOMPARE(p.statements.at(2).text, QStringLiteral("SELECT n + :a + n + :a FROM l"));
        QVERIFY(procedureFunction(p).contains(QStringLiteral("SELECT n + p_a, n + p_a FROM l")));
    }

    void namesOutsideQuotesAndCasts()
    {
        QStringList names;
        const QString out = withProcedureNames(
            QStringLiteral("SELECT :a::text, ':b', \":c\", 'x'':d', :e_1 FROM t WHERE x = :a"),
            [](const QString& n) { return QStringLiteral("p_") + n; }, &names);
        QCOMPARE(out, QStringLiteral("SELECT p_a::text, ':b', \":c\", 'x'':d', p_e_1 FROM t WHERE x = p_a"));
        QCOMPARE(names, (QStringList {"a", "e_1", "a"}));
    }

    // The client's run of the statements, by document: the sum added to a position it has, a
    // new position where it has none (and the condition on the parameter), stopped without
    // lines, refused with the first negative line's values, and refused where no header is.
    void clientRunsTheStatements_data()
    {
        QTest::addColumn<qint64>("doc");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<QString>("expected");
        QTest::newRow("adds to its position") << qint64(1) << false << QStringLiteral("1 | A=15");
        QTest::newRow("twice") << qint64(1) << true << QStringLiteral("1 | A=20");
        QTest::newRow("a new position") << qint64(2) << false << QStringLiteral("1 | A=10 B=5");
        QTest::newRow("refused by a line") << qint64(3) << false << QStringLiteral("negative 2 -4 it's :doc | A=10");
        QTest::newRow("no lines") << qint64(4) << false << QStringLiteral("0 | A=10");
        QTest::newRow("no header") << qint64(5) << false << QStringLiteral("missing | A=10");
        // The function's own check is no statement of the client's.
        QTest::newRow("the function's check") << qint64(99) << false << QStringLiteral("1 | A=10 E=1");
    }
    void clientRunsTheStatements()
    {
        QFETCH(qint64, doc);
        QFETCH(bool, twice);
        QFETCH(QString, expected);
        const ProcedureText p = parseProcedureText(QStringLiteral("t"), procedureFile);
        Connection c = server_->open(db_);
        fill(c);
        QCOMPARE(outcome(c, p, doc, twice, false), expected);
    }

    // PostgreSQL: the function made from the text does what the client's statements do, row for
    // row, and refuses with the same refusal and values; its own check refuses besides.
    void functionDoesWhatTheStatementsDo()
    {
        Connection c = server_->open(db_);
        if (!isServerEngine(c.engine()))
            QSKIP("the function is the server's");
        static const ProcedureText p = parseProcedureText(QStringLiteral("t"), procedureFile);
        c.exec(procedureFunction(p));
        for (const auto& [doc, twice] :
             {std::pair {1, false}, {1, true}, {2, false}, {3, false}, {4, false}, {5, false}}) {
            fill(c);
            const QString client = outcome(c, p, doc, twice, false);
            fill(c);
            const QString function = outcome(c, p, doc, twice, true);
            QCOMPARE(function, client);
        }
        fill(c);
        QCOMPARE(outcome(c, p, 99, false, true), QStringLiteral("forbidden | A=10"));
        // The function's signature is what the client looks for and a grant names.
        QCOMPARE(procedureSignature(p), QStringLiteral("xt_test_add(bigint, boolean)"));
        QVERIFY(c.scalar(QStringLiteral("SELECT to_regprocedure(?) IS NOT NULL"), {procedureSignature(p)}).toBool());
    }

    // A procedure of rows answers the same rows from the client and as the server's function,
    // its columns named as its markers say; a number's calls refuse it, and its call a number's.
    void rowsAnswered()
    {
        Connection c = server_->open(db_);
        const ProcedureText p = parseProcedureText(QStringLiteral("held"), QString::fromLatin1(kHeld));
        QCOMPARE(p.columns.size(), 2);
        const bool server = isServerEngine(c.engine());
        if (server)
            c.exec(procedureFunction(p));
        fill(c);
        c.exec(QStringLiteral("INSERT INTO t_stock (code, held) VALUES ('B', 3), ('C', 30)"));
        const auto answered = [&](qint64 doc, double least) {
            Transaction tx(c);
            const RecordSet rows = queryProcedure(c, p, {{"doc", doc}, {"least", least}});
            tx.commit();
            QStringList said;
            for (const Row& r : rows)
                said << r.string(QStringLiteral("code")) + QLatin1Char('=') + QString::number(r.toDouble("held"));
            return said.join(QLatin1Char(' '));
        };
        QCOMPARE(answered(1, 5), QStringLiteral("A=10 C=30"));
        QCOMPARE(answered(1, 100), QString());
        QCOMPARE(answered(77, 0), QString());   // no such document: stopped
        if (server)
            QVERIFY(
                c.scalar(QStringLiteral("SELECT to_regprocedure(?) IS NOT NULL"), {procedureSignature(p)}).toBool());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, runProcedure(c, p, {{"doc", 1}, {"least", 0}}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, queryProcedure(c, once_, {{"k", 1}}));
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
        Connection c = server_->open(db_);
        if (!fromClient && !isServerEngine(c.engine()))
            QSKIP("the server's function: PostgreSQL");
        c.exec(QStringLiteral("DELETE FROM stops"));
        c.exec(QStringLiteral("DELETE FROM stops_log"));
        if (held >= 0)
            c.exec(QStringLiteral("INSERT INTO stops (k, v) VALUES (1, ?)"), {held});
        Transaction tx(c);
        const int got = fromClient ? runProcedureStatements(c, once_, {{"k", 1}}) : runProcedure(c, once_, {{"k", 1}});
        tx.commit();
        QCOMPARE(got, answer);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM stops_log")).toInt(), answer);
        if (held >= 0)
            QCOMPARE(c.scalar(QStringLiteral("SELECT v FROM stops")).toInt(), 1);
    }

    void writtenPutsItsRowsIntoAValue_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<bool>("fromClient");
        QTest::addColumn<int>("noted");
        for (const bool client : {true, false}) {
            const QString by = client ? QStringLiteral(", from the client") : QStringLiteral(", by the server");
            QTest::newRow(qPrintable(QStringLiteral("two rows") + by)) << 2 << client << 2;
            QTest::newRow(qPrintable(QStringLiteral("none") + by)) << 0 << client << 0;
        }
    }
    void writtenPutsItsRowsIntoAValue()
    {
        QFETCH(int, k);
        QFETCH(bool, fromClient);
        QFETCH(int, noted);
        Connection c = server_->open(db_);
        if (!fromClient && !isServerEngine(c.engine()))
            QSKIP("the server's function: PostgreSQL");
        static const ProcedureText p = parseProcedureText(QStringLiteral("written"), QString::fromLatin1(kWritten));
        QCOMPARE(p.statements.first().role, ProcedureStatement::Role::Written);
        if (!fromClient)
            c.exec(procedureFunction(p));
        c.exec(QStringLiteral("DELETE FROM stops"));
        c.exec(QStringLiteral("DELETE FROM stops_log"));
        c.exec(QStringLiteral("INSERT INTO stops (k, v) VALUES (1, 0), (2, 0), (3, 0)"));
        Transaction tx(c);
        const int got = fromClient ? runProcedureStatements(c, p, {{"k", k}}) : runProcedure(c, p, {{"k", k}});
        tx.commit();
        QCOMPARE(got, 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT k FROM stops_log")).toInt(), noted);
        QCOMPARE(c.scalar(QStringLiteral("SELECT SUM(v) FROM stops")).toInt(), noted);
    }

    void everyConditionHolds_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("fromClient");
        QTest::addColumn<int>("answer");
        for (const bool client : {true, false}) {
            const QString by = client ? QStringLiteral(", from the client") : QStringLiteral(", by the server");
            QTest::newRow(qPrintable(QStringLiteral("when and not unless") + by)) << 1 << QVariant(0) << client << 1;
            QTest::newRow(qPrintable(QStringLiteral("unless a Null") + by))
                << 1 << QVariant(QMetaType(QMetaType::Int)) << client << 1;
            QTest::newRow(qPrintable(QStringLiteral("unless holds") + by)) << 1 << QVariant(1) << client << 0;
            QTest::newRow(qPrintable(QStringLiteral("when fails") + by)) << 0 << QVariant(0) << client << 0;
        }
    }
    void everyConditionHolds()
    {
        QFETCH(int, a);
        QFETCH(QVariant, b);
        QFETCH(bool, fromClient);
        QFETCH(int, answer);
        Connection c = server_->open(db_);
        if (!fromClient && !isServerEngine(c.engine()))
            QSKIP("the server's function: PostgreSQL");
        static const ProcedureText p = parseProcedureText(QStringLiteral("both"), QString::fromLatin1(kBoth));
        QCOMPARE(p.statements.first().conditions.size(), 2);
        if (!fromClient)
            c.exec(procedureFunction(p));
        c.exec(QStringLiteral("DELETE FROM stops_log"));
        Transaction tx(c);
        const int got =
            fromClient ? runProcedureStatements(c, p, {{"a", a}, {"b", b}}) : runProcedure(c, p, {{"a", a}, {"b", b}});
        tx.commit();
        QCOMPARE(got, answer);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM stops_log")).toInt(), answer);
    }

    // A call runs the callee (inline from the client, its function on the server) and goes on
    // after the callee's stop; the read of an update's RETURNING takes the row it wrote. Client and
    // server answer and write alike.
    void callsAndReadsAWrite_data()
    {
        QTest::addColumn<int>("held");   // the row's v before
        QTest::addColumn<bool>("fromClient");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("log");
        for (const bool client : {true, false}) {
            const QString by = client ? QStringLiteral("from the client") : QStringLiteral("by the server");
            QTest::newRow(qPrintable(QStringLiteral("the callee marks, ") + by)) << 0 << client << 2 << "1 11";
            QTest::newRow(qPrintable(QStringLiteral("the callee stops, ") + by)) << 1 << client << 1 << "11";
        }
    }
    void callsAndReadsAWrite()
    {
        QFETCH(int, held);
        QFETCH(bool, fromClient);
        QFETCH(int, answer);
        QFETCH(QString, log);
        Connection c = server_->open(db_);
        if (!fromClient && !isServerEngine(c.engine()))
            QSKIP("the server's function: PostgreSQL");
        c.exec(QStringLiteral("DELETE FROM stops"));
        c.exec(QStringLiteral("DELETE FROM stops_log"));
        c.exec(QStringLiteral("INSERT INTO stops (k, v) VALUES (1, ?)"), {held});
        Transaction tx(c);
        const int got =
            fromClient ? runProcedureStatements(c, caller_, {{"k", 1}}) : runProcedure(c, caller_, {{"k", 1}});
        tx.commit();
        QCOMPARE(got, answer);
        QStringList noted;
        for (const Row& r : c.query(QStringLiteral("SELECT k FROM stops_log ORDER BY k")))
            noted << r.string(0);
        QCOMPARE(noted.join(u' '), log);
        // The server's body calls the callee's function.
        QVERIFY(procedureFunction(caller_).contains(QStringLiteral("qt_mark_once(CAST(p_k AS integer))")));
    }
};

QTEST_GUILESS_MAIN(TstProcedureText)
#include "tst_procedure_text.moc"
