/*
 * Looks up print formats, raw paper sizes, cut ways and diagram pictures with SELECT statements on
 * the caller's connection, and writes nothing. The format list builds its WHERE clause from the
 * filters that are filled in, while the lookups by code or name ask for at most one row. Those by
 * name return an empty optional when no row matches, which differs from a row whose value is
 * empty.
 */
#include "common/documents/printspec/print_spec_store.h"

#include <QLocale>

#include <cmath>

namespace qorv {

namespace {

// Shared by printSpecRecordStatement and printSpecRecord, so the statement handed out and the one
// run here stay the same.
const QString kRecord = QStringLiteral("SELECT * FROM GY_printVersion WHERE NameID = ?");

// Reads the first column only. A null becomes an empty entry instead of being dropped, so the list
// keeps one entry per row.
QStringList names(Connection& conn, const QString& sql)
{
    QStringList found;
    for (const Row r : conn.query(sql))
        found << (r.isNull(0) ? QString() : r.value(0).toString().trimmed());
    return found;
}

}   // namespace

QString printSpecListStatement() { return QStringLiteral("SELECT * FROM GY_printVersion ORDER BY NameID"); }

QString printSpecRecordStatement() { return kRecord; }

RecordSet printSpecs(Connection& conn, const QString& cutCount, const QString& ups)
{
    QStringList where;
    QVariantList params;
    // Whole values compared as numbers; a text that is no number finds nothing.
    auto condition = [&](const QString& column, const QString& text) {
        // A blank filter adds no condition, so two blank filters list all formats.
        if (text.trimmed().isEmpty())
            return;
        bool ok = false;
        // The C locale keeps the decimal point a point, whatever language the system is set to.
        const double v = QLocale::c().toDouble(text.trimmed(), &ok);
        // The finite check is needed because texts such as "inf" and "nan" can parse successfully.
        // The condition added here takes no parameter, so the placeholders and `params` still
        // match.
        if (!ok || !std::isfinite(v)) {
            where << QStringLiteral("1 = 0");
            return;
        }
        where << column + QStringLiteral(" = ?");
        params << v;
    };
    // With "16" and an empty `ups` the statement gets "WHERE YinZhangVersion = ?" and the one
    // parameter 16.
    condition(QStringLiteral("YinZhangVersion"), cutCount);
    condition(QStringLiteral("YinZhangLianShu"), ups);
    QString sql = QStringLiteral("SELECT * FROM GY_printVersion");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY NameID");
    return conn.query(sql, params);
}

RecordSet printSpecRecord(Connection& conn, const QString& code) { return conn.query(kRecord, {code}, 1); }

QStringList paperSizeNames(Connection& conn)
{
    return names(conn, QStringLiteral("SELECT zdName FROM Gy_printSetZhiDu ORDER BY zdID"));
}

QStringList cutWayNames(Connection& conn)
{
    return names(conn, QStringLiteral("SELECT item_name FROM Gy_printSetKaiZhi ORDER BY I_ID"));
}

std::optional<PaperSize> paperSizeNamed(Connection& conn, const QString& name)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT zdChang, zdKuan FROM Gy_printSetZhiDu WHERE zdName = ?"), {name}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return PaperSize {rs.first().trimmed("zdChang"), rs.first().trimmed("zdKuan")};
}

std::optional<QString> cutCountNamed(Connection& conn, const QString& name)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT item_value FROM Gy_printSetKaiZhi WHERE item_name = ?"), {name}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return rs.first().trimmed("item_value");
}

RecordSet diagramPictures(Connection& conn, qint32 number)
{
    // The letter straight after the digits keeps other numbers out: 12 gives "12a%", which finds
    // "12a1" but neither "120a1" nor "112a1".
    const QString pattern = QString::number(number) + QStringLiteral("a%");
    return conn.query(QStringLiteral("SELECT * FROM Gy_images WHERE title LIKE ? ORDER BY ID"), {pattern});
}

}   // namespace qorv
