/*
 * Builds a table definition in memory through chained calls and carries it to JSON and back. A
 * column call appends a ColumnDef, and the modifiers after it change that last entry, so their
 * place in the chain decides which column they reach; keys and indexes go to lists of their own on
 * the table. toJson() leaves out what holds its default and fromJson() reads a missing key as that
 * same default, which is how a definition survives the round trip. Names in keys and indexes are
 * not compared with the columns here. Misuse and malformed input are reported by throwing DbError.
 */
#include "platform/db/table_def.h"

#include "platform/db/db_error.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qorv {

// ---------------------------------------------------------------- definition

Table::Table(const QString& name) : m_name(name.trimmed()) { }

// The modifiers reach their column through this reference. It points into m_columns, so it must
// not be held across another column call, which may move the elements. Table("T").notNull() throws
// here, because no column exists yet.
ColumnDef& Table::last()
{
    if (m_columns.isEmpty())
        throw DbError(DbError::Other,
                      QStringLiteral("Table %1: a column modifier comes before any column.").arg(m_name));
    return m_columns.last();
}

// The typed column methods all end here, so the order of the calls is the order of the columns.
// The definition is appended as given: its name is neither trimmed nor compared with those already
// present.
Table& Table::column(const ColumnDef& column)
{
    m_columns.push_back(column);
    return *this;
}

namespace {

// For a decimal, length carries the precision: decimal("Price", 18, 4) arrives as length 18 and
// scale 4. Types without a size keep 0 in both, which toJson() then leaves out.
ColumnDef makeColumn(const QString& name, ColumnType type, int length = 0, int scale = 0)
{
    ColumnDef c;
    c.name = name.trimmed();
    c.type = type;
    c.length = length;
    c.scale = scale;
    return c;
}

}   // namespace

// Marks the column as not null itself, but does not touch the primary key; that takes a
// primaryKey() call of its own.
Table& Table::identity(const QString& name)
{
    ColumnDef c = makeColumn(name, ColumnType::Identity);
    c.notNull = true;
    return column(c);
}
Table& Table::integer(const QString& name) { return column(makeColumn(name, ColumnType::Int)); }
Table& Table::bigint(const QString& name) { return column(makeColumn(name, ColumnType::BigInt)); }
Table& Table::smallint(const QString& name) { return column(makeColumn(name, ColumnType::SmallInt)); }
Table& Table::bit(const QString& name) { return column(makeColumn(name, ColumnType::Bit)); }
Table& Table::decimal(const QString& name, int precision, int scale)
{
    return column(makeColumn(name, ColumnType::Decimal, precision, scale));
}
Table& Table::floating(const QString& name) { return column(makeColumn(name, ColumnType::Float)); }
Table& Table::character(const QString& name, int length) { return column(makeColumn(name, ColumnType::Char, length)); }
Table& Table::varchar(const QString& name, int length) { return column(makeColumn(name, ColumnType::Varchar, length)); }
Table& Table::nvarchar(const QString& name, int length)
{
    return column(makeColumn(name, ColumnType::NVarchar, length));
}
Table& Table::text(const QString& name) { return column(makeColumn(name, ColumnType::Text)); }
Table& Table::datetime(const QString& name) { return column(makeColumn(name, ColumnType::DateTime)); }
Table& Table::date(const QString& name) { return column(makeColumn(name, ColumnType::Date)); }
Table& Table::binary(const QString& name) { return column(makeColumn(name, ColumnType::Binary)); }

Table& Table::notNull()
{
    last().notNull = true;
    return *this;
}

Table& Table::unique()
{
    last().unique = true;
    return *this;
}

// The variant's own type decides: a QDate of 5 March 2024 is kept as "2024-03-05 00:00:00", while
// a string is stored untouched even if it looks like a date. A QDateTime loses its milliseconds.
// An invalid QVariant leaves the column without a default.
Table& Table::defaultValue(const QVariant& value)
{
    // Dates take the stored text form, so the definition reads back the same from JSON.
    if (value.typeId() == QMetaType::QDateTime)
        last().defaultValue = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else if (value.typeId() == QMetaType::QDate)
        last().defaultValue = value.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    else
        last().defaultValue = value;
    // A fixed default and "now" exclude each other, and the later call wins: defaultNow() clears
    // the value in the same way. Definitions handed to column() or read from JSON do not pass
    // through this rule.
    last().defaultNow = false;
    return *this;
}

Table& Table::defaultNow()
{
    last().defaultNow = true;
    last().defaultValue = QVariant();
    return *this;
}

// The reference is kept on the column and does not show up in foreignKeys(), so code that wants
// every foreign key must look in both places. An empty table name means no reference.
Table& Table::references(const QString& table, const QString& column)
{
    last().refTable = table.trimmed();
    last().refColumn = column.trimmed();
    return *this;
}

// A second call replaces the key, whereas uniqueKey(), foreignKey() and index() each add one more
// entry.
Table& Table::primaryKey(const QStringList& columns)
{
    m_primaryKey = columns;
    return *this;
}

Table& Table::uniqueKey(const QStringList& columns)
{
    m_uniqueKeys.push_back(columns);
    return *this;
}

