#pragma once
// Rows the stock tests need: warehouses, materials and stock documents written as the
// document forms write them.
#include "common/documents/stock/stock_audit.h"
#include "database/procedures/template_procedures.h"
#include "platform/db/connection.h"
#include "platform/db/install_settings.h"
#include "platform/db/transaction.h"
#include "tests/support/installation.h"

#include <QDate>
#include <QRandomGenerator>
#include <QString>
#include <QTest>
#include <QVariant>
#include <QVector>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <type_traits>

namespace qorv::test {

// A fresh installation (`inst`) with the account set `name` made from the template (its database
// in `db`), opened as the suite (`conn`); the template's procedures are registered.
inline void openStockAccountSet(const QString& name, std::unique_ptr<Installation>& inst, QString& db,
                                std::unique_ptr<Connection>& conn)
{
    registerTemplateProcedures();
    inst = std::make_unique<Installation>();
    inst->createSystemDatabase();
    db = inst->createAccountSet(name);
    conn = std::make_unique<Connection>(inst->openAsSuite(db));
}

// Every row of the tables named, in their order (lines before their headers), so that a test
// function starts on empty documents.
inline void emptyTables(Connection& conn, std::initializer_list<const char*> tables)
{
    for (const char* t : tables)
        conn.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

// The stock documents with their batches, movements, current stock and settlement links.
inline void emptyStockDocuments(Connection& conn)
{
    emptyTables(conn,
                {"KF_BalanceRelation", "kf_batch", "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"});
}

// A worker process's connection to the account set `db` as the suite, through the installation
// settings its parent test left in the environment.
inline Connection openSuite(const QString& db)
{
    const InstallSettings settings = InstallSettings::current();
    return Connection::open(ConnectionText::build(QStringLiteral("127.0.0.1"), db), InstallSettings::suiteUser(),
                            settings.suitePassword, settings);
}

// The twelve accounting periods of `year`, a calendar month each.
inline void addPeriods(Connection& c, int year)
{
    for (int m = 1; m <= 12; ++m) {
        const QDate start(year, m, 1);
        c.exec("INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq) VALUES (?, ?, ?, ?)",
               {year, m, start, start.addMonths(1).addDays(-1)});
    }
}

// The audit of document `id` by the tests' auditor.
// The audits' posting off in the account set while it lives (the option KF_Check taken out; a
// context's own KF_Check only asks the audit to post less): the audit's procedure reads the
// option itself, for the closed month as for the posting.
class PostingOff
{
public:
    explicit PostingOff(Connection& c) : c_(c)
    {
        c_.exec("UPDATE Gy_AccInformation SET ItemCode = 'KF_Check_off' WHERE ItemCode = 'KF_Check'");
    }
    ~PostingOff() { c_.exec("UPDATE Gy_AccInformation SET ItemCode = 'KF_Check' WHERE ItemCode = 'KF_Check_off'"); }
    PostingOff(const PostingOff&) = delete;
    PostingOff& operator=(const PostingOff&) = delete;

private:
    Connection& c_;
};

inline StockAudit auditOf(qint64 id)
{
    StockAudit a;
    a.documentId = id;
    a.auditor = QStringLiteral("主管.张三");
    return a;
}

// The posting of stock document `id` as its audit or unaudit makes it, in one transaction: the
// header marked by the tests' auditor (audit) or its mark emptied (unaudit) first, then the
// posting. The server's posting functions post only a document marked audited and take back
// only one whose mark is empty, for every caller. Returns what the posting returns.
inline int postAsAudited(Connection& c, qint64 id, StockPosting direction = StockPosting::Audit)
{
    Transaction tx(c);
    if (direction == StockPosting::Audit)
        c.exec("UPDATE Gy_InOutMain SET KFChecker = ? WHERE InOutMainID = ?", {auditOf(id).auditor, id});
    else
        c.exec("UPDATE Gy_InOutMain SET KFChecker = '' WHERE InOutMainID = ?", {id});
    const int positions = postStockDocument(c, id, direction);
    tx.commit();
    return positions;
}

// A workstation's race: `rounds` audits or unaudits of documents `first` to `first` +
// `documents` - 1, each picked at random from `seed` and tried once; prints how often each
// outcome came (in the order of StockAuditResult). With the stock rows locked in one order no
// audit has to give way to another, so a deadlock or serialization failure is an error.
inline void auditAtRandom(Connection& c, quint32 seed, int rounds, qint64 first, int documents)
{
    QRandomGenerator random(seed);
    int counts[4] = {0, 0, 0, 0};
    for (int i = 0; i < rounds; ++i) {
        StockAudit a = auditOf(first + random.bounded(documents));
        a.retry.maxTries = 1;
        const StockAuditResult r = random.bounded(2) == 0 ? postStockAudit(c, a) : postStockUnaudit(c, a);
        ++counts[int(r)];
    }
    std::printf("%d %d %d %d\n", counts[0], counts[1], counts[2], counts[3]);
}

inline void addWarehouse(Connection& c, const QString& code)
{
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES (?, ?)", {code, QStringLiteral("仓库") + code});
}

inline void addMaterial(Connection& c, const QString& code, int isGrade = 0)
{
    c.exec("INSERT INTO Gy_Material (MNumber, MName, IsGrade) VALUES (?, ?, ?)",
           {code, QStringLiteral("物料") + code, isGrade});
}

struct DocLine
{
    DocLine() = default;
    DocLine(const QString& m, double r = 0, double i = 0, const QString& a = QString(), const QString& b = QString())
        : material(m), receipt(r), issue(i), area(a), batch(b)
    { }
    QString material;
    double receipt = 0;                     // FactReceiptQuan, 0 = NULL
    double issue = 0;                       // FactIssueQuan, 0 = NULL
    QString area, batch, grade, assiUnit;   // empty = NULL
    double assiReceipt = 0;
};

inline QVariant orNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
inline QVariant orNull(double d) { return d == 0 ? QVariant() : QVariant(d); }

// A saved, unaudited stock document with its lines numbered from 1.
inline void addDocument(Connection& c, qint64 id, const QString& billCode, const QString& warehouse,
                        const QVector<DocLine>& lines, const QString& project = QString())
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, PrjCode, KFChecker) "
           "VALUES (?, ?, ?, ?, ?, ?, '')",
           {id, billCode, QStringLiteral("N%1").arg(id), warehouse, billCode < QLatin1String("1204") ? 1 : 0,
            orNull(project)});
    int n = 0;
    for (const DocLine& l : lines)
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, MArea, BatchNum, GradeCode, AssiUnitCode, "
               "FactReceiptQuan, FactIssueQuan, AssiReceiptQuan) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {id, ++n, l.material, orNull(l.area), orNull(l.batch), orNull(l.grade), orNull(l.assiUnit),
                orNull(l.receipt), orNull(l.issue), orNull(l.assiReceipt)});
    tx.commit();
}

