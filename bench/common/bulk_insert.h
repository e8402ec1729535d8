#pragma once

// Rows of one table written in multi-row INSERTs of `chunk` rows, every value bound; flush()
// writes what is left (and the destructor does). Header-only.
//
//   bench::BulkInsert rows(c, QStringLiteral("Gy_Customer"), QLatin1String("CusCode, CusName"));
//   rows.add({code, name});

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <exception>

namespace qorv::bench {

class BulkInsert
{
public:
    BulkInsert(Connection& c, QString head, int columns, int chunk = 400) : c_(c), head_(std::move(head)), chunk_(chunk)
    {
        row_ = QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // The same for `columns` of `table`, named as the INSERT names them ("CusCode, CusName").
    BulkInsert(Connection& c, const QString& table, QLatin1StringView columns, int chunk = 400)
        : BulkInsert(c, QStringLiteral("INSERT INTO %1 (%2)").arg(table, columns), int(columns.count(',')) + 1, chunk)
    { }
    // Not while an error unwinds: the statement would fail again and end the program.
    ~BulkInsert()
    {
        if (std::uncaught_exceptions() == 0)
            flush();
    }
    void add(const QVariantList& values)
    {
        params_ << values;
        if (++rows_ == chunk_)
            flush();
    }
    void flush()
    {
        if (rows_ == 0)
            return;
        c_.exec(head_ + QStringLiteral(" VALUES ") + QStringList(rows_, row_).join(QLatin1Char(',')), params_);
        params_.clear();
        rows_ = 0;
    }

private:
    Connection& c_;
    QString head_, row_;
    int chunk_;
    QVariantList params_;
    int rows_ = 0;
};

}   // namespace qorv::bench
