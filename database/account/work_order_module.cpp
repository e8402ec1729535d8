// The work order's tables: header, components, component imposition records, material and step
// rows, the reservation of work order numbers with its monthly counter, the product-material
// link; and the layouts of the material and step grids of the work order window.
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

// The header columns of a work order, which a sales order keeps too: a work order imports them
// from its sales order.
Table& workOrderHeaderColumns(Table& t)
{
    return t.varchar("scdh", 30)
        .notNull()
        .datetime("kdrq")
        .nvarchar("jbr", 50)
        .nvarchar("khmc", 100)
        .nvarchar("khry", 50)
        .nvarchar("shdz", 200)
        .nvarchar("shfs", 50)
        .datetime("jhrq")
        .varchar("lxdh", 50)
        .nvarchar("yjzl", 50)
        .varchar("by1", 20)
        .nvarchar("yjmc", 100)
        .floating("yjsl")
        .nvarchar("yjdw", 30)
        .floating("yjc")
        .floating("yjk")
        .floating("yjg")
        // The second and third product of the order, as its delivery note lists them.
        .nvarchar("yjmca", 100)
        .nvarchar("yjmcb", 100)
        .nvarchar("yjdwa", 30)
        .nvarchar("yjdwb", 30)
        .floating("yjca")
        .floating("yjka")
        .floating("yjga")
        .floating("yjcb")
        .floating("yjkb")
        .floating("yjgb")
        .nvarchar("Model", 100)
        .floating("ym")
        .varchar("ddbh", 30)
        .varchar("yjbh", 30)
        .nvarchar("yjsm", 500)
        .nvarchar("whcodename", 50)
        .varchar("whcode", 20)
        .floating("sjf")
        .floating("fpbl")
        .floating("clf")
        .floating("jgf")
        .floating("ysdj")
        .floating("qtfy")
        .floating("yszj")
        .floating("bf")
        .floating("ysf")
        .floating("yssf")
        .varchar("zdrq", 20)
        .nvarchar("zdr", 50)
        .nvarchar("Checker", 50)
        .nvarchar("bzyq", 50)
        .bit("sfzdwf")
        .notNull()
        .defaultValue(0)
        .bit("ifJJ")
        .notNull()
        .defaultValue(0)
        .bit("ifCY")
        .notNull()
        .defaultValue(0)
        .bit("ifBY")
        .notNull()
        .defaultValue(0)
        .varchar("dyDH", 30)
        .smallint("jgfs")
        .smallint("sfwfpd")
        .defaultValue(0)
        .binary("lbt")
        .binary("kzt");
}

Table& orderClosingColumns(Table& t)
{
    return t.floating("yjsla").floating("yjslb").integer("RowVersion").notNull().defaultValue(0).primaryKey({"scdh"});
}

