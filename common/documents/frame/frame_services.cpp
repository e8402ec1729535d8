/*
 * Runs the frame's small reads and writes against the account set, on a connection the caller
 * hands in; no state is kept between calls. The usage log write and the code counter catch
 * standard exceptions and answer false or an empty text, while the other reads let a database
 * error reach the caller. The maker condition only builds SQL text with its values, for the caller
 * to put into a statement of its own. The code counter relies on the caller's transaction, which
 * has to stay open until the new code is stored.
 */
#include "common/documents/frame/frame_services.h"

#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/compat/text_routines.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/transaction.h"

#include <QRegularExpression>

#include <exception>
#include <limits>
#include <memory>
#include <optional>

namespace qorv {

bool WriteUsageLog(Connection& conn, const UsageLogEntry& entry)
{
    if (!conn.isOpen())
        return false;
    try {
        // A failed statement makes PostgreSQL refuse everything else in the transaction until a
        // rollback. With the savepoint a failed log write stays apart from the caller's work,
        // which can go on.
        std::unique_ptr<Savepoint> sp;
        if (conn.inTransaction())
            sp = std::make_unique<Savepoint>(conn);
        // The description is looked up first because the log row stores its text, not the key. An
        // unknown key ends here with nothing written.
        const RecordSet fn =
            conn.query(QStringLiteral("SELECT gnms FROM Xt_xtgnb WHERE gnsy = ?"), {entry.functionKey.trimmed()}, 1);
        if (fn.isEmpty())
            return false;
        // The time is an SQL expression from the connection, so it goes into the text; the other
        // values are bound.
        conn.exec(QStringLiteral("INSERT INTO System_Log (GeginDate, userid, WorkstationName, WorkList, "
                                 "SystemName, NetUserName, State) VALUES (%1, ?, ?, ?, ?, ?, ?)")
                      .arg(conn.sqlNow()),
                  {entry.userId, entry.workstation, fn.first().string("gnms").trimmed(), entry.systemName,
                   entry.userName, entry.entry ? QStringLiteral("进入") : QStringLiteral("完成")});
        if (sp)
            sp->release();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
QStringList UsageLogOperators(Connection& conn)
{
    QStringList names;
    for (const Row& r : conn.query(QStringLiteral("SELECT czymc FROM Gy_Czygl ORDER BY czymc")))
        names << r.string("czymc");
    return names;
}

QStringList UsageLogFunctions(Connection& conn)
{
    QStringList names;
    // COALESCE makes a NULL parent count like an empty one. No order is asked for, so callers
    // cannot rely on one.
    for (const Row& r : conn.query(QStringLiteral("SELECT gnmc FROM Xt_xtgnb WHERE COALESCE(sjgnbm, '') = '' "
                                                  "AND IsUse = 1")))
        names << r.string("gnmc");
    return names;
}

MakerCondition RoleMakerCondition(const QString& operatorCode, const QString& makerColumn, const QString& operatorLabel)
{
    // The column becomes part of the SQL text, so it must be a column name from the program and
    // never typed text.
    const QString maker = makerColumn.trimmed().isEmpty() ? QStringLiteral("maker") : makerColumn.trimmed();
    QString who;
    QVariant value;
    if (operatorLabel.trimmed().isEmpty()) {
        who = QStringLiteral("me.czybm = ?");
        value = operatorCode.trimmed();
    } else {
        who = QStringLiteral("me.czymc = ?");
        // A label "Sales.Li" is reduced to "Li" and compared with czymc; a label without a role is
        // meant to be the name itself.
        value = TextAfterLastDot(operatorLabel).trimmed();
    }
    // The maker's role: the role of the operator whose name the document carries. Documents
    // store the maker either as the name alone or as the login label "role.name"; both forms
    // of every operator whose role lies below one of the current operator's roles qualify.
    const QString below =
        QStringLiteral(
            "FROM Gy_Czygl mk JOIN Sys_Role mr ON mr.RoleCode = mk.RoleCode "
            "WHERE mr.RoleName IN (SELECT sr.RoleName FROM Sys_Role sr WHERE sr.RoleCode IN "
            "(SELECT rr.RoleCodeSub FROM Sys_RoleRole rr JOIN Gy_Czygl me ON me.RoleCode = rr.RoleCode WHERE %1))")
            .arg(who);
    // The subquery stands in the text twice, once for the bare name and once for "role.name", and
    // each copy holds one "?". That is why the same value is returned twice; a change to the
    // number of copies must change the parameters too.
    const QString where =
        QStringLiteral("%1 IN (SELECT mk.czymc %2 UNION ALL SELECT mr.RoleName || '.' || mk.czymc %2)")
            .arg(maker, below);
    return {where, {value, value}};
}

QVector<SectionInUse> SectionsInUse(Connection& conn)
{
    QVector<SectionInUse> sections;
    const RecordSet rows =
        conn.query(QStringLiteral("SELECT syscode, sysnumb, sysname FROM gy_syscode WHERE isuse = 1 ORDER BY sysnumb"));
    for (const Row& r : rows)
        sections.append({r.string("syscode").trimmed(), r.string("sysnumb").trimmed(), r.string("sysname").trimmed()});
    return sections;
}

QString NextNumericCode(Connection& conn, const QString& table, const QString& field, const QString& format)
{
    // Names cannot be bound as parameters, so only plain identifiers are let into the statement
    // text; a name with a dot, a space or a quote gives the empty text.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!plainName.match(table).hasMatch() || !plainName.match(field).hasMatch())
        return QString();
    try {
        // The lock has to come before the read: with the order reversed, two workstations could
        // read the same greatest code and both store its successor.
        lockTableAgainstWriters(conn, table);
        // SQLite: the transaction began with the database's write lock.
        std::optional<qint64> greatest;   // none: the table has no rows
        bool failed = false;
        // Codes are compared as numbers here, since as text "9" would sort above "10". With "001",
        // "007" and "X" stored, X counts as 0, the greatest is 7 and format "000" gives "008".
        conn.forEachRow(QStringLiteral("SELECT %1 FROM %2").arg(field, table), {}, [&](const Row& r) {
            const QString text = r.string(0).trimmed();
            qint64 n = 0;
            if (wholeNumber.match(text).hasMatch()) {
                bool ok = false;
                n = text.toLongLong(&ok);
                if (!ok || n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min()) {
                    // One code outside the 32-bit range fails the whole call; returning false ends
                    // the reading of rows.
                    failed = true;
                    return false;
                }
            } else if (IsNumeric(text)) {
                // A number that is no whole number cannot be counted.
                failed = true;
                return false;
            }
            // The optional keeps the first row's value even when it is negative: a lone "-5" gives
            // -4, where a start at 0 would give 1.
            if (!greatest || n > *greatest)
                greatest = n;
            return true;
        });
        if (failed)
            return QString();
        // The sum is made in 64 bits, so adding one to the largest accepted code does not
        // overflow.
        return Format(double(greatest ? *greatest + 1 : 1), format);
    } catch (const std::exception&) {
        return QString();
    }
}

LookupText ReadLookupText(Connection& conn, const QString& lookupCode, const QString& paramName,
                          const QString& paramValue)
{
    const QVariantList out = conn.callProcedure(QStringLiteral("KF_SP_Xthelp"),
                                                {lookupCode.trimmed(), paramName.trimmed(), paramValue.trimmed()});
    LookupText t;
    if (out.isEmpty())
        return t;
    // QVariantList::value answers an invalid QVariant past the end, so a procedure that returns a
    // single value leaves the condition empty.
    t.query = out.value(0).toString().trimmed();
    t.condition = out.value(1).toString();
    return t;
}

}   // namespace qorv
