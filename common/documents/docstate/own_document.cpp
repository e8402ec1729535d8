#include "common/documents/docstate/own_document.h"
#include "database/procedures/audit_mark.h"
#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/stored_version.h"
#include "common/documents/values/document_words.h"
#include "common/documents/values/written_values.h"

#include "common/documents/numbering/numbering.h"
#include "platform/db/connection.h"
#include "platform/db/column_range.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

#include <algorithm>

namespace qorv {

namespace {

// A refusal of the state, a step or a guard is of the stored document, which the window shows
// again as stored; the check of written values refuses what the clerk typed.
RefusalShows refusalShows(const OwnRefusal& r)
{
    return r.by == OwnRefusalSource::Value ? RefusalShows::Typed : RefusalShows::Stored;
}

// The terms "every state column empty".
QString stateEmpty(const OwnDocumentTables& t)
{
    QStringList terms;
    for (const QString& c : t.stateColumns)
        terms << blankMarkTerm(c);
    return terms.isEmpty() ? QStringLiteral("1 = 1") : terms.join(QStringLiteral(" AND "));
}

// The terms "of the document's kind" (always true without one), their values appended.
QString ofKind(const OwnDocument& doc, QVariantList& params)
{
    QStringList terms {QStringLiteral("1 = 1")};
    for (const auto& [column, value] : doc.kind) {
        terms << QStringLiteral("TRIM(%1) = ?").arg(column);
        params << value;
    }
    return terms.join(QStringLiteral(" AND "));
}

struct LineFailure
{
    int line;
    DbError error;
};

QString insertSql(const QString& table, const ColumnValues& values, int rows = 1)
{
    QStringList names, marks;
    for (const auto& [name, value] : values) {
        names << name;
        marks << QStringLiteral("?");
    }
    const QString row = QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES ")
        .arg(table, names.join(QStringLiteral(", ")))
        .append(QStringList(rows, row).join(QStringLiteral(", ")));
}

QVariantList valuesOf(const ColumnValues& values)
{
    QVariantList params;
    params.reserve(values.size());
    for (const auto& [name, value] : values)
        params << value;
    return params;
}

void insertRow(Connection& conn, const QString& table, const ColumnValues& values)
{
    conn.exec(insertSql(table, values), valuesOf(values));
}

// The new lines `first` .. `last`-1 of document `id`, rows of the same columns in one statement.
ColumnValues lineRow(const OwnDocumentTables& t, const OwnDocument& doc, qint64 id, int n)
{
    ColumnValues row {{t.idColumn, id}, {t.lineNumberColumn, n + 1}};
    row += doc.lines.at(n);
    return row;
}

void insertLines(Connection& conn, const OwnDocumentTables& t, const OwnDocument& doc, qint64 id, int first, int last)
{
    const ColumnValues head = lineRow(t, doc, id, first);
    QVariantList params;
    for (int n = first; n < last; ++n)
        params += valuesOf(lineRow(t, doc, id, n));
    conn.exec(insertSql(t.lines, head, last - first), params);
}

}   // namespace

namespace {

QVector<WrittenValue> writtenValues(const OwnDocument& doc, const QString& table, const ColumnValues& row)
{
    QVector<WrittenValue> values;
    values.reserve(row.size());
    for (const auto& [name, value] : row)
        values << WrittenValue {doc.captions.value(name, name), table, name, value};
    return values;
}

// The shared check of what the save writes: the header's values, then each line's.
std::optional<ValueRefusal> writtenValueRefusal(const OwnDocumentTables& t, const OwnDocument& doc)
{
    if (auto r = firstRefusedValue(writtenValues(doc, t.header, doc.header)))
        return r;
    return firstRefusedLine(int(doc.lines.size()), [&](int i) { return writtenValues(doc, t.lines, doc.lines.at(i)); });
}

// A value that does not fit is an overflow of its line (or the header), as the engine's refusal
// of it would be; the message names the box.
OwnSaveResult valueRefused(const ValueRefusal& r)
{
    if (r.overflows())
        return {OwnSaveResult::Failed, r.message, r.line, {}, OwnRefusalSource::Value};
    return {OwnSaveResult::Refused, r.message, r.line, {}, OwnRefusalSource::Value};
}

// The assignments "column = ?" of `values`, their values appended to `params`.
QStringList assignments(const ColumnValues& values, QVariantList& params)
{
    QStringList sets;
    for (const auto& [name, value] : values) {
        sets << name + QStringLiteral(" = ?");
        params << value;
    }
    return sets;
}

// A new document: its number and id drawn, its header written with every state column empty.
// Returns the number; `id` holds the id.
QString insertNewHeader(Connection& conn, const OwnDocumentTables& t, const OwnDocument& doc, qint64& id)
{
    const QString idCode = t.idBillCode.isEmpty() ? t.billCode : t.idBillCode;
    const QString noRule = t.noRuleText.isEmpty() ? numberRuleMissingText(idCode) : t.noRuleText;
    const auto newRow = [&](const QVariant& n) {
        ColumnValues row {{t.idColumn, id}, {t.numberColumn, n}};
        row += doc.header;
        for (const QString& c : t.stateColumns)
            row.append({c, QString()});
        return row;
    };
    if (t.freeNumber)
        return InsertUnderFreeBillNumber(conn, t.billCode, 0, 0, QString(), insertSql(t.header, newRow(QVariant())),
                                         [&](const QVariant& n) {
                                             DrawBillIdOnce(conn, idCode, id, noRule);
                                             return valuesOf(newRow(n));
                                         });
    const QString number = NextBillNumber(conn, t.billCode, true, 0, 0, QString());
    id = NextBillId(conn, idCode);
    if (id == 0)
        throw DbError(DbError::Other, noRule);
    insertRow(conn, t.header, newRow(number));
    return number;
}

// Whether another workstation changed the stored document since the window showed it: the header
// locked while it may still be changed, then its state compared with the one the window showed.
// A document whose state is set or that is gone passes here: the rewrite tells those apart.
bool changedSinceShown(Connection& conn, const OwnDocumentTables& t, const OwnDocument& doc)
{
    if (doc.storedVersion.isEmpty())
        return false;
    QVariantList which {doc.id};
    const QString sameKind = ofKind(doc, which);
    return !conn.lockForUpdate(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? AND %3 AND %4")
                                   .arg(t.idColumn, t.header, stateEmpty(t), sameKind),
                               which)
                .isEmpty()
        && ownDocumentVersion(conn, t, doc.id) != doc.storedVersion;
}

// The stored header rewritten in one conditional update, only while no state is set and it is of
// the document's kind; else the refusal of its state, or Missing when it is gone.
std::optional<OwnSaveResult> rewriteHeader(Connection& conn, const OwnDocumentTables& t, const OwnDocument& doc)
{
    QVariantList params;
    QStringList sets = assignments(doc.header, params);
    for (const QString& c : t.stateColumns) {
        sets << c + QStringLiteral(" = ?");
        params << QString();
    }
    params << doc.id;
    const QString kindTerm = ofKind(doc, params);
    if (conn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 AND %5")
                      .arg(t.header, sets.join(QStringLiteral(", ")), t.idColumn, stateEmpty(t), kindTerm),
                  params)
        != 0)
        return std::nullopt;
    QVariantList which {doc.id};
    const QString sameKind = ofKind(doc, which);
    const bool exists =
        !conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? AND %3").arg(t.idColumn, t.header, sameKind), which,
                    1)
             .isEmpty();
    return exists
        ? OwnSaveResult {OwnSaveResult::Refused, t.changeRefusal, 0, {}, OwnRefusalSource::State, RefusalShows::Stored}
        : OwnSaveResult {OwnSaveResult::Missing, QString(), 0, {}, OwnRefusalSource::None};
}

