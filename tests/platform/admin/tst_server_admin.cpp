// Server administration on the engine the environment names (SQLite unless
// QORV_TEST_ENGINE=postgresql), through the test installation fixture.
#include "platform/admin/login_roles.h"
#include "platform/admin/pg_tools.h"
#include "platform/admin/scram.h"
#include "platform/admin/server_admin.h"
#include "platform/db/engine_sql.h"
#include "platform/db/record_set.h"
#include "platform/db/schema.h"
#include "platform/db/text_index.h"
#include "platform/db/sqlite_master.h"
#include "platform/security/password_hash.h"
#include "platform/db/quoting.h"
#include "tests/support/installation.h"
#include "tests/support/test_files.h"
#include "tests/support/test_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qorv;
using qorv::test::Installation;

namespace {

// Runs `f` and returns the kind of DbError it threw, or nothing when it threw
// none.
template <typename F> std::optional<DbError::Kind> errorKind(F&& f)
{
    // An error of another type passes through to the caller. The optional lets a test ask two
    // things: QCOMPARE with a kind demands exactly that kind, while QVERIFY accepts a DbError of
    // whatever kind, even one whose enum value is 0. A call that succeeds gives nullopt, which
    // equals no kind, so an error that fails to come is noticed in both forms.
    try {
        f();
    } catch (const DbError& e) {
        return e.kind();
    }
    return std::nullopt;
}

// Pasted into SQL text this would close a literal, end the statement, start a comment and open a
// quoted identifier. It comes back unchanged only when it was bound or quoted on its whole way
// through backup and restore.
const QString kQuoted = QStringLiteral("it's; DROP TABLE Sample; -- \"x\"");
// None of these characters, the full-width punctuation included, fits Latin-1, so a step that
// narrows text to 8 bits shows as a changed row.
const QString kChinese = QStringLiteral("中文文本：印刷厂（北京）");

// A table with every kind of column a backup must carry, and three rows.
void buildSample(Connection& c)
{
    // The identity numbers the rows 1, 2 and 3 in the order of the inserts below, and tests rely
    // on it: the next row of a restored copy must get 4. The flag is NOT NULL with a default, so
    // later inserts that give the name alone still succeed.
    createTable(c,
                Table(QStringLiteral("Sample"))
                    .identity(QStringLiteral("id"))
                    .nvarchar(QStringLiteral("name"), 60)
                    .decimal(QStringLiteral("amount"), 18, 2)
                    .datetime(QStringLiteral("made"))
                    .binary(QStringLiteral("data"))
                    .bit(QStringLiteral("flag"))
                    .notNull()
                    .defaultValue(0));
    const QString sql = QStringLiteral("INSERT INTO Sample (name, amount, made, data, flag) VALUES (?, ?, ?, ?, ?)");
    // The byte array gets its length, 3, because its first byte is zero, where a C string would
    // end at once. Read back it must be 0001ff in hex, with the amount as 12.34 and the time as
    // 2012-06-17T09:05:07.
    c.exec(sql, {kChinese, 12.34, QDateTime(QDate(2012, 6, 17), QTime(9, 5, 7)), QByteArray("\x00\x01\xff", 3), 1});
    // A negative amount below one, with the date and the data NULL, so the backup has to carry
    // absent values as well as present ones.
    c.exec(sql, {kQuoted, -0.5, QVariant(), QVariant(), 0});
    // A whole number in a decimal column and a time of exactly midnight, which must read back as
    // 0.00 and 2000-01-01T00:00:00.
    c.exec(sql, {QStringLiteral("Plain"), 0, QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QByteArray(), 0});
}

QStringList readSample(Connection& c)
{
    // Each row becomes one line of text, so rows of two databases, even of different engines,
    // compare as plain string lists. The amount is fixed to two decimals, which keeps -0.5 and
    // -0.50 the same. The arg calls are chained: a later one would also fill a place marker inside
    // an earlier value, so the sample names must hold no percent sign followed by a digit.
    QStringList out;
    for (const Row& r : c.query(QStringLiteral("SELECT id, name, amount, made, data, flag FROM Sample ORDER BY id")))
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(r.toInt(QStringLiteral("id")))
                   .arg(r.string(QStringLiteral("name")))
                   .arg(r.toDouble(QStringLiteral("amount")), 0, 'f', 2)
                   .arg(r.dateTime(QStringLiteral("made")).toString(Qt::ISODate))
                   .arg(QString::fromLatin1(r.bytes(QStringLiteral("data")).toHex()))
                   .arg(r.toInt(QStringLiteral("flag")));
    return out;
}

// A unique text for names and passwords of one test.
QString randomText(int length = 10)
{
    // The bound 36 used below is the 26 letters and 10 digits; it leaves out the zero that ends
    // the literal. Change both together. Ten characters give 36 to the power of 10 texts, so a
    // match found in a log or a session list comes from the running test and not from an earlier
    // run.
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString t;
    for (int i = 0; i < length; ++i)
        t += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
    return t;
}

// True while a process of that id runs (a zombie waiting to be reaped counts as ended).
bool processRuns(qint64 pid)
{
    // Reads Linux's process table, where the state letter follows the program's name in
    // parentheses, as in "4711 (sleep) S 1". A process that has gone has no such file and counts
    // as ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The name may itself hold spaces and closing parentheses, so only the last one ends it. From
    // there the state is two characters on: in "4711 (a) b) Z 1" the search finds the parenthesis
    // after b, skips the blank and reads Z.
    const int close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) != "Z";
}

// Names of the test server's databases that start with `head`, but the installation's
// template (a restore leaves none of those).
QStringList serverDatabases(const QString& head)
{
    // Asks as the superuser and by physical name, past ServerAdmin's own listing, so that it also
    // shows databases the administration keeps to itself. The head is compared with substr and not
    // LIKE, because a prefix may hold an underscore, which LIKE takes for any character.
    Connection su = Connection::openPostgres(test::superuserParams());
    QStringList names;
    for (const Row& r : su.query(QStringLiteral("SELECT datname FROM pg_database WHERE substr(datname, 1, ?) = ? "
                                                "AND NOT datistemplate ORDER BY datname"),
                                 {int(head.size()), head}))
        names << r.string(0);
    return names;
}

QByteArray fileContents(const QString& path)
{
    // A file that is missing or cannot be opened reads as empty, the same as an empty file. Tests
    // that compare contents therefore write or expect something that is not empty, or check the
    // file's existence separately.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data, QFileDevice::Permissions perms = {})
{
    // Replaces the whole contents. The permissions are set after the data is written and are not
    // narrowed by the umask, unlike those a new file is made with; without them the file keeps
    // what the system gave it. The function returns void because QVERIFY leaves by a plain return,
    // and that return ends this helper and not the test that called it.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
    f.close();
    if (perms)
        f.setPermissions(perms);
}

}   // namespace

// Qt Test runs the private slots in the order of their declaration and feeds a slot from the one
// of the same name ending in _data, once for each row. Tests that need a server build an
// Installation of their own as a local, so its destructor clears up even when a failed check
// returns early, and the tests do not depend on each other's order.
class TestServerAdmin : public QObject
{
    Q_OBJECT

private slots:
    void createListDrop();
    void invalidNamesNeverReachTheServer_data();
    void invalidNamesNeverReachTheServer();
    void masterIsNoDatabaseName();
    void backupThenRestoreKeepsRows();
    void backupKeepsTheTextIndexWhole();
    void restoreOntoExistingDatabase();
    void replaceRestoreMendsADamagedDatabase_data();
    void replaceRestoreMendsADamagedDatabase();
    void backupNeverOverwritesWithoutReplace();
    void backupIsItsOwnersAlone_data();
    void backupIsItsOwnersAlone();
    void failedBackupKeepsOldFile();
    void restoreRefusesWhatItCannotRead_data();
    void restoreRefusesWhatItCannotRead();
    void logins();
    void consoleLoginReachesNoFurther_data();
    void consoleLoginReachesNoFurther();
    void loginsOfOthersUntouched();
    void predefinedRoleTakenAtTheNextAdministrator();
    void ownersLookupLoginNames_data();
    void ownersLookupLoginNames();
    void olderAdministratorWithoutTheOwnersFunctions();
    void adminLoginRefusedOrUnreachable();
    void firstStartMakesTheAdministrator();
    void sqliteBackupRestoredOnPostgres();
    void restoredDatabaseHasStatistics_data();
    void restoredDatabaseHasStatistics();
    void templateBecomesAccountSet();
    void fixtureEndToEnd();
    void pgToolsTakePasswordFromEnvironment();
    void suiteLoginIsAPlainOwner_data();
    void suiteLoginIsAPlainOwner();
    void scramVerifier_data();
    void scramVerifier();
    void scramVerifierMatchesTheServer_data();
    void scramVerifierMatchesTheServer();
    void passwordsNeverReachTheServerInClear();
    void killedReplaceRestoreKeepsOldDatabase_data();
    void killedReplaceRestoreKeepsOldDatabase();
    void stalePartFilesSwept();
    void killedRestoreLeftoversSweptAtConnection();
};

void TestServerAdmin::createListDrop()
{
    // Follows two databases through creating, listing, opening and dropping. The second stays
    // untouched at the end, which shows that dropping the first removed that one alone.
    Installation inst;
    ServerAdmin& admin = inst.admin();
    QVERIFY(!admin.databaseExists(QStringLiteral("DBList1")));
    admin.createDatabase(QStringLiteral("DBList1"));
    admin.createDatabase(QStringLiteral("DBList2"));
    QVERIFY(admin.databaseExists(QStringLiteral("dblist1")));   // names without regard to case
    // The listing is lowered and sorted before the comparison, since neither the case nor the
    // order of the names is part of what is tested here. The whole list is compared, so a system
    // database of the server or a scratch file showing up in it would fail the test too.
    QStringList names = admin.databases();
    for (QString& n : names)
        n = n.toLower();
    names.sort();
    QCOMPARE(names, (QStringList {QStringLiteral("dblist1"), QStringLiteral("dblist2")}));

    // A new database is empty and usable.
    Connection c = admin.open(QStringLiteral("DBList1"));
    c.exec(QStringLiteral("CREATE TABLE t (a int)"));
    // Closed before the drop below, so that no connection of this test is still using the
    // database.
    c.close();

    // The name differs from the existing one only in case and must still count as taken. The next
    // checks tell a missing database from other failures: dropping or opening it gives
    // DatabaseMissing.
    QCOMPARE(errorKind([&] { admin.createDatabase(QStringLiteral("DBLIST1")); }), DbError::UniqueViolation);
    admin.dropDatabase(QStringLiteral("DBList1"));
    QVERIFY(!admin.databaseExists(QStringLiteral("DBList1")));
    QCOMPARE(errorKind([&] { admin.dropDatabase(QStringLiteral("DBList1")); }), DbError::DatabaseMissing);
    QCOMPARE(errorKind([&] { admin.open(QStringLiteral("DBList1")); }), DbError::DatabaseMissing);
    QVERIFY(admin.databaseExists(QStringLiteral("DBList2")));
}

void TestServerAdmin::invalidNamesNeverReachTheServer_data()
{
    // Each row breaks the naming rule in its own way: nothing at all, a digit first, SQL syntax, a
    // path that would lead out of the data folder, a blank, letters beyond ASCII, and length. The
    // last has 70 characters, more than the 63 bytes PostgreSQL keeps of an identifier; beyond
    // that it cuts names, and two long ones could become the same.
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("leading digit") << QStringLiteral("2012");
    QTest::newRow("quote and statement") << QStringLiteral("x\"; DROP DATABASE postgres; --");
    QTest::newRow("path") << QStringLiteral("../master");
    QTest::newRow("blank") << QStringLiteral("DB 1");
    QTest::newRow("chinese") << QStringLiteral("帐套");
    QTest::newRow("too long") << QStringLiteral("D").repeated(70);
}

void TestServerAdmin::invalidNamesNeverReachTheServer()
{
    QFETCH(QString, name);
    Installation inst;
    ServerAdmin& admin = inst.admin();
    // The list taken beforehand is compared again after both refusals, so the test shows that
    // nothing was made and not merely that an error was thrown. Databases and logins must refuse
    // the same names with the same kind of error.
    const QStringList before = admin.databases();
    QCOMPARE(errorKind([&] { admin.createDatabase(name); }), DbError::Other);
    QCOMPARE(errorKind([&] { admin.createLogin(name, QStringLiteral("pw-123456"), false); }), DbError::Other);
    QCOMPARE(admin.databases(), before);
    QVERIFY(!admin.loginExists(name));
}

void TestServerAdmin::masterIsNoDatabaseName()
{
    Installation inst;
    ServerAdmin& admin = inst.admin();
    // A real database and a good backup of it are needed first: the restore below must fail
    // because of its target's name and not for want of something to restore.
    admin.createDatabase(QStringLiteral("DBSource"));
    const QString file = inst.folder() + QStringLiteral("/s.bak");
    admin.backupDatabase(QStringLiteral("DBSource"), file);
    // The bytes of the login file before the attempts. On PostgreSQL there is no such file, and
    // the later comparison is left out.
    const QByteArray logins = inst.isPostgres() ? QByteArray() : fileContents(inst.settings().sqliteMasterPath());
    // A connection text's "master" is the server's own database (on SQLite the login file):
    // the administration never takes it for one of the suite's.
    for (const QString& name : {QStringLiteral("master"), QStringLiteral("MASTER")}) {
        // All three ways to touch a database by name are tried in two spellings, since names are
        // matched without regard to case. Replace is the sharpest form of the restore: on SQLite
        // it would put a backup in the place of the file that holds the logins.
        QCOMPARE(errorKind([&] { admin.dropDatabase(name); }), DbError::Other);
        QCOMPARE(errorKind([&] { admin.restoreDatabase(file, name, ServerAdmin::Replace); }), DbError::Other);
        QCOMPARE(errorKind([&] { admin.createDatabase(name); }), DbError::Other);
    }
    QCOMPARE(admin.databases().size(), 1);
    if (!inst.isPostgres())
        QCOMPARE(fileContents(inst.settings().sqliteMasterPath()), logins);
    // The administrator can still log in, so the logins are not only still there but usable.
    QVERIFY(ServerAdmin::connect(inst.server(), inst.adminUser(), inst.adminPassword(), inst.settings()));
}

