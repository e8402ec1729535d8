/*
 * Holds table definitions as a list of columns, keys and indexes, and turns them into JSON, into
 * CREATE statements for SQLite or PostgreSQL, and into changes of a stored table. A Table is
 * filled by chained calls, in which a modifier acts on the column added last. tableDdl() writes
 * the statements, createTable() runs them and records the definition as JSON in the table
 * qorv_schema, and dropObject(), retypeColumn() and upgradeTable() read that record back. Names
 * built by derivedName() tie these steps together: a domain, check or index is found again by
 * computing its name anew. The functions that change the database each do their work and its
 * record in one transaction.
 */
#include "platform/db/schema.h"

#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/text_index.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace qorv {

// ---------------------------------------------------------------- definition

Table::Table(const QString& name) : m_name(name.trimmed()) { }

// The column that notNull(), unique(), defaultValue(), defaultNow() and references() act on. The
// reference points into m_columns, so it must not be kept across the next column(), which may move
// the list.
ColumnDef& Table::last()
{
    // QVector::last() on an empty list is undefined, so a modifier called too early has to be
    // stopped here with an error that names the table.
    if (m_columns.isEmpty())
        throw DbError(DbError::Other,
                      QStringLiteral("Table %1: a column modifier comes before any column.").arg(m_name));
    return m_columns.last();
}

// Each typed method below ends here, so the new column becomes the one the following modifiers
// change. The list keeps the order of the calls, which is also the column order in the DDL and in
// the JSON.
Table& Table::column(const ColumnDef& column)
{
    m_columns.push_back(column);
    return *this;
}

namespace {

// For a decimal, length carries the precision: decimal("price", 12, 2) gives length 12 and scale
// 2. A length of 0 means none was given.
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

Table& Table::identity(const QString& name)
{
    // Marked not null in the definition although the DDL never writes NOT NULL for it: both
    // engines already imply it from the identity's own type text.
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
// The length becomes a check on the stored text only when it is above 0; see hasLengthCheck().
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

Table& Table::defaultValue(const QVariant& value)
{
    // Dates take the stored text form, so the definition reads back the same from JSON.
    if (value.typeId() == QMetaType::QDateTime)
        last().defaultValue = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else if (value.typeId() == QMetaType::QDate)
        last().defaultValue = value.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    else
        last().defaultValue = value;
    // A fixed default and "now" exclude each other, and the later call wins. tableDdl() tests
    // defaultNow first, so a flag left set would hide the value given here.
    last().defaultNow = false;
    return *this;
}

Table& Table::defaultNow()
{
    // The counterpart of defaultValue(): the fixed value is cleared, so that the JSON never
    // carries both kinds of default for one column after these calls.
    last().defaultNow = true;
    last().defaultValue = QVariant();
    return *this;
}

// A reference of this one column. An empty column name means the parent's column has the same name
// as this one; that is resolved when the DDL is written, not here.
Table& Table::references(const QString& table, const QString& column)
{
    last().refTable = table.trimmed();
    last().refColumn = column.trimmed();
    return *this;
}

Table& Table::primaryKey(const QStringList& columns)
{
    // Replaces an earlier key, whereas uniqueKey(), foreignKey() and index() add to their lists.
    // The names are kept as given and are trimmed only when they are written as identifiers.
    m_primaryKey = columns;
    return *this;
}

Table& Table::uniqueKey(const QStringList& columns)
{
    m_uniqueKeys.push_back(columns);
    return *this;
}

// The two column lists are matched by position: {"a", "b"} with {"x", "y"} means a names x and b
// names y. An empty refColumns stands for the same names as columns.
Table& Table::foreignKey(const QStringList& columns, const QString& refTable, const QStringList& refColumns)
{
    m_foreignKeys.push_back(ForeignKeyDef {columns, refTable.trimmed(), refColumns});
    return *this;
}

// With an empty name, indexDdl() derives one from the table and the columns. Two indexes over the
// same columns would then get the same name, so such a pair needs names of its own.
Table& Table::index(const QStringList& columns, bool unique, const QString& name)
{
    m_indexes.push_back(IndexDef {name, columns, unique});
    return *this;
}

// Adds to the columns named by earlier calls and skips one already there in another case or with
// blanks around it. The order counts: the first search column leads the lookup index. Whether the
// column exists and is a text is checked only in tableDdl(), so this may come before the column
// itself.
Table& Table::searchIndex(const QStringList& columns)
{
    for (const QString& c : columns)
        if (!m_searchColumns.contains(c.trimmed(), Qt::CaseInsensitive))
            m_searchColumns << c.trimmed();
    return *this;
}

// Only sets a flag. tableDdl() throws when it is set and no search column is declared, whichever
// engine the DDL is for.
Table& Table::lookupIndex()
{
    m_lookupIndex = true;
    return *this;
}

Table& Table::fillFactor(int percent)
{
    // 0 stands for "not set" and is let through, so it takes an earlier setting back; 10 and 100
    // are both allowed. toJson() leaves a 0 out, and tableDdl() writes the setting for PostgreSQL
    // only.
    if (percent != 0 && (percent < 10 || percent > 100))
        throw DbError(DbError::Other,
                      QStringLiteral("The fill factor of %1 must be 10 to 100, not %2.").arg(m_name).arg(percent));
    m_fillFactor = percent;
    return *this;
}

// Ignores case and the blanks around the name asked for. The pointer goes into this table's column
// list: it is good only while the table lives and gets no further column, and nullptr means there
// is no such column.
const ColumnDef* Table::findColumn(const QString& name) const
{
    for (const ColumnDef& c : m_columns)
        if (c.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The name of the first identity column, or an empty string. Callers test for the empty string to
// learn whether the table numbers its rows itself.
QString Table::identityColumn() const
{
    for (const ColumnDef& c : m_columns)
        if (c.type == ColumnType::Identity)
            return c.name;
    return QString();
}

// ---------------------------------------------------------------- JSON

namespace {

// One pair of a column type and the word that stands for it in the JSON.
struct TypeName
{
    ColumnType type;
    const char* name;
};

// These words are stored in the catalogue of existing databases. Renaming one makes typeFromName()
// throw for each definition stored with the old word; a new column type needs a row here, or it
// would be written as "int".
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

// The match is exact, case included. An unknown word throws instead of falling back to a type, as
// a column read with a wrong type would go on into the DDL and the data.
ColumnType typeFromName(const QString& name)
{
    for (const TypeName& n : typeNames)
        if (name == QLatin1String(n.name))
            return n.type;
    throw DbError(DbError::Other, QStringLiteral("Unknown column type \"%1\" in a table definition.").arg(name));
}

QJsonArray toArray(const QStringList& list)
{
    QJsonArray a;
    for (const QString& s : list)
        a.append(s);
    return a;
}

// Anything that is not an array, a missing member included, gives an empty list. fromJson() relies
// on this for the optional keys and indexes.
QStringList fromArray(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& e : v.toArray())
        out << e.toString();
    return out;
}

}   // namespace

// Writes only what differs from the default: no length of 0, no false flag, no empty list. So two
// equal columns give equal JSON objects, which retypeColumn() uses to see whether a column
// changed. Columns and foreign keys keep their order, and retypeColumn() and allowedTable() pick
// entries out of these arrays by the position they have in the table.
QJsonObject Table::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), m_name);
    QJsonArray cols;
    for (const ColumnDef& c : m_columns) {
        QJsonObject j;
        j.insert(QStringLiteral("name"), c.name);
        j.insert(QStringLiteral("type"), typeToName(c.type));
        if (c.length)
            j.insert(QStringLiteral("length"), c.length);
        if (c.scale)
            j.insert(QStringLiteral("scale"), c.scale);
        if (c.notNull)
            j.insert(QStringLiteral("notNull"), true);
        if (c.unique)
            j.insert(QStringLiteral("unique"), true);
        // isValid() is the test for "a default was given". A default of 0 or of an empty text is
        // valid and is written.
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
        o.insert(QStringLiteral("primaryKey"), toArray(m_primaryKey));
    QJsonArray uks;
    for (const QStringList& u : m_uniqueKeys)
        uks.append(toArray(u));
    if (!uks.isEmpty())
        o.insert(QStringLiteral("uniqueKeys"), uks);
    QJsonArray fks;
    for (const ForeignKeyDef& f : m_foreignKeys) {
        QJsonObject j;
        j.insert(QStringLiteral("columns"), toArray(f.columns));
        j.insert(QStringLiteral("refTable"), f.refTable);
        j.insert(QStringLiteral("refColumns"), toArray(f.refColumns));
        fks.append(j);
    }
    if (!fks.isEmpty())
        o.insert(QStringLiteral("foreignKeys"), fks);
    QJsonArray ixs;
    for (const IndexDef& i : m_indexes) {
        QJsonObject j;
        if (!i.name.isEmpty())
            j.insert(QStringLiteral("name"), i.name);
        j.insert(QStringLiteral("columns"), toArray(i.columns));
        if (i.unique)
            j.insert(QStringLiteral("unique"), true);
        ixs.append(j);
    }
    if (!ixs.isEmpty())
        o.insert(QStringLiteral("indexes"), ixs);
    if (!m_searchColumns.isEmpty())
        o.insert(QStringLiteral("searchIndexes"), toArray(m_searchColumns));
    if (m_lookupIndex)
        o.insert(QStringLiteral("lookupIndex"), true);
    if (m_fillFactor)
        o.insert(QStringLiteral("fillFactor"), m_fillFactor);
    return o;
}

// The reverse of toJson(): a missing member reads as empty text, 0 or false, the values toJson()
// leaves out. It throws for a missing table name, an unknown column type and a fill factor out of
// range, and it checks neither the column names nor whether the keys name existing columns; the
// names are checked when the DDL is written.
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
        // Without the member the default stays an invalid QVariant and no DEFAULT clause is
        // written. A JSON null is a default too: it gives a valid but null QVariant, which
        // literal() writes as NULL.
        if (j.contains(QStringLiteral("default")))
            c.defaultValue = j.value(QStringLiteral("default")).toVariant();
        c.defaultNow = j.value(QStringLiteral("defaultNow")).toBool();
        c.refTable = j.value(QStringLiteral("refTable")).toString();
        c.refColumn = j.value(QStringLiteral("refColumn")).toString();
        t.m_columns.push_back(c);
    }
    t.m_primaryKey = fromArray(o.value(QStringLiteral("primaryKey")));
    for (const QJsonValue& v : o.value(QStringLiteral("uniqueKeys")).toArray())
        t.m_uniqueKeys.push_back(fromArray(v));
    for (const QJsonValue& v : o.value(QStringLiteral("foreignKeys")).toArray()) {
        const QJsonObject j = v.toObject();
        t.m_foreignKeys.push_back(ForeignKeyDef {fromArray(j.value(QStringLiteral("columns"))),
                                                 j.value(QStringLiteral("refTable")).toString(),
                                                 fromArray(j.value(QStringLiteral("refColumns")))});
    }
    for (const QJsonValue& v : o.value(QStringLiteral("indexes")).toArray()) {
        const QJsonObject j = v.toObject();
        t.m_indexes.push_back(IndexDef {j.value(QStringLiteral("name")).toString(),
                                        fromArray(j.value(QStringLiteral("columns"))),
                                        j.value(QStringLiteral("unique")).toBool()});
    }
    t.m_searchColumns = fromArray(o.value(QStringLiteral("searchIndexes")));
    t.m_lookupIndex = o.value(QStringLiteral("lookupIndex")).toBool();
    // Goes through fillFactor(), so a stored 5 is refused just as one set in code. The test for 0
    // keeps an absent member as "not set".
    const int fill = o.value(QStringLiteral("fillFactor")).toInt();
    if (fill)
        t.fillFactor(fill);
    return t;
}

