#include "libs/permissions/permission_rows.h"

#include "platform/db/engine_sql.h"
#include "platform/db/transaction.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qorv::gatevale {

RecordSet sectionsInUse(Connection& conn)
{
    return conn.query(QStringLiteral("SELECT sysnumb, sysname FROM gy_syscode WHERE isuse = 1 "
                                     "ORDER BY sysnumb"));
}

RecordSet queriedRoles(Connection& conn, const QString& role)
{
    QString sql = QStringLiteral("SELECT RoleCode, RoleName FROM Sys_Role");
    QVariantList params;
    if (!role.isEmpty()) {
        sql += QStringLiteral(" WHERE RoleCode = ?");
        params << role;
    }
    return conn.query(sql + QStringLiteral(" ORDER BY RoleName, RoleCode"), params);
}

RecordSet roleRightRows(Connection& conn, const QString& section, const QString& role)
{
    QString rowsSql = QStringLiteral("SELECT gnbm, gnmc, rolecode FROM Gy_V_Role WHERE isuse = 1");
    QVariantList rowParams;
    if (!section.isEmpty()) {
        rowsSql += QStringLiteral(" AND gnbm LIKE ?");
        rowParams << section + QLatin1Char('%');
    }
    if (!role.isEmpty()) {
        rowsSql += QStringLiteral(" AND rolecode = ?");
        rowParams << role;
    }
    return conn.query(rowsSql + QStringLiteral(" ORDER BY gnbm"), rowParams);
}

RecordSet logRows(Connection& conn, const QString& where, const QVariantList& params)
{
    return conn.query(QStringLiteral("SELECT l.ID, l.GeginDate, c.czymc, l.WorkstationName, l.NetUserName, l.WorkList, "
                                     "l.SystemName, l.State FROM System_Log l JOIN Gy_Czygl c ON c.czybm = l.userid "
                                     "WHERE ")
                          + where + QStringLiteral(" ORDER BY l.ID"),
                      params);
}

void deleteLogRows(Connection& conn, const QList<qint64>& ids)
{
    Transaction tx(conn);
    // On a server an operator's own login deletes the log's rows only through the server's
    // function, which asks for the delete's right (an account set the administrator has not
    // brought up yet lacks it: its logins still delete them themselves).
    if (rightsWrittenByServer(conn)
        && conn.scalar(QStringLiteral("SELECT to_regprocedure('xt_delete_usage_log(text)') IS NOT NULL")).toBool()) {
        QJsonArray list;
        for (qint64 id : ids)
            list.append(id);
        conn.scalar(QStringLiteral("SELECT xt_delete_usage_log(?)"),
                    {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
    } else {
        for (qint64 id : ids)
            conn.exec(QStringLiteral("DELETE FROM System_Log WHERE ID = ?"), {id});
    }
    tx.commit();
}

}   // namespace qorv::gatevale
