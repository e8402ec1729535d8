// The load of the stock document store: a stored document of a kind, its lines as the store
// and the views of the documents read them.
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/stock_store_parts.h"

#include "common/documents/docstate/column_fields.h"
#include "common/documents/stock/stock_audit.h"
#include "platform/db/connection.h"

#include <QVarLengthArray>

namespace qorv {

using namespace stock_store_parts;

std::optional<StockDocument> loadStockDocument(Connection& conn, const StockPolicy& kind, qint64 id)
{
    const RecordSet head = conn.query(
        QStringLiteral("SELECT * FROM Gy_InOutMain WHERE InOutMainID = ? AND BillCode = ?"), {id, kind.billCode});
    if (head.isEmpty())
        return std::nullopt;
    const Row h = head.first();
    StockDocument doc = storedDocumentOf(h, id);
    StockHeader& d = doc.header;
    d.date = h.date("BillDate");
    d.operType = h.string("OperType").trimmed();
    d.operBillNum = h.string("OperbillNum").trimmed();
    d.inOutClass = h.string("InOutClassCode").trimmed();
    d.remark = h.string("Remark");
    d.red = h.toInt("RedBlueFlag") == 1;
    d.checker = h.string("KFChecker").trimmed();
    for (const QString& c : kind.headerColumns) {
        const QVariant v = h.value(c);
        d.extra.append({c,
                        h.isNull(c)                            ? QVariant()
                            : v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed())
                                                               : v});
    }
    d.storedVersion = storedDocumentVersion(conn, id);
    const double sign = d.red ? -1 : 1;
    const RecordSet lines = conn.query(storedLineJoins(QStringLiteral("Gy_InOutSub"))
                                           + QStringLiteral(" WHERE s.InOutMainID = ? ORDER BY s.InOutSubID"),
                                       {id});
    const StoredLineColumns columns {quantityColumn(kind), moneyColumn(kind), assiQuantityColumn(kind), "GradeCode",
                                     "AssiUnitCode"};
    for (const Row& r : lines) {
        StockLine l = storedStockLine(r, columns, sign);
        l.rate1 = r.toDouble("ConverRate1");
        l.rate2 = r.toDouble("ConverRate2");
        for (const QString& c : kind.lineColumns)
            l.extra << r.value(c);
        if (!kind.dueColumn.isEmpty())
            l.quantityDue = sign * r.toDouble(kind.dueColumn);
        if (kind.outGas == OutGasColumn::Stored)
            l.outGas = r.toDouble("OutGasQuan");
        doc.lines << l;
    }
    return doc;
}

StockDocument storedDocumentOf(const Row& r, qint64 id)
{
    using H = StockHeader;
    static const ColumnFields<H> fields = {{"BillNum", &H::billNum}, {"WhCode", &H::warehouse},
                                           {"DeptCode", &H::dept},   {"PersonCode", &H::person},
                                           {"PrjCode", &H::project}, {"Maker", &H::maker}};
    StockDocument doc;
    doc.header.id = id;
    fields.read(r, doc.header);
    return doc;
}

QString storedLineJoins(const QString& lineTable)
{
    return QStringLiteral("SELECT s.*, COALESCE(m.ispcgl, 0) AS ispcgl, COALESCE(m.Isbzqgl, 0) AS Isbzqgl, "
                          "COALESCE(m.IsAssiUnit, 0) AS IsAssiUnit, m.MName, m.Model, a.MAreaName FROM %1 s "
                          "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber LEFT JOIN KF_MArea a ON a.MArea = s.MArea")
        .arg(lineTable);
}

