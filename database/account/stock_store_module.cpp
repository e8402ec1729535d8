// The other receipt (bill code 1203) and the other issue (1206): the operation kinds their
// header names, and their lines with the header for the windows and the lists.
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

Table kfOperation()
{
    return Table("KF_Operation")
        .varchar("operationCode", 20).notNull()
        .nvarchar("operationName", 50).notNull()
        .smallint("useFlag").notNull().defaultValue(0)
        .primaryKey({"operationCode"})
        .searchIndex({"operationName"});
}

QVector<Table> tables()
{
    return {kfOperation()};
}

// The lines of the stock documents of one bill code with their header and the names of the
// codes; `quantity` and `money` are the lines' columns of the kind's direction.
QString linesWithHeader(const char *billCode)
{
    return QStringLiteral(
               "SELECT h.InOutMainID, h.BillCode, h.BillNum, h.BillDate, h.WhCode, w.WhName, w.pricemode AS PriceMode, "
               "COALESCE(w.ishqgl, 0) AS ishqgl, h.OperType, h.OperbillNum, h.InOutClassCode, c.InOutClassName, "
               "h.DeptCode, d.DeptName, h.PersonCode, p.PersonName, h.Remark, h.Maker, h.KFChecker, h.ChalkitupMan, "
               "h.CheckFlag, h.RedBlueFlag, h.PrjCode, pr.PrjName, pr.PrjSortCode, s.InOutSubID, s.MNumber, m.MName, "
               "m.model AS Model, m.primaryunitname AS PrimaryUnitName, m.invsortcode AS InvSortCode, s.MArea, "
               "a.MAreaName, s.BatchNum, s.FactReceiptQuan, s.EMoney, s.FactIssueQuan, s.IssueMoney, s.Price, "
               "s.PlanPrice, s.PlanMoney, s.InvalidDate, s.AssiUnitCode, u.AssiUnitName, s.ConverRate1, s.ConverRate2, "
               "s.GradeCode, s.GradeCode AS GradeName, COALESCE(m.ispcgl, 0) AS Ispcgl, "
               "COALESCE(m.isbzqgl, 0) AS Isbzqgl, COALESCE(m.IsAssiUnit, 0) AS IsAssiUnit "
               "FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
               "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
               "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
               "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
               "LEFT JOIN Gy_InOutClass c ON c.InOutClassCode = h.InOutClassCode "
               "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode "
               "LEFT JOIN Gy_Project pr ON pr.PrjCode = h.PrjCode "
               "LEFT JOIN KF_MArea a ON a.MArea = s.MArea "
               "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.MNumber AND u.AssiUnitCode = s.AssiUnitCode "
               "WHERE h.BillCode = '")
        + QLatin1String(billCode) + QStringLiteral("'");
}

QVector<ViewDef> views()
{
    return {
        {QStringLiteral("KF_V_OtherIn"), linesWithHeader("1203")},
        {QStringLiteral("KF_V_OtherOut"), linesWithHeader("1206")},
    };
}

void seed(Connection &conn, const TemplateOptions &)
{
    // The kinds the programs write; those another function makes (transfers, counts) and the
    // documents of their own windows are not typed into the other receipt or issue.
    const struct {
        const char *code;
        const char *name;
        int useFlag;
    } kinds[] = {
        {"01", "采购入库", 1}, {"02", "产品入库", 1}, {"03", "代储入库", 1}, {"04", "材料出库", 1},
        {"05", "销售出库", 1}, {"06", "调拨入库", 1}, {"07", "调拨出库", 1}, {"08", "盘盈入库", 1},
        {"09", "盘亏出库", 1}, {"10", "其它入库", 0}, {"11", "其它出库", 0},
    };
    for (const auto &k : kinds)
        conn.exec("INSERT INTO KF_Operation (operationCode, operationName, useFlag) VALUES (?, ?, ?)",
                  {QString::fromUtf8(k.code), QString::fromUtf8(k.name), k.useFlag});
}

} // namespace

TemplateModule stockStoreModule()
{
    return {QStringLiteral("stock store"), tables, views, seed};
}

} // namespace qorv::account
