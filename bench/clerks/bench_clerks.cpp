// Clerks posting at once: 8 and 32 workstations audit documents of ten lines each, of four
// kinds: purchase receipts made from a notice (the notice's received quantities, batches, the
// amount), material issues (stock read under lock and taken out), finished-goods issues against
// an audited delivery note (the note's issued quantities) and transfers from W1 to W2 (their
// other issue and other receipt generated and linked). Each kind runs on its own, then all of
// them mixed in one run ("mixed": every workstation audits a receipt, an issue, a delivery and a
// transfer in turn), so that the kinds meet on the same stock rows as a works' clerks do. Each
// workstation audits its share of the documents through the kind's own audit, as its window
// calls it.
//
// Three sides are timed on the same documents:
//  - the suite: the kind's audit;
//  - the plain program (bench/clerks/plain_clerk.h): the same work with statements of its own,
//    written as a careful engineer would write them against these tables, prepared once a
//    connection: the same rows read and written, the same locks (the header's row, the
//    warehouse's posting lock, the stock rows FOR UPDATE, the notice's and the delivery note's
//    rows), the same checks (the document's state, the month and the warehouse, stock
//    sufficient, the source document audited and open) and one transaction a document under
//    the suite's retry policy. Suite ÷ plain says what the suite costs beyond the work itself,
//    on the client and in its statements' plans;
//  - the replay: the statements the suite sent, recorded once (every document audited one after
//    the other, with the connection handing each statement, its bound values and the
//    transaction's begin and commit to a recorder, Connection::setStatementObserver; the audits
//    then taken back) and sent again through plain prepared queries (bench/common/replay.h).
//    Suite ÷ replay is what the suite spends on the client between its statements.
// The suite's and the replay's workers keep the freed top of their heap, as the suite's
// programs do (keepFreedHeapTop()); the plain program's keeps the C library's defaults
// (GLIBC_TUNABLES=glibc.malloc.top_pad=4194304 gives every side the same).
// Every run starts from the same books, and the books it leaves (current stock, the moves,
// batches, the notices' and delivery notes' quantities, the generated documents, the counters'
// rows) are compared with the first run's: a side that wrote other rows is printed WRONG.
//
// The account set is sized by its materials ("--materials 1000,5000,50000"; 1000 when not given),
// with the base data a works of that size keeps: a customer for every ten materials (a works'
// products are mostly made for one customer each: 5,000 customers at 50,000 materials), a supplier
// for every fifty, as many work orders as materials (a year of orders, each its own product), every
// material in stock in W1 and every second one in W2 (1.5 stock rows a material), and the audited
// documents of the months before: a stock document of four lines for every material (four lines a
// material in the lines' table), a purchase notice and a delivery note for every ten materials and
// a transfer for every twenty, each of four lines, so that the server plans every statement for
// books in use. It is written in bulk (one transaction, multi-row inserts): seconds at 50,000. The
// documents timed are on the same 1,000 materials at every size, spread evenly over the whole set
// (material k × size/1000), and the deliveries over the customers; so the sizes differ only in the
// base data around the same work, and a cost per document that grows with the size is the suite's
// statements finding their rows by scanning.
//
// Each figure is the median of five rounds (or of "--rounds N"), printed with the rounds' lowest
// and highest, the sides taking turns to go first; between runs the audits are taken back through
// the suite's unaudit (a failed run's too) and, on PostgreSQL, the tables the audits write are
// vacuumed and a checkpoint is made, so that every run starts from the same state of the pages and
// the counters' rows; after each unaudit the books must be those the first run started from and
// every id counter must stand past the ids its table holds, else the case is WRONG. Each run's
// audits draw the ids of the transfers' generated documents on from where the last run left the id
// counter: the counters stand past the books of the months before, which are written under ids of
// their own, and the timed documents draw theirs. Printed per size, kind and number of
// workstations: documents per second of the three sides, the suite's time ÷ the plain program's and
// ÷ the replay's (the median of each round's ratio), the cost of a document (a workstation's time
// for one: workstations ÷ documents per second), the 99th percentile of one audit's time, the
// client's processor time an audit, and on PostgreSQL the transactions rolled back during a run (a
// conflict run again counts each time). A table per engine closes the run: for each kind,
// workstations and durability, every size's documents per second of the three sides, suite ÷ plain,
// the cost of a document and the client's processor time a document of the suite and the plain
// program. On PostgreSQL the runs are made with the server's fsync off and, when the superuser
// login may change it (a server whose command line sets fsync keeps it, as the test server's does),
// once more with fsync on (durable).
//
// Arguments: documents per kind (1024, a multiple of 32: 32 a workstation at 32 workstations, so
// that a run lasts about a second and a clerk's first audit, which prepares his statements, weighs
// on his figures as little as on a day's; at 8 a workstation the runs lasted a fifth of a second
// and one round's suite ÷ plain differed from the next by a tenth), then optionally the kinds to run
// ("receipt", "issue", "delivery", "transfer", and "mixed" for the kinds named, or all four, in
// one run; all four and mixed when none is named);
// "--materials N[,N...]" the sizes of the account set; "--clerks N[,N...]" the numbers of
// workstations (8,32); "--rounds N" the rounds of each case (1 at least, 5 when not given);
// "--fsync off" no durable runs; "--postgres" the server only; "--guards" gives the account set
// the server's functions and the guards of its stock tables (database/server/stock_guards.h),
// whose triggers both sides then meet as the owner's login; "--own-logins" (PostgreSQL, the
// guards with it) makes every workstation a clerk of his own, an operator in a role holding the
// four windows' rights, his server login made as the rights console makes it, and every side's
// workers connect as their clerk's login, whom the triggers check, rather than as the owner's;
// "--boundary" (PostgreSQL, the own logins with it) times the suite alone, as the clerks' own
// logins on the guarded set beside the owner's login on a second, bare set of the same books (no
// server functions, no guards), the two taking turns: what the server's boundary costs a posting;
// "--profile" runs the suite's
// audits, the bare replays and the plain program's audits in turn in the one process, for a
// profiler, and prints each statement's time on the first two and each side's audit as a whole
// (its time, the client's processor time, and on a server of this machine its backend's), with
// "--boundary" the first clerk's own login on the guarded set and then the owner's on the bare one;
// "--plans" (50,000 materials unless "--materials" says otherwise) times nothing: it records
// every distinct statement the suite sends on these paths and on the month close of the
// documents' period (its check for unaudited documents, the warehouses closed, their ledgers
// written, and the reopening), then the plain program's for the same documents, and prints each
// one's plan (bench/common/statement_plans.h), every step that scans a whole table an index
// could serve flagged, and a list of those statements at the end of each.
#include "bench/clerks/plain_clerk.h"
#include "database/server/session_functions.h"
#include "bench/common/account_set.h"
#include "bench/common/bulk_insert.h"
#include "bench/common/replay.h"
#include "bench/common/statement_plans.h"
#include "bench/common/timing.h"
#include "bench/common/workers.h"
#include "common/documents/delivery/delivery_note.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/shipping/finished_goods_issue.h"
#include "common/documents/stock/material_issue.h"
#include "common/documents/stock/month_close.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/stock_transfer.h"
#include "database/account/login_session.h"
#include "database/account/operator_roles.h"
#include "database/procedures/template_procedures.h"
#include "platform/db/connection.h"
#include "platform/db/held_login.h"
#include "platform/db/install_settings.h"
#include "platform/db/retry.h"
#include "platform/host/host.h"
#include "tests/support/bench_setup.h"
#include "tests/support/finished_goods_rows.h"
#include "tests/support/installation.h"
#include "tests/support/test_server.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <sys/prctl.h>

using namespace qorv;

