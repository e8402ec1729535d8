// What the work order list's delete, audit and unaudit look at beyond the work order's own
// tables: the documents made from a work order (department tasks) and its
// profit summary rows. Each area that is built later completes its own table here. (The receipts
// are the work order products module's; the delivery note lines and the sales orders' parts the
// sales module's; the daily production records the daily records module's; the outsourcing
// orders the outsourcing module's.)
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Department work orders: one per process step released to a department, found by its step key
// (gdh, bjmc, gxh) and keeping the identity of its step (gdid). A released row reads as not
// started (isEnd 0). DeptCode is the department's code where a release knows it.
Table scglBmgdb()
{
    // clang-format off
    return Table("scgl_bmgdb")
        .identity("ID")
        .bigint("gdid")
        .varchar("gdh", 30)
        .nvarchar("bjmc", 50)
        .varchar("DeptCode", 20)
        .nvarchar("bm", 50)
        .nvarchar("gxmc", 50)
        .floating("gxh")
        .nvarchar("jgdev", 50)
        .nvarchar("dww", 30)
        .floating("jgsl")
        .floating("fhs")
        .datetime("ksrq")
        .datetime("jsrq")
        .smallint("isEnd").notNull().defaultValue(0)
        .index({"gdh", "bjmc", "gxh"})
        .index({"gdid"});
    // clang-format on
}

// Profit summary rows of a work order.
Table ywLrtjHZ()
{
    // clang-format off
    return Table("yw_lrtjHZ")
        .varchar("scdh", 30).notNull()
        .floating("srje")
        .floating("cbje")
        .floating("lrje")
        .floating("wxcb")   // outsourcing cost
        .floating("rgcb")   // labour cost: the commissions of the work order's receipts
        .index({"scdh"});
    // clang-format on
}

QVector<Table> tables() { return {scglBmgdb(), ywLrtjHZ()}; }

QVector<ViewDef> views()
{
    // The production plan's step view (one row per process step with its work order's header)
    // and the workshop's view (one row per department work order with its step's state).
    return {
        {QStringLiteral("YW_GONGCHENGDAN"),
         QStringLiteral("SELECT s.gdid, s.scdh, g.kdrq, g.jhrq, g.khmc, g.yjzl, g.yjmc, g.yjbh, g.ddbh, g.jbr, g.zdr, "
                        "g.Checker, g.ifJJ, g.by1, s.bjname, s.gxbm, s.gxmc, s.jgsx, s.jgbm, s.jgjx, s.jgsl, s.dw, "
                        "s.fhs, s.gyyq, s.sfwf, s.sfzd, s.wcFlag, s.scjhsx, s.kgDate, s.kgr, s.wcDate, s.wcr, s.wcsl "
                        "FROM YW_printGDsubGX s JOIN YW_printGD g ON g.scdh = s.scdh")},
        {QStringLiteral("scgl_v_scbmdd"),
         QStringLiteral("SELECT b.ID, b.gdid, b.gdh AS scdh, g.yjmc, g.khmc, g.kdrq, g.jhrq, g.ifJJ, b.bjmc, b.bm, "
                        "b.gxmc, b.gxh, b.jgdev, b.jgsl, b.fhs, b.dww, b.ksrq, b.jsrq, b.isEnd, s.wcFlag, s.scjhsx, "
                        "s.kgDate, s.kgr, s.wcDate, s.wcr, s.wcsl, s.gyyq "
                        "FROM scgl_bmgdb b JOIN YW_printGDsubGX s ON s.gdid = b.gdid "
                        "LEFT JOIN YW_printGD g ON g.scdh = b.gdh")}};
}

// The work order list's column titles; the layout's rows come with the base data.
void seed(Connection& conn, const TemplateOptions&)
{
    static const char* const titles[][2] = {
        {"008", "应收金额"}, {"009", "已收金额"}, {"010", "未收金额"}, {"011", ""},
        {"016", "单价"},     {"017", "发货状态"}, {"018", "加急"},     {"019", "联系人"},
        {"020", "结帐人"},   {"021", "规格"},     {"022", "订单号"},   {"023", "结帐金额"},
    };
    for (const auto& t : titles)
        conn.exec(QStringLiteral("UPDATE xt_grid SET ColTitle1 = ? WHERE Grid_Code = 'Gy_gdcxList' AND ColIndex = ?"),
                  {QString::fromUtf8(t[1]), QString::fromLatin1(t[0])});
    for (const char* key : {"008", "009", "010", "016", "023"})
        conn.exec(
            QStringLiteral("UPDATE xt_grid SET ColAlignment = 7 WHERE Grid_Code = 'Gy_gdcxList' AND ColIndex = ?"),
            {QString::fromLatin1(key)});
    // The sales order's number, whole.
    conn.exec(QStringLiteral("UPDATE xt_grid SET ColWidth = ? WHERE Grid_Code = 'Gy_gdcxList' AND ColIndex = '022'"),
              {kDocumentNumberWidth});
    // The page setup of the work order lists (the query and the receivables list), named as
    // they print.
    pageSetupOnce(conn, "ywgl_gddybz", "工单信息列表");
}

}   // namespace

TemplateModule workOrderListModule() { return {QStringLiteral("work order list"), tables, views, seed}; }

}   // namespace qorv::account
