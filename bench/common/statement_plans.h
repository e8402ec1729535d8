#pragma once

// The plans the engine makes for recorded statements (bench/common/replay.h): each statement's
// EXPLAIN on PostgreSQL (the plan for its values and, where it differs, the generic plan a
// statement prepared and run often ends on) and its EXPLAIN QUERY PLAN on SQLite, with every
// step that reads a whole table flagged when the table has an index whose leading column the
// statement names (the step a key could have served), unless the table holds fewer than 1,000
// rows, which the engine reads faster whole.
//
//   bench::PlanPrinter plans(c);
//   plans.print(statement);          // the plan, its flagged steps marked "<< SCAN"
//   plans.flagged();                 // the statements with a flagged step, with the steps
//   bench::printPlans(c, {{"close", recordings}}, "at 50000 materials");   // every distinct one
//
// Header-only. The statements are explained, never run, but those that make and fill a table of
// the session, which are run again before the statements after them are explained.

#include "bench/common/replay.h"
#include "platform/db/connection.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <utility>
#include <vector>

namespace qorv::bench {

class PlanPrinter
{
public:
    explicit PlanPrinter(Connection& c) : c_(c) { readIndexes(); }

    // Prints the statement and its plan(s); returns whether a step was flagged.
    bool print(const Statement& st, const QString& label)
    {
        std::printf("\n[%s] %s\n", qPrintable(label), qPrintable(st.text.simplified()));
        QStringList steps;
        const QStringList plan = explain(st);
        bool flagged = printPlan(st.text, plan, steps);
        if (c_.isPostgres()) {
            const QStringList generic = genericPlan(st);
            if (!generic.isEmpty() && planSteps(generic) != planSteps(plan)) {
                std::printf("  generic plan:\n");
                flagged = printPlan(st.text, generic, steps) || flagged;
            }
        }
        if (flagged)
            flagged_.push_back({label + QStringLiteral(": ") + st.text.simplified(), steps});
        return flagged;
    }

    // The statements with a flagged step (label and text), each with its flagged steps.
    const QVector<std::pair<QString, QStringList>>& flagged() const { return flagged_; }

private:
    // Every '?' outside a quoted text replaced by `place(n)` (n from 0).
    template <typename Place> static QString replacePlaces(const QString& text, Place&& place)
    {
        QString out;
        bool quoted = false;
        int n = 0;
        for (const QChar ch : text) {
            if (ch == QLatin1Char('\''))
                quoted = !quoted;
            if (ch == QLatin1Char('?') && !quoted)
                out += place(n++);
            else
                out += ch;
        }
        return out;
    }

    static QString literal(const QVariant& v)
    {
        if (v.isNull() || !v.isValid())
            return QStringLiteral("NULL");
        switch (v.typeId()) {
        case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return v.toString();
        case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
        default: break;
        }
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }

    QStringList rows(const QString& sql, int column)
    {
        QStringList out;
        QSqlQuery q(c_.qtDatabase());
        if (!q.exec(sql)) {
            out << QStringLiteral("(not explained: %1)").arg(q.lastError().text().simplified());
            return out;
        }
        while (q.next())
            out << q.value(column).toString();
        return out;
    }

    QStringList explain(const Statement& st)
    {
        const QString text = replacePlaces(st.text, [&](int n) { return literal(st.values.value(n)); });
        if (c_.isPostgres())
            return rows(QStringLiteral("EXPLAIN ") + text, 0);
        // SQLite: id, parent, notused, detail; the depth shown by the parent chain.
        QStringList out;
        QSqlQuery q(c_.qtDatabase());
        if (!q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + text)) {
            out << QStringLiteral("(not explained: %1)").arg(q.lastError().text().simplified());
            return out;
        }
        QHash<int, int> depth;
        while (q.next()) {
            const int d = depth.value(q.value(1).toInt(), -1) + 1;
            depth.insert(q.value(0).toInt(), d);
            out << QString(2 * d, QLatin1Char(' ')) + q.value(3).toString();
        }
        return out;
    }

