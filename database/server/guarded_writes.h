#pragma once

// What the suite's logins hold on the server beyond the map of rights (operator_grants.h),
// each with what guards it: the one list, beside the map, of every privilege a login of an
// installation is meant to have on PostgreSQL. tst_server_privileges reads the server's own
// catalogue for an operator's login, the lookup login and the console's administrator login,
// and fails on a privilege that neither the map, the rights' tables, the operators' callable
// functions, the lookup views nor this list names.
//
// An entry is one line: who holds it, the object, its privileges, the mechanism:
//
//   {kOperators, "<account set> table kf_nowquan", "UPDATE", "trigger checks the audit"},
//
// Objects are written as the test names what it finds: where the object lives (the database,
// or <server> for roles, databases and tablespaces), its kind and name, lower case, the
// installation's own names as placeholders: <account set>, <system> (the system database),
// <template> (the installation's template), <postgres>, <template1>, <suite> (the suite's login
// QorvDB), <owner> (the owner of the installation's roles and its schema). "*" stands for any
// run of characters; " | " between several objects of one entry. Privileges: a comma-separated list
// as the server names them ("INSERT", "EXECUTE", "MEMBER", "CREATEDB", "CONNECT", ...), or "*" for
// every one.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace qorv::server {

enum GuardedHolder : unsigned {
    kOperators = 1,   // an operator's own login, whatever his role
    kLookup = 2,      // the login window's lookup login
    kConsole = 4,     // the console's administrator ("创建数据库用户名")
    kEveryLogin = kOperators | kLookup | kConsole,
};

struct GuardedPrivilege
{
    unsigned holders;         // GuardedHolder bits
    const char* object;       // see above
    const char* privileges;   // comma-separated, or "*"
    const char* mechanism;    // what guards it, or why it stays open
};

const std::vector<GuardedPrivilege>& guardedWrites();

// The account set's tables the list names one by one for the operators' logins (lower case),
// each with the writes its entries give them: "INSERT", "UPDATE", "DELETE" on the table, or
// "INSERT (*)", "UPDATE (*)" on every column but the identity key (an entry of the object
// "<account set> column <table>.*"). An operator's grants give such a table those writes and no
// other, whatever the map of rights (operator_grants.h).
std::vector<std::pair<QString, QStringList>> operatorTableWrites();

// The columns of those tables left out of their "(*)", "<table>.<column>" in lower case: no
// operator's login writes them itself, the owner's functions alone do. The audit mark of a stock
// document (Gy_InOutMain.KFChecker) is set and emptied only by xt_audit_stock and
// xt_unaudit_stock (sql/procedures/stock_audit.sql, stock_unaudit.sql) with the posting, so that
// no document is marked audited without its posting nor unmarked with its stock left. The
// material costing's marks (Gy_InOutMain.ChalkitupMan, ChhsChecker), which keep a document from
// being unaudited, changed and deleted, no window of the suite writes: only the owner's logins.
// What an issue's posting charges to its batches' source lines (Gy_InOutSub.AddupIssueQuan,
// Kf_StartSub.IssueQuan) and what a product receipt's posting takes from its finished-goods
// issue's lines (Gy_InOutSub.ProductInQuan) only the posting's functions write
// (sql/procedures/stock_post.sql, stock_unpost.sql), computed from the documents; so is what a
// material issue's posting gives the issue request it answers (Kf_IssueSub.factIssueQuan), and a
// work order's issued mark (YW_printGD.clckddy) only the audit and unaudit write
// (stock_audit.sql, stock_unaudit.sql). A transfer's audit mark (KF_MoveMain.Checker) is set and
// emptied only by xt_audit_transfer and xt_unaudit_transfer (stock_transfer_audit.sql,
// stock_transfer_unaudit.sql), each asking the transfer's audit right, and its costing's mark
// (ChalkitupMan) by the owner's logins alone; its links to the receipt and issue it generates
// (InMainId, OutMainId, and its lines' InOutSubId1, InOutSubId2) by those functions and, while
// KF_Check is off, by its save's xt_link_transfer (stock_transfer_links.sql). An issue request's
// mark (Kf_IssueMain.Checker) and the materials' reservation it holds (Gy_Material.allocatestorage)
// only xt_audit_issue_request writes (issue_request_audit.sql), asking the request's audit right,
// and the material issue's posting and its taking back (what an issue gives up of the
// reservation). A table the map of rights gives a role whole is granted so without UPDATE of these
// columns (operator_tables_grant.sql).
const QStringList& functionWrittenColumns();

}   // namespace qorv::server
