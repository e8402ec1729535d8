// Tables of the formula check and the grid charts: the user functions a
// material fetch formula may call by alias, and the chart definitions a
// list's grid is charted with. Both ship empty; their rows come with the
// account set.
#include "database/account/template_modules.h"

namespace qorv::account {

namespace {

QVector<Table> tables()
{
    QVector<Table> t;
    // fnflag > 0: in use; 9: the function takes the caller's extra argument last.
    t.append(Table("cwzz_UserDefineFn")
                 .nvarchar("FnAlias", 50)
                 .notNull()
                 .varchar("FnName", 100)
                 .notNull()
                 .smallint("fnflag")
                 .notNull()
                 .defaultValue(1)
                 .nvarchar("FnExplain", 200)
                 .nvarchar("FnNote", 200)      // what the function gives (the builder's list)
                 .nvarchar("FnComment", 500)   // how to call it (shown under "函数说明:")
                 .nvarchar("FnExample", 200)   // an example formula
                 .primaryKey({"FnAlias"}));
    // Heading rows and columns of a charted grid and the chart's title.
    t.append(Table("XT_GridChart")
                 .varchar("Chart_Code", 50)
                 .notNull()
                 .integer("grid_Fixedrows")
                 .notNull()
                 .defaultValue(1)
                 .integer("grid_FixedCols")
                 .notNull()
                 .defaultValue(1)
                 .nvarchar("Chart_Titlete", 100)
                 .primaryKey({"Chart_Code"}));
    return t;
}

}   // namespace

TemplateModule analysisModule() { return {QStringLiteral("analysis"), tables}; }

}   // namespace qorv::account
