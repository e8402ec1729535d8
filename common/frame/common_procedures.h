#pragma once

// Small procedures of the common module block that Keepdesk and the libraries
// share.
//
//   // "默认列宽": each laid-out column back to its default width, grid and layout alike.
//   qorv::RestoreColWidths(conn, grid, "XT_Czygl", columnIndexes, profile);
//
//   // The sections in use as "<number> <name>", item data "@" + section code.
//   qorv::FillSysCodeCombo(combo, conn);
//
//   // The next free numeric code, inside the transaction that writes it:
//   qorv::Transaction tx(conn);
//   const QString code = qorv::NextNumericCode(conn, "Sys_Role", "RoleCode", "000");   // "" on failure
//   conn.exec("INSERT INTO Sys_Role (RoleCode, RoleName) VALUES (?, ?)", {code, name});
//   tx.commit();

#include "common/frame/library_profile.h"

#include <QString>
#include <QStringList>

class QComboBox;

namespace qorv {

class Connection;
class Grid;

// Gives the layout columns of grid `gridCode` their default width, in one
// transaction: the grid column showing layout column c (columnIndexes[j] is
// the ColIndex shown in grid column j, wherever the user dragged it) and the
// layout row's ColWidth both take DefaultColWidth. Columns before the layout's
// BeginCol are not touched. When an update fails the transaction is rolled
// back, the profile's text is shown (OK, error icon) and false is returned;
// widths already set on the grid stay. Errors before the first row is read
// (beginning the transaction, reading the layout) are thrown to the caller.
bool RestoreColWidths(Connection& conn, Grid& grid, const QString& gridCode, const QStringList& columnIndexes,
                      const LibraryProfile& profile);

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

} // namespace qorv
