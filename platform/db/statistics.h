// Planner statistics after a bulk write.
//
// PostgreSQL plans every statement from what ANALYZE last recorded of a table: a table just
// filled, imported or restored (pg_restore writes no statistics) plans as if it held next to no
// rows until the server's autovacuum gets round to it, and a list of 100,000 rows then sorts
// the whole table where an index would have served. Whatever writes many rows at once tells the
// server here, after its transaction is committed:
//
//   qorv::refreshStatistics(conn);                                  // a whole restored database
//   qorv::refreshStatistics(conn, {"Gy_Material", "Gy_Customer"});  // the tables a copy filled
//
// SQLite plans from its indexes alone as long as the database holds no statistics (no
// sqlite_stat1, which the suite never writes): nothing is done there, so a database plans the
// same way however its rows came in. SQLite never brings its statistics up to date by itself,
// so those of the template would tell of empty tables for ever; and measured on the material
// list of 100,000 rows, ANALYZE changes nothing of its first paint on SQLite.
#pragma once

#include <QString>
#include <QStringList>

namespace qorv {

class Connection;

// PostgreSQL: VACUUM (ANALYZE) of `tables` (plain table names as the schema gives them), of every
// table of the database when empty; inside an open transaction ANALYZE only (its statistics then
// count once it commits). Throws DbError (Other) for a name that is no plain identifier.
void refreshStatistics(Connection& conn, const QStringList& tables = {});

}   // namespace qorv