namespace {

constexpr int linesPerDocument = 10;
// The materials the timed documents are on, at every size of the account set.
constexpr int workingMaterials = 1000;
const QString auditor = QStringLiteral("主管.张三");
const QDate billDate(2026, 3, 5);

// The account set's materials ("--materials"), 1,000 at least.
int materials = workingMaterials;

QString material(int m) { return QStringLiteral("M%1").arg(m, 5, 10, QLatin1Char('0')); }
QString customer(int c) { return QStringLiteral("C%1").arg(c, 5, 10, QLatin1Char('0')); }
int customers() { return std::max(1, materials / 10); }

// The clerks' login as a data layer's context takes it: posting and batches on, the auditor,
// period 3 of 2026.
template <typename Context> Context clerkContext()
{
    Context ctx;
    ctx.options.KF_Check = 1;
    ctx.options.KF_Batch = 1;
    ctx.operatorName = auditor;
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    return ctx;
}

StockContext stockContext() { return clerkContext<StockContext>(); }

TransferContext transferContext()
{
    TransferContext ctx = clerkContext<TransferContext>();
    ctx.loginDate = billDate;
    return ctx;
}

bench::PlainLogin plainLogin() { return {auditor, billDate, 2026, 3}; }

// ----- the kinds ---------------------------------------------------------------------------

enum class Kind { Receipt, Issue, Delivery, Transfer };
const Kind allKinds[] = {Kind::Receipt, Kind::Issue, Kind::Delivery, Kind::Transfer};

const char* nameOf(Kind k)
{
    switch (k) {
    case Kind::Receipt: return "receipt";
    case Kind::Issue: return "issue";
    case Kind::Delivery: return "delivery";
    case Kind::Transfer: return "transfer";
    }
    return "";
}

Kind kindNamed(const QString& name)
{
    for (const Kind k : allKinds)
        if (name == QLatin1String(nameOf(k)))
            return k;
    throw DbError(DbError::Other, QStringLiteral("unknown kind %1").arg(name));
}

// The stock kind of a document audited through the stock store (none for a transfer).
const StockPolicy* storeKind(Kind k)
{
    switch (k) {
    case Kind::Receipt: return &purchaseReceiptPolicy();
    case Kind::Issue: return &materialIssuePolicy();
    case Kind::Delivery: return &finishedGoodsIssuePolicy();
    case Kind::Transfer: return nullptr;
    }
    return nullptr;
}

// The document's audit and unaudit as its window calls them.
bool audit(Connection& c, Kind k, qint64 id)
{
    if (const StockPolicy* kind = storeKind(k)) {
        const StockOutcome r = auditStockDocument(c, *kind, id, stockContext());
        if (!r.ok())
            std::printf("  the audit of document %lld refused: %s\n", static_cast<long long>(id),
                        qPrintable(r.message));
        return r.ok();
    }
    return auditTransfer(c, id, transferContext()).ok();
}

bool unaudit(Connection& c, Kind k, qint64 id)
{
    if (const StockPolicy* kind = storeKind(k))
        return unauditStockDocument(c, *kind, id, stockContext()).ok();
    return unauditTransfer(c, id, transferContext()).ok();
}

// ----- the account set ---------------------------------------------------------------------

// The materials of document `n`'s line `l`: ten neighbours among the working materials, which
// lie evenly over the whole set, so that workstations meet on a material now and then, as
// clerks do, and every size's documents are on as many materials.
QString lineMaterial(int n, int l) { return material((n * 7 + l) % workingMaterials * (materials / workingMaterials)); }

// The internal id counters the bench's documents draw from, each with the table whose key its
// ids are: the stock documents' (one bill type, the generated documents of a transfer's audit
// among them), the transfers', the purchase notices' and the delivery notes'.
struct IdCounter
{
    const char* billCode;
    const char* table;
    const char* idColumn;
};
const IdCounter idCounters[] = {{"1201", "Gy_InOutMain", "InOutMainID"},
                                {"1207", "KF_MoveMain", "MoveMainID"},
                                {"1104", "Cg_PurReciptMain", "PurReciptMainID"},
                                {"1402", "Xs_ConsignBillMain", "ConsignBillMainID"}};

qint64 highestId(Connection& c, const IdCounter& k)
{
    return c
        .scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2")
                    .arg(QLatin1String(k.idColumn), QLatin1String(k.table)))
        .toLongLong();
}

// Every rule of each counter's bill type moved past the highest id its table holds, inside the
// caller's transaction: the books of the months before are written in bulk under ids of their
// own, and a works' counters stand beyond every document its books hold.
void countersPastStoredIds(Connection& c)
{
    for (const IdCounter& k : idCounters) {
        const qint64 highest = highestId(c, k);
        c.exec("UPDATE Gy_BillNumber SET IDNow = ? WHERE IDNow <= ? AND TRIM(COALESCE(BillType, '')) = "
               "(SELECT TRIM(COALESCE(BillType, '')) FROM Gy_BillNumber WHERE BillCode = ?)",
               {highest + 1, highest, QLatin1String(k.billCode)});
    }
}

// The rows of one multi-row insert while the account set is written: within both engines'
// limits on a statement's places at ten columns a row.
constexpr int seedChunk = 1000;

// The base data and the books of the months before, in one transaction of multi-row inserts.
void addBaseData(Connection& c)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', '成品库'), ('W2', '材料库')");
    c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '仓储部'), ('D2', '印刷车间')");
    {
        bench::BulkInsert rows(c, QStringLiteral("Gy_Customer"), QLatin1String("CusCode, CusName"), seedChunk);
        for (int k = 0; k < customers(); ++k)
            rows.add({customer(k), QStringLiteral("客户%1").arg(k)});
    }
    {
        bench::BulkInsert rows(c, QStringLiteral("Gy_Supplier"), QLatin1String("suppliercode, suppliername"),
                               seedChunk);
        for (int k = 0; k < std::max(1, materials / 50); ++k)
            rows.add({QStringLiteral("S%1").arg(k, 5, 10, QLatin1Char('0')), QStringLiteral("供应商%1").arg(k)});
    }
    {
        bench::BulkInsert rows(
            c, QStringLiteral("Gy_Material"),
            QLatin1String("MNumber, MName, purinvcon1, purinvcon2, saleinvcon1, saleinvcon2, issale"), seedChunk);
        for (int m = 0; m < materials; ++m)
            rows.add({material(m), QStringLiteral("物料%1").arg(m), 1, 1, 1, 1, 1});
    }
    {
        bench::BulkInsert rows(c, QStringLiteral("YW_printGD"),
                               QLatin1String("scdh, kdrq, jhrq, khmc, yjmc, jbr, Checker, ddbh"), seedChunk);
        for (int w = 0; w < materials; ++w) {
            const QDate day = QDate(2025, 3, 1).addDays(w % 365);
            rows.add({QStringLiteral("GD%1").arg(w, 8, 10, QLatin1Char('0')), day, day.addDays(10),
                      QStringLiteral("客户%1").arg(w % customers()), QStringLiteral("产品%1").arg(w),
                      QStringLiteral("业务.李四"), auditor, QStringLiteral("DD%1").arg(w)});
        }
    }
    // Current stock: every material in W1, enough for every issue, delivery and transfer of every
    // round, and every second one in W2.
    {
        bench::BulkInsert rows(c, QStringLiteral("Kf_NowQuan"), QLatin1String("MNumber, WhCode, EndQuan"), seedChunk);
        for (int m = 0; m < materials; ++m) {
            rows.add({material(m), QStringLiteral("W1"), 1e6});
            if (m % 2 == 0)
                rows.add({material(m), QStringLiteral("W2"), 1000});
        }
    }
    bench::addCalendar2026(c);
    // The audited documents of the months before, as the books of a works in use hold them: the
    // server plans what looks a document or its lines up for tables of that size, not for the
    // few documents the runs write. Each has four lines, on materials spread over the set, and
    // the moves its audit wrote.
    {
        bench::BulkInsert headers(
            c, QStringLiteral("Gy_InOutMain"),
            QLatin1String("InOutMainID, BillCode, BillNum, BillDate, kjyear, period, WhCode, InOutFlag, KFChecker, "
                          "RedBlueFlag, Maker"),
            seedChunk);
        bench::BulkInsert lines(c, QStringLiteral("Gy_InOutSub"),
                                QLatin1String("InOutMainID, InOutSubID, MNumber, FactReceiptQuan, Price, EMoney"),
                                seedChunk);
        bench::BulkInsert moves(
            c, QStringLiteral("Kf_NowQuanMove"),
            QLatin1String(
                "InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan"),
            seedChunk);
        const QDateTime day(QDate(2026, 1, 15), QTime(0, 0));
        for (int k = 1; k <= materials; ++k)
            headers.add({900000 + k, QStringLiteral("1201"), QStringLiteral("LS%1").arg(k), day, 2026, 1,
                         QStringLiteral("W1"), 1, auditor, 0, auditor});
        headers.flush();   // before the lines that name them
        for (int k = 1; k <= materials; ++k) {
            const qint64 id = 900000 + k;
            for (int l = 1; l <= 4; ++l) {
                const QString m = material((k * 4 + l * 7919) % materials);
                lines.add({id, l, m, 10, 2, 20});
                moves.add({id, m, QStringLiteral("W1"), QString(), QString(), QString(), QString(), QString(), 10, 0});
            }
        }
    }
    // The purchase notices and delivery notes of the months before (one for every ten materials)
    // and the transfers (one for every twenty), each of four lines, received, issued and audited.
    {
        const QDate day(2026, 2, 10);
        const int sources = std::max(1, materials / 10);
        bench::BulkInsert notices(c, QStringLiteral("Cg_PurReciptMain"),
                                  QLatin1String("PurReciptMainID, BillCode, PurReciptNum, WhCode, Checker"), seedChunk);
        bench::BulkInsert notes(
            c, QStringLiteral("Xs_ConsignBillMain"),
            QLatin1String("ConsignBillMainID, ConsignCode, ConsignDate, cuscode, storagecode, Checker"), seedChunk);
        bench::BulkInsert transfers(
            c, QStringLiteral("KF_MoveMain"),
            QLatin1String("MoveMainID, BillNum, BillDate, WhCode1, WhCode2, kjyear, period, Checker"), seedChunk);
        for (int k = 1; k <= sources; ++k) {
            notices.add(
                {700000 + k, QStringLiteral("1104"), QStringLiteral("SLE%1").arg(k), QStringLiteral("W1"), auditor});
            notes.add({700000 + k, QStringLiteral("FHE%1").arg(k), day, customer(k % customers()), QStringLiteral("W1"),
                       auditor});
            if (k % 2 == 0)
                transfers.add({700000 + k, QStringLiteral("DBE%1").arg(k), day, QStringLiteral("W1"),
                               QStringLiteral("W2"), 2026, 2, auditor});
        }
        notices.flush();
        notes.flush();
        transfers.flush();
        bench::BulkInsert noticeLines(
            c, QStringLiteral("Cg_PurReciptSub"),
            QLatin1String("PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, SaveQuan, FactReceiptQuan"),
            seedChunk);
        bench::BulkInsert noteLines(
            c, QStringLiteral("Xs_ConsignBillSub"),
            QLatin1String("ConsignBillMainID, ConsignBillSubID, wareCode, quantity, emergequantity"), seedChunk);
        bench::BulkInsert transferLines(c, QStringLiteral("KF_MoveSub"),
                                        QLatin1String("MoveMainID, MoveSubID, MNumber, Quan, Price, EMoney"),
                                        seedChunk);
        for (int k = 1; k <= sources; ++k)
            for (int l = 1; l <= 4; ++l) {
                const QString m = material((k * 40 + l * 7919) % materials);
                noticeLines.add({700000 + k, l, m, 5, 5, 5});
                noteLines.add({700000 + k, l, m, 4, 4});
                if (k % 2 == 0)
                    transferLines.add({700000 + k, l, m, 2, 2, 4});
            }
    }
    countersPastStoredIds(c);
    tx.commit();
}

