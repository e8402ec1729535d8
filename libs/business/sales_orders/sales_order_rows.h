#pragma once

// The reads of the sales order list beside its family's own.
//
//   const QString number = salesOrderNumber(conn, 12);   // "XS0001"; empty when gone

#include "platform/db/connection.h"

#include <QString>

namespace qorv::ordervale {

// The number (scdh, trimmed) of the sales order of row id `id` in YW_xsdd;
// empty when there is none.
QString salesOrderNumber(Connection& conn, qint64 id);

}   // namespace qorv::ordervale
