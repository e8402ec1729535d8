// What the work order list's delete, audit and unaudit look at beyond the work order's own
// tables: the documents made from a work order (delivery note lines, outsourcing orders, daily
// production records, department tasks) and its profit summary rows. Each area that is built
// later completes its own table here. (The receipts and the sales orders are the work order
// products module's.)
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Delivery note lines; scdh names the work order a line delivers.
Table xsConsignBillSub()
{
    return Table("Xs_ConsignBillSub")
        .identity("AutoID")
        .varchar("ConsignBillNum", 30)
        .varchar("scdh", 30)
        .varchar("MNumber", 30)
        .floating("Quantity")
        .index({"scdh"});
}

// Outsourcing orders; sgd names the work order an order was made from.
Table ywWxgdMain()
{
    return Table("yw_wxgdMain")
        .varchar("wxdh", 30).notNull()
        .varchar("sgd", 30)
        .datetime("kdrq")
        .nvarchar("wxdw", 100)
        .nvarchar("wcr", 50).defaultValue(QStringLiteral(""))
        .floating("jieqing").notNull().defaultValue(0)
        .bit("ifJZ").notNull().defaultValue(0)
        .primaryKey({"wxdh"})
        .index({"sgd"});
}

// Daily production records of the work order's steps.
Table scglWorkRecord()
{
    return Table("scgl_WorkRecord")
        .identity("ID")
        .varchar("gdh", 30)
        .varchar("gxbm", 30)
        .datetime("Fdate")
        .floating("sl")
        .index({"gdh"});
}

// Department tasks of a work order released to production.
Table scglBmgdb()
{
    return Table("scgl_bmgdb")
        .identity("ID")
        .varchar("gdh", 30)
        .varchar("DeptCode", 20)
        .smallint("isEnd").notNull().defaultValue(0)
        .index({"gdh"});
}

// Profit summary rows of a work order.
Table ywLrtjHZ()
{
    return Table("yw_lrtjHZ")
        .varchar("scdh", 30).notNull()
        .floating("srje")
        .floating("cbje")
        .floating("lrje")
        .floating("wxcb")   // outsourcing cost
        .floating("rgcb")   // labour cost: the commissions of the work order's receipts
        .index({"scdh"});
}

QVector<Table> tables()
{
    return {xsConsignBillSub(), ywWxgdMain(), scglWorkRecord(), scglBmgdb(), ywLrtjHZ()};
}

QVector<ViewDef> views()
{
    return {};
}

// The work order list's column titles; the layout's rows come with the base data.
void seed(Connection &conn, const TemplateOptions &)
{
    static const char *const titles[][2] = {
        {"008", "应收金额"}, {"009", "已收金额"}, {"010", "未收金额"}, {"011", ""},
        {"016", "单价"},     {"017", "发货状态"}, {"018", "加急"},     {"019", "联系人"},
        {"020", "结帐人"},   {"021", "规格"},     {"022", "订单号"},   {"023", "结帐金额"},
    };
    for (const auto &t : titles)
        conn.exec(QStringLiteral("UPDATE xt_grid SET ColTitle1 = ? WHERE Grid_Code = 'Gy_gdcxList' AND ColIndex = ?"),
                  {QString::fromUtf8(t[1]), QString::fromLatin1(t[0])});
    for (const char *key : {"008", "009", "010", "023"})
        conn.exec(QStringLiteral("UPDATE xt_grid SET ColAlignment = 7 WHERE Grid_Code = 'Gy_gdcxList' AND ColIndex = ?"),
                  {QString::fromLatin1(key)});
}

} // namespace

TemplateModule workOrderListModule()
{
    return {QStringLiteral("work order list"), tables, views, seed};
}

} // namespace qorv::account