// Receipt n made from its own notice, whose lines it receives in full, each line with a batch of
// its own. The notice's id and the receipt's are drawn from their counters, as their saves draw
// them: an id written past a counter is one the counter hands out again, to the generated
// documents of some later run's transfers.
qint64 addReceipt(Connection& c, int n)
{
    Transaction tx(c);
    const qint64 notice = NextBillId(c, QStringLiteral("1104")), id = NextBillId(c, QStringLiteral("1201"));
    c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, Checker) "
           "VALUES (?, '1104', ?, 'W1', ?)",
           {notice, QStringLiteral("SL%1").arg(notice), auditor});
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, kjyear, period, WhCode, InOutFlag, "
           "KFChecker, ReceiptID, RedBlueFlag, Maker) VALUES (?, '1201', ?, ?, 2026, 3, 'W1', 1, '', ?, 0, ?)",
           {id, QStringLiteral("RK%1").arg(id), billDate, QString::number(notice), auditor});
    for (int l = 1; l <= linesPerDocument; ++l) {
        const QString m = lineMaterial(n, l);
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, SaveQuan) "
               "VALUES (?, ?, ?, 5, 5)",
               {notice, l, m});
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, BatchNum, FactReceiptQuan, Price, EMoney) "
               "VALUES (?, ?, ?, ?, 5, 2.5, 12.5)",
               {id, l, m, QStringLiteral("B%1-%2").arg(id).arg(l)});
    }
    tx.commit();
    return id;
}

qint64 addIssue(Connection& c, int n)
{
    StockDocument d;
    d.header.warehouse = QStringLiteral("W1");
    d.header.date = billDate;
    d.header.dept = QStringLiteral("D2");
    d.header.extra = issueHeaderColumns({});
    for (int l = 1; l <= linesPerDocument; ++l) {
        StockLine s;
        s.material = lineMaterial(n, l);
        s.quantity = s.quantityDue = 3;
        s.price = 2;
        s.amount = 6;
        d.lines << s;
    }
    return saveStockDocument(c, materialIssuePolicy(), d, stockContext()).ok() ? d.header.id : 0;
}

// An audited delivery note of ten lines to one of the customers, and the finished-goods issue
// made from it.
qint64 addDelivery(Connection& c, int n)
{
    DeliveryNote note;
    note.ConsignDate = billDate;
    note.cuscode = customer(n * 37 % customers());
    note.storagecode = QStringLiteral("W1");
    for (int l = 1; l <= linesPerDocument; ++l)
        note.lines << DeliveryLine {lineMaterial(n, l), 4, QString(), 5, 20, {}};
    const DeliveryLogin login {auditor, billDate, 4, 2};
    if (SaveDeliveryNote(c, note, login).kind != OwnSaveResult::Done
        || !AuditDeliveryNote(c, note.id, login.operatorLabel, 2).ok())
        return 0;
    FinishedGoodsIssue issue = issueFromDeliveryNote(c, note.id, 2);
    issue.doc.header.date = billDate;
    return test::saveAsTheIssueWindow(c, issue, stockContext()).ok() ? issue.doc.header.id : 0;
}

qint64 addTransfer(Connection& c, int n)
{
    Transfer t;
    t.header.date = billDate;
    t.header.whOut = QStringLiteral("W1");
    t.header.whIn = QStringLiteral("W2");
    t.header.deptOut = QStringLiteral("D1");
    t.header.deptIn = QStringLiteral("D2");
    for (int l = 1; l <= linesPerDocument; ++l) {
        StockLine s;
        s.material = lineMaterial(n, l);
        s.quantity = 2;
        s.price = 2;
        s.amount = 4;
        t.lines << s;
    }
    return saveTransfer(c, t, transferContext()).ok() ? t.header.id : 0;
}

qint64 addDocument(Connection& c, Kind k, int n)
{
    switch (k) {
    case Kind::Receipt: return addReceipt(c, n);
    case Kind::Issue: return addIssue(c, n);
    case Kind::Delivery: return addDelivery(c, n);
    case Kind::Transfer: return addTransfer(c, n);
    }
    return 0;
}

// What the audits write, summed: current stock, the moves, the batches, the notices' received
// and the delivery notes' issued quantities, the stock documents (the generated ones with
// their lines), the transfers' links and the counters' rows (one a bill code); ids and numbers
// left out, which each run draws anew.
QString books(Connection& c)
{
    QStringList out;
    for (const char* sql :
         {"SELECT COUNT(*), ROUND(SUM(EndQuan), 3), ROUND(SUM(AssiQuan), 3) FROM Kf_NowQuan",
          "SELECT COUNT(*), ROUND(SUM(Quan), 3) FROM Kf_NowQuanMove",
          "SELECT COUNT(*), SUM(SubTableNum), SUM(inprice) FROM kf_batch",
          "SELECT ROUND(SUM(COALESCE(FactReceiptQuan, 0)), 3) FROM Cg_PurReciptSub",
          "SELECT ROUND(SUM(COALESCE(emergequantity, 0)), 3) FROM Xs_ConsignBillSub",
          "SELECT COUNT(*), ROUND(SUM(COALESCE(allMoney, 0)), 3), SUM(CASE WHEN COALESCE(KFChecker, '') <> '' THEN 1 "
          "ELSE 0 END), SUM(InOutFlag), SUM(kjYear * 100 + Period) FROM Gy_InOutMain",
          "SELECT COUNT(*), ROUND(SUM(COALESCE(FactReceiptQuan, 0) + COALESCE(FactIssueQuan, 0)), 3), "
          "ROUND(SUM(COALESCE(EMoney, 0) + COALESCE(IssueMoney, 0)), 3) FROM Gy_InOutSub",
          "SELECT SUM(CASE WHEN InMainId <> 0 THEN 1 ELSE 0 END), COALESCE(SUM(OutMainId - InMainId), 0) "
          "FROM KF_MoveMain",
          "SELECT COALESCE(SUM(InOutSubId1 + InOutSubId2), 0) FROM KF_MoveSub",
          "SELECT COUNT(*), COUNT(DISTINCT BillCode) FROM Gy_Maxnum"}) {
        const RecordSet rs = c.query(QString::fromLatin1(sql));
        QStringList cells;
        for (int i = 0; i < rs.first().columnCount(); ++i)
            cells << QString::number(rs.first().toDouble(i), 'f', 3);
        out << cells.join(QLatin1Char('/'));
    }
    return out.join(QLatin1Char(' '));
}

