// The product of an audited work order entered into the material file and linked to the work
// order.
#include "common/documents/workorder/work_order_product.h"

#include "common/documents/workorder/order_lookups.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/workorder/work_order.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

namespace qorv {

namespace {

// The name NextProductNumber locks: taken before the search for an existing material, so two
// workstations generating the same product never both miss the other's new material.
const QString kProductNumberLock = QStringLiteral("monthly:Gy_Material.MNumber:");

QVariant nullWhenEmpty(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

}   // namespace

QString productGenerationFailedMessage(const QString& description)
{
    return QStringLiteral("向 [ 物料档案 ]中添加产品信息失败，请根据该工单手动添加该工单对应的产品信息! ")
        + description;
}

QString GenerateWorkOrderProduct(Connection& conn, const QString& number, const ProductGenerationOptions& options)
{
    const QString no = number.trimmed();
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
    return withRetry(conn, [&] {
        Transaction tx(conn);
        conn.lockName(kProductNumberLock);
        const RecordSet head = conn.query(
            QStringLiteral("SELECT khmc, yjzl, yjmc, yjdw, Model, whcode FROM YW_printGD WHERE scdh = ?"), {no}, 1);
        if (head.isEmpty())
            throw DbError(DbError::Other, QStringLiteral("工单 ") + no + QStringLiteral(" 不存在"));
        const Row& h = head.first();
        const QString customerName = h.string("khmc").trimmed();
        const QString kind = h.string("yjzl").trimmed();
        const QString name = h.string("yjmc").trimmed();
        const QString unitName = h.string("yjdw").trimmed();
        const QString model = h.string("Model").trimmed();
        const double price = options.linkUnitPrice ? GetOrderUnitPrice(conn, no) : 0.0;

        const QString sortCode = FindMaterialSortCode(conn, kind);
        // A material without a class matches a product without one, so auditing such a work
        // order again finds its material instead of adding another.
        const RecordSet same = conn.query(
            QStringLiteral("SELECT MNumber FROM Gy_Material WHERE MName = ? AND COALESCE(primaryunitname, '') = ? "
                           "AND COALESCE(model, '') = ? AND COALESCE(invsortcode, '') = ? ORDER BY MNumber"),
            {name, unitName, model, sortCode}, 1);
        QString material;
        if (!same.isEmpty()) {
            material = same.first().string("MNumber").trimmed();
        } else {
            material = NextProductNumber(conn, today);
            const QString unitCode = FindUnitCode(conn, unitName);
            const QString customer = FindCustomerCode(conn, customerName);
            const QString warehouse = GetOrderWarehouse(conn, no);
            // The purchase and sales units are the main unit, at the rates 1 : 1 a new card starts
            // with: the product's issues and receipts convert their quantities through them.
            conn.exec(
                QStringLiteral("INSERT INTO Gy_Material (MNumber, MName, model, primaryunit, primaryunitname, "
                               "purunit, purunitname, purinvcon1, purinvcon2, saleunit, saleunitname, "
                               "saleinvcon1, saleinvcon2, Ispcgl, invsortcode, pursortcode, "
                               "whcode, cess, SellAccCode, SellTaxAccCode, abcsort, propertyid, checktype, issale, "
                               "isproduce, DgtSupplierCode, Customer, gdh) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, 1, 1, ?, ?, 1, 1, 0, ?, ?, ?, 17, NULL, NULL, 'A', 'M', "
                               "1, 1, 1, NULL, ?, ?)"),
                {material, name, model, unitCode, unitName, unitCode, unitName, unitCode, unitName,
                 nullWhenEmpty(sortCode), nullWhenEmpty(sortCode), warehouse, nullWhenEmpty(customer), no});
        }
        LinkProductMaterial(conn, no, material, price);
        tx.commit();
        return material;
    });
}

}   // namespace qorv
