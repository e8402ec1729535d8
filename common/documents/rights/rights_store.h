#pragma once

// The writes and reads of the rights administration, each write one
// transaction on the account set's connection:
//
//   qorv::Connection& c = ...;
//   if (qorv::rights::addGroup(c, "001", "财务", "") == qorv::rights::Saved::DuplicateName) ...
//   qorv::rights::saveRole(c, true, "010", "会计", "", "财务部", {"001"});   // rights = the groups' rights
//   qorv::rights::saveRoleRights(c, "010", {"Gy_Department"}, QStringList{});  // rights ticked by hand
//   qorv::rights::addOperator(c, "005", "王五", "secret", "010", "");          // the password as a salted hash
//
// Deleting something that other rows still name throws DbError with kind
// ForeignKeyViolation; nothing is deleted then. A role's and a group's own
// rights rows go with them, so no right names a role or group that is gone;
// the login sessions of a deleted operator, and those opened with a deleted
// role, end with them.

#include "platform/db/record_set.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace qorv {
class Connection;
}

namespace qorv::rights {

enum class Saved { Ok, DuplicateCode, DuplicateName };

// One node of a function tree: a row of Xt_xtgnb (all trimmed) and whether
// the role or group holds its key.
struct FunctionNode
{
    QString gnbm;
    QString sjgnbm;
    QString gnmc;
    QString gnsy;
    bool leaf = false;
    bool held = false;
};

// Which functions a tree shows.
enum class TreeFilter {
    InUse,            // every function in use (Keepdesk's role rights)
    GatevaleRoles,    // the sections of Gatevale's role rights tree, menu entries or flagged for it
    GatevaleGroups,   // the sections of the group rights editor
};

// The function tree in code order, each node marked when `roleCode` holds it.
QVector<FunctionNode> roleFunctionTree(Connection& conn, const QString& roleCode, TreeFilter filter);
// The same for a permission group's rights.
QVector<FunctionNode> groupFunctionTree(Connection& conn, const QString& groupCode);

// Replaces a role's rights by `functionCodes` (blank and repeated keys are
// written once or not at all). With `subRoles` the role's sub-roles are
// replaced too and the role itself is always one of them; without, they stay.
// A role (a group) that no longer exists throws DbError and nothing is written.
void saveRoleRights(Connection& conn, const QString& roleCode, const QStringList& functionCodes,
                    const std::optional<QStringList>& subRoles);
// Replaces a group's rights.
void saveGroupRights(Connection& conn, const QString& groupCode, const QStringList& functionCodes);
// The sub-roles of a role (its own code excluded).
QStringList subRolesOf(Connection& conn, const QString& roleCode);
// Every role (RoleCode, RoleName, Sys) by code, for the role trees.
RecordSet roleRows(Connection& conn);

// What the rights windows list and show: every row of a kind in code order, or the one record
// of `code` (no row when there is none).
enum class RightsRows {
    Groups,        // GroupCode, GroupName, Remark: the group list
    GroupNames,    // GroupCode, GroupName: the role's member lists and the group tree
    Group,         // GroupCode, GroupName, Remark of the group `code`
    Roles,         // RoleCode, RoleName, Remark, Sys: the role list
    RoleNames,     // RoleCode, RoleName: the operator's role box
    Role,          // RoleCode, RoleName, Remark, Sys of the role `code`
    Departments,   // deptname: the departments a role is filed under, as stored
    Operators,     // czybm, czymc, RoleName, Remark: the operators with a role
    Operator,      // czybm, czymc, RoleCode, Remark of the operator `code`
};
RecordSet rightsRows(Connection& conn, RightsRows which, const QString& code = {});

// The saves of groups, roles and operators refuse a code or name another row has. Each locks
// its table against other writers before it looks, so that workstations saving one name at
// once are told the duplicate one after the other; a conflict with another workstation runs
// the save again.

// Permission groups.
Saved addGroup(Connection& conn, const QString& code, const QString& name, const QString& remark);
Saved modifyGroup(Connection& conn, const QString& code, const QString& name, const QString& remark);
void deleteGroup(Connection& conn, const QString& code);

// Roles: the role, its member groups, and its rights rebuilt as the distinct
// rights of those groups. A new role becomes its own sub-role.
Saved saveRole(Connection& conn, bool add, const QString& code, const QString& name, const QString& remark,
               const QString& department, const QStringList& groupCodes);
// Deletes a role with its member groups and the sub-role rows it heads; its rights rows stay.
void deleteRole(Connection& conn, const QString& code);
QStringList memberGroups(Connection& conn, const QString& roleCode);

// Operators. The password is stored only as a salted slow hash. Where the account set keeps its
// operators' logins on the server and the connection is an administrator's
// (database/account/operator_roles.h), the operator's login is made, given his
// password and granted with his row, and dropped with it, in the same transaction.
// The operator's login, made or given `password` (none: the password stays; an empty one is
// his password as any other) and granted, when the account set keeps logins and `conn` may
// make them; inside the caller's transaction.
void keepOperatorLogin(Connection& conn, const QString& code, const std::optional<QString>& password);

// The road of the saves on a server (PostgreSQL), where the rights' tables are written only by
// the server's functions, which check the caller's right (database/server/sql/session_functions.sql); false on SQLite,
// where the statements write them. The account set gets this build's functions first where the
// login may make them.
bool rightsWrittenThroughServer(Connection& conn);
// A save function's answer: 0 saved, 1 the code is taken, 2 the name is.
Saved savedAs(int answer);
// For an operator added through the server's functions: the SCRAM verifier of `password` his
// server login is to get, where this login may not make it itself (an operator's own login);
// null where it may.
QVariant pendingLoginVerifier(Connection& conn, const QString& password);
// That verifier as the operators' save takes it, to wait for the administrator's next login
// (givePendingLogins()): only where the account set's functions cannot give the login at once
// (an older build's); null otherwise.
QVariant verifierLeftPending(Connection& conn, const QVariant& verifier);
// After an operator's save through the server's functions: the administrator's login makes,
// grants and gives the password to his login; an operator's own login gives one he has just
// added (`addedVerifier`, pendingLoginVerifier()) his login at once through the server's
// function, which checks his right to the operator window (xt_keep_operator_login), where the
// account set holds it, and otherwise only follows its own password.
void followServerSave(Connection& conn, const QString& code, const std::optional<QString>& password,
                      const QVariant& addedVerifier = QVariant());
// True when an operator other than `code` is called `name` (both as given).
bool operatorNameTaken(Connection& conn, const QString& name, const QString& code);
Saved addOperator(Connection& conn, const QString& code, const QString& name, const QString& password,
                  const QString& roleCode, const QString& remark);
// `newPassword` empty optional: the stored password stays.
Saved modifyOperator(Connection& conn, const QString& code, const QString& name,
                     const std::optional<QString>& newPassword, const QString& roleCode, const QString& remark);
// Its memberships in user groups and its login sessions go with it. Throws std::runtime_error with
// the message to show when the operator is the administrator (ManagerFlag set
// or unknown).
void deleteOperator(Connection& conn, const QString& code);

// True when `typed` is the password of the stored value: a hash, or the older
// digest (which an empty text matches when it is empty).
bool passwordMatches(const QString& stored, const QString& typed);

// The stored password (hash) of an operator, as the old-password check compares it; nothing
// when he has no row, or on a server for another operator than the caller's own login's
// (only the owner's logins read anyone's there).
std::optional<QString> storedPassword(Connection& conn, const QString& operatorCode);
// Where storedPassword() answers nothing for an operator of the account set (another's, as an
// operator's own login), the old password typed is checked by the server: his own login of the
// account set `connectionText` opened with it, over which his password is then changed
// (account::changeOperatorPassword()). None where the server refuses it, where his login may
// not log in yet, and on SQLite. Throws DbError for any other failure.
std::optional<Connection> openWithOldPassword(Connection& conn, const QString& connectionText,
                                              const QString& operatorCode, const QString& typed);

// The operator's ManagerFlag, read as set when non-zero; nullopt without a row.
std::optional<bool> managerFlag(Connection& conn, const QString& operatorCode);

}   // namespace qorv::rights
