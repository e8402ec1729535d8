#pragma once

// The reads and writes of the permissions library's windows beside the shared
// rights data layer: the sections in use and the roles' rights the rights
// query lists, and the operation log's rows and their deletion.
//
//   const RecordSet rows = roleRightRows(conn, "01", QString());   // rights of section 01..

#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace qorv::gatevale {

// The sections in use (sysnumb, sysname), in section order.
RecordSet sectionsInUse(Connection& conn);
// The roles (RoleCode, RoleName), every one or the role `role` alone, by name.
RecordSet queriedRoles(Connection& conn, const QString& role);
// The functions in use (gnbm, gnmc, rolecode) roles have the right of, of the
// section `section` (its code's start) and of the role `role` (empty: every
// one), in function order.
RecordSet roleRightRows(Connection& conn, const QString& section, const QString& role);
// The operation log's rows (ID, GeginDate, czymc, WorkstationName, NetUserName,
// WorkList, SystemName, State) under the condition `where`, in ID order.
RecordSet logRows(Connection& conn, const QString& where, const QVariantList& params);
// The log rows `ids`, in one transaction.
void deleteLogRows(Connection& conn, const QList<qint64>& ids);

}   // namespace qorv::gatevale
