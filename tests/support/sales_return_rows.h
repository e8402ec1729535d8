#pragma once
// Sales returns as the business library's return window makes them: saved against a delivery
// note's line and audited, for the tests of the documents made from returns.
#include "common/documents/delivery/sales_return.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QString>

namespace qorv::test {

// A return of `quantity` of goods `material` against delivery note `note` numbered
// `noteNumber` (its line of those goods), for customer `customer` into `warehouse`, saved and
// audited on `date`; its id 0 when the save or the audit was refused.
inline SalesReturn auditedSalesReturn(Connection& c, qint64 note, const QString& noteNumber, const QString& customer,
                                      const QString& warehouse, const QString& material, double quantity,
                                      const QDate& date)
{
    SalesReturn r;
    r.ConsignDate = date;
    r.cuscode = customer;
    r.storagecode = warehouse;
    r.sourceNote = note;
    r.sourceNoteCode = noteNumber;
    ReturnLine line;
    line.wareCode = material;
    line.quantity = quantity;
    line.taxUnitPrice = 3;
    line.sourceLine = c.scalar(QStringLiteral("SELECT ConsignBillSubID FROM Xs_ConsignBillSub WHERE "
                                              "ConsignBillMainID = ? AND wareCode = ?"),
                               {note, material})
                          .toInt();
    r.lines = {line};
    const QString clerk = QStringLiteral("李四");
    if (SaveSalesReturn(c, r, {clerk, date, 4, 2}).kind != OwnSaveResult::Done
        || !AuditSalesReturn(c, r.id, clerk).ok())
        r.id = 0;
    return r;
}

}   // namespace qorv::test
