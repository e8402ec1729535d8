// What a call site keeps for its statements lives on the connection: made once for each key
// there, made again on another connection of the same thread and on a connection opened again,
// and let go, the first made first, beyond the site's bound. A kept text runs as the statement
// it is on the engine the connection was opened on.
#include "platform/db/statement_cache.h"
#include "scratch_db.h"

#include <QtTest>

using namespace qorv;

class TstStatementCache : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchServer> server;
    const QString db = QStringLiteral("KeptTexts");

    // The IN list of `count` codes, counting the texts it makes in `made`.
    static QString codesIn(int count, int& made)
    {
        ++made;
        return QStringLiteral("SELECT COUNT(*) FROM kept_codes WHERE Code IN (%1)")
            .arg(QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")));
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<test::ScratchServer>();
        server->createDatabase(db);
        Connection c = server->open(db);
        c.exec(QStringLiteral("CREATE TABLE kept_codes (Code VARCHAR(10))"));
        c.exec(QStringLiteral("INSERT INTO kept_codes (Code) VALUES ('a'), ('b'), ('c')"));
    }

    // Asked again on one connection, a site hands back the text it made, the same storage; a
    // second connection of the thread makes its own; a connection closed and opened again has
    // nothing kept. Every text runs as its statement.
    void keptByConnection()
    {
        static const StatementCache<StatementShape, QString> texts;
        int made = 0;
        Connection a = server->open(db);
        Connection b = server->open(db);
        const QString& first = texts.of(a, {QStringLiteral("kept_codes"), 2}, [&] { return codesIn(2, made); });
        const QString& again = texts.of(a, {QStringLiteral("kept_codes"), 2}, [&] { return codesIn(2, made); });
        QCOMPARE(made, 1);
        QCOMPARE(&again, &first);
        QCOMPARE(a.scalar(again, {QStringLiteral("a"), QStringLiteral("c")}).toInt(), 2);
        // Another count is another text.
        const QString& three = texts.of(a, {QStringLiteral("kept_codes"), 3}, [&] { return codesIn(3, made); });
        QCOMPARE(made, 2);
        QCOMPARE(a.scalar(three, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x")}).toInt(), 2);

        const QString& other = texts.of(b, {QStringLiteral("kept_codes"), 2}, [&] { return codesIn(2, made); });
        QCOMPARE(made, 3);
        QVERIFY(&other != &first);
        QCOMPARE(b.scalar(other, {QStringLiteral("b"), QStringLiteral("x")}).toInt(), 1);
        // The first connection's text is still its own.
        QCOMPARE(&texts.of(a, {QStringLiteral("kept_codes"), 2}, [&] { return codesIn(2, made); }), &first);
        QCOMPARE(made, 3);

        a.close();
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 texts.of(a, {QStringLiteral("kept_codes"), 2}, [&] { return codesIn(2, made); }));
        a = server->open(db);
        const QString& reopened = texts.of(a, {QStringLiteral("kept_codes"), 2}, [&] { return codesIn(2, made); });
        QCOMPARE(made, 4);
        QCOMPARE(a.scalar(reopened, {QStringLiteral("a"), QStringLiteral("b")}).toInt(), 2);
    }

    // Two sites asking for one key on one connection each keep their own; beyond its bound a
    // site lets the key it made first go and makes it again when asked.
    void sitesAndBound()
    {
        static const StatementCache<QString, int, 2> one;
        static const StatementCache<QString, int, 2> two;
        Connection c = server->open(db);
        int made = 0;
        const auto ask = [&](const StatementCache<QString, int, 2>& site, const QString& key) {
            return site.of(c, key, [&] { return ++made; });
        };
        QCOMPARE(ask(one, QStringLiteral("x")), 1);
        QCOMPARE(ask(two, QStringLiteral("x")), 2);
        QCOMPARE(ask(one, QStringLiteral("x")), 1);
        QCOMPARE(ask(one, QStringLiteral("y")), 3);
        QCOMPARE(ask(one, QStringLiteral("z")), 4);   // "x" let go
        QCOMPARE(ask(one, QStringLiteral("y")), 3);
        QCOMPARE(ask(one, QStringLiteral("x")), 5);
        QCOMPARE(ask(two, QStringLiteral("x")), 2);
    }
};

QTEST_GUILESS_MAIN(TstStatementCache)
#include "tst_statement_cache.moc"
