// Layout tables of the libraries and the layout designer: document forms,
// header boxes, grid layouts, combo lists, lookup definitions, print layouts
// and page setups, and the two print views that join the screen layouts with
// their print positions. Layout rows come with the template; whoever builds a form adds
// the form's rows here.
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

QVector<Table> tables()
{
    QVector<Table> t;

    // One row per document kind.
    t.append(Table("xt_BillDesign")
                 .varchar("BillCode", 20).notNull()
                 .nvarchar("BillName", 50)
                 .nvarchar("BillTitle", 50)
                 .varchar("system_code", 10)
                 .floating("FormHeight")
                 .floating("FormWidth")
                 .varchar("Text_Group_Code", 50)
                 .varchar("Grid_Code", 50)
                 .varchar("Print_Code", 50)
                 .floating("PrintFormHeight")
                 .floating("PrintFormWidth")
                 .primaryKey({"BillCode"})
                 .uniqueKey({"BillName"}));   // the designers find a document by its name

    // Header boxes: one row per box index of a text group.
    t.append(Table("Xt_text_input")
                 .identity("I_ID")
                 .varchar("Text_Group_Code", 50).notNull()
                 .integer("text_index").notNull()
                 .nvarchar("text_name", 50)
                 .bit("Visible").notNull().defaultValue(1)
                 .bit("Enabled").notNull().defaultValue(1)
                 .integer("TabIndex").defaultValue(0)
                 .floating("TextTop").defaultValue(0)
                 .floating("TextLeft").defaultValue(0)
                 .floating("TextWidth").defaultValue(0)
                 .floating("TextHeight").defaultValue(0)
                 .smallint("text_data_type").notNull().defaultValue(1)
                 .integer("text_length").notNull().defaultValue(0)
                 .integer("text_int_length").notNull().defaultValue(0)
                 .integer("text_deci_length").notNull().defaultValue(0)
                 .smallint("NotAllowEmpty_Type").notNull().defaultValue(0)
                 .bit("help_flag").notNull().defaultValue(0)
                 .smallint("help_type").notNull().defaultValue(0)
                 .varchar("help_code", 50)
                 .bit("Help_ManuFlag").notNull().defaultValue(0)
                 .smallint("judge_type").notNull().defaultValue(0)
                 .text("judge_base")
                 .smallint("Judge_Time").notNull().defaultValue(0)
                 .nvarchar("error_message", 200)
                 .varchar("text_field_code", 50)
                 .varchar("text_field_name", 50)
                 .smallint("show_code_name").notNull().defaultValue(0)
                 .uniqueKey({"Text_Group_Code", "text_index"}));

    // Grid layouts: the settings row ("000", lowest ColId) and one row per column.
    t.append(Table("xt_grid")
                 .varchar("Grid_Code", 50).notNull()
                 .varchar("ColIndex", 3).notNull()
                 .integer("ColId").notNull().defaultValue(0)
                 .integer("GridType").defaultValue(0)
                 .floating("GridHeight")
                 .floating("GridWidth")
                 .floating("GridTop")
                 .floating("GridLeft")
                 .integer("BeginCol").defaultValue(1)
                 .integer("FixCols").defaultValue(0)
                 .integer("FixRows").defaultValue(1)
                 .floating("FixRowHeight")
                 .floating("DataRowHeight")
                 .bit("ShowSumGrid_Flag").notNull().defaultValue(0)
                 .integer("AssistantRows").defaultValue(0)
                 .integer("KeepDataRows").defaultValue(0)
                 .bit("SaveHelpWidth_Flag").notNull().defaultValue(0)
                 .bit("DeleteRowAsk_Flag").notNull().defaultValue(0)
                 .integer("explorerbar").defaultValue(0)
                 .bit("SelectRow_Flag").notNull().defaultValue(0)
                 .nvarchar("ColTitle1", 50)
                 .nvarchar("ColTitle2", 50)
                 .nvarchar("ColTitle3", 50)
                 .floating("ColWidth")
                 .floating("DefaultColWidth")
                 .bit("ColHidden").notNull().defaultValue(0)
                 .bit("BillSetShow").notNull().defaultValue(1)
                 .integer("ColAlignment").defaultValue(0)
                 .bit("ColFormat").notNull().defaultValue(0)
                 .smallint("Text_Data_Type").notNull().defaultValue(1)
                 .integer("Text_Length").notNull().defaultValue(0)
                 .integer("Text_Int_Length").notNull().defaultValue(0)
                 .integer("Text_Deci_Length").notNull().defaultValue(0)
                 .bit("Edit_Flag").notNull().defaultValue(0)
                 .bit("Combo_Flag").notNull().defaultValue(0)
                 .varchar("Combo_Code", 50)
                 .bit("Help_Flag").notNull().defaultValue(0)
                 .smallint("Help_Type").notNull().defaultValue(0)
                 .varchar("Help_Code", 50)
                 .integer("HelpReturnValue").defaultValue(0)
                 .bit("ColSum_Flag").notNull().defaultValue(0)
                 .bit("Zero_Empty_Flag").notNull().defaultValue(0)
                 .bit("BooleanFlag").notNull().defaultValue(0)
                 .smallint("NotAllowEmpty_Type").notNull().defaultValue(0)
                 .nvarchar("EmptyMessage", 100)
                 .varchar("FieldsName", 50)
                 .primaryKey({"Grid_Code", "ColIndex"}));

    // Items of drop-down lists, in item_index order.
    t.append(Table("xt_combolist")
                 .varchar("combo_code", 50).notNull()
                 .varchar("item_index", 10).notNull()
                 .nvarchar("item_content", 100)
                 .nvarchar("combo_name", 50)
                 .varchar("System_Code", 10)
                 .primaryKey({"combo_code", "item_index"}));

    // Code lookups: the stored query and the columns handed back.
    t.append(Table("xt_tyhelp")
                 .varchar("help_code", 50).notNull()
                 .varchar("grid_code", 50)
                 .text("sql_string")
                 .varchar("code_field", 10)
                 .varchar("name_field", 10)
                 .bit("edit_enable").notNull().defaultValue(0)
                 .nvarchar("help_name", 50)
                 .primaryKey({"help_code"}));

    // Printed header fields of a print type; YNPrint true = printed.
    t.append(Table("Xt_BillTextPrint")
                 .identity("ID")
                 .varchar("text_group_code", 50).notNull()
                 .integer("text_index").notNull()
                 .varchar("PrintTextCode", 20).notNull()
                 .floating("PrintTop").defaultValue(0)
                 .floating("PrintLeft").defaultValue(0)
                 .floating("Printwidth").defaultValue(0)
                 .floating("PrintLabelLeft").defaultValue(0)
                 .bit("YNPrint").notNull().defaultValue(1)
                 .uniqueKey({"text_group_code", "text_index", "PrintTextCode"}));

    // Printed grid of a print type; the "000" row carries the settings.
    // YNPrint true = the column is NOT printed.
    t.append(Table("Xt_BillGridPrint")
                 .varchar("Grid_Code", 50).notNull()
                 .varchar("ColIndex", 3).notNull()
                 .varchar("PrintGridCode", 20).notNull()
                 .floating("PrintGridHeight")
                 .floating("PrintGridWidth")
                 .floating("PrintGridTop")
                 .floating("PrintGridLeft")
                 .integer("PrintDataRows").defaultValue(3)
                 .floating("PrintDataRowHeight").defaultValue(330)
                 .nvarchar("BillTitlePrint", 50)
                 .floating("BillTitleLeft").defaultValue(0)
                 .floating("BillTitleTop").defaultValue(0)
                 .floating("PrintColWidth")
                 .bit("YNPrint").notNull().defaultValue(0)
                 .primaryKey({"Grid_Code", "ColIndex", "PrintGridCode"}));

    // Page setup per report code: A4 portrait, 宋体, margins of 1440 twips.
    t.append(Table("Xt_Dybbcs")
                 .varchar("bbbm", 50).notNull()
                 .nvarchar("bbmc", 50)
                 .integer("gdsczzl").defaultValue(0)
                 .nvarchar("bbbtfont", 50).defaultValue(QStringLiteral("宋体"))
                 .varchar("bbbtsize", 10).defaultValue(QStringLiteral("16"))
                 .nvarchar("bbsjqfont", 50).defaultValue(QStringLiteral("宋体"))
                 .varchar("bbsjqsize", 10).defaultValue(QStringLiteral("9"))
                 .integer("zdmybbhs").defaultValue(30)
                 .smallint("zdxwz").defaultValue(0)
                 .bit("sfmydy").notNull().defaultValue(0)
                 .bit("sfdcybj").notNull().defaultValue(0)
                 .bit("sfsckb").notNull().defaultValue(0)
                 .bit("sfzdbbhs").notNull().defaultValue(0)
                 .bit("sfgdsc").notNull().defaultValue(0)
                 .bit("sflxdy").notNull().defaultValue(0)
                 .bit("sftdfssc").notNull().defaultValue(0)
                 .integer("bjjg").defaultValue(1)
                 .integer("bbbxjg").defaultValue(1)
                 .integer("papersize").defaultValue(9)
                 .floating("PaperWidth").defaultValue(11906)
                 .floating("PaperHeight").defaultValue(16838)
                 .integer("paperscfx").defaultValue(1)
                 .floating("bbzbj").defaultValue(1440)
                 .floating("bbybj").defaultValue(1440)
                 .floating("bbsbj").defaultValue(1440)
                 .floating("bbxbj").defaultValue(1440)
                 .primaryKey({"bbbm"}));
    return t;
}

