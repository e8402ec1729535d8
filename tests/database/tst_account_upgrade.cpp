// An account set of an older template brought up to the current one at login: the layout and
// option rows it lacks come from the template, the rows it holds stay as they are.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "database/account/account_template.h"
#include "database/server/session_functions.h"
#include "database/account/account_upgrade.h"
#include "database/account/login_session.h"
#include "database/account/operator_roles.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/db/text_index.h"
#include "platform/db/transaction.h"
#include "tests/database/scratch_database.h"
#include "tests/support/engine_catalogue.h"
#include "tests/support/installation.h"
#include "tests/support/older_account_set.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/worker_main.h"

#include <cstdio>

using namespace qorv;
using qorv::test::ScratchDatabase;

namespace {

// A row of a table as text, without its identity number (which an added row draws anew).
QString rowText(Connection& c, const QString& table, const QString& where, const QVariantList& params)
{
    const RecordSet rs = c.query(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where), params);
    if (rs.count() != 1)
        return QStringLiteral("%1 rows").arg(rs.count());
    QStringList cells;
    const QStringList names = rs.columns();
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(QLatin1String("I_ID"), Qt::CaseInsensitive) != 0
            && names.at(i).compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
            cells << names.at(i).toLower() + QLatin1Char('=') + rs.first().value(i).toString();
    return cells.join(QLatin1Char('|'));
}

// A row's text with one column's value replaced.
QString withValue(const QString& row, const QString& column, const QString& value)
{
    QStringList cells = row.split(QLatin1Char('|'));
    for (QString& cell : cells)
        if (cell.startsWith(column + QLatin1Char('=')))
            cell = column + QLatin1Char('=') + value;
    return cells.join(QLatin1Char('|'));
}

// The tables the upgrade looks at.
QStringList upgradedTables()
{
    QStringList names;
    for (const account::UpgradePolicy& p : account::upgradePolicies())
        names << QString::fromLatin1(p.table);
    return names;
}

int count(Connection& c, const QString& table)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// An account set made from the template, without a password for its first operator.
void buildTemplate(Connection& c)
{
    account::TemplateOptions o;
    o.operatorPassword.clear();
    account::buildAccountTemplate(c, o);
}

// A workstation's login upgrading an older set: "<mode> <connection text> <login> <password>
// [<go>]". "race": waits at the start line of `go`, upgrades and prints "added views indexes";
// "hold": upgrades inside a transaction of its own and is killed before it commits.
int worker(const QStringList& args)
{
    Connection conn = Connection::open(args.value(1), args.value(2), args.value(3));
    if (args.value(0) == QLatin1String("hold")) {
        Transaction tx(conn);
        account::upgradeAccountSet(conn);
        test::holdUntilKilled();
        return 3;
    }
    test::waitForGo(args.value(4));
    const account::UpgradeCount n = account::upgradeAccountSet(conn);
    std::printf("%d %d %d\n", n.added, n.views, n.indexes);
    return 0;
}

// An installation with one account set from the template, made older, and on a server the
// template's operator 000 with his own login (password "pw").
struct OlderSet
{
    test::Installation inst;
    QString db;

    OlderSet()
    {
        inst.createSystemDatabase();
        db = inst.createAccountSet(QStringLiteral("OLDSET"));
        Connection owner = inst.openAsAdmin(db);
        test::OlderAccountSet::lower(owner);
        if (inst.isPostgres())
            account::makeOperatorRole(owner, QStringLiteral("000"), QStringLiteral("pw"));
    }

    // A worker's arguments after its mode, as the owner's login (the suite's) or the operator's.
    QStringList login(bool owner) const
    {
        return {inst.connectionText(db),
                owner ? InstallSettings::suiteUser() : account::operatorRoleName(db, QStringLiteral("000")),
                owner ? inst.settings().suitePassword : QStringLiteral("pw")};
    }
};

// A fresh account set stripped of what recent builds added: the template's last table, its
// last view, every search and text index, and on the server a unique key and a column; the
// older version recorded.
void stripRecentAdditions(Connection& c)
{
    QString lastTable;
    QString lastView;
    for (const account::TemplateModule& m : account::templateModules()) {
        if (m.tables && !m.tables().isEmpty())
            lastTable = m.tables().last().name();
        if (m.views && !m.views().isEmpty())
            lastView = m.views().last().name;
    }
    dropObject(c, lastTable);
    dropObject(c, lastView);
    if (c.isPostgres()) {
        for (const Row& r : c.query("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND "
                                    "indexname ~ '^ix[stgo]_'"))
            c.exec("DROP INDEX " + r.string(0));
        const RecordSet unique = c.query("SELECT r.relname, k.conname FROM pg_constraint k JOIN pg_class r ON r.oid = "
                                         "k.conrelid WHERE k.contype = 'u' AND k.connamespace = "
                                         "current_schema()::regnamespace ORDER BY r.relname, k.conname",
                                         {}, 1);
        if (!unique.isEmpty())
            c.exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                       .arg(unique.first().string(0), unique.first().string(1)));
        c.exec("ALTER TABLE Gy_InOutMain DROP COLUMN BanlanceId CASCADE");
        // The session table's column of the login without its default, as a set whose table was
        // made again from its own record holds it.
        c.exec("ALTER TABLE Xt_LoginSession ADD COLUMN IF NOT EXISTS LoginRole varchar(63)");
        c.exec("ALTER TABLE Xt_LoginSession ALTER COLUMN LoginRole DROP DEFAULT");
        // The server's functions of the older build that left it: another version than this
        // build's, which the upgrade makes again.
        c.exec("COMMENT ON TABLE Xt_OperatorLogin IS 'qorv-functions:older'");
    } else {
        for (const Row& r : c.query("SELECT name FROM sqlite_master WHERE type = 'trigger' AND (sql LIKE '%ixf\\_%' "
                                    "ESCAPE '\\' OR sql LIKE '%ixg\\_%' ESCAPE '\\')"))
            c.exec("DROP TRIGGER " + r.string(0));
        for (const Row& r : c.query("SELECT name FROM sqlite_master WHERE type = 'table' AND (name LIKE 'ixf\\_%' "
                                    "ESCAPE '\\' OR name LIKE 'ixg\\_%' ESCAPE '\\') AND sql LIKE 'CREATE VIRTUAL%' "
                                    "OR name LIKE '%\\_pending' ESCAPE '\\'"))
            c.exec("DROP TABLE IF EXISTS " + r.string(0));
        for (const Row& r : c.query("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'ixs\\_%' "
                                    "ESCAPE '\\'"))
            c.exec("DROP INDEX " + r.string(0));
    }
    c.exec("DELETE FROM qorv_template");
    c.exec("INSERT INTO qorv_template (TemplateVersion) VALUES (?)", {account::kTemplateVersion - 1});
}

