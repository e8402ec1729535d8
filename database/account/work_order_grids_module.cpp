// The layouts of the work order's step grid and material grid.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

struct LineColumn
{
    const char* key;
    const char* title;
    const char* field;
    int width;                            // twips
    int edit;                             // Edit_Flag
    int dataType;                         // Text_Data_Type
    int boolean;                          // BooleanFlag
    int zeroEmpty;                        // Zero_Empty_Flag
    int notEmpty;                         // NotAllowEmpty_Type: 1 not empty, 2 not 0
    const char* help;                     // Help_Code of a code lookup, or null
    const char* emptyMessage = nullptr;   // said when a required cell is empty
};

// One title row, the line marker in the hidden column 0, no spare rows.
void lineGrid(Connection& conn, const char* grid, const QVector<LineColumn>& columns)
{
    const QString code = QString::fromLatin1(grid);
    gridSettings(conn, code, {.deleteRowAsk = 1});
    // Numbers stand right.
    gridColumns(conn, code, columns, [](const LineColumn& c) {
        const bool number = c.dataType >= 8;
        return GridColumn {.key = c.key,
                           .title = c.title,
                           .field = c.field,
                           .width = c.width,
                           .defaultWidth = c.width,
                           .alignment = number ? kAlignRight : 0,
                           .dataType = c.dataType,
                           .length = number ? 16 : 100,
                           .edit = c.edit,
                           .helpFlag = c.help ? 1 : 0,
                           .helpCode = latin1OrNull(c.help),
                           .zeroEmpty = c.zeroEmpty,
                           .boolean = c.boolean,
                           .notAllowEmpty = c.notEmpty,
                           .emptyMessage = utf8OrNull(c.emptyMessage)};
    });
}

QVector<Table> tables() { return {}; }

QVector<ViewDef> views() { return {}; }

void seed(Connection& conn, const TemplateOptions&)
{
    // The process steps of each component. The step code stands at grid column 2: the save
    // stores the marked lines down to the first whose column 2 is empty.
    lineGrid(conn, "Gy_SuppLyListSet",
             {{"001", "序号", "jgsx", 600, 0, 0, 0, 0, 0, nullptr},
              {"003", "工序编码", "gxbm", 1100, 1, 0, 0, 0, 1, nullptr, "工序编码不能为空!"},
              {"004", "工序名称", "gxmc", 1500, 0, 0, 0, 0, 0, nullptr},
              {"005", "工序类别", "gxfl", 1100, 0, 0, 0, 0, 0, nullptr},
              {"006", "加工部门", "jgbm", 1100, 1, 0, 0, 0, 0, "Gy_Department_help"},
              {"007", "加工机型", "jgjx", 1100, 1, 0, 0, 0, 0, nullptr},
              {"008", "外发", "sfwf", 600, 1, 0, 1, 0, 0, nullptr},
              {"009", "单位", "dw", 700, 1, 0, 0, 0, 0, "Gy_material_unit"},
              {"010", "加工数量", "jgsl", 1000, 1, 9, 0, 1, 0, nullptr},
              {"011", "放数", "fhs", 900, 1, 9, 0, 1, 0, nullptr},
              {"012", "实际尺寸", "sjcc", 1200, 1, 0, 0, 0, 0, nullptr},
              {"013", "工艺要求", "gyyq", 2000, 1, 0, 0, 0, 0, nullptr},
              {"014", "备注", "bz", 1500, 1, 0, 0, 0, 0, nullptr},
              {"015", "指定", "sfzd", 600, 1, 0, 1, 0, 0, nullptr},
              {"002", "部件", "bjname", 1200, 0, 0, 0, 0, 0, nullptr}});
    // The materials of the work order, each tied to a component; the material code stands at
    // grid column 2, so a line is stored once it names a material.
    lineGrid(conn, "Gy_UnitConver",
             {{"001", "序号", "sx", 600, 0, 0, 0, 0, 0, nullptr},
              {"003", "物料编码", "wlbm", 1200, 1, 0, 0, 0, 1, nullptr, "材料编码不能为空!"},
              {"004", "物料名称", "wlmc", 1800, 0, 0, 0, 0, 0, nullptr},
              {"005", "规格型号", "wlgg", kSpecificationWidth, 0, 0, 0, 0, 0, nullptr},
              {"006", "单位", "wldw", 700, 0, 0, 0, 0, 0, nullptr},
              {"007", "张数", "zs", 900, 1, 9, 0, 1, 0, nullptr},
              {"008", "加放数", "jfs", 900, 1, 9, 0, 1, 0, nullptr},
              {"009", "批号", "batchnum", 1100, 1, 0, 0, 0, 0, nullptr},
              {"010", "单价", "wldj", 900, 1, 10, 0, 1, 0, nullptr},
              {"011", "金额", "wlje", 1100, 0, 8, 0, 1, 0, nullptr},
              {"012", "客户来料", "sfzdz", 800, 1, 0, 1, 0, 0, nullptr},
              {"013", "备注", "beizhu", 1500, 1, 0, 0, 0, 0, nullptr},
              {"002", "部件", "bjname", 1200, 0, 0, 0, 0, 0, nullptr}});
}

}   // namespace

TemplateModule workOrderGridsModule() { return {QStringLiteral("work_order_grids"), tables, views, seed}; }

}   // namespace qorv::account
