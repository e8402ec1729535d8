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
// not read as an empty value. columns() gives the names as the engine reports them
// (PostgreSQL folds unquoted names to lower case), so look names up, do not show them.
// value() gives what is stored: on SQLite a date is its text "yyyy-MM-dd HH:mm:ss", on
// PostgreSQL a QDateTime; date()/dateTime()/string() read both alike.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace qorv {

class RecordSet;

class Row
{
public:
    Row(const RecordSet *set, int index) : m_set(set), m_index(index) {}

    int index() const { return m_index; }
    int columnCount() const;
    QString columnName(int column) const;
    bool hasColumn(const QString &name) const;

    // The stored value; a NULL gives an invalid QVariant (isNull() true).
    QVariant value(const QString &name) const;
    QVariant value(int column) const;
    bool isNull(const QString &name) const;
    bool isNull(int column) const;

    // Typed reads; NULL gives "", 0, false, an invalid date, empty bytes.
    QString string(const QString &name) const;       // as stored, not trimmed
    QString string(int column) const;
    int toInt(const QString &name) const;
    qint64 toInt64(const QString &name) const;
    double toDouble(const QString &name) const;
    bool toBool(const QString &name) const;           // numbers: non-zero; texts: "1", "true", "-1"
    QDate date(const QString &name) const;
    QDateTime dateTime(const QString &name) const;
    QByteArray bytes(const QString &name) const;

private:
    const RecordSet *m_set;
    int m_index;
};

class RecordSet
{
public:
    RecordSet() = default;
    RecordSet(QStringList columns, QVector<QVector<QVariant>> rows);

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    QStringList columns() const { return m_columns; }
    // Index of a column (case-insensitive), -1 when absent.
    int columnIndex(const QString &name) const;
    Row row(int index) const { return Row(this, index); }
    Row first() const { return Row(this, 0); }   // only when !isEmpty()

    const QVector<QVariant> &rawRow(int index) const { return m_rows.at(index); }

    class const_iterator
    {
    public:
        const_iterator(const RecordSet *s, int i) : m_set(s), m_i(i) {}
        Row operator*() const { return Row(m_set, m_i); }
        const_iterator &operator++() { ++m_i; return *this; }
        bool operator!=(const const_iterator &o) const { return m_i != o.m_i; }
        bool operator==(const const_iterator &o) const { return m_i == o.m_i; }
    private:
        const RecordSet *m_set;
        int m_i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, count()); }

    // Column index or a DbError naming the missing column.
    int requireColumn(const QString &name) const;

private:
    QStringList m_columns;
    QHash<QString, int> m_index;   // lower-case name -> first column of that name
    QVector<QVector<QVariant>> m_rows;
};

// Dates stored as text ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", ISO with T) or as
// QDate/QDateTime values, read back the same way on both engines.
QDateTime variantToDateTime(const QVariant &v);

} // namespace qorv
