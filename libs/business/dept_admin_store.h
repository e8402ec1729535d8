#pragma once

// What the planning section's department rights window reads and writes: the operators it
// lists, one operator's departments and whether he administers them all, and the save of those.
//
//   for (const qorv::DeptAdminOperator& o : qorv::deptAdminOperators(conn)) ...
//   const qorv::DeptGrants g = qorv::deptGrantsOf(conn, "001");
//   qorv::saveDeptGrants(conn, "001", false, {"01", "03"});

#include <QString>
#include <QStringList>
#include <QVector>

namespace qorv {

class Connection;

struct DeptAdminOperator
{
    QString code;   // trimmed
    QString name;
    QString explain;
};

// The operators (by code) who hold the planning section's first function in their positional
// rights; none when the section has no function. Throws DbError.
QVector<DeptAdminOperator> deptAdminOperators(Connection& conn);

struct DeptGrant
{
    QString deptCode;   // trimmed
    QString deptName;
    bool granted = false;   // a row of the operator's for this department
};

struct DeptGrants
{
    bool administrator = false;       // the operator's first row (by Admin, highest first) says so
    QVector<DeptGrant> departments;   // every warehouse-side department (KfFlag 1), by code
};

DeptGrants deptGrantsOf(Connection& conn, const QString& operatorCode);

// Replaces the operator's rows: one administrator row, or one row a department of `departments`.
// One transaction, run again when the engine says it may be. Throws DbError.
void saveDeptGrants(Connection& conn, const QString& operatorCode, bool administrator, const QStringList& departments);

}   // namespace qorv
