// A purchase receipt filled from a notice of 500 lines: the fill (receiptFromNotice: the
// notice's header with the names of its codes, the next number, and the notice's lines with what
// they have not received yet, in the stock unit) and the save's write-back into the notice (the
// notice header and lines locked, each line's quantity spread over the lines of its material up
// to what they lack, the changed lines written), beside bare statements reading and writing the
// same rows: the fill's statements sent plainly and read into the same document; and the
// write-back's statements as the suite sent them, recorded once with their bound values and the
// transaction's begin and commit on a connection of their own after a first write-back there
// (the notice's saved quantities put back after each), replayed through plain prepared queries
// kept on the connection, every row read (bench/common/replay.h): the header's and the lines'
// locks with the suite's texts, and the changed lines' updates of up to 300 rows. Each figure is
// the best of its span of rounds on three connections: the fill over each one's first five runs
// and over the fifteen after, the write-back over the first five.
// On SQLite and, when the environment names the test server (QORV_TEST_ENGINE=postgresql with
// QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on PostgreSQL. The account set is restored from the
// template of the program folder (QORV_PROGRAM_DIR, else ../bin beside this program).
#include "bench/common/account_set.h"
#include "bench/common/replay.h"
#include "common/documents/doclink/source_link.h"
#include "common/documents/stock/purchase_receipt.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"
#include "platform/compat/format.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

using namespace qorv;

namespace {

constexpr int lines = 500;
constexpr qint64 notice = 1;
const QDate billDate(2026, 5, 20);

QString material(int i) { return QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')); }

void setUp(Connection& c)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', 'W1')");
    c.exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', 'S1')");
    c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, Checker) "
           "VALUES (?, '1104', 'SL1', 'W1', 'S1', '主管')",
           {notice});
    for (int i = 0; i < lines; ++i) {
        c.exec("INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2, ispurchase) VALUES (?, 'x', 2, 1, 1)",
               {material(i)});
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, Price) "
               "VALUES (?, ?, ?, 10, 2.5)",
               {notice, i + 1, material(i)});
    }
    tx.commit();
}

void mustExec(QSqlQuery& q)
{
    if (!q.exec())
        throw DbError(DbError::Other, q.lastError().text(), q.lastError().nativeErrorCode());
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The suite's fill; the lines it made.
double suiteFill(Connection& c, const StockContext& ctx, StockDocument& doc)
{
    QElapsedTimer t;
    t.start();
    doc = receiptFromNotice(c, notice, false, ctx, billDate);
    return ms(t);
}

// The fill's statements written plainly: the notice's header with the names of its codes, the
// number's rule and its counter, and the view's lines with what each has not received yet. Each
// is prepared once and kept, as the suite keeps its statements, so both are planned alike: for
// their values on the first five runs, after that by PostgreSQL's plan for any values.
struct BareFill
{
    QSqlQuery header, rule, counter, lines;

    explicit BareFill(Connection& c)
        : header(c.qtDatabase()), rule(c.qtDatabase()), counter(c.qtDatabase()), lines(c.qtDatabase())
    {
        for (QSqlQuery* q : {&header, &rule, &counter, &lines}) {
            q->setForwardOnly(true);
            q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        }
        header.prepare(receiptNoticeHeaderSql());
        rule.prepare(
            QStringLiteral("SELECT BillCodeMode, Profix, Glida, CodeLen FROM Gy_BillNumber WHERE BillCode = ?"));
        counter.prepare(QStringLiteral("SELECT COUNT(*), MAX(NowNumber) FROM Gy_Maxnum WHERE BillCode = ?"));
        lines.prepare(QStringLiteral(
            "SELECT v.MNumber, v.MName, v.Model, v.PrimaryUnitName, v.Ispcgl, v.Isbzqgl, v.IsAssiUnit, "
            "v.AssiUnitCode, v.AssiUnitName, v.GradeCode, v.GradeName, v.PercentConversion1, v.PercentConversion2, "
            "v.Price, v.OutGasQuan, v.purinvcon1, v.purinvcon2, v.planprice, v.InvaildDate, v.assiquan, "
            "(CASE WHEN Ponderation <> 0 THEN COALESCE(HshNetW, 0) ELSE COALESCE(RegularQuan, 0) END) "
            "- (1 * COALESCE(FactReceiptQuan, 0)) AS LinkOpen FROM kf_V_PurRecipt v "
            "WHERE v.PurReciptMainID = ? ORDER BY v.PurReciptSubID"));
    }
};

QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }

