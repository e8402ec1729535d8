#include "platform/db/text_index.h"

#include "platform/db/connection.h"
#include "platform/db/names.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"

#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

namespace qorv {

namespace {

QString quoted(const QString &name)
{
    checkObjectName(name, QStringLiteral("index"));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString joined(const QStringList &columns, const QString &prefix)
{
    QStringList out;
    for (const QString &c : columns)
        out << prefix + quoted(c);
    return out.join(QStringLiteral(", "));
}

// A text inside a MATCH string: in double quotes, a double quote written twice.
QString matchString(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

QString textIndexName(const QString &table)
{
    return QStringLiteral("ixf_") + table.trimmed().toLower();
}

bool trigramIndexAvailable(Connection &conn)
{
    if (!conn.isSqlite())
        return false;
    // One answer for the engine library the process runs on: the tokenizer came with 3.34.
    static const bool available = [&conn] {
        if (sqlite3_libversion_number() < 3034000)
            return false;
        for (const Row &r : conn.query(QStringLiteral("PRAGMA compile_options")))
            if (r.string(0) == QLatin1String("ENABLE_FTS5"))
                return true;
        return false;
    }();
    return available;
}

QStringList textIndexDdl(const Table &table)
{
    const QStringList columns = table.searchColumns();
    if (columns.isEmpty())
        return {};
    const QString index = quoted(textIndexName(table.name()));
    const QString t = quoted(table.name());
    const QString name = textIndexName(table.name());
    const QString add = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (NEW.rowid, %3);")
                            .arg(index, joined(columns, QString()), joined(columns, QStringLiteral("NEW.")));
    const QString remove = QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', OLD.rowid, %3);")
                               .arg(index, joined(columns, QString()), joined(columns, QStringLiteral("OLD.")));
    return {
        QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(%2, content=%3, content_rowid='rowid', "
                       "tokenize='trigram')")
            .arg(index, joined(columns, QString()), t),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 BEGIN %3 END").arg(quoted(name + QStringLiteral("_i")), t, add),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON %2 BEGIN %3 END")
            .arg(quoted(name + QStringLiteral("_d")), t, remove),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END")
            .arg(quoted(name + QStringLiteral("_u")), joined(columns, QString()), t, remove, add),
        QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(index),
    };
}

bool ensureTextIndex(Connection &conn, const QString &table)
{
    if (!trigramIndexAvailable(conn))
        return false;
    const QString name = textIndexName(table);
    if (conn.tableExists(name))
        return true;
    try {
        const RecordSet entry = conn.query(
            QStringLiteral("SELECT definition FROM qorv_schema WHERE lower(name) = lower(?) AND kind = 'table'"),
            {table.trimmed()}, 1);
        if (entry.isEmpty())
            return false;
        const QStringList ddl = textIndexDdl(Table::fromJson(entry.first().string(0)));
        if (ddl.isEmpty())
            return false;
        Transaction tx(conn);
        if (!conn.tableExists(name)) {
            for (const QString &stmt : ddl)
                conn.exec(stmt);
        }
        tx.commit();
        return true;
    } catch (const DbError &) {
        // No catalogue, or another workstation writing: this search reads the rows.
        return false;
    }
}

void rebuildTextIndexes(Connection &conn)
{
    if (!conn.isSqlite())
        return;
    const RecordSet indexes = conn.query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'ixf!_%' ESCAPE '!' "
                       "AND sql LIKE 'CREATE VIRTUAL TABLE%'"));
    if (indexes.isEmpty())
        return;
    Transaction tx(conn);
    for (const Row &r : indexes) {
        const QString name = quoted(r.string(0));
        conn.exec(QStringLiteral("INSERT INTO %1(%1) VALUES ('rebuild')").arg(name));
    }
    tx.commit();
}

QString trigramMatch(const QStringList &columns, const QStringList &words)
{
    QStringList names;
    for (const QString &c : columns)
        names << quoted(c);
    const QString filter = QLatin1Char('{') + names.join(QLatin1Char(' ')) + QStringLiteral("} : ");
    QStringList parts;
    for (const QString &w : words)
        parts << filter + matchString(w);
    return parts.join(QStringLiteral(" AND "));
}

int trigramLength(const QString &text)
{
    return int(text.toUcs4().size());
}

QVector<ColumnOrigin> columnOrigins(Connection &conn, const QString &sql)
{
    if (!conn.isSqlite())
        return {};
    QSqlQuery q(conn.qtDatabase());
    if (!q.prepare(sql))
        return {};
    const QSqlResult *r = q.result();
    const QVariant h = r ? r->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return {};
    auto *st = *static_cast<sqlite3_stmt *const *>(h.constData());
    if (!st)
        return {};
    const auto text = [](const char *s) { return s ? QString::fromUtf8(s) : QString(); };
    QVector<ColumnOrigin> out;
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        out.push_back({text(sqlite3_column_name(st, i)), text(sqlite3_column_table_name(st, i)),
                       text(sqlite3_column_origin_name(st, i))});
    return out;
}

} // namespace qorv
