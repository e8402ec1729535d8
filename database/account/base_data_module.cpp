// Base data the libraries share: materials, warehouses, areas, departments, people,
// customers, suppliers, projects and units. One function per table, in the order of their names,
// so that each area adds its tables without touching another's.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Coding schemes, one row per code kind: one digit per level giving the
// level's length, within the kind's most levels and most characters. The
// rows come with the account set; the scheme editor writes only codescheme.
Table gyCodeScheme()
{
    // clang-format off
    return Table("Gy_CodeScheme")
        .varchar("ItemCode", 30).notNull()
        .nvarchar("itemname", 50)
        .smallint("maxlevel").notNull().defaultValue(0)
        .smallint("maxlength").notNull().defaultValue(0)
        .varchar("codescheme", 20).defaultValue(QStringLiteral(""))
        .primaryKey({"ItemCode"});
    // clang-format on
}

// Customers (customer card and list; code and name lookups of the business library).
Table gyCustomer()
{
    // clang-format off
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
        .primaryKey({"CusCode"})
        // A customer typed by code or name (CusCode = ? OR CusName = ?): PostgreSQL's search
        // indexes hold the name lower-cased, which serves no equality, so the name has its own.
        .index({"CusName"})
        .searchIndex({"CusCode", "CusName"});
    // clang-format on
}

// A customer's contact persons. The customer's code refers to its row, so a
// code cannot change under its contacts; the customer's delete removes them first.
Table gyLinkman()
{
    // clang-format off
    return Table("Gy_Linkman")
        .identity("LinkmanID")
        .varchar("cuscode", 20).notNull().references("Gy_Customer", "CusCode")
        .nvarchar("Business", 50)
        .nvarchar("RName", 50)
        .nvarchar("LinkmanFS", 100)
        .nvarchar("Gender", 10)
        .datetime("Birthday")
        .nvarchar("Interest", 100)
        .nvarchar("Remark", 200)
        .index({"cuscode"});
    // clang-format on
}

// A customer's visits (dates kept as "yyyy-mm-dd" texts).
Table gyAccessing()
{
    // clang-format off
    return Table("Gy_Accessing")
        .identity("AccessingID")
        .varchar("cuscode", 20).notNull().references("Gy_Customer", "CusCode")
        .varchar("AccessingDate", 20).defaultValue(QStringLiteral(""))
        .nvarchar("MCZ", 100)
        .nvarchar("Content", 500)
        .nvarchar("Remark", 200)
        .index({"cuscode"});
    // clang-format on
}

// The products a customer makes and buys.
Table gyProductCircs()
{
    // clang-format off
    return Table("Gy_productCircs")
        .identity("AlterationID")
        .varchar("cuscode", 20).notNull().references("Gy_Customer", "CusCode")
        .varchar("ProductCode", 30)
        .nvarchar("ProductName", 100)
        .varchar("UnitCode", 20)
        .floating("Yield").defaultValue(0)
        .nvarchar("Materail", 100)
        .floating("Quan")
        .floating("Supply").defaultValue(0)
        .nvarchar("Remark", 200)
        .index({"cuscode"});
    // clang-format on
}

// The changes registered for a customer (dates kept as "yyyy-mm-dd" texts).
Table gyCusAlteration()
{
    // clang-format off
    return Table("Gy_CusAlteration")
        .identity("AlterationID")
        .varchar("cuscode", 20).notNull().references("Gy_Customer", "CusCode")
        .varchar("AlterationDate", 20).defaultValue(QStringLiteral(""))
        .nvarchar("Alteration", 500)
        .nvarchar("Enregister", 50)
        .nvarchar("Remark", 200)
        .index({"cuscode"});
    // clang-format on
}

// Receipt and issue classes: inoutflag 1 receipt, 0 issue. Stock documents,
// purchase types and costing accounts refer to them by code.
Table gyInOutClass()
{
    // clang-format off
    return Table("Gy_InOutClass")
        .varchar("InOutClassCode", 20).notNull()
        .nvarchar("InOutClassName", 50)
        .smallint("inoutflag").defaultValue(0)
        .primaryKey({"InOutClassCode"})
        .searchIndex({"InOutClassCode", "InOutClassName"});
    // clang-format on
}

// Materials: units and their conversions, stock limits, shelf life, grade
// keeping, the class and the customer a product belongs to.
Table gyMaterial()
{
    // clang-format off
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
        .floating("ExpireYear")     // the shelf life may be a fraction: 1.5 years
        .floating("ExpireMonth")
        .floating("ExpireDay")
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
        .index({"gdh"})
        .index({"invsortcode"})
        // A material typed by code or name (MNumber = ? OR MName = ?) in a document's line, as
        // a customer's.
        .index({"MName"})
        .searchIndex({"MNumber", "MName"})
        // The material lookup lists the first 1000 rows by code of what a name prefix matches.
        .lookupIndex();
    // clang-format on
}

// Auxiliary units of a material: ConverRate1 base units make ConverRate2
// auxiliary units; one row per material is its default (DefaultFlag 1). No
// reference to Gy_Material: a material's own unit rows must not count as a use of it.
Table gyUnitConver()
{
    // clang-format off
    return Table("Gy_UnitConver")
        .varchar("mnumber", 30).notNull()
        .varchar("AssiUnitCode", 20).notNull()
        .nvarchar("AssiUnitName", 30)
        .floating("ConverRate1")
        .floating("ConverRate2")
        .bit("DefaultFlag").notNull().defaultValue(0)
        .varchar("PackageMNumber", 30).defaultValue(QStringLiteral(""))
        .primaryKey({"mnumber", "AssiUnitCode"});
    // clang-format on
}

// Lubricants among the materials: one row per material that is a lubricant,
// found by its number (LubricateCode).
Table devLubricateCord()
{
    // clang-format off
    return Table("Dev_LubricateCord")
        .varchar("LubricateCode", 30).notNull()
        .nvarchar("LubricateName", 100)
        .nvarchar("LubricateModel", 100)
        .primaryKey({"LubricateCode"});
    // clang-format on
}

// A code list of the code-list editor: a code and a name, both unique.
Table codeList(const char* table, const char* code, const char* name, int nameLength)
{
    // clang-format off
    return Table(table)
        .varchar(code, 20).notNull()
        .nvarchar(name, nameLength)
        .primaryKey({code})
        .uniqueKey({name})
        .searchIndex({code, name});
    // clang-format on
}

// A class table of the classification editor: codes by a coding scheme,
// the parent's code (empty at the top), the level and whether the class has
// no children (1) or some (0). Names are unique where `uniqueNames`.
Table classTable(const char* table, const char* code, const char* name, bool uniqueNames = true)
{
    Table t(table);
    t.varchar(code, 20)
        .notNull()
        .nvarchar(name, 50)
        .varchar("ParentCode", 20)
        .defaultValue(QStringLiteral(""))
        .smallint("CodeLevel")
        .notNull()
        .defaultValue(1)
        .smallint("EndFlag")
        .notNull()
        .defaultValue(1)
        .primaryKey({code})
        .searchIndex({code, name});
    if (uniqueNames)
        t.uniqueKey({name});
    return t;
}

// Supplier areas and trades.
Table cgAreaSet() { return classTable("Cg_AreaSet", "AreaCode", "AreaName"); }
Table cgTradeSet() { return classTable("Cg_TradeSet", "TradeCode", "TradeName"); }

// Customer classes; ifWX "是" marks an outsourcing class.
Table gyCusSort()
{
    return classTable("Gy_CusSort", "CusSortCode", "CusSortName")
        .nvarchar("ifWX", 2)
        .defaultValue(QStringLiteral("否"));
}

// Payment terms.
Table gyPaycon() { return codeList("Gy_Paycon", "PayCode", "PayName", 30); }

// Delivery modes.
Table gySendGoodStyle() { return codeList("Gy_sendGoodStyle", "sendGoodCode", "sendGoodName", 30); }

// Settlement methods.
Table gySettlement() { return codeList("Gy_Settlement", "SSCode", "SSName", 30); }

// Supplier classes.
Table gySupplierSort() { return classTable("Gy_SupplierSort", "SupplierSortCode", "SupplierSortName"); }

// Transport ways.
Table gyTransferWay() { return codeList("Gy_TransferWay", "TransferWayCode", "TransferWayName", 30); }

// Units of measure.
Table gyUnitSet() { return codeList("Gy_UnitSet", "UnitCode", "UnitName", 30); }

// Material classes; the product classes of work orders begin with "02".
// Two material classes may carry one name.
Table kfInvSort() { return classTable("Kf_InvSort", "InvSortCode", "InvSortName", false); }

// Purchase classes of materials (Gy_Material.pursortcode).
Table cgPurSort() { return classTable("Cg_PurSort", "PurSortCode", "PurSortName"); }

// Customer areas and trades.
Table xsAreaSet() { return classTable("Xs_AreaSet", "AreaCode", "AreaName"); }
Table xsTradeSet() { return classTable("Xs_TradeSet", "TradeCode", "TradeName"); }

// Departments, coded by the scheme "Gy_Depar"; the six flags say which
// sections a department is allotted to and are never null.
Table gyDepartment()
{
    Table t("Gy_Department");
    t.varchar("DeptCode", 20)
        .notNull()
        .nvarchar("DeptName", 50)
        .varchar("ParentCode", 20)
        .defaultValue(QStringLiteral(""))
        .smallint("CodeLevel")
        .notNull()
        .defaultValue(1)
        .nvarchar("Principal", 30)
        .nvarchar("Telephone", 30)
        .nvarchar("DeptProp", 30);
    for (const char* flag : {"CwzzFlag", "RsPmFlag", "CgFlag", "XsFlag", "KfFlag", "DevFlag"})
        t.smallint(QString::fromLatin1(flag)).notNull().defaultValue(0);
    t.primaryKey({"DeptCode"}).searchIndex({"DeptCode", "DeptName"});
    return t;
}

// Staff members; other areas name them by PersonCode (buyers, salesmen ...).
Table gyPerson()
{
    // clang-format off
    return Table("Gy_Person")
        .varchar("PersonCode", 20).notNull()
        .nvarchar("PersonName", 30)
        .varchar("DeptCode", 20)
        .nvarchar("PersonProp", 30)
        .primaryKey({"PersonCode"})
        .searchIndex({"PersonCode", "PersonName"});
    // clang-format on
}

// Personnel records mirrored from the staff file (EmpNo = PersonCode); a new
// record takes the highest EmpID plus 1.
Table rsBasicInfo()
{
    // clang-format off
    return Table("Rs_BasicInfo")
        .integer("EmpID").notNull()
        .varchar("EmpNo", 20)
        .nvarchar("EmpName", 30)
        .varchar("DeptCode", 20)
        .primaryKey({"EmpID"})
        .index({"EmpNo"});
    // clang-format on
}

// Extended personnel information of a personnel record.
Table rsExtendInfo()
{
    // clang-format off
    return Table("Rs_ExtendInfo")
        .identity("ID")
        .integer("Empid").notNull()
        .nvarchar("ItemName", 50)
        .nvarchar("ItemValue", 200)
        .index({"Empid"});
    // clang-format on
}