// A save over the stored document: refused when changed since shown, its state set or gone;
// else its header rewritten and, unless they are rewritten in place, its lines removed. `number`
// becomes the stored number.
std::optional<OwnSaveResult> rewriteStored(Connection& conn, const OwnDocumentTables& t, const OwnDocument& doc,
                                           const OwnDocumentSteps& steps, QString& number)
{
    if (changedSinceShown(conn, t, doc))
        return OwnSaveResult {OwnSaveResult::Refused,    documentChangedText, 0, {},
                              OwnRefusalSource::Changed, RefusalShows::Stored};
    if (steps.beforeHeaderRewritten)
        steps.beforeHeaderRewritten(conn, doc.id);
    if (auto refused = rewriteHeader(conn, t, doc))
        return refused;
    number = conn.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.numberColumn, t.header, t.idColumn),
                         {doc.id})
                 .toString()
                 .trimmed();
    if (steps.beforeLinesRemoved)
        steps.beforeLinesRemoved(conn, doc.id);
    if (!t.lines.isEmpty() && !doc.linesInPlace)
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.lines, t.idColumn), {doc.id});
    return std::nullopt;
}

// The new lines in batches of linesPerStatement under one savepoint: a batch with a value that
// does not fit is taken back with the others, for the lines to be written one by one, which
// names the line. The number of lines written.
int insertLineBatches(Connection& conn, const OwnDocumentTables& t, const OwnDocument& doc, qint64 id)
{
    const int count = int(doc.lines.size());
    if (t.linesPerStatement <= 1 || count <= 1)
        return 0;
    Savepoint batches(conn);
    try {
        for (int first = 0; first < count; first += t.linesPerStatement)
            insertLines(conn, t, doc, id, first, std::min(count, first + t.linesPerStatement));
        batches.release();
        return count;
    } catch (const DbError& e) {
        if (!valueDoesNotFit(e))
            throw;
        batches.rollback();
        return 0;
    }
}

