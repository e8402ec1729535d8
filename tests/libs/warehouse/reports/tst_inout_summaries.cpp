// The receipt and issue summaries on one fixture: opening stock carried in, audited receipts and
// issues over three months of 2026 and the same months of 2025 in two warehouses, a red receipt,
// an unaudited document that counts nowhere, a manager's correction, two class codes of one
// name and one class name used for receipts and for issues. Every summary says opening +
// receipts - issues = closing, its class columns add up to its totals, the summaries agree with
// each other and with the engine, and a span through the year's end closes on current stock.
#include "libs/warehouse/reports/inout_summaries.h"

#include "database/procedures/warehouse_period.h"
#include "platform/db/connection.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/installation.h"

#include <QtTest>

#include <cmath>
#include <memory>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

double sum(const QVector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return s;
}

QStringList titles(const QVector<SummaryColumn>& cols)
{
    QStringList out;
    for (const SummaryColumn& c : cols)
        out << c.title;
    return out;
}

}   // namespace

class TstInOutSummaries : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    void document(qint64 id, const QString& billCode, const QString& wh, const QDate& date, const QString& inOutClass,
                  const QString& operType, const QVector<test::PeriodLine>& lines, bool audited = true)
    {
        test::addPeriodDocument(*conn_, id, billCode, wh, date, inOutClass, operType, lines, audited);
    }

    static SummaryConditions periods(int from, int to, int year = 2026)
    {
        SummaryConditions c;
        c.year = year;
        c.fromPeriod = from;
        c.toPeriod = to;
        c.operatorCode = QStringLiteral("001");
        return c;
    }

    // Every line of every sheet: the identity, and the columns adding up to the totals.
    static void checkSheets(const QVector<SummarySheet>& sheets, const QString& what)
    {
        for (const SummarySheet& s : sheets)
            for (const SummaryLine& l : s.lines) {
                const QString at = what + QLatin1Char(' ') + s.warehouse + QLatin1Char('/') + l.material;
                QCOMPARE(l.receipts.size(), s.receiptColumns.size() + 1);
                QCOMPARE(l.issues.size(), s.issueColumns.size() + 1);
                QVERIFY2(near(sum(l.receipts), l.receiptTotal), qPrintable(at + " receipts"));
                QVERIFY2(near(sum(l.issues), l.issueTotal), qPrintable(at + " issues"));
                QVERIFY2(near(l.opening + l.receiptTotal - l.issueTotal, l.closing()), qPrintable(at));
            }
    }

    // The closings per warehouse/material (grades added up), without the zeros.
    static QMap<QString, double> closings(const QVector<SummarySheet>& sheets)
    {
        QMap<QString, double> out;
        for (const SummarySheet& s : sheets)
            for (const SummaryLine& l : s.lines)
                out[s.warehouse + QLatin1Char('/') + l.material] += l.closing();
        for (auto it = out.begin(); it != out.end();)
            it = near(it.value(), 0) ? out.erase(it) : std::next(it);
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBSUMMARY"), inst_, db_, conn_);
        for (const char* wh : {"W1", "W2"})
            test::addWarehouse(*conn_, wh);
        const std::pair<const char*, const char*> materials[] = {{"M1", "0101"}, {"M2", "0102"}, {"M3", "02"}};
        for (const auto& [m, cls] : materials) {
            test::addMaterial(*conn_, m);
            conn_->exec("UPDATE Gy_Material SET InvSortCode = ? WHERE MNumber = ?",
                        {QString::fromLatin1(cls), QString::fromLatin1(m)});
        }
        for (const char* op : {"001", "002"})
            if (conn_->scalar("SELECT COUNT(*) FROM Gy_Czygl WHERE czybm = ?", {QString::fromLatin1(op)}).toInt() == 0)
                conn_->exec("INSERT INTO Gy_Czygl (czybm, czymc) VALUES (?, '库管')", {QString::fromLatin1(op)});
        conn_->exec("DELETE FROM Gy_Whlimit");
        conn_->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1'), ('001', 'W2'), ('002', 'W1')");
        // R1 and R3 share a name; "其它" is a receipt class (R2) and an issue class (I2).
        conn_->exec("DELETE FROM Gy_InOutClass WHERE InOutClassCode IN ('R1', 'R2', 'R3', 'I1', 'I2')");
        conn_->exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName, inoutflag) VALUES "
                    "('R1', '采购', 1), ('R2', '其它', 1), ('R3', '采购', 1), ('I1', '领料', 0), ('I2', '其它', 0)");
        test::addPeriods(*conn_, 2025);
        test::addPeriods(*conn_, 2026);

        // Opening stock carried in: W1 M1 100, W1 M2 50.
        conn_->exec("INSERT INTO KF_StartMain (StartMainId, BillNum, BillCode, WhCode) VALUES (1, 'Q1', '1299', 'W1')");
        conn_->exec("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, Quan) VALUES "
                    "(1, 1, 'M1', 100), (1, 2, 'M2', 50)");
        conn_->exec(
            "UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan'");

        // The year before: February and March of 2025.
        document(101, "1201", "W1", {2025, 2, 10}, "R1", QStringLiteral("采购入库"), {{"M1", 40}});
        document(102, "1208", "W1", {2025, 3, 10}, "I1", QStringLiteral("领料出库"), {{"M1", 0, 25}});

        document(1, "1201", "W1", {2026, 1, 10}, "R1", QStringLiteral("采购入库"), {{"M1", 30}, {"M2", 20}});
        document(2, "1208", "W1", {2026, 1, 20}, "I1", QStringLiteral("领料出库"), {{"M1", 0, 10}});
        document(3, "1202", "W1", {2026, 2, 5}, "R2", QStringLiteral("其它入库"),
                 {{"M1", 5}, {"M3", 8, 0, "", "", "G1"}});
        document(4, "1208", "W1", {2026, 2, 25}, "I1", QStringLiteral("领料出库"), {{"M2", 0, 15}});
        document(5, "1201", "W2", {2026, 3, 3}, "R1", QStringLiteral("采购入库"), {{"M1", 7}});
        document(6, "1209", "W1", {2026, 3, 15}, "I2", QStringLiteral("其它出库"), {{"M1", 0, 40}});
        // Not audited: in no summary.
        document(7, "1202", "W1", {2026, 2, 10}, "R2", QStringLiteral("其它入库"), {{"M1", 1000}}, false);
        // A red receipt; a receipt of the other code of the name "采购"; a receipt without class.
        document(8, "1201", "W1", {2026, 2, 12}, "R1", QStringLiteral("采购入库"), {{"M1", -2}});
        document(9, "1201", "W1", {2026, 2, 14}, "R3", QStringLiteral("采购入库"), {{"M1", 4}});
        document(10, "1202", "W1", {2026, 2, 16}, "", "", {{"M2", 6}});
        // A manager's correction in February takes 1 of M3 (grade G1) off: an issue without class.
        conn_->exec("INSERT INTO Kf_NowQuanAdjust (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                    "OldQuan, NewQuan, Quan, Operator, AdjustTime) VALUES ('M3', 'W1', '', '', '', 'G1', '', 8, 7, -1, "
                    "'主管.张三', ?)",
                    {QDateTime(QDate(2026, 2, 28), QTime(12, 0))});
        // The summary shows a grade by its name.
        conn_->exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('G1', 'GRADE-NAME-G1')");
        rebuildCurrentStock(*conn_, QString());
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    void periodText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("period");
        QTest::newRow("plain") << "2008.03" << 2008 << 3;
        QTest::newRow("blanks") << " 2026.12 " << 2026 << 12;
        QTest::newRow("empty") << "" << 0 << 0;
    }
    void periodText()
    {
        QFETCH(QString, text);
        QFETCH(int, year);
        QFETCH(int, period);
        const PeriodText p = readPeriod(text);
        QCOMPARE(p.year, year);
        QCOMPARE(p.period, period);
    }

    // February in W1, the worked figures: class columns per name, the no-class columns, totals.
    void balanceFebruary_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("opening");
        QTest::addColumn<QString>("receipts");   // per receipt column, the no-class last
        QTest::addColumn<QString>("issues");
        QTest::addColumn<double>("closing");
        // Columns of W1 in February: receipts 其它, 采购 (R1 -2 and R3 4 add up), none;
        // issues 领料, none.
        // M1: 100 carried in, 40 - 25 in 2025, 30 - 10 in January.
        QTest::newRow("M1") << "M1/" << 135.0 << "5 2 0"
                            << "0 0" << 142.0;
        QTest::newRow("M2") << "M2/" << 70.0 << "0 0 6"
                            << "15 0" << 61.0;
        QTest::newRow("M3 G1") << "M3/GRADE-NAME-G1" << 0.0 << "8 0 0"
                               << "0 1" << 7.0;
    }
    void balanceFebruary()
    {
        QFETCH(QString, key);
        QFETCH(double, opening);
        QFETCH(QString, receipts);
        QFETCH(QString, issues);
        QFETCH(double, closing);
        const auto sheets = inOutSummary(*conn_, SummaryKind::Balance, periods(2, 2));
        QCOMPARE(sheets.size(), 1);   // W2 neither holds nor moves anything before March
        const SummarySheet& w1 = sheets.first();
        QCOMPARE(w1.warehouseName, QStringLiteral("仓库W1"));
        QCOMPARE(titles(w1.receiptColumns), QStringList({"其它数量", "采购数量"}));
        QCOMPARE(titles(w1.issueColumns), QStringList({"领料数量"}));
        checkSheets(sheets, "February");
        const auto numbers = [](const QVector<double>& v) {
            QStringList out;
            for (double x : v)
                out << QString::number(x);
            return out.join(QLatin1Char(' '));
        };
        bool seen = false;
        for (const SummaryLine& l : w1.lines)
            if (l.material + QLatin1Char('/') + l.grade == key) {
                seen = true;
                QCOMPARE(l.opening, opening);
                QCOMPARE(numbers(l.receipts), receipts);
                QCOMPARE(numbers(l.issues), issues);
                QCOMPARE(l.closing(), closing);
                QCOMPARE(l.name, QStringLiteral("物料") + l.material);
            }
        QVERIFY(seen);
    }

    // A class name used for receipts and for issues has a column on each side; both are filled.
    void classNameOnBothSides()
    {
        const auto sheets = inOutSummary(*conn_, SummaryKind::Balance, periods(1, 3));
        checkSheets(sheets, "first quarter");
        const SummarySheet& w1 = sheets.first();
        QCOMPARE(titles(w1.receiptColumns), QStringList({"其它数量", "采购数量"}));
        QCOMPARE(titles(w1.issueColumns), QStringList({"其它数量", "领料数量"}));
        const SummaryLine& m1 = w1.lines.first();
        QCOMPARE(m1.material, QStringLiteral("M1"));
        QCOMPARE(m1.receipts, QVector<double>({5, 30 - 2 + 4, 0}));
        QCOMPARE(m1.issues, QVector<double>({40, 10, 0}));
    }

    // The balance, class and business-type summaries and the plain engine agree per warehouse
    // and material; the year's span closes on current stock.
    void summariesAgree()
    {
        const SummaryConditions quarter = periods(1, 3);
        const auto balance = inOutSummary(*conn_, SummaryKind::Balance, quarter);
        const auto byType = inOutSummary(*conn_, SummaryKind::ByType, quarter);
        const auto byClass = inOutSummary(*conn_, SummaryKind::ByClass, quarter);
        checkSheets(byType, "by type");
        checkSheets(byClass, "by class");
        QCOMPARE(closings(byType), closings(balance));
        // The class summary has no opening: its totals are the balance's movements.
        QMap<QString, std::pair<double, double>> moved, classMoved;
        for (const SummarySheet& s : balance)
            for (const SummaryLine& l : s.lines)
                if (!near(l.receiptTotal, 0) || !near(l.issueTotal, 0)) {
                    auto& m = moved[s.warehouse + QLatin1Char('/') + l.material];
                    m.first += l.receiptTotal;
                    m.second += l.issueTotal;
                }
        for (const SummarySheet& s : byClass)
            for (const SummaryLine& l : s.lines) {
                QCOMPARE(l.opening, 0.0);
                classMoved[s.warehouse + QLatin1Char('/') + l.material] = {l.receiptTotal, l.issueTotal};
            }
        QCOMPARE(classMoved, moved);
        // Business types: one column per type and side.
        QCOMPARE(titles(byType.first().receiptColumns), QStringList({"其它入库数量", "采购入库数量"}));
        QCOMPARE(titles(byType.first().issueColumns), QStringList({"其它出库数量", "领料出库数量"}));

        // The engine's own figures.
        BalanceQuery q;
        q.keys = {BalanceKey::Warehouse, BalanceKey::Material};
        q.span = BalanceSpan::periods(2026, 1, 3);
        QMap<QString, double> engine;
        for (const BalanceRow& r : stockBalance(*conn_, q))
            if (!near(r.figures.closing(), 0))
                engine[r.key.join(QLatin1Char('/'))] = r.figures.closing();
        QCOMPARE(closings(balance), engine);

        // Through the year's end: current stock.
        QMap<QString, double> stock;
        conn_->eachRow("SELECT WhCode, MNumber, EndQuan FROM Kf_NowQuan", {}, [&](const Row& r) {
            if (!near(r.toDouble(2), 0))
                stock[r.string(0).trimmed() + QLatin1Char('/') + r.string(1).trimmed()] += r.toDouble(2);
        });
        QCOMPARE(closings(inOutSummary(*conn_, SummaryKind::Balance, periods(1, 12))), stock);
        QCOMPARE(stock.value("W1/M1"), 100 + 40 - 25 + 30 - 10 + 5 - 40 - 2 + 4.0);
    }

    // Conditions: the warehouse, the class prefix, one class name, one business type, the
    // operator's warehouses, and a hostile text that stays a value.
    void conditions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("rows");   // warehouse/material of every line
        const int B = int(SummaryKind::Balance), C = int(SummaryKind::ByClass), T = int(SummaryKind::ByType);
        QTest::newRow("warehouse W2") << B << "warehouse"
                                      << "W2" << QStringList {"W2/M1"};
        QTest::newRow("class prefix 02") << B << "materialClass"
                                         << "02" << QStringList {"W1/M3"};
        QTest::newRow("class name 采购") << C << "inOutClassName"
                                         << "采购" << QStringList {"W1/M1", "W1/M2", "W2/M1"};
        QTest::newRow("type 领料出库") << T << "operType"
                                       << "领料出库" << QStringList {"W1/M1", "W1/M2"};
        QTest::newRow("operator 002") << B << "operator"
                                      << "002" << QStringList {"W1/M1", "W1/M2", "W1/M3"};
        QTest::newRow("a quote is a value") << B << "warehouse"
                                            << "W1' OR '1' = '1" << QStringList {};
    }
    void conditions()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, rows);
        SummaryConditions c = periods(1, 3);
        if (field == "warehouse")
            c.warehouse = value;
        else if (field == "materialClass")
            c.materialClass = value;
        else if (field == "inOutClassName")
            c.inOutClassName = value;
        else if (field == "operType")
            c.operType = value;
        else if (field == "operator")
            c.operatorCode = value;
        const auto sheets = inOutSummary(*conn_, SummaryKind(kind), c);
        checkSheets(sheets, field);
        QStringList seen;
        for (const SummarySheet& s : sheets)
            for (const SummaryLine& l : s.lines)
                seen << s.warehouse + QLatin1Char('/') + l.material;
        QCOMPARE(seen, rows);
        if (field == "inOutClassName") {
            // Only the named class's quantities: 30 + 20 in January, -2 + 4 in February, 7 in March.
            double in = 0;
            for (const SummarySheet& s : sheets)
                for (const SummaryLine& l : s.lines)
                    in += l.receiptTotal;
            QCOMPARE(in, 30.0 + 20 - 2 + 4 + 7);
        }
    }

    // The sheets and their columns are what the span's documents list, audited or not: a class
    // met only on an unaudited document has its (empty) column; a class or business type asked
    // for keeps the sheets of the warehouses where it did not move, every class column shown;
    // the business types are those of every document.
    void listedColumnsAndSheets()
    {
        conn_->exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName, inoutflag) VALUES ('R4', '外协', 1)");
        document(11, "1202", "W2", {2026, 3, 20}, "R4", QStringLiteral("外协入库"), {{"M1", 9}}, false);
        struct Undo
        {
            Connection& c;
            ~Undo()
            {
                c.exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = 11");
                c.exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 11");
                c.exec("DELETE FROM Gy_InOutClass WHERE InOutClassCode = 'R4'");
            }
        } undo {*conn_};

        const auto sheet = [](const QVector<SummarySheet>& sheets, const char* wh) {
            for (const SummarySheet& s : sheets)
                if (s.warehouse == QLatin1String(wh))
                    return s;
            return SummarySheet {};
        };
        const auto byClass = inOutSummary(*conn_, SummaryKind::ByClass, periods(3, 3));
        checkSheets(byClass, "listed");
        const SummarySheet w2 = sheet(byClass, "W2");
        QCOMPARE(w2.warehouse, QStringLiteral("W2"));
        QCOMPARE(titles(w2.receiptColumns), QStringList({"外协数量", "采购数量"}));
        QCOMPARE(w2.lines.size(), 1);
        QCOMPARE(w2.lines.first().receipts, QVector<double>({0, 7, 0}));
        QCOMPARE(titles(sheet(inOutSummary(*conn_, SummaryKind::Balance, periods(3, 3)), "W2").receiptColumns),
                 QStringList({"外协数量", "采购数量"}));

        SummaryConditions issued = periods(1, 3);
        issued.inOutClassName = QStringLiteral("领料");
        const auto asked = inOutSummary(*conn_, SummaryKind::ByClass, issued);
        QStringList warehouses;
        for (const SummarySheet& s : asked)
            warehouses << s.warehouse;
        QCOMPARE(warehouses, QStringList({"W1", "W2"}));
        QVERIFY(sheet(asked, "W2").lines.isEmpty());
        QCOMPARE(titles(sheet(asked, "W2").receiptColumns), QStringList({"外协数量", "采购数量"}));
        QCOMPARE(titles(sheet(asked, "W1").receiptColumns), QStringList({"其它数量", "采购数量"}));

        const SummarySheet types = sheet(inOutSummary(*conn_, SummaryKind::ByType, periods(3, 3)), "W2");
        QCOMPARE(titles(types.receiptColumns), QStringList({"其它入库数量", "外协入库数量", "采购入库数量"}));
        QCOMPARE(titles(types.issueColumns), QStringList({"其它出库数量", "领料出库数量"}));
        QCOMPARE(types.lines.first().receipts, QVector<double>({0, 0, 7, 0}));
    }

    // Only the operator's warehouses, a code stored with a trailing blank among them (rights and
    // documents hold it as the warehouse does): each summary's sheets, from its figures and from
    // the documents it lists, for the operator alone and with one warehouse asked for.
    void operatorWarehouses_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QStringList>("sheets");
        const int B = int(SummaryKind::Balance), C = int(SummaryKind::ByClass), T = int(SummaryKind::ByType);
        for (const auto& [kind, name] : {std::pair {B, "balance"}, {C, "by class"}, {T, "by type"}}) {
            const QByteArray k(name);
            QTest::newRow(k + ", all of 001's") << kind << "001"
                                                << "" << QStringList {"W1", "W2", "W3"};
            QTest::newRow(k + ", the padded one asked") << kind << "001"
                                                        << "W3" << QStringList {"W3"};
            QTest::newRow(k + ", all of 002's") << kind << "002"
                                                << "" << QStringList {"W1"};
            QTest::newRow(k + ", another's asked") << kind << "002"
                                                   << "W3" << QStringList {};
            QTest::newRow(k + ", an operator without") << kind << "009"
                                                       << "" << QStringList {};
        }
    }
    void operatorWarehouses()
    {
        QFETCH(int, kind);
        QFETCH(QString, op);
        QFETCH(QString, warehouse);
        QFETCH(QStringList, sheets);
        conn_->exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W3 ', 'W3')");
        conn_->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W3 ')");
        // A posted receipt in March and one not audited in February: the listing's.
        document(30, "1201", "W3 ", {2026, 3, 8}, "R1", QStringLiteral("采购入库"), {{"M1", 3}});
        document(31, "1202", "W3 ", {2026, 2, 8}, "R2", QStringLiteral("其它入库"), {{"M2", 1}}, false);
        struct Undo
        {
            Connection& c;
            ~Undo()
            {
                c.exec("DELETE FROM Kf_NowQuanMove WHERE InOutMainID IN (30, 31)");
                c.exec("DELETE FROM Gy_InOutSub WHERE InOutMainID IN (30, 31)");
                c.exec("DELETE FROM Gy_InOutMain WHERE InOutMainID IN (30, 31)");
                c.exec("DELETE FROM Kf_NowQuan WHERE WhCode = 'W3 '");
                c.exec("DELETE FROM Gy_Whlimit WHERE whcode = 'W3 '");
                c.exec("DELETE FROM Gy_Warehouse WHERE WhCode = 'W3 '");
            }
        } undo {*conn_};
        SummaryConditions c = periods(1, 3);
        c.operatorCode = op;
        c.warehouse = warehouse;
        QStringList seen;
        for (const SummarySheet& s : inOutSummary(*conn_, SummaryKind(kind), c))
            seen << s.warehouse;
        QCOMPARE(seen, sheets);
        // The padded warehouse's receipt counts where its sheet is shown.
        c.warehouse = QStringLiteral("W3");
        double in = 0;
        for (const SummarySheet& s : inOutSummary(*conn_, SummaryKind(kind), c))
            for (const SummaryLine& l : s.lines)
                in += l.receiptTotal;
        QCOMPARE(in, sheets.contains("W3") ? 3.0 : 0.0);
    }

    // The comparison: February to March against December to January and the year before.
    void comparison_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("m1");   // curIn curOut preIn preOut sameIn sameOut of M1
        QTest::addColumn<QStringList>("materials");
        QTest::addColumn<QString>("op");
        // M1: 2026.02-03 in 5 - 2 + 4 = 7 (W1) + 7 (W2), out 40; 2025.12-2026.01 in 30, out 10;
        // 2025.02-03 in 40, out 25.
        QTest::newRow("Feb-Mar") << 2 << 3 << "14 40 30 10 40 25" << QStringList {"M1", "M2", "M3"} << "001";
        // One period: January against December 2025 and January 2025, where nothing moved.
        QTest::newRow("January") << 1 << 1 << "30 10 0 0 0 0" << QStringList {"M1", "M2"} << "001";
        // Only the operator's warehouses: W1 without W2's 7.
        QTest::newRow("Feb-Mar, 002's") << 2 << 3 << "7 40 30 10 40 25" << QStringList {"M1", "M2", "M3"} << "002";
    }
    void comparison()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, m1);
        QFETCH(QStringList, materials);
        QFETCH(QString, op);
        SummaryConditions c = periods(from, to);
        c.operatorCode = op;
        // The statement the comparison's list runs: the material, its name, model and unit, then
        // the receipts and issues of the span, the span before and the same span a year earlier.
        QVariantList params;
        const QString sql = comparisonStatement(*conn_, c, params);
        QStringList seen;
        QStringList first;
        conn_->eachRow(sql, params, [&](const Row& r) {
            seen << r.string(0).trimmed();
            if (first.isEmpty())
                for (int k = 4; k < 10; ++k)
                    first << QString::number(r.toDouble(k));
        });
        QCOMPARE(seen, materials);
        QCOMPARE(first.join(QLatin1Char(' ')), m1);
    }

    void shares_data()
    {
        QTest::addColumn<double>("part");
        QTest::addColumn<double>("whole");
        QTest::addColumn<double>("share");
        QTest::newRow("30 of 40") << 30.0 << 40.0 << 75.0;
        QTest::newRow("10 of 3") << 10.0 << 3.0 << 1000.0 / 3;
        QTest::newRow("of nothing") << 10.0 << 0.0 << 0.0;
        QTest::newRow("negative") << -5.0 << 10.0 << -50.0;
    }
    void shares()
    {
        QFETCH(double, part);
        QFETCH(double, whole);
        QFETCH(double, share);
        QCOMPARE(sharePercent(part, whole), share);
    }

    // A receipt another function made (DcFlag '1', posted): the balance summary leaves it out of
    // its movements and counts it in the opening after it; the class summary counts it.
    void generatedDocuments()
    {
        document(20, "1201", "W2", {2026, 3, 20}, "R1", QStringLiteral("采购入库"), {{"M2", 9}});
        conn_->exec("UPDATE Gy_InOutMain SET DcFlag = '1' WHERE InOutMainID = 20");
        const auto lines = [&](SummaryKind kind, int period) {
            QStringList out;
            for (const SummarySheet& s : inOutSummary(*conn_, kind, periods(period, period)))
                for (const SummaryLine& l : s.lines)
                    if (s.warehouse == QLatin1String("W2"))
                        out << QStringLiteral("%1 %2 %3 %4")
                                   .arg(l.material)
                                   .arg(l.opening)
                                   .arg(l.receiptTotal)
                                   .arg(l.closing());
            return out;
        };
        QCOMPARE(lines(SummaryKind::Balance, 3), QStringList({"M1 0 7 7"}));
        QCOMPARE(lines(SummaryKind::ByClass, 3), QStringList({"M1 0 7 7", "M2 0 9 9"}));
        QCOMPARE(lines(SummaryKind::Balance, 4), QStringList({"M1 7 0 7", "M2 9 0 9"}));
        conn_->exec("DELETE FROM Kf_NowQuanMove WHERE InOutMainID = 20");
        conn_->exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = 20");
        conn_->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 20");
        rebuildCurrentStock(*conn_, QString());
    }
};

QTEST_GUILESS_MAIN(TstInOutSummaries)

#include "tst_inout_summaries.moc"
