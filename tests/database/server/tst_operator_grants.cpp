// What an operator's own server login may do in an account set: the map of
// rights to tables checked against the statements the functions' windows
// reach, and, on PostgreSQL, what a login role made for an operator can and
// cannot do with only an SQL client.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "common/documents/basedata/warehouse_power_store.h"
#include "database/account/function_tree.h"
#include "database/account/login_session.h"
#include "database/server/guarded_writes.h"
#include "database/server/operator_grants.h"
#include "database/server/operator_tables.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/security/password_hash.h"
#include "platform/security/random_secret.h"
#include "tests/support/installation.h"
#include "tests/support/test_files.h"
#include "tests/support/test_server.h"
#include "tests/support/worker_main.h"

#include <memory>

using namespace qorv;

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The tables the statements of `text` write or lock, lower case: those its
// INSERT, UPDATE and DELETE name; those its locking reads and LOCK TABLE name
// (FOR SHARE and FOR UPDATE ask the server for UPDATE on the table, so a role
// without it is refused the read); and, of the template's `tables`, every one
// a text names alone, which a family writes for the window that names it (a
// document's header and lines, a card's table, the state of an audit) unless
// `alone` is false.
QSet<QString> writtenTables(const QString& text, const QSet<QString>& tables = {}, bool alone = true)
{
    static const QRegularExpression write(
        QStringLiteral("\\b(?:INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+([A-Za-z_][A-Za-z_0-9]*)"));
    static const QRegularExpression lock(
        QStringLiteral("readLockClause|ReadLockedSelect|lockForUpdate|FOR UPDATE|FOR SHARE|"
                       "lockTableAgainstWriters"));
    static const QRegularExpression from(QStringLiteral("\\b(?:FROM|JOIN)\\s+([A-Za-z_][A-Za-z_0-9]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression named(QStringLiteral("\"([A-Za-z_][A-Za-z_0-9]*)\""));
    QSet<QString> written;
    for (auto it = write.globalMatch(text); it.hasNext();)
        written.insert(it.next().captured(1).toLower());
    if (tables.isEmpty())
        return written;
    const auto namedTables = [&](const QString& part, const QRegularExpression& re) {
        for (auto it = re.globalMatch(part); it.hasNext();) {
            const QString t = it.next().captured(1).toLower();
            if (tables.contains(t))
                written.insert(t);
        }
    };
    if (alone) {
        static const QRegularExpression comment(QStringLiteral("//[^\\n]*"));
        namedTables(QString(text).remove(comment), named);
    }
    // A locking read: the statement around it, generously.
    for (auto it = lock.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype start = std::max<qsizetype>(0, m.capturedStart() - 500);
        const QString around = text.mid(start, m.capturedEnd() + 300 - start);
        namedTables(around, from);
    }
    return written;
}

// The template's tables, lower case.
QSet<QString> templateTables()
{
    QSet<QString> tables;
    for (const account::TemplateModule& m : account::templateModules())
        for (const Table& t : m.tables ? m.tables() : QVector<Table>())
            tables.insert(t.name().toLower());
    return tables;
}

// Whether the template's table `table` has the column `column` (any case).
bool templateHasColumn(const QString& table, const QString& column)
{
    for (const account::TemplateModule& m : account::templateModules())
        for (const Table& t : m.tables ? m.tables() : QVector<Table>())
            if (t.name().compare(table, Qt::CaseInsensitive) == 0)
                return t.findColumn(column) != nullptr;
    return false;
}

// Whether `header` is a library's root: it includes every window of the library to hand each its
// key, so it and its sources are no part of one function's windows.
bool libraryRoot(const QString& header)
{
    return header.endsWith(QLatin1String("public.h")) || header.endsWith(QLatin1String("public_common.h"));
}

// The sources of `header` (a path from the source tree's root): its namesake and the sources of
// its folder whose first include is it, as a source includes its own header first; a header
// whose functions are written in several files has them all (the manual settlement's in
// manual_settlement.cpp and charge_settlement.cpp). The template's modules (database/account/
// *_module.cpp), which make the tables and their first rows and which no window runs, are no
// header's sources, whichever they include first.
QStringList sourcesOf(const QString& root, const QString& header)
{
    static QHash<QString, QStringList> byHeader;   // the folders read so far, by header
    static QSet<QString> folders;
    static const QRegularExpression include(QStringLiteral("#include\\s+\"([^\"]+)\""));
    const QString folder = header.section(QLatin1Char('/'), 0, -2);
    if (!folders.contains(folder)) {
        folders.insert(folder);
        const QDir dir(root + QLatin1Char('/') + folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.cpp")}, QDir::Files)) {
            if (folder == QLatin1String("database/account") && name.endsWith(QLatin1String("_module.cpp")))
                continue;
            const QRegularExpressionMatch first = include.match(readText(dir.filePath(name)));
            if (first.hasMatch())
                byHeader[first.captured(1)] << folder + QLatin1Char('/') + name;
        }
    }
    QStringList sources = byHeader.value(header);
    const QString namesake = header.left(header.size() - 2) + QStringLiteral(".cpp");
    if (!sources.contains(namesake))
        sources << namesake;
    return sources;
}

// The files of the suite a window's file reaches through its includes (a
// header and its sources), leaving out the frame, the families and the
// platform, which write no table of a function of their own, and the sources
// of the libraries' roots. A header named as a window's file is followed to
// its sources as an included one is.
QStringList reachedFiles(const QString& root, const QStringList& starts)
{
    static const QRegularExpression include(QStringLiteral("#include\\s+\"([^\"]+)\""));
    static const QStringList skipped {QStringLiteral("platform/"), QStringLiteral("common/forms/"),
                                      QStringLiteral("tests/")};
    QStringList queue = starts, seen;
    while (!queue.isEmpty()) {
        const QString file = queue.takeFirst();
        if (seen.contains(file) || !QFileInfo::exists(root + QLatin1Char('/') + file))
            continue;
        seen << file;
        if (file.endsWith(QLatin1String(".h")) && !libraryRoot(file))
            queue << sourcesOf(root, file);
        const QString text = readText(root + QLatin1Char('/') + file);
        for (auto it = include.globalMatch(text); it.hasNext();) {
            const QString header = it.next().captured(1);
            if (std::none_of(skipped.begin(), skipped.end(), [&](const QString& s) { return header.startsWith(s); }))
                queue << header;
        }
    }
    return seen;
}

