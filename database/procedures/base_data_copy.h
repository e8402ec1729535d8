#pragma once

// Copying the base data of one account set into another (the system
// database's base-data import).
//
//   qorv::Connection from = ..., to = ...;          // two account-set databases
//   qorv::BaseDataCopyResult r = qorv::copyBaseData(from, to);
//   if (!r.ok()) showMsg(r.failed.first().second);  // nothing was changed then
//
// For every base-data table in turn the target's rows are replaced by the
// source's rows over the columns both tables have; the target's identity
// columns are left out, so they take new values from the target's own
// counter. A table the target lacks is passed over; one the source lacks is
// emptied in the target. The whole copy is
// one transaction on the target with its references checked at the end: a
// copy that would leave a row pointing at a missing row, or a table that
// cannot be copied, changes nothing and is reported.
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qorv {

class Connection;

struct BaseDataCopyResult
{
    QStringList copied;                        // tables whose rows were replaced (or emptied)
    QStringList passedOver;                    // tables the target does not have
    QVector<QPair<QString, QString>> failed;   // table (or "" for the final check) and the error text

    bool ok() const { return failed.isEmpty(); }
};

// The base-data tables in copying order.
const QStringList& baseDataTables();

// Copies the base data of `source` into `target`; see above. Throws DbError
// only when a connection fails outright.
BaseDataCopyResult copyBaseData(Connection& source, Connection& target);

}   // namespace qorv
