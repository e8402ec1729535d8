// The account-set template and the system database schema, on the engine the
// environment names (SQLite by default; QORV_TEST_ENGINE=postgresql with
// QORV_TEST_PG_HOST/PORT/USER/PASSWORD for a PostgreSQL server).
#include <QHash>
#include <QJsonObject>
#include <QtTest>

#include "database/account/account_template.h"
#include "database/account/function_tree.h"
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "database/system/system_database.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/security/password_hash.h"
#include "tests/database/scratch_database.h"
#include "tests/support/test_files.h"

#include <QTemporaryDir>

#include <memory>
#include <thread>
#include <utility>

using namespace qorv;
using qorv::test::ScratchDatabase;

namespace {

// A stored query with the programs' markers ("!#", "@", "$", "#") outside quoted texts made "?".
QString bindMarkers(const QString& stored)
{
    QString sql;
    QChar quote;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            sql += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            sql += c;
        } else if (c == QLatin1Char('!') && stored.mid(i + 1, 1) == QLatin1String("#")) {
            sql += QLatin1Char('?');
            ++i;
        } else if (c == QLatin1Char('@') || c == QLatin1Char('$') || c == QLatin1Char('#')) {
            sql += QLatin1Char('?');
        } else {
            sql += c;
        }
    }
    return sql;
}

int count(Connection& c, const QString& sql, const QVariantList& params = {}) { return c.scalar(sql, params).toInt(); }

// The tables the template's build makes, as its modules give them, with the table of its version.
QStringList templateTableNames()
{
    QStringList names;
    for (const account::TemplateModule& m : account::templateModules())
        if (m.tables)
            for (const Table& t : m.tables())
                names << t.name();
    return names << QStringLiteral("qorv_template");
}

// The tables and the views the template's build makes.
QStringList templateObjectNames()
{
    QStringList names = templateTableNames();
    for (const account::TemplateModule& m : account::templateModules())
        if (m.views)
            for (const account::ViewDef& v : m.views())
                names << v.name;
    return names;
}

// A text of exactly `length` characters (Chinese, quotes, blanks), or a long one without a limit.
QString textOf(int length)
{
    const QString pattern = QStringLiteral("印件'规格\"ab 12;中");
    QString s;
    const int n = length > 0 ? length : 100000;
    while (s.size() < n)
        s += pattern;
    s.truncate(n);
    if (s.endsWith(QLatin1Char(' ')))
        s[n - 1] = QLatin1Char('x');
    return s;
}

// A value of the column's kind at the edge of what it holds.
QVariant valueOfKind(const ColumnDef& c)
{
    switch (c.type) {
    case ColumnType::Int: return 2147483647;
    case ColumnType::BigInt: return qint64(9007199254740993LL);   // beyond a double's whole numbers
    case ColumnType::SmallInt: return -32768;
    case ColumnType::Bit: return 1;
    case ColumnType::Float: return 1234567.890625;
    case ColumnType::Decimal: {
        // As many digits as the column and a double hold, all its decimals used.
        const int precision = c.length > 0 ? c.length : 18;
        const int whole = std::max(1, std::min(precision - c.scale, 15 - c.scale));
        const QString digits = QStringLiteral("987654321098765").left(whole);
        const QString decimals = QStringLiteral("123456789012345").left(c.scale);
        return (digits + (c.scale ? "." + decimals : QString())).toDouble();
    }
    case ColumnType::Char:
    case ColumnType::Varchar:
    case ColumnType::NVarchar: return textOf(c.length);
    case ColumnType::Text: return textOf(0);
    case ColumnType::DateTime: return QDateTime(QDate(2014, 9, 3), QTime(23, 59, 58));
    case ColumnType::Date: return QDate(2015, 4, 1);
    case ColumnType::Binary: {
        QByteArray bytes;
        for (int i = 0; i < 1000; ++i)
            bytes += char(i % 256);
        return bytes;
    }
    case ColumnType::Identity: break;
    }
    return QVariant();
}

bool sameValue(const ColumnDef& c, const QVariant& read, const QVariant& written)
{
    switch (c.type) {
    case ColumnType::Int:
    case ColumnType::BigInt:
    case ColumnType::SmallInt:
    case ColumnType::Bit: return read.toLongLong() == written.toLongLong();
    case ColumnType::Float:
    case ColumnType::Decimal: return read.toDouble() == written.toDouble();
    case ColumnType::DateTime: return read.toDateTime() == written.toDateTime();
    case ColumnType::Date: return read.toDateTime() == QDateTime(written.toDate(), QTime(0, 0));
    case ColumnType::Binary: return read.toByteArray() == written.toByteArray();
    default: return read.toString() == written.toString();
    }
}

}   // namespace

