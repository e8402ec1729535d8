#include "common/documents/rights/rights_store.h"
#include "database/server/session_functions.h"

#include "database/account/login_session.h"
#include "database/account/operator_roles.h"
#include "platform/admin/scram.h"
#include "platform/compat/password_code.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/engine_sql.h"
#include "platform/db/held_login.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"
#include "platform/security/password_hash.h"

#include <QJsonArray>
#include <QHash>
#include <QJsonDocument>
#include <QSet>

#include <functional>
#include <stdexcept>
#include <utility>

namespace qorv::rights {

namespace {

QString sectionsIn(const QStringList& sections)
{
    QStringList quoted;
    for (const QString& s : sections)
        quoted << QLatin1Char('\'') + s + QLatin1Char('\'');
    return QStringLiteral("SUBSTR(gnbm, 1, 2) IN (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString treeWhere(TreeFilter filter)
{
    switch (filter) {
    case TreeFilter::InUse: return QStringLiteral("IsUse = 1");
    case TreeFilter::GatevaleRoles:
        return sectionsIn({"11", "12", "15", "18", "21", "22", "25", "33", "46", "48", "98"})
            + QStringLiteral(" AND IsUse = 1 AND (MenuList = 1 OR isRoleShow = 1)");
    case TreeFilter::GatevaleGroups:
        return QStringLiteral("(") + sectionsIn({"11", "12", "13", "14", "15", "24", "33", "01", "02", "03", "04",
                                                 "05", "06", "07", "21", "22", "25", "40", "46", "48", "50"})
            + QStringLiteral(" OR (SUBSTR(gnbm, 1, 2) = '98' AND IsUse = 1)) AND (MenuList = 1 OR isRoleShow = 1)");
    }
    return QStringLiteral("1 = 1");
}

QVector<FunctionNode> tree(Connection& conn, const QString& where, const QString& heldSql, const QString& owner)
{
    QSet<QString> held;
    for (const Row& r : conn.query(heldSql, {owner}))
        held.insert(r.string("FunctionCode").trimmed().toLower());
    QVector<FunctionNode> nodes;
    for (const Row& r : conn.query(QStringLiteral("SELECT gnbm, sjgnbm, gnmc, gnsy, mjbz FROM Xt_xtgnb WHERE ") + where
                                   + QStringLiteral(" ORDER BY gnbm"))) {
        FunctionNode n;
        n.gnbm = r.string("gnbm").trimmed();
        n.sjgnbm = r.string("sjgnbm").trimmed();
        n.gnmc = r.string("gnmc").trimmed();
        n.gnsy = r.string("gnsy").trimmed();
        n.leaf = r.toBool("mjbz");
        n.held = !n.gnsy.isEmpty() && held.contains(n.gnsy.toLower());
        nodes.append(n);
    }
    // A folder or section carries no key, so no right is stored for it: it shows held when a
    // node below it is held, as ticking that node ticked it before the save.
    QHash<QString, int> at;
    for (int i = 0; i < nodes.size(); ++i)
        at.insert(nodes[i].gnbm, i);
    for (const FunctionNode& n : std::as_const(nodes)) {
        if (!n.held || n.gnsy.isEmpty())
            continue;
        QSet<QString> passed {n.gnbm};
        for (auto p = at.find(n.sjgnbm); p != at.end() && !passed.contains(nodes[*p].gnbm);
             p = at.find(nodes[*p].sjgnbm)) {
            passed.insert(nodes[*p].gnbm);
            if (nodes[*p].gnsy.isEmpty())
                nodes[*p].held = true;
        }
    }
    return nodes;
}

// The keys once each, blanks left out, in the order given.
QStringList distinctKeys(const QStringList& keys)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& k : keys) {
        const QString key = k.trimmed();
        if (key.isEmpty() || seen.contains(key.toLower()))
            continue;
        seen.insert(key.toLower());
        out << key;
    }
    return out;
}

bool exists(Connection& conn, const QString& sql, const QVariantList& params)
{
    return !conn.query(sql, params, 1).isEmpty();
}

// A table whose rows are kept under a code and a name, each unique.
struct CodedTable
{
    const char* table;
    const char* code;
    const char* name;
};
constexpr CodedTable kGroups {"Sys_Group", "GroupCode", "GroupName"};
constexpr CodedTable kRoles {"Sys_Role", "RoleCode", "RoleName"};
constexpr CodedTable kOperators {"Gy_Czygl", "czybm", "czymc"};

// The save of a row of `t`: refuses an add whose code another row has, then a name another row
// has (the row's own name aside when it is changed), else runs `write` and commits. The table is
// locked against other writers before the tests, so that workstations saving one code or name
// at once are tested one after the other; a conflict with another workstation runs it again.
Saved savedWithoutDuplicate(Connection& conn, const CodedTable& t, bool adding, const QString& code,
                            const QString& name, const std::function<void()>& write)
{
    const QString table = QString::fromLatin1(t.table), codeColumn = QString::fromLatin1(t.code),
                  nameColumn = QString::fromLatin1(t.name);
    const QString select = QStringLiteral("SELECT 1 FROM %1 WHERE ").arg(table);
    return withRetry(conn, [&] {
        Transaction tx(conn);
        lockTableAgainstWriters(conn, table);
        if (adding && exists(conn, select + codeColumn + QStringLiteral(" = ?"), {code}))
            return Saved::DuplicateCode;
        if (adding
                ? exists(conn, select + nameColumn + QStringLiteral(" = ?"), {name})
                : exists(conn, select + nameColumn + QStringLiteral(" = ? AND ") + codeColumn + QStringLiteral(" <> ?"),
                         {name, code}))
            return Saved::DuplicateName;
        write();
        tx.commit();
        return Saved::Ok;
    });
}

// On a server the rights' tables are written only by the server's functions, which check that
// the caller may use the rights window (login_session.h); the keys travel as a JSON array.
// An account set whose functions are missing or older gets them first where the login may make
// them (the owner's); an operator's login works with those it has.
bool byServer(Connection& conn)
{
    if (!rightsWrittenByServer(conn))
        return false;
    server::ensureLoginSessionTable(conn);
    return true;
}

QString jsonList(const QStringList& items)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
}

// A save through one of the server's functions answering 0, 1 or 2 (saved, code taken, name
// taken), in a transaction of its own; a conflict with another workstation runs it again.
Saved savedByServer(Connection& conn, const QString& call, const QVariantList& params)
{
    return withRetry(conn, [&] {
        Transaction tx(conn);
        const Saved s = savedAs(conn.scalar(call, params).toInt());
        tx.commit();
        return s;
    });
}

// Locks the row of the role or group whose rights are about to be replaced;
// one deleted meanwhile (the editor was open on it) refuses the save, so that
// no right names a holder that is gone.
void lockHolder(Connection& conn, const QString& sql, const QString& code, const QString& what)
{
    if (conn.lockForUpdate(sql, {code}).isEmpty())
        throw DbError(DbError::Other, QStringLiteral("%1\"%2\"已不存在").arg(what, code));
}

}   // namespace