// Every row of every table of the set, each as the text of its columns in name order, sorted;
// `like` names the tables and columns to read (those of an older set). The layout tables the
// upgrade brings up to the template by design, and the catalogue's own, are left out.
QHash<QString, QStringList> tableRows(Connection& c, const QHash<QString, QStringList>& like = {})
{
    QSet<QString> refreshed {QStringLiteral("qorv_schema"), QStringLiteral("qorv_template"),
                             QStringLiteral("xt_billdesign")};
    for (const account::UpgradePolicy& p : account::upgradePolicies())
        refreshed.insert(QString::fromLatin1(p.table).toLower());
    QStringList tables;
    if (!like.isEmpty())
        tables = like.keys();
    else if (c.isPostgres())
        for (const Row& r : c.query("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                    "current_schema() AND table_type = 'BASE TABLE'"))
            tables << r.string(0).toLower();
    else
        for (const Row& r : c.query("SELECT lower(name) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                    "'sqlite_%' AND name NOT LIKE 'ixf_%' AND name NOT LIKE 'ixg_%'"))
            tables << r.string(0);
    QHash<QString, QStringList> out;
    for (const QString& t : tables) {
        if (refreshed.contains(t))
            continue;
        QStringList columns;
        if (!like.isEmpty()) {
            columns = like.value(t).value(0).split(QLatin1Char('|'));
        } else {
            columns = c.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t)).columns();
            for (QString& name : columns)
                name = name.toLower();
            columns.sort();
        }
        QStringList lines {columns.join(QLatin1Char('|'))};
        QStringList values;
        for (const Row& r : c.query(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), t))) {
            QStringList cells;
            for (int i = 0; i < r.columnCount(); ++i)
                cells << (r.isNull(i) ? QStringLiteral("NULL") : r.value(i).toString());
            values << cells.join(QChar(0x1f));
        }
        values.sort();
        out.insert(t, lines + values);
    }
    return out;
}

// One row in every table of the set whose columns take it (a value of each column's kind,
// within its length), so that rows of every kind of document and card are there; a table
// whose keys or checks refuse such a row is passed over.
void fillEveryTable(Connection& c)
{
    int n = 0;
    for (const account::TemplateModule& m : account::templateModules()) {
        if (!m.tables)
            continue;
        for (const Table& t : m.tables()) {
            ++n;
            if (!c.tableExists(t.name()))
                continue;
            QStringList present = c.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t.name())).columns();
            for (QString& p : present)
                p = p.toLower();
            QStringList names;
            QVariantList values;
            for (const ColumnDef& col : t.columns()) {
                if (col.type == ColumnType::Identity || !present.contains(col.name.toLower()))
                    continue;
                names << col.name;
                switch (col.type) {
                case ColumnType::Bit: values << n % 2; break;
                case ColumnType::Decimal: values << (col.scale > 0 ? 1.25 : 7.0); break;
                case ColumnType::Float: values << 2.5; break;
                case ColumnType::Char:
                case ColumnType::Varchar:
                case ColumnType::NVarchar:
                case ColumnType::Text:
                    values << QStringLiteral("行%1").arg(n).left(col.length > 0 ? col.length : 10);
                    break;
                case ColumnType::DateTime: values << QStringLiteral("2026-12-31 10:30:00"); break;
                case ColumnType::Date: values << QStringLiteral("2026-12-31 00:00:00"); break;
                case ColumnType::Binary: values << QByteArray("\x01\x02", 2); break;
                default: values << 900 + n; break;
                }
            }
            try {
                Transaction tx(c);
                c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(t.name(), names.join(QStringLiteral(", ")),
                                QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                       values);
                tx.commit();
            } catch (const DbError&) {
                // its keys or checks refuse the row
            }
        }
    }
}

// A stock document of every kind the set's documents name, each posted where its audit takes it.
void addStockDocuments(Connection& c)
{
    test::addPeriods(c, 2026);
    test::addWarehouse(c, QStringLiteral("W1"));
    test::addMaterial(c, QStringLiteral("M1"));
    qint64 id = 7000;
    for (const Row& r : c.query("SELECT DISTINCT BillCode FROM xt_BillDesign ORDER BY BillCode")) {
        const QString code = r.string(0).trimmed();
        const bool receipt = code < QLatin1String("1204");
        test::addPeriodDocument(c, ++id, code, QStringLiteral("W1"), QDate(2026, 3, 5), {}, {},
                                {test::PeriodLine(QStringLiteral("M1"), receipt ? 5 : 0, receipt ? 0 : 1)}, false);
        try {
            postStockAudit(c, test::auditOf(id));
        } catch (const DbError&) {
            // not a stock kind the audit posts
        }
    }
}

// The account set's warehouses as an older build kept them: without the unique key on their
// names, and two of them named alike (names compare without regard to case).
void dropWarehouseNameKey(Connection& c)
{
    if (c.isPostgres()) {
        c.exec("ALTER TABLE Gy_Warehouse DROP CONSTRAINT gy_warehouse_whname_key");
    } else {
        for (const account::TemplateModule& m : account::templateModules())
            if (m.tables)
                for (const Table& t : m.tables())
                    if (t.name() == QLatin1String("Gy_Warehouse")) {
                        QJsonObject j = t.toJson();
                        j.remove("uniqueKeys");
                        // Made again, as other tables refer to it: the foreign keys not enforced meanwhile.
                        c.exec("PRAGMA foreign_keys = OFF");
                        Transaction tx(c);
                        upgradeTable(c, Table::fromJson(j));
                        tx.commit();
                        c.exec("PRAGMA foreign_keys = ON");
                    }
    }
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', '纸库 A'), ('W2', '纸库 a')");
    c.exec("DELETE FROM qorv_template");
    c.exec("INSERT INTO qorv_template (TemplateVersion) VALUES (?)", {account::kTemplateVersion - 1});
}

// The kept backup `name` (tests/database/older_sets/) written out into `folder`.
QString keptBackup(const QString& name, const QString& folder)
{
    QFile in(QFINDTESTDATA(QStringLiteral("older_sets/") + name));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QString path = QDir(folder).filePath(QStringLiteral("older.bak"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(qUncompress(in.readAll())) <= 0)
        return {};
    return path;
}

}   // namespace

