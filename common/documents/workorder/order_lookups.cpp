/*
 * Answers the small questions the order forms put to the database: each function issues one SELECT
 * on the caller's connection and turns its rows into a text, a number, a flag, a list or a record
 * set. Two private helpers carry the repeated shapes, one reducing a result to its first value,
 * the other to whether a row came back. No state is kept between calls, and no error is caught
 * here. Typed values go in as bound parameters, while the joined SQL text is fixed except for the
 * table and condition given to PickableOrders.
 */
#include "common/documents/workorder/order_lookups.h"

#include "platform/compat/numbers.h"
#include "platform/db/connection.h"

namespace qorv {

namespace {

// Whether a row matches `text` as code or as name.
bool matchesCodeOrName(Connection& conn, const char* sql, const QString& text)
{
    // The text is bound twice, so the statement must hold exactly two placeholders. It must also
    // stay within Latin-1, or the conversion garbles it.
    return !conn.query(QString::fromLatin1(sql), {text, text}).isEmpty();
}

// The trimmed first value of the first row; "" without a row.
QString firstValue(Connection& conn, const QString& sql, const QVariantList& params)
{
    // Only one row is fetched, so where several can match, the statement's ORDER BY decides which
    // one counts. A missing row and a stored blank both come out as "", and callers cannot tell
    // them apart.
    const RecordSet rs = conn.query(sql, params, 1);
    return rs.isEmpty() ? QString() : rs.first().string(0).trimmed();
}

}   // namespace

double GetOrderUnitPrice(Connection& conn, const QString& scdh)
{
    const QString price =
        firstValue(conn, QStringLiteral("SELECT ysdj FROM YW_printGD WHERE scdh = ?"), {scdh.trimmed()});
    // Val reads the leading number, so "12.5abc" gives 12.5 and the "" of a missing order gives 0.
    // A price of 0 therefore does not show that the order exists.
    return Val(price);
}

QString GetOrderWarehouse(Connection& conn, const QString& scdh)
{
    // The number is trimmed like the price's: a work order number typed with a blank finds its order.
    return firstValue(conn, QStringLiteral("SELECT whcode FROM YW_printGD WHERE scdh = ?"), {scdh.trimmed()});
}

QString FindMaterialSortCode(Connection& conn, const QString& name)
{
    // The name is bound untrimmed, unlike in the customer and unit lookups below. Of classes
    // sharing a name, the lowest code wins.
    return firstValue(
        conn,
        QStringLiteral("SELECT InvSortCode FROM Kf_InvSort WHERE InvSortCode LIKE '02%' AND InvSortName = ? "
                       "ORDER BY InvSortCode"),
        {name});
}

QString FindCustomerCode(Connection& conn, const QString& name)
{
    // Names may repeat: the lowest code is taken, so the same customer is found on each call.
    return firstValue(conn, QStringLiteral("SELECT CusCode FROM Gy_Customer WHERE CusName = ? ORDER BY CusCode"),
                      {name.trimmed()});
}

QString FindUnitCode(Connection& conn, const QString& name)
{
    return firstValue(conn, QStringLiteral("SELECT UnitCode FROM Gy_UnitSet WHERE UnitName = ? ORDER BY UnitCode"),
                      {name.trimmed()});
}

QStringList PackingWayNames(Connection& conn)
{
    QStringList names;
    // Blank and equal names stay in the list, so its positions follow the rows in code order.
    for (const Row& r : conn.query(QStringLiteral("SELECT InOutClassName FROM GY_baozhuangFS ORDER BY InOutClassCode")))
        names << r.string("InOutClassName").trimmed();
    return names;
}

QStringList DeliveryWayNames(Connection& conn)
{
    QStringList names;
    for (const Row& r : conn.query(QStringLiteral("SELECT sendGoodName FROM Gy_sendGoodStyle ORDER BY sendGoodCode")))
        names << r.string("sendGoodName").trimmed();
    return names;
}

// The LEFT JOIN keeps a customer whose person code matches nobody; an inner join would make such a
// customer look as if it were not stored.
std::optional<OrderCustomerContact> FindOrderCustomerContact(Connection& conn, const QString& code)
{
    // At most one row: the customer's.
    for (const Row& c :
         conn.query(QStringLiteral("SELECT c.ContactPerson, c.ContactType, c.desaddress, p.PersonName "
                                   "FROM Gy_Customer c LEFT JOIN Gy_Person p ON p.PersonCode = c.PersonCode "
                                   "WHERE c.CusCode = ?"),
                    {code}, 1))
        return OrderCustomerContact {c.string("PersonName").trimmed(), c.string("ContactPerson").trimmed(),
                                     c.string("ContactType").trimmed(), c.string("desaddress").trimmed()};
    return std::nullopt;
}

RecordSet PickableOrders(Connection& conn, const QString& table, const QueryConditions& c, int rowLimit)
{
    // The table and the condition enter the statement as text, so neither may carry typed input;
    // values belong in c.params, in placeholder order. The condition must not be empty, or WHERE
    // would be followed directly by ORDER BY.
    const QString sql = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + c.where
        + QStringLiteral(" ORDER BY scdh");
    // A limit of 0 becomes -1 because the query takes a negative limit as no limit.
    return conn.query(sql, c.params, rowLimit > 0 ? rowLimit : -1);
}

// Whichever of number or name the text matched, the stored pair is returned, so a caller can
// replace what was typed with both.
std::optional<StepProcess> FindStepProcess(Connection& conn, const QString& text)
{
    const RecordSet p =
        conn.query(QStringLiteral("SELECT ProcessNo, ProcessName, ProcessClass, ProcessSsbm, ProcessJgjx "
                                  "FROM GY_printProcess WHERE ProcessNo = ? OR ProcessName = ?"),
                   {text, text});
    if (p.isEmpty())
        return std::nullopt;
    const Row& rec = p.first();
    return StepProcess {rec.string("ProcessNo").trimmed(), rec.string("ProcessName").trimmed(),
                        rec.string("ProcessClass").trimmed(), rec.string("ProcessSsbm").trimmed(),
                        rec.string("ProcessJgjx").trimmed()};
}

bool DepartmentKnown(Connection& conn, const QString& text)
{
    return matchesCodeOrName(conn, "SELECT DeptCode FROM Gy_Department WHERE DeptCode = ? OR DeptName = ?", text);
}

bool MachineTypeKnown(Connection& conn, const QString& text)
{
    return matchesCodeOrName(
        conn, "SELECT InOutClassCode FROM GY_jiagongjixing WHERE InOutClassCode = ? OR InOutClassName = ?", text);
}

bool UnitKnown(Connection& conn, const QString& text)
{
    return matchesCodeOrName(conn, "SELECT UnitCode FROM Gy_UnitSet WHERE UnitCode = ? OR UnitName = ?", text);
}

double BatchInPrice(Connection& conn, const QString& code, const QString& batch)
{
    const RecordSet r = conn.query(QStringLiteral("SELECT inprice FROM kf_batch WHERE MNumber = ? AND BatchNum = ?"),
                                   {code.trimmed(), batch.trimmed()});
    // A batch that is not stored and one whose price text begins with no number both answer 0.
    return r.isEmpty() ? 0.0 : Val(r.first().string("inprice"));
}

QVector<QPair<QString, QString>> ProductClasses(Connection& conn)
{
    QVector<QPair<QString, QString>> classes;
    const RecordSet rs = conn.query(QStringLiteral(
        "SELECT InvSortCode, InvSortName FROM Kf_InvSort WHERE InvSortCode LIKE '02%' ORDER BY InvSortCode"));
    // The name is left untrimmed, so it can go to FindMaterialSortCode, which also binds its text
    // unchanged.
    for (int i = 0; i < rs.count(); ++i)
        classes.append({rs.row(i).string("InvSortCode").trimmed(), rs.row(i).string("InvSortName")});
    return classes;
}

RecordSet ProductNameRows(Connection& conn, const ProductNameFilter& filter, int maxRows)
{
    // One row per product, in code order; the name prefix is the last value.
    static const QString columns =
        QStringLiteral("SELECT MNumber, MName, model, PrimaryUnitName, yjzl FROM yw_v_GDtoWL ");
    // Grouping by the five selected columns acts as a DISTINCT: view rows are merged when all five
    // agree. A column added to the SELECT list has to be added here too.
    static const QString group =
        QStringLiteral(" GROUP BY MNumber, MName, model, PrimaryUnitName, yjzl ORDER BY MNumber");
    // This branch matches the customer exactly and leaves out stopped products; the general search
    // below does neither. An empty prefix becomes "%", which accepts every name that is not null.
    if (filter.ofCustomer)
        return conn.query(
            columns
                + QStringLiteral("WHERE (issale = 1 OR isproduce = 1) AND khmc = ? AND StopFlag = 0 AND MName LIKE ?")
                + group,
            {filter.customer, filter.namePrefix + QLatin1Char('%')}, maxRows);
    // The parentheses are needed: AND binds tighter than OR, so without them the filters added
    // below would apply to isproduce = 1 alone, and every product with issale = 1 would pass.
    QString where = QStringLiteral("WHERE (issale = 1 OR isproduce = 1)");
    QVariantList values;
    if (!filter.customer.isEmpty()) {
        where += QStringLiteral(" AND khmc LIKE ?");
        values << QLatin1Char('%') + filter.customer + QLatin1Char('%');
    }
    if (!filter.material.isEmpty()) {
        where += QStringLiteral(" AND (MName LIKE ? OR MNumber LIKE ?)");
        // One value is added for each placeholder, in the order of the text. Customer "A" and
        // material "B" give %A%, %B%, %B%.
        values << QLatin1Char('%') + filter.material + QLatin1Char('%')
               << QLatin1Char('%') + filter.material + QLatin1Char('%');
    }
    return conn.query(columns + where + group, values, maxRows);
}

RecordSet LookupGridDefinition(Connection& conn, const QString& helpCode)
{
    return conn.query(QStringLiteral("SELECT grid_code, code_field, name_field FROM xt_tyhelp WHERE help_code = ?"),
                      {helpCode}, 1);
}

}   // namespace qorv