// Warehouses; storage areas are kept for those with ishqgl set. The
// warehouse library's own flags (EndDealFlagWh, EndDealFlagChhs, FreezeFlag)
// start at 0.
Table gyWarehouse()
{
    // clang-format off
    return Table("Gy_Warehouse")
        .varchar("WhCode", 20).notNull()
        .nvarchar("WhName", 50)
        .nvarchar("Whprofix", 10)
        .varchar("deptcode", 20)
        .nvarchar("whaddress", 100)
        .nvarchar("manageman", 30)
        .nvarchar("telephone", 30)
        .floating("moneyration").defaultValue(0)
        .nvarchar("remark", 200)
        .nvarchar("warehouseattribute", 30)
        .smallint("ishqgl").notNull().defaultValue(0)
        .smallint("isrepertory").notNull().defaultValue(0)
        .smallint("chhsuseflag").notNull().defaultValue(0)
        .nvarchar("pricemode", 20)
        .smallint("EndDealFlagWh").notNull().defaultValue(0)
        .smallint("EndDealFlagChhs").notNull().defaultValue(0)
        .smallint("FreezeFlag").notNull().defaultValue(0)
        .primaryKey({"WhCode"})
        .uniqueKey({"WhName"})
        .searchIndex({"WhCode", "WhName"});
    // clang-format on
}

// Materials, with the products that work orders create for their customers (gdh, Customer).
// Counter accounts of settlement entries: by receipt/issue class,
// department, material or material class (rows come with the account set;
// ID keeps the order they were stored in, which the fallbacks take).
Table chhsDfacc()
{
    // clang-format off
    return Table("chhs_dfacc")
        .identity("ID")
        .varchar("inoutclasscode", 20)
        .varchar("deptcode", 20)
        .varchar("mnumber", 30)
        .varchar("msort", 20)
        .varchar("dfacct", 30)
        .index({"inoutclasscode", "deptcode"});
    // clang-format on
}

// Stock and price-difference accounts of a warehouse, per material, per
// top-level material class or for the whole warehouse.
Table chhsMacc()
{
    // clang-format off
    return Table("chhs_macc")
        .identity("ID")
        .varchar("whcode", 20)
        .varchar("mnumber", 30)
        .varchar("msort", 20)
        .varchar("macct", 30)
        .varchar("diffacct", 30)
        .index({"whcode"});
    // clang-format on
}

// Accounting items by item class (projects, finance items); EndFlag "1"
// marks an item without children. Items of class "001" mirror the projects:
// parent code, level (Cgrade) and stop flag as the project has them.
Table cwzzItem()
{
    // clang-format off
    return Table("cwzz_item")
        .varchar("ItemClassCode", 20).notNull()
        .varchar("ItemCode", 30).notNull()
        .nvarchar("ItemName", 100)
        .bit("QuantityFlag").notNull().defaultValue(0)
        .nvarchar("Measure", 20)
        .varchar("EndFlag", 1).defaultValue(QStringLiteral("1"))
        .varchar("ParentCode", 30).defaultValue(QStringLiteral(""))
        .smallint("Cgrade").notNull().defaultValue(1)
        .smallint("stopflag").notNull().defaultValue(0)
        .nvarchar("Remark", 100)
        .primaryKey({"ItemClassCode", "ItemCode"});
    // clang-format on
}

// Operators' warehouse rights: one row per operator and warehouse.
Table gyWhlimit()
{
    // clang-format off
    return Table("Gy_Whlimit")
        .varchar("czybm", 20).notNull().references("Gy_Czygl", "czybm")
        .varchar("whcode", 20).notNull().references("Gy_Warehouse", "WhCode")
        .primaryKey({"czybm", "whcode"});
    // clang-format on
}

// Storage areas of the warehouses, coded by the scheme of "KF_MArea".
Table kfMArea()
{
    // clang-format off
    return Table("KF_MArea")
        .varchar("MArea", 20).notNull()
        .nvarchar("MAreaName", 50)
        .varchar("WhCode", 20).references("Gy_Warehouse", "WhCode")
        .varchar("ParentCode", 20)
        .smallint("CodeLevel").defaultValue(1)
        .smallint("EndFlag").defaultValue(1)
        .primaryKey({"MArea"})
        .uniqueKey({"MAreaName"});
    // clang-format on
}

// Suppliers. The code is the key: two users saving one code at once get one
// row, and the later save is told the code is taken. Purchase and stock
// documents name a supplier by its code.
Table gySupplier()
{
    // clang-format off
    return Table("Gy_Supplier")
        .varchar("suppliercode", 20).notNull()
        .nvarchar("suppliername", 100)
        .nvarchar("supplierforshort", 50)
        .nvarchar("EnShort", 100)
        .varchar("suppliersort", 20)
        .varchar("areacode", 20)
        .varchar("tradecode", 20)
        .nvarchar("address", 200)
        .varchar("postcode", 20)
        .varchar("taxpayer", 50)
        .nvarchar("bank", 100)
        .varchar("BankAccount", 50)
        .datetime("relationdate")
        .nvarchar("fictperson", 50)
        .varchar("email", 100)
        .varchar("FAX", 50)
        .varchar("worknet", 100)
        .nvarchar("contactperson", 50)
        .varchar("TEl", 50)
        .varchar("PayCode", 20)
        .varchar("SScode", 20)
        .nvarchar("PayLimit", 100)
        .varchar("TransferWayCode", 20)
        .datetime("lastpaymentdate")
        .floating("lastpaymentmoney").defaultValue(0)
        .floating("MaxArrearage")
        .nvarchar("ProdName", 200)
        .datetime("EvalDate")
        .nvarchar("EvalGrade", 20)
        .nvarchar("ServerDec", 200)
        .nvarchar("ChkDec", 200)
        .floating("ProdPower").defaultValue(0)
        .nvarchar("QualityDec", 200)
        .nvarchar("Remark", 200)
        .datetime("BuildDate")
        .bit("evalflag").notNull().defaultValue(0)
        .bit("stopflag").notNull().defaultValue(0)
        .primaryKey({"suppliercode"})
        .index({"suppliername"})   // a supplier typed by code or name, as a customer
        .searchIndex({"suppliercode", "suppliername"});
    // clang-format on
}

// Carriers that the delivery notes name; code and name are each unique.
Table gyTransferCompany()
{
    // clang-format off
    return Table("Gy_TransferCompany")
        .varchar("TranCompanyCode", 20).notNull()
        .nvarchar("TranCompanyName", 100)
        .nvarchar("address", 200)
        .varchar("phone", 50)
        .nvarchar("person", 50)
        .smallint("stopflag").notNull().defaultValue(0)
        .primaryKey({"TranCompanyCode"})
        .uniqueKey({"TranCompanyName"});
    // clang-format on
}

QVector<Table> tables()
{
    QVector<Table> t;
    t.append(gyCodeScheme());
    t.append(gyCustomer());
    t.append(gyCusSort());
    t.append(xsAreaSet());
    t.append(xsTradeSet());
    t.append(gyLinkman());
    t.append(gyAccessing());
    t.append(gyProductCircs());
    t.append(gyCusAlteration());
    t.append(gyInOutClass());
    t.append(gyMaterial());
    t.append(gyUnitConver());
    t.append(devLubricateCord());
    t.append(gyUnitSet());
    t.append(gySupplier());
    t.append(kfInvSort());
    t.append(cgPurSort());
    t.append(cgAreaSet());
    t.append(cgTradeSet());
    t.append(gyPaycon());
    t.append(gySendGoodStyle());
    t.append(gySettlement());
    t.append(gySupplierSort());
    t.append(gyTransferWay());
    t.append(gyDepartment());
    t.append(gyPerson());
    t.append(gyWarehouse());
    t.append(rsBasicInfo());
    t.append(rsExtendInfo());
    t.append(chhsDfacc());
    t.append(chhsMacc());
    t.append(cwzzItem());
    t.append(gyWhlimit());
    t.append(kfMArea());
    t.append(gyTransferCompany());
    return t;
}

QVector<ViewDef> views()
{
    return {
        // Every staff member with the name of its department, also without one.
        {QStringLiteral("Gy_V_Person"),
         QStringLiteral("SELECT p.PersonCode, p.PersonName, p.DeptCode, d.DeptName, p.PersonProp FROM Gy_Person p "
                        "LEFT JOIN Gy_Department d ON d.DeptCode = p.DeptCode")},
        // Every customer with the names of its category, area, trade,
        // department and salesman (empty when it has none).
        {QStringLiteral("Gy_V_Customer"),
         QStringLiteral("SELECT c.*, s.CusSortName, ar.AreaName AS Areaname, t.TradeName AS Tradename, d.DeptName, "
                        "p.PersonName FROM Gy_Customer c "
                        "LEFT JOIN Gy_CusSort s ON s.CusSortCode = c.CusSortCode "
                        "LEFT JOIN Xs_AreaSet ar ON ar.AreaCode = c.Areacode "
                        "LEFT JOIN Xs_TradeSet t ON t.TradeCode = c.Tradecode "
                        "LEFT JOIN Gy_Department d ON d.DeptCode = c.DeptCode "
                        "LEFT JOIN Gy_Person p ON p.PersonCode = c.PersonCode")},
        // Every material with the names of its classes, warehouse, supplier and customer, and the
        // rates of its default auxiliary unit. The account names stay empty until the ledger keeps
        // material accounts.
        {QStringLiteral("Gy_V_material"),
         QStringLiteral("SELECT m.*, ps.InvSortName AS pursortname, s.InvSortName AS invsortname, "
                        "w.WhName AS whname, CAST(NULL AS VARCHAR(100)) AS sellaccname, "
                        "CAST(NULL AS VARCHAR(100)) AS selltaxaccname, CAST(NULL AS VARCHAR(100)) AS puraccname, "
                        "CAST(NULL AS VARCHAR(100)) AS purtaxaccname, sp.SupplierName AS DgtSupplierName, "
                        "c.CusName AS cusName, "
                        "(SELECT MAX(u.ConverRate1) FROM Gy_UnitConver u WHERE u.mnumber = m.MNumber "
                        "AND u.DefaultFlag = 1) AS ConverRate1, "
                        "(SELECT MAX(u.ConverRate2) FROM Gy_UnitConver u WHERE u.mnumber = m.MNumber "
                        "AND u.DefaultFlag = 1) AS ConverRate2 "
                        "FROM Gy_Material m "
                        "LEFT JOIN Kf_InvSort s ON s.InvSortCode = m.invsortcode "
                        "LEFT JOIN Kf_InvSort ps ON ps.InvSortCode = m.pursortcode "
                        "LEFT JOIN Gy_Warehouse w ON w.WhCode = m.whcode "
                        "LEFT JOIN Gy_Supplier sp ON sp.SupplierCode = m.DgtSupplierCode "
                        "LEFT JOIN Gy_Customer c ON c.CusCode = m.Customer")},
        // Every warehouse with its department's name, also without a department.
        // The auxiliary units with their material's name, model and base unit
        // and the name of the packing material.
        {QStringLiteral("Gy_V_UnitConver"),
         QStringLiteral("SELECT u.mnumber, u.AssiUnitCode AS assiUnitcode, u.AssiUnitName AS assiUnitname, "
                        "u.ConverRate1, u.ConverRate2, u.DefaultFlag, u.PackageMNumber, m.MName AS mname, "
                        "m.model AS model, m.primaryunitname AS primaryunitname, p.MName AS PackageMName "
                        "FROM Gy_UnitConver u LEFT JOIN Gy_Material m ON m.MNumber = u.mnumber "
                        "LEFT JOIN Gy_Material p ON p.MNumber = u.PackageMNumber")},
        // Every warehouse with its department's name, also without a department.
        {QStringLiteral("Gy_V_Warehouse"),
         QStringLiteral("SELECT w.*, d.DeptName AS Deptname FROM Gy_Warehouse w "
                        "LEFT JOIN Gy_Department d ON d.DeptCode = w.deptcode")},
        // Every warehouse right whose operator and warehouse both exist, with their names.
        {QStringLiteral("Gy_V_WarehousePower"),
         QStringLiteral("SELECT l.czybm, c.czymc, l.whcode, w.WhName AS whname FROM Gy_Whlimit l "
                        "JOIN Gy_Czygl c ON c.czybm = l.czybm JOIN Gy_Warehouse w ON w.WhCode = l.whcode")},
        // Every storage area with the name and area flag of its warehouse.
        {QStringLiteral("KF_V_Area"),
         QStringLiteral("SELECT a.MArea, a.MAreaName, a.WhCode, a.ParentCode, a.CodeLevel, a.EndFlag, w.WhName, "
                        "w.ishqgl FROM KF_MArea a LEFT JOIN Gy_Warehouse w ON w.WhCode = a.WhCode")},
        // Every supplier with the names of its class, area, trade, payment and settlement ways,
        // also where a code names nothing.
        {QStringLiteral("Gy_V_Supplier"),
         QStringLiteral("SELECT s.*, c.SupplierSortName AS suppliersortname, a.AreaName AS areaname, "
                        "t.TradeName AS tradename, p.PayName AS PayName, e.SSName AS SSName FROM Gy_Supplier s "
                        "LEFT JOIN Gy_SupplierSort c ON c.SupplierSortCode = s.suppliersort "
                        "LEFT JOIN Cg_AreaSet a ON a.AreaCode = s.areacode "
                        "LEFT JOIN Cg_TradeSet t ON t.TradeCode = s.tradecode "
                        "LEFT JOIN Gy_Paycon p ON p.PayCode = s.PayCode "
                        "LEFT JOIN Gy_Settlement e ON e.SSCode = s.SScode")},
    };
}

