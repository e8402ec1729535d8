#pragma once
// What the engine's own catalogue says an account set holds, one line an object or a property,
// sorted, so that two sets' schemas compare as lists of texts (and a difference prints as the
// lines one has and the other lacks).
//
//   const QStringList fresh = qorv::test::engineCatalogue(freshConnection);
//   QCOMPARE(qorv::test::engineCatalogue(upgraded), fresh);
//
// SQLite: every object of sqlite_master with its statement, each table's columns
// (pragma_table_info), indexes and their columns (pragma_index_list, pragma_index_xinfo) and
// foreign keys (pragma_foreign_key_list). PostgreSQL, of the current schema: tables and their
// options and comments, columns with type, domain, default, nullability and identity, keys and
// checks (pg_get_constraintdef), indexes (pg_get_indexdef), views (pg_get_viewdef), triggers
// (pg_get_triggerdef), domains with their checks, and functions with a digest of their bodies.
// Columns are listed by name: a column an upgrade adds stands last on the server.

#include "platform/db/connection.h"

#include <QStringList>

namespace qorv::test {

inline QStringList engineCatalogue(Connection& c)
{
    QStringList out;
    const auto add = [&](const QString& prefix, const QString& sql) {
        for (const Row& r : c.query(sql)) {
            QStringList cells;
            for (int i = 0; i < r.columnCount(); ++i)
                cells << (r.isNull(i) ? QStringLiteral("NULL") : r.value(i).toString());
            out << prefix + QLatin1Char(' ') + cells.join(QStringLiteral(" | "));
        }
    };
    if (c.isSqlite()) {
        const QString objects = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                               "'sqlite_%'");
        add(QStringLiteral("object"),
            QStringLiteral("SELECT type, lower(name), lower(tbl_name), sql FROM sqlite_master WHERE name NOT LIKE "
                           "'sqlite_%'"));
        add(QStringLiteral("column"),
            QStringLiteral(
                "SELECT lower(m.name), lower(p.name), p.type, p.\"notnull\", p.dflt_value, p.pk FROM (%1) m, "
                "pragma_table_info(m.name) p")
                .arg(objects));
        add(QStringLiteral("index"),
            QStringLiteral(
                "SELECT lower(m.name), lower(i.name), i.\"unique\", i.origin, i.partial, (SELECT "
                "group_concat(coalesce(x.name, x.cid) || ' ' || x.\"desc\" || ' ' || x.coll || ' ' || "
                "x.\"key\", ', ') FROM pragma_index_xinfo(i.name) x) FROM (%1) m, pragma_index_list(m.name) i")
                .arg(objects));
        add(QStringLiteral("foreign key"),
            QStringLiteral("SELECT lower(m.name), f.seq, lower(f.\"table\"), lower(f.\"from\"), lower(f.\"to\"), "
                           "f.on_update, f.on_delete FROM (%1) m, pragma_foreign_key_list(m.name) f")
                .arg(objects));
    } else {
        add(QStringLiteral("table"),
            QStringLiteral("SELECT c.relname, c.relkind, c.reloptions::text, obj_description(c.oid, 'pg_class') FROM "
                           "pg_class c WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', "
                           "'p', 'v', 'm', 'S')"));
        add(QStringLiteral("column"),
            QStringLiteral("SELECT table_name, column_name, data_type, domain_name, column_default, is_nullable, "
                           "is_identity, character_maximum_length, numeric_precision, numeric_scale FROM "
                           "information_schema.columns WHERE table_schema = current_schema()"));
        add(QStringLiteral("constraint"),
            QStringLiteral("SELECT r.relname, k.conname, pg_get_constraintdef(k.oid) FROM pg_constraint k JOIN "
                           "pg_class r ON r.oid = k.conrelid WHERE k.connamespace = current_schema()::regnamespace"));
        add(QStringLiteral("index"),
            QStringLiteral(
                "SELECT tablename, indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema()"));
        add(QStringLiteral("view"),
            QStringLiteral("SELECT viewname, definition FROM pg_views WHERE schemaname = current_schema()"));
        add(QStringLiteral("trigger"),
            QStringLiteral("SELECT c.relname, t.tgname, pg_get_triggerdef(t.oid) FROM pg_trigger t JOIN pg_class c ON "
                           "c.oid = t.tgrelid WHERE NOT t.tgisinternal AND c.relnamespace = "
                           "current_schema()::regnamespace"));
        add(QStringLiteral("domain"),
            QStringLiteral("SELECT t.typname, format_type(t.typbasetype, t.typtypmod), (SELECT string_agg("
                           "pg_get_constraintdef(k.oid), ', ' ORDER BY k.conname) FROM pg_constraint k WHERE "
                           "k.contypid = t.oid) FROM pg_type t WHERE t.typtype = 'd' AND t.typnamespace = "
                           "current_schema()::regnamespace"));
        add(QStringLiteral("function"),
            QStringLiteral("SELECT p.proname, pg_get_function_identity_arguments(p.oid), p.prosecdef, md5(p.prosrc) "
                           "FROM pg_proc p LEFT JOIN pg_depend d ON d.objid = p.oid AND d.deptype = 'e' WHERE "
                           "p.pronamespace = current_schema()::regnamespace AND d.objid IS NULL"));
    }
    out.sort();
    return out;
}

// The lines of `a` that `b` lacks, each prefixed with `mark`.
inline QStringList catalogueLack(const QStringList& a, const QStringList& b, const QString& mark)
{
    QStringList out;
    for (const QString& line : a)
        if (!b.contains(line))
            out << mark + line;
    return out;
}

}   // namespace qorv::test
