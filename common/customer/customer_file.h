#pragma once

// The customer file's statements, shared by the customer card, its query
// dialog, the customer list and the contacts window of every library that
// carries them. Values reach the statements only as bound parameters;
// conditions on the view Gy_V_Customer use the alias "a".

#include "common/frame/queryable_list.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;
class DbError;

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
QueryConditions customerListConditions(const CustomerQueryBoxes &boxes, bool byName);

// The codes of the customers under `condition`, in code order (the card's
// navigation).
QStringList customerCodes(Connection &conn, const QueryConditions &condition);

// True when Gy_V_Customer has the customer `code` (trimmed).
bool customerExists(Connection &conn, const QString &code);

// The highest customer code, trimmed ("" without customers).
QString highestCustomerCode(Connection &conn);

// Deletes the customer `code` with its visits, product circumstances,
// changes and contacts in one transaction. Throws DbError (nothing deleted)
// when the database refuses, e.g. because documents refer to the customer.
void deleteCustomer(Connection &conn, const QString &code);

// The message of a refused customer delete: "此客户已被使用,不能删除!" when
// the database refused for a reference (or an error the customer file
// always counted as such), else "系统出现异常,此客户不能被删除!".
QString customerDeleteRefusal(const DbError &error);

// One contact of a customer, as its grid line shows it.
struct LinkmanLine
{
    qint64 id = 0;           // LinkmanID; 0 for a line not saved yet
    QString business;        // 001
    QString name;            // 002
    QString contact;         // 003
    QString gender;          // 004
    QString birthday;        // 005, "yyyy-mm-dd" or empty
    QString interest;        // 006
    QString remark;          // 007
};

// The contacts of customer `code` in LinkmanID order.
QVector<LinkmanLine> loadLinkmen(Connection &conn, const QString &code);

// Saves one line in one transaction: an existing contact (id not 0) is
// updated (nothing when it was deleted meanwhile), a new one inserted for the
// customer `code`. Returns the line's id. Throws DbError (rolled back).
qint64 saveLinkman(Connection &conn, const QString &code, const LinkmanLine &line);

// Deletes the contact `id` (nothing for 0). Throws DbError.
void deleteLinkman(Connection &conn, qint64 id);

// The date check of a date cell or box: the text as "yyyy-mm-dd" (a year
// before 1900 becomes 1900 with the same month and day), or nothing when the
// text is no date.
std::optional<QString> checkedDateText(const QString &text);
// "日期格式不正确!(格式:" + today as "yyyy-mm-dd" + ")".
QString dateFormatMessage();

} // namespace qorv