bool rightsWrittenThroughServer(Connection& conn) { return byServer(conn); }

Saved savedAs(int answer)
{
    switch (answer) {
    case 0: return Saved::Ok;
    case 1: return Saved::DuplicateCode;
    default: return Saved::DuplicateName;
    }
}

QVariant pendingLoginVerifier(Connection& conn, const QString& password)
{
    return account::operatorLoginsKept(conn) ? QVariant(QMetaType(QMetaType::QString))
                                             : QVariant(scramSha256Verifier(ownLoginPassword(password)));
}

namespace {

// Whether the account set's functions give the operator an operator's own login adds his login
// at once (this build's); an older build's, and any other login that may not make logins (the
// suite's login of an older installation file), leave his password for the administrator's.
bool addedLoginGivenAtOnce(Connection& conn)
{
    return conn
        .scalar(QStringLiteral("SELECT to_regprocedure('xt_keep_operator_login(text, text, text)') IS NOT NULL "
                               "AND xt_login_operator() IS NOT NULL"))
        .toBool();
}

}   // namespace

QVariant verifierLeftPending(Connection& conn, const QVariant& verifier)
{
    return verifier.isNull() || addedLoginGivenAtOnce(conn) ? QVariant(QMetaType(QMetaType::QString)) : verifier;
}