StockLine storedStockLine(const Row& r, const StoredLineColumns& c, double sign)
{
    StockLine l;
    l.material = r.string("MNumber").trimmed();
    l.materialName = r.string("MName").trimmed();
    l.model = r.string("Model").trimmed();
    l.area = r.string("MArea").trimmed();
    l.areaName = r.isNull("MArea") ? QString() : r.string("MAreaName").trimmed();
    l.batch = r.string("BatchNum").trimmed();
    l.batchManaged = r.toBool("ispcgl");
    l.shelfLife = r.toBool("Isbzqgl");
    l.hasAssiUnit = r.toBool("IsAssiUnit");
    l.quantity = sign * r.toDouble(c.quantity);
    l.price = r.toDouble("Price");
    l.amount = sign * r.toDouble(c.amount);
    l.planPrice = r.toDouble("PlanPrice");
    l.planAmount = sign * r.toDouble("PlanMoney");
    l.expiry = r.date("InvalidDate");
    l.grade = r.string(c.grade).trimmed();
    l.gradeName = l.grade;
    l.assiUnit = r.string(c.assiUnit).trimmed();
    l.assiQuantity = sign * r.toDouble(c.assiQuantity);
    return l;
}

QVector<StockLine> viewStockLines(const RecordSet& rows, const ViewLineColumns& c)
{
    QVector<StockLine> lines;
    lines.reserve(rows.count());
    // Every line reads the same columns in the same order: each is found by its name on the
    // first line, and the others read it by its position.
    QVarLengthArray<int, 32> positions;
    for (const Row& r : rows) {
        StockLine l;
        qsizetype next = 0;
        const auto position = [&](const char* column) {
            if (next == positions.size())
                positions.push_back(rows.requireColumn(column));
            return positions[next++];
        };
        const auto text = [&](const char* column, QString& into) {
            if (column)
                into = r.string(position(column)).trimmed();
        };
        const auto number = [&](const char* column, double& into) {
            if (column)
                into = r.toDouble(position(column));
        };
        const auto flag = [&](const char* column, bool& into) {
            if (column)
                into = r.toBool(position(column));
        };
        text(c.material, l.material);
        text(c.materialName, l.materialName);
        text(c.model, l.model);
        text(c.unitName, l.unitName);
        text(c.area, l.area);
        text(c.areaName, l.areaName);
        text(c.areaIn, l.areaIn);
        text(c.areaInName, l.areaInName);
        text(c.batch, l.batch);
        text(c.grade, l.grade);
        text(c.gradeName, l.gradeName);
        flag(c.batchManaged, l.batchManaged);
        flag(c.shelfLife, l.shelfLife);
        flag(c.hasAssiUnit, l.hasAssiUnit);
        number(c.quantity, l.quantity);
        number(c.price, l.price);
        number(c.amount, l.amount);
        number(c.planPrice, l.planPrice);
        number(c.planAmount, l.planAmount);
        if (c.expiry)
            l.expiry = r.date(position(c.expiry));
        text(c.assiUnit, l.assiUnit);
        text(c.assiUnitName, l.assiUnitName);
        number(c.rate1, l.rate1);
        number(c.rate2, l.rate2);
        number(c.assiQuantity, l.assiQuantity);
        number(c.bookQuantity, l.bookQuantity);
        number(c.countedQuantity, l.countedQuantity);
        text(c.cause, l.cause);
        text(c.project, l.project);
        text(c.costObject, l.costObject);
        number(c.issued, l.issued);
        number(c.quantityDue, l.quantityDue);
        number(c.outGas, l.outGas);
        lines << l;
    }
    return lines;
}

void materialOf(StockLine& l, const Row& r)
{
    l.material = r.string("MNumber").trimmed();
    l.materialName = r.string("MName").trimmed();
    l.model = r.string("Model").trimmed();
    l.unitName = r.string("PrimaryUnitName").trimmed();
    l.batchManaged = r.toInt("Ispcgl") != 0;
    l.shelfLife = r.toInt("Isbzqgl") != 0;
    l.hasAssiUnit = r.toInt("IsAssiUnit") != 0;
    l.assiUnit = r.string("AssiUnitCode").trimmed();
}

}   // namespace qorv