// Function key -> the files of its windows, from the index of function keys.
QHash<QString, QStringList> windowFiles(const QString& index)
{
    QHash<QString, QStringList> files;
    static const QRegularExpression row(QStringLiteral("^\\| `([^`]+)` \\|.*\\| ([^|]+) \\|$"));
    for (const QString& line : index.split(QLatin1Char('\n'))) {
        const QStringList cells = line.split(QStringLiteral(" | "));
        if (cells.size() != 6 || !line.startsWith(QLatin1String("| `")))
            continue;   // the function table has six columns
        const QString key = cells[0].mid(3, cells[0].size() - 4);
        QString last = cells[5];
        last.chop(2);   // " |"
        for (QString f : last.split(QStringLiteral(" + "))) {
            f.remove(QLatin1Char('`'));
            files[key] << f.trimmed();
        }
    }
    return files;
}

QSet<QString> rowOf(const QString& key)
{
    QSet<QString> tables;
    for (const server::FunctionTables& r : server::functionTables())
        if (QString::fromLatin1(r.functionKey).compare(key, Qt::CaseInsensitive) == 0)
            for (const QString& t : r.tables)
                tables.insert(server::tableEntry(t).table.toLower());
    return tables;
}

QSet<QString> coveredTables()
{
    QSet<QString> covered;
    for (const server::FunctionTables& r : server::functionTables())
        for (const QString& t : r.tables)
            covered.insert(server::tableEntry(t).table.toLower());
    return covered;
}

// The tables the guarded list names for the operators' logins (a table, or columns of one),
// lower case: they are written as its entries say, whatever the map.
QSet<QString> guardedTables()
{
    static const QString table = QStringLiteral("<account set> table ");
    static const QString column = QStringLiteral("<account set> column ");
    QSet<QString> guarded;
    for (const server::GuardedPrivilege& g : server::guardedWrites()) {
        if (!(g.holders & server::kOperators))
            continue;
        for (const QString& o : QString::fromUtf8(g.object).split(QStringLiteral(" | "))) {
            const QString object = o.trimmed().toLower();
            QString name;
            if (object.startsWith(table))
                name = object.mid(table.size());
            else if (object.startsWith(column))
                name = object.mid(column.size()).section(QLatin1Char('.'), 0, 0);
            if (!name.isEmpty() && !name.contains(QLatin1Char('*')))
                guarded.insert(name);
        }
    }
    return guarded;
}

// The rights' tables, lower case: written only through the server's functions.
QSet<QString> rightsTableNames()
{
    QSet<QString> rights;
    for (const QString& t : server::rightsTables())
        rights.insert(t.toLower());
    return rights;
}

// A connection to `physical` on the test server as `user`.
Connection openAs(const QString& physical, const QString& user, const QString& password)
{
    PgParams p = test::superuserParams(physical);
    p.user = user;
    p.password = password;
    return Connection::openPostgres(p);
}

// A workstation of the races: "<mode> <database> <login> <password> ..." (see each mode).
int worker(const QStringList& args)
{
    const QString mode = args.value(0);
    Connection conn = openAs(args.value(1), args.value(2), args.value(3));
    if (mode == QLatin1String("sessions")) {
        // <operator> <another operator> <rounds> <go>: opens his sessions, hands every
        // other one over to the next and closes every third; the other's he may not open.
        // Prints "opened handed-over closed refused".
        const QString code = args.value(4), other = args.value(5);
        const int rounds = args.value(6).toInt();
        test::waitForGo(args.value(7));
        int opened = 0, handed = 0, closed = 0, refused = 0;
        QString previous;
        for (int i = 0; i < rounds; ++i) {
            const QString token = account::openLoginSession(conn, code, QStringLiteral("desk"), previous);
            ++opened;
            handed += previous.isEmpty() ? 0 : 1;
            const std::optional<account::LoginSession> s = account::findLoginSession(conn, token);
            if (!s || s->operatorCode != code) {
                std::fprintf(stderr, "the session just opened is not %s's\n", qPrintable(code));
                return 2;
            }
            previous = i % 2 == 0 ? token : QString();
            if (i % 3 == 2) {
                account::closeLoginSession(conn, token);
                ++closed;
                previous.clear();
            }
            try {
                account::openLoginSession(conn, other, QStringLiteral("desk"));
            } catch (const DbError&) {
                ++refused;
            }
        }
        std::printf("%d %d %d %d\n", opened, handed, closed, refused);
        return 0;
    }
    if (mode == QLatin1String("session-held")) {
        // <operator>: opens his session inside a transaction and is killed before it ends.
        Transaction tx(conn);
        account::openLoginSession(conn, args.value(4), QStringLiteral("desk"));
        test::holdUntilKilled();
        return 3;
    }
    if (mode == QLatin1String("grants")) {
        // <login role> <operator> <role code> <rounds> <go>: the administrator gives the
        // operator's login its grants, and its role's operators theirs, again and again.
        const QString role = args.value(4), code = args.value(5), roleCode = args.value(6);
        const int rounds = args.value(7).toInt();
        test::waitForGo(args.value(8));
        for (int i = 0; i < rounds; ++i) {
            if (i % 2 == 0)
                server::applyOperatorGrants(conn, role, code);
            else
                test::Installation::regrantRole(conn, roleCode);
        }
        std::printf("%d\n", rounds);
        return 0;
    }
    if (mode == QLatin1String("grants-held")) {
        // <role code> <function key>: takes the right from the role and gives its
        // operators' logins their new grants, and is killed before it commits.
        Transaction tx(conn);
        conn.exec(QStringLiteral("DELETE FROM Sys_RoleFunction WHERE RoleCode = ? AND FunctionCode = ?"),
                  {args.value(4), args.value(5)});
        test::Installation::regrantRole(conn, args.value(4));
        test::holdUntilKilled();
        return 3;
    }
    std::fprintf(stderr, "unknown worker %s\n", qPrintable(mode));
    return 4;
}

