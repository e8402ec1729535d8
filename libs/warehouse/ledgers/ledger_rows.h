#pragma once

// What the ledgers and the stock journal read beside the balance ledger's
// pages: a stock document's kind, the year's opening period, the names of
// areas, auxiliary units and material classes, the paged lines' codes and
// their documents' fields. The readers that visit rows hand each row to
// `onRow` as it is read, so that a large table is not held at once.
//
//   const std::optional<QString> kind = stockDocumentKind(conn, id);   // BillCode, as stored
//   eachAreaName(conn, [&](const Row& r) { names.insert(r.string(0), r.string(1)); });

#include "platform/db/connection.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace qorv::stockvale {

using RowVisitor = std::function<void(const Row&)>;

// The BillCode of the stock document `id` (Gy_InOutMain), untrimmed; none when it is gone.
std::optional<QString> stockDocumentKind(Connection& conn, qint64 id);
// The opening periods (Period) of the accounting year `year`, earliest first.
RecordSet openingPeriods(Connection& conn, int year);
// Every area: MArea, MAreaName.
void eachAreaName(Connection& conn, const RowVisitor& onRow);
// Every auxiliary unit: mnumber, AssiUnitCode, AssiUnitName.
void eachAuxiliaryUnitName(Connection& conn, const RowVisitor& onRow);
// Every material with its class's name: MNumber, InvSortName.
void eachMaterialClassName(Connection& conn, const RowVisitor& onRow);
// The default auxiliary unit's rates of every material: mnumber, ConverRate1, ConverRate2.
void eachDefaultUnitRate(Connection& conn, const RowVisitor& onRow);
// The document lines named by (InOutMainID, InOutSubID) pairs: InOutMainID, InOutSubID,
// MNumber, MArea, AssiUnitCode. One statement; the caller keeps the pairs few.
void eachLineCodes(Connection& conn, const QList<QPair<qint64, qint64>>& lines, const RowVisitor& onRow);
// The fields of the stock documents `ids`: InOutMainID, WhName, InOutClassName, OperType,
// DeptName, PersonName, Maker, KFChecker, OperbillNum. One statement.
void eachDocumentFields(Connection& conn, const QList<qint64>& ids, const RowVisitor& onRow);
// The names (AssiUnitName) of the material's default auxiliary units.
RecordSet defaultAuxiliaryUnits(Connection& conn, const QString& material);

}   // namespace qorv::stockvale
