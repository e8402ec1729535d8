// A table's definition for both engines: its columns, keys and indexes, built in code and kept
// as JSON in the catalogue (schema.h makes and upgrades tables from it). No connection here.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qorv {

class Connection;

enum class ColumnType {
    Identity,
    Int,
    BigInt,
    SmallInt,
    Bit,
    Decimal,
    Float,
    Char,
    Varchar,
    NVarchar,
    Text,
    DateTime,
    Date,
    Binary
};

struct ColumnDef
{
    QString name;
    ColumnType type = ColumnType::Int;
    int length = 0;   // char/varchar/nvarchar: characters; decimal: precision
    int scale = 0;    // decimal
    bool notNull = false;
    bool unique = false;
    QVariant defaultValue;   // invalid = no default
    bool defaultNow = false;
    QString refTable;   // single-column foreign key
    QString refColumn;
};

struct ForeignKeyDef
{
    QStringList columns;
    QString refTable;
    QStringList refColumns;
};

struct IndexDef
{
    QString name;   // empty = derived from table and columns
    QStringList columns;
    bool unique = false;
};

class Table
{
public:
    explicit Table(const QString& name);

    // Columns
    Table& identity(const QString& name);
    Table& integer(const QString& name);   // int
    Table& bigint(const QString& name);
    Table& smallint(const QString& name);
    Table& bit(const QString& name);
    Table& decimal(const QString& name, int precision, int scale);
    Table& floating(const QString& name);                // float
    Table& character(const QString& name, int length);   // char(n)
    Table& varchar(const QString& name, int length);
    Table& nvarchar(const QString& name, int length);
    Table& text(const QString& name);
    Table& datetime(const QString& name);
    Table& date(const QString& name);
    Table& binary(const QString& name);
    Table& column(const ColumnDef& column);

    // Modifiers of the column added last
    Table& notNull();
    Table& unique();
    Table& defaultValue(const QVariant& value);
    Table& defaultNow();   // current local date and time of the server
    Table& references(const QString& table, const QString& column);

    // Table constraints
    Table& primaryKey(const QStringList& columns);
    Table& uniqueKey(const QStringList& columns);
    Table& foreignKey(const QStringList& columns, const QString& refTable, const QStringList& refColumns);
    Table& index(const QStringList& columns, bool unique = false, const QString& name = QString());
    // Search indexes: each of `columns` (char, varchar, nvarchar or text) gets what serves a
    // LIKE on it without regard to case, as typed lookups, search boxes and list conditions
    // match (like_text.h). PostgreSQL: an index on lower(col::text) text_pattern_ops for a
    // prefix ("abc%"), a pg_trgm GIN index on the same expression for a text anywhere
    // ("%abc%") and a GIN index of its grams for a text of one or two characters. SQLite: an
    // index on the column, whose NOCASE order serves a prefix LIKE of a parameter or literal not
    // starting with a wildcard (none when the column already leads a key or index), and a
    // trigram and a gram full-text index of all of them for a text anywhere (text_index.h;
    // without FTS5 such a search reads every row).
    Table& searchIndex(const QStringList& columns);
    // A lookup index: typed lookups list the table in the order of its first search column (the
    // code: "code LIKE ? OR name LIKE ? ORDER BY code") and show the first rows of what matches.
    // PostgreSQL: an index in that column's order on (column, lower(col::text) of each search
    // column) that also carries the other search columns, from which the server walks the
    // matches of such a lookup in the list's order and stops at its row limit without reading
    // the table or lower-casing a value (an index-only scan; it plans one when vacuum has marked
    // most of the table's rows visible to all, as autovacuum does a while after they were
    // written). SQLite: nothing (its key or search index on the code serves the order).
    // Declare the search indexes first.
    Table& lookupIndex();

    // Storage: the share (10-100 %) of each PostgreSQL table page that inserts fill, leaving the
    // rest for new versions of rows updated in place (a row whose changed columns are in no index
    // is then rewritten on its own page, without new index entries). 0 = the server's default
    // (100). SQLite has no such setting and ignores it.
    Table& fillFactor(int percent);
    int fillFactorPercent() const { return m_fillFactor; }

    QString name() const { return m_name; }
    const QVector<ColumnDef>& columns() const { return m_columns; }
    const ColumnDef* findColumn(const QString& name) const;   // case-insensitive
    QStringList primaryKeyColumns() const { return m_primaryKey; }
    const QVector<QStringList>& uniqueKeys() const { return m_uniqueKeys; }
    const QVector<ForeignKeyDef>& foreignKeys() const { return m_foreignKeys; }
    const QVector<IndexDef>& indexes() const { return m_indexes; }
    const QStringList& searchColumns() const { return m_searchColumns; }
    bool hasLookupIndex() const { return m_lookupIndex; }
    QString identityColumn() const;   // empty when none

    // The same table under another name: its columns, keys and indexes as they are.
    Table renamed(const QString& name) const
    {
        Table t = *this;
        t.m_name = name;
        return t;
    }

    QJsonObject toJson() const;
    static Table fromJson(const QJsonObject& json);
    static Table fromJson(const QString& json);   // throws DbError (Other) on malformed text

private:
    ColumnDef& last();
    QString m_name;
    QVector<ColumnDef> m_columns;
    QStringList m_primaryKey;
    QVector<QStringList> m_uniqueKeys;
    QVector<ForeignKeyDef> m_foreignKeys;
    QVector<IndexDef> m_indexes;
    QStringList m_searchColumns;
    bool m_lookupIndex = false;
    int m_fillFactor = 0;
};

using TableDef = Table;

// A list of names (columns, keys) as a definition's JSON holds it, and back.
QJsonArray namesToJson(const QStringList& names);
QStringList namesFromJson(const QJsonValue& value);

}   // namespace qorv
