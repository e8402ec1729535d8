#include "shell/data/login_road.h"
#include "database/server/session_functions.h"

#include "database/account/account_upgrade.h"
#include "database/server/login_lists.h"
#include "database/account/login_session.h"
#include "database/account/operator_roles.h"
#include "platform/compat/password_code.h"
#include "platform/db/held_login.h"
#include "platform/security/password_hash.h"

#include <QDate>

namespace qorv::shell {

namespace {

QString from(Connection& conn, server::LoginList list) { return server::loginListSource(conn, list); }

// Whether a typed password matches an operator's stored czmm (trimmed): a salted hash is
// verified, the older numeric digest is compared with the digest of the text as typed.
// `upgrade` is set when the match was made against the older digest.
bool passwordMatches(const QString& storedCzmm, const QString& typed, bool* upgrade = nullptr)
{
    const QString stored = storedCzmm.trimmed();
    if (isPasswordHash(stored))
        return verifyPassword(stored, typed);
    // The older digest: a text too long for it cannot have been stored.
    const std::optional<QString> digest = PasswordCode(typed);
    if (!digest || *digest != stored)
        return false;
    if (upgrade)
        *upgrade = true;
    return true;
}

// The operator's own login opened with `password`; nothing where the account set keeps none
// that may log in. `refused`: the server refused the password.
// What `open` opens, or nothing where the server refused the login (`refused`); any other
// failure goes on to the caller.
template <typename Open> std::optional<Connection> unlessRefused(bool& refused, Open open)
{
    refused = false;
    try {
        return open();
    } catch (const DbError& e) {
        if (e.kind() != DbError::LoginRefused)
            throw;
        refused = true;
    }
    return std::nullopt;
}

// `mayLogIn`: whether his login may log in, as the caller found it on `conn`; none: asked.
std::optional<Connection> ownLogin(Connection& conn, const QString& connectionText, const QString& code,
                                   const QString& password, bool& refused, std::optional<bool> mayLogIn = {})
{
    return unlessRefused(refused, [&]() -> std::optional<Connection> {
        std::optional<Connection> own = account::openOwnLogin(conn, connectionText, code, password, mayLogIn);
        if (own)
            server::knowOperatorsOwnLogin(*own);
        return own;
    });
}

// As the lookup login, which reads the lists only, his own login is the one way in: it is opened
// at once, without asking first whether it may log in, as the server's refusal answers that too
// (a wrong password, a login that may not log in yet, or none: `refused`). The new connection is
// known to be his login.
std::optional<Connection> ownLoginOnly(const QString& connectionText, const QString& code, const QString& password,
                                       bool& refused)
{
    const ConnectionText text = ConnectionText::parse(connectionText);
    const QString login = account::operatorRoleName(text.database, code);
    return unlessRefused(refused, [&]() -> std::optional<Connection> {
        Connection own = Connection::open(text, login, ownLoginPassword(password));
        server::knowOpenedLogin(own, InstallSettings::current().physicalRoleName(login));
        server::knowOperatorsOwnLogin(own);
        return own;
    });
}

bool listed(Connection& lists, const QString& code)
{
    return !lists
                .query(QStringLiteral("SELECT czybm FROM ") + from(lists, server::LoginList::Operators)
                           + QStringLiteral(" WHERE czybm = ?"),
                       {code}, 1)
                .isEmpty();
}

Outcome refused(Refusal kind) { return Outcome {Outcome::Refused, {}, 0, {}, kind}; }

// `answer` refused for `kind`, what else it carries kept.
void refuse(Outcome& answer, Refusal kind) { answer = refused(kind); }

}   // namespace

QVector<AccountSetEntry> enabledAccountSets(Connection& system)
{
    const RecordSet rows =
        system.query(QStringLiteral("SELECT Number, CountingRoomName, YNuse FROM ")
                     + from(system, server::LoginList::AccountSets) + QStringLiteral(" ORDER BY Number"));
    QVector<AccountSetEntry> sets;
    for (const Row& r : rows)
        if (r.string(QStringLiteral("YNuse")) == QLatin1String("1"))
            sets.push_back(
                {r.string(QStringLiteral("Number")), r.string(QStringLiteral("CountingRoomName")).trimmed()});
    return sets;
}

std::optional<QString> accountSetDatabase(Connection& system, const QString& number)
{
    const RecordSet set =
        system.query(QStringLiteral("SELECT DataBasesName FROM ") + from(system, server::LoginList::AccountSets)
                         + QStringLiteral(" WHERE Number = ?"),
                     {number}, 1);
    if (set.isEmpty())
        return std::nullopt;
    return set.first().string(QStringLiteral("DataBasesName")).trimmed();
}

QVector<OperatorListEntry> operatorList(Connection& account)
{
    QVector<OperatorListEntry> out;
    for (const Row& r :
         account.query(QStringLiteral("SELECT czybm, czymc FROM ") + from(account, server::LoginList::Operators)
                       + QStringLiteral(" ORDER BY czybm")))
        out.push_back({r.string(QStringLiteral("czybm")).trimmed(), r.string(QStringLiteral("czymc")).trimmed()});
    return out;
}

QVector<int> calendarYears(Connection& account)
{
    QVector<int> years;
    for (const Row& r :
         account.query(QStringLiteral("SELECT DISTINCT KjYear FROM ") + from(account, server::LoginList::Calendar)
                       + QStringLiteral(" ORDER BY KjYear")))
        years.push_back(r.toInt(QStringLiteral("KjYear")));
    return years;
}

std::optional<int> firstOpenYear(Connection& account)
{
    const RecordSet open =
        account.query(QStringLiteral("SELECT KjYear FROM ") + from(account, server::LoginList::Calendar)
                          + QStringLiteral(" WHERE cwzzjzbz = 0 ORDER BY KjYear, Period"),
                      {}, 1);
    if (open.isEmpty())
        return std::nullopt;
    return open.first().toInt(QStringLiteral("KjYear"));
}

QDate serverToday(Connection& account) { return account.serverNow().date(); }

std::optional<OperatorEntry> findOperator(Connection& lists, const QString& typed, bool withRole)
{
    const QString operators = from(lists, server::LoginList::Operators);
    const QString sql = withRole ? QStringLiteral("SELECT c.czybm, c.czymc, c.RoleCode, r.RoleName FROM ") + operators
            + QStringLiteral(" c JOIN ") + from(lists, server::LoginList::Roles)
            + QStringLiteral(" r ON r.RoleCode = c.RoleCode "
                             "WHERE c.czybm = ? OR c.czymc = ? OR TRIM(c.czybm) || '-' || TRIM(c.czymc) = ?")
                                 : QStringLiteral("SELECT czybm, czymc FROM ") + operators
            + QStringLiteral(" WHERE czybm = ? OR czymc = ? OR TRIM(czybm) || '-' || TRIM(czymc) = ?");
    const RecordSet found = lists.query(sql, {typed, typed, typed}, 1);
    if (found.isEmpty())
        return std::nullopt;
    const Row r = found.first();
    OperatorEntry op;
    op.code = r.string(QStringLiteral("czybm")).trimmed();
    op.name = r.string(QStringLiteral("czymc")).trimmed();
    if (withRole) {
        op.roleCode = r.string(QStringLiteral("RoleCode")).trimmed();
        op.roleName = r.string(QStringLiteral("RoleName")).trimmed();
    }
    return op;
}

PasswordCheck checkLoginPassword(Connection& lists, const QString& operatorCode, const QString& password, bool found)
{
    PasswordCheck check;
    // Read as the lookup login, the window sees no password hash: the server checks the
    // password when the operator's own login connects.
    if (server::isLookupLogin(lists)) {
        if (!found && !listed(lists, operatorCode))
            refuse(check, Refusal::UnknownOperator);
        return check;
    }
    // The slow hash is verified while the server is asked what the login needs next: whether
    // the account set holds this build's session functions, and whether his own login may log in.
    // An operator without a stored hash is asked nothing more.
    std::optional<QString> stored;
    bool matched = false;
    server::ensureServerSessionsWhile(
        lists,
        [&] {
            stored = account::loginPasswordHash(lists, operatorCode);
            return stored.has_value();
        },
        [&] { matched = stored && passwordMatches(*stored, password, &check.upgrade); },
        [&] { check.ownLoginMayLogIn = account::ownLoginMayLogIn(lists, operatorCode); });
    if (!stored)
        refuse(check, Refusal::UnknownOperator);
    else if (!matched)
        refuse(check, Refusal::WrongPassword);
    return check;
}

LoginOutcome logIn(Connection& conn, const LoginRequest& request)
{
    LoginOutcome out;
    // Where the account set keeps his own server login, the server checks his password too,
    // and the shell works as him from here on.
    bool refusedByServer = false;
    // The lookup login reads the lists and nothing else: an operator who has no login of his
    // own that may log in yet does not get in either.
    const bool listsOnly = server::isLookupLogin(conn);
    out.own = listsOnly ? ownLoginOnly(request.connectionText, request.operatorCode, request.password, refusedByServer)
                        : ownLogin(conn, request.connectionText, request.operatorCode, request.password,
                                   refusedByServer, request.ownLoginMayLogIn);
    if (refusedByServer || (!out.own && listsOnly)) {
        refuse(out, Refusal::WrongPassword);
        return out;
    }
    Connection& working = out.own ? *out.own : conn;
    if (request.upgradePassword)
        account::writeOperatorPassword(conn, request.operatorCode, hashPassword(request.password));
    // An account set made by an older build gets the layout rows the template has gained since,
    // before any library reads them (as the suite's login where the window has it). As his own
    // login only the rows: the views and indexes wait for Keepdesk's administrator login.
    account::upgradeAccountSet(listsOnly ? working : conn);
    // His session row is what the libraries take his operator code and role from; the session
    // this workstation handed over before ends here.
    out.token =
        account::openLoginSession(working, request.operatorCode, request.hostName, request.previousToken, &out.session);
    // The libraries the shell loads open their connections as he does.
    if (out.own)
        holdLogin({request.connectionText, account::operatorRoleName(request.database, request.operatorCode),
                   request.password});
    else
        dropHeldLogin();
    return out;
}

void endLogin(Connection& conn, const QString& token) { account::closeLoginSession(conn, token); }

Outcome changeOwnPassword(Connection& shown, const PasswordChange& change)
{
    const QString& code = change.operatorCode;
    // Where he has a login of his own and the window's connection may not give it a password
    // (the lookup login before the login, which reads the lists only, or the suite's shared
    // login of an older installation file), he changes it as that login, which the server opens
    // only with his old password: so the hash and the server's password change in one
    // transaction, or neither does.
    const bool listsOnly = server::isLookupLogin(shown);
    std::optional<Connection> own;
    bool refusedByServer = false;
    if (listsOnly || !account::operatorLoginsKept(shown))
        own = ownLogin(shown, change.connectionText, code, change.oldPassword, refusedByServer);
    // The lookup login sees the operator list, not the hashes: an operator it does not list is
    // gone (his login went with his row); one it lists whose login refused the old password, or
    // may not log in yet, cannot prove it.
    if (listsOnly && !own && !refusedByServer && !listed(shown, code))
        return refused(Refusal::OperatorDeleted);
    if (refusedByServer || (listsOnly && !own))
        return refused(Refusal::WrongOldPassword);
    Connection& conn = own ? *own : shown;
    const std::optional<QString> stored = account::operatorPasswordHash(conn, code);
    if (!stored)
        return refused(Refusal::OperatorDeleted);
    if (!passwordMatches(*stored, change.oldPassword))
        return refused(Refusal::WrongOldPassword);
    if (change.newPassword.isEmpty())
        return refused(Refusal::EmptyNewPassword);
    if (change.newPassword == change.oldPassword)
        return refused(Refusal::UnchangedPassword);
    if (change.confirmation != change.newPassword)
        return refused(Refusal::ConfirmationDiffers);
    account::changeOperatorPassword(conn, code, change.newPassword, QDate::currentDate());
    // The libraries open the account set with the password he has now.
    if (std::optional<HeldLogin> held = heldLogin(change.connectionText)) {
        held->password = change.newPassword;
        holdLogin(*held);
    }
    return {};
}

}   // namespace qorv::shell