// The coding schemes of every code kind the programs ask for.
void seedCodeSchemes(Connection& conn)
{
    const struct
    {
        const char* kind;
        const char* name;
        int maxLevel, maxLength;
        const char* scheme;
    } rows[] = {
        {"Cg_AreaSet", "供应商地区分类", 4, 12, "222"},
        {"Cg_TradeSet", "供应商行业分类", 4, 12, "222"},
        {"cwzz_item", "项目及项目分类", 5, 15, "2223"},
        {"Gy_CusAreaSet", "客户地区分类", 4, 12, "222"},
        {"Gy_CusSortSet", "客户分类", 4, 12, "222"},
        {"Gy_Depar", "部门", 5, 12, "222"},
        {"Gy_SupplierSort", "供应商分类", 4, 12, "222"},
        {"KF_KfwlflSet", "物料分类", 5, 15, "2222"},
        {"KF_MArea", "货区", 4, 12, "222"},
        {"Xs_TradeSet", "客户行业分类", 4, 12, "222"},
    };
    for (const auto& r : rows)
        conn.exec(
            "INSERT INTO Gy_CodeScheme (ItemCode, itemname, maxlevel, maxlength, codescheme) VALUES (?, ?, ?, ?, ?)",
            {QString::fromLatin1(r.kind), QString::fromUtf8(r.name), r.maxLevel, r.maxLength,
             QString::fromLatin1(r.scheme)});
}

// The department window: its card (box 0 the code, tested by the scheme
// "Gy_Depar"), its list, the department properties and the six sections of
// the allocation window.
void seedDepartments(Connection& conn)
{
    cardBoxes(conn, "Gy_Department",
              {{0, "部门编码", 1080, 300, 1800, 4, 20, 1, 3, 0},
               {1, "部门名称", 4080, 300, 2400, 5, 50, 1},
               {2, "负责人", 1080, 720, 1800, 6, 30},
               {3, "电话", 4080, 720, 2400, 7, 30}});
    listGrid(conn, "Gy_Department",
             {{"001", "部门编码", "DeptCode", 1200},
              {"002", "部门名称", "DeptName", 2000},
              {"003", "级次", "CodeLevel", 600},
              {"004", "部门属性", "DeptProp", 1200},
              {"005", "负责人", "Principal", 1000},
              {"006", "电话", "Telephone", 1400},
              {.key = "007", .title = "财务", .field = "CwzzFlag", .width = 600, .boolean = 1},
              {.key = "008", .title = "人事", .field = "RsPmFlag", .width = 600, .boolean = 1},
              {.key = "009", .title = "采购", .field = "CgFlag", .width = 600, .boolean = 1},
              {.key = "010", .title = "销售", .field = "XsFlag", .width = 600, .boolean = 1},
              {.key = "011", .title = "仓库", .field = "KfFlag", .width = 600, .boolean = 1},
              {.key = "012", .title = "设备", .field = "DevFlag", .width = 600, .boolean = 1}});
    pageSetup(conn, "Gy_Department", "部门设置");
    comboItems(conn, "DeptProp", "部门属性",
               {QStringLiteral("生产部门"), QStringLiteral("管理部门"), QStringLiteral("销售部门"),
                QStringLiteral("辅助部门")});
    comboItems(conn, "Gy_DeptAllot", "部门分配",
               {QStringLiteral("财务管理"), QStringLiteral("人事管理"), QStringLiteral("采购管理"),
                QStringLiteral("销售管理"), QStringLiteral("仓库管理"), QStringLiteral("设备管理")});
}

// The department lookup of the cards that name a department, with its list.
void seedDepartmentLookup(Connection& conn)
{
    codeLookup(conn, "Gy_Department_help", "部门参照",
               QStringLiteral("SELECT DeptCode, DeptName FROM Gy_Department WHERE DeptCode LIKE @ OR DeptName LIKE @ "
                              "ORDER BY DeptCode"),
               "部门编码", "DeptCode", "部门名称", "DeptName");
}

// A card box that takes a department by lookup or typed code or name; it
// shows the name and keeps the code.
void departmentBox(Connection& conn, const char* group, int index, int left, int top, int tabIndex)
{
    cardBoxes(conn, group,
              {{index, "所属部门", left, top, 1800, tabIndex, 50, 0, 1, 0, 0, "Gy_Department_help", kDeptCheck,
                "部门不存在,请重新输入!", "DeptCode", "DeptName"}});
}

// The warehouse window: card, list, attributes.
void seedWarehouses(Connection& conn)
{
    cardBoxes(conn, "Gy_Warehouse",
              {{0, "仓库编码", 1080, 300, 1800, 1, 20, 1},
               {1, "仓库名称", 4080, 300, 2400, 2, 50, 1},
               {2, "仓库前缀", 1080, 720, 1800, 3, 10},
               {4, "仓库地址", 1080, 1140, 5400, 5, 100},
               {5, "负责人", 1080, 1560, 1800, 6, 30},
               {6, "电话", 4080, 1560, 2400, 7, 30},
               {7, "资金定额", 1080, 1980, 1800, 8, 18},
               {8, "备注", 1080, 2820, 5400, 12, 200}});
    departmentBox(conn, "Gy_Warehouse", 3, 4080, 720, 4);
    conn.exec("UPDATE Xt_text_input SET text_data_type = 8 WHERE Text_Group_Code = 'Gy_Warehouse' AND text_index = 7");
    listGrid(conn, "Gy_Warehouse",
             {{"001", "仓库编码", "WhCode", 1200},
              {"002", "仓库名称", "WhName", kNameWidth},
              {"003", "仓库前缀", "Whprofix", kNameWidth},
              {"004", "所属部门", "Deptname", kNameWidth},
              {"005", "仓库地址", "whaddress", kAddressWidth},
              {"006", "计价方式", "pricemode", kNameWidth},
              {"007", "属性", "warehouseattribute", kNameWidth},
              {"008", "电话", "telephone", kNameWidth},
              {"009", "负责人", "manageman", kNameWidth},
              {"010", "资金定额", "moneyration", 1200, kAlignRight},
              {"011", "货区管理", "ishqgl", 900}});
    pageSetup(conn, "Gy_Warehouse", "仓库档案设置");
    comboItems(conn, "Gy_WhAttribute", "仓库属性",
               {QStringLiteral("普通仓库"), QStringLiteral("材料仓库"), QStringLiteral("成品仓库"),
                QStringLiteral("代储仓库")});
}

// The storage-area window: box 0 the code, tested by the scheme "KF_MArea"
// when saving; box 1 the name; box 2 the warehouse, shown by name with its
// code kept, looked up among the operator's warehouses that manage areas
// through the form's own button. The lookup's query carries the operator
// column that KF_SP_Xthelp restricts by.
void seedAreas(Connection& conn)
{
    cardBoxes(conn, "Gy_MArea",
              {{0, "货区编码", 1080, 300, 1800, 1, 20, 1, 3, 2}, {1, "货区名称", 4080, 300, 2400, 2, 50, 1}});
    textBox(conn, QStringLiteral("Gy_MArea"),
            {.index = 2,
             .caption = "所属仓库",
             .tabIndex = 3,
             .left = 1080,
             .top = 720,
             .width = 1800,
             .height = 300,
             .dataType = 0,
             .length = 50,
             .notAllowEmpty = 1,
             .helpFlag = 1,
             .helpCode = "Gy_Area_WhHelp",
             .helpManual = 1,
             .showCodeName = 1});
    listGrid(conn, "Gy_MArea",
             {{"001", "货区编码", "MArea", 1400},
              {"002", "货区名称", "MAreaName", kNameWidth},
              {"003", "所属仓库", "WhName", kNameWidth},
              {"004", "级次", "CodeLevel", 600},
              {"005", "末级", "EndFlag", 600},
              {"006", "仓库编码", "WhCode", 1200}});
    pageSetup(conn, "Gy_MArea", "货区设置");
    codeLookup(conn, "Gy_Area_WhHelp", "仓库参照",
               QStringLiteral("SELECT w.WhCode, w.WhName, l.czybm FROM Gy_Warehouse w "
                              "JOIN Gy_Whlimit l ON l.whcode = w.WhCode "
                              "WHERE w.ishqgl = 1 AND (w.WhCode LIKE @ OR w.WhName LIKE @)"),
               "仓库编码", "WhCode", "仓库名称", "WhName");
}

// The staff window: code, name, department (looked up, kept as code) and the
// hidden property box.
void seedStaff(Connection& conn)
{
    cardBoxes(conn, "Gy_Person",
              {{0, "职员编号", 1020, 480, 1545, 4, 20, 1},
               {1, "职员名称", 4020, 480, 1545, 5, 30, 1},
               {3, "职员属性", 1020, 900, 1545, 2, 30}});
    conn.exec("UPDATE Xt_text_input SET Visible = 0 WHERE Text_Group_Code = 'Gy_Person' AND text_index = 3");
    departmentBox(conn, "Gy_Person", 2, 6900, 480, 3);
    conn.exec("UPDATE Xt_text_input SET text_name = ? WHERE Text_Group_Code = 'Gy_Person' AND text_index = 2",
              {QStringLiteral("部门名称")});
    listGrid(conn, "Gy_Person",
             {{"001", "职员编号", "PersonCode", 1500},
              {"002", "职员名称", "PersonName", kNameWidth},
              {"003", "部门名称", "DeptName", kNameWidth},
              {"004", "职员属性", "PersonProp", kNameWidth}});
    pageSetup(conn, "Gy_Person", "职员设置");
}