class TestDatabaseTemplate : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScratchDatabase> db;
    account::TemplateOptions options;

    Connection& conn() { return db->conn; }

private slots:
    void initTestCase()
    {
        try {
            db = std::make_unique<ScratchDatabase>();
            options.operatorPassword = QStringLiteral("s3cret'; --");
            account::buildAccountTemplate(conn(), options);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }
    void cleanupTestCase() { db.reset(); }

    void everyObjectIsCreatedAndCatalogued()
    {
        QStringList catalogued;
        for (const CatalogueEntry& e : catalogue(conn()))
            catalogued << e.name.toLower();
        const QStringList objects = templateObjectNames();
        for (const QString& name : objects) {
            QVERIFY2(catalogued.contains(name.toLower()), qPrintable(name));
            QVERIFY2(conn().tableExists(name), qPrintable(name));
        }
        QCOMPARE(account::storedTemplateVersion(conn()), account::kTemplateVersion);
    }

    void functionTreeHasTheSevenSections()
    {
        RecordSet rs = conn().query("SELECT gnbm, gnmc, MenuList FROM Xt_xtgnb "
                                    "WHERE sjgnbm = '' ORDER BY gnbm");
        QStringList found;
        for (const Row& r : rs) {
            found << r.string("gnbm").trimmed() + "=" + r.string("gnmc").trimmed();
            QCOMPARE(r.value("MenuList").toInt(), 1);
        }
        QStringList expected = {"11=采购管理", "12=仓库管理", "18=财务管理", "33=公共资料",
                                "46=业务管理", "48=生产管理", "98=系统管理"};
        QCOMPARE(found, expected);

        // Every other row hangs under a row that exists and begins with its
        // parent's code, so the trees can be built in code order.
        QCOMPARE(count(conn(),
                       "SELECT COUNT(*) FROM Xt_xtgnb c WHERE COALESCE(c.sjgnbm, '') <> '' AND NOT EXISTS "
                       "(SELECT 1 FROM Xt_xtgnb p WHERE p.gnbm = c.sjgnbm AND c.gnbm LIKE p.gnbm || '%')"),
                 0);
        // A key has one row: the database does not tell "Kf_ConsignmentEdit"
        // from "Kf_Consignmentedit".
        QCOMPARE(count(conn(),
                       "SELECT COUNT(*) FROM (SELECT LOWER(TRIM(gnsy)) AS k FROM Xt_xtgnb "
                       "WHERE TRIM(COALESCE(gnsy, '')) <> '' GROUP BY LOWER(TRIM(gnsy)) "
                       "HAVING COUNT(*) > 1) d"),
                 0);
        // gy_syscode lists the same sections.
        QCOMPARE(count(conn(),
                       "SELECT COUNT(*) FROM gy_syscode s JOIN Xt_xtgnb x ON x.gnbm = s.sysnumb "
                       "WHERE s.isuse = 1 AND COALESCE(x.sjgnbm, '') = ''"),
                 7);
    }

    void sectionOptionsAreThere()
    {
        const QStringList items = {"cwjezws",  "cwslzws",  "cwdjzws",     "cwjexsws",
                                   "cwslxsws", "cwdjxsws", "hx_RecCount", "cwglifkp"};
        for (const QString& item : items) {
            RecordSet rs = conn().query("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'Cwzz' "
                                        "AND ItemCode = ?",
                                        {item});
            QVERIFY2(rs.count() == 1, qPrintable(item));
            QVERIFY2(!rs.row(0).isNull("ItemValue"), qPrintable(item));
        }
        for (const char* decimals : {"cwjexsws", "cwslxsws", "cwdjxsws"}) {
            const int d = conn()
                              .scalar("SELECT ItemValue FROM Gy_AccInformation WHERE ItemCode = ?",
                                      {QString::fromLatin1(decimals)})
                              .toInt();
            QVERIFY2(d >= 1 && d <= 6, decimals);
        }
        QVERIFY(conn().scalar("SELECT ItemValue FROM Gy_AccInformation WHERE ItemCode = 'hx_RecCount'").toInt() > 0);
        // The warehouse options dialog maps its boxes to the rows by DataType.
        RecordSet kf = conn().query("SELECT ItemCode FROM Gy_AccInformation WHERE SystemCode = 'kf' AND DataType > 0 "
                                    "ORDER BY DataType");
        QStringList kfItems;
        for (const Row& r : kf)
            kfItems << r.string("ItemCode");
        QCOMPARE(kfItems,
                 QStringList({"KF_Area", "KF_Batch", "KF_Quan", "KF_Forbid", "KF_Exceed", "KF_Alart", "KF_Allow",
                              "KF_HLFlag", "KF_Check"}));
        // Codes compare without regard to case, as the libraries spell them.
        QCOMPARE(count(conn(),
                       "SELECT COUNT(*) FROM Gy_AccInformation WHERE SystemCode = 'CWZZ' "
                       "AND ItemCode = 'HX_RECCOUNT'"),
                 1);
    }

    void numberingRules()
    {
        // Every kind stored in the stock document tables draws its ids from one counter.
        QCOMPARE(count(conn(),
                       "SELECT COUNT(DISTINCT BillType) FROM Gy_BillNumber WHERE BillCode IN "
                       "('1201', '1202', '1203', '1204', '1205', '1206', '1211', '1212', '1220')"),
                 1);
        QCOMPARE(count(conn(),
                       "SELECT COUNT(*) FROM Gy_BillNumber WHERE BillCode IN "
                       "('1201', '1202', '1203', '1204', '1205', '1206', '1211', '1212', '1220')"),
                 9);
        // Receipt and return notices share their tables too, as do delivery notes and returns.
        QCOMPARE(count(conn(), "SELECT COUNT(DISTINCT BillType) FROM Gy_BillNumber WHERE BillCode IN ('1104', '1105')"),
                 1);
        QCOMPARE(count(conn(), "SELECT COUNT(DISTINCT BillType) FROM Gy_BillNumber WHERE BillCode IN ('1402', '1403')"),
                 1);
        // Some libraries fail on a null prefix; no counters are shipped.
        QCOMPARE(count(conn(), "SELECT COUNT(*) FROM Gy_BillNumber WHERE Profix IS NULL"), 0);
        QCOMPARE(count(conn(), "SELECT COUNT(*) FROM Gy_Maxnum"), 0);
    }

    void oneStandardCurrencyAndNoCalendar()
    {
        QCOMPARE(count(conn(), "SELECT COUNT(*) FROM Gy_ForeignCurrency WHERE StandardFlag = 1"), 1);
        QCOMPARE(count(conn(), "SELECT COUNT(*) FROM Gy_kjrlb"), 0);
    }

    // A print preview is captioned "报表预览_" and the report's name: every page setup names
    // its report, in words rather than by its code, and the lists that print under one name
    // have their row.
    void everyPageSetupNamesItsReport()
    {
        const RecordSet rs = conn().query("SELECT bbbm, bbmc FROM Xt_Dybbcs");
        QStringList unnamed;
        for (const Row& r : rs) {
            const QString code = r.string("bbbm").trimmed(), name = r.string("bbmc").trimmed();
            if (name.isEmpty() || name.compare(code, Qt::CaseInsensitive) == 0)
                unnamed << code;
        }
        QCOMPARE(unnamed, QStringList());
        for (const char* code : {"Kf_StockInList", "ywgl_gddybz", "OpAcc_BS_Operator", "OpAcc_BS_Role",
                                 "Xs_Q_QuitWareList", "Xs_C_ConsignList", "CWGL_jsycgrkd", "OPACC_QsQueryList"})
            QCOMPARE(count(conn(), "SELECT COUNT(*) FROM Xt_Dybbcs WHERE bbbm = ?", {QString::fromLatin1(code)}), 1);
    }

    // Every document layout is filed under a section's code, by which the designers list them.
    void everyDocumentLayoutIsInASection()
    {
        const RecordSet rs = conn().query("SELECT BillCode, system_code FROM xt_BillDesign d WHERE NOT EXISTS "
                                          "(SELECT 1 FROM gy_syscode s WHERE s.syscode = d.system_code)");
        QStringList strays;
        for (const Row& r : rs)
            strays << r.string("BillCode").trimmed() + QLatin1Char('/') + r.string("system_code").trimmed();
        QCOMPARE(strays, QStringList());
        QVERIFY(count(conn(), "SELECT COUNT(*) FROM xt_BillDesign", {}) > 20);
        QCOMPARE(conn().scalar("SELECT system_code FROM xt_BillDesign WHERE BillCode = '1402'").toString().trimmed(),
                 QStringLiteral("yw"));
    }

    // Every document's print surface starts as large as its entry surface, so the print
    // designer opens on a page its fields fit.
    void everyPrintSurfaceHasASize()
    {
        QCOMPARE(count(conn(),
                       "SELECT COUNT(*) FROM xt_BillDesign WHERE PrintFormHeight IS NULL OR PrintFormWidth IS NULL "
                       "OR PrintFormHeight <> FormHeight - 375 OR PrintFormWidth <> FormWidth"),
                 0);
        QCOMPARE(conn().scalar("SELECT PrintFormHeight FROM xt_BillDesign WHERE BillCode = '1402'").toDouble(), 8925.0);
    }

    // Every document's line grid has its place on the entry surface, below all its header boxes
    // and at least as large as the place the designer gives a grid without one (9375 x 3375):
    // the designer, the print types copied from the entry layout and the print designer show the
    // lines under the boxes, never over them.
    void everyDocumentGridLiesBelowItsBoxes()
    {
        const RecordSet docs = conn().query(
            "SELECT d.BillCode, d.FormHeight, d.FormWidth, g.GridType, g.GridLeft, g.GridTop, g.GridWidth, "
            "g.GridHeight, (SELECT MAX(t.TextTop + t.TextHeight) FROM Xt_text_input t WHERE t.Text_Group_Code = "
            "d.Text_Group_Code) AS BoxesBottom FROM xt_BillDesign d JOIN xt_grid g ON g.Grid_Code = d.Grid_Code "
            "AND g.ColIndex = '000' ORDER BY d.BillCode");
        QVERIFY(docs.count() > 20);
        for (const Row& d : docs) {
            const QString code = d.string("BillCode").trimmed();
            const QRectF grid(d.toDouble("GridLeft"), d.toDouble("GridTop"), d.toDouble("GridWidth"),
                              d.toDouble("GridHeight"));
            const QRectF surface(0, 0, d.toDouble("FormWidth"), d.toDouble("FormHeight") - 375);
            const QString at = code
                + QStringLiteral(": %1,%2 %3x%4").arg(grid.left()).arg(grid.top()).arg(grid.width()).arg(grid.height());
            QVERIFY2(d.toInt("GridType") == 1, qPrintable(code));
            QVERIFY2(!d.value("BoxesBottom").isNull(), qPrintable(code));
            QVERIFY2(grid.top() > d.toDouble("BoxesBottom"), qPrintable(at));
            QVERIFY2(surface.contains(grid), qPrintable(at));
            QVERIFY2(grid.width() >= 9375 && grid.height() >= 3375, qPrintable(at));
        }
    }

    // A grid column that shows a document's number is wide enough for the longest number the
    // registers make, as the list font prints it: no clerk reads a number cut short.
    void documentNumbersWhole()
    {
        const QStringList titles {"外协单号", "施工单号", "收料单号", "计划单号", "退货单号", "工单编号", "收款单号",
                                  "到货单号", "发货单号", "结算单号", "通知单号", "报检单号", "采购单号", "调查单号",
                                  "反馈单号", "工单号",   "订单号",   "单据号",   "单据编号"};
        QStringList narrow;
        for (const Row& r : conn().query("SELECT Grid_Code, ColTitle1, ColWidth FROM xt_grid WHERE ColWidth > 0"))
            if (titles.contains(r.string("ColTitle1").trimmed()) && r.toInt("ColWidth") < account::kDocumentNumberWidth)
                narrow << r.string("Grid_Code").trimmed() + QLatin1Char(' ') + r.string("ColTitle1").trimmed()
                        + QLatin1Char(' ') + QString::number(r.toInt("ColWidth"));
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(QStringLiteral("; "))));
    }

    // Every stock document shows its auxiliary cells in one order, whatever their keys.
    void auxiliaryColumnsInOneOrder()
    {
        const QStringList order {"辅助单位", "换算率分子", "辅助数量", "换算率分母"};
        QHash<QString, QStringList> shown;
        for (const Row& r :
             conn().query("SELECT Grid_Code, ColTitle1 FROM xt_grid WHERE ColHidden = 0 ORDER BY Grid_Code, ColId")) {
            const QString title = r.string("ColTitle1").trimmed();
            if (order.contains(title))
                shown[r.string("Grid_Code").trimmed()] << title;
        }
        QStringList others;
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            if (it.value().size() == order.size() && it.value() != order)
                others << it.key() + QLatin1Char(' ') + it.value().join(QLatin1Char(','));
        QVERIFY2(others.isEmpty(), qPrintable(others.join(QStringLiteral("; "))));
        QCOMPARE(shown.value(QStringLiteral("KF_OtherOut")), order);
        QCOMPARE(shown.value(QStringLiteral("KF_ProductIn")), order);
    }

    // A list's 合计 row adds amounts and quantities; a sum of unit prices means nothing.
    void pricesNotSummed()
    {
        QStringList summed;
        for (const Row& r : conn().query("SELECT Grid_Code, ColTitle1 FROM xt_grid WHERE ColSum_Flag = 1"))
            if (r.string("ColTitle1").trimmed().endsWith(QStringLiteral("单价")))
                summed << r.string("Grid_Code").trimmed() + QLatin1Char(' ') + r.string("ColTitle1").trimmed();
        QVERIFY2(summed.isEmpty(), qPrintable(summed.join(QStringLiteral("; "))));
    }

    void firstOperatorHoldsEveryRight()
    {
        RecordSet op =
            conn().query("SELECT czmm, RoleCode, ManagerFlag FROM Gy_Czygl WHERE czybm = ?", {options.operatorCode});
        QCOMPARE(op.count(), 1);
        QCOMPARE(op.row(0).value("ManagerFlag").toInt(), 1);
        QVERIFY(verifyPassword(op.row(0).string("czmm"), options.operatorPassword));
        QVERIFY(!verifyPassword(op.row(0).string("czmm"), "admin"));
        const QString role = op.row(0).string("RoleCode");
        QCOMPARE(role, options.roleCode);
        QCOMPARE(count(conn(), "SELECT COUNT(*) FROM Sys_Role WHERE RoleCode = ?", {role}), 1);
        QCOMPARE(
            count(conn(), "SELECT COUNT(*) FROM Sys_RoleRole WHERE RoleCode = ? AND RoleCodeSub = ?", {role, role}), 1);

        QVERIFY(count(conn(), "SELECT COUNT(*) FROM Xt_xtgnb WHERE TRIM(COALESCE(gnsy, '')) <> ''") > 0);
        QCOMPARE(count(conn(),
                       "SELECT COUNT(*) FROM Xt_xtgnb x WHERE TRIM(COALESCE(x.gnsy, '')) <> '' AND NOT EXISTS "
                       "(SELECT 1 FROM Sys_RoleFunction f WHERE f.RoleCode = ? AND f.FunctionCode = x.gnsy)",
                       {role}),
                 0);
        // The rights query lists the role's functions.
        QCOMPARE(count(conn(), "SELECT COUNT(*) FROM Gy_V_Role WHERE rolecode = ? AND gnbm = '980103'", {role}), 1);
        // Keepdesk's rights console checks these under role "000".
        for (const char* key : {"OpAcc_BS_Group", "OpAcc_BS_Role", "OpAcc_BS_Operator", "OpAcc_RS_Role"})
            QCOMPARE(count(conn(), "SELECT COUNT(*) FROM Sys_RoleFunction WHERE RoleCode = '000' AND FunctionCode = ?",
                           {QString::fromLatin1(key)}),
                     1);
    }

    // Columns the writers leave out must read as the programs expect.
    void columnDefaults_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("expected");
        QTest::newRow("calendar closing flag") << "INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq) "
                                                  "VALUES (2005, 1, '2005-01-01', '2005-01-31')"
                                               << "SELECT Kfjzbz FROM Gy_kjrlb WHERE KjYear = 2005" << 0;
        QTest::newRow("calendar begin flag") << "INSERT INTO Gy_kjrlb (KjYear, Period) VALUES (2005, 2)"
                                             << "SELECT beginflag FROM Gy_kjrlb WHERE Period = 2" << 0;
        QTest::newRow("new currency is not standard")
            << "INSERT INTO Gy_ForeignCurrency (ForeignCurrCode, ForeignCurrName) VALUES ('USD', '美元')"
            << "SELECT StandardFlag FROM Gy_ForeignCurrency WHERE ForeignCurrCode = 'USD'" << 0;
        QTest::newRow("new operator is no manager")
            << "INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode) VALUES ('101', 'x', '', '000')"
            << "SELECT ManagerFlag FROM Gy_Czygl WHERE czybm = '101'" << 0;
        QTest::newRow("numbering counter starts at 1")
            << "INSERT INTO Gy_Maxnum (BillCode) VALUES ('1201')"
            << "SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = '1201'" << 1;
    }
    void columnDefaults()
    {
        QFETCH(QString, insert);
        QFETCH(QString, read);
        QFETCH(int, expected);
        Transaction tx(conn());   // never committed: the template stays as built
        conn().exec(insert);
        const QVariant v = conn().scalar(read);
        QVERIFY(v.isValid());
        QCOMPARE(v.toInt(), expected);
    }

    // Every table of the template keeps a value of each of its columns' kinds as written, on
    // either engine: whole numbers to the column's limit, decimals to their scale, the longest
    // texts a column takes, dates, date-times with their seconds, pictures' bytes. One row per
    // table, in a transaction that is never committed.
    void everyColumnKeepsItsKind()
    {
        Transaction tx(conn());   // never committed: the template stays as built
        conn().deferForeignKeys();
        int tables = 0;
        for (const CatalogueEntry& e : catalogue(conn())) {
            if (e.kind != QLatin1String("table"))
                continue;
            const Table t = Table::fromJson(e.definition);
            QStringList columns;
            QVariantList values;
            for (const ColumnDef& c : t.columns()) {
                if (c.type == ColumnType::Identity)
                    continue;
                columns << c.name;
                values << valueOfKind(c);
            }
            try {
                conn().exec("DELETE FROM " + t.name());
                conn().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(t.name(), columns.join(", "), QStringList(columns.size(), "?").join(", ")),
                            values);
                const RecordSet rs =
                    conn().query(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(", "), t.name()));
                QCOMPARE(rs.count(), 1);
                for (int i = 0; i < columns.size(); ++i)
                    QVERIFY2(sameValue(*t.findColumn(columns[i]), rs.row(0).value(i), values[i]),
                             qPrintable(t.name() + "." + columns[i] + ": " + rs.row(0).value(i).toString().left(80)));
            } catch (const DbError& err) {
                QFAIL(qPrintable(t.name() + ": " + err.text()));
            }
            ++tables;
        }
        QCOMPARE(tables, int(templateTableNames().size()));
    }

    // Numbers the users give as fractions are kept as fractions (a shelf life of 1.5 years,
    // 4.5 cut sheets of a paper sheet), not rounded by one engine and kept by the other.
    void fractionalNumbersAreKept_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("value");
        QTest::newRow("shelf life in years") << "Gy_Material"
                                             << "ExpireYear" << 1.5;
        QTest::newRow("shelf life in months") << "Gy_Material"
                                              << "ExpireMonth" << 2.5;
        QTest::newRow("shelf life in days") << "Gy_Material"
                                            << "ExpireDay" << 0.5;
        QTest::newRow("cut count of a print size") << "GY_printVersion"
                                                   << "YinZhangVersion" << 4.5;
        QTest::newRow("ups of a print size") << "GY_printVersion"
                                             << "YinZhangLianShu" << 0.5;
    }
    void fractionalNumbersAreKept()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(double, value);
        Transaction tx(conn());
        const QString key = table == QLatin1String("Gy_Material") ? "MNumber" : "NameID";
        conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('F1', ?)").arg(table, key, column), {value});
        QCOMPARE(conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'F1'").arg(column, table, key)).toDouble(),
                 value);
    }

    void roleOfAnOperatorCannotBeDeleted()
    {
        Transaction tx(conn());
        try {
            conn().exec("DELETE FROM Sys_Role WHERE RoleCode = ?", {options.roleCode});
            QFAIL("the delete went through");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::ForeignKeyViolation);
        }
    }

    // Every SQL text the template stores (lookups, header-box checks) passes the stored-query
    // check on both engines once its markers are bound, and runs.
    void storedSqlPassesTheStoredQueryCheck()
    {
        QStringList failures;
        auto check = [&](const QString& what, const QString& stored) {
            const QString sql = bindMarkers(stored);
            QString why;
            if (!Connection::isReadOnlySelect(sql, &why)) {
                failures << QStringLiteral("%1: %2").arg(what, why);
                return;
            }
            try {
                conn().runStoredSelect(sql, QVariantList(sql.count(QLatin1Char('?')), QStringLiteral("1")), 10);
            } catch (const DbError& e) {
                failures << QStringLiteral("%1: %2").arg(what, e.text());
            }
        };
        for (const Row& r : conn().query("SELECT help_code, sql_string FROM xt_tyhelp WHERE sql_string IS NOT NULL"))
            check(QStringLiteral("lookup ") + r.string("help_code"), r.string("sql_string"));
        for (const Row& r : conn().query("SELECT Text_Group_Code, text_index, judge_base FROM Xt_text_input "
                                         "WHERE judge_type = 1 AND judge_base IS NOT NULL"))
            check(QStringLiteral("check %1/%2").arg(r.string("Text_Group_Code")).arg(r.toInt("text_index")),
                  r.string("judge_base"));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    // Every column of every module's tables is found by its names as declared and in upper case
    // (the same one), with its declared type and length; one of another table is not.
    void templateColumnOfEveryTable()
    {
        QStringList failures;
        for (const account::TemplateModule& m : account::templateModules()) {
            if (!m.tables)
                continue;
            for (const Table& t : m.tables())
                for (const ColumnDef& c : t.columns()) {
                    const ColumnDef* found = account::templateColumn(t.name(), c.name);
                    if (!found || found->name != c.name || found->type != c.type || found->length != c.length
                        || found->scale != c.scale
                        || account::templateColumn(t.name().toUpper(), c.name.toUpper()) != found)
                        failures << t.name() + QLatin1Char('.') + c.name;
                }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        QVERIFY(!account::templateColumn(QStringLiteral("KF_MoveMain"), QStringLiteral("InOutMainID")));
        QVERIFY(!account::templateColumn(QStringLiteral("NoSuchTable"), QStringLiteral("MNumber")));
    }

    // The sales order keeps five of the work order's tables under names of its own: each is the
    // work order's table column for column, with its keys, indexes and storage, but its name.
    void salesOrderTablesAreTheWorkOrders()
    {
        QHash<QString, QJsonObject> byName;
        for (const account::TemplateModule& m : account::templateModules())
            if (m.tables)
                for (const Table& t : m.tables())
                    if (!byName.contains(t.name()))
                        byName.insert(t.name(), t.toJson());
        for (const auto& [from, to] : {std::pair {"YW_printBJ", "YW_xsddBJ"},
                                       {"YW_printGDBJ", "YW_xsddsubBJ"},
                                       {"YW_printGDsubWL", "YW_xsddsubWL"},
                                       {"YW_printGDsubGX", "YW_xsddsubGX"},
                                       {"JL_OtherPonderInfo", "JL_OtherPonderInfoxsdd"}}) {
            QVERIFY2(byName.contains(QLatin1String(from)) && byName.contains(QLatin1String(to)), from);
            QJsonObject copy = byName.value(QLatin1String(to));
            QCOMPARE(copy.value(QStringLiteral("name")).toString(), QLatin1String(to));
            copy.insert(QStringLiteral("name"), QLatin1String(from));
            QCOMPARE(copy, byName.value(QLatin1String(from)));
        }
    }

    // A column is found whatever the letter case of its names, the same on a second ask and on
    // another thread; an unknown one is none each time.
    void templateColumnByAnySpelling()
    {
        const ColumnDef* c = account::templateColumn(QStringLiteral("Gy_InOutSub"), QStringLiteral("MNumber"));
        QVERIFY(c);
        for (int ask = 0; ask < 2; ++ask) {
            QCOMPARE(account::templateColumn(QStringLiteral("GY_INOUTSUB"), QStringLiteral("mnumber")), c);
            QCOMPARE(account::templateColumn(QStringLiteral("Gy_InOutSub"), QStringLiteral("MNumber")), c);
            QVERIFY(!account::templateColumn(QStringLiteral("Gy_InOutSub"), QStringLiteral("NoSuchColumn")));
        }
        const ColumnDef* onAnother = nullptr;
        std::thread([&] {
            onAnother = account::templateColumn(QStringLiteral("gy_inoutsub"), QStringLiteral("MNUMBER"));
        }).join();
        QCOMPARE(onAnother, c);
    }

    void printViewsJoinLayoutAndPrintRows()
    {
        Transaction tx(conn());
        conn().exec("INSERT INTO Xt_text_input (Text_Group_Code, text_index, text_name) VALUES ('T1', 0, '日期')");
        conn().exec("INSERT INTO Xt_BillTextPrint (text_group_code, text_index, PrintTextCode, Printwidth) "
                    "VALUES ('T1', 0, 'default', 1200)");
        RecordSet text = conn().query("SELECT text_name, PrintWidth, YNPrint FROM Xt_V_BillTextPrint "
                                      "WHERE Text_Group_Code = 't1' AND PrintTextCode = 'default'");
        QCOMPARE(text.count(), 1);
        QCOMPARE(text.row(0).string("text_name"), QStringLiteral("日期"));
        QCOMPARE(text.row(0).value("PrintWidth").toInt(), 1200);
        QCOMPARE(text.row(0).value("YNPrint").toInt(), 1);   // header fields print unless switched off

        conn().exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId) VALUES ('G1', '000', 0), ('G1', '001', 1)");
        conn().exec("INSERT INTO Xt_BillGridPrint (Grid_Code, ColIndex, PrintGridCode, PrintColWidth) "
                    "VALUES ('G1', '000', 'default', NULL), ('G1', '001', 'default', 900)");
        RecordSet grid = conn().query("SELECT ColIndex, PrintColWidth, PrintDataRows, YNPrint FROM Xt_V_BillGridPrint "
                                      "WHERE Grid_Code = 'G1' AND PrintGridCode = 'default' ORDER BY ColId");
        QCOMPARE(grid.count(), 2);
        QCOMPARE(grid.row(0).string("ColIndex"), QStringLiteral("000"));
        QCOMPARE(grid.row(1).value("PrintColWidth").toInt(), 900);
        QCOMPARE(grid.row(1).value("PrintDataRows").toInt(), 3);
        QCOMPARE(grid.row(1).value("YNPrint").toInt(), 0);   // grid columns print unless switched off
    }

    // The documents print their figures right-aligned: no printed column is aligned right anywhere
    // but at the top, the one right alignment a document's print knows; the purchase receipt's
    // quantity, price and amount are among them.
    void printedFiguresAlignRight()
    {
        QCOMPARE(
            conn().query("SELECT Grid_Code, ColIndex FROM Xt_V_BillGridPrint WHERE ColAlignment IN (7, 8)").count(), 0);
        QCOMPARE(conn()
                     .scalar("SELECT COUNT(DISTINCT ColIndex) FROM Xt_V_BillGridPrint WHERE Grid_Code = 'KF_StockIn' "
                             "AND ColIndex IN ('008', '009', '011') AND ColAlignment = 6")
                     .toInt(),
                 3);
    }

    void systemDatabaseSchema()
    {
        ScratchDatabase sys;
        createSystemDatabaseSchema(sys.conn);
        for (const Table& t : systemTables())
            QVERIFY2(sys.conn.tableExists(t.name()), qPrintable(t.name()));
        QCOMPARE(count(sys.conn, "SELECT COUNT(*) FROM KeepSystem_Password"), 0);

        // Backups are numbered 1, 2, 3 across databases.
        for (const char* name : {"DB1", "DB2", "DB1"})
            sys.conn.exec("INSERT INTO KeepSystem_BakDataBases (DatabaseName, BakName) VALUES (?, 'b')",
                          {QString::fromLatin1(name)});
        RecordSet rs = sys.conn.query("SELECT Number FROM KeepSystem_BakDataBases ORDER BY Number");
        QCOMPARE(rs.count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rs.row(i).value("Number").toInt(), i + 1);

        // A second run keeps what is there.
        createSystemDatabaseSchema(sys.conn);
        QCOMPARE(count(sys.conn, "SELECT COUNT(*) FROM KeepSystem_BakDataBases"), 3);

        // Account-set names are limited as the console expects.
        QVERIFY(
            sys.conn
                .tryExec("INSERT INTO KeepSystem_DataBases (DataBasesName) VALUES (?)", {QString(19, QLatin1Char('x'))})
                .has_value());
    }

    void buildWritesTheTemplateBackup()
    {
        QORV_REQUIRE_FILE(path, test::programFile(QStringLiteral("systemData.bak")));
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QCOMPARE(file.read(16), QByteArray("SQLite format 3\0", 16));
        file.close();
        // Its first operator's password hash is no other user's to read.
        QCOMPARE(test::fileModeText(path), test::kOwnerOnlyMode);

        // Open a copy: opening may touch the file, and the build's copy stays as built.
        QTemporaryDir dir;
        const QString copy = dir.filePath("copy.db");
        QVERIFY(QFile::copy(path, copy));
        Connection c = Connection::openSqliteFile(copy);
        QCOMPARE(account::storedTemplateVersion(c), account::kTemplateVersion);
        QStringList catalogued;
        for (const CatalogueEntry& e : catalogue(c))
            catalogued << e.name;
        for (const QString& name : templateObjectNames())
            QVERIFY2(catalogued.contains(name, Qt::CaseInsensitive), qPrintable(name));
        QCOMPARE(count(c, "SELECT COUNT(*) FROM Gy_Czygl WHERE ManagerFlag = 1"), 1);

        // Its catalogue re-creates every table and view on the engine under test.
        ScratchDatabase target;
        for (const CatalogueEntry& e : catalogue(c))
            createFromCatalogue(target.conn, e);
        for (const QString& name : templateObjectNames())
            QVERIFY2(target.conn.tableExists(name), qPrintable(name));
    }

    // The tool replaces its output only with a complete template.
    void toolReplacesItsOutputOnlyWhenComplete()
    {
        QORV_REQUIRE_FILE(tool, test::programFile(QStringLiteral("maketemplate")));
        QTemporaryDir dir;
        const QString out = dir.filePath("systemData.bak");
        {
            QFile old(out);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("previous template");
            QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                       | QFileDevice::ReadOther));
        }

        // A name longer than the column fails while the rows are written.
        QProcess failing;
        failing.start(tool, {"--operator-name", QString(31, QChar(0x7532)), out});
        QVERIFY(failing.waitForFinished(60000));
        QVERIFY(failing.exitCode() != 0);
        QFile kept(out);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("previous template"));
        kept.close();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"systemData.bak"});

        QProcess ok;
        ok.start(tool, {"--operator-code", "900", "--operator-name", "张三", "--operator-password", "", out});
        QVERIFY(ok.waitForFinished(60000));
        QCOMPARE(ok.exitCode(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"systemData.bak"});
        // The file every user read gave way to one of the owner alone.
        QCOMPARE(test::fileModeText(out), test::kOwnerOnlyMode);
        Connection c = Connection::openSqliteFile(out);
        RecordSet op = c.query("SELECT czymc, czmm FROM Gy_Czygl WHERE czybm = '900'");
        QCOMPARE(op.count(), 1);
        QCOMPARE(op.row(0).string("czymc"), QStringLiteral("张三"));
        QCOMPARE(op.row(0).string("czmm"), QString());   // an empty password has an empty digest
    }
};

QTEST_GUILESS_MAIN(TestDatabaseTemplate)
#include "tst_database_template.moc"
