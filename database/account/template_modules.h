#pragma once

// The modules the account-set template is made of. A module is one area of
// the suite: the tables and views it owns and the seed rows it writes. An
// area built later adds its tables to its module, or a new module file and
// one line in templateModules().
#include "database/account/template_options.h"
#include "platform/db/table_def.h"

#include <QString>
#include <QVector>

namespace qorv::account {

struct ViewDef
{
    QString name;
    QString sql;   // portable SELECT
};

struct TemplateModule
{
    QString name;
    QVector<Table> (*tables)() = nullptr;
    QVector<ViewDef> (*views)() = nullptr;
    // Writes the module's seed rows; runs after every module's tables exist.
    void (*seed)(Connection& conn, const TemplateOptions& options) = nullptr;
};

// In creation order: a module may refer only to tables of earlier modules.
const QVector<TemplateModule>& templateModules();

// Shell, system management, permissions, operators and rights.
TemplateModule systemModule();
// Document layouts, lookups, combo lists, print layouts and page setups.
TemplateModule layoutModule();
// Layout rows of the column settings window.
TemplateModule columnSettingsModule();
// User functions of the formula check and grid chart definitions.
TemplateModule analysisModule();
// Base data the libraries share (materials, warehouses, customers, suppliers ...).
TemplateModule baseDataModule();
// Print production parameters (machine types, packing, product kinds, processes, contract clauses).
TemplateModule parametersModule();
// Project classes and projects with their finance items.
TemplateModule projectsModule();
// Paper sizes, cut ways, print formats and their diagram pictures.
TemplateModule printSpecModule();
// The areas of the section libraries.
TemplateModule businessModule();
// The work order: header, components, lines, numbering, product link.
TemplateModule workOrderModule();
TemplateModule purchasingModule();
TemplateModule productionModule();
TemplateModule warehouseModule();
// Receipt and return notices, the settlement relation and the purchase receipt's views.
TemplateModule stockReceiptModule();
TemplateModule financeModule();
// The layouts of the work order's step and material grids.
TemplateModule workOrderGridsModule();
// The header columns of a work order (YW_printGD), which the sales order table keeps too.
Table& workOrderHeaderColumns(Table& t);
// The columns a work order and a sales order end with: the extra quantities, the row version and
// the key.
Table& orderClosingColumns(Table& t);
// Material fetch formulas and the formula builder's item tables.
TemplateModule formulasModule();
// Stock counts, the direct-purchase links and the views of issue and count.
TemplateModule stockCountModule();
// Money received against work orders, commission bands, sales orders, work orders with their
// products, and the product name lookup's and sales order picker's layouts.
TemplateModule workOrderProductsModule();
// The stored report layouts of the work order prints and the work order's print views.
TemplateModule workOrderReportsModule();
// What the work order list's delete, audit and unaudit check: the documents made from a work
// order and the sales order it came from.
TemplateModule workOrderListModule();
// The lookups of the work order window.
TemplateModule workOrderFormModule();
// Sales orders (the work order's tables for sales orders), delivery notes and the contract print.
TemplateModule salesModule();
// The delivery note window's layout and its standing remark text.
TemplateModule deliveryNoteModule();
// The layouts of the stock document windows and the quality grades of their lines.
TemplateModule stockDocumentsModule();
// Supplier payments, the settlement list's and the payments' views, and the layouts of the
// receivables and the supplier settlement.
TemplateModule receivablesModule();
// Survey items, customer satisfaction surveys and customer feedback with their windows' layouts.
TemplateModule surveyModule();
// The daily production records with their pay, the layouts of their entry, list and summaries.
TemplateModule dailyRecordsModule();
// The finance statements', commission list's and profit analysis's views, layouts and dialogs.
TemplateModule statementsModule();
// Outsourcing orders, their lines and the views of their follow-up and payments.
TemplateModule outsourcingModule();
// Product inspection requests with the layouts of their entry form, list and conditions.
TemplateModule inspectionModule();
// The other receipt and the other issue: operation kinds and the views of their lines.
TemplateModule stockStoreModule();
// "FROM" the stock document lines s with their header h and the tables that name their codes:
// m material, w warehouse, d department, c receipt/issue class, p person, pr project, a goods
// area, u auxiliary unit, q grade. The stock documents' line views share it.
QString stockLinesFrom();
// Transfers, issue requests with their purposes, and the views of both.
TemplateModule stockTransferModule();
// The finished-goods issue's views and the stored layouts of the delivery papers.
TemplateModule shippingModule();
// The finished-goods issue window's layout, its list grid and its conditions.
TemplateModule sellOutModule();
// Material receipts against purchase invoices: their views, the invoice lines' view and layouts.
TemplateModule materialReceiptModule();
// The lists of the finished-product, consignment and other receipts and their conditions.
TemplateModule receiptListsModule();
// The daily and monthly stock reports over the balance engine: their grid, boxes, page setups.
TemplateModule stockReportsModule();
TemplateModule stockPlanningModule();
// The receipt and issue summaries: the receipt and issue lines' view, grids, boxes, page setups.
TemplateModule inOutSummariesModule();
TemplateModule areaBatchSummariesModule();   // the area and batch summaries: grids, boxes, page setups
TemplateModule stockLedgersModule();
TemplateModule stockReportLookupsModule();   // the stock reports' material and grade lookups
// The opening stock and opening purchase receipt views, the layouts of the opening purchase and
// consignment receipt windows; the carry's mark.
TemplateModule openingModule();
// The opening stock entry window and the opening lists' layouts.
TemplateModule openingEntryModule();

// The month-end close's material ledger, the costing's quantities, the trail of current-stock
// corrections and the stock journal's view.
TemplateModule monthCloseModule();
// The shelf-life and stock age views, the analyses' and the reconciliation's layouts.
TemplateModule stockAnalysisModule();
// Settlement bills, their invoice lines' guard, the red back-flush entries and their price layers.
TemplateModule settlementModule();
// The settlement bill windows' layouts: the bill, its list and its query dialog.
TemplateModule settlementWindowsModule();
// The manual settlement window's views, settlement types, layouts and condition boxes.
TemplateModule manualSettlementModule();
// Sales returns: the sales order lines they post to, write-offs and the views of their lines.
TemplateModule salesReturnModule();
// The finished-product receipt's source lines from inspection requests and its window's layouts.
TemplateModule productReceiptModule();
// The rate bands by which stock rates and supply/consumption rates are appraised, with their grids.
TemplateModule stockRatesModule();
// The lookups of the warehouse windows' source boxes (notices, inspection requests, delivery notes).
TemplateModule sourceLookupsModule();

}   // namespace qorv::account