// A counter that stands at or below an id its table holds (empty when none): an audit that draws
// that id fails on the table's key, as each run's audits draw ids on from where the last left
// the counter.
QString counterBehindStoredIds(Connection& c)
{
    for (const IdCounter& k : idCounters) {
        const qint64 next =
            c.scalar("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = ?", {QLatin1String(k.billCode)}).toLongLong();
        const qint64 highest = highestId(c, k);
        if (next <= highest)
            return QStringLiteral("the id counter of bill code %1 hands out %2 next, and %3 holds id %4 already")
                .arg(QLatin1String(k.billCode))
                .arg(next)
                .arg(QLatin1String(k.table))
                .arg(highest);
    }
    return QString();
}

// What keeps the next run from starting where the first one did, after a run's unaudit: books
// other than `start` (a generated document, a move or a batch left behind) or a counter behind a
// stored id. Empty when none.
QString notAsStarted(Connection& c, const QString& start)
{
    if (const QString now = books(c); now != start)
        return QStringLiteral("the books differ from those the first run started from: %1 against %2").arg(now, start);
    return counterBehindStoredIds(c);
}

// ----- the cases ---------------------------------------------------------------------------

using bench::medianOf;
using bench::Recording;
using bench::Replayer;

// A document of a case: its kind and id, in the order the workstations take them.
using Document = QPair<int, qint64>;

// A case: one kind on its own, or all kinds mixed (a workstation's share holds every kind in turn).
struct Case
{
    QString name;
    QVector<Document> documents;
    QVector<Recording> recordings;   // the suite's statements for each document, in the same order
};

bench::PlainKind plainKind(Kind k)
{
    switch (k) {
    case Kind::Receipt: return bench::PlainKind::Receipt;
    case Kind::Issue: return bench::PlainKind::Issue;
    case Kind::Delivery: return bench::PlainKind::Delivery;
    case Kind::Transfer: return bench::PlainKind::Transfer;
    }
    return bench::PlainKind::Receipt;
}

QString caseFile(const QString& dir, const QString& name, const char* what)
{
    return dir + QLatin1Char('/') + QLatin1String(what) + QLatin1Char('-') + name;
}

// Every document's audit once, its statements recorded; then every audit taken back. The first
// audit of a kind makes the rows of the counters it draws from (a transfer's numbers), which a
// replay would make again beside them: one audit is made and taken back before the recording.
bool record(Connection& c, Kind k, const QVector<qint64>& ids, QVector<Recording>& recordings)
{
    recordings.clear();
    if (ids.isEmpty() || !audit(c, k, ids.first()) || !unaudit(c, k, ids.first()))
        return false;
    for (const qint64 id : ids) {
        Recording r;
        if (!bench::recordStatements(c, r, [&] { return audit(c, k, id); }))
            return false;
        recordings.push_back(r);
    }
    for (const qint64 id : ids)
        if (!unaudit(c, k, id))
            return false;
    return true;
}

enum class Side { Suite, Plain, Replay };
const char* sideName(Side s) { return s == Side::Suite ? "--suite" : s == Side::Plain ? "--plain" : "--replay"; }

// The clerks of "--own-logins", one a workstation: operators K01, K02 … of role CK, each with
// his own server login and this password.
const QString clerkRole = QStringLiteral("CK");
const QString clerkPassword = QStringLiteral("clerk-pw");
QString clerkCode(int workstation) { return QStringLiteral("K%1").arg(workstation + 1, 2, 10, QLatin1Char('0')); }

// The rights of the clerks' role: each kind's window, its save and its audit (the purchase
// receipt, the material issue, the finished-goods issue and the transfer).
const char* const clerkRights[] = {"Kf_StockIn",     "Kf_StockIn_edit",     "Kf_StockIn_check",
                                   "Kf_MaterialOut", "Kf_MaterialOut_edit", "Kf_MaterialOut_check",
                                   "Kf_SellOut",     "Kf_SellOut_edit",     "Kf_SellOut_check",
                                   "Kf_DBD",         "Kf_DBD_edit",         "Kf_DBD_check"};

// The clerks of `workstations` workstations, made as the rights console makes an operator over
// the administrator's connection: his row, then his login with its password and the grants of
// his role. Made once; the rows of a larger number keep those of a smaller one.
void addClerks(test::Installation& inst, Connection& c, const QString& db, int workstations)
{
    if (c.query("SELECT 1 FROM Sys_Role WHERE RoleCode = ?", {clerkRole}).isEmpty()) {
        test::Installation::addRole(c, clerkRole, QStringLiteral("仓管"));
        for (const char* key : clerkRights)
            test::Installation::grantRight(c, clerkRole, QLatin1String(key));
    }
    Connection admin = inst.openAsAdmin(db);
    for (int w = 0; w < workstations; ++w) {
        const QString code = clerkCode(w);
        if (!c.query("SELECT 1 FROM Gy_Czygl WHERE czybm = ?", {code}).isEmpty())
            continue;
        test::Installation::addOperator(c, code, QStringLiteral("仓管%1").arg(w + 1), clerkPassword, clerkRole, false);
        account::makeOperatorRole(admin, code, clerkPassword);
    }
}

// A worker's connection: the suite's login (the account set's owner), or with "own" the login of
// the workstation's clerk, as his shell opens it with the password he typed.
Connection openClerkConnection(const QString& db, const QString& logins, int workstation)
{
    if (logins != QLatin1String("own"))
        return bench::openWorkerConnection(db);
    return Connection::open(ConnectionText::build(QStringLiteral("127.0.0.1"), db),
                            account::operatorRoleName(db, clerkCode(workstation)), ownLoginPassword(clerkPassword),
                            InstallSettings::current());
}

// "--suite <database> <dir> <case> <logins> <first> <count>", "--plain ..." and "--replay ...":
// the documents first to first + count - 1 of the case (counting from 1), each timed, as the
// owner's login ("owner") or as the workstation's clerk's own ("own").
int worker(Side side, const QStringList& args)
{
    // Named by its side, so that a profiler of the whole run tells the sides' workers apart.
    ::prctl(PR_SET_NAME, sideName(side));
    // The suite's and the replay's workers keep the heap's freed top as the suite's programs
    // do from their start; the plain program keeps the C library's defaults.
    if (side != Side::Plain)
        keepFreedHeapTop();
    const QString dir = args.at(1), name = args.at(2);
    const int first = args.at(4).toInt(), count = args.at(5).toInt();
    Connection c = openClerkConnection(args.at(0), args.at(3), count > 0 ? (first - 1) / count : 0);
    const QVector<Document> documents = bench::readFile<QVector<Document>>(caseFile(dir, name, "documents"));
    QVector<Recording> recordings;
    if (side == Side::Replay)
        recordings = bench::readFile<QVector<Recording>>(caseFile(dir, name, "statements"));
    Replayer replayer(c, StockAudit().retry);
    bench::PlainClerk clerk(c, StockAudit().retry, plainLogin());
    std::vector<qint64> latencies;
    latencies.reserve(count);
    bench::waitForStart();
    const qint64 began = bench::nowUs(), cpuBefore = bench::cpuUs();
    for (int n = first - 1; n < first - 1 + count; ++n) {
        const Kind k = allKinds[documents.at(n).first];
        const qint64 start = bench::nowUs();
        switch (side) {
        case Side::Suite:
            if (!audit(c, k, documents.at(n).second))
                return 2;
            break;
        case Side::Plain: clerk.audit(plainKind(k), documents.at(n).second); break;
        case Side::Replay: replayer.replay(recordings.at(n)); break;
        }
        latencies.push_back(bench::nowUs() - start);
    }
    bench::printSpan(began, cpuBefore, latencies);
    clerk.clear();
    replayer.clear();
    return 0;
}

// ----- the runs ----------------------------------------------------------------------------

