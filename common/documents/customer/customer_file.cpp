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
    QString out;
    out.reserve(value.size() + 4);
    for (const QChar ch : value) {
        if (ch == QLatin1Char('!') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += ch;
    }
    return out;
}

QVariant dateValue(const QString& text)
{
    if (const std::optional<QDate> d = parseDateText(text))
        return *d;
    return text;
}

}   // namespace

QueryConditions customerListConditions(const CustomerQueryBoxes& boxes, bool byName)
{
    QueryConditions c;
    QStringList parts;
    auto add = [&](const QString& condition, const QVariant& value) {
        parts << condition;
        c.params << value;
    };
    auto begins = [&](const char* column, const QString& value) {
        add(QStringLiteral("a.%1 LIKE ? ESCAPE '!'").arg(QLatin1String(column)), literalPattern(value) + '%');
    };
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

QString highestCustomerCode(Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT MAX(CusCode) FROM Gy_Customer")).toString().trimmed();
}

void deleteCustomer(Connection& conn, const QString& code)
{
    const QString c = code.trimmed();
    Transaction tx(conn);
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
        return dateText(QDate(1900, date->month(), qMin(date->day(), lastDay)));
    }
    return dateText(*date);
}

QString dateFormatMessage()
{
    return QStringLiteral("日期格式不正确!(格式:") + dateText(QDate::currentDate()) + QStringLiteral(")");
}

}   // namespace qorv