Table Table::fromJson(const QString& json)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &err);
    // Text that parses but is not an object, such as an array, is refused too; the error text then
    // comes from a parser that found nothing amiss.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw DbError(DbError::Other,
                      QStringLiteral("A table definition is not valid JSON: %1").arg(err.errorString()));
    return fromJson(doc.object());
}

// ---------------------------------------------------------------- DDL

namespace {

// Checks a name and quotes it for SQL. The first character must not be a digit, and the rest may
// be letters and digits of any script and the underscore, so a quote, blank or dot throws. On
// PostgreSQL the name is lower-cased first, because a quoted name keeps its case there while
// unquoted names in other SQL fold to lower case: Gy_Czygl becomes gy_czygl.
QString ident(const QString& name, bool postgres)
{
    if (name.isEmpty() || name.at(0).isDigit())
        throw DbError(DbError::Other, QStringLiteral("\"%1\" is not a valid name.").arg(name));
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            throw DbError(DbError::Other, QStringLiteral("\"%1\" is not a valid name.").arg(name));
    return quoteIdentifier(postgres ? name.toLower() : name);
}

// Trims each name and keeps the order, which matters for keys and indexes. An empty list gives
// empty text, not an error.
QString identList(const QStringList& names, bool postgres)
{
    QStringList out;
    for (const QString& n : names)
        out << ident(n.trimmed(), postgres);
    return out.join(QStringLiteral(", "));
}

// Object names derived from table and column names; long ones are shortened with a hash so
// that they stay unique within the engine's name length.
QString derivedName(const QString& prefix, const QString& table, const QStringList& columns)
{
    // For example prefix "ix", table "Orders" and column "Code" give ix_orders_code. The whole
    // name is in lower case, so the same object is found again whatever case its table was written
    // in. With no columns the name ends in an underscore.
    QString name = (prefix + QLatin1Char('_') + table + QLatin1Char('_') + columns.join(QLatin1Char('_'))).toLower();
    if (name.size() > 60) {
        // The hash is taken of the full name before it is cut: 51 characters, an underscore and 8
        // hex digits make 60. lengthCheckColumn() compares the first 51 characters, so that number
        // must be changed in both places together.
        const QByteArray h = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex().left(8);
        name = name.left(51) + QLatin1Char('_') + QString::fromLatin1(h);
    }
    return name;
}

// The four types that compare without regard to case on both engines (citext, COLLATE NOCASE).
// Search columns must be of one of them.
bool isText(ColumnType t)
{
    return t == ColumnType::Char || t == ColumnType::Varchar || t == ColumnType::NVarchar || t == ColumnType::Text;
}

// A char, varchar or nvarchar column with a length: its values are checked against it.
bool hasLengthCheck(const ColumnDef& c) { return isText(c.type) && c.type != ColumnType::Text && c.length > 0; }

// The PostgreSQL domain of such a column.
QString lengthDomainName(const QString& table, const QString& column)
{
    // The column's own domain, named from table and column, so that createTable(), dropObject(),
    // retypeColumn() and the upgrade reach the same one without storing its name.
    return derivedName(QStringLiteral("qorv_dom"), table, {column});
}

// A value as SQL text for a DEFAULT clause, where parameters cannot be bound. The column's type
// decides for numbers: 5 is written as 5 for an integer column but as '5' for a text one. A quote
// within a text is doubled, so O'Neil becomes 'O''Neil'.
QString literal(const QVariant& v, ColumnType type)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        if (!isText(type))
            return v.toString();
        break;
    default: break;
    }
    QString s = v.toString();
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// The type text for one engine. A text type on PostgreSQL is plain citext without its length,
// since the limit sits in the column's domain; callers therefore test hasLengthCheck() first and
// use the domain's name instead. On SQLite the identity's type already contains PRIMARY KEY, so no
// other primary key may be added to that table.
QString columnType(const ColumnDef& c, bool pg)
{
    switch (c.type) {
    case ColumnType::Identity:
        return pg ? QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY")
                  : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Int: return pg ? QStringLiteral("integer") : QStringLiteral("INT");
    case ColumnType::BigInt: return pg ? QStringLiteral("bigint") : QStringLiteral("BIGINT");
    case ColumnType::SmallInt: return pg ? QStringLiteral("smallint") : QStringLiteral("SMALLINT");
    // A bit is a small number on PostgreSQL, not a boolean, so that 0 and 1 are read and written
    // alike on both engines.
    case ColumnType::Bit: return pg ? QStringLiteral("smallint") : QStringLiteral("BIT");
    // A precision of 0 or less counts as 18, so decimal(0, 2) gives numeric(18,2). tableDdl()
    // repeats the same rule for SQLite's range check, and the two must agree.
    case ColumnType::Decimal:
        return QStringLiteral("%1(%2,%3)")
            .arg(pg ? QStringLiteral("numeric") : QStringLiteral("DECIMAL"))
            .arg(c.length > 0 ? c.length : 18)
            .arg(c.scale);
    case ColumnType::Float: return pg ? QStringLiteral("double precision") : QStringLiteral("FLOAT");
    case ColumnType::Char:
    case ColumnType::Varchar:
    case ColumnType::NVarchar:
        return pg ? QStringLiteral("citext")
                  : QStringLiteral("%1(%2) COLLATE NOCASE")
                        .arg(c.type == ColumnType::Char          ? QStringLiteral("CHAR")
                                 : c.type == ColumnType::Varchar ? QStringLiteral("VARCHAR")
                                                                 : QStringLiteral("NVARCHAR"))
                        .arg(c.length);
    case ColumnType::Text: return pg ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE");
    case ColumnType::DateTime: return pg ? QStringLiteral("timestamp(0)") : QStringLiteral("DATETIME");
    case ColumnType::Date: return pg ? QStringLiteral("date") : QStringLiteral("DATE");
    case ColumnType::Binary: return pg ? QStringLiteral("bytea") : QStringLiteral("BLOB");
    }
    return QString();
}

// The largest value a whole-number column holds on the server (its smallest is one below the
// negative); none for a bigint, which both engines keep as 64 bits.
std::optional<qint64> wholeRange(ColumnType t)
{
    if (t == ColumnType::Int)
        return 2147483647;
    // A bit gets the range of a smallint because smallint is its type on the server, so 2 is
    // accepted on both engines.
    if (t == ColumnType::SmallInt || t == ColumnType::Bit)
        return 32767;
    return std::nullopt;
}

// Identity is not among them: it is SQLite's INTEGER PRIMARY KEY, which refuses a fraction by
// itself.
bool isWholeNumber(ColumnType t)
{
    return t == ColumnType::Int || t == ColumnType::BigInt || t == ColumnType::SmallInt || t == ColumnType::Bit;
}

// SQLite: a fraction written into a whole-number column is rounded as the server rounds it on
// assignment (a half away from zero), so that both engines keep the same value. One trigger
// after an insert and one after an update of such a column, for all of the table's.
QStringList wholeNumberTriggers(const Table& t)
{
    QStringList real;
    QStringList set;
    QStringList columns;
    for (const ColumnDef& c : t.columns()) {
        if (!isWholeNumber(c.type))
            continue;
        const QString col = ident(c.name, false);
        columns << col;
        // Each whole-number column adds one test for WHEN and one assignment for SET. After an
        // insert of 2.5 and 7 into two such columns the first test fires the trigger; the CASE
        // rounds 2.5 to 3 and leaves the 7 alone, so a value that is not a fraction is never
        // touched.
        real << QStringLiteral("typeof(NEW.%1) = 'real'").arg(col);
        set << QStringLiteral("%1 = CASE WHEN typeof(%1) = 'real' THEN round(%1) ELSE %1 END").arg(col);
    }
    if (columns.isEmpty())
        return {};
    const QString table = ident(t.name(), false);
    const QString when = QStringLiteral("WHEN ") + real.join(QStringLiteral(" OR "));
    // The update acts on the row just written, found by its rowid. The rounded value is stored as
    // an integer through the column's numeric affinity, so the WHEN condition is false for it
    // afterwards.
    const QString body = QStringLiteral("BEGIN UPDATE %1 SET %2 WHERE rowid = NEW.rowid; END")
                             .arg(table, set.join(QStringLiteral(", ")));
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 %3 %4")
                .arg(ident(derivedName(QStringLiteral("qorv_whole_i"), t.name(), {}), false), table, when, body),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 %4 %5")
                .arg(ident(derivedName(QStringLiteral("qorv_whole_u"), t.name(), {}), false),
                     columns.join(QStringLiteral(", ")), table, when, body)};
}

