#include "database/server/audited_document_guards.h"

#include "database/server/server_sql.h"
#include "database/server/stock_guards.h"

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

// The rights that audit documents of the bill codes, as the stock guards name them.
QStringList auditRightsOf(const QStringList& billCodes)
{
    QStringList rights;
    for (const auto& [bill, keys] : stockAuditRights())
        if (billCodes.contains(bill))
            for (const QString& k : keys)
                if (!rights.contains(k))
                    rights << k;
    return rights;
}

}   // namespace

// What a transaction that audits, unaudits or writes stock writes to the documents whose mark
// it sets or empties is nothing while they stay audited, but a document it inserted audited (the
// settlements'), whole: no kind's audit or unaudit writes its own document after the mark (the
// purchase receipt's payable amount goes in with the mark's own update, which the stock guards
// hold, and its unaudit empties it after the mark); what it writes to other documents is
// auditLineWrites().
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

const std::vector<AuditLineWrite>& auditLineWrites()
{
    static const std::vector<AuditLineWrite> m = [] {
        std::vector<AuditLineWrite> w;
        // An issue's audit charges its batches' source lines, the receipts' lines the batch came
        // in on, with what it issues, and its unaudit takes it back (batch_sources.cpp).
        const QStringList issues {QStringLiteral("1204"), QStringLiteral("1205"), QStringLiteral("1206")};
        for (const char* receipt : {"1201", "1202", "1203", "1211", "1212", "1220"})
            w.push_back(
                {QString::fromLatin1(receipt), QStringLiteral("AddupIssueQuan"), auditRightsOf(issues), issues});
        // A product receipt's audit takes what it receives from the finished-goods issue it was
        // made from, its unaudit gives it back (product_receipt.cpp).
        const QStringList productReceipts {QStringLiteral("1202")};
        w.push_back(
            {QStringLiteral("1205"), QStringLiteral("ProductInQuan"), auditRightsOf(productReceipts), productReceipts});
        return w;
    }();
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

namespace {

// The arms of auditLineWrites() as the lines' guard reads them: the bill code and the column.
std::vector<std::pair<QString, QStringList>> auditLineArms()
{
    std::vector<std::pair<QString, QStringList>> arms;
    for (const AuditLineWrite& w : auditLineWrites())
        arms.emplace_back(w.billCode + QLatin1Char(':') + w.column, w.rights);
    return arms;
}

// The bill codes of the documents whose audit writes `column` to the lines of others.
QStringList reachingBills(const QString& column)
{
    QStringList bills;
    for (const AuditLineWrite& w : auditLineWrites())
        if (w.column == column)
            for (const QString& b : w.reachedFrom)
                if (!bills.contains(b))
                    bills << b;
    return bills;
}

}   // namespace

const QStringList& auditedDocumentGuardStatements()
{
    static const QStringList statements = server::serverSql(
        QStringLiteral("audited_document_guards"),
        {SqlBinding::caseArms(QStringLiteral("header_writes"), server::lowerCased(auditedHeaderWrites())),
         SqlBinding::caseArms(QStringLiteral("line_writes"), server::lowerCased(auditedLineWrites())),
         SqlBinding::caseArms(QStringLiteral("audit_line_writes"), server::lowerCased(auditLineArms())),
         SqlBinding::literals(QStringLiteral("batch_issues"), reachingBills(QStringLiteral("AddupIssueQuan"))),
         SqlBinding::literals(QStringLiteral("issue_receipts"), reachingBills(QStringLiteral("ProductInQuan"))),
         SqlBinding::caseArms(QStringLiteral("mark_rights"),
                              server::lowerCased({{QStringLiteral("costing"), costingMarkRights()},
                                                  {QStringLiteral("transfer"), transferAuditRights()}}))});
    return statements;
}

}   // namespace qorv::server
