// The write-off of 10,000 chosen purchase receipt lines (of 100 receipts of 200 lines, every
// other line, chosen in no order) and its cancellation through the suite (writeOffReceiptLines,
// cancelReceiptWriteOff), each beside a plain program doing the same work with statements of
// its own, in one write transaction run again whole after a conflict: the settlement writers'
// lock, the chosen lines' receipt headers locked in id order in one statement that reads their
// bill codes, the role's right and (for a write-off) the date's period read, then the chosen
// lines of each purchase receipt marked (or cleared) in one conditional update per receipt:
// only a line no settlement bill touched is written off, only a written-off line no bill names
// is given back. Each figure is the best of five rounds, the suite and the plain program taking
// turns to go first; after every run the marked lines are counted and what it wrote (the marks
// of every line) compared with what the suite's write-off wrote (WRONG when they differ). On
// SQLite and, when the environment names the test server (QORV_TEST_ENGINE=postgresql with
// QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on PostgreSQL. The account set is restored from the
// template of the program folder (QORV_PROGRAM_DIR, else ../bin beside this program).
#include "bench/common/account_set.h"
#include "bench/common/bulk_insert.h"
#include "bench/common/rows_digest.h"
#include "common/documents/settle/write_off.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/engine_sql.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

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

qint64 markedLines(Connection& c)
{
    return c.scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceDate IS NOT NULL").toLongLong();
}

// The marks of every receipt line, as one digest.
QByteArray marks(Connection& c)
{
    return bench::RowsDigest(c)
        .add("SELECT InOutMainID, InOutSubID, BalanceDate, BalanceYear, BalancePeriod, BalanceQuan FROM Gy_InOutSub "
             "ORDER BY InOutMainID, InOutSubID",
             6)
        .result();
}

// The plain write-off (`writeOff`) or cancellation of the chosen lines: the lines changed, -1
// when the role lacks the right or the date's period refuses it.
qint64 plainMark(Connection& c, const QVector<ReceiptLineKey>& chosen, const WriteOffRequest& req, bool writeOff)
{
    std::map<qint64, std::set<qint64>> byReceipt;
    for (const ReceiptLineKey& k : chosen)
        byReceipt[k.document].insert(k.line);
    QVariantList receipts;
    for (const auto& [document, lines] : byReceipt)
        receipts << document;
    const QString untouched =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM Kf_BalanceRelation r WHERE r.InOutMainID = Gy_InOutSub.InOutMainID "
                       "AND r.InOutSubID = Gy_InOutSub.InOutSubID)");
    const QString state = writeOff
        ? QStringLiteral("BalanceDate IS NULL AND ABS(COALESCE(BalanceQuan, 0)) < 0.0000001 AND ") + untouched
        : QStringLiteral("BalanceDate IS NOT NULL AND BalanceQuan IS NULL AND ") + untouched;
    return withRetry(c, [&]() -> qint64 {
        Transaction tx(c);
        c.lockName(QStringLiteral("settlement writers"));
        std::set<qint64> purchases;
        for (const Row& r : c.lockForUpdate(QStringLiteral("SELECT InOutMainID, BillCode FROM Gy_InOutMain WHERE "
                                                           "InOutMainID IN (%1) ORDER BY InOutMainID")
                                                .arg(placeholders(int(receipts.size()))),
                                            receipts))
            if (r.string(1).trimmed() == QLatin1String("1201"))
                purchases.insert(r.toInt64(0));
        if (!c.scalar("SELECT 1 FROM Sys_RoleFunction WHERE FunctionCode = ? AND RoleCode = ?",
                      {req.rightKey.trimmed(), req.roleCode.trimmed()})
                 .isValid())
            return -1;
        QVariantList set;
        if (writeOff) {
            const RecordSet period = c.query(QStringLiteral("SELECT KjYear, Period, kfjzbz FROM Gy_kjrlb WHERE "
                                                            "KjYear = ? AND qsrq <= ? AND zzrq >= ? ORDER BY Period")
                                                 + readLockClause(c),
                                             {req.date.year(), req.date, req.date}, 1);
            if (period.isEmpty() || period.first().toBool(2))
                return -1;
            set << req.date << period.first().value(0) << period.first().value(1);
        }
        const QString update = writeOff
            ? QStringLiteral("UPDATE Gy_InOutSub SET BalanceDate = ?, BalanceYear = ?, BalancePeriod = ?, "
                             "BalanceQuan = NULL WHERE InOutMainID = ? AND InOutSubID IN (%1) AND ")
                + state
            : QStringLiteral("UPDATE Gy_InOutSub SET BalanceDate = NULL, BalanceYear = NULL, BalancePeriod = NULL "
                             "WHERE InOutMainID = ? AND InOutSubID IN (%1) AND ")
                + state;
        qint64 changed = 0;
        for (const auto& [document, lines] : byReceipt) {
            if (!purchases.count(document))
                continue;
            QVariantList values = set;
            values << document;
            for (qint64 line : lines)
                values << line;
            changed += c.exec(update.arg(placeholders(int(lines.size()))), values);
        }
        tx.commit();
        return changed;
    });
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
    WriteOffRequest req;
    req.roleCode = QStringLiteral("R01");
    req.date = writeOffDate;
    const qint64 n = chosen.size();
    // A first pair of each side readies what each keeps between calls: on PostgreSQL the plans of
    // its statements too, made for the table as it stands then, so both sides plan on a table
    // already written (a side planning first on the fresh table got another plan than the side
    // planning after it). What the suite's write-off wrote is what every later write-off must
    // write, and a cancellation leaves every line as it was.
    const QByteArray before = marks(c);
    bool ok = plainMark(c, chosen, req, true) == n && plainMark(c, chosen, req, false) == n && marks(c) == before;
    ok = ok && writeOffReceiptLines(c, chosen, req).marked == n && markedLines(c) == n;
    const QByteArray written = marks(c);
    ok = ok && cancelReceiptWriteOff(c, chosen, req).marked == n && marks(c) == before;
    bool same = true;
    double off = 1e18, plainOff = 1e18, cancel = 1e18, plainCancel = 1e18;
    for (int round = 0; round < 5 && ok; ++round)
        for (int k = 0; k < 2 && ok; ++k) {
            const bool isSuite = (k == 0) == (round % 2 == 0);
            QElapsedTimer t;
            t.start();
            const qint64 marked =
                isSuite ? writeOffReceiptLines(c, chosen, req).marked : plainMark(c, chosen, req, true);
            (isSuite ? off : plainOff) = std::min(isSuite ? off : plainOff, ms(t));
            ok = ok && marked == n && markedLines(c) == n;
            same = same && marks(c) == written;
            t.restart();
            const qint64 cleared =
                isSuite ? cancelReceiptWriteOff(c, chosen, req).marked : plainMark(c, chosen, req, false);
            (isSuite ? cancel : plainCancel) = std::min(isSuite ? cancel : plainCancel, ms(t));
            ok = ok && cleared == n && markedLines(c) == 0;
            same = same && marks(c) == before;
        }
    std::printf("engine: %s, %lld chosen lines of %d purchase receipt lines (best of 5)\n", engine, n,
                receipts * linesEach);
    std::printf("  write-off:    suite %8.2f ms  plain %8.2f ms  suite ÷ plain %.2f\n", off, plainOff, off / plainOff);
    std::printf("  cancellation: suite %8.2f ms  plain %8.2f ms  suite ÷ plain %.2f  %s\n", cancel, plainCancel,
                cancel / plainCancel, ok && same ? "same books" : "WRONG");
    return ok && same;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return test::runOnEngines(app, run);
}
