/*
 * Reads and replaces the department rights of planning operators. Operators are filtered in code
 * by one character of their rights string, since the place to test is itself looked up first.
 * Reading one operator's grants lists the departments whether granted or not, and saving replaces
 * all his rows in a single transaction.
 */
#include "libs/business/dept_admin_store.h"

#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

#include <algorithm>

namespace qorv {

QVector<DeptAdminOperator> deptAdminOperators(Connection& conn)
{
    QVector<DeptAdminOperator> out;
    // The positional rights hold a '1' at the function's place (its ID); leading blanks do
    // not count.
    const QVariant first = conn.scalar(QStringLiteral("SELECT MIN(ID) FROM Xt_xtgnb WHERE gnbm LIKE '24%'"));
    // MIN over no rows still returns a row, holding null, so a section without functions ends here
    // with an empty list.
    if (first.isNull())
        return out;
    const int n = first.toInt();
    for (const Row& r :
         conn.query(QStringLiteral("SELECT czybm, czymc, Explain, AuthorityID FROM Gy_Czygl ORDER BY czybm"))) {
        QString rights = r.string("AuthorityID");
        rights.remove(0,
                      int(std::find_if(rights.cbegin(), rights.cend(), [](QChar c) { return c != QLatin1Char(' '); })
                          - rights.cbegin()));
        // IDs count from 1 and the string from 0: for ID 3, "  0010" becomes "0010" and its third
        // character, '1', admits the operator. Shorter strings count as no right.
        if (n < 1 || rights.size() < n || rights.at(n - 1) != QLatin1Char('1'))
            continue;
        out.push_back({r.string("czybm").trimmed(), r.string("czymc").trimmed(), r.string("Explain").trimmed()});
    }
    return out;
}

DeptGrants deptGrantsOf(Connection& conn, const QString& operatorCode)
{
    DeptGrants g;
    const RecordSet own = conn.query(
        QStringLiteral("SELECT Admin FROM MRP_DeptAdmin WHERE Czybm = ? ORDER BY Admin DESC"), {operatorCode});
    g.administrator = !own.isEmpty() && own.first().toBool("Admin");
    // The operator is matched in the join, not in WHERE, so departments without a grant stay in
    // the result with a null Czybm.
    const RecordSet depts = conn.query(QStringLiteral("SELECT d.DeptCode, d.DeptName, a.Czybm FROM Gy_Department d "
                                                      "LEFT JOIN MRP_DeptAdmin a ON a.DeptCode = d.DeptCode AND "
                                                      "a.Czybm = ? "
                                                      "WHERE d.KfFlag = 1 ORDER BY d.DeptCode"),
                                       {operatorCode});
    for (const Row& r : depts)
        g.departments.push_back({r.string("DeptCode").trimmed(), r.string("DeptName").trimmed(), !r.isNull("Czybm")});
    return g;
}

void saveDeptGrants(Connection& conn, const QString& operatorCode, bool administrator, const QStringList& departments)
{
    // The delete belongs inside the repeated block, so a second run starts from a clean slate and
    // inserts no row twice.
    withRetry(conn, [&] {
        Transaction tx(conn);
        conn.exec(QStringLiteral("DELETE FROM MRP_DeptAdmin WHERE Czybm = ?"), {operatorCode});
        if (administrator) {
            conn.exec(QStringLiteral("INSERT INTO MRP_DeptAdmin (Czybm, DeptCode, Admin) VALUES (?, ?, 1)"),
                      {operatorCode, QString()});
        } else {
            // An empty list inserts nothing, which leaves the operator without any department.
            for (const QString& dept : departments)
                conn.exec(QStringLiteral("INSERT INTO MRP_DeptAdmin (Czybm, DeptCode, Admin) VALUES (?, ?, 0)"),
                          {operatorCode, dept});
        }
        tx.commit();
    });
}

}   // namespace qorv