// The current local time in the form the column stores. A text column gets the 19 characters
// "yyyy-MM-dd HH:mm:ss" on both engines, and a SQLite date gets midnight appended, the same form
// defaultValue() gives a fixed date. SQLite requires the brackets around an expression used as a
// default.
QString nowDefault(const ColumnDef& c, bool pg)
{
    if (c.type == ColumnType::Date)
        return pg ? QStringLiteral("CURRENT_DATE") : QStringLiteral("(date('now', 'localtime') || ' 00:00:00')");
    if (isText(c.type))
        return pg ? QStringLiteral("to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')")
                  : QStringLiteral("(datetime('now', 'localtime'))");
    return pg ? QStringLiteral("LOCALTIMESTAMP(0)") : QStringLiteral("(datetime('now', 'localtime'))");
}

// SQLite: the column is the first of a key or index of the table, which then serves a prefix
// LIKE on it as an index of its own would.
bool leadsAnIndex(const Table& t, const QString& column)
{
    // Only the first column counts: an index on (code, name) is ordered by code and helps a prefix
    // of code, not of name.
    const auto leads = [&](const QStringList& columns) {
        return !columns.isEmpty() && columns.first().trimmed().compare(column, Qt::CaseInsensitive) == 0;
    };
    if (leads(t.primaryKeyColumns()))
        return true;
    if (const ColumnDef* c = t.findColumn(column); c && c->unique)
        return true;
    for (const QStringList& u : t.uniqueKeys())
        if (leads(u))
            return true;
    for (const IndexDef& i : t.indexes())
        if (leads(i.columns))
            return true;
    return false;
}

// The CREATE INDEX of one of the table's plain indexes; `ifMissing` adds IF NOT EXISTS.
QString indexDdl(const Table& t, const IndexDef& i, bool pg, bool ifMissing = false)
{
    // The given name is used as it stands and otherwise derived. upgradeTableInPlace() finds
    // missing indexes by this name alone, so it has to come out the same for the same definition
    // each time.
    const QString name = i.name.isEmpty() ? derivedName(QStringLiteral("ix"), t.name(), i.columns) : i.name;
    return QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
        .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(),
             ident(name, pg), ident(t.name(), pg), identList(i.columns, pg));
}

}   // namespace

// nullptr both when the table is not in the list and when it lacks the column. The pointer goes
// into the caller's vector and is good only as long as that vector is unchanged.
const ColumnDef* declaredColumn(const QVector<Table>& tables, const QString& table, const QString& column)
{
    for (const Table& t : tables)
        if (t.name().compare(table, Qt::CaseInsensitive) == 0)
            return t.findColumn(column);
    return nullptr;
}

// The declared length of a char, varchar or nvarchar column. 0 covers the remaining cases: no such
// table or column, another type, a text without a limit.
int declaredTextLength(const QVector<Table>& tables, const QString& table, const QString& column)
{
    const ColumnDef* c = declaredColumn(tables, table, column);
    return c && isText(c->type) && c->type != ColumnType::Text ? c->length : 0;
}

// Finds which column a violated check belongs to. The name cannot be taken apart, as table and
// column are joined by underscores and may be cut and hashed, so each pair of the given words is
// tried by building its name again. With "qorv_len_orders_code" and the words orders and code the
// answer is "code", spelt as in the list. Empty when the name is not of this kind or no pair fits.
QString lengthCheckColumn(const QString& constraintName, const QStringList& words)
{
    const QString name = constraintName.toLower();
    const QString prefix = QStringLiteral("qorv_len");
    if (!name.startsWith(prefix + QLatin1Char('_')))
        return QString();
    for (const QString& table : words) {
        // The name starts with the table's part (its first 51 characters when it was shortened).
        const QString head = (prefix + QLatin1Char('_') + table.toLower() + QLatin1Char('_')).left(51);
        // Spares the inner loop, with its hashing of long names, for words that cannot be the
        // table.
        if (!name.startsWith(head))
            continue;
        for (const QString& column : words) {
            if (derivedName(prefix, table, {column}) == name)
                return column;
        }
    }
    return QString();
}

