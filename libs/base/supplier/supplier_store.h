#pragma once

// The reads of the supplier window beside the family's own: the suppliers of
// Gy_V_Supplier in code order (every one, or those of the query dialog's
// conditions), one supplier by its code, the highest code that begins with a
// typed one, and what the question about similar names reads: the account
// set's per cent ("gy_supplier") and the stored names.
//
//   const RecordSet rs = suppliers(conn, dialog.conditions());   // the list after the query's OK
//   const QString highest = highestSupplierCode(conn, "01");       // "010" when 001, 002, 010 are stored

#include "common/forms/frame/query_conditions.h"
#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qorv::rootvale {

// The family's statements of the list and of one supplier ("?": its code).
QString supplierListStatement();
QString supplierRecordStatement();

// The suppliers in code order: every one when the conditions are empty, else those they select.
// Throws DbError.
RecordSet suppliers(Connection& conn, const QueryConditions& conditions);
// The supplier of the code (at most one row). Throws DbError.
RecordSet supplierRecord(Connection& conn, const QString& code);
// The highest code that begins with `typed` (trimmed; empty when none does). Throws DbError.
QString highestSupplierCode(Connection& conn, const QString& typed);
// The per cent above which a stored name counts as similar; nothing while the account set
// keeps no value for it. Throws DbError.
std::optional<double> similarNameThreshold(Connection& conn);
// The stored names (trimmed) in code order, but the one of `exceptCode` when given. Throws DbError.
QStringList supplierNames(Connection& conn, const std::optional<QString>& exceptCode);

}   // namespace qorv::rootvale
