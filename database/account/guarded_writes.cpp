/*
 * Holds one fixed list of database privileges, each with the logins that hold it and the reason
 * for it, and derives from that list the tables an operator's login may write. The list is data in
 * text form: objects and privileges are patterns that other code has to parse, so their spelling
 * and separators matter. The second function reads the first one's list at each call and keeps no
 * state of its own, so a changed entry reaches both results together.
 */
#include "database/account/guarded_writes.h"

#include <algorithm>

namespace qorv::account {

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference. Holders are flags joined with |. Inside the object text " | ", with its spaces,
// separates several objects, and a comma separates privileges. An entry that names an account set
// table without a wildcard also feeds operatorTableWrites(), so adding or shortening one changes
// its result.
const std::vector<GuardedPrivilege>& guardedWrites()
{
    // clang-format off
    static const std::vector<GuardedPrivilege> list {
        // The logins themselves.
        {kEveryLogin, "<server> role", "LOGIN", "a login of its own; the server checks its password"},
        {kConsole, "<server> role", "CREATEDB", "the console makes and restores the account sets"},
        {kConsole, "<server> role <suite>", "MEMBER", "the administrator works on the suite's databases as their owner; the owner's functions make the installation's logins (login_roles.h)"},

        // Where each connects.
        {kOperators, "<server> database <account set>", "CONNECT, TEMPORARY", "his own account set only; TEMPORARY for the session tables (temporary_table.h)"},
        {kOperators, "<server> database <system>", "CONNECT", "the company window's two functions, nothing else there (company_row.h)"},
        {kLookup, "<server> database <system> | <server> database <account set>", "CONNECT", "the login window's lists (login_lists.h)"},
        {kOperators | kLookup, "<account set> schema public | <system> schema public", "USAGE", "names the tables, views and functions granted one by one"},

        {kOperators, "<account set> sequence *", "USAGE, SELECT", "the next id of the identity columns of the tables he writes"},

        // The server functions, each checking its caller itself.
        {kOperators | kLookup, "<system> function xt_company_account_set(text) | <system> function xt_save_company_account_set(*)", "EXECUTE", "SECURITY DEFINER; refuses a login that is no operator of the row's account set (company_row.h)"},
        {kEveryLogin, "* schema <owner>", "USAGE", "holds only the owner's functions below"},
        {kEveryLogin, "* function <owner>.*", "EXECUTE", "SECURITY DEFINER, search path fixed; each that acts refuses (42501) a login that is no administrator of the installation (require_manager), and touches only its names (login_roles.h)"},
        {kEveryLogin, "<account set> function qorv_grams(text) | <account set> function round(double precision, integer) | <system> function qorv_grams(text) | <system> function round(double precision, integer)", "EXECUTE", "the suite's own arithmetic of the statements: immutable, the caller's rights, on its arguments only"},
        {kEveryLogin, "<account set> extension * | <system> extension *", "EXECUTE", "the functions of the citext type and the trigram search (pg_trgm), which the server's superuser installs: on their arguments only"},

        // What the server gives every login and the suite leaves as the server made it.
        {kEveryLogin, "<server> database <postgres> | <server> database <template1>", "CONNECT", "the server's own databases, open to every login by the server's default, which an installation sharing the server does not take from the others; the console makes databases from <postgres>"},
        {kEveryLogin, "<server> database <postgres>", "TEMPORARY", "the server's default for its own database, as above"},
        {kEveryLogin, "<server> database template0", "CONNECT", "the server refuses every connection to it (datallowconn off)"},
        {kEveryLogin, "<postgres> schema public | <template1> schema public", "USAGE", "the server's own databases; no login of the suite may create in them"},
        {kEveryLogin, "* language plpgsql | * language sql", "USAGE", "the server's default; an operator's login and the lookup login may create in no schema, so they make no function; the administrator makes them as the suite's databases' owner"},
        {kEveryLogin, "* language c | * language internal", "USAGE", "untrusted: only a superuser makes a function in them"},
        {kEveryLogin, "* large objects", "CREATE", "open: the server lets every login that connects make large objects (lo_create, which only a superuser could take from PUBLIC); none of the suite's programs reads them"},

        // The books' shared tables that no mechanism guards yet: every operator writes them, as
        // README's "What the suite does not do" says. A table named here gets the writes its entries
        // say and no other, whatever the map (operatorTableWrites()).
        {kOperators, "<account set> table kf_nowquan", "INSERT, UPDATE, DELETE", kNotYetGuarded},
        {kOperators, "<account set> table gy_inoutmain", "INSERT, UPDATE, DELETE", kNotYetGuarded},   // the audit mark KFChecker, LOCK TABLE
        {kOperators, "<account set> table gy_warehouse", "INSERT, UPDATE, DELETE", kNotYetGuarded},   // FreezeFlag
        {kOperators, "<account set> table gy_kjrlb", "INSERT, UPDATE, DELETE", kNotYetGuarded},
        {kOperators, "<account set> table system_log", "INSERT, UPDATE, DELETE", kNotYetGuarded},   // the trigger names the writer only
        {kOperators, "<account set> sequence *", "UPDATE", kNotYetGuarded},   // setval
    };
    // clang-format on
    return list;
}

// Reduces the entries to pairs of table and writes, in the order the tables first appear. With the
// present list it gives five pairs, from kf_nowquan to system_log, each with INSERT, UPDATE and
// DELETE.
std::vector<std::pair<QString, QStringList>> operatorTableWrites()
{
    // Must stay in lower case, because it is compared with text that has been lowered.
    static const QString prefix = QStringLiteral("<account set> table ");
    std::vector<std::pair<QString, QStringList>> tables;
    for (const GuardedPrivilege& g : guardedWrites()) {
        // A flag test, not equality, so entries shared with other logins count too.
        if (!(g.holders & kOperators))
            continue;
        for (const QString& o : QString::fromUtf8(g.object).split(QStringLiteral(" | "))) {
            // Lowering the name lets two spellings of a table meet in one pair; callers get
            // lower-case names.
            const QString object = o.trimmed().toLower();
            // Schemas, functions and sequences fall out here, as does any wildcard, which names no
            // single table.
            if (!object.startsWith(prefix) || object.contains(QLatin1Char('*')))
                continue;
            const QString table = object.mid(prefix.size());
            auto it = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.first == table; });
            // The pair is made before its privileges are read, so a table listed with SELECT alone
            // would still appear, with an empty list of writes. Inserting may move the vector's
            // storage, hence the iterator is taken anew from insert().
            if (it == tables.end())
                it = tables.insert(tables.end(), {table, {}});
            for (const QString& p : QString::fromUtf8(g.privileges).split(QLatin1Char(','))) {
                const QString privilege = p.trimmed().toUpper();
                // Only the three row writes pass. A write named by a second entry for the same
                // table is added once, so entries combine rather than replace each other.
                if ((privilege == QLatin1String("INSERT") || privilege == QLatin1String("UPDATE")
                     || privilege == QLatin1String("DELETE"))
                    && !it->second.contains(privilege))
                    it->second << privilege;
            }
        }
    }
    return tables;
}

}   // namespace qorv::account
