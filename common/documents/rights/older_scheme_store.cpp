/*
 * Reads and saves users, groups, their memberships and their rights, where rights are one text
 * with a character per function: the function's ID is its position, counted from 1, and '1' means
 * held. Every save or delete first asks rightsWrittenThroughServer which route to take: a database
 * function that does the work, or direct statements on the tables. The writing then runs in a
 * transaction inside withRetry, so the lambda may run more than once and has to start from
 * unchanged inputs each time.
 */
#include "common/documents/rights/older_scheme_store.h"

#include "common/documents/rights/rights_store.h"
#include "platform/db/connection.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"
#include "platform/security/password_hash.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace qorv::rights {

// Sets one position and returns the new text, filling any gap with '0': "1" with position 4 set to
// '1' becomes "1001". `pos` must be at least 1, as the write goes to index pos - 1. Trimming comes
// first so that padding blanks are not counted as positions.
QString setRight(const QString& rights, int pos, QChar c)
{
    QString s = rights.trimmed();
    while (s.size() < pos)
        s += QLatin1Char('0');
    s[pos - 1] = c;
    return s;
}

// A position outside the text counts as not held, so a short text needs no padding before it is
// read. Unlike setRight this does not trim, and a leading blank would shift every position.
bool holdsRight(const QString& rights, int pos)
{
    return pos >= 1 && pos <= rights.size() && rights.at(pos - 1) == QLatin1Char('1');
}

// Applies the items in list order to its own copy of the text, so a later item can undo an earlier
// one. Unticking "01" clears everything below it, and a ticked "0102" after it sets its own
// position again; in the reverse order "0102" would end up cleared.
QString applyAuthorization(Connection& conn, QString s, const QVector<AuthorizationItem>& items)
{
    for (const AuthorizationItem& item : items) {
        // Clearing is skipped when the text is too short to reach the position, since a missing
        // position already reads as not held.
        if (item.ticked)
            s = setRight(s, item.id, QLatin1Char('1'));
        else if (s.size() >= item.id)
            s = setRight(s, item.id, QLatin1Char('0'));
        // A ticked item that was not changed leaves the functions below it as they are. A newly
        // ticked one grants them all, and an unticked one clears them whether changed or not. The
        // pattern is a code prefix, so it matches the item itself too.
        if (!item.ticked || item.changed) {
            for (const Row& r : conn.query(QStringLiteral("SELECT ID FROM Xt_xtgnb WHERE gnbm LIKE ?"),
                                           {item.gnbm + QLatin1Char('%')})) {
                const int q = r.toInt("ID");
                // An ID below 1 has no position in the text, and setRight would index before its
                // start.
                if (q < 1)
                    continue;
                if (item.ticked)
                    s = setRight(s, q, QLatin1Char('1'));
                else if (s.size() >= q)
                    s = setRight(s, q, QLatin1Char('0'));
            }
        }
        if (item.ticked && item.changed) {
            // A newly ticked function also grants the functions above it, found by cutting its
            // code to each shorter even length: "010203" grants "01" and "0102". A two-character
            // code has nothing above it.
            for (int len = 2; len < item.gnbm.size(); len += 2) {
                const QVariant id =
                    conn.scalar(QStringLiteral("SELECT ID FROM Xt_xtgnb WHERE gnbm = ?"), {item.gnbm.left(len)});
                // A code prefix without a usable ID is passed over and the longer ones are still
                // tried.
                if (id.isValid() && !id.isNull() && id.toInt() >= 1)
                    s = setRight(s, id.toInt(), QLatin1Char('1'));
            }
        }
    }
    return s;
}

// The entries carry 0 in place of the ID, which this query does not read, so they cannot be used
// as positions in a rights text; olderFunctionsBelow supplies the IDs. Sorting by code puts a
// function ahead of those whose codes extend its own.
QVector<OlderFunction> olderRightsTree(Connection& conn)
{
    QVector<OlderFunction> out;
    for (const Row& r : conn.query(QStringLiteral("SELECT gnbm, sjgnbm, gnmc FROM Xt_xtgnb WHERE rightflag = 1 "
                                                  "AND gnbm NOT LIKE '99%' ORDER BY gnbm")))
        out.append({0, r.string("gnbm").trimmed(), r.string("sjgnbm").trimmed(), r.string("gnmc").trimmed()});
    return out;
}

