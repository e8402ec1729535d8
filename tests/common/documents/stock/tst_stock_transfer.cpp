// The transfer between warehouses on a fresh account set, under both settings of KF_Check:
// saved (number, lines; the generated issue and receipt written unaudited when the option is
// off), audited (written unaudited when it is on; no stock moves), the generated documents
// audited in the other issue and other receipt (stock leaves one warehouse and enters the
// other, the receipt only after the issue), the transfer's unaudit, change and delete refused
// once one of them is audited; the save's refusals; several processes auditing and unauditing
// transfers and their generated documents at random; a process killed in the middle.
#include "common/documents/numbering/numbering.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/stock_transfer.h"
#include "common/documents/stock/other_stock.h"
#include "common/documents/values/failure_texts.h"
#include "database/account/account_template.h"
#include "database/server/procedure_functions.h"
#include "platform/db/connection.h"
#include "platform/db/procedure_text.h"
#include "tests/common/documents/stock/generated_rows.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/hostile_values.h"
#include "tests/support/installation.h"
#include "tests/support/lock_waits.h"
#include "tests/support/worker_main.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qorv;
using test::openSuite;

namespace {

const QDate billDate(2026, 3, 5);
const QDate loginDate(2026, 3, 9);
const QString generatedUnauditText = QStringLiteral("该单据的系统生成单据已审核,不能修改或删除!");
const QString generatedChangeText = QStringLiteral("该单据的系统生成单据已审核或记帐,不能修改或删除!");
const QString madeElsewhereText = QStringLiteral("该单据由其它业务生成,不能修改或删除!");

TransferContext context(int check, int area = 0, int allow = 0)
{
    TransferContext ctx;
    ctx.options.KF_Check = check;
    ctx.options.KF_Batch = 1;
    ctx.options.KF_Area = area;
    ctx.options.KF_Allow = allow;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    ctx.loginDate = loginDate;
    return ctx;
}

// The other issue's and other receipt's context (their audits post while KF_Check is on).
StockContext storeContext(int check)
{
    StockContext sc;
    sc.options.KF_Check = check;
    sc.options.KF_Batch = 1;
    sc.operatorName = QStringLiteral("库管.李四");
    sc.accYear = 2026;
    sc.accPeriod = 3;
    return sc;
}

StockLine line(const QString& material, double quantity, const QString& batch = QString())
{
    StockLine l;
    l.material = material;
    l.quantity = quantity;
    l.batch = batch;
    l.batchManaged = !batch.isEmpty();
    l.price = 2;
    l.amount = 2 * quantity;
    return l;
}

Transfer transfer(const QVector<StockLine>& lines)
{
    Transfer t;
    t.header.date = billDate;
    t.header.whOut = QStringLiteral("W1");
    t.header.whIn = QStringLiteral("W2");
    t.header.deptOut = QStringLiteral("D1");
    t.header.deptIn = QStringLiteral("D2");
    t.header.remark = QStringLiteral("移库");
    t.lines = lines;
    return t;
}

// The transfer's generated receipt and issue as stored now.
std::pair<qint64, qint64> generatedOf(Connection& c, qint64 id)
{
    const RecordSet rs = c.query("SELECT InMainId, OutMainId FROM KF_MoveMain WHERE MoveMainID = ?", {id});
    return rs.isEmpty() ? std::pair<qint64, qint64> {0, 0} : std::pair {rs.first().toInt64(0), rs.first().toInt64(1)};
}

// "--audit <database> <id>": audits the transfer (KF_Check on) once and prints its outcome.
int auditor(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    std::printf("%d\n", int(auditTransfer(c, args.at(1).toLongLong(), context(1)).kind));
    return 0;
}

// "--race <database> <check> <seed> <rounds> <id,id,...>": audits and unaudits the transfers
// and their generated documents at random; prints how many were done, refused and failed.
int racer(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const int check = args.at(1).toInt();
    QRandomGenerator random(args.at(2).toUInt());
    const int rounds = args.at(3).toInt();
    const QStringList ids = args.at(4).split(QLatin1Char(','));
    const TransferContext ctx = context(check);
    const StockContext sc = storeContext(check);
    int done = 0, refused = 0, failed = 0;
    for (int i = 0; i < rounds; ++i) {
        const qint64 id = ids.at(random.bounded(int(ids.size()))).toLongLong();
        const auto [receipt, issue] = generatedOf(c, id);
        StockOutcome r;
        switch (random.bounded(6)) {
        case 0: r = auditTransfer(c, id, ctx); break;
        case 1: r = unauditTransfer(c, id, ctx); break;
        case 2: r = auditStockDocument(c, otherIssuePolicy(), issue, sc); break;
        case 3: r = unauditStockDocument(c, otherIssuePolicy(), issue, sc); break;
        case 4: r = auditStockDocument(c, otherReceiptPolicy(), receipt, sc); break;
        default: r = unauditStockDocument(c, otherReceiptPolicy(), receipt, sc); break;
        }
        if (r.ok())
            ++done;
        else if (r.why == StockRefusalReason::Failed)
            ++failed;
        else
            ++refused;
    }
    std::printf("%d %d %d\n", done, refused, failed);
    return 0;
}

// "--document <database> <action> <id>": "audit-receipt" or "unaudit-issue" of a transfer's
// generated document <id> (KF_Check on); prints the refusal, or "done".
int documentActor(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const qint64 id = args.at(2).toLongLong();
    const StockOutcome r = args.at(1) == QLatin1String("audit-receipt")
        ? auditStockDocument(c, otherReceiptPolicy(), id, storeContext(1))
        : unauditStockDocument(c, otherIssuePolicy(), id, storeContext(1));
    std::printf("%s\n", r.ok() ? "done" : qPrintable(r.message));
    return 0;
}

// "--hold <database> <id> audit|unaudit": audits or unaudits the transfer (KF_Check on) and
// stops inside the transaction, after the generated documents were written or deleted, until it
// is killed.
int holder(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    TransferContext ctx = context(1);
    ctx.alsoInAudit = ctx.alsoInUnaudit = [](Connection&) { test::holdUntilKilled(); };
    if (args.value(2) == QLatin1String("unaudit"))
        unauditTransfer(c, args.at(1).toLongLong(), ctx);
    else
        auditTransfer(c, args.at(1).toLongLong(), ctx);
    return 3;
}

}   // namespace

