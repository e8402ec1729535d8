#pragma once

// What the daily and monthly stock reports read beside their list statements:
// the depth of the material class tree and the accounting calendar's days.
//
//   const int deepest = deepestClassLevel(conn).toInt();   // 0 without classes
//   if (!dayInSomePeriod(conn, day)) ... openingPeriodStarts(conn) ...

#include "platform/db/connection.h"

#include <QDate>
#include <QVariant>

namespace qorv::stockvale {

// MAX(CodeLevel) of Kf_InvSort; null without classes.
QVariant deepestClassLevel(Connection& conn);
// The same, as the class-level box of the condition dialog reads it (column MaxLevel).
QVariant deepestClassLevelChoice(Connection& conn);
// Some accounting period of Gy_kjrlb runs from before or on `day` to on or after it.
bool dayInSomePeriod(Connection& conn, const QDate& day);
// The start days (qsrq) of the opening periods.
RecordSet openingPeriodStarts(Connection& conn);

}   // namespace qorv::stockvale