// The same rows read plainly into the same document: its header, its number (the rule of bill
// code 1201 numbers by a serial alone) and its lines.
double bareFill(BareFill& b, const StockContext& ctx, StockDocument& out)
{
    QElapsedTimer t;
    t.start();
    out = StockDocument();
    StockHeader& h = out.header;
    h.date = billDate;
    b.header.addBindValue(notice);
    mustExec(b.header);
    if (!b.header.next())
        return ms(t);
    h.warehouse = b.header.value(1).toString().trimmed();
    h.dept = b.header.value(5).toString().trimmed();
    h.person = b.header.value(7).toString().trimmed();
    h.project = b.header.value(14).toString().trimmed().isEmpty() ? QString() : b.header.value(13).toString().trimmed();
    h.extra = {{QStringLiteral("ReceiptNum"), textOrNull(b.header.value(0).toString())},
               {QStringLiteral("ReceiptID"), QVariant(QString::number(notice))},
               {QStringLiteral("SupplierCode"), b.header.value(3).toString().trimmed()},
               {QStringLiteral("TransferWayCode"), textOrNull(b.header.value(9).toString())},
               {QStringLiteral("TranCompanyCode"), textOrNull(b.header.value(11).toString())},
               {QStringLiteral("OldBillNum"), QVariant()}};
    const char* names[] = {"WhName",          "SupplierName",    "DeptName", "PersonName",
                           "TransferWayName", "TranCompanyName", "PrjName"};
    for (int k = 0; k < 7; ++k)
        h.names.insert(QString::fromLatin1(names[k]), b.header.value(2 + 2 * k).toString().trimmed());
    h.areasKept = b.header.value(15).toBool();
    const QString priceMode = b.header.value(16).toString().trimmed();
    b.header.finish();
    b.rule.addBindValue(QStringLiteral("1201"));
    mustExec(b.rule);
    if (b.rule.next() && b.rule.value(0).toInt() == 0 && b.rule.value(2).toInt() == 0) {
        const QString prefix = b.rule.value(1).toString().trimmed();
        const int length = b.rule.value(3).toInt();
        b.counter.addBindValue(QStringLiteral("1201"));
        mustExec(b.counter);
        const qint64 serial =
            b.counter.next() && b.counter.value(0).toLongLong() > 0 ? b.counter.value(1).toLongLong() : 1;
        const QString digits = QString::number(serial);
        h.billNum = prefix + QString(std::max<qsizetype>(0, length - digits.size()), QLatin1Char('0')) + digits;
        b.counter.finish();
    }
    b.rule.finish();
    b.lines.addBindValue(notice);
    mustExec(b.lines);
    while (b.lines.next()) {
        const QSqlQuery& q = b.lines;
        const double left = q.value(20).toDouble();
        if (left <= 1e-9)
            continue;
        StockLine l;
        l.material = q.value(0).toString().trimmed();
        l.materialName = q.value(1).toString().trimmed();
        l.model = q.value(2).toString().trimmed();
        l.unitName = q.value(3).toString().trimmed();
        l.batchManaged = q.value(4).toBool();
        l.shelfLife = q.value(5).toBool();
        l.hasAssiUnit = q.value(6).toBool();
        l.assiUnitName = q.value(8).toString().trimmed();
        l.assiUnit = l.assiUnitName.isEmpty() ? QString() : q.value(7).toString().trimmed();
        l.grade = q.value(9).toString().trimmed();
        l.gradeName = q.value(10).toString().trimmed();
        l.rate1 = q.value(11).toDouble();
        l.rate2 = q.value(12).toDouble();
        l.price = q.value(13).toDouble();
        l.outGas = q.value(14).toDouble();
        const double c2 = q.value(16).toDouble();
        l.quantity = l.quantityDue =
            roundByFormat(c2 == 0 ? 0 : left * q.value(15).toDouble() / c2, ctx.quantityDecimals);
        l.amount = l.quantity * l.price;
        if (l.rate1 != 0)
            l.assiQuantity = roundByFormat(l.rate2 * left / l.rate1, ctx.quantityDecimals + 1);
        if (l.shelfLife && ctx.options.KF_Quan == 1 && !q.value(18).isNull())
            l.expiry = q.value(18).toDate();
        h.priceMode = priceMode;
        if (priceMode == QStringLiteral("计划价法") && q.value(17).toDouble() != 0) {
            l.planPrice = q.value(17).toDouble();
            l.planAmount = roundByFormat(l.quantity * l.planPrice, ctx.amountDecimals);
        }
        out.lines.append(std::move(l));
    }
    b.lines.finish();
    return ms(t);
}

