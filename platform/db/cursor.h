// A read that stops between rows and goes on later: Connection::openCursor runs a query (values
// bound as for every statement) and the rows are read forward only, as they are wanted.
//
//   qorv::Cursor rows = conn.openCursor("SELECT wlbm, wlmc FROM Gy_Material WHERE wlbm LIKE ?", {prefix + "%"});
//   const int name = rows.requireColumn("wlmc");          // DbError when the result has no such column
//   rows.fetch(100, [&](const qorv::Row &r) { show(r.string("wlbm")); return true; });   // a batch
//   ...                                                   // the event loop, other statements
//   while (rows.next())                                   // or a row at a time
//       use(rows.values().at(name));                      // the values, as Row::value gives them
//   rows.atEnd();                                         // true once a read found no more rows
//
// The values are those every read of the data layer gives (record_set.h): NULL as an invalid
// QVariant, dates as QDateTime on PostgreSQL, the stored text on SQLite.
//
// Between reads the connection runs other statements as usual, transactions included. SQLite
// steps the same statement on. On PostgreSQL the rows come over the connection one by one; when
// another statement is about to run, the rest of the result is first taken into memory and the
// cursor reads on from there (forEachRow works the same way, on a cursor). Opened with
// CursorFetch::Whole, PostgreSQL sends the whole result in one answer instead, which the cursor
// then reads from memory (straight from the client library's result, not value by value through
// the driver): far less work a row than one answer a row, for a read whose size a
// row cap bounds (a list's "top N"); SQLite steps on as always.
//
// A read that fails part way throws DbError (and fails an open transaction) instead of ending the
// rows; so does a read after the connection was closed before every row had come. A cursor is
// used from its connection's thread, is movable, not copyable, and closes when destroyed.
#pragma once

#include "platform/db/record_set.h"

#include <QAnyStringView>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

namespace qorv {

struct RowStream;

// How a cursor's rows come from the server (PostgreSQL; SQLite always steps row by row).
enum class CursorFetch {
    Streamed,   // row by row as they are read
    Whole,      // the whole result in one answer, read from memory
};

class Cursor
{
public:
    Cursor();   // closed: no columns, no rows
    ~Cursor();
    Cursor(Cursor&& other) noexcept;
    Cursor& operator=(Cursor&& other) noexcept;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // The result's column names, as the engine reports them (see RecordSet::columns()).
    QStringList columns() const;
    int columnCount() const;
    // Index of a column (case-insensitive), -1 when absent; requireColumn throws DbError then.
    int columnIndex(QAnyStringView name) const;
    int requireColumn(QAnyStringView name) const;

    // Reads the next row; false at the end of the rows (and ever after). Throws DbError when the
    // read fails.
    bool next();
    // The row the last next() read (only after it returned true), valid until the next read: by
    // name or index as a Row, or its values.
    Row row() const;
    const QVector<QVariant>& values() const;

    // Reads at most maxRows rows (every row when maxRows < 0) and hands each to `onRow`, which
    // returns false to stop after that row. Returns the number of rows handed over.
    int fetch(int maxRows, const std::function<bool(const Row&)>& onRow);

    // True once a read found no more rows, after a failed read, and when closed.
    bool atEnd() const;
    // Ends the read; the rows not read are dropped.
    void close();

private:
    friend class Connection;
    explicit Cursor(std::unique_ptr<RowStream> stream);
    std::unique_ptr<RowStream> m_stream;
};

}   // namespace qorv