bool isAudited(Connection& c, const Document& d)
{
    const QString sql = allKinds[d.first] == Kind::Transfer
        ? QStringLiteral("SELECT COUNT(*) FROM KF_MoveMain WHERE MoveMainID = ? AND COALESCE(Checker, '') <> ''")
        : QStringLiteral("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ? AND COALESCE(KFChecker, '') <> ''");
    return c.scalar(sql, {d.second}).toInt() > 0;
}

// Every audited document of the case taken back through the suite's unaudit. A failed run leaves
// some unaudited, which are passed over: the next run starts from the same books, rather than
// finding the failed run's audits and failing on them in turn.
bool unauditAll(Connection& c, const QVector<Document>& documents)
{
    for (const Document& d : documents)
        if (isAudited(c, d) && !unaudit(c, allKinds[d.first], d.second))
            return false;
    return true;
}

// The audited documents of the case, which every run must leave at all of them.
int auditedCount(Connection& c, const QVector<Document>& documents)
{
    return int(std::count_if(documents.begin(), documents.end(), [&](const Document& d) { return isAudited(c, d); }));
}

// PostgreSQL: the transactions of the database rolled back so far, by every session (a conflict
// run again, a deadlock, a refused audit), as the server's statistics have them once the workers'
// sessions have ended and reported; 0 on SQLite, which keeps no such count.
qint64 rolledBack(Connection& c)
{
    if (!c.isPostgres())
        return 0;
    c.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    return c.scalar(QStringLiteral("SELECT xact_rollback FROM pg_stat_database WHERE datname = current_database()"))
        .toLongLong();
}

// On PostgreSQL the tables the audits write vacuumed and a checkpoint made (through the
// superuser login, when there is one), so that neither run of a round meets the dead row versions
// or the flush the other left behind.
void settleBeforeRun(Connection& c)
{
    bench::settleOnServer(c,
                          {"Gy_Maxnum", "Gy_BillNumber", "Gy_InOutMain", "Gy_InOutSub", "Kf_NowQuan", "kf_batch",
                           "KF_MoveMain", "KF_MoveSub", "Cg_PurReciptMain", "Cg_PurReciptSub", "Xs_ConsignBillMain",
                           "Xs_ConsignBillSub"});
    if (!c.isPostgres())
        return;
    try {
        Connection admin = Connection::openPostgres(test::superuserParams());
        admin.exec(QStringLiteral("CHECKPOINT"));
    } catch (const DbError&) {
        // Without the superuser the server's own checkpoints stay as they fall.
    }
}

// The rounds each case is measured in ("--rounds N"), the workstations ("--clerks") and whether
// the durable runs are made ("--fsync off": not).
int rounds = 5;
QVector<int> clerkCounts = {8, 32};
bool durableRuns = true;
// Every workstation connects as its clerk's own login ("--own-logins"), not as the owner's.
bool ownLogins = false;

// One line of the closing table: a case's figures at one size.
struct Figures
{
    QString kind, durability;
    int clerks = 0, size = 0;
    double suite = 0, plain = 0, replay = 0, suiteByPlain = 0;
    double lowest = 0, highest = 0;   // the rounds' lowest and highest suite ÷ plain
    double suiteMs = 0, plainMs = 0;
    double suiteCpuUs = 0, plainCpuUs = 0;   // the client's processor time a document
    bool checked = false;
};
std::vector<Figures> table;

bool runCase(Connection& c, const QString& db, const QString& dir, const Case& cs, const char* durability)
{
    bool ok = true;
    for (const int processes : clerkCounts) {
        struct SideFigures
        {
            std::vector<double> rate, p99, cpu, undone;
            bench::WorkerRun all;   // every audit of every round
        };
        std::map<Side, SideFigures> sides;
        std::vector<double> byPlain, byReplay;
        QString expected;                 // the books after the first run
        const QString start = books(c);   // what every run starts from
        bool same = true;
        for (int round = 0; round < rounds; ++round) {
            std::map<Side, double> rate;
            const auto one = [&](Side side) {
                // Every run starts from the same state of the tables the audits write: the
                // versions the last run and its unaudit left (the counters' rows above all,
                // which every audit updates) vacuumed away, the written pages flushed.
                settleBeforeRun(c);
                const qint64 undoneBefore = rolledBack(c);
                const bench::WorkerRun r =
                    bench::runWorkers({QLatin1String(sideName(side)), db, dir, cs.name,
                                       ownLogins ? QStringLiteral("own") : QStringLiteral("owner")},
                                      processes, int(cs.documents.size()));
                SideFigures& f = sides[side];
                f.undone.push_back(double(rolledBack(c) - undoneBefore));
                ok = ok && r.perSecond > 0 && auditedCount(c, cs.documents) == cs.documents.size();
                // Every run starts from the same books, so every side must leave the same.
                if (r.perSecond > 0) {
                    const QString now = books(c);
                    if (expected.isEmpty())
                        expected = now;
                    else if (now != expected) {
                        same = false;
                        std::printf("    the books after the %s run differ: %s against %s\n", sideName(side) + 2,
                                    qPrintable(now), qPrintable(expected));
                    }
                }
                // Taken back after a failed run too, so that one failure does not fail every run
                // after it.
                const bool undone = unauditAll(c, cs.documents);
                ok = ok && undone;
                if (const QString why = undone ? notAsStarted(c, start) : QString(); !why.isEmpty()) {
                    ok = false;
                    std::printf("    after the %s run's unaudit %s\n", sideName(side) + 2, qPrintable(why));
                }
                rate[side] = r.perSecond;
                f.rate.push_back(r.perSecond);
                f.p99.push_back(r.percentileMs(0.99));
                f.cpu.push_back(r.cpuUsPerAudit);
                f.all.latenciesUs.insert(f.all.latenciesUs.end(), r.latenciesUs.begin(), r.latenciesUs.end());
            };
            // The sides take turns to go first.
            const Side order[3][3] = {{Side::Suite, Side::Plain, Side::Replay},
                                      {Side::Plain, Side::Replay, Side::Suite},
                                      {Side::Replay, Side::Suite, Side::Plain}};
            for (const Side s : order[round % 3])
                one(s);
            byPlain.push_back(rate[Side::Suite] > 0 ? rate[Side::Plain] / rate[Side::Suite] : 0.0);
            byReplay.push_back(rate[Side::Suite] > 0 ? rate[Side::Replay] / rate[Side::Suite] : 0.0);
        }
        const double suite = medianOf(sides[Side::Suite].rate), plain = medianOf(sides[Side::Plain].rate),
                     replay = medianOf(sides[Side::Replay].rate);
        const bool checked = ok && same;
        const auto [lowest, highest] = std::minmax_element(byPlain.begin(), byPlain.end());
        std::printf("  %6d materials  %-8s %-9s %2d clerks  suite %7.1f/s  plain %7.1f/s  replay %7.1f/s  "
                    "suite ÷ plain %.2f (%.2f–%.2f)  suite ÷ replay %.2f  a document costs %.2f ms, plain %.2f ms, "
                    "replay %.2f ms  %s\n",
                    materials, qPrintable(cs.name), durability, processes, suite, plain, replay, medianOf(byPlain),
                    *lowest, *highest, medianOf(byReplay), suite > 0 ? processes * 1000.0 / suite : 0.0,
                    plain > 0 ? processes * 1000.0 / plain : 0.0, replay > 0 ? processes * 1000.0 / replay : 0.0,
                    checked ? "checked" : "WRONG");
        std::printf("    p99 of an audit: suite %.2f ms, plain %.2f ms, replay %.2f ms  client CPU an audit: %.0f µs, "
                    "%.0f µs, %.0f µs  transactions rolled back: %.0f, %.0f, %.0f\n",
                    sides[Side::Suite].all.percentileMs(0.99), sides[Side::Plain].all.percentileMs(0.99),
                    sides[Side::Replay].all.percentileMs(0.99), medianOf(sides[Side::Suite].cpu),
                    medianOf(sides[Side::Plain].cpu), medianOf(sides[Side::Replay].cpu),
                    medianOf(sides[Side::Suite].undone), medianOf(sides[Side::Plain].undone),
                    medianOf(sides[Side::Replay].undone));
        std::printf("    each round's suite ÷ plain:");
        for (const double r : byPlain)
            std::printf(" %.2f", r);
        std::printf("\n    each round's documents per second, suite / plain / replay:");
        for (int round = 0; round < rounds; ++round)
            std::printf(" %.0f/%.0f/%.0f", sides[Side::Suite].rate.at(round), sides[Side::Plain].rate.at(round),
                        sides[Side::Replay].rate.at(round));
        std::printf("\n");
        std::fflush(stdout);
        table.push_back({cs.name, QLatin1String(durability), processes, materials, suite, plain, replay,
                         medianOf(byPlain), *lowest, *highest, suite > 0 ? processes * 1000.0 / suite : 0.0,
                         plain > 0 ? processes * 1000.0 / plain : 0.0, medianOf(sides[Side::Suite].cpu),
                         medianOf(sides[Side::Plain].cpu), checked});
        ok = checked;
    }
    return ok;
}

