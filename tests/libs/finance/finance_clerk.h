// The clerk the finance windows' tests work as: the library's frame on the test's connection,
// logged in on 2031-07-03 as operator 901 "财务.李会计" of role 91 (amounts and prices to two
// decimals), the operator and role made in the account set with the rights given.
#pragma once

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "tests/support/installation.h"

#include <memory>
#include <initializer_list>

namespace qorv::test {

inline std::unique_ptr<LibraryFrame> financeClerk(const std::shared_ptr<Connection>& conn,
                                                  std::initializer_list<const char*> rights)
{
    auto frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Ledgervale));
    frame->setConnection(conn);
    frame->login().AmountDecimals = 2;
    frame->login().PriceDecimals = 2;
    frame->login().LoginDate = QDate(2031, 7, 3);
    frame->login().OperatorCode = QStringLiteral("901");
    frame->login().OperatorName = QStringLiteral("财务.李会计");
    frame->login().RoleCode = QStringLiteral("91");
    Installation::addRole(*conn, QStringLiteral("91"), QStringLiteral("财务"));
    Installation::addOperator(*conn, QStringLiteral("901"), QStringLiteral("李会计"), QStringLiteral("x"),
                              QStringLiteral("91"));
    for (const char* right : rights)
        Installation::grantRight(*conn, QStringLiteral("91"), QString::fromLatin1(right));
    return frame;
}

}   // namespace qorv::test
