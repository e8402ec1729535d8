// What the work order list's neighbours keep: the money received against work orders, the
// commission bands of a collection period, the sales orders a work order imports, the view of
// work orders with their product materials, and the layouts of the product name lookup and the
// sales order picker.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Money rows: receipts against work orders (skbz "scd") and the finance library's rows. Fdate
// is the receipt day as "yyyy-mm-dd" text; hkzq the collection days, tcbl the commission rate
// and tc the commission of the receipt; zje the receivable, Ymoney the amount received before,
// Smancode and yjmc the work order's customer and product when the receipt was taken.
Table ywReceiveMeony()
{
    // clang-format off
    return Table("YW_receiveMeony")
        .identity("ID")
        .varchar("receiveID", 30).notNull()
        .varchar("gdh", 30)
        .floating("zje")
        .floating("account")
        .floating("Ymoney")
        .floating("Dmoney")
        .varchar("Fdate", 20)
        .nvarchar("Sman", 50)
        .varchar("skbz", 10)
        .integer("hkzq").defaultValue(0)
        .floating("tcbl").defaultValue(0)
        .floating("tc").defaultValue(0)
        .nvarchar("ifkp", 10)
        .nvarchar("bz", 200)
        .nvarchar("by1", 200)
        .nvarchar("Smancode", 100)
        .nvarchar("yjmc", 100)
        // A receipt of the finance library covers several work orders under one number.
        .index({"receiveID", "gdh"}, true)
        .index({"gdh"})
        // A statement's work-order box finds the receipts of a number typed in part from their
        // text index (an orphaned receipt's number too, which no work order holds).
        .searchIndex({"gdh"});
    // clang-format on
}

// Commission bands: collection days downNum to topNum earn the rate tcbl. Rows with flag 1
// come with the database.
Table ywYjkhbz()
{
    // clang-format off
    return Table("yw_yjkhbz")
        .identity("ID")
        .integer("downNum").notNull().defaultValue(0)
        .integer("topNum").notNull().defaultValue(0)
        .floating("tcbl").defaultValue(0)
        .smallint("flag").notNull().defaultValue(0);
    // clang-format on
}

// Sales order headers: the header columns a work order imports from its sales order (the
// work order's own header columns), and what the sales order picker reads. ifgddy is 1 once an
// audited work order uses the order.
Table ywXsdd()
{
    Table t("YW_xsdd");
    t.identity("ID");   // the sales order list's row id
    workOrderHeaderColumns(t)
        .varchar("wlbh", 30)
        .smallint("ifgddy")
        .notNull()
        .defaultValue(0)
        .nvarchar("endCheck", 50)
        // The list's settlement and shipping figures, as the work order keeps them.
        .floating("fhsl")
        .defaultValue(0)
        .nvarchar("jieqing", 10)
        .nvarchar("bfjq", 10)
        .bit("ifJZ")
        .notNull()
        .defaultValue(0)
        .floating("jzje")
        .nvarchar("jzr", 50);
    orderClosingColumns(t)
        // What the sales order picker matches with LIKE and that tells orders apart: number and
        // customer.
        .searchIndex({"scdh", "khmc"});
    return t;
}

QVector<Table> tables() { return {ywReceiveMeony(), ywYjkhbz(), ywXsdd()}; }

QVector<ViewDef> views()
{
    // One row per linked work order with its product material.
    return {{QStringLiteral("yw_v_GDtoWL"),
             QStringLiteral("SELECT g.scdh AS gdh, m.MNumber AS MNumber, m.MName AS MName, m.model AS Model, "
                            "m.primaryunitname AS PrimaryUnitName, g.yjsl AS yjsl, g.fhsl AS fhsl, g.ysdj AS ysdj, "
                            "g.yjzl AS yjzl, g.khmc AS khmc, m.issale AS issale, m.isproduce AS isproduce, "
                            "m.stopflag AS StopFlag "
                            "FROM yw_WLtoGD l JOIN YW_printGD g ON g.scdh = l.gdh "
                            "JOIN Gy_Material m ON m.MNumber = l.MNumber")}};
}