// Stored line `n` (from 0) rewritten in place by its number, the columns it does not name kept;
// a line that is not stored refuses the save.
void rewriteLineInPlace(Connection& conn, const OwnDocumentTables& t, const OwnDocument& doc, qint64 id, int n)
{
    QVariantList params;
    const QStringList sets = assignments(doc.lines.at(n), params);
    params << id << n + 1;
    if (conn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ?")
                      .arg(t.lines, sets.join(QStringLiteral(", ")), t.idColumn, t.lineNumberColumn),
                  params)
        == 0)
        throw OwnRefusal {t.changeRefusal, n + 1, OwnRefusalSource::State};
}

// The document's lines: in place over the stored ones, or new, in batches where the tables say
// so and then one by one; a value that does not fit fails with its line.
void writeLines(Connection& conn, const OwnDocumentTables& t, const OwnDocument& doc, qint64 id, bool inPlace)
{
    const int count = int(doc.lines.size());
    for (int n = inPlace ? 0 : insertLineBatches(conn, t, doc, id); n < count; ++n) {
        try {
            if (inPlace)
                rewriteLineInPlace(conn, t, doc, id, n);
            else
                insertRow(conn, t.lines, lineRow(t, doc, id, n));
        } catch (const DbError& e) {
            if (valueDoesNotFit(e))
                throw LineFailure {n + 1, e};
            throw;
        }
    }
}

}   // namespace

OwnSaveResult saveOwnDocument(Connection& conn, const OwnDocumentTables& t, OwnDocument& doc,
                              const OwnDocumentSteps& steps)
{
    if (!steps.beforeWritten)
        if (const auto r = writtenValueRefusal(t, doc))
            return valueRefused(*r);
    try {
        return withRetry(conn, [&]() -> OwnSaveResult {
            Transaction tx(conn);
            if (steps.beforeWritten) {
                steps.beforeWritten(conn, doc);
                if (const auto r = writtenValueRefusal(t, doc))
                    return valueRefused(*r);
            }
            qint64 id = doc.id;
            QString number = doc.number;
            if (id == 0)
                number = insertNewHeader(conn, t, doc, id);
            else if (auto refused = rewriteStored(conn, t, doc, steps, number))
                return *refused;
            writeLines(conn, t, doc, id, doc.linesInPlace && doc.id != 0);
            if (steps.afterLinesWritten)
                steps.afterLinesWritten(conn, id);
            tx.commit();
            doc.id = id;
            doc.number = number;
            return {};
        });
    } catch (const LineFailure& f) {
        return {OwnSaveResult::Failed, f.error.text(), f.line, {}, OwnRefusalSource::None};
    } catch (const OwnRefusal& r) {
        return {OwnSaveResult::Refused, r.message, r.line, {}, r.by, refusalShows(r)};
    } catch (const DbError& e) {
        if (valueDoesNotFit(e))
            return {OwnSaveResult::Failed, e.text(), 0, {}, OwnRefusalSource::None};
        throw;
    }
}