namespace {

// A print format's item size, colours, plate way and plates, as a component record and the work
// order's own format keep them.
Table& itemSizeAndColourColumns(Table& t)
{
    return t.floating("bjc")
        .floating("bjk")
        .floating("zmys")
        .floating("fmys")
        .floating("zmzs")
        .floating("fmzs")
        .nvarchar("zbfs", 20)
        .floating("psbs");
}

// Work order headers: one row per saved work order. RowVersion rises with every write of the
// work order (header, components, records, lines), so a save can tell whether the stored work
// order is still the one its clerk opened.
Table ywPrintGD()
{
    Table t("YW_printGD");
    workOrderHeaderColumns(t);
    // The order's own print format and imposition, as a component's record keeps them, with the
    // pages of cover, inside and inserts and who makes film, plates and design (1 the firm, 2 the
    // customer; design 3 both design and proof): the work order viewer shows them.
    itemSizeAndColourColumns(t)
        .floating("pbsl")
        .floating("kzccc")
        .floating("kzcck")
        .floating("kzks")
        .floating("skfm")
        .floating("sknw")
        .floating("skcy")
        .smallint("fl")
        .smallint("ctpzb")
        .smallint("sheji")
        .nvarchar("endCheck", 50)
        .varchar("wlbh", 30)
        .floating("fhsl")
        .defaultValue(0)
        .nvarchar("jieqing", 10)
        .nvarchar("bfjq", 10)
        .nvarchar("wjs", 10)
        .nvarchar("ifkp", 10)
        .bit("ifJZ")
        .notNull()
        .defaultValue(0)
        .floating("jzje")
        .nvarchar("jzyy", 200)
        .nvarchar("jzr", 50)
        .nvarchar("clckddy", 10);
    orderClosingColumns(t)
        // What the work order list and the pick list match with LIKE and that tells work orders
        // apart: number, customer, product name and number (salesman, maker and kind hold a few
        // values each, which an index would not narrow).
        .searchIndex({"scdh", "khmc", "yjmc", "yjbh"})
        // The list's query dialog opens on the login day: a date range finds its orders here.
        .index({"kdrq"})
        // A customer's statement reads the customer's work orders only.
        .index({"khmc"});
    return t;
}

// Component names of a work order; xhID gives their order.
Table ywPrintBJ()
{
    // clang-format off
    return Table("YW_printBJ")
        .identity("xhID")
        .varchar("scdh", 30).notNull()
        .nvarchar("bjname", 50).notNull()
        .index({"scdh"});
    // clang-format on
}

// Print format and imposition record of a component, one per component.
Table ywPrintGDBJ()
{
    Table t("YW_printGDBJ");
    t.varchar("scdh", 30).notNull().nvarchar("bjmc", 50).notNull().nvarchar("bjgg", 50);
    itemSizeAndColourColumns(t)
        .floating("ps")
        .floating("pbsl")
        .binary("lbt")
        .floating("kzccc")
        .floating("kzcck")
        .floating("kzks")
        .binary("kzt")
        .nvarchar("yzcc", 100)
        .nvarchar("yzks", 100)
        .nvarchar("yzSize", 100)
        .nvarchar("yjSize", 100)
        .primaryKey({"scdh", "bjmc"});
    return t;
}

// Material rows of a work order, read in sx order (a number, so row 10 follows row 9).
Table ywPrintGDsubWL()
{
    // clang-format off
    return Table("YW_printGDsubWL")
        .varchar("scdh", 30).notNull()
        .floating("sx")
        .nvarchar("bjname", 50)
        .varchar("wlbm", 30)
        .nvarchar("wlmc", 100)
        .nvarchar("wlgg", 100)
        .nvarchar("wldw", 30)
        .floating("zs")
        .floating("jfs")
        .varchar("batchnum", 30)
        .floating("wldj")
        .floating("wlje")
        .nvarchar("sfzdz", 2)
        .nvarchar("beizhu", 200)
        .index({"scdh"});
    // clang-format on
}

// Process-step rows of a work order, read in gdid order; the production columns are kept by the
// production functions.
Table ywPrintGDsubGX()
{
    // clang-format off
    return Table("YW_printGDsubGX")
        .identity("gdid")
        .varchar("scdh", 30).notNull()
        .nvarchar("jgsx", 20)
        .nvarchar("bjname", 50)
        .varchar("gxbm", 30)
        .nvarchar("gxmc", 50)
        .nvarchar("gxfl", 20)
        .nvarchar("jgjx", 50)
        .nvarchar("jgbm", 50)
        .nvarchar("sfwf", 2)
        .nvarchar("sfzd", 2)
        .nvarchar("dw", 30)
        .floating("jgsl")
        .floating("fhs")
        .nvarchar("sjcc", 50)
        .nvarchar("gyyq", 200)
        .nvarchar("bz", 200)
        .integer("wcFlag").notNull().defaultValue(0)
        .integer("scjhsx").notNull().defaultValue(0)
        .datetime("kgDate")
        .nvarchar("kgr", 50)
        .datetime("wcDate")
        .nvarchar("wcr", 50)
        .floating("wcsl").defaultValue(0)
        .index({"scdh"});
    // clang-format on
}

// Work order numbers handed out, saved or not. A number is never handed out twice.
Table jlOtherPonderInfo()
{
    // clang-format off
    return Table("JL_OtherPonderInfo")
        .varchar("TheCode", 30).notNull()
        .datetime("ReserveTime").defaultNow()
        .primaryKey({"TheCode"});
    // clang-format on
}

// Counters of the documents numbered by month (prefix + yyyymm + serial): the last serial handed
// out per register table, prefix and month. Only ever advanced, so a number whose register row
// was deleted is not handed out again.
Table monthlyCounter()
{
    // clang-format off
    return Table("Gy_MonthlyCounter")
        .varchar("RegisterName", 60).notNull()
        .varchar("Prefix", 10).notNull()
        .varchar("YearMonth", 6).notNull()
        .bigint("NowNumber").notNull().defaultValue(0)
        .primaryKey({"RegisterName", "Prefix", "YearMonth"});
    // clang-format on
}

// The product material of a work order: one row per work order once it has been linked.
Table ywWLtoGD()
{
    // clang-format off
    return Table("yw_WLtoGD")
        .varchar("MNumber", 30).notNull()
        .varchar("gdh", 30).notNull()
        .floating("CKPrice")
        .index({"gdh"}, true);
    // clang-format on
}

QVector<Table> tables()
{
    return {ywPrintGD(),      ywPrintBJ(),         ywPrintGDBJ(),    ywPrintGDsubWL(),
            ywPrintGDsubGX(), jlOtherPonderInfo(), monthlyCounter(), ywWLtoGD()};
}

QVector<ViewDef> views() { return {}; }

void seed(Connection&, const TemplateOptions&)
{
    // The line grids' layouts are the work order grids' (work_order_grids_module.cpp).
}

}   // namespace

TemplateModule workOrderModule() { return {QStringLiteral("work order"), tables, views, seed}; }

}   // namespace qorv::account
