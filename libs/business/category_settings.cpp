#include "libs/business/category_settings.h"

namespace qorv::ordervale {

const QVector<CategorySettings>& categorySettings()
{
    // The trade categories follow the coding scheme named after their table
    // ("Xs_TradeSet"); the other two use their page-setup code.
    static const QVector<CategorySettings> rows = {
        {QStringLiteral("ywgl_CusSortSet"), QStringLiteral("Gy_CusSortSet"), QStringLiteral("客户分类设置"),
         QStringLiteral("Gy_CusSortSet"), QStringLiteral("Gy_CusSortSet"), QStringLiteral("Gy_CusSortSet"),
         QStringLiteral("ywgl_CusSortSet_Edit"), QStringLiteral("Gy_CusSort"), QStringLiteral("CusSortCode"),
         QStringLiteral("CusSortName"), QStringLiteral("客户分类"), QStringLiteral("客户分类设置")},
        {QStringLiteral("ywgl_B_AreaSet"), QStringLiteral("Gy_CusAreaSet"), QStringLiteral("客户地区分类设置"),
         QStringLiteral("Xs_B_AreaSet"), QStringLiteral("Xs_B_AreaSet"), QStringLiteral("Gy_CusAreaSet"),
         QStringLiteral("ywgl_B_AreaSet_Edit"), QStringLiteral("Xs_AreaSet"), QStringLiteral("AreaCode"),
         QStringLiteral("AreaName"), QStringLiteral("客户地区分类"), QStringLiteral("客户地区分类设置")},
        {QStringLiteral("ywgl_B_TradeSet"), QStringLiteral("Gy_CusTradeSet"), QStringLiteral("客户行业分类设置"),
         QStringLiteral("Xs_B_TradeSet"), QStringLiteral("Xs_B_TradeSet"), QStringLiteral("Xs_TradeSet"),
         QStringLiteral("ywgl_B_TradeSet_Edit"), QStringLiteral("Xs_TradeSet"), QStringLiteral("TradeCode"),
         QStringLiteral("TradeName"), QStringLiteral("客户行业分类"), QStringLiteral("客户行业分类设置")},
    };
    return rows;
}

const CategorySettings* findCategorySettings(const QString& key) { return findKeyRow(categorySettings(), key); }

}   // namespace qorv::ordervale