// "--boundary": what the server's boundary costs a posting. The same documents in two account
// sets of one installation: the guarded one (the server's functions, the stock tables' guards)
// audited by the suite as each workstation's clerk's own login, the bare one (no functions, no
// guards) by the suite as the owner's login. The two take turns to go first, round by round;
// each round's ratio is the bare's documents per second ÷ the guarded's (the time a document
// costs as the own login over the owner's), printed as the median of the rounds with their
// lowest and highest. Both sets must leave the same books.
struct BoundarySide
{
    Connection& c;
    QString db, dir;
    const Case& cs;
    const char* logins;   // "own" or "owner"
};

struct BoundaryFigures
{
    QString kind, durability;
    int clerks = 0, size = 0;
    double ratio = 0, lowest = 0, highest = 0, own = 0, owner = 0;
    bool checked = false;
};
std::vector<BoundaryFigures> boundaryTable;

bool runBoundary(BoundarySide guarded, BoundarySide bare, const char* durability)
{
    bool ok = true;
    for (const int processes : clerkCounts) {
        std::vector<double> ratios, ownRates, ownerRates;
        const QString startGuarded = books(guarded.c), startBare = books(bare.c);
        bool same = startGuarded == startBare;
        for (int round = 0; round < rounds; ++round) {
            double rate[2] = {0, 0};
            QString after[2];
            const auto one = [&](int which) {
                BoundarySide& side = which == 0 ? guarded : bare;
                settleBeforeRun(side.c);
                const bench::WorkerRun r = bench::runWorkers(
                    {QStringLiteral("--suite"), side.db, side.dir, side.cs.name, QLatin1String(side.logins)}, processes,
                    int(side.cs.documents.size()));
                ok = ok && r.perSecond > 0 && auditedCount(side.c, side.cs.documents) == side.cs.documents.size();
                after[which] = books(side.c);
                const bool undone = unauditAll(side.c, side.cs.documents);
                const QString start = which == 0 ? startGuarded : startBare;
                if (const QString why = undone ? notAsStarted(side.c, start) : QString(); !why.isEmpty() || !undone) {
                    ok = false;
                    std::printf("    after the %s run's unaudit %s\n", side.logins, qPrintable(why));
                }
                rate[which] = r.perSecond;
            };
            // The sides take turns to go first.
            one(round % 2);
            one(1 - round % 2);
            if (after[0] != after[1]) {
                same = false;
                std::printf("    the books after the own logins' run differ from the owner's: %s against %s\n",
                            qPrintable(after[0]), qPrintable(after[1]));
            }
            ownRates.push_back(rate[0]);
            ownerRates.push_back(rate[1]);
            ratios.push_back(rate[0] > 0 ? rate[1] / rate[0] : 0.0);
        }
        const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
        const bool checked = ok && same;
        std::printf("  %6d materials  %-8s %-9s %2d clerks  own login, guarded %7.1f/s  owner, unguarded %7.1f/s  "
                    "own ÷ owner %.2f (%.2f–%.2f, %d rounds)  %s\n",
                    materials, qPrintable(guarded.cs.name), durability, processes, medianOf(ownRates),
                    medianOf(ownerRates), medianOf(ratios), *lowest, *highest, rounds, checked ? "checked" : "WRONG");
        std::printf("    each round's own ÷ owner:");
        for (const double r : ratios)
            std::printf(" %.2f", r);
        std::printf("\n");
        std::fflush(stdout);
        boundaryTable.push_back({guarded.cs.name, QLatin1String(durability), processes, materials, medianOf(ratios),
                                 *lowest, *highest, medianOf(ownRates), medianOf(ownerRates), checked});
        ok = checked;
    }
    return ok;
}

void printBoundaryTable()
{
    if (boundaryTable.empty())
        return;
    std::printf("\nown login with the guards ÷ owner without them, a document's time: the median of the rounds "
                "(their lowest–highest)\n");
    std::printf("  %-8s %-9s %6s %9s %12s %10s %10s\n", "kind", "", "clerks", "materials", "own ÷ owner", "own/s",
                "owner/s");
    for (const BoundaryFigures& f : boundaryTable)
        std::printf("  %-8s %-9s %6d %9d  %.2f (%.2f–%.2f) %10.1f %10.1f %s\n", qPrintable(f.kind),
                    qPrintable(f.durability), f.clerks, f.size, f.ratio, f.lowest, f.highest, f.own, f.owner,
                    f.checked ? "" : "WRONG");
    std::fflush(stdout);
    boundaryTable.clear();
}

// The closing table: every case's sizes side by side.
void printTable(const char* engine)
{
    std::printf("\n%s: documents per second by the account set's materials\n", engine);
    std::printf("  %-8s %-9s %6s %8s %9s %9s %9s %13s %11s %12s %12s %13s %13s\n", "kind", "", "clerks", "materials",
                "suite/s", "plain/s", "replay/s", "suite ÷ plain", "rounds", "suite ms/doc", "plain ms/doc",
                "suite CPU µs", "plain CPU µs");
    std::vector<Figures> sorted = table;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Figures& a, const Figures& b) {
        return std::tie(a.kind, a.durability, a.clerks) < std::tie(b.kind, b.durability, b.clerks);
    });
    for (const Figures& f : sorted)
        std::printf("  %-8s %-9s %6d %8d %9.1f %9.1f %9.1f %13.2f   %.2f–%.2f %12.2f %12.2f %13.0f %13.0f %s\n",
                    qPrintable(f.kind), qPrintable(f.durability), f.clerks, f.size, f.suite, f.plain, f.replay,
                    f.suiteByPlain, f.lowest, f.highest, f.suiteMs, f.plainMs, f.suiteCpuUs, f.plainCpuUs,
                    f.checked ? "" : "WRONG");
    std::fflush(stdout);
    table.clear();
}

// PostgreSQL: the server's fsync set through its superuser login; false when it may not be, or
// when the server keeps its own (a "-c fsync=off" of the server's command line outranks the
// setting written here: a run labelled durable would then not be).
bool setFsync(bool on)
{
    try {
        Connection admin = Connection::openPostgres(test::superuserParams());
        admin.exec(QStringLiteral("ALTER SYSTEM SET fsync = %1").arg(QLatin1String(on ? "on" : "off")));
        admin.scalar("SELECT pg_reload_conf()");
        QThread::msleep(500);   // the server reads its settings again in the background
        const QString now = admin.scalar("SHOW fsync").toString();
        if (now != QLatin1String(on ? "on" : "off")) {
            std::printf("  fsync stays %s: the server's command line sets it\n", qPrintable(now));
            return false;
        }
        return true;
    } catch (const DbError& e) {
        std::printf("  fsync stays as the server has it: %s\n", qPrintable(e.text()));
        return false;
    }
}