void TestServerAdmin::backupThenRestoreKeepsRows()
{
    // Makes the sample in one database, backs it up, restores it under a second name and compares
    // the two row by row.
    Installation inst;
    ServerAdmin& admin = inst.admin();
    admin.createDatabase(QStringLiteral("DBSource"));
    {
        // The block closes the connection, so its rows are written and the database is at rest
        // before the backup starts.
        Connection c = admin.open(QStringLiteral("DBSource"));
        buildSample(c);
    }
    const QString file = inst.folder() + QStringLiteral("/DBSource.bak");
    admin.backupDatabase(QStringLiteral("DBSource"), file);
    QVERIFY(QFileInfo(file).size() > 0);
    // Nothing but the backup is left in its folder.
    QCOMPARE(QDir(inst.folder()).entryList({QStringLiteral("*DBSource*")}, QDir::Files | QDir::Hidden),
             QStringList {QStringLiteral("DBSource.bak")});

    // The backup is examined without restoring it. Table names are looked up without regard to
    // case because PostgreSQL folds unquoted names to lower case.
    const BackupInfo info = admin.inspectBackup(file);
    QVERIFY(info.restorable);
    QVERIFY(info.tables.contains(QStringLiteral("sample"), Qt::CaseInsensitive));

    admin.restoreDatabase(file, QStringLiteral("DBCopy"));
    Connection src = admin.open(QStringLiteral("DBSource"));
    Connection copy = admin.open(QStringLiteral("DBCopy"));
    // The number of rows is checked before the two lists are compared, since two empty lists would
    // also be equal. The Chinese and the quoted text are then looked for by themselves, as the
    // source and the copy could have been spoilt alike when the sample was written.
    const QStringList rows = readSample(copy);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows, readSample(src));
    QVERIFY(rows.at(0).contains(kChinese));
    QVERIFY(rows.at(1).contains(kQuoted));

    // The copy goes on numbering after the restored rows.
    copy.exec(QStringLiteral("INSERT INTO Sample (name) VALUES (?)"), {QStringLiteral("after")});
    // The restored rows hold the ids 1 to 3. A copy that had brought the rows but not the state of
    // the numbering would start again at 1 and clash with the first of them.
    QCOMPARE(copy.scalar(QStringLiteral("SELECT id FROM Sample WHERE name = ?"), {QStringLiteral("after")}).toInt(), 4);
}