// Writes the statements that make the table, in the order they must run: on PostgreSQL the domains
// first, then the table, on SQLite its rounding triggers, then the indexes. It touches no
// database, so a faulty definition throws before anything is changed. The order is part of the
// contract: rebuildSqliteTable() takes the first statement for SQLite as the CREATE TABLE, and
// upgradeTableInPlace() picks the CREATE INDEX statements out by their text.
QStringList tableDdl(const Table& t, bool pg)
{
    if (t.columns().isEmpty())
        throw DbError(DbError::Other, QStringLiteral("Table %1 has no columns.").arg(t.name()));
    const QString table = ident(t.name(), pg);
    const QString identityCol = t.identityColumn();
    QStringList pk = t.primaryKeyColumns();
    // SQLite keeps an identity only as the row key; a primary key of other columns becomes a
    // unique constraint beside it (same effect: not null and no duplicates).
    const bool sqlitePkAsUnique = !pg && !identityCol.isEmpty()
        && !(pk.size() == 1 && pk.first().compare(identityCol, Qt::CaseInsensitive) == 0) && !pk.isEmpty();
    // When the identity is the whole key, SQLite needs no key clause, because the column's type
    // already says PRIMARY KEY; PostgreSQL's identity type does not, so the clause is written
    // there.
    const bool identityIsPk =
        pk.size() == 1 && !identityCol.isEmpty() && pk.first().compare(identityCol, Qt::CaseInsensitive) == 0;

    // On PostgreSQL each length-limited text column is of a domain of its own that carries the
    // column's named length check: the server checks a domain only where a value is assigned,
    // whereas it prepares and checks every CHECK of a table again on each update of any column.
    // A domain left over by a table dropped without its domains is dropped first.
    QStringList out;
    // Both loops over the columns use the same test and the same name, so a domain dropped here is
    // one that is created right after it. The column definitions further down then refer to it,
    // which is why the domains precede the table.
    QStringList domains;
    if (pg) {
        for (const ColumnDef& c : t.columns())
            if (hasLengthCheck(c))
                domains << ident(lengthDomainName(t.name(), c.name), pg);
        if (!domains.isEmpty())
            out << QStringLiteral("DROP DOMAIN IF EXISTS %1").arg(domains.join(QStringLiteral(", ")));
        for (const ColumnDef& c : t.columns())
            if (hasLengthCheck(c))
                out << QStringLiteral("CREATE DOMAIN %1 AS citext CONSTRAINT %2 CHECK (char_length(VALUE) <= %3)")
                           .arg(ident(lengthDomainName(t.name(), c.name), pg),
                                ident(derivedName(QStringLiteral("qorv_len"), t.name(), {c.name}), pg))
                           .arg(c.length);
    }

    QStringList parts;
    for (const ColumnDef& c : t.columns()) {
        QString def = ident(c.name, pg) + QLatin1Char(' ')
            + (pg && hasLengthCheck(c) ? ident(lengthDomainName(t.name(), c.name), pg) : columnType(c, pg));
        // Key columns are made NOT NULL explicitly. SQLite lets NULLs into a primary key that is
        // not its integer row key, and into the UNIQUE that may stand in for the key, so without
        // this the engines would differ.
        const bool inPk = pk.contains(c.name, Qt::CaseInsensitive);
        if (c.type != ColumnType::Identity && (c.notNull || inPk))
            def += QStringLiteral(" NOT NULL");
        if (c.defaultNow)
            def += QStringLiteral(" DEFAULT ") + nowDefault(c, pg);
        else if (c.defaultValue.isValid() && c.type != ColumnType::Identity)
            def += QStringLiteral(" DEFAULT ") + literal(c.defaultValue, c.type);
        if (c.unique)
            def += QStringLiteral(" UNIQUE");
        if (!pg && c.type == ColumnType::Decimal) {
            // SQLite keeps any number: refuse what does not fit the precision, as a server does.
            const int p = c.length > 0 ? c.length : 18;
            // The digits left of the point are precision minus scale: decimal(6,2) leaves four, so
            // the check is abs(x) < 1e4 and 10000 is refused. A NULL passes, as a check fails only
            // when it is false.
            def += QStringLiteral(" CONSTRAINT %1 CHECK (abs(%2) < 1e%3)")
                       .arg(ident(derivedName(QStringLiteral("qorv_len"), t.name(), {c.name}), pg), ident(c.name, pg))
                       .arg(p - c.scale);
        }
        if (hasLengthCheck(c) && !pg) {
            def += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                       .arg(ident(derivedName(QStringLiteral("qorv_len"), t.name(), {c.name}), pg), ident(c.name, pg))
                       .arg(c.length);
        }
        if (!pg && wholeRange(c.type)) {
            // SQLite keeps any number: refuse what the server's column does not hold once
            // rounded (the bounds are the halves beyond its range).
            const qint64 hi = *wholeRange(c.type);
            // For a smallint hi is 32767, so the check reads x > -32768.5 AND x < 32767.5. 32767.4
            // passes and is then rounded to 32767 by the trigger, while 32767.5 would round to
            // 32768 and is refused. The check shares the qorv_len prefix, so lengthCheckColumn()
            // can name this column too.
            def += QStringLiteral(" CONSTRAINT %1 CHECK (%2 > -%3.5 AND %2 < %4.5)")
                       .arg(ident(derivedName(QStringLiteral("qorv_len"), t.name(), {c.name}), pg), ident(c.name, pg))
                       .arg(hi + 1)
                       .arg(hi);
        }
        parts << def;
    }
    // Take an identity id beside a key on code. PostgreSQL gets PRIMARY KEY (code); SQLite gets id
    // as its row key and UNIQUE (code). With the key on id itself SQLite gets no clause at all,
    // and without an identity both engines get the plain PRIMARY KEY.
    if (!pk.isEmpty()) {
        if (sqlitePkAsUnique)
            parts << QStringLiteral("UNIQUE (%1)").arg(identList(pk, pg));
        else if (!(identityIsPk && !pg))
            parts << QStringLiteral("PRIMARY KEY (%1)").arg(identList(pk, pg));
    } else if (pg && !identityCol.isEmpty()) {
        // The identity column is the key on both engines when no other key is declared.
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(ident(identityCol, pg));
    }
    for (const QStringList& u : t.uniqueKeys())
        parts << QStringLiteral("UNIQUE (%1)").arg(identList(u, pg));
    // PostgreSQL checks each statement at once as usual, but a transaction may postpone these
    // checks to its end with SET CONSTRAINTS. upgradeTableInPlace() adds its references with the
    // same words, so that an upgraded table behaves as a fresh one.
    const QString deferrable = pg ? QStringLiteral(" DEFERRABLE INITIALLY IMMEDIATE") : QString();
    for (const ColumnDef& c : t.columns())
        if (!c.refTable.isEmpty())
            parts << QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3) ON DELETE NO ACTION%4")
                         .arg(ident(c.name, pg), ident(c.refTable, pg),
                              ident(c.refColumn.isEmpty() ? c.name : c.refColumn, pg), deferrable);
    for (const ForeignKeyDef& f : t.foreignKeys())
        parts << QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3) ON DELETE NO ACTION%4")
                     .arg(identList(f.columns, pg), ident(f.refTable, pg),
                          identList(f.refColumns.isEmpty() ? f.columns : f.refColumns, pg), deferrable);

    // The fill factor below is appended to the last statement in the list, so nothing may be added
    // to the list between this line and that one.
    out << QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(table, parts.join(QStringLiteral(",\n  ")));
    if (pg && t.fillFactorPercent())
        out.last() += QStringLiteral(" WITH (fillfactor = %1)").arg(t.fillFactorPercent());
    if (!pg) {
        // SQLite keeps every decimal place; round to the column's scale as a server stores it.
        for (const ColumnDef& c : t.columns()) {
            if (c.type != ColumnType::Decimal)
                continue;
            const QString col = ident(c.name, pg);
            // With scale 2 a stored 1.239 differs from round(1.239, 2) and is updated to 1.24,
            // while 1.5 is left alone. The condition is also what ends it: once rounded, the value
            // equals its own rounding and the trigger's update has no reason to fire again.
            // Integers are skipped, having no places to round.
            const QString when =
                QStringLiteral("WHEN typeof(NEW.%1) = 'real' AND NEW.%1 <> round(NEW.%1, %2)").arg(col).arg(c.scale);
            const QString body =
                QStringLiteral("BEGIN UPDATE %1 SET %2 = round(NEW.%2, %3) WHERE rowid = NEW.rowid; END")
                    .arg(table, col)
                    .arg(c.scale);
            out << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 %3 %4")
                       .arg(ident(derivedName(QStringLiteral("qorv_scale_i"), t.name(), {c.name}), pg), table, when,
                            body);
            out << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 %4 %5")
                       .arg(ident(derivedName(QStringLiteral("qorv_scale_u"), t.name(), {c.name}), pg), col, table,
                            when, body);
        }
        out << wholeNumberTriggers(t);
    }
    for (const IndexDef& i : t.indexes())
        out << indexDdl(t, i, pg);
    for (const QString& column : t.searchColumns()) {
        // The name in the search list may differ in case from the column's. From here on the
        // declared spelling c->name is used, so the index names and the SQL come from the
        // definition.
        const ColumnDef* c = t.findColumn(column);
        if (!c || !isText(c->type))
            throw DbError(
                DbError::Other,
                QStringLiteral("Table %1: a search index needs a text column, not \"%2\".").arg(t.name(), column));
        const QString col = ident(c->name, pg);
        if (pg) {
            // The expression LIKE compares on PostgreSQL (like_text.h), in the order of its
            // characters for prefixes and as trigrams for a text anywhere. New rows wait in the
            // trigram index's pending list, which every search reads through, until vacuum or
            // until the list outgrows its limit: a small limit (kB) keeps searches fast after
            // many rows were written, while rows still go in by the batch.
            out << QStringLiteral("CREATE INDEX %1 ON %2 (lower(%3::text) text_pattern_ops)")
                       .arg(ident(derivedName(QStringLiteral("ixs"), t.name(), {c->name}), pg), table, col);
            out << QStringLiteral("CREATE INDEX %1 ON %2 USING gin (lower(%3::text) gin_trgm_ops) "
                                  "WITH (gin_pending_list_limit = 256)")
                       .arg(ident(derivedName(QStringLiteral("ixt"), t.name(), {c->name}), pg), table, col);
            // Trigrams find no text shorter than three characters: the column's grams do.
            out << gramIndexDdl(ident(derivedName(QStringLiteral("ixg"), t.name(), {c->name}), pg), table, col);
        } else if (!leadsAnIndex(t, c->name)) {
            // The column's own NOCASE order is the one SQLite's LIKE ignores case by.
            out << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                       .arg(ident(derivedName(QStringLiteral("ixs"), t.name(), {c->name}), pg), table, col);
        }
    }
    // Tested for both engines although only PostgreSQL gets the index, so that a definition made
    // on SQLite does not fail first when it is copied to a server.
    if (t.hasLookupIndex() && t.searchColumns().isEmpty())
        throw DbError(DbError::Other,
                      QStringLiteral("Table %1: a lookup index needs the search columns declared.").arg(t.name()));
    if (pg && t.hasLookupIndex()) {
        // The list's order first, then the forms the LIKEs compare (like_text.h): an index-only
        // scan evaluates "lower(code::text) LIKE ? OR lower(name::text) LIKE ?" from the stored
        // forms, where a walk of the key fetches each row and lower-cases both values (most of
        // the time of a broad prefix: 8,000 rows walked for 1,000 shown). The other search
        // columns are carried for the list: an index-only scan returns columns, not the values
        // of expressions. Packed full, as the planner weighs its pages against the key's and the
        // table's: on a table whose rows lie in the code's order the margin is small (830 pages
        // against 388 of the key and 2,165 of the table for 100,000 materials), and where many
        // pages are not all-visible or the index has grown by splits, it walks the key as before.
        const ColumnDef* first = t.findColumn(t.searchColumns().first());
        // For the search columns code, name and spec the index is on (code, lower(code::text),
        // lower(name::text), lower(spec::text)) and includes name and spec. The first column is
        // already a key, so it is not carried a second time.
        QStringList keys {ident(first->name, pg)};
        QStringList carried;
        for (const QString& column : t.searchColumns()) {
            const ColumnDef* c = t.findColumn(column);
            keys << QStringLiteral("lower(%1::text)").arg(ident(c->name, pg));
            if (c != first)
                carried << ident(c->name, pg);
        }
        out << QStringLiteral("CREATE INDEX %1 ON %2 (%3)%4 WITH (fillfactor = 100)")
                   .arg(ident(derivedName(QStringLiteral("ixo"), t.name(), {first->name}), pg), table,
                        keys.join(QStringLiteral(", ")),
                        carried.isEmpty() ? QString()
                                          : QStringLiteral(" INCLUDE (%1)").arg(carried.join(QStringLiteral(", "))));
    }
    return out;
}

// ---------------------------------------------------------------- catalogue

namespace {

// PostgreSQL: creates the extension when the database has none of that name (citext and
// pg_trgm are trusted: the database's owner may create them).
void ensureExtension(Connection& conn, const QString& name)
{
    // The extension is looked up first, so that a database which already has it is not sent a
    // CREATE EXTENSION at all.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_extension WHERE extname = ?"), {name}).toInt() == 0)
        conn.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS %1").arg(name));
}

// PostgreSQL: the function of a text's grams the gram indexes are made of (text_index.h).
void ensureGramFunction(Connection& conn)
{
    if (conn.scalar(QStringLiteral("SELECT to_regprocedure('qorv_grams(text)') IS NULL")).toBool())
        conn.exec(gramFunctionDdl());
}

// The old entry is deleted and a new one inserted, so the object gets a new seq and moves to the
// end of the catalogue's order. Where the place must stay, recordTableDefinition() updates the
// entry instead. PostgreSQL's catalogue has no unique name, so the delete is what keeps one entry
// for each name.
void record(Connection& conn, const QString& name, const QString& kind, const QString& definition)
{
    conn.exec(QStringLiteral("DELETE FROM qorv_schema WHERE lower(name) = lower(?)"), {name});
    conn.exec(QStringLiteral("INSERT INTO qorv_schema (name, kind, definition) VALUES (?, ?, ?)"),
              {name, kind, definition});
}

}   // namespace

// Gives PostgreSQL what the DDL and the queries here build on: citext for the text columns and
// their domains, the trigram operators, the gram function and a round() for floats. Each step
// looks first whether the thing exists, so a second call changes nothing. SQLite needs none of it.
void prepareNewDatabase(Connection& conn)
{
    if (!conn.isPostgres())
        return;
    ensureExtension(conn, QStringLiteral("citext"));
    ensureExtension(conn, QStringLiteral("pg_trgm"));
    ensureGramFunction(conn);
    // ROUND(x, n) of a float: SQLite has it, PostgreSQL only for numeric.
    if (conn.scalar(QStringLiteral("SELECT to_regprocedure('round(double precision, integer)') IS NULL")).toBool())
        conn.exec(QStringLiteral("CREATE FUNCTION round(double precision, integer) RETURNS double precision "
                                 "LANGUAGE sql IMMUTABLE STRICT AS 'SELECT round($1::numeric, $2)::double precision'"));
}

// Makes the table qorv_schema at first need. The number seq grows with each new entry and gives
// the order in which objects were made, which catalogue() returns. A database that already has the
// catalogue is not prepared again, so whatever a later table needs beyond that has to be ensured
// by its creator.
void ensureCatalogue(Connection& conn)
{
    if (conn.tableExists(QStringLiteral("qorv_schema")))
        return;
    prepareNewDatabase(conn);
    if (conn.isSqlite())
        conn.exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS qorv_schema (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "name TEXT NOT NULL COLLATE NOCASE UNIQUE, kind TEXT NOT NULL, definition TEXT NOT NULL)"));
    else
        conn.exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS qorv_schema (seq integer GENERATED BY DEFAULT AS "
                           "IDENTITY PRIMARY KEY, name text NOT NULL, kind text NOT NULL, definition text NOT NULL)"));
}

