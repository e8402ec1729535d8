// The stock account books: the ledger grids ("KF_StockAcc", shared by the material and the stock
// ledger, and "KF_BatchAcc"; the period and the document id in the hidden columns before the
// first shown one), the summary chooser's grid "KF_Digest", the boxes of the ledgers' condition
// dialogs and their page setups.
#include "database/account/seed_rows.h"
#include "database/account/stock_list_seeds.h"
#include "database/account/stock_report_lookups.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

void seed(Connection& conn, const TemplateOptions&)
{
    const QVector<ListColumn> common {{"001", "日期", nullptr, 1200},
                                      {"002", "单据号", nullptr, kDocumentNumberWidth},
                                      {"003", "摘要", nullptr, kNameWidth},
                                      {"004", "仓库", nullptr, kNameWidth},
                                      figureColumn("005", "收入数量", kQuantity),
                                      figureColumn("006", "发出数量", kQuantity),
                                      figureColumn("007", "结存数量", kQuantity),
                                      {"008", "货区", nullptr, kNameWidth}};
    const QVector<ListColumn> auxiliary {
        figureColumn("012", "辅发出", kQuantity),     figureColumn("013", "辅结存", kQuantity),
        figureColumn("014", "默认辅收入", kQuantity), figureColumn("015", "默认辅发出", kQuantity),
        figureColumn("016", "默认辅结存", kQuantity), {"017", "辅单位", nullptr, kNameWidth}};
    listGrid(conn, QStringLiteral("KF_StockAcc"),
             common + QVector<ListColumn> {figureColumn("011", "辅收入", kQuantity)} + auxiliary, {.beginCol = 2});
    listGrid(conn, QStringLiteral("KF_BatchAcc"),
             common + QVector<ListColumn> {{"009", "备注", nullptr, 800}, figureColumn("010", "辅收入", kQuantity)}
                 + auxiliary,
             {.beginCol = 2});
    listGrid(conn, QStringLiteral("KF_Digest"), {{"001", "摘要项目", nullptr, 2200}, {"002", "选择", nullptr, 900}},
             {.beginCol = 1});
    pageSetup(conn, "KF_MateAcc", "材料台帐");
    pageSetup(conn, "KF_StockAcc", "库存台帐");
    pageSetup(conn, "KF_BatchAcc", "批次台帐");
    queryBoxes(conn, "KF_StockAccCxtj",
               {warehouseBox(0), areaBox(1), classBox(2), stockMaterialBox(3), projectSortBox(4), projectBox(5),
                stockGradeBox(6)});
    queryBoxes(conn, "KF_BatchAccCxtj",
               {warehouseBox(0), areaBox(1), classBox(2), stockMaterialBox(3), {4}, projectSortBox(5), projectBox(6)});
}

}   // namespace

TemplateModule stockLedgersModule() { return {QStringLiteral("stock ledgers"), {}, {}, seed}; }

}   // namespace qorv::account
