/*
 * Holds the read queries of the survey windows and of the statistics' caption, each returning its
 * rows and changing nothing. Typed values are bound as parameters, and the lookups of a customer
 * or product pass a row limit of 1, so a caller tests for an empty set and then takes the first
 * row.
 */
#include "libs/business/surveys/survey_rows.h"

#include <QVariantList>

namespace qorv::ordervale {

RecordSet customerContact(Connection& conn, const QString& customer, bool byName)
{
    // The number of bound values has to follow the text: one placeholder for the code alone, two
    // once the name is added.
    return conn.query(
        QStringLiteral("SELECT ContactPerson, ContactType, postcode, Address FROM Gy_Customer WHERE CusCode = ?")
            + (byName ? QStringLiteral(" OR CusName = ? ORDER BY CusCode") : QString()),
        byName ? QVariantList {customer, customer} : QVariantList {customer}, 1);
}

RecordSet materialModel(Connection& conn, const QString& product)
{
    return conn.query(QStringLiteral("SELECT Model FROM Gy_Material WHERE MNumber = ? "
                                     "OR MName = ? ORDER BY MNumber"),
                      {product, product}, 1);
}

RecordSet goodsModel(Connection& conn, const QString& product, bool defaultUnit)
{
    // The brackets around the OR are needed, since AND binds tighter and a match by name would
    // otherwise escape the StopFlag test.
    const QString goods = QStringLiteral("SELECT Model FROM xs_v_Material WHERE StopFlag = 0 %1"
                                         "AND (Mnumber = ? OR MName = ?) ORDER BY Mnumber");
    return conn.query(goods.arg(defaultUnit ? QStringLiteral("AND DefaultFlag = 1 ") : QString()), {product, product},
                      1);
}

RecordSet surveyItemLines(Connection& conn, qint64 id)
{
    // The survey id is tested in the join, not in a WHERE, which would drop items the survey has
    // no line for. With items A, B and C and lines for A and C, B still comes, with a NULL degree
    // and remark.
    return conn.query(
        QStringLiteral(
            "SELECT i.ItemCode, i.ItemName, s.ContentmentDegree, s.Remark AS SubRemark FROM Xs_ContentItem i "
            "LEFT JOIN Xs_ContentmentSub s ON s.ItemCode = i.ItemCode AND s.ContentmentMainID = ? "
            "ORDER BY i.ItemCode"),
        {id});
}

RecordSet surveyItems(Connection& conn)
{
    // The empty SubRemark gives these rows the column name that surveyItemLines uses, so the form
    // fills its grid from either with one field table.
    return conn.query(
        QStringLiteral("SELECT ItemCode, ItemName, '' AS SubRemark FROM Xs_ContentItem ORDER BY ItemCode"));
}

RecordSet customerByCodeOrName(Connection& conn, const QString& customer)
{
    return conn.query(QStringLiteral("SELECT CusName FROM Gy_Customer WHERE CusCode = ? OR CusName = ?"),
                      {customer, customer}, 1);
}

RecordSet materialByCodeOrName(Connection& conn, const QString& product)
{
    return conn.query(
        QStringLiteral("SELECT MNumber, MName, Model FROM Gy_Material WHERE MNumber = ? OR MName = ? ORDER BY MNumber"),
        {product, product}, 1);
}

}   // namespace qorv::ordervale
