// Server administration on the engine the environment names (SQLite unless
// QORV_TEST_ENGINE=postgresql), through the test installation fixture.
#include "platform/admin/pg_tools.h"
#include "platform/admin/server_admin.h"
#include "platform/db/schema.h"
#include "platform/db/sqlite_master.h"
#include "platform/security/password_hash.h"
#include "tests/support/installation.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <unistd.h>

using namespace qorv;
using qorv::test::Installation;

namespace {

// Runs `f` and returns the kind of DbError it threw, or nothing when it threw
// none.
template <typename F>
std::optional<DbError::Kind> errorKind(F&& f) {
  try {
    f();
  } catch (const DbError& e) {
    return e.kind();
  }
  return std::nullopt;
}

const QString kQuoted = QStringLiteral("it's; DROP TABLE Sample; -- \"x\"");
const QString kChinese = QStringLiteral("中文文本：印刷厂（北京）");

// A table with every kind of column a backup must carry, and three rows.
void buildSample(Connection& c) {
  createTable(c, Table(QStringLiteral("Sample"))
                     .identity(QStringLiteral("id"))
                     .nvarchar(QStringLiteral("name"), 60)
                     .decimal(QStringLiteral("amount"), 18, 2)
                     .datetime(QStringLiteral("made"))
                     .binary(QStringLiteral("data"))
                     .bit(QStringLiteral("flag")).notNull().defaultValue(0));
  const QString sql = QStringLiteral("INSERT INTO Sample (name, amount, made, data, flag) VALUES (?, ?, ?, ?, ?)");
  c.exec(sql, {kChinese, 12.34, QDateTime(QDate(2012, 6, 17), QTime(9, 5, 7)), QByteArray("\x00\x01\xff", 3), 1});
  c.exec(sql, {kQuoted, -0.5, QVariant(), QVariant(), 0});
  c.exec(sql, {QStringLiteral("Plain"), 0, QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QByteArray(), 0});
}

QStringList readSample(Connection& c) {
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

QByteArray fileContents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data, QFileDevice::Permissions perms = {}) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(data);
  f.close();
  if (perms) f.setPermissions(perms);
}

}  // namespace

class TestServerAdmin : public QObject {
  Q_OBJECT

 private slots:
  void createListDrop();
  void invalidNamesNeverReachTheServer_data();
  void invalidNamesNeverReachTheServer();
  void masterIsNoDatabaseName();
  void backupThenRestoreKeepsRows();
  void restoreOntoExistingDatabase();
  void replaceRestoreMendsADamagedDatabase_data();
  void replaceRestoreMendsADamagedDatabase();
  void backupNeverOverwritesWithoutReplace();
  void failedBackupKeepsOldFile();
  void restoreRefusesWhatItCannotRead_data();
  void restoreRefusesWhatItCannotRead();
  void logins();
  void adminLoginRefusedOrUnreachable();
  void firstStartMakesTheAdministrator();
  void sqliteBackupRestoredOnPostgres();
  void templateBecomesAccountSet();
  void fixtureEndToEnd();
  void pgToolsTakePasswordFromEnvironment();
};

void TestServerAdmin::createListDrop() {
  Installation inst;
  ServerAdmin& admin = inst.admin();
  QVERIFY(!admin.databaseExists(QStringLiteral("DBList1")));
  admin.createDatabase(QStringLiteral("DBList1"));
  admin.createDatabase(QStringLiteral("DBList2"));
  QVERIFY(admin.databaseExists(QStringLiteral("dblist1")));   // names without regard to case
  QStringList names = admin.databases();
  for (QString& n : names) n = n.toLower();
  names.sort();
  QCOMPARE(names, (QStringList{QStringLiteral("dblist1"), QStringLiteral("dblist2")}));

  // A new database is empty and usable.
  Connection c = admin.open(QStringLiteral("DBList1"));
  c.exec(QStringLiteral("CREATE TABLE t (a int)"));
  c.close();

  QCOMPARE(errorKind([&] { admin.createDatabase(QStringLiteral("DBLIST1")); }), DbError::UniqueViolation);
  admin.dropDatabase(QStringLiteral("DBList1"));
  QVERIFY(!admin.databaseExists(QStringLiteral("DBList1")));
  QCOMPARE(errorKind([&] { admin.dropDatabase(QStringLiteral("DBList1")); }), DbError::DatabaseMissing);
  QCOMPARE(errorKind([&] { admin.open(QStringLiteral("DBList1")); }), DbError::DatabaseMissing);
  QVERIFY(admin.databaseExists(QStringLiteral("DBList2")));
}

