#pragma once

// The departments' reads and writes beside the family's own: the list below a
// code, sub-departments, and the sections' flags (CwzzFlag …) of the
// department allotment.
//
//   const RecordSet rs = departmentsUnder(conn, "01");
//   saveSectionFlags(conn, "KfFlag", {{"01", true}, {"0101", false}});

#include "platform/db/connection.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace qorv::rootvale {

// The departments whose code begins with `prefix` (empty: every one), by code.
RecordSet departmentsUnder(Connection& conn, const QString& prefix);
// Some department names `code` as its parent.
bool departmentHasChildren(Connection& conn, const QString& code);
// Sets the section's flag column `flag` of each department (code, ticked) in
// one transaction. Throws DbError, nothing written.
void saveSectionFlags(Connection& conn, const QString& flag, const QVector<QPair<QString, bool>>& departments);

}   // namespace qorv::rootvale
