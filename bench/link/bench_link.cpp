// A purchase receipt filled from a notice of 500 lines: the fill (receiptFromNotice: the
// notice's lines with what they have not received yet, in the stock unit) and the save's
// write-back into the notice (the notice header and lines locked, each line's quantity spread
// over the lines of its material up to what they lack, the changed lines written), beside bare
// statements reading and writing the same rows: the view's rows of the notice read into the
// same lines, and, in a transaction of the same kind, the header and the lines locked and read,
// and the changed lines written in batches as the suite writes them. Each figure is the best of five rounds. On SQLite and,
// when the environment names the test server (QORV_TEST_ENGINE=postgresql with
// QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on PostgreSQL. The account set is restored from the
// template of the program folder (QORV_PROGRAM_DIR, else ../bin beside this program).
#include "common/documents/doclink/source_link.h"
#include "common/documents/stock/purchase_receipt.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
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
double suiteFill(Connection& c, StockContext& ctx, StockDocument& doc)
{
    QElapsedTimer t;
    t.start();
    doc = receiptFromNotice(c, notice, false, ctx, billDate);
    return ms(t);
}

// The same rows read plainly into the same lines.
double bareFill(Connection& c, QVector<StockLine>& out)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(c.qtDatabase());
    q.prepare(
        QStringLiteral("SELECT MNumber, MName, Model, PrimaryUnitName, Ispcgl, Isbzqgl, IsAssiUnit, AssiUnitCode, "
                       "AssiUnitName, GradeCode, GradeName, PercentConversion1, PercentConversion2, Price, OutGasQuan, "
                       "purinvcon1, purinvcon2, RegularQuan - FactReceiptQuan "
                       "FROM kf_V_PurRecipt WHERE PurReciptMainID = ? ORDER BY PurReciptSubID"));
    q.addBindValue(notice);
    mustExec(q);
    out.clear();
    while (q.next()) {
        const double left = q.value(17).toDouble();
        if (left <= 0)
            continue;
        StockLine l;
        l.material = q.value(0).toString().trimmed();
        l.materialName = q.value(1).toString().trimmed();
        l.model = q.value(2).toString().trimmed();
        l.unitName = q.value(3).toString().trimmed();
        l.batchManaged = q.value(4).toBool();
        l.shelfLife = q.value(5).toBool();
        l.hasAssiUnit = q.value(6).toBool();
        l.assiUnit = q.value(7).toString().trimmed();
        l.assiUnitName = q.value(8).toString().trimmed();
        l.grade = q.value(9).toString().trimmed();
        l.gradeName = q.value(10).toString().trimmed();
        l.rate1 = q.value(11).toDouble();
        l.rate2 = q.value(12).toDouble();
        l.price = q.value(13).toDouble();
        l.outGas = q.value(14).toDouble();
        const double c2 = q.value(16).toDouble();
        l.quantity = l.quantityDue = c2 == 0 ? 0 : left * q.value(15).toDouble() / c2;
        l.amount = l.quantity * l.price;
        out.append(l);
    }
    return ms(t);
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