class TstAccountUpgrade : public QObject
{
    Q_OBJECT

private slots:
    // The set is made from the template and then made old: rows the older template lacked are
    // taken away, older values stand in template columns, a clerk has changed his own columns
    // and deleted a print type, and the version is the older one. The upgrade brings back each
    // row taken, whole, brings the template columns up to date, keeps the clerk's columns and
    // the deleted print type gone, and records the version; then a login does nothing more.
    void bringsAnOldAccountSetUpToTheTemplate()
    {
        ScratchDatabase set;
        buildTemplate(set.conn);
        Connection& c = set.conn;
        QHash<QString, int> counts;
        for (const QString& t : upgradedTables())
            counts.insert(t, count(c, t));

        struct Taken
        {
            QString table, where;
            QVariantList key;
            QString row;
        };
        QVector<Taken> taken = {
            {"Xt_Dybbcs", "bbbm = ?", {"ywgl_gddybz"}, {}},                                        // a page setup
            {"xt_grid", "Grid_Code = ? AND ColIndex = ?", {"Kf_StockInList", "031"}, {}},          // a grid column
            {"Gy_AccInformation", "SystemCode = ? AND ItemCode = ?", {"gy", "gy_supplier"}, {}},   // an option
        };
        // A printed field and a printed column of print types the set keeps.
        const RecordSet fields = c.query("SELECT text_group_code, text_index, PrintTextCode FROM Xt_BillTextPrint "
                                         "WHERE ID = (SELECT MIN(ID) FROM Xt_BillTextPrint)");
        const Row field = fields.first();
        taken.append({"Xt_BillTextPrint",
                      "text_group_code = ? AND text_index = ? AND PrintTextCode = ?",
                      {field.value(0), field.value(1), field.value(2)},
                      {}});
        const RecordSet columns = c.query("SELECT Grid_Code, ColIndex, PrintGridCode FROM Xt_BillGridPrint "
                                          "WHERE ColIndex <> '000' ORDER BY Grid_Code, PrintGridCode, ColIndex");
        const Row column = columns.first();
        taken.append({"Xt_BillGridPrint",
                      "Grid_Code = ? AND ColIndex = ? AND PrintGridCode = ?",
                      {column.value(0), column.value(1), column.value(2)},
                      {}});
        for (Taken& t : taken) {
            t.row = rowText(c, t.table, t.where, t.key);
            QVERIFY2(!t.row.endsWith(QLatin1String("rows")), qPrintable(t.table + ": " + t.row));
            c.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(t.table, t.where), t.key);
        }
        // A second print type of a document, deleted in the designer.
        const RecordSet types = c.query("SELECT Grid_Code, MAX(PrintGridCode) FROM Xt_BillGridPrint GROUP BY Grid_Code "
                                        "HAVING COUNT(DISTINCT PrintGridCode) > 1 ORDER BY Grid_Code");
        QVERIFY(!types.isEmpty());
        const Row second = types.first();
        const int deletedType =
            c.scalar("SELECT COUNT(*) FROM Xt_BillGridPrint WHERE Grid_Code = ? AND PrintGridCode = ?",
                     {second.value(0), second.value(1)})
                .toInt();
        QVERIFY(deletedType > 0);
        c.exec("DELETE FROM Xt_BillGridPrint WHERE Grid_Code = ? AND PrintGridCode = ?",
               {second.value(0), second.value(1)});

        // Template columns as an older template wrote them, and the clerk's own columns.
        const QString grid = rowText(c, "xt_grid", "Grid_Code = ? AND ColIndex = ?", {"Kf_StockInList", "003"});
        const QString setup = rowText(c, "Xt_Dybbcs", "bbbm = ?", {"Kf_StockInList"});
        c.exec("UPDATE xt_grid SET ColTitle1 = 'old', BooleanFlag = 1 - BooleanFlag, ColWidth = 4321 "
               "WHERE Grid_Code = 'Kf_StockInList' AND ColIndex = '003'");
        c.exec(
            "UPDATE Xt_Dybbcs SET bbmc = 'Kf_StockInList', bbzbj = 2000, paperscfx = 2 WHERE bbbm = 'Kf_StockInList'");
        c.exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KF_Area'");
        // An older template filed the delivery note under a section number, which no designer finds.
        c.exec("UPDATE xt_BillDesign SET system_code = '14' WHERE BillCode = '1402'");
        // An older template left the print surfaces without a size; the designer sized one.
        c.exec("UPDATE xt_BillDesign SET PrintFormHeight = NULL, PrintFormWidth = NULL");
        c.exec("UPDATE xt_BillDesign SET PrintFormHeight = 12000, PrintFormWidth = 16000 WHERE BillCode = '1403'");
        const QString option = rowText(c, "Gy_AccInformation", "SystemCode = ? AND ItemCode = ?", {"KF", "KF_Area"});
        // An older template put a printed label 1100 twips left of its value, where the template now
        // places it by its caption; the set's print rows keep the place it holds.
        const RecordSet labels = c.query("SELECT ID, PrintLeft, PrintLabelLeft FROM Xt_BillTextPrint WHERE ID = "
                                         "(SELECT MAX(ID) FROM Xt_BillTextPrint)");
        const Row label = labels.first();
        const double olderLabelLeft = label.toDouble("PrintLeft") - 1100;
        QVERIFY(label.toDouble("PrintLabelLeft") != olderLabelLeft);
        c.exec("UPDATE Xt_BillTextPrint SET PrintLabelLeft = ? WHERE ID = ?", {olderLabelLeft, label.value("ID")});
        c.exec("DELETE FROM qorv_template");
        c.exec("INSERT INTO qorv_template (TemplateVersion) VALUES (?)", {account::kTemplateVersion - 1});

        const account::UpgradeCount n = account::upgradeAccountSet(c);
        QCOMPARE(n.added, int(taken.size()));
        QCOMPARE(n.refreshed, 3);
        QCOMPARE(c.scalar("SELECT system_code FROM xt_BillDesign WHERE BillCode = '1402'").toString().trimmed(),
                 QStringLiteral("yw"));
        QCOMPARE(c.scalar("SELECT PrintFormHeight FROM xt_BillDesign WHERE BillCode = '1402'").toDouble(), 8925.0);
        QCOMPARE(c.scalar("SELECT PrintFormWidth FROM xt_BillDesign WHERE BillCode = '1402'").toDouble(), 13200.0);
        QCOMPARE(c.scalar("SELECT PrintFormWidth FROM xt_BillDesign WHERE BillCode = '1403'").toDouble(), 16000.0);
        for (const Taken& t : taken)
            QCOMPARE(rowText(c, t.table, t.where, t.key), t.row);
        for (const QString& t : upgradedTables())
            QCOMPARE(count(c, t), counts.value(t) - (t == QLatin1String("Xt_BillGridPrint") ? deletedType : 0));
        QCOMPARE(rowText(c, "xt_grid", "Grid_Code = ? AND ColIndex = ?", {"Kf_StockInList", "003"}),
                 withValue(grid, QStringLiteral("colwidth"), QStringLiteral("4321")));
        QCOMPARE(rowText(c, "Xt_Dybbcs", "bbbm = ?", {"Kf_StockInList"}),
                 withValue(withValue(setup, QStringLiteral("bbzbj"), QStringLiteral("2000")),
                           QStringLiteral("paperscfx"), QStringLiteral("2")));
        QVERIFY(setup.contains(QStringLiteral("bbmc=采购入库单列表")));
        QCOMPARE(rowText(c, "Gy_AccInformation", "SystemCode = ? AND ItemCode = ?", {"KF", "KF_Area"}), option);
        QCOMPARE(c.scalar("SELECT PrintLabelLeft FROM Xt_BillTextPrint WHERE ID = ?", {label.value("ID")}).toDouble(),
                 olderLabelLeft);
        QCOMPARE(account::storedTemplateVersion(c), account::kTemplateVersion);

