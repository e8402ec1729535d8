#pragma once

// The bare automatic settlement the settlement benchmarks set beside the suite's run: the pairs
// found by one SQL join on supplier, material and open quantity, then per invoice the same
// statements as the suite (the invoice header locked, number taken from one block of the
// counter, the receipts' headers locked, header, lines, relations, the invoice lines' guard rows
// and the receipt lines' conditional credit, the number checked free (planned at each run, as
// the suite plans that lookup) and stored under a savepoint as every numbered store does), in
// one transaction, and the invoice's lines read under its lock as a settlement of an invoice
// must read them, and after the thousandth settlement the headers' statistics brought up to
// date; without the suite's matching keys, the completeness test and the checks. Its
// ids are taken ahead in one short statement, as the suite's run takes them.
// Header-only.

#include "common/documents/numbering/numbering.h"
#include "common/documents/settle/settlement.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/statistics.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace qorv::bench {

inline qint64 bareSettlement(Connection& c, const SettlementLogin& l)
{
    const qint64 invoices = c.scalar("SELECT COUNT(*) FROM Cg_InvoiceMain").toLongLong();
    Transaction ahead(c);
    c.exec("UPDATE Gy_BillNumber SET IDNow = IDNow + ? WHERE BillType = '12'", {invoices});
    qint64 id = c.scalar("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '1210'").toLongLong() - invoices - 1;
    ahead.commit();
    Transaction tx(c);
    // The settlement numbers as one block of the counter, given back in part at the end, as the
    // suite's run draws them.
    const std::optional<BillNumberRule> rule = readBillNumberRule(c, QStringLiteral("1210"));
    qint64 serial = c.nextValue("Gy_Maxnum", {"BillCode"}, {QStringLiteral("1210")}, "NowNumber", invoices);
    const qint64 end = serial + invoices;
    const RecordSet pairs = c.query(
        "SELECT s.InvoiceMainID, s.InvoiceSubID, r.InOutMainID, r.InOutSubID, s.MNumber, s.Quantity, s.MoneyBb, "
        "s.TaxMoneyBb, r.EvaluationMoney, r.EMoney, i.SupplierCode "
        "FROM Cg_InvoiceMain i JOIN Cg_InvoiceSub s ON s.InvoiceMainID = i.InvoiceMainID "
        "JOIN Gy_InOutSub r ON r.MNumber = s.MNumber AND r.FactReceiptQuan - COALESCE(r.BalanceQuan, 0) = s.Quantity "
        "JOIN Gy_InOutMain h ON h.InOutMainID = r.InOutMainID AND h.SupplierCode = i.SupplierCode "
        "AND h.BillCode IN ('1201', '1211') "
        "ORDER BY s.InvoiceMainID, s.InvoiceSubID");
    qint64 settled = 0, invoice = -1;
    for (int row = 0; row < pairs.count(); ++row) {
        const Row p = pairs.row(row);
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
            // The receipts' headers of the invoice's pairs, locked in id order as a settlement
            // locks them before it writes.
            std::vector<qint64> receipts;
            for (int r = row; r < pairs.count() && pairs.row(r).toInt64(0) == invoice; ++r)
                receipts.push_back(pairs.row(r).toInt64(2));
            std::sort(receipts.begin(), receipts.end());
            receipts.erase(std::unique(receipts.begin(), receipts.end()), receipts.end());
            for (qint64 d : receipts)
                c.lockForUpdate("SELECT InOutMainID FROM Gy_InOutMain WHERE InOutMainID = ?", {d});
            ++id;
            const QString number = composeBillNumber(*rule, serial++, 0, 0, QString());
            // Planned for its values at each run, as the suite looks a number up in a table its
            // transaction fills.
            c.scalarPlannedEachRun("SELECT 1 FROM Kf_BalanceMain WHERE BillCode = '1210' AND BillNum = ?", {number});
            Savepoint sp(c);
            c.exec(
                "INSERT INTO Kf_BalanceMain (BalanceMainId, BillNum, BillCode, PrjCode, SupplierCode, OperType, DeptCode, "
                "PersonCode, Maker, BillDate, KjYear, Period, BanlType, Checker) "
                "VALUES (?, ?, '1210', NULL, ?, '库房结算', NULL, NULL, ?, ?, ?, ?, 1, '')",
                {id, number, p.string(10), l.operatorName, l.date, l.accYear, l.period});
            sp.release();
            ++settled;
            // After its thousandth settlement the statistics of the headers, as the suite's run
            // brings them up to date.
            if (settled == 1000)
                refreshStatistics(c, {QStringLiteral("Kf_BalanceMain")});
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
    if (serial < end)
        c.nextValue("Gy_Maxnum", {"BillCode"}, {QStringLiteral("1210")}, "NowNumber", serial - end);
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