// The coding scheme editor's grid: only the scheme column is edited. The code kind (the
// table it serves, "001") stays hidden: it finds the row to save, and the clerk reads the
// kind by its name.
void seedCodeSchemeEditor(Connection& conn)
{
    listGrid(conn, "Gy_CodeScheme",
             {{"001", "编码类别", "ItemCode", 1600},
              {"002", "编码对象", "itemname", 2000},
              {"003", "最大级数", "maxlevel", 1000},
              {"004", "最大长度", "maxlength", 1000},
              {"005", "编码方案", "codescheme", 1600}});
    conn.exec(
        "UPDATE xt_grid SET Edit_Flag = 1, Text_Length = 9 WHERE Grid_Code = 'Gy_CodeScheme' AND ColIndex = '005'");
    conn.exec("UPDATE xt_grid SET ColHidden = 1 WHERE Grid_Code = 'Gy_CodeScheme' AND ColIndex = '001'");
    pageSetup(conn, "Gy_CodeScheme", "系统分级编码方案设置");
}

// The receipt and issue classes window, and the classes the warehouse's
// receipt forms preset by name.
void seedInOutClasses(Connection& conn)
{
    cardBoxes(conn, "Gy_InOutClass",
              {{0, "收发类别编码", 1440, 300, 1800, 2, 20, 1}, {1, "收发类别名称", 4800, 300, 2400, 3, 50, 1}});
    listGrid(conn, "Gy_InOutClass",
             {{"001", "收发类别编码", "InOutClassCode", 1500},
              {"002", "收发类别名称", "InOutClassName", 2500},
              {"003", "收发标志", "inoutflag", 1000}});
    pageSetup(conn, "Gy_InOutClass", "收发类别设置");
    const struct
    {
        const char* code;
        const char* name;
        int flag;
    } rows[] = {{"01", "采购入库", 1}, {"02", "产品入库", 1}, {"03", "代储入库", 1}, {"04", "其他入库", 1},
                {"11", "材料出库", 0}, {"12", "销售出库", 0}, {"13", "其他出库", 0}};
    for (const auto& r : rows)
        conn.exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName, inoutflag) VALUES (?, ?, ?)",
                  {QString::fromLatin1(r.code), QString::fromUtf8(r.name), r.flag});
}

// One box of the material card: caption, data type, length and whether it
// must be filled; the lookup and check of a coded box come separately.
struct MaterialBox
{
    int index;
    const char* caption;
    int dataType;
    int length;
    int notAllowEmpty = 0;
};

// A coded box of the material card: it shows the name and keeps the code,
// looked up with `helpCode` and checked against the code or the name.
void materialCodeBox(Connection& conn, int index, const char* helpCode, const char* judge, const char* code,
                     const char* name, const char* error)
{
    conn.exec("UPDATE Xt_text_input SET help_flag = 1, Help_ManuFlag = 1, help_type = 0, help_code = ?, "
              "judge_type = 1, judge_base = ?, Judge_Time = 0, error_message = ?, text_field_code = ?, "
              "text_field_name = ?, show_code_name = 1 WHERE Text_Group_Code = 'Gy_material' AND text_index = ?",
              {QString::fromLatin1(helpCode), QString::fromUtf8(judge), QString::fromUtf8(error),
               QString::fromLatin1(code), QString::fromLatin1(name), index});
}