// The same locks and writes as plain statements: the header and the lines locked and read, each
// line's new quantity worked out by its material, and the changed lines written as the suite
// writes them, in updates of up to 300 rows joined to a list of values.
double bareWriteBack(Connection& c, const QVector<StockLine>& doc)
{
    QElapsedTimer t;
    t.start();
    Transaction tx(c);
    if (c.lockForUpdate(QStringLiteral("SELECT PurReciptMainID FROM Cg_PurReciptMain WHERE PurReciptMainID = ? "
                                       "AND TRIM(COALESCE(Checker, '')) <> ''"),
                        {notice})
            .isEmpty())
        return -1;
    struct Line
    {
        qint64 sub;
        double room, saved;
    };
    QHash<QString, Line> byMaterial;
    c.eachLockedRow(
        QStringLiteral("SELECT PurReciptSubID, Mnumber, RegularQuan, SaveQuan FROM Cg_PurReciptSub "
                       "WHERE PurReciptMainID = ? ORDER BY PurReciptSubID"),
        {notice}, [&](const Row& r) {
            byMaterial.insert(r.string(1).trimmed(), {r.toInt64(0), r.toDouble(2) - r.toDouble(3), r.toDouble(3)});
        });
    QVector<QPair<qint64, double>> changed;   // line, its new saved quantity
    for (const StockLine& l : doc) {
        const auto line = byMaterial.find(l.material.trimmed());
        const double quantity = l.quantity / 2;
        if (line == byMaterial.end() || line->room < quantity)
            return -1;
        changed.append({line->sub, line->saved + quantity});
    }
    constexpr int batch = 300;
    for (int from = 0; from < changed.size(); from += batch) {
        const int n = std::min(batch, int(changed.size()) - from);
        QSqlQuery q(c.qtDatabase());
        q.prepare(QStringLiteral("UPDATE Cg_PurReciptSub SET SaveQuan = v.column2 FROM (VALUES "
                                 "(CAST(? AS INTEGER), CAST(? AS DOUBLE PRECISION))")
                  + QStringLiteral(", (?, ?)").repeated(n - 1)
                  + QStringLiteral(") AS v WHERE Cg_PurReciptSub.PurReciptSubID = v.column1 "
                                   "AND Cg_PurReciptSub.PurReciptMainID = ?"));
        int k = 0;
        for (int i = from; i < from + n; ++i) {
            q.bindValue(k++, changed.at(i).first);
            q.bindValue(k++, changed.at(i).second);
        }
        q.bindValue(k, notice);
        mustExec(q);
    }
    tx.commit();
    return ms(t);
}

bool writtenBack(Connection& c)
{
    return c.scalar("SELECT SUM(SaveQuan) FROM Cg_PurReciptSub WHERE PurReciptMainID = ?", {notice}).toDouble()
        == lines * 10.0;
}

bool run(const char* engine)
{
    test::useEngine(engine);
    test::Installation inst;
    inst.createSystemDatabase();
    const QString db = inst.createAccountSet(QStringLiteral("BENCHLINK"));
    Connection c = inst.openAsSuite(db);
    setUp(c);
    if (c.isPostgres())
        for (const char* t : {"Cg_PurReciptMain", "Cg_PurReciptSub", "Gy_Material"})
            c.exec(QStringLiteral("VACUUM ANALYZE %1").arg(QLatin1String(t)));
    StockContext ctx;
    ctx.accYear = 2026;
    ctx.accPeriod = 5;
    double fill = 1e18, bareF = 1e18, back = 1e18, bareB = 1e18;
    bool ok = true;
    for (int round = 0; round < 5; ++round) {
        StockDocument doc;
        QVector<StockLine> plain;
        fill = std::min(fill, suiteFill(c, ctx, doc));
        bareF = std::min(bareF, bareFill(c, plain));
        ok = ok && doc.lines.size() == lines && plain.size() == lines && doc.lines.first().quantity == 20;
        c.exec("UPDATE Cg_PurReciptSub SET SaveQuan = 0");
        const double s = suiteWriteBack(c, doc.lines);
        ok = ok && s >= 0 && writtenBack(c);
        c.exec("UPDATE Cg_PurReciptSub SET SaveQuan = 0");
        const double b = bareWriteBack(c, plain);
        ok = ok && b >= 0 && writtenBack(c);
        c.exec("UPDATE Cg_PurReciptSub SET SaveQuan = 0");
        back = std::min(back, s);
        bareB = std::min(bareB, b);
    }
    std::printf("engine: %s, a purchase receipt from a notice of %d lines (best of 5)\n", engine, lines);
    std::printf("  fill:       suite %7.2f ms  bare %7.2f ms  suite ÷ bare %.2f\n", fill, bareF, fill / bareF);
    std::printf("  write-back: suite %7.2f ms  bare %7.2f ms  suite ÷ bare %.2f\n", back, bareB, back / bareB);
    std::printf("  both:       suite %7.2f ms  bare %7.2f ms  suite ÷ bare %.2f  %s\n", fill + back, bareF + bareB,
                (fill + back) / (bareF + bareB), ok ? "checked" : "WRONG");
    return ok;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return test::runOnEngines(app, run);
}
