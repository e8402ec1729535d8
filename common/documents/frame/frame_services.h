#pragma once

// The statements behind the library frame's services. Each reads or writes
// the account set and shows nothing; the frame's families call them and show
// what they answer.
//
//   const QString code = qorv::NextNumericCode(conn, "Sys_Role", "RoleCode", "000");   // "" on failure
//   qorv::WriteUsageLog(conn, {key, operatorCode, host, systemName, userName, true});

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace qorv {

class Connection;

// One row of the usage log System_Log.
struct UsageLogEntry
{
    QString functionKey;   // the function row (Xt_xtgnb gnsy) whose description the row names
    QString userId;
    QString workstation;
    QString systemName;
    QString userName;
    bool entry = true;   // "进入", otherwise "完成"
};

// Writes the row: the server's time, the user, the workstation, the trimmed
// description (gnms) of the key's function row, the system name, the user name
// and the state. Inside a transaction the write runs in a savepoint of its own.
// False when nothing was written: the key has no function row, or the write
// failed. Never throws.
bool WriteUsageLog(Connection& conn, const UsageLogEntry& entry);

// What the usage log's filter offers, as stored (not trimmed): the operators' names in name
// order, and the names of the top-level functions in use. Throw DbError.
QStringList UsageLogOperators(Connection& conn);
QStringList UsageLogFunctions(Connection& conn);

// A condition on a document's maker with its values.
struct MakerCondition
{
    QString where;
    QVariantList params;
};

// The condition (no leading keyword) that holds for a document whose maker,
// written in `makerColumn` (blank: "maker"), is an operator whose role is
// listed below one of the given operator's roles in Sys_RoleRole. The
// operator is found by his code when `operatorLabel` is blank, otherwise by
// the name after the label's last "."; the condition carries him twice, bound
// as its parameters. Reads nothing itself.
MakerCondition RoleMakerCondition(const QString& operatorCode, const QString& makerColumn,
                                  const QString& operatorLabel);

// A section in use (gy_syscode, isuse = 1), its texts trimmed.
struct SectionInUse
{
    QString code;
    QString number;
    QString name;
};

// The sections in use by number. Throws DbError.
QVector<SectionInUse> SectionsInUse(Connection& conn);

// The greatest whole-number code of `field` in `table` plus one, written with
// `format` ("000" -> "004"); codes that are not numbers count as 0; an empty
// table gives 1. A code that is a number but not a whole one ("1.5", "1e3")
// cannot be counted and gives the empty text, as does any error. `table` and
// `field` must be plain names. Called inside a transaction, the table is
// locked against other writers first, so two workstations cannot get the same
// code.
QString NextNumericCode(Connection& conn, const QString& table, const QString& field, const QString& format);

// The lookup text procedure KF_SP_Xthelp for the lookup code and the
// parameter's name and value (all trimmed): its query (trimmed) and its
// condition; both empty when the procedure answers nothing. Throws DbError.
struct LookupText
{
    QString query;
    QString condition;
};
LookupText ReadLookupText(Connection& conn, const QString& lookupCode, const QString& paramName,
                          const QString& paramValue);

}   // namespace qorv
