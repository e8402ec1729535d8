// Base data the libraries share: materials, warehouses, areas, departments, people,
// customers, suppliers, projects and units. One function per table, in the order of their names,
// so that each area adds its tables without touching another's.
#include "database/account/template_modules.h"

namespace qorv::account {

namespace {

// Materials: the material card's columns, its stock limits and the stock figures kept on it.
Table gyMaterial()
{
    return Table("Gy_Material")
        .varchar("MNumber", 30).notNull()
        .nvarchar("MName", 100)
        .nvarchar("model", 100)
        .varchar("primaryunit", 20)
        .nvarchar("primaryunitname", 20)
        .varchar("purunit", 20)
        .nvarchar("purunitname", 20)
        .floating("purinvcon1")
        .floating("purinvcon2")
        .varchar("saleunit", 20)
        .nvarchar("saleunitname", 20)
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
        .floating("highstorage").defaultValue(0)
        .floating("lowstorage").defaultValue(0)
        .floating("safequan").defaultValue(0)
        .floating("overpurstandard")
        .floating("planprice")
        .floating("avgpurprice")
        .floating("advcourse")
        .floating("batch")
        .smallint("checktype")
        .floating("unitweight")
        .floating("unitbulk")
        .nvarchar("barcode", 50)
        .varchar("lowlevel", 20)
        .nvarchar("partno", 50)
        .nvarchar("drawingno", 50)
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
        .floating("ExpireYear")
        .floating("ExpireMonth")
        .floating("ExpireDay")
        .varchar("gdh", 30)
        .binary("MPicture")
        .floating("StandardPGas")
        .varchar("QcItemCode", 20)
        .varchar("SellAccCode", 30)
        .varchar("SellTaxAccCode", 30)
        .varchar("PurAccCode", 30)
        .varchar("PurTaxAccCode", 30)
        .varchar("cpncdypd", 10)
        .floating("colligatestorage").defaultValue(0)
        .floating("nowstorage").defaultValue(0)
        .floating("allocatestorage").defaultValue(0)
        .floating("usestorage").defaultValue(0)
        .floating("speakquan").defaultValue(0)
        .floating("waitaccpetquan").defaultValue(0)
        .primaryKey({"MNumber"});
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
    t.append(gyMaterial());
    t.append(gyWarehouse());
    t.append(gyWhlimit());
    t.append(kfMArea());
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