// A line of a stock document of a period: the received or issued quantity (0 = NULL), its area,
// batch and grade (empty = NULL).
struct PeriodLine
{
    PeriodLine(const QString& m, double r = 0, double i = 0, const QString& a = {}, const QString& b = {},
               const QString& g = {})
        : material(m), receipt(r), issue(i), area(a), batch(b), grade(g)
    { }
    QString material;
    double receipt = 0, issue = 0;
    QString area, batch, grade;
};

// Documents 1 to `documents` in warehouse W1 for the workstations' races: purchase receipts
// (1201), every third a material issue (1204), each of one to three lines of materials M1 to
// M`materials` picked at random from `seed`, in areas A1 and A2, of 1 to 9 each.
inline void addRaceDocuments(Connection& c, int documents, int materials, quint32 seed)
{
    QRandomGenerator random(seed);
    for (int d = 1; d <= documents; ++d) {
        QVector<DocLine> lines;
        const bool issue = d % 3 == 0;
        for (int l = 0, n = 1 + random.bounded(3); l < n; ++l) {
            DocLine line;
            line.material = QStringLiteral("M%1").arg(1 + random.bounded(materials));
            line.area = random.bounded(2) == 0 ? QStringLiteral("A1") : QStringLiteral("A2");
            (issue ? line.issue : line.receipt) = 1 + random.bounded(9);
            lines << line;
        }
        addDocument(c, d, issue ? "1204" : "1201", "W1", lines);
    }
}

// A stock document dated `date` in its calendar period, with its class and business type (empty =
// NULL) and its lines numbered from 1; audited, and so posted, unless `audited` is false.
inline void addPeriodDocument(Connection& c, qint64 id, const QString& billCode, const QString& wh, const QDate& date,
                              const QString& inOutClass, const QString& operType, const QVector<PeriodLine>& lines,
                              bool audited = true)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, kjYear, Period, "
           "InOutClassCode, OperType, KFChecker) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')",
           {id, billCode, QStringLiteral("N%1").arg(id), wh, billCode < QLatin1String("1204") ? 1 : 0, date,
            date.year(), date.month(), orNull(inOutClass), orNull(operType)});
    int n = 0;
    for (const PeriodLine& l : lines)
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, MArea, BatchNum, GradeCode, "
               "FactReceiptQuan, FactIssueQuan) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {id, ++n, l.material, orNull(l.area), orNull(l.batch), orNull(l.grade), orNull(l.receipt),
                orNull(l.issue)});
    tx.commit();
    if (audited)
        QCOMPARE(postStockAudit(c, auditOf(id)), StockAuditResult::Done);
}

// Another workstation was first: `act("first")` succeeds, then `act("second")`, acting on the
// document as the window showed it before, is refused with `message`, asks for the document
// to be shown again and says whether it is gone.
template <typename Act>
void checkOvertaken(const Act& act, const QString& first, const QString& second, const QString& message, bool gone)
{
    QVERIFY(act(first).ok());
    const auto r = act(second);
    QVERIFY(!r.ok());
    QCOMPARE(r.message, message);
    QVERIFY(r.showsStored());
    using Result = std::decay_t<decltype(r)>;
    QCOMPARE(r.kind == Result::Missing, gone);
}

}   // namespace qorv::test
