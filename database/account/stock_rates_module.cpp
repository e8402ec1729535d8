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

// An edited column of a band grid at its width: a number (data type 9, 18 long) stands right and
// shows a 0 empty; a text (data type 0) is `length` long.
GridColumn bandColumn(const char* key, const char* title, const char* field, int width, int length = 0)
{
    const bool number = length == 0;
    return {.key = key,
            .title = title,
            .field = field,
            .width = width,
            .defaultWidth = width,
            .alignment = number ? kAlignRight : 0,
            .dataType = number ? 9 : 0,
            .length = number ? 18 : length,
            .edit = 1,
            .zeroEmpty = number ? 1 : 0};
}

// Column 0 the band mark, column 1 its nID (left of BeginCol, hidden), then start and end value
// (numbers, a 0 shown empty), property and appraisal; two free rows below the bands.
void bandGrid(Connection& conn, const char* code, const char* title)
{
    const QString grid = QString::fromLatin1(code);
    gridSettings(conn, grid, keptRowsSettings(1));
    gridColumns(conn, grid,
                {bandColumn("001", "起始值", "StockRate1", 1400), bandColumn("002", "截止值", "StockRate2", 1400),
                 bandColumn("003", "性质", "Property", 2000, 50), bandColumn("004", "评价", "Appraise", 4000, 200)});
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
