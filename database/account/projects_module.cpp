// Projects and their classes: the class table, the project tree (each project
// mirrored as a finance item of item class "001" in cwzz_item), the project
// view, and the layouts, lookups and page setups of the two windows.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Project classes. A project names its class; a class in use is not deleted.
Table gyProjectSort()
{
    // clang-format off
    return Table("Gy_ProjectSort")
        .varchar("PrjSortCode", 20).notNull()
        .nvarchar("PrjSortName", 50)
        .nvarchar("Remark", 100)
        .smallint("istax").notNull().defaultValue(0)
        .primaryKey({"PrjSortCode"})
        .uniqueKey({"PrjSortName"})
        .searchIndex({"PrjSortCode", "PrjSortName"});
    // clang-format on
}

// Projects: hierarchical codes by the scheme "cwzz_item"; EndFlag 1 while the
// project has no sub-project. Department and class are NULL when none is named.
Table gyProject()
{
    // clang-format off
    return Table("Gy_Project")
        .varchar("PrjCode", 30).notNull()
        .nvarchar("PrjName", 100)
        .varchar("PrjSortCode", 20).references("Gy_ProjectSort", "PrjSortCode")
        .varchar("ParentCode", 30).defaultValue(QStringLiteral(""))
        .smallint("CodeLevel").notNull().defaultValue(1)
        .varchar("DeptCode", 20).references("Gy_Department", "DeptCode")
        .date("PlanStartDate")
        .date("PlanEndDate")
        .date("FactStartDate")
        .date("FactEndDate")
        .smallint("EndFlag").notNull().defaultValue(1)
        .nvarchar("PrjDes", 200)
        .varchar("ItemClassCode", 20).defaultValue(QStringLiteral("001"))
        .smallint("IsStop").notNull().defaultValue(0)
        .smallint("IsFinish").notNull().defaultValue(0)
        .primaryKey({"PrjCode"})
        .index({"ParentCode"});
    // clang-format on
}

QVector<Table> tables() { return {gyProjectSort(), gyProject()}; }

QVector<ViewDef> views()
{
    return {
        // Every project with the names of its class and department (empty
        // when it names none) and its level as text.
        {QStringLiteral("GY_V_Project"),
         QStringLiteral("SELECT p.PrjCode, p.PrjName, p.PrjSortCode AS PrjSortcode, s.PrjSortName, p.ParentCode, "
                        "p.CodeLevel, CAST(p.CodeLevel AS VARCHAR(6)) || '级' AS LevelName, "
                        "p.DeptCode AS Deptcode, d.DeptName AS Deptname, p.PlanStartDate, p.PlanEndDate, "
                        "p.FactStartDate, p.FactEndDate, p.EndFlag, p.PrjDes, p.ItemClassCode, p.IsStop, p.IsFinish "
                        "FROM Gy_Project p "
                        "LEFT JOIN Gy_ProjectSort s ON s.PrjSortCode = p.PrjSortCode "
                        "LEFT JOIN Gy_Department d ON d.DeptCode = p.DeptCode")},
    };
}

// The project windows keep empty texts, not NULL, in the lookup columns of a box without one.
void boxes(Connection& conn, const char* group, const QVector<CardBox>& rows)
{
    cardBoxes(conn, QString::fromLatin1(group), rows, QString::fromLatin1(""));
}

// The class window: code (first level of the scheme), name, remark.
void seedClassWindow(Connection& conn)
{
    boxes(conn, "Cwzz_xmmlsz",
          {{0, "项目类别编码", 1455, 210, 2520, 4, 20, 1},
           {1, "项目类别名称", 1455, 560, 2520, 5, 50, 1},
           {2, "备注", 1440, 900, 2520, 3, 100}});
    listGrid(conn, "Cwzz_xmmlsz",
             {{"001", "项目类别编码", "PrjSortCode", 1600},
              {"002", "项目类别名称", "PrjSortName", 2600},
              {"003", "备注", "Remark", 3600}});
    pageSetup(conn, "Cwzz_xmmlsz", "项目类别设置");
    codeLookup(conn, "Gy_ProjectSort_help", "项目类别参照",
               QStringLiteral("SELECT PrjSortCode, PrjSortName FROM Gy_ProjectSort "
                              "WHERE PrjSortCode LIKE @ OR PrjSortName LIKE @ ORDER BY PrjSortCode"),
               "类别编码", "PrjSortCode", "类别名称", "PrjSortName");
}

// The project window: box 0 the code (checked by the scheme at save), the
// department and class by lookup (name shown, code kept), four dates.
void seedProjectWindow(Connection& conn)
{
    boxes(conn, "GY_xmmxsz",
          {{0, "项目编码", 1125, 240, 2000, 17, 30, 1, 3, 2},
           {1, "项目名称", 1125, 600, 2000, 18, 100, 1},
           {2, "所属部门", 1125, 960, 2000, 13, 50, 0, 1, 0, 0, "Gy_Department_help", kDeptCheck,
            "部门不存在,请重新输入!", "DeptCode", "DeptName"},
           {3, "实际开始计划", 4965, 225, 2000, 19, 10, 0, 2, 0, 1},
           {4, "实际结束时间", 4965, 600, 2000, 20, 10, 0, 2, 0, 1},
           {5, "计划开始时间", 4965, 960, 2000, 14, 10, 0, 2, 0, 1},
           {6, "计划结束时间", 4965, 1340, 2000, 21, 10, 0, 2, 0, 1},
           {7, "项目描述", 8445, 270, 2000, 15, 200},
           {8, "项目类型", 1125, 1340, 2000, 11, 50, 0, 1, 0, 0, "Gy_ProjectSort_help", kProjectSortCheck,
            "项目类别不存在,请重新输入!", "PrjSortCode", "PrjSortName"}});
    listGrid(conn, "GY_xmmxsz",
             {{"001", "项目编码", "PrjCode", 1300},
              {"002", "项目名称", "PrjName", 2000},
              {"003", "所属部门", "Deptname", 1400},
              {"004", "实际开始", "FactStartDate", 1100},
              {"005", "实际结束", "FactEndDate", 1100},
              {"006", "计划开始", "PlanStartDate", 1100},
              {"007", "计划结束", "PlanEndDate", 1100},
              {"008", "项目类型", "PrjSortName", 1400},
              {"009", "停用", "IsStop", 500},
              {"010", "完工", "IsFinish", 500},
              {"011", "级次", "CodeLevel", 500},
              {"012", "末级", "EndFlag", 500}});
    pageSetup(conn, "Cwzz_xmmxsz", "项目设置");
}

void seed(Connection& conn, const TemplateOptions&)
{
    seedClassWindow(conn);
    seedProjectWindow(conn);
}

}   // namespace

TemplateModule projectsModule() { return {QStringLiteral("projects"), tables, views, seed}; }

}   // namespace qorv::account
