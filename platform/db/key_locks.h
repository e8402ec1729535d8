// Parent rows locked by their keys in the one order every transaction keeps, so that two
// transactions that lock several of them never wait for each other in a circle:
//
//   qorv::lockRowsByKey(conn, "YW_printGD", "scdh", {order, " other "});
//
// The keys are taken trimmed, empty ones left out, each once and in the order of their text
// without regard to letter case: every code column compares so on PostgreSQL, where "a" and
// "A" name one row and would otherwise be locked twice in two orders. The table and the column
// are the suite's own identifiers, never typed text; the keys are bound.
#pragma once

#include <QString>
#include <QStringList>

namespace qorv {

class Connection;

// `keys` as the locks take them: trimmed, without empty ones, without letter-case duplicates
// (the first spelling kept), sorted without regard to case.
QStringList keyLockOrder(QStringList keys);

// Locks for update the rows of `table` whose `keyColumn` holds each of `keys`, in keyLockOrder(),
// until the transaction ends. Needs an open transaction (lockForUpdate()).
void lockRowsByKey(Connection& conn, const QString& table, const QString& keyColumn, const QStringList& keys);

}   // namespace qorv
