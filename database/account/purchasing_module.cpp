// The purchasing library's own tables, views, procedures' tables and seed rows.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Purchase invoices are written outside the suite; the suite reads them (the
// opening close, the material receipts and the settlements) and writes only
// the settlement marks of the header and the settlement columns of the lines.
Table cgInvoiceMain()
{
    return Table("Cg_InvoiceMain")
        .integer("InvoiceMainID").notNull()
        .varchar("InvoiceNum", 30)
        .date("InvoiceDate")
        .varchar("SupplierCode", 20)
        .varchar("DeptCode", 20)
        .varchar("PersonCode", 20)
        .varchar("ProjectCode", 20)
        .varchar("ForeignCurrCode", 10).references("Gy_ForeignCurrency", "ForeignCurrCode")
        .decimal("ExchangeRate", 18, 8).defaultValue(1)
        .integer("KjYear")
        .integer("Period")
        .nvarchar("Maker", 30)
        .nvarchar("Checker", 30)
        .smallint("PeriodStarFlag").notNull().defaultValue(0)   // 1: an opening invoice
        .smallint("apbookflag").notNull().defaultValue(0)       // 1: posted to payables
        .date("BanlanceDate")
        .integer("BanlanPeriod")
        .integer("BanlanKjYear")
        .nvarchar("Remark", 200)
        .primaryKey({"InvoiceMainID"})
        .index({"InvoiceNum"});
}

Table cgInvoiceSub()
{
    return Table("Cg_InvoiceSub")
        .integer("InvoiceMainID").notNull()
        .integer("InvoiceSubID").notNull()
        .varchar("MNumber", 30)
        .decimal("Quantity", 18, 6).defaultValue(0)
        .decimal("PlanPrice", 18, 6).defaultValue(0)
        .decimal("UnitPrice", 18, 6).defaultValue(0)
        .decimal("MoneyYb", 18, 2).defaultValue(0)
        .decimal("MoneyBb", 18, 2).defaultValue(0)
        .decimal("TaxMoneyBb", 18, 2).defaultValue(0)
        .decimal("TotalMoneyBb", 18, 2).defaultValue(0)
        .smallint("IsCharge").notNull().defaultValue(0)         // 1: a charge line (freight ...)
        .decimal("InreasonWasteQuan", 18, 6).defaultValue(0)
        .decimal("NotinreasonWasteQuan", 18, 6).defaultValue(0)
        .decimal("NotinreasonWasteMoney", 18, 2).defaultValue(0)
        .decimal("DistributeCharge", 18, 2).defaultValue(0)
        .primaryKey({"InvoiceMainID", "InvoiceSubID"});
}

QVector<Table> tables()
{
    QVector<Table> t;
    t.append(cgInvoiceMain());
    t.append(cgInvoiceSub());
    return t;
}

QVector<ViewDef> views()
{
    return {};
}

void seed(Connection &conn, const TemplateOptions &)
{
    // The buyer box of the buyer dialog: a staff member looked up or typed by
    // code or name (any text: names are Chinese); the box shows the name and
    // keeps the code in its tag.
    textBox(conn, QStringLiteral("Cg_PlanExecMan"),
            {.caption = "采购员", .dataType = 0, .length = 20, .helpFlag = 1, .helpCode = "Cg_PersonHelp",
             .helpManual = 1, .judgeType = 1,
             .judgeBase = "SELECT PersonCode, PersonName FROM Gy_Person WHERE PersonCode = @ OR PersonName = @",
             .errorMessage = "采购员不存在,请重新输入!", .codeField = "PersonCode", .nameField = "PersonName",
             .showCodeName = 1});

    // The staff lookup of the buyer box, with its list layout.
    const QString help = QStringLiteral("Cg_PersonHelp");
    lookupRow(conn, help, help,
              QStringLiteral("SELECT PersonCode, PersonName FROM Gy_Person WHERE PersonCode LIKE @ OR "
                             "PersonName LIKE @ ORDER BY PersonCode"),
              QStringLiteral("采购员参照"));
    // The list's settings row leaves the row heights unset.
    listGrid(conn, help, {{"001", "采购员编码", "PersonCode", 1800}, {"002", "采购员名称", "PersonName", 1800}},
             {.fixRowHeight = QVariant(), .dataRowHeight = QVariant()});
}

} // namespace

TemplateModule purchasingModule()
{
    return {QStringLiteral("purchasing"), tables, views, seed};
}

} // namespace qorv::account
