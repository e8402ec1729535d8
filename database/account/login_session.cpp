#include "database/account/login_session.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/security/random_secret.h"

namespace qorv::account {

namespace {

const QString kTable = QStringLiteral("Xt_LoginSession");

// 256 random bits: a token nobody guesses, stored only as its digest.
constexpr int kTokenBytes = 32;

}   // namespace

Table loginSessionTable()
{
    // clang-format off
    return Table(kTable)
        .varchar("TokenHash", 64).notNull()
        .varchar("czybm", 20).notNull()
        .varchar("RoleCode", 20)
        .nvarchar("Xtczy", 100)
        .nvarchar("HostName", 100)
        .datetime("LoginTime").defaultNow()
        .primaryKey({"TokenHash"})
        .index({"czybm"});
    // clang-format on
}

void ensureLoginSessionTable(Connection& conn)
{
    if (conn.tableExists(kTable))
        return;
    try {
        createTable(conn, loginSessionTable());
    } catch (const DbError&) {
        // Another workstation may have created it at the same moment.
        if (!conn.tableExists(kTable))
            throw;
    }
}

QString openLoginSession(Connection& conn, const QString& operatorCode, const QString& hostName,
                         const QString& previousToken)
{
    ensureLoginSessionTable(conn);
    const QString token = randomSecret(kTokenBytes);
    Transaction tx(conn);
    const RecordSet op = conn.query(QStringLiteral("SELECT c.czybm, c.czymc, c.RoleCode, r.RoleName FROM Gy_Czygl c "
                                                   "JOIN Sys_Role r ON r.RoleCode = c.RoleCode WHERE c.czybm = ?"),
                                    {operatorCode.trimmed()}, 1);
    if (op.isEmpty())
        throw DbError(DbError::Other, QStringLiteral("操作员\"%1\"不存在或其角色不存在!").arg(operatorCode.trimmed()));
    const Row r = op.first();
    if (!previousToken.trimmed().isEmpty())
        conn.exec(QStringLiteral("DELETE FROM Xt_LoginSession WHERE TokenHash = ?"),
                  {secretDigest(previousToken.trimmed())});
    conn.exec(QStringLiteral("INSERT INTO Xt_LoginSession (TokenHash, czybm, RoleCode, Xtczy, HostName, LoginTime) "
                             "VALUES (?, ?, ?, ?, ?, ")
                  + conn.sqlNow() + QStringLiteral(")"),
              {secretDigest(token), r.string("czybm").trimmed(), r.string("RoleCode").trimmed(),
               r.string("RoleName").trimmed() + QLatin1Char('.') + r.string("czymc").trimmed(), hostName.trimmed()});
    tx.commit();
    return token;
}

std::optional<LoginSession> findLoginSession(Connection& conn, const QString& token)
{
    if (token.trimmed().isEmpty() || !conn.tableExists(kTable))
        return std::nullopt;
    // The operator must still exist: a deleted operator's session is over.
    const RecordSet rows = conn.query(QStringLiteral("SELECT s.czybm, s.RoleCode, s.Xtczy, s.HostName "
                                                     "FROM Xt_LoginSession s JOIN Gy_Czygl c ON c.czybm = s.czybm "
                                                     "WHERE s.TokenHash = ?"),
                                      {secretDigest(token.trimmed())}, 1);
    if (rows.isEmpty())
        return std::nullopt;
    const Row r = rows.first();
    LoginSession s;
    s.operatorCode = r.string("czybm").trimmed();
    s.roleCode = r.string("RoleCode").trimmed();
    s.operatorLabel = r.string("Xtczy").trimmed();
    s.hostName = r.string("HostName").trimmed();
    return s;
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
    if (token.trimmed().isEmpty() || !conn.tableExists(kTable))
        return;
    Transaction tx(conn);
    conn.exec(QStringLiteral("DELETE FROM Xt_LoginSession WHERE TokenHash = ?"), {secretDigest(token.trimmed())});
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
