/*
 * Looks up ledger accounts by trying the most specific stored row first and widening until one
 * fits. The material lookup reads all rows of a warehouse once and picks among them in memory,
 * while the counter account lookup sends one query per step and stops at the first hit. Both rank
 * by class through TopLevelClass, and both order by ID so that the lowest ID wins a tie. An absent
 * row gives nullopt, but a chosen row with a NULL main account throws.
 */
#include "common/documents/stock/stock_accounts.h"

#include "platform/db/connection.h"

#include <QVariantList>

namespace qorv {

QString TopLevelClass(Connection& conn, const QString& sortCode)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT CodeScheme FROM Gy_CodeScheme WHERE ItemCode = 'Kf_KfwlflSet'"), {}, 1);
    if (rs.isEmpty())
        return {};
    const QString scheme = rs.first().string("CodeScheme").trimmed();
    // Only the first character counts, as the length of level one: a scheme starting with 2 turns
    // " 0105 " into "01".
    if (scheme.isEmpty() || !scheme.at(0).isDigit())
        return {};
    return sortCode.trimmed().left(scheme.at(0).digitValue());
}

std::optional<StockAccount> GetMaterialAccount(Connection& conn, const QString& whCode, const QString& material,
                                               const QString& sortCode)
{
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT mnumber, msort, macct, diffacct FROM chhs_macc WHERE whcode = ? ORDER BY ID"), {whCode});
    if (rs.isEmpty())
        return std::nullopt;
    int chosen = -1;
    for (int i = 0; i < rs.count() && chosen < 0; ++i)
        if (rs.row(i).string("mnumber") == material)
            chosen = i;
    // The class scheme is queried only when no row names the material, which saves a statement in
    // the exact case.
    if (chosen < 0) {
        const QString top = TopLevelClass(conn, sortCode);
        for (int i = 0; i < rs.count() && chosen < 0; ++i)
            if (rs.row(i).string("msort") == top)
                chosen = i;
    }
    if (chosen < 0)
        chosen = 0;
    const Row r = rs.row(chosen);
    if (r.isNull("macct"))
        throw DbError(DbError::Other, QStringLiteral("仓库%1的存货科目为空!").arg(whCode));
    return StockAccount {r.string("macct").trimmed(), r.string("diffacct").trimmed()};
}

std::optional<QString> GetCounterAccount(Connection& conn, const QString& inOutClass, const QString& deptCode,
                                         const QString& sortCode, const QString& material)
{
    const QString top = TopLevelClass(conn, sortCode);
    const bool c = !inOutClass.trimmed().isEmpty();
    const bool d = !deptCode.trimmed().isEmpty();
    // The brackets keep the OR from escaping the AND terms put before it. Rows that name a
    // material are excluded, so another material's account is never taken for the class.
    const QString classRow = QStringLiteral("msort LIKE ? AND (mnumber IS NULL OR mnumber = '')");
    const QString likeTop = top + QLatin1Char('%');
    struct Step
    {
        QString where;
        QVariantList params;
    };
    // Tried even when class or department is blank; it then matches only rows storing an equal
    // blank, since NULL equals nothing in SQL.
    const Step exact {QStringLiteral("inoutclasscode = ? AND deptcode = ? AND mnumber = ?"),
                      {inOutClass, deptCode, material}};
    const Step classDeptClass {QStringLiteral("inoutclasscode = ? AND deptcode = ? AND ") + classRow,
                               {inOutClass, deptCode, likeTop}};
    const Step classMaterial {QStringLiteral("inoutclasscode = ? AND mnumber = ?"), {inOutClass, material}};
    const Step classClass {QStringLiteral("inoutclasscode = ? AND ") + classRow, {inOutClass, likeTop}};
    const Step classAny {QStringLiteral("inoutclasscode = ?"), {inOutClass}};
    const Step deptMaterial {QStringLiteral("deptcode = ? AND mnumber = ?"), {deptCode, material}};
    const Step deptClass {QStringLiteral("deptcode = ? AND ") + classRow, {deptCode, likeTop}};
    const Step deptAny {QStringLiteral("deptcode = ?"), {deptCode}};
    const Step materialAny {QStringLiteral("mnumber = ?"), {material}};
    const Step anyClass {classRow, {likeTop}};

    QList<Step> steps;
    // With both given, a row for the class alone beats one for the department alone, and the
    // department is not combined with material or material class.
    if (c && d)
        steps = {exact, classDeptClass, classMaterial, classClass, classAny, deptAny, materialAny, anyClass};
    else if (c)
        steps = {exact, classMaterial, classClass, classAny, materialAny, anyClass};
    else if (d)
        steps = {exact, deptMaterial, deptClass, deptAny, materialAny, anyClass};
    else
        steps = {exact, materialAny, anyClass};
    for (const Step& s : steps) {
        const RecordSet rs = conn.query(QStringLiteral("SELECT dfacct FROM chhs_dfacc WHERE ") + s.where
                                            + QStringLiteral(" ORDER BY ID"),
                                        s.params, 1);
        if (rs.isEmpty())
            continue;
        // A NULL account in the matched row stops the search with an error; later, more general
        // steps are not tried.
        if (rs.first().isNull("dfacct"))
            throw DbError(DbError::Other, QStringLiteral("对方科目为空!"));
        return rs.first().string("dfacct");
    }
    return std::nullopt;
}

}   // namespace qorv