void followServerSave(Connection& conn, const QString& code, const std::optional<QString>& password,
                      const QVariant& addedVerifier)
{
    if (account::operatorLoginsKept(conn))
        account::makeOperatorRole(conn, code, password);
    else if (!addedVerifier.isNull() && addedLoginGivenAtOnce(conn))
        conn.scalar(QStringLiteral("SELECT xt_keep_operator_login(?, ?, ?)"),
                    {code.trimmed(), account::operatorRoleOf(conn, code), addedVerifier});
    else if (password)
        account::followOperatorPassword(conn, code, *password);
}

QVector<FunctionNode> roleFunctionTree(Connection& conn, const QString& roleCode, TreeFilter filter)
{
    return tree(conn, treeWhere(filter), QStringLiteral("SELECT FunctionCode FROM Sys_RoleFunction WHERE RoleCode = ?"),
                roleCode.trimmed());
}

QVector<FunctionNode> groupFunctionTree(Connection& conn, const QString& groupCode)
{
    return tree(conn, treeWhere(TreeFilter::GatevaleGroups),
                QStringLiteral("SELECT FunctionCode FROM Sys_GroupFunction WHERE GroupCode = ?"), groupCode.trimmed());
}

void saveRoleRights(Connection& conn, const QString& roleCode, const QStringList& functionCodes,
                    const std::optional<QStringList>& subRoles)
{
    const QString role = roleCode.trimmed();
    Transaction tx(conn);
    if (byServer(conn)) {
        QStringList subs;
        if (subRoles) {
            subs = *subRoles;
            subs.prepend(role);
        }
        conn.scalar(QStringLiteral("SELECT xt_save_role_functions(?, ?, ?)"),
                    {role, jsonList(distinctKeys(functionCodes)),
                     subRoles ? QVariant(jsonList(distinctKeys(subs))) : QVariant(QMetaType(QMetaType::QString))});
        tx.commit();
        return;
    }
    lockHolder(conn, QStringLiteral("SELECT RoleCode FROM Sys_Role WHERE RoleCode = ?"), role, QStringLiteral("角色"));
    conn.exec(QStringLiteral("DELETE FROM Sys_RoleFunction WHERE RoleCode = ?"), {role});
    for (const QString& key : distinctKeys(functionCodes))
        conn.exec(QStringLiteral("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) VALUES (?, ?)"), {role, key});
    if (subRoles) {
        conn.exec(QStringLiteral("DELETE FROM Sys_RoleRole WHERE RoleCode = ?"), {role});
        QStringList subs = *subRoles;
        subs.prepend(role);
        for (const QString& sub : distinctKeys(subs))
            conn.exec(QStringLiteral("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES (?, ?)"), {role, sub});
    }
    tx.commit();
}

void saveGroupRights(Connection& conn, const QString& groupCode, const QStringList& functionCodes)
{
    const QString group = groupCode.trimmed();
    Transaction tx(conn);
    if (byServer(conn)) {
        conn.scalar(QStringLiteral("SELECT xt_save_group_functions(?, ?)"),
                    {group, jsonList(distinctKeys(functionCodes))});
        tx.commit();
        return;
    }
    lockHolder(conn, QStringLiteral("SELECT GroupCode FROM Sys_Group WHERE GroupCode = ?"), group,
               QStringLiteral("权限组"));
    conn.exec(QStringLiteral("DELETE FROM Sys_GroupFunction WHERE GroupCode = ?"), {group});
    for (const QString& key : distinctKeys(functionCodes))
        conn.exec(QStringLiteral("INSERT INTO Sys_GroupFunction (GroupCode, FunctionCode) VALUES (?, ?)"),
                  {group, key});
    tx.commit();
}