OwnDeleteResult deleteOwnDocument(Connection& conn, const OwnDocumentTables& t, qint64 id,
                                  const OwnDocumentSteps& steps)
{
    try {
        return withRetry(conn, [&]() -> OwnDeleteResult {
            Transaction tx(conn);
            if (steps.lockFirst)
                steps.lockFirst(conn, id);
            // The header locked, its state tested, then lines and header go together.
            QStringList columns {t.idColumn};
            columns += t.stateColumns;
            const RecordSet rs = conn.lockForUpdate(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                        .arg(columns.join(QStringLiteral(", ")), t.header, t.idColumn),
                                                    {id});
            const bool gone = rs.isEmpty();
            if (!gone) {
                if (steps.deleteRefusal) {
                    const QString refusal = steps.deleteRefusal(conn, id);
                    if (!refusal.isEmpty())
                        return {OwnDeleteResult::Refused, refusal, 0, {}, OwnRefusalSource::Step, RefusalShows::Stored};
                }
                for (int i = 0; i < t.stateColumns.size(); ++i)
                    if (!rs.first().string(t.stateColumns.at(i)).trimmed().isEmpty())
                        return {OwnDeleteResult::Refused,
                                t.deleteRefusals.value(i).isEmpty() ? t.changeRefusal : t.deleteRefusals.at(i),
                                0,
                                {},
                                OwnRefusalSource::State,
                                RefusalShows::Stored};
                for (const auto& [guard, refusal] : t.deleteGuards)
                    if (!conn.query(guard, {id}, 1).isEmpty())
                        return {OwnDeleteResult::Refused, refusal, 0, {}, OwnRefusalSource::Guard,
                                RefusalShows::Stored};
                if (steps.beforeLinesRemoved)
                    steps.beforeLinesRemoved(conn, id);
            }
            if (!t.lines.isEmpty())
                conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.lines, t.idColumn), {id});
            conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.header, t.idColumn), {id});
            tx.commit();
            return {gone ? OwnDeleteResult::Missing : OwnDeleteResult::Done};
        });
    } catch (const OwnRefusal& r) {
        return {OwnDeleteResult::Refused, r.message, 0, {}, r.by, refusalShows(r)};
    }
}

RecordSet loadOwnDocument(Connection& conn, const OwnDocumentTables& t, const QString& view, qint64 id)
{
    if (t.lineNumberColumn.isEmpty())
        return conn.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(view, t.idColumn), {id});
    return conn.query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3").arg(view, t.idColumn, t.lineNumberColumn), {id});
}

QByteArray ownDocumentVersion(Connection& conn, const OwnDocumentTables& t, qint64 id)
{
    const QString lines = t.lines.isEmpty()
        ? QString()
        : QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3").arg(t.lines, t.idColumn, t.lineNumberColumn);
    return storedRowsVersion(conn, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t.header, t.idColumn), lines,
                             id);
}

void lockOwnDocument(Connection& conn, const OwnDocumentTables& t, qint64 id)
{
    conn.lockForUpdate(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(t.idColumn, t.header), {id});
}

QString ownDocumentChangeRefusal(Connection& conn, const OwnDocumentTables& t, qint64 id)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND NOT (%4)")
                                        .arg(t.idColumn, t.header, t.idColumn, stateEmpty(t)),
                                    {id}, 1);
    return rs.isEmpty() ? QString() : t.changeRefusal;
}

}   // namespace qorv
