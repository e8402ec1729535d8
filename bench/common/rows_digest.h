#pragma once

// A digest of the rows statements read, for a benchmark to tell whether the suite's run and its
// plain program's wrote the same: every cell of every row, in the statements' order.
//
//   bench::RowsDigest d(c);
//   d.add("SELECT MNumber, EndQuan FROM Kf_NowQuan ORDER BY MNumber", 2);
//   const QByteArray books = d.result();
//
// Header-only.

#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace qorv::bench {

class RowsDigest
{
public:
    explicit RowsDigest(Connection& c) : c_(c) { }

    // The first `columns` cells of each row `sql` reads, in its order.
    RowsDigest& add(const char* sql, int columns)
    {
        c_.eachRow(QString::fromLatin1(sql), {}, [&](const Row& r) {
            for (int i = 0; i < columns; ++i)
                digest_.addData(r.value(i).toString().toUtf8() + '\x1f');
            digest_.addData("\n");
        });
        return *this;
    }

    QByteArray result() const { return digest_.result(); }

private:
    Connection& c_;
    QCryptographicHash digest_ {QCryptographicHash::Sha1};
};

}   // namespace qorv::bench