// A function with nothing below it shows its own level instead: if "0102" finds no rows, the query
// runs again for "01". The parent code is left empty in the results.
QVector<OlderFunction> olderFunctionsBelow(Connection& conn, const QString& code)
{
    const QString sql = QStringLiteral("SELECT ID, gnbm, gnmc FROM Xt_xtgnb WHERE sjgnbm = ? AND rightflag = 1 "
                                       "ORDER BY gnbm");
    RecordSet rows = conn.query(sql, {code});
    // The lower bound of 0 matters for codes under two characters: QString::left returns the whole
    // text for a negative length, which would repeat the same search.
    if (rows.isEmpty())
        rows = conn.query(sql, {code.left(std::max<qsizetype>(0, code.size() - 2))});
    QVector<OlderFunction> out;
    for (const Row& r : rows)
        out.append({r.toInt("ID"), r.string("gnbm").trimmed(), QString(), r.string("gnmc")});
    return out;
}

// Returns the rights text together with the id that saveOlderRights expects: the Groupid for a
// group, which is looked up by name, and the code itself for a user. An unknown group gives both
// empty, an unknown user empty rights with the code still filled in. Any kind other than 'G' is
// treated as a user.
OlderRights olderRights(Connection& conn, QChar kind, const QString& owner)
{
    if (kind == QLatin1Char('G')) {
        const RecordSet r = conn.query(
            QStringLiteral("SELECT Groupid, AuthorityID FROM System_UserGroup WHERE GroupName = ?"), {owner}, 1);
        if (r.isEmpty())
            return {};
        return {r.first().string("AuthorityID"), r.first().string("Groupid")};
    }
    const RecordSet r = conn.query(QStringLiteral("SELECT AuthorityID FROM Gy_Czygl WHERE czybm = ?"), {owner}, 1);
    return {r.isEmpty() ? QString() : r.first().string("AuthorityID"), owner};
}

// The result is built on `rights` as the caller passes it, not on a fresh read of the stored text.
// The text that was written is returned, so the caller can carry on from it.
QString saveOlderRights(Connection& conn, QChar kind, const QString& ownerId, const QString& rights,
                        const QVector<AuthorizationItem>& items)
{
    const bool server = rightsWrittenThroughServer(conn);
    return withRetry(conn, [&] {
        Transaction tx(conn);
        // applyAuthorization takes the text by value, so a repeated attempt starts from the same
        // `rights`. It reads the function table in the same transaction as the save.
        const QString s = applyAuthorization(conn, rights, items);
        // The server function takes the id as text for both kinds, while the direct update of a
        // group needs it as a number.
        if (server)
            conn.scalar(QStringLiteral("SELECT xt_save_older_rights(?, ?, ?)"), {QString(kind), ownerId.trimmed(), s});
        else if (kind == QLatin1Char('G'))
            conn.exec(QStringLiteral("UPDATE System_UserGroup SET AuthorityID = ? WHERE Groupid = ?"),
                      {s, ownerId.toLongLong()});
        else
            conn.exec(QStringLiteral("UPDATE Gy_Czygl SET AuthorityID = ? WHERE czybm = ?"), {s, ownerId.trimmed()});
        tx.commit();
        return s;
    });
}

// The code is the second sort key, so users with the same name keep a fixed order.
QVector<OlderEntry> olderUsers(Connection& conn)
{
    QVector<OlderEntry> out;
    for (const Row& r : conn.query(QStringLiteral("SELECT czybm, czymc, Explain FROM Gy_Czygl ORDER BY czymc, czybm")))
        out.append({r.string("czybm").trimmed(), r.string("czymc"), r.string("Explain")});
    return out;
}

// A group's name serves as both its code and its label. The group id is not filled in here;
// olderGroup looks it up by name.
QVector<OlderEntry> olderGroups(Connection& conn)
{
    QVector<OlderEntry> out;
    for (const Row& r : conn.query(QStringLiteral("SELECT GroupName, Explain FROM System_UserGroup ORDER BY Groupid")))
        out.append({r.string("GroupName"), r.string("GroupName"), r.string("Explain")});
    return out;
}

std::optional<OlderEntry> olderUser(Connection& conn, const QString& code)
{
    const RecordSet r =
        conn.query(QStringLiteral("SELECT czybm, czymc, Explain FROM Gy_Czygl WHERE czybm = ?"), {code}, 1);
    if (r.isEmpty())
        return std::nullopt;
    return OlderEntry {r.first().string("czybm").trimmed(), r.first().string("czymc").trimmed(),
                       r.first().string("Explain").trimmed()};
}

