#pragma once

// The reads of the work-order receipt windows: a work order's settlement and invoice marks as
// YW_printGD keeps them, and the receipts YW_receiveMeony holds. The windows show what these
// answer; the writes are the payment ledger's (common/documents/payment/payment_ledger.h).
//
//   const RecordSet rs = workOrderSettler(conn, "GD0001");   // jzr, empty when no such order

#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace qorv::ledgervale {

// The work order's settler (jzr); no row when there is no such work order.
RecordSet workOrderSettler(Connection& conn, const QString& number);
// What a receipt checks of the work order: Checker, ifJZ, jzr, ifkp.
RecordSet workOrderReceiptState(Connection& conn, const QString& number);
// The work order's invoice mark (ifkp); null when there is no such work order.
QVariant workOrderInvoiceFlag(Connection& conn, const QString& number);

// Each receipt of the work order, of any kind, handed to `onRow`.
void eachWorkOrderReceipt(Connection& conn, const QString& number, const std::function<void(const Row&)>& onRow);
// Each receipt meeting all `terms` (conditions with `?` for `values`, in order), by receipt
// number, at most 10000.
void eachReceiptWhere(Connection& conn, const QStringList& terms, const QVariantList& values,
                      const std::function<void(const Row&)>& onRow);

}   // namespace qorv::ledgervale
