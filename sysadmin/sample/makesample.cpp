// makesample: writes the sample account set (sampleData.bak) from the account-set template.
//
//   makesample [--start-month yyyy-MM] <template file> <output file>
//
// The sample is the template with a works' base data in it, written through the same stores
// the base-data windows save through: units, material classes (with the product classes 02…),
// a customer, a supplier, materials with paper, a finished-goods warehouse that every operator
// may use, departments, staff, process steps with their class, price, unit and department, and the company
// with a calendar that starts in the month the file is made (or --start-month). Restored with Keepdesk it is an
// account set in which a first work order, its product receipt and its delivery note are the
// next things to type.
//
// Like the template, it is written into a fresh SQLite file beside the output and renamed over
// the output only when it is complete.
#include "common/documents/customer/customer_card_row.h"
#include "common/documents/customer/customer_file.h"
#include "common/documents/lookup/combo_items.h"
#include "common/documents/masterdata/class_tree_statements.h"
#include "common/documents/masterdata/master_data_store.h"
#include "common/documents/material/material_card_row.h"
#include "common/documents/material/material_store.h"
#include "common/documents/basedata/base_card_columns.h"
#include "common/documents/basedata/person_store.h"
#include "common/documents/basedata/process_classes.h"
#include "common/documents/basedata/supplier_card_row.h"
#include "common/documents/basedata/warehouse_card_row.h"
#include "common/documents/basedata/warehouse_power_store.h"
#include "database/system/system_database.h"
#include "database/tool/tool_output.h"
#include "platform/db/connection.h"
#include "sysadmin/console/console_data.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>

#include <optional>

