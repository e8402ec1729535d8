// Base data the libraries share: materials, warehouses, areas, departments, people,
// customers, suppliers, projects and units. One function per table, in the order of their names,
// so that each area adds its tables without touching another's.
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Customers (customer card and list; code and name lookups of the business library).
Table gyCustomer()
{
    return Table("Gy_Customer")
        .varchar("CusCode", 20).notNull()
        .nvarchar("CusName", 100)
        .varchar("CusSortCode", 20)
        .varchar("Areacode", 20)
        .varchar("Tradecode", 20)
        .nvarchar("Address", 200)
        .varchar("postcode", 20)
        .nvarchar("Cussuper", 100)
        .varchar("email", 100)
        .varchar("worknet", 100)
        .nvarchar("desaddress", 200)
        .nvarchar("Property", 50)
        .nvarchar("Benefit", 50)
        .nvarchar("PersonCount", 50)
        .nvarchar("Faculty", 50)
        .nvarchar("Midseason", 50)
        .datetime("RelationDate")
        .varchar("DeptCode", 20)
        .varchar("PersonCode", 20)
        .nvarchar("Bank", 100)
        .varchar("BankAccount", 50)
        .nvarchar("CreditGrade", 50)
        .floating("CreditMoney")
        .varchar("TaxCode", 50)
        .floating("CreditDate")
        .nvarchar("MoneyCircs", 100)
        .nvarchar("MoneyTurnover", 100)
        .nvarchar("UndertakeBank", 100)
        .nvarchar("Attitude", 100)
        .varchar("TradeDate", 20)
        .floating("TradeMoney")
        .varchar("HKDate", 20)
        .floating("HKMoney")
        .floating("YSMoney")
        .nvarchar("Cheque", 50)
        .floating("InitBalance")
        .floating("Balance")
        .nvarchar("Brand1", 50)
        .varchar("BrandPercentum1", 20)
        .nvarchar("Brand2", 50)
        .varchar("BrandPercentum2", 20)
        .varchar("BrandPercentum3", 20)
        .varchar("XSMS", 20)
        .varchar("XSPF", 20)
        .varchar("XSQT", 20)
        .varchar("XSRangeBD", 20)
        .varchar("XSRangeCK", 20)
        .varchar("XSRangeQT", 20)
        .nvarchar("ContactPerson", 50)
        .nvarchar("ContactType", 100)
        .nvarchar("Operator", 50)
        .nvarchar("Status", 50)
        .bit("stopflag").notNull().defaultValue(0)
        .bit("VirFlag").notNull().defaultValue(0)
        .primaryKey({"CusCode"});
}

// Materials, with the products that work orders create for their customers (gdh, Customer).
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
        .nvarchar("model", 100)
        .varchar("primaryunit", 20)
        .nvarchar("primaryunitname", 30)
        .varchar("purunit", 20)
        .nvarchar("purunitname", 30)
        .floating("purinvcon1")
        .floating("purinvcon2")
        .varchar("saleunit", 20)
        .nvarchar("saleunitname", 30)
        .floating("saleinvcon1")
        .floating("saleinvcon2")
        .varchar("pursortcode", 20)
        .varchar("invsortcode", 20)
        .varchar("whcode", 20)
        .floating("cess")
        .nvarchar("caizhi", 50)
        .floating("consultcost")
        .floating("consultprice")
        .floating("lowprice")
        .floating("newincost")
        .floating("newoutcost")
        .floating("highprice")
        .floating("highstorage")
        .floating("NowStorage").defaultValue(0)
        .floating("lowstorage")
        .floating("safequan")
        .floating("overpurstandard")
        .floating("planprice")
        .floating("advcourse")
        .floating("batch")
        .smallint("checktype")
        .floating("unitweight")
        .floating("unitbulk")
        .varchar("barcode", 50)
        .varchar("lowlevel", 20)
        .varchar("partno", 50)
        .varchar("drawingno", 50)
        .floating("AfterProduceLayTime")
        .floating("FixedAheadTime")
        .floating("CheckAheadTime")
        .floating("AlterableAheadTime")
        .floating("SumAheadTime")
        .bit("issale").notNull().defaultValue(0)
        .bit("ispurchase").notNull().defaultValue(0)
        .bit("isproduce").notNull().defaultValue(0)
        .bit("isuse").notNull().defaultValue(0)
        .bit("ischarge").notNull().defaultValue(0)
        .bit("issubmit").notNull().defaultValue(0)
        .bit("isbzqgl").notNull().defaultValue(0)
        .bit("ispcgl").notNull().defaultValue(0)
        .bit("isfew").notNull().defaultValue(0)
        .bit("ischeck").notNull().defaultValue(0)
        .bit("isbpbj").notNull().defaultValue(0)
        .bit("stopflag").notNull().defaultValue(0)
        .bit("IsAssiUnit").notNull().defaultValue(0)
        .bit("IsMRP").notNull().defaultValue(0)
        .smallint("IsPlan").defaultValue(0)
        .smallint("IsGrade").defaultValue(0)
        .smallint("IsDiff").defaultValue(0)
        .smallint("IsDevChk").defaultValue(0)
        .smallint("IsLabor").defaultValue(0)
        .smallint("IsDgtMnumber").defaultValue(0)
        .smallint("Islubricate").defaultValue(0)
        .smallint("batchmeas")
        .nvarchar("abcsort", 20)
        .varchar("propertyid", 1)
        .smallint("OrderType")
        .floating("BatchAdd")
        .floating("LowNum")
        .varchar("DgtSupplierCode", 20)
        .varchar("Customer", 20)
        .floating("Proportion")
        .floating("Chroma")
        .floating("Safety")
        .integer("ExpireYear")
        .integer("ExpireMonth")
        .integer("ExpireDay")
        .varchar("gdh", 30)
        .binary("MPicture")
        .floating("StandardPGas")
        .varchar("QcItemCode", 20)
        .varchar("SellAccCode", 30)
        .varchar("SellTaxAccCode", 30)
        .varchar("cpncdypd", 10)
        .floating("avgpurprice")
        .varchar("PurAccCode", 30)
        .varchar("PurTaxAccCode", 30)
        .floating("colligatestorage").defaultValue(0)
        .floating("allocatestorage").defaultValue(0)
        .floating("usestorage").defaultValue(0)
        .floating("speakquan").defaultValue(0)
        .floating("waitaccpetquan").defaultValue(0)
        .primaryKey({"MNumber"})
        .index({"Customer"})
        .index({"gdh"});
}

