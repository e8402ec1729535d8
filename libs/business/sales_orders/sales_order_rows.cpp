/*
 * Looks up a sales order's number by row id, trimmed so that a blank one reads as empty.
 */
#include "libs/business/sales_orders/sales_order_rows.h"

#include <QVariant>

namespace qorv::ordervale {

QString salesOrderNumber(Connection& conn, qint64 id)
{
    return conn.scalar(QStringLiteral("SELECT scdh FROM YW_xsdd WHERE ID = ?"), {id}).toString().trimmed();
}

}   // namespace qorv::ordervale
