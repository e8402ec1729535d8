#include "common/documents/docstate/own_document.h"
#include "common/documents/values/written_values.h"

#include "common/documents/numbering/numbering.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

namespace qorv {

namespace {

// The terms "every state column empty".
QString stateEmpty(const OwnDocumentTables& t)
{
    QStringList terms;
    for (const QString& c : t.stateColumns)
        terms << QStringLiteral("TRIM(COALESCE(%1, '')) = ''").arg(c);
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

// A value the column cannot hold: too long, too large, not a number.
bool doesNotFit(const DbError& e)
{
    const QString code = e.nativeCode();
    return e.kind() == DbError::ValueTooLong || code == QLatin1String("22003") || code == QLatin1String("22P02")
        || code == QLatin1String("22001");
}

struct LineFailure
{
    int line;
    DbError error;
};

void insertRow(Connection& conn, const QString& table, const ColumnValues& values)
{
    QStringList names, marks;
    QVariantList params;
    for (const auto& [name, value] : values) {
        names << name;
        marks << QStringLiteral("?");
        params << value;
    }
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              params);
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

}   // namespace

OwnSaveResult saveOwnDocument(Connection& conn, const OwnDocumentTables& t, OwnDocument& doc,
                              const OwnDocumentSteps& steps)
{
    if (const auto r = writtenValueRefusal(t, doc)) {
        // A value that does not fit is an overflow of its line (or the header), as the engine's
        // refusal of it would be; the message names the box.
        if (r->overflows())
            return {OwnSaveResult::TooLarge, r->message, r->line, OwnRefusalSource::Value};
        return {OwnSaveResult::Refused, r->message, r->line, OwnRefusalSource::Value};
    }
    try {
        return withRetry(conn, [&]() -> OwnSaveResult {
            Transaction tx(conn);
            qint64 id = doc.id;
            QString number = doc.number;
            if (id == 0) {
                number = NextBillNumber(conn, t.billCode, true, 0, 0, QString());
                id = NextBillId(conn, t.idBillCode.isEmpty() ? t.billCode : t.idBillCode);
                if (id == 0)
                    throw DbError(DbError::Other, QStringLiteral("bill code %1 has no numbering rule").arg(t.billCode));
                ColumnValues row {{t.idColumn, id}, {t.numberColumn, number}};
                row += doc.header;
                for (const QString& c : t.stateColumns)
                    row.append({c, QString()});
                insertRow(conn, t.header, row);
            } else {
                if (steps.beforeHeaderRewritten)
                    steps.beforeHeaderRewritten(conn, id);
                // One conditional update: rewritten only while no state is set.
                QStringList sets;
                QVariantList params;
                for (const auto& [name, value] : doc.header) {
                    sets << name + QStringLiteral(" = ?");
                    params << value;
                }
                for (const QString& c : t.stateColumns) {
                    sets << c + QStringLiteral(" = ?");
                    params << QString();
                }
                params << id;
                const QString kindTerm = ofKind(doc, params);
                const int changed =
                    conn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 AND %5")
                                  .arg(t.header, sets.join(QStringLiteral(", ")), t.idColumn, stateEmpty(t), kindTerm),
                              params);
                if (changed == 0) {
                    QVariantList which {id};
                    const QString sameKind = ofKind(doc, which);
                    const bool exists = !conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? AND %3")
                                                        .arg(t.idColumn, t.header, sameKind),
                                                    which, 1)
                                             .isEmpty();
                    return exists ? OwnSaveResult {OwnSaveResult::Refused, t.changeRefusal, 0, OwnRefusalSource::State}
                                  : OwnSaveResult {OwnSaveResult::Gone, QString(), 0, OwnRefusalSource::None};
                }
                number =
                    conn.scalar(
                            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.numberColumn, t.header, t.idColumn),
                            {id})
                        .toString()
                        .trimmed();
                if (steps.beforeLinesRemoved)
                    steps.beforeLinesRemoved(conn, id);
                if (!t.lines.isEmpty() && !doc.linesInPlace)
                    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.lines, t.idColumn), {id});
            }
            const bool inPlace = doc.linesInPlace && doc.id != 0;
            for (int n = 0; n < doc.lines.size(); ++n) {
                try {
                    if (inPlace) {
                        QStringList sets;
                        QVariantList params;
                        for (const auto& [name, value] : doc.lines.at(n)) {
                            sets << name + QStringLiteral(" = ?");
                            params << value;
                        }
                        params << id << n + 1;
                        if (conn.exec(
                                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ?")
                                    .arg(t.lines, sets.join(QStringLiteral(", ")), t.idColumn, t.lineNumberColumn),
                                params)
                            == 0)
                            throw OwnRefusal {t.changeRefusal, n + 1, OwnRefusalSource::State};
                    } else {
                        ColumnValues row {{t.idColumn, id}, {t.lineNumberColumn, n + 1}};
                        row += doc.lines.at(n);
                        insertRow(conn, t.lines, row);
                    }
                } catch (const DbError& e) {
                    if (doesNotFit(e))
                        throw LineFailure {n + 1, e};
                    throw;
                }
            }
            if (steps.afterLinesWritten)
                steps.afterLinesWritten(conn, id);
            tx.commit();
            doc.id = id;
            doc.number = number;
            return {};
        });
    } catch (const LineFailure& f) {
        return {OwnSaveResult::TooLarge, f.error.text(), f.line, OwnRefusalSource::None};
    } catch (const OwnRefusal& r) {
        return {OwnSaveResult::Refused, r.message, r.line, r.by};
    } catch (const DbError& e) {
        if (doesNotFit(e))
            return {OwnSaveResult::TooLarge, e.text(), 0, OwnRefusalSource::None};
        throw;
    }
}

