#pragma once

// The customer file's statements, shared by the customer card, its query dialog and the customer
// list of every library that carries them. Values reach the statements only as bound parameters;
// conditions on the view Gy_V_Customer use the alias "a".

#include "common/forms/frame/query_conditions.h"

#include <QDate>
#include <QPair>
#include <QVariant>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;
class DbError;
class RecordSet;

// What the query dialog's eight boxes hold: the trimmed text and tag of each.
struct CustomerQueryBoxes
{
    QString text[8];
    QString tag[8];
};

// The list's condition from the query boxes. A box takes part when its
// text is not empty: box 0 the customer (its code from the tag, or, with
// `byName`, a part of the name as typed), boxes 1, 2, 3 and 5 area, trade,
// department and category codes beginning with the tag, box 4 the salesman's
// code equal to the tag, boxes 6 and 7 the development date from and to.
QueryConditions customerListConditions(const CustomerQueryBoxes& boxes, bool byName);

// The codes of the customers under `condition`, in code order (the card's
// navigation).
QStringList customerCodes(Connection& conn, const QueryConditions& condition);

// True when Gy_V_Customer has the customer `code` (trimmed).
bool customerExists(Connection& conn, const QString& code);

// The name (trimmed) of the customer `code` (as given) in Gy_Customer; none when there is none.
std::optional<QString> customerName(Connection& conn, const QString& code);

// The unit (code, name; trimmed) whose code or name is `text`, the lowest code first; none when
// no unit has it. The product circumstances' unit cell takes either.
std::optional<QPair<QString, QString>> unitByCodeOrName(Connection& conn, const QString& text);

// The highest customer code, trimmed ("" without customers).
QString highestCustomerCode(Connection& conn);

// Deletes the customer `code` with its visits, product circumstances,
// changes and contacts in one transaction. Throws DbError (nothing deleted)
// when the database refuses, e.g. because documents refer to the customer.
void deleteCustomer(Connection& conn, const QString& code);

// The message of a refused customer delete: "此客户已被使用,不能删除!" when
// the database refused for a reference (or an error the customer file
// always counted as such), else "系统出现异常,此客户不能被删除!".
QString customerDeleteRefusal(const DbError& error);

// The date check of a date cell or box: the text as "yyyy-mm-dd" (a year
// before 1900 becomes 1900 with the same month and day), or nothing when the
// text is no date.
std::optional<QString> checkedDateText(const QString& text);
// "日期格式不正确!(格式:" + today as "yyyy-mm-dd" + ")".
QString dateFormatMessage();

// The customer's row of Gy_V_Customer (empty when there is none).
RecordSet customerRecord(Connection& conn, const QString& code);

// What a save of the customer card found.
enum class CustomerSaved { Ok, DuplicateCode, DuplicateName, DuplicateNameOfOther };
// Writes the customer card's columns (`values` in the order of `columns`):
// a new customer (`adding`, `columns` with its code) or a change of `code`.
// The duplicate tests and the write are one transaction under the customer
// file's lock, so two workstations never both pass the tests; a customer
// deleted meanwhile is not written. Throws DbError, nothing written.
CustomerSaved saveCustomerRow(Connection& conn, bool adding, const QString& code, const QString& name,
                              const QStringList& columns, const QVariantList& values);

// The records one customer keeps in a table of its own (visits, product
// circumstances, contacts …): `table` keyed by `keyColumn`, with the
// customer's code in cuscode.
struct CustomerRecordTable
{
    QString table;
    QString keyColumn;
    QString orderColumn;
};
// The statement of the customer's records in `orderColumn` order ("?" the customer's code).
QString customerRecordsStatement(const CustomerRecordTable& t);
// The customer's records read by `statement` (one like the above, "?" the customer's code).
RecordSet customerRecords(Connection& conn, const QString& statement, const QString& customer);
// Writes one record in one transaction: `key` 0 inserts one for the customer
// and returns its key; otherwise the record `key` takes the values (one
// deleted meanwhile by someone else is not brought back) and 0 comes back.
qint64 saveCustomerRecord(Connection& conn, const CustomerRecordTable& t, const QString& customer, qint64 key,
                          const QVector<QPair<QString, QVariant>>& values);
// Deletes the record `key` (0: nothing) in one transaction.
void deleteCustomerRecord(Connection& conn, const CustomerRecordTable& t, qint64 key);

}   // namespace qorv
