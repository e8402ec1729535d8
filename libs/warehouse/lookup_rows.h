#pragma once

// What the warehouse's own lookups read: the leaf accounting items of one
// item class, by code.
//
//   for (const Row& r : leafItems(conn, "001")) ... r.string("ItemCode") ...

#include "platform/db/connection.h"

#include <QString>

namespace qorv::stockvale {

// The leaf items (EndFlag '1') of cwzz_item in `itemClass`, every column, by code.
RecordSet leafItems(Connection& conn, const QString& itemClass);

}   // namespace qorv::stockvale
