#pragma once

#include <QString>

#include "common/forms/print/print_profile.h"
#include "platform/print/page_setup.h"

// The page settings of one report code in the account set's page-setup table
// Xt_Dybbcs (one row per report code bbbm).
namespace qorv {

class Connection;

struct PageSetupLoad
{
    bool found = false;           // the report code has a row
    bool paperRepaired = false;   // the stored paper codes of 0 or less were set to 9
};

// Reads the row of `reportCode` into `setup` (left as it is when there is
// none). A stored paper code of 0, a negative one or none becomes 9 (A4) by
// the profile's rule; where the rule repairs, every report's row with a code
// of 0 or less is updated (a null code stays null). Database errors are
// thrown (DbError).
PageSetupLoad loadPageSetup(Connection& conn, const QString& reportCode, PageSetup& setup,
                            const PrintProfile& profile = PrintProfile::forLibrary(Library::Rootvale));

// Writes the settings into the report's row in one transaction, inserting
// the row when the report code has none yet (the report name and the
// repeated-column count are never written into an existing row). False when
// the write failed; nothing is changed then.
bool savePageSetup(Connection& conn, const QString& reportCode, const PageSetup& setup, QString* error = nullptr);

}   // namespace qorv
