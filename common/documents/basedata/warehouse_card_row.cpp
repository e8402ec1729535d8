/*
 * Turns a WarehouseCard into column and value pairs without touching the database; only the quota
 * needs parsing, which leadingNumber does.
 */
#include "common/documents/basedata/warehouse_card_row.h"

#include <QRegularExpression>

namespace qorv::basedata {

namespace {

// The number at the start of a text; 0 when there is none.
double leadingNumber(const QString& text)
{
    // Anchored at the start: "5000元" gives 5000 and ".5" gives 0.5, but "约5000" gives 0. Exponents
    // are not read, so "1e3" gives 1.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

}   // namespace

QVector<QPair<QString, QVariant>> warehouseCardColumns(const WarehouseCard& c, bool adding)
{
    return {{QStringLiteral("moneyration"), leadingNumber(c.quota)},
            {QStringLiteral("warehouseattribute"), c.attribute.trimmed()},
            {QStringLiteral("ishqgl"), c.areas ? 1 : 0},
            {QStringLiteral("isrepertory"), c.reserveWarning ? 1 : 0},
            {QStringLiteral("chhsuseflag"), adding ? 0 : c.costingFlag},
            {QStringLiteral("pricemode"), QStringLiteral("无")}};
}

}   // namespace qorv::basedata
