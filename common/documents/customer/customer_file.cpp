/*
 * Holds the SQL for customers and for the records kept under them. Queries start from a condition
 * that customerListConditions builds and customerCodes appends, with the parameters in the order
 * of their marks. Each write runs in its own transaction that commits at the end, so an exception
 * on the way leaves the tables as they were. The record functions work on whatever table a
 * CustomerRecordTable describes.
 */
#include "common/documents/customer/customer_file.h"

#include "platform/compat/dates.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"

namespace qorv {

namespace {

// A LIKE pattern that takes `value` literally (the statements say ESCAPE '!').
QString literalPattern(const QString& value)
{
    // "50%_!" becomes "50!%!_!!". The escape character has to be escaped too, or a typed "!" would
    // swallow the character after it.
    QString out;
    out.reserve(value.size() + 4);
    for (const QChar ch : value) {
        if (ch == QLatin1Char('!') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += ch;
    }
    return out;
}

// A column's text, trimmed; empty for NULL.
QString trimmedText(const Row& r, const char* column)
{
    return r.isNull(column) ? QString() : r.value(column).toString().trimmed();
}

QVariant dateValue(const QString& text)
{
    // A text that is no date is bound as typed instead of being dropped, so the box still takes
    // part in the condition.
    if (const std::optional<QDate> d = parseDateText(text))
        return *d;
    return text;
}

}   // namespace

QueryConditions customerListConditions(const CustomerQueryBoxes& boxes, bool byName)
{
    QueryConditions c;
    QStringList parts;
    // Condition and value are added together because the marks are positional: the n-th "?" takes
    // the n-th parameter.
    auto add = [&](const QString& condition, const QVariant& value) {
        parts << condition;
        c.params << value;
    };
    // "01" finds "01" and "0102". An empty tag leaves the bare pattern "%", which matches every
    // value that is not NULL.
    auto begins = [&](const char* column, const QString& value) {
        add(QStringLiteral("a.%1 LIKE ? ESCAPE '!'").arg(QLatin1String(column)), literalPattern(value) + '%');
    };
    // The text decides whether a box counts, but for boxes 1 to 5 the tag is what gets compared.
    for (int i = 0; i < 8; ++i) {
        const QString text = boxes.text[i].trimmed();
        if (text.isEmpty())
            continue;
        const QString tag = boxes.tag[i].trimmed();
        switch (i) {
        case 0:
            if (byName)
                add(QStringLiteral("a.CusName LIKE ? ESCAPE '!'"), '%' + literalPattern(text) + '%');
            else
                add(QStringLiteral("a.CusCode = ?"), tag);
            break;
        case 1: begins("Areacode", tag); break;
        case 2: begins("Tradecode", tag); break;
        case 3: begins("DeptCode", tag); break;
        case 4: add(QStringLiteral("a.PersonCode = ?"), tag); break;
        case 5: begins("CusSortCode", tag); break;
        case 6: add(QStringLiteral("a.RelationDate >= ?"), dateValue(text)); break;
        case 7: add(QStringLiteral("a.RelationDate <= ?"), dateValue(text)); break;
        }
    }
    c.where = parts.join(QStringLiteral(" AND "));
    return c;
}

QStringList customerCodes(Connection& conn, const QueryConditions& condition)
{
    // The alias must stay "a", since the conditions name their columns with it.
    QString sql = QStringLiteral("SELECT a.CusCode FROM Gy_V_Customer a");
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.where;
    sql += QStringLiteral(" ORDER BY a.CusCode");
    QStringList codes;
    const RecordSet rs = conn.query(sql, condition.params);
    for (int i = 0; i < rs.count(); ++i)
        codes << rs.row(i).string(0);
    return codes;
}

bool customerExists(Connection& conn, const QString& code)
{
    return !conn.query(QStringLiteral("SELECT CusCode FROM Gy_V_Customer WHERE CusCode = ?"), {code.trimmed()}, 1)
                .isEmpty();
}

std::optional<QString> customerName(Connection& conn, const QString& code)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT CusCode, CusName FROM Gy_Customer WHERE CusCode = ?"), {code}, 1);
    // A NULL name comes back as an empty text, so nullopt means only that the code does not exist.
    return rs.isEmpty() ? std::nullopt : std::optional<QString>(trimmedText(rs.first(), "CusName"));
}

std::optional<QPair<QString, QString>> unitByCodeOrName(Connection& conn, const QString& text)
{
    // When the text is one unit's code and another unit's name, the lower unit code wins, not the
    // match on the code.
    const RecordSet rs = conn.query(
        QStringLiteral(
            "SELECT UnitCode, UnitName FROM Gy_UnitSet WHERE UnitCode = ? OR UnitName = ? ORDER BY UnitCode"),
        {text, text}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return QPair<QString, QString>(trimmedText(rs.first(), "UnitCode"), trimmedText(rs.first(), "UnitName"));
}

QString highestCustomerCode(Connection& conn)
{
    // Codes compare as text, so "K9" ranks above "K10". Without customers MAX is NULL and becomes
    // an empty text.
    return conn.scalar(QStringLiteral("SELECT MAX(CusCode) FROM Gy_Customer")).toString().trimmed();
}

void deleteCustomer(Connection& conn, const QString& code)
{
    const QString c = code.trimmed();
    Transaction tx(conn);
    // Gy_Customer comes last, so the rows that belong to the customer are gone before the customer
    // is.
    for (const char* table : {"Gy_Accessing", "Gy_productCircs", "Gy_CusAlteration", "Gy_Linkman", "Gy_Customer"})
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE CusCode = ?").arg(QLatin1String(table)), {c});
    tx.commit();
}

QString customerDeleteRefusal(const DbError& error)
{
    // Only a reference counts as "in use": a lost connection or a broken
    // statement is reported as what it is.
    if (error.kind() == DbError::ForeignKeyViolation)
        return QStringLiteral("此客户已被使用,不能删除!");
    return QStringLiteral("系统出现异常,此客户不能被删除!");
}

std::optional<QString> checkedDateText(const QString& text)
{
    const std::optional<QDate> date = parseDateText(text.trimmed());
    if (!date)
        return std::nullopt;
    if (date->year() < 1900) {
        // 29 February, which 1900 lacks, becomes the 28th.
        const int lastDay = QDate(1900, date->month(), 1).daysInMonth();
        // 1896-02-29 gives 1900-02-28, and 1899-03-05 gives 1900-03-05.
        return dateText(QDate(1900, date->month(), qMin(date->day(), lastDay)));
    }
    return dateText(*date);
}

QString dateFormatMessage()
{
    return QStringLiteral("日期格式不正确!(格式:") + dateText(QDate::currentDate()) + QStringLiteral(")");
}

RecordSet customerRecord(Connection& conn, const QString& code)
{
    return conn.query(QStringLiteral("SELECT * FROM Gy_V_Customer WHERE CusCode = ?"), {code}, 1);
}

CustomerSaved saveCustomerRow(Connection& conn, bool adding, const QString& code, const QString& name,
                              const QStringList& columns, const QVariantList& values)
{
    Transaction tx(conn);
    // Taken before the first test and held to the end of the transaction; taken later, two saves
    // could both find the name free. The early returns below leave without a commit, but only
    // reads have run by then.
    conn.lockName(QStringLiteral("Gy_Customer"));
    if (adding) {
        // The code is tested first, so a customer with both code and name taken is reported as
        // DuplicateCode.
        if (!conn.query(QStringLiteral("SELECT CusCode FROM Gy_Customer WHERE CusCode = ?"), {code}, 1).isEmpty())
            return CustomerSaved::DuplicateCode;
        if (!conn.query(QStringLiteral("SELECT CusCode FROM Gy_Customer WHERE CusName = ?"), {name}, 1).isEmpty())
            return CustomerSaved::DuplicateName;
        QStringList marks;
        // One mark per column; values must have the same length and order as columns.
        for (qsizetype k = 0; k < columns.size(); ++k)
            marks << QStringLiteral("?");
        conn.exec(QStringLiteral("INSERT INTO Gy_Customer (%1) VALUES (%2)").arg(columns.join(','), marks.join(',')),
                  values);
    } else {
        // Leaving out the customer's own code lets a change keep its name.
        if (!conn.query(QStringLiteral("SELECT CusCode FROM Gy_Customer WHERE CusName = ? AND CusCode <> ?"),
                        {name, code}, 1)
                 .isEmpty())
            return CustomerSaved::DuplicateNameOfOther;
        // The marks of SET come first and the code's mark in WHERE last, which is why the code is
        // appended to the values.
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = ?");
        // A customer deleted meanwhile: nothing is written.
        conn.exec(QStringLiteral("UPDATE Gy_Customer SET %1 WHERE CusCode = ?").arg(sets.join(',')),
                  values + QVariantList {code});
    }
    tx.commit();
    return CustomerSaved::Ok;
}

QString customerRecordsStatement(const CustomerRecordTable& t)
{
    // Table and column names cannot be bound, so they are put into the text; the customer's code
    // stays a parameter.
    return QStringLiteral("SELECT * FROM %1 WHERE cuscode = ? ORDER BY %2").arg(t.table, t.orderColumn);
}

RecordSet customerRecords(Connection& conn, const QString& statement, const QString& customer)
{
    return conn.query(statement, {customer});
}

qint64 saveCustomerRecord(Connection& conn, const CustomerRecordTable& t, const QString& customer, qint64 key,
                          const QVector<QPair<QString, QVariant>>& values)
{
    Transaction tx(conn);
    QStringList cols;
    QVariantList params;
    // Split into two lists in the same order, as both statements below pair columns and values by
    // position.
    for (const auto& [c, v] : values) {
        cols << c;
        params << v;
    }
    // Stays 0 for a change; only an insert sets it.
    qint64 newKey = 0;
    if (key != 0) {
        // A record deleted meanwhile by someone else is not brought back.
        QStringList sets;
        for (const QString& c : cols)
            sets << c + QStringLiteral(" = ?");
        params << key;
        // Without values there is nothing to set, and an UPDATE with an empty SET list would be a
        // syntax error.
        if (!sets.isEmpty())
            conn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                          .arg(t.table, sets.join(QStringLiteral(", ")), t.keyColumn),
                      params);
    } else {
        // Name and value both go to the front, so the pairing holds. An insert without other
        // values still writes a row with the customer's code.
        cols.prepend(QStringLiteral("cuscode"));
        params.prepend(customer);
        conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(t.table, cols.join(QStringLiteral(", ")),
                           QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                  params);
        // Read right after the insert, before another statement can run on the connection.
        newKey = conn.lastInsertId();
    }
    tx.commit();
    return newKey;
}

void deleteCustomerRecord(Connection& conn, const CustomerRecordTable& t, qint64 key)
{
    Transaction tx(conn);
    // Key 0 stands for a record not stored yet, as in saveCustomerRecord, so there is no row to
    // remove.
    if (key != 0)
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.table, t.keyColumn), {key});
    tx.commit();
}

}   // namespace qorv