// The entry carries the name as the caller gave it; only the explanation and the id come from the
// row.
std::optional<OlderEntry> olderGroup(Connection& conn, const QString& name)
{
    const RecordSet g =
        conn.query(QStringLiteral("SELECT Groupid, Explain FROM System_UserGroup WHERE GroupName = ?"), {name}, 1);
    if (g.isEmpty())
        return std::nullopt;
    OlderEntry e {name, name, g.first().string("Explain").trimmed()};
    e.groupId = g.first().toInt64("Groupid");
    return e;
}

// Lists every group, not just the user's own. The user is tested in the join condition because in
// a WHERE clause it would drop the groups without a membership; those come back with a null
// UserId, which marks them as not a member.
QVector<OlderEntry> olderGroupsOfUser(Connection& conn, const QString& userCode)
{
    QVector<OlderEntry> out;
    for (const Row& r : conn.query(QStringLiteral("SELECT g.Groupid, g.GroupName, i.UserId FROM System_UserGroup g "
                                                  "LEFT JOIN System_UserGroupInfo i ON i.GroupId = g.Groupid AND "
                                                  "i.UserId = ? ORDER BY g.Groupid"),
                                   {userCode})) {
        OlderEntry e {r.string("GroupName"), r.string("GroupName"), QString()};
        e.groupId = r.toInt64("Groupid");
        e.member = !r.isNull("UserId");
        out.append(e);
    }
    return out;
}

// The mirror of olderGroupsOfUser: every user is listed, and a null GroupId means the user is not
// in this group.
QVector<OlderEntry> olderUsersOfGroup(Connection& conn, qint64 groupId)
{
    QVector<OlderEntry> out;
    for (const Row& r : conn.query(QStringLiteral("SELECT c.czybm, c.czymc, i.GroupId FROM Gy_Czygl c LEFT JOIN "
                                                  "System_UserGroupInfo i ON i.UserId = c.czybm AND i.GroupId = ? "
                                                  "ORDER BY c.czybm"),
                                   {groupId})) {
        OlderEntry e {r.string("czybm").trimmed(), r.string("czymc"), QString()};
        e.member = !r.isNull("GroupId");
        out.append(e);
    }
    return out;
}

namespace {

// Goes into the statement text itself and not into a parameter; only these two fixed words can
// result.
QString sqlBool(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// Packs a whole list into one parameter for the server functions: the codes A1 and A2 become
// ["A1","A2"], and an empty list becomes [].
QString jsonArray(const QVariantList& items)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(items)).toJson(QJsonDocument::Compact));
}

}   // namespace

// `memberCodes` is the complete membership, not a set of changes: whoever is not in it is no
// longer a member after a direct save. `groupId` is read on entry and set only once the commit has
// succeeded, so a refused or failed save leaves the caller's value alone.
Saved saveOlderGroup(Connection& conn, bool add, qint64& groupId, const QString& name, const QString& explain,
                     const QVariantList& memberCodes)
{
    const bool server = rightsWrittenThroughServer(conn);
    return withRetry(conn, [&] {
        Transaction tx(conn);
        if (server) {
            const Saved s =
                savedAs(conn.scalar(QStringLiteral("SELECT xt_save_older_group(%1, ?, ?, ?, ?)").arg(sqlBool(add)),
                                    {groupId, name, explain, jsonArray(memberCodes)})
                            .toInt());
            // A refusal leaves before the commit and is handed back as a value, not as an
            // exception.
            if (s != Saved::Ok)
                return s;
        } else {
            // Leaving out the group's own id lets it be saved under an unchanged name. The check
            // also runs for an add, so `groupId` must not then be the id of an existing group.
            if (!conn.query(QStringLiteral("SELECT 1 FROM System_UserGroup WHERE GroupName = ? AND Groupid <> ?"),
                            {name, groupId}, 1)
                     .isEmpty())
                return Saved::DuplicateName;
            if (add)
                conn.exec(QStringLiteral("INSERT INTO System_UserGroup (GroupName, Explain) VALUES (?, ?)"),
                          {name, explain});
            else
                conn.exec(QStringLiteral("UPDATE System_UserGroup SET GroupName = ?, Explain = ? WHERE Groupid = ?"),
                          {name, explain, groupId});
        }
        // A new group's id, read back by its name, which no other group has.
        const qint64 id = add
            ? conn.scalar(QStringLiteral("SELECT Groupid FROM System_UserGroup WHERE GroupName = ?"), {name})
                  .toLongLong()
            : groupId;
        // Has to follow the read-back of the id, as a new group's members need it. On the server
        // route the members were already handed over with the group.
        if (!server) {
            conn.exec(QStringLiteral("DELETE FROM System_UserGroupInfo WHERE GroupId = ?"), {id});
            for (const QVariant& code : memberCodes)
                conn.exec(QStringLiteral("INSERT INTO System_UserGroupInfo (GroupId, UserId) VALUES (?, ?)"),
                          {id, code});
        }
        tx.commit();
        groupId = id;
        return Saved::Ok;
    });
}

