// The lookups of the work order window's product boxes: the product classes (material classes
// under "02") and the units. Each is written only when the template has none of that code yet.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

void seed(Connection& conn, const TemplateOptions&)
{
    lookupOnce(conn, "Gy_producthelp", "产品分类参照",
               QStringLiteral("SELECT InvSortCode, InvSortName FROM Kf_InvSort WHERE InvSortCode LIKE '02%' "
                              "AND (InvSortCode LIKE @ OR InvSortName LIKE @) ORDER BY InvSortCode"),
               {{"001", "分类编码", "InvSortCode", 1500}, {"002", "分类名称", "InvSortName", 2500}});
    lookupOnce(conn, "Gy_Gy_Unit_helpN", "计量单位参照",
               QStringLiteral("SELECT UnitCode, UnitName FROM Gy_UnitSet WHERE UnitCode LIKE @ OR "
                              "UnitName LIKE @ ORDER BY UnitCode"),
               {{"001", "单位编码", "UnitCode", 1500}, {"002", "单位名称", "UnitName", 2500}});
}

}   // namespace

TemplateModule workOrderFormModule() { return {QStringLiteral("work order form"), nullptr, nullptr, seed}; }

}   // namespace qorv::account
