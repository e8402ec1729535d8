// A table of one session: what another workstation's session and a table of the account set of
// the same name see of it, and that a rollback takes it away so that the next transaction can make
// it again (as a run that is retried does).
#include "platform/db/temporary_table.h"
#include "platform/db/transaction.h"
#include "scratch_db.h"

#include <QtTest>

using namespace qorv;

class TstTemporaryTable : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchServer> server;
    const QString columns =
        QStringLiteral("Code TEXT NOT NULL, Quan DOUBLE PRECISION NOT NULL, PRIMARY KEY (Code, Quan)");

    static qint64 rowsOf(Connection& c, const QString& table)
    {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<test::ScratchServer>();
        server->createDatabase(QStringLiteral("TempTables"));
    }

    // Two sessions each hold a table of one name with their own rows; a table of the account set
    // of that name is neither read nor dropped through it.
    void eachSessionItsOwn()
    {
        Connection a = server->open(QStringLiteral("TempTables"));
        Connection b = server->open(QStringLiteral("TempTables"));
        a.exec(QStringLiteral("CREATE TABLE run_keys (Code VARCHAR(10), Quan DOUBLE PRECISION)"));
        a.exec(QStringLiteral("INSERT INTO run_keys (Code, Quan) VALUES ('kept', 1)"));
        {
            TemporaryTable mine(a, QStringLiteral("run_keys"), columns);
            TemporaryTable theirs(b, QStringLiteral("run_keys"), columns);
            a.exec(QStringLiteral("INSERT INTO %1 (Code, Quan) VALUES ('a', 1), ('a', 2)").arg(mine.name()));
            b.exec(QStringLiteral("INSERT INTO %1 (Code, Quan) VALUES ('b', 1)").arg(theirs.name()));
            mine.refreshStatistics();
            QCOMPARE(rowsOf(a, mine.name()), 2);
            QCOMPARE(rowsOf(b, theirs.name()), 1);
            QCOMPARE(a.scalar(QStringLiteral("SELECT MIN(Code) FROM %1").arg(mine.name())).toString(),
                     QStringLiteral("a"));
            // The key refuses a second row of one key.
            QVERIFY(a.tryExec(QStringLiteral("INSERT INTO %1 (Code, Quan) VALUES ('a', 1)").arg(mine.name())));
        }
        QCOMPARE(a.scalar(QStringLiteral("SELECT Code FROM run_keys")).toString(), QStringLiteral("kept"));
        // Both dropped: each session makes the table again.
        TemporaryTable again(b, QStringLiteral("run_keys"), columns);
        QCOMPARE(rowsOf(b, again.name()), 0);
        // A table of the name that the session still holds (its drop failed) goes first.
        b.exec(QStringLiteral("INSERT INTO %1 (Code, Quan) VALUES ('left', 1)").arg(again.name()));
        TemporaryTable afresh(b, QStringLiteral("run_keys"), columns);
        QCOMPARE(rowsOf(b, afresh.name()), 0);
    }

    // Made and filled in a transaction that a failed statement ends (PostgreSQL takes no
    // statement after it, the drop of the object's end neither), then rolled back: gone, and
    // made afresh by the next transaction, as by a run that is retried.
    void takenAwayByARollback()
    {
        Connection c = server->open(QStringLiteral("TempTables"));
        {
            Transaction tx(c);
            TemporaryTable keys(c, QStringLiteral("retried_keys"), columns);
            c.exec(QStringLiteral("INSERT INTO %1 (Code, Quan) VALUES ('x', 1)").arg(keys.name()));
            QVERIFY_THROWS_EXCEPTION(DbError, c.exec(QStringLiteral("SELECT * FROM no_such_table")));
        }
        Transaction tx(c);
        TemporaryTable keys(c, QStringLiteral("retried_keys"), columns);
        QCOMPARE(rowsOf(c, keys.name()), 0);
        tx.commit();
    }
};

QTEST_GUILESS_MAIN(TstTemporaryTable)
#include "tst_temporary_table.moc"
