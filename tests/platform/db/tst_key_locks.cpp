// Parent rows locked by key: the keys taken in one order (trimmed, no empty ones, each once
// whatever its letter case, sorted without regard to case), and the rows they name locked
// until the transaction ends.
#include "platform/db/connection.h"
#include "platform/db/key_locks.h"
#include "platform/db/transaction.h"
#include "scratch_db.h"

#include <QtTest>

using namespace qorv;

class TstKeyLocks : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchServer> server;
    const QString db = QStringLiteral("KeyLocks");

private slots:
    void initTestCase()
    {
        server = std::make_unique<test::ScratchServer>();
        server->createDatabase(db);
        Connection c = server->open(db);
        c.exec(QStringLiteral("CREATE TABLE lock_keys (Code VARCHAR(10))"));
        c.exec(QStringLiteral("INSERT INTO lock_keys (Code) VALUES ('a'), ('b'), ('c')"));
    }

    void order_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("locked");
        QTest::newRow("sorted without regard to case") << QStringList {"b", "C", "a"} << QStringList {"a", "b", "C"};
        QTest::newRow("trimmed, empty ones left out") << QStringList {" b ", "", "  ", "a"} << QStringList {"a", "b"};
        QTest::newRow("each once, the first spelling kept")
            << QStringList {"B", "a", "b", " A"} << QStringList {"a", "B"};
        QTest::newRow("none") << QStringList {} << QStringList {};
    }
    void order()
    {
        QFETCH(QStringList, keys);
        QTEST(keyLockOrder(keys), "locked");
    }

    // The rows the keys name stay locked until the transaction ends: another connection cannot
    // take them meanwhile (PostgreSQL; SQLite's writer holds the whole database).
    void rowsLockedUntilTheEnd()
    {
        Connection c = server->open(db);
        Connection other = server->open(db);
        {
            Transaction tx(c);
            lockRowsByKey(c, QStringLiteral("lock_keys"), QStringLiteral("Code"), {" c", "a", ""});
            if (c.isPostgres()) {
                for (const char* code : {"a", "c"})
                    QVERIFY_THROWS_EXCEPTION(DbError,
                                             other.query(QStringLiteral("SELECT Code FROM lock_keys "
                                                                        "WHERE Code = ? FOR UPDATE NOWAIT"),
                                                         {QString::fromLatin1(code)}));
                QCOMPARE(other.query(QStringLiteral("SELECT Code FROM lock_keys WHERE Code = 'b' FOR UPDATE NOWAIT"))
                             .count(),
                         1);
            }
            tx.commit();
        }
        if (c.isPostgres())
            QCOMPARE(
                other.query(QStringLiteral("SELECT Code FROM lock_keys WHERE Code = 'a' FOR UPDATE NOWAIT")).count(),
                1);
    }
};

QTEST_GUILESS_MAIN(TstKeyLocks)
#include "tst_key_locks.moc"
