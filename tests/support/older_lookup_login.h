#pragma once

// The lookup login an older build made: one login, QorvLookup, shared by every workstation
// whose installation file holds LookupPassword alone. This build makes a login of each
// workstation's own instead and reads the shared one's files as before; the tests make the
// shared one as the older build left it, beside the group every lookup login belongs to.
//
//   qorv::test::makeSharedLookupLogin(sys, "lookup-pw");        // as the administrator
//   InstallSettings::writeLookupLogin(file, QString(), "lookup-pw");

#include "database/server/login_lists.h"
#include "platform/admin/login_roles.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace qorv::test {

inline void makeSharedLookupLogin(Connection& adminSys, const QString& password)
{
    // The group and the system database's list come with a workstation's own login; the
    // shared login joins the group as the administrator's next login leaves it.
    server::keepOwnLookupLogin(adminSys, QStringLiteral("qorvlookup$olderbuild00"), password,
                               QStringLiteral("older build"));
    Transaction tx(adminSys);
    if (loginRoleExists(adminSys, server::lookupRole()))
        setLoginRolePassword(adminSys, server::lookupRole(), password);
    else
        createLoginRole(adminSys, server::lookupRole(), password, QStringLiteral("qorv-lookup"));
    secureLookupLogins(adminSys);
    tx.commit();
}

}   // namespace qorv::test
