// The store's own rules kind by kind, on a fresh account set: each kind of stock document is
// refused or let through by the rules its document has: a material on two lines, the
// warehouse's period end, the words of a line's overflow, a closed month at audit and unaudit
// with and without the stock posting, and the document's state at unaudit.
#include "common/documents/shipping/finished_goods_issue.h"
#include "common/documents/stock/material_issue.h"
#include "common/documents/stock/material_receipt.h"
#include "common/documents/stock/product_receipt.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/other_stock.h"
#include "platform/db/connection.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/installation.h"

#include <QtTest>

#include <iterator>
#include <limits>
#include <memory>

using namespace qorv;

namespace {

const QDate march(2026, 3, 5);

// A kind and the store's rules its document has.
struct Kind
{
    const char* name;
    const StockPolicy& (*policy)();
    bool oneLinePerMaterial;   // a material on two lines is refused
    bool costingClosing;       // a warehouse whose costing closed the month takes no document
    bool latestYearClosing;    // the month after none closed is January (else: no month)
    const char* lineWord;      // its lines: "第 n 行分录" or "第 n 条(单据)分录"
    bool closedMonthPosting;   // a closed month refuses the audit and unaudit while they post
    bool stateGuards;          // closed (CheckFlag), costed or posted refuse the unaudit
};

const Kind kinds[] = {
    {"1201 purchase receipt", purchaseReceiptPolicy, true, true, true, "行", true, true},
    {"1202 product receipt", productReceiptPolicy, true, true, true, "行", true, true},
    {"1203 other receipt", otherReceiptPolicy, true, true, true, "行", true, true},
    {"1204 material issue", materialIssuePolicy, true, true, true, "行", true, true},
    {"1205 finished-goods issue", finishedGoodsIssuePolicy, true, true, true, "行", true, true},
    {"1206 other issue", otherIssuePolicy, true, true, true, "行", true, true},
    {"1212 material receipt", materialReceiptPolicy, false, false, false, "条", false, false},
    {"1212 settlement's receipt", settlementReceiptPolicy, false, false, false, "条", false, false},
};

StockContext context(int check = 1)
{
    StockContext ctx;
    ctx.options.KF_Check = check;
    ctx.options.KF_Allow = 1;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    ctx.areaColumnShown = false;
    return ctx;
}

StockLine line(const QString& material, double quantity)
{
    StockLine l;
    l.material = material;
    l.quantity = quantity;
    l.price = 2;
    l.amount = 2 * quantity;
    return l;
}

StockDocument document(const QVector<StockLine>& lines, const QDate& date = march)
{
    StockDocument d;
    d.header.warehouse = QStringLiteral("W1");
    d.header.date = date;
    d.header.dept = QStringLiteral("D1");
    d.lines = lines;
    return d;
}

// One row per kind, named "<kind>" or "<kind>, <what>".
template <typename Add> void eachKind(const char* what, const Add& add)
{
    for (int k = 0; k < int(std::size(kinds)); ++k) {
        const QByteArray name = what ? QByteArray(kinds[k].name) + ", " + what : QByteArray(kinds[k].name);
        add(QTest::newRow(name.constData()) << k, kinds[k]);
    }
}

}   // namespace