// The two fills made the same document.
bool sameFill(const StockDocument& a, const StockDocument& b)
{
    if (a.lines.size() != lines || b.lines.size() != lines || a.header.billNum != b.header.billNum
        || a.header.warehouse != b.header.warehouse || a.header.names != b.header.names
        || a.header.extra != b.header.extra || a.header.priceMode != b.header.priceMode)
        return false;
    for (int i = 0; i < lines; ++i) {
        const StockLine& x = a.lines.at(i);
        const StockLine& y = b.lines.at(i);
        if (x.material != y.material || x.materialName != y.materialName || x.quantity != y.quantity
            || x.amount != y.amount || x.assiQuantity != y.assiQuantity || x.price != y.price)
            return false;
    }
    return a.lines.first().quantity == 20;
}

// The save's write-back through the link: every line's quantity (purchase unit) taken.
double suiteWriteBack(Connection& c, const QVector<StockLine>& doc)
{
    QElapsedTimer t;
    t.start();
    Transaction tx(c);
    SourceLines s(c, receiptSourceLink(false), notice);
    if (!s.open())
        return -1;
    for (const StockLine& l : doc)
        if (s.holds(l.material) && !s.spread(l.material, SourceLines::Saved, l.quantity / 2, true))
            return -1;
    s.flush();
    tx.commit();
    return ms(t);
}

// The write-back's recorded statements sent again.
double bareWriteBack(bench::Replayer& replayer, const bench::Recording& writeBack)
{
    QElapsedTimer t;
    t.start();
    replayer.replay(writeBack);
    return ms(t);
}

bool writtenBack(Connection& c)
{
    return c.scalar("SELECT SUM(SaveQuan) FROM Cg_PurReciptSub WHERE PurReciptMainID = ?", {notice}).toDouble()
        == lines * 10.0;
}

// The best times of each span of rounds, the suite's and the bare's.
struct Figures
{
    double fill[2] = {1e18, 1e18}, bareFill[2] = {1e18, 1e18};   // first runs, steady
    double back = 1e18, bareBack = 1e18;
    bool ok = true;
};

