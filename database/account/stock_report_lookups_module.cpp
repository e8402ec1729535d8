// The lookups of the stock reports' material and grade boxes. A report's dialog narrows every
// lookup but the warehouse's by the warehouse it names (column whcode, KF_SP_Xthelp), and a
// report covers every warehouse when it names none: so each row comes once for every warehouse
// and once more with an empty whcode.
#include "database/account/stock_report_lookups.h"

#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

const char* const kMaterialHelp = "KF_StockMaterialHelp";
const char* const kGradeHelp = "KF_StockGradeHelp";
const char* const kProjectHelp = "KF_StockProjectHelp";
const char* const kMaterialCodeHelp = "KF_MaterialCodeHelp";

const QString kEveryWarehouse = QStringLiteral("(SELECT '' AS whcode UNION SELECT TRIM(WhCode) FROM Gy_Warehouse) w");

void seed(Connection& conn, const TemplateOptions&)
{
    lookupOnce(
        conn, kMaterialHelp, "物料参照",
        QStringLiteral("SELECT m.MNumber, m.MName, m.Model, w.whcode FROM Gy_Material m CROSS JOIN ") + kEveryWarehouse
            + QStringLiteral(" WHERE m.MNumber LIKE @ OR m.MName LIKE @ ORDER BY m.MNumber"),
        {{"001", "物料编码", "MNumber", 1500}, {"002", "物料名称", "MName", 2500}, {"003", "规格型号", "Model", 1500}});
    lookupOnce(conn, kGradeHelp, "质量等级参照",
               QStringLiteral("SELECT g.gradecode, g.gradename, w.whcode FROM qc_grade g CROSS JOIN ") + kEveryWarehouse
                   + QStringLiteral(" WHERE g.gradecode LIKE @ OR g.gradename LIKE @ ORDER BY g.gradecode"),
               {{"001", "等级编码", "gradecode", 1500}, {"002", "等级名称", "gradename", 2000}});
    lookupOnce(conn, kProjectHelp, "项目参照",
               QStringLiteral("SELECT p.PrjCode, p.PrjName, w.whcode FROM Gy_Project p CROSS JOIN ") + kEveryWarehouse
                   + QStringLiteral(" WHERE p.PrjCode LIKE @ OR p.PrjName LIKE @ ORDER BY p.PrjCode"),
               {{"001", "项目编码", "PrjCode", 1500}, {"002", "项目名称", "PrjName", 2500}});
    lookupOnce(conn, kMaterialCodeHelp, "物料参照",
               QStringLiteral("SELECT MNumber, MName FROM Gy_Material WHERE MNumber LIKE @ OR MName LIKE @ "
                              "ORDER BY MNumber"),
               {{"001", "物料编码", "MNumber", 1500}, {"002", "物料名称", "MName", 2500}});
}

}   // namespace

const char* const kStockMaterialLookup = kMaterialHelp;
const char* const kStockProjectLookup = kProjectHelp;
const char* const kMaterialCodeLookup = kMaterialCodeHelp;

QueryBox stockMaterialBox(int i, bool showsCode)
{
    return {i, QueryBox::Code, kMaterialCheck, "MNumber", "MName", "此物料不存在!", kMaterialHelp, showsCode};
}

QueryBox stockGradeBox(int i)
{
    return {
        i,           QueryBox::Code, "SELECT gradecode, gradename FROM qc_grade WHERE gradecode = @ OR gradename = @",
        "gradecode", "gradename",    "此质量等级不存在!",
        kGradeHelp};
}

TemplateModule stockReportLookupsModule() { return {QStringLiteral("stock report lookups"), {}, {}, seed}; }

}   // namespace qorv::account
