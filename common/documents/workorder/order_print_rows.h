#pragma once
// The rows the work order's and the sales order's papers print: the work order reports (the work
// order's print view, its steps, papers and components), the component work order, and the sales
// contract (the sales order's papers and steps, the works' bank details, the customer's address,
// the contract clause). Each reads on the library's connection with every value bound; the
// windows fill their layouts from what these answer. A database error reaches the caller as
// DbError.
//
//   const RecordSet wo = qorv::WorkOrderPrintRow(conn, scdh);          // no row: not saved
//   for (const Row& s : qorv::WorkOrderPrintSteps(conn, scdh, "印刷工序", 4)) ...

#include "platform/db/record_set.h"

#include <QString>
#include <QStringList>

namespace qorv {

class Connection;

// The work order reports. `maxRows` below 0: every row.
// The work order `number` as its reports print it (YW_printGD, every column).
RecordSet WorkOrderPrintRow(Connection& conn, const QString& number);
// Its steps of the class `stepClass` in their order (yw_gongdanGX, every column).
RecordSet WorkOrderPrintSteps(Connection& conn, const QString& number, const QString& stepClass, int maxRows = -1);
// Its paper rows in their order (yw_gongdanWL, every column), at most `maxRows`.
RecordSet WorkOrderPrintPapers(Connection& conn, const QString& number, int maxRows);
// Its components that have pages (bjmc, ps), in the work order's order of components, then by
// name: the same on every engine and every time.
RecordSet WorkOrderPrintedComponents(Connection& conn, const QString& number);
// The component names of a work order in their order, each trimmed; equal names are all listed.
QStringList WorkOrderComponentNames(Connection& conn, const QString& number);

// The component work order: the component `component` (as given) of the work order `number`.
// Its print record with the cutting and imposition diagrams; no row when there is none.
RecordSet ComponentPrintRecord(Connection& conn, const QString& number, const QString& component);
// Its first three paper rows in their order.
RecordSet ComponentPrintPapers(Connection& conn, const QString& number, const QString& component);
// Its steps of the class `stepClass` in their order.
RecordSet ComponentPrintSteps(Connection& conn, const QString& number, const QString& component,
                              const QString& stepClass, int maxRows);

// The sales contract of the sales order `number` (trimmed by the caller).
// Its first three paper rows in their order (yw_v_xsddWL, every column).
RecordSet SalesContractPapers(Connection& conn, const QString& number);
// Its steps of the class `stepClass` in their order (yw_v_xsddGX, every column).
RecordSet SalesContractSteps(Connection& conn, const QString& number, const QString& stepClass, int maxRows = -1);
// The works' row (GY_CompanyInfo, every column); no row when there is none.
RecordSet CompanyInfoRow(Connection& conn);
// The first customer by code named `name` (CusName, Address, ContactType).
RecordSet ContractCustomer(Connection& conn, const QString& name);
// The contract clause (tknr) of GY_httk; no row when there is none.
RecordSet ContractClause(Connection& conn);

}   // namespace qorv