// A table without an integer key of its own, its rows numbered with gaps, and its trigram
// index: the restored copy's index agrees with its rows and finds what the source finds.
void TestServerAdmin::backupKeepsTheTextIndexWhole()
{
    Installation inst;
    if (inst.isPostgres())
        QSKIP("the trigram index of text is SQLite's");
    ServerAdmin& admin = inst.admin();
    admin.createDatabase(QStringLiteral("DBSource"));
    // The rows a search finds from the index (the trigram index for three characters or more,
    // the gram index for fewer) and its pending list, its LIKE deciding.
    const auto found = [](Connection& c, const QString& word) {
        // The condition from textIndexRows only narrows the candidates; the LIKE after it makes
        // the final choice, so a candidate that does not hold the word drops out. The condition's
        // own parameters go first because its place marker stands first in the statement. Sorting
        // by code makes the results of two databases comparable as lists.
        const QVector<IndexedRows> rows = textIndexRows(QStringLiteral("Words"), {QStringLiteral("name")}, {word});
        QStringList out;
        for (const Row& r :
             c.query(QStringLiteral("SELECT code FROM Words WHERE %1 AND name LIKE ? ORDER BY code")
                         .arg(rows.first().condition()),
                     rows.first().params + QVariantList {QStringLiteral("%") + word + QStringLiteral("%")}))
            out << r.string(0);
        return out;
    };
    {
        Connection c = admin.open(QStringLiteral("DBSource"));
        if (!trigramIndexAvailable(c))
            QSKIP("this SQLite has no trigram tokenizer");
        // The key is a text column, so nothing in the table itself fixes the row numbers that an
        // index refers to. Once rows are deleted those numbers have gaps, and a copy that numbered
        // its rows afresh without making the index anew would point at the wrong ones.
        createTable(c,
                    Table(QStringLiteral("Words"))
                        .varchar(QStringLiteral("code"), 20)
                        .notNull()
                        .nvarchar(QStringLiteral("name"), 60)
                        .primaryKey({QStringLiteral("code")})
                        .searchIndex({QStringLiteral("code"), QStringLiteral("name")}));
        // Rows of no word searched for first, so that the list is moved into the indexes while
        // the words go in: the first are in the indexes, the last wait.
        for (int i = 0; i < kPendingLimit + 1 - 45; ++i)
            c.exec(QStringLiteral("INSERT INTO Words (code, name) VALUES (?, ?)"),
                   {QStringLiteral("Y%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("filler")});
        // The loop above puts in kPendingLimit - 44 rows, so the 45th word is row kPendingLimit +
        // 1 and the last 15 of the 60 come after it. Every third word, where i is divisible by 3,
        // is kraft and the others are plain.
        for (int i = 0; i < 60; ++i)
            c.exec(QStringLiteral("INSERT INTO Words (code, name) VALUES (?, ?)"),
                   {QStringLiteral("W%1").arg(i, 3, 10, QLatin1Char('0')),
                    QStringLiteral("铜版纸 %1").arg(i % 3 ? "plain" : "kraft")});
        // Takes W000 to W029 and leaves 30 words; the filler stays, as its codes begin with Y,
        // which sorts after W. This makes the gaps in the row numbers.
        c.exec(QStringLiteral("DELETE FROM Words WHERE code < 'W030'"));
        // Checks the state the test is meant for: some entries must still wait in the list, but
        // fewer than the 30 words left, so that a search has to draw on the index and the list
        // together. A changed pending limit shows here and not as a puzzling result later.
        const int waiting = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ixf_words_pending")).toInt();
        QVERIFY2(waiting > 0 && waiting < 30, qPrintable(QString::number(waiting)));
        // Of the codes W030 to W059 those divisible by 3 are 30, 33 and so on to 57, which makes
        // 10. The next line searches for two characters in upper case, takes the path of the gram
        // index and must find the same rows.
        QCOMPARE(found(c, QStringLiteral("kraft")).size(), 10);
        QCOMPARE(found(c, QStringLiteral("KR")), found(c, QStringLiteral("kraft")));
    }
    const QString file = inst.folder() + QStringLiteral("/words.bak");
    admin.backupDatabase(QStringLiteral("DBSource"), file);
    admin.restoreDatabase(file, QStringLiteral("DBCopy"));
    Connection src = admin.open(QStringLiteral("DBSource"));
    Connection copy = admin.open(QStringLiteral("DBCopy"));
    // The copy's indexes hold every row themselves: none waits.
    for (const QString index : {"ixf_words", "ixg_words"})
        QCOMPARE(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(pendingListName(index))).toInt(), 0);
    // With rank 1 the FTS5 command compares the index with the table it was built from and raises
    // an error when they disagree. It runs as an ordinary insert but stores no row, and the
    // exception would end the test. The same is done for the second index below.
    copy.exec(QStringLiteral("INSERT INTO ixf_words (ixf_words, rank) VALUES ('integrity-check', 1)"));
    QCOMPARE(found(copy, QStringLiteral("kraft")), found(src, QStringLiteral("kraft")));
    // All 30 words left carry these three characters, kraft and plain alike, so the search must
    // return each of them. Further down two of the characters must find the same 30 through the
    // other index.
    QCOMPARE(found(copy, QStringLiteral("铜版纸")).size(), 30);
    copy.exec(QStringLiteral("INSERT INTO ixg_words (ixg_words, rank) VALUES ('integrity-check', 1)"));
    QCOMPARE(found(copy, QStringLiteral("kr")), found(src, QStringLiteral("kraft")));
    QCOMPARE(found(copy, QStringLiteral("版纸")).size(), 30);
}

void TestServerAdmin::restoreOntoExistingDatabase()
{
    Installation inst;
    ServerAdmin& admin = inst.admin();
    // The target gets a table that the backup does not have, so it can be told afterwards which of
    // the two databases stands under the name.
    admin.createDatabase(QStringLiteral("DBSource"));
    {
        Connection c = admin.open(QStringLiteral("DBSource"));
        buildSample(c);
    }
    const QString file = inst.folder() + QStringLiteral("/s.bak");
    admin.backupDatabase(QStringLiteral("DBSource"), file);

    admin.createDatabase(QStringLiteral("DBTarget"));
    {
        Connection t = admin.open(QStringLiteral("DBTarget"));
        t.exec(QStringLiteral("CREATE TABLE keepme (a int)"));
        t.exec(QStringLiteral("INSERT INTO keepme VALUES (7)"));
    }
    // Without a mode the restore keeps what exists: the taken name is refused with the same kind
    // as a second createDatabase. The value 7 is read back over a new connection, since an error
    // alone would not show that the target was left whole.
    QCOMPARE(errorKind([&] { admin.restoreDatabase(file, QStringLiteral("DBTarget")); }), DbError::UniqueViolation);
    {
        Connection t = admin.open(QStringLiteral("DBTarget"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT a FROM keepme")).toInt(), 7);
    }
    // With Replace the backup takes the name's place.
    admin.restoreDatabase(file, QStringLiteral("DBTarget"), ServerAdmin::Replace);
    Connection t = admin.open(QStringLiteral("DBTarget"));
    // The old table must be gone. A restore that only added the backup's tables to the existing
    // database would bring the three sample rows too and pass the next check.
    QVERIFY(!t.tableExists(QStringLiteral("keepme")));
    QCOMPARE(readSample(t).size(), 3);
}

void TestServerAdmin::replaceRestoreMendsADamagedDatabase_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<bool>("withLog");
    // 8192 bytes of x do not even begin like an SQLite file, while the second row holds the 16
    // bytes of the right beginning and nothing more. That length is given because the last byte is
    // a zero. The third row adds a log beside the garbage.
    QTest::newRow("garbage") << QByteArray(8192, 'x') << false;
    QTest::newRow("cut after the header") << QByteArray("SQLite format 3\0", 16) << false;
    QTest::newRow("garbage with a log beside it") << QByteArray(8192, 'x') << true;
}

void TestServerAdmin::replaceRestoreMendsADamagedDatabase()
{
    QFETCH(QByteArray, damage);
    QFETCH(bool, withLog);
    Installation inst;
    if (inst.isPostgres())
        QSKIP("a damaged database is a file of the embedded engine");
    ServerAdmin& admin = inst.admin();
    admin.createDatabase(QStringLiteral("DBSource"));
    {
        Connection c = admin.open(QStringLiteral("DBSource"));
        buildSample(c);
    }
    const QString good = inst.folder() + QStringLiteral("/good.bak");
    admin.backupDatabase(QStringLiteral("DBSource"), good);
    admin.createDatabase(QStringLiteral("DBBroken"));
    const QString live = inst.settings().sqliteDatabasePath(QStringLiteral("DBBroken"));
    // Overwrites the database's file directly while no connection of this test is open on it.
    // SQLite looks for its write-ahead log under the file's name with -wal added, so the second
    // file becomes the log of the damaged database.
    writeFile(live, damage);
    if (withLog)
        writeFile(live + QStringLiteral("-wal"), QByteArray(4096, '\x55'));

    // A restore that fails leaves the damaged file as it was.
    const QString notABackup = inst.folder() + QStringLiteral("/text.bak");
    writeFile(notABackup, "not a backup");
    const QString damagedBackup = inst.folder() + QStringLiteral("/damaged.bak");
    // This one begins like an SQLite file and is garbage after the first 16 bytes, so looking at
    // the beginning is not enough to refuse it. The other file fails at the first look.
    writeFile(damagedBackup, QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x7f'));
    // The two files may fail with different kinds of error, so a thrown one of whatever kind will
    // do. What counts is the comparison after it: the damaged file must be there byte for byte, as
    // it may still be worth rescuing.
    for (const QString& file : {notABackup, damagedBackup}) {
        QVERIFY(errorKind([&] { admin.restoreDatabase(file, QStringLiteral("DBBroken"), ServerAdmin::Replace); }));
        QCOMPARE(fileContents(live), damage);
    }

    // Restoring a good backup over it is how the user mends it.
    try {
        // An error here would otherwise leave the test as a bare exception; caught, it is reported
        // with the text of the engine. The restore must not need to open the old database, which
        // cannot be read.
        admin.restoreDatabase(good, QStringLiteral("DBBroken"), ServerAdmin::Replace);
    } catch (const DbError& e) {
        QFAIL(e.what());
    }
    QVERIFY(!QFileInfo::exists(live + QStringLiteral("-wal")));   // the old log went with the old file
    Connection mended = admin.open(QStringLiteral("DBBroken"));
    Connection source = admin.open(QStringLiteral("DBSource"));
    // The count comes first because two empty lists would be equal as well.
    QCOMPARE(readSample(mended).size(), 3);
    QCOMPARE(readSample(mended), readSample(source));
    // The temporary files begin with a dot, so the listing needs the Hidden flag to see them. Both
    // the refused restores and the good one must have cleared up after themselves.
    QCOMPARE(QDir(inst.settings().dataFolder).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
             QStringList());
}

void TestServerAdmin::backupNeverOverwritesWithoutReplace()
{
    Installation inst;
    ServerAdmin& admin = inst.admin();
    admin.createDatabase(QStringLiteral("DBSource"));
    const QString file = inst.folder() + QStringLiteral("/old.bak");
    // The old file is plain text and no backup, so it can be told from a new backup by its
    // contents and by its format.
    writeFile(file, "old backup");
    QCOMPARE(errorKind([&] { admin.backupDatabase(QStringLiteral("DBSource"), file); }), DbError::UniqueViolation);
    QCOMPARE(fileContents(file), QByteArray("old backup"));
    admin.backupDatabase(QStringLiteral("DBSource"), file, ServerAdmin::Replace);
    // Which of the two formats is written depends on the engine the test runs on. Either shows
    // that the text was replaced.
    QVERIFY(detectBackupFormat(file) == BackupFormat::SQLite || detectBackupFormat(file) == BackupFormat::PgDump);

    if (!inst.isPostgres()) {
        // Not even Replace writes a backup over a live database file.
        admin.createDatabase(QStringLiteral("DBOther"));
        // The target is the file of another database of the installation. Replace allows
        // overwriting a backup, and this must be refused all the same, since the other database
        // would be lost with no message from it.
        const QString live = inst.settings().sqliteDatabasePath(QStringLiteral("DBOther"));
        const QByteArray before = fileContents(live);
        QCOMPARE(errorKind([&] { admin.backupDatabase(QStringLiteral("DBSource"), live, ServerAdmin::Replace); }),
                 DbError::Other);
        QCOMPARE(fileContents(live), before);
    }
}

void TestServerAdmin::backupIsItsOwnersAlone_data()
{
    QTest::addColumn<bool>("replacing");
    QTest::newRow("a new file") << false;
    QTest::newRow("over a file every user reads") << true;
}

// A backup holds the operators' password hashes: made, or written over a file others could
// read, it is its owner's alone, and so is the database restored from it. No umask narrows
// what the file is made with here.
void TestServerAdmin::backupIsItsOwnersAlone()
{
    QFETCH(bool, replacing);
    // With a usual umask of 022 a file made with mode 666 would end as 644, and with 077 as 600,
    // which would hide a wrong mode. With 0 the file shows the mode the code itself asked for. The
    // umask belongs to the whole process, so the guard puts it back on every way out, a failed
    // check's early return included.
    const mode_t umaskBefore = ::umask(0);
    const auto restoreUmask = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
    Installation inst;
    ServerAdmin& admin = inst.admin();
    admin.createDatabase(QStringLiteral("DBSource"));
    {
        Connection c = admin.open(QStringLiteral("DBSource"));
        buildSample(c);
    }
    const QString file = inst.folder() + QStringLiteral("/DBSource.bak");
    if (replacing) {
        // The mode is set explicitly and then checked, so the test surely starts from a file that
        // others can read. A backup that only rewrote the contents of that file would keep the old
        // mode and fail below.
        writeFile(file, "old backup",
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QCOMPARE(test::fileModeText(file), QStringLiteral("rw-r--r--"));
    }
    admin.backupDatabase(QStringLiteral("DBSource"), file,
                         replacing ? ServerAdmin::Replace : ServerAdmin::KeepExisting);
    QCOMPARE(test::fileModeText(file), test::kOwnerOnlyMode);

    admin.restoreDatabase(file, QStringLiteral("DBCopy"));
    // Reading the backup for the restore must not widen its mode either.
    QCOMPARE(test::fileModeText(file), test::kOwnerOnlyMode);
    Connection copy = admin.open(QStringLiteral("DBCopy"));
    QCOMPARE(readSample(copy).size(), 3);
    // Only the embedded engine keeps the database as a file of this user; on PostgreSQL the files
    // belong to the server.
    if (!inst.isPostgres())
        QCOMPARE(test::fileModeText(inst.settings().sqliteDatabasePath(QStringLiteral("DBCopy"))),
                 test::kOwnerOnlyMode);
}

void TestServerAdmin::failedBackupKeepsOldFile()
{
    Installation inst;
    ServerAdmin& admin = inst.admin();
    admin.createDatabase(QStringLiteral("DBSource"));
    // The backup gets a folder of its own, so that the full listing below can show that nothing
    // was left beside the old file.
    const QString folder = inst.folder() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/DBSource.bak");
    writeFile(file, "old backup");

    if (inst.isPostgres()) {
        // pg_dump that writes half a file and fails.
        const QString bin = inst.folder() + QStringLiteral("/fakebin");
        QVERIFY(QDir().mkpath(bin));
        // The script looks through its arguments for the one that begins with --file=, strips that
        // beginning and writes the start of an archive to the path that remains. Then it reports
        // an error and ends with 1. So the failure comes when part of the output is already on the
        // disk.
        writeFile(bin + QStringLiteral("/pg_dump"),
                  "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in --file=*) printf PGDMP-partial > \"${a#--file=}\";; "
                  "esac; done\necho 'connection lost' >&2\nexit 1\n",
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray saved = qgetenv("QORV_PG_BINDIR");
        qputenv("QORV_PG_BINDIR", bin.toUtf8());
        // The result is kept and the environment put back before it is checked. A failed QCOMPARE
        // returns at once, and checking first would leave the false pg_dump in use for the tests
        // that follow.
        const auto kind =
            errorKind([&] { admin.backupDatabase(QStringLiteral("DBSource"), file, ServerAdmin::Replace); });
        qputenv("QORV_PG_BINDIR", saved);
        QCOMPARE(kind, DbError::Other);
    } else {
        // A damaged database cannot be copied.
        writeFile(inst.settings().sqliteDatabasePath(QStringLiteral("DBSource")), QByteArray(8192, 'x'));
        // The kind depends on the step at which the engine notices the damage, so only the fact of
        // an error is checked.
        QVERIFY(errorKind([&] { admin.backupDatabase(QStringLiteral("DBSource"), file, ServerAdmin::Replace); }));
    }
    QCOMPARE(fileContents(file), QByteArray("old backup"));
    // The listing includes hidden files, so a half-written temporary file would show. Together
    // with the line above this means the backup is written elsewhere first and takes the old
    // file's place only when it is complete.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("DBSource.bak")});

    if (::geteuid() != 0) {   // the superuser writes into any folder
        // The folder may be read and entered but not written. The old file itself is still
        // writable, yet a new file cannot be made next to it nor renamed over it. The rights come
        // back before the checks, so that the folder can be removed even when one of them fails.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const auto kind =
            errorKind([&] { admin.backupDatabase(QStringLiteral("DBSource"), file, ServerAdmin::Replace); });
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(kind, DbError::Other);
        QCOMPARE(fileContents(file), QByteArray("old backup"));
    }
}

void TestServerAdmin::restoreRefusesWhatItCannotRead_data()
{
    // The flag tells a file that is missing from one that is empty, which the contents alone could
    // not: in the first row nothing is written at all.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("not a backup") << QByteArray("just some text, not a database") << true;
    QTest::newRow("damaged sqlite") << (QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x7f')) << true;
    QTest::newRow("damaged archive") << QByteArray("PGDMP\x01\x0e\x00 damaged") << true;
}

void TestServerAdmin::restoreRefusesWhatItCannotRead()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, exists);
    Installation inst;
    ServerAdmin& admin = inst.admin();
    const QString file = inst.folder() + QStringLiteral("/input.bak");
    if (exists)
        writeFile(file, contents);
    // The inputs fail at different steps and with different kinds, so a thrown error of whatever
    // kind is accepted. The target did not exist before and must not exist afterwards, neither by
    // its name nor in the list.
    QVERIFY(errorKind([&] { admin.restoreDatabase(file, QStringLiteral("DBNew")); }));
    QVERIFY(!admin.databaseExists(QStringLiteral("DBNew")));
    QVERIFY(admin.databases().isEmpty());
    // No scratch files are left in the data folder.
    if (!inst.isPostgres())
        QCOMPARE(QDir(inst.settings().dataFolder).entryList({QStringLiteral("*dbnew*")}, QDir::Files | QDir::Hidden),
                 QStringList());
}

void TestServerAdmin::logins()
{
    Installation inst;
    ServerAdmin& admin = inst.admin();
    // Quotes of both sorts, a semicolon, a comment sign and Chinese text: the password must pass
    // through creating and checking a login unchanged, whatever statements the engine needs for
    // it.
    const QString password = QStringLiteral("p'w; \"中文\" -- 1");
    QVERIFY(!admin.loginExists(QStringLiteral("Clerk")));
    admin.createLogin(QStringLiteral("Clerk"), password, false);
    // The login is looked up in another case than it was made with. Further down a wrong password
    // and an unknown login both give a plain false and no exception, so a caller need not tell
    // them apart.
    QVERIFY(admin.loginExists(QStringLiteral("clerk")));
    QVERIFY(admin.checkLogin(QStringLiteral("Clerk"), password));
    QVERIFY(!admin.checkLogin(QStringLiteral("Clerk"), QStringLiteral("wrong")));
    QVERIFY(!admin.checkLogin(QStringLiteral("Nobody"), password));

    // An existing login is refused and keeps its password.
    QCOMPARE(errorKind([&] { admin.createLogin(QStringLiteral("Clerk"), QStringLiteral("other-pw"), true); }),
             DbError::UniqueViolation);
    QVERIFY(admin.checkLogin(QStringLiteral("Clerk"), password));
    // ...and is not made an administrator.
    QCOMPARE(
        errorKind([&] { ServerAdmin::connect(inst.server(), QStringLiteral("Clerk"), password, inst.settings()); }),
        DbError::Other);

    // The old password is tried as well as the new one, since a change that merely added a
    // password would pass the first check alone.
    admin.changePassword(QStringLiteral("Clerk"), QStringLiteral("new-pw"));
    QVERIFY(admin.checkLogin(QStringLiteral("Clerk"), QStringLiteral("new-pw")));
    QVERIFY(!admin.checkLogin(QStringLiteral("Clerk"), password));

    // An administrator login may administer; on PostgreSQL it makes databases, makes roles
    // through the owner's functions only (no CREATEROLE) and is no superuser of the server.
    admin.createLogin(QStringLiteral("Boss"), QStringLiteral("boss-pw"), true);
    auto boss = ServerAdmin::connect(inst.server(), QStringLiteral("Boss"), QStringLiteral("boss-pw"), inst.settings());
    QVERIFY(boss->loginExists(QStringLiteral("Clerk")));
    if (inst.isPostgres()) {
        // The rights are read from the server's own catalogue over a superuser's connection, under
        // the physical role name with the installation's prefix. What ServerAdmin says of the
        // login would not prove what the server allows it.
        Connection su = Connection::openPostgres(test::superuserParams());
        const RecordSet role =
            su.query(QStringLiteral("SELECT rolsuper, rolcreatedb, rolcreaterole FROM pg_roles WHERE rolname = ?"),
                     {inst.settings().physicalRoleName(QStringLiteral("Boss"))});
        QCOMPARE(role.count(), 1);
        QVERIFY(!role.first().toBool(QStringLiteral("rolsuper")));
        QVERIFY(role.first().toBool(QStringLiteral("rolcreatedb")));
        QVERIFY(!role.first().toBool(QStringLiteral("rolcreaterole")));
        boss->createDatabase(QStringLiteral("BOSSDB"));
        QVERIFY(boss->databaseExists(QStringLiteral("BOSSDB")));
    }

    admin.dropLogin(QStringLiteral("Clerk"));
    QVERIFY(!admin.loginExists(QStringLiteral("Clerk")));
}

void TestServerAdmin::consoleLoginReachesNoFurther_data()
{
    // The statements are raw SQL run by the administrator login itself, not calls of the
    // administration, since a person with this login could send them from whatever client. Two
    // rows try functions that the owner's schema offers to administrators and pass them names that
    // do not belong to the installation.
    QTest::addColumn<QString>("statement");   // %1: the lookup login, %2: the owner's schema
    QTest::newRow("grant a predefined role") << QStringLiteral("GRANT pg_execute_server_program TO CURRENT_USER");
    QTest::newRow("grant it through the owner")
        << QStringLiteral("SELECT \"%2\".grant_suite_login('pg_execute_server_program')");
    QTest::newRow("run a program of the server") << QStringLiteral("COPY pg_temp.seen FROM PROGRAM 'id -un; hostname'");
    QTest::newRow("read a file of the server") << QStringLiteral("SELECT pg_read_file('/etc/hostname')");
    QTest::newRow("set the lookup login's password") << QStringLiteral("ALTER ROLE \"%1\" PASSWORD 'taken-1'");
    QTest::newRow("set the superuser's password through the owner")
        << QStringLiteral("SELECT \"%2\".set_password('postgres', 'SCRAM-SHA-256$4096:x')");
    QTest::newRow("make a role beyond the installation")
        << QStringLiteral("SELECT \"%2\".create_login('pg_mine', NULL, '', true)");
    QTest::newRow("make a role holding CREATEROLE") << QStringLiteral("CREATE ROLE \"%1x\" CREATEROLE");
}

// The console's login ("创建数据库用户名") makes databases and the installation's roles, and
// reaches nothing of the server beyond them: no CREATEROLE, so no predefined role and no
// other login's password.
void TestServerAdmin::consoleLoginReachesNoFurther()
{
    QFETCH(QString, statement);
    Installation inst;
    if (!inst.isPostgres())
        QSKIP("the logins are roles of the PostgreSQL server");
    ServerAdmin& admin = inst.admin();
    // The suite's and the lookup login are made first because they are what the statements aim at:
    // a refusal for want of the role would have another code than the one expected below.
    admin.createLogin(InstallSettings::suiteUser(), QStringLiteral("suite-pw-1"), false);
    admin.createLogin(InstallSettings::lookupUser(), QStringLiteral("look-pw-1"), false);
    admin.createLogin(QStringLiteral("Boss"), QStringLiteral("boss-pw-1"), true);
    const QString lookup = inst.settings().physicalRoleName(InstallSettings::lookupUser());

    // Host, port and database are those of the superuser's connection; only the user and the
    // password change. So the statement reaches the same server by the same way, with the rights
    // of the administrator login alone.
    PgParams p = test::superuserParams();
    p.user = inst.settings().physicalRoleName(QStringLiteral("Boss"));
    p.password = QStringLiteral("boss-pw-1");
    Connection boss = Connection::openPostgres(p);
    // The row that runs a program copies its output into this table, so it has to exist, or the
    // statement would fail for the missing table and not for the privilege.
    boss.exec(QStringLiteral("CREATE TEMPORARY TABLE seen (line text)"));
    QString sql = statement;
    // Two replacements in place of arg(), since most rows hold just one of the markers or none:
    // replace leaves such a text as it is, while arg() would warn about an argument without a
    // place.
    sql.replace(QStringLiteral("%1"), lookup).replace(QStringLiteral("%2"), roleOwnerName(inst.settings()));
    // Refused for want of the privilege (42501), not for any other fault of the statement.
    QString refusal;
    // The code stays empty when the statement succeeds, so the comparison below fails in that case
    // too. A syntax error or a missing object has a code of its own and is not taken for a
    // refusal.
    try {
        boss.exec(sql);
    } catch (const DbError& e) {
        refusal = e.nativeCode();
    }
    QCOMPARE(refusal, QStringLiteral("42501"));

    Connection su = Connection::openPostgres(test::superuserParams());
    // Looks at the memberships the login holds after the statement, so a grant that took effect in
    // spite of the error would be found. The lookup login's password is tried next for the same
    // reason.
    QVERIFY(!su.scalar(QStringLiteral("SELECT pg_has_role(?, 'pg_execute_server_program', 'MEMBER') "
                                      "OR pg_has_role(?, 'pg_read_server_files', 'MEMBER')"),
                       {p.user, p.user})
                 .toBool());
    QVERIFY(admin.checkLogin(InstallSettings::lookupUser(), QStringLiteral("look-pw-1")));
    const QString prefix = inst.settings().databasePrefix.toLower();
    // Counts the roles of this prefix that may make roles or are superusers, and expects none. The
    // role that owns the functions is left out, but only as long as it cannot log in: with
    // rolcanlogin false and its own name both parts of the OR are false. If it could log in, the
    // first part would be true and it would be counted.
    QCOMPARE(su.query(QStringLiteral("SELECT rolname FROM pg_roles WHERE substr(rolname, 1, ?) = ? "
                                     "AND (rolcanlogin OR rolname <> ?) AND (rolcreaterole OR rolsuper)"),
                      {int(prefix.size()), prefix, roleOwnerName(inst.settings())})
                 .count(),
             0);

    // What the console did before it still does, as this login.
    auto console =
        ServerAdmin::connect(inst.server(), QStringLiteral("Boss"), QStringLiteral("boss-pw-1"), inst.settings());
    console->createDatabase(QStringLiteral("BossMade"));
    // A database it makes, or restores, holds the owner's functions: the logins of its operators
    // are made there, in the transaction of their rows.
    const QString file = inst.folder() + QStringLiteral("/bossmade.bak");
    console->backupDatabase(QStringLiteral("BossMade"), file);
    console->restoreDatabase(file, QStringLiteral("BossBack"));
    // Both ways to a new database are tried, since a database made and one restored are filled
    // differently, and either must hold the functions before operators are added to it.
    for (const QString& name : {QStringLiteral("BossMade"), QStringLiteral("BossBack")}) {
        Connection made = console->open(name);
        QVERIFY2(roleFunctionsReadyFor(made, inst.settings()), qPrintable(name));
        // An operator's login is named after the physical database, with a dollar sign and a
        // number, here 001. The note given on the next line names the same database, which is how
        // the login is tied to it.
        const QString role = inst.settings().physicalDatabaseName(name) + QStringLiteral("$001");
        // Runs on the administrator's connection inside that database, although this login has no
        // CREATEROLE. Success therefore shows that the functions there do the work with their
        // owner's rights.
        createPlainLogin(made, role, QStringLiteral("op-pw-1"), QStringLiteral("qorv-operator:") + made.physicalName(),
                         &inst.settings());
        QVERIFY(su.scalar(QStringLiteral("SELECT rolcanlogin AND NOT rolcreaterole FROM pg_roles WHERE rolname = ?"),
                          {role})
                    .toBool());
        dropLoginRole(made, role, &inst.settings());
        QVERIFY(!loginRoleExists(made, role));
    }
    console->createLogin(QStringLiteral("Chief"), QStringLiteral("chief-pw-1"), true);
    console->changePassword(QStringLiteral("Chief"), QStringLiteral("chief-pw-2"));
    QVERIFY(console->checkLogin(QStringLiteral("Chief"), QStringLiteral("chief-pw-2")));
    // Even an administrator made by this administrator gets no CREATEROLE, so the right does not
    // come back by a detour.
    QVERIFY(!su.scalar(QStringLiteral("SELECT rolcreaterole FROM pg_roles WHERE rolname = ?"),
                       {inst.settings().physicalRoleName(QStringLiteral("Chief"))})
                 .toBool());
    console->dropLogin(QStringLiteral("Chief"));
    QVERIFY(!console->loginExists(QStringLiteral("Chief")));
}

// The owner's functions act only on the logins their installation made: not on the suite's login
// of an installation whose prefix ("pb_") begins with this one's ("p"), whose administrator is no
// administrator here either, nor, for an installation without a prefix, on another program's
// login of the server ("accounting_app"); nor do they list or take predefined roles from those,
// nor make a login the other installation would take for one of its own. Each installation's
// own still act on its own.
void TestServerAdmin::loginsOfOthersUntouched()
{
    Installation inst;
    if (!inst.isPostgres())
        QSKIP("the logins are roles of the PostgreSQL server");
    const InstallSettings& p = inst.settings();
    // The second installation's prefix is the first one's with b_ added, so each of its role names
    // also begins with the first one's prefix. A test by prefix alone would take them for its own.
    // The bare one, with an empty prefix, is the extreme case: every name on the server begins
    // with nothing.
    InstallSettings pb = p;
    pb.databasePrefix = p.databasePrefix + QStringLiteral("b_");
    InstallSettings bare = p;
    bare.databasePrefix.clear();
    const QString foreign = QStringLiteral("accounting_app");
    // The ending planted00000 has twelve letters and digits, exactly the shape of a workstation's
    // lookup login. So the refusal cannot come from a malformed name; it must come from the name
    // belonging to the other installation.
    const QString planted = pb.physicalRoleName(InstallSettings::ownLookupStem() + QStringLiteral("planted00000"));
    InstallSettings pc = p;
    pc.databasePrefix = p.databasePrefix + QStringLiteral("c_");
    const QStringList pcNamed {pc.physicalRoleName(InstallSettings::suiteUser()), roleOwnerName(pc),
                               pc.physicalRoleName(InstallSettings::lookupGroup()),
                               pc.physicalRoleName(InstallSettings::lookupUser())};
    Connection su = Connection::openPostgres(test::superuserParams());
    // Roles belong to the whole server and some of these do not carry this installation's prefix,
    // so the test drops them itself. The schemas go first, as PostgreSQL will not drop a role that
    // still owns something. The guard is declared after the superuser's connection and so runs
    // before that one is closed.
    const auto cleanUp = qScopeGuard([&] {
        for (const InstallSettings* s : {&pb, &bare})
            su.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(quoteIdentifier(roleOwnerName(*s))));
        for (const QString& role :
             {pb.physicalRoleName(InstallSettings::suiteUser()), pb.physicalRoleName(QStringLiteral("Chief")),
              roleOwnerName(pb), roleOwnerName(bare), foreign, planted})
            su.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(quoteIdentifier(role)));
        for (const QString& role : pcNamed)
            su.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(quoteIdentifier(role)));
    });
    // The name is fixed and not unique to a run, so one left over from a run that was broken off
    // would make the next line fail.
    su.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(foreign));
    su.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'foreign-pw-1'").arg(foreign));
    inst.admin().createLogin(InstallSettings::suiteUser(), QStringLiteral("suite-pw-1"), false);
    inst.admin().createLogin(QStringLiteral("Boss"), QStringLiteral("boss-pw-1"), true);
    const QString pSuite = p.physicalRoleName(InstallSettings::suiteUser());
    const QString pbSuite = pb.physicalRoleName(InstallSettings::suiteUser());
    const QString pbChief = pb.physicalRoleName(QStringLiteral("Chief"));
    createPlainLogin(su, pbSuite, QStringLiteral("pb-suite-pw-1"), QString(), &pb);
    createAdministratorLogin(su, pbChief, QStringLiteral("chief-pw-1"), &pb);
    QVERIFY(ensureRoleFunctions(su, bare));

    // Opens a real session as the given role. It is also the proof, further down, that a password
    // still holds.
    const auto as = [](const QString& role, const QString& password) {
        PgParams params = test::superuserParams();
        params.user = role;
        params.password = password;
        return Connection::openPostgres(params);
    };
    Connection boss = as(p.physicalRoleName(QStringLiteral("Boss")), QStringLiteral("boss-pw-1"));
    Connection chief = as(pbChief, QStringLiteral("chief-pw-1"));
    // True only for the code of a missing privilege. An action that succeeds or fails for another
    // reason gives false, so the checks below cannot pass by accident of a missing role or a bad
    // statement.
    const auto refused = [](const std::function<void()>& act) {
        try {
            act();
        } catch (const DbError& e) {
            return e.nativeCode() == QLatin1String("42501");
        }
        return false;
    };
    QVERIFY(refused([&] { setLoginRolePassword(boss, pbSuite, QStringLiteral("taken-1"), &p); }));
    QVERIFY(refused([&] { dropLoginRole(boss, pbSuite, &p); }));
    // The superuser is refused as well. PostgreSQL itself denies a superuser nothing here, so the
    // refusal comes from the check of whose login it is and not from the caller's rights.
    QVERIFY(refused([&] { setLoginRolePassword(su, pbSuite, QStringLiteral("taken-1"), &p); }));
    // The other installation's administrator, on the first one's functions and on a login that
    // does belong there: here it is the caller who is foreign and not the target.
    QVERIFY(refused([&] { setLoginRolePassword(chief, pSuite, QStringLiteral("taken-1"), &p); }));
    QVERIFY(refused([&] { setLoginRolePassword(su, foreign, QStringLiteral("taken-1"), &bare); }));
    QVERIFY(refused([&] { dropLoginRole(su, foreign, &bare); }));
    // The login's name is of this installation, but its note ties it to a database of the other
    // one, which reads such notes to find its operators. Name and note must both be its own. The
    // next line checks that no role was made before the refusal.
    QVERIFY(refused([&] {
        createPlainLogin(boss, p.physicalRoleName(QStringLiteral("x$1")), QStringLiteral("pw-1"),
                         QStringLiteral("qorv-operator:") + pb.databasePrefix.toLower() + "db", &p);
    }));
    QVERIFY(!loginRoleExists(su, p.physicalRoleName(QStringLiteral("x$1"))));
    // Nor does it note a login of the other's shape as a workstation's lookup login, which the
    // other would take for its own.
    QVERIFY(refused(
        [&] { createPlainLogin(boss, planted, QStringLiteral("pw-1"), QStringLiteral("qorv-lookup:wks"), &p); }));
    QVERIFY(!loginRoleExists(su, planted));
    // Nor, before an installation whose prefix begins with its own is made ("pc_"), one of the
    // roles that one knows by their names alone.
    for (const QString& role : pcNamed) {
        // The installation with the c_ prefix does not exist, and these roles are not on the
        // server yet. They are refused beforehand by the shape of their names, as it would later
        // find them and take them for its own.
        QVERIFY2(refused([&] { createPlainLogin(boss, role, QStringLiteral("pw-1"), QString(), &p); }),
                 qPrintable(role));
        QVERIFY2(!loginRoleExists(su, role), qPrintable(role));
    }
    // Each lists its own logins alone, and takes a predefined role from none of the others'.
    QCOMPARE(inst.admin().logins(), QStringList({QStringLiteral("boss"), QStringLiteral("qorvdb")}));
    // These are full role names with the prefix, while the administration's listing above gives
    // them without it. The lists are compared whole, so one foreign login too many fails the
    // check.
    QCOMPARE(installationLogins(su, &pb), QStringList({pbChief, pbSuite}));
    const QStringList bareLogins = installationLogins(su, &bare);
    for (const QString& role : {foreign, pSuite, pbSuite, pbChief})
        QVERIFY2(!bareLogins.contains(role), qPrintable(role));
    // Gives a predefined role to two logins of others. The calls that follow take such roles away
    // from their own installation's logins; for these two they must report nothing and leave the
    // membership in place.
    su.exec(QStringLiteral("GRANT pg_monitor TO %1, %2").arg(foreign, quoteIdentifier(pbSuite)));
    QCOMPARE(secureSuiteLogins(boss, &p), QStringList());
    QVERIFY(!secureSuiteLogins(su, &bare).contains(foreign + QStringLiteral("(pg_monitor)")));
    for (const QString& role : {foreign, pbSuite})
        QVERIFY2(su.scalar(QStringLiteral("SELECT pg_has_role(?, 'pg_monitor', 'MEMBER')"), {role}).toBool(),
                 qPrintable(role));
    // Each login as it was: the other installation's and the other program's log in.
    QCOMPARE(as(pbSuite, QStringLiteral("pb-suite-pw-1")).scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    QCOMPARE(as(foreign, QStringLiteral("foreign-pw-1")).scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    // Each installation's functions on its own logins.
    setLoginRolePassword(boss, pSuite, QStringLiteral("suite-pw-2"), &p);
    QCOMPARE(as(pSuite, QStringLiteral("suite-pw-2")).scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    setLoginRolePassword(chief, pbSuite, QStringLiteral("pb-suite-pw-2"), &pb);
    QCOMPARE(as(pbSuite, QStringLiteral("pb-suite-pw-2")).scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

void TestServerAdmin::ownersLookupLoginNames_data()
{
    // The marker stands for a prefix that is known only once the installation exists, and the test
    // fills it in. The valid ending has 12 characters; the rows around it have 11 and 13, an
    // underscore in the last place, or another sign before the ending, so each misses the shape by
    // one thing. The last rows are names the installation really uses for other roles.
    QTest::addColumn<QString>("name");   // %p: the installation's prefix
    QTest::addColumn<bool>("made");
    QTest::newRow("a workstation's own") << QStringLiteral("%pqorvlookup$abc123def456") << true;
    QTest::newRow("the shared login of older files") << QStringLiteral("%pqorvlookup") << false;
    QTest::newRow("a shorter suffix") << QStringLiteral("%pqorvlookup$abc123def45") << false;
    QTest::newRow("a longer suffix") << QStringLiteral("%pqorvlookup$abc123def4567") << false;
    QTest::newRow("another character") << QStringLiteral("%pqorvlookup$abc123def45_") << false;
    QTest::newRow("another stem") << QStringLiteral("%pqorvlookup_abc123def456") << false;
    QTest::newRow("without the prefix") << QStringLiteral("qorvlookup$abc123def456") << false;
    QTest::newRow("a predefined role's") << QStringLiteral("pg_qorvlookup$abc123def456") << false;
    QTest::newRow("the group") << QStringLiteral("%pqorv$lookup") << false;
    QTest::newRow("the owner") << QStringLiteral("%pqorv$owner") << false;
    QTest::newRow("the suite's login") << QStringLiteral("%pqorvdb") << false;
    QTest::newRow("an operator's") << QStringLiteral("%pset$000") << false;
}

// The owner's function that makes a workstation's lookup login makes only names of that shape
// (the installation's prefix, the stem, twelve letters or digits), for an administrator only; the
// login it makes logs in, is a member of the group and holds nothing else.
void TestServerAdmin::ownersLookupLoginNames()
{
    QFETCH(QString, name);
    QFETCH(bool, made);
    Installation inst;
    if (!inst.isPostgres())
        QSKIP("the logins are roles of the PostgreSQL server");
    inst.admin().createLogin(InstallSettings::suiteUser(), QStringLiteral("suite-pw-1"), false);
    inst.admin().createLogin(QStringLiteral("Boss"), QStringLiteral("boss-pw-1"), true);
    name.replace(QStringLiteral("%p"), inst.settings().databasePrefix.toLower());
    PgParams p = test::superuserParams();
    p.user = inst.settings().physicalRoleName(QStringLiteral("Boss"));
    p.password = QStringLiteral("boss-pw-1");
    Connection boss = Connection::openPostgres(p);
    QString refusal;
    try {
        // Called on the administrator's connection. The functions act with the rights of their
        // owner, so the name check is all that keeps an administrator from using them on other
        // roles.
        keepLookupLogin(boss, name, QStringLiteral("look-pw-1"), QStringLiteral("qorv-lookup:wks"), &inst.settings());
    } catch (const DbError& e) {
        refusal = e.nativeCode();
    }
    QCOMPARE(refusal, made ? QString() : QStringLiteral("42501"));
    Connection su = Connection::openPostgres(test::superuserParams());
    // Reads the role's rights and its membership in one query. The column called more is true as
    // soon as one of the three special rights is set, and grouped tells whether the role is a
    // member of the lookup group.
    const RecordSet role =
        su.query(QStringLiteral("SELECT rolcanlogin, rolcreatedb OR rolcreaterole OR rolsuper AS more, "
                                "EXISTS (SELECT 1 FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid "
                                "WHERE a.member = r.oid AND g.rolname = ?) AS grouped FROM pg_roles r "
                                "WHERE rolname = ?"),
                 {inst.settings().physicalRoleName(InstallSettings::lookupGroup()), name});
    if (!made) {
        // Several of the refused names exist anyway, such as the suite's login and the owner, so
        // the absence of the role cannot be asked for. What must not have happened is that the
        // call put the role into the group.
        QVERIFY(role.isEmpty() || !role.first().toBool(QStringLiteral("grouped")));
        return;
    }
    QCOMPARE(role.count(), 1);
    QVERIFY(role.first().toBool(QStringLiteral("rolcanlogin")));
    QVERIFY(!role.first().toBool(QStringLiteral("more")));
    QVERIFY(role.first().toBool(QStringLiteral("grouped")));
    QCOMPARE(roleNote(su, name), QStringLiteral("qorv-lookup:wks"));
    // Counts the memberships of whatever kind. With grouped true and a count of 1, the lookup
    // group is the only one.
    QCOMPARE(su.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_auth_members a JOIN pg_roles m ON m.oid = a.member "
                                      "WHERE m.rolname = ?"),
                       {name})
                 .toInt(),
             1);
    // The login itself may not call it, not even for itself.
    PgParams own = test::superuserParams();
    own.user = name;
    own.password = QStringLiteral("look-pw-1");
    Connection lookup = Connection::openPostgres(own);
    refusal.clear();
    try {
        keepLookupLogin(lookup, name, QStringLiteral("look-pw-2"), QStringLiteral("qorv-lookup:wks"), &inst.settings());
    } catch (const DbError& e) {
        refusal = e.nativeCode();
    }
    QCOMPARE(refusal, QStringLiteral("42501"));
}

// A login of the installation that a superuser made a member of a predefined role loses it at
// the next administrator's login, which says so; an older build's administrator loses CREATEROLE
// there and administers on through the owner's functions.
void TestServerAdmin::predefinedRoleTakenAtTheNextAdministrator()
{
    Installation inst;
    if (!inst.isPostgres())
        QSKIP("the logins are roles of the PostgreSQL server");
    inst.admin().createLogin(InstallSettings::suiteUser(), QStringLiteral("suite-pw-1"), false);
    inst.admin().createLogin(InstallSettings::lookupUser(), QStringLiteral("look-pw-1"), false);
    const QString clerk = inst.settings().physicalRoleName(InstallSettings::lookupUser());
    const QString elder = inst.settings().physicalRoleName(QStringLiteral("elder"));
    Connection su = Connection::openPostgres(test::superuserParams());
    // Both grants are made by the superuser directly, past the administration, since through its
    // functions a login of the installation could not get them.
    su.exec(QStringLiteral("GRANT pg_read_server_files TO %1").arg(clerk));
    su.exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB CREATEROLE PASSWORD 'elder-pw-1'").arg(elder));
    su.exec(
        QStringLiteral("GRANT %1 TO %2").arg(inst.settings().physicalRoleName(InstallSettings::suiteUser()), elder));

    auto admin =
        ServerAdmin::connect(inst.server(), QStringLiteral("elder"), QStringLiteral("elder-pw-1"), inst.settings());
    const QStringList taken = admin->secureLogins();
    // An entry is the role's name with what was taken from it in parentheses. The list is compared
    // whole, so nothing beyond these two may have been taken. The catalogue is asked afterwards,
    // because the report alone does not prove the change.
    QCOMPARE(taken,
             QStringList({clerk + QStringLiteral("(pg_read_server_files)"), elder + QStringLiteral("(CREATEROLE)")}));
    QVERIFY(!su.scalar(QStringLiteral("SELECT pg_has_role(?, 'pg_read_server_files', 'MEMBER')"), {clerk}).toBool());
    QVERIFY(!su.scalar(QStringLiteral("SELECT rolcreaterole FROM pg_roles WHERE rolname = ?"), {elder}).toBool());
    // A second call finds nothing left to take, so an administrator is told of a change once and
    // not at each login.
    QVERIFY(admin->secureLogins().isEmpty());

    // A new connection as the same login, now without CREATEROLE. Making a login must still work,
    // which it can do only through the owner's functions.
    auto again =
        ServerAdmin::connect(inst.server(), QStringLiteral("elder"), QStringLiteral("elder-pw-1"), inst.settings());
    again->createLogin(QStringLiteral("Clerk2"), QStringLiteral("clerk-pw-2"), false);
    QVERIFY(again->checkLogin(QStringLiteral("Clerk2"), QStringLiteral("clerk-pw-2")));
}

// An older build's administrator (CREATEDB, CREATEROLE) on a server whose own database holds no
// functions of the owner, which he may not make there, still logs in and administers; the
// predefined roles of the installation's logins he takes himself.
void TestServerAdmin::olderAdministratorWithoutTheOwnersFunctions()
{
    Installation inst;
    if (!inst.isPostgres())
        QSKIP("the logins are roles of the PostgreSQL server");
    inst.admin().createLogin(InstallSettings::suiteUser(), QStringLiteral("suite-pw-1"), false);
    const QString suite = inst.settings().physicalRoleName(InstallSettings::suiteUser());
    const QString elder = inst.settings().physicalRoleName(QStringLiteral("elder"));
    Connection su = Connection::openPostgres(test::superuserParams());
    // Removes the functions together with their schema from the server's own database, which gives
    // the state of a server that this installation's functions never reached.
    su.exec(QStringLiteral("DROP SCHEMA \"%1\" CASCADE").arg(roleOwnerName(inst.settings())));
    su.exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB CREATEROLE PASSWORD 'elder-pw-1'").arg(elder));
    su.exec(QStringLiteral("GRANT %1 TO %2").arg(suite, elder));
    su.exec(QStringLiteral("GRANT pg_read_server_files TO %1").arg(suite));

    auto admin =
        ServerAdmin::connect(inst.server(), QStringLiteral("elder"), QStringLiteral("elder-pw-1"), inst.settings());
    // Only the predefined role is reported. The CREATEROLE of this administrator is not on the
    // list, unlike in the test before: without the functions it is his only means to make logins,
    // as he does below.
    QCOMPARE(admin->secureLogins(), QStringList({suite + QStringLiteral("(pg_read_server_files)")}));
    QVERIFY(!su.scalar(QStringLiteral("SELECT pg_has_role(?, 'pg_read_server_files', 'MEMBER')"), {suite}).toBool());
    admin->createDatabase(QStringLiteral("ElderMade"));
    admin->createLogin(QStringLiteral("Clerk"), QStringLiteral("clerk-pw-1"), false);
    QVERIFY(admin->checkLogin(QStringLiteral("Clerk"), QStringLiteral("clerk-pw-1")));
    Connection made = admin->open(QStringLiteral("ElderMade"));
    // He owns the database he made, so there the functions can be set up even though the server's
    // own database has none.
    QVERIFY(roleFunctionsReadyFor(made, inst.settings()));
}

void TestServerAdmin::adminLoginRefusedOrUnreachable()
{
    Installation inst;
    // A wrong password and an unknown name must give the same kind, so the answer does not tell
    // which of the two was wrong.
    QCOMPARE(errorKind([&] {
                 ServerAdmin::connect(inst.server(), inst.adminUser(), inst.adminPassword() + QStringLiteral("x"),
                                      inst.settings());
             }),
             DbError::LoginRefused);
    QCOMPARE(errorKind([&] {
                 ServerAdmin::connect(inst.server(), QStringLiteral("nosuchadmin"), inst.adminPassword(),
                                      inst.settings());
             }),
             DbError::LoginRefused);
    if (inst.isPostgres()) {
        // A copy of the settings with another port, so the installation's own settings still lead
        // to the server. An unreachable server must be told from a refused login, since the user
        // has to mend different things.
        InstallSettings closed = inst.settings();
        closed.port = 1;   // nothing listens there
        QCOMPARE(
            errorKind([&] { ServerAdmin::connect(inst.server(), inst.adminUser(), inst.adminPassword(), closed); }),
            DbError::ServerUnreachable);
    } else {
        // The embedded engine has no server to reach, so it accepts only names for this computer.
        // Another name must fail openly and not quietly open the local files.
        QCOMPARE(errorKind([&] {
                     ServerAdmin::connect(QStringLiteral("db-server-elsewhere"), inst.adminUser(), inst.adminPassword(),
                                          inst.settings());
                 }),
                 DbError::ServerUnreachable);
    }
    // The right password still works afterwards.
    QVERIFY(ServerAdmin::connect(inst.server(), inst.adminUser(), inst.adminPassword(), inst.settings()));
}

void TestServerAdmin::firstStartMakesTheAdministrator()
{
    Installation inst;
    if (inst.isPostgres())
        QSKIP("the PostgreSQL server has its own administrators");
    // A copy of the settings with a data folder of its own, because the fixture's folder already
    // has an administrator and the first start could not be seen there.
    InstallSettings s = inst.settings();
    s.dataFolder = inst.folder() + QStringLiteral("/fresh");
    s.adminPassword = QStringLiteral("first-pw");
    // A master file that another program made without any login.
    SqliteMaster(s).createIfMissing();
    // The user name is left empty and becomes sa, with the password of the settings. The three
    // calls name the same computer in three ways, and all of them must lead to the local engine.
    auto admin = ServerAdmin::connect(QStringLiteral("(local)"), QString(), QStringLiteral("first-pw"), s);
    QCOMPARE(admin->user(), QStringLiteral("sa"));
    admin->changePassword(QStringLiteral("sa"), QStringLiteral("changed"));
    // Later starts keep the changed password.
    QCOMPARE(errorKind([&] {
                 // The settings still hold first-pw at this point. It must be refused
                 // nevertheless: the password of the settings counts only while there is no login
                 // yet, or a changed password would be undone at the next start.
                 ServerAdmin::connect(QStringLiteral("127.0.0.1"), QStringLiteral("sa"), QStringLiteral("first-pw"), s);
             }),
             DbError::LoginRefused);
    // The name is accepted in upper case too, as with the other logins.
    QVERIFY(ServerAdmin::connect(QStringLiteral("localhost"), QStringLiteral("SA"), QStringLiteral("changed"), s));
}

void TestServerAdmin::sqliteBackupRestoredOnPostgres()
{
    Installation inst;
    if (!inst.isPostgres())
        QSKIP("needs a PostgreSQL server (QORV_TEST_ENGINE=postgresql)");
    // An SQLite file made through the schema builder, as the template tool makes one.
    const QString file = inst.folder() + QStringLiteral("/portable.bak");
    {
        // The file is made outside the administration, with no database of the installation behind
        // it. The tables come in the order of their references, Sys_Role before Member and the
        // view last, and it is the builder's calls that record the catalogue from which another
        // engine can make them again.
        Connection f = Connection::openSqliteFile(file, true);
        createTable(f,
                    Table(QStringLiteral("Sys_Role"))
                        .varchar(QStringLiteral("RoleCode"), 20)
                        .notNull()
                        .nvarchar(QStringLiteral("RoleName"), 30)
                        .primaryKey({QStringLiteral("RoleCode")}));
        buildSample(f);
        createTable(f,
                    Table(QStringLiteral("Member"))
                        .identity(QStringLiteral("id"))
                        .varchar(QStringLiteral("RoleCode"), 20)
                        .references(QStringLiteral("Sys_Role"), QStringLiteral("RoleCode")));
        createView(f, QStringLiteral("V_Member"),
                   QStringLiteral("SELECT m.id, r.RoleName FROM Member m JOIN Sys_Role r ON r.RoleCode = m.RoleCode"));
        f.exec(QStringLiteral("INSERT INTO Sys_Role (RoleCode, RoleName) VALUES (?, ?)"),
               {QStringLiteral("ab"), kChinese});
        f.exec(QStringLiteral("INSERT INTO Member (RoleCode) VALUES (?)"), {QStringLiteral("ab")});
        f.close();
    }
    const BackupInfo info = inst.admin().inspectBackup(file);
    // An SQLite file cannot be loaded into PostgreSQL as it stands. The tables are made anew from
    // the catalogue and the rows copied, so here a file is restorable only when it has one.
    QVERIFY(info.hasCatalogue);
    QVERIFY(info.restorable);

    inst.admin().restoreDatabase(file, QStringLiteral("DBPortable"));
    Connection pg = inst.admin().open(QStringLiteral("DBPortable"));
    QVERIFY(pg.isPostgres());
    const QStringList rows = readSample(pg);
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows.at(0).contains(kChinese));
    QVERIFY(rows.at(1).contains(kQuoted));
    // Date and bytes are stored differently by the two engines, so their exact text after the
    // change is checked: the time to the second, and the bytes with the zero at their start.
    QVERIFY(rows.at(0).contains(QStringLiteral("2012-06-17T09:05:07")));
    QVERIFY(rows.at(0).contains(QStringLiteral("0001ff")));
    // Codes compare without regard to case; views and references came along.
    QCOMPARE(pg.scalar(QStringLiteral("SELECT RoleName FROM V_Member WHERE id = 1")).toString(), kChinese);
    // The code was stored as ab and is asked for as AB. PostgreSQL compares text by case on its
    // own, so the restored column must have been given the comparison that SQLite's had.
    QCOMPARE(pg.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Role WHERE RoleCode = 'AB'")).toInt(), 1);
    // A row of Member still refers to the only role, so the delete must fail. It shows that the
    // reference works and was not merely copied as a column.
    QCOMPARE(errorKind([&] { pg.exec(QStringLiteral("DELETE FROM Sys_Role")); }), DbError::ForeignKeyViolation);
    // Identities go on after the copied rows.
    pg.exec(QStringLiteral("INSERT INTO Sample (name) VALUES ('next')"));
    // The ids 1 to 3 were copied with their values, which does not move a PostgreSQL sequence by
    // itself. Without setting it on, the insert would try 1 again.
    QCOMPARE(pg.scalar(QStringLiteral("SELECT MAX(id) FROM Sample")).toInt(), 4);
    // The catalogue came along, so the restored database can travel again.
    QVERIFY(!catalogue(pg).isEmpty());

    // An SQLite file without the catalogue cannot be re-created here.
    const QString bare = inst.folder() + QStringLiteral("/bare.bak");
    {
        Connection f = Connection::openSqliteFile(bare, true);
        f.exec(QStringLiteral("CREATE TABLE t (a int)"));
    }
    QVERIFY(!inst.admin().inspectBackup(bare).restorable);
    QCOMPARE(errorKind([&] { inst.admin().restoreDatabase(bare, QStringLiteral("DBBare")); }), DbError::Other);
    // The list shows the first restore alone, so the refused one left no empty database behind.
    QCOMPARE(inst.admin().databases(), QStringList {QStringLiteral("dbportable")});
}

void TestServerAdmin::restoredDatabaseHasStatistics_data()
{
    QTest::addColumn<bool>("catalogueFile");
    QTest::newRow("pg_dump archive") << false;
    QTest::newRow("SQLite file with the catalogue, as the template") << true;
}

// The planner knows a restored database's tables at once: every table has been analysed by the
// restore (pg_restore and the row copy bring no statistics), not left to the autovacuum. A table
// the restore left empty is known as empty (0 rows, not the -1 of a table never counted), so a
// list that joins it reads its rows in their order instead of sorting them all first; a run that
// fills such a table in one transaction brings its statistics up to date itself.
void TestServerAdmin::restoredDatabaseHasStatistics()
{
    QFETCH(bool, catalogueFile);
    Installation inst;
    if (!inst.isPostgres())
        QSKIP("the embedded engine plans without statistics");
    const QString file = inst.folder() + QStringLiteral("/stats.bak");
    // The same tables are made on either engine: one with three rows, and one that stays empty for
    // the case of a table without rows.
    const auto build = [](Connection& c) {
        buildSample(c);
        createTable(
            c,
            Table(QStringLiteral("Parent")).integer(QStringLiteral("id")).notNull().primaryKey({QStringLiteral("id")}));
    };
    if (catalogueFile) {
        Connection f = Connection::openSqliteFile(file, true);
        build(f);
    } else {
        inst.admin().createDatabase(QStringLiteral("DBStatsSource"));
        {
            // Closed by its block before the backup is taken. The other branch works on a file and
            // needs no database on the server.
            Connection c = inst.admin().open(QStringLiteral("DBStatsSource"));
            build(c);
        }
        inst.admin().backupDatabase(QStringLiteral("DBStatsSource"), file);
    }
    inst.admin().restoreDatabase(file, QStringLiteral("DBStats"));
    Connection pg = inst.admin().open(QStringLiteral("DBStats"));
    // Puts both facts into one text, such as "3 rows, analysed 1", so a failure shows them
    // together. An unknown table gives an empty text. last_analyze counts only an ANALYZE that was
    // asked for; the autovacuum's runs are kept in a column of their own, so the test cannot pass
    // because that one happened to come by.
    const auto statistics = [&](const char* table) {
        const RecordSet rs = pg.query(QStringLiteral("SELECT c.reltuples, s.last_analyze IS NOT NULL "
                                                     "FROM pg_class c JOIN pg_stat_user_tables s ON s.relid = c.oid "
                                                     "WHERE c.relname = ?"),
                                      {QLatin1String(table)});
        return rs.isEmpty()
            ? QString()
            : QStringLiteral("%1 rows, analysed %2").arg(rs.first().toDouble(0)).arg(rs.first().toBool(1));
    };
    QCOMPARE(statistics("sample"), QStringLiteral("3 rows, analysed 1"));
    QCOMPARE(statistics("parent"), QStringLiteral("0 rows, analysed 1"));
    // Joins the names of the tables never analysed. Over no rows the result is NULL and reads as
    // an empty text; when the check fails, the message names the tables concerned.
    QCOMPARE(pg.scalar(QStringLiteral("SELECT string_agg(relname, ', ') FROM pg_stat_user_tables "
                                      "WHERE last_analyze IS NULL"))
                 .toString(),
             QString());
    // Asks for the statistics of the columns as well, which the planner needs for its estimates.
    // Only the filled table is asked about, since an empty one has no values to describe.
    QVERIFY(pg.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stats WHERE tablename = 'sample'")).toInt() > 0);
}

void TestServerAdmin::templateBecomesAccountSet()
{
    QORV_REQUIRE_FILE(file, qorv::test::programFile(QStringLiteral("systemData.bak")));
    Installation inst;
    const BackupInfo info = inst.admin().inspectBackup(file);
    QVERIFY(info.restorable);
    QVERIFY(info.tables.contains(QStringLiteral("Gy_Czygl"), Qt::CaseInsensitive));
    // From here on the template is an ordinary database of the installation, opened by its name.
    // The counts below are lower bounds, so a template with more rows still passes.
    inst.admin().restoreDatabase(file, QStringLiteral("DB20120617957"));
    Connection c = inst.admin().open(QStringLiteral("DB20120617957"));
    QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Czygl")).toInt() >= 1);
    QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_xtgnb")).toInt() >= 7);
    // The new account set's lists plan with statistics from the start.
    if (inst.isPostgres())
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_user_tables WHERE last_analyze IS NULL")).toInt(), 0);
}

void TestServerAdmin::fixtureEndToEnd()
{
    // Declared outside the block because it is needed when the installation is gone: the checks at
    // the end look for leftovers under its prefix and in its data folder.
    InstallSettings made;
    {
        Installation inst;
        made = inst.settings();
        // While the fixture lives, the settings of the process are those of the installation, and
        // code that asks for the current settings works on it. The settings folder lies inside the
        // installation's own, so no real settings are touched.
        QCOMPARE(InstallSettings::current().databasePrefix, made.databasePrefix);
        QCOMPARE(InstallSettings::current().dataFolder, made.dataFolder);
        QVERIFY(qEnvironmentVariable("QORV_SETTINGS_DIR").startsWith(inst.folder()));

        inst.createSystemDatabase(
            [](Connection& c) { c.exec(QStringLiteral("CREATE TABLE KeepSystem_Password (id int)")); });
        const QString db = inst.createAccountSet(QStringLiteral("DBTEST"), [](Connection& c) {
            createTable(c, Table(QStringLiteral("Extra")).varchar(QStringLiteral("code"), 10));
        });
        {
            // The suite's own login reaches both databases, as a library does.
            Connection sys = inst.openAsSuite(Installation::systemDatabaseName());
            QVERIFY(sys.tableExists(QStringLiteral("KeepSystem_Password")));
            Connection c = inst.openAsSuite(db);
            QVERIFY(c.tableExists(QStringLiteral("Extra")));
            Installation::addRole(c, QStringLiteral("R1"), QStringLiteral("会计"));
            Installation::addOperator(c, QStringLiteral("Z01"), QStringLiteral("张三"), QStringLiteral("secret"),
                                      QStringLiteral("R1"));
            Installation::grantRight(c, QStringLiteral("R1"), QStringLiteral("CWGL_kpglqx"));
            // Goes from the operator over the role to the right in one query, so it finds a row
            // only when the three helpers wrote codes that fit together. The codes are asked for
            // in lower case though they were stored in mixed case, as the suite compares them
            // without regard to it.
            const RecordSet op = c.query(
                QStringLiteral(
                    "SELECT o.czmm, r.RoleName FROM Gy_Czygl o JOIN Sys_Role r ON r.RoleCode = o.RoleCode "
                    "JOIN Sys_RoleFunction f ON f.RoleCode = r.RoleCode WHERE o.czybm = ? AND f.FunctionCode = ?"),
                {QStringLiteral("z01"), QStringLiteral("cwgl_kpglqx")});
            QCOMPARE(op.count(), 1);
            QCOMPARE(op.first().string(QStringLiteral("RoleName")), QStringLiteral("会计"));
            // The column does not hold the password itself but a form that verifyPassword checks
            // against, so it cannot be compared with the text directly.
            QVERIFY(verifyPassword(op.first().string(QStringLiteral("czmm")), QStringLiteral("secret")));
        }
        // The right user with a wrong password on an existing database: only the password can be
        // the cause of the refusal.
        QCOMPARE(errorKind([&] {
                     Connection::open(inst.connectionText(db), InstallSettings::suiteUser(), QStringLiteral("wrong"),
                                      inst.settings());
                 }),
                 DbError::LoginRefused);
    }
    // Afterwards nothing of it is left on the server, and the settings point back.
    QVERIFY(InstallSettings::current().databasePrefix != made.databasePrefix || made.databasePrefix.isEmpty());
    if (made.engine == Engine::PostgreSql) {
        // Connects with the account from the environment, as the installation's own logins are
        // gone, but with its settings, so the lists cover its prefix. Empty lists then mean that
        // the fixture dropped what it had made.
        auto admin = ServerAdmin::connect(QStringLiteral("127.0.0.1"), qEnvironmentVariable("QORV_TEST_PG_USER"),
                                          qEnvironmentVariable("QORV_TEST_PG_PASSWORD"), made);
        QCOMPARE(admin->databases(), QStringList());
        QCOMPARE(admin->logins(), QStringList());
        // Nor any other login of its prefix, one the installation's own list does not hold.
        const QString prefix = made.databasePrefix.toLower();
        QCOMPARE(
            Connection::openPostgres(test::superuserParams())
                .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolcanlogin AND substr(rolname, 1, ?) = ?"),
                        {int(prefix.size()), prefix})
                .toInt(),
            0);
    } else {
        QVERIFY(!QFileInfo::exists(made.dataFolder));
    }
}

void TestServerAdmin::pgToolsTakePasswordFromEnvironment()
{
    // A stand-in for pg_dump that reports its arguments and the password it got.
    QTemporaryDir dir;
    // Arguments go to the standard output and the password to the error output, so the two can be
    // checked apart. A command line can be read in the process list by other users, the
    // environment of a process only by its owner and the superuser.
    writeFile(dir.filePath(QStringLiteral("pg_dump")), "#!/bin/sh\necho \"$@\"\necho \"$PGPASSWORD\" >&2\n",
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray saved = qgetenv("QORV_PG_BINDIR");
    qputenv("QORV_PG_BINDIR", dir.path().toUtf8());
    // The blank and the quote would split or spoil the password if it passed through a shell on
    // its way.
    const QString secret = QStringLiteral("s3cret pass'word");
    const PgToolResult r = runPgTool(QStringLiteral("pg_dump"),
                                     PgEndpoint {QStringLiteral("db.example"), 6543, QStringLiteral("admin"), secret},
                                     {QStringLiteral("--dbname=x")});
    // Put back before the first check, since a failed one returns at once and later tests would
    // run this script in place of the real pg_dump.
    qputenv("QORV_PG_BINDIR", saved);
    QVERIFY(r.ok());
    QCOMPARE(r.program, dir.filePath(QStringLiteral("pg_dump")));
    QVERIFY(!r.stdOut.contains(QStringLiteral("s3cret")));
    // The whole command line is compared, so a password in whatever place would show. The -w keeps
    // the tool from asking for a password at a terminal, where a program without one would wait
    // for ever.
    QCOMPARE(r.stdOut.trimmed(), QStringLiteral("-h db.example -p 6543 -U admin -w --dbname=x"));
    QCOMPARE(r.stdErr.trimmed(), secret);

    qputenv("QORV_PG_BINDIR", dir.path().toUtf8());
    // A tool that cannot be started must give a result that is not ok and no crash, and its error
    // text must name the program, since the user can do nothing with a bare failure.
    const PgToolResult missing = runPgToolOffline(QStringLiteral("no_such_pg_tool"), {});
    qputenv("QORV_PG_BINDIR", saved);
    QVERIFY(!missing.ok());
    QVERIFY(missing.errorText().contains(QStringLiteral("no_such_pg_tool")));
}

// The suite's login on PostgreSQL: no superuser, no creating databases or
// roles; it owns the databases the administration makes, restores and hands
// over, and what the administration makes inside them.
void TestServerAdmin::suiteLoginIsAPlainOwner_data()
{
    QTest::addColumn<bool>("superuser");
    QTest::newRow("administrator is a superuser") << true;
    QTest::newRow("administrator creates databases and roles") << false;
}

void TestServerAdmin::suiteLoginIsAPlainOwner()
{
    QFETCH(bool, superuser);
    Installation inst;
    if (!inst.isPostgres())
        QSKIP("the suite's login is a role of the PostgreSQL server");
    // Owns the second administrator for as long as the test runs; the reference below points
    // either to it or to the fixture's. For the superuser's row it stays empty and is never
    // followed.
    std::unique_ptr<ServerAdmin> plain;
    if (!superuser) {
        Connection su = Connection::openPostgres(test::superuserParams());
        su.exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB CREATEROLE PASSWORD 'boss-pw-1'")
                    .arg(inst.settings().physicalRoleName(QStringLiteral("boss"))));
        plain =
            ServerAdmin::connect(inst.server(), QStringLiteral("boss"), QStringLiteral("boss-pw-1"), inst.settings());
    }
    ServerAdmin& admin = superuser ? inst.admin() : *plain;
    // An account set made before the suite's login exists is handed over with
    // the system database, as the first start of Keepdesk does.
    admin.createDatabase(QStringLiteral("DBEarly"));
    {
        Connection c = admin.open(QStringLiteral("DBEarly"));
        buildSample(c);
    }
    admin.createDatabase(Installation::systemDatabaseName());
    {
        Connection c = admin.open(Installation::systemDatabaseName());
        c.exec(QStringLiteral("CREATE TABLE KeepSystem_Password (id int)"));
    }
    admin.createLogin(InstallSettings::suiteUser(), inst.settings().suitePassword, false);
    admin.handOver(Installation::systemDatabaseName());
    admin.handOver(QStringLiteral("DBEarly"));
    admin.createDatabase(QStringLiteral("DBMade"));
    {
        Connection c = admin.open(QStringLiteral("DBMade"));
        buildSample(c);   // made by the administrator, in the suite's name
    }
    const QString file = inst.folder() + QStringLiteral("/made.bak");
    admin.backupDatabase(QStringLiteral("DBMade"), file);
    admin.restoreDatabase(file, QStringLiteral("DBRestored"));

    const QString suite = inst.settings().physicalRoleName(InstallSettings::suiteUser());
    Connection su = Connection::openPostgres(test::superuserParams());
    const RecordSet roles = su.query(
        QStringLiteral("SELECT rolsuper, rolcreatedb, rolcreaterole, rolcanlogin FROM pg_roles WHERE rolname = ?"),
        {suite});
    QCOMPARE(roles.count(), 1);
    // The rights are read from the catalogue. The login is meant to open its databases and nothing
    // more, so of the four only the right to log in may be set.
    const Row role = roles.first();
    QVERIFY(!role.toBool(QStringLiteral("rolsuper")));
    QVERIFY(!role.toBool(QStringLiteral("rolcreatedb")));
    QVERIFY(!role.toBool(QStringLiteral("rolcreaterole")));
    QVERIFY(role.toBool(QStringLiteral("rolcanlogin")));

    for (const QString& db : {Installation::systemDatabaseName(), QStringLiteral("DBEarly"), QStringLiteral("DBMade"),
                              QStringLiteral("DBRestored")}) {
        const QString physical = inst.settings().physicalDatabaseName(db);
        QCOMPARE(
            su.scalar(QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = ?"), {physical})
                .toString(),
            suite);
        // Owners of tables are listed separately in each database, so this has to connect to the
        // one in question and cannot ask over the connection above.
        Connection inside = Connection::openPostgres(test::superuserParams(physical));
        // Counts the tables, views and sequences that belong to somebody else and expects none.
        // One left with the administrator would let the suite's login work until it had to alter
        // or drop that object.
        QCOMPARE(
            inside
                .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                       "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'v', 'S') "
                                       "AND pg_get_userbyid(c.relowner) <> ?"),
                        {suite})
                .toInt(),
            0);
        // Nor a domain (the length checks of text columns), which the suite's login must be able
        // to drop with its table.
        QCOMPARE(
            inside
                .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace "
                                       "WHERE n.nspname = 'public' AND t.typtype = 'd' "
                                       "AND pg_get_userbyid(t.typowner) <> ?"),
                        {suite})
                .toInt(),
            0);
        // The suite's login works with every table there, as a library does.
        Connection c = inst.openAsSuite(db);
        // The system database has no sample table and is only opened. In the others the insert
        // also draws the next number of the identity, so the suite's login must have the right to
        // the sequence and not just to the table.
        if (db != Installation::systemDatabaseName()) {
            QCOMPARE(readSample(c).size(), 3);
            c.exec(QStringLiteral("INSERT INTO Sample (name) VALUES (?)"), {QStringLiteral("by the suite")});
        }
    }
    // ...and nothing of the server's own.
    Connection c = inst.openAsSuite(QStringLiteral("DBMade"));
    // Three things reserved for higher rights: making databases, making roles and reading the
    // server's files. The kind is left open, as only the refusal matters, and the message names
    // the statement that was let through.
    for (const QString& sql :
         {QStringLiteral("CREATE DATABASE qorv_suite_may_not"), QStringLiteral("CREATE ROLE qorv_suite_may_not"),
          QStringLiteral("SELECT pg_read_file('PG_VERSION')")})
        QVERIFY2(errorKind([&] { c.exec(sql); }), qPrintable(sql));
    // The suite's login is made plain even when asked for an administrator.
    c.close();
    // PostgreSQL refuses to drop a role while it owns a database, so all four have to go before
    // the login can. The connection is closed first because it is open in one of them.
    admin.dropDatabase(QStringLiteral("DBEarly"));
    admin.dropDatabase(QStringLiteral("DBMade"));
    admin.dropDatabase(QStringLiteral("DBRestored"));
    admin.dropDatabase(Installation::systemDatabaseName());
    admin.dropLogin(InstallSettings::suiteUser());
    // Asked for with administrator rights and still made without them. The name of the suite's
    // login decides, not the flag, since programs of the suite log in with it on every
    // workstation.
    admin.createLogin(InstallSettings::suiteUser(), QStringLiteral("again-pw"), true);
    QVERIFY(
        !su.scalar(QStringLiteral("SELECT rolsuper OR rolcreatedb OR rolcreaterole FROM pg_roles WHERE rolname = ?"),
                   {suite})
             .toBool());
}

void TestServerAdmin::scramVerifier_data()
{
    // The second column is the UTF-8 text that goes into the key derivation. Two passwords that
    // look the same but are typed in different forms must give the same bytes there, or a login
    // made on one computer would fail from another.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("prepared");
    // The examples of RFC 4013; a text SASLprep refuses is used as it is.
    QTest::newRow("soft hyphen mapped to nothing") << QStringLiteral("I\u00ADX") << QByteArray("IX");
    QTest::newRow("plain") << QStringLiteral("user") << QByteArray("user");
    QTest::newRow("upper case kept") << QStringLiteral("USER") << QByteArray("USER");
    QTest::newRow("compatibility form") << QStringLiteral("\u00AA") << QByteArray("a");
    QTest::newRow("roman numeral") << QStringLiteral("\u2168") << QByteArray("IX");
    QTest::newRow("control character refused") << QStringLiteral("\u0007") << QByteArray("\x07");
    // An Arabic letter followed by a digit: text that begins from right to left must also end so.
    // SASLprep refuses it, and the password is then used as its plain UTF-8 bytes.
    QTest::newRow("bad bidirectional text")
        << QStringLiteral("\u0627\u0031") << QStringLiteral("\u0627\u0031").toUtf8();
    QTest::newRow("ideographic space") << QStringLiteral("印刷\u3000厂") << QStringLiteral("印刷 厂").toUtf8();
    QTest::newRow("full width") << QStringLiteral("ｐａｓｓ１") << QByteArray("pass1");
}

// The verifier of a known salt, computed independently (PBKDF2-HMAC-SHA256 of
// Python's hashlib), and SASLprep as RFC 4013 shows it.
void TestServerAdmin::scramVerifier()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, prepared);
    QCOMPARE(saslPrepared(password), prepared);
    // With the salt fixed the result is fixed, so the whole text can be compared. After the method
    // come the iterations and the salt, then the two derived keys, with a dollar sign between the
    // parts. This check is the same for each row and does not depend on its data.
    QCOMPARE(scramSha256Verifier(QStringLiteral("pencil"), QByteArray::fromBase64("W22ZaJ0SNY7soEsUEjb6gQ==")),
             QStringLiteral("SCRAM-SHA-256$4096:W22ZaJ0SNY7soEsUEjb6gQ==$WG5d8oPm3OtcPnkdi4Uo7BkeZkBFzpcXkuLmtbsT4qY=:"
                            "wfPLwcE6nTWhTAmQ7tl2KeoiWGPlZqQxSrmfPwDl2dU="));
    // A fresh salt every time.
    const QString a = scramSha256Verifier(QStringLiteral("pencil"));
    QVERIFY(a.startsWith(QStringLiteral("SCRAM-SHA-256$4096:")));
    QVERIFY(a != scramSha256Verifier(QStringLiteral("pencil")));
    // Cutting at the dollar signs gives the iterations and the salt as the second part, and
    // cutting that at the colon gives the salt. Base64 uses neither sign, so the cuts cannot fall
    // inside it. Decoded it must have 16 bytes.
    QCOMPARE(
        QByteArray::fromBase64(a.section(QLatin1Char('$'), 1, 1).section(QLatin1Char(':'), 1, 1).toLatin1()).size(),
        16);
}

