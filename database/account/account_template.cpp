#include "database/account/account_template.h"

#include "database/account/template_modules.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/security/password_hash.h"

namespace qorv::account {

namespace {

// Where the template records its own version.
Table versionTable()
{
    // clang-format off
    return Table("qorv_template")
        .integer("TemplateVersion").notNull()
        .datetime("BuiltAt");
    // clang-format on
}

// A document prints a column right-aligned only when its grid column is aligned right at the top
// (6); the figures of the printed line grids, right in the middle (7) or at the bottom (8) on
// screen, are moved to the top, where the texts of those grids stand, so that they print right.
void alignPrintedFigures(Connection& conn)
{
    conn.exec("UPDATE xt_grid SET ColAlignment = 6 WHERE ColAlignment IN (7, 8) AND EXISTS (SELECT 1 FROM "
              "Xt_BillGridPrint p WHERE p.Grid_Code = xt_grid.Grid_Code AND p.ColIndex = xt_grid.ColIndex)");
}

// The first role and operator, with a right to every function key of the
// function tree as the modules left it.
void seedFirstOperator(Connection& conn, const TemplateOptions& o)
{
    conn.exec("INSERT INTO Sys_Role (RoleCode, RoleName, Remark, Sys) VALUES (?, ?, ?, ?)",
              {o.roleCode, o.roleName, QStringLiteral(""), QStringLiteral("")});
    // A role always counts among the roles below itself.
    conn.exec("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES (?, ?)", {o.roleCode, o.roleCode});

    const QString digest = o.operatorPassword.isEmpty() ? QStringLiteral("") : hashPassword(o.operatorPassword);
    conn.exec("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode, ManagerFlag, Remark) "
              "VALUES (?, ?, ?, ?, 1, ?)",
              {o.operatorCode, o.operatorName, digest, o.roleCode, QStringLiteral("")});

    const RecordSet keys = conn.query("SELECT DISTINCT TRIM(gnsy) AS gnsy FROM Xt_xtgnb "
                                      "WHERE TRIM(COALESCE(gnsy, '')) <> ''");
    for (const Row& k : keys)
        conn.exec("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) VALUES (?, ?)",
                  {o.roleCode, k.string("gnsy")});
}

}   // namespace

const QVector<TemplateModule>& templateModules()
{
    static const QVector<TemplateModule> modules = {
        systemModule(),
        layoutModule(),
        analysisModule(),
        columnSettingsModule(),
        baseDataModule(),
        parametersModule(),
        projectsModule(),
        printSpecModule(),
        businessModule(),
        workOrderModule(),
        purchasingModule(),
        productionModule(),
        warehouseModule(),
        stockReceiptModule(),
        financeModule(),
        workOrderGridsModule(),
        formulasModule(),
        stockCountModule(),
        workOrderProductsModule(),
        workOrderReportsModule(),
        workOrderListModule(),
        workOrderFormModule(),
        salesModule(),
        deliveryNoteModule(),
        stockDocumentsModule(),
        receivablesModule(),
        surveyModule(),
        dailyRecordsModule(),
        statementsModule(),
        outsourcingModule(),
        inspectionModule(),
        stockStoreModule(),
        stockTransferModule(),
        shippingModule(),
        sellOutModule(),
        materialReceiptModule(),
        receiptListsModule(),
        stockReportsModule(),
        stockPlanningModule(),
        inOutSummariesModule(),
        areaBatchSummariesModule(),
        stockLedgersModule(),
        stockReportLookupsModule(),
        openingModule(),
        openingEntryModule(),
        monthCloseModule(),
        stockAnalysisModule(),
        settlementModule(),
        settlementWindowsModule(),
        manualSettlementModule(),
        salesReturnModule(),
        productReceiptModule(),
        stockRatesModule(),
        sourceLookupsModule(),
    };
    return modules;
}

void buildAccountTemplate(Connection& conn, const TemplateOptions& options)
{
    Transaction tx(conn);
    // Every table first: a view may read the tables of a module that comes after its own.
    for (const TemplateModule& m : templateModules())
        if (m.tables)
            for (const Table& t : m.tables())
                createTable(conn, t);
    for (const TemplateModule& m : templateModules())
        if (m.views)
            for (const ViewDef& v : m.views())
                createView(conn, v.name, v.sql);
    createTable(conn, versionTable());

    for (const TemplateModule& m : templateModules())
        if (m.seed)
            m.seed(conn, options);
    alignPrintedFigures(conn);
    seedFirstOperator(conn, options);

    conn.exec("INSERT INTO qorv_template (TemplateVersion, BuiltAt) VALUES (?, ?)",
              {kTemplateVersion, conn.serverNow()});
    tx.commit();
}

int storedTemplateVersion(Connection& conn)
{
    if (!conn.tableExists("qorv_template"))
        return 0;
    return conn.scalar("SELECT MAX(TemplateVersion) FROM qorv_template").toInt();
}

QStringList templateTables()
{
    QStringList names;
    for (const TemplateModule& m : templateModules())
        if (m.tables)
            for (const Table& t : m.tables())
                names << t.name();
    names << versionTable().name();
    return names;
}

namespace {

// Every table of the template, made once.
const QVector<Table>& allTemplateTables()
{
    static const QVector<Table> tables = [] {
        QVector<Table> all;
        for (const TemplateModule& m : templateModules())
            if (m.tables)
                all += m.tables();
        return all;
    }();
    return tables;
}

}   // namespace

int templateColumnLength(const QString& table, const QString& column)
{
    return declaredTextLength(allTemplateTables(), table, column);
}

const ColumnDef* templateColumn(const QString& table, const QString& column)
{
    // Every write of a document asks for its columns: the tables' names and each table's
    // columns are indexed once (letter case aside, without a lower-case copy of any name), the
    // first table of a name and the first column of a name counting.
    struct Index
    {
        ColumnNames tables;
        QVector<ColumnNames> columns;
    };
    static const Index index = [] {
        Index i;
        QStringList names;
        for (const Table& t : allTemplateTables()) {
            names << t.name();
            QStringList columns;
            columns.reserve(t.columns().size());
            for (const ColumnDef& c : t.columns())
                columns << c.name;
            i.columns << ColumnNames(columns);
        }
        i.tables = ColumnNames(names);
        return i;
    }();
    const int t = index.tables.indexOfAsSpelt(table);
    if (t < 0)
        return nullptr;
    const int c = index.columns.at(t).indexOfAsSpelt(column);
    return c < 0 ? nullptr : &allTemplateTables().at(t).columns().at(c);
}

QStringList templateViews()
{
    QStringList names;
    for (const TemplateModule& m : templateModules())
        if (m.views)
            for (const ViewDef& v : m.views())
                names << v.name;
    return names;
}

}   // namespace qorv::account