Table& Table::foreignKey(const QStringList& columns, const QString& refTable, const QStringList& refColumns)
{
    m_foreignKeys.push_back(ForeignKeyDef {columns, refTable.trimmed(), refColumns});
    return *this;
}

// An empty name is stored as empty, not filled in here, so a copy made by renamed() carries no
// name formed from the old table.
Table& Table::index(const QStringList& columns, bool unique, const QString& name)
{
    m_indexes.push_back(IndexDef {name, columns, unique});
    return *this;
}

// Calls add up, and a column already listed in any case is skipped: {"Code", "Name"} followed by
// {" code ", "Spec"} leaves Code, Name, Spec. The order matters, since the first search column
// gives the lookup index its order.
Table& Table::searchIndex(const QStringList& columns)
{
    for (const QString& c : columns)
        if (!m_searchColumns.contains(c.trimmed(), Qt::CaseInsensitive))
            m_searchColumns << c.trimmed();
    return *this;
}

Table& Table::lookupIndex()
{
    m_lookupIndex = true;
    return *this;
}

Table& Table::fillFactor(int percent)
{
    // 0 must pass, as it stands for the server's default; 1 to 9, negative values and anything
    // above 100 throw before the stored value changes.
    if (percent != 0 && (percent < 10 || percent > 100))
        throw DbError(DbError::Other,
                      QStringLiteral("The fill factor of %1 must be 10 to 100, not %2.").arg(m_name).arg(percent));
    m_fillFactor = percent;
    return *this;
}

// The pointer leads into m_columns: adding a column or destroying the table ends its validity.
// Only the name asked for is trimmed, not the stored ones.
const ColumnDef* Table::findColumn(const QString& name) const
{
    for (const ColumnDef& c : m_columns)
        if (c.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString Table::identityColumn() const
{
    for (const ColumnDef& c : m_columns)
        if (c.type == ColumnType::Identity)
            return c.name;
    return QString();
}

// ---------------------------------------------------------------- JSON

QJsonArray namesToJson(const QStringList& list)
{
    QJsonArray a;
    for (const QString& s : list)
        a.append(s);
    return a;
}

// A missing key or a value that is no array gives an empty list, so optional keys need no test by
// the caller. An element that is not a string becomes an empty name and keeps its place.
QStringList namesFromJson(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& e : v.toArray())
        out << e.toString();
    return out;
}

namespace {

struct TypeName
{
    ColumnType type;
    const char* name;
};

// These names are what stored definitions contain, so changing one makes typeFromName() throw on
// JSON written before. Both directions search this table, so a new ColumnType needs a row here.
const TypeName typeNames[] = {
    {ColumnType::Identity, "identity"}, {ColumnType::Int, "int"},       {ColumnType::BigInt, "bigint"},
    {ColumnType::SmallInt, "smallint"}, {ColumnType::Bit, "bit"},       {ColumnType::Decimal, "decimal"},
    {ColumnType::Float, "float"},       {ColumnType::Char, "char"},     {ColumnType::Varchar, "varchar"},
    {ColumnType::NVarchar, "nvarchar"}, {ColumnType::Text, "text"},     {ColumnType::DateTime, "datetime"},
    {ColumnType::Date, "date"},         {ColumnType::Binary, "binary"},
};

QString typeToName(ColumnType t)
{
    for (const TypeName& n : typeNames)
        if (n.type == t)
            return QLatin1String(n.name);
    return QStringLiteral("int");
}

// The match is exact, including case: "Int" throws, and so does the empty text that a column
// without a type yields. Guessing a type would give the column a wrong definition unnoticed.
ColumnType typeFromName(const QString& name)
{
    for (const TypeName& n : typeNames)
        if (name == QLatin1String(n.name))
            return n.type;
    throw DbError(DbError::Other, QStringLiteral("Unknown column type \"%1\" in a table definition.").arg(name));
}

}   // namespace

QJsonObject Table::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), m_name);
    QJsonArray cols;
    for (const ColumnDef& c : m_columns) {
        QJsonObject j;
        j.insert(QStringLiteral("name"), c.name);
        j.insert(QStringLiteral("type"), typeToName(c.type));
        // Zero is left out because fromJson() reads an absent number as 0. A decimal(18, 4) writes
        // length 18 and scale 4, an int column neither.
        if (c.length)
            j.insert(QStringLiteral("length"), c.length);
        if (c.scale)
            j.insert(QStringLiteral("scale"), c.scale);
        if (c.notNull)
            j.insert(QStringLiteral("notNull"), true);
        if (c.unique)
            j.insert(QStringLiteral("unique"), true);
        // Tests for validity, not for emptiness: a default of 0, false or "" is a real default and
        // has to be written.
        if (c.defaultValue.isValid())
            j.insert(QStringLiteral("default"), QJsonValue::fromVariant(c.defaultValue));
        if (c.defaultNow)
            j.insert(QStringLiteral("defaultNow"), true);
        if (!c.refTable.isEmpty()) {
            j.insert(QStringLiteral("refTable"), c.refTable);
            j.insert(QStringLiteral("refColumn"), c.refColumn);
        }
        cols.append(j);
    }
    o.insert(QStringLiteral("columns"), cols);
    if (!m_primaryKey.isEmpty())
        o.insert(QStringLiteral("primaryKey"), namesToJson(m_primaryKey));
    QJsonArray uks;
    for (const QStringList& u : m_uniqueKeys)
        uks.append(namesToJson(u));
    if (!uks.isEmpty())
        o.insert(QStringLiteral("uniqueKeys"), uks);
    QJsonArray fks;
    for (const ForeignKeyDef& f : m_foreignKeys) {
        QJsonObject j;
        j.insert(QStringLiteral("columns"), namesToJson(f.columns));
        j.insert(QStringLiteral("refTable"), f.refTable);
        j.insert(QStringLiteral("refColumns"), namesToJson(f.refColumns));
        fks.append(j);
    }
    if (!fks.isEmpty())
        o.insert(QStringLiteral("foreignKeys"), fks);
    QJsonArray ixs;
    for (const IndexDef& i : m_indexes) {
        QJsonObject j;
        if (!i.name.isEmpty())
            j.insert(QStringLiteral("name"), i.name);
        j.insert(QStringLiteral("columns"), namesToJson(i.columns));
        if (i.unique)
            j.insert(QStringLiteral("unique"), true);
        ixs.append(j);
    }
    if (!ixs.isEmpty())
        o.insert(QStringLiteral("indexes"), ixs);
    if (!m_searchColumns.isEmpty())
        o.insert(QStringLiteral("searchIndexes"), namesToJson(m_searchColumns));
    if (m_lookupIndex)
        o.insert(QStringLiteral("lookupIndex"), true);
    if (m_fillFactor)
        o.insert(QStringLiteral("fillFactor"), m_fillFactor);
    return o;
}

