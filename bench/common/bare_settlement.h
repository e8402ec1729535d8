#pragma once

// The bare automatic settlement the settlement benchmarks set beside the suite's run: the pairs
// found by one SQL join on supplier, material and open quantity, then per invoice the same
// statements as the suite (the invoice header locked, number drawn, header, lines, relations,
// the invoice lines' guard rows and the receipt lines' conditional credit, the number checked
// free and stored under a savepoint as every numbered store does), in one transaction, and the
// invoice's lines read under its lock as a settlement of an invoice must read them; without the
// suite's matching keys, the completeness test and the checks. Its ids are taken ahead in one short statement, as the suite's run takes them.
// Header-only.

#include "common/documents/numbering/numbering.h"
#include "common/documents/settle/settlement.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"

namespace qorv::bench {

inline qint64 bareSettlement(Connection& c, const SettlementLogin& l)
{
    const qint64 invoices = c.scalar("SELECT COUNT(*) FROM Cg_InvoiceMain").toLongLong();
    Transaction ahead(c);
    c.exec("UPDATE Gy_BillNumber SET IDNow = IDNow + ? WHERE BillType = '12'", {invoices});
    qint64 id = c.scalar("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '1210'").toLongLong() - invoices - 1;
    ahead.commit();
    Transaction tx(c);
    const RecordSet pairs = c.query(
        "SELECT s.InvoiceMainID, s.InvoiceSubID, r.InOutMainID, r.InOutSubID, s.MNumber, s.Quantity, s.MoneyBb, "
        "s.TaxMoneyBb, r.EvaluationMoney, r.EMoney, i.SupplierCode "
        "FROM Cg_InvoiceMain i JOIN Cg_InvoiceSub s ON s.InvoiceMainID = i.InvoiceMainID "
        "JOIN Gy_InOutSub r ON r.MNumber = s.MNumber AND r.FactReceiptQuan - COALESCE(r.BalanceQuan, 0) = s.Quantity "
        "JOIN Gy_InOutMain h ON h.InOutMainID = r.InOutMainID AND h.SupplierCode = i.SupplierCode "
        "AND h.BillCode IN ('1201', '1211') "
        "ORDER BY s.InvoiceMainID, s.InvoiceSubID");
    qint64 settled = 0, invoice = -1;
    for (const Row& p : pairs) {
        if (p.toInt64(0) != invoice) {
            invoice = p.toInt64(0);
            c.lockForUpdate("SELECT ProjectCode, SupplierCode, DeptCode, PersonCode FROM Cg_InvoiceMain "
                            "WHERE InvoiceMainID = ?",
                            {invoice});
            // Every line of the invoice with its material's factors, which a settlement of an
            // invoice reads to see that each line has its pair.
            c.eachRow("SELECT s.InvoiceSubID, s.MNumber, s.Quantity, s.InreasonWasteQuan, s.NotinreasonWasteQuan, "
                      "s.NotinreasonWasteMoney, s.MoneyBb, s.TaxMoneyBb, s.TotalMoneyBb, m.purinvcon1, m.purinvcon2 "
                      "FROM Cg_InvoiceSub s JOIN Gy_Material m ON m.MNumber = s.MNumber "
                      "WHERE s.InvoiceMainID = ? ORDER BY s.InvoiceSubID",
                      {invoice}, [](const Row&) {});
            ++id;
            const QString number = NextBillNumber(c, QStringLiteral("1210"), true, 0, 0, QString());
            c.scalar("SELECT 1 FROM Kf_BalanceMain WHERE BillCode = '1210' AND BillNum = ?", {number});
            Savepoint sp(c);
            c.exec(
                "INSERT INTO Kf_BalanceMain (BalanceMainId, BillNum, BillCode, PrjCode, SupplierCode, OperType, DeptCode, "
                "PersonCode, Maker, BillDate, KjYear, Period, BanlType, Checker) "
                "VALUES (?, ?, '1210', NULL, ?, '库房结算', NULL, NULL, ?, ?, ?, ?, 1, '')",
                {id, number, p.string(10), l.operatorName, l.date, l.accYear, l.period});
            sp.release();
            ++settled;
        }
        const double q = p.toDouble(5), money = p.toDouble(6), tax = p.toDouble(7);
        c.exec("INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, Quan, Price, EMoney, TaxMoney, "
               "TotalMoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {id, p.toInt64(1), p.string(4), q, money / q, money, tax, money + tax});
        c.exec("INSERT INTO Kf_BalanceRelation (BalanceMainID, InvoiceMainID, InvoiceSubID, InOutMainID, InOutSubID, "
               "NowBalanceQuan, BalanceQuan, EvaluationMoney, EMoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {id, invoice, p.toInt64(1), p.toInt64(2), p.toInt64(3), q, q, p.value(8), p.value(9)});
        c.exec("INSERT INTO Kf_BalanceInvoiceLine (InvoiceMainID, InvoiceSubID, BalanceMainId) VALUES (?, ?, ?)",
               {invoice, p.toInt64(1), id});
        c.exec("UPDATE Gy_InOutSub SET NowBalanceQuan = ?, BalanceQuan = COALESCE(BalanceQuan, 0) + ? "
               "WHERE InOutMainID = ? AND InOutSubID = ? "
               "AND ABS(COALESCE(FactReceiptQuan, 0) - COALESCE(BalanceQuan, 0) - ?) < 0.0000005",
               {q, q, p.toInt64(2), p.toInt64(3), q});
    }
    tx.commit();
    return settled;
}

// Every settlement gone and every receipt line open again, for the next round.
inline void resetSettlements(Connection& c)
{
    Transaction tx(c);
    for (const char* t : {"Kf_BalanceInvoiceLine", "Kf_BalanceRelation", "Kf_BalanceSub", "Kf_BalanceMain"})
        c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    c.exec("UPDATE Gy_InOutSub SET BalanceQuan = NULL, NowBalanceQuan = NULL WHERE BalanceQuan IS NOT NULL");
    tx.commit();
}

}   // namespace qorv::bench
