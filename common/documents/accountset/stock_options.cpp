#include "common/documents/accountset/stock_options.h"

#include "platform/compat/numbers.h"
#include "platform/db/connection.h"

#include <optional>

namespace qorv {

namespace {

// The leading number of an option value, rounded half to even; values beyond the range of a
// whole number read as 0. A NULL has no number: the option cannot be read, which fails.
int optionValue(const Row& row, const QString& item)
{
    if (row.isNull("ItemValue"))
        throw DbError(DbError::Other, QStringLiteral("选项 %1 没有值").arg(item));
    return CLng(Val(row.string("ItemValue").trimmed())).value_or(0);
}

// The first row's value is the number 1 (trimmed, read whole); a value that is no number cannot
// be compared with it and fails, naming the item.
bool firstIsOne(const RecordSet& rs, const char* item)
{
    if (rs.isEmpty() || rs.first().isNull("ItemValue"))
        return false;
    const QString text = rs.first().string("ItemValue").trimmed();
    const std::optional<double> v = CDbl(text);
    if (!v)
        throw DbError(DbError::Other, QStringLiteral("选项 %1 的值无效: \"%2\"").arg(QLatin1String(item), text));
    return *v == 1.0;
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
    // Each option takes its row's value as it is read; one whose row is missing keeps what an
    // earlier load gave it, and a value that fails leaves those read before it taken.
    const RecordSet kf =
        conn.query(QStringLiteral("SELECT ItemCode, ItemValue FROM Gy_AccInformation WHERE SystemCode = 'kf'"));
    for (const Row& r : kf) {
        const QString item = r.string("ItemCode").trimmed();
        if (item == QLatin1String("KF_Check")) {
            options.KF_Check = 1;
            continue;
        }
        for (const ValueItem& v : kValueItems)
            if (item == QLatin1String(v.code)) {
                options.*v.member = optionValue(r, item);
                break;
            }
    }
    const RecordSet assi = conn.query(
        QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'gy' AND ItemCode = 'assiunit'"), {},
        1);
    if (!assi.isEmpty())
        options.AssiUnit = optionValue(assi.first(), QStringLiteral("assiunit"));
    const RecordSet qmclcy = conn.query(
        QStringLiteral(
            "SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'chhs' AND ItemCode = 'Chhs_Qmclcy'"),
        {}, 1);
    if (!qmclcy.isEmpty())
        options.Chhs_Qmclcy = firstIsOne(qmclcy, "Chhs_Qmclcy");
}

bool IsStockInitDone(Connection& conn)
{
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'"), {},
        1);
    // The row belongs to every account set and always holds a value: one missing or empty is
    // a damaged set, which no answer would describe.
    if (rs.isEmpty())
        throw DbError(DbError::Other, QStringLiteral("选项 KFInit 不存在"));
    if (rs.first().isNull("ItemValue"))
        throw DbError(DbError::Other, QStringLiteral("选项 KFInit 没有值"));
    const QString text = rs.first().string("ItemValue").trimmed();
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
    // The value is compared as a number: a text that is none cannot be compared.
    return firstIsOne(rs, "Chhs_ClrkdKfsc");
}

bool ReceiptByWarehouseOn(Connection& conn)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT ItemValue FROM Gy_AccInformation "
                                                   "WHERE TRIM(ItemCode) = 'Chhs_ClrkdKfsc' ORDER BY SystemCode"),
                                    {}, 1);
    return !rs.isEmpty() && rs.first().string("ItemValue").trimmed() == QLatin1String("1");
}

}   // namespace qorv
