// The stock reports over the stock balance engine: the grid of the daily and monthly stock
// reports ("KF_DayReport", shared), the boxes of their condition dialogs and their page setups.
#include "database/account/seed_rows.h"
#include "database/account/stock_list_seeds.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

QVector<Table> tables() { return {}; }

QVector<ViewDef> views() { return {}; }

void seed(Connection& conn, const TemplateOptions&)
{
    listGrid(conn, QStringLiteral("KF_DayReport"),
             {{"001", "物料编码", nullptr, kCodeWidth},
              {"002", "物料名称", nullptr, kNameWidth},
              {"003", "规格型号", nullptr, kNameWidth},
              {"004", "主单位", nullptr, kNameWidth},
              figureColumn("005", "期初数量", kQuantity, 1),
              figureColumn("006", "入库数量", kQuantity, 1),
              figureColumn("007", "出库数量", kQuantity, 1),
              figureColumn("008", "结存数量", kQuantity, 1),
              {"009", "质量等级", nullptr, 800}},
             // Before its columns: an empty one, one per class level (five, as the class coding
             // scheme allows), the outline's.
             {.beginCol = 7});
    pageSetup(conn, "KF_DayReport", "库存日报");
    pageSetup(conn, "kf_MonthReport", "库存月报");
    using B = QueryBox;
    queryBoxes(conn, "KF_dayreportCxtj", {{0}, {1, B::Date}, classBox(2), {3}, projectSortBox(4), projectBox(5)});
    queryBoxes(conn, "KF_MonthReportCxtj",
               {{0}, {1, B::Date}, classBox(2), {3}, {4, B::Date}, projectSortBox(5), projectBox(6)});
}

}   // namespace

TemplateModule stockReportsModule() { return {QStringLiteral("stock reports"), tables, views, seed}; }

}   // namespace qorv::account