class TstStockKinds : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    int documents() { return value("SELECT COUNT(*) FROM Gy_InOutMain").toInt(); }
    // An unaudited document of the kind in March, stored as its save stores it.
    qint64 stored(const StockPolicy& kind)
    {
        static qint64 next = 100;
        const qint64 id = ++next;
        const bool receipt = kind.family == StockFamily::Receipt;
        Transaction tx(*conn_);
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, kjYear, "
                    "Period, KFChecker, Maker) VALUES (?, ?, ?, 'W1', ?, ?, 2026, 3, '', '主管.张三')",
                    {id, kind.billCode, QStringLiteral("N%1").arg(id), receipt ? 1 : 0, march});
        conn_->exec(QStringLiteral("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, %1, Price) "
                                   "VALUES (?, 1, 'M1', 2, 1)")
                        .arg(receipt ? QLatin1String("FactReceiptQuan") : QLatin1String("FactIssueQuan")),
                    {id});
        tx.commit();
        return id;
    }
    void closeMarch(bool closed)
    {
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = ? WHERE KjYear = 2026 AND Period = 3", {closed ? 1 : 0});
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBKINDS"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        test::addMaterial(*conn_, "M1");
        test::addMaterial(*conn_, "M2");
        conn_->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '印刷车间')");
        test::addPeriods(*conn_, 2026);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        test::emptyStockDocuments(*conn_);
        conn_->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0, EndDealFlagChhs = 0, FreezeFlag = 0");
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 0");
    }

    // One material on two lines: refused at the earlier line's material cell, nothing stored;
    // a kind that lets it through stores both lines.
    void oneMaterialOnTwoLines_data()
    {
        QTest::addColumn<int>("kind");
        eachKind(nullptr, [](QTestData&, const Kind&) {});
    }
    void oneMaterialOnTwoLines()
    {
        QFETCH(int, kind);
        const Kind& k = kinds[kind];
        StockDocument d = document({line("M1", 3), line("M1", 4)});
        const StockOutcome r = saveStockDocument(*conn_, k.policy(), d, context());
        if (k.oneLinePerMaterial) {
            QCOMPARE(r.message, QStringLiteral("(第 1 行分录)-物料编码重复!"));
            QCOMPARE(r.line, 1);
            QCOMPARE(r.column, k.policy().columns.material);
            QCOMPARE(documents(), 0);
        } else {
            QVERIFY2(r.ok(), qPrintable(r.message));
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {d.header.id}).toInt(), 2);
        }
    }

    // The warehouse's period end: its own closing of the month after the last closed period
    // refuses every kind, with the information icon; its costing's only the kinds that read it;
    // with no period closed, January follows for the kinds that count from the latest year, and
    // no month for the others. Next year's periods made (none of them closed) change nothing: the
    // month after the last closed period of 2026 stays closed.
    void warehouseClosing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("lastClosed");   // of 2026; 0: none
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");   // empty: saved
        QTest::addColumn<bool>("nextYear");     // 2027's periods made
        const QString stock = QStringLiteral("本仓库在所选会计期间已经结帐,不能再填制单据!");
        const QString costing = QStringLiteral("本仓库在所选会计期间核算系统已经期末处理,不能再填制单据!");
        eachKind("stock closed",
                 [&](QTestData& row, const Kind&) { row << 2 << "EndDealFlagWh" << march << stock << false; });
        eachKind("costing closed", [&](QTestData& row, const Kind& k) {
            row << 2 << "EndDealFlagChhs" << march << (k.costingClosing ? costing : QString()) << false;
        });
        eachKind("stock closed, no period closed", [&](QTestData& row, const Kind& k) {
            row << 0 << "EndDealFlagWh" << QDate(2026, 1, 12) << (k.latestYearClosing ? stock : QString()) << false;
        });
        eachKind("stock closed, other month", [&](QTestData& row, const Kind&) {
            row << 2 << "EndDealFlagWh" << QDate(2026, 4, 2) << QString() << false;
        });
        eachKind("stock closed, next year made",
                 [&](QTestData& row, const Kind&) { row << 2 << "EndDealFlagWh" << march << stock << true; });
        eachKind("December closed, next year made", [&](QTestData& row, const Kind&) {
            row << 11 << "EndDealFlagWh" << QDate(2026, 12, 10) << stock << true;
        });
    }
    void warehouseClosing()
    {
        QFETCH(int, kind);
        QFETCH(int, lastClosed);
        QFETCH(QString, flag);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        QFETCH(bool, nextYear);
        const auto dropNextYear = qScopeGuard([this] { conn_->exec("DELETE FROM Gy_kjrlb WHERE KjYear = 2027"); });
        if (nextYear)
            test::addPeriods(*conn_, 2027);
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE KjYear = 2026 AND Period <= ?", {lastClosed});
        conn_->exec(QStringLiteral("UPDATE Gy_Warehouse SET %1 = 1 WHERE WhCode = 'W1'").arg(flag));
        StockDocument d = document({line("M1", 3)}, date);
        StockContext ctx = context();
        ctx.accPeriod = date.month();
        const StockOutcome r = saveStockDocument(*conn_, kinds[kind].policy(), d, ctx);
        QCOMPARE(r.message, message.isEmpty() ? QStringLiteral("单据保存完毕! 单据号:") + d.header.billNum : message);
        QCOMPARE(documents(), message.isEmpty() ? 1 : 0);
        if (!message.isEmpty()) {
            QCOMPARE(r.why, StockRefusalReason::ClosedMonth);
            QCOMPARE(r.icon, OutcomeIcon::Information);
        }
    }

    // The kind's words of a line: a value no column takes on line 2 is the line's overflow; a
    // required cell the window's rules miss on line 2 is said behind the line's prefix.
    void lineWords_data()
    {
        QTest::addColumn<int>("kind");
        eachKind(nullptr, [](QTestData&, const Kind&) {});
    }
    void lineWords()
    {
        QFETCH(int, kind);
        const Kind& k = kinds[kind];
        const QString word = QString::fromUtf8(k.lineWord);
        StockDocument d = document({line("M1", 3), line("M2", std::numeric_limits<double>::infinity())});
        StockOutcome r = saveStockDocument(*conn_, k.policy(), d, context());
        QCOMPARE(r.message, QStringLiteral("单据中第  2 %1分录录入数据超出允许范围!").arg(word));
        QCOMPARE(r.line, 2);

        StockContext ctx = context();
        ctx.lineRules = [](const StockLine& l) -> std::optional<QPair<QString, QString>> {
            if (l.material == QLatin1String("M2"))
                return QPair<QString, QString>(QStringLiteral("005"), QStringLiteral("数量不能为零!"));
            return std::nullopt;
        };
        d = document({line("M1", 3), line("M2", 0)});
        r = saveStockDocument(*conn_, k.policy(), d, ctx);
        QCOMPARE(r.message,
                 word == QStringLiteral("行") ? QStringLiteral("(第 2 行分录)-数量不能为零!")
                                              : QStringLiteral("(第 2 条单据分录)-数量不能为零!"));
        QCOMPARE(r.column, QStringLiteral("005"));
        QCOMPARE(documents(), 0);
    }

    // Every kind saved in turn, twice round, in one transaction, as an audit that writes documents
    // of two kinds saves them: each document's lines stand in its own family's quantity and money
    // columns, whichever kind's lines were written before them.
    void linesOfEveryKindInTurn()
    {
        QVector<std::pair<int, qint64>> saved;
        Transaction tx(*conn_);
        for (int round = 0; round < 2; ++round)
            for (int k = 0; k < int(std::size(kinds)); ++k) {
                StockDocument d = document({line("M1", 3 + k), line("M2", 4 + k)});
                const StockOutcome r = saveStockDocument(*conn_, kinds[k].policy(), d, context());
                QVERIFY2(r.ok(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(kinds[k].name), r.message)));
                saved.push_back({k, d.header.id});
            }
        tx.commit();
        for (const auto& [k, id] : saved) {
            const bool receipt = kinds[k].policy().family == StockFamily::Receipt;
            const RecordSet lines =
                conn_->query("SELECT MNumber, COALESCE(FactReceiptQuan, 0), COALESCE(FactIssueQuan, 0), "
                             "COALESCE(EMoney, 0), COALESCE(IssueMoney, 0) FROM Gy_InOutSub WHERE InOutMainID = ? "
                             "ORDER BY InOutSubID",
                             {id});
            QCOMPARE(lines.count(), 2);
            for (int i = 0; i < 2; ++i) {
                const Row r = lines.row(i);
                const double quantity = 3 + k + i;
                QCOMPARE(r.string(0).trimmed(), QStringLiteral("M%1").arg(i + 1));
                QCOMPARE(r.toDouble(1), receipt ? quantity : 0.0);
                QCOMPARE(r.toDouble(2), receipt ? 0.0 : quantity);
                QCOMPARE(r.toDouble(3), receipt ? 2 * quantity : 0.0);
                QCOMPARE(r.toDouble(4), receipt ? 0.0 : 2 * quantity);
            }
        }
    }

    // A document of a closed month: with the stock posting off every kind's audit and unaudit
    // only set and clear the auditor; with it on, the kinds that post are refused, the others
    // still only set and clear it.
    void closedMonth_data()
    {
        QTest::addColumn<int>("kind");
        eachKind(nullptr, [](QTestData&, const Kind&) {});
    }
    void closedMonth()
    {
        QFETCH(int, kind);
        const Kind& k = kinds[kind];
        const StockPolicy& policy = k.policy();
        const qint64 id = stored(policy);
        closeMarch(true);
        const auto checker = [&] {
            return value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString();
        };
        StockOutcome r;
        {
            const test::PostingOff off(*conn_);
            r = auditStockDocument(*conn_, policy, id, context(0));
            QVERIFY2(r.ok(), qPrintable(r.message));
            QCOMPARE(checker(), QStringLiteral("主管.张三"));
            r = unauditStockDocument(*conn_, policy, id, context(0));
            QVERIFY2(r.ok(), qPrintable(r.message));
            QCOMPARE(checker(), QString());
        }

        r = auditStockDocument(*conn_, policy, id, context(1));
        QCOMPARE(r.ok(), !k.closedMonthPosting);
        if (k.closedMonthPosting) {
            QCOMPARE(r.message, closedMonthText);
            QCOMPARE(r.why, StockRefusalReason::ClosedMonth);
            QCOMPARE(checker(), QString());
            const test::PostingOff off(*conn_);
            QVERIFY(auditStockDocument(*conn_, policy, id, context(0)).ok());
        }
        r = unauditStockDocument(*conn_, policy, id, context(1));
        QCOMPARE(r.ok(), !k.closedMonthPosting);
        QCOMPARE(r.message, k.closedMonthPosting ? closedMonthText : QString());
        QCOMPARE(checker(), k.closedMonthPosting ? QStringLiteral("主管.张三") : QString());
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuan").toInt(), 0);
    }

    // The state of an audited document at its unaudit: closed with its period, audited or
    // posted by costing refuse the kinds that read it; the others take the auditor off.
    void unauditOfAMarkedDocument_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("message");   // empty: unaudited
        const auto add = [](const char* what, const char* mark, const char* text) {
            eachKind(what, [&](QTestData& row, const Kind& k) {
                row << QString::fromUtf8(mark) << (k.stateGuards ? QString::fromUtf8(text) : QString());
            });
        };
        add("closed", "CheckFlag = 1", "该单据已结帐,不能弃审!");
        add("costed", "ChhsChecker = '会计.王五'", "该单据在物料核算系统已经审核,不能修改或删除!");
        add("posted", "ChalkitupMan = '会计.王五'", "该单据在物料核算系统已经记帐,不能修改或删除!");
    }
    void unauditOfAMarkedDocument()
    {
        QFETCH(int, kind);
        QFETCH(QString, mark);
        QFETCH(QString, message);
        const StockPolicy& policy = kinds[kind].policy();
        const qint64 id = stored(policy);
        QVERIFY(auditStockDocument(*conn_, policy, id, context(0)).ok());
        conn_->exec(QStringLiteral("UPDATE Gy_InOutMain SET %1 WHERE InOutMainID = ?").arg(mark), {id});
        const StockOutcome r = unauditStockDocument(*conn_, policy, id, context(0));
        QCOMPARE(r.ok(), message.isEmpty());
        QCOMPARE(r.message, message);
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().isEmpty(),
                 message.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstStockKinds)
#include "tst_stock_kinds.moc"