// Twenty rounds on a connection of its own. Each round fills with the suite and plainly, the one
// first that went second the round before, then writes back both ways. The fills are timed over
// the first five rounds (each statement planned for its values) and over the fifteen after
// (PostgreSQL's plan for any values, what a clerk filling many notices meets); the write-back
// over the first five.
void session(Connection& c, const StockContext& ctx, const bench::Recording& writeBack, Figures& f)
{
    constexpr int firstRuns = 5, rounds = 20;
    BareFill bare(c);
    // The write-back is one transaction the save runs; one connection, so nothing to retry.
    bench::Replayer replayer(c, RetryPolicy {});
    for (int round = 0; round < rounds; ++round) {
        const int steady = round < firstRuns ? 0 : 1;
        StockDocument doc, plain;
        if (round % 2 == 0) {
            f.fill[steady] = std::min(f.fill[steady], suiteFill(c, ctx, doc));
            f.bareFill[steady] = std::min(f.bareFill[steady], bareFill(bare, ctx, plain));
        } else {
            f.bareFill[steady] = std::min(f.bareFill[steady], bareFill(bare, ctx, plain));
            f.fill[steady] = std::min(f.fill[steady], suiteFill(c, ctx, doc));
        }
        f.ok = f.ok && sameFill(doc, plain);
        if (steady)
            continue;
        c.exec("UPDATE Cg_PurReciptSub SET SaveQuan = 0");
        const double s = suiteWriteBack(c, doc.lines);
        f.ok = f.ok && s >= 0 && writtenBack(c);
        c.exec("UPDATE Cg_PurReciptSub SET SaveQuan = 0");
        const double b = bareWriteBack(replayer, writeBack);
        f.ok = f.ok && b >= 0 && writtenBack(c);
        c.exec("UPDATE Cg_PurReciptSub SET SaveQuan = 0");
        f.back = std::min(f.back, s);
        f.bareBack = std::min(f.bareBack, b);
    }
    replayer.clear();
}

bool run(const char* engine)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHLINK"));
    StockContext ctx;
    ctx.accYear = 2026;
    ctx.accPeriod = 5;
    // The write-back's statements, recorded on a connection that is not timed; the notice's
    // saved quantities then put back.
    bench::Recording writeBack;
    bool recorded = false;
    {
        Connection c = set.open();
        setUp(c);
        bench::settleOnServer(c, {"Cg_PurReciptMain", "Cg_PurReciptSub", "Gy_Material"});
        StockDocument doc;
        suiteFill(c, ctx, doc);
        // After a first write-back, which readies what the suite keeps between calls.
        recorded = suiteWriteBack(c, doc.lines) >= 0;
        c.exec("UPDATE Cg_PurReciptSub SET SaveQuan = 0");
        recorded = recorded && bench::recordStatements(c, writeBack, [&] { return suiteWriteBack(c, doc.lines) >= 0; })
            && writtenBack(c);
        c.exec("UPDATE Cg_PurReciptSub SET SaveQuan = 0");
    }
    // Three connections, so that the first runs, which each connection plans anew, are timed
    // fifteen times.
    constexpr int sessions = 3;
    Figures f;
    f.ok = recorded;
    for (int i = 0; i < sessions && f.ok; ++i) {
        Connection c = set.open();
        session(c, ctx, writeBack, f);
    }
    std::printf("engine: %s, a purchase receipt from a notice of %d lines (best of each span of rounds, "
                "%d connections)\n",
                engine, lines, sessions);
    std::printf("  fill, runs 1-5:   suite %7.2f ms  bare %7.2f ms  suite ÷ bare %.2f\n", f.fill[0], f.bareFill[0],
                f.fill[0] / f.bareFill[0]);
    std::printf("  fill, runs 6-20:  suite %7.2f ms  bare %7.2f ms  suite ÷ bare %.2f\n", f.fill[1], f.bareFill[1],
                f.fill[1] / f.bareFill[1]);
    std::printf("  write-back:       suite %7.2f ms  bare %7.2f ms  suite ÷ bare %.2f  (bare: the suite's %lld "
                "statements replayed)\n",
                f.back, f.bareBack, f.back / f.bareBack, qint64(writeBack.size()));
    std::printf("  fill and back:    suite %7.2f ms  bare %7.2f ms  suite ÷ bare %.2f  %s\n", f.fill[0] + f.back,
                f.bareFill[0] + f.bareBack, (f.fill[0] + f.back) / (f.bareFill[0] + f.bareBack),
                f.ok ? "checked" : "WRONG");
    return f.ok;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return test::runOnEngines(app, run);
}
