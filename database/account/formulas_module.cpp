// Material fetch formulas: the formulas per material, the item tables whose
// codes the formula builder inserts, the material view the builder lists,
// the formula grid's layout, its material lookup and its page setup.
//
// The item tables ship empty: their rows belong to the finance and costing
// data of the account set.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// A flat list of codes and names.
Table itemTable(const char* table, const char* code, const char* name)
{
    // clang-format off
    return Table(table)
        .varchar(code, 30).notNull()
        .nvarchar(name, 100)
        .primaryKey({code})
        .searchIndex({code, name});
    // clang-format on
}

QVector<Table> tables()
{
    QVector<Table> t;
    // One formula per material; MID is given by the database and keys the
    // window's updates and deletes. An inserted blank line may be stored with
    // an empty code, so Mnumber is not tied to Gy_Material.
    t.append(Table("Gy_MaterialFormula")
                 .identity("MID")
                 .varchar("Mnumber", 30)
                 .defaultValue(QStringLiteral(""))
                 .nvarchar("FormulaStr", 1000)
                 .defaultValue(QStringLiteral("")));
    // Accounts, coded by level.
    t.append(Table("Cwzz_AccCode")
                 .varchar("Ccode", 30)
                 .notNull()
                 .nvarchar("Cname", 100)
                 .smallint("CodeLevel")
                 .notNull()
                 .defaultValue(1)
                 .primaryKey({"Ccode"}));
    t.append(itemTable("Cb_Object", "ObjectCode", "ObjectName"));                 // costing objects
    t.append(itemTable("CB_FeeItem", "FeeCode", "FeeName"));                      // cost elements
    t.append(itemTable("CB_AssComputeItem", "AssItemCode", "AssItemName"));       // auxiliary items
    t.append(itemTable("ZB_Item", "ZBCode", "ZBName"));                           // production report items
    t.append(itemTable("Cwfx_ReportItem", "ReportItemCode", "ReportItemName"));   // analysis report items
    t.append(itemTable("Cwzz_CashFlowItem", "CashFlowCode", "CashFlowName"));     // cash flow items
    t.append(itemTable("Cwfx_DPAnlyItem", "DPAnlyItemCode", "DPAnlyItemName"));   // DuPont indicators
    return t;
}

QVector<ViewDef> views()
{
    // Materials with their class. BudgetFlag '1' marks the materials a
    // formula may name: those in use.
    return {{QStringLiteral("kf_V_invsort"),
             QStringLiteral("SELECT m.MNumber AS MNumber, m.MName AS MName, m.invsortcode AS InvSortCode, "
                            "s.InvSortName AS InvSortName, m.stopflag AS StopFlag, "
                            "CASE WHEN m.stopflag = 0 THEN '1' ELSE '0' END AS BudgetFlag "
                            "FROM Gy_Material m LEFT JOIN Kf_InvSort s ON s.InvSortCode = m.invsortcode")}};
}

void seed(Connection& conn, const TemplateOptions&)
{
    // The formula grid: column 0 the in-use mark, column 1 the MID, then the
    // material code (typed or looked up), its name and the formula (typed or
    // built in the formula builder). Three free lines below the used ones.
    const QString grid = QStringLiteral("Gy_MaterialFormula");
    gridSettings(conn, grid, keptRowsSettings(2));
    // Typed text; the code column opens the material lookup, the formula column the formula builder.
    gridColumns(conn, grid,
                {{.key = "001",
                  .title = "物料编码",
                  .field = "Mnumber",
                  .width = 1600,
                  .defaultWidth = 1600,
                  .dataType = 0,
                  .length = 30,
                  .edit = 1,
                  .helpFlag = 1,
                  .helpCode = "Gy_MaterialFormula_help"},
                 {.key = "002",
                  .title = "物料名称",
                  .field = "MName",
                  .width = 2600,
                  .defaultWidth = 2600,
                  .dataType = 0,
                  .length = 100},
                 {.key = "003",
                  .title = "取数公式",
                  .field = "FormulaStr",
                  .width = 7000,
                  .defaultWidth = 7000,
                  .dataType = 0,
                  .length = 1000,
                  .edit = 1,
                  .helpFlag = 1}});

    // The material lookup of the code column: materials in use.
    codeLookup(conn, "Gy_MaterialFormula_help", "物料参照",
               QStringLiteral("SELECT MNumber, MName FROM Gy_Material WHERE stopflag = 0 AND (MNumber LIKE @ OR "
                              "MName LIKE @) ORDER BY MNumber"),
               "物料编码", "MNumber", "物料名称", "MName");

    // A line needs its material.
    conn.exec("UPDATE xt_grid SET NotAllowEmpty_Type = 1, EmptyMessage = ? WHERE Grid_Code = 'Gy_MaterialFormula' "
              "AND ColIndex = '001'",
              {QStringLiteral("物料编码不能为空!")});

    pageSetup(conn, "Gy_MaterialFormula", "物料取数公式设定");
}

}   // namespace

TemplateModule formulasModule() { return {QStringLiteral("formulas"), tables, views, seed}; }

}   // namespace qorv::account