void createTable(Connection& conn, const Table& table)
{
    // Written before the transaction starts, so a definition that tableDdl() refuses leaves the
    // database untouched, the catalogue included.
    const QStringList ddl = tableDdl(table, conn.isPostgres());
    Transaction tx(conn);
    ensureCatalogue(conn);
    // A database prepared before search indexes existed may lack the trigram operators.
    if (conn.isPostgres() && !table.searchColumns().isEmpty()) {
        ensureExtension(conn, QStringLiteral("pg_trgm"));
        ensureGramFunction(conn);
    }
    for (const QString& stmt : ddl)
        conn.exec(stmt);
    // SQLite finds a text anywhere in the search columns from their trigrams (text_index.h).
    if (trigramIndexAvailable(conn))
        for (const QString& stmt : textIndexDdl(table))
            conn.exec(stmt);
    // The record is written in the same transaction as the objects, so the catalogue cannot name a
    // table that was not made. It is what dropObject() later takes the domains' names from.
    record(conn, table.name(), QStringLiteral("table"),
           QString::fromUtf8(QJsonDocument(table.toJson()).toJson(QJsonDocument::Compact)));
    tx.commit();
}

// Only the name is checked and quoted; selectSql is put into the statement as it stands, so it
// must already be in the engine's own dialect. The same text is recorded, for viewSql() to give
// back.
void createView(Connection& conn, const QString& name, const QString& selectSql)
{
    Transaction tx(conn);
    ensureCatalogue(conn);
    conn.exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(ident(name.trimmed(), conn.isPostgres()), selectSql));
    QJsonObject o;
    o.insert(QStringLiteral("name"), name.trimmed());
    o.insert(QStringLiteral("sql"), selectSql);
    record(conn, name.trimmed(), QStringLiteral("view"),
           QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    tx.commit();
}

// An entry whose definition is not a JSON object, or has no "sql" member, gives an empty string
// and not an error.
QString viewSql(const CatalogueEntry& entry)
{
    return QJsonDocument::fromJson(entry.definition.toUtf8()).object().value(QStringLiteral("sql")).toString();
}

// Makes a recorded object again on any connection, since the record holds the definition and not
// the engine's DDL. What it refers to must exist already, so entries are to be run in the order
// catalogue() gives. A kind other than "view" is taken for a table.
void createFromCatalogue(Connection& conn, const CatalogueEntry& entry)
{
    if (entry.kind == QLatin1String("view"))
        createView(conn, entry.name, viewSql(entry));
    else
        createTable(conn, Table::fromJson(entry.definition));
}

void dropObject(Connection& conn, const QString& name)
{
    Transaction tx(conn);
    ensureCatalogue(conn);
    // The entry is read before anything is dropped, as it tells whether DROP VIEW or DROP TABLE is
    // right and which domains belong to the table. An object without an entry is dropped as a
    // table, and its domains then stay.
    const RecordSet entry =
        conn.query(QStringLiteral("SELECT kind, definition FROM qorv_schema WHERE lower(name) = lower(?)"), {name});
    const bool view = !entry.isEmpty() && entry.first().string(QStringLiteral("kind")) == QLatin1String("view");
    conn.exec(
        QStringLiteral("DROP %1 %2")
            .arg(view ? QStringLiteral("VIEW") : QStringLiteral("TABLE"), ident(name.trimmed(), conn.isPostgres())));
    // The table's triggers go with it; its text indexes and their pending lists do not.
    if (conn.isSqlite() && !view)
        for (const QString& index : {textIndexName(name), gramIndexName(name)})
            for (const QString& t : {index, pendingListName(index)})
                conn.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(ident(t, false)));
    // The domains of its length-limited columns go with the table.
    if (conn.isPostgres() && !view && !entry.isEmpty()) {
        // The domains can go only after the table, because PostgreSQL refuses to drop one that a
        // column still uses. IF EXISTS lets a table pass whose columns never got domains.
        const Table t = Table::fromJson(entry.first().string(QStringLiteral("definition")));
        QStringList domains;
        for (const ColumnDef& c : t.columns())
            if (hasLengthCheck(c))
                domains << ident(lengthDomainName(t.name(), c.name), true);
        if (!domains.isEmpty())
            conn.exec(QStringLiteral("DROP DOMAIN IF EXISTS %1").arg(domains.join(QStringLiteral(", "))));
    }
    conn.exec(QStringLiteral("DELETE FROM qorv_schema WHERE lower(name) = lower(?)"), {name});
    tx.commit();
}

namespace {

// The catalogue's record of the stored table `name` (none when it holds none), and the record
// written back; both inside the caller's transaction.
std::optional<QJsonObject> storedTableDefinition(Connection& conn, const QString& name)
{
    ensureCatalogue(conn);
    const RecordSet entry = conn.query(
        QStringLiteral("SELECT definition FROM qorv_schema WHERE lower(name) = lower(?) AND kind = 'table'"), {name});
    if (entry.isEmpty())
        return std::nullopt;
    // The JSON itself and not a Table, so that retypeColumn() can replace one column in it and
    // write the rest back unchanged.
    return QJsonDocument::fromJson(entry.first().string(QStringLiteral("definition")).toUtf8()).object();
}

void recordTableDefinition(Connection& conn, const QString& name, const QJsonObject& definition)
{
    conn.exec(QStringLiteral("UPDATE qorv_schema SET definition = ? WHERE lower(name) = lower(?) AND kind = 'table'"),
              {QString::fromUtf8(QJsonDocument(definition).toJson(QJsonDocument::Compact)), name});
}

}   // namespace

// Brings one stored column to its declared type and returns the names of the views dropped for it,
// which the caller has to make again. An empty list also means there was nothing to do: the column
// is not declared, the table or column is not in the catalogue, or its record already equals the
// declaration. The ALTER runs on PostgreSQL only; on SQLite the record alone changes.
QStringList retypeColumn(Connection& conn, const Table& table, const QString& column)
{
    const auto wanted = std::find_if(table.columns().cbegin(), table.columns().cend(), [&](const ColumnDef& c) {
        return c.name.compare(column, Qt::CaseInsensitive) == 0;
    });
    if (wanted == table.columns().cend())
        return {};
    Transaction tx(conn);
    const std::optional<QJsonObject> held = storedTableDefinition(conn, table.name());
    if (!held)
        return {};
    QJsonObject stored = *held;
    QJsonArray columns = stored.value(QStringLiteral("columns")).toArray();
    const QJsonArray templateColumns = table.toJson().value(QStringLiteral("columns")).toArray();
    // The declared column in its JSON form, taken by position because toJson() keeps the column
    // order. The comparison with the record then covers each property at once, not only the type.
    const QJsonObject wantedJson = templateColumns.at(int(wanted - table.columns().cbegin())).toObject();
    int at = -1;
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).toObject().value(QStringLiteral("name")).toString().compare(column, Qt::CaseInsensitive) == 0)
            at = i;
    if (at < 0 || columns.at(at).toObject() == wantedJson)
        return {};
    QStringList dropped;
    // PostgreSQL refuses to change the type of a column that a view uses, so the views over it
    // must go first.
    if (conn.isPostgres()) {
        auto names = [](const RecordSet& rs) {
            QStringList out;
            for (const Row& r : rs)
                out << r.string(0);
            return out;
        };
        // The views over the column, then the views over those, until none is left.
        QStringList found = names(conn.query(QStringLiteral("SELECT DISTINCT v.relname FROM pg_depend d "
                                                            "JOIN pg_rewrite r ON r.oid = d.objid "
                                                            "JOIN pg_class v ON v.oid = r.ev_class "
                                                            "JOIN pg_class t ON t.oid = d.refobjid "
                                                            "JOIN pg_attribute a ON a.attrelid = t.oid "
                                                            "AND a.attnum = d.refobjsubid "
                                                            "WHERE t.relname = lower(?) AND a.attname = lower(?) "
                                                            "AND v.oid <> t.oid"),
                                             {table.name(), column}));
        while (!found.isEmpty()) {
            QStringList next;
            for (const QString& view : found) {
                // A view can be reached along several paths, for example when it joins two views
                // over the same column. Skipping those already listed keeps each name once in the
                // DROP and ends the search.
                if (dropped.contains(view, Qt::CaseInsensitive))
                    continue;
                dropped << view;
                next << names(conn.query(QStringLiteral("SELECT DISTINCT v.relname FROM pg_depend d "
                                                        "JOIN pg_rewrite r ON r.oid = d.objid "
                                                        "JOIN pg_class v ON v.oid = r.ev_class "
                                                        "WHERE d.refobjid = to_regclass(?) AND v.oid <> d.refobjid"),
                                         {ident(view, true)}));
            }
            found = next;
        }
        if (!dropped.isEmpty()) {
            QStringList views;
            for (const QString& v : dropped)
                views << ident(v, true);
            // One statement for all of them: PostgreSQL allows views that depend on each other to
            // go when they are named together, so their order does not matter. Without CASCADE
            // nothing outside the list can disappear unnoticed.
            conn.exec(QStringLiteral("DROP VIEW %1").arg(views.join(QStringLiteral(", "))));
            for (const QString& v : dropped)
                conn.exec(QStringLiteral("DELETE FROM qorv_schema WHERE lower(name) = lower(?)"), {v});
        }
        const ColumnDef& c = *wanted;
        QString type = columnType(c, true);
        if (hasLengthCheck(c)) {
            type = ident(lengthDomainName(table.name(), c.name), true);
            conn.exec(QStringLiteral("DROP DOMAIN IF EXISTS %1").arg(type));
            conn.exec(QStringLiteral("CREATE DOMAIN %1 AS citext CONSTRAINT %2 CHECK (char_length(VALUE) <= %3)")
                          .arg(type, ident(derivedName(QStringLiteral("qorv_len"), table.name(), {c.name}), true))
                          .arg(c.length));
        }
        // The value goes through text, since PostgreSQL has no direct cast between many pairs of
        // types. A stored value whose text the new type does not accept makes the statement fail.
        conn.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING CAST(CAST(%2 AS text) AS %3)")
                      .arg(ident(table.name(), true), ident(c.name, true), type));
    }
    columns.replace(at, wantedJson);
    stored.insert(QStringLiteral("columns"), columns);
    recordTableDefinition(conn, table.name(), stored);
    tx.commit();
    return dropped;
}

// The recorded tables and views in the order of seq. It only reads: a database without a catalogue
// gives an empty list and does not get one by being asked.
QVector<CatalogueEntry> catalogue(Connection& conn)
{
    QVector<CatalogueEntry> out;
    if (!conn.tableExists(QStringLiteral("qorv_schema")))
        return out;
    for (const Row& r : conn.query(QStringLiteral("SELECT seq, name, kind, definition FROM qorv_schema ORDER BY seq")))
        out.push_back(CatalogueEntry {r.string(QStringLiteral("name")), r.string(QStringLiteral("kind")),
                                      r.string(QStringLiteral("definition")), r.toInt(QStringLiteral("seq"))});
    return out;
}