// A workstation of the race below: operator 002's warehouses set, round after
// round, to one list, as the operator login `role` (password `password`) of
// database `physical`. Arguments: physical, role, password, go file, rounds, codes...
int warehouseSaver(const QStringList& args)
{
    PgParams p = test::superuserParams(args.value(0));
    p.user = args.value(1);
    p.password = args.value(2);
    Connection conn = Connection::openPostgres(p);
    const int rounds = args.value(4).toInt();
    const QStringList codes = args.mid(5);
    test::waitForGo(args.value(3));
    for (int i = 0; i < rounds; ++i)
        basedata::saveOperatorWarehouses(conn, QStringLiteral("002"), codes);
    return 0;
}

QStringList sortedWarehouses(Connection& conn, const QString& operatorCode)
{
    QStringList codes = basedata::operatorWarehouses(conn, operatorCode);
    for (QString& c : codes)
        c = c.trimmed();
    codes.sort();
    return codes;
}

}   // namespace

class TstOperatorGrants : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_, other_;                 // two account sets
    QString physical_, otherPhysical_;   // their databases on the server
    QStringList roles_;                  // the login roles this test made
    const QString password_ = QStringLiteral("Clerk-pw-7");

    QString clerkRole(const QString& code) const
    {
        return inst_->settings().databasePrefix.toLower() + QStringLiteral("clerk_") + code;
    }

    void makeRole(const QString& code)
    {
        Connection su = Connection::openPostgres(test::superuserParams());
        const QString role = clerkRole(code);
        su.exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD '%2'").arg(role, password_));
        roles_ << role;
    }

    Connection asClerk(const QString& code, const QString& physical)
    {
        return openAs(physical, clerkRole(code), password_);
    }

    void grantAs(const QString& code)
    {
        Connection admin = inst_->openAsAdmin(db_);
        server::applyOperatorGrants(admin, clerkRole(code), code);
    }

    // Operator 001 (role 01, which has the department) connects, writes the
    // departments and opens his session, not the stock ledger of the month close,
    // and his login is bound once.
    void verifyClerkHoldsTheDepartment()
    {
        Connection clerk = asClerk(QStringLiteral("001"), physical_);
        QCOMPARE(clerk.tryExec(QStringLiteral("UPDATE Gy_Department SET DeptName = DeptName WHERE 1 = 0")),
                 std::nullopt);
        QVERIFY(clerk.tryExec(QStringLiteral("DELETE FROM KF_MateLedger WHERE 1 = 0")));
        const QString token = account::openLoginSession(clerk, QStringLiteral("001"), QStringLiteral("desk"));
        account::closeLoginSession(clerk, token);
        QCOMPARE(inst_->openAsSuite(db_)
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_OperatorLogin WHERE RoleName = ?"),
                             {clerkRole(QStringLiteral("001"))})
                     .toInt(),
                 1);
    }

