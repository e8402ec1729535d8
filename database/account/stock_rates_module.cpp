// The rate bands by which a material's stock rate (KF_StockRate) and its supply/consumption
// rate (Kf_SuppIssueRate) are appraised: each band a range of the rate (its end 0: no end) with
// a property and an appraisal text. Both tables have one shape; their grids share one layout.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

Table bandTable(const char* name, const char* from, const char* to)
{
    // clang-format off
    return Table(name)
        .identity("nID")
        .floating(from).defaultValue(0)
        .floating(to).defaultValue(0)
        .nvarchar("Property", 50)
        .nvarchar("Appraise", 200);
    // clang-format on
}

QVector<Table> tables()
{
    return {bandTable("KF_StockRate", "StockRate1", "StockRate2"),
            bandTable("Kf_SuppIssueRate", "SuppIssueRate1", "SuppIssueRate2")};
}

QVector<ViewDef> views() { return {}; }

// Column 0 the band mark, column 1 its nID (left of BeginCol, hidden), then start and end value
// (numbers, a 0 shown empty), property and appraisal; two free rows below the bands.
void bandGrid(Connection& conn, const char* code, const char* title)
{
    const QString grid = QString::fromLatin1(code);
    gridSettings(conn, grid,
                 {.beginCol = 2,
                  .dataRowHeight = 300,
                  .assistantRows = 1,
                  .keepDataRows = 15,
                  .saveHelpWidth = 1,
                  .deleteRowAsk = 1});
    gridColumns(conn, grid,
                {{.key = "001",
                  .title = "起始值",
                  .field = "StockRate1",
                  .width = 1400,
                  .defaultWidth = 1400,
                  .alignment = kAlignRight,
                  .dataType = 9,
                  .length = 18,
                  .edit = 1,
                  .zeroEmpty = 1},
                 {.key = "002",
                  .title = "截止值",
                  .field = "StockRate2",
                  .width = 1400,
                  .defaultWidth = 1400,
                  .alignment = kAlignRight,
                  .dataType = 9,
                  .length = 18,
                  .edit = 1,
                  .zeroEmpty = 1},
                 {.key = "003",
                  .title = "性质",
                  .field = "Property",
                  .width = 2000,
                  .defaultWidth = 2000,
                  .dataType = 0,
                  .length = 50,
                  .edit = 1},
                 {.key = "004",
                  .title = "评价",
                  .field = "Appraise",
                  .width = 4000,
                  .defaultWidth = 4000,
                  .dataType = 0,
                  .length = 200,
                  .edit = 1}});
    pageSetup(conn, code, title);
}

void seed(Connection& conn, const TemplateOptions&)
{
    bandGrid(conn, "KF_StockRate", "物资库存率设置");
    bandGrid(conn, "Kf_SuppIssueRate", "物资供耗率设置");
}

}   // namespace

TemplateModule stockRatesModule() { return {QStringLiteral("stock rates"), tables, views, seed}; }

}   // namespace qorv::account