// Fills the members directly instead of replaying the builder calls, so column names and defaults
// stay exactly as stored. The table name is the exception: the constructor trims it, and a name of
// blanks alone is refused as missing.
Table Table::fromJson(const QJsonObject& o)
{
    Table t(o.value(QStringLiteral("name")).toString());
    if (t.m_name.isEmpty())
        throw DbError(DbError::Other, QStringLiteral("A table definition has no name."));
    for (const QJsonValue& v : o.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject j = v.toObject();
        ColumnDef c;
        c.name = j.value(QStringLiteral("name")).toString();
        c.type = typeFromName(j.value(QStringLiteral("type")).toString());
        c.length = j.value(QStringLiteral("length")).toInt();
        c.scale = j.value(QStringLiteral("scale")).toInt();
        c.notNull = j.value(QStringLiteral("notNull")).toBool();
        c.unique = j.value(QStringLiteral("unique")).toBool();
        // Without the key defaultValue stays invalid, which means no default. A number comes back
        // in the type QJsonValue chooses, not necessarily the one first given.
        if (j.contains(QStringLiteral("default")))
            c.defaultValue = j.value(QStringLiteral("default")).toVariant();
        c.defaultNow = j.value(QStringLiteral("defaultNow")).toBool();
        c.refTable = j.value(QStringLiteral("refTable")).toString();
        c.refColumn = j.value(QStringLiteral("refColumn")).toString();
        t.m_columns.push_back(c);
    }
    t.m_primaryKey = namesFromJson(o.value(QStringLiteral("primaryKey")));
    for (const QJsonValue& v : o.value(QStringLiteral("uniqueKeys")).toArray())
        t.m_uniqueKeys.push_back(namesFromJson(v));
    for (const QJsonValue& v : o.value(QStringLiteral("foreignKeys")).toArray()) {
        const QJsonObject j = v.toObject();
        t.m_foreignKeys.push_back(ForeignKeyDef {namesFromJson(j.value(QStringLiteral("columns"))),
                                                 j.value(QStringLiteral("refTable")).toString(),
                                                 namesFromJson(j.value(QStringLiteral("refColumns")))});
    }
    for (const QJsonValue& v : o.value(QStringLiteral("indexes")).toArray()) {
        const QJsonObject j = v.toObject();
        t.m_indexes.push_back(IndexDef {j.value(QStringLiteral("name")).toString(),
                                        namesFromJson(j.value(QStringLiteral("columns"))),
                                        j.value(QStringLiteral("unique")).toBool()});
    }
    t.m_searchColumns = namesFromJson(o.value(QStringLiteral("searchIndexes")));
    t.m_lookupIndex = o.value(QStringLiteral("lookupIndex")).toBool();
    // Goes through the setter so that a stored percentage meets the same range check as one set in
    // code: 5 throws, while 0 or an absent key keeps the server's default.
    const int fill = o.value(QStringLiteral("fillFactor")).toInt();
    if (fill)
        t.fillFactor(fill);
    return t;
}

Table Table::fromJson(const QString& json)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &err);
    // Valid JSON is not enough: "[]" parses without error but is no object, and would otherwise be
    // read as an empty definition.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw DbError(DbError::Other,
                      QStringLiteral("A table definition is not valid JSON: %1").arg(err.errorString()));
    return fromJson(doc.object());
}

}   // namespace qorv