// ---------------------------------------------------------------- upgrade of a stored table

namespace {

// How a key that was left out is named in TableUpgradeResult::left, for example "Orders (code,
// line) UNIQUE".
QString keyText(const QString& table, const QStringList& columns, const char* what = "")
{
    return QStringLiteral("%1 (%2)%3").arg(table, columns.join(QStringLiteral(", ")), QLatin1String(what));
}

// The stored table's columns, folded to lower case, in their order.
QStringList storedColumns(Connection& conn, const QString& table)
{
    QStringList out;
    if (conn.isPostgres()) {
        for (const Row& r : conn.query(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                                      "table_schema = current_schema() AND table_name = lower(?) "
                                                      "ORDER BY ordinal_position"),
                                       {table}))
            out << r.string(0).toLower();
    } else {
        for (const Row& r : conn.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
            out << r.string(0).toLower();
    }
    return out;
}

// `present` must hold names in lower case, as storedColumns() gives them; the names asked for may
// be in any case and have blanks around them.
bool allPresent(const QStringList& present, const QStringList& columns)
{
    for (const QString& c : columns)
        if (!present.contains(c.trimmed().toLower()))
            return false;
    return true;
}

// Asks for one row only, so the answer does not read the whole result into memory.
bool anyRow(Connection& conn, const QString& sql, const QVariantList& params = {})
{
    return !conn.query(sql, params, 1).isEmpty();
}

// Whether the stored rows hold the same values twice in `columns` (NULLs apart, as a unique
// key takes them), or, for a primary key, a NULL in one of them. A column not stored yet takes
// its default in every row.
bool rowsBreakKey(Connection& conn, const Table& t, const QStringList& present, const QStringList& columns,
                  bool primary)
{
    const bool pg = conn.isPostgres();
    const QString table = ident(t.name(), pg);
    QStringList stored;
    for (const QString& c : columns) {
        if (present.contains(c.trimmed().toLower())) {
            stored << c;
            continue;
        }
        // The key has a column the table does not hold yet, and that column decides. The
        // declaration tells what each existing row will get in it, so the other columns of the key
        // are not looked at.
        const ColumnDef* d = t.findColumn(c);
        if (d && d->type == ColumnType::Identity)
            return false;   // numbered anew: never the same twice
        const bool hasDefault = d && (d->defaultValue.isValid() || d->defaultNow);
        if (!hasDefault && !primary)
            return false;   // NULL in every row: no two the same
        // OFFSET sets how many rows are harmless. With a default the second row would repeat the
        // first one's value, so one row passes and two do not. Without a default, which only a
        // primary key gets to, the very first row would have a NULL in the key.
        if (anyRow(conn, QStringLiteral("SELECT 1 FROM %1 LIMIT 1 OFFSET %2").arg(table).arg(hasDefault ? 1 : 0)))
            return true;
        return false;
    }
    QStringList notNull;
    QStringList isNull;
    for (const QString& c : stored) {
        notNull << ident(c.trimmed(), pg) + QStringLiteral(" IS NOT NULL");
        isNull << ident(c.trimmed(), pg) + QStringLiteral(" IS NULL");
    }
    // A primary key takes no NULL in any of its columns, hence the OR. The duplicate search below
    // asks for all columns to be filled, hence its AND: rows with a NULL never clash in a unique
    // key.
    if (primary && anyRow(conn, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, isNull.join(" OR "))))
        return true;
    return anyRow(conn,
                  QStringLiteral("SELECT 1 FROM %1 WHERE %2 GROUP BY %3 HAVING COUNT(*) > 1")
                      .arg(table, notNull.join(QStringLiteral(" AND ")), identList(stored, pg)));
}

// Whether a stored row names in `columns` a row that `refTable` lacks.
bool rowsBreakReference(Connection& conn, const Table& t, const QStringList& present, const QStringList& columns,
                        const QString& refTable, const QStringList& refColumns)
{
    const bool pg = conn.isPostgres();
    const QString table = ident(t.name(), pg);
    if (!allPresent(present, columns))
        return false;   // a new column: NULL in every row, or its default, which the template's parents hold
    // Without the parent table no row can have its parent, so a single stored row is enough to
    // give the reference up; an empty table keeps it.
    if (!conn.tableExists(refTable))
        return anyRow(conn, QStringLiteral("SELECT 1 FROM %1").arg(table));
    QStringList given;
    QStringList match;
    for (int i = 0; i < columns.size(); ++i) {
        given << QStringLiteral("c.%1 IS NOT NULL").arg(ident(columns.at(i).trimmed(), pg));
        // An empty place in refColumns falls back to the column's own name. A row with a NULL in
        // one of the columns is not looked at, since a foreign key does not check such a row.
        match << QStringLiteral("p.%1 = c.%2")
                     .arg(ident(refColumns.value(i, columns.at(i)).trimmed(), pg), ident(columns.at(i).trimmed(), pg));
    }
    return anyRow(
        conn,
        QStringLiteral("SELECT 1 FROM %1 c WHERE %2 AND NOT EXISTS (SELECT 1 FROM %3 p WHERE %4)")
            .arg(table, given.join(QStringLiteral(" AND ")), ident(refTable, pg), match.join(QStringLiteral(" AND "))));
}

// `declared` without what the stored rows do not allow, each named in `left`; with the columns
// the stored table has beyond it (from the catalogue's record, or kept as they are), so that
// nothing stored is lost.
Table allowedTable(Connection& conn, const Table& declared, const QStringList& present,
                   const std::optional<QJsonObject>& held, QStringList& left)
{
    const QString name = declared.name();
    // The declaration is changed in its JSON form: members are removed or added there, and the
    // table is read back from it at the end. The checks keep asking the untouched `declared`, so
    // giving up one key does not alter the test of the next.
    QJsonObject j = declared.toJson();
    const bool hasRows = anyRow(conn, QStringLiteral("SELECT 1 FROM %1").arg(ident(name, conn.isPostgres())));
    QJsonArray columns = j.value(QStringLiteral("columns")).toArray();
    for (int i = 0; i < columns.size(); ++i) {
        QJsonObject c = columns.at(i).toObject();
        const QString column = c.value(QStringLiteral("name")).toString();
        const ColumnDef* d = declared.findColumn(column);
        if (c.value(QStringLiteral("unique")).toBool() && rowsBreakKey(conn, declared, present, {column}, false)) {
            c.remove(QStringLiteral("unique"));
            left << keyText(name, {column}, " UNIQUE");
        }
        if (!c.value(QStringLiteral("refTable")).toString().isEmpty()
            && rowsBreakReference(conn, declared, present, {column}, d->refTable,
                                  {d->refColumn.isEmpty() ? column : d->refColumn})) {
            c.remove(QStringLiteral("refTable"));
            c.remove(QStringLiteral("refColumn"));
            left << keyText(name, {column}, " REFERENCES");
        }
        const bool inKey = declared.primaryKeyColumns().contains(column, Qt::CaseInsensitive);
        // On an empty table nothing stands against NOT NULL. With rows, a stored column must have
        // no NULL in it, and a new one must have a default, or its value would be NULL in each
        // existing row.
        if ((d->notNull || inKey) && d->type != ColumnType::Identity && hasRows) {
            const bool stored = present.contains(column.toLower());
            const bool nulls = stored
                ? anyRow(conn,
                         QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL")
                             .arg(ident(name, conn.isPostgres()), ident(column, conn.isPostgres())))
                : !(d->defaultValue.isValid() || d->defaultNow);
            if (nulls) {
                c.remove(QStringLiteral("notNull"));
                // The primary key has to go as well, because tableDdl() makes its columns NOT NULL
                // again by itself. The test of the key further down then finds no member and does
                // not name it a second time.
                if (inKey)
                    j.remove(QStringLiteral("primaryKey"));
                left << keyText(name, {column}, " NOT NULL");
            }
        }
        columns.replace(i, c);
    }
    // The columns the table holds that the declaration no longer has.
    const Table heldTable = held ? Table::fromJson(*held) : Table(name);
    for (const QString& p : present) {
        if (declared.findColumn(p))
            continue;
        // The recorded column keeps its type, length and default but loses its constraints:
        // statements written for the new declaration no longer name it, and NOT NULL without a
        // default would make their inserts fail.
        if (const ColumnDef* h = heldTable.findColumn(p)) {
            QJsonObject c = heldTable.toJson()
                                .value(QStringLiteral("columns"))
                                .toArray()
                                .at(int(h - heldTable.columns().data()))
                                .toObject();
            c.remove(QStringLiteral("notNull"));
            c.remove(QStringLiteral("unique"));
            c.remove(QStringLiteral("refTable"));
            c.remove(QStringLiteral("refColumn"));
            columns.append(c);
        } else {
            // The catalogue knows nothing of this column. As "binary" it becomes a BLOB on SQLite,
            // which stores any value without converting it, so a rebuild copies the content
            // unchanged. On PostgreSQL an existing column's type is not touched by the upgrade.
            columns.append(
                QJsonObject {{QStringLiteral("name"), p}, {QStringLiteral("type"), QStringLiteral("binary")}});
        }
    }
    j.insert(QStringLiteral("columns"), columns);
    if (j.contains(QStringLiteral("primaryKey"))
        && rowsBreakKey(conn, declared, present, declared.primaryKeyColumns(), true)) {
        j.remove(QStringLiteral("primaryKey"));
        left << keyText(name, declared.primaryKeyColumns(), " PRIMARY KEY");
    }
    QJsonArray uniques;
    for (const QStringList& u : declared.uniqueKeys()) {
        if (rowsBreakKey(conn, declared, present, u, false))
            left << keyText(name, u, " UNIQUE");
        else
            uniques.append(toArray(u));
    }
    j.remove(QStringLiteral("uniqueKeys"));
    if (!uniques.isEmpty())
        j.insert(QStringLiteral("uniqueKeys"), uniques);
    QJsonArray references;
    for (const ForeignKeyDef& f : declared.foreignKeys()) {
        if (rowsBreakReference(conn, declared, present, f.columns, f.refTable,
                               f.refColumns.isEmpty() ? f.columns : f.refColumns))
            left << keyText(name, f.columns, " REFERENCES");
        else
            references.append(declared.toJson()
                                  .value(QStringLiteral("foreignKeys"))
                                  .toArray()
                                  .at(int(&f - declared.foreignKeys().data())));
    }
    j.remove(QStringLiteral("foreignKeys"));
    if (!references.isEmpty())
        j.insert(QStringLiteral("foreignKeys"), references);
    QJsonArray indexes = j.value(QStringLiteral("indexes")).toArray();
    for (int i = 0; i < indexes.size(); ++i) {
        QJsonObject ix = indexes.at(i).toObject();
        if (ix.value(QStringLiteral("unique")).toBool()
            && rowsBreakKey(conn, declared, present, fromArray(ix.value(QStringLiteral("columns"))), false)) {
            // Only the word UNIQUE is given up: the index is still made and serves searches,
            // unlike a unique key, which is left out altogether.
            ix.remove(QStringLiteral("unique"));
            left << keyText(name, fromArray(ix.value(QStringLiteral("columns"))), " UNIQUE");
            indexes.replace(i, ix);
        }
    }
    if (!indexes.isEmpty())
        j.insert(QStringLiteral("indexes"), indexes);
    return Table::fromJson(j);
}

