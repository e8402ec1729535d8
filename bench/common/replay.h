#pragma once

// The fair baseline of a bench that measures the suite's own writes: the statements the suite
// sent, recorded once with their bound values and the transactions' begin and commit
// (Connection::setStatementObserver), then sent again through plain prepared queries.
//
//   Recording r = bench::recordStatements(c, [&] { return auditSomething(c); });
//   bench::Replayer replayer(c);
//   replayer.replay(r);
//
// A recording can be written to a file and read back by a worker process (writeFile, readFile).
// The replay reads every row a statement returns, keeps each text prepared once a connection
// (as the data layer keeps the statements it prepared) and runs a transaction's statements, from
// its BEGIN to its COMMIT, under the retry policy given, run again whole after a conflict; a
// savepoint's statement or one that is no read or write (ANALYZE) it runs as it is. So the
// suite and its bare send the same statements with the same values, rows, locks and transaction
// sizes, and their ratio shows what the suite spends on the client between its statements.

#include "bench/common/workers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/retry.h"

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <vector>

namespace qorv::bench {

struct Statement
{
    QString text;
    QVariantList values;
};
using Recording = QVector<Statement>;

inline QDataStream& operator<<(QDataStream& s, const Statement& st) { return s << st.text << st.values; }
inline QDataStream& operator>>(QDataStream& s, Statement& st) { return s >> st.text >> st.values; }

template <typename T> void writeFile(const QString& path, const T& value)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw DbError(DbError::Other, QStringLiteral("cannot write %1").arg(path));
    QDataStream s(&f);
    s << value;
}

template <typename T> T readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Other, QStringLiteral("cannot read %1").arg(path));
    QDataStream s(&f);
    T value;
    s >> value;
    return value;
}

// Records into `into` the statements `work` sends on `c`; false, with nothing kept, when the
// work says it failed.
inline bool recordStatements(Connection& c, Recording& into, const std::function<bool()>& work)
{
    into.clear();
    c.setStatementObserver([&into](const QString& text, const QVariantList& values) {
        into.push_back({text, values});
    });
    bool ok = false;
    try {
        ok = work();
    } catch (...) {
        c.setStatementObserver({});
        throw;
    }
    c.setStatementObserver({});
    if (!ok)
        into.clear();
    return ok;
}

// Sends a recording again: outside a transaction as the statements come, a transaction's
// statements under withRetry with `retry`.
class Replayer
{
public:
    // A row of a statement replayed, its cells all read, handed on with the statement it answers
    // (a transaction run again after a conflict hands its rows again).
    using RowVisitor = std::function<void(const Statement&, const QVector<QVariant>&)>;

    Replayer(Connection& c, RetryPolicy retry) : c_(c), retry_(std::move(retry)) { }

    // `onRow`, when given, gets every row read, for a bare that makes of them what the suite makes.
    void replay(const Recording& r, const RowVisitor& onRow = {})
    {
        for (qsizetype i = 0; i < r.size();) {
            if (r.at(i).text == QLatin1String("BEGIN")) {
                qsizetype end = i + 1;
                while (end < r.size() && r.at(end).text != QLatin1String("COMMIT")
                       && r.at(end).text != QLatin1String("ROLLBACK"))
                    ++end;
                const auto mode = TransactionMode(r.at(i).values.value(0).toInt());
                withRetry(
                    c_,
                    [&] {
                        stamp();
                        c_.begin(mode);
                        try {
                            for (qsizetype s = i + 1; s < end; ++s)
                                run(r.at(s), onRow);
                            stamp();
                            if (end < r.size() && r.at(end).text == QLatin1String("ROLLBACK"))
                                c_.rollback();
                            else
                                c_.commit();
                        } catch (const DbError&) {
                            c_.rollback();
                            throw;
                        }
                    },
                    retry_);
                i = end + 1;
            } else {
                run(r.at(i), onRow);
                ++i;
            }
        }
    }

    // The rows of the last statement replayed that returned a result.
    int lastRows() const { return lastRows_; }

    // The prepared queries given back, before the connection closes.
    void clear() { prepared_.clear(); }

    // For a profile: the moment each statement is sent (a transaction's BEGIN and COMMIT too)
    // added to `into`, as a statement observer sees the suite's (none while null).
    void stampStatements(std::vector<qint64>* into) { stamps_ = into; }

private:
    void stamp()
    {
        if (stamps_)
            stamps_->push_back(nowUs());
    }
    void run(const Statement& st, const RowVisitor& onRow)
    {
        stamp();
        if (st.values.isEmpty() && (isSavepoint(st.text) || !preparable(st.text))) {
            QSqlQuery q(c_.qtDatabase());
            if (!q.exec(st.text))
                throw failure(q);
            return;
        }
        auto it = prepared_.find(st.text);
        if (it == prepared_.end()) {
            it = prepared_.insert(st.text, QSqlQuery(c_.qtDatabase()));
            it->setForwardOnly(true);
            if (!it->prepare(st.text))
                throw failure(*it);
        }
        QSqlQuery& q = *it;
        for (int v = 0; v < st.values.size(); ++v)
            q.bindValue(v, st.values.at(v));
        mustExec(q);
        if (q.isSelect()) {
            const int columns = q.record().count();
            lastRows_ = 0;
            QVector<QVariant> cells(onRow ? columns : 0);
            while (q.next()) {
                if (onRow) {
                    for (int col = 0; col < columns; ++col)
                        cells[col] = q.value(col);
                    onRow(st, cells);
                } else
                    for (int col = 0; col < columns; ++col)
                        (void)q.value(col);
                ++lastRows_;
            }
        }
        q.finish();
    }
    // A statement that is not one read or write (ANALYZE, a setting), which the data layer runs
    // as it is and PostgreSQL would not prepare: run as it is too.
    static bool preparable(const QString& text)
    {
        const QString t = text.trimmed();
        for (const char* word : {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE"})
            if (t.startsWith(QLatin1String(word), Qt::CaseInsensitive))
                return true;
        return false;
    }
    static bool isSavepoint(const QString& text)
    {
        return text.startsWith(QLatin1String("SAVEPOINT")) || text.startsWith(QLatin1String("RELEASE"))
            || text.startsWith(QLatin1String("ROLLBACK TO"));
    }

    Connection& c_;
    std::vector<qint64>* stamps_ = nullptr;
    RetryPolicy retry_;
    QHash<QString, QSqlQuery> prepared_;
    int lastRows_ = 0;
};

}   // namespace qorv::bench
