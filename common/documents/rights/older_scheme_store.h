#pragma once

// The reads and writes of Keepdesk's older user and group scheme: users
// (operators, Gy_Czygl) in user groups (System_UserGroup, System_UserGroupInfo),
// and the rights string AuthorityID of a user or group: one "0"/"1" character
// per function, at the position of the function's ID in Xt_xtgnb. Each write is
// one transaction; a failed statement throws DbError and nothing is written. On a
// server the writes go through the server's functions (older_scheme_functions.h),
// which refuse a login whose operator may not keep the operators.
//
//   qorv::rights::OlderRights r = qorv::rights::olderRights(c, 'U', "001");
//   const QString s = qorv::rights::saveOlderRights(c, 'U', r.ownerId, r.rights, items);
//   qint64 id = 0;
//   if (qorv::rights::saveOlderGroup(c, true, id, "财务", "", {"001"}) == qorv::rights::Saved::DuplicateName) ...

#include "common/documents/rights/rights_store.h"

#include <QString>
#include <QVariantList>
#include <QVector>

#include <optional>

namespace qorv {
class Connection;
}

namespace qorv::rights {

// Position `pos` (from 1) of a rights string set to `c`, the string first
// trimmed and filled with "0" up to `pos`.
QString setRight(const QString& rights, int pos, QChar c);
// True when position `pos` holds "1" (a position past the end holds "0").
bool holdsRight(const QString& rights, int pos);

// One listed function of the rights dialog.
struct AuthorizationItem
{
    int id = 0;     // its position
    QString gnbm;   // its code
    bool ticked = false;
    bool changed = false;   // ticked or unticked by the user since listing
};

// The rights string after saving the listed items: each item's own position;
// below an unticked item every position is cleared, below a newly ticked one
// every position set; above a newly ticked item every function is set.
QString applyAuthorization(Connection& conn, QString rights, const QVector<AuthorizationItem>& items);

// A function of the rights tree: a row of Xt_xtgnb (codes trimmed).
struct OlderFunction
{
    int id = 0;
    QString gnbm;
    QString sjgnbm;
    QString gnmc;
};

// The functions that carry rights, outside section 99, in code order.
QVector<OlderFunction> olderRightsTree(Connection& conn);
// The functions that carry rights directly below `code`; when there are none
// (a leaf), those beside it, below its parent's code.
QVector<OlderFunction> olderFunctionsBelow(Connection& conn, const QString& code);

// The rights string of a group ('G', owner = group name) or a user (owner =
// operator code), and the key its save names (the group's id, the user's code).
struct OlderRights
{
    QString rights;
    QString ownerId;
};
OlderRights olderRights(Connection& conn, QChar kind, const QString& owner);
// Applies `items` to `rights` and stores the result for the owner, in one
// transaction; returns the stored string.
QString saveOlderRights(Connection& conn, QChar kind, const QString& ownerId, const QString& rights,
                        const QVector<AuthorizationItem>& items);

// A user or a group as its lists and its properties show it.
struct OlderEntry
{
    QString code;   // the user's code (trimmed), or a group's name
    QString name;   // the user's name, or a group's name
    QString explain;
    qint64 groupId = 0;
    bool member = false;   // in the memberships of the edited user or group
};

// Every user by name and code; every group by id.
QVector<OlderEntry> olderUsers(Connection& conn);
QVector<OlderEntry> olderGroups(Connection& conn);
// One user (code, name and explanation trimmed), or none.
std::optional<OlderEntry> olderUser(Connection& conn, const QString& code);
// One group by its name (id and trimmed explanation), or none.
std::optional<OlderEntry> olderGroup(Connection& conn, const QString& name);
// Every group by id, `member` set for those the user belongs to.
QVector<OlderEntry> olderGroupsOfUser(Connection& conn, const QString& userCode);
// Every user by code, `member` set for those in the group.
QVector<OlderEntry> olderUsersOfGroup(Connection& conn, qint64 groupId);

// Saves a group and replaces its members; a name another group has is
// refused with DuplicateName. A new group's id is written to `groupId`.
Saved saveOlderGroup(Connection& conn, bool add, qint64& groupId, const QString& name, const QString& explain,
                     const QVariantList& memberCodes);
// Saves a user and replaces its groups; a name another user has is refused
// with DuplicateName. `password` (stored only as a salted hash) is written for
// a new user or when given; without it an edited user's stored one stays.
Saved saveOlderUser(Connection& conn, bool add, const QString& code, const QString& name,
                    const std::optional<QString>& password, const QString& explain, const QVariantList& groupIds);
// Deletes a group by its name with its memberships.
void deleteOlderGroup(Connection& conn, const QString& name);

}   // namespace qorv::rights
