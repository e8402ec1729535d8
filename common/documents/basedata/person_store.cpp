#include "common/documents/basedata/person_store.h"

#include "platform/db/connection.h"

namespace qorv::basedata {

void writePersonnelRecord(Connection& conn, bool adding, const QString& code, const QString& name,
                          const QString& department)
{
    if (adding) {
        // Users adding at the same time take their numbers one after the other.
        conn.lockName(QStringLiteral("Rs_BasicInfo.EmpID"));
        const int empId = conn.scalar(QStringLiteral("SELECT MAX(EmpID) FROM Rs_BasicInfo")).toInt() + 1;
        conn.exec(QStringLiteral("INSERT INTO Rs_BasicInfo (EmpID, EmpNo, EmpName, DeptCode) VALUES (?, ?, ?, ?)"),
                  {empId, code, name, department});
    } else {
        // Only while the staff row is there: a member another clerk deleted meanwhile leaves
        // its personnel record as it stands. One statement, so the test and the write see the
        // same rows.
        conn.exec(QStringLiteral("UPDATE Rs_BasicInfo SET EmpName = ?, DeptCode = ? WHERE EmpNo = ? "
                                 "AND EXISTS (SELECT 1 FROM Gy_Person WHERE PersonCode = ?)"),
                  {name, department, code, code});
    }
}

}   // namespace qorv::basedata
