/*
 * Moves a stored document from one state to another with a single conditional UPDATE and, when
 * that changes no row, reads the row back to tell the caller why. The UPDATE's text depends only
 * on the shape of the transition, so it is kept per shape while names, ids and kind values are
 * bound on each call. SQL terms decide whether the row changes, and their counterparts on a read
 * row choose the refusal, so the two must agree on what counts as filled.
 */
#include "common/documents/docstate/document_state.h"
#include "database/procedures/audit_mark.h"

#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/statement_cache.h"
#include "platform/db/transaction.h"

#include <optional>
#include <tuple>
#include <utility>

namespace qorv {

namespace {

QString filledTerm(const QString& column, bool filled, bool flag)
{
    // NULL in a flag column counts as 0, so a clearing, which needs the column filled, leaves such
    // a row alone.
    if (flag)
        return QStringLiteral("COALESCE(%1, 0) %2 0").arg(column, filled ? QStringLiteral("<>") : QStringLiteral("="));
    return filled ? setMarkTerm(column) : blankMarkTerm(column);
}

// Must judge a column as filledTerm() does in SQL; if they differed, a refused change would be
// explained with the wrong message.
bool filledIn(const Row& row, const QString& column, bool flag)
{
    if (flag)
        return row.toInt(column) != 0;
    return !isBlankMark(row.string(column));
}

// What the text of a transition's UPDATE is made of: a document's audits and unaudits send the
// same few texts over and over.
struct UpdateShape
{
    UpdateShape(const DocumentStateTable& table, const StateTransition& change)
        : header(table.header), idColumn(table.idColumn), column(change.column), set(change.set),
          repeatable(change.repeatable), flag(change.flag)
    {
        for (const StateCondition& c : change.conditions)
            conditions.push_back({c.column, c.filled, c.flag});
        for (const auto& [column, value] : change.alsoSet)
            alsoSet << column;
        for (const auto& [column, value] : change.ofKind)
            ofKind << column;
    }
    // This equality picks the kept text: a member that alters what makeUpdate() builds has to be
    // here too, or two different transitions would share one UPDATE. Values and messages stay out
    // because they are bound or never reach the SQL.
    bool operator==(const UpdateShape&) const = default;

