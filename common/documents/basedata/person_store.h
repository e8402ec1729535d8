#pragma once

// The staff member's personnel record (Rs_BasicInfo) that follows a saved
// staff member, written inside the family's save transaction.
//
//   writePersonnelRecord(conn, true, "0001", "张三", "01");   // a new member: the next EmpID

#include <QString>

namespace qorv {
class Connection;
}

namespace qorv::basedata {

// A new member gets the next personnel number (clerks adding at the same time
// take theirs one after the other); a changed one its name and department, unless
// its staff row has gone.
void writePersonnelRecord(Connection& conn, bool adding, const QString& code, const QString& name,
                          const QString& department);

}   // namespace qorv::basedata
