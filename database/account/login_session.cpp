#include "database/account/login_session.h"
#include "database/server/session_functions.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/engine_sql.h"
#include "platform/db/transaction.h"
#include "platform/security/random_secret.h"

#include <QDate>

#include <memory>

namespace qorv::account {

namespace {

const QString kTable = QStringLiteral("Xt_LoginSession");

// 256 random bits: a token nobody guesses, stored only as its digest.
constexpr int kTokenBytes = 32;

bool serverHoldsSessions(const Connection& conn) { return isServerEngine(conn.engine()); }

// The session table exists, asked once of a connection that found it.
bool sessionTableExists(Connection& conn) { return server::sessionsKnownReady(conn) || conn.tableExists(kTable); }

// A session row as the table, or the server's functions, give it.
LoginSession sessionOf(const Row& r)
{
    LoginSession s;
    s.operatorCode = r.string("czybm").trimmed();
    s.roleCode = r.string("RoleCode").trimmed();
    s.operatorLabel = r.string("Xtczy").trimmed();
    s.hostName = r.string("HostName").trimmed();
    return s;
}

}   // namespace

QString openLoginSession(Connection& conn, const QString& operatorCode, const QString& hostName,
                         const QString& previousToken, std::optional<LoginSession>* written)
{
    const QString token = randomSecret(kTokenBytes);
    const QString previous = previousToken.trimmed().isEmpty() ? QString() : secretDigest(previousToken.trimmed());
    if (written)
        written->reset();
    if (serverHoldsSessions(conn)) {
        // The server's function reads his operator and role rows itself, and refuses where
        // either is missing; it answers with the row it wrote (an older build's with a row of
        // nothing).
        server::withSessionFunctions(conn, [&] {
            Transaction tx(conn);
            const RecordSet rows =
                conn.query(QStringLiteral("SELECT * FROM xt_open_login_session(?, ?, ?, ?)"),
                           {secretDigest(token), operatorCode.trimmed(), hostName.trimmed(), previous});
            tx.commit();
            if (written && !rows.isEmpty() && rows.first().hasColumn(u"czybm"))
                *written = sessionOf(rows.first());
        });
        return token;
    }
    server::ensureLoginSessionTable(conn);
    Transaction tx(conn);
    const RecordSet op = conn.query(QStringLiteral("SELECT c.czybm, c.czymc, c.RoleCode, r.RoleName FROM Gy_Czygl c "
                                                   "JOIN Sys_Role r ON r.RoleCode = c.RoleCode WHERE c.czybm = ?"),
                                    {operatorCode.trimmed()}, 1);
    if (op.isEmpty())
        throw DbError(DbError::Other, QStringLiteral("操作员\"%1\"不存在或其角色不存在!").arg(operatorCode.trimmed()));
    const Row r = op.first();
    if (!previous.isEmpty())
        conn.exec(QStringLiteral("DELETE FROM Xt_LoginSession WHERE TokenHash = ?"), {previous});
    LoginSession row;
    row.operatorCode = r.string("czybm").trimmed();
    row.roleCode = r.string("RoleCode").trimmed();
    row.operatorLabel = r.string("RoleName").trimmed() + QLatin1Char('.') + r.string("czymc").trimmed();
    row.hostName = hostName.trimmed();
    conn.exec(QStringLiteral("INSERT INTO Xt_LoginSession (TokenHash, czybm, RoleCode, Xtczy, HostName, LoginTime) "
                             "VALUES (?, ?, ?, ?, ?, ")
                  + conn.sqlNow() + QStringLiteral(")"),
              {secretDigest(token), row.operatorCode, row.roleCode, row.operatorLabel, row.hostName});
    tx.commit();
    if (written)
        *written = row;
    return token;
}

std::optional<LoginSession> findLoginSession(Connection& conn, const QString& token)
{
    if (token.trimmed().isEmpty() || !sessionTableExists(conn))
        return std::nullopt;
    // The operator must still exist: a deleted operator's session is over. A
    // server answers only with a session the caller's own login opened.
    static const QString plain = QStringLiteral("SELECT s.czybm, s.RoleCode, s.Xtczy, s.HostName "
                                                "FROM Xt_LoginSession s JOIN Gy_Czygl c ON c.czybm = s.czybm "
                                                "WHERE s.TokenHash = ?");
    static const QString server = QStringLiteral("SELECT czybm, RoleCode, Xtczy, HostName FROM xt_login_session(?)");
    const QVariantList key {secretDigest(token.trimmed())};
    RecordSet rows;
    if (!serverHoldsSessions(conn)) {
        rows = conn.query(plain, key, 1);
    } else {
        // An account set whose functions were never made (restored from a
        // file of the other engine, no login since) gets them first.
        std::unique_ptr<Savepoint> sp;
        if (conn.inTransaction())
            sp = std::make_unique<Savepoint>(conn);
        try {
            rows = conn.query(server, key, 1);
        } catch (const DbError&) {
            if (sp)
                sp->rollback();
            if (server::serverSessionsInstalled(conn))
                throw;
            server::installServerSessions(conn);
            rows = conn.query(server, key, 1);
        }
        if (sp)
            sp->release();
    }
    if (rows.isEmpty())
        return std::nullopt;
    return sessionOf(rows.first());
}

LoginSession requireLoginSession(Connection& conn, const QString& token, const QString& hostName)
{
    if (token.trimmed().isEmpty())
        throw DbError(DbError::Other, QStringLiteral("登录信息中没有登录凭证,请从系统登录窗口重新登录!"));
    const std::optional<LoginSession> s = findLoginSession(conn, token);
    if (!s)
        throw DbError(DbError::Other, QStringLiteral("登录凭证无效(帐套中没有这次登录),请从系统登录窗口重新登录!"));
    if (s->hostName.compare(hostName.trimmed(), Qt::CaseInsensitive) != 0)
        throw DbError(DbError::Other, QStringLiteral("登录凭证属于另一台工作站,请在本工作站重新登录!"));
    return *s;
}

void closeLoginSession(Connection& conn, const QString& token)
{
    if (token.trimmed().isEmpty() || !sessionTableExists(conn))
        return;
    if (serverHoldsSessions(conn) && !server::sessionsKnownReady(conn))
        server::installServerSessions(conn);
    Transaction tx(conn);
    if (serverHoldsSessions(conn))
        conn.scalar(QStringLiteral("SELECT xt_close_login_session(?)"), {secretDigest(token.trimmed())});
    else
        conn.exec(QStringLiteral("DELETE FROM Xt_LoginSession WHERE TokenHash = ?"), {secretDigest(token.trimmed())});
    tx.commit();
}

namespace {

// The stored hash of an operator's password as the account set gives it (the server's function
// on a server), without asking first whether the functions are there.
std::optional<QString> storedPasswordHash(Connection& conn, const QString& operatorCode)
{
    static const QString plain = QStringLiteral("SELECT czmm FROM Gy_Czygl WHERE czybm = ?");
    static const QString server = QStringLiteral("SELECT czmm FROM xt_operator_password(?)");
    const RecordSet rows = conn.query(serverHoldsSessions(conn) ? server : plain, {operatorCode.trimmed()}, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().string(QStringLiteral("czmm"));
}

}   // namespace

std::optional<QString> operatorPasswordHash(Connection& conn, const QString& operatorCode)
{
    if (serverHoldsSessions(conn))
        server::ensureLoginSessionTable(conn);
    return storedPasswordHash(conn, operatorCode);
}

std::optional<QString> loginPasswordHash(Connection& conn, const QString& operatorCode)
{
    if (!serverHoldsSessions(conn) || server::sessionsKnownReady(conn))
        return operatorPasswordHash(conn, operatorCode);
    // Where the call is missing it fails (inside a transaction of the caller's rolled back
    // alone), and it is made once more after the functions were brought up where the login may.
    std::unique_ptr<Savepoint> sp;
    if (conn.inTransaction())
        sp = std::make_unique<Savepoint>(conn);
    try {
        std::optional<QString> hash = storedPasswordHash(conn, operatorCode);
        if (sp)
            sp->release();
        return hash;
    } catch (const DbError&) {
        if (sp)
            sp->rollback();
        return operatorPasswordHash(conn, operatorCode);
    }
}

void writeOperatorPassword(Connection& conn, const QString& operatorCode, const QString& passwordHash,
                           const QDate& changedOn)
{
    if (serverHoldsSessions(conn))
        server::ensureLoginSessionTable(conn);
    Transaction tx(conn);
    const QVariant day =
        changedOn.isValid() ? QVariant(changedOn.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime));
    if (serverHoldsSessions(conn))
        conn.scalar(QStringLiteral("SELECT xt_set_operator_password(?, ?, ?)"),
                    {operatorCode.trimmed(), passwordHash, day});
    else if (changedOn.isValid())
        conn.exec(QStringLiteral("UPDATE Gy_Czygl SET czmm = ?, xgrq = ? WHERE czybm = ?"),
                  {passwordHash, changedOn, operatorCode.trimmed()});
    else
        conn.exec(QStringLiteral("UPDATE Gy_Czygl SET czmm = ? WHERE czybm = ?"),
                  {passwordHash, operatorCode.trimmed()});
    tx.commit();
}

void endSessions(Connection& conn, SessionsOf owner, const QString& code)
{
    if (!conn.tableExists(kTable))
        return;
    conn.exec(owner == SessionsOf::Operator ? QStringLiteral("DELETE FROM Xt_LoginSession WHERE czybm = ?")
                                            : QStringLiteral("DELETE FROM Xt_LoginSession WHERE RoleCode = ?"),
              {code.trimmed()});
}

}   // namespace qorv::account
