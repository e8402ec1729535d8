// Base data the libraries share: materials, warehouses, areas, departments, people,
// customers, suppliers, projects and units. One function per table, in the order of their names,
// so that each area adds its tables without touching another's.
#include "database/account/template_modules.h"

namespace qorv::account {

namespace {

// Departments, coded by the scheme "Gy_Depar"; the six flags say which
// sections a department is allotted to and are never null.
Table gyDepartment()
{
    Table t("Gy_Department");
    t.varchar("DeptCode", 20).notNull()
        .nvarchar("DeptName", 50)
        .varchar("ParentCode", 20).defaultValue(QStringLiteral(""))
        .smallint("CodeLevel").notNull().defaultValue(1)
        .nvarchar("Principal", 30)
        .nvarchar("Telephone", 30)
        .nvarchar("DeptProp", 30);
    for (const char *flag : {"CwzzFlag", "RsPmFlag", "CgFlag", "XsFlag", "KfFlag", "DevFlag"})
        t.smallint(QString::fromLatin1(flag)).notNull().defaultValue(0);
    t.primaryKey({"DeptCode"});
    return t;
}

QVector<Table> tables()
{
    QVector<Table> t;
    t.append(gyDepartment());
    return t;
}

QVector<ViewDef> views()
{
    return {};
}

void seed(Connection &, const TemplateOptions &)
{
}

} // namespace

TemplateModule baseDataModule()
{
    return {QStringLiteral("base data"), tables, views, seed};
}

} // namespace qorv::account