QVector<ViewDef> views()
{
    return {
        // Header boxes with their print positions, read by text group and
        // print type in text_index order.
        {QStringLiteral("Xt_V_BillTextPrint"),
         QStringLiteral("SELECT t.*, p.ID, p.PrintTextCode, p.PrintTop, p.PrintLeft, p.Printwidth AS PrintWidth, "
                        "p.PrintLabelLeft, p.YNPrint "
                        "FROM Xt_text_input t JOIN Xt_BillTextPrint p "
                        "ON p.text_group_code = t.Text_Group_Code AND p.text_index = t.text_index")},
        // Grid rows with their print layout, read by grid and print type in
        // ColId order (the settings row first).
        {QStringLiteral("Xt_V_BillGridPrint"),
         QStringLiteral("SELECT g.*, p.PrintGridCode, p.PrintGridHeight, p.PrintGridWidth, p.PrintGridTop, "
                        "p.PrintGridLeft, p.PrintDataRows, p.PrintDataRowHeight, p.PrintColWidth, p.BillTitlePrint, "
                        "p.BillTitleLeft, p.BillTitleTop, p.YNPrint "
                        "FROM xt_grid g JOIN Xt_BillGridPrint p "
                        "ON p.Grid_Code = g.Grid_Code AND p.ColIndex = g.ColIndex")},
    };
}

} // namespace

TemplateModule layoutModule()
{
    TemplateModule m;
    m.name = QStringLiteral("layout");
    m.tables = &tables;
    m.views = &views;
    return m;
}

} // namespace qorv::account
