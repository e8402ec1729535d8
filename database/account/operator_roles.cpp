/*
 * Gives an account set's operators server logins of their own and keeps them in step with the
 * operator table Gy_Czygl. A login is found by recomputing its name from account set and operator
 * code, so making and opening it must share the same naming and the same ownLoginPassword() step.
 * makeOperatorRole() is the common path for setting passwords and for giving pending, first or
 * missing logins; dropLogin() is its counterpart. The note on the role lets cleanup find logins
 * whose operator is gone.
 */
#include "database/account/operator_roles.h"

#include "database/account/login_session.h"
#include "database/server/operator_grants.h"
#include "platform/admin/login_roles.h"
#include "platform/db/held_login.h"
#include "platform/db/install_settings.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"
#include "platform/security/password_hash.h"

#include <QCryptographicHash>

namespace qorv::account {

namespace {

// Room for the installation's DatabasePrefix in the server's 63 bytes.
constexpr int kNameBytes = 48;

// What marks a login as one of the account set's operators (the server keeps
// it as the role's comment).
QString noteOf(const Connection& conn) { return QStringLiteral("qorv-operator:") + conn.physicalName(); }

// Lower-case ASCII letters and digits pass; any other UTF-8 byte becomes an underscore and two hex
// digits, so "A-1" gives "_41_2d1". The underscore itself turns into "_5f", which keeps two
// different codes from giving the same text.
QString encodedCode(const QString& code)
{
    QString out;
    for (const char c : code.trimmed().toUtf8()) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += QLatin1Char(c);
        else
            out += QStringLiteral("_%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0'));
    }
    return out;
}

// The account set's name as a connection names it: its database without the installation's prefix.
QString accountSetOf(const Connection& conn)
{
    const QString physical = conn.physicalName();
    const QString prefix = InstallSettings::current().databasePrefix.toLower();
    // An empty prefix matches too and leaves the name whole.
    return physical.startsWith(prefix) ? physical.mid(prefix.size()) : physical;
}

}   // namespace

QString operatorRoleName(const QString& accountSetDatabase, const QString& operatorCode)
{
    const QString database = accountSetDatabase.trimmed().toLower();
    const QString code = encodedCode(operatorCode);
    const QString name = database + QLatin1Char('$') + code;
    if (name.size() <= kNameBytes)
        return name;
    // The digest covers the full database name and code, so long names that are cut to the same
    // beginnings still differ.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash((database + QLatin1Char('$') + operatorCode.trimmed()).toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(16));
    // At most 20 + 1 + 10 + 1 + 16 = 48 characters: the 22 stands for the database part and the
    // two dollar signs, and the 16-digit digest leaves 10 for the code.
    return database.left(20) + QLatin1Char('$') + code.left(kNameBytes - 22 - digest.size()) + QLatin1Char('$')
        + digest;
}

QString operatorRoleOf(const Connection& conn, const QString& operatorCode)
{
    return InstallSettings::current().physicalRoleName(operatorRoleName(accountSetOf(conn), operatorCode));
}

bool operatorLoginsKept(Connection& conn) { return serverHoldsLogins(conn) && mayManageLogins(conn); }

std::optional<Connection> openOwnLogin(Connection& lookup, const QString& connectionText, const QString& operatorCode,
                                       const QString& password, std::optional<bool> mayLogIn)
{
    if (!serverHoldsLogins(lookup))
        return std::nullopt;
    // A caller that already knows the answer passes it and saves the query. Dereferencing the
    // lookup is fine here because its only empty result, a server without logins, has returned
    // above.
    if (!(mayLogIn ? *mayLogIn : *ownLoginMayLogIn(lookup, operatorCode)))
        return std::nullopt;
    const ConnectionText text = ConnectionText::parse(connectionText);
    return Connection::open(text, operatorRoleName(text.database, operatorCode), ownLoginPassword(password));
}

std::optional<bool> ownLoginMayLogIn(Connection& conn, const QString& operatorCode)
{
    if (!serverHoldsLogins(conn))
        return std::nullopt;
    return loginRoleMayLogIn(conn, operatorRoleOf(conn, operatorCode));
}

// Without a password an existing login keeps the one it has. The grants are applied on either
// path, so a repeated call also renews the rights.
void makeOperatorRole(Connection& admin, const QString& operatorCode, const std::optional<QString>& password)
{
    const QString role = operatorRoleOf(admin, operatorCode);
    // The server cuts longer identifiers to 63 bytes, and the role would then no longer carry the
    // name computed for it. Bytes are counted, not characters.
    if (role.toUtf8().size() > 63)
        throw DbError(DbError::Other, QStringLiteral("the installation's DatabasePrefix is too long"));
    Transaction tx(admin);
    if (loginRoleExists(admin, role)) {
        if (password)
            setLoginRolePassword(admin, role, ownLoginPassword(*password));
    } else {
        createLoginRole(admin, role, password ? ownLoginPassword(*password) : QString(), noteOf(admin));
    }
    server::applyOperatorGrants(admin, role, operatorCode.trimmed());
    tx.commit();
}

void setOperatorRolePassword(Connection& admin, const QString& operatorCode, const QString& password)
{
    makeOperatorRole(admin, operatorCode, password);
}

void followOperatorPassword(Connection& conn, const QString& operatorCode, const QString& password)
{
    if (!serverHoldsLogins(conn))
        return;
    // An operator connected under his own login changes it himself; another session needs the
    // right to manage logins, and then a missing login is made as well. With neither, the login
    // stays as it is.
    if (sessionLogin(conn) == operatorRoleOf(conn, operatorCode))
        setOwnLoginPassword(conn, ownLoginPassword(password));
    else if (mayManageLogins(conn))
        setOperatorRolePassword(conn, operatorCode, password);
}

void changeOperatorPassword(Connection& conn, const QString& operatorCode, const QString& password,
                            const QDate& changedOn)
{
    const QString hash = hashPassword(password);   // before the transaction: it takes a moment
    // The stored hash and the login's password change in one transaction, and a retry repeats both
    // with the hash already computed.
    withRetry(conn, [&] {
        Transaction tx(conn);
        writeOperatorPassword(conn, operatorCode, hash, changedOn);
        // The server checks the same password when he connects next.
        followOperatorPassword(conn, operatorCode, password);
        tx.commit();
    });
}

namespace {

void dropLogin(Connection& admin, const QString& role)
{
    if (!loginRoleExists(admin, role))
        return;
    // Must come first: the server refuses to drop a role that still holds privileges.
    server::revokeOperatorGrants(admin, role);
    dropLoginRole(admin, role);
}

}   // namespace

void dropOperatorRole(Connection& admin, const QString& operatorCode)
{
    Transaction tx(admin);
    dropLogin(admin, operatorRoleOf(admin, operatorCode));
    tx.commit();
}

void dropAccountSetLogins(Connection& admin)
{
    Transaction tx(admin);
    // Goes by the note on the roles, not by Gy_Czygl, so logins of deleted operators go too.
    for (const QString& role : loginRolesNoted(admin, noteOf(admin)))
        dropLogin(admin, role);
    tx.commit();
}

QStringList givePendingLogins(Connection& admin)
{
    QStringList given;
    if (!operatorLoginsKept(admin) || !admin.tableExists(QStringLiteral("Xt_PendingLogin")))
        return given;
    Transaction tx(admin);
    for (const Row& r : admin.query(QStringLiteral("SELECT p.czybm, p.Verifier FROM Xt_PendingLogin p "
                                                   "JOIN Gy_Czygl c ON c.czybm = p.czybm ORDER BY p.czybm"))) {
        const QString code = r.string(0).trimmed();
        const QString role = operatorRoleOf(admin, code);
        // A login he was given meanwhile keeps its password; one left behind by an operator of
        // his code deleted before (bound to nobody) gets his.
        const bool bound =
            !admin
                 .query(QStringLiteral("SELECT 1 FROM Xt_OperatorLogin WHERE RoleName = ? AND czybm = ?"), {role, code},
                        1)
                 .isEmpty();
        if (bound && loginRoleMayLogIn(admin, role))
            continue;
        makeOperatorRole(admin, code, std::nullopt);
        // Only the verifier is known, not the password, so the role is made without one first and
        // the verifier set on it afterwards.
        setLoginRoleVerifier(admin, role, r.string(1));
        given << code;
    }
    // Clears the skipped rows and those without an operator as well; a failure before the commit
    // leaves them all waiting.
    admin.exec(QStringLiteral("DELETE FROM Xt_PendingLogin"));
    tx.commit();
    return given;
}

QStringList dropLoginsWithoutOperator(Connection& admin)
{
    QStringList kept, dropped;
    Transaction tx(admin);
    for (const Row& r : admin.query(QStringLiteral("SELECT czybm FROM Gy_Czygl")))
        kept << operatorRoleOf(admin, r.string(0).trimmed());
    // The comparison is by computed role name, so an empty Gy_Czygl would drop every login bearing
    // the note.
    for (const QString& role : loginRolesNoted(admin, noteOf(admin)))
        if (!kept.contains(role)) {
            dropLogin(admin, role);
            dropped << role;
        }
    tx.commit();
    return dropped;
}

QStringList makeMissingOperatorRoles(Connection& admin)
{
    QStringList made;
    Transaction tx(admin);
    for (const Row& r : admin.query(QStringLiteral("SELECT czybm FROM Gy_Czygl ORDER BY czybm"))) {
        const QString code = r.string(0).trimmed();
        // Existence alone counts here: a login that is present but may not log in is left alone,
        // its grants included.
        if (loginRoleExists(admin, operatorRoleOf(admin, code)))
            continue;
        makeOperatorRole(admin, code, std::nullopt);
        made << code;
    }
    tx.commit();
    return made;
}

QStringList giveFirstLogins(Connection& admin, const QString& firstPassword)
{
    QStringList given;
    if (firstPassword.isEmpty() || !operatorLoginsKept(admin))
        return given;
    Transaction tx(admin);
    for (const Row& r : admin.query(QStringLiteral("SELECT czybm, czmm FROM Gy_Czygl ORDER BY czybm"))) {
        const QString code = r.string(0).trimmed();
        // Passes over operators who can already log in and those whose stored hash no longer
        // matches the first password, so a password someone has chosen is not replaced.
        if (loginRoleMayLogIn(admin, operatorRoleOf(admin, code))
            || !verifyPassword(r.string(1).trimmed(), firstPassword))
            continue;
        makeOperatorRole(admin, code, firstPassword);
        given << code;
    }
    tx.commit();
    return given;
}

}   // namespace qorv::account