// A list layout: the settings row, then the columns from grid column `beginCol`.
void gridRows(Connection& conn, const char* grid, int beginCol, const QVector<ListColumn>& columns)
{
    if (hasGrid(conn, QString::fromLatin1(grid)))
        return;
    listGrid(conn, QString::fromLatin1(grid), columns, {.beginCol = beginCol, .explorerbar = 1, .selectRow = 1},
             kAlignLeft);
}

void seed(Connection& conn, const TemplateOptions&)
{
    // The product name lookup reads its definition for the layout and the columns handed back;
    // its query is its own.
    lookupRow(conn, QStringLiteral("ywgl_MateriaCZ"), QStringLiteral("ywgl_MateriaCZ"),
              QStringLiteral("SELECT MNumber, MName, model, yjzl, PrimaryUnitName FROM yw_v_GDtoWL WHERE MName LIKE @"),
              QStringLiteral("产品名称查询"));
    gridRows(conn, "ywgl_MateriaCZ", 0,
             {{"001", "产品编码", "MNumber", 1500},
              {"002", "产品名称", "MName", 2800},
              {"003", "规格型号", "model", 1600},
              {"004", "产品种类", "yjzl", 1200},
              {"005", "单位", "PrimaryUnitName", 800}});

    // The sales order list and picker.
    gridRows(conn, "Gy_xsddcxList", 1,
             {{"001", "订单编号", "scdh", kDocumentNumberWidth},
              {"002", "开单日期", "kdrq", kDateTimeWidth},
              {"003", "客户名称", "khmc", kNameWidth},
              {"004", "印件种类", "yjzl", kNameWidth},
              {"005", "印件名称", "yjmc", kNameWidth},
              {"006", "数量", "yjsl", 900},
              {"007", "单位", "yjdw", kNameWidth},
              {"021", "规格型号", "Model", kNameWidth},
              {"008", "应收金额", "yszj", 1100},
              {"009", "已收金额", "jieqing", 1100},
              {"010", "未收金额", nullptr, 1100},
              {"017", "发货状态", nullptr, 1000},
              {"019", "联系人", "khry", kNameWidth},
              {"018", "加急", "ifJJ", 500},
              {"016", "单价", "ysdj", 800},
              {"012", "销售员", "jbr", kNameWidth},
              {"013", "制单人", "zdr", kNameWidth},
              {"014", "审核人", "Checker", kNameWidth},
              {"015", "交货日期", "jhrq", kDateWidth},
              {"020", "结帐人", "jzr", kNameWidth},
              {"022", "订单号", "ddbh", kDocumentNumberWidth},
              {"023", "结帐金额", "jzje", 1100},
              {"011", "", nullptr, 300}});
    // Its figures stand right, as in the work order list.
    for (const char* key : {"006", "008", "009", "010", "016", "023"})
        conn.exec(
            QStringLiteral("UPDATE xt_grid SET ColAlignment = 7 WHERE Grid_Code = 'Gy_xsddcxList' AND ColIndex = ?"),
            {QString::fromLatin1(key)});

    // Commission bands that come with the database.
    const struct
    {
        int from, to;
        double rate;
    } bands[] = {{0, 30, 0.03}, {31, 60, 0.02}, {61, 90, 0.01}, {91, 99999, 0}};
    for (const auto& b : bands)
        conn.exec("INSERT INTO yw_yjkhbz (downNum, topNum, tcbl, flag) VALUES (?, ?, ?, 1)", {b.from, b.to, b.rate});
}

}   // namespace

TemplateModule workOrderProductsModule()
{
    return {QStringLiteral("work order products and receipts"), tables, views, seed};
}

}   // namespace qorv::account
