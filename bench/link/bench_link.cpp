// A purchase receipt filled from a notice of 500 lines: the fill (receiptFromNotice: the
// notice's header with the names of its codes, the next number, and the notice's lines with what
// they have not received yet, in the stock unit) and the save's write-back into the notice (the
// notice header and lines locked, each line's quantity spread over the lines of its material up
// to what they lack, the changed lines written), beside a plain program doing the same work with
// statements of its own: the fill reads the header joined to the names of its codes, the
// number's rule and counter and the notice view's lines with what each has not received yet,
// into the same document; the write-back, in one transaction, locks the notice's header and
// tests it audited, locks and reads its lines in line order, spreads each quantity over the lines
// of its material in memory (more than they lack refuses) and writes the changed lines' saved
// quantities, up to 250 lines in one UPDATE joined to their new values. Each figure is the best
// of its span of rounds on three connections: the fill over each one's first five runs and over
// the fifteen after, the write-back over the first five. After every fill both documents are compared, after every
// write-back what it wrote (every notice line's saved quantity) with what the suite's wrote
// (WRONG when they differ).
// On SQLite and, when the environment names the test server (QORV_TEST_ENGINE=postgresql with
// QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on PostgreSQL. The account set is restored from the
// template of the program folder (QORV_PROGRAM_DIR, else ../bin beside this program).
#include "bench/common/account_set.h"
#include "common/documents/doclink/source_link.h"
#include "common/documents/stock/purchase_receipt.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"
#include "platform/compat/format.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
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
        header.prepare(QStringLiteral(
            "SELECT m.PurReciptNum, m.WhCode, w.WhName, m.SupplierCode, sp.suppliername, m.DeptCode, d.DeptName, "
            "m.PersonCode, p.PersonName, m.TransferWayCode, tw.TransferWayName, m.TranCompanyCode, "
            "tc.TranCompanyName, m.ProjectCode, pj.PrjName, w.ishqgl, w.pricemode FROM Cg_PurReciptMain m "
            "LEFT JOIN Gy_Warehouse w ON w.WhCode = m.WhCode LEFT JOIN Gy_Supplier sp ON sp.suppliercode = "
            "m.SupplierCode LEFT JOIN Gy_Department d ON d.DeptCode = m.DeptCode LEFT JOIN Gy_Person p ON "
            "p.PersonCode = m.PersonCode LEFT JOIN Gy_TransferWay tw ON tw.TransferWayCode = m.TransferWayCode "
            "LEFT JOIN Gy_TransferCompany tc ON tc.TranCompanyCode = m.TranCompanyCode LEFT JOIN Gy_Project pj "
            "ON pj.PrjCode = m.ProjectCode WHERE m.PurReciptMainID = ? "
            "AND EXISTS (SELECT 1 FROM Cg_PurReciptSub s WHERE s.PurReciptMainID = m.PurReciptMainID)"));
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