RecordSet roleRows(Connection& conn)
{
    return conn.query(QStringLiteral("SELECT RoleCode, RoleName, Sys FROM Sys_Role ORDER BY RoleCode"));
}

QStringList subRolesOf(Connection& conn, const QString& roleCode)
{
    QStringList subs;
    for (const Row& r : conn.query(QStringLiteral("SELECT RoleCodeSub FROM Sys_RoleRole WHERE RoleCode = ? "
                                                  "ORDER BY RoleCodeSub"),
                                   {roleCode.trimmed()})) {
        const QString sub = r.string("RoleCodeSub").trimmed();
        if (sub.compare(roleCode.trimmed(), Qt::CaseInsensitive) != 0)
            subs << sub;
    }
    return subs;
}

RecordSet rightsRows(Connection& conn, RightsRows which, const QString& code)
{
    struct Read
    {
        RightsRows which;
        const char* sql;   // a "?" binds `code`: one record
    };
    static const Read reads[] = {
        {RightsRows::Groups, "SELECT GroupCode, GroupName, Remark FROM Sys_Group ORDER BY GroupCode"},
        {RightsRows::GroupNames, "SELECT GroupCode, GroupName FROM Sys_Group ORDER BY GroupCode"},
        {RightsRows::Group, "SELECT GroupCode, GroupName, Remark FROM Sys_Group WHERE GroupCode = ?"},
        {RightsRows::Roles, "SELECT RoleCode, RoleName, Remark, Sys FROM Sys_Role ORDER BY RoleCode"},
        {RightsRows::RoleNames, "SELECT RoleCode, RoleName FROM Sys_Role ORDER BY RoleCode"},
        {RightsRows::Role, "SELECT RoleCode, RoleName, Remark, Sys FROM Sys_Role WHERE RoleCode = ?"},
        {RightsRows::Departments, "SELECT deptname FROM Gy_Department"},
        {RightsRows::Operators,
         "SELECT c.czybm, c.czymc, r.RoleName, c.Remark FROM Gy_Czygl c "
         "JOIN Sys_Role r ON r.RoleCode = c.RoleCode ORDER BY c.czybm"},
        {RightsRows::Operator, "SELECT czybm, czymc, RoleCode, Remark FROM Gy_Czygl WHERE czybm = ?"},
    };
    for (const Read& r : reads)
        if (r.which == which) {
            const QString sql = QString::fromLatin1(r.sql);
            return sql.contains(QLatin1Char('?')) ? conn.query(sql, {code}, 1) : conn.query(sql);
        }
    return {};
}

bool operatorNameTaken(Connection& conn, const QString& name, const QString& code)
{
    return !conn.query(QStringLiteral("SELECT 1 FROM Gy_Czygl WHERE czymc = ? AND czybm <> ?"), {name, code}, 1)
                .isEmpty();
}

Saved addGroup(Connection& conn, const QString& code, const QString& name, const QString& remark)
{
    if (byServer(conn))
        return savedByServer(conn, QStringLiteral("SELECT xt_save_group(true, ?, ?, ?)"),
                             {code.trimmed(), name.trimmed(), remark.trimmed()});
    return savedWithoutDuplicate(conn, kGroups, true, code.trimmed(), name.trimmed(), [&] {
        conn.exec(QStringLiteral("INSERT INTO Sys_Group (GroupCode, GroupName, Remark) VALUES (?, ?, ?)"),
                  {code.trimmed(), name.trimmed(), remark.trimmed()});
    });
}