void TestServerAdmin::scramVerifierMatchesTheServer_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("ascii with quotes") << QStringLiteral("p'w \"x\" ;--");
    QTest::newRow("chinese") << QStringLiteral("印刷厂密码");
    QTest::newRow("full width") << QStringLiteral("ｐａｓｓ１");
    QTest::newRow("spaces and soft hyphen") << QStringLiteral("a\u3000b\u00A0c\u00ADd");
    QTest::newRow("refused by saslprep") << QStringLiteral("bell\u0007中");
    // SASLprep is fixed to the characters of Unicode 3.2, and this one was added later. Both sides
    // must treat it alike, or the password would be stored in a form that the server's clients
    // never send.
    QTest::newRow("newer than unicode 3.2") << QStringLiteral("pw\U0001F642");
}

// The server's own verifier of a password, with its salt, is the one this
// layer computes; and a login made here opens with that password.
void TestServerAdmin::scramVerifierMatchesTheServer()
{
    QFETCH(QString, password);
    if (!test::testOnPostgres())
        QSKIP("needs a PostgreSQL server (QORV_TEST_ENGINE=postgresql)");
    Installation inst;
    const QString role = inst.settings().physicalRoleName(QStringLiteral("byserver"));
    Connection su = Connection::openPostgres(test::superuserParams());
    // Sets the method for this session, since the server would otherwise use the one it is
    // configured with and the stored text might not be a SCRAM verifier at all.
    su.exec(QStringLiteral("SET password_encryption = 'scram-sha-256'"));
    // CREATE ROLE takes no bound parameters, so the password is written into the statement with
    // its quotes doubled. Here the clear text goes to the server on purpose: it has to compute the
    // verifier itself.
    QString literal = password;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    su.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, literal));
    const QString stored =
        su.scalar(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = ?"), {role}).toString();
    // Dropped before the checks, so a failed one leaves no role behind. What the test needs has
    // already been read.
    su.exec(QStringLiteral("DROP ROLE %1").arg(role));
    const QByteArray salt =
        QByteArray::fromBase64(stored.section(QLatin1Char('$'), 1, 1).section(QLatin1Char(':'), 1, 1).toLatin1());
    // The server chose the salt, so its salt is taken out of the stored text and used again. If
    // the preparation of the password, the iterations or the layout of the text differed, the two
    // would not be equal.
    QCOMPARE(scramSha256Verifier(password, salt), stored);

    inst.admin().createLogin(QStringLiteral("Clerk"), password, false);
    QVERIFY(inst.admin().checkLogin(QStringLiteral("Clerk"), password));
    inst.admin().changePassword(QStringLiteral("Clerk"), password + QStringLiteral("2"));
    QVERIFY(inst.admin().checkLogin(QStringLiteral("Clerk"), password + QStringLiteral("2")));
    QVERIFY(!inst.admin().checkLogin(QStringLiteral("Clerk"), password));
}

