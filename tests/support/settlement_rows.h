#pragma once
// Rows the settlement tests need: purchase receipt lines and purchase invoice lines written as
// the receipts and purchasing write them, the login the settlements write with, and the clean-up
// of everything a settlement writes.
#include "common/documents/settle/manual_settlement.h"
#include "common/documents/settle/settlement.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/worker_main.h"

#include <QDate>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVector>

namespace qorv::test {

inline const QDate loginDate(2026, 3, 20);

inline SettlementLogin login() { return {QStringLiteral("主管.张三"), loginDate, 2026, 3, 2}; }

// A manual settlement's answer as a table row names it: its kind and, refused, why.
struct ManualAnswer
{
    ManualOutcome::Kind kind = ManualOutcome::Done;
    ManualRefusalKind why = ManualRefusalKind::Other;
    bool operator==(const ManualAnswer&) const = default;
};
inline const ManualAnswer manualDone {};
inline const ManualAnswer manualRefused {ManualOutcome::Refused};
inline const ManualAnswer manualChanged {ManualOutcome::Refused, ManualRefusalKind::Changed};
inline ManualAnswer answerOf(const ManualOutcome& r)
{
    return {r.kind, r.kind == ManualOutcome::Refused ? r.why : ManualRefusalKind::Other};
}

// A receipt line: its document, warehouse, bill code, supplier and project, its material,
// received and settled quantities.
struct Receipt
{
    Receipt() = default;
    Receipt(qint64 d, const QString& m, double f, const QVariant& b = {}, const QString& s = QStringLiteral("S1"),
            const QString& p = {}, const QString& code = QStringLiteral("1201"),
            const QString& wh = QStringLiteral("W1"))
        : doc(d), material(m), fact(f), balance(b), supplier(s), project(p), billCode(code), warehouse(wh)
    { }
    qint64 doc = 0;
    QString material;
    double fact = 0;
    QVariant balance;   // BalanceQuan, invalid = NULL
    QString supplier, project, billCode, warehouse;
};

// An invoice line; the lines of one invoice are numbered from 1 in the order given.
struct Invoice
{
    Invoice() = default;
    Invoice(qint64 i, const QString& m, double q, const QString& s = QStringLiteral("S1"), const QString& p = {},
            double rw = 0, double uw = 0)
        : id(i), material(m), quantity(q), supplier(s), project(p), reasonableWaste(rw), unreasonableWaste(uw)
    { }
    qint64 id = 0;
    QString material;
    double quantity = 0;
    QString supplier, project;
    double reasonableWaste = 0, unreasonableWaste = 0;
};

// A settled pair: invoice, invoice line, receipt document, receipt line.
using Pairs = QVector<QVector<qint64>>;

inline void addReceipts(Connection& c, const QVector<Receipt>& receipts)
{
    Transaction tx(c);
    QHash<qint64, int> lines;
    for (const Receipt& r : receipts) {
        if (!lines.contains(r.doc))
            c.exec(
                "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, SupplierCode, PrjCode, "
                "BillDate, KFChecker, Maker, InOutClassCode, DeptCode) VALUES (?, ?, ?, ?, 1, ?, ?, ?, '主管', '库管', "
                "'C1', 'D1')",
                {r.doc, r.billCode, QStringLiteral("R%1").arg(r.doc), r.warehouse, r.supplier, test::orNull(r.project),
                 QDate(2026, 3, 5)});
        c.exec(
            "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, BalanceQuan, Price, EMoney, "
            "EvaluationMoney, PlanPrice, PlanMoney) VALUES (?, ?, ?, ?, ?, 2, ?, ?, 2, ?)",
            {r.doc, ++lines[r.doc], r.material, r.fact, r.balance, 2 * r.fact, 2 * r.fact, 2 * r.fact});
    }
    tx.commit();
}

inline void addInvoices(Connection& c, const QVector<Invoice>& invoices)
{
    Transaction tx(c);
    QHash<qint64, int> lines;
    for (const Invoice& i : invoices) {
        if (!lines.contains(i.id))
            c.exec("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, InvoiceDate, SupplierCode, ProjectCode, "
                   "DeptCode, PersonCode, Maker, Checker) VALUES (?, ?, ?, ?, ?, ' D1 ', 'P1', '采购', '采购')",
                   {i.id, QStringLiteral("FP%1").arg(i.id), QDate(2026, 3, 8), i.supplier, test::orNull(i.project)});
        c.exec("INSERT INTO Cg_InvoiceSub (InvoiceMainID, InvoiceSubID, MNumber, Quantity, InreasonWasteQuan, "
               "NotinreasonWasteQuan, NotinreasonWasteMoney, MoneyBb, TaxMoneyBb, TotalMoneyBb) "
               "VALUES (?, ?, ?, ?, ?, ?, 4, ?, ?, ?)",
               {i.id, ++lines[i.id], i.material, i.quantity, i.reasonableWaste, i.unreasonableWaste, 10 * i.quantity,
                1.3 * i.quantity, 11.3 * i.quantity});
    }
    tx.commit();
}

// The account set's option `item` (Gy_AccInformation) set to `value`.
inline void setOption(Connection& c, const char* item, const QString& value)
{
    c.exec("UPDATE Gy_AccInformation SET ItemValue = ? WHERE ItemCode = ?", {value, QString::fromLatin1(item)});
}

// A worker, "--hold-delete <database> <bill>": deletes the bill inside a transaction and stops
// before its commit, until it is killed.
inline int holdBillDelete(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    Transaction tx(c);
    if (!deleteSettlementBill(c, args.at(1).toLongLong()).ok())
        return 2;
    holdUntilKilled();
    return 3;
}

inline void clearSettlements(Connection& c)
{
    for (const char* t : {"Chhs_AssiPrice", "Chhs_List", "Kf_BalanceInvoiceLine", "Kf_BalanceRelation", "Kf_BalanceSub",
                          "Kf_BalanceMain", "Gy_InOutSub", "Gy_InOutMain", "Cg_InvoiceSub", "Cg_InvoiceMain"})
        c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

}   // namespace qorv::test

Q_DECLARE_METATYPE(qorv::test::ManualAnswer)