void TestServerAdmin::invalidNamesNeverReachTheServer_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("empty") << QString();
  QTest::newRow("leading digit") << QStringLiteral("2012");
  QTest::newRow("quote and statement") << QStringLiteral("x\"; DROP DATABASE postgres; --");
  QTest::newRow("path") << QStringLiteral("../master");
  QTest::newRow("blank") << QStringLiteral("DB 1");
  QTest::newRow("chinese") << QStringLiteral("帐套");
  QTest::newRow("too long") << QStringLiteral("D").repeated(70);
}

void TestServerAdmin::invalidNamesNeverReachTheServer() {
  QFETCH(QString, name);
  Installation inst;
  ServerAdmin& admin = inst.admin();
  const QStringList before = admin.databases();
  QCOMPARE(errorKind([&] { admin.createDatabase(name); }), DbError::Other);
  QCOMPARE(errorKind([&] { admin.createLogin(name, QStringLiteral("pw-123456"), false); }), DbError::Other);
  QCOMPARE(admin.databases(), before);
  QVERIFY(!admin.loginExists(name));
}

void TestServerAdmin::masterIsNoDatabaseName() {
  Installation inst;
  ServerAdmin& admin = inst.admin();
  admin.createDatabase(QStringLiteral("DBSource"));
  const QString file = inst.folder() + QStringLiteral("/s.bak");
  admin.backupDatabase(QStringLiteral("DBSource"), file);
  const QByteArray logins = inst.isPostgres() ? QByteArray() : fileContents(inst.settings().sqliteMasterPath());
  // A connection text's "master" is the server's own database (on SQLite the login file):
  // the administration never takes it for one of the suite's.
  for (const QString& name : {QStringLiteral("master"), QStringLiteral("MASTER")}) {
    QCOMPARE(errorKind([&] { admin.dropDatabase(name); }), DbError::Other);
    QCOMPARE(errorKind([&] { admin.restoreDatabase(file, name, ServerAdmin::Replace); }), DbError::Other);
    QCOMPARE(errorKind([&] { admin.createDatabase(name); }), DbError::Other);
  }
  QCOMPARE(admin.databases().size(), 1);
  if (!inst.isPostgres()) QCOMPARE(fileContents(inst.settings().sqliteMasterPath()), logins);
  QVERIFY(ServerAdmin::connect(inst.server(), inst.adminUser(), inst.adminPassword(), inst.settings()));
}

void TestServerAdmin::backupThenRestoreKeepsRows() {
  Installation inst;
  ServerAdmin& admin = inst.admin();
  admin.createDatabase(QStringLiteral("DBSource"));
  {
    Connection c = admin.open(QStringLiteral("DBSource"));
    buildSample(c);
  }
  const QString file = inst.folder() + QStringLiteral("/DBSource.bak");
  admin.backupDatabase(QStringLiteral("DBSource"), file);
  QVERIFY(QFileInfo(file).size() > 0);
  // Nothing but the backup is left in its folder.
  QCOMPARE(QDir(inst.folder()).entryList({QStringLiteral("*DBSource*")}, QDir::Files | QDir::Hidden),
           QStringList{QStringLiteral("DBSource.bak")});

  const BackupInfo info = admin.inspectBackup(file);
  QVERIFY(info.restorable);
  QVERIFY(info.tables.contains(QStringLiteral("sample"), Qt::CaseInsensitive));

  admin.restoreDatabase(file, QStringLiteral("DBCopy"));
  Connection src = admin.open(QStringLiteral("DBSource"));
  Connection copy = admin.open(QStringLiteral("DBCopy"));
  const QStringList rows = readSample(copy);
  QCOMPARE(rows.size(), 3);
  QCOMPARE(rows, readSample(src));
  QVERIFY(rows.at(0).contains(kChinese));
  QVERIFY(rows.at(1).contains(kQuoted));

  // The copy goes on numbering after the restored rows.
  copy.exec(QStringLiteral("INSERT INTO Sample (name) VALUES (?)"), {QStringLiteral("after")});
  QCOMPARE(copy.scalar(QStringLiteral("SELECT id FROM Sample WHERE name = ?"), {QStringLiteral("after")}).toInt(), 4);
}

