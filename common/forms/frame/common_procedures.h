#pragma once

// Small procedures of the common module block that Keepdesk and the libraries
// share. (The column widths' "默认列宽" is restoreGridColWidths of
// common/forms/layout/grid_layout.h; a library passes its profile's
// restoreFailedText as the failure text.)
//
//   // The sections in use as "<number> <name>", item data "@" + section code.
//   qorv::FillSysCodeCombo(combo, conn);
//
//   // The next free numeric code, inside the transaction that writes it:
//   qorv::Transaction tx(conn);
//   const QString code = qorv::NextNumericCode(conn, "Sys_Role", "RoleCode", "000");   // "" on failure
//   conn.exec("INSERT INTO Sys_Role (RoleCode, RoleName) VALUES (?, ?)", {code, name});
//   tx.commit();

#include <QString>
#include <QStringList>

class QComboBox;

namespace qorv {

class Connection;

// Fills `combo` with the sections in use (gy_syscode, isuse = 1, by number):
// text "<sysnumb> <sysname>", item data "@" + syscode, all trimmed. The combo
// is made read-only. An error ends the filling silently; the items added so
// far stay.
void FillSysCodeCombo(QComboBox& combo, Connection& conn);

// The greatest whole-number code of `field` in `table` plus one, written with
// `format` ("000" -> "004"); codes that are not numbers count as 0; an empty
// table gives 1. A code that is a number but not a whole one ("1.5", "1e3")
// cannot be counted and gives the empty text, as does any error. `table` and
// `field` must be plain names. Called inside a transaction, the table is
// locked against other writers first, so two workstations cannot get the same
// code.
QString NextNumericCode(Connection& conn, const QString& table, const QString& field, const QString& format);

}   // namespace qorv
