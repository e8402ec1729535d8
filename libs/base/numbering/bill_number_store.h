#pragma once

// The numbering rules of the bills (Gy_BillNumber): the list the numbering
// window edits and the save of one rule.
//
//   saveNumberingRule(conn, "1104", {1, "SL", 4, 12, 0});

#include "platform/db/connection.h"

#include <QString>

namespace qorv::rootvale {

// Every rule by bill type and code.
RecordSet numberingRules(Connection& conn);

// What a rule's save writes.
struct NumberingRule
{
    int mode = 0;   // BillCodeMode
    QString prefix;
    int codeLength = 0;
    int totalLength = 0;
    int glide = 0;   // Glida
};
// Writes the rule of `billCode` in one transaction, on its locked row; a rule
// gone meanwhile is not written. Throws DbError, nothing written.
void saveNumberingRule(Connection& conn, const QString& billCode, const NumberingRule& rule);

}   // namespace qorv::rootvale
