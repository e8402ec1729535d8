#pragma once
// Purchase invoices as rows: the suite reads invoices written by purchasing, so the tests
// write them the way purchasing stores them.
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace qorv::test {

struct InvoiceLine
{
    QString material;
    double quantity = 0;
    double amount = 0;
    double planPrice = 0;
    bool charge = false;   // a charge line (freight ...), not a material
};

// Invoice `id` numbered `number` of `supplier`, unsettled, its lines numbered from 1.
inline void addInvoice(Connection& c, qint64 id, const QString& number, const QString& supplier,
                       const QVector<InvoiceLine>& lines, const QDate& date = QDate(2026, 3, 2))
{
    Transaction tx(c);
    c.exec("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, InvoiceDate, SupplierCode, Maker, Checker) "
           "VALUES (?, ?, ?, ?, '采购.李四', '采购.李四')",
           {id, number, date, supplier});
    int n = 0;
    for (const InvoiceLine& l : lines)
        c.exec(
            "INSERT INTO Cg_InvoiceSub (InvoiceMainID, InvoiceSubID, MNumber, Quantity, PlanPrice, MoneyYb, IsCharge) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {id, ++n, l.material, l.quantity, l.planPrice, l.amount, l.charge ? 1 : 0});
    tx.commit();
}

}   // namespace qorv::test