// Creating logins and changing passwords leave no password in the server's
// session list, nor in its log when a CREATE ROLE fails there.
void TestServerAdmin::passwordsNeverReachTheServerInClear()
{
    Installation inst;
    if (!inst.isPostgres())
        QSKIP("needs a PostgreSQL server (QORV_TEST_ENGINE=postgresql)");
    // Each password is random and has a word telling where it was used, so a find in the session
    // list or the log shows which call let it out. Two of them also have a Chinese character,
    // which takes them through the path for text beyond ASCII.
    const QString created = QStringLiteral("Created-%1-密").arg(randomText());
    const QString changed = QStringLiteral("Changed-%1-码").arg(randomText());
    const QString refused = QStringLiteral("Refused-%1").arg(randomText());
    inst.admin().createLogin(QStringLiteral("Clerk"), created, false);
    inst.admin().changePassword(QStringLiteral("Clerk"), changed);

    // An administrator that lost its right to make roles since it logged in asks for a login:
    // the server refuses the statement.
    const QString boss = inst.settings().physicalRoleName(QStringLiteral("boss"));
    {
        Connection su = Connection::openPostgres(test::superuserParams());
        su.exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB CREATEROLE PASSWORD 'boss-pw-1'").arg(boss));
    }
    {
        auto admin =
            ServerAdmin::connect(inst.server(), QStringLiteral("boss"), QStringLiteral("boss-pw-1"), inst.settings());
        // The right is taken away after the administrator has connected, so nothing checked at the
        // login can stop the next call. The statement goes out, the server refuses it, and a
        // refused statement is what a server writes to its log.
        Connection::openPostgres(test::superuserParams()).exec(QStringLiteral("ALTER ROLE %1 NOCREATEROLE").arg(boss));
        const auto kind = errorKind([&] { admin->createLogin(QStringLiteral("Chief"), refused, true); });
        QCOMPARE(kind, DbError::Other);
        QVERIFY(!admin->loginExists(QStringLiteral("Chief")));

        Connection su = Connection::openPostgres(test::superuserParams());
        // The server shows the last statement of a session even when that has ended, so the open
        // connections of both administrators are still to be seen there. More than one session is
        // asked for because this query's own would prove nothing.
        const RecordSet sessions = su.query(QStringLiteral("SELECT query FROM pg_stat_activity"));
        QVERIFY(sessions.count() > 1);
        for (const Row& r : sessions) {
            const QString q = r.string(0);
            QVERIFY2(!q.contains(created) && !q.contains(changed) && !q.contains(refused), qPrintable(q));
        }
    }

    // The checks of the session list are done by now and stand. Only the part about the log is
    // skipped when its path is not given.
    const QString log = qEnvironmentVariable("QORV_TEST_PG_LOG");
    if (log.isEmpty())
        QSKIP("the server's log is unknown (QORV_TEST_PG_LOG)");
    const QString text = QString::fromUtf8(fileContents(log));
    // The refusal is in the log, with its statement, but not the password.
    QVERIFY(text.contains(QStringLiteral("permission denied to create role")));
    QVERIFY(text.contains(inst.settings().physicalRoleName(QStringLiteral("chief"))));
    QVERIFY(!text.contains(created));
    QVERIFY(!text.contains(changed));
    QVERIFY(!text.contains(refused));
}