Saved modifyGroup(Connection& conn, const QString& code, const QString& name, const QString& remark)
{
    if (byServer(conn))
        return savedByServer(conn, QStringLiteral("SELECT xt_save_group(false, ?, ?, ?)"),
                             {code.trimmed(), name.trimmed(), remark.trimmed()});
    return savedWithoutDuplicate(conn, kGroups, false, code.trimmed(), name.trimmed(), [&] {
        conn.exec(QStringLiteral("UPDATE Sys_Group SET GroupName = ?, Remark = ? WHERE GroupCode = ?"),
                  {name.trimmed(), remark.trimmed(), code.trimmed()});
    });
}

void deleteGroup(Connection& conn, const QString& code)
{
    Transaction tx(conn);
    if (byServer(conn)) {
        conn.scalar(QStringLiteral("SELECT xt_delete_group(?)"), {code.trimmed()});
        tx.commit();
        return;
    }
    // The group's own rights go with it; a role that still has it as a
    // member refuses the delete.
    conn.exec(QStringLiteral("DELETE FROM Sys_GroupFunction WHERE GroupCode = ?"), {code.trimmed()});
    conn.exec(QStringLiteral("DELETE FROM Sys_Group WHERE GroupCode = ?"), {code.trimmed()});
    tx.commit();
}

Saved saveRole(Connection& conn, bool add, const QString& code, const QString& name, const QString& remark,
               const QString& department, const QStringList& groupCodes)
{
    const QString role = code.trimmed();
    if (byServer(conn))
        return savedByServer(
            conn,
            QStringLiteral("SELECT xt_save_role(%1, ?, ?, ?, ?, ?)")
                .arg(add ? QStringLiteral("true") : QStringLiteral("false")),
            {role, name.trimmed(), remark.trimmed(), department.trimmed(), jsonList(distinctKeys(groupCodes))});
    return savedWithoutDuplicate(conn, kRoles, add, role, name.trimmed(), [&] {
        if (add) {
            conn.exec(QStringLiteral("INSERT INTO Sys_Role (RoleCode, RoleName, Remark, Sys) VALUES (?, ?, ?, ?)"),
                      {role, name.trimmed(), remark.trimmed(), department.trimmed()});
            conn.exec(QStringLiteral("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES (?, ?)"), {role, role});
        } else {
            conn.exec(QStringLiteral("UPDATE Sys_Role SET RoleName = ?, Remark = ?, Sys = ? WHERE RoleCode = ?"),
                      {name.trimmed(), remark.trimmed(), department.trimmed(), role});
        }
        const QStringList groups = distinctKeys(groupCodes);
        conn.exec(QStringLiteral("DELETE FROM Sys_RoleGroup WHERE RoleCode = ?"), {role});
        for (const QString& g : groups)
            conn.exec(QStringLiteral("INSERT INTO Sys_RoleGroup (RoleCode, GroupCode) VALUES (?, ?)"), {role, g});
        // The role's rights are the distinct rights of its groups, read inside
        // this transaction.
        conn.exec(QStringLiteral("DELETE FROM Sys_RoleFunction WHERE RoleCode = ?"), {role});
        QStringList keys;
        for (const QString& g : groups)
            for (const Row& r :
                 conn.query(QStringLiteral("SELECT FunctionCode FROM Sys_GroupFunction WHERE GroupCode = ? "
                                           "ORDER BY FunctionCode"),
                            {g}))
                keys << r.string("FunctionCode");
        for (const QString& key : distinctKeys(keys))
            conn.exec(QStringLiteral("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) VALUES (?, ?)"),
                      {role, key});
    });
}

