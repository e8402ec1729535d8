/*
 * Turns a two-column query into a lookup from code to name, with departmentNames as the ready-made
 * case. The columns are read by position, so the SELECT must put the code first.
 */
#include "common/documents/accountset/code_names.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"

namespace qorv {

QHash<QString, QString> codeNames(Connection& conn, const QString& sql)
{
    QHash<QString, QString> names;
    try {
        const RecordSet rs = conn.query(sql);
        for (int i = 0; i < rs.count(); ++i) {
            // Rows with a blank code are left out; of two rows with the same trimmed code the
            // later one wins.
            const QString code = rs.row(i).value(0).toString().trimmed();
            if (!code.isEmpty())
                names.insert(code, rs.row(i).value(1).toString().trimmed());
        }
    } catch (const DbError&) {
        names.clear();
    }
    return names;
}

QHash<QString, QString> departmentNames(Connection& conn)
{
    return codeNames(conn, QStringLiteral("SELECT DeptCode, DeptName FROM Gy_Department"));
}

}   // namespace qorv
