#include "common/documents/accountset/stock_options.h"

#include "platform/compat/numbers.h"
#include "platform/db/connection.h"

#include <optional>

namespace qorv {

namespace {

// The leading number of an option value, rounded half to even; NULL and
// values beyond the range of a whole number read as 0.
int optionValue(const Row& row)
{
    if (row.isNull("ItemValue"))
        return 0;
    return CLng(Val(row.string("ItemValue").trimmed())).value_or(0);
}

// The first row's value is the number 1 (trimmed, read whole).
bool firstIsOne(const RecordSet& rs)
{
    if (rs.isEmpty() || rs.first().isNull("ItemValue"))
        return false;
    const std::optional<double> v = CDbl(rs.first().string("ItemValue").trimmed());
    return v && *v == 1.0;
}

// The warehouse options that hold their row's value, by their item code.
struct ValueItem
{
    const char* code;
    int StockOptions::*member;
};

constexpr ValueItem kValueItems[] = {
    {"KF_Area", &StockOptions::KF_Area},     {"KF_Batch", &StockOptions::KF_Batch},
    {"KF_Quan", &StockOptions::KF_Quan},     {"KF_Exceed", &StockOptions::KF_Exceed},
    {"KF_Forbid", &StockOptions::KF_Forbid}, {"KF_Alart", &StockOptions::KF_Alart},
    {"KF_Allow", &StockOptions::KF_Allow},   {"KF_HLFlag", &StockOptions::KF_HLFlag},
};

}   // namespace

void LoadStockOptions(Connection& conn, StockOptions& options)
{
    StockOptions o;
    const RecordSet kf =
        conn.query(QStringLiteral("SELECT ItemCode, ItemValue FROM Gy_AccInformation WHERE SystemCode = 'kf'"));
    for (const Row& r : kf) {
        const QString item = r.string("ItemCode").trimmed();
        if (item == QLatin1String("KF_Check")) {
            o.KF_Check = 1;
            continue;
        }
        for (const ValueItem& v : kValueItems)
            if (item == QLatin1String(v.code)) {
                o.*v.member = optionValue(r);
                break;
            }
    }
    const RecordSet assi = conn.query(
        QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'gy' AND ItemCode = 'assiunit'"), {},
        1);
    if (!assi.isEmpty())
        o.AssiUnit = optionValue(assi.first());
    const RecordSet qmclcy = conn.query(
        QStringLiteral(
            "SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'chhs' AND ItemCode = 'Chhs_Qmclcy'"),
        {}, 1);
    o.Chhs_Qmclcy = firstIsOne(qmclcy);
    options = o;
}

bool IsStockInitDone(Connection& conn)
{
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'"), {},
        1);
    if (rs.isEmpty() || rs.first().isNull("ItemValue"))
        return false;
    const QString text = rs.first().string("ItemValue").trimmed();
    if (text.isEmpty())
        return false;
    const std::optional<bool> b = CBool(text);
    if (!b)
        throw DbError(DbError::Other, QStringLiteral("选项 KFInit 的值无效: \"%1\"").arg(text));
    return *b;
}

bool IsReceiptByWarehouse(Connection& conn)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'chhs' "
                                                   "AND ItemCode = 'Chhs_ClrkdKfsc' ORDER BY SystemCode"),
                                    {}, 1);
    if (rs.isEmpty() || rs.first().isNull("ItemValue"))
        return false;
    // The value is compared as a number: a text that is none cannot be compared.
    const QString text = rs.first().string("ItemValue").trimmed();
    const std::optional<double> v = CDbl(text);
    if (!v)
        throw DbError(DbError::Other, QStringLiteral("选项 Chhs_ClrkdKfsc 的值无效: \"%1\"").arg(text));
    return *v == 1.0;
}

bool ReceiptByWarehouseOn(Connection& conn)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT ItemValue FROM Gy_AccInformation "
                                                   "WHERE TRIM(ItemCode) = 'Chhs_ClrkdKfsc' ORDER BY SystemCode"),
                                    {}, 1);
    return !rs.isEmpty() && rs.first().string("ItemValue").trimmed() == QLatin1String("1");
}

}   // namespace qorv