// The password has three cases on an edit: no value keeps the stored one, an empty text sets an
// empty password, and any other text is trimmed and set. An add always sets one, taking the empty
// text when none is given. `groupIds` is the full list of the user's groups.
Saved saveOlderUser(Connection& conn, bool add, const QString& code, const QString& name,
                    const std::optional<QString>& password, const QString& explain, const QVariantList& groupIds)
{
    const bool newPassword = add || password.has_value();
    const std::optional<QString> typed =
        newPassword ? std::optional<QString>(password.value_or(QString()).trimmed()) : std::nullopt;
    // Hashed once, ahead of the retry, so that each attempt stores the same text.
    const QString hash = typed ? hashPassword(*typed) : QString();
    const bool server = rightsWrittenThroughServer(conn);
    // Dereferencing `typed` is valid here because an add always fills it.
    const QVariant verifier = server && add ? pendingLoginVerifier(conn, *typed) : QVariant();
    return withRetry(conn, [&] {
        Transaction tx(conn);
        if (server) {
            // A null string stands for a password that was not changed; the empty `hash` would not
            // show that difference.
            const Saved s =
                savedAs(conn.scalar(QStringLiteral("SELECT xt_save_older_user(%1, ?, ?, ?, ?, ?, ?)").arg(sqlBool(add)),
                                    {code, name, typed ? QVariant(hash) : QVariant(QMetaType(QMetaType::QString)),
                                     explain, jsonArray(groupIds), verifierLeftPending(conn, verifier)})
                            .toInt());
            if (s != Saved::Ok)
                return s;
            // Runs only after the server function accepted the save, and before the commit, so
            // that it falls within the same transaction.
            followServerSave(conn, code, typed, verifier);
            tx.commit();
            return Saved::Ok;
        }
        // Another user with this name refuses the save; the user's own row is left out so that an
        // edit can keep the name.
        if (!conn.query(QStringLiteral("SELECT 1 FROM Gy_Czygl WHERE czymc = ? AND czybm <> ?"), {name, code}, 1)
                 .isEmpty())
            return Saved::DuplicateName;
        // The last of the three statements leaves czmm out, which is how an edit without a new
        // password keeps the stored hash.
        if (add)
            conn.exec(QStringLiteral("INSERT INTO Gy_Czygl (czybm, czymc, czmm, Explain) VALUES (?, ?, ?, ?)"),
                      {code, name, hash, explain});
        else if (newPassword)
            conn.exec(QStringLiteral("UPDATE Gy_Czygl SET czymc = ?, czmm = ?, Explain = ? WHERE czybm = ?"),
                      {name, hash, explain, code});
        else
            conn.exec(QStringLiteral("UPDATE Gy_Czygl SET czymc = ?, Explain = ? WHERE czybm = ?"),
                      {name, explain, code});
        // `typed` has no value when the password stays as it is, so the callee can tell that case
        // from an empty password.
        keepOperatorLogin(conn, code, typed);
        // Memberships are replaced as a whole, so an empty `groupIds` takes the user out of every
        // group.
        conn.exec(QStringLiteral("DELETE FROM System_UserGroupInfo WHERE UserId = ?"), {code});
        for (const QVariant& id : groupIds)
            conn.exec(QStringLiteral("INSERT INTO System_UserGroupInfo (GroupId, UserId) VALUES (?, ?)"), {id, code});
        tx.commit();
        return Saved::Ok;
    });
}

void deleteOlderGroup(Connection& conn, const QString& name)
{
    const bool server = rightsWrittenThroughServer(conn);
    withRetry(conn, [&] {
        Transaction tx(conn);
        if (server) {
            conn.scalar(QStringLiteral("SELECT xt_delete_older_group(?)"), {name});
        } else {
            // Memberships go first, because the subquery finds the group's id through the row that
            // the next statement deletes. A name no group has matches nothing in either statement,
            // and the call still ends normally.
            conn.exec(QStringLiteral("DELETE FROM System_UserGroupInfo WHERE GroupId IN (SELECT Groupid FROM "
                                     "System_UserGroup WHERE GroupName = ?)"),
                      {name});
            conn.exec(QStringLiteral("DELETE FROM System_UserGroup WHERE GroupName = ?"), {name});
        }
        tx.commit();
    });
}

}   // namespace qorv::rights
