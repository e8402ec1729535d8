#pragma once
// Small lookups of the order forms (work orders, sales orders) of the business and production
// libraries: the work order's price and warehouse, the codes of names typed on a work order, the
// pick lists of its packing and delivery ways, a customer's contact and the product classes.
// Each runs one query on the library's connection with every value bound; a database error
// reaches the caller as DbError. The open batches of a material are PickBatches
// (common/documents/stock/batch_sources.h).
//
//   const double price = qorv::GetOrderUnitPrice(conn, scdh);
//   const QString unit = qorv::FindUnitCode(conn, typedUnitName);      // "" when none

#include "common/forms/frame/query_conditions.h"
#include "platform/db/record_set.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;

// The unit price (ysdj) of the work order `scdh` (trimmed); 0 when there is none or it is empty.
double GetOrderUnitPrice(Connection& conn, const QString& scdh);
// The warehouse code (whcode, trimmed) of the work order `scdh` (trimmed); "" when there is none.
QString GetOrderWarehouse(Connection& conn, const QString& scdh);
// The code of the product class (a material class under "02") named `name` as typed; "" when none.
QString FindMaterialSortCode(Connection& conn, const QString& name);
// The code of the customer named `name` (trimmed); "" when none.
QString FindCustomerCode(Connection& conn, const QString& name);
// The code of the unit named `name` (trimmed); "" when none.
QString FindUnitCode(Connection& conn, const QString& name);

// The names (trimmed) of the packing ways in code order, and of the delivery ways.
QStringList PackingWayNames(Connection& conn);
QStringList DeliveryWayNames(Connection& conn);

// What a work order takes over from its customer (trimmed texts).
struct OrderCustomerContact
{
    QString salesman;    // the customer's person's name
    QString contact;     // ContactPerson
    QString telephone;   // ContactType
    QString address;     // desaddress
};
// The contact of the customer `code` (as given); none when the customer is not stored.
std::optional<OrderCustomerContact> FindOrderCustomerContact(Connection& conn, const QString& code);

// The product classes (material classes under "02") in code order: the code trimmed, the name
// as stored.
QVector<QPair<QString, QString>> ProductClasses(Connection& conn);

// The orders of `table` (the picker's own view, never a typed name) that the picker's conditions
// select, every column, by number; at most `rowLimit` rows (0 or less: all).
RecordSet PickableOrders(Connection& conn, const QString& table, const QueryConditions& c, int rowLimit);

// What the product name lookup of a work order lists: the products sold or made, one row per
// product in code order (MNumber, MName, model, PrimaryUnitName, yjzl).
struct ProductNameFilter
{
    // The products of the customer `customer` (as given) in use whose name begins with
    // `namePrefix`; else those whose customer holds `customer` and whose name or code holds
    // `material` (each trimmed; empty: any).
    bool ofCustomer = true;
    QString customer;
    QString namePrefix;
    QString material;
};
// At most `maxRows` of them.
RecordSet ProductNameRows(Connection& conn, const ProductNameFilter& filter, int maxRows);
// The grid code, code field and name field (grid_code, code_field, name_field) of the lookup
// definition `helpCode`; no row when there is none.
RecordSet LookupGridDefinition(Connection& conn, const QString& helpCode);

// A process a work order's step names (trimmed texts).
struct StepProcess
{
    QString number;        // ProcessNo
    QString name;          // ProcessName
    QString stepClass;     // ProcessClass
    QString department;    // ProcessSsbm
    QString machineType;   // ProcessJgjx
};
// The process whose number or name is `text` (as given); none when no process has it.
std::optional<StepProcess> FindStepProcess(Connection& conn, const QString& text);
// A department, a machine type, a unit whose code or name is `text` (as given) is stored.
bool DepartmentKnown(Connection& conn, const QString& text);
bool MachineTypeKnown(Connection& conn, const QString& text);
bool UnitKnown(Connection& conn, const QString& text);
// The purchase price (inprice) of the batch `batch` of the material `code` (both trimmed) as the
// number its text begins with; 0 when the batch is not stored.
double BatchInPrice(Connection& conn, const QString& code, const QString& batch);

}   // namespace qorv