private slots:
    // The map names keys of the function tree and tables of the template (a column entry columns
    // of its table), and none the guarded list names: the grants give those as its entries say,
    // and a row of the map would only seem to give them to that function's roles.
    void mapNamesKeysAndTablesThatExist()
    {
        QSet<QString> keys;
        for (const account::FunctionRow& r : account::functionRows())
            keys.insert(QString::fromLatin1(r.gnsy).toLower());
        const QSet<QString> tables = templateTables();
        const QSet<QString> guarded = guardedTables();
        for (const server::FunctionTables& r : server::functionTables()) {
            QVERIFY2(keys.contains(QString::fromLatin1(r.functionKey).toLower()), r.functionKey);
            for (const QString& entry : r.tables) {
                const server::TableEntry e = server::tableEntry(entry);
                const QString t = e.table;
                QVERIFY2(tables.contains(t.toLower()), qPrintable(entry));
                QVERIFY2(!guarded.contains(t.toLower()),
                         qPrintable(QStringLiteral("%1: %2 is written by the guarded list").arg(r.functionKey, t)));
                QVERIFY2(entry.contains(QLatin1Char('(')) != e.columns.isEmpty(), qPrintable(entry));
                for (const QString& c : e.columns)
                    QVERIFY2(templateHasColumn(t, c), qPrintable(QStringLiteral("%1: %2").arg(r.functionKey, entry)));
            }
        }
        for (const QString& t : server::rightsTables())
            QVERIFY2(tables.contains(t.toLower()) || t == QLatin1String("Xt_OperatorLogin"), qPrintable(t));
    }

    // Every table of the template that a function's windows write (the statements
    // their includes reach) stands in that function's row, unless the guarded list
    // names it or it is one of the rights' tables: an operator who has the function
    // may write it, and one who has no such function may not.
    void everyFunctionsRowHoldsTheTablesItsWindowsWrite()
    {
        QORV_REQUIRE_FILE(root, test::sourceFile());
        QORV_REQUIRE_FILE(index, test::sourceFile(QStringLiteral("docs/functions.md")));
        const QHash<QString, QStringList> files = windowFiles(readText(index));
        QVERIFY(files.size() > 100);
        const QSet<QString> tables = templateTables();
        const QSet<QString> writtenElsewhere = guardedTables() | rightsTableNames();
        QStringList missing;
        for (auto it = files.begin(); it != files.end(); ++it) {
            QSet<QString> written;
            for (const QString& f : reachedFiles(root, it.value())) {
                // The function tree, the template and the map itself name tables without writing them.
                const bool names = !f.startsWith(QLatin1String("database/"));
                written.unite(writtenTables(readText(root + QLatin1Char('/') + f), tables, names));
            }
            const QSet<QString> needed = (written & tables) - writtenElsewhere;
            const QSet<QString> held = rowOf(it.key());
            for (const QString& t : needed)
                if (!held.contains(t))
                    missing << it.key() + QStringLiteral(": ") + t;
        }
        missing.sort();
        // One a line: the test's own message would cut a long list.
        for (const QString& m : missing)
            qInfo().noquote() << m;
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("%1 tables missing from their rows, above").arg(missing.size())));
        // The check reads what it should: the month close writes the periods.
        QVERIFY(files.contains(QStringLiteral("Kf_MonthCheck")));
    }

    // The guide's table of which functions write which tables is the map: a table either names
    // with other functions, or one of them missing, fails with the table's two sets.
    void guidesTableIsTheMap()
    {
        QORV_REQUIRE_FILE(guide, test::sourceFile(QStringLiteral("docs/server-rights.md")));
        const QString text = readText(guide);
        const qsizetype head = text.indexOf(QStringLiteral("| tables | written by the functions |"));
        QVERIFY2(head >= 0, "the guide has no table of rights");
        static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
        const auto codes = [](const QString& cell) {
            QSet<QString> found;
            for (auto m = code.globalMatch(cell); m.hasNext();)
                found.insert(m.next().captured(1).toLower());
            return found;
        };
        QHash<QString, QSet<QString>> inGuide;
        const QStringList lines = text.mid(head).split(QLatin1Char('\n'));
        for (qsizetype i = 2; i < lines.size() && lines.at(i).startsWith(QLatin1Char('|')); ++i) {
            const QStringList cells = lines.at(i).split(QLatin1Char('|'));
            QVERIFY2(cells.size() >= 4, qPrintable(lines.at(i)));
            for (const QString& t : codes(cells.at(1)))
                inGuide[t].unite(codes(cells.at(2)));
        }
        QHash<QString, QSet<QString>> inMap;
        for (const server::FunctionTables& r : server::functionTables())
            for (const QString& t : r.tables)
                inMap[server::tableEntry(t).table.toLower()].insert(QString::fromLatin1(r.functionKey).toLower());
        QStringList differ;
        QSet<QString> tables(inGuide.keyBegin(), inGuide.keyEnd());
        tables.unite(QSet<QString>(inMap.keyBegin(), inMap.keyEnd()));
        for (const QString& t : tables)
            if (inGuide.value(t) != inMap.value(t)) {
                QStringList g(inGuide.value(t).begin(), inGuide.value(t).end());
                QStringList m(inMap.value(t).begin(), inMap.value(t).end());
                g.sort();
                m.sort();
                differ << t + QStringLiteral(": guide ") + g.join(QLatin1Char(',')) + QStringLiteral(", map ")
                        + m.join(QLatin1Char(','));
            }
        differ.sort();
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QStringLiteral("; "))));
    }

    // The shell and the families run for every operator, whatever his role:
    // every table their statements write or lock stands in the guarded list
    // (with what guards it) or is one of the rights' tables, and none in the map.
    void codeEveryOperatorRunsWritesOnlyGuardedTables()
    {
        QORV_REQUIRE_FILE(root, test::sourceFile());
        const QSet<QString> guarded = guardedTables() | rightsTableNames();
        const QSet<QString> covered = coveredTables();
        const QSet<QString> tables = templateTables();
        QStringList found;
        for (const char* folder : {"shell", "common/forms"}) {
            QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder),
                            {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                for (const QString& t : writtenTables(readText(path), tables, false) & tables)
                    if (covered.contains(t) || !guarded.contains(t))
                        found << path.mid(root.size() + 1) + QStringLiteral(": ") + t;
            }
        }
        found.sort();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    }

    // The rights' tables are refused to every operator's login: code an operator's login runs
    // (the shell, the families, the libraries) writes or locks one only in a file that takes
    // the server's functions where the server writes them (rightsWrittenByServer()), so that
    // its statements are the SQLite road.
    void rightsTablesWrittenOnlyBesideTheServersRoad()
    {
        QORV_REQUIRE_FILE(root, test::sourceFile());
        QSet<QString> rights;
        for (const QString& t : server::rightsTables())
            rights.insert(t.toLower());
        const QSet<QString> tables = templateTables() | rights;
        static const QRegularExpression serverRoad(
            QStringLiteral("\\b(?:rightsWrittenByServer|rightsWrittenThroughServer)\\("));
        QStringList found;
        for (const char* folder : {"shell", "common", "libs"}) {
            QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString text = readText(path);
                const QSet<QString> written = writtenTables(text, tables, false) & rights;
                if (!written.isEmpty() && !text.contains(serverRoad))
                    for (const QString& t : written)
                        found << path.mid(root.size() + 1) + QStringLiteral(": ") + t;
            }
        }
        found.sort();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    }

    void initTestCase()
    {
        if (!test::testOnPostgres())
            return;   // the rest is the server's
        inst_ = std::make_unique<test::Installation>();
        inst_->createSystemDatabase();
        db_ = inst_->createAccountSet(QStringLiteral("DBGRANTS"));
        // The other account set as Keepdesk makes one: restored from the template.
        other_ = QStringLiteral("DBOTHER");
        inst_->admin().restoreDatabase(test::Installation::templateFile(), other_);
        Connection c = inst_->openAsSuite(db_);
        physical_ = c.physicalName();
        otherPhysical_ = inst_->openAsSuite(other_).physicalName();
        test::Installation::addRole(c, QStringLiteral("01"), QStringLiteral("会计"));
        test::Installation::addRole(c, QStringLiteral("02"), QStringLiteral("库管"));
        test::Installation::addOperator(c, QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("pw1"),
                                        QStringLiteral("01"));
        test::Installation::addOperator(c, QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("pw2"),
                                        QStringLiteral("02"));
        test::Installation::addRole(c, QStringLiteral("03"), QStringLiteral("出纳"));
        test::Installation::addOperator(c, QStringLiteral("003"), QStringLiteral("王五"), QStringLiteral("pw3"),
                                        QStringLiteral("03"));
        test::Installation::grantRight(c, QStringLiteral("01"), QStringLiteral("Gy_Department"));
        // The warehouse window's two rights: 001 both, 002 one warehouse's operators only, 003 none.
        test::Installation::grantRight(c, QStringLiteral("01"), QStringLiteral("Gy_Warehouse_Power"));
        test::Installation::grantRight(c, QStringLiteral("01"), QStringLiteral("Gy_Warehouse_PersonPower"));
        test::Installation::grantRight(c, QStringLiteral("02"), QStringLiteral("Gy_Warehouse_Power"));
        for (const char* wh : {"W1", "W2", "W3"})
            c.exec(QStringLiteral("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES (?, ?)"),
                   {QString::fromLatin1(wh), QString::fromLatin1(wh)});
        for (const char* code : {"001", "002", "003"}) {
            makeRole(QString::fromLatin1(code));
            grantAs(QString::fromLatin1(code));
        }
    }

    void cleanupTestCase()
    {
        inst_.reset();   // the databases, and with them every grant on them
        if (roles_.isEmpty())
            return;
        Connection su = Connection::openPostgres(test::superuserParams());
        for (const QString& role : roles_)
            su.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
    }

    // Each test starts without warehouse rights (an operator who holds some
    // cannot be deleted).
    void cleanup()
    {
        if (inst_)
            inst_->openAsSuite(db_).exec(QStringLiteral("DELETE FROM Gy_Whlimit"));
    }

    // His own session he opens and reads back; another operator's he cannot
    // write, by the server's function or by a plain INSERT.
    void opensOnlyHisOwnSession()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        Connection clerk = asClerk(QStringLiteral("001"), physical_);
        const QString token = account::openLoginSession(clerk, QStringLiteral("001"), QStringLiteral("desk1"));
        const std::optional<account::LoginSession> s = account::findLoginSession(clerk, token);
        QVERIFY(s);
        QCOMPARE(s->operatorCode, QStringLiteral("001"));
        QCOMPARE(s->roleCode, QStringLiteral("01"));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 account::openLoginSession(clerk, QStringLiteral("002"), QStringLiteral("desk1")));
        QVERIFY(clerk.tryExec(QStringLiteral("INSERT INTO Xt_LoginSession (TokenHash, czybm, RoleCode, Xtczy) "
                                             "VALUES ('x', '002', '02', 'forged')")));
        // The suite's login sees the row and the role that wrote it.
        Connection suite = inst_->openAsSuite(db_);
        QCOMPARE(suite
                     .scalar(QStringLiteral("SELECT LoginRole FROM Xt_LoginSession WHERE TokenHash = ?"),
                             {secretDigest(token)})
                     .toString(),
                 clerkRole(QStringLiteral("001")));
        account::closeLoginSession(clerk, token);
        QVERIFY(!account::findLoginSession(suite, token));
    }

    // A session another login opened, even for him, is not his to read.
    void readsNoSessionAnotherLoginOpened()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        Connection suite = inst_->openAsSuite(db_);
        const QString token = account::openLoginSession(suite, QStringLiteral("001"), QStringLiteral("desk1"));
        Connection clerk = asClerk(QStringLiteral("001"), physical_);
        QVERIFY(!account::findLoginSession(clerk, token));
        QVERIFY(account::findLoginSession(suite, token));
        account::closeLoginSession(suite, token);
    }

    // Another operator's session is not his to end: neither closed nor handed
    // over by his login, it stays for the login that opened it.
    void endsNoSessionOfAnotherLogin()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        Connection owner = asClerk(QStringLiteral("001"), physical_);
        const QString token = account::openLoginSession(owner, QStringLiteral("001"), QStringLiteral("desk1"));
        Connection other = asClerk(QStringLiteral("002"), physical_);
        account::closeLoginSession(other, token);
        const QString own = account::openLoginSession(other, QStringLiteral("002"), QStringLiteral("desk2"), token);
        QVERIFY(account::findLoginSession(owner, token));
        QVERIFY(account::findLoginSession(other, own));
        account::closeLoginSession(other, own);
        account::closeLoginSession(owner, token);
        QVERIFY(!account::findLoginSession(owner, token));
    }

    void refusesTheRightsTables_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("operator") << QStringLiteral("UPDATE Gy_Czygl SET RoleCode = '02' WHERE czybm = '001'");
        QTest::newRow("new operator") << QStringLiteral("INSERT INTO Gy_Czygl (czybm, czymc) VALUES ('009', 'x')");
        QTest::newRow("role") << QStringLiteral("UPDATE Sys_Role SET RoleName = 'x'");
        QTest::newRow("right") << QStringLiteral("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) "
                                                 "VALUES ('01', 'Kf_MonthCheck')");
        QTest::newRow("sub-role") << QStringLiteral("DELETE FROM Sys_RoleRole");
        QTest::newRow("group right") << QStringLiteral("DELETE FROM Sys_GroupFunction");
        QTest::newRow("warehouse right") << QStringLiteral("DELETE FROM Gy_Whlimit");
        QTest::newRow("session") << QStringLiteral("DELETE FROM Xt_LoginSession");
        QTest::newRow("sessions read") << QStringLiteral("SELECT TokenHash FROM Xt_LoginSession");
        QTest::newRow("login bond") << QStringLiteral("UPDATE Xt_OperatorLogin SET czybm = '002'");
        QTest::newRow("password hashes") << QStringLiteral("SELECT czmm FROM Gy_Czygl");
        QTest::newRow("table of a right he lacks") << QStringLiteral("DELETE FROM KF_MateLedger");
        QTest::newRow("function tree") << QStringLiteral("UPDATE Xt_xtgnb SET IsUse = 0");
        QTest::newRow("systems in use") << QStringLiteral("UPDATE gy_syscode SET isuse = 0");
        QTest::newRow("stock operations") << QStringLiteral("DELETE FROM KF_Operation");
        QTest::newRow("costing totals") << QStringLiteral("DELETE FROM Chhs_Mate");
        QTest::newRow("invoiced delivery notes") << QStringLiteral("DELETE FROM Xs_Invoice_Consign");
        QTest::newRow("chart of accounts") << QStringLiteral("UPDATE Cwzz_AccCode SET Cname = Cname");
        QTest::newRow("settlement lines") << QStringLiteral("DELETE FROM Kf_BalanceSub");
        QTest::newRow("settled invoice lines") << QStringLiteral("DELETE FROM Kf_BalanceInvoiceLine");
        QTest::newRow("department rights") << QStringLiteral("INSERT INTO MRP_DeptAdmin (Czybm, DeptCode, Admin) "
                                                             "VALUES ('001', '', 1)");
        QTest::newRow("a table no function of his role writes")
            << QStringLiteral("UPDATE Gy_Customer SET CusName = CusName WHERE 1 = 0");
        QTest::newRow("a table no function writes") << QStringLiteral("DELETE FROM qorv_template WHERE 1 = 0");
        QTest::newRow("a new table") << QStringLiteral("CREATE TABLE forged (a int)");
    }
    void refusesTheRightsTables()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        QFETCH(QString, sql);
        Connection clerk = asClerk(QStringLiteral("001"), physical_);
        QVERIFY2(clerk.tryExec(sql), qPrintable(sql));
    }

    // What the programs read of the rights, and the tables of his functions and
    // of every operator's windows, he reads and writes.
    void writesWhatHisRoleAllows()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        Connection clerk = asClerk(QStringLiteral("001"), physical_);
        QCOMPARE(clerk.scalar(QStringLiteral("SELECT czymc FROM Gy_Czygl WHERE czybm = '002'")).toString(),
                 QStringLiteral("李四"));
        QVERIFY(clerk.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_RoleFunction")).toInt() > 0);
        QVERIFY(clerk.scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_xtgnb")).toInt() > 0);
        QCOMPARE(clerk.tryExec(QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D9', 'x')")),
                 std::nullopt);
        // The layouts every window keeps, whatever his role.
        QCOMPARE(clerk.tryExec(QStringLiteral("UPDATE xt_grid SET ColWidth = ColWidth WHERE 1 = 0")), std::nullopt);
        QCOMPARE(clerk.tryExec(QStringLiteral("CREATE TEMPORARY TABLE keys_of_mine (a int)")), std::nullopt);
        // The usage log names the login's operator, whatever the row says.
        clerk.exec(QStringLiteral("INSERT INTO System_Log (userid, WorkList) VALUES ('002', 'forged entry')"));
        QCOMPARE(inst_->openAsSuite(db_)
                     .scalar(QStringLiteral("SELECT userid FROM System_Log WHERE WorkList = 'forged entry'"))
                     .toString()
                     .trimmed(),
                 QStringLiteral("001"));
        Connection other = asClerk(QStringLiteral("002"), physical_);
        QVERIFY(other.tryExec(QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D8', 'x')")));
    }

    // His own password through the server's function; another's not.
    void changesOnlyHisOwnPassword()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        Connection clerk = asClerk(QStringLiteral("001"), physical_);
        const QString hash = hashPassword(QStringLiteral("new-pw"));
        account::writeOperatorPassword(clerk, QStringLiteral("001"), hash, QDate(2026, 12, 31));
        QCOMPARE(account::operatorPasswordHash(clerk, QStringLiteral("001")), std::optional<QString>(hash));
        QVERIFY_THROWS_EXCEPTION(DbError, account::writeOperatorPassword(clerk, QStringLiteral("002"), hash));
        QVERIFY_THROWS_EXCEPTION(DbError, account::operatorPasswordHash(clerk, QStringLiteral("002")));
    }

    // An account set where he is no operator refuses his connection.
    void cannotConnectWhereHeIsNoOperator()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        QVERIFY_THROWS_EXCEPTION(DbError, asClerk(QStringLiteral("001"), otherPhysical_));
    }

    // Workstations opening, handing over and closing sessions at once through
    // the server's functions, of one operator and of two: every session stands
    // as its workstation left it, none is lost or doubled, each names its own
    // login's operator, and nobody opened another operator's.
    void sessionsRaceWithoutLossOrForgery_data()
    {
        QTest::addColumn<QStringList>("operators");   // one workstation each
        QTest::newRow("one operator") << QStringList {QStringLiteral("001"), QStringLiteral("001"),
                                                      QStringLiteral("001"), QStringLiteral("001")};
        QTest::newRow("two operators") << QStringList {QStringLiteral("001"), QStringLiteral("002"),
                                                       QStringLiteral("001"), QStringLiteral("002")};
    }
    void sessionsRaceWithoutLossOrForgery()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        QFETCH(QStringList, operators);
        Connection suite = inst_->openAsSuite(db_);
        suite.exec(QStringLiteral("DELETE FROM Xt_LoginSession"));
        const int rounds = test::raceRounds(200);
        const QString go = inst_->folder() + QStringLiteral("/sessions.go");
        QFile::remove(go);
        QList<QStringList> args;
        for (const QString& code : operators) {
            const QString other = code == QLatin1String("001") ? QStringLiteral("002") : QStringLiteral("001");
            args << QStringList {QString::fromLatin1(test::kWorkerFlag),
                                 QStringLiteral("sessions"),
                                 physical_,
                                 clerkRole(code),
                                 password_,
                                 code,
                                 other,
                                 QString::number(rounds),
                                 go};
        }
        QStringList outcomes;
        QVERIFY(test::raceWorkers(args, go, outcomes));
        QHash<QString, int> kept;
        int all = 0;
        for (qsizetype i = 0; i < outcomes.size(); ++i) {
            const QStringList counts = outcomes.at(i).split(QLatin1Char(' '));
            QCOMPARE(counts.size(), 4);
            QCOMPARE(counts.at(0).toInt(), rounds);
            QCOMPARE(counts.at(3).toInt(), rounds);   // another operator's session: always refused
            const int left = counts.at(0).toInt() - counts.at(1).toInt() - counts.at(2).toInt();
            kept[operators.at(i)] += left;
            all += left;
        }
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            QCOMPARE(
                suite
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_LoginSession WHERE LoginRole = ? AND czybm = ?"),
                            {clerkRole(it.key()), it.key()})
                    .toInt(),
                it.value());
        QCOMPARE(suite.scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_LoginSession")).toInt(), all);
    }

    // A workstation killed while its login writes the session leaves no row,
    // and the operator's next login opens as before.
    void aKilledLoginLeavesNoSession()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        Connection suite = inst_->openAsSuite(db_);
        suite.exec(QStringLiteral("DELETE FROM Xt_LoginSession"));
        QVERIFY(test::killWhenHolding({QString::fromLatin1(test::kWorkerFlag), QStringLiteral("session-held"),
                                       physical_, clerkRole(QStringLiteral("001")), password_, QStringLiteral("001")}));
        QCOMPARE(suite.scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_LoginSession")).toInt(), 0);
        Connection clerk = asClerk(QStringLiteral("001"), physical_);
        const QString token = account::openLoginSession(clerk, QStringLiteral("001"), QStringLiteral("desk"));
        QVERIFY(account::findLoginSession(clerk, token));
        account::closeLoginSession(clerk, token);
    }

    // Administrators giving the same login its grants at once (the operator
    // saved in one console, his role's rights in another): none of them fails,
    // and the login holds what one of them gives it.
    void grantsRaceToTheSameLogin()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        const int rounds = test::raceRounds(40);
        const QString go = inst_->folder() + QStringLiteral("/grants.go");
        QFile::remove(go);
        QList<QStringList> args;
        for (int i = 0; i < 3; ++i)
            args << QStringList {QString::fromLatin1(test::kWorkerFlag),
                                 QStringLiteral("grants"),
                                 physical_,
                                 inst_->adminUser(),
                                 inst_->adminPassword(),
                                 clerkRole(QStringLiteral("001")),
                                 QStringLiteral("001"),
                                 QStringLiteral("01"),
                                 QString::number(rounds),
                                 go};
        QStringList outcomes;
        QVERIFY(test::raceWorkers(args, go, outcomes));
        verifyClerkHoldsTheDepartment();
    }

    // An administrator killed while he gives the logins of a role new grants
    // leaves them the old ones, never none: the grants are one transaction.
    void aKilledGrantLeavesTheOldGrants()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        QVERIFY(test::killWhenHolding({QString::fromLatin1(test::kWorkerFlag), QStringLiteral("grants-held"), physical_,
                                       inst_->adminUser(), inst_->adminPassword(), QStringLiteral("01"),
                                       QStringLiteral("Gy_Department")}));
        verifyClerkHoldsTheDepartment();
    }

    // An operator whose role holds the window's right grants, withdraws and
    // replaces warehouse rights as his own login, through the server.
    void savesWarehouseRightsWithTheWindowsRight()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        using basedata::WarehouseGrant;
        Connection clerk = asClerk(QStringLiteral("001"), physical_);
        QCOMPARE(
            basedata::grantWarehouse(clerk, QStringLiteral("W1"),
                                     {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")}),
            QVector<WarehouseGrant>({WarehouseGrant::Granted, WarehouseGrant::Granted, WarehouseGrant::NoOperator}));
        QCOMPARE(basedata::grantWarehouse(clerk, QStringLiteral("W1"), {QStringLiteral("002")}),
                 QVector<WarehouseGrant>({WarehouseGrant::Held}));
        basedata::revokeWarehouse(clerk, QStringLiteral("W1"), {QStringLiteral("001")});
        QCOMPARE(sortedWarehouses(clerk, QStringLiteral("001")), QStringList());
        basedata::saveOperatorWarehouses(clerk, QStringLiteral("002"), {QStringLiteral("W3"), QStringLiteral("W2")});
        QCOMPARE(sortedWarehouses(clerk, QStringLiteral("002")), QStringList({"W2", "W3"}));
        // A grant of the one-warehouse dialog is the right 002 holds too.
        Connection other = asClerk(QStringLiteral("002"), physical_);
        QCOMPARE(basedata::grantWarehouse(other, QStringLiteral("W1"), {QStringLiteral("003")}),
                 QVector<WarehouseGrant>({WarehouseGrant::Granted}));
        basedata::saveOperatorWarehouses(clerk, QStringLiteral("003"), {});
        QCOMPARE(sortedWarehouses(clerk, QStringLiteral("003")), QStringList());
    }

    // The server refuses a write whose window's right the operator's role
    // lacks, and nobody writes the table past its functions; nothing changes.
    void refusesWarehouseRightsWithoutTheWindowsRight_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("write");
        QTest::newRow("save without the operator dialog's right") << QStringLiteral("002") << QStringLiteral("save");
        QTest::newRow("grant without any right") << QStringLiteral("003") << QStringLiteral("grant");
        QTest::newRow("withdraw without any right") << QStringLiteral("003") << QStringLiteral("revoke");
        QTest::newRow("save without any right") << QStringLiteral("003") << QStringLiteral("save");
        QTest::newRow("plain insert with the rights") << QStringLiteral("001") << QStringLiteral("insert");
        QTest::newRow("plain delete with the rights") << QStringLiteral("001") << QStringLiteral("delete");
    }
    void refusesWarehouseRightsWithoutTheWindowsRight()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        QFETCH(QString, code);
        QFETCH(QString, write);
        Connection suite = inst_->openAsSuite(db_);
        basedata::saveOperatorWarehouses(suite, QStringLiteral("002"), {QStringLiteral("W1")});
        Connection clerk = asClerk(code, physical_);
        try {
            if (write == QLatin1String("grant"))
                basedata::grantWarehouse(clerk, QStringLiteral("W2"), {QStringLiteral("002")});
            else if (write == QLatin1String("revoke"))
                basedata::revokeWarehouse(clerk, QStringLiteral("W1"), {QStringLiteral("002")});
            else if (write == QLatin1String("save"))
                basedata::saveOperatorWarehouses(clerk, QStringLiteral("002"), {QStringLiteral("W2")});
            else if (write == QLatin1String("insert"))
                clerk.exec(QStringLiteral("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('002', 'W2')"));
            else
                clerk.exec(QStringLiteral("DELETE FROM Gy_Whlimit WHERE czybm = '002'"));
            QFAIL("the write went through");
        } catch (const DbError& e) {
            QCOMPARE(e.nativeCode(), QStringLiteral("42501"));
        }
        QCOMPARE(sortedWarehouses(suite, QStringLiteral("002")), QStringList({"W1"}));
    }

    // Two workstations set operator 002's warehouses at once, each its own
    // list: every state another login reads meanwhile, and the last, is one of
    // the two lists (or the list before), never a mix of them.
    void concurrentSavesKeepOneWholeList()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        Connection suite = inst_->openAsSuite(db_);
        basedata::saveOperatorWarehouses(suite, QStringLiteral("002"), {});
        const QString go = QDir(QDir::tempPath())
                               .filePath(QStringLiteral("qorv_whrace_go_%1").arg(QCoreApplication::applicationPid()));
        QFile::remove(go);
        test::clearReadyMarks(go);
        const QString rounds = QString::number(test::raceRounds(400));
        const QStringList common {
            QStringLiteral("--whsave"), physical_, clerkRole(QStringLiteral("001")), password_, go, rounds};
        const QStringList first {"W1", "W2"}, second {"W3"};
        QList<QByteArray> outputs;
        QStringList seen;
        const bool ran = test::runWorkers({common + first, common + second}, 120000, outputs, [&] {
            QVERIFY(test::waitUntilReady(go, 2));
            QFile f(go);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            for (int i = 0; i < 200; ++i)
                seen << sortedWarehouses(suite, QStringLiteral("002")).join(QLatin1Char('+'));
        });
        QFile::remove(go);
        QVERIFY(ran);
        seen << sortedWarehouses(suite, QStringLiteral("002")).join(QLatin1Char('+'));
        seen.removeDuplicates();
        for (const QString& state : seen)
            QVERIFY2(state.isEmpty() || state == QLatin1String("W1+W2") || state == QLatin1String("W3"),
                     qPrintable(state));
        QVERIFY(!sortedWarehouses(suite, QStringLiteral("002")).isEmpty());
    }

    // An account set whose session functions came before the warehouse ones:
    // an operator's own login still logs in (he may not make them), and the
    // administrator's next grant makes them for every operator bound before.
    void olderAccountSetGetsTheWarehouseFunctions()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        inst_->openAsSuite(db_).exec(
            QStringLiteral("DROP FUNCTION xt_grant_warehouse(text, text), xt_revoke_warehouse(text, text), "
                           "xt_set_operator_warehouses(text, text)"));
        {
            Connection clerk = asClerk(QStringLiteral("002"), physical_);
            const QString token = account::openLoginSession(clerk, QStringLiteral("002"), QStringLiteral("desk2"));
            QVERIFY(account::findLoginSession(clerk, token));
            account::closeLoginSession(clerk, token);
            QVERIFY_THROWS_EXCEPTION(DbError,
                                     basedata::grantWarehouse(clerk, QStringLiteral("W1"), {QStringLiteral("002")}));
        }
        grantAs(QStringLiteral("001"));
        Connection clerk = asClerk(QStringLiteral("002"), physical_);
        QCOMPARE(basedata::grantWarehouse(clerk, QStringLiteral("W1"), {QStringLiteral("002")}),
                 QVector<basedata::WarehouseGrant>({basedata::WarehouseGrant::Granted}));
    }

    // A workstation killed in the middle of its saves leaves the list it
    // last saved whole, and its lock goes with it: the next save goes through.
    void killedSaveLeavesAWholeList()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        Connection suite = inst_->openAsSuite(db_);
        basedata::saveOperatorWarehouses(suite, QStringLiteral("002"), {QStringLiteral("W3")});
        const QString go = QDir(QDir::tempPath())
                               .filePath(QStringLiteral("qorv_whkill_go_%1").arg(QCoreApplication::applicationPid()));
        QFile::remove(go);
        test::clearReadyMarks(go);
        QProcess worker;
        worker.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--whsave"), physical_, clerkRole(QStringLiteral("001")), password_, go,
                      QStringLiteral("1000000"), QStringLiteral("W1"), QStringLiteral("W2")});
        QVERIFY(worker.waitForStarted());
        QVERIFY(test::waitUntilReady(go, 1));
        {
            QFile f(go);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Killed once its saves are under way.
        while (sortedWarehouses(suite, QStringLiteral("002")) != QStringList({"W1", "W2"})
               && worker.state() == QProcess::Running)
            QThread::usleep(1000);
        worker.kill();
        QVERIFY(worker.waitForFinished());
        QFile::remove(go);
        QCOMPARE(sortedWarehouses(suite, QStringLiteral("002")), QStringList({"W1", "W2"}));
        Connection clerk = asClerk(QStringLiteral("001"), physical_);
        basedata::saveOperatorWarehouses(clerk, QStringLiteral("002"), {QStringLiteral("W3")});
        QCOMPARE(sortedWarehouses(suite, QStringLiteral("002")), QStringList({"W3"}));
    }

    // The rights console gives role 02 the department: its operator's grants follow.
    void followsTheRolesRights()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        const QString insert = QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D7', 'x')");
        QVERIFY(asClerk(QStringLiteral("002"), physical_).tryExec(insert));
        {
            Connection admin = inst_->openAsAdmin(db_);
            test::Installation::grantRight(admin, QStringLiteral("02"), QStringLiteral("Gy_Department"));
            test::Installation::regrantRole(admin, QStringLiteral("02"));
        }
        QCOMPARE(asClerk(QStringLiteral("002"), physical_).tryExec(insert), std::nullopt);
        // A deleted operator's login keeps nothing here.
        {
            Connection admin = inst_->openAsAdmin(db_);
            admin.exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm = '002'"));
            server::applyOperatorGrants(admin, clerkRole(QStringLiteral("002")), QStringLiteral("002"));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, asClerk(QStringLiteral("002"), physical_));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--whsave", warehouseSaver))
        return *code;
    TstOperatorGrants tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_operator_grants.moc"