    // PostgreSQL: the plan of the statement prepared with numbered places and planned without
    // its values (what a prepared statement is run with once the server settles on it).
    QStringList genericPlan(const Statement& st)
    {
        if (st.values.isEmpty())
            return {};
        const QString text = replacePlaces(st.text, [](int n) { return QStringLiteral("$%1").arg(n + 1); });
        QStringList values;
        for (const QVariant& v : st.values)
            values << literal(v);
        QSqlQuery q(c_.qtDatabase());
        if (!q.exec(QStringLiteral("PREPARE qorv_bench_plan AS ") + text))
            return {};
        rows(QStringLiteral("SET plan_cache_mode = force_generic_plan"), 0);
        const QStringList plan =
            rows(QStringLiteral("EXPLAIN EXECUTE qorv_bench_plan (%1)").arg(values.join(QStringLiteral(", "))), 0);
        rows(QStringLiteral("RESET plan_cache_mode"), 0);
        rows(QStringLiteral("DEALLOCATE qorv_bench_plan"), 0);
        return plan;
    }

    // The plan's steps without their costs and conditions (which name the values one way and
    // the places the other), to tell whether two plans take the same way.
    static QStringList planSteps(const QStringList& plan)
    {
        static const QRegularExpression costs(QStringLiteral("\\s*\\(cost=[^)]*\\)"));
        QStringList out;
        for (QString l : plan)
            if (l.contains(QLatin1String("->")) || out.isEmpty())
                out << l.remove(costs);
        return out;
    }

    // The table a step reads whole, or the empty text: PostgreSQL's "Seq Scan on t", SQLite's
    // "SCAN t" (an alias resolved through the statement's FROM, JOIN, UPDATE and INTO).
    QString scannedTable(const QString& statement, const QString& step) const
    {
        static const QRegularExpression pg(QStringLiteral("Seq Scan on (\\w+)"));
        static const QRegularExpression lite(QStringLiteral("^\\s*SCAN (\\w+)"));
        const QRegularExpressionMatch m = (c_.isPostgres() ? pg : lite).match(step);
        if (!m.hasMatch())
            return {};
        const QString name = m.captured(1).toLower();
        if (indexed_.contains(name))
            return name;
        static const QRegularExpression aliases(
            QStringLiteral("\\b(?:FROM|JOIN|UPDATE|INTO)\\s+(\\w+)(?:\\s+(?:AS\\s+)?(\\w+))?"),
            QRegularExpression::CaseInsensitiveOption);
        for (auto it = aliases.globalMatch(statement); it.hasNext();) {
            const QRegularExpressionMatch a = it.next();
            if (a.captured(2).toLower() == name)
                return a.captured(1).toLower();
        }
        return {};
    }

    bool printPlan(const QString& statement, const QStringList& plan, QStringList& steps)
    {
        bool flagged = false;
        for (const QString& step : plan) {
            const QString table = scannedTable(statement, step);
            QStringList served;
            if (!table.isEmpty())
                for (const QString& column : indexed_.value(table))
                    if (QRegularExpression(QStringLiteral("\\b%1\\b").arg(column),
                                           QRegularExpression::CaseInsensitiveOption)
                            .match(statement)
                            .hasMatch())
                        served << column;
            if (served.isEmpty()) {
                std::printf("    %s\n", qPrintable(step));
                continue;
            }
            // A table of a few pages is read whole faster than through an index: the planner is
            // right, and a table the books fill is not that small.
            if (rowsOf(table) < smallTable) {
                std::printf("    %s  (a table of %lld rows)\n", qPrintable(step),
                            static_cast<long long>(rowsOf(table)));
                continue;
            }
            const QString note = QStringLiteral("<< SCAN of %1 (%2 rows), an index leads with %3")
                                     .arg(table)
                                     .arg(rowsOf(table))
                                     .arg(served.join(QStringLiteral(", ")));
            std::printf("    %s  %s\n", qPrintable(step), qPrintable(note));
            if (!steps.contains(step.trimmed() + QStringLiteral("  ") + note))
                steps << step.trimmed() + QStringLiteral("  ") + note;
            flagged = true;
        }
        return flagged;
    }

