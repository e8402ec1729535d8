#pragma once

// The reads of the sales return window beside its family's and its data
// layer's own: the stored return's rows, the base currency and a currency's
// rate, the delivery note a return is typed against, that note's line of some
// goods, what a stored return holds of goods, and the note's sales order.
//
//   const RecordSet rs = returnNoteLine(conn, "FH0001", "W01");   // the note's line of W01

#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QString>
#include <QVariant>

namespace qorv::ordervale {

// The rows of the stored return `id` from Xs_V_ConsignBill, in line order.
RecordSet storedReturnRows(Connection& conn, qint64 id);
// The base currency (ForeignCurrCode, ForeignCurrName, AccRate, ConVertFlag).
RecordSet baseCurrency(Connection& conn);
// The rate and conversion flag (AccRate, ConVertFlag) of the currency `code`.
RecordSet currencyRate(Connection& conn, const QString& code);
// The delivery note (ConsignBillMainID) of the number `number`.
RecordSet deliveryNoteOfNumber(Connection& conn, const QString& number);
// The line of the delivery note `number` of the goods `typed` (a code or a name).
RecordSet returnNoteLine(Connection& conn, const QString& number, const QString& typed);
// What the stored return `id` holds of the goods `wareCode` (NULL when none).
QVariant returnHolds(Connection& conn, qint64 id, const QString& wareCode);
// The sales order (orderbillmainid, scdh) of the delivery note `noteId`.
RecordSet noteSalesOrder(Connection& conn, qint64 noteId);

}   // namespace qorv::ordervale