class TstStockTransfer : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    double stock(const QString& warehouse, const QString& material)
    {
        return value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = ?",
                     {material, warehouse})
            .toDouble();
    }
    int generated(bool audited = false)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM Gy_InOutMain WHERE OperType IN ('调拨出库', '调拨入库')")
                     + (audited ? QStringLiteral(" AND KFChecker <> ''") : QString()))
            .toInt();
    }
    // Stock brought into W1 by an audited other receipt.
    void receive(const QVector<StockLine>& lines)
    {
        StockDocument d;
        d.header.warehouse = QStringLiteral("W1");
        d.header.date = billDate;
        d.header.operType = QStringLiteral("其它入库");
        d.lines = lines;
        QVERIFY(saveStockDocument(*conn_, otherReceiptPolicy(), d, storeContext(1)).ok());
        QVERIFY(auditStockDocument(*conn_, otherReceiptPolicy(), d.header.id, storeContext(1)).ok());
    }
    StockLine stockLine(const QString& material, double quantity, const QString& batch = QString())
    {
        StockLine l;
        l.material = material;
        l.quantity = quantity;
        l.batch = batch;
        l.batchManaged = !batch.isEmpty();
        return l;
    }
    // The auditor the stored transfer names (empty: not audited).
    QString checkerOf(qint64 id)
    {
        return value("SELECT Checker FROM KF_MoveMain WHERE MoveMainID = ?", {id}).toString().trimmed();
    }
    qint64 saved(const QVector<StockLine>& lines, int check = 1)
    {
        Transfer t = transfer(lines);
        const StockOutcome r = saveTransfer(*conn_, t, context(check));
        return r.ok() ? t.header.id : 0;
    }
    void checkColumn()
    {
        QTest::addColumn<int>("check");
        QTest::newRow("KF_Check on") << 1;
        QTest::newRow("KF_Check off") << 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBTRANSFER"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        test::addWarehouse(*conn_, "W2");
        for (int i = 1; i <= 3; ++i)
            test::addMaterial(*conn_, QStringLiteral("M%1").arg(i));
        conn_->exec("UPDATE Gy_Material SET ispcgl = 1 WHERE MNumber = 'M3'");
        conn_->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '仓储部'), ('D2', '印刷车间')");
        conn_->exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('G1', '一等品')");
        conn_->exec("INSERT INTO Gy_Project (PrjCode, PrjName) VALUES ('PJ1', '画册')");
        test::addPeriods(*conn_, 2026);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        for (const char* t : {"KF_MoveSub", "KF_MoveMain", "KF_BalanceRelation", "kf_batch", "Kf_NowQuanMove",
                              "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 0");
        receive({stockLine("M1", 10), stockLine("M2", 10), stockLine("M3", 10, "B3")});
    }

    // The transfer's own road: saved, audited, unaudited, audited again, unaudited, deleted.
    // The generated documents are written unaudited (by the save with KF_Check off, by the
    // audit with it on, dated the login date then), the unaudit deletes them only with the
    // option on, and no stock moves on any of it.
    void savedAuditedUnauditedDeleted_data() { checkColumn(); }
    void savedAuditedUnauditedDeleted()
    {
        QFETCH(int, check);
        Transfer t = transfer({line("M1", 4), line("M3", 3, "B3"), line("M1", 1)});
        StockOutcome r = saveTransfer(*conn_, t, context(check));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("单据保存完毕! 单据号:") + t.header.billNum);
        QVERIFY(t.header.billNum.startsWith(QStringLiteral("DB")));
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveSub WHERE MoveMainID = ? AND InOutSubId1 = MoveSubID "
                       "AND InOutSubId2 = MoveSubID",
                       {t.header.id})
                     .toInt(),
                 3);
        QCOMPARE(generated(), check ? 0 : 2);
        QCOMPARE(t.header.receiptId != 0, !check);
        QCOMPARE(generatedOf(*conn_, t.header.id), (std::pair {t.header.receiptId, t.header.issueId}));

        r = auditTransfer(*conn_, t.header.id, context(check));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(checkerOf(t.header.id), QStringLiteral("主管.张三"));
        QCOMPARE(generated(), 2);
        QCOMPARE(generated(true), 0);
        const auto audited = generatedOf(*conn_, t.header.id);   // the receipt's, then the issue's
        for (const auto& [doc, billCode, whCode, dept, operType] :
             {std::tuple {audited.second, "1206", "W1", "D1", "调拨出库"},
              std::tuple {audited.first, "1203", "W2", "D2", "调拨入库"}}) {
            const RecordSet h = conn_->query("SELECT * FROM Gy_InOutMain WHERE InOutMainID = ?", {doc});
            QCOMPARE(h.count(), 1);
            QCOMPARE(h.first().string("BillCode"), QLatin1String(billCode));
            QCOMPARE(h.first().string("WhCode"), QLatin1String(whCode));
            QCOMPARE(h.first().string("DeptCode"), QLatin1String(dept));
            QCOMPARE(h.first().string("OperType"), QString::fromUtf8(operType));
            QCOMPARE(h.first().string("OperbillNum"), t.header.billNum);
            QCOMPARE(h.first().date("BillDate"), check ? loginDate : billDate);
            QCOMPARE(h.first().string("KFChecker").trimmed(), QString());
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {doc}).toInt(), 3);
            QCOMPARE(value("SELECT MAX(InOutSubID) FROM Gy_InOutSub WHERE InOutMainID = ?", {doc}).toInt(), 3);
        }
        QCOMPARE(stock("W1", "M1"), 10.0);
        QCOMPARE(stock("W2", "M1"), 0.0);

        // Audited, the transfer neither changes nor goes.
        QCOMPARE(transferChangeRefusal(*conn_, t.header.id), QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
        QCOMPARE(deleteTransfer(*conn_, t.header.id).message, QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
        Transfer changed = t;   // the transfer as the window shows it
        QCOMPARE(saveTransfer(*conn_, changed, context(check)).message,
                 QStringLiteral("该单据已审核或记帐,不能修改或删除!"));

        r = unauditTransfer(*conn_, t.header.id, context(check));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(generated(), check ? 0 : 2);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub s WHERE NOT EXISTS "
                       "(SELECT 1 FROM Gy_InOutMain h WHERE h.InOutMainID = s.InOutMainID)")
                     .toInt(),
                 0);
        QCOMPARE(checkerOf(t.header.id), QString());
        // The links keep naming the documents of the last audit.
        QCOMPARE(generatedOf(*conn_, t.header.id), audited);

        QVERIFY(auditTransfer(*conn_, t.header.id, context(check)).ok());
        QCOMPARE(generated(), 2);
        QCOMPARE(generatedOf(*conn_, t.header.id) != audited, bool(check));
        QVERIFY(unauditTransfer(*conn_, t.header.id, context(check)).ok());

        QVERIFY(deleteTransfer(*conn_, t.header.id).ok());
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveMain").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveSub").toInt(), 0);
        QCOMPARE(generated(), 0);
        QCOMPARE(stock("W1", "M1"), 10.0);
    }

    // The generated documents' rows column by column, as the save writes them and as the audit
    // does (KF_Check on: the login date and its period), both with the transfer's project and its
    // lines' grades: an empty area, grade and auxiliary unit and a zero rate or auxiliary
    // quantity are NULL, the batch the trimmed text, every other figure a number (0 too). Graded
    // stock held under a project moves through them: their audits find it.
    void generatedRowsAsWritten_data()
    {
        QTest::addColumn<int>("check");
        QTest::addColumn<bool>("graded");
        // The material as the clerk typed it: both generated documents' lines carry the
        // master's spelling of it.
        QTest::addColumn<QString>("typed");
        QTest::newRow("KF_Check on, plain") << 1 << false << QString();
        QTest::newRow("KF_Check off, plain") << 0 << false << QString();
        QTest::newRow("KF_Check on, graded under a project") << 1 << true << QString();
        QTest::newRow("KF_Check off, graded under a project") << 0 << true << QString();
        QTest::newRow("KF_Check on, typed in lower case") << 1 << false << QStringLiteral(" m1 ");
        QTest::newRow("KF_Check off, typed in lower case") << 0 << false << QStringLiteral(" m1 ");
    }
    void generatedRowsAsWritten()
    {
        QFETCH(int, check);
        QFETCH(bool, graded);
        QFETCH(QString, typed);
        const QString project = graded ? QStringLiteral("PJ1") : QString();
        StockLine l = line(graded ? "M2" : "M1", 4);
        const QString stored = l.material;
        if (!typed.isEmpty())
            l.material = typed;
        if (graded) {
            StockDocument d;
            d.header.warehouse = QStringLiteral("W1");
            d.header.date = billDate;
            d.header.operType = QStringLiteral("其它入库");
            d.header.project = project;
            StockLine in = stockLine("M2", 5);
            in.grade = in.gradeName = QStringLiteral("G1");
            d.lines = {in};
            QVERIFY(saveStockDocument(*conn_, otherReceiptPolicy(), d, storeContext(1)).ok());
            QVERIFY(auditStockDocument(*conn_, otherReceiptPolicy(), d.header.id, storeContext(1)).ok());
            l.grade = l.gradeName = QStringLiteral("G1");
        }
        Transfer t = transfer({l});
        t.header.project = project;
        StockOutcome r = saveTransfer(*conn_, t, context(check));
        QVERIFY2(r.ok(), qPrintable(r.message));
        r = auditTransfer(*conn_, t.header.id, context(check));
        QVERIFY2(r.ok(), qPrintable(r.message));
        const auto [receipt, issue] = generatedOf(*conn_, t.header.id);
        const QVariant none, empty = QStringLiteral(""), grade = graded ? QVariant(QStringLiteral("G1")) : none;
        const QVariant prj = graded ? QVariant(project) : none;
        const struct
        {
            qint64 id;
            const char *quantity, *assiQuantity, *money;
            QVector<test::ColumnValue> columns;
        } documents[] = {
            {receipt,
             "FactReceiptQuan",
             "AssiReceiptQuan",
             "EMoney",
             {{"BillCode", QStringLiteral("1203")},
              {"OperType", QStringLiteral("调拨入库")},
              {"InOutFlag", 1},
              {"WhCode", QStringLiteral("W2")},
              {"DeptCode", QStringLiteral("D2")},
              {"FactReceiptQuan", 4.0},
              {"AssiReceiptQuan", none},
              {"EMoney", 8.0}}},
            {issue,
             "FactIssueQuan",
             "AssiIssueQuan",
             "IssueMoney",
             {{"BillCode", QStringLiteral("1206")},
              {"OperType", QStringLiteral("调拨出库")},
              {"InOutFlag", 0},
              {"WhCode", QStringLiteral("W1")},
              {"DeptCode", QStringLiteral("D1")},
              {"FactIssueQuan", 4.0},
              {"AssiIssueQuan", none},
              {"IssueMoney", 8.0}}},
        };
        for (const auto& d : documents) {
            QVector<test::ColumnValue> columns = d.columns;
            columns += {{"OperbillNum", t.header.billNum},
                        {"BillDate", check ? loginDate : billDate},
                        {"kjYear", 2026},
                        {"Period", 3},
                        {"InOutClassCode", none},
                        {"PersonCode", none},
                        {"PrjCode", prj},
                        {"Remark", QStringLiteral("移库")},
                        {"Maker", QStringLiteral("主管.张三")},
                        {"KFChecker", empty},
                        {"RedBlueFlag", 0},
                        {"InOutSubID", 1},
                        {"MNumber", stored},
                        {"MArea", none},
                        {"BatchNum", empty},
                        {"PlanPrice", 0.0},
                        {"Price", 2.0},
                        {"PlanMoney", 0.0},
                        {"InvalidDate", none},
                        {"AssiUnitCode", none},
                        {"ConverRate1", none},
                        {"ConverRate2", none},
                        {"GradeCode", grade}};
            const QString why = test::onlyRowDifference(
                *conn_,
                QStringLiteral("SELECT h.BillCode, h.OperType, h.InOutFlag, h.WhCode, h.DeptCode, h.OperbillNum, "
                               "h.BillDate, h.kjYear, h.Period, h.InOutClassCode, h.PersonCode, h.PrjCode, h.Remark, "
                               "h.Maker, h.KFChecker, h.RedBlueFlag, s.InOutSubID, s.MNumber, s.MArea, s.BatchNum, "
                               "s.%1, s.%2, s.PlanPrice, s.Price, s.PlanMoney, s.%3, s.InvalidDate, s.AssiUnitCode, "
                               "s.ConverRate1, s.ConverRate2, s.GradeCode FROM Gy_InOutMain h JOIN Gy_InOutSub s "
                               "ON s.InOutMainID = h.InOutMainID WHERE h.InOutMainID = ?")
                    .arg(QLatin1String(d.quantity), QLatin1String(d.assiQuantity), QLatin1String(d.money)),
                {d.id}, columns);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        // Their audits move the stock, of the grade and project it is held under.
        r = auditStockDocument(*conn_, otherIssuePolicy(), issue, storeContext(1));
        QVERIFY2(r.ok(), qPrintable(r.message));
        r = auditStockDocument(*conn_, otherReceiptPolicy(), receipt, storeContext(1));
        QVERIFY2(r.ok(), qPrintable(r.message));
        const QString held = QStringLiteral("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND "
                                            "WhCode = ? AND GradeCode = ? AND PrjCode = ?");
        const QString g = graded ? l.grade : QStringLiteral(""), p = graded ? project : QStringLiteral("");
        QCOMPARE(value(held, {stored, "W1", g, p}).toDouble(), graded ? 1.0 : 6.0);
        QCOMPARE(value(held, {stored, "W2", g, p}).toDouble(), 4.0);
    }

    // The audit (KF_Check on) writes its generated lines as the save (KF_Check off) writes them
    // from the typed lines: each side's goods area, the plan figures, the expiry and the
    // auxiliary cells while the options keep auxiliary units, and NULL or the empty text for what
    // a line leaves empty.
    void generatedLinesAlikeSavedAndAudited_data()
    {
        QTest::addColumn<int>("units");
        QTest::newRow("auxiliary units kept") << 1;
        QTest::newRow("no auxiliary units") << 0;
    }
    void generatedLinesAlikeSavedAndAudited()
    {
        QFETCH(int, units);
        StockLine full = line("M1", 4);
        full.area = QStringLiteral("A1");
        full.areaIn = QStringLiteral("A2");
        full.hasAssiUnit = true;
        full.assiUnit = QStringLiteral("U1");
        full.rate1 = 2;
        full.rate2 = 1;
        full.assiQuantity = 8;
        full.planPrice = 3;
        full.planAmount = 12;
        full.expiry = QDate(2027, 6, 30);
        const QVector<StockLine> lines {full, line("M2", 1)};
        // Every column of the generated headers as a text (but the id, the number and the date,
        // which the audit takes from the login; the transfer's number as "T"), by the name of the
        // column: the audit's writer and the save's write the same rows on either engine.
        QVector<QStringList> savedHeads, auditedHeads;
        // The lines of the generated receipt, then the issue, each value as a text.
        const auto generatedLines = [&](int check, StockOutcome& r) {
            TransferContext ctx = context(check, 0, 1);
            ctx.options.AssiUnit = units;
            Transfer t = transfer(lines);
            t.header.remark = QStringLiteral(" 移库\t");
            t.header.project = QStringLiteral("PJ1");
            t.header.person = QStringLiteral("P1");
            t.header.classIn = QStringLiteral("C2");
            r = saveTransfer(*conn_, t, ctx);
            if (r.ok() && check == 1)
                r = auditTransfer(*conn_, t.header.id, ctx);
            const auto [receipt, issue] = generatedOf(*conn_, t.header.id);
            QVector<QStringList>& heads = check ? auditedHeads : savedHeads;
            for (const qint64 doc : {receipt, issue})
                for (const Row& row : conn_->query("SELECT * FROM Gy_InOutMain WHERE InOutMainID = ?", {doc})) {
                    QStringList values;
                    for (int c = 0; c < row.columnCount(); ++c) {
                        const QString name = row.columnName(c).toLower();
                        if (name == QLatin1String("inoutmainid") || name == QLatin1String("billnum")
                            || name == QLatin1String("billdate"))
                            continue;
                        const QString held = row.isNull(c) ? QStringLiteral("NULL") : u'"' + row.string(c) + u'"';
                        values << name + u'=' + (row.string(c) == t.header.billNum ? QStringLiteral("T") : held);
                    }
                    heads << values;
                }
            QVector<QStringList> rows;
            for (const qint64 doc : {receipt, issue})
                for (const Row& row :
                     conn_->query("SELECT InOutSubID, MNumber, MArea, BatchNum, Price, EMoney, IssueMoney, PlanMoney, "
                                  "FactReceiptQuan, FactIssueQuan, InvalidDate, PlanPrice, GradeCode, AssiUnitCode, "
                                  "ConverRate1, ConverRate2, AssiReceiptQuan, AssiIssueQuan FROM Gy_InOutSub "
                                  "WHERE InOutMainID = ? ORDER BY InOutSubID",
                                  {doc})) {
                    QStringList values;
                    for (int c = 0; c < row.columnCount(); ++c) {
                        const bool text = c == 1 || c == 2 || c == 3 || c == 12 || c == 13;
                        values << (row.isNull(c) ? QStringLiteral("NULL")
                                       : c == 10 ? row.date(c).toString(Qt::ISODate)
                                       : text    ? u'"' + row.string(c) + u'"'
                                                 : QString::number(row.toDouble(c)));
                    }
                    rows << values;
                }
            return rows;
        };
        StockOutcome r;
        const QVector<QStringList> saved = generatedLines(0, r);
        QVERIFY2(r.ok(), qPrintable(r.message));
        const QVector<QStringList> audited = generatedLines(1, r);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(audited, saved);
        QCOMPARE(saved.size(), 4);
        QCOMPARE(auditedHeads, savedHeads);
        QCOMPARE(savedHeads.size(), 2);
        QVERIFY2(savedHeads.first().contains(QStringLiteral("remark=\"移库\"")),
                 qPrintable(savedHeads.first().join(u' ')));
        QVERIFY2(savedHeads.first().contains(QStringLiteral("operbillnum=T")),
                 qPrintable(savedHeads.first().join(u' ')));
        // The receipt's first line on the incoming area, the issue's on the outgoing one; the
        // second line's empty area NULL, its batch the empty text.
        QCOMPARE(saved.at(0).at(2), QStringLiteral("\"A2\""));
        QCOMPARE(saved.at(2).at(2), QStringLiteral("\"A1\""));
        QCOMPARE(saved.at(1).at(2), QStringLiteral("NULL"));
        QCOMPARE(saved.at(1).at(3), QStringLiteral("\"\""));
        QCOMPARE(saved.at(0).at(10), QStringLiteral("2027-06-30"));
        QCOMPARE(saved.at(0).at(11), QStringLiteral("3"));
        QCOMPARE(saved.at(0).at(13), units ? QStringLiteral("\"U1\"") : QStringLiteral("NULL"));
        QCOMPARE(saved.at(0).at(16), units ? QStringLiteral("8") : QStringLiteral("NULL"));
        QCOMPARE(saved.at(2).at(17), units ? QStringLiteral("8") : QStringLiteral("NULL"));
        QCOMPARE(saved.at(3).at(13), QStringLiteral("NULL"));
    }

    // A changed transfer's generated document whose next number another document of its kind
    // holds passes over it as a new one does, keeping its id.
    void rewrittenNumberTakenPassedOver()
    {
        Transfer t = transfer({line("M1", 4), line("M2", 1)});
        QVERIFY(saveTransfer(*conn_, t, context(0)).ok());
        const auto docs = generatedOf(*conn_, t.header.id);
        const QString taken = NextBillNumber(*conn_, "1203", false, 2026, 3, "W2");
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, OperType) "
                    "VALUES (-7, '1203', ?, 'W2', '其它')",
                    {taken});
        const auto cleanup = qScopeGuard([this] { conn_->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = -7"); });
        t.lines.removeLast();
        const StockOutcome r = saveTransfer(*conn_, t, context(0));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(generatedOf(*conn_, t.header.id), docs);
        const QString passedTo =
            value("SELECT BillNum FROM Gy_InOutMain WHERE InOutMainID = ?", {docs.first}).toString().trimmed();
        QVERIFY2(passedTo != taken && passedTo.size() == taken.size() && passedTo > taken, qPrintable(passedTo));
        for (const qint64 doc : {docs.first, docs.second})
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {doc}).toInt(), 1);
    }

    // The generated documents move the stock by their own audits in the other issue and other
    // receipt (posting while KF_Check is on); there they are neither changed nor deleted, the
    // receipt waits for the issue and the issue is not taken back while the receipt holds the
    // goods; once one is audited the transfer is neither unaudited, changed nor deleted.
    void generatedDocumentsMoveTheStock_data() { checkColumn(); }
    void generatedDocumentsMoveTheStock()
    {
        QFETCH(int, check);
        const qint64 id = saved({line("M1", 4)}, check);
        QVERIFY(auditTransfer(*conn_, id, context(check)).ok());
        const auto [receipt, issue] = generatedOf(*conn_, id);
        const StockContext sc = storeContext(1);
        for (const auto& [doc, kind] :
             {std::pair {issue, &otherIssuePolicy()}, std::pair {receipt, &otherReceiptPolicy()}}) {
            QCOMPARE(stockChangeRefusal(*conn_, *kind, doc), madeElsewhereText);
            QCOMPARE(deleteStockDocument(*conn_, *kind, doc).message, madeElsewhereText);
        }
        QCOMPARE(auditStockDocument(*conn_, otherReceiptPolicy(), receipt, sc).message,
                 QStringLiteral("调拨出库单尚未审核,调拨入库单不能审核!"));
        QCOMPARE(stock("W2", "M1"), 0.0);

        QVERIFY(auditStockDocument(*conn_, otherIssuePolicy(), issue, sc).ok());
        QCOMPARE(stock("W1", "M1"), 6.0);
        QCOMPARE(unauditTransfer(*conn_, id, context(check)).message, generatedUnauditText);
        QCOMPARE(transferChangeRefusal(*conn_, id), QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
        QVERIFY(auditStockDocument(*conn_, otherReceiptPolicy(), receipt, sc).ok());
        QCOMPARE(stock("W2", "M1"), 4.0);

        // Taking the issue back alone would leave the goods in both warehouses.
        QCOMPARE(unauditStockDocument(*conn_, otherIssuePolicy(), issue, sc).message,
                 QStringLiteral("调拨入库单已审核,调拨出库单不能弃审!"));
        QCOMPARE(stock("W1", "M1") + stock("W2", "M1"), 10.0);
        QCOMPARE(unauditTransfer(*conn_, id, context(check)).message, generatedUnauditText);
        QVERIFY(!checkerOf(id).isEmpty());
        QCOMPARE(generated(true), 2);

        // Taken back in the other order; the transfer may then be unaudited.
        QVERIFY(unauditStockDocument(*conn_, otherReceiptPolicy(), receipt, sc).ok());
        QVERIFY(unauditStockDocument(*conn_, otherIssuePolicy(), issue, sc).ok());
        QCOMPARE(stock("W1", "M1"), 10.0);
        QCOMPARE(stock("W2", "M1"), 0.0);
        QVERIFY(unauditTransfer(*conn_, id, context(check)).ok());
        QCOMPARE(generated(), check ? 0 : 2);
    }

    // A transfer unaudited (or never audited) whose generated document was audited: the change
    // guard, the save of a change and the delete refuse.
    void changeOfAGeneratedAuditedRefused()
    {
        const qint64 id = saved({line("M1", 4)}, 0);
        QVERIFY(auditStockDocument(*conn_, otherIssuePolicy(), generatedOf(*conn_, id).second, storeContext(1)).ok());
        QCOMPARE(transferChangeRefusal(*conn_, id), generatedChangeText);
        QCOMPARE(deleteTransfer(*conn_, id).message, generatedChangeText);
        // A change as the window makes it of the transfer it shows: the stored id and number.
        Transfer t = transfer({line("M1", 4)});
        t.header.id = id;
        t.header.billNum = value("SELECT BillNum FROM KF_MoveMain WHERE MoveMainID = ?", {id}).toString().trimmed();
        QCOMPARE(saveTransfer(*conn_, t, context(0)).message, generatedChangeText);
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveMain").toInt(), 1);
        QCOMPARE(stock("W1", "M1"), 6.0);
        // A posted transfer neither.
        conn_->exec("UPDATE KF_MoveMain SET ChalkitupMan = '会计.李四' WHERE MoveMainID = ?", {id});
        QCOMPARE(transferChangeRefusal(*conn_, id), QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
    }

    // A saved transfer changed: fewer lines, numbered from 1, the number kept; with KF_Check
    // off its generated documents keep their ids, take new numbers and the new lines.
    void changedTransferRewritten_data() { checkColumn(); }
    void changedTransferRewritten()
    {
        QFETCH(int, check);
        Transfer t = transfer({line("M1", 1), line("M2", 2), line("M1", 3)});
        QVERIFY(saveTransfer(*conn_, t, context(check)).ok());
        const QString number = t.header.billNum;
        const auto docs = generatedOf(*conn_, t.header.id);
        const QVariantList numbers {value("SELECT BillNum FROM Gy_InOutMain WHERE InOutMainID = ?", {docs.first}),
                                    value("SELECT BillNum FROM Gy_InOutMain WHERE InOutMainID = ?", {docs.second})};
        t.lines.removeFirst();
        t.header.remark = QStringLiteral("改");
        QVERIFY(saveTransfer(*conn_, t, context(check)).ok());
        // As the window shows it again: the transfer's rows of its line view.
        const RecordSet stored = transferViewRows(*conn_, t.header.id);
        QCOMPARE(stored.count(), 2);
        QCOMPARE(stored.first().string("BillNum").trimmed(), number);
        QCOMPARE(stored.first().string("Remark").trimmed(), QStringLiteral("改"));
        QCOMPARE(stored.first().string("MNumber").trimmed(), QStringLiteral("M2"));
        QCOMPARE(value("SELECT MAX(MoveSubID) FROM KF_MoveSub WHERE MoveMainID = ?", {t.header.id}).toInt(), 2);
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveMain").toInt(), 1);
        QCOMPARE(generatedOf(*conn_, t.header.id), docs);
        QCOMPARE(generated(), check ? 0 : 2);
        if (check)
            return;
        for (int i = 0; i < 2; ++i) {
            const qint64 doc = i == 0 ? docs.first : docs.second;
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {doc}).toInt(), 2);
            QCOMPARE(
                value("SELECT MNumber FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1", {doc}).toString(),
                QStringLiteral("M2"));
            QCOMPARE(value("SELECT Remark FROM Gy_InOutMain WHERE InOutMainID = ?", {doc}).toString(),
                     QStringLiteral("改"));
            QVERIFY(value("SELECT BillNum FROM Gy_InOutMain WHERE InOutMainID = ?", {doc}) != numbers.at(i));
        }
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("whIn");
        QTest::addColumn<QString>("deptIn");
        QTest::addColumn<int>("area");
        QTest::addColumn<QVector<StockLine>>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("refusedLine");
        const QVector<StockLine> one {line("M1", 1)};
        QTest::newRow("same sides") << "W1"
                                    << "D1" << 0 << one << "相同部门、相同仓库的调拨单无效,不允许保存!" << 0;
        StockLine sameArea = line("M1", 1);
        QTest::newRow("same sides and areas")
            << "W1"
            << "D1" << 2 << QVector<StockLine> {sameArea}
            << "(第 1 条单据分录)-相同部门、相同仓库、相同货区的调拨单无效,不允许保存!" << 1;
        QTest::newRow("no line") << "W2"
                                 << "D2" << 0 << QVector<StockLine> {} << "单据分录行数不能为零!" << 0;
        QTest::newRow("more than the stock") << "W2"
                                             << "D2" << 0 << QVector<StockLine> {line("M2", 1), line("M1", 11)}
                                             << "(第 2 条单据分录)-您要出库的数量大于现存量,现存量为:10" << 2;
        StockLine noBatch = line("M3", 1);
        noBatch.batchManaged = true;
        QTest::newRow("batch missing") << "W2"
                                       << "D2" << 0 << QVector<StockLine> {noBatch}
                                       << "(第 1 条单据分录)-此物料是批次管理，批号不能为空!" << 1;
        QTest::newRow("incoming area missing") << "W2"
                                               << "D2" << 1 << one << "(第 1 条单据分录)-请先输入转入货区!" << 1;
    }
    void saveRefusals()
    {
        QFETCH(QString, whIn);
        QFETCH(QString, deptIn);
        QFETCH(int, area);
        QFETCH(QVector<StockLine>, lines);
        QFETCH(QString, message);
        QFETCH(int, refusedLine);
        for (int check : {1, 0}) {
            Transfer t = transfer(lines);
            t.header.whIn = whIn;
            t.header.deptIn = deptIn;
            const StockOutcome r = saveTransfer(*conn_, t, context(check, area));
            QCOMPARE(r.message, message);
            QCOMPARE(r.line, refusedLine);
            QCOMPARE(t.header.id, 0);
            QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveMain").toInt(), 0);
            QCOMPARE(generated(), 0);
        }
    }

    // A warehouse closed for the month after the last closed period refuses the save, told for
    // the side it is on; its costing closed is told in the store's own words.
    void closedWarehouseSides_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("message");
        QTest::newRow("outgoing closed") << "W1"
                                         << "EndDealFlagWh"
                                         << "调出仓库在所选会计期间已经结帐,不能再填制单据!";
        QTest::newRow("incoming closed") << "W2"
                                         << "EndDealFlagWh"
                                         << "调入仓库在所选会计期间已经结帐,不能再填制单据!";
        QTest::newRow("costing closed") << "W2"
                                        << "EndDealFlagChhs"
                                        << "本仓库在所选会计期间核算系统已经期末处理,不能再填制单据!";
    }
    void closedWarehouseSides()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, flag);
        QFETCH(QString, message);
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE Period = 2");   // March follows
        conn_->exec(QStringLiteral("UPDATE Gy_Warehouse SET %1 = 1 WHERE WhCode = ?").arg(flag), {warehouse});
        Transfer t = transfer({line("M1", 1)});
        const StockOutcome r = saveTransfer(*conn_, t, context(1));
        conn_->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0, EndDealFlagChhs = 0");
        QCOMPARE(r.message, message);
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveMain").toInt(), 0);
    }

    // A number no column takes or a text with NUL or too long for its column: refused at the
    // data layer with the box named, nothing stored (neither the transfer nor its documents).
    void hostileValues_data()
    {
        test::hostileRows(account::templateColumnLength("KF_MoveMain", "Remark"), "数量", "备注");
    }
    void hostileValues()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QFETCH(QString, box);
        for (int check : {1, 0}) {
            Transfer t = transfer({line("M1", 1), line("M2", 1)});
            t.lines[1].quantity = number;
            t.header.remark = text;
            const StockOutcome r = saveTransfer(*conn_, t, context(check));
            // A line's number that fits no column is the line's overflow, a text the box's.
            const bool inLine = box == "“数量”";
            QVERIFY(!r.ok());
            QCOMPARE(r.message,
                     inLine ? QStringLiteral("单据中第  2 条分录录入数据超出允许范围!")
                            : valueRefusalText(text.contains(QChar(0)) ? ValueRefusalKind::NulCharacter
                                                                       : ValueRefusalKind::TooLong,
                                               QStringLiteral("备注"), text.size() - 1));
            QCOMPARE(r.line, inLine ? 2 : 0);
            QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveMain").toInt(), 0);
            QCOMPARE(generated(), 0);
        }
    }

    // With KF_Check on, a login date outside an open warehouse period refuses the audit (with it
    // off the audit only records the auditor). Stock taken by another issue since the save is
    // the generated issue's audit to refuse.
    void auditRefusals()
    {
        const qint64 id = saved({line("M1", 6)});
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE KjYear = 2026 AND Period = 3");
        QCOMPARE(auditTransfer(*conn_, id, context(1)).message, QStringLiteral("系统登陆日期应在当前会计期间内!"));
        QCOMPARE(generated(), 0);
        QCOMPARE(checkerOf(id), QString());
        QVERIFY(auditTransfer(*conn_, id, context(0)).ok());
        QVERIFY(unauditTransfer(*conn_, id, context(0)).ok());
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 0");

        const qint64 other = saved({line("M1", 6)});
        for (const qint64 t : {other, id})
            QVERIFY(auditTransfer(*conn_, t, context(1)).ok());
        QVERIFY(
            auditStockDocument(*conn_, otherIssuePolicy(), generatedOf(*conn_, other).second, storeContext(1)).ok());
        const StockOutcome r =
            auditStockDocument(*conn_, otherIssuePolicy(), generatedOf(*conn_, id).second, storeContext(1));
        QCOMPARE(r.message, QStringLiteral("您要出库的数量大于现存量,现存量为:4"));
        QCOMPARE(stock("W1", "M1"), 4.0);
    }

    // The audit checks both generated documents before it draws a number or an id: the counters
    // every stock document draws from are locked only for the writes. A refusal of the second
    // document's check (its warehouse frozen) draws nothing and writes nothing.
    void generatedCheckedBeforeCountersDrawn()
    {
        const qint64 id = saved({line("M1", 6), line("M2", 2)});
        const QString counters = QStringLiteral("SELECT COALESCE(SUM(NowNumber), 0) FROM Gy_Maxnum");
        const QString ids = QStringLiteral("SELECT COALESCE(SUM(IDNow), 0) FROM Gy_BillNumber");
        const QVariant countersBefore = value(counters), idsBefore = value(ids);
        QStringList sent;
        const auto observe = [&] {
            sent.clear();
            conn_->setStatementObserver([&](const QString& sql, const QVariantList&) { sent << sql; });
        };
        const auto firstOf = [&](const char* part) {
            const auto at = std::find_if(sent.begin(), sent.end(),
                                         [&](const QString& s) { return s.contains(QLatin1String(part)); });
            return int(at - sent.begin());
        };

        conn_->exec("UPDATE Gy_Warehouse SET FreezeFlag = 1 WHERE WhCode = 'W1'");
        observe();
        const StockOutcome refused = auditTransfer(*conn_, id, context(1));
        conn_->setStatementObserver({});
        conn_->exec("UPDATE Gy_Warehouse SET FreezeFlag = 0");
        QCOMPARE(refused.message, frozenWarehouseText);
        QCOMPARE(firstOf("Gy_Maxnum"), int(sent.size()));
        QCOMPARE(firstOf("IDNow"), int(sent.size()));
        QCOMPARE(firstOf("xt_audit_transfer"), int(sent.size()));
        QCOMPARE(generated(), 0);
        QCOMPARE(value(counters), countersBefore);
        QCOMPARE(value(ids), idsBefore);
        QCOMPARE(checkerOf(id), QString());

        observe();
        QVERIFY(auditTransfer(*conn_, id, context(1)).ok());
        conn_->setStatementObserver({});
        // Both sides' warehouses are read in one statement, before any counter: the first draw is
        // the first statement naming a counter, the ids' first.
        QCOMPARE(sent.filter(QStringLiteral("FreezeFlag")).size(), 1);
        const int lastCheck = int(sent.lastIndexOf(QRegularExpression(QStringLiteral("FreezeFlag"))));
        const int draw = std::min({firstOf("IDNow"), firstOf("Gy_Maxnum"), firstOf("xt_audit_transfer")});
        QVERIFY2(lastCheck < draw && draw < int(sent.size()), qPrintable(sent.join(QLatin1Char('\n'))));
        QCOMPARE(generated(), 2);
    }

    // A generated document whose next number another document of its kind holds passes over it
    // to the following one; the other side keeps its own, and both get the ids in order.
    void generatedNumberTakenPassedOver_data()
    {
        QTest::addColumn<int>("check");
        QTest::addColumn<bool>("receiptTaken");
        QTest::newRow("audit, receipt's taken") << 1 << true;
        QTest::newRow("audit, issue's taken") << 1 << false;
        QTest::newRow("save, receipt's taken") << 0 << true;
    }
    void generatedNumberTakenPassedOver()
    {
        QFETCH(int, check);
        QFETCH(bool, receiptTaken);
        const qint64 id = check ? saved({line("M1", 4), line("M2", 1)}) : 0;
        const QString code = receiptTaken ? QStringLiteral("1203") : QStringLiteral("1206");
        const QString wh = receiptTaken ? QStringLiteral("W2") : QStringLiteral("W1");
        const QString taken = NextBillNumber(*conn_, code, false, 2026, 3, wh);
        const QString other =
            NextBillNumber(*conn_, receiptTaken ? "1206" : "1203", false, 2026, 3, receiptTaken ? "W1" : "W2");
        const qint64 firstId = value("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '1203'").toLongLong();
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, OperType) "
                    "VALUES (-7, ?, ?, ?, '其它')",
                    {code, taken, wh});
        const auto cleanup = qScopeGuard([this] { conn_->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = -7"); });
        qint64 moved = id;
        if (check) {
            const StockOutcome r = auditTransfer(*conn_, id, context(1));
            QVERIFY2(r.ok(), qPrintable(r.message));
        } else {
            Transfer t = transfer({line("M1", 4), line("M2", 1)});
            QVERIFY(saveTransfer(*conn_, t, context(0)).ok());
            moved = t.header.id;
        }
        const auto [receipt, issue] = generatedOf(*conn_, moved);
        QCOMPARE(std::pair(receipt, issue), std::pair(firstId, firstId + 1));
        const QString numberOf = QStringLiteral("SELECT BillNum FROM Gy_InOutMain WHERE InOutMainID = ?");
        const QString passedTo = value(numberOf, {receiptTaken ? receipt : issue}).toString().trimmed();
        QVERIFY2(passedTo != taken && passedTo.size() == taken.size() && passedTo > taken, qPrintable(passedTo));
        QCOMPARE(value(numberOf, {receiptTaken ? issue : receipt}).toString().trimmed(), other);
        for (const qint64 doc : {receipt, issue})
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {doc}).toInt(), 2);
    }

    // A generated document's bill code without a numbering rule, or a number longer than its
    // rule allows, fails the audit (KF_Check on) as it fails the save (off), with the save's
    // failure: nothing is written, no counter or id moves and the transfer stays unaudited.
    void generatedNumberingRefused_data()
    {
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("undo");
        const QString ruleGone = QStringLiteral("UPDATE Gy_BillNumber SET BillCode = 'X%1' WHERE BillCode = '%1'");
        const QString ruleBack = QStringLiteral("UPDATE Gy_BillNumber SET BillCode = '%1' WHERE BillCode = 'X%1'");
        const QString tooShort =
            QStringLiteral("UPDATE Gy_BillNumber SET CodeLen = CodeLen - 40 WHERE BillCode = '%1'");
        const QString lengthBack =
            QStringLiteral("UPDATE Gy_BillNumber SET CodeLen = CodeLen + 40 WHERE BillCode = '%1'");
        for (const int check : {1, 0}) {
            const char* by = check ? "audit" : "save";
            for (const char* code : {"1203", "1206"}) {
                QTest::addRow("%s, no rule of %s", by, code)
                    << check << ruleGone.arg(QLatin1String(code)) << ruleBack.arg(QLatin1String(code));
                QTest::addRow("%s, number of %s too long", by, code)
                    << check << tooShort.arg(QLatin1String(code)) << lengthBack.arg(QLatin1String(code));
            }
        }
    }
    void generatedNumberingRefused()
    {
        QFETCH(int, check);
        QFETCH(QString, setup);
        QFETCH(QString, undo);
        const qint64 id = check ? saved({line("M1", 4)}) : 0;
        QVERIFY(!check || id != 0);
        const QString counters = QStringLiteral("SELECT COALESCE(SUM(NowNumber), 0) FROM Gy_Maxnum");
        const QString ids = QStringLiteral("SELECT COALESCE(SUM(IDNow), 0) FROM Gy_BillNumber");
        conn_->exec(setup);
        const auto reset = qScopeGuard([&] { conn_->exec(undo); });
        const QVariant countersBefore = value(counters), idsBefore = value(ids);
        const int transfers = value("SELECT COUNT(*) FROM KF_MoveMain").toInt();
        StockOutcome r;
        if (check) {
            r = auditTransfer(*conn_, id, context(1));
        } else {
            Transfer t = transfer({line("M1", 4)});
            r = saveTransfer(*conn_, t, context(0));
        }
        QCOMPARE(r.message, saveFailedText);
        QCOMPARE(generated(), 0);
        QCOMPARE(value(counters), countersBefore);
        QCOMPARE(value(ids), idsBefore);
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveMain").toInt(), transfers);
        if (check)
            QCOMPARE(checkerOf(id), QString());
    }

    // The audit checks each side's document as its own save would: the receipt's (incoming)
    // first, then the issue's; refused, nothing is written and the transfer stays unaudited.
    void auditRefusedBySide_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("incoming frozen") << "UPDATE Gy_Warehouse SET FreezeFlag = 1 WHERE WhCode = 'W2'"
                                         << frozenWarehouseText;
        QTest::newRow("incoming closed") << "UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = 'W2'"
                                         << warehouseClosedText;
        QTest::newRow("outgoing costing closed")
            << "UPDATE Gy_Warehouse SET EndDealFlagChhs = 1 WHERE WhCode = 'W1'" << warehouseCostingClosedText;
        QTest::newRow("incoming closed, outgoing frozen")
            << "UPDATE Gy_Warehouse SET EndDealFlagWh = CASE WHEN WhCode = 'W2' THEN 1 ELSE 0 END, FreezeFlag = "
               "CASE WHEN WhCode = 'W1' THEN 1 ELSE 0 END"
            << warehouseClosedText;
        QTest::newRow("login's period closed")
            << "UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE Period = 3" << QStringLiteral("系统登陆日期应在当前会计期间内!");
    }
    void auditRefusedBySide()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        const qint64 id = saved({line("M1", 2), line("M2", 1)});
        QVERIFY(id != 0);
        const auto reset = qScopeGuard(
            [this] { conn_->exec("UPDATE Gy_Warehouse SET FreezeFlag = 0, EndDealFlagWh = 0, EndDealFlagChhs = 0"); });
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE Period = 2");   // March follows
        conn_->exec(setup);
        QCOMPARE(auditTransfer(*conn_, id, context(1)).message, message);
        QCOMPARE(generated(), 0);
        QCOMPARE(checkerOf(id), QString());
    }

    // What the checks read of a date and a warehouse in one statement answers them as their own
    // reads do, the period open in the login's year as the calendar says.
    void dateReadAsTheChecksRead_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("setup");
        const QString none = QStringLiteral("SELECT 1");
        QTest::newRow("open") << loginDate << "W1" << none;
        QTest::newRow("month after the closed one, closed")
            << loginDate << "W2"
            << "UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = 'W2'";
        QTest::newRow("costing closed") << loginDate << "W2"
                                        << "UPDATE Gy_Warehouse SET EndDealFlagChhs = 1 WHERE WhCode = 'W2'";
        QTest::newRow("frozen") << loginDate << "W1"
                                << "UPDATE Gy_Warehouse SET FreezeFlag = 1 WHERE WhCode = 'W1'";
        QTest::newRow("closed period") << QDate(2026, 2, 3) << "W1" << none;
        QTest::newRow("no calendar") << QDate(2027, 1, 5) << "W1" << none;
        QTest::newRow("no such warehouse") << loginDate << "W9" << none;
        QTest::newRow("not a date") << QDate() << "W1" << none;
        QTest::newRow("period open, not in the login's year") << loginDate << "W1"
                                                              << "UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE Period = 3";
    }
    void dateReadAsTheChecksRead()
    {
        QFETCH(QDate, date);
        QFETCH(QString, warehouse);
        QFETCH(QString, setup);
        const auto reset = qScopeGuard(
            [this] { conn_->exec("UPDATE Gy_Warehouse SET FreezeFlag = 0, EndDealFlagWh = 0, EndDealFlagChhs = 0"); });
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE Period = 2");
        conn_->exec(setup);
        const DocumentDateRead read = readDocumentDate(*conn_, date, warehouse, 2026);
        int year = 0, period = 0, readYear = 0, readPeriod = 0;
        QCOMPARE(documentPeriodRefusal(date, read, readYear, readPeriod),
                 documentPeriodRefusal(*conn_, date, year, period));
        QCOMPARE(std::pair(readYear, readPeriod), std::pair(year, period));
        for (const WarehouseClosing closing : {WarehouseClosing::StockAndCosting, WarehouseClosing::StockOnly})
            QCOMPARE(warehouseClosure(read, date, closing), warehouseClosure(*conn_, warehouse, date, closing));
        QCOMPARE(frozenWarehouseRefusal(read), frozenWarehouseRefusal(*conn_, warehouse));
        const QVariant open =
            value("SELECT MIN(Period) FROM Gy_kjrlb WHERE KjYear = ? AND qsrq <= ? AND zzrq >= ? AND Period IN "
                  "(SELECT Period FROM Gy_kjrlb WHERE COALESCE(kfjzbz, 0) = 0 AND KjYear = ?)",
                  {date.year(), date, date, 2026});
        QCOMPARE(read.openInYear, !open.isNull());
    }

    // Two workstations audit one transfer at once: its documents are written once, unaudited.
    void oneTransferAuditedTwice()
    {
        const qint64 id = saved({line("M1", 4), line("M3", 2, "B3")});
        QList<QByteArray> outputs;
        QVERIFY(test::runWorkers({{"--audit", db_, QString::number(id)}, {"--audit", db_, QString::number(id)}}, 120000,
                                 outputs));
        QList<int> outcomes {outputs.at(0).trimmed().toInt(), outputs.at(1).trimmed().toInt()};
        std::sort(outcomes.begin(), outcomes.end());
        QCOMPARE(outcomes, (QList<int> {int(StockOutcome::Done), int(StockOutcome::Already)}));
        QCOMPARE(generated(), 2);
        QCOMPARE(generated(true), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
                       "WHERE h.OperType IN ('调拨出库', '调拨入库')")
                     .toInt(),
                 4);
        QCOMPARE(stock("W1", "M1"), 10.0);
    }

    // With the option KF_Check off the save wrote the generated documents, and they stay: the
    // audit's and the unaudit's procedures, called by hand, refuse and change nothing (else the
    // audit would write a second pair and the unaudit delete the save's).
    void proceduresRefusedWithTheOptionOff()
    {
        const qint64 id = saved({line("M1", 1)}, 0);
        QVERIFY(id != 0);
        const auto generated = generatedOf(*conn_, id);
        QVERIFY(generated.first != 0 && generated.second != 0);
        const QString option =
            QStringLiteral("FROM Gy_AccInformation WHERE SystemCode = 'kf' AND TRIM(ItemCode) = 'KF_Check'");
        const RecordSet kept = conn_->query(QStringLiteral("SELECT * ") + option);
        QCOMPARE(kept.count(), 1);
        conn_->exec(QStringLiteral("DELETE ") + option);
        const auto refusalOf = [&](const char* file, ProcedureArguments arguments) {
            try {
                Transaction tx(*conn_);
                runProcedure(*conn_, server::procedureText(QLatin1String(file)), std::move(arguments));
                tx.commit();
            } catch (const ProcedureRefusal& r) {
                return r.refusal();
            }
            return QString();
        };
        const QString audited = refusalOf("stock_transfer_audit",
                                          {{"id", id},
                                           {"auditor", QStringLiteral("张三")},
                                           {"logindate", QDate(2026, 3, 10)},
                                           {"accyear", 2026},
                                           {"accperiod", 3},
                                           {"assiunits", 0},
                                           {"generates", 1},
                                           {"receipt", 0},
                                           {"issue", 0},
                                           {"rnum", QVariant()},
                                           {"inum", QVariant()}});
        QVERIFY(auditTransfer(*conn_, id, context(0)).ok());
        const QString unaudited = refusalOf("stock_transfer_unaudit", {{"id", id}, {"generates", 1}});
        const Row& row = kept.first();
        QStringList columns, marks;
        QVariantList values;
        for (int c = 0; c < row.columnCount(); ++c) {
            columns << row.columnName(c);
            marks << QStringLiteral("?");
            values << row.value(c);
        }
        conn_->exec(QStringLiteral("INSERT INTO Gy_AccInformation (%1) VALUES (%2)")
                        .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                    values);
        QCOMPARE(audited, QStringLiteral("checkoff"));
        QCOMPARE(unaudited, QStringLiteral("checkoff"));
        QVERIFY(!checkerOf(id).isEmpty());
        QCOMPARE(generatedOf(*conn_, id), generated);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), 2 + 1);   // the pair and the stock's receipt
    }

    // The ids the audit's function takes from its caller are ids the numbering handed out: on the
    // server, one ahead of its rule's counter (which a later save would meet), 0 or one id for
    // both documents is refused and nothing is written.
    void idsNotDrawnRefusedByTheFunction_data()
    {
        QTest::addColumn<qint64>("receiptAhead");   // the ids against the rules' next ones
        QTest::addColumn<qint64>("issueAhead");
        QTest::addColumn<bool>("zero");
        QTest::newRow("receipt's id ahead") << qint64(0) << qint64(-2) << false;
        QTest::newRow("issue's id ahead") << qint64(-2) << qint64(5) << false;
        QTest::newRow("one id for both") << qint64(-1) << qint64(-1) << false;
        QTest::newRow("no ids") << qint64(0) << qint64(0) << true;
    }
    void idsNotDrawnRefusedByTheFunction()
    {
        if (!inst_->isPostgres())
            QSKIP("a check of the server's function");
        QFETCH(qint64, receiptAhead);
        QFETCH(qint64, issueAhead);
        QFETCH(bool, zero);
        const qint64 id = saved({line("M1", 1)});
        QVERIFY(id != 0);
        const QString next = QStringLiteral("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = ?");
        const qint64 receipt = zero ? 0 : value(next, {"1203"}).toLongLong() + receiptAhead;
        const qint64 issue = zero ? 0 : value(next, {"1206"}).toLongLong() + issueAhead;
        QString refusal;
        try {
            Transaction tx(*conn_);
            runProcedure(*conn_, server::procedureText(QStringLiteral("stock_transfer_audit")),
                         {{"id", id},
                          {"auditor", QStringLiteral("张三")},
                          {"logindate", loginDate},
                          {"accyear", 2026},
                          {"accperiod", 3},
                          {"assiunits", 0},
                          {"generates", 1},
                          {"receipt", receipt},
                          {"issue", issue},
                          {"rnum", QStringLiteral("R1")},
                          {"inum", QStringLiteral("I1")}});
            tx.commit();
        } catch (const ProcedureRefusal& r) {
            refusal = r.refusal();
        }
        QCOMPARE(refusal, QStringLiteral("ids"));
        QCOMPARE(generated(), 0);
        QCOMPARE(checkerOf(id), QString());
    }

    // Two workstations audit two transfers at once, the first draws of both counters' scopes:
    // each transfer's receipt and issue take ids and numbers of their own (the ids the next four,
    // the numbers of each kind two that follow each other), and each scope's counter row is made
    // once.
    void twoTransfersAuditedAtOnce()
    {
        const qint64 first = saved({line("M1", 1)}), second = saved({line("M2", 1)});
        conn_->exec("DELETE FROM Gy_Maxnum WHERE BillCode IN ('1203', '1206')");
        const qint64 firstId = value("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '1203'").toLongLong();
        QList<QByteArray> outputs;
        QVERIFY(test::runWorkers({{"--audit", db_, QString::number(first)}, {"--audit", db_, QString::number(second)}},
                                 120000, outputs));
        for (const QByteArray& o : outputs)
            QCOMPARE(o.trimmed().toInt(), int(StockOutcome::Done));
        QList<qint64> ids;
        QStringList receipts, issues;
        for (const qint64 t : {first, second}) {
            const auto [receipt, issue] = generatedOf(*conn_, t);
            ids << receipt << issue;
            const QString numberOf = QStringLiteral("SELECT TRIM(BillNum) FROM Gy_InOutMain WHERE InOutMainID = ?");
            receipts << value(numberOf, {receipt}).toString();
            issues << value(numberOf, {issue}).toString();
        }
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, (QList<qint64> {firstId, firstId + 1, firstId + 2, firstId + 3}));
        for (QStringList* numbers : {&receipts, &issues}) {
            numbers->sort();
            QVERIFY2(!numbers->first().isEmpty() && numbers->last() > numbers->first()
                         && numbers->last().size() == numbers->first().size(),
                     qPrintable(numbers->join(QLatin1Char(' '))));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_Maxnum WHERE BillCode = '1203'").toInt(), 1);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_Maxnum WHERE BillCode = '1206'").toInt(), 1);
        QCOMPARE(NextBillNumber(*conn_, "1203", false, 2026, 3, "W2") > receipts.last(), true);
    }

    // A transfer's receipt audited while its issue is unaudited, each way round, the second
    // started while the first is held inside its transaction and let go once the second waits
    // for it: the second decides on what the first committed, and no deadlock comes of it.
    void receiptAndIssueOfOneTransferForced_data()
    {
        QTest::addColumn<bool>("receiptFirst");
        QTest::addColumn<QString>("second");   // what the second prints
        QTest::newRow("receipt audited first") << true << QStringLiteral("调拨入库单已审核,调拨出库单不能弃审!");
        QTest::newRow("issue unaudited first") << false << QStringLiteral("调拨出库单尚未审核,调拨入库单不能审核!");
    }
    void receiptAndIssueOfOneTransferForced()
    {
        QFETCH(bool, receiptFirst);
        const qint64 id = saved({line("M1", 4)}, 1);
        QVERIFY(auditTransfer(*conn_, id, context(1)).ok());
        const auto [receipt, issue] = generatedOf(*conn_, id);
        QVERIFY(receipt && issue);
        QVERIFY(auditStockDocument(*conn_, otherIssuePolicy(), issue, storeContext(1)).ok());
        const int deadlocksBefore = test::serverDeadlocks(*conn_);
        Connection other = openSuite(db_);
        {
            Transaction held(other);
            const StockOutcome first = receiptFirst
                ? auditStockDocument(other, otherReceiptPolicy(), receipt, storeContext(1))
                : unauditStockDocument(other, otherIssuePolicy(), issue, storeContext(1));
            QVERIFY2(first.ok(), qPrintable(first.message));
            QProcess worker;
            worker.start(QCoreApplication::applicationFilePath(),
                         {"--document", db_, receiptFirst ? "unaudit-issue" : "audit-receipt",
                          QString::number(receiptFirst ? issue : receipt)});
            QVERIFY(worker.waitForStarted());
            QVERIFY(test::waitUntilWaitingOrDone(*conn_, worker));
            held.commit();
            QVERIFY(test::waitUntilEnded(worker));
            QTEST(QString::fromUtf8(worker.readAllStandardOutput()).trimmed(), "second");
        }
        QCOMPARE(test::serverDeadlocks(*conn_), deadlocksBefore);
        const auto audited = [&](qint64 doc) {
            return !value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {doc})
                        .toString()
                        .trimmed()
                        .isEmpty();
        };
        QCOMPARE(audited(receipt), receiptFirst);
        QCOMPARE(audited(issue), receiptFirst);
    }

    // Eight workstations audit and unaudit transfers and their generated documents at random:
    // each warehouse's stock ends equal to the posted documents, never below zero nor above
    // what was there, the receipt posted only with its issue, and no operation fails.
    void severalProcessesRace_data() { checkColumn(); }
    void severalProcessesRace()
    {
        QFETCH(int, check);
        const int transfers = 6, processes = 8, rounds = test::raceRounds(40);
        QStringList ids;
        for (int i = 0; i < transfers; ++i) {
            const qint64 id = saved({line("M1", 3), line("M3", 2, "B3"), line("M2", 1 + i)}, check);
            QVERIFY(id != 0);
            ids << QString::number(id);
        }
        QList<QStringList> workers;
        for (int i = 0; i < processes; ++i)
            workers << QStringList {"--race",
                                    db_,
                                    QString::number(check),
                                    QString::number(77 * check + i),
                                    QString::number(rounds),
                                    ids.join(QLatin1Char(','))};
        QList<QByteArray> outputs;
        const int deadlocksBefore = test::serverDeadlocks(*conn_);
        if (!test::runWorkers(workers, 600000, outputs))
            return;
        // A transfer's documents are locked after the transfer by every audit and unaudit, its
        // own or theirs: none waits for another in a circle.
        QCOMPARE(test::serverDeadlocks(*conn_), deadlocksBefore);
        const QVector<int> counts = test::summedCounts(outputs, 3);   // done, refused, failed
        QVERIFY(!counts.isEmpty());
        QVERIFY(counts.at(0) > 0);
        QCOMPARE(counts.at(2), 0);
        for (const char* m : {"M1", "M2", "M3"}) {
            const QString material = QString::fromLatin1(m);
            // What the audited generated documents posted (only while KF_Check is on).
            const auto posted = [&](const char* operType, const char* column) {
                return value(
                           QStringLiteral("SELECT COALESCE(SUM(s.%1), 0) FROM Gy_InOutSub s JOIN Gy_InOutMain h "
                                          "ON h.InOutMainID = s.InOutMainID WHERE h.OperType = ? AND h.KFChecker <> '' "
                                          "AND s.MNumber = ?")
                               .arg(QLatin1String(column)),
                           {QString::fromUtf8(operType), material})
                           .toDouble()
                    * check;
            };
            const double out = posted("调拨出库", "FactIssueQuan"), in = posted("调拨入库", "FactReceiptQuan");
            QCOMPARE(stock("W1", material), 10.0 - out);
            QCOMPARE(stock("W2", material), in);
            QVERIFY(stock("W1", material) >= 0);
            QVERIFY(in <= out);
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuan WHERE EndQuan < 0").toInt(), 0);
        // With KF_Check on an unaudited transfer has no generated document (an audited one keeps
        // the transfer audited); with it off it keeps both; a receipt audited has its issue audited.
        if (check)
            QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveMain t JOIN Gy_InOutMain h "
                           "ON h.InOutMainID IN (t.InMainId, t.OutMainId) WHERE t.Checker = ''")
                         .toInt(),
                     0);
        QCOMPARE(
            value("SELECT COUNT(*) FROM KF_MoveMain t JOIN Gy_InOutMain r ON r.InOutMainID = t.InMainId "
                  "JOIN Gy_InOutMain i ON i.InOutMainID = t.OutMainId WHERE r.KFChecker <> '' AND i.KFChecker = ''")
                .toInt(),
            0);
        const int unaudited = value("SELECT COUNT(*) FROM KF_MoveMain WHERE Checker = ''").toInt();
        const int audited = transfers - unaudited;
        QCOMPARE(generated(), check ? 2 * audited : 2 * transfers);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub s WHERE NOT EXISTS "
                       "(SELECT 1 FROM Gy_InOutMain h WHERE h.InOutMainID = s.InOutMainID)")
                     .toInt(),
                 0);
    }

    // A workstation killed inside a transfer's audit leaves no generated document and the
    // transfer unaudited; one killed inside its unaudit leaves it audited with both documents.
    void killedInTheMiddle_data()
    {
        QTest::addColumn<bool>("unaudit");
        QTest::newRow("in the audit") << false;
        QTest::newRow("in the unaudit") << true;
    }
    void killedInTheMiddle()
    {
        QFETCH(bool, unaudit);
        const qint64 id = saved({line("M1", 4), line("M3", 1, "B3")});
        const QString action = unaudit ? QStringLiteral("unaudit") : QStringLiteral("audit");
        if (unaudit)
            QVERIFY(auditTransfer(*conn_, id, context(1)).ok());
        const auto before = generatedOf(*conn_, id);
        QVERIFY(test::killWhenHolding({"--hold", db_, QString::number(id), action}));
        QCOMPARE(generated(), unaudit ? 2 : 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub").toInt(), unaudit ? 3 + 4 : 3);
        QCOMPARE(checkerOf(id).isEmpty(), !unaudit);
        QCOMPARE(generatedOf(*conn_, id), before);
        QCOMPARE(stock("W1", "M1"), 10.0);
        QVERIFY((unaudit ? unauditTransfer : auditTransfer)(*conn_, id, context(1)).ok());
        QCOMPARE(generated(), unaudit ? 0 : 2);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--audit", auditor))
        return *code;
    if (const auto code = test::runAsWorker(app, "--race", racer))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold", holder))
        return *code;
    if (const auto code = test::runAsWorker(app, "--document", documentActor))
        return *code;
    TstStockTransfer tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_stock_transfer.moc"