        // The version now current: nothing is compared or added, even where a row is missing.
        c.exec("DELETE FROM Xt_Dybbcs WHERE bbbm = 'ywgl_gddybz'");
        QCOMPARE(account::upgradeAccountSet(c).added, 0);
        QCOMPARE(count(c, "Xt_Dybbcs"), counts.value("Xt_Dybbcs") - 1);
    }

    // The stock documents' line grids once gave a material's name 1800 twips and its expiry date
    // 1100, their page setups a left margin of 1440 and their prints' titles a left of 4200. A
    // column the clerk never dragged (its width its default width), a margin and a title left as
    // they were take the template's new ones (the title none: its print centres it); a width, a
    // margin or a title's place the clerk set stays.
    // A set of an early build records no version (no table of it): the login's upgrade leaves
    // it alone, and the connection, and a transaction it runs in, go on.
    void setWithoutVersionTableIsLeft_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("outside a transaction") << false;
        QTest::newRow("inside a transaction") << true;
    }
    void setWithoutVersionTableIsLeft()
    {
        QFETCH(bool, inTransaction);
        ScratchDatabase set;
        Connection& c = set.conn;
        c.exec("CREATE TABLE Gy_Czygl (czybm VARCHAR(20) PRIMARY KEY)");
        std::optional<Transaction> tx;
        if (inTransaction)
            tx.emplace(c);
        QCOMPARE(account::upgradeAccountSet(c).added, 0);
        c.exec("INSERT INTO Gy_Czygl (czybm) VALUES ('001')");
        if (tx)
            tx->commit();
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Gy_Czygl").toInt(), 1);
        QVERIFY(!c.tableExists(QStringLiteral("qorv_template")));
    }

    void widensWhatTheClerkLeftAsItWas_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("older");
        QTest::addColumn<double>("clerks");   // 0: the clerk left the older width
        QTest::addColumn<bool>("widened");
        QTest::newRow("name left as it was") << "002" << 1800.0 << 0.0 << true;
        QTest::newRow("date left as it was") << "010" << 1100.0 << 0.0 << true;
        QTest::newRow("name the clerk dragged") << "002" << 1800.0 << 2000.0 << false;
    }

    void widensWhatTheClerkLeftAsItWas()
    {
        QFETCH(QString, column);
        QFETCH(double, older);
        QFETCH(double, clerks);
        QFETCH(bool, widened);
        ScratchDatabase set;
        buildTemplate(set.conn);
        Connection& c = set.conn;
        const QString where = QStringLiteral("Grid_Code = 'KF_StockIn' AND ColIndex = ?");
        const double now = c.scalar("SELECT ColWidth FROM xt_grid WHERE " + where, {column}).toDouble();
        QVERIFY(now > older);
        c.exec("UPDATE xt_grid SET ColWidth = ?, DefaultColWidth = ? WHERE " + where,
               {clerks > 0 ? clerks : older, older, column});
        const double margin = c.scalar("SELECT bbzbj FROM Xt_Dybbcs WHERE bbbm = 'KF_StockIn'").toDouble();
        QVERIFY(margin < 1440);
        c.exec("UPDATE Xt_Dybbcs SET bbzbj = ? WHERE bbbm = 'KF_StockIn'", {widened ? 1440.0 : 2000.0});
        // The title where every older template placed it, or where the designer moved it.
        const QString title = QStringLiteral("Grid_Code = 'KF_StockIn' AND PrintGridCode = 'default'");
        QVERIFY(c.query("SELECT BillTitleLeft FROM Xt_BillGridPrint WHERE " + title).first().isNull(0));
        c.exec("UPDATE Xt_BillGridPrint SET BillTitleLeft = ? WHERE " + title, {widened ? 4200.0 : 5000.0});
        c.exec("DELETE FROM qorv_template");
        c.exec("INSERT INTO qorv_template (TemplateVersion) VALUES (?)", {account::kTemplateVersion - 1});

        account::upgradeAccountSet(c);
        QCOMPARE(c.scalar("SELECT ColWidth FROM xt_grid WHERE " + where, {column}).toDouble(), widened ? now : clerks);
        QCOMPARE(c.scalar("SELECT DefaultColWidth FROM xt_grid WHERE " + where, {column}).toDouble(), now);
        QCOMPARE(c.scalar("SELECT bbzbj FROM Xt_Dybbcs WHERE bbbm = 'KF_StockIn'").toDouble(),
                 widened ? margin : 2000.0);
        // Left as it was, the title is centred by its print; moved, it stays.
        for (const Row& r : c.query("SELECT BillTitleLeft FROM Xt_BillGridPrint WHERE " + title))
            QCOMPARE(r.isNull(0) ? -1.0 : r.toDouble(0), widened ? -1.0 : 5000.0);
    }

    // A header box the template has since given a check: the material issue's purpose box once
    // took any text of 20 characters. The upgrade brings its length, check and lookup columns to
    // the template's, and keeps the place the designer gave it.
    void bringsAHeaderBoxUpToTheTemplate()
    {
        ScratchDatabase set;
        buildTemplate(set.conn);
        Connection& c = set.conn;
        const QString where = QStringLiteral("Text_Group_Code = 'KF_MateOut' AND text_index = 6");
        c.exec("UPDATE Xt_text_input SET TextLeft = 4321, TabIndex = 9 WHERE " + where);
        const QString moved = rowText(c, "Xt_text_input", where, {});
        QVERIFY(moved.contains(QStringLiteral("此领料用途不存在!")));
        c.exec("UPDATE Xt_text_input SET text_length = 20, judge_type = 0, judge_base = NULL, text_field_code = NULL, "
               "text_field_name = NULL, error_message = NULL WHERE "
               + where);
        c.exec("DELETE FROM qorv_template");
        c.exec("INSERT INTO qorv_template (TemplateVersion) VALUES (?)", {account::kTemplateVersion - 1});

        QCOMPARE(account::upgradeAccountSet(c).refreshed, 1);
        QCOMPARE(rowText(c, "Xt_text_input", where, {}), moved);
    }

    // A header-box group an older template named otherwise: its rows take the name the window
    // reads, with the place a clerk gave a box; none is left under the older name.
    void renamesAnOlderTextGroup()
    {
        ScratchDatabase set;
        buildTemplate(set.conn);
        Connection& c = set.conn;
        c.exec("UPDATE Xt_text_input SET Text_Group_Code = 'Balance_KF_MateInQuery', TextLeft = 4321 "
               "WHERE Text_Group_Code = 'KF_BalanceMateInQuery'");
        const int boxes = c.scalar("SELECT COUNT(*) FROM Xt_text_input WHERE Text_Group_Code = "
                                   "'Balance_KF_MateInQuery'")
                              .toInt();
        QVERIFY(boxes >= 10);
        c.exec("DELETE FROM qorv_template");
        c.exec("INSERT INTO qorv_template (TemplateVersion) VALUES (?)", {account::kTemplateVersion - 1});

        account::upgradeAccountSet(c);
        QCOMPARE(
            c.scalar("SELECT COUNT(*) FROM Xt_text_input WHERE Text_Group_Code = 'Balance_KF_MateInQuery'").toInt(), 0);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Xt_text_input WHERE Text_Group_Code = 'KF_BalanceMateInQuery' "
                          "AND TextLeft = 4321")
                     .toInt(),
                 boxes);
    }

    // A view the template changed since the set was made: the material issue's lines once gave
    // the purpose's code as its name. The upgrade makes that view again from the template, and
    // only that one; the issue then shows the purpose's name, and a purpose typed without a code
    // of the list as typed.
    void makesAChangedViewAgain()
    {
        ScratchDatabase set;
        account::TemplateOptions o;
        o.operatorPassword.clear();
        account::buildAccountTemplate(set.conn, o);
        Connection& c = set.conn;
        QString now;
        for (const CatalogueEntry& e : catalogue(c))
            if (e.name.compare(QLatin1String("Kf_V_MateOut"), Qt::CaseInsensitive) == 0)
                now = viewSql(e);
        QString old = now;
        old.replace(QStringLiteral("COALESCE(iu.IssueUseName, h.IssueUse) AS IssueUseName"),
                    QStringLiteral("h.IssueUse AS IssueUseName"));
        old.replace(QStringLiteral(" LEFT JOIN KF_IssueUse iu ON iu.IssueUse = h.IssueUse"), QString());
        QVERIFY(old != now && !old.contains(QStringLiteral("KF_IssueUse")));
        dropObject(c, QStringLiteral("Kf_V_MateOut"));
        createView(c, QStringLiteral("Kf_V_MateOut"), old);

        c.exec("INSERT INTO KF_IssueUse (IssueUse, IssueUseName) VALUES ('01', '生产领用')");
        c.exec("INSERT INTO Gy_Material (MNumber, MName, stopflag) VALUES ('m1', '纸', 0)");
        int id = 900;
        for (const char* use : {"01", "印刷用"}) {
            c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, InoutFlag, IssueUse) "
                   "VALUES (?, '1204', ?, 0, ?)",
                   {id, QStringLiteral("L%1").arg(id), QString::fromUtf8(use)});
            c.exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, QuanIssue) VALUES (?, ?, 'm1', 1)",
                   {id, id});
            ++id;
        }
        const auto names = [&c] {
            QStringList out;
            for (const Row& r : c.query("SELECT IssueUseName FROM Kf_V_MateOut ORDER BY InOutMainID"))
                out << r.string(0).trimmed();
            return out;
        };
        QCOMPARE(names(), (QStringList {"01", "印刷用"}));
        c.exec("DELETE FROM qorv_template");
        c.exec("INSERT INTO qorv_template (TemplateVersion) VALUES (?)", {account::kTemplateVersion - 1});

        QCOMPARE(account::upgradeAccountSet(c).views, 1);
        QCOMPARE(names(), (QStringList {"生产领用", "印刷用"}));
    }

    // An older template kept a delivery note's currency as a whole number. The upgrade makes the
    // column a text again on the engine's own terms (PostgreSQL: the views over it dropped and
    // made again), keeps the numbers it held as their texts, and then takes a currency's code.
    void makesTheCurrencyColumnAText()
    {
        ScratchDatabase set;
        buildTemplate(set.conn);
        Connection& c = set.conn;
        const std::optional<Table> now = []() -> std::optional<Table> {
            for (const account::TemplateModule& m : account::templateModules())
                if (m.tables)
                    for (const Table& t : m.tables())
                        if (t.name() == QLatin1String("Xs_ConsignBillMain"))
                            return t;
            return std::nullopt;
        }();
        QVERIFY(now);
        QJsonObject older = now->toJson();
        QJsonArray columns = older.value("columns").toArray();
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).toObject().value("name").toString() == QLatin1String("foreigncurrcode"))
                columns.replace(i, QJsonObject {{"name", "foreigncurrcode"}, {"type", "int"}});
        older.insert("columns", columns);
        const QStringList dropped = retypeColumn(c, Table::fromJson(older), "foreigncurrcode");
        for (const CatalogueEntry& e : catalogue(set.conn))
            QVERIFY(e.kind != QLatin1String("view") || !dropped.contains(e.name, Qt::CaseInsensitive));
        const int viewsGone = int(dropped.size());
        for (const account::TemplateModule& m : account::templateModules())
            if (m.views)
                for (const account::ViewDef& v : m.views())
                    if (dropped.contains(v.name, Qt::CaseInsensitive))
                        createView(c, v.name, v.sql);
        c.exec("INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, BillType, ConsignFlag, foreigncurrcode) "
               "VALUES (901, 0, 0, 11)");
        c.exec("DELETE FROM qorv_template");
        c.exec("INSERT INTO qorv_template (TemplateVersion) VALUES (?)", {account::kTemplateVersion - 1});

        QCOMPARE(account::upgradeAccountSet(c).views, viewsGone);
        c.exec("INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, BillType, ConsignFlag, foreigncurrcode) "
               "VALUES (902, 0, 0, 'RMB')");
        QStringList codes;
        for (const Row& r : c.query("SELECT foreigncurrcode FROM Xs_ConsignBillMain ORDER BY ConsignBillMainID"))
            codes << r.string(0).trimmed();
        QCOMPARE(codes, (QStringList {"11", "RMB"}));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Xs_V_ConsignBill").toInt(), 0);
        QVERIFY(retypeColumn(c, *now, "foreigncurrcode").isEmpty());
    }

    // An older template gave a table fewer indexes. The upgrade makes the one the set lacks and
    // records it with the table, once; on SQLite a search column's index of its own, which an
    // older template made where the new index now stands in for it, goes, as a new set has
    // none.
    void addsTheIndexesAnOlderTemplateLacked_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<bool>("searchColumn");
        QTest::newRow("a note's number") << "Xs_ConsignBillMain" << QStringList {"ConsignCode"} << false;
        QTest::newRow("a customer's name") << "Gy_Customer" << QStringList {"CusName"} << true;
        QTest::newRow("a transfer's generated receipt") << "KF_MoveMain" << QStringList {"InMainId"} << false;
        QTest::newRow("the request an issue answers") << "Gy_InOutMain" << QStringList {"IssueId"} << false;
        QTest::newRow("the documents of a period") << "Gy_InOutMain" << QStringList {"kjYear", "Period"} << false;
        QTest::newRow("a settlement's receipts") << "Gy_InOutMain" << QStringList {"BanlanceId"} << false;
        QTest::newRow("the receipts of a notice") << "Gy_InOutMain" << QStringList {"ReceiptID"} << false;
    }
    void addsTheIndexesAnOlderTemplateLacked()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(bool, searchColumn);
        ScratchDatabase set;
        buildTemplate(set.conn);
        Connection& c = set.conn;
        const bool pg = c.isPostgres();
        const QString index = QStringLiteral("ix_%1_%2").arg(table, columns.join(QLatin1Char('_'))).toLower();
        const auto present = [&](const QString& name) {
            return (pg ? c.query("SELECT 1 FROM pg_indexes WHERE indexname = ?", {name})
                       : c.query("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?", {name}))
                .count();
        };
        const auto recorded = [&] {
            const RecordSet rs =
                c.query("SELECT definition FROM qorv_schema WHERE lower(name) = lower(?) AND kind = 'table'", {table});
            const Table stored = Table::fromJson(rs.first().string(0));
            int n = 0;
            for (const IndexDef& i : stored.indexes())
                n += i.columns == columns ? 1 : 0;
            return n;
        };
        QCOMPARE(present(index), 1);
        // As the older template left it: the index gone and not recorded; SQLite's search index
        // on the column, which the new one stands in for, there instead.
        c.exec("DROP INDEX " + index);
        const RecordSet rs =
            c.query("SELECT definition FROM qorv_schema WHERE lower(name) = lower(?) AND kind = 'table'", {table});
        QJsonObject older = Table::fromJson(rs.first().string(0)).toJson();
        QJsonArray indexes;
        for (const QJsonValue& v : older.value("indexes").toArray())
            if (v.toObject().value("columns").toArray() != QJsonArray::fromStringList(columns))
                indexes.append(v);
        older.insert("indexes", indexes);
        c.exec("UPDATE qorv_schema SET definition = ? WHERE lower(name) = lower(?) AND kind = 'table'",
               {QString::fromUtf8(QJsonDocument(older).toJson(QJsonDocument::Compact)), table});
        const QString searchIndex = QStringLiteral("ixs_%1_%2").arg(table, columns.join(QLatin1Char('_'))).toLower();
        if (searchColumn && !pg)
            c.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(searchIndex, table, columns.join(", ")));
        c.exec("DELETE FROM qorv_template");
        c.exec("INSERT INTO qorv_template (TemplateVersion) VALUES (?)", {account::kTemplateVersion - 1});

        QCOMPARE(account::upgradeAccountSet(c).indexes, 1);
        QCOMPARE(present(index), 1);
        QCOMPARE(recorded(), 1);
        QCOMPARE(present(searchIndex), pg && searchColumn ? 1 : 0);
        for (const account::TemplateModule& m : account::templateModules())
            if (m.tables)
                for (const Table& t : m.tables())
                    if (t.name() == table) {
                        Transaction tx(c);
                        QCOMPARE(upgradeTable(c, t).indexes, 0);
                        tx.commit();
                    }
        QCOMPARE(recorded(), 1);
    }

    // SQLite: the text indexes of an older set merge their segments early from its upgrade on,
    // as those of a new set do (what a set made before held in their settings goes).
    void textIndexesOfAnOlderSetMergeEarly()
    {
        ScratchDatabase set;
        if (!set.conn.isSqlite() || !trigramIndexAvailable(set.conn))
            QSKIP("the text indexes are SQLite's");
        buildTemplate(set.conn);
        Connection& c = set.conn;
        const QString settings = QStringLiteral("SELECT name || '_config' FROM sqlite_master WHERE type = 'table' AND "
                                                "(name LIKE 'ixf!_%' ESCAPE '!' OR name LIKE 'ixg!_%' ESCAPE '!') AND "
                                                "sql LIKE 'CREATE VIRTUAL TABLE%'");
        const auto early = [&] {
            int n = 0;
            for (const Row& r : c.query(settings))
                n += c.scalar(QStringLiteral("SELECT v FROM %1 WHERE k = 'crisismerge'").arg(r.string(0))).toInt() == 4;
            return n;
        };
        const int indexes = c.query(settings).count();
        QVERIFY(indexes > 0);
        QCOMPARE(early(), indexes);
        for (const Row& r : c.query(settings))
            c.exec(QStringLiteral("DELETE FROM %1 WHERE k = 'crisismerge'").arg(r.string(0)));
        c.exec("DELETE FROM qorv_template");
        c.exec("INSERT INTO qorv_template (TemplateVersion) VALUES (?)", {account::kTemplateVersion - 1});
        QCOMPARE(early(), 0);
        account::upgradeAccountSet(c);
        QCOMPARE(early(), indexes);
    }

    // An older template left every document's grid without a place. The upgrade gives each grid
    // still without one the template's place below the header boxes; a place the designer stored
    // stays and now counts; a document whose boxes were moved so low that no room is left keeps
    // a grid the form places itself.
    void placesTheGridsAnOlderTemplateLeftUnplaced()
    {
        ScratchDatabase set;
        buildTemplate(set.conn);
        Connection& c = set.conn;
        const QString settings = QStringLiteral(
            "SELECT GridType, GridLeft, GridTop, GridWidth, GridHeight FROM xt_grid WHERE ColIndex = '000' AND "
            "Grid_Code = ?");
        QHash<QString, QString> placed;   // grid code -> its settings row as the template builds it
        const RecordSet grids = c.query("SELECT DISTINCT d.Grid_Code FROM xt_BillDesign d JOIN xt_grid g ON "
                                        "g.Grid_Code = d.Grid_Code AND g.ColIndex = '000'");
        QVERIFY(grids.count() > 20);
        for (const Row& g : grids)
            placed.insert(g.string("Grid_Code"),
                          rowText(c, "xt_grid", "ColIndex = '000' AND Grid_Code = ?", {g.value("Grid_Code")}));

        c.exec("UPDATE xt_grid SET GridType = 0, GridLeft = NULL, GridTop = NULL, GridWidth = NULL, GridHeight = NULL "
               "WHERE ColIndex = '000' AND Grid_Code IN (SELECT Grid_Code FROM xt_BillDesign)");
        // Saved in the entry designer where it showed the grid at its default place.
        c.exec("UPDATE xt_grid SET GridLeft = 720, GridTop = 2160, GridWidth = 9375, GridHeight = 3375 "
               "WHERE ColIndex = '000' AND Grid_Code = 'KF_StockIn'");
        // A place without a height is none.
        c.exec("UPDATE xt_grid SET GridLeft = 720, GridTop = 2160, GridWidth = 9375, GridHeight = 0 "
               "WHERE ColIndex = '000' AND Grid_Code = 'Xs_Q_QuitWare'");
        // Boxes moved down to the surface's bottom.
        c.exec("UPDATE Xt_text_input SET TextTop = 8000 WHERE Text_Group_Code = 'Cg_GoodsInput' AND text_index = 0");
        c.exec("DELETE FROM qorv_template");
        c.exec("INSERT INTO qorv_template (TemplateVersion) VALUES (?)", {account::kTemplateVersion - 1});

        account::upgradeAccountSet(c);
        for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
            const QString now = rowText(c, "xt_grid", "ColIndex = '000' AND Grid_Code = ?", {it.key()});
            if (it.key() == QLatin1String("KF_StockIn") || it.key() == QLatin1String("Cg_GoodsInput"))
                continue;
            QVERIFY2(now == it.value(),
                     qPrintable(it.key() + QLatin1Char('\n') + now + QLatin1Char('\n') + it.value()));
        }
        const RecordSet saved = c.query(settings, {"KF_StockIn"});
        QCOMPARE(saved.first().toInt("GridType"), 1);
        QCOMPARE(saved.first().toDouble("GridLeft"), 720.0);
        QCOMPARE(saved.first().toDouble("GridTop"), 2160.0);
        QCOMPARE(saved.first().toDouble("GridWidth"), 9375.0);
        QCOMPARE(saved.first().toDouble("GridHeight"), 3375.0);
        const RecordSet low = c.query(settings, {"Cg_GoodsInput"});
        QCOMPARE(low.first().toInt("GridType"), 0);
        QVERIFY(low.first().value("GridTop").isNull());
    }

    // On the server an operator's own login may write the layout rows but not make a view or an
    // index. The upgrade as his login brings the row the set lacked, fails nothing and leaves
    // the view, the index and the version as they were, so that a second login of his finds
    // the rows done; the owner's login then makes the view and the index, records the version,
    // and the operator reads the view made again.
    void ownLoginLeavesTheSchemaToTheOwner()
    {
        test::Installation inst;
        if (!inst.isPostgres())
            QSKIP("the operators' own logins: PostgreSQL");
        inst.createSystemDatabase();
        const QString db = inst.createAccountSet(QStringLiteral("OLDSET"));
        {
            Connection owner = inst.openAsAdmin(db);
            test::OlderAccountSet::lower(owner);
            account::makeOperatorRole(owner, QStringLiteral("000"), QStringLiteral("pw"));
        }
        Connection own = Connection::open(inst.connectionText(db), account::operatorRoleName(db, QStringLiteral("000")),
                                          QStringLiteral("pw"), inst.settings());
        const account::UpgradeCount rows = account::upgradeAccountSet(own);
        QVERIFY(rows.schemaLeft);
        QCOMPARE(rows.added, 1);
        QCOMPARE(rows.views, 0);
        QCOMPARE(rows.indexes, 0);
        QVERIFY(test::OlderAccountSet::hasGridColumn(own));
        QCOMPARE(account::storedTemplateVersion(own), account::kTemplateVersion - 1);
        const account::UpgradeCount again = account::upgradeAccountSet(own);
        QVERIFY(again.schemaLeft);
        QCOMPARE(again.added + again.refreshed, 0);

        Connection owner = inst.openAsAdmin(db);
        QVERIFY(!test::OlderAccountSet::hasIndex(owner));
        QVERIFY(!test::OlderAccountSet::viewIsCurrent(owner));
        const account::UpgradeCount rest = account::upgradeAccountSet(owner);
        QVERIFY(!rest.schemaLeft);
        QCOMPARE(rest.added, 0);
        QCOMPARE(rest.views, 1);
        QCOMPARE(rest.indexes, 1);
        QVERIFY(test::OlderAccountSet::hasIndex(owner));
        QVERIFY(test::OlderAccountSet::viewIsCurrent(owner));
        QCOMPARE(account::storedTemplateVersion(owner), account::kTemplateVersion);
        QCOMPARE(own.scalar("SELECT COUNT(*) FROM " + test::OlderAccountSet::view()).toInt(), 0);
        QCOMPARE(account::upgradeAccountSet(own).schemaLeft, false);
    }

    // Workstations logging in at once to an older set, each upgrading it: the owner's logins
    // and, on the server, operators' own logins. The rows come once (one worker adds the grid
    // column), the view and the index once where an owner's login is among them, with the
    // version recorded once; operators alone leave both and the version for the owner.
    void racingLoginsUpgradeOnce_data()
    {
        QTest::addColumn<int>("owners");
        QTest::addColumn<int>("operators");
        QTest::newRow("owners") << 4 << 0;
        QTest::newRow("an owner among operators") << 1 << 3;
        QTest::newRow("operators") << 0 << 4;
    }
    void racingLoginsUpgradeOnce()
    {
        QFETCH(int, owners);
        QFETCH(int, operators);
        OlderSet set;
        if (operators > 0 && !set.inst.isPostgres())
            QSKIP("the operators' own logins: PostgreSQL");
        const QString go = QDir(set.inst.folder()).filePath(QStringLiteral("go"));
        for (int round = 0; round < test::raceRounds(10); ++round) {
            if (round > 0) {
                Connection owner = set.inst.openAsAdmin(set.db);
                test::OlderAccountSet::lower(owner);
            }
            QFile::remove(go);
            QList<QStringList> workers;
            for (int i = 0; i < owners + operators; ++i)
                workers << QStringList {QString::fromLatin1(test::kWorkerFlag), QStringLiteral("race")}
                        + set.login(i < owners) + QStringList {go};
            QStringList outcomes;
            QVERIFY(test::raceWorkers(workers, go, outcomes));
            QList<QByteArray> outputs;
            for (const QString& o : outcomes)
                outputs << o.toUtf8();
            const QVector<int> sums = test::summedCounts(outputs, 3);
            QCOMPARE(sums.value(0), 1);
            QCOMPARE(sums.value(1), owners > 0 ? 1 : 0);
            QCOMPARE(sums.value(2), owners > 0 ? 1 : 0);
            Connection owner = set.inst.openAsAdmin(set.db);
            QVERIFY(test::OlderAccountSet::hasGridColumn(owner));
            QCOMPARE(test::OlderAccountSet::viewIsCurrent(owner), owners > 0);
            QCOMPARE(test::OlderAccountSet::hasIndex(owner), owners > 0);
            QCOMPARE(
                owner
                    .scalar("SELECT COUNT(*) FROM qorv_template WHERE TemplateVersion = ?", {account::kTemplateVersion})
                    .toInt(),
                owners > 0 ? 1 : 0);
        }
    }

    // An account set made by an earlier build (the kept backups of its template), or a fresh
    // one stripped of what recent builds added, upgraded: the engine's catalogue then says what
    // a fresh account set's says, line for line, and the difference is printed where it does not.
    void upgradedCatalogueIsFresh_data()
    {
        QTest::addColumn<QString>("backup");     // empty: a fresh set stripped
        QTest::addColumn<bool>("olderSchema");   // false: the build changed the template's rows only
        QTest::newRow("version 6") << "template_v6.bak.z" << true;
        QTest::newRow("version 12") << "template_v12.bak.z" << true;
        QTest::newRow("version 19") << "template_v19.bak.z" << false;
        QTest::newRow("stripped") << QString() << true;
    }
    void upgradedCatalogueIsFresh()
    {
        QFETCH(QString, backup);
        QFETCH(bool, olderSchema);
        test::Installation inst;
        inst.createSystemDatabase();
        const QString fresh = inst.createAccountSet(QStringLiteral("FRESH"));
        const QString older = QStringLiteral("OLDER");
        if (backup.isEmpty()) {
            inst.createAccountSet(older);
            Connection c = inst.openAsAdmin(older);
            stripRecentAdditions(c);
        } else {
            const QString file = keptBackup(backup, inst.folder());
            QVERIFY(!file.isEmpty());
            inst.admin().restoreDatabase(file, older);
        }
        Connection c = inst.openAsAdmin(older);
        QVERIFY(account::storedTemplateVersion(c) < account::kTemplateVersion);
        Connection f = inst.openAsAdmin(fresh);
        // As Keepdesk's administrator login leaves a new set: its session table and functions.
        server::ensureLoginSessionTable(f);
        const QStringList want = test::engineCatalogue(f);
        const QStringList before = test::engineCatalogue(c);
        QVERIFY(want.size() > 1000);
        // (On the server a restored set lacks the server's functions until a login makes them.)
        if (olderSchema)
            QVERIFY(before != want);
        const QHash<QString, QStringList> rows = tableRows(c);
        const account::UpgradeCount n = account::upgradeAccountSet(c);
        QVERIFY2(n.keysLeft.isEmpty(), qPrintable(n.keysLeft.join(QLatin1Char('\n'))));
        QCOMPARE(account::storedTemplateVersion(c), account::kTemplateVersion);
        const QStringList got = test::engineCatalogue(c);
        const QStringList lack = test::catalogueLack(want, got, QStringLiteral("upgraded lacks: "))
            + test::catalogueLack(got, want, QStringLiteral("upgraded has beyond: "));
        QVERIFY2(lack.isEmpty(), qPrintable(lack.mid(0, 40).join(QLatin1Char('\n'))));
        // Nothing stored is lost: every row of every table the older set had, column by column.
        const QHash<QString, QStringList> after = tableRows(c, rows);
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    // Rows of every kind: a stock document of each kind (posted where it posts) and a row in
    // every table, in a fresh set stripped of recent additions and in one of an earlier build.
    // After the upgrade every row of every table the older set had is there, column by column.
    void rowsOfEveryKindSurvive_data()
    {
        QTest::addColumn<QString>("backup");   // empty: a fresh set stripped
        QTest::newRow("stripped") << QString();
        QTest::newRow("version 6") << "template_v6.bak.z";
    }
    void rowsOfEveryKindSurvive()
    {
        QFETCH(QString, backup);
        registerTemplateProcedures();
        test::Installation inst;
        inst.createSystemDatabase();
        const QString older = QStringLiteral("OLDER");
        if (backup.isEmpty()) {
            inst.createAccountSet(older);
            Connection c = inst.openAsAdmin(older);
            addStockDocuments(c);
            fillEveryTable(c);
            stripRecentAdditions(c);
        } else {
            const QString file = keptBackup(backup, inst.folder());
            QVERIFY(!file.isEmpty());
            inst.admin().restoreDatabase(file, older);
            Connection c = inst.openAsAdmin(older);
            fillEveryTable(c);
        }
        Connection c = inst.openAsAdmin(older);
        const QHash<QString, QStringList> rows = tableRows(c);
        int held = 0;
        for (const QStringList& t : rows)
            held += t.size() > 1 ? 1 : 0;
        QVERIFY2(held > 100, qPrintable(QString::number(held)));
        if (backup.isEmpty())
            QVERIFY(c.scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID > 7000").toInt() > 10);
        account::upgradeAccountSet(c);
        QCOMPARE(account::storedTemplateVersion(c), account::kTemplateVersion);
        const QHash<QString, QStringList> after = tableRows(c, rows);
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    // A key an older build lacked that the stored rows break (two warehouses named alike): the
    // upgrade leaves that key, names it, keeps both rows, and brings the rest up; once the
    // names differ, a table upgrade makes the key.
    void keysTheRowsBreakAreLeft()
    {
        test::Installation inst;
        inst.createSystemDatabase();
        const QString db = inst.createAccountSet(QStringLiteral("OLDSET"));
        Connection c = inst.openAsAdmin(db);
        dropWarehouseNameKey(c);
        const account::UpgradeCount n = account::upgradeAccountSet(c);
        QCOMPARE(n.keysLeft, QStringList {"Gy_Warehouse (WhName) UNIQUE"});
        QCOMPARE(account::storedTemplateVersion(c), account::kTemplateVersion);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Gy_Warehouse WHERE WhCode IN ('W1', 'W2')").toInt(), 2);
        c.exec("UPDATE Gy_Warehouse SET WhName = '纸库 B' WHERE WhCode = 'W2'");
        for (const account::TemplateModule& m : account::templateModules())
            if (m.tables)
                for (const Table& t : m.tables())
                    if (t.name() == QLatin1String("Gy_Warehouse")) {
                        if (c.isSqlite())
                            c.exec("PRAGMA foreign_keys = OFF");
                        Transaction tx(c);
                        const TableUpgradeResult r = upgradeTable(c, t);
                        tx.commit();
                        if (c.isSqlite())
                            c.exec("PRAGMA foreign_keys = ON");
                        QVERIFY(r.left.isEmpty());
                        QCOMPARE(r.keys, 1);
                    }
        QVERIFY_THROWS_EXCEPTION(DbError, c.exec("UPDATE Gy_Warehouse SET WhName = '纸库 b' WHERE WhCode = 'W1'"));
    }

    // An upgrade that fails at one of its steps (a view of the template whose name the set
    // gives a table of a clerk's, which the step cannot make again), or whose login is killed
    // in the middle, leaves the older set as it was: its catalogue, its rows and its version.
    // Once the step may run, the next upgrade brings it up.
    void failedUpgradeLeavesTheOlderSet_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("a step fails") << false;
        QTest::newRow("the login killed") << true;
    }
    void failedUpgradeLeavesTheOlderSet()
    {
        QFETCH(bool, killed);
        test::Installation inst;
        inst.createSystemDatabase();
        const QString db = inst.createAccountSet(QStringLiteral("OLDSET"));
        QString lastView;
        for (const account::TemplateModule& m : account::templateModules())
            if (m.views && !m.views().isEmpty())
                lastView = m.views().last().name;
        {
            Connection c = inst.openAsAdmin(db);
            stripRecentAdditions(c);
            if (!killed)
                c.exec(QStringLiteral("CREATE TABLE %1 (note int)").arg(lastView));
        }
        Connection c = inst.openAsAdmin(db);
        const QStringList before = test::engineCatalogue(c);
        const QHash<QString, QStringList> rows = tableRows(c);
        if (killed) {
            c = Connection();
            QVERIFY(test::killWhenHolding(QStringList {QString::fromLatin1(test::kWorkerFlag), QStringLiteral("hold"),
                                                       inst.connectionText(db), InstallSettings::suiteUser(),
                                                       inst.settings().suitePassword}));
            c = inst.openAsAdmin(db);
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, account::upgradeAccountSet(c));
        }
        const QStringList after = test::engineCatalogue(c);
        const QStringList lack = test::catalogueLack(before, after, QStringLiteral("lost: "))
            + test::catalogueLack(after, before, QStringLiteral("made: "));
        QVERIFY2(lack.isEmpty(), qPrintable(lack.mid(0, 40).join(QLatin1Char('\n'))));
        QCOMPARE(tableRows(c, rows), rows);
        QCOMPARE(account::storedTemplateVersion(c), account::kTemplateVersion - 1);
        if (!killed)
            c.exec(QStringLiteral("DROP TABLE %1").arg(lastView));
        QVERIFY(account::upgradeAccountSet(c).tables > 0);
        QCOMPARE(account::storedTemplateVersion(c), account::kTemplateVersion);
    }

    // A login killed while its upgrade is open leaves the older set as it was, the rows too;
    // the next login brings it up.
    void killedUpgradeLeavesTheOlderSet_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::newRow("the owner's login") << true;
        QTest::newRow("an operator's own login") << false;
    }
    void killedUpgradeLeavesTheOlderSet()
    {
        QFETCH(bool, owner);
        OlderSet set;
        if (!owner && !set.inst.isPostgres())
            QSKIP("the operators' own logins: PostgreSQL");
        QVERIFY(test::killWhenHolding(QStringList {QString::fromLatin1(test::kWorkerFlag), QStringLiteral("hold")}
                                      + set.login(owner)));
        Connection c = set.inst.openAsAdmin(set.db);
        QVERIFY(!test::OlderAccountSet::hasGridColumn(c));
        QVERIFY(!test::OlderAccountSet::viewIsCurrent(c));
        QVERIFY(!test::OlderAccountSet::hasIndex(c));
        QCOMPARE(account::storedTemplateVersion(c), account::kTemplateVersion - 1);
        const account::UpgradeCount n = account::upgradeAccountSet(c);
        QCOMPARE(n.added, 1);
        QCOMPARE(n.views, 1);
        QCOMPARE(n.indexes, 1);
        QCOMPARE(account::storedTemplateVersion(c), account::kTemplateVersion);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstAccountUpgrade tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_account_upgrade.moc"
