/*
 * Reads and writes the pairs of operator and warehouse that make up the rights. Reads go through
 * the view Gy_V_WarehousePower or the master tables and come back as code and name. Each write
 * opens its own transaction and asks rightsWrittenByServer which way to go: through a server
 * function, or straight into Gy_Whlimit.
 */
#include "common/documents/basedata/warehouse_power_store.h"

#include "platform/db/engine_sql.h"
#include "platform/db/transaction.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qorv::basedata {

namespace {

QVector<CodeName> codeNames(const RecordSet& rs, const char* code, const char* name)
{
    QVector<CodeName> out;
    for (const Row& r : rs)
        out.append({r.string(code), r.string(name)});
    return out;
}

// Grants the warehouse to one operator inside the caller's transaction.
WarehouseGrant grant(Connection& conn, const QString& warehouse, const QString& operatorCode)
{
    // The server function answers 0 for an unknown operator and 1 for a right already held; any
    // other number counts as granted.
    if (rightsWrittenByServer(conn)) {
        switch (conn.scalar(QStringLiteral("SELECT xt_grant_warehouse(?, ?)"), {operatorCode, warehouse}).toInt()) {
        case 0: return WarehouseGrant::NoOperator;
        case 1: return WarehouseGrant::Held;
        default: return WarehouseGrant::Granted;
        }
    }
    if (conn.query(QStringLiteral("SELECT czybm FROM Gy_Czygl WHERE czybm = ?"), {operatorCode}, 1).isEmpty())
        return WarehouseGrant::NoOperator;
    // Looking first keeps a right already held from failing at the table's key, which would undo
    // the grants made before it in the same transaction.
    if (!conn.query(QStringLiteral("SELECT 1 FROM Gy_Whlimit WHERE czybm = ? AND whcode = ?"),
                    {operatorCode, warehouse}, 1)
             .isEmpty())
        return WarehouseGrant::Held;
    conn.exec(QStringLiteral("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES (?, ?)"), {operatorCode, warehouse});
    return WarehouseGrant::Granted;
}

}   // namespace

QVector<CodeName> warehouseOperators(Connection& conn, const QString& warehouse)
{
    return codeNames(
        conn.query(QStringLiteral("SELECT czybm, czymc FROM Gy_V_WarehousePower WHERE whcode = ?"), {warehouse}),
        "czybm", "czymc");
}

QVector<CodeName> allOperators(Connection& conn)
{
    return codeNames(conn.query(QStringLiteral("SELECT czybm, czymc FROM Gy_Czygl ORDER BY czybm")), "czybm", "czymc");
}

QVector<CodeName> allWarehouses(Connection& conn)
{
    return codeNames(conn.query(QStringLiteral("SELECT WhCode, WhName FROM Gy_Warehouse ORDER BY WhCode")), "WhCode",
                     "WhName");
}

std::optional<CodeName> operatorNamed(Connection& conn, const QString& typed)
{
    // Three marks find the row and two rank it: a match on the code sorts as 0, on "code-name" as
    // 1, on the name alone as 2. Only the first row is read, so among equal names the lowest code
    // wins.
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT czybm, czymc FROM Gy_Czygl WHERE czybm = ? OR czymc = ? "
                                  "OR RTRIM(czybm) || '-' || RTRIM(czymc) = ? "
                                  "ORDER BY CASE WHEN czybm = ? THEN 0 WHEN czymc = ? THEN 2 ELSE 1 END, czybm"),
                   {typed, typed, typed, typed, typed}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return CodeName(rs.first().string("czybm"), rs.first().string("czymc"));
}

QStringList operatorWarehouses(Connection& conn, const QString& operatorCode)
{
    QStringList out;
    for (const Row& r :
         conn.query(QStringLiteral("SELECT whcode FROM Gy_V_WarehousePower WHERE czybm = ?"), {operatorCode}))
        out << r.string("whcode");
    return out;
}

QVector<WarehouseGrant> grantWarehouse(Connection& conn, const QString& warehouse, const QStringList& operators)
{
    // One result per operator, in the order given, so the caller can pair the two lists by index.
    QVector<WarehouseGrant> out;
    Transaction tx(conn);
    for (const QString& op : operators)
        out.append(grant(conn, warehouse, op));
    tx.commit();
    return out;
}

void revokeWarehouse(Connection& conn, const QString& warehouse, const QStringList& operators)
{
    Transaction tx(conn);
    for (const QString& op : operators) {
        if (rightsWrittenByServer(conn))
            conn.scalar(QStringLiteral("SELECT xt_revoke_warehouse(?, ?)"), {op, warehouse});
        else
            conn.exec(QStringLiteral("DELETE FROM Gy_Whlimit WHERE whcode = ? AND czybm = ?"), {warehouse, op});
    }
    tx.commit();
}

void saveOperatorWarehouses(Connection& conn, const QString& operatorCode, const QStringList& warehouses)
{
    Transaction tx(conn);
    if (rightsWrittenByServer(conn)) {
        // The whole list travels as one JSON text, such as ["01","03"]; an empty list is sent as
        // [] and still replaces what was there.
        conn.scalar(
            QStringLiteral("SELECT xt_set_operator_warehouses(?, ?)"),
            {operatorCode,
             QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(warehouses)).toJson(QJsonDocument::Compact))});
        tx.commit();
        return;
    }
    // Two saves for one operator run one after the other.
    conn.lockForUpdate(QStringLiteral("SELECT czybm FROM Gy_Czygl WHERE czybm = ?"), {operatorCode});
    // Delete and inserts share the transaction, so a failed insert also brings the old rights
    // back. An empty list leaves the operator without warehouses.
    conn.exec(QStringLiteral("DELETE FROM Gy_Whlimit WHERE czybm = ?"), {operatorCode});
    for (const QString& wh : warehouses)
        conn.exec(QStringLiteral("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES (?, ?)"), {operatorCode, wh});
    tx.commit();
}

}   // namespace qorv::basedata