// Without workers, for a profiler: the documents audited through the suite, taken back,
// replayed bare, taken back, audited by the plain program and taken back again, in this process
// (`profile` set). Then, for the documents that sent as many statements as the last one (the
// first audits of a kind also make their counters' rows), each statement's mean time of the
// suite and the replay from its send to the next one's: the statement's own time on the server
// and the client's work until the next is sent; and each side's mean audit as a whole, where
// the plain program's statements differ from the suite's: a difference the replay shares lies
// in the statements, one it does not in the suite's client.
// A mixed case sends no one shape of statements, and is left out. An operator's own login may
// not write what the plain program writes (the mark): `plain` false leaves its side out.
bool profileCase(Connection& c, const Case& cs, bool plain = true)
{
    if (cs.name == QLatin1String("mixed"))
        return true;
    const Kind k = allKinds[cs.documents.first().first];
    const QVector<Recording>& recordings = cs.recordings;
    Replayer replayer(c, StockAudit().retry);
    std::optional<bench::PlainClerk> clerk;
    if (plain)
        clerk.emplace(c, StockAudit().retry, plainLogin());
    const Recording& shape = recordings.last();
    const qsizetype n = shape.size();
    std::vector<double> suite(n, 0), bare(n, 0);
    int suiteDocuments = 0, bareDocuments = 0;
    // Each side's audits as a whole: their time, the client's processor time and, where the
    // server runs on this machine, its backend's.
    const qint64 backend = c.isPostgres() ? c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 0;
    struct Spent
    {
        qint64 wall = 0, client = 0, server = 0;
        int audits = 0;
    };
    Spent spentBy[3];
    const auto spend = [&](Side side, int audits, const std::function<bool()>& run) {
        const qint64 wall = bench::nowUs(), client = bench::cpuUs(), server = bench::processCpuUs(backend);
        const bool ok = run();
        Spent& s = spentBy[int(side)];
        s.wall += bench::nowUs() - wall;
        s.client += bench::cpuUs() - client;
        const qint64 serverNow = bench::processCpuUs(backend);
        s.server = server < 0 || serverNow < 0 || s.server < 0 ? -1 : s.server + serverNow - server;
        s.audits += audits;
        return ok;
    };
    const auto add = [n](std::vector<double>& sums, const std::vector<qint64>& sent, int& documents) {
        if (qsizetype(sent.size()) != n)
            return;
        for (qsizetype i = 0; i + 1 < n; ++i)
            sums[i] += double(sent[i + 1] - sent[i]);
        ++documents;
    };
    std::vector<qint64> sent;
    for (int round = 0; round < 3; ++round) {
        c.setStatementObserver([&](const QString&, const QVariantList&) { sent.push_back(bench::nowUs()); });
        const bool audited = spend(Side::Suite, int(cs.documents.size()), [&] {
            for (const Document& d : cs.documents) {
                sent.clear();
                if (!audit(c, k, d.second))
                    return false;
                add(suite, sent, suiteDocuments);
            }
            return true;
        });
        c.setStatementObserver({});
        if (!audited || !unauditAll(c, cs.documents))
            return false;
        replayer.stampStatements(&sent);
        spend(Side::Replay, int(recordings.size()), [&] {
            for (const Recording& r : recordings) {
                sent.clear();
                replayer.replay(r);
                add(bare, sent, bareDocuments);
            }
            return true;
        });
        replayer.stampStatements(nullptr);
        if (!unauditAll(c, cs.documents))
            return false;
        if (!clerk)
            continue;
        spend(Side::Plain, int(cs.documents.size()), [&] {
            for (const Document& d : cs.documents)
                clerk->audit(plainKind(k), d.second);
            return true;
        });
        if (!unauditAll(c, cs.documents))
            return false;
    }
    if (clerk)
        clerk->clear();
    if (suiteDocuments == 0 || bareDocuments == 0)
        return true;
    std::printf("  %s, %d and %d audits: each statement until the next is sent, µs (suite, bare, ratio)\n", nameOf(k),
                suiteDocuments, bareDocuments);
    double suiteAll = 0, bareAll = 0;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double a = suite[i] / suiteDocuments, b = bare[i] / bareDocuments;
        suiteAll += a;
        bareAll += b;
        std::printf("  %7.1f %7.1f %5.2f  %s\n", a, b, a / b, qPrintable(shape.at(i).text.simplified().left(72)));
    }
    std::printf("  %7.1f %7.1f %5.2f  from the BEGIN to the COMMIT sent\n", suiteAll, bareAll, suiteAll / bareAll);
    std::printf("  an audit as a whole, µs: time, the client's processor time, the server's (its backend's)\n");
    for (const Side side : {Side::Suite, Side::Replay, Side::Plain}) {
        if (side == Side::Plain && !clerk)
            continue;
        const Spent& s = spentBy[int(side)];
        const double audits = std::max(1, s.audits);
        std::printf("  %-7s %7.1f %7.1f", sideName(side) + 2, double(s.wall) / audits, double(s.client) / audits);
        if (s.server >= 0 && backend > 0)
            std::printf(" %7.1f", double(s.server) / audits);
        std::printf("\n");
    }
    return true;
}

using bench::Paths;

Paths byKind(const std::map<Kind, QVector<Recording>>& recorded)
{
    Paths paths;
    for (const auto& [k, recordings] : recorded)
        paths.push_back({QLatin1String(nameOf(k)), recordings});
    return paths;
}

// The month close of the documents' period over both warehouses as its window runs it, the
// documents audited or not: first with the check for unaudited documents (refused while the
// timed documents wait for their audit), then without it, so that each warehouse is closed
// and its ledger written; then reopened, as the books were.
bool recordMonthClose(Connection& c, QVector<Recording>& recordings)
{
    MonthRun run;
    run.operatorName = auditor;
    run.period = {2026, 3, true};
    run.warehouses = {QStringLiteral("W1"), QStringLiteral("W2")};
    run.selected = {true, true};
    Recording r;
    const bool ok = bench::recordStatements(c, r, [&] {
        closeMonth(c, run);
        run.checkUnaudited = false;
        return closeMonth(c, run).ok() && reopenMonth(c, run).ok();
    });
    recordings.push_back(r);
    return ok;
}

QVector<Kind> kinds;
bool mixed = false;

// A run's durability, and with "--own-logins" the clerks' own logins after it.
const char* label(const char* durability)
{
    if (!ownLogins)
        return durability;
    return std::strcmp(durability, "durable") == 0 ? "durable own" : "fsync off own";
}
bool profile = false, plansOnly = false, guards = false;
// "--boundary": the clerks' own logins on the guarded set beside the owner on a bare one.
bool boundary = false;

// The books every run starts from: the base data, `documents` documents of each kind (`ids`) and
// the suite's statements for each (`recorded`). False when a document could not be saved or an
// audit was refused.
bool prepareBooks(const char* engine, Connection& c, int documents, std::map<Kind, QVector<qint64>>& ids,
                  std::map<Kind, QVector<Recording>>& recorded)
{
    bench::timedFill(engine,
                     QStringLiteral("%1 materials, %2 customers, %1 work orders, %3 stock rows, %1 earlier documents")
                         .arg(materials)
                         .arg(customers())
                         .arg(materials + materials / 2),
                     [&] { addBaseData(c); });
    bench::settleOnServer(c,
                          {"Gy_Material", "Gy_Customer", "Gy_Supplier", "YW_printGD", "Kf_NowQuan", "Kf_NowQuanMove",
                           "Gy_InOutMain", "Gy_InOutSub"});
    for (const Kind k : kinds) {
        for (int n = 0; n < documents; ++n) {
            const qint64 id = addDocument(c, k, n);
            if (id == 0) {
                std::printf("  %s %d could not be saved\n", nameOf(k), n);
                return false;
            }
            ids[k] << id;
        }
    }
    // Every run's audits draw ids on from where the last run left the counters: one that would
    // come to a stored id fails a run, sooner or later.
    if (const QString why = counterBehindStoredIds(c); !why.isEmpty()) {
        std::printf("  %s\n", qPrintable(why));
        return false;
    }
    // Documents are saved long before they are audited: the server has settled the new rows by
    // then, as its background vacuum does.
    bench::settleOnServer(c,
                          {"Gy_InOutMain", "Gy_InOutSub", "Cg_PurReciptMain", "Cg_PurReciptSub", "Kf_NowQuan",
                           "kf_batch", "KF_MoveMain", "KF_MoveSub", "Xs_ConsignBillMain", "Xs_ConsignBillSub"});
    for (const Kind k : kinds)
        if (!record(c, k, ids[k], recorded[k])) {
            std::printf("  %s: an audit was refused while recording\n", nameOf(k));
            return false;
        }
    return true;
}

// Each kind's case, then with "mixed" every kind in turn in one.
std::vector<Case> casesOf(std::map<Kind, QVector<qint64>>& ids, std::map<Kind, QVector<Recording>>& recorded,
                          int documents)
{
    std::vector<Case> cases;
    for (const Kind k : kinds) {
        Case cs {QLatin1String(nameOf(k)), {}, recorded[k]};
        for (const qint64 id : ids[k])
            cs.documents.push_back({int(k), id});
        cases.push_back(cs);
    }
    if (mixed) {
        // Each workstation's share holds every kind in turn: document n of the case is kind n mod
        // the kinds, its n / kinds-th document.
        Case cs {QStringLiteral("mixed"), {}, {}};
        for (int n = 0; n < documents; ++n)
            for (const Kind k : kinds) {
                cs.documents.push_back({int(k), ids[k].at(n)});
                cs.recordings.push_back(recorded[k].at(n));
            }
        cases.push_back(cs);
    }
    return cases;
}