void deleteRole(Connection& conn, const QString& code)
{
    const QString role = code.trimmed();
    Transaction tx(conn);
    if (byServer(conn)) {
        conn.scalar(QStringLiteral("SELECT xt_delete_role(?)"), {role});
        tx.commit();
        return;
    }
    // Its own sub-role rows and member rows go with it; its rights stay (a
    // role made again under the code has them rebuilt at its first save). An
    // operator that has the role, or a role that has it below itself, refuses
    // the delete (the references of the template).
    conn.exec(QStringLiteral("DELETE FROM Sys_RoleRole WHERE RoleCode = ?"), {role});
    conn.exec(QStringLiteral("DELETE FROM Sys_RoleGroup WHERE RoleCode = ?"), {role});
    conn.exec(QStringLiteral("DELETE FROM Sys_Role WHERE RoleCode = ?"), {role});
    // A login keeps the role it was opened with; with the role gone its
    // session is over, so that a role made later under this code is not
    // taken up by a login that never had it.
    account::endSessions(conn, account::SessionsOf::Role, role);
    tx.commit();
}

QStringList memberGroups(Connection& conn, const QString& roleCode)
{
    QStringList codes;
    for (const Row& r : conn.query(QStringLiteral("SELECT g.GroupCode FROM Sys_RoleGroup rg JOIN Sys_Group g "
                                                  "ON g.GroupCode = rg.GroupCode WHERE rg.RoleCode = ? "
                                                  "ORDER BY g.GroupCode"),
                                   {roleCode.trimmed()}))
        codes << r.string("GroupCode").trimmed();
    return codes;
}

void keepOperatorLogin(Connection& conn, const QString& code, const std::optional<QString>& password)
{
    if (account::operatorLoginsKept(conn))
        account::makeOperatorRole(conn, code, password);
}

Saved addOperator(Connection& conn, const QString& code, const QString& name, const QString& password,
                  const QString& roleCode, const QString& remark)
{
    const QString hash = hashPassword(password);   // before the transaction: it takes a moment
    if (byServer(conn)) {
        // A login that may not make his login has the server's function make it after the
        // save, in its transaction; on an older build's functions it leaves his password for
        // the administrator's login (givePendingLogins()), as the verifier his login is to have.
        const QVariant verifier = pendingLoginVerifier(conn, password);
        return withRetry(conn, [&] {
            Transaction tx(conn);
            const Saved s = savedAs(conn.scalar(QStringLiteral("SELECT xt_save_operator(true, ?, ?, ?, ?, ?, ?)"),
                                                {code.trimmed(), name.trimmed(), hash, roleCode.trimmed(),
                                                 remark.trimmed(), verifierLeftPending(conn, verifier)})
                                        .toInt());
            if (s == Saved::Ok)
                followServerSave(conn, code, password, verifier);
            tx.commit();
            return s;
        });
    }
    return savedWithoutDuplicate(conn, kOperators, true, code.trimmed(), name.trimmed(), [&] {
        conn.exec(QStringLiteral("INSERT INTO Gy_Czygl (czybm, czmm, RoleCode, czymc, Remark) VALUES (?, ?, ?, ?, ?)"),
                  {code.trimmed(), hash, roleCode.trimmed(), name.trimmed(), remark.trimmed()});
        keepOperatorLogin(conn, code, password);
    });
}

Saved modifyOperator(Connection& conn, const QString& code, const QString& name,
                     const std::optional<QString>& newPassword, const QString& roleCode, const QString& remark)
{
    const std::optional<QString> hash = newPassword ? std::optional<QString>(hashPassword(*newPassword)) : std::nullopt;
    if (byServer(conn))
        return withRetry(conn, [&] {
            Transaction tx(conn);
            const Saved s =
                savedAs(conn.scalar(QStringLiteral("SELECT xt_save_operator(false, ?, ?, ?, ?, ?, ?)"),
                                    {code.trimmed(), name.trimmed(),
                                     hash ? QVariant(*hash) : QVariant(QMetaType(QMetaType::QString)),
                                     roleCode.trimmed(), remark.trimmed(), QVariant(QMetaType(QMetaType::QString))})
                            .toInt());
            if (s == Saved::Ok)
                followServerSave(conn, code, newPassword);
            tx.commit();
            return s;
        });
    return savedWithoutDuplicate(conn, kOperators, false, code.trimmed(), name.trimmed(), [&] {
        if (hash)
            conn.exec(
                QStringLiteral("UPDATE Gy_Czygl SET czymc = ?, czmm = ?, RoleCode = ?, Remark = ? WHERE czybm = ?"),
                {name.trimmed(), *hash, roleCode.trimmed(), remark.trimmed(), code.trimmed()});
        else
            conn.exec(QStringLiteral("UPDATE Gy_Czygl SET czymc = ?, RoleCode = ?, Remark = ? WHERE czybm = ?"),
                      {name.trimmed(), roleCode.trimmed(), remark.trimmed(), code.trimmed()});
        // The login's grants follow the operator's role, his password the one just set.
        keepOperatorLogin(conn, code, newPassword);
    });
}