// The name of the index a CREATE INDEX statement makes; empty for another statement.
QString createdIndex(const QString& statement)
{
    // Depends on the form tableDdl() writes: the name in double quotes right after INDEX. An index
    // statement written otherwise would not be recognised, and an upgrade would never make that
    // index.
    static const QRegularExpression re(QStringLiteral("^CREATE (UNIQUE )?INDEX (IF NOT EXISTS )?\"([^\"]+)\""));
    const QRegularExpressionMatch m = re.match(statement);
    return m.hasMatch() ? m.captured(3) : QString();
}

// Names in lower case, to be compared with the names createdIndex() finds.
QSet<QString> pgIndexes(Connection& conn, const QString& table)
{
    QSet<QString> out;
    for (const Row& r : conn.query(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = "
                                                  "current_schema() AND tablename = lower(?)"),
                                   {table}))
        out.insert(r.string(0).toLower());
    return out;
}

// PostgreSQL: the table changed in place to `target`.
void upgradeTableInPlace(Connection& conn, const Table& target, const QStringList& present,
                         const std::optional<QJsonObject>& held, TableUpgradeResult& result)
{
    const QString table = ident(target.name(), true);
    // Without a record the held table has no columns, so each stored column below counts as
    // different and gets its default and NOT NULL set again.
    const Table heldTable = held ? Table::fromJson(*held) : Table(target.name());
    const QStringList pk = target.primaryKeyColumns();
    for (const ColumnDef& c : target.columns()) {
        const QString column = ident(c.name, true);
        const bool inPk = pk.contains(c.name, Qt::CaseInsensitive);
        // A column the table lacks. Its domain must exist before ADD COLUMN names it, and one left
        // over under that name is dropped first. NOT NULL can stand here on a table with rows
        // because allowedTable() removed it where no default would fill them.
        if (!present.contains(c.name.toLower())) {
            if (hasLengthCheck(c)) {
                const QString domain = ident(lengthDomainName(target.name(), c.name), true);
                conn.exec(QStringLiteral("DROP DOMAIN IF EXISTS %1").arg(domain));
                conn.exec(
                    QStringLiteral("CREATE DOMAIN %1 AS citext CONSTRAINT %2 CHECK (char_length(VALUE) <= %3)")
                        .arg(domain, ident(derivedName(QStringLiteral("qorv_len"), target.name(), {c.name}), true))
                        .arg(c.length));
            }
            QString def = column + QLatin1Char(' ')
                + (hasLengthCheck(c) ? ident(lengthDomainName(target.name(), c.name), true) : columnType(c, true));
            if (c.defaultNow)
                def += QStringLiteral(" DEFAULT ") + nowDefault(c, true);
            else if (c.defaultValue.isValid() && c.type != ColumnType::Identity)
                def += QStringLiteral(" DEFAULT ") + literal(c.defaultValue, c.type);
            if (c.type != ColumnType::Identity && (c.notNull || inPk))
                def += QStringLiteral(" NOT NULL");
            conn.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, def));
            ++result.columns;
            continue;
        }
        // A column the table holds: its default and NOT NULL as declared, where the record says otherwise.
        const ColumnDef* h = heldTable.findColumn(c.name);
        if (c.type == ColumnType::Identity)
            continue;
        // Both sides have been through JSON, so equal defaults compare equal even if one was first
        // set as an int and the other as a 64-bit number. Only new rows take a changed default;
        // the stored rows keep their values.
        if (!h || h->defaultValue != c.defaultValue || h->defaultNow != c.defaultNow) {
            if (c.defaultNow)
                conn.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3")
                              .arg(table, column, nowDefault(c, true)));
            else if (c.defaultValue.isValid())
                conn.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3")
                              .arg(table, column, literal(c.defaultValue, c.type)));
            else
                conn.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(table, column));
        }
        // A column of the recorded primary key is NOT NULL in the database even if the record does
        // not say so of the column itself, so it needs no second ALTER.
        const bool heldNotNull =
            h && (h->notNull || heldTable.primaryKeyColumns().contains(c.name, Qt::CaseInsensitive));
        if ((c.notNull || inPk) && !heldNotNull)
            conn.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET NOT NULL").arg(table, column));
    }
    // The keys the table has: kind and columns.
    QSet<QString> keys;
    // Each constraint becomes one text of its kind and its columns in key order, such as
    // "u:code,line". Comparing this and not names finds a key whatever the server called it. A
    // reference is known by its own columns alone, without the parent it names.
    for (const Row& r :
         conn.query(QStringLiteral("SELECT c.contype, (SELECT string_agg(a.attname, ',' ORDER BY k.n) FROM "
                                   "unnest(c.conkey) WITH ORDINALITY k(attnum, n) JOIN pg_attribute a ON a.attrelid = "
                                   "c.conrelid AND a.attnum = k.attnum) FROM pg_constraint c WHERE c.conrelid = "
                                   "to_regclass(?) AND c.contype IN ('p', 'u', 'f')"),
                    {table}))
        keys.insert(r.string(0) + QLatin1Char(':') + r.string(1).toLower());
    const auto keyOf = [](const char* kind, const QStringList& columns) {
        QStringList folded;
        for (const QString& c : columns)
            folded << c.trimmed().toLower();
        return QLatin1String(kind) + QLatin1Char(':') + folded.join(QLatin1Char(','));
    };
    const QString identityCol = target.identityColumn();
    // The same rule as in tableDdl(): the declared key, else the identity column, else none.
    const QStringList primary = !pk.isEmpty() ? pk : identityCol.isEmpty() ? QStringList() : QStringList {identityCol};
    if (!primary.isEmpty() && !keys.contains(keyOf("p", primary))) {
        conn.exec(QStringLiteral("ALTER TABLE %1 ADD PRIMARY KEY (%2)").arg(table, identList(primary, true)));
        ++result.keys;
    }
    QVector<QStringList> uniques = target.uniqueKeys();
    // A column marked unique is the same constraint as a unique key of that one column, so both go
    // through one loop.
    for (const ColumnDef& c : target.columns())
        if (c.unique)
            uniques.prepend({c.name});
    for (const QStringList& u : uniques)
        if (!keys.contains(keyOf("u", u))) {
            conn.exec(QStringLiteral("ALTER TABLE %1 ADD UNIQUE (%2)").arg(table, identList(u, true)));
            ++result.keys;
        }
    QVector<ForeignKeyDef> references;
    for (const ColumnDef& c : target.columns())
        if (!c.refTable.isEmpty())
            references.push_back({{c.name}, c.refTable, {c.refColumn.isEmpty() ? c.name : c.refColumn}});
    references += target.foreignKeys();
    for (const ForeignKeyDef& f : references)
        if (!keys.contains(keyOf("f", f.columns))) {
            conn.exec(QStringLiteral("ALTER TABLE %1 ADD FOREIGN KEY (%2) REFERENCES %3 (%4) ON DELETE NO ACTION "
                                     "DEFERRABLE INITIALLY IMMEDIATE")
                          .arg(table, identList(f.columns, true), ident(f.refTable, true),
                               identList(f.refColumns.isEmpty() ? f.columns : f.refColumns, true)));
            ++result.keys;
        }
    // Every index a fresh table has, by its name.
    const QSet<QString> indexes = pgIndexes(conn, target.name());
    // The statements of a fresh table are written again and only those that create an index under
    // a missing name are run. Domains, the table itself and other statements give no index name
    // and are passed over. An index that exists is kept by its name, without comparing its
    // columns.
    for (const QString& statement : tableDdl(target, true)) {
        const QString index = createdIndex(statement);
        if (index.isEmpty() || indexes.contains(index.toLower()))
            continue;
        conn.exec(statement);
        ++result.indexes;
    }
    if (target.fillFactorPercent())
        conn.exec(QStringLiteral("ALTER TABLE %1 SET (fillfactor = %2)").arg(table).arg(target.fillFactorPercent()));
}

// SQLite: the objects of a table in the catalogue (the table, its indexes and triggers, and
// its text indexes' tables), each as "type name sql", sorted.
QStringList sqliteObjects(Connection& conn, const QString& table)
{
    // tbl_name is the table's own name for its indexes and triggers, so one name finds all of
    // them. The text indexes are tables of their own, each with the helper tables its suffixes
    // name. The sorted list can be compared with == against that of another database.
    QStringList names {table.toLower()};
    for (const QString& index : {textIndexName(table), gramIndexName(table)})
        for (const char* suffix : {"", "_pending", "_data", "_idx", "_content", "_docsize", "_config"})
            names << index + QLatin1String(suffix);
    QStringList marks(names.size(), QStringLiteral("?"));
    QVariantList params;
    for (const QString& n : names)
        params << n;
    QStringList out;
    for (const Row& r : conn.query(QStringLiteral("SELECT type, lower(name), sql FROM sqlite_master WHERE sql IS NOT "
                                                  "NULL AND lower(tbl_name) IN (%1)")
                                       .arg(marks.join(QStringLiteral(", "))),
                                   params))
        out << r.string(0) + QLatin1Char(' ') + r.string(1) + QLatin1Char(' ') + r.string(2);
    out.sort();
    return out;
}