void writeCase(const QString& dir, const Case& cs)
{
    bench::writeFile(caseFile(dir, cs.name, "documents"), cs.documents);
    bench::writeFile(caseFile(dir, cs.name, "statements"), cs.recordings);
}

// "--boundary": beside the guarded account set a bare one of the same books, each case audited
// as the clerks' own logins there and as the owner's here, fsync off and then durable.
bool runBoundarySize(const char* engine, int documents, bench::BenchAccountSet& set, Connection& c,
                     std::vector<Case>& cases, const QString& dir)
{
    const QString bareDb = set.installation().createBareAccountSet(QStringLiteral("BENCHCLERKSBARE%1").arg(materials));
    Connection bare = set.installation().openAsSuite(bareDb);
    std::map<Kind, QVector<qint64>> ids;
    std::map<Kind, QVector<Recording>> recorded;
    if (!prepareBooks(engine, bare, documents, ids, recorded))
        return false;
    std::vector<Case> bareCases = casesOf(ids, recorded, documents);
    QTemporaryDir bareDir;
    bool ok = true;
    for (size_t i = 0; i < cases.size(); ++i) {
        // With "--profile": the first clerk's own login on the guarded set, then the owner's on the bare one.
        if (profile) {
            Connection own = openClerkConnection(set.database(), QStringLiteral("own"), 0);
            std::printf("  the own login, guarded:\n");
            ok = profileCase(own, cases[i], false) && ok;
            std::printf("  the owner, bare:\n");
            ok = profileCase(bare, bareCases[i]) && ok;
            continue;
        }
        writeCase(dir, cases[i]);
        writeCase(bareDir.path(), bareCases[i]);
        const BoundarySide guarded {c, set.database(), dir, cases[i], "own"},
            unguarded {bare, bareDb, bareDir.path(), bareCases[i], "owner"};
        if (!setFsync(false) && c.scalar("SHOW fsync").toString() == QLatin1String("on")) {
            std::printf("  fsync cannot be turned off: every run is durable\n");
            ok = runBoundary(guarded, unguarded, "durable") && ok;
            continue;
        }
        ok = runBoundary(guarded, unguarded, "fsync off") && ok;
        if (durableRuns && setFsync(true))
            ok = runBoundary(guarded, unguarded, "durable") && ok;
    }
    return ok;
}

bool runSize(const char* engine, int documents)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHCLERKS%1").arg(materials));
    Connection c = set.open();
    if ((guards || ownLogins) && c.isPostgres())
        server::ensureLoginSessionTable(c);
    if (ownLogins && c.isPostgres())
        addClerks(set.installation(), c, set.database(), *std::max_element(clerkCounts.begin(), clerkCounts.end()));
    QTemporaryDir dir;
    std::map<Kind, QVector<qint64>> ids;
    std::map<Kind, QVector<Recording>> recorded;
    std::printf("engine: %s, %d materials, %d documents of %d lines a kind, shared out among the processes, %s\n",
                engine, materials, documents, linesPerDocument,
                ownLogins && c.isPostgres() ? "each as its clerk's own login" : "as the owner's login");
    if (!prepareBooks(engine, c, documents, ids, recorded))
        return false;
    if (plansOnly) {
        // The plain program's statements for the same documents beside the suite's, each
        // audit taken back again through the suite's unaudit.
        std::map<Kind, QVector<Recording>> plain;
        bench::PlainClerk clerk(c, StockAudit().retry, plainLogin());
        for (const Kind k : kinds)
            for (const qint64 id : ids[k]) {
                Recording r;
                clerk.setStatementObserver([&r](const QString& text, const QVariantList& values) {
                    r.push_back({text, values});
                });
                clerk.audit(plainKind(k), id);
                clerk.setStatementObserver({});
                plain[k].push_back(r);
                if (!unaudit(c, k, id))
                    return false;
            }
        clerk.clear();
        Paths suite = byKind(recorded);
        suite.push_back({QStringLiteral("close"), {}});
        if (!recordMonthClose(c, suite.back().second)) {
            std::printf("  the month close was refused while recording\n");
            return false;
        }
        const QString where = QStringLiteral("at %1 materials").arg(materials);
        std::printf("\nThe suite's statements\n");
        bench::printPlans(c, suite, where);
        std::printf("\nThe plain program's statements\n");
        bench::printPlans(c, byKind(plain), where);
        return true;
    }
    std::vector<Case> cases = casesOf(ids, recorded, documents);
    if (boundary && c.isPostgres())
        return runBoundarySize(engine, documents, set, c, cases, dir.path());
    bool ok = true;
    for (const Case& cs : cases) {
        if (profile) {
            // As the first clerk's own login with "--own-logins": his audits and unaudits, the
            // triggers checking him.
            if (ownLogins && c.isPostgres()) {
                Connection own = openClerkConnection(set.database(), QStringLiteral("own"), 0);
                ok = profileCase(own, cs, false) && ok;
            } else {
                ok = profileCase(c, cs) && ok;
            }
            continue;
        }
        writeCase(dir.path(), cs);
        // The server may start durable (one started without the test server's "-c fsync=off"):
        // the runs labelled "fsync off" are made so.
        if (c.isPostgres() && !setFsync(false) && c.scalar("SHOW fsync").toString() == QLatin1String("on")) {
            std::printf("  fsync cannot be turned off: every run is durable\n");
            ok = runCase(c, set.database(), dir.path(), cs, label("durable")) && ok;
            continue;
        }
        ok = runCase(c, set.database(), dir.path(), cs, c.isPostgres() ? label("fsync off") : "") && ok;
        if (c.isPostgres() && durableRuns && setFsync(true))
            ok = runCase(c, set.database(), dir.path(), cs, label("durable")) && ok;
    }
    return ok;
}

QVector<int> sizes = {workingMaterials};

bool run(const char* engine, int documents)
{
    registerTemplateProcedures();
    bool ok = true;
    for (const int size : sizes) {
        materials = size;
        ok = runSize(engine, documents) && ok;
    }
    if (boundary)
        printBoundaryTable();
    else if (!profile && !plansOnly)
        printTable(engine);
    return ok;
}

// The numbers of a "--name 1,2,3" option, taken out of `args`; `fallback` when it is not given.
QVector<int> listOption(QStringList& args, const QString& name, const QVector<int>& fallback)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return fallback;
    QVector<int> out;
    for (const QString& n : args.at(at + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << n.toInt();
    args.remove(at, 2);
    return out;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        for (const Side side : {Side::Suite, Side::Plain, Side::Replay})
            if (!args.isEmpty() && args.first() == QLatin1String(sideName(side))) {
                registerTemplateProcedures();
                return worker(side, args.mid(1));
            }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    QStringList rest = args;
    profile = rest.removeAll(QStringLiteral("--profile")) > 0;
    plansOnly = rest.removeAll(QStringLiteral("--plans")) > 0;
    guards = rest.removeAll(QStringLiteral("--guards")) > 0;
    boundary = rest.removeAll(QStringLiteral("--boundary")) > 0;
    ownLogins = rest.removeAll(QStringLiteral("--own-logins")) > 0 || boundary;
    const bool postgresOnly = rest.removeAll(QStringLiteral("--postgres")) > 0;
    rounds = std::max(1, listOption(rest, QStringLiteral("--rounds"), {rounds}).value(0, rounds));
    clerkCounts = listOption(rest, QStringLiteral("--clerks"), {8, 32});
    if (const qsizetype at = rest.indexOf(QStringLiteral("--fsync")); at >= 0 && at + 1 < rest.size()) {
        durableRuns = rest.at(at + 1) != QLatin1String("off");
        rest.remove(at, 2);
    }
    sizes = listOption(rest, QStringLiteral("--materials"), {plansOnly ? 50000 : workingMaterials});
    for (int& s : sizes)
        s = std::max(workingMaterials, s / workingMaterials * workingMaterials);
    const int documents = rest.isEmpty() ? 1024 : std::max(32, rest.first().toInt() / 32 * 32);
    for (const QString& a : rest.mid(1)) {
        if (a == QLatin1String("mixed"))
            mixed = true;
        else
            kinds << kindNamed(a);
    }
    if (kinds.isEmpty()) {
        kinds = {Kind::Receipt, Kind::Issue, Kind::Delivery, Kind::Transfer};
        mixed = mixed || rest.size() <= 1;
    }
    if (postgresOnly) {
        test::defaultProgramDir(app);
        return run("postgresql", documents) ? 0 : 1;
    }
    return test::runOnEngines(app, [&](const char* engine) { return run(engine, documents); });
}
