// Base data the libraries share: materials, warehouses, areas, departments, people,
// customers, suppliers, projects and units. One function per table, in the order of their names,
// so that each area adds its tables without touching another's.
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Counter accounts of settlement entries: by receipt/issue class,
// department, material or material class (rows come with the account set;
// ID keeps the order they were stored in, which the fallbacks take).
Table chhsDfacc()
{
    return Table("chhs_dfacc")
        .identity("ID")
        .varchar("inoutclasscode", 20)
        .varchar("deptcode", 20)
        .varchar("mnumber", 30)
        .varchar("msort", 20)
        .varchar("dfacct", 30)
        .index({"inoutclasscode", "deptcode"});
}

// Stock and price-difference accounts of a warehouse, per material, per
// top-level material class or for the whole warehouse.
Table chhsMacc()
{
    return Table("chhs_macc")
        .identity("ID")
        .varchar("whcode", 20)
        .varchar("mnumber", 30)
        .varchar("msort", 20)
        .varchar("macct", 30)
        .varchar("diffacct", 30)
        .index({"whcode"});
}

// Accounting items by item class (projects, finance items); EndFlag "1"
// marks an item without children.
Table cwzzItem()
{
    return Table("cwzz_item")
        .varchar("ItemClassCode", 20).notNull()
        .varchar("ItemCode", 30).notNull()
        .nvarchar("ItemName", 100)
        .bit("QuantityFlag").notNull().defaultValue(0)
        .nvarchar("Measure", 20)
        .varchar("EndFlag", 1).defaultValue(QStringLiteral("1"))
        .nvarchar("Remark", 100)
        .primaryKey({"ItemClassCode", "ItemCode"});
}

// Coding schemes of the hierarchical codes: one digit per level.
Table gyCodeScheme()
{
    return Table("Gy_CodeScheme")
        .varchar("ItemCode", 30).notNull()
        .nvarchar("itemname", 50)
        .smallint("maxlevel").notNull().defaultValue(0)
        .smallint("maxlength").notNull().defaultValue(0)
        .varchar("CodeScheme", 20)
        .primaryKey({"ItemCode"});
}

// Materials: units and their conversions, stock limits, shelf life, grade
// keeping, the class and the customer a product belongs to.
Table gyMaterial()
{
    return Table("Gy_Material")
        .varchar("MNumber", 30).notNull()
        .nvarchar("MName", 100)
        .nvarchar("Model", 100)
        .varchar("InvSortCode", 20)
        .varchar("PrimaryUnitCode", 20)
        .nvarchar("PrimaryUnitName", 20)
        .varchar("PurUnitCode", 20)
        .varchar("SaleUnitCode", 20)
        .floating("PurInvCon1").defaultValue(1)
        .floating("PurInvCon2").defaultValue(1)
        .floating("SaleInvCon1").defaultValue(1)
        .floating("SaleInvCon2").defaultValue(1)
        .floating("HighStorage").defaultValue(0)
        .floating("LowStorage").defaultValue(0)
        .floating("NowStorage").defaultValue(0)
        .floating("PlanPrice").defaultValue(0)
        .bit("IsGrade").notNull().defaultValue(0)
        .bit("Isbzqgl").notNull().defaultValue(0)
        .integer("ExpireYear")
        .integer("ExpireMonth")
        .integer("ExpireDay")
        .bit("StopFlag").notNull().defaultValue(0)
        .varchar("Customer", 20)
        .varchar("gdh", 30)
        .binary("Picture")
        .primaryKey({"MNumber"});
}

// Storage areas inside a warehouse (hierarchical codes; EndFlag 1 marks a
// leaf, the only kind a document line names).
Table kfMArea()
{
    return Table("KF_MArea")
        .varchar("WhCode", 20).notNull()
        .varchar("MArea", 20).notNull()
        .nvarchar("MAreaName", 50)
        .bit("EndFlag").notNull().defaultValue(1)
        .primaryKey({"WhCode", "MArea"});
}

QVector<Table> tables()
{
    QVector<Table> t;
    t.append(chhsDfacc());
    t.append(chhsMacc());
    t.append(cwzzItem());
    t.append(gyCodeScheme());
    t.append(gyMaterial());
    t.append(kfMArea());
    return t;
}

QVector<ViewDef> views()
{
    return {};
}

// Coding schemes the warehouse reads: material classes (two digits for a
// top-level class) and storage areas.
void seedCodeSchemes(Connection &conn)
{
    const struct {
        const char *item;
        const char *name;
        int levels;
        const char *scheme;
    } rows[] = {
        {"KF_KfwlflSet", "物料分类", 4, "2222"},
        {"KF_MArea", "货区", 3, "222"},
    };
    for (const auto &r : rows)
        conn.exec("INSERT INTO Gy_CodeScheme (ItemCode, itemname, maxlevel, maxlength, CodeScheme) "
                  "VALUES (?, ?, ?, ?, ?)",
                  {QString::fromUtf8(r.item), QString::fromUtf8(r.name), r.levels, 2 * r.levels,
                   QString::fromUtf8(r.scheme)});
}

void seed(Connection &conn, const TemplateOptions &)
{
    seedCodeSchemes(conn);
}

} // namespace

TemplateModule baseDataModule()
{
    return {QStringLiteral("base data"), tables, views, seed};
}

} // namespace qorv::account
