// Rows read from the database. Columns are found by name without regard to case.
//
//   qorv::RecordSet rs = conn.query("SELECT czybm, czymc, xgrq FROM Gy_Czygl ORDER BY czybm");
//   for (const qorv::Row &r : rs) {
//       QString code = r.string("CZYBM");          // NULL reads as ""
//       QDate changed = r.date("xgrq");             // dates read as QDate/QDateTime on both engines
//   }
//   int n = rs.count();  bool none = rs.isEmpty();  QVariant first = rs.row(0).value(0);
//
// Reading a column name the result does not have throws DbError (Other): a typo must
// not read as an empty value. The names of a result are resolved through one table built
// once per result (shared by its rows and by the rows a cursor reads), so a read by
// name costs a hash probe, not a copy of the name. columns() gives the names as the engine reports them
// (PostgreSQL folds unquoted names to lower case), so look names up, do not show them.
// value() gives what is stored: on SQLite a date is its text "yyyy-MM-dd HH:mm:ss", on
// PostgreSQL a QDateTime; date()/dateTime()/string() read both alike.
#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace qorv {

class RecordSet;
struct RowStream;

// The column names of one result and their positions, found without regard to case (and
// without regard to blanks around the name asked for). Built once per result and shared.
class ColumnNames
{
public:
    ColumnNames() = default;
    explicit ColumnNames(const QStringList& names);

    int count() const { return int(m_names.size()); }
    const QStringList& names() const { return m_names; }
    // Position of the first column of that name, -1 when absent.
    int indexOf(QAnyStringView name) const;
    // As indexOf, but a name with blanks around it is no column's.
    int indexOfAsSpelt(QAnyStringView name) const { return probe(name); }

private:
    int probe(QAnyStringView name) const;
    QStringList m_names;
    QStringList m_folded;   // each name with its characters folded as the hash folds them
    QVector<int> m_slots;   // open addressing over the case-folded names; -1 = free
    uint m_mask = 0;
};

class Row
{
public:
    Row(const RecordSet* set, int index) : m_set(set), m_index(index) { }

    int index() const { return m_index; }
    int columnCount() const;
    QString columnName(int column) const;
    bool hasColumn(QAnyStringView name) const;

    // The stored value; a NULL gives an invalid QVariant (isNull() true).
    QVariant value(QAnyStringView name) const;
    QVariant value(int column) const;
    bool isNull(QAnyStringView name) const;
    bool isNull(int column) const;

    // Typed reads; NULL gives "", 0, false, an invalid date, empty bytes.
    QString string(QAnyStringView name) const;   // as stored, not trimmed
    QString string(int column) const;
    // The text as string() gives it, without the blanks around it (fixed-width codes and names).
    QString trimmed(QAnyStringView name) const { return string(name).trimmed(); }
    QString trimmed(int column) const { return string(column).trimmed(); }
    int toInt(QAnyStringView name) const;
    int toInt(int column) const;
    qint64 toInt64(QAnyStringView name) const;
    qint64 toInt64(int column) const;
    double toDouble(QAnyStringView name) const;
    double toDouble(int column) const;        // by position: a loop over many rows skips the name's lookup
    bool toBool(QAnyStringView name) const;   // numbers: non-zero; texts: "1", "true", "-1"
    bool toBool(int column) const;
    QDate date(QAnyStringView name) const;
    QDate date(int column) const;
    QDateTime dateTime(QAnyStringView name) const;
    QByteArray bytes(QAnyStringView name) const;

private:
    // The stored value itself, for the typed reads (no copy of it); DbError when out of range.
    const QVariant& cell(int column) const;
    const RecordSet* m_set;
    int m_index;
};

class RecordSet
{
public:
    RecordSet();
    RecordSet(QStringList columns, QVector<QVector<QVariant>> rows);
    RecordSet(std::shared_ptr<const ColumnNames> columns, QVector<QVector<QVariant>> rows);

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    QStringList columns() const { return m_columns->names(); }
    int columnCount() const { return m_columns->count(); }
    // Index of a column (case-insensitive), -1 when absent.
    int columnIndex(QAnyStringView name) const { return m_columns->indexOf(name); }
    Row row(int index) const { return Row(this, index); }
    Row first() const { return Row(this, 0); }   // only when !isEmpty()

    const QVector<QVariant>& rawRow(int index) const { return m_rows.at(index); }

    class const_iterator
    {
    public:
        const_iterator(const RecordSet* s, int i) : m_set(s), m_i(i) { }
        Row operator*() const { return Row(m_set, m_i); }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }

    private:
        const RecordSet* m_set;
        int m_i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, count()); }

    // Column index or a DbError naming the missing column.
    int requireColumn(QAnyStringView name) const;

private:
    friend class Connection;
    friend struct RowStream;
    std::shared_ptr<const ColumnNames> m_columns;   // never null
    QVector<QVector<QVariant>> m_rows;
};

// The text Row::string gives for a value as read: NULL as "", a date-time as
// "yyyy-MM-dd HH:mm:ss", a date as "yyyy-MM-dd", anything else as QVariant writes it.
QString variantToText(const QVariant& v);
// Whether Row::toBool reads a value as true.
bool variantToBool(const QVariant& v);

// Dates stored as text ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", ISO with T) or as
// QDate/QDateTime values, read back the same way on both engines.
QDateTime variantToDateTime(const QVariant& v);
// The date alone of such a value (no time zone work for a text).
QDate variantToDate(const QVariant& v);

}   // namespace qorv