OwnDeleteResult deleteOwnDocument(Connection& conn, const OwnDocumentTables& t, qint64 id,
                                  const OwnDocumentSteps& steps)
{
    try {
        return withRetry(conn, [&]() -> OwnDeleteResult {
            Transaction tx(conn);
            // The header locked, its state tested, then lines and header go together.
            QStringList columns {t.idColumn};
            columns += t.stateColumns;
            const RecordSet rs = conn.lockForUpdate(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                        .arg(columns.join(QStringLiteral(", ")), t.header, t.idColumn),
                                                    {id});
            if (!rs.isEmpty()) {
                if (steps.deleteRefusal) {
                    const QString refusal = steps.deleteRefusal(conn, id);
                    if (!refusal.isEmpty())
                        return {false, refusal, OwnRefusalSource::Step};
                }
                for (int i = 0; i < t.stateColumns.size(); ++i)
                    if (!rs.first().string(t.stateColumns.at(i)).trimmed().isEmpty())
                        return {false, t.deleteRefusals.value(i).isEmpty() ? t.changeRefusal : t.deleteRefusals.at(i),
                                OwnRefusalSource::State};
                for (const auto& [guard, refusal] : t.deleteGuards)
                    if (!conn.query(guard, {id}, 1).isEmpty())
                        return {false, refusal, OwnRefusalSource::Guard};
                if (steps.beforeLinesRemoved)
                    steps.beforeLinesRemoved(conn, id);
            }
            if (!t.lines.isEmpty())
                conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.lines, t.idColumn), {id});
            conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.header, t.idColumn), {id});
            tx.commit();
            return {};
        });
    } catch (const OwnRefusal& r) {
        return {false, r.message, r.by};
    }
}

RecordSet loadOwnDocument(Connection& conn, const OwnDocumentTables& t, const QString& view, qint64 id)
{
    if (t.lineNumberColumn.isEmpty())
        return conn.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(view, t.idColumn), {id});
    return conn.query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3").arg(view, t.idColumn, t.lineNumberColumn), {id});
}

QString ownDocumentChangeRefusal(Connection& conn, const OwnDocumentTables& t, qint64 id)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND NOT (%4)")
                                        .arg(t.idColumn, t.header, t.idColumn, stateEmpty(t)),
                                    {id}, 1);
    return rs.isEmpty() ? QString() : t.changeRefusal;
}

}   // namespace qorv