void TestServerAdmin::killedReplaceRestoreKeepsOldDatabase_data()
{
    // killAt names the step at which the restore ends, newInPlace whether the new database already
    // stands under the name by then, and newLostBeforeSweep whether the test then drops it, so
    // that only the old one put aside is left.
    QTest::addColumn<QByteArray>("killAt");
    QTest::addColumn<bool>("newInPlace");
    QTest::addColumn<bool>("newLostBeforeSweep");
    // "pg_restore": the program is killed while its pg_restore runs; the others
    // end themselves at that step.
    QTest::newRow("while pg_restore runs") << QByteArray("pg_restore") << false << false;
    QTest::newRow("restored, not swapped") << QByteArray("restored") << false << false;
    QTest::newRow("between the two renames") << QByteArray("swapping") << false << false;
    QTest::newRow("swapped, old not dropped") << QByteArray("swapped") << true << false;
    QTest::newRow("swapped, then the new one lost") << QByteArray("swapped") << true << true;
}

// A replacing restore killed at any moment leaves the old database whole and
// listed (or the new one in its place once the names were swapped); what it
// left behind is never listed and goes at the next administrator connection.
void TestServerAdmin::killedReplaceRestoreKeepsOldDatabase()
{
    QFETCH(QByteArray, killAt);
    QFETCH(bool, newInPlace);
    QFETCH(bool, newLostBeforeSweep);
    Installation inst;
    if (!inst.isPostgres())
        QSKIP("needs a PostgreSQL server (QORV_TEST_ENGINE=postgresql)");
    ServerAdmin& admin = inst.admin();
    // Both databases hold the same sample, so the table with old or new in it is what tells them
    // apart at the end.
    const auto build = [&](const QString& name, const QString& which) {
        admin.createDatabase(name);
        Connection c = admin.open(name);
        buildSample(c);
        c.exec(QStringLiteral("CREATE TABLE which (v varchar(10))"));
        c.exec(QStringLiteral("INSERT INTO which VALUES (?)"), {which});
    };
    build(QStringLiteral("DBTarget"), QStringLiteral("old"));
    build(QStringLiteral("DBNew"), QStringLiteral("new"));
    const QString file = inst.folder() + QStringLiteral("/new.bak");
    admin.backupDatabase(QStringLiteral("DBNew"), file);
    // Dropped again so that the target is the only database listed; the new rows now exist in the
    // backup alone.
    admin.dropDatabase(QStringLiteral("DBNew"));
    // A workstation works on the database being replaced.
    Connection workstation = inst.openAsAdmin(QStringLiteral("DBTarget"));

    // The restore runs in a program of its own: this test run again (see main).
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This variable is what makes the started program run the restore and not the tests. The
    // environment is a copy of this process's, so the child also gets the settings folder of the
    // installation and works on the same databases.
    env.insert(QStringLiteral("QORV_TEST_RESTORE_CHILD"), file);
    env.insert(QStringLiteral("QORV_TEST_RESTORE_TARGET"), QStringLiteral("DBTarget"));
    const QString pidFile = inst.folder() + QStringLiteral("/pg_restore.pid");
    if (killAt == "pg_restore") {
        // A pg_restore that notes its process id and then takes its time.
        const QString bin = inst.folder() + QStringLiteral("/slowbin");
        QVERIFY(QDir().mkpath(bin));
        // The shell writes its process id and then becomes the sleep through exec, which keeps the
        // id. The file therefore names the very process that must end with the program that
        // started it; without exec the sleep would be a child with another id.
        writeFile(bin + QStringLiteral("/pg_restore"),
                  QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec sleep 60\n").arg(pidFile).toUtf8(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("QORV_PG_BINDIR"), bin);
    } else {
        env.insert(QStringLiteral("QORV_TEST_KILL_RESTORE_AT"), QString::fromLatin1(killAt));
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    qint64 toolPid = 0;
    if (killAt == "pg_restore") {
        // The shell makes the file before it writes the number into it, and an empty file reads as
        // 0. So the test waits for a number and not merely for the file, and only then kills the
        // program.
        QTRY_VERIFY_WITH_TIMEOUT(fileContents(pidFile).trimmed().toLongLong() > 0, 30000);
        toolPid = fileContents(pidFile).trimmed().toLongLong();
        child.kill();
    }
    QVERIFY(child.waitForFinished(60000));
    // A program ended by a signal counts as a crash, and one that returns counts as a normal exit
    // whatever its code. This tells the kill from a restore that ran to its end or failed with an
    // error before the step was reached.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    if (toolPid > 0) {
        // The tool ended with the program that started it.
        const bool ended = QTest::qWaitFor([&] { return !processRuns(toolPid); }, 5000);
        if (!ended)
            ::kill(pid_t(toolPid), SIGKILL);
        QVERIFY(ended);
    }

    // Left behind, but not listed (this administrator connected before, so it has not swept).
    const QString prefix = inst.settings().databasePrefix.toLower();
    // Scratch databases have a dollar sign after the prefix, and at least one must be there, or
    // the sweep below would have nothing to do. The administration's list must show the target
    // alone in every row, the one between the two renames included.
    QVERIFY(!serverDatabases(prefix + QLatin1Char('$')).isEmpty());
    QCOMPARE(admin.databases(), QStringList {QStringLiteral("dbtarget")});
    // Drops the new database that stands under the name after the swap. The old one, put aside but
    // not yet dropped, is then the only copy left, and the sweep must give it its name back and
    // not remove it as a leftover.
    if (newLostBeforeSweep)
        admin.dropDatabase(QStringLiteral("DBTarget"));

    // The next administrator connection sweeps.
    auto next = ServerAdmin::connect(inst.server(), inst.adminUser(), inst.adminPassword(), inst.settings());
    QCOMPARE(serverDatabases(prefix + QLatin1Char('$')), QStringList());
    QCOMPARE(next->databases(), QStringList {QStringLiteral("dbtarget")});
    Connection c = next->open(QStringLiteral("DBTarget"));
    // The new one is expected only when the swap was done and its result was not lost. For the
    // last row both flags are true, the condition is false, and the old database must be back.
    QCOMPARE(c.scalar(QStringLiteral("SELECT v FROM which")).toString(),
             newInPlace && !newLostBeforeSweep ? QStringLiteral("new") : QStringLiteral("old"));
    QCOMPARE(readSample(c).size(), 3);
}

// Temporary backup files whose program is gone are removed at the next
// backup into that folder, with the engine's journals beside them; one still
// being written stays, and so does its journal.
void TestServerAdmin::stalePartFilesSwept()
{
    QTemporaryDir dir;
    // The name has the form of a temporary backup: a dot, the name of the backup, eight hex digits
    // and .part. The files called notes lack the dot and the digits, so they belong to somebody
    // else and must stay.
    const QString stale = dir.filePath(QStringLiteral(".DB1.bak.0badc0de.part"));
    writeFile(stale, "half a backup");
    const QString staleJournal = stale + QStringLiteral("-journal");
    writeFile(staleJournal, "its journal");
    const QString orphanJournal = dir.filePath(QStringLiteral(".DB3.bak.12345678.part-journal"));
    writeFile(orphanJournal, "a journal whose file went earlier");
    const QString other = dir.filePath(QStringLiteral("notes.part"));
    writeFile(other, "not ours");
    const QString otherJournal = dir.filePath(QStringLiteral("notes.part-journal"));
    writeFile(otherJournal, "not ours either");
    // Held by a pointer so that it can be ended at a chosen moment below. As long as it lives, its
    // file counts as being written.
    auto live = std::make_unique<PendingFile>(dir.filePath(QStringLiteral("DB2.bak")));
    const QString liveJournal = live->path() + QStringLiteral("-journal");
    writeFile(liveJournal, "being written");
    // All seven files are made an hour old, the one still in use and its journal included. If the
    // sweep went by age alone it would take those two as well; it has to notice that their writer
    // is alive.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& path : {stale, staleJournal, orphanJournal, other, otherJournal, live->path(), liveJournal}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    {
        // Making the object is what sweeps the folder, so the checks stand inside its block. It is
        // for DB1, yet the journal of DB3 must go too: the sweep covers the whole folder and not
        // only files of the same backup.
        PendingFile next(dir.filePath(QStringLiteral("DB1.bak")));
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(!QFileInfo::exists(staleJournal));
        QVERIFY(!QFileInfo::exists(orphanJournal));
        QVERIFY(QFileInfo::exists(live->path()));
        QVERIFY(QFileInfo::exists(liveJournal));
        QVERIFY(QFileInfo::exists(other));
        QVERIFY(QFileInfo::exists(otherJournal));
    }
    const QString livePath = live->path();
    // Ended without having been put in place of its target, so the temporary file is removed with
    // it and a backup given up halfway leaves nothing.
    live.reset();
    QVERIFY(!QFileInfo::exists(livePath));
}