// The material card (also the business and production libraries' card):
// its 65 boxes, their lookups, its lists and its auxiliary-unit grid.
void seedMaterialCard(Connection& conn)
{
    codeLookup(conn, "Gy_material_unit", "计量单位参照",
               "SELECT UnitCode, UnitName FROM Gy_UnitSet WHERE UnitCode LIKE @ OR UnitName LIKE @ ORDER BY UnitCode",
               "单位编码", "UnitCode", "单位名称", "UnitName");
    codeLookup(conn, "Gy_material_sort", "物料分类参照",
               "SELECT InvSortCode, InvSortName FROM Kf_InvSort WHERE InvSortCode LIKE @ OR InvSortName LIKE @ "
               "ORDER BY InvSortCode",
               "分类编码", "InvSortCode", "分类名称", "InvSortName");
    codeLookup(conn, "Gy_material_wh", "仓库参照",
               "SELECT WhCode, WhName FROM Gy_Warehouse WHERE WhCode LIKE @ OR WhName LIKE @ ORDER BY WhCode",
               "仓库编码", "WhCode", "仓库名称", "WhName");
    codeLookup(conn, "Gy_material_supplier", "供应商参照",
               "SELECT SupplierCode, SupplierName FROM Gy_Supplier WHERE SupplierCode LIKE @ OR SupplierName LIKE @ "
               "ORDER BY SupplierCode",
               "供应商编码", "SupplierCode", "供应商名称", "SupplierName");
    codeLookup(conn, "Gy_material_customer", "客户参照",
               "SELECT CusCode, CusName FROM Gy_Customer WHERE CusCode LIKE @ OR CusName LIKE @ ORDER BY CusCode",
               "客户编码", "CusCode", "客户名称", "CusName");
    codeLookup(conn, "Gy_material_pack", "包装物参照",
               "SELECT MNumber, MName FROM Gy_Material WHERE MNumber LIKE @ OR MName LIKE @ ORDER BY MNumber",
               "物料编码", "MNumber", "物料名称", "MName");

    // Data types: 1 single-byte text, 3 whole number, 6 decimal, 9 quantity, 10 unit price.
    const QVector<MaterialBox> boxes = {
        {0, "物料编码", 1, 30, 1},    {1, "物料名称", 0, 100, 1},
        {2, "规格型号", 0, 100},      {3, "主计量单位", 0, 30, 1},
        {4, "采购计量单位", 0, 30},   {5, "采购换算率", 6, 18},
        {6, "采购换算率", 6, 18},     {7, "销售计量单位", 0, 30},
        {8, "销售换算率", 6, 18},     {9, "销售换算率", 6, 18},
        {10, "所属采购分类", 0, 50},  {11, "物料分类", 0, 50, 1},
        {12, "默认仓库", 0, 50},      {13, "税率", 6, 8},
        {14, "材质", 0, 50},          {15, "销售收入科目", 0, 50},
        {16, "增值税科目", 0, 50},    {17, "计划价", 10, 18},
        {18, "参考成本", 10, 18},     {19, "参考售价", 10, 18},
        {20, "最低售价", 10, 18},     {21, "最新入库成本", 10, 18},
        {22, "最新出库成本", 10, 18}, {23, "最高价格", 10, 18},
        {24, "最高库存", 9, 18},      {25, "最低库存", 9, 18},
        {26, "安全库存", 9, 18},      {27, "积压标准", 9, 18},
        {28, "综合库存量", 9, 18},    {29, "现有库存", 9, 18},
        {30, "已分配库存", 9, 18},    {31, "可用库存", 9, 18},
        {32, "在订量", 9, 18},        {33, "待验量", 9, 18},
        {34, "采购提前期", 6, 10},    {35, "经济批量", 9, 18},
        {36, "工艺路线", 0, 50},      {37, "", 0, 50},
        {38, "单位重量", 6, 18},      {39, "单位体积", 6, 18},
        {40, "条行码", 1, 50},        {41, "低位码", 0, 20},
        {42, "零件号", 0, 50},        {43, "图号", 0, 50},
        {44, "原材料科目", 0, 50},    {45, "进项增值税科目", 0, 50},
        {46, "辅助计量单位", 0, 30},  {47, "辅助换算率", 6, 18},
        {48, "完成停放期", 6, 10},    {49, "固定提前期", 6, 10},
        {50, "检验提前期", 6, 10},    {51, "可变提前期", 6, 10},
        {52, "累计提前期", 6, 10},    {53, "批量增量", 9, 18},
        {54, "最低补货量", 9, 18},    {55, "代储物料供应商", 0, 100},
        {56, "客户名称", 0, 100},     {57, "比重", 6, 12},
        {58, "浓度", 6, 12},          {59, "安全系数", 6, 12},
        {60, "统计检验指标", 0, 50},  {61, "标准发气量", 6, 12},
        {62, "保质期限(年)", 3, 3},   {63, "保质期限(月)", 3, 3},
        {64, "保质期限(日)", 3, 4},
    };
    for (const MaterialBox& b : boxes)
        textBox(conn, QStringLiteral("Gy_material"),
                {.index = b.index,
                 .caption = b.caption,
                 .tabIndex = b.index + 1,
                 .width = 1800,
                 .height = 300,
                 .dataType = b.dataType,
                 .length = b.length,
                 .notAllowEmpty = b.notAllowEmpty,
                 .judgeTime = 1});
    const char* unitJudge = "SELECT UnitCode, UnitName FROM Gy_UnitSet WHERE UnitCode = @ OR UnitName = @";
    for (int unitBox : {3, 4, 7, 46})
        materialCodeBox(conn, unitBox, "Gy_material_unit", unitJudge, "UnitCode", "UnitName", "计量单位不存在!");
    for (int sortBox : {10, 11})
        materialCodeBox(conn, sortBox, "Gy_material_sort", kMaterialClassCheck, "InvSortCode", "InvSortName",
                        "物料分类不存在!");
    materialCodeBox(conn, 12, "Gy_material_wh", kWarehouseCheck, "WhCode", "WhName", "仓库不存在!");
    materialCodeBox(conn, 55, "Gy_material_supplier",
                    "SELECT SupplierCode, SupplierName FROM Gy_Supplier WHERE SupplierCode = @ OR SupplierName = @",
                    "SupplierCode", "SupplierName", "供应商不存在!");
    materialCodeBox(conn, 56, "Gy_material_customer", kCustomerCheck, "CusCode", "CusName", "客户不存在!");

    comboItems(conn, "Gy_Batchmeas", "批量方法",
               {QStringLiteral("直接批量"), QStringLiteral("固定批量"), QStringLiteral("经济批量")});
    comboItems(conn, "Gy_abcsort", "ABC分类", {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    comboItems(conn, "Gy_propertyid", "制造采购托外标志",
               {QStringLiteral("M 自制"), QStringLiteral("P 采购"), QStringLiteral("C 托外")});
    comboItems(conn, "Gy_TestMode", "检验方式",
               {QStringLiteral("免检"), QStringLiteral("弱检验"), QStringLiteral("强检验")});
    comboItems(conn, "Gy_OrderType", "订货策略",
               {QStringLiteral("按需订货"), QStringLiteral("固定批量订货"), QStringLiteral("再订货点订货")});

    // The auxiliary units: unit code (looked up, fills its name), the two
    // rates, the default mark (a double click) and the packing material.
    listGrid(conn, "gy_UnitConverWL",
             {{"001", "物料编码", "mnumber", 1200},
              {"002", "物料名称", "mname", 1500},
              {"003", "规格型号", "model", 1200},
              {"004", "主单位", "primaryunitname", 800},
              {"005", "辅单位编码", "assiUnitcode", 1200},
              {"006", "辅单位名称", "assiUnitname", 1200},
              {"007", "换算率分子", "ConverRate1", 1200},
              {"008", "换算率分母", "ConverRate2", 1200},
              {"009", "默认", "DefaultFlag", 600},
              {"010", "行号", "", 500},
              {"011", "包装物编码", "PackageMNumber", 1300},
              {"012", "包装物名称", "PackageMName", 1500}});
    conn.exec("UPDATE xt_grid SET ColHidden = 1 WHERE Grid_Code = 'gy_UnitConverWL' "
              "AND ColIndex IN ('001', '002', '003', '010')");
    conn.exec("UPDATE xt_grid SET Edit_Flag = 1 WHERE Grid_Code = 'gy_UnitConverWL' "
              "AND ColIndex IN ('005', '007', '008', '011')");
    conn.exec("UPDATE xt_grid SET Help_Flag = 1, Help_Type = 0, Help_Code = 'Gy_material_unit', HelpReturnValue = 0, "
              "Text_Data_Type = 1, Text_Length = 20, NotAllowEmpty_Type = 1, EmptyMessage = ? "
              "WHERE Grid_Code = 'gy_UnitConverWL' AND ColIndex = '005'",
              {QStringLiteral("辅计量单位编码不能为空!")});
    conn.exec("UPDATE xt_grid SET Help_Flag = 1, Help_Type = 0, Help_Code = 'Gy_material_pack', HelpReturnValue = 0, "
              "Text_Length = 30 WHERE Grid_Code = 'gy_UnitConverWL' AND ColIndex = '011'");
    conn.exec("UPDATE xt_grid SET Text_Data_Type = 6, Text_Length = 16, Zero_Empty_Flag = 1, "
              "NotAllowEmpty_Type = 2, EmptyMessage = ? WHERE Grid_Code = 'gy_UnitConverWL' AND ColIndex = '007'",
              {QStringLiteral("换算率分子不能为0!")});
    conn.exec("UPDATE xt_grid SET Text_Data_Type = 6, Text_Length = 16, Zero_Empty_Flag = 1, "
              "NotAllowEmpty_Type = 2, EmptyMessage = ? WHERE Grid_Code = 'gy_UnitConverWL' AND ColIndex = '008'",
              {QStringLiteral("换算率分母不能为0!")});
}

// The code-list editor's windows: box 0 the code, box 1 the name, both
// required; the list's code and name columns; the page setup.
void seedCodeLists(Connection& conn)
{
    const struct
    {
        const char* key;
        const char* label;
        const char* codeField;
        const char* nameField;
        const char* title;
    } rows[] = {
        {"Gy_Settlement", "结算方式", "SSCode", "SSName", "结算方式设置"},
        {"Gy_PayCon", "付款方式", "PayCode", "PayName", "付款方式设置"},
        {"Gy_TransferWay", "运输方式", "TransferWayCode", "TransferWayName", "运输方式设置"},
        {"Gy_UnitSet", "计量单位", "UnitCode", "UnitName", "计量单位设置"},
        {"Gy_sendGoodFS", "送货方式", "sendGoodCode", "sendGoodName", "送货方式设置"},
    };
    for (const auto& r : rows) {
        const QByteArray code = QByteArray(r.label) + "编码";
        const QByteArray name = QByteArray(r.label) + "名称";
        cardBoxes(conn, r.key,
                  {{0, code.constData(), 2235, 210, 1800, 2, 20, 1}, {1, name.constData(), 2235, 600, 3345, 3, 30, 1}});
        listGrid(conn, r.key,
                 {{"001", code.constData(), r.codeField, 1500}, {"002", name.constData(), r.nameField, 3000}});
        pageSetup(conn, r.key, r.title);
    }
}

// The classification editor's windows: box 0 the code, checked against the
// coding scheme when saved (rule 3); the list's code, name, level and end
// flag; the page setups, whose codes differ from the layout codes of some.
void seedClassEditors(Connection& conn)
{
    const struct
    {
        const char* textGroup;
        const char* grid;
        const char* label;
        const char* codeField;
        const char* nameField;
    } rows[] = {
        {"KF_wlflSet", "KF_wlflSet", "物料分类", "InvSortCode", "InvSortName"},
        {"Gy_SupplierSort", "Gy_SupplierSort", "供应商分类", "SupplierSortCode", "SupplierSortName"},
        {"Cg_AreaSet", "gy_AreaSet", "供应商地区分类", "AreaCode", "AreaName"},
        {"Cg_TradeSet", "gy_TradeSet", "供应商行业分类", "TradeCode", "TradeName"},
        {"Gy_CusSortSet", "Gy_CusSortSet", "客户分类", "CusSortCode", "CusSortName"},
        {"Xs_B_AreaSet", "Xs_B_AreaSet", "客户地区分类", "AreaCode", "AreaName"},
        {"Xs_B_TradeSet", "Xs_B_TradeSet", "客户行业分类", "TradeCode", "TradeName"},
    };
    for (const auto& r : rows) {
        const QByteArray code = QByteArray(r.label) + "编码";
        const QByteArray name = QByteArray(r.label) + "名称";
        cardBoxes(
            conn, r.textGroup,
            {{0, code.constData(), 2235, 210, 1800, 2, 20, 1, 3, 2}, {1, name.constData(), 2235, 600, 3345, 3, 50, 1}});
        listGrid(conn, r.grid,
                 {{"001", code.constData(), r.codeField, 1500},
                  {"002", name.constData(), r.nameField, 2500},
                  {"003", "级次", "CodeLevel", 700},
                  {.key = "004", .title = "末级", .field = "EndFlag", .width = 700, .boolean = 1}});
    }
    const struct
    {
        const char* report;
        const char* title;
    } reports[] = {
        {"KF_wlflSet", "物料分类设置"},         {"Gy_SupplierSort", "供应商分类设置"},
        {"Cg_AreaSet", "供应商地区分类设置"},   {"Cg_TradeSet", "供应商行业分类设置"},
        {"Gy_CusSortSet", "客户分类设置"},      {"Gy_CusAreaSet", "客户地区分类设置"},
        {"Gy_CusTradeSet", "客户行业分类设置"},
    };
    for (const auto& r : reports)
        pageSetup(conn, r.report, r.title);
}

// One column of a record grid: key, title, field, width (twips), whether the
// user edits it, its length, and the message when it must be filled.
struct RecordColumn
{
    const char* key;
    const char* title;
    const char* field;
    int width;
    int length;
    const char* emptyMessage = nullptr;   // set: the cell must not be empty
};

// A grid whose lines the user edits in place: `beginCol` leading hidden
// columns (mark, key, the window's own), a spare line kept below the data
// lines, and a question before a line is deleted.
void recordGrid(Connection& conn, const char* grid, int beginCol, const QVector<RecordColumn>& columns)
{
    const QString code = QString::fromLatin1(grid);
    gridSettings(conn, code, {.beginCol = beginCol, .assistantRows = 1, .keepDataRows = 10, .deleteRowAsk = 1});
    gridColumns(conn, code, columns, [](const RecordColumn& c) {
        return GridColumn {.key = c.key,
                           .title = c.title,
                           .field = c.field,
                           .width = c.width,
                           .defaultWidth = c.width,
                           .dataType = 0,
                           .length = c.length,
                           .edit = 1,
                           .notAllowEmpty = c.emptyMessage ? 1 : 0,
                           .emptyMessage = utf8OrNull(c.emptyMessage)};
    });
}

// The follow-up windows of a customer: products, visits and changes.
void seedCustomerFollowUps(Connection& conn)
{
    recordGrid(conn, "Gy_productCircs", 3,
               {{"001", "产品编码", "ProductCode", 1200, 30},
                {"002", "产品名称", "ProductName", 2000, 100, "产品名称不能为空!"},
                {"003", "计量单位", "UnitCode", 900, 30},
                {"004", "产量", "Yield", 900, 15},
                {"005", "材质", "Materail", 1500, 100},
                {"006", "数量", "Quan", 900, 15},
                {"007", "供应量", "Supply", 900, 15},
                {"008", "备注", "Remark", 2000, 200}});
    conn.exec("UPDATE xt_grid SET Text_Data_Type = 5 WHERE Grid_Code = 'Gy_productCircs' AND ColIndex IN ('004', "
              "'006', '007')");
    recordGrid(conn, "Gy_Accessing", 2,
               {{"001", "访问日期", "AccessingDate", 1300, 10},
                {"002", "访问人", "MCZ", 1500, 100},
                {"003", "访问内容", "Content", 4000, 500, "访问内容不能为空!"},
                {"004", "备注", "Remark", 2500, 200}});
    recordGrid(conn, "Gy_CusAlteration", 2,
               {{"001", "变更日期", "AlterationDate", 1300, 10},
                {"002", "变更内容", "Alteration", 4000, 500, "变更内容不能为空!"},
                {"003", "登记人", "Enregister", 1500, 50},
                {"004", "备注", "Remark", 2500, 200}});
    pageSetup(conn, "Gy_productCircs", "产品情况");
    pageSetup(conn, "Gy_Accessing", "访问履历");
    pageSetup(conn, "Gy_CusAlteration", "变更设置");
}

// Ordervale's customer categories show the outsourcing flag beside the
// columns the class editors share.
void seedCustomerCategoryEditors(Connection& conn)
{
    gridColumn(conn, QStringLiteral("Gy_CusSortSet"),
               {.key = "005", .id = 5, .title = "外协", .field = "ifWX", .width = 700, .defaultWidth = 700});
}

// A box of an entry panel with what it may hold and how it is looked up and
// checked: a code looked up in `lookup` and checked by `check`, which finds
// the typed code or name (the box shows the name and keeps the code), or a
// date from the calendar.
struct EntryBox
{
    int index;
    const char* caption;
    int left, top, width;
    int tabIndex;
    int length;
    int dataType = 0;
    int notAllowEmpty = 0;
    const char* lookup = nullptr;   // xt_tyhelp code of a code lookup
    const char* check = nullptr;    // check query ("@" the typed text)
    const char* codeField = nullptr;
    const char* nameField = nullptr;
    const char* error = nullptr;
    bool date = false;   // a date, with the calendar
    bool visible = true;
};

void entryBoxes(Connection& conn, const char* group, const QVector<EntryBox>& boxes)
{
    QVector<CardBox> cards;
    for (const EntryBox& b : boxes) {
        const bool lookup = b.lookup != nullptr;
        cards.append({b.index, b.caption, b.left, b.top, b.width, b.tabIndex, b.length, b.notAllowEmpty,
                      lookup ? 1 : (b.date ? 2 : 0), 2, b.date ? 1 : (lookup ? 0 : -1), b.lookup, b.check, b.error,
                      b.codeField, b.nameField, b.dataType, b.visible, lookup});
    }
    cardBoxes(conn, QString::fromLatin1(group), cards);
}

// A code lookup over a code and a name column of a table, with its list.
void tableLookup(Connection& conn, const char* helpCode, const char* table, const char* codeColumn,
                 const char* nameColumn, const char* codeTitle, const char* nameTitle, const char* title)
{
    codeLookup(conn, helpCode, title,
               QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 LIKE @ OR %2 LIKE @ ORDER BY %1")
                   .arg(QLatin1String(codeColumn), QLatin1String(nameColumn), QLatin1String(table)),
               codeTitle, codeColumn, nameTitle, nameColumn);
}

// The carriers window: code, name, address, telephone and contact; the list
// with the stop flag.
void seedCarriers(Connection& conn)
{
    entryBoxes(conn, "Gy_TransferCompany",
               {{0, "承运单位编码", 1500, 240, 1800, 0, 20, 0, 1},
                {1, "承运单位名称", 4860, 240, 3000, 1, 100, 0, 1},
                {2, "地址", 1500, 660, 6360, 2, 200},
                {3, "电话", 1500, 1080, 1800, 3, 50},
                {4, "联系人", 4860, 1080, 1800, 4, 50}});
    listGrid(conn, "Gy_TransferCompany",
             {{"001", "承运单位编码", "TranCompanyCode", 1400},
              {"002", "承运单位名称", "TranCompanyName", 2600},
              {"003", "地址", "address", 2800},
              {"004", "电话", "phone", 1400},
              {"005", "联系人", "person", kNameWidth},
              {"006", "停用标志", "stopflag", 900}});
    pageSetup(conn, "Gy_TransferCompany", "承运单位设置");
}

// The supplier window: the card in two columns (the boxes of the hidden part
// keep their values through a change), the list, the query conditions and the
// lookups of classes, areas, trades, payment and settlement ways.
void seedSuppliers(Connection& conn)
{
    tableLookup(conn, "Gy_SupplierSort_help", "Gy_SupplierSort", "SupplierSortCode", "SupplierSortName", "分类编码",
                "分类名称", "供应商分类参照");
    tableLookup(conn, "Cg_AreaSet_help", "Cg_AreaSet", "AreaCode", "AreaName", "地区编码", "地区名称",
                "供应商地区参照");
    tableLookup(conn, "Cg_TradeSet_help", "Cg_TradeSet", "TradeCode", "TradeName", "行业编码", "行业名称",
                "供应商行业参照");
    tableLookup(conn, "Gy_PayCon_help", "Gy_Paycon", "PayCode", "PayName", "付款方式编码", "付款方式名称",
                "付款方式参照");
    tableLookup(conn, "Gy_Settlement_help", "Gy_Settlement", "SSCode", "SSName", "结算方式编码", "结算方式名称",
                "结算方式参照");
    const char* sortCheck = "SELECT SupplierSortCode, SupplierSortName FROM Gy_SupplierSort "
                            "WHERE SupplierSortCode = @ OR SupplierSortName = @";
    const char* areaCheck = "SELECT AreaCode, AreaName FROM Cg_AreaSet WHERE AreaCode = @ OR AreaName = @";
    const char* tradeCheck = "SELECT TradeCode, TradeName FROM Cg_TradeSet WHERE TradeCode = @ OR TradeName = @";
    const char* payCheck = "SELECT PayCode, PayName FROM Gy_Paycon WHERE PayCode = @ OR PayName = @";
    const char* ssCheck = "SELECT SSCode, SSName FROM Gy_Settlement WHERE SSCode = @ OR SSName = @";
    // Two columns of boxes, line by line, left before right (twips).
    const int l = 1740, r = 6360, w = 2700, dy = 420;
    auto top = [&](int line) { return 240 + line * dy; };
    entryBoxes(
        conn, "Gy_Supplier",
        {{0, "供应商编码", l, top(0), w - 300, 0, 20, 0, 1},
         {1, "供应商名称", r, top(0), w, 1, 100, 0, 1},
         {24, "供应商英文名称", l, top(1), w, 2, 100},
         {2, "供应商简称", r, top(1), w, 3, 50},
         {3, "所属供应商分类", l, top(2), w - 300, 4, 50, 0, 0, "Gy_SupplierSort_help", sortCheck, "SupplierSortCode",
          "SupplierSortName", "供应商分类不存在,请重新输入!"},
         {5, "所属行业", r, top(2), w - 300, 5, 50, 0, 0, "Cg_TradeSet_help", tradeCheck, "TradeCode", "TradeName",
          "行业不存在,请重新输入!"},
         {4, "所属地区", l, top(3), w - 300, 6, 50, 0, 0, "Cg_AreaSet_help", areaCheck, "AreaCode", "AreaName",
          "地区不存在,请重新输入!"},
         {7, "邮政编码", r, top(3), w, 7, 20},
         {6, "地址", l, top(4), w, 8, 200},
         {9, "开户银行", r, top(4), w, 9, 100},
         {8, "纳税人登记号", l, top(5), w, 10, 50},
         {11, "发展日期", r, top(5), w - 300, 11, 10, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, true},
         {10, "银行帐号", l, top(6), w, 12, 50},
         {13, "E-Mail", r, top(6), w, 13, 100},
         {12, "法人代表", l, top(7), w, 14, 50},
         {15, "网址", r, top(7), w, 15, 100},
         {14, "传真", l, top(8), w, 16, 50},
         {17, "电话", r, top(8), w, 17, 50},
         {16, "联系人", l, top(9), w, 18, 50},
         {34, "建档日期", r, top(9), w - 300, 19, 10, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, true},
         {18, "付款方式", l, top(10), w - 300, 20, 50, 0, 0, "Gy_PayCon_help", payCheck, "PayCode", "PayName",
          "付款方式不存在,请重新输入!"},
         {33, "备注", r, top(10), w, 21, 200},
         {20, "付款条件", l, top(11), w, 22, 100},
         // Held with the record, never shown.
         {19, "结算方式", l, top(12), w - 300, 24, 50, 0, 0, "Gy_Settlement_help", ssCheck, "SSCode", "SSName",
          "结算方式不存在,请重新输入!", false, false},
         {21, "运输方式", r, top(12), w, 25, 20, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false, false},
         {22, "最后付款日期", l, top(13), w, 26, 10, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, true, false},
         {23, "最后付款金额", r, top(13), w, 27, 18, 11, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false, false},
         {25, "最近评估日期", l, top(14), w, 28, 10, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, true, false},
         {26, "供方产品使用服务情况", r, top(14), w, 29, 200, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false,
          false},
         {27, "评估等级", l, top(15), w, 30, 20, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false, false},
         {28, "生产能力（吨/年）", r, top(15), w, 31, 18, 6, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false,
          false},
         {29, "允许最大欠款金额", l, top(16), w, 32, 18, 11, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false,
          false},
         {30, "供方质量体系建立情况", r, top(16), w, 33, 200, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false,
          false},
         {31, "供方出厂检验情况", l, top(17), w, 34, 200, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false,
          false},
         {32, "供应产品名称", r, top(17), w, 35, 200, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false,
          false}});
    listGrid(conn, "Gy_Supplier",
             {{"001", "供应商编码", "suppliercode", 1300},
              {"002", "供应商名称", "supplierName", 2600},
              {"003", "简称", "supplierforshort", kNameWidth},
              {"004", "供应商分类", "suppliersortname", 1400},
              {"005", "地区", "areaname", 1000},
              {"006", "行业", "tradename", 1000},
              {"007", "地址", "address", kAddressWidth},
              {"008", "邮政编码", "postcode", kCodeWidth},
              {"009", "纳税人登记号", "taxpayer", 1500},
              {"010", "开户银行", "Bank", kNameWidth},
              {"011", "银行帐号", "BankAccount", 1600},
              {"012", "发展日期", "relationdate", kDateWidth},
              {"013", "法人代表", "fictperson", kNameWidth},
              {"014", "E-Mail", "email", 1500},
              {"015", "联系人", "contactperson", kNameWidth},
              {"016", "电话", "TEL", 1300},
              {"017", "评估等级", "EvalGrade", kNameWidth},
              {"018", "最后付款日期", "lastpaymentDATE", kDateTimeWidth},
              {"019", "评估合格", "evalflag", 800},
              {"020", "停用", "stopflag", 600},
              {"021", "最后付款金额", "lastpaymentmoney", 1300, kAlignRight}});
    pageSetup(conn, "Gy_Supplier", "供应商设置");
    // The query conditions: the name anywhere in the supplier's name, class,
    // area and trade by lookup (the code kept in the tag); the payable range
    // is held but not shown.
    entryBoxes(
        conn, "Gy_SupplierQuery",
        {{0, "供应商名称", 1740, 240, 3000, 0, 100},
         {1, "所属供应商分类", 1740, 660, 2700, 1, 50, 0, 0, "Gy_SupplierSort_help", sortCheck, "SupplierSortCode",
          "SupplierSortName", "供应商分类不存在,请重新输入!"},
         {2, "所属地区", 1740, 1080, 2700, 2, 50, 0, 0, "Cg_AreaSet_help", areaCheck, "AreaCode", "AreaName",
          "地区不存在,请重新输入!"},
         {3, "所属行业", 1740, 1500, 2700, 3, 50, 0, 0, "Cg_TradeSet_help", tradeCheck, "TradeCode", "TradeName",
          "行业不存在,请重新输入!"},
         {4, "应付余额", 1740, 2340, 1200, 4, 18, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false, false},
         {5, "至", 3240, 2340, 1200, 5, 18, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false, false}});
}

// The currency window: its card (code and name must be filled; the rates
// with six decimals; at most 6 decimal places, tested by the window), its
// list and page setup.
void seedCurrencyWindow(Connection& conn)
{
    cardBoxes(conn, "Gy_ForeignCurrency",
              {{0, "币种编码", 1080, 300, 1800, 1, 10, 1},
               {1, "币种名称", 5040, 300, 2400, 2, 30, 1},
               {2, "记帐汇率", 1080, 720, 1800, 3, 20},
               {3, "调整汇率", 5040, 720, 2400, 4, 20},
               {4, "小数位数", 1080, 1140, 1800, 5, 3}});
    conn.exec("UPDATE Xt_text_input SET text_data_type = 6, text_int_length = 12, text_deci_length = 6 "
              "WHERE Text_Group_Code = 'Gy_ForeignCurrency' AND text_index IN (2, 3)");
    conn.exec("UPDATE Xt_text_input SET text_data_type = 6 "
              "WHERE Text_Group_Code = 'Gy_ForeignCurrency' AND text_index = 4");
    listGrid(conn, "Gy_ForeignCurrency",
             {{"001", "币种编码", "ForeignCurrCode", 1200},
              {"002", "币种名称", "ForeignCurrName", 1600},
              {"003", "折算方式", "ConVertFlag", 2000},
              {"004", "记帐汇率", "AccRate", 1200},
              {"005", "调整汇率", "AdjustRate", 1200},
              {"006", "小数位数", "IDec", 900},
              {.key = "007", .title = "本位币", .field = "StandardFlag", .width = 800, .boolean = 1}});
    conn.exec("UPDATE xt_grid SET ColAlignment = 7 WHERE Grid_Code = 'Gy_ForeignCurrency' "
              "AND ColIndex IN ('004', '005', '006')");
    pageSetup(conn, "Gy_ForeignCurrency", "币种设置");
}

// The numbering rules window: the coded columns are lists of their labels
// (the digit stored, "--", its meaning), prefix, code length and total length
// are typed; the code length must not be 0.
void seedNumberingRulesWindow(Connection& conn)
{
    listGrid(conn, "Gy_BillNumber",
             {{"001", "单据类型", "BillType", 900},
              {"002", "单据编码", "BillCode", 900},
              {"003", "单据名称", "BillName", 1800},
              {"004", "编码方式", "BillCodeMode", 2300},
              {"005", "前缀", "Profix", 900},
              {"006", "代码长度", "CodeLen", 900},
              {"007", "总长度", "totallen", 900},
              {"008", "流水号方式", "Glida", 1500},
              {"009", "内部号", "IDNow", 900}});
    conn.exec("UPDATE xt_grid SET Edit_Flag = 1, Combo_Flag = 1, Combo_Code = 'Gy_BillCodeMode' "
              "WHERE Grid_Code = 'Gy_BillNumber' AND ColIndex = '004'");
    conn.exec("UPDATE xt_grid SET Edit_Flag = 1, Combo_Flag = 1, Combo_Code = 'Gy_BillGlida' "
              "WHERE Grid_Code = 'Gy_BillNumber' AND ColIndex = '008'");
    conn.exec("UPDATE xt_grid SET Edit_Flag = 1, Text_Data_Type = 0, Text_Length = 10 "
              "WHERE Grid_Code = 'Gy_BillNumber' AND ColIndex = '005'");
    conn.exec("UPDATE xt_grid SET Edit_Flag = 1, Text_Data_Type = 4, Text_Length = 2, Zero_Empty_Flag = 1, "
              "ColAlignment = 7 WHERE Grid_Code = 'Gy_BillNumber' AND ColIndex IN ('006', '007')");
    conn.exec("UPDATE xt_grid SET NotAllowEmpty_Type = 2, EmptyMessage = ? "
              "WHERE Grid_Code = 'Gy_BillNumber' AND ColIndex = '006'",
              {QStringLiteral("代码长度不能为零!")});
    conn.exec("UPDATE xt_grid SET ColAlignment = 7 WHERE Grid_Code = 'Gy_BillNumber' AND ColIndex = '009'");
    comboItems(conn, "Gy_BillCodeMode", "单据编码方式",
               {QStringLiteral("0--单据方式"), QStringLiteral("1--单据方式+仓库方式")});
    comboItems(conn, "Gy_BillGlida", "流水号方式",
               {QStringLiteral("0--长流水号"), QStringLiteral("1--年流水号"), QStringLiteral("2--月流水号")});
    pageSetup(conn, "Gy_BillNumber", "单据设置");
}

// One box of the customer card or query: what the box takes and how it is
// looked up and judged. The forms design the boxes' places themselves.
struct CustomerBox
{
    int index;
    const char* caption;
    int tabIndex;
    int length = 50;
    int dataType = 0;
    int notAllowEmpty = 0;
    const char* helpCode = nullptr;     // a code lookup (shows the name, keeps the code)
    const char* checkTable = nullptr;   // judged against this table by code or name
    const char* codeColumn = nullptr;
    const char* nameColumn = nullptr;
    const char* errorMessage = nullptr;
    bool date = false;   // the calendar, judged as a date
    int intLength = 0;
    int deciLength = 0;
};

void customerBoxes(Connection& conn, const char* group, const QVector<CustomerBox>& boxes)
{
    for (const CustomerBox& b : boxes) {
        const bool coded = b.helpCode != nullptr;
        QVariant judgeBase, codeField, nameField, errorMessage;
        if (b.checkTable) {
            judgeBase = QStringLiteral("SELECT %2, %3 FROM %1 WHERE %2 = @ OR %3 = @")
                            .arg(QString::fromLatin1(b.checkTable), QString::fromLatin1(b.codeColumn),
                                 QString::fromLatin1(b.nameColumn));
            codeField = QString::fromLatin1(b.codeColumn);
            nameField = QString::fromLatin1(b.nameColumn);
            errorMessage = QString::fromUtf8(b.errorMessage);
        }
        textBox(conn, QString::fromLatin1(group),
                {.index = b.index,
                 .caption = b.caption,
                 .tabIndex = b.tabIndex,
                 .dataType = b.dataType,
                 .length = b.length,
                 .intLength = b.intLength,
                 .deciLength = b.deciLength,
                 .notAllowEmpty = b.notAllowEmpty,
                 .helpFlag = coded || b.date,
                 .helpType = b.date,
                 .helpCode = latin1OrNull(b.helpCode),
                 .helpManual = 1,
                 .judgeType = b.checkTable ? 1 : (b.date ? 2 : 0),
                 .judgeBase = judgeBase,
                 .errorMessage = errorMessage,
                 .codeField = codeField,
                 .nameField = nameField,
                 .showCodeName = coded});
    }
}

// The customer file: the lookups of its coded boxes, the card's and the
// query's boxes, the list's and the contacts' columns, the two combo lists,
// the card's header print and the page setups.
void seedCustomers(Connection& conn)
{
    codeLookup(conn, "Xs_CZ_CustomerSCD", "客户参照",
               QStringLiteral("SELECT CusCode, CusName FROM Gy_Customer WHERE CusCode LIKE @ OR CusName LIKE @ "
                              "ORDER BY CusCode"),
               "客户编码", "CusCode", "客户名称", "CusName");
    codeLookup(conn, "Gy_CusSort_help", "客户分类参照",
               QStringLiteral("SELECT CusSortCode, CusSortName FROM Gy_CusSort WHERE CusSortCode LIKE @ OR "
                              "CusSortName LIKE @ ORDER BY CusSortCode"),
               "分类编码", "CusSortCode", "分类名称", "CusSortName");
    codeLookup(conn, "Gy_CusArea_help", "客户地区参照",
               QStringLiteral("SELECT AreaCode, AreaName FROM Xs_AreaSet WHERE AreaCode LIKE @ OR AreaName LIKE @ "
                              "ORDER BY AreaCode"),
               "地区编码", "AreaCode", "地区名称", "AreaName");
    codeLookup(conn, "Gy_CusTrade_help", "客户行业参照",
               QStringLiteral("SELECT TradeCode, TradeName FROM Xs_TradeSet WHERE TradeCode LIKE @ OR TradeName LIKE @ "
                              "ORDER BY TradeCode"),
               "行业编码", "TradeCode", "行业名称", "TradeName");
    codeLookup(
        conn, "Gy_CusPerson_help", "业务员参照",
        QStringLiteral("SELECT PersonCode, PersonName FROM Gy_Person WHERE PersonCode LIKE @ OR PersonName LIKE @ "
                       "ORDER BY PersonCode"),
        "职员编号", "PersonCode", "职员名称", "PersonName");

    const CustomerBox sort {2,
                            "客户分类",
                            78,
                            50,
                            0,
                            0,
                            "Gy_CusSort_help",
                            "Gy_CusSort",
                            "CusSortCode",
                            "CusSortName",
                            "客户分类不存在,请重新输入!"};
    const CustomerBox area {
        3, "所属地区", 81, 50, 0, 0, "Gy_CusArea_help", "Xs_AreaSet", "AreaCode", "AreaName", "地区不存在,请重新输入!"};
    const CustomerBox trade {4,
                             "所属行业",
                             80,
                             50,
                             0,
                             0,
                             "Gy_CusTrade_help",
                             "Xs_TradeSet",
                             "TradeCode",
                             "TradeName",
                             "行业不存在,请重新输入!"};
    const CustomerBox dept {17,
                            "分管部门",
                            108,
                            50,
                            0,
                            0,
                            "Gy_Department_help",
                            "Gy_Department",
                            "DeptCode",
                            "DeptName",
                            "部门不存在,请重新输入!"};
    const CustomerBox person {18,
                              "所属业务员",
                              110,
                              30,
                              0,
                              0,
                              "Gy_CusPerson_help",
                              "Gy_Person",
                              "PersonCode",
                              "PersonName",
                              "业务员不存在,请重新输入!"};
    auto text = [](int index, const char* caption, int tabIndex, int length) {
        return CustomerBox {index, caption, tabIndex, length};
    };
    auto amount = [](int index, const char* caption, int tabIndex) {
        CustomerBox b {index, caption, tabIndex, 20, 8};
        return b;
    };
    auto date = [](int index, const char* caption, int tabIndex) {
        CustomerBox b {index, caption, tabIndex, 10};
        b.date = true;
        return b;
    };
    CustomerBox code {0, "客户编码", 83, 20, 0, 1};
    CustomerBox name {1, "客户名称", 82, 100, 0, 1};
    CustomerBox days {24, "信用天数", 32, 5, 4};
    days.intLength = 5;
    customerBoxes(conn, "Gy_Customer",
                  {code,
                   name,
                   sort,
                   area,
                   trade,
                   text(5, "公司地址", 79, 200),
                   text(6, "邮政编码", 102, 20),
                   text(7, "上级单位", 101, 100),
                   text(8, "E-MAIL地址", 100, 100),
                   text(9, "客户网址", 99, 100),
                   text(10, "收货地址", 98, 200),
                   text(11, "企业性质", 105, 50),
                   text(12, "企业效益", 104, 50),
                   text(13, "员工人数", 106, 50),
                   text(14, "销售能力", 107, 50),
                   text(15, "销售旺季", 103, 50),
                   date(16, "发展日期", 109),
                   dept,
                   person,
                   text(19, "开户银行", 37, 100),
                   text(20, "银行帐号", 36, 50),
                   text(21, "信用等级", 35, 50),
                   amount(22, "信用额度", 34),
                   text(23, "税号", 33, 50),
                   days,
                   text(25, "现金情况", 31, 100),
                   text(26, "资金周转", 30, 100),
                   text(27, "承办银行", 18, 100),
                   text(28, "付款态度", 9, 100),
                   date(29, "最后交易日", 17),
                   amount(30, "最后交易额", 10),
                   date(31, "最后回款日", 16),
                   amount(32, "最后回款额", 11),
                   amount(33, "应收金额", 15),
                   text(34, "使用支票", 12, 50),
                   amount(35, "期初货款余额", 14),
                   amount(36, "货款余额", 13),
                   text(37, "品牌名称", 67, 50),
                   text(38, "所占百分比", 66, 20),
                   text(39, "品牌名称", 65, 50),
                   text(40, "所占百分比", 64, 20),
                   text(41, "其他所占百分比", 63, 20),
                   text(42, "门市(%)", 58, 20),
                   text(43, "批发(%)", 57, 20),
                   text(44, "其他(%)", 56, 20),
                   text(45, "本地(%)", 50, 20),
                   text(46, "出口(%)", 49, 20),
                   text(47, "其他(%)", 51, 20),
                   text(48, "联 系 人", 94, 50),
                   text(49, "联系方式", 93, 100)});

    // The query: box 0 takes a customer from the lookup (the typed text is
    // not judged, so that the business library's list can look for a part
    // of a name), boxes 1 to 5 a code by lookup or typed code or name.
    CustomerBox qName {0, "客户名称", 1, 100, 0, 0, "Xs_CZ_CustomerSCD"};
    CustomerBox qArea = area, qTrade = trade, qDept = dept, qPerson = person, qSort = sort;
    qArea.index = 1, qArea.tabIndex = 2;
    qTrade.index = 2, qTrade.tabIndex = 3;
    qDept.index = 3, qDept.tabIndex = 4;
    qPerson.index = 4, qPerson.tabIndex = 5;
    qSort.index = 5, qSort.tabIndex = 6;
    CustomerBox from = date(6, "发展日期", 7), to = date(7, "至", 8);
    customerBoxes(conn, "Gy_CustomerQuery", {qName, qArea, qTrade, qDept, qPerson, qSort, from, to});

    listGrid(conn, "Gy_Customer",
             {{"001", "客户编码", "CusCode", 1200},
              {"002", "客户名称", "CusName", 2400},
              {"003", "客户分类", "CusSortName", 1200},
              {"004", "所属地区", "Areaname", 1200},
              {"005", "所属行业", "Tradename", 1200},
              // Wide enough for an address of 16 characters (a street, a number and a building).
              {"006", "公司地址", "Address", 3600},
              {"007", "邮政编码", "postcode", kCodeWidth},
              {"008", "上级单位", "Cussuper", kNameWidth},
              {"009", "E-MAIL地址", "email", 1500},
              {"010", "客户网址", "worknet", 1500},
              {"011", "收货地址", "desaddress", 3600},
              {"012", "企业性质", "Property", kNameWidth},
              {"013", "企业效益", "Benefit", kNameWidth},
              {"014", "员工人数", "PersonCount", kNameWidth},
              {"015", "销售能力", "Faculty", kNameWidth},
              {"016", "分管部门", "DeptName", kNameWidth},
              {"017", "所属业务员", "PersonName", kNameWidth},
              {"018", "联系人", "ContactPerson", kNameWidth},
              {"019", "联系方式", "ContactType", kNameWidth}});
    // Contacts: a record grid like the follow-up windows', every column typed
    // in the cell's text editor, the birthday a date.
    recordGrid(conn, "Gy_Linkman", 2,
               {{"001", "职务", "Business", kNameWidth, 50},
                {"002", "姓名", "RName", kNameWidth, 50},
                {"003", "联系方式", "LinkmanFS", kNameWidth, 100},
                {"004", "性别", "Gender", kNameWidth, 10},
                {"005", "生日", "Birthday", kDateWidth, 10},
                {"006", "爱好", "Interest", kNameWidth, 100},
                {"007", "备注", "Remark", kNameWidth, 200}});

    comboItems(conn, "Gy_Operator", "经营方针",
               {QStringLiteral("稳健经营"), QStringLiteral("积极扩张"), QStringLiteral("保守经营")});
    comboItems(conn, "Gy_Status", "业务状况", {QStringLiteral("良好"), QStringLiteral("一般"), QStringLiteral("较差")});

    // The card's header print: code, name, category, area, trade, address,
    // contact person and contact, two columns of four lines. The left
    // column's captions stand on the page's left margin; the right column
    // ends within the margins of a portrait A4 sheet with margins of an inch.
    const struct
    {
        int index, top, left;
    } printed[] = {{0, 1200, 1300}, {1, 1200, 6100}, {2, 1600, 1300},  {3, 1600, 6100},
                   {4, 2000, 1300}, {5, 2000, 6100}, {48, 2400, 1300}, {49, 2400, 6100}};
    for (const auto& p : printed)
        printedBox(conn, QStringLiteral("Gy_Customer"), p.index, QStringLiteral("default"), p.top, p.left, 2900,
                   p.left - 1300);

    pageSetup(conn, "Gy_Customer", "客户档案");
    pageSetup(conn, "Gy_CustomerList", "客户档案列表");
    pageSetup(conn, "Gy_Linkman", "联系方式");
}

// A box of the material query that takes a coded thing by lookup or by its
// typed code or name; it shows the name and keeps the code. Checked when
// the query is confirmed.
void codedQueryBox(Connection& conn, int index, const char* caption, int top, int tabIndex, const char* helpCode,
                   const QString& check, const char* codeField, const char* nameField, const char* error)
{
    textBox(conn, QStringLiteral("Gy_MaterialQuery"),
            {.index = index,
             .caption = caption,
             .tabIndex = tabIndex,
             .left = 1320,
             .top = top,
             .width = 2700,
             .height = 300,
             .dataType = 0,
             .length = 50,
             .helpFlag = 1,
             .helpCode = helpCode,
             .helpManual = 1,
             .judgeType = 1,
             .judgeBase = check,
             .judgeTime = 2,
             .errorMessage = error,
             .codeField = codeField,
             .nameField = nameField,
             .showCodeName = 1});
}

// The material list: its grid and page setup, the boxes of its query dialog
// with their lookups, and the work-order lookup of the material card.
void seedMaterialList(Connection& conn)
{
    listGrid(conn, "Gy_material",
             {{"001", "物料编码", "MNumber", 1400},
              {"002", "物料名称", "MName", 2200},
              {"003", "规格型号", "model", 1600},
              {"004", "主计量单位", "primaryunitname", 1000},
              {"005", "采购单位", "purunitname", 1000},
              {"006", "销售单位", "saleunitname", 1000},
              {"007", "材质", "caizhi", 1000},
              {"008", "采购分类", "", 1000},
              {"009", "物料分类", "invsortname", 1400},
              {"010", "默认仓库", "whname", 1200},
              {"011", "计划价", "planprice", 1000},
              {"012", "参考成本", "consultcost", 1000},
              {"013", "参考售价", "consultprice", 1000},
              {"014", "最低售价", "lowprice", 1000},
              {"015", "ABC分类", "abcsort", 800},
              {"016", "停用", "stopflag", 600},
              {"017", "备注", "", 1000},
              {"018", "代储供应商", "DgtSupplierName", 1600}});
    conn.exec("UPDATE xt_grid SET ColAlignment = 7 WHERE Grid_Code = 'Gy_material' AND ColIndex IN "
              "('011', '012', '013', '014')");
    conn.exec("UPDATE xt_grid SET explorerbar = 7, SelectRow_Flag = 1 WHERE Grid_Code = 'Gy_material' "
              "AND ColIndex = '000'");
    pageSetup(conn, "Gy_material", "物料档案设置");

    cardBoxes(conn, "Gy_MaterialQuery",
              {{0, "物料编码", 1320, 240, 2700, 0, 30, 0, 0, 2},
               {1, "物料名称", 1320, 660, 2700, 1, 100, 0, 0, 2},
               {2, "规格型号", 1320, 1080, 2700, 2, 100, 0, 0, 2}});
    codedQueryBox(conn, 3, "客户名称", 2760, 3, "Xs_CZ_CustomerSCD",
                  QStringLiteral("SELECT CusCode, CusName FROM Gy_Customer WHERE CusCode = @ OR CusName = @"),
                  "CusCode", "CusName", "客户不存在,请重新输入!");
    codedQueryBox(conn, 4, "库存分类", 1500, 4, "Kf_InvSortHelp",
                  QStringLiteral("SELECT InvSortCode, InvSortName FROM Kf_InvSort WHERE InvSortCode = @ OR "
                                 "InvSortName = @"),
                  "InvSortCode", "InvSortName", "物料分类不存在,请重新输入!");
    codedQueryBox(conn, 5, "所属仓库", 3180, 5, "Gy_wh_help_nonehq",
                  QStringLiteral("SELECT WhCode, WhName FROM Gy_Warehouse WHERE WhCode = @ OR WhName = @"), "WhCode",
                  "WhName", "仓库不存在,请重新输入!");
    conn.exec("UPDATE Xt_text_input SET Visible = 0 WHERE Text_Group_Code = 'Gy_MaterialQuery' AND text_index = 5");

    lookupOnce(conn, "Xs_CZ_CustomerSCD", "客户参照",
               QStringLiteral("SELECT CusCode, CusName FROM Gy_Customer WHERE CusCode LIKE @ OR CusName LIKE @ "
                              "ORDER BY CusCode"),
               {{"001", "客户编码", "CusCode", 1500}, {"002", "客户名称", "CusName", 3000}});
    lookupOnce(conn, "Kf_InvSortHelp", "物料分类参照",
               QStringLiteral("SELECT InvSortCode, InvSortName FROM Kf_InvSort WHERE InvSortCode LIKE @ OR "
                              "InvSortName LIKE @ ORDER BY InvSortCode"),
               {{"001", "分类编码", "InvSortCode", 1500}, {"002", "分类名称", "InvSortName", 2500}});
    lookupOnce(conn, "Gy_wh_help_nonehq", "仓库参照",
               QStringLiteral("SELECT WhCode, WhName FROM Gy_Warehouse WHERE WhCode LIKE @ OR WhName LIKE @ "
                              "ORDER BY WhCode"),
               {{"001", "仓库编码", "WhCode", 1500}, {"002", "仓库名称", "WhName", 2500}});
    lookupOnce(conn, "gy_person", "职员参照",
               QStringLiteral("SELECT PersonCode, PersonName FROM Gy_Person WHERE PersonCode LIKE @ OR "
                              "PersonName LIKE @ ORDER BY PersonCode"),
               {{"001", "职员编号", "PersonCode", 1500}, {"002", "职员名称", "PersonName", 2500}});
    lookupOnce(conn, "kf_CzyHelp", "操作员参照",
               QStringLiteral("SELECT czybm, czymc FROM Gy_Czygl WHERE czybm LIKE @ OR czymc LIKE @ ORDER BY czybm"),
               {{"001", "操作员编码", "czybm", 1500}, {"002", "操作员名称", "czymc", 2500}});

    // The work-order list the material card's work-order lookup shows. The
    // lookup hides the grid places 7 to 12, 17 and 18, so the columns it
    // leaves empty stand there.
    if (hasGrid(conn, QStringLiteral("Gy_gdcxList")))
        return;
    listGrid(conn, "Gy_gdcxList",
             {{"001", "工单编号", "scdh", kDocumentNumberWidth},
              {"002", "开单日期", "kdrq", kDateTimeWidth},
              {"003", "客户名称", "khmc", kNameWidth},
              {"004", "印件种类", "yjzl", kNameWidth},
              {"005", "印件名称", "yjmc", kNameWidth},
              {"006", "数量", "yjsl", 900},
              {"008", "备用一", "", kFigureWidth},
              {"009", "备用二", "", kFigureWidth},
              {"010", "备用三", "", kFigureWidth},
              {"011", "备用四", "", 800},
              {"016", "备用五", "", 800},
              {"017", "备用六", "", 1000},
              {"007", "单位", "yjdw", kNameWidth},
              {"012", "业务员", "jbr", kNameWidth},
              {"013", "制单人", "zdr", kNameWidth},
              {"014", "审核人", "Checker", kNameWidth},
              {"018", "备用七", "", 800},
              {"019", "备用八", "", kNameWidth},
              {"015", "交货日期", "jhrq", kDateWidth},
              {"020", "备用九", "", kNameWidth},
              {"021", "备用十", "", kNameWidth},
              {"022", "备用十一", "", 800},
              {"023", "备用十二", "", kFigureWidth}});
    conn.exec("UPDATE xt_grid SET ColAlignment = 7 WHERE Grid_Code = 'Gy_gdcxList' AND ColIndex = '006'");
}

void seed(Connection& conn, const TemplateOptions&)
{
    seedCodeLists(conn);
    seedClassEditors(conn);
    seedInOutClasses(conn);
    seedCodeSchemeEditor(conn);
    seedStaff(conn);
    seedCodeSchemes(conn);
    seedDepartmentLookup(conn);
    seedDepartments(conn);
    seedWarehouses(conn);
    seedMaterialCard(conn);
    seedAreas(conn);
    seedCustomerFollowUps(conn);
    seedCustomerCategoryEditors(conn);
    seedCurrencyWindow(conn);
    seedNumberingRulesWindow(conn);
    seedCustomers(conn);
    seedMaterialList(conn);
    seedCarriers(conn);
    seedSuppliers(conn);
}

}   // namespace

TemplateModule baseDataModule() { return {QStringLiteral("base data"), tables, views, seed}; }

}   // namespace qorv::account
