/*
 * Checks, writes and deletes the records of one base-data table, with codes and names bound as
 * values. The caller's `more` runs before the commit, so its statements on the same connection
 * stand or fall with the record. deleteRecord and recordInUse take the same statements and probes
 * in opposite order: the first probes and then deletes, the second deletes, probes what is left
 * and rolls back.
 */
#include "common/documents/masterdata/master_data_store.h"

#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

namespace qorv {

namespace {

QString countOf(const QString& table, const QString& column)
{
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column);
}

// The placeholders take the name first, then the code to leave out, so a record being changed is
// not counted as its own duplicate.
QString nameElsewhere(const MasterDataTable& t)
{
    return countOf(t.table, t.nameColumn) + QStringLiteral(" AND %1 <> ?").arg(t.codeColumn);
}

// False means either that no row matched or that the read failed, so it does not prove the value
// is free.
bool countQuietly(Connection& conn, const QString& sql, const QVariantList& params)
{
    try {
        return conn.scalar(sql, params).toInt() > 0;
    } catch (const DbError&) {
        return false;
    }
}

}   // namespace

RecordSet readRecords(Connection& conn, const QString& listSql) { return conn.query(listSql); }

RecordSet readRecord(Connection& conn, const QString& recordSql, const QString& code)
{
    return conn.query(recordSql, {code});
}

QString recordListStatement(const QString& from, const QString& codeColumn)
{
    return QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(from, codeColumn);
}

QString recordByCodeStatement(const QString& from, const QString& codeColumn)
{
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(from, codeColumn);
}

QString recordDeleteStatement(const MasterDataTable& t)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.table, t.codeColumn);
}

bool codeStored(Connection& conn, const MasterDataTable& t, const QString& code)
{
    return conn.scalar(countOf(t.table, t.codeColumn), {code}).toInt() > 0;
}

bool nameStored(Connection& conn, const MasterDataTable& t, const QString& name)
{
    return conn.scalar(countOf(t.table, t.nameColumn), {name}).toInt() > 0;
}

bool nameStoredElsewhere(Connection& conn, const MasterDataTable& t, const QString& name, const QString& code)
{
    return conn.scalar(nameElsewhere(t), {name, code}).toInt() > 0;
}

bool codeStoredQuietly(Connection& conn, const MasterDataTable& t, const QString& code)
{
    return countQuietly(conn, countOf(t.table, t.codeColumn), {code});
}

bool nameStoredElsewhereQuietly(Connection& conn, const MasterDataTable& t, const QString& name, const QString& code)
{
    return countQuietly(conn, nameElsewhere(t), {name, code});
}

// Stops at the first probe that finds a row; without probes the answer is false.
bool probesFind(Connection& conn, const QStringList& probes, const QVariant& value)
{
    for (const QString& q : probes)
        if (!conn.query(q, {value}, 1).isEmpty())
            return true;
    return false;
}

void writeRecord(Connection& conn, const MasterDataTable& t, bool adding, const QString& code, const QString& name,
                 const RecordValues& values, const std::function<void()>& more)
{
    Transaction tx(conn);
    QStringList cols;
    QVariantList params;
    if (adding) {
        cols << t.codeColumn << t.nameColumn;
        params << code << name;
        for (const auto& [c, v] : values) {
            cols << c;
            params << v;
        }
        // Columns and parameters were appended in step, so each "?" meets its own column: two
        // extra values give four columns and "?, ?, ?, ?".
        conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(t.table, cols.join(QStringLiteral(", ")),
                           QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                  params);
    } else {
        QStringList sets = {t.nameColumn + QStringLiteral(" = ?")};
        params << name;
        for (const auto& [c, v] : values) {
            sets << c + QStringLiteral(" = ?");
            params << v;
        }
        // The code goes last because its "?" stands in the WHERE, after those of the SET list.
        params << code;
        conn.exec(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(t.table, sets.join(QStringLiteral(", ")), t.codeColumn),
            params);
    }
    // An exception from `more` skips the commit, so the record is not kept either.
    if (more)
        more();
    tx.commit();
}

RecordDelete deleteRecord(Connection& conn, const QStringList& statements, const QStringList& probes,
                          const QString& code, const std::function<void()>& more)
{
    Transaction tx(conn);
    // Read under the write lock, so that a reference saved meanwhile is seen.
    if (probesFind(conn, probes, code)) {
        tx.rollback();
        return RecordDelete::InUse;
    }
    // The statements run in the order given, so rows that refer to the record by a foreign key
    // have to go before the record itself.
    for (const QString& sql : statements)
        conn.exec(sql, {code});
    if (more)
        more();
    tx.commit();
    return RecordDelete::Deleted;
}

bool recordInUse(Connection& conn, const QStringList& statements, const QStringList& probes, const QString& code,
                 const std::function<void()>& more)
{
    try {
        Transaction tx(conn);
        for (const QString& sql : statements)
            conn.exec(sql, {code});
        if (more)
            more();
        // Probing after the trial delete leaves out references that the delete itself removes;
        // only those that would remain count as use.
        const bool inUse = probesFind(conn, probes, code);
        // Rolled back whatever the answer, as the deletes only served the question.
        tx.rollback();
        return inUse;
    } catch (const DbError& e) {
        // A foreign key refusal answers the question, while any other error leaves it open and
        // goes on to the caller.
        if (e.kind() != DbError::ForeignKeyViolation)
            throw;
        return true;
    }
}

}   // namespace qorv
