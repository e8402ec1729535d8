/*
 * Keeps the list of privileges the kinds of login hold, with the reason for each, and derives from
 * it which writes an operator's login gets on which tables of the account set. guardedWrites() is
 * the source; operatorTableWrites() parses its object and privilege strings, so their spelling is
 * syntax and not mere description. functionWrittenColumns() stands apart: the parser does not
 * consult it, and a column added there leaves the parsed result as it was. The two lists are built
 * on their first call and then kept, while operatorTableWrites() parses again at each call.
 */
#include "database/server/guarded_writes.h"

#include "database/server/stock_guards.h"

#include <QByteArray>

#include <algorithm>

namespace qorv::server {

namespace {

// The guarded stock tables that hold current stock and what it is rebuilt from, as one object
// of the list: each `prefix` + its name in lower case, " | " between them.
QByteArray currentStockObjects(const QString& prefix)
{
    // The prefix is repeated before every name because operatorTableWrites() splits the text at "
    // | " and tests each piece by itself; a name without its prefix would be passed over. With no
    // flagged table the join gives an empty text, which matches no prefix there and so adds
    // nothing.
    QStringList objects;
    // A table without the flag is left out here, so what the list says of it has to come from an
    // entry that names it.
    for (const GuardedStockTable& t : guardedStockTables())
        if (t.stockPositions)
            objects << prefix + t.name.toLower();
    // The text leaves as UTF-8 because the reader decodes objects with QString::fromUtf8(), the
    // same way it decodes the literals.
    return objects.join(QStringLiteral(" | ")).toUtf8();
}

}   // namespace

// An entry gives the holders as bits that may be joined, the objects with " | " between them, the
// privileges with commas, and the reason. One table may stand in several entries, whose writes add
// up: gy_inoutsub has INSERT on the table and UPDATE on its columns. An entry with SELECT alone is
// not idle, since naming the table without a write is what marks it read only for
// operatorTableWrites(). Moving a table from a table entry to a column entry changes the grant
// derived for it, so the reason text should move with it.
const std::vector<GuardedPrivilege>& guardedWrites()
{
    // The list below receives constData(), a bare pointer into this array that does not keep the
    // bytes alive. Static storage keeps them valid for as long as the list is used; a local or
    // temporary array would leave the entry pointing at freed memory. It is declared ahead of the
    // list because the list's initialiser reads it, and it is const so that no later change can
    // move its buffer.
    static const QByteArray stockTables = currentStockObjects(QStringLiteral("<account set> table "));
    // clang-format off
    static const std::vector<GuardedPrivilege> list {
        // The logins themselves.
        {kEveryLogin, "<server> role", "LOGIN", "a login of its own; the server checks its password"},
        {kConsole, "<server> role", "CREATEDB", "the console makes and restores the account sets"},
        {kConsole, "<server> role <suite>", "MEMBER",
         "the administrator works on the suite's databases as their owner; the owner's functions make the "
         "installation's logins (login_roles.h)"},

        // Where each connects.
        {kOperators, "<server> database <account set>", "CONNECT, TEMPORARY",
         "his own account set only; TEMPORARY for the session tables (temporary_table.h)"},
        {kOperators, "<server> database <system>", "CONNECT",
         "the company window's two functions, nothing else there (company_row.h)"},
        {kLookup, "<server> database <system> | <server> database <account set>", "CONNECT",
         "the login window's lists (login_lists.h)"},
        {kOperators | kLookup, "<account set> schema public | <system> schema public", "USAGE",
         "names the tables, views and functions granted one by one"},

        {kOperators, "<account set> sequence *", "USAGE, SELECT",
         "the next id of the identity columns of the tables he writes"},

        // The server functions, each checking its caller itself.
        {kOperators | kLookup,
         "<system> function xt_company_account_set(text) | <system> function xt_save_company_account_set(*)", "EXECUTE",
         "SECURITY DEFINER; refuses a login that is no operator of the row's account set (company_row.h)"},
        {kEveryLogin, "* schema <owner>", "USAGE", "holds only the owner's functions below"},
        {kEveryLogin, "* function <owner>.*", "EXECUTE",
         "SECURITY DEFINER, search path fixed; each that acts refuses (42501) a login that is no administrator of "
         "the installation (require_manager), and touches only its names (login_roles.h)"},
        {kEveryLogin,
         "<account set> function qorv_grams(text) | <account set> function round(double precision, integer) | "
         "<system> function qorv_grams(text) | <system> function round(double precision, integer)", "EXECUTE",
         "the suite's own arithmetic of the statements: immutable, the caller's rights, on its arguments only"},
        {kEveryLogin, "<account set> function xt_guard.outside_owner()", "EXECUTE",
         "the audited kinds' triggers ask it in their WHEN, as the statement's user: whether the statement is an "
         "operator's own or one of the owner's functions' (audited_document_guards.h); it reads only the current "
         "user's membership of the owner"},
        {kEveryLogin, "<account set> function xt_guard.marked(text)", "EXECUTE",
         "the guards' triggers ask it in their WHEN, as the statement's user: whether an audit mark is set (anything "
         "but blanks, as audit_mark.h reads it); immutable, on its argument only"},
        {kEveryLogin, "<account set> extension * | <system> extension *", "EXECUTE",
         "the functions of the citext type and the trigram search (pg_trgm), which the server's superuser installs: "
         "on their arguments only"},

        // What the server gives every login and the suite leaves as the server made it.
        {kEveryLogin, "<server> database <postgres> | <server> database <template1>", "CONNECT",
         "the server's own databases, open to every login by the server's default, which an installation sharing the "
         "server does not take from the others; the console makes databases from <postgres>"},
        {kEveryLogin, "<server> database <postgres>", "TEMPORARY",
         "the server's default for its own database, as above"},
        {kEveryLogin, "<server> database template0", "CONNECT",
         "the server refuses every connection to it (datallowconn off)"},
        {kEveryLogin, "<postgres> schema public | <template1> schema public", "USAGE",
         "the server's own databases; no login of the suite may create in them"},
        {kEveryLogin, "* language plpgsql | * language sql", "USAGE",
         "the server's default; an operator's login and the lookup login may create in no schema, so they make no "
         "function; the administrator makes them as the suite's databases' owner"},
        {kEveryLogin, "* language c | * language internal", "USAGE",
         "untrusted: only a superuser makes a function in them"},
        {kEveryLogin, "* large objects", "CREATE",
         "open: the server lets every login that connects make large objects (lo_create, which only a superuser "
         "could take from PUBLIC); none of the suite's programs reads them"},

        // The books' shared tables, written on the server only as the programs write them. A table
        // named here gets the writes its entries say and no other, whatever the map
        // (operatorTableWrites()).
        // Current stock, its posted moves and its corrections are written only by the owner's
        // functions (the procedures, docs/server-books.md, and xt_delete_stock_rows of
        // stock_delete_guards.h), which compute them from the documents: an operator's login reads
        // them. The documents' and warehouses' UPDATE is a grant of every column but the identity
        // key and their deletes go through xt_delete_stock_rows: without a table-wide UPDATE,
        // DELETE or TRUNCATE the server lets a login lock them in no mode above ROW EXCLUSIVE,
        // which blocks no save.
        {kOperators, stockTables.constData(), "SELECT",
         "read only: written by the owner's functions an audit, an unaudit and every other writer of stock call "
         "(xt_post_stock, xt_unpost_stock, xt_rebuild_stock, xt_carry_opening_stock, xt_correct_stock), each asking "
         "its caller's right and computing from the documents"},
        {kOperators, "<account set> table kf_mateledger", "SELECT",
         "read only: the warehouses' material ledgers of the closed months, written by the owner's functions the "
         "month-end close and its reopening call (xt_write_month_ledger, xt_drop_month_ledger), which ask the "
         "close's right and compute the ledger from current stock's documents"},
        {kOperators, "<account set> table kf_matetostockininfo", "SELECT",
         "read only: the links of a material issue to the receipts of what it bought directly, written by the "
         "owner's functions of its audit and unaudit (xt_audit_issue_direct, xt_unaudit_issue_direct), "
         "which ask the issue's audit right and write the receipts from the issue's lines"},
        {kOperators, "<account set> table gy_inoutmain", "INSERT",
         "row triggers (stock_guards.h): the audit mark KFChecker goes from blank (empty, spaces, Null) to set or "
         "from set to exactly '' only for a role holding a right that audits the bill code, and changes no other "
         "way; an audited row's kind and amount stay; an audited row changes outside a marked transaction only in "
         "the columns of auditedHeaderWrites() with their rights; an unaudited row is inserted or changed outside "
         "one only with a function of stockSaveRights() for its bill code (function_write_guards.h)"},
        {kOperators, "<account set> column gy_inoutmain.*", "UPDATE",
         "column grant of every column but the identity key, the audit mark KFChecker, which only the owner's "
         "functions xt_audit_stock and xt_unaudit_stock write, with the posting, and the material costing's marks "
         "ChalkitupMan and ChhsChecker, which only the owner's logins write (functionWrittenColumns()), so that LOCK "
         "TABLE takes no mode that blocks a save; the row triggers as above"},
        {kOperators, "<account set> table gy_inoutsub", "INSERT",
         "the lines the stock windows write; their delete through xt_delete_stock_rows, which keeps an audited "
         "document's lines outside a marked transaction; statement triggers (audited_document_guards.h): outside one "
         "no line is added to an audited document and its lines change only in the columns of auditedLineWrites() "
         "with their rights, and an unaudited document's lines are written only with a function of stockSaveRights() "
         "for its bill code (function_write_guards.h)"},
        {kOperators, "<account set> column gy_inoutsub.*", "UPDATE",
         "column grant of every column but the identity key, what a batch's source line issued (AddupIssueQuan) and "
         "what product receipts took of a finished-goods issue's line (ProductInQuan), which only the owner's "
         "posting functions write (xt_post_stock, xt_unpost_stock, functionWrittenColumns()), so that LOCK TABLE "
         "takes no mode that blocks a save; the statement triggers as above"},
        {kOperators, "<account set> table gy_warehouse", "INSERT",
         "row triggers (stock_guards.h): FreezeFlag set only with Kf_PDD_edit while a count of the warehouse is "
         "activated, cleared only with the count's rights; (ledger_guards.h) xt_guard_warehouse_flags: a new "
         "warehouse's closing flags 0; (function_write_guards.h) a new warehouse only with the warehouse file's "
         "function"},
        {kOperators, "<account set> column gy_warehouse.*", "UPDATE",
         "column grant of every column but the identity key, so that LOCK TABLE takes no mode that blocks a save; "
         "the row triggers as above, and xt_guard_warehouse_flags lets EndDealFlagWh change (0 or 1) only with "
         "Kf_StartChalk while the initialisation is open, with Kf_MonthCheck once it is finished, or to 0 with "
         "Kf_StartFinish or Kf_SysDefine in the transaction that finishes it, and EndDealFlagChhs not at all; every "
         "other column changes only with the warehouse file's function (function_write_guards.h)"},
        // The counters every save draws its ids and numbers from: no program deletes their rows,
        // so without DELETE and a table-wide UPDATE no login locks them against the others.
        {kOperators,
         "<account set> table gy_maxnum | <account set> table gy_billnumber | <account set> table gy_monthlycounter",
         "INSERT",
         "the counters' rows a first draw of a kind or month adds (numbering.h); a numbering rule's row only with "
         "the numbering rules' function (function_write_guards.h)"},
        {kOperators,
         "<account set> column gy_maxnum.* | <account set> column gy_billnumber.* | <account set> column "
         "gy_monthlycounter.*", "UPDATE",
         "column grant of every column but the identity key, so that LOCK TABLE takes no mode that blocks a save; no "
         "program deletes a counter; a numbering rule changes but in its counter IDNow only with the numbering "
         "rules' function (function_write_guards.h)"},
        {kOperators, "<account set> column gy_kjrlb.kfjzbz", "UPDATE",
         "column grant (ledger_guards.h), so that every stock save locks its period; the trigger xt_guard_periods "
         "lets it change only with Kf_MonthCheck and refuses every other write of a period"},
        {kOperators, "<account set> column system_log.*", "INSERT",
         "column grant of every column but ID (ledger_guards.h); the trigger xt_guard_usage_log writes his operator "
         "and the server's time, refuses an update and lets a delete through only with OPACC_RZXX and "
         "OPACC_xjrz_edit under it (xt_delete_usage_log)"},
        // Written by every operator: what the shell and the families write for every window.
        {kOperators,
         "<account set> table xt_grid | <account set> table xt_billdesign | <account set> table xt_billgridprint | "
         "<account set> table xt_billtextprint | <account set> table xt_dybbcs | <account set> table xt_text_input | "
         "<account set> table xt_combolist | <account set> table xt_tyhelp", "INSERT, UPDATE, DELETE",
         "not guarded: the windows' layouts, which the shell's login brings up to the template "
         "(upgradeAccountSet()'s row policies) and every window keeps as its clerk sets them (column widths, hidden "
         "columns, print widths and page setup: layout_store.h, print_store.h)"},
        // The options, the opening stock's lines and the company data, which windows every
        // operator runs write (options_guards.h).
        {kOperators, "<account set> table gy_accinformation", "INSERT, UPDATE",
         "row trigger (options_guards.h): an item's value changes, or its row is added, only with the right of a "
         "window that sets that item (optionRights()); nothing else of a row changes, no row is deleted; the "
         "initialisation's flags KFInit and KFStartIntoQuan (ownedOptions()) only inside the owner's functions "
         "(xt_finish_initialisation, xt_carry_opening_stock), never by the login itself"},
        {kOperators, "<account set> table kf_startsub", "INSERT, DELETE",
         "row trigger (options_guards.h): a line is added or deleted only with a right of the opening stock's "
         "documents, and only while the initialisation is open (KFInit; KF_StartMain's rows likewise)"},
        {kOperators, "<account set> column kf_startsub.*", "UPDATE",
         "column grant of every column but the identity key and the batches' issued quantity IssueQuan, which only "
         "the owner's posting functions write (xt_post_stock, xt_unpost_stock: an issue's batches, "
         "functionWrittenColumns()); the rest of a line is written only with a right of the opening stock's "
         "documents, and only while the initialisation is open (options_guards.h)"},
        {kOperators, "<account set> table gy_companyinfo", "SELECT",
         "read only: the company window, every operator's, saves through xt_save_company_info (options_guards.h), "
         "which writes the window's columns and keeps the others"},
        // Read, never written, by the operators: tables no program an operator runs writes, which
        // only the template, an upgrade or the base-data import (the owner's logins) fill.
        {kOperators, "<account set> table xt_xtgnb | <account set> table gy_syscode | <account set> table kf_operation",
         "SELECT",
         "read only: the function tree the rights, the shell's tree and the older positional rights stand on, the "
         "systems in use, and which stock operations are allowed"},
        {kOperators,
         "<account set> table chhs_mate | <account set> table chhs_macc | <account set> table chhs_dfacc | <account "
         "set> table cwzz_userdefinefn | <account set> table xt_gridchart | <account set> table xt_storedreport | "
         "<account set> table xt_storedreportcontrol", "SELECT",
         "read only: the costing's totals and accounts, the formulas' functions, the charts and stored reports the "
         "programs only read"},
        {kOperators, "<account set> table xs_invoice_consign | <account set> table xs_moneyware", "SELECT",
         "read only: the invoices and receipts a delivery note or a sales return was taken into, which keep it from "
         "being changed"},
        {kOperators,
         "<account set> table cwzz_acccode | <account set> table cb_object | <account set> table cb_feeitem | "
         "<account set> table cb_asscomputeitem | <account set> table zb_item | <account set> table cwfx_reportitem | "
         "<account set> table cwzz_cashflowitem | <account set> table cwfx_dpanlyitem", "SELECT",
         "read only: the accounts and the costing, report and analysis items the formula editor offers"},
        {kOperators,
         "<account set> table qc_grade | <account set> table kf_project | <account set> table kf_costobject | "
         "<account set> table gy_images | <account set> table cg_pursort | <account set> table cg_purplanmain | "
         "<account set> table cg_purplansub | <account set> table kf_moveapplymain | <account set> table "
         "kf_moveapplysub | <account set> table pp_otherplan", "SELECT",
         "read only: the grades, projects, cost objects, pictures and purchase kinds the programs look up, and the "
         "plans and transfer requests no window of the suite writes"},
        {kLookup, "<server> role *qorv$lookup", "MEMBER",
         "the group of the workstations' own lookup logins, which holds the login lists' SELECT and the CONNECTs "
         "(login_lists.h)"},
    };
    // clang-format on
    return list;
}

// Names single columns as table.column in lower case, the form the objects of guardedWrites() have
// after their prefix. For gy_inoutmain, gy_inoutsub and kf_startsub these are the exceptions,
// besides the identity key, to their UPDATE entries there. Those entries still end in ".*", and
// operatorTableWrites() still reports "UPDATE (*)" for them, so whoever turns that into a grant
// has to leave out the columns listed here as well.
const QStringList& functionWrittenColumns()
{
    // The list is not confined to tables that guardedWrites() names: kf_movemain, kf_movesub,
    // kf_issuemain, kf_issuesub, yw_printgd and gy_material have no entry there, so
    // operatorTableWrites() says nothing of them and their columns are held back by this list
    // alone. The identity keys are not in it either; the entries mention them separately.
    static const QStringList columns {
        QStringLiteral("gy_inoutmain.kfchecker"),    QStringLiteral("gy_inoutmain.chalkitupman"),
        QStringLiteral("gy_inoutmain.chhschecker"),  QStringLiteral("gy_inoutsub.addupissuequan"),
        QStringLiteral("gy_inoutsub.productinquan"), QStringLiteral("kf_startsub.issuequan"),
        QStringLiteral("yw_printgd.clckddy"),        QStringLiteral("kf_issuesub.factissuequan"),
        QStringLiteral("kf_movemain.checker"),       QStringLiteral("kf_movemain.chalkitupman"),
        QStringLiteral("kf_movemain.inmainid"),      QStringLiteral("kf_movemain.outmainid"),
        QStringLiteral("kf_movesub.inoutsubid1"),    QStringLiteral("kf_movesub.inoutsubid2"),
        QStringLiteral("kf_issuemain.checker"),      QStringLiteral("gy_material.allocatestorage")};
    return columns;
}

// Collects the writes table by table, in the order the tables are first named, each table once.
// For gy_inoutmain the result is "INSERT" and "UPDATE (*)", from its two entries; for
// gy_companyinfo it is an empty list, because its entry holds SELECT alone. An empty list and a
// missing table therefore mean different things: the first is a table named as read only, the
// second one that no table entry or whole-column entry speaks of. A caller that treats the two
// alike loses the read-only rule.
std::vector<std::pair<QString, QStringList>> operatorTableWrites()
{
    // The prefixes are written in lower case because they are compared with text already lowered,
    // and they end in a space because their length is also where the table's name starts.
    static const QString tablePrefix = QStringLiteral("<account set> table ");
    static const QString columnPrefix = QStringLiteral("<account set> column ");
    static const QString everyColumn = QStringLiteral(".*");
    // A vector of pairs keeps the order of first mention, which a map sorted by name would lose.
    std::vector<std::pair<QString, QStringList>> tables;
    // The strings are read afresh from the list at each call, so an entry added to guardedWrites()
    // reaches the result with no second place to change.
    for (const GuardedPrivilege& g : guardedWrites()) {
        // The holders are tested as bits, so an entry shared by operators and the lookup login
        // counts here too, while one for the lookup login or the console alone is passed over.
        if (!(g.holders & kOperators))
            continue;
        // One entry can stand for many tables: the one that begins with xt_grid names eight, and
        // each gets the same INSERT, UPDATE and DELETE. The separator includes its spaces, so a
        // bar written without them would leave two objects joined in one piece. The loop holds the
        // list split() returns, which has its own strings, so it does not matter that the decoded
        // text is gone by then.
        for (const QString& o : QString::fromUtf8(g.object).split(QStringLiteral(" | "))) {
            // Lowering the case makes the prefix tests and the comparison of table names exact, so
            // two entries that spell a table with different capitals still meet in one result.
            const QString object = o.trimmed().toLower();
            // A table, or every column of one: its writes on the table, or on its columns.
            QString table;
            // Set anew for each object, since one entry may mix tables and columns; it decides
            // below both which privileges count and how they are written.
            bool columns = false;
            // A star in a table object makes it a pattern and not the name of one table, so it
            // fails here, and having the table prefix it cannot match the column branch either.
            if (object.startsWith(tablePrefix) && !object.contains(QLatin1Char('*'))) {
                table = object.mid(tablePrefix.size());
            } else if (object.startsWith(columnPrefix) && object.endsWith(everyColumn)) {
                // Cuts the name out between the prefix and the ".*". For "<account set> column
                // gy_inoutmain.*", 35 characters long, the prefix takes 21 and the ending 2, which
                // leaves mid(21, 12), "gy_inoutmain".
                table = object.mid(columnPrefix.size(), object.size() - columnPrefix.size() - everyColumn.size());
                // A star still left in the name, as "*.*" would give, means a pattern over tables,
                // and no single table can be credited with its writes.
                columns = !table.contains(QLatin1Char('*'));
                if (!columns)
                    continue;
            } else {
                // Servers, databases, schemas, functions and sequences end here, and so does a
                // grant on one named column: "gy_kjrlb.kfjzbz" does not end in ".*", so gy_kjrlb
                // is absent from the result although an operator may update that column. A
                // misspelt prefix ends here as well, without any error, so after adding an entry
                // it is worth checking that its table appears in the result.
                continue;
            }
            // Looks for the table among those already found, so that a later entry adds to its
            // writes. One not found is appended with an empty list before any privilege is read,
            // and this is how a table with SELECT alone gets into the result. The iterator is
            // looked up again for each object, because an insert may move the vector's elements
            // and leave an older one invalid.
            auto it = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.first == table; });
            if (it == tables.end())
                it = tables.insert(tables.end(), {table, {}});
            // The split is at the bare comma and the space after it is trimmed in the next step,
            // so "INSERT, UPDATE" and "INSERT,UPDATE" read the same.
            for (const QString& p : QString::fromUtf8(g.privileges).split(QLatin1Char(','))) {
                const QString privilege = p.trimmed().toUpper();
                // SELECT and whatever else is not one of these three is dropped, as the result
                // speaks of writes. DELETE counts for a table only: PostgreSQL has no DELETE
                // privilege on columns, since a delete removes the whole row. So kf_startsub takes
                // its DELETE from its table entry, and a DELETE written into a column entry would
                // be ignored.
                const bool write = privilege == QLatin1String("INSERT") || privilege == QLatin1String("UPDATE")
                    || (!columns && privilege == QLatin1String("DELETE"));
                // The star marks a column grant and is not a clause to run as it stands: GRANT
                // wants the columns by name in the parentheses. For system_log the entry's INSERT
                // becomes "INSERT (*)", which its reason limits to the columns other than ID.
                const QString granted = columns ? privilege + QStringLiteral(" (*)") : privilege;
                // A privilege named for the table by two entries is kept once. The comparison is
                // on the finished text, so "UPDATE" and "UPDATE (*)" count as different and would
                // both stay if one entry gave the table and another its columns.
                if (write && !it->second.contains(granted))
                    it->second << granted;
            }
        }
    }
    // Each table's writes stand in the order its entries gave them: kf_startsub ends as "INSERT",
    // "DELETE", "UPDATE (*)". The caller gets a copy of its own and may change it without touching
    // the list it came from.
    return tables;
}

}   // namespace qorv::server
