// The stock balance engine on one fixture: opening stock carried in, audited receipts and
// issues over three months in two warehouses with areas, batches and a grade, a red receipt,
// an unaudited document that counts nowhere, and a manager's correction. Every report shape
// (by warehouse and material, by area, by batch, by class columns, by days, the ledger) must
// say opening + receipts - issues = closing, agree with the others, and close on current stock.
#include "common/documents/stock/stock_balance.h"
#include "database/procedures/warehouse_period.h"
#include "platform/db/connection.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/installation.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace qorv;

namespace {

struct Figures
{
    double opening, receipts, issues, closing;
};

QString keyText(const BalanceRow& r) { return r.key.join(QLatin1Char('/')); }

}   // namespace

class TstStockBalance : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    // A stock document of `date` in its calendar period, its lines as given; audited (so posted)
    // unless `audited` is false.
    void document(qint64 id, const QString& billCode, const QString& wh, const QDate& date, const QString& inOutClass,
                  const QString& operType, const QVector<test::PeriodLine>& lines, bool audited = true)
    {
        test::addPeriodDocument(*conn_, id, billCode, wh, date, inOutClass, operType, lines, audited);
    }

    QVector<BalanceRow> balance(const QVector<BalanceKey>& keys, const BalanceSpan& span, const BalanceFilter& f = {})
    {
        BalanceQuery q;
        q.keys = keys;
        q.span = span;
        q.filter = f;
        return stockBalance(*conn_, q);
    }

    static void checkFigures(const BalanceFigures& f, const Figures& want, const QString& what)
    {
        QVERIFY2(qFuzzyCompare(1 + f.opening, 1 + want.opening), qPrintable(what + " opening"));
        QVERIFY2(qFuzzyCompare(1 + f.receipts, 1 + want.receipts), qPrintable(what + " receipts"));
        QVERIFY2(qFuzzyCompare(1 + f.issues, 1 + want.issues), qPrintable(what + " issues"));
        QVERIFY2(qFuzzyCompare(1 + f.closing(), 1 + want.closing), qPrintable(what + " closing"));
    }

    // The figures of the rows summed per the first `n` keys, as text "key=opening,in,out".
    static QMap<QString, BalanceFigures> folded(const QVector<BalanceRow>& rows, const QList<int>& keep)
    {
        QMap<QString, BalanceFigures> out;
        for (const BalanceRow& r : rows) {
            QStringList k;
            for (int i : keep)
                k << r.key.at(i);
            out[k.join(QLatin1Char('/'))].add(r.figures);
        }
        return out;
    }

    static bool sameFigures(const QMap<QString, BalanceFigures>& a, const QMap<QString, BalanceFigures>& b)
    {
        if (a.keys() != b.keys())
            return false;
        for (auto it = a.cbegin(); it != a.cend(); ++it) {
            const BalanceFigures& o = b.value(it.key());
            if (std::fabs(it->opening - o.opening) > 1e-9 || std::fabs(it->receipts - o.receipts) > 1e-9
                || std::fabs(it->issues - o.issues) > 1e-9)
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBBALANCE"), inst_, db_, conn_);
        for (const char* wh : {"W1", "W2"})
            test::addWarehouse(*conn_, wh);
        const std::pair<const char*, const char*> materials[] = {{"M1", "0101"}, {"M2", "0102"}, {"M3", "02"}};
        for (const auto& [m, cls] : materials) {
            test::addMaterial(*conn_, m);
            conn_->exec("UPDATE Gy_Material SET InvSortCode = ? WHERE MNumber = ?",
                        {QString::fromLatin1(cls), QString::fromLatin1(m)});
        }
        conn_->exec(
            "INSERT INTO KF_MArea (MArea, MAreaName, WhCode) VALUES ('A1', '一号区', 'W1'), ('A2', '二号区', 'W1')");
        test::addPeriods(*conn_, 2026);

        // Opening stock carried in when the initialisation ended: W1 M1 in A1 100, W1 M2 of batch B1 50.
        conn_->exec("INSERT INTO KF_StartMain (StartMainId, BillNum, BillCode, WhCode) VALUES (1, 'Q1', '1299', 'W1')");
        conn_->exec("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, MArea, BatchNum, Quan) VALUES "
                    "(1, 1, 'M1', 'A1', NULL, 100), (1, 2, 'M2', NULL, 'B1', 50)");
        conn_->exec(
            "UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan'");
        QCOMPARE(conn_
                     ->scalar("SELECT COUNT(*) FROM Gy_AccInformation WHERE SystemCode = 'KF' "
                              "AND ItemCode = 'KFStartIntoQuan' AND ItemValue = '1'")
                     .toInt(),
                 1);

        document(1, "1201", "W1", {2026, 1, 10}, "R1", QStringLiteral("采购入库"),
                 {{"M1", 30, 0, "A1"}, {"M2", 20, 0, "", "B1"}});
        document(2, "1208", "W1", {2026, 1, 20}, "I1", QStringLiteral("领料出库"), {{"M1", 0, 10, "A1"}});
        document(3, "1202", "W1", {2026, 2, 5}, "R2", QStringLiteral("其它入库"),
                 {{"M1", 5, 0, "A2"}, {"M3", 8, 0, "", "", "G1"}});
        document(4, "1208", "W1", {2026, 2, 25}, "I1", QStringLiteral("领料出库"), {{"M2", 0, 15, "", "B1"}});
        document(5, "1201", "W2", {2026, 3, 3}, "R1", QStringLiteral("采购入库"), {{"M1", 7}});
        document(6, "1209", "W1", {2026, 3, 15}, "I2", QStringLiteral("其它出库"), {{"M1", 0, 40, "A1"}});
        // Not audited: not in stock, in no report.
        document(7, "1202", "W1", {2026, 2, 10}, "R2", QStringLiteral("其它入库"), {{"M1", 1000, 0, "A1"}}, false);
        // A red receipt: its receipt is negative.
        document(8, "1201", "W1", {2026, 2, 12}, "R1", QStringLiteral("采购入库"), {{"M1", -2, 0, "A1"}});
        // A manager's correction in February takes 1 of M3 off.
        conn_->exec("INSERT INTO Kf_NowQuanAdjust (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                    "OldQuan, NewQuan, Quan, Operator, AdjustTime) VALUES ('M3', 'W1', '', '', '', 'G1', '', 8, 7, -1, "
                    "'主管.张三', ?)",
                    {QDateTime(QDate(2026, 2, 28), QTime(12, 0))});
        // Current stock as the rebuild sums what was posted, with the opening and the correction.
        rebuildCurrentStock(*conn_, QString());
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    // February by warehouse and material: the worked figures of the fixture.
    void februaryByMaterial_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("opening");
        QTest::addColumn<double>("receipts");
        QTest::addColumn<double>("issues");
        QTest::addColumn<double>("closing");
        // M1: 100 opening stock + 30 - 10 in January; in February 5 into A2 and a red receipt of 2.
        QTest::newRow("W1/M1") << "W1/M1" << 120.0 << 3.0 << 0.0 << 123.0;
        QTest::newRow("W1/M2") << "W1/M2" << 70.0 << 0.0 << 15.0 << 55.0;
        // M3: 8 received, 1 taken off by the correction.
        QTest::newRow("W1/M3") << "W1/M3" << 0.0 << 8.0 << 1.0 << 7.0;
    }
    void februaryByMaterial()
    {
        QFETCH(QString, key);
        QFETCH(double, opening);
        QFETCH(double, receipts);
        QFETCH(double, issues);
        QFETCH(double, closing);
        const auto rows = balance({BalanceKey::Warehouse, BalanceKey::Material}, BalanceSpan::periods(2026, 2, 2));
        // W2 holds nothing before March and moves nothing in February: no row.
        QStringList keys;
        for (const BalanceRow& r : rows)
            keys << keyText(r);
        QCOMPARE(keys, QStringList({"W1/M1", "W1/M2", "W1/M3"}));
        for (const BalanceRow& r : rows)
            if (keyText(r) == key) {
                checkFigures(r.figures, {opening, receipts, issues, closing}, key);
                QCOMPARE(r.warehouseName, QStringLiteral("仓库W1"));
                QCOMPARE(r.materialName, QStringLiteral("物料") + r.key.at(1));
            }
    }

    // The days of February give what the period gives; the year's span closes on current
    // stock position by position; every span says opening + in - out = closing.
    void spansAgree()
    {
        const QVector<BalanceKey> all = {BalanceKey::Warehouse, BalanceKey::Area, BalanceKey::Batch,
                                         BalanceKey::Material, BalanceKey::Grade};
        const auto byPeriod = balance(all, BalanceSpan::periods(2026, 2, 2));
        const auto byDays = balance(all, BalanceSpan::days({2026, 2, 1}, {2026, 2, 28}));
        QVERIFY(sameFigures(folded(byPeriod, {0, 1, 2, 3, 4}), folded(byDays, {0, 1, 2, 3, 4})));
        // March's opening is February's closing.
        const auto march = balance(all, BalanceSpan::periods(2026, 3, 3));
        QMap<QString, double> februaryClosing, marchOpening;
        for (const BalanceRow& r : byPeriod)
            februaryClosing[keyText(r)] = r.figures.closing();
        for (const BalanceRow& r : march)
            if (r.figures.opening != 0)
                marchOpening[keyText(r)] = r.figures.opening;
        for (auto it = februaryClosing.begin(); it != februaryClosing.end();)
            it = std::fabs(it.value()) < 1e-9 ? februaryClosing.erase(it) : std::next(it);
        QCOMPARE(marchOpening, februaryClosing);

        const auto year = balance(all, BalanceSpan::periods(2026, 1, 12));
        QMap<QString, double> closing, stock;
        for (const BalanceRow& r : year)
            if (std::fabs(r.figures.closing()) > 1e-9)
                closing[keyText(r)] = r.figures.closing();
        conn_->eachRow("SELECT WhCode, MArea, BatchNum, MNumber, GradeCode, EndQuan FROM Kf_NowQuan", {},
                       [&](const Row& r) {
                           stock[QStringList {r.string("WhCode"), r.string("MArea"), r.string("BatchNum"),
                                              r.string("MNumber"), r.string("GradeCode")}
                                     .join(QLatin1Char('/'))] = r.toDouble("EndQuan");
                       });
        QCOMPARE(closing, stock);
        QCOMPARE(closing.value("W1/A1//M1/"), 78.0);   // 100 + 30 - 10 - 2 - 40
        QCOMPARE(closing.value("W2///M1/"), 7.0);
    }

    // The area, batch, class-column and grouped shapes fold to the same figures per warehouse
    // and material.
    void shapesAgree()
    {
        const BalanceSpan span = BalanceSpan::periods(2026, 1, 3);
        const auto plain = folded(balance({BalanceKey::Warehouse, BalanceKey::Material}, span), {0, 1});
        QVERIFY(sameFigures(
            folded(balance({BalanceKey::Warehouse, BalanceKey::Area, BalanceKey::Material}, span), {0, 2}), plain));
        QVERIFY(sameFigures(
            folded(balance({BalanceKey::Warehouse, BalanceKey::Batch, BalanceKey::Material}, span), {0, 2}), plain));
        QVERIFY(sameFigures(
            folded(balance({BalanceKey::Warehouse, BalanceKey::Material, BalanceKey::Grade, BalanceKey::Period}, span),
                   {0, 1}),
            plain));
        // Class columns: the split sums to the row's receipts and issues.
        BalanceQuery q;
        q.keys = {BalanceKey::Warehouse, BalanceKey::Material};
        q.split = BalanceKey::InOutClass;
        q.span = span;
        const auto split = stockBalance(*conn_, q);
        QVERIFY(sameFigures(folded(split, {0, 1}), plain));
        for (const BalanceRow& r : split) {
            double in = 0, out = 0;
            for (const auto& [rcv, iss] : r.split) {
                in += rcv;
                out += iss;
            }
            QCOMPARE(in, r.figures.receipts);
            QCOMPARE(out, r.figures.issues);
        }
        const BalanceRow m1 = split.first();
        QCOMPARE(keyText(m1), QStringLiteral("W1/M1"));
        QCOMPARE(m1.split.value("R1").first, 28.0);   // 30 - 2 red
        QCOMPARE(m1.split.value("R2").first, 5.0);
        QCOMPARE(m1.split.value("I1").second, 10.0);
        QCOMPARE(m1.split.value("I2").second, 40.0);
    }

    // Conditions: warehouses, class prefix, area, grade, a further bound condition.
    void conditions_data()
    {
        QTest::addColumn<QStringList>("warehouses");
        QTest::addColumn<QString>("materialClass");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<double>("closing");
        const QVariantList none;
        QTest::newRow("W2") << QStringList {"W2"} << ""
                            << ""
                            << "" << none << QStringList {"W2/M1"} << 7.0;
        QTest::newRow("class 01") << QStringList {} << "01"
                                  << ""
                                  << "" << none << QStringList {"W1/M1", "W1/M2", "W2/M1"} << 83.0 + 55 + 7;
        QTest::newRow("area A2") << QStringList {"W1", "W2"} << ""
                                 << "A2"
                                 << "" << none << QStringList {"W1/M1"} << 5.0;
        QTest::newRow("bound condition") << QStringList {} << ""
                                         << ""
                                         << "x.GradeCode = ?" << QVariantList {"G1"} << QStringList {"W1/M3"} << 7.0;
        QTest::newRow("a quote is a value") << QStringList {"W1' OR '1' = '1"} << ""
                                            << ""
                                            << "" << none << QStringList {} << 0.0;
    }
    void conditions()
    {
        QFETCH(QStringList, warehouses);
        QFETCH(QString, materialClass);
        QFETCH(QString, area);
        QFETCH(QString, where);
        QFETCH(QVariantList, params);
        QFETCH(QStringList, keys);
        QFETCH(double, closing);
        BalanceFilter f;
        f.warehouses = warehouses;
        f.materialClass = materialClass;
        f.area = area;
        f.where = where;
        f.params = params;
        const auto rows = balance({BalanceKey::Warehouse, BalanceKey::Material}, BalanceSpan::periods(2026, 1, 3), f);
        QStringList seen;
        double sum = 0;
        for (const BalanceRow& r : rows) {
            seen << keyText(r);
            sum += r.figures.closing();
        }
        QCOMPARE(seen, keys);
        QCOMPARE(sum, closing);
    }

    // Only the warehouses of an operator's rights, read as codes and bound: for every material
    // (tested on the trimmed codes) and for one (on the codes as stored), with warehouses asked.
    void operatorWarehouses_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QStringList>("warehouses");
        QTest::addColumn<QStringList>("keys");
        const QStringList all {"W1/M1", "W1/M2", "W1/M3"};
        QTest::newRow("001") << "001"
                             << "" << QStringList {} << all;
        QTest::newRow("001, one material") << "001"
                                           << "M1" << QStringList {} << QStringList {"W1/M1"};
        QTest::newRow("002") << "002"
                             << "" << QStringList {} << all + QStringList {"W2/M1"};
        QTest::newRow("002, one material") << "002"
                                           << "M1" << QStringList {} << QStringList {"W1/M1", "W2/M1"};
        QTest::newRow("002 asks W2") << "002"
                                     << "" << QStringList {"W2"} << QStringList {"W2/M1"};
        QTest::newRow("001 asks another's") << "001"
                                            << "" << QStringList {"W2"} << QStringList {};
        QTest::newRow("no rights") << "009"
                                   << "" << QStringList {} << QStringList {};
        QTest::newRow("no rights, one material") << "009"
                                                 << "M1" << QStringList {} << QStringList {};
    }
    void operatorWarehouses()
    {
        QFETCH(QString, op);
        QFETCH(QString, material);
        QFETCH(QStringList, warehouses);
        QFETCH(QStringList, keys);
        for (const char* o : {"001", "002"})
            if (conn_->scalar("SELECT COUNT(*) FROM Gy_Czygl WHERE czybm = ?", {QString::fromLatin1(o)}).toInt() == 0)
                conn_->exec("INSERT INTO Gy_Czygl (czybm, czymc) VALUES (?, '库管')", {QString::fromLatin1(o)});
        conn_->exec("DELETE FROM Gy_Whlimit");
        conn_->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('002', 'W2'), ('001', 'W1'), ('002', 'W1')");
        QCOMPARE(operatorWarehouseCodes(*conn_, QStringLiteral("002")), QStringList({"W1", "W2"}));
        BalanceFilter f;
        f.operatorWarehouses = operatorWarehouseCodes(*conn_, op);
        f.material = material;
        f.warehouses = warehouses;
        QStringList seen;
        for (const BalanceRow& r :
             balance({BalanceKey::Warehouse, BalanceKey::Material}, BalanceSpan::periods(2026, 1, 3), f))
            seen << keyText(r);
        conn_->exec("DELETE FROM Gy_Whlimit");
        QCOMPARE(seen, keys);
    }

    // Subtotals: every group has its own, the last one too, and the total is every row's; with
    // nothing selected the total row is still there, with nothing in it.
    void subtotals()
    {
        BalanceQuery q;
        q.keys = {BalanceKey::Warehouse, BalanceKey::Area, BalanceKey::Material};
        q.span = BalanceSpan::periods(2026, 1, 3);
        q.subtotalKeys = 2;
        q.totalRow = true;
        const auto lines = stockBalance(*conn_, q);
        QStringList shape;
        for (const BalanceRow& l : lines)
            shape << (l.line == BalanceRow::Detail         ? keyText(l)
                          : l.line == BalanceRow::Subtotal ? subtotalText + QLatin1Char(' ') + keyText(l)
                                                           : totalText);
        QCOMPARE(shape,
                 QStringList({"W1//M2", "W1//M3", "小计 W1//", "W1/A1/M1", "小计 W1/A1/", "W1/A2/M1", "小计 W1/A2/",
                              "W2//M1", "小计 W2//", "合计"}));
        QCOMPARE(lines.at(3).areaName, QStringLiteral("一号区"));
        checkFigures(lines.at(2).figures, {50, 20 + 8, 15 + 1, 62}, "W1 without area");
        checkFigures(lines.at(8).figures, {0, 7, 0, 7}, "the last group");
        checkFigures(lines.last().figures, {150, 30 + 20 + 5 + 8 - 2 + 7, 10 + 15 + 40 + 1, 78 + 55 + 7 + 7 + 5},
                     "total");
        // The total closing is the sum of the rows' closings, kept in double precision.
        double sum = 0;
        for (const BalanceRow& l : lines)
            if (l.line == BalanceRow::Detail)
                sum += l.figures.closing();
        QCOMPARE(lines.last().figures.closing(), sum);

        q.filter.material = QStringLiteral("none");
        const auto empty = stockBalance(*conn_, q);
        QCOMPARE(empty.size(), 1);
        QCOMPARE(empty.first().line, BalanceRow::Total);
        checkFigures(empty.first().figures, {0, 0, 0, 0}, "nothing");
    }

    // Subtotals per class level: the class code cut to the scheme's lengths 2 and 4, a subtotal
    // at each level and the total, before or after the rows they sum. Class 02 has one level
    // only: its second-level subtotal would repeat the first and is left out; class 03 has no
    // stock and no movement and is not listed.
    void classLevels_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<QVector<int>>("levels");
        QTest::addColumn<QStringList>("shape");
        QTest::newRow("every level, above")
            << true << QVector<int> {1, 2}
            << QStringList {"合计", "小计 01", "小计 0101", "M1", "小计 0102", "M2", "小计 02", "M3"};
        QTest::newRow("every level, below")
            << false << QVector<int> {1, 2}
            << QStringList {"M1", "小计 0101", "M2", "小计 0102", "小计 01", "M3", "小计 02", "合计"};
        QTest::newRow("second level") << true << QVector<int> {2}
                                      << QStringList {"合计", "小计 0101", "M1", "小计 0102", "M2", "M3"};
        QTest::newRow("first level") << true << QVector<int> {1}
                                     << QStringList {"合计", "小计 01", "M1", "M2", "小计 02", "M3"};
    }
    void classLevels()
    {
        QFETCH(bool, first);
        QFETCH(QVector<int>, levels);
        QFETCH(QStringList, shape);
        conn_->exec("DELETE FROM Kf_InvSort");
        conn_->exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('01', '纸张'), ('0101', '铜版纸类'), "
                    "('0102', '胶版纸类'), ('02', '油墨'), ('03', '辅料')");
        test::addMaterial(*conn_, "M4");
        conn_->exec("UPDATE Gy_Material SET InvSortCode = '03' WHERE MNumber = 'M4'");
        BalanceQuery q;
        q.keys = {BalanceKey::ClassPrefix, BalanceKey::ClassPrefix, BalanceKey::Material};
        q.classPrefixes = {2, 4};
        q.span = BalanceSpan::periods(2026, 1, 3);
        q.subtotalLevels = levels;
        q.subtotalsFirst = first;
        q.totalRow = true;
        const auto lines = stockBalance(*conn_, q);
        QStringList got;
        for (const BalanceRow& l : lines)
            got << (l.line == BalanceRow::Detail         ? l.key.last()
                        : l.line == BalanceRow::Subtotal ? subtotalText + QLatin1Char(' ') + l.key.at(l.depth - 1)
                                                         : totalText);
        QCOMPARE(got, shape);
        // Every subtotal and the total: the sums of the rows of their group, and opening +
        // receipts - issues = closing on each.
        const QMap<QString, Figures> want {
            {"M1", {100, 40, 50, 90}},   {"M2", {50, 20, 15, 55}},   {"M3", {0, 8, 1, 7}}, {"01", {150, 60, 65, 145}},
            {"0101", {100, 40, 50, 90}}, {"0102", {50, 20, 15, 55}}, {"02", {0, 8, 1, 7}}, {"", {150, 68, 66, 152}}};
        const QMap<QString, QString> names {{"01", "纸张"}, {"0101", "铜版纸类"}, {"0102", "胶版纸类"}, {"02", "油墨"}};
        for (const BalanceRow& l : lines) {
            const QString code = l.line == BalanceRow::Detail ? l.key.last()
                : l.line == BalanceRow::Total                 ? QString()
                                                              : l.key.at(l.depth - 1);
            checkFigures(l.figures, want.value(code), code);
            if (l.line == BalanceRow::Subtotal)
                QCOMPARE(l.className, names.value(code));
        }
        conn_->exec("DELETE FROM Gy_Material WHERE MNumber = 'M4'");
    }

    // The ledger of M1 over February and March: opening, lines with running balance, month and
    // year totals; its closing is the balance's.
    void ledger()
    {
        LedgerQuery q;
        q.page = {BalanceKey::Material};
        q.span = BalanceSpan::periods(2026, 2, 3);
        q.filter.material = QStringLiteral("M1");
        conn_->exec("UPDATE Gy_Material SET model = '787×1092', primaryunitname = '张' WHERE MNumber = 'M1'");
        const auto pages = stockLedger(*conn_, q);
        QCOMPARE(pages.size(), 1);
        // The page carries the material's names.
        QCOMPARE((QStringList {pages.first().materialName, pages.first().model, pages.first().unit}),
                 (QStringList {QStringLiteral("物料M1"), QStringLiteral("787×1092"), QStringLiteral("张")}));
        QStringList shape;
        for (const LedgerLine& l : pages.first().lines) {
            const QString what = l.kind == LedgerLine::Opening ? openingText
                : l.kind == LedgerLine::MonthTotal             ? monthTotalText
                : l.kind == LedgerLine::YearTotal              ? yearTotalText
                                                               : l.billNum;
            shape << QStringLiteral("%1 %2 %3 %4").arg(what).arg(l.receipt).arg(l.issue).arg(l.balance);
        }
        // The totals of nothing under the opening; the year totals count February and March
        // only, not January's movements before the span.
        QCOMPARE(shape,
                 QStringList({"期初结存 0 0 120", "本月合计 0 0 120", "本年累计 0 0 120", "N3 5 0 125", "N8 -2 0 123",
                              "本月合计 3 0 123", "本年累计 3 0 123", "N5 7 0 130", "N6 0 40 90", "本月合计 7 40 90",
                              "本年累计 10 40 90"}));
        // By days the ledger is the same.
        q.span = BalanceSpan::days({2026, 2, 1}, {2026, 3, 31});
        const auto byDays = stockLedger(*conn_, q);
        QCOMPARE(byDays.first().lines.size(), pages.first().lines.size());
        QCOMPARE(byDays.first().closing(), 90.0);

        // Every page's closing is the balance's closing of the same span.
        q.filter = {};
        q.page = {BalanceKey::Warehouse, BalanceKey::Material, BalanceKey::Grade};
        q.span = BalanceSpan::periods(2026, 1, 3);
        const auto all = stockLedger(*conn_, q);
        const auto rows = balance(q.page, q.span);
        QCOMPARE(all.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(all.at(i).key, rows.at(i).key);
            QCOMPARE(all.at(i).opening(), rows.at(i).figures.opening);
            QCOMPARE(all.at(i).closing(), rows.at(i).figures.closing());
        }

        // One material's ledger is read by a statement of its own: its pages are that material's
        // pages of every material's ledger, line for line and with their names (a grade's
        // among them); over a span with January's movements before it, which make the openings.
        conn_->exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('G1', '一等品')");
        q.span = BalanceSpan::periods(2026, 2, 3);
        const auto fromFebruary = stockLedger(*conn_, q);
        QVERIFY(std::any_of(fromFebruary.begin(), fromFebruary.end(), [](const LedgerPage& p) {
            return p.gradeName == QStringLiteral("一等品") && p.materialName == QStringLiteral("物料M3")
                && p.warehouseName.startsWith(QStringLiteral("仓库"));
        }));
        const auto shown = [](const LedgerPage& p) {
            QStringList out {
                p.key.join(QLatin1Char('/')), p.warehouseName, p.materialName, p.model, p.unit, p.gradeName};
            for (const LedgerLine& l : p.lines)
                out << QStringLiteral("%1 %2.%3 %4 %5 %6 %7 %8 %9 %10 %11")
                           .arg(l.kind)
                           .arg(l.year)
                           .arg(l.period)
                           .arg(l.date.toString(Qt::ISODate))
                           .arg(l.documentId)
                           .arg(l.lineId)
                           .arg(l.billCode, l.billNum, l.inOutClass, l.operType)
                           .arg(QStringLiteral("%1 %2 %3 %4 %5")
                                    .arg(l.receipt)
                                    .arg(l.issue)
                                    .arg(l.balance)
                                    .arg(l.assiReceipt)
                                    .arg(l.assiIssue));
            return out;
        };
        QStringList materials;
        for (const LedgerPage& p : fromFebruary)
            if (!materials.contains(p.key.at(1)))
                materials << p.key.at(1);
        QVERIFY(materials.size() > 1);
        // Each material asked for in turn with every warehouse and with one of its own: ledgers
        // of one material share their statement's text, each binding its own values, and one
        // with a warehouse given is read by a text of its own.
        for (const QString& m : materials) {
            q.filter.material = m;
            for (const bool oneWarehouse : {false, true}) {
                QString warehouse;
                for (const LedgerPage& p : fromFebruary)
                    if (oneWarehouse && warehouse.isEmpty() && p.key.at(1) == m)
                        warehouse = p.key.at(0);
                q.filter.warehouses = oneWarehouse ? QStringList {warehouse} : QStringList();
                QList<QStringList> own, fromAll;
                for (const LedgerPage& p : stockLedger(*conn_, q))
                    own << shown(p);
                for (const LedgerPage& p : fromFebruary)
                    if (p.key.at(1) == m && (!oneWarehouse || p.key.at(0) == warehouse))
                        fromAll << shown(p);
                QVERIFY(!fromAll.isEmpty());
                QCOMPARE(own, fromAll);
            }
        }
        q.filter.warehouses.clear();
        conn_->exec("DELETE FROM qc_grade WHERE gradecode = 'G1'");
    }

    // One material's ledger with a document's codes stored with blanks after them: its line
    // shows them trimmed, and a condition on any of them still finds it.
    void ledgerCodesStoredWithBlanks_data()
    {
        QTest::addColumn<QString>("billCode");
        QTest::addColumn<QString>("inOutClass");
        QTest::addColumn<QString>("operType");
        QTest::addColumn<QString>("where");
        QTest::newRow("no condition") << ""
                                      << ""
                                      << ""
                                      << "";
        QTest::newRow("bill code") << "1202"
                                   << ""
                                   << ""
                                   << "";
        QTest::newRow("in/out class") << ""
                                      << "R2"
                                      << ""
                                      << "";
        QTest::newRow("operation") << ""
                                   << ""
                                   << "其它入库"
                                   << "";
        QTest::newRow("condition's text") << ""
                                          << ""
                                          << ""
                                          << "x.BillCode = '1202'";
    }
    void ledgerCodesStoredWithBlanks()
    {
        QFETCH(QString, billCode);
        QFETCH(QString, inOutClass);
        QFETCH(QString, operType);
        QFETCH(QString, where);
        conn_->exec("UPDATE Gy_InOutMain SET BillCode = BillCode || '  ', InOutClassCode = InOutClassCode || ' ', "
                    "OperType = OperType || '   ' WHERE InOutMainID = 3");
        LedgerQuery q;
        q.span = BalanceSpan::periods(2026, 2, 3);
        q.filter.material = QStringLiteral("M1");
        q.filter.billCode = billCode;
        q.filter.inOutClass = inOutClass;
        q.filter.operType = operType;
        q.filter.where = where;
        const auto pages = stockLedger(*conn_, q);
        conn_->exec("UPDATE Gy_InOutMain SET BillCode = TRIM(BillCode), InOutClassCode = TRIM(InOutClassCode), "
                    "OperType = TRIM(OperType) WHERE InOutMainID = 3");
        QCOMPARE(pages.size(), 1);
        QStringList shown;
        for (const LedgerLine& l : pages.first().lines)
            if (l.kind == LedgerLine::Movement && l.documentId == 3)
                shown << QStringLiteral("%1|%2|%3|%4").arg(l.billCode, l.billNum, l.inOutClass, l.operType);
        QCOMPARE(shown, QStringList {QStringLiteral("1202|N3|R2|其它入库")});
    }
};

QTEST_GUILESS_MAIN(TstStockBalance)

#include "tst_stock_balance.moc"
