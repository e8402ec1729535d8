#include "common/documents/doclink/source_link.h"

#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/statement_cache.h"

#include <cmath>
#include <optional>
#include <utility>

namespace qorv {

namespace {

// Quantities closer than this to each other count as equal (what a source still lacks is a
// difference of stored doubles).
constexpr double epsilon = sourceQuantityTolerance;

QString takenTerm(const LinkKind& k, bool received)
{
    if (!received && k.savedColumn.isEmpty())
        return QStringLiteral("0");
    return received ? QStringLiteral("COALESCE(%1, 0)").arg(k.receivedColumn)
                    : QStringLiteral("COALESCE(%1, 0)").arg(k.savedColumn);
}

// The statements of SourceLines for one kind: the locked header, the locked lines, and the
// head and tail of the flush's UPDATE for each set of changed columns (saved, received, both).
struct SourceTexts
{
    explicit SourceTexts(const LinkKind& k)
    {
        const QString cond = k.openCondition.isEmpty() ? QStringLiteral("1 = 1") : k.openCondition;
        header = QStringLiteral("SELECT %1, CASE WHEN %2 THEN 1 ELSE 0 END AS LinkOpen FROM %3 WHERE %1 = ?")
                     .arg(k.idColumn, cond, k.header);
        const QString received = k.receivedColumn.isEmpty() ? QStringLiteral("0") : takenTerm(k, true);
        lines =
            QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ? ORDER BY %1")
                .arg(k.lineColumn, k.materialColumn, k.announced, takenTerm(k, false), received, k.lines, k.idColumn);
        const auto head = [&](const QString& set) {
            return QStringLiteral("UPDATE %1 SET %2 FROM (VALUES ").arg(k.lines, set);
        };
        savedHead = head(QStringLiteral("%1 = v.column2").arg(k.savedColumn));
        receivedHead = head(QStringLiteral("%1 = v.column2").arg(k.receivedColumn));
        bothHead = head(QStringLiteral("%1 = v.column2, %2 = v.column3").arg(k.savedColumn, k.receivedColumn));
        tail = QStringLiteral(") AS v WHERE %1.%2 = v.column1 AND %1.%3 = ?").arg(k.lines, k.lineColumn, k.idColumn);
    }
    QString header, lines, savedHead, receivedHead, bothHead, tail;
};

bool sameTexts(const LinkKind& a, const LinkKind& b)
{
    return a.header == b.header && a.lines == b.lines && a.idColumn == b.idColumn && a.lineColumn == b.lineColumn
        && a.materialColumn == b.materialColumn && a.announced == b.announced && a.savedColumn == b.savedColumn
        && a.receivedColumn == b.receivedColumn && a.openCondition == b.openCondition;
}

struct SameTexts
{
    bool operator()(const LinkKind& a, const LinkKind& b) const { return sameTexts(a, b); }
};

// The texts of `k`: a connection's audits read and write the sources of a few kinds one after
// another, so each kind's texts are kept.
const SourceTexts& textsOf(const Connection& conn, const LinkKind& k)
{
    static const StatementCache<LinkKind, SourceTexts, 8, SameTexts> kept;
    return kept.of(conn, k, [&] { return SourceTexts(k); });
}

}   // namespace

SourceLines::SourceLines(Connection& conn, const LinkKind& kind, qint64 sourceId)
    : conn_(conn), kind_(kind), id_(sourceId)
{
    if (id_ == 0)
        return;
    // The header first (the order every writer of the source takes its locks in), then the
    // lines. Read by position, in the order of the select list, straight into the lines:
    // hundreds of lines are read per audit.
    const SourceTexts texts = textsOf(conn_, kind_);   // a copy: the kept texts may change meanwhile
    const RecordSet header = conn.lockForUpdate(texts.header, {id_});
    open_ = !header.isEmpty() && header.first().toInt(1) == 1;
    readLines(texts.lines);
}

SourceLines::SourceLines(Connection& conn, const LinkKind& kind, qint64 sourceId, bool headerOpen)
    : conn_(conn), kind_(kind), id_(sourceId), open_(headerOpen)
{
    if (id_ == 0)
        return;
    const QString lines = textsOf(conn_, kind_).lines;   // a copy: the kept texts may change meanwhile
    readLines(lines);
}

void SourceLines::readLines(const QString& sql)
{
    conn_.eachLockedRow(sql, {id_}, [&](const Row& r) {
        const int index = int(lines_.size());
        lines_.append({r.toInt64(0), r.string(1), r.toDouble(2), r.toDouble(3), r.toDouble(4), false, -1});
        OfMaterial& of = byMaterial_[codeKey(lines_.last().material)];
        if (of.first < 0)
            of.first = index;
        else
            lines_[of.last].nextOfMaterial = index;
        of.last = index;
    });
}

QVarLengthArray<int, 8> SourceLines::linesOf(const QString& material) const
{
    QVarLengthArray<int, 8> of;
    const auto lines = byMaterial_.constFind(codeKey(material));
    if (lines != byMaterial_.constEnd())
        for (int i = lines->first; i >= 0; i = lines_.at(i).nextOfMaterial)
            of.append(i);
    return of;
}

double SourceLines::taken(int line, Column column) const
{
    const Line& l = lines_.at(line);
    return column == Saved ? l.saved : kind_.receivedSign * l.received;
}

qint64 SourceLines::lineOf(const QString& material, qint64 named) const
{
    const QVarLengthArray<int, 8> of = linesOf(material);
    for (int i : of)
        if (lines_.at(i).sub == named)
            return named;
    return of.isEmpty() ? 0 : lines_.at(of.first()).sub;
}

double SourceLines::lacking(const QString& material, Column column) const
{
    double lack = 0;
    for (int i : linesOf(material))
        lack += std::max(0.0, lines_.at(i).announced - taken(i, column));
    return lack;
}

bool SourceLines::spread(const QString& material, Column column, double quantity, bool limit)
{
    if (id_ == 0 || quantity == 0)
        return true;
    // The lines are found through their material: a document of thousands of lines walks the
    // source once, not once a line.
    const QVarLengthArray<int, 8> of = linesOf(material);
    if (of.isEmpty())
        return true;
    const double sign = column == Received ? kind_.receivedSign : 1;
    QVarLengthArray<double, 8> change(of.size(), 0.0);
    double rest = std::fabs(quantity);
    if (quantity > 0) {
        for (int k = 0; k < of.size() && rest > epsilon; ++k) {
            const double room = std::max(0.0, lines_.at(of[k]).announced - taken(of[k], column));
            change[k] = std::min(room, rest);
            rest -= change[k];
        }
        if (rest > epsilon) {
            if (limit)
                return false;
            change[of.size() - 1] += rest;
        }
    } else {
        for (int k = int(of.size()) - 1; k >= 0 && rest > epsilon; --k) {
            change[k] = -std::min(std::max(0.0, taken(of[k], column)), rest);
            rest += change[k];
        }
        if (rest > epsilon)
            change[0] -= rest;
    }
    for (int k = 0; k < of.size(); ++k)
        if (change[k] != 0) {
            Line& l = lines_[of[k]];
            (column == Saved ? l.saved : l.received) += sign * change[k];
            l.changed = true;
            (column == Saved ? savedChanged_ : receivedChanged_) = true;
        }
    return true;
}

void SourceLines::flush()
{
    // The new values join the source's lines by their id, so a document of hundreds of lines
    // writes its source in one round trip. Only the columns some line changed are written (an
    // audit changes the received quantities alone), which spares binding the others. The
    // first row of the values list carries the types of its columns.
    constexpr int flushRows = 300;
    if (!savedChanged_ && !receivedChanged_)
        return;
    const bool both = savedChanged_ && receivedChanged_;
    const SourceTexts texts = textsOf(conn_, kind_);   // a copy: the kept texts may change meanwhile
    const QString firstRow = both ? QStringLiteral("(CAST(? AS INTEGER), CAST(? AS DOUBLE PRECISION), "
                                                   "CAST(? AS DOUBLE PRECISION))")
                                  : QStringLiteral("(CAST(? AS INTEGER), CAST(? AS DOUBLE PRECISION))");
    const QString nextRow = both ? QStringLiteral(", (?, ?, ?)") : QStringLiteral(", (?, ?)");
    const QString tail = texts.tail;
    const QString head = both ? texts.bothHead : savedChanged_ ? texts.savedHead : texts.receivedHead;
    QString rows;
    QVariantList params;
    int count = 0;
    const auto send = [&] {
        if (count == 0)
            return;
        params << id_;
        conn_.exec(head + rows + tail, params);
        rows.clear();
        params.clear();
        count = 0;
    };
    for (Line& l : lines_) {
        if (!l.changed)
            continue;
        rows += count == 0 ? firstRow : nextRow;
        params << l.sub;
        if (savedChanged_)
            params << l.saved;
        if (receivedChanged_)
            params << l.received;
        l.changed = false;
        if (++count == flushRows)
            send();
    }
    send();
    savedChanged_ = receivedChanged_ = false;
}

int openSourceLines(Connection& conn, const LinkKind& kind, const QString& view, qint64 sourceId,
                    const std::function<void(const OpenSourceLine&)>& onLine, const QStringList& columns)
{
    const QString taken = kind.openAgainstReceived && !kind.receivedColumn.isEmpty()
        ? QStringLiteral("%1 * %2").arg(kind.receivedSign).arg(takenTerm(kind, true))
        : takenTerm(kind, false);
    int count = 0;
    // Only the columns asked for: the view's joins that give none of them are left out.
    QString list = QStringLiteral("v.*");
    if (!columns.isEmpty()) {
        QStringList qualified;
        for (const QString& c : columns)
            qualified << QStringLiteral("v.") + c;
        list = qualified.join(QStringLiteral(", "));
    }
    // What each line lacks from the view's own columns where it carries them, else read beside
    // the view's row from the line itself by its key (joined: PostgreSQL reads the lines once,
    // where a subquery looked each one up again). Reading the lines a second time cost a fifth of
    // the plan's work and of its planning on PostgreSQL. The rows are handed on as they are read
    // (hundreds of lines are filled at once).
    const QString sql = kind.viewAnnounced.isEmpty()
        ? QStringLiteral("SELECT %7, a.LinkOpen FROM %1 v LEFT JOIN (SELECT %2, %3, (%4) - (%5) AS LinkOpen "
                         "FROM %6) a ON a.%2 = v.%2 AND a.%3 = v.%3 WHERE v.%2 = ? ORDER BY v.%3")
              .arg(view, kind.idColumn, kind.lineColumn, kind.announced, taken, kind.lines, list)
        : QStringLiteral("SELECT %5, (%3) - (%4) AS LinkOpen FROM %1 v WHERE v.%2 = ? ORDER BY v.%6")
              .arg(view, kind.idColumn, kind.viewAnnounced, taken, list, kind.lineColumn);
    conn.eachRow(sql, {sourceId}, [&](const Row& r) {
        ++count;
        const double open = r.toDouble(r.columnCount() - 1);   // LinkOpen, the last
        onLine({r, open > epsilon ? open : 0.0});
    });
    return count;
}

qint64 findOpenSource(Connection& conn, const LinkKind& kind, const QString& numberColumn, const QString& number,
                      const QString& extraCondition, const QVariantList& extraParams)
{
    QStringList where {QStringLiteral("%1 = ?").arg(numberColumn)};
    if (!kind.openCondition.isEmpty())
        where << QStringLiteral("(%1)").arg(kind.openCondition);
    if (!extraCondition.isEmpty())
        where << QStringLiteral("(%1)").arg(extraCondition);
    QVariantList params {number.trimmed()};
    params += extraParams;
    const RecordSet rs = conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1")
                                        .arg(kind.idColumn, kind.header, where.join(QStringLiteral(" AND "))),
                                    params, 1);
    return rs.isEmpty() ? 0 : rs.first().toInt64(0);
}

}   // namespace qorv
