// The warehouse's opening documents: the lines of opening stock (1213), of opening purchase
// receipts (1211) and of consignment receipts (1220) with their headers for the windows and the
// lists, and the mark of the opening stock's carry into current stock.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

QVector<Table> tables()
{
    return {};
}

// The receipt lines of one bill code with their header, the names of the codes and the
// supplier, source notice and transport columns.
QString receiptLines(const char *billCode)
{
    return QStringLiteral(
               "SELECT h.InOutMainID, h.BillCode, h.BillNum, h.BillDate, h.WhCode, w.WhName, w.pricemode AS PriceMode, "
               "COALESCE(w.ishqgl, 0) AS ishqgl, h.OperType, h.InOutClassCode, c.InOutClassName, h.DeptCode, d.DeptName, "
               "h.PersonCode, p.PersonName, h.SupplierCode, sp.SupplierName, h.ReceiptID, h.ReceiptNum, "
               "h.TransferWayCode, h.TransferWayCode AS TransferWayName, h.TranCompanyCode, "
               "h.TranCompanyCode AS TranCompanyName, h.Remark, h.Maker, h.KFChecker, h.ChalkitupMan, h.CheckFlag, "
               "h.RedBlueFlag, h.PrjCode, pr.PrjName, pr.PrjSortCode, h.kjYear, h.Period, s.InOutSubID, s.MNumber, "
               "m.MName, m.model AS Model, m.primaryunitname AS PrimaryUnitName, m.invsortcode AS InvSortCode, s.MArea, "
               "a.MAreaName, s.BatchNum, s.QuanReceipt, s.FactReceiptQuan, s.EMoney, s.Price, s.PlanPrice, s.PlanMoney, "
               "s.InvalidDate, s.OutGasQuan, s.AssiUnitCode, s.ConverRate1, s.ConverRate2, s.AssiReceiptQuan, "
               "s.GradeCode, s.GradeCode AS GradeName, COALESCE(m.ispcgl, 0) AS Ispcgl, "
               "COALESCE(m.isbzqgl, 0) AS Isbzqgl, COALESCE(m.IsAssiUnit, 0) AS IsAssiUnit "
               "FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
               "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
               "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
               "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
               "LEFT JOIN Gy_InOutClass c ON c.InOutClassCode = h.InOutClassCode "
               "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode "
               "LEFT JOIN Gy_Supplier sp ON sp.SupplierCode = h.SupplierCode "
               "LEFT JOIN Gy_Project pr ON pr.PrjCode = h.PrjCode "
               "LEFT JOIN KF_MArea a ON a.MArea = s.MArea "
               "WHERE h.BillCode = '")
        + QLatin1String(billCode) + QStringLiteral("'");
}

QVector<ViewDef> views()
{
    return {
        {QStringLiteral("KF_V_StartStockIn"), receiptLines("1211")},
        {QStringLiteral("Kf_V_Consignment"), receiptLines("1220")},
        // One row per opening stock line with its header and the names of the codes.
        {QStringLiteral("KF_V_Start"),
         QStringLiteral(
             "SELECT h.StartMainId, h.BillNum, h.BillCode, h.WhCode, w.WhName, h.SupplierCode, sp.SupplierName, "
             "h.DeptCode, d.DeptName, h.PersonCode, p.PersonName, h.ChalkitupMan, h.PrjCode, pr.PrjName, "
             "pr.PrjSortCode, h.Maker, h.Checker, h.remark AS Remark, s.StartSubId, s.MNumber, m.MName, "
             "m.model AS Model, m.primaryunitname AS PrimaryUnitName, m.invsortcode AS InvSortCode, "
             "COALESCE(m.ispcgl, 0) AS Ispcgl, COALESCE(m.isbzqgl, 0) AS Isbzqgl, COALESCE(m.IsAssiUnit, 0) AS IsAssiUnit, "
             "s.MArea, a.MAreaName, s.gradecode AS GradeCode, s.gradecode AS GradeName, s.BatchNum, s.Quan, s.Price, "
             "s.EMoney, s.AssiMeterage, s.AssiMeterage AS AssiUnitName, s.AssiQuan, s.PlanPrice, s.PlanMoney, "
             "s.InvalidDate, s.IssueQuan "
             "FROM KF_StartMain h JOIN Kf_StartSub s ON s.StartMainId = h.StartMainId "
             "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
             "LEFT JOIN Gy_Supplier sp ON sp.SupplierCode = h.SupplierCode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode "
             "LEFT JOIN Gy_Project pr ON pr.PrjCode = h.PrjCode "
             "LEFT JOIN KF_MArea a ON a.MArea = s.MArea")},
    };
}

void seed(Connection &conn, const TemplateOptions &)
{
    // Set once KF_SP_StartIntoQuan has carried the opening stock into current stock.
    conn.exec("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) "
              "VALUES ('KF', 'KFStartIntoQuan', '0', 0)");
}

} // namespace

TemplateModule openingModule()
{
    return {QStringLiteral("opening documents"), tables, views, seed};
}

} // namespace qorv::account