void deleteOperator(Connection& conn, const QString& code)
{
    Transaction tx(conn);
    if (byServer(conn)) {
        if (conn.scalar(QStringLiteral("SELECT xt_delete_operator(?)"), {code.trimmed()}).toInt() != 0)
            throw std::runtime_error("系统默认管理员不能删除!");
        if (account::operatorLoginsKept(conn))
            account::dropOperatorRole(conn, code);
        tx.commit();
        return;
    }
    const RecordSet rows =
        conn.query(QStringLiteral("SELECT ManagerFlag FROM Gy_Czygl WHERE czybm = ?"), {code.trimmed()}, 1);
    if (!rows.isEmpty() && (rows.first().isNull("ManagerFlag") || rows.first().toBool("ManagerFlag")))
        throw std::runtime_error("系统默认管理员不能删除!");
    // Its memberships in the older scheme's groups go with it, and so do its
    // login sessions: one left behind would be taken up by the next operator
    // given this code, with the role it was opened with.
    conn.exec(QStringLiteral("DELETE FROM System_UserGroupInfo WHERE UserId = ?"), {code.trimmed()});
    account::endSessions(conn, account::SessionsOf::Operator, code);
    conn.exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm = ?"), {code.trimmed()});
    if (account::operatorLoginsKept(conn))
        account::dropOperatorRole(conn, code);
    tx.commit();
}

bool passwordMatches(const QString& stored, const QString& typed)
{
    const QString s = stored.trimmed();
    if (isPasswordHash(s))
        return verifyPassword(s, typed);
    const std::optional<QString> digest = PasswordCode(typed);
    return digest && *digest == s;
}

std::optional<QString> storedPassword(Connection& conn, const QString& operatorCode)
{
    if (!byServer(conn)) {
        const RecordSet rows =
            conn.query(QStringLiteral("SELECT czmm FROM Gy_Czygl WHERE czybm = ?"), {operatorCode.trimmed()}, 1);
        return rows.isEmpty() ? std::nullopt : std::optional<QString>(rows.first().string("czmm"));
    }
    // The server answers the owner's logins for anyone and an operator's login for himself.
    const QString caller = conn.scalar(QStringLiteral("SELECT xt_login_operator()")).toString().trimmed();
    if (!caller.isEmpty() && caller.compare(operatorCode.trimmed(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return account::operatorPasswordHash(conn, operatorCode);
}

std::optional<Connection> openWithOldPassword(Connection& conn, const QString& connectionText,
                                              const QString& operatorCode, const QString& typed)
{
    try {
        return account::openOwnLogin(conn, connectionText, operatorCode.trimmed(), typed);
    } catch (const DbError& e) {
        if (e.kind() != DbError::LoginRefused)
            throw;
        return std::nullopt;
    }
}

std::optional<bool> managerFlag(Connection& conn, const QString& operatorCode)
{
    const RecordSet rows =
        conn.query(QStringLiteral("SELECT ManagerFlag FROM Gy_Czygl WHERE czybm = ?"), {operatorCode.trimmed()}, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().toBool("ManagerFlag");
}

}   // namespace qorv::rights
