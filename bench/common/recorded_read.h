#pragma once

// The fair baseline of a bench that measures a call of the suite that reads: the one statement
// the call sent, recorded with its bound values (bench::recordStatements), sent again through a
// plain QSqlQuery prepared once and kept between runs, as the data layer keeps the statements it
// prepared. Each row's cells are all read, as the data layer reads every cell of a row it
// hands on, and the row is given to the bench's own loop, which makes of it what the suite makes.
//
//   std::optional<bench::RecordedRead> bare = bench::RecordedRead::of(c, [&] { stockBalance(c, q); });
//   bare->run([&](const QVector<QVariant>& cells) { ... });
//
// The text is the one the engine got (the observer sees it after the data layer's rewriting), and
// the values are those the data layer bound (dates as their texts).

#include "bench/common/replay.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

namespace qorv::bench {

class RecordedRead
{
public:
    // The one statement `work` sends on `c`, prepared; none (with `why` told) when it sends
    // another number of statements or its statement does not prepare.
    static std::optional<RecordedRead> of(Connection& c, const std::function<void()>& work, QString* why = nullptr)
    {
        Recording r;
        recordStatements(c, r, [&] {
            work();
            return true;
        });
        if (r.size() != 1) {
            if (why)
                *why = QStringLiteral("the call sent %1 statements").arg(r.size());
            return std::nullopt;
        }
        RecordedRead read(c, r.first());
        if (!read.query_->prepare(read.statement_.text)) {
            if (why)
                *why = read.query_->lastError().text();
            return std::nullopt;
        }
        return read;
    }

    const Statement& statement() const { return statement_; }

    // Runs the statement with its recorded values and hands each row's cells to `onRow`; the
    // number of rows.
    int run(const std::function<void(const QVector<QVariant>&)>& onRow)
    {
        QSqlQuery& q = *query_;
        for (int v = 0; v < statement_.values.size(); ++v)
            q.bindValue(v, statement_.values.at(v));
        if (!q.exec())
            throw DbError(DbError::Other, q.lastError().text());
        if (record_.isEmpty())
            record_ = q.record();
        const int columns = record_.count();
        QVector<QVariant> cells(columns);
        int rows = 0;
        while (q.next()) {
            for (int col = 0; col < columns; ++col)
                cells[col] = q.value(col);
            onRow(cells);
            ++rows;
        }
        q.finish();
        return rows;
    }

    // The position of a result column by its name (case-insensitive), -1 when there is none or
    // the statement has not run yet.
    int column(const QString& name) const
    {
        for (int i = 0; i < record_.count(); ++i)
            if (record_.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

private:
    RecordedRead(Connection& c, Statement st)
        : statement_(std::move(st)), query_(std::make_shared<QSqlQuery>(c.qtDatabase()))
    {
        query_->setForwardOnly(true);
        // Numbers read as the data layer reads them (doubles, not the driver's texts).
        query_->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    }

    Statement statement_;
    std::shared_ptr<QSqlQuery> query_;
    QSqlRecord record_;   // the result's columns, from the first run
};

}   // namespace qorv::bench
