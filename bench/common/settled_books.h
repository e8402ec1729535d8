#pragma once

// What a settlement run left in the books, as one digest: its settlements, their lines,
// relations and guard rows, the credited receipt lines and the counters it draws from. Two runs
// that wrote the same rows give the same digest, so a settlement benchmark compares the suite's
// run with its plain program's by it.
//
//   const QByteArray books = bench::settledBooks(c);
//
// Header-only.

#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace qorv::bench {

inline QByteArray settledBooks(Connection& c)
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    const auto add = [&](const char* sql, int columns) {
        c.eachRow(QString::fromLatin1(sql), {}, [&](const Row& r) {
            for (int i = 0; i < columns; ++i)
                digest.addData(r.value(i).toString().toUtf8() + '\x1f');
            digest.addData("\n");
        });
    };
    add("SELECT BalanceMainId, BillNum, BillCode, PrjCode, SupplierCode, OperType, DeptCode, PersonCode, Maker, "
        "BillDate, KjYear, Period, BanlType, RkdFlag, Checker FROM Kf_BalanceMain ORDER BY BalanceMainId",
        15);
    add("SELECT BalanceMainId, BalanceSubId, MNumber, Quan, Price, EMoney, TaxMoney, TotalMoney FROM Kf_BalanceSub "
        "ORDER BY BalanceMainId, BalanceSubId",
        8);
    add("SELECT BalanceMainID, InvoiceMainID, InvoiceSubID, InOutMainID, InOutSubID, NowBalanceQuan, BalanceQuan, "
        "EvaluationMoney, EMoney FROM Kf_BalanceRelation ORDER BY BalanceMainID, InvoiceSubID",
        9);
    add("SELECT InvoiceMainID, InvoiceSubID, BalanceMainId FROM Kf_BalanceInvoiceLine "
        "ORDER BY InvoiceMainID, InvoiceSubID",
        3);
    add("SELECT InOutMainID, InOutSubID, BalanceQuan, NowBalanceQuan FROM Gy_InOutSub WHERE BalanceQuan IS NOT NULL "
        "ORDER BY InOutMainID, InOutSubID",
        4);
    add("SELECT BillCode, IDNow FROM Gy_BillNumber ORDER BY BillCode", 2);
    add("SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = '1210'", 1);
    return digest.result();
}

}   // namespace qorv::bench