// What a killed restore left in the data folder of the embedded engine goes
// at the next administrator connection, as the server's scratch databases do.
void TestServerAdmin::killedRestoreLeftoversSweptAtConnection()
{
    Installation inst;
    if (inst.isPostgres())
        QSKIP("the data folder is the embedded engine's");
    // The sweep is tested on a folder that surely exists, and the two files have to be written
    // into it before an administrator connects.
    QVERIFY(QDir().mkpath(inst.settings().dataFolder));
    const QDir data(inst.settings().dataFolder);
    const QString part = data.filePath(QStringLiteral(".dbkilled.db.0badc0de.part"));
    const QString journal = part + QStringLiteral("-journal");
    writeFile(part, "half a database");
    writeFile(journal, "its journal");
    // Made an hour old, so the files do not look like the work of a restore that has only just
    // begun.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& path : {part, journal}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // The connection itself does the sweep; no other call is made before the checks. The pointer
    // keeps it open until the test ends.
    auto next = ServerAdmin::connect(inst.server(), inst.adminUser(), inst.adminPassword(), inst.settings());
    QVERIFY(!QFileInfo::exists(part));
    QVERIFY(!QFileInfo::exists(journal));
}

namespace {

// The restore that killedReplaceRestoreKeepsOldDatabase kills: this program
// started again with QORV_TEST_RESTORE_CHILD (the backup) and
// QORV_TEST_RESTORE_TARGET, in the test's installation.
int restoreChild(int argc, char** argv)
{
    // Qt needs an application object before processes and databases are used. main has not made
    // one when it comes here, as there may be only one.
    QCoreApplication app(argc, argv);
    try {
        // The settings come from the folder named in the inherited environment, so this is the
        // installation of the test that started the program. Connecting also sweeps leftovers, but
        // the target is still whole at this moment.
        const InstallSettings settings = InstallSettings::current();
        const PgParams su = test::superuserParams();
        auto admin = ServerAdmin::connect(QStringLiteral("127.0.0.1"), su.user, su.password, settings);
        admin->restoreDatabase(qEnvironmentVariable("QORV_TEST_RESTORE_CHILD"),
                               qEnvironmentVariable("QORV_TEST_RESTORE_TARGET"), ServerAdmin::Replace);
    } catch (const std::exception& e) {
        // An error ends the program with 1, which is a normal exit. The test expects a crash exit
        // and so fails, with this text passed on through the forwarded error channel.
        qWarning("restore child: %s", e.what());
        return 1;
    }
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    // Asked before anything else, so that the program started for a restore runs no tests. If it
    // did, it would reach the killed-restore test itself and start further programs.
    if (qEnvironmentVariableIsSet("QORV_TEST_RESTORE_CHILD"))
        return restoreChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestServerAdmin test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_server_admin.moc"
