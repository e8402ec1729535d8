// The stock summaries of storage areas and batches: their four grids, the boxes of their
// condition dialogs (the two batch dialogs share theirs) and their page setups.
#include "database/account/seed_rows.h"
#include "database/account/stock_list_seeds.h"
#include "database/account/stock_report_lookups.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Returns an empty list, yet has to exist: the module's initializer takes tables, views and seed
// by position, so seed cannot be given without the two before it.
QVector<Table> tables() { return {}; }

QVector<ViewDef> views() { return {}; }

// The options stay unnamed because the rows written here are the same whatever they hold.
void seed(Connection& conn, const TemplateOptions&)
{
    // Column "001" holds the group and, at BeginCol, the "合计" caption.
    const auto grid = [&](const char* code, const char* c1, const char* c2, const char* c5) {
        // Compared as QByteArray so that the text decides; two const char pointers would compare
        // addresses. With "物料名称" second, as in KF_matebatch, columns 003 and 004 are specification
        // and main unit; otherwise, as in KF_MareaMate, they are name and specification.
        const bool nameSecond = QByteArray(c2) == "物料名称";
        listGrid(conn, QString::fromLatin1(code),
                 {{"001", c1, nullptr, kNameWidth},
                  {"002", c2, nullptr, kNameWidth},
                  {"003", nameSecond ? "规格型号" : "物料名称", nullptr, nameSecond ? kSpecificationWidth : kNameWidth},
                  {"004", nameSecond ? "主单位" : "规格型号", nullptr, nameSecond ? kNameWidth : kSpecificationWidth},
                  {"005", c5, nullptr, kNameWidth},
                  {"006", "仓库", nullptr, kNameWidth},
                  figureColumn("007", "期初数量", kQuantity, 1),
                  figureColumn("008", "入库数量", kQuantity, 1),
                  figureColumn("009", "出库数量", kQuantity, 1),
                  figureColumn("010", "结存数量", kQuantity, 1),
                  {"011", "质量等级", nullptr, 800}},
                 {.beginCol = 1});
    };
    // The last argument fills column 005 with what the first four leave out: the main unit where
    // area or batch leads, the area or batch where the material leads.
    grid("KF_MareaMate", "货区", "物料编码", "主单位");
    grid("KF_MateMarea", "物料编码", "物料名称", "货区");
    grid("KF_batchmate", "批号", "物料编码", "主单位");
    grid("KF_matebatch", "物料编码", "物料名称", "批号");
    pageSetup(conn, "KF_MareaMate", "货区物料汇总表");
    pageSetup(conn, "KF_mateMarea", "物料货区汇总表");
    pageSetup(conn, "KF_batchmate", "批次物料汇总表");
    pageSetup(conn, "KF_matebatch", "物料批次汇总表");
    for (const char* group : {"KF_MareaMatetab_Find", "KF_MateMareatab_Find"})
        queryBoxes(conn, group,
                   {warehouseBox(0), classBox(1), stockMaterialBox(2), areaBox(3), projectSortBox(4), projectBox(5)});
    // Entry 3, the area box in the groups above, carries only its number here, so the project
    // boxes keep indexes 4 and 5 in all three groups.
    queryBoxes(conn, "KF_Batchtab_Find",
               {warehouseBox(0), classBox(1), stockMaterialBox(2), {3}, projectSortBox(4), projectBox(5)});
}

}   // namespace

TemplateModule areaBatchSummariesModule() { return {QStringLiteral("area and batch summaries"), tables, views, seed}; }

}   // namespace qorv::account