    qint64 rowsOf(const QString& table)
    {
        if (!rowCounts_.contains(table)) {
            QSqlQuery q(c_.qtDatabase());
            rowCounts_.insert(table,
                              q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) && q.next()
                                  ? q.value(0).toLongLong()
                                  : -1);
        }
        return rowCounts_.value(table);
    }

    // Each table (lower case) with the leading columns (lower case) of its indexes.
    void readIndexes()
    {
        QSqlQuery q(c_.qtDatabase());
        const QString sql = c_.isPostgres()
            ? QStringLiteral("SELECT t.relname, a.attname FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid "
                             "JOIN pg_namespace n ON n.oid = t.relnamespace JOIN pg_attribute a "
                             "ON a.attrelid = t.oid AND a.attnum = i.indkey[0] WHERE n.nspname = current_schema()")
            : QStringLiteral("SELECT m.name, ii.name FROM sqlite_master m, pragma_index_list(m.name) il, "
                             "pragma_index_info(il.name) ii WHERE m.type = 'table' AND ii.seqno = 0");
        if (!q.exec(sql))
            return;
        while (q.next())
            indexed_[q.value(0).toString().toLower()].insert(q.value(1).toString().toLower());
    }

    static constexpr qint64 smallTable = 1000;

    Connection& c_;
    QHash<QString, QSet<QString>> indexed_;
    QHash<QString, qint64> rowCounts_;
    QVector<std::pair<QString, QStringList>> flagged_;
};

// The recordings of each path by its name, in the order printed.
using Paths = std::vector<std::pair<QString, QVector<Recording>>>;

// Every distinct statement the paths sent while recording (no transaction's or savepoint's), in
// the order first sent, each with the paths that sent it and its plan for the values it was
// first sent with; then the list of those with a flagged step. `where` names the books
// ("at 50000 materials").
inline void printPlans(Connection& c, const Paths& recorded, const QString& where)
{
    QVector<QString> order;
    QHash<QString, Statement> first;
    QHash<QString, QStringList> senders;
    for (const auto& [path, recordings] : recorded)
        for (const Recording& r : recordings)
            for (const Statement& st : r) {
                if (st.text == QLatin1String("BEGIN") || st.text == QLatin1String("COMMIT")
                    || st.text == QLatin1String("ROLLBACK") || st.text.startsWith(QLatin1String("SAVEPOINT"))
                    || st.text.startsWith(QLatin1String("RELEASE")) || st.text.startsWith(QLatin1String("ROLLBACK TO")))
                    continue;
                if (!first.contains(st.text)) {
                    first.insert(st.text, st);
                    order << st.text;
                }
                QStringList& by = senders[st.text];
                if (!by.contains(path))
                    by << path;
            }
    std::printf("%lld distinct statements on these paths %s\n", static_cast<long long>(order.size()),
                qPrintable(where));
    PlanPrinter plans(c);
    // A table of the session (platform/db/temporary_table.h) that a later statement reads is made
    // and filled again as the paths did, in the books as they stand now, and dropped at the end.
    static const QRegularExpression sessionTable(
        QStringLiteral("^\\s*(CREATE TEMPORARY TABLE|INSERT INTO (pg_)?temp\\.|ANALYZE (pg_)?temp\\.)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropOfSessionTable(QStringLiteral("^\\s*DROP TABLE IF EXISTS (pg_)?temp\\."),
                                                       QRegularExpression::CaseInsensitiveOption);
    QStringList drops;
    for (const QString& text : order) {
        const QString label = senders.value(text).join(QLatin1Char(','));
        if (sessionTable.match(text).hasMatch()) {
            std::printf("\n[%s] %s\n    (run again, not explained: the session's table later statements read)\n",
                        qPrintable(label), qPrintable(text.simplified()));
            c.exec(text, first.value(text).values);
        } else if (dropOfSessionTable.match(text).hasMatch()) {
            drops << text;
        } else {
            plans.print(first.value(text), label);
        }
    }
    for (const QString& text : std::as_const(drops))
        c.exec(text);
    std::printf("\n%lld of %lld statements read a whole table an index could serve:\n",
                static_cast<long long>(plans.flagged().size()), static_cast<long long>(order.size()));
    for (const auto& [statement, steps] : plans.flagged()) {
        std::printf("- %s\n", qPrintable(statement));
        for (const QString& step : steps)
            std::printf("    %s\n", qPrintable(step));
    }
    std::fflush(stdout);
}

}   // namespace qorv::bench