// SQLite: made again as `target` with the stored rows, where its objects differ from those of
// a fresh table of `target`. Foreign keys must not be enforced meanwhile (the caller turned
// them off); where they are, a table other tables refer to is left as it is.
void rebuildSqliteTable(Connection& conn, const Table& target, const QStringList& present, TableUpgradeResult& result)
{
    const QString name = target.name();
    const QStringList ddl = tableDdl(target, false);
    const bool textIndexes = trigramIndexAvailable(conn);
    QStringList fresh;
    {
        // A database in memory gets the same statements, so the comparison is between two texts
        // the engine itself keeps, and not between its text and the one written here. It is closed
        // at the end of the block.
        Connection reference = Connection::openSqliteFile(QStringLiteral(":memory:"), true);
        for (const QString& statement : ddl)
            reference.exec(statement);
        if (textIndexes)
            for (const QString& statement : textIndexDdl(target))
                reference.exec(statement);
        fresh = sqliteObjects(reference, name);
    }
    const QStringList before = sqliteObjects(conn, name);
    if (before == fresh)
        return;
    const bool enforced = conn.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt() == 1;
    const RecordSet children = conn.query(
        QStringLiteral("SELECT m.name, f.\"from\" FROM sqlite_master m JOIN pragma_foreign_key_list(m.name) f "
                       "WHERE m.type = 'table' AND lower(f.\"table\") = lower(?) AND lower(m.name) <> lower(?)"),
        {name, name});
    // With enforcement on, dropping the old table would count as deleting its rows, which the
    // tables naming them forbid. The table is reported as left and keeps its old form.
    if (enforced && !children.isEmpty()) {
        result.left << keyText(name, {}, " (referred to by other tables)");
        return;
    }
    // The indexes (and text indexes' tables) by name.
    const auto indexNames = [&](const QStringList& objects) {
        QSet<QString> out;
        for (const QString& o : objects) {
            const QStringList words = o.split(QLatin1Char(' '));
            // An object counts as an index when it is one, or when it is a table other than the
            // table itself, which can only be one of the text index tables. Splitting at blanks
            // works because the type and the name come first and hold none.
            if (words.value(0) == QLatin1String("index")
                || (words.value(0) == QLatin1String("table") && words.value(1) != name.toLower()))
                out.insert(words.value(1));
        }
        return out;
    };
    const QSet<QString> indexesBefore = indexNames(before);
    // Origin 'c' marks an index made by CREATE INDEX; the others come from UNIQUE and PRIMARY KEY
    // clauses. Counted now, as the old table is gone when the result is filled in.
    const int keysBefore =
        conn.query(QStringLiteral("SELECT 1 FROM pragma_index_list(?) WHERE origin <> 'c'"), {name}).count()
        + conn.query(QStringLiteral("SELECT 1 FROM pragma_foreign_key_list(?)"), {name}).count();
    // Its indexes, triggers and text indexes go; the fresh table makes its own.
    for (const Row& r : conn.query(QStringLiteral("SELECT type, name FROM sqlite_master WHERE lower(tbl_name) = "
                                                  "lower(?) AND type IN ('index', 'trigger') AND sql IS NOT NULL"),
                                   {name}))
        conn.exec(QStringLiteral("DROP %1 %2").arg(r.string(0).toUpper(), ident(r.string(1), false)));
    for (const QString& index : {textIndexName(name), gramIndexName(name)})
        for (const QString& t : {index, pendingListName(index)})
            conn.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(ident(t, false)));
    const QString building = QStringLiteral("qorv_upgrading");
    // The fresh table is built beside the old one under a passing name; one left under that name
    // would stop the CREATE.
    conn.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(ident(building, false)));
    QString create = ddl.first();
    // Only the name at the start is replaced. A table that refers to itself keeps its final name
    // in the REFERENCES clause, which is right again after the rename.
    create.replace(0, QStringLiteral("CREATE TABLE ").size() + ident(name, false).size(),
                   QStringLiteral("CREATE TABLE ") + ident(building, false));
    conn.exec(create);
    QStringList copied;
    for (const ColumnDef& c : target.columns())
        if (present.contains(c.name.toLower()))
            copied << c.name;
    // Without an identity the rowid is hidden, and the copy would number the rows anew; named
    // explicitly, it stays the same. An identity column is itself the rowid and is already among
    // the columns.
    if (target.identityColumn().isEmpty())
        copied.prepend(QStringLiteral("rowid"));
    const QString columns = copied.join(QStringLiteral(", "));
    // The same list stands on both sides, so each value lands in the column it came from whatever
    // the order in the two tables. New columns are not named and take their default. The triggers
    // do not exist yet and do not fire, but the checks of the new table apply to each copied row.
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                  .arg(ident(building, false), columns, ident(name, false)));
    // Read before the DROP, which removes the table's row from sqlite_sequence. If numbers up to
    // 120 were drawn and the highest row left is 100, the copy would set the sequence to 100 and
    // number 101 would be given out twice; MAX puts 120 back.
    const QVariant sequence = conn.tableExists(QStringLiteral("sqlite_sequence"))
        ? conn.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE lower(name) = lower(?)"), {name})
        : QVariant();
    conn.exec(QStringLiteral("DROP TABLE %1").arg(ident(name, false)));
    // Renamed without the engine reading the views that name the table meanwhile missing.
    conn.exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    conn.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(ident(building, false), ident(name, false)));
    conn.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    // The numbers drawn stay drawn.
    if (!sequence.isNull())
        conn.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE lower(name) = lower(?)"),
                  {sequence, name});
    // From 1 on: the first statement was the CREATE TABLE, already run under the passing name. The
    // rest are triggers and indexes, which name the table and so must wait for the rename.
    for (qsizetype i = 1; i < ddl.size(); ++i)
        conn.exec(ddl.at(i));
    if (textIndexes)
        for (const QString& statement : textIndexDdl(target))
            conn.exec(statement);
    // With enforcement off nothing has checked the copied rows against their parents, so it is
    // done here once. The exception leaves before the caller commits.
    if (!conn.query(QStringLiteral("SELECT 1 FROM pragma_foreign_key_check(?)"), {name}, 1).isEmpty())
        throw DbError(DbError::ForeignKeyViolation,
                      QStringLiteral("%1: a row names a row its parent table lacks.").arg(name));
    const QStringList after = sqliteObjects(conn, name);
    result.rebuilt = true;
    // Counts only names that were not there before, so an index made again unchanged is no new
    // one. The keys are a difference of two counts, held at 0 when the new table has fewer.
    result.indexes += int((indexNames(after) - indexesBefore).size());
    result.keys += std::max(
        0,
        int(conn.query(QStringLiteral("SELECT 1 FROM pragma_index_list(?) WHERE origin <> 'c'"), {name}).count()
            + conn.query(QStringLiteral("SELECT 1 FROM pragma_foreign_key_list(?)"), {name}).count())
            - keysBefore);
    for (const ColumnDef& c : target.columns())
        result.columns += present.contains(c.name.toLower()) ? 0 : 1;
}

}   // namespace

ForeignKeysUnenforced::ForeignKeysUnenforced(Connection& conn)
    : conn_(conn), active_(conn.isSqlite() && !conn.inTransaction())
{
    if (active_)
        conn_.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

ForeignKeysUnenforced::~ForeignKeysUnenforced()
{
    if (!active_)
        return;
    try {
        conn_.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    } catch (const DbError&) {
        // the connection is gone; a new one enforces them again
    }
}

// Brings a table to its declaration without losing rows: it is created if missing, and otherwise
// what the rows allow is worked out first and then applied, in place on PostgreSQL and by a
// rebuild on SQLite. What had to be given up is listed in result.left. The transaction covers
// checks, changes and record, so an error on the way commits none of them.
TableUpgradeResult upgradeTable(Connection& conn, const Table& declared)
{
    TableUpgradeResult result;
    Transaction tx(conn);
    if (!conn.tableExists(declared.name())) {
        createTable(conn, declared);
        result.created = true;
        tx.commit();
        return result;
    }
    // The record and the stored columns are read before anything changes, since allowedTable() and
    // both upgrades judge by the state the table was found in.
    const std::optional<QJsonObject> held = storedTableDefinition(conn, declared.name());
    const QStringList present = storedColumns(conn, declared.name());
    const Table target = allowedTable(conn, declared, present, held, result.left);
    if (conn.isPostgres()) {
        if (!target.searchColumns().isEmpty()) {
            ensureExtension(conn, QStringLiteral("pg_trgm"));
            ensureGramFunction(conn);
        }
        upgradeTableInPlace(conn, target, present, held, result);
    } else {
        rebuildSqliteTable(conn, target, present, result);
    }
    // Recorded in its place, so that a copy to another engine makes it before those that refer to it.
    if (held)
        recordTableDefinition(conn, target.name(), target.toJson());
    else
        record(conn, target.name(), QStringLiteral("table"),
               QString::fromUtf8(QJsonDocument(target.toJson()).toJson(QJsonDocument::Compact)));
    tx.commit();
    return result;
}

// Sets the next number of a PostgreSQL identity after rows were written with their own ids, which
// do not move the sequence. A table without an identity column is left alone.
void resetIdentity(Connection& conn, const QString& table)
{
    if (conn.isSqlite())
        return;   // AUTOINCREMENT follows the highest id by itself
    const QVariant column = conn.scalar(
        QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                       "AND table_name = lower(?) AND is_identity = 'YES'"),
        {table});
    if (column.isNull())
        return;
    const QString tableIdent = ident(table.trimmed(), true);
    const QString columnIdent = ident(column.toString(), true);
    // With false as its last argument setval() makes the given number the next one drawn: a
    // highest id of 41 gives 42, and an empty table starts at 1. pg_get_serial_sequence() reads
    // its first argument as an identifier, so the quoted name is passed, but takes the column
    // literally, so that one goes without quotes.
    conn.scalar(
        QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE((SELECT MAX(%1) FROM %2), 0) + 1, false)")
            .arg(columnIdent, tableIdent),
        {tableIdent, column.toString()});
}

}   // namespace qorv