void TestServerAdmin::restoreOntoExistingDatabase() {
  Installation inst;
  ServerAdmin& admin = inst.admin();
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
  QCOMPARE(errorKind([&] { admin.restoreDatabase(file, QStringLiteral("DBTarget")); }), DbError::UniqueViolation);
  {
    Connection t = admin.open(QStringLiteral("DBTarget"));
    QCOMPARE(t.scalar(QStringLiteral("SELECT a FROM keepme")).toInt(), 7);
  }
  // With Replace the backup takes the name's place.
  admin.restoreDatabase(file, QStringLiteral("DBTarget"), ServerAdmin::Replace);
  Connection t = admin.open(QStringLiteral("DBTarget"));
  QVERIFY(!t.tableExists(QStringLiteral("keepme")));
  QCOMPARE(readSample(t).size(), 3);
}

void TestServerAdmin::replaceRestoreMendsADamagedDatabase_data() {
  QTest::addColumn<QByteArray>("damage");
  QTest::addColumn<bool>("withLog");
  QTest::newRow("garbage") << QByteArray(8192, 'x') << false;
  QTest::newRow("cut after the header") << QByteArray("SQLite format 3\0", 16) << false;
  QTest::newRow("garbage with a log beside it") << QByteArray(8192, 'x') << true;
}

