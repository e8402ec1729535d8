#pragma once

// What a settlement run left in the books, as one digest: its settlements, their lines,
// relations and guard rows, the credited receipt lines and the counters it draws from. Two runs
// that wrote the same rows give the same digest, so a settlement benchmark compares the suite's
// run with its plain program's by it.
//
//   const QByteArray books = bench::settledBooks(c);
//
// Header-only.

#include "bench/common/rows_digest.h"

#include <QByteArray>

namespace qorv::bench {

inline QByteArray settledBooks(Connection& c)
{
    RowsDigest d(c);
    d.add("SELECT BalanceMainId, BillNum, BillCode, PrjCode, SupplierCode, OperType, DeptCode, PersonCode, Maker, "
          "BillDate, KjYear, Period, BanlType, RkdFlag, Checker FROM Kf_BalanceMain ORDER BY BalanceMainId",
          15);
    d.add("SELECT BalanceMainId, BalanceSubId, MNumber, Quan, Price, EMoney, TaxMoney, TotalMoney FROM Kf_BalanceSub "
          "ORDER BY BalanceMainId, BalanceSubId",
          8);
    d.add("SELECT BalanceMainID, InvoiceMainID, InvoiceSubID, InOutMainID, InOutSubID, NowBalanceQuan, BalanceQuan, "
          "EvaluationMoney, EMoney FROM Kf_BalanceRelation ORDER BY BalanceMainID, InvoiceSubID",
          9);
    d.add("SELECT InvoiceMainID, InvoiceSubID, BalanceMainId FROM Kf_BalanceInvoiceLine "
          "ORDER BY InvoiceMainID, InvoiceSubID",
          3);
    d.add("SELECT InOutMainID, InOutSubID, BalanceQuan, NowBalanceQuan FROM Gy_InOutSub WHERE BalanceQuan IS NOT NULL "
          "ORDER BY InOutMainID, InOutSubID",
          4);
    d.add("SELECT BillCode, IDNow FROM Gy_BillNumber ORDER BY BillCode", 2);
    d.add("SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = '1210'", 1);
    return d.result();
}

}   // namespace qorv::bench