    QString header, idColumn, column;
    bool set, repeatable, flag;
    QVector<std::tuple<QString, bool, bool>> conditions;
    QStringList alsoSet, ofKind;
};

// Setting Checker while CloseMan must be empty gives SET Checker = ? WHERE the id = ? AND both
// columns blank. State terms hold no placeholder, so the bound order is the new value, the alsoSet
// values, the id, then the ofKind values.
QString makeUpdate(const UpdateShape& s)
{
    QStringList where {QStringLiteral("%1 = ?").arg(s.idColumn)};
    // Only a repeatable setting drops the test of its own column; a clearing keeps it even when
    // marked repeatable.
    if (!(s.set && s.repeatable))
        where << filledTerm(s.column, !s.set, s.flag);
    for (const auto& [column, filled, flag] : s.conditions)
        where << filledTerm(column, filled, flag);
    QString sets = QStringLiteral("%1 = ?").arg(s.column);
    for (const QString& column : s.alsoSet)
        sets += QStringLiteral(", %1 = ?").arg(column);
    for (const QString& column : s.ofKind)
        where << QStringLiteral("TRIM(%1) = ?").arg(column);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(s.header, sets, where.join(QStringLiteral(" AND ")));
}

// The UPDATE of `change` on `table`: the texts of the few shapes a connection sends, kept.
QString updateOf(const Connection& conn, const DocumentStateTable& table, const StateTransition& change)
{
    static const StatementCache<UpdateShape, QString, 8> updates;
    const UpdateShape shape(table, change);
    return updates.of(conn, shape, [&] { return makeUpdate(shape); });
}

}   // namespace

StateTransition StateTransition::setting(const QString& column, const QString& value, const QString& alreadyMessage)
{
    StateTransition t;
    t.column = column;
    t.set = true;
    t.value = value;
    t.alreadyMessage = alreadyMessage;
    return t;
}

StateTransition StateTransition::clearing(const QString& column, const QString& alreadyMessage)
{
    StateTransition t;
    t.column = column;
    t.set = false;
    t.alreadyMessage = alreadyMessage;
    return t;
}

StateResult changeDocumentState(Connection& conn, const DocumentStateTable& table, const StateTransition& change,
                                qint64 id)
{
    return changeDocumentState(conn, table, change, QVariant(id));
}

StateResult changeDocumentState(Connection& conn, const DocumentStateTable& table, const StateTransition& change,
                                const QVariant& id)
{
    // Only a qint64 key counts as numeric; with any other type, an int included, lockFirst,
    // written and steps are passed over.
    const bool numeric = id.typeId() == QMetaType::LongLong;
    // The update's condition: the column not yet in the target state, the other columns as
    // required (updateOf()).
    QVariant written = change.set ? QVariant(change.value.trimmed()) : QVariant(QString());
    if (change.flag)
        written = change.set ? 1 : 0;
    // Filled in the order of the placeholders in makeUpdate(); a change to one needs the same
    // change in the other.
    QVariantList values {written};
    for (const auto& [column, value] : change.alsoSet)
        values << value;
    values << id;
    QVariantList kindValues;
    for (const auto& [column, value] : change.ofKind)
        kindValues << value;
    values << kindValues;
    const QString update = updateOf(conn, table, change);

    // The text and values are built once outside, since each run of the transaction binds the same
    // ones.
    return withRetry(
        conn,
        [&]() -> StateResult {
            Transaction tx(conn);
            if (change.lockFirst && numeric)
                change.lockFirst(conn, id.toLongLong());
            const int changed =
                change.written && numeric ? change.written(conn, id.toLongLong()) : conn.exec(update, values);
            if (changed == 0) {
                // Why not: read inside the same transaction.
                QStringList columns {change.column};
                for (const StateCondition& c : change.conditions)
                    columns << c.column;
                // The state terms are left out so that the row is found whatever its state; the
                // kind terms stay, so a document of another kind reads as missing.
                QStringList which {QStringLiteral("%1 = ?").arg(table.idColumn)};
                for (const auto& kindTerm : change.ofKind)
                    which << QStringLiteral("TRIM(%1) = ?").arg(kindTerm.first);
                const RecordSet rs = conn.query(
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                        .arg(columns.join(QStringLiteral(", ")), table.header, which.join(QStringLiteral(" AND "))),
                    QVariantList {id} + kindValues);
                if (rs.isEmpty())
                    return {StateResult::Missing, documentDeletedText};
                const Row row = rs.first();
                // Setting a column that is filled gives true == true, and clearing an empty one
                // false == false: both mean the target state is reached. This is tested ahead of
                // the conditions, so it wins when both apply.
                if (!(change.set && change.repeatable) && filledIn(row, change.column, change.flag) == change.set)
                    return {StateResult::Already, change.alreadyMessage};
                // The first unmet condition in list order supplies the message, so their order
                // decides what the user reads.
                for (const StateCondition& c : change.conditions)
                    if (filledIn(row, c.column, c.flag) != c.filled)
                        return {StateResult::Refused, c.refusal, 0, {}, {}, c.shows};
                // Reached when the row read back explains nothing, for instance when `written`
                // answered 0 for a reason of its own.
                return {StateResult::Already, change.alreadyMessage};
            }
            // The header row is locked by the update now: later documents are tested against it.
            for (const LaterDocument& later : change.laterDocuments)
                if (!conn.query(later.query, {id}, 1).isEmpty())
                    return {StateResult::Refused, later.message};
            if (change.steps && numeric) {
                try {
                    change.steps(conn, id.toLongLong());
                } catch (const SumOutOfRangeError& e) {
                    if (!change.overflowText)
                        throw;
                    return {StateResult::Refused, change.overflowText(e.line())};   // rolled back
                }
            }
            // The only commit: each earlier return or throw leaves the transaction uncommitted, so
            // the state change and its steps are kept together or not at all.
            tx.commit();
            return {};
        },
        change.retry);
}

}   // namespace qorv