// Units of measure.
Table gyUnitSet()
{
    return Table("Gy_UnitSet")
        .varchar("UnitCode", 20).notNull()
        .nvarchar("UnitName", 30)
        .primaryKey({"UnitCode"});
}

// Material classes; the product classes of work orders begin with "02".
Table kfInvSort()
{
    return Table("Kf_InvSort")
        .varchar("InvSortCode", 20).notNull()
        .nvarchar("InvSortName", 50)
        .primaryKey({"InvSortCode"});
}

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

// Staff members; other areas name them by PersonCode (buyers, salesmen ...).
Table gyPerson()
{
    return Table("Gy_Person")
        .varchar("PersonCode", 20).notNull()
        .nvarchar("PersonName", 30)
        .varchar("DeptCode", 20)
        .nvarchar("PersonProp", 30)
        .primaryKey({"PersonCode"});
}

// Warehouses: the card's columns and the warehouse library's closing and freezing flags.
Table gyWarehouse()
{
    return Table("Gy_Warehouse")
        .varchar("WhCode", 20).notNull()
        .nvarchar("WhName", 50)
        .nvarchar("Whprofix", 20)
        .varchar("deptcode", 20)
        .nvarchar("whaddress", 100)
        .nvarchar("manageman", 30)
        .nvarchar("telephone", 30)
        .floating("moneyration").defaultValue(0)
        .nvarchar("remark", 200)
        .nvarchar("warehouseattribute", 30)
        .bit("ishqgl").notNull().defaultValue(0)
        .bit("isrepertory").notNull().defaultValue(0)
        .bit("chhsuseflag").notNull().defaultValue(0)
        .nvarchar("pricemode", 20)
        .bit("EndDealFlagWh").notNull().defaultValue(0)
        .bit("EndDealFlagChhs").notNull().defaultValue(0)
        .bit("FreezeFlag").notNull().defaultValue(0)
        .primaryKey({"WhCode"})
        .uniqueKey({"WhName"});
}

// Operators' warehouse rights: one row per operator and warehouse.
Table gyWhlimit()
{
    return Table("Gy_Whlimit")
        .varchar("czybm", 20).notNull().references("Gy_Czygl", "czybm")
        .varchar("whcode", 20).notNull().references("Gy_Warehouse", "WhCode")
        .primaryKey({"czybm", "whcode"});
}

// Storage areas of the warehouses, coded by the scheme of "KF_MArea".
Table kfMArea()
{
    return Table("KF_MArea")
        .varchar("MArea", 20).notNull()
        .nvarchar("MAreaName", 50)
        .varchar("WhCode", 20).references("Gy_Warehouse", "WhCode")
        .varchar("ParentCode", 20)
        .smallint("CodeLevel").defaultValue(1)
        .smallint("EndFlag").defaultValue(1)
        .primaryKey({"MArea"})
        .uniqueKey({"MAreaName"});
}

QVector<Table> tables()
{
    QVector<Table> t;
    t.append(gyCustomer());
    t.append(gyMaterial());
    t.append(gyUnitSet());
    t.append(kfInvSort());
    t.append(gyDepartment());
    t.append(gyPerson());
    t.append(chhsDfacc());
    t.append(chhsMacc());
    t.append(cwzzItem());
    t.append(gyCodeScheme());
    t.append(gyWarehouse());
    t.append(gyWhlimit());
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
