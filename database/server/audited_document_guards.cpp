#include "database/server/audited_document_guards.h"

#include "database/server/server_sql.h"

namespace qorv::server {

namespace {

// The windows that settle receipt lines against invoices, write them off, or take a settlement
// back (a settlement bill's delete): the settlements' store (common/documents/settle/) and the
// lists that reach it.
QStringList settlementRights()
{
    return {QStringLiteral("Kf_AutoBanlance"), QStringLiteral("Kf_HandBalance"), QStringLiteral("Kf_BalanceMateIn"),
            QStringLiteral("Kf_BanlanceList"), QStringLiteral("Kf_MaterialInList")};
}

}   // namespace

// What a transaction that audits, unaudits or writes stock writes needs no entry: the audit's
// own columns (allMoney with the mark), the issued quantities of the batches' source lines
// (batch_sources.cpp), what a product receipt takes from its finished-goods issue
// (product_receipt.cpp), the lines of a document the settlements make audited.
const std::vector<std::pair<QString, QStringList>>& auditedHeaderWrites()
{
    static const std::vector<std::pair<QString, QStringList>> m {
        // The supplier settlement's payments of a purchase receipt (paid and unpaid amounts) and
        // its close by hand (payment_ledger.cpp).
        {QStringLiteral("jieqing"), {QStringLiteral("CWGL_cgfk")}},
        {QStringLiteral("bfjq"), {QStringLiteral("CWGL_cgfk")}},
        {QStringLiteral("jzr"), {QStringLiteral("CWGL_cgfk")}},
        {QStringLiteral("ifJZ"), {QStringLiteral("CWGL_cgfk")}},
    };
    return m;
}

const std::vector<std::pair<QString, QStringList>>& auditedLineWrites()
{
    // A receipt line's settled quantities, the period and date of its settlement and its costed
    // mark (settlement.cpp, manual_settlement.cpp, write_off.cpp).
    static const std::vector<std::pair<QString, QStringList>> m {
        {QStringLiteral("BalanceQuan"), settlementRights()},   {QStringLiteral("NowBalanceQuan"), settlementRights()},
        {QStringLiteral("BalanceDate"), settlementRights()},   {QStringLiteral("BalanceYear"), settlementRights()},
        {QStringLiteral("BalancePeriod"), settlementRights()}, {QStringLiteral("Chhsbz"), settlementRights()},
    };
    return m;
}

const QStringList& costingMarkRights()
{
    // The material costing is no part of this suite: only the owner's logins change them.
    static const QStringList none;
    return none;
}

const QStringList& transferAuditRights()
{
    static const QStringList keys {QStringLiteral("Kf_DBD_check")};
    return keys;
}

const QStringList& auditedDocumentGuardStatements()
{
    static const QStringList statements = server::serverSql(
        QStringLiteral("audited_document_guards"),
        {SqlBinding::caseArms(QStringLiteral("header_writes"), server::lowerCased(auditedHeaderWrites())),
         SqlBinding::caseArms(QStringLiteral("line_writes"), server::lowerCased(auditedLineWrites())),
         SqlBinding::caseArms(QStringLiteral("mark_rights"),
                              server::lowerCased({{QStringLiteral("costing"), costingMarkRights()},
                                                  {QStringLiteral("transfer"), transferAuditRights()}}))});
    return statements;
}

}   // namespace qorv::server
