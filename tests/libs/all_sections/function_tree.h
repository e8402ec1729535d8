#pragma once

// The function tree as the shell offers it, for the tests that walk every
// function: the seven sections with their libraries, the class identifier a
// library is created by, and the leaves of a section's tree.

#include <QList>
#include <QSet>
#include <QString>

#include "common/forms/frame/library_profile.h"
#include "platform/db/connection.h"
#include "platform/plugins/section_library.h"

namespace qorv::test {

struct TreeSection
{
    const char* code;
    const char* library;
    Library profile;
};

inline const TreeSection kTreeSections[] = {
    {"33", "Rootvale", Library::Rootvale},   {"46", "Ordervale", Library::Ordervale},
    {"48", "Millvale", Library::Millvale},   {"11", "Buyvale", Library::Buyvale},
    {"12", "Stockvale", Library::Stockvale}, {"18", "Ledgervale", Library::Ledgervale},
    {"98", "Gatevale", Library::Gatevale},
};

// Keys that start another program instead of opening a window.
inline const QSet<QString> kProgramKeys = {QStringLiteral("OPACC_ztwh")};

inline QString classIdOf(const QString& library)
{
    for (const auto& [id, name] : builtinSectionClasses())
        if (name == library)
            return id;
    return {};
}

struct TreeKey
{
    QString key;
    QString description;
};

// The function keys of a section as the shell offers them: leaves shown in
// its tree, key trimmed.
inline QList<TreeKey> treeKeysOf(Connection& conn, const QString& section)
{
    QList<TreeKey> keys;
    for (const Row& r :
         conn.query(QStringLiteral("SELECT gnbm, gnsy, gnms, mjbz, MenuList FROM Xt_xtgnb ORDER BY gnbm"))) {
        const QString key = r.string("gnsy").trimmed();
        if (r.string("gnbm").trimmed().startsWith(section) && r.toInt("mjbz") != 0 && r.toInt("MenuList") == 1
            && !key.isEmpty())
            keys.append({key, r.string("gnms").trimmed()});
    }
    return keys;
}

// An account set ready for daily work once its calendar is in, so that what
// a library checks before a window (an open period, a finished warehouse
// initialisation, the base data of a new work order) lets a walk through: the
// warehouse's and purchasing's months before the login's (2026-05) closed, so
// the login date lies in their current period; the initialisation marked
// done; a customer, a product class, a unit and a warehouse (what a new work
// order is chosen from, else its window first names what is missing); a
// department (what the role window files roles under, else it does not open).
inline void readyForDailyWork(Connection& c)
{
    c.exec(QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = 1, CgJzbz = 1 WHERE KjYear = 2026 AND Period < 5"));
    c.exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = 'KFInit'"));
    c.exec(QStringLiteral("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C01', '华光书局')"));
    c.exec(QStringLiteral("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0201', '书刊')"));
    c.exec(QStringLiteral("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('U1', '本')"));
    c.exec(QStringLiteral("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W01', '成品仓')"));
    c.exec(QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D01', '办公室')"));
}

}   // namespace qorv::test
