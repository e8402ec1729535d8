// The business library's own tables, views and seed rows (orders, deliveries,
// outsourcing, customer service).
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Work order headers: one row per saved work order.
Table ywPrintGD()
{
    return Table("YW_printGD")
        .varchar("scdh", 30).notNull()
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
        .bit("sfzdwf").notNull().defaultValue(0)
        .bit("ifJJ").notNull().defaultValue(0)
        .bit("ifCY").notNull().defaultValue(0)
        .bit("ifBY").notNull().defaultValue(0)
        .varchar("dyDH", 30)
        .smallint("jgfs")
        .smallint("sfwfpd").defaultValue(0)
        .binary("lbt")
        .binary("kzt")
        .nvarchar("endCheck", 50)
        .varchar("wlbh", 30)
        .floating("fhsl").defaultValue(0)
        .nvarchar("jieqing", 10)
        .nvarchar("bfjq", 10)
        .nvarchar("wjs", 10)
        .nvarchar("ifkp", 10)
        .bit("ifJZ").notNull().defaultValue(0)
        .floating("jzje")
        .nvarchar("jzyy", 200)
        .nvarchar("jzr", 50)
        .nvarchar("clckddy", 10)
        .floating("yjsla")
        .floating("yjslb")
        .primaryKey({"scdh"});
}

// Departments granted to the operators of the planning functions
// (Base_DeptAdmin): one row per granted department, or one administrator
// row with an empty department. An operator's rows are replaced as a whole.
Table mrpDeptAdmin()
{
    return Table("MRP_DeptAdmin")
        .varchar("Czybm", 20).notNull()
        .varchar("DeptCode", 20).notNull().defaultValue(QStringLiteral(""))
        .bit("Admin").notNull().defaultValue(0)
        .primaryKey({"Czybm", "DeptCode"});
}

QVector<Table> tables()
{
    QVector<Table> t;
    t.append(ywPrintGD());
    t.append(mrpDeptAdmin());
    return t;
}

QVector<ViewDef> views()
{
    return {};
}

void seed(Connection &conn, const TemplateOptions &)
{
    // The product-name lookup of a customer's goods: its window lists the customer's materials by
    // a query of its own and takes from the definition its layout (material number, name, unit,
    // model from column 0), the columns handed back and its caption.
    conn.exec("INSERT INTO xt_tyhelp (help_code, grid_code, sql_string, code_field, name_field, edit_enable, help_name) "
              "VALUES (?, ?, ?, ?, ?, 0, ?)",
              {QStringLiteral("ywgl_prouducthl"), QStringLiteral("ywgl_prouducthl"),
               QStringLiteral("SELECT MNumber, MName, PrimaryUnitName, Model FROM Gy_Material "
                              "WHERE StopFlag = 0 AND MNumber LIKE @ ORDER BY MNumber"),
               QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("产品名称查询")});
    conn.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, GridType, BeginCol, FixCols, FixRows, FixRowHeight, "
              "DataRowHeight, explorerbar, SelectRow_Flag, ColWidth) VALUES (?, '000', 0, 0, 0, 0, 1, 300, 285, 0, 1, 0)",
              {QStringLiteral("ywgl_prouducthl")});
    const struct {
        const char *key;
        const char *title;
        const char *field;
        int width;
    } columns[] = {{"001", "产品编码", "MNumber", 1500},
                   {"002", "产品名称", "MName", 2800},
                   {"003", "单位", "PrimaryUnitName", 800},
                   {"004", "规格型号", "Model", 1800}};
    int id = 1;
    for (const auto &c : columns)
        conn.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, FieldsName, ColWidth, DefaultColWidth, "
                  "ColAlignment) VALUES (?, ?, ?, ?, ?, ?, ?, 1)",
                  {QStringLiteral("ywgl_prouducthl"), QString::fromLatin1(c.key), id++, QString::fromUtf8(c.title),
                   QString::fromLatin1(c.field), c.width, c.width});
}

} // namespace

TemplateModule businessModule()
{
    return {QStringLiteral("business"), tables, views, seed};
}

} // namespace qorv::account