// The plain write-back: the notice's header locked and tested audited, its lines locked and read
// in line order, each document line's quantity spread over the notice lines of its material
// (codes trimmed, letter case folded) up to what each lacks, and the changed lines written; -1
// when the notice is not audited or a line takes more than its material's lines lack.
double plainWriteBack(Connection& c, const QVector<StockLine>& doc)
{
    QElapsedTimer t;
    t.start();
    Transaction tx(c);
    const RecordSet head = c.lockForUpdate("SELECT Checker FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {notice});
    if (head.isEmpty() || head.first().string(0).trimmed().isEmpty())
        return -1;
    struct Line
    {
        qint64 id;
        double announced, saved;
        bool changed = false;
    };
    QVector<Line> noticeLines;
    QHash<QString, QVector<int>> byMaterial;
    c.eachLockedRow("SELECT PurReciptSubID, Mnumber, CASE WHEN IsPonderation <> 0 THEN COALESCE(HshNetW, 0) "
                    "ELSE COALESCE(RegularQuan, 0) END, COALESCE(SaveQuan, 0) FROM Cg_PurReciptSub "
                    "WHERE PurReciptMainID = ? ORDER BY PurReciptSubID",
                    {notice}, [&](const Row& r) {
                        byMaterial[r.string(1).trimmed().toLower()] << int(noticeLines.size());
                        noticeLines << Line {r.toInt64(0), r.toDouble(2), r.toDouble(3)};
                    });
    constexpr double tolerance = 1e-9;   // what is left over counts as nothing below it
    for (const StockLine& l : doc) {
        const auto of = byMaterial.constFind(l.material.trimmed().toLower());
        if (of == byMaterial.constEnd())
            continue;
        double rest = l.quantity / 2;
        for (int i : *of) {
            if (rest <= tolerance)
                break;
            Line& n = noticeLines[i];
            const double take = std::min(std::max(0.0, n.announced - n.saved), rest);
            if (take > 0) {
                n.saved += take;
                n.changed = true;
                rest -= take;
            }
        }
        if (rest > tolerance)
            return -1;
    }
    // The new quantities join the lines by their id, up to 250 lines a statement.
    constexpr int perStatement = 250;
    QString rows;
    QVariantList values;
    int count = 0;
    const auto send = [&] {
        if (count == 0)
            return;
        values << notice;
        c.exec(QStringLiteral("UPDATE Cg_PurReciptSub SET SaveQuan = v.column2 FROM (VALUES %1) AS v "
                              "WHERE PurReciptMainID = ? AND PurReciptSubID = v.column1")
                   .arg(rows),
               values);
        rows.clear();
        values.clear();
        count = 0;
    };
    for (const Line& n : noticeLines) {
        if (!n.changed)
            continue;
        rows += count == 0 ? QStringLiteral("(CAST(? AS INTEGER), CAST(? AS DOUBLE PRECISION))")
                           : QStringLiteral(", (?, ?)");
        values << n.id << n.saved;
        if (++count == perStatement)
            send();
    }
    send();
    tx.commit();
    return ms(t);
}

// Every notice line's saved quantity, in line order.
QVector<double> savedQuantities(Connection& c)
{
    QVector<double> out;
    c.eachRow("SELECT SaveQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = ? ORDER BY PurReciptSubID", {notice},
              [&](const Row& r) { out << r.toDouble(0); });
    return out;
}

bool writtenBack(Connection& c)
{
    return c.scalar("SELECT SUM(SaveQuan) FROM Cg_PurReciptSub WHERE PurReciptMainID = ?", {notice}).toDouble()
        == lines * 10.0;
}

// The best times of each span of rounds, the suite's and the plain program's (bare).
struct Figures
{
    double fill[2] = {1e18, 1e18}, bareFill[2] = {1e18, 1e18};   // first runs, steady
    double back = 1e18, bareBack = 1e18;
    bool ok = true, same = true;
};

// Twenty rounds on a connection of its own. Each round fills with the suite and plainly, the one
// first that went second the round before, then writes back both ways. The fills are timed over
// the first five rounds (each statement planned for its values) and over the fifteen after
// (PostgreSQL's plan for any values, what a clerk filling many notices meets); the write-back
// over the first five.
void session(Connection& c, const StockContext& ctx, const QVector<double>& written, Figures& f)
{
    constexpr int firstRuns = 5, rounds = 20;
    BareFill bare(c);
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
        const bool suiteFirst = round % 2 == 0;
        double s = -1, b = -1;
        for (int k = 0; k < 2; ++k) {
            const bool isSuite = (k == 0) == suiteFirst;
            const double spent = isSuite ? suiteWriteBack(c, doc.lines) : plainWriteBack(c, plain.lines);
            (isSuite ? s : b) = spent;
            f.ok = f.ok && spent >= 0 && writtenBack(c);
            f.same = f.same && savedQuantities(c) == written;
            c.exec("UPDATE Cg_PurReciptSub SET SaveQuan = 0");
        }
        f.back = std::min(f.back, s);
        f.bareBack = std::min(f.bareBack, b);
    }
}

bool run(const char* engine)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHLINK"));
    StockContext ctx;
    ctx.accYear = 2026;
    ctx.accPeriod = 5;
    // What the suite's write-back writes, on a connection that is not timed; the notice's saved
    // quantities then put back.
    QVector<double> written;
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
        recorded = recorded && suiteWriteBack(c, doc.lines) >= 0 && writtenBack(c);
        written = savedQuantities(c);
        c.exec("UPDATE Cg_PurReciptSub SET SaveQuan = 0");
    }
    // Three connections, so that the first runs, which each connection plans anew, are timed
    // fifteen times.
    constexpr int sessions = 3;
    Figures f;
    f.ok = recorded;
    for (int i = 0; i < sessions && f.ok; ++i) {
        Connection c = set.open();
        session(c, ctx, written, f);
    }
    std::printf("engine: %s, a purchase receipt from a notice of %d lines (best of each span of rounds, "
                "%d connections)\n",
                engine, lines, sessions);
    const bool ok = f.ok && f.same;
    std::printf("  fill, runs 1-5:   suite %7.2f ms  plain %7.2f ms  suite ÷ plain %.2f\n", f.fill[0], f.bareFill[0],
                f.fill[0] / f.bareFill[0]);
    std::printf("  fill, runs 6-20:  suite %7.2f ms  plain %7.2f ms  suite ÷ plain %.2f\n", f.fill[1], f.bareFill[1],
                f.fill[1] / f.bareFill[1]);
    std::printf("  write-back:       suite %7.2f ms  plain %7.2f ms  suite ÷ plain %.2f\n", f.back, f.bareBack,
                f.back / f.bareBack);
    std::printf("  fill and back:    suite %7.2f ms  plain %7.2f ms  suite ÷ plain %.2f  %s\n", f.fill[0] + f.back,
                f.bareFill[0] + f.bareBack, (f.fill[0] + f.back) / (f.bareFill[0] + f.bareBack),
                ok ? "same books" : "WRONG");
    return ok;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return test::runOnEngines(app, run);
}
