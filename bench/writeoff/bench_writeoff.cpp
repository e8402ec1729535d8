// The write-off of 10,000 chosen purchase receipt lines (of 100 receipts of 200 lines, every
// other line, chosen in no order) and its cancellation, beside bare statements: in one
// transaction of the same kind, the same conditional updates of 400 (document, line) pairs each,
// bound through the same connection, without the right, the period and the sorting of the choice.
// Each figure is the best of five rounds. On SQLite and, when the environment names the test
// server (QORV_TEST_ENGINE=postgresql with QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on
// PostgreSQL. The account set is restored from the template of the program folder
// (QORV_PROGRAM_DIR, else ../bin beside this program).
#include "bench/common/account_set.h"
#include "bench/common/bulk_insert.h"
#include "common/documents/settle/write_off.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

using namespace qorv;

namespace {

constexpr int receipts = 100;
constexpr int linesEach = 200;
const QDate writeOffDate(2026, 5, 20);

void setUp(Connection& c)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', 'W1')");
    c.exec("INSERT INTO Gy_Material (MNumber, MName) VALUES ('M1', 'x')");
    c.exec("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) VALUES ('R01', 'Kf_MaterialIn_check')");
    bench::addCalendar2026(c);
    {
        bench::BulkInsert heads(c, "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker)", 5);
        for (int d = 1; d <= receipts; ++d)
            heads.add({d, QStringLiteral("1201"), QStringLiteral("CR%1").arg(d), QStringLiteral("W1"),
                       QStringLiteral("主管")});
    }
    bench::BulkInsert lines(c, "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, EMoney)",
                            5);
    for (int d = 1; d <= receipts; ++d)
        for (int l = 1; l <= linesEach; ++l)
            lines.add({d, l, QStringLiteral("M1"), 1, 2});
    lines.flush();
    tx.commit();
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The same conditional updates as plain prepared statements, in one transaction.
qint64 bare(Connection& c, const QVector<ReceiptLineKey>& pairs, bool writeOff)
{
    Transaction tx(c);
    const QString set = writeOff ? QStringLiteral("BalanceDate = ?, BalanceYear = ?, BalancePeriod = ?")
                                 : QStringLiteral("BalanceDate = NULL, BalanceYear = NULL, BalancePeriod = NULL");
    const QString condition = writeOff
        ? QStringLiteral("BalanceDate IS NULL AND EXISTS (SELECT 1 FROM Gy_InOutMain h WHERE h.InOutMainID = "
                         "Gy_InOutSub.InOutMainID AND h.BillCode = '1201')")
        : QStringLiteral("BalanceDate IS NOT NULL AND EXISTS (SELECT 1 FROM Gy_InOutMain h WHERE h.InOutMainID = "
                         "Gy_InOutSub.InOutMainID AND h.BillCode = '1201') AND NOT EXISTS (SELECT 1 FROM "
                         "Kf_BalanceRelation r WHERE r.InOutMainID = Gy_InOutSub.InOutMainID AND r.InOutSubID = "
                         "Gy_InOutSub.InOutSubID)");
    qint64 changed = 0;
    for (qsizetype first = 0; first < pairs.size(); first += writeOffPairsPerStatement) {
        const qsizetype last = std::min<qsizetype>(pairs.size(), first + writeOffPairsPerStatement);
        QStringList terms;
        QVariantList params;
        if (writeOff)
            params << writeOffDate << 2026 << 5;
        for (qsizetype i = first; i < last; ++i) {
            terms << QStringLiteral("(InOutMainID = ? AND InOutSubID = ?)");
            params << pairs.at(i).document << pairs.at(i).line;
        }
        changed += c.exec(QStringLiteral("UPDATE Gy_InOutSub SET %1 WHERE (%2) AND %3")
                              .arg(set, terms.join(QStringLiteral(" OR ")), condition),
                          params);
    }
    tx.commit();
    return changed;
}

qint64 markedLines(Connection& c)
{
    return c.scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceDate IS NOT NULL").toLongLong();
}

bool run(const char* engine)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHWRITEOFF"));
    Connection c = set.open();
    setUp(c);
    bench::settleOnServer(c, {"Gy_InOutMain", "Gy_InOutSub", "Kf_BalanceRelation"});
    QVector<ReceiptLineKey> chosen;
    for (int d = 1; d <= receipts; ++d)
        for (int l = 1; l <= linesEach; l += 2)
            chosen << ReceiptLineKey {d, l};
    std::shuffle(chosen.begin(), chosen.end(), *QRandomGenerator::global());
    // The bare statements get the pairs in the order the suite writes them.
    QVector<ReceiptLineKey> sorted = chosen;
    std::sort(sorted.begin(), sorted.end(), [](const ReceiptLineKey& a, const ReceiptLineKey& b) {
        return a.document != b.document ? a.document < b.document : a.line < b.line;
    });
    WriteOffRequest req;
    req.roleCode = QStringLiteral("R01");
    req.date = writeOffDate;
    double off = 1e18, bareOff = 1e18, cancel = 1e18, bareCancel = 1e18;
    bool ok = true;
    const qint64 n = chosen.size();
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        ok = ok && writeOffReceiptLines(c, chosen, req).marked == n;
        off = std::min(off, ms(t));
        ok = ok && markedLines(c) == n;
        t.restart();
        ok = ok && cancelReceiptWriteOff(c, chosen, req).marked == n;
        cancel = std::min(cancel, ms(t));
        ok = ok && markedLines(c) == 0;
        t.restart();
        ok = ok && bare(c, sorted, true) == n;
        bareOff = std::min(bareOff, ms(t));
        ok = ok && markedLines(c) == n;
        t.restart();
        ok = ok && bare(c, sorted, false) == n;
        bareCancel = std::min(bareCancel, ms(t));
        ok = ok && markedLines(c) == 0;
    }
    std::printf("engine: %s, %lld chosen lines of %d purchase receipt lines (best of 5)\n", engine, n,
                receipts * linesEach);
    std::printf("  write-off:    suite %8.2f ms  bare %8.2f ms  suite ÷ bare %.2f\n", off, bareOff, off / bareOff);
    std::printf("  cancellation: suite %8.2f ms  bare %8.2f ms  suite ÷ bare %.2f  %s\n", cancel, bareCancel,
                cancel / bareCancel, ok ? "checked" : "WRONG");
    return ok;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return test::runOnEngines(app, run);
}