namespace {

using qorv::tool::fail;

using namespace qorv;

QString u(const char* text) { return QString::fromUtf8(text); }

// A code list's rows (units): what the code-list window saves, code and name.
void addCodeRows(Connection& conn, const MasterDataTable& t,
                 std::initializer_list<std::pair<const char*, const char*>> rows)
{
    for (const auto& [code, name] : rows)
        writeRecord(conn, t, true, u(code), u(name), {}, {});
}

// A class of a class tree as the class window adds it: its parent, its level, a last-level
// class; the parent then has a child.
void addClass(Connection& conn, const MasterDataTable& t, const QString& code, const QString& name,
              const QString& parent)
{
    writeRecord(conn, t, true, code, name, newClassColumns(parent, parent.isEmpty() ? 1 : 2), [&] {
        if (!parent.isEmpty())
            markClassBranch(conn, t.table, t.codeColumn, parent);
    });
}

struct SampleMaterial
{
    const char* number;
    const char* name;
    const char* model;   // the paper's size and grammage
    const char* material;
    const char* sort;
    const char* unit;
    const char* unitName;
};

// A material as the material card saves a new one with these boxes typed: number, name, model
// (box 2), material (box 14), class (box 11) and the unit of stock, purchase and sale (boxes 3, 4
// and 7) at the rates 1 to 1; bought and used.
void addMaterial(Connection& conn, const SampleMaterial& m)
{
    material::MaterialCard c;
    c.texts[0] = u(m.number);
    c.texts[1] = u(m.name);
    c.texts[2] = u(m.model);
    c.texts[14] = u(m.material);
    c.tags[11] = u(m.sort);
    for (int box : {3, 4, 7}) {
        c.tags[box] = u(m.unit);
        c.texts[box] = u(m.unitName);
    }
    for (int box : {5, 6, 8, 9})
        c.texts[box] = QStringLiteral("1");
    c.checks[1] = true;   // ispurchase
    c.checks[3] = true;   // isuse
    material::MaterialWrite w;
    w.number = c.texts[0];
    w.columns = material::materialColumns(c, true);
    material::insertMaterial(conn, w);
}

// The works' base data and the company, written into the open template copy `conn`.
void writeSample(Connection& conn, const QDate& start)
{
    addCodeRows(conn, {QStringLiteral("Gy_UnitSet"), QStringLiteral("UnitCode"), QStringLiteral("UnitName")},
                {{"01", "本"}, {"02", "张"}, {"03", "令"}, {"04", "吨"}});

    const MasterDataTable sorts {QStringLiteral("Kf_InvSort"), QStringLiteral("InvSortCode"),
                                 QStringLiteral("InvSortName")};
    addClass(conn, sorts, QStringLiteral("01"), u("原材料"), {});
    addClass(conn, sorts, QStringLiteral("0101"), u("纸张"), QStringLiteral("01"));
    addClass(conn, sorts, QStringLiteral("02"), u("产品"), {});
    addClass(conn, sorts, QStringLiteral("0201"), u("画册"), QStringLiteral("02"));

    // The customer as the customer card writes a new one with its code and name typed.
    CustomerCard customer;
    customer.texts[0] = QStringLiteral("K001");
    customer.texts[1] = u("东方出版社");
    customer.operatorName = u("管理员");
    const CustomerCardRow customerRow = customerCardRow(customer, true);
    saveCustomerRow(conn, true, customer.texts[0], customer.texts[1], customerRow.columns, customerRow.values);

    // The supplier as the supplier card adds one with its code and name typed.
    writeRecord(conn, {QStringLiteral("Gy_Supplier"), QStringLiteral("suppliercode"), QStringLiteral("suppliername")},
                true, QStringLiteral("G001"), u("华南纸业"), basedata::supplierCardColumns({}, true), {});

    // Paper in its size and grammage, in reams.
    addMaterial(conn, {"0101001", "双铜纸", "787×1092 128g", "铜版纸", "0101", "03", "令"});
    addMaterial(conn, {"0101002", "胶版纸", "787×1092 80g", "胶版纸", "0101", "03", "令"});

    // The finished-goods and the raw-material warehouse as the warehouse window adds them with
    // code and name typed, the card's first attribute, every operator's.
    basedata::WarehouseCard warehouse;
    warehouse.attribute = readComboItems(conn, QStringLiteral("Gy_WhAttribute"), false).value(0);
    for (const auto& [code, name] : {std::pair {"01", "成品仓"}, std::pair {"02", "原料仓"}})
        writeRecord(conn, {QStringLiteral("Gy_Warehouse"), QStringLiteral("WhCode"), QStringLiteral("WhName")}, true,
                    QString::fromLatin1(code), u(name), basedata::warehouseCardColumns(warehouse, true), {});
    QStringList operators;
    for (const basedata::CodeName& o : basedata::allOperators(conn))
        operators << o.first.trimmed();
    for (const QString& warehouse : {QStringLiteral("01"), QStringLiteral("02")})
        basedata::grantWarehouse(conn, warehouse, operators);

    // Departments with a property of the window's list ("DeptProp"); the section flags stay 0
    // until the department allotment sets them.
    const MasterDataTable departments {QStringLiteral("Gy_Department"), QStringLiteral("DeptCode"),
                                       QStringLiteral("DeptName")};
    const QStringList properties = readComboItems(conn, QStringLiteral("DeptProp"), false);
    auto property = [&](const char* wanted) {
        return properties.contains(u(wanted)) ? u(wanted) : properties.value(0);
    };
    for (const auto& [code, name, prop] :
         {std::tuple {"01", "印刷车间", "生产部门"}, std::tuple {"02", "业务部", "销售部门"}})
        writeRecord(conn, departments, true, u(code), u(name),
                    basedata::departmentCardColumns(property(prop), true, QString(), 1), {});

    const MasterDataTable staff {QStringLiteral("Gy_Person"), QStringLiteral("PersonCode"),
                                 QStringLiteral("PersonName")};
    for (const auto& [code, name, dept] : {std::tuple {"0001", "张三", "01"}, std::tuple {"0002", "李四", "02"}}) {
        // The lambda takes copies: clang before version 16 refuses structured bindings in captures.
        const QString person = u(code), personName = u(name), department = u(dept);
        writeRecord(conn, staff, true, person, personName, {{QStringLiteral("DeptCode"), department}},
                    [&] { basedata::writePersonnelRecord(conn, true, person, personName, department); });
    }

    // Process steps: their class (of the process window's list: 印前工序, 印刷工序, 印后工序),
    // unit wage, unit and department, the works' one workshop (01 印刷车间): a work order's
    // step takes its department from the process, and a step without one is not released.
    const MasterDataTable processes {QStringLiteral("GY_printProcess"), QStringLiteral("ProcessNo"),
                                     QStringLiteral("ProcessName")};
    const QStringList& classes = basedata::processClasses();
    for (const auto& [code, name, kind, wage, unit] :
         {std::tuple {"S01", "开料", 0, "0.5", "令"}, std::tuple {"S02", "印刷", 1, "0.02", "张"},
          std::tuple {"S03", "装订", 2, "0.3", "本"}}) {
        auto values = basedata::processCardColumns(classes.at(kind), QString::fromLatin1(wage));
        values.append({QStringLiteral("ProcessMetering"), u(unit)});            // the unit's box
        values.append({QStringLiteral("ProcessSsbm"), QStringLiteral("01")});   // the department's box
        writeRecord(conn, processes, true, u(code), u(name), values, {});
    }

    // The company and a calendar of the start year from the start month, as Keepdesk's
    // parameters dialog saves them. The system database's row is written when the sample is
    // restored; here a scratch one takes it.
    Connection scratch = Connection::openSqliteFile(QStringLiteral(":memory:"), true);
    createSystemDatabaseSchema(scratch);
    // The decimals stay those the template holds, as the dialog shows and stores them.
    const keepdesk::AccountSetParameters held = keepdesk::loadParameters(scratch, conn, QStringLiteral("sample"));
    keepdesk::ParametersToSave p;
    p.priceDecimals = held.priceDecimals;
    p.amountDecimals = held.amountDecimals;
    p.quantityDecimals = held.quantityDecimals;
    p.company[0] = u("示例印刷有限公司");
    p.startYear = start.year();
    p.startMonth = start.month();
    p.starts = keepdesk::naturalYearStarts(start.year());
    keepdesk::saveParameters(scratch, conn, QStringLiteral("sample"), p);
}

}   // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("makesample"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the sample account set from the template."));
    QCommandLineOption startMonth(QStringLiteral("start-month"),
                                  QStringLiteral("The month the calendar starts in (yyyy-MM); the current one."),
                                  QStringLiteral("yyyy-MM"), QDate::currentDate().toString(QStringLiteral("yyyy-MM")));
    parser.addOption(startMonth);
    const std::optional<QStringList> files =
        qorv::tool::toolFiles(parser, app,
                              {{QStringLiteral("template"), QStringLiteral("The account-set template file.")},
                               {QStringLiteral("output"), QStringLiteral("The sample file to write.")}});
    if (!files)
        return 1;
    const QDate start =
        QDate::fromString(parser.value(startMonth) + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!start.isValid())
        return fail(QStringLiteral("no month %1 (yyyy-MM)").arg(parser.value(startMonth)));
    const QString source = files->first();
    if (!QFileInfo::exists(source))
        return fail(QStringLiteral("no template %1").arg(source));
    return qorv::tool::writeDatabaseFile(
        files->last(), false, [&](const QString& temporary) { qorv::copyBackupInto(source, temporary); },
        [&](Connection& conn) { writeSample(conn, start); });
}