void TestServerAdmin::replaceRestoreMendsADamagedDatabase() {
  QFETCH(QByteArray, damage);
  QFETCH(bool, withLog);
  Installation inst;
  if (inst.isPostgres()) QSKIP("a damaged database is a file of the embedded engine");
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
  writeFile(live, damage);
  if (withLog) writeFile(live + QStringLiteral("-wal"), QByteArray(4096, '\x55'));

  // A restore that fails leaves the damaged file as it was.
  const QString notABackup = inst.folder() + QStringLiteral("/text.bak");
  writeFile(notABackup, "not a backup");
  const QString damagedBackup = inst.folder() + QStringLiteral("/damaged.bak");
  writeFile(damagedBackup, QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x7f'));
  for (const QString& file : {notABackup, damagedBackup}) {
    QVERIFY(errorKind([&] { admin.restoreDatabase(file, QStringLiteral("DBBroken"), ServerAdmin::Replace); }));
    QCOMPARE(fileContents(live), damage);
  }

  // Restoring a good backup over it is how the user mends it.
  try {
    admin.restoreDatabase(good, QStringLiteral("DBBroken"), ServerAdmin::Replace);
  } catch (const DbError& e) {
    QFAIL(e.what());
  }
  QVERIFY(!QFileInfo::exists(live + QStringLiteral("-wal")));   // the old log went with the old file
  Connection mended = admin.open(QStringLiteral("DBBroken"));
  Connection source = admin.open(QStringLiteral("DBSource"));
  QCOMPARE(readSample(mended).size(), 3);
  QCOMPARE(readSample(mended), readSample(source));
  QCOMPARE(QDir(inst.settings().dataFolder).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
           QStringList());
}

void TestServerAdmin::backupNeverOverwritesWithoutReplace() {
  Installation inst;
  ServerAdmin& admin = inst.admin();
  admin.createDatabase(QStringLiteral("DBSource"));
  const QString file = inst.folder() + QStringLiteral("/old.bak");
  writeFile(file, "old backup");
  QCOMPARE(errorKind([&] { admin.backupDatabase(QStringLiteral("DBSource"), file); }), DbError::UniqueViolation);
  QCOMPARE(fileContents(file), QByteArray("old backup"));
  admin.backupDatabase(QStringLiteral("DBSource"), file, ServerAdmin::Replace);
  QVERIFY(detectBackupFormat(file) == BackupFormat::SQLite || detectBackupFormat(file) == BackupFormat::PgDump);

  if (!inst.isPostgres()) {
    // Not even Replace writes a backup over a live database file.
    admin.createDatabase(QStringLiteral("DBOther"));
    const QString live = inst.settings().sqliteDatabasePath(QStringLiteral("DBOther"));
    const QByteArray before = fileContents(live);
    QCOMPARE(errorKind([&] { admin.backupDatabase(QStringLiteral("DBSource"), live, ServerAdmin::Replace); }),
             DbError::Other);
    QCOMPARE(fileContents(live), before);
  }
}

void TestServerAdmin::failedBackupKeepsOldFile() {
  Installation inst;
  ServerAdmin& admin = inst.admin();
  admin.createDatabase(QStringLiteral("DBSource"));
  const QString folder = inst.folder() + QStringLiteral("/backups");
  QVERIFY(QDir().mkpath(folder));
  const QString file = folder + QStringLiteral("/DBSource.bak");
  writeFile(file, "old backup");

  if (inst.isPostgres()) {
    // pg_dump that writes half a file and fails.
    const QString bin = inst.folder() + QStringLiteral("/fakebin");
    QVERIFY(QDir().mkpath(bin));
    writeFile(bin + QStringLiteral("/pg_dump"),
              "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in --file=*) printf PGDMP-partial > \"${a#--file=}\";; "
              "esac; done\necho 'connection lost' >&2\nexit 1\n",
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray saved = qgetenv("QORV_PG_BINDIR");
    qputenv("QORV_PG_BINDIR", bin.toUtf8());
    const auto kind = errorKind([&] { admin.backupDatabase(QStringLiteral("DBSource"), file, ServerAdmin::Replace); });
    qputenv("QORV_PG_BINDIR", saved);
    QCOMPARE(kind, DbError::Other);
  } else {
    // A damaged database cannot be copied.
    writeFile(inst.settings().sqliteDatabasePath(QStringLiteral("DBSource")), QByteArray(8192, 'x'));
    QVERIFY(errorKind([&] { admin.backupDatabase(QStringLiteral("DBSource"), file, ServerAdmin::Replace); }));
  }
  QCOMPARE(fileContents(file), QByteArray("old backup"));
  QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DBSource.bak")});

  if (::geteuid() != 0) {   // the superuser writes into any folder
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto kind = errorKind([&] { admin.backupDatabase(QStringLiteral("DBSource"), file, ServerAdmin::Replace); });
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(kind, DbError::Other);
    QCOMPARE(fileContents(file), QByteArray("old backup"));
  }
}

void TestServerAdmin::restoreRefusesWhatItCannotRead_data() {
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<bool>("exists");
  QTest::newRow("missing file") << QByteArray() << false;
  QTest::newRow("not a backup") << QByteArray("just some text, not a database") << true;
  QTest::newRow("damaged sqlite") << (QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x7f')) << true;
  QTest::newRow("damaged archive") << QByteArray("PGDMP\x01\x0e\x00 damaged") << true;
}

void TestServerAdmin::restoreRefusesWhatItCannotRead() {
  QFETCH(QByteArray, contents);
  QFETCH(bool, exists);
  Installation inst;
  ServerAdmin& admin = inst.admin();
  const QString file = inst.folder() + QStringLiteral("/input.bak");
  if (exists) writeFile(file, contents);
  QVERIFY(errorKind([&] { admin.restoreDatabase(file, QStringLiteral("DBNew")); }));
  QVERIFY(!admin.databaseExists(QStringLiteral("DBNew")));
  QVERIFY(admin.databases().isEmpty());
  // No scratch files are left in the data folder.
  if (!inst.isPostgres())
    QCOMPARE(QDir(inst.settings().dataFolder).entryList({QStringLiteral("*dbnew*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

void TestServerAdmin::logins() {
  Installation inst;
  ServerAdmin& admin = inst.admin();
  const QString password = QStringLiteral("p'w; \"中文\" -- 1");
  QVERIFY(!admin.loginExists(QStringLiteral("Clerk")));
  admin.createLogin(QStringLiteral("Clerk"), password, false);
  QVERIFY(admin.loginExists(QStringLiteral("clerk")));
  QVERIFY(admin.checkLogin(QStringLiteral("Clerk"), password));
  QVERIFY(!admin.checkLogin(QStringLiteral("Clerk"), QStringLiteral("wrong")));
  QVERIFY(!admin.checkLogin(QStringLiteral("Nobody"), password));

  // An existing login is refused and keeps its password.
  QCOMPARE(errorKind([&] { admin.createLogin(QStringLiteral("Clerk"), QStringLiteral("other-pw"), true); }),
           DbError::UniqueViolation);
  QVERIFY(admin.checkLogin(QStringLiteral("Clerk"), password));
  // ...and is not made an administrator.
  QCOMPARE(errorKind([&] { ServerAdmin::connect(inst.server(), QStringLiteral("Clerk"), password, inst.settings()); }),
           DbError::Other);

  admin.changePassword(QStringLiteral("Clerk"), QStringLiteral("new-pw"));
  QVERIFY(admin.checkLogin(QStringLiteral("Clerk"), QStringLiteral("new-pw")));
  QVERIFY(!admin.checkLogin(QStringLiteral("Clerk"), password));

  // A superuser login may administer.
  admin.createLogin(QStringLiteral("Boss"), QStringLiteral("boss-pw"), true);
  auto boss = ServerAdmin::connect(inst.server(), QStringLiteral("Boss"), QStringLiteral("boss-pw"), inst.settings());
  QVERIFY(boss->loginExists(QStringLiteral("Clerk")));

  admin.dropLogin(QStringLiteral("Clerk"));
  QVERIFY(!admin.loginExists(QStringLiteral("Clerk")));
}

void TestServerAdmin::adminLoginRefusedOrUnreachable() {
  Installation inst;
  QCOMPARE(errorKind([&] {
             ServerAdmin::connect(inst.server(), inst.adminUser(), inst.adminPassword() + QStringLiteral("x"),
                                  inst.settings());
           }),
           DbError::LoginRefused);
  QCOMPARE(errorKind([&] {
             ServerAdmin::connect(inst.server(), QStringLiteral("nosuchadmin"), inst.adminPassword(), inst.settings());
           }),
           DbError::LoginRefused);
  if (inst.isPostgres()) {
    InstallSettings closed = inst.settings();
    closed.port = 1;   // nothing listens there
    QCOMPARE(errorKind([&] { ServerAdmin::connect(inst.server(), inst.adminUser(), inst.adminPassword(), closed); }),
             DbError::ServerUnreachable);
  } else {
    QCOMPARE(errorKind([&] {
               ServerAdmin::connect(QStringLiteral("db-server-elsewhere"), inst.adminUser(), inst.adminPassword(),
                                    inst.settings());
             }),
             DbError::ServerUnreachable);
  }
  // The right password still works afterwards.
  QVERIFY(ServerAdmin::connect(inst.server(), inst.adminUser(), inst.adminPassword(), inst.settings()));
}

void TestServerAdmin::firstStartMakesTheAdministrator() {
  Installation inst;
  if (inst.isPostgres()) QSKIP("the PostgreSQL server has its own administrators");
  InstallSettings s = inst.settings();
  s.dataFolder = inst.folder() + QStringLiteral("/fresh");
  s.adminPassword = QStringLiteral("first-pw");
  // A master file that another program made without any login.
  SqliteMaster(s).createIfMissing();
  auto admin = ServerAdmin::connect(QStringLiteral("(local)"), QString(), QStringLiteral("first-pw"), s);
  QCOMPARE(admin->user(), QStringLiteral("sa"));
  admin->changePassword(QStringLiteral("sa"), QStringLiteral("changed"));
  // Later starts keep the changed password.
  QCOMPARE(errorKind([&] { ServerAdmin::connect(QStringLiteral("127.0.0.1"), QStringLiteral("sa"),
                                                QStringLiteral("first-pw"), s); }),
           DbError::LoginRefused);
  QVERIFY(ServerAdmin::connect(QStringLiteral("localhost"), QStringLiteral("SA"), QStringLiteral("changed"), s));
}

void TestServerAdmin::sqliteBackupRestoredOnPostgres() {
  Installation inst;
  if (!inst.isPostgres()) QSKIP("needs a PostgreSQL server (QORV_TEST_ENGINE=postgresql)");
  // An SQLite file made through the schema builder, as the template tool makes one.
  const QString file = inst.folder() + QStringLiteral("/portable.bak");
  {
    Connection f = Connection::openSqliteFile(file, true);
    createTable(f, Table(QStringLiteral("Sys_Role"))
                       .varchar(QStringLiteral("RoleCode"), 20).notNull()
                       .nvarchar(QStringLiteral("RoleName"), 30)
                       .primaryKey({QStringLiteral("RoleCode")}));
    buildSample(f);
    createTable(f, Table(QStringLiteral("Member"))
                       .identity(QStringLiteral("id"))
                       .varchar(QStringLiteral("RoleCode"), 20).references(QStringLiteral("Sys_Role"), QStringLiteral("RoleCode")));
    createView(f, QStringLiteral("V_Member"),
               QStringLiteral("SELECT m.id, r.RoleName FROM Member m JOIN Sys_Role r ON r.RoleCode = m.RoleCode"));
    f.exec(QStringLiteral("INSERT INTO Sys_Role (RoleCode, RoleName) VALUES (?, ?)"), {QStringLiteral("ab"), kChinese});
    f.exec(QStringLiteral("INSERT INTO Member (RoleCode) VALUES (?)"), {QStringLiteral("ab")});
    f.close();
  }
  const BackupInfo info = inst.admin().inspectBackup(file);
  QVERIFY(info.hasCatalogue);
  QVERIFY(info.restorable);

  inst.admin().restoreDatabase(file, QStringLiteral("DBPortable"));
  Connection pg = inst.admin().open(QStringLiteral("DBPortable"));
  QVERIFY(pg.isPostgres());
  const QStringList rows = readSample(pg);
  QCOMPARE(rows.size(), 3);
  QVERIFY(rows.at(0).contains(kChinese));
  QVERIFY(rows.at(1).contains(kQuoted));
  QVERIFY(rows.at(0).contains(QStringLiteral("2012-06-17T09:05:07")));
  QVERIFY(rows.at(0).contains(QStringLiteral("0001ff")));
  // Codes compare without regard to case; views and references came along.
  QCOMPARE(pg.scalar(QStringLiteral("SELECT RoleName FROM V_Member WHERE id = 1")).toString(), kChinese);
  QCOMPARE(pg.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Role WHERE RoleCode = 'AB'")).toInt(), 1);
  QCOMPARE(errorKind([&] { pg.exec(QStringLiteral("DELETE FROM Sys_Role")); }), DbError::ForeignKeyViolation);
  // Identities go on after the copied rows.
  pg.exec(QStringLiteral("INSERT INTO Sample (name) VALUES ('next')"));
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
  QCOMPARE(inst.admin().databases(), QStringList{QStringLiteral("dbportable")});
}

void TestServerAdmin::templateBecomesAccountSet() {
  const QString file = Installation::templateFile();
  if (file.isEmpty()) QSKIP("no systemData.bak in the program folder");
  Installation inst;
  const BackupInfo info = inst.admin().inspectBackup(file);
  QVERIFY(info.restorable);
  QVERIFY(info.tables.contains(QStringLiteral("Gy_Czygl"), Qt::CaseInsensitive));
  inst.admin().restoreDatabase(file, QStringLiteral("DB20120617957"));
  Connection c = inst.admin().open(QStringLiteral("DB20120617957"));
  QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Czygl")).toInt() >= 1);
  QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_xtgnb")).toInt() >= 7);
}

void TestServerAdmin::fixtureEndToEnd() {
  InstallSettings made;
  {
    Installation inst;
    made = inst.settings();
    QCOMPARE(InstallSettings::current().databasePrefix, made.databasePrefix);
    QCOMPARE(InstallSettings::current().dataFolder, made.dataFolder);
    QVERIFY(qEnvironmentVariable("QORV_SETTINGS_DIR").startsWith(inst.folder()));

    inst.createSystemDatabase([](Connection& c) { c.exec(QStringLiteral("CREATE TABLE KeepSystem_Password (id int)")); });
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
      const RecordSet op = c.query(
          QStringLiteral("SELECT o.czmm, r.RoleName FROM Gy_Czygl o JOIN Sys_Role r ON r.RoleCode = o.RoleCode "
                         "JOIN Sys_RoleFunction f ON f.RoleCode = r.RoleCode WHERE o.czybm = ? AND f.FunctionCode = ?"),
          {QStringLiteral("z01"), QStringLiteral("cwgl_kpglqx")});
      QCOMPARE(op.count(), 1);
      QCOMPARE(op.first().string(QStringLiteral("RoleName")), QStringLiteral("会计"));
      QVERIFY(verifyPassword(op.first().string(QStringLiteral("czmm")), QStringLiteral("secret")));
    }
    QCOMPARE(errorKind([&] {
               Connection::open(inst.connectionText(db), InstallSettings::suiteUser(), QStringLiteral("wrong"),
                                inst.settings());
             }),
             DbError::LoginRefused);
  }
  // Afterwards nothing of it is left on the server, and the settings point back.
  QVERIFY(InstallSettings::current().databasePrefix != made.databasePrefix || made.databasePrefix.isEmpty());
  if (made.engine == Engine::PostgreSql) {
    auto admin = ServerAdmin::connect(QStringLiteral("127.0.0.1"), qEnvironmentVariable("QORV_TEST_PG_USER"),
                                      qEnvironmentVariable("QORV_TEST_PG_PASSWORD"), made);
    QCOMPARE(admin->databases(), QStringList());
    QCOMPARE(admin->logins(), QStringList());
  } else {
    QVERIFY(!QFileInfo::exists(made.dataFolder));
  }
}

void TestServerAdmin::pgToolsTakePasswordFromEnvironment() {
  // A stand-in for pg_dump that reports its arguments and the password it got.
  QTemporaryDir dir;
  writeFile(dir.filePath(QStringLiteral("pg_dump")),
            "#!/bin/sh\necho \"$@\"\necho \"$PGPASSWORD\" >&2\n",
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QByteArray saved = qgetenv("QORV_PG_BINDIR");
  qputenv("QORV_PG_BINDIR", dir.path().toUtf8());
  const QString secret = QStringLiteral("s3cret pass'word");
  const PgToolResult r = runPgTool(QStringLiteral("pg_dump"), PgEndpoint{QStringLiteral("db.example"), 6543,
                                                                          QStringLiteral("admin"), secret},
                                   {QStringLiteral("--dbname=x")});
  qputenv("QORV_PG_BINDIR", saved);
  QVERIFY(r.ok());
  QCOMPARE(r.program, dir.filePath(QStringLiteral("pg_dump")));
  QVERIFY(!r.stdOut.contains(QStringLiteral("s3cret")));
  QCOMPARE(r.stdOut.trimmed(), QStringLiteral("-h db.example -p 6543 -U admin -w --dbname=x"));
  QCOMPARE(r.stdErr.trimmed(), secret);

  qputenv("QORV_PG_BINDIR", dir.path().toUtf8());
  const PgToolResult missing = runPgToolOffline(QStringLiteral("no_such_pg_tool"), {});
  qputenv("QORV_PG_BINDIR", saved);
  QVERIFY(!missing.ok());
  QVERIFY(missing.errorText().contains(QStringLiteral("no_such_pg_tool")));
}

QTEST_GUILESS_MAIN(TestServerAdmin)
#include "tst_server_admin.moc"
