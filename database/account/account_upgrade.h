#pragma once

// Bringing an account set made by an older build up to the template, at login.
//
//   const qorv::account::UpgradeCount n = qorv::account::upgradeAccountSet(conn);
//
// What a clerk may have changed stays as it is: the stored rows cannot tell his change from the
// default of an older template. So the step
//  - adds the template's layout and option rows the account set lacks (grid columns, header
//    boxes, lookups, combo items, documents, option rows, page setups; printed fields and
//    columns of a print type the account set holds, or of a document it has no print type of:
//    a print type the designer deleted or renamed stays gone);
//  - brings the columns of a held row that nothing in the suite lets a user change to the
//    template's value: a grid column's titles, kinds, flags, alignment and lookups (not its
//    width, order, hidden state or the grid's place), a header box's caption, kind, lengths,
//    check and lookup (not its place, tab order or whether it is shown), a page setup's report
//    name (not its paper, margins, fonts or options);
//  - brings every table of the template to what a new account set of this build has
//    (upgradeTable(), schema.h): a table it lacks is made, a column it lacks added with the
//    template's default, a key, unique key or foreign key added where the stored rows allow it
//    (otherwise named in keysLeft, the rows left as they are), every index of every kind made;
//  - makes again each view whose statement the template has changed, and a view it lacks;
//  - makes the server's functions and the session table as login_session.h does (versioned by
//    their statements' digest there);
//  - gives the operators' own logins their grants again where a view was made again
//    (operator_grants.h: a new view has none);
//  - leaves every other column and row alone.
// It runs while the account set's template version is below kTemplateVersion, then records
// that version, so later logins skip it.
//
// The views, indexes and column types are the owner's to change (mayChangeSchema(),
// engine_sql.h). A login that may not, an operator's own server login, writes the rows only and
// leaves the version as it was: the administrator's login (Keepdesk's upgradeAccountSets(), at
// its login and after a restore) does the rest, and until then each of his logins compares the
// rows again and finds them done.
#include <QStringList>
#include <QVector>

namespace qorv {
class Connection;
}

namespace qorv::account {

// How the step treats a table: its rows are found by the table's key; `group` names the key
// columns of a print type, the document first (a missing row is added only where the account
// set holds its print type, or no print type of its document); `refreshed` are the columns of a
// held row set to the template's value, or with `refreshAllBut` every column but the key and
// those listed; `ownersRows`: rows only the owner's logins add (a server refuses them to an
// operator's own login, which leaves them for the owner's).
struct UpgradePolicy
{
    const char* table;
    QStringList group {};
    QStringList refreshed {};
    bool refreshAllBut = false;
    bool ownersRows = false;
};

// The tables the step looks at, each with how it treats it.
const QVector<UpgradePolicy>& upgradePolicies();

struct UpgradeCount
{
    int added = 0;             // rows inserted
    int refreshed = 0;         // held rows whose template columns were brought up to date
    int views = 0;             // views made again from the template's statement
    int indexes = 0;           // indexes of the template's tables the set lacked, of every kind
    int tables = 0;            // tables the set lacked, made
    int columns = 0;           // columns the set's tables lacked, added
    int keys = 0;              // primary, unique and foreign keys the set's tables lacked, added
    bool schemaLeft = false;   // the views, indexes and column types were left for the owner
    // The keys (and NOT NULLs) that the stored rows do not allow, "table (columns) kind": left
    // out, the rows as they are, for the administrator to be told.
    QStringList keysLeft;
};

// The step, in one transaction under a lock, so that two workstations logging in at once do it
// once. Nothing is done (a zero count) when the version is current or the database was not
// made from the template. Throws DbError; a failure leaves the account set as it was.
UpgradeCount upgradeAccountSet(Connection& conn);

}   // namespace qorv::account
