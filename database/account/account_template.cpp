#include "database/account/account_template.h"

#include "database/account/template_modules.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/schema.h"
#include "platform/security/password_hash.h"

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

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

}   // namespace

void sizeEmptyPrintSurfaces(Connection& conn)
{
    conn.exec(
        "UPDATE xt_BillDesign SET PrintFormHeight = FormHeight - 375, PrintFormWidth = FormWidth "
        "WHERE (PrintFormHeight IS NULL OR PrintFormHeight <= 0 OR PrintFormWidth IS NULL OR PrintFormWidth <= 0) "
        "AND FormHeight > 375 AND FormWidth > 0");
}

void placeUnplacedDocumentGrids(Connection& conn)
{
    // A settings row without a place, its columns named after `table.`.
    const auto unplaced = [](const QString& table) {
        return QStringLiteral("(%1GridHeight IS NULL OR %1GridHeight <= 0 OR %1GridWidth IS NULL OR %1GridWidth <= 0 "
                              "OR %1GridTop IS NULL OR %1GridLeft IS NULL)")
            .arg(table);
    };
    const RecordSet docs = conn.query(
        QStringLiteral("SELECT d.Grid_Code, d.FormHeight, d.FormWidth, (SELECT MAX(t.TextTop + t.TextHeight) FROM "
                       "Xt_text_input t WHERE t.Text_Group_Code = d.Text_Group_Code) AS BoxesBottom FROM xt_BillDesign "
                       "d WHERE EXISTS (SELECT 1 FROM xt_grid g WHERE g.Grid_Code = d.Grid_Code AND g.ColIndex = '000' "
                       "AND %1)")
            .arg(unplaced(QStringLiteral("g."))));
    for (const Row& d : docs) {
        // The entry surface is the form less the entry designer's caption of 375 twips.
        const double top = d.toDouble("BoxesBottom") + kGridBelowBoxes;
        const double height = d.toDouble("FormHeight") - 375 - kGridMargin - top;
        const double width = d.toDouble("FormWidth") - 2 * kGridMargin;
        if (d.value("BoxesBottom").isNull() || height <= 0 || width <= 0) {
            // No place to give: the grid is left to the form, never claimed placed without one
            // (a layout of GridType 1 without its place is refused).
            conn.exec(QStringLiteral("UPDATE xt_grid SET GridType = 0 WHERE Grid_Code = ? AND ColIndex = '000' "
                                     "AND GridType = 1 AND %1")
                          .arg(unplaced(QString())),
                      {d.value("Grid_Code")});
            continue;
        }
        // Unplaced still: a second document of the same grid finds it placed by the first.
        conn.exec(QStringLiteral("UPDATE xt_grid SET GridType = 1, GridLeft = ?, GridTop = ?, GridWidth = ?, "
                                 "GridHeight = ? WHERE Grid_Code = ? AND ColIndex = '000' AND %1")
                      .arg(unplaced(QString())),
                  {kGridMargin, top, width, height, d.value("Grid_Code")});
    }
}

namespace {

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
    sizeEmptyPrintSurfaces(conn);
    placeUnplacedDocumentGrids(conn);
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

namespace {

// The template's tables as far as templateColumn has needed them: made module by module in
// creation order, until the table asked for is among them (a table the template lacks makes
// them all, once), so a document's columns are found without making the tables of the modules
// after its own. The tables made so far are indexed by name (letter case aside, without a
// lower-case copy of any name; the first table of a name counts), the index made again once a
// look-up has made what it needed; a table's columns are indexed the first time they are asked
// for. (A clerk's first document of a kind looks up a few tables: indexing every column of the
// modules before them, and the names again after each module, cost more than making them.)
class TemplateColumns
{
public:
    const ColumnDef* find(const QString& table, const QString& column)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        int t = m_names.indexOfAsSpelt(table);
        if (t < 0) {
            const qsizetype before = m_tables.size();
            while (t < 0 && makeNextModule())
                t = madeSince(m_tables.size() - m_lastMade, table);
            if (m_tables.size() != before) {
                QStringList names = m_names.names();
                for (qsizetype i = before; i < m_tables.size(); ++i)
                    names << m_tables.at(i)->name();
                m_names = ColumnNames(names);
            }
        }
        if (t < 0)
            return nullptr;
        std::optional<ColumnNames>& columns = m_columns[t];
        if (!columns) {
            const QVector<ColumnDef>& defs = m_tables.at(t)->columns();
            QStringList names;
            names.reserve(defs.size());
            for (const ColumnDef& c : defs)
                names << c.name;
            columns.emplace(names);
        }
        const int c = columns->indexOfAsSpelt(column);
        return c < 0 ? nullptr : &m_tables.at(t)->columns().at(c);
    }

private:
    // The first of the tables made from `from` on named `table` (as indexOfAsSpelt matches a
    // name), -1 when none is.
    int madeSince(qsizetype from, const QString& table) const
    {
        for (qsizetype i = from; i < m_tables.size(); ++i)
            if (m_tables.at(i)->name().compare(table, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    // Makes the next module's tables and adds them after those made before (m_lastMade: how
    // many); false when every module's are made.
    bool makeNextModule()
    {
        const QVector<TemplateModule>& modules = templateModules();
        while (m_next < modules.size()) {
            const TemplateModule& m = modules.at(m_next++);
            if (!m.tables)
                continue;
            const QVector<Table>& made = m_made.emplace_back(m.tables());
            for (const Table& t : made)
                m_tables << &t;
            m_columns.resize(m_tables.size());
            m_lastMade = made.size();
            return true;
        }
        return false;
    }

    std::mutex m_mutex;
    qsizetype m_next = 0;                                // the next module of templateModules() to make
    qsizetype m_lastMade = 0;                            // the tables of the module made last
    std::deque<QVector<Table>> m_made;                   // each module's tables made so far; they never move
    QVector<const Table*> m_tables;                      // all of them, in creation order
    ColumnNames m_names;                                 // the names of the tables made up to the last look-up
    std::vector<std::optional<ColumnNames>> m_columns;   // each one's columns, once asked for
};

}   // namespace

const ColumnDef* templateColumn(const QString& table, const QString& column)
{
    static TemplateColumns columns;
    return columns.find(table, column);
}

}   // namespace qorv::account
