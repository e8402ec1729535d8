/*
 * Holds two constant tables of window settings, one for flat code lists and one for classification
 * trees, and turns a row of the first into the settings of a master data window. A row is found by
 * its function key through findBaseSet or findBaseSortSet, and takeBaseSet then copies a code
 * list's row into the MasterDataSettings it is given. Nothing here reads the database: each table
 * is built on first use, stays unchanged and is handed out by reference.
 */
#include "libs/base/base_set_settings.h"

#include "common/forms/masterdata/master_data_form.h"

namespace qorv::rootvale {

namespace {

// The literals hold Chinese text in UTF-8, which a Latin-1 conversion would turn into wrong
// characters.
QString u(const char* s) { return QString::fromUtf8(s); }

}   // namespace

const QVector<BaseSetSettings>& baseSetSettings()
{
    // Values fill the fields by position, in the order BaseSetSettings declares them. All are
    // strings, so two swapped values still compile and only show up as a wrong layout, right or
    // column. The names within a row need not agree: Gy_yjzlsz takes its layout from Gy_yjxl but
    // edits the table Gy_printYJZL through TransferWayCode and TransferWayName.
    static const QVector<BaseSetSettings> rows = {
        {u("Gy_Settlement"), u("Gy_Settlement"), u("结算方式设置"), u("Gy_Settlement"), u("Gy_Settlement"),
         u("Gy_Settlement_Edit"), u("Gy_Settlement"), u("SSCode"), u("SSName"), u("结算方式"), u("结算方式设置")},
        {u("Gy_PayCon"), u("Gy_PayCon"), u("付款方式设置"), u("Gy_PayCon"), u("Gy_PayCon"), u("Gy_PayCon_Edit"),
         u("Gy_Paycon"), u("PayCode"), u("PayName"), u("付款方式"), u("付款方式设置")},
        {u("Gy_yjzlsz"), u("Gy_yjxl"), u("印 件 种 类 设 置"), u("Gy_yjxl"), u("Gy_yjxl"), u("Gy_yjxl_Edit"),
         u("Gy_printYJZL"), u("TransferWayCode"), u("TransferWayName"), u("印件"), u("印件种类设置")},
        {u("Gy_TransferWay"), u("Gy_TransferWay"), u("运输方式设置"), u("Gy_TransferWay"), u("Gy_TransferWay"),
         u("Gy_TransferWay_Edit"), u("Gy_TransferWay"), u("TransferWayCode"), u("TransferWayName"), u("运输方式"),
         u("运输方式设置")},
        {u("Gy_UnitSet"), u("Gy_UnitSet"), u("计量单位设置"), u("Gy_UnitSet"), u("Gy_UnitSet"), u("Gy_UnitSet_Edit"),
         u("Gy_UnitSet"), u("UnitCode"), u("UnitName"), u("计量单位"), u("计量单位设置")},
        {u("Gy_sendGoodFS"), u("Gy_sendGoodFS"), u("送货方式设置"), u("Gy_sendGoodFS"), u("Gy_sendGoodFS"),
         u("Gy_sendGoodFS_Edit"), u("Gy_sendGoodStyle"), u("sendGoodCode"), u("sendGoodName"), u("送货方式"),
         u("送货方式设置")},
    };
    return rows;
}

const QVector<BaseSortSetSettings>& baseSortSetSettings()
{
    // A row here has twelve values against eleven in the code lists, so rows cannot be copied
    // between the two tables. Suppliers and customers keep separate area and trade tables with the
    // same column names: AreaCode belongs to Cg_AreaSet for suppliers and to Xs_AreaSet for
    // customers.
    static const QVector<BaseSortSetSettings> rows = {
        {u("Gy_MateSort"), u("KF_wlflSet"), u("物料分类设置"), u("KF_wlflSet"), u("KF_wlflSet"), u("KF_KfwlflSet"),
         u("Gy_Material_Edit"), u("Kf_InvSort"), u("InvSortCode"), u("InvSortName"), u("物料分类"), u("物料分类设置")},
        {u("Gy_SupplierSort"), u("Gy_SupplierSort"), u("供应商分类设置"), u("Gy_SupplierSort"), u("Gy_SupplierSort"),
         u("Gy_SupplierSort"), u("Gy_SupplierSort_Edit"), u("Gy_SupplierSort"), u("SupplierSortCode"),
         u("SupplierSortName"), u("供应商分类"), u("供应商分类设置")},
        {u("Gy_areasort"), u("Cg_AreaSet"), u("供应商地区分类设置"), u("Cg_AreaSet"), u("gy_AreaSet"), u("Cg_AreaSet"),
         u("Gy_areasort_Edit"), u("Cg_AreaSet"), u("AreaCode"), u("AreaName"), u("供应商地区分类"),
         u("供应商地区分类设置")},
        {u("Gy_Tradesort"), u("Cg_TradeSet"), u("供应商行业分类设置"), u("Cg_TradeSet"), u("gy_TradeSet"),
         u("Cg_TradeSet"), u("Gy_Tradesort_Edit"), u("Cg_TradeSet"), u("TradeCode"), u("TradeName"),
         u("供应商行业分类"), u("供应商行业分类设置")},
        {u("Gy_CusSortSet"), u("Gy_CusSortSet"), u("客户分类设置"), u("Gy_CusSortSet"), u("Gy_CusSortSet"),
         u("Gy_CusSortSet"), u("Gy_CusSortSet_Edit"), u("Gy_CusSort"), u("CusSortCode"), u("CusSortName"),
         u("客户分类"), u("客户分类设置")},
        {u("Gy_B_AreaSet"), u("Gy_CusAreaSet"), u("客户地区分类设置"), u("Xs_B_AreaSet"), u("Xs_B_AreaSet"),
         u("Gy_CusAreaSet"), u("Gy_B_AreaSet_Edit"), u("Xs_AreaSet"), u("AreaCode"), u("AreaName"), u("客户地区分类"),
         u("客户地区分类设置")},
        {u("Gy_B_TradeSet"), u("Gy_CusTradeSet"), u("客户行业分类设置"), u("Xs_B_TradeSet"), u("Xs_B_TradeSet"),
         u("Xs_TradeSet"), u("Gy_B_TradeSet_Edit"), u("Xs_TradeSet"), u("TradeCode"), u("TradeName"), u("客户行业分类"),
         u("客户行业分类设置")},
    };
    return rows;
}

const BaseSetSettings* findBaseSet(const QString& key) { return findKeyRow(baseSetSettings(), key); }

const BaseSortSetSettings* findBaseSortSet(const QString& key) { return findKeyRow(baseSortSetSettings(), key); }

void takeBaseSet(MasterDataSettings& s, const BaseSetSettings& b)
{
    // The row's key and caption are not copied, and members of s not assigned below keep the
    // values they had before the call.
    s.reportCode = b.ReportCode;
    s.gridCode = b.GridCode;
    s.textGroupCode = b.TextGroupCode;
    s.reportTitle = b.ReportTitle;
    s.editRightKey = b.Str_RightEdit;
    s.table = b.str_TableName;
    s.codeColumn = b.str_FieldCode;
    s.nameColumn = b.str_FieldName;
    // The label is set into fixed sentences, so 计量单位 gives "计量单位编码重复!" for a duplicate code and
    // "该计量单位已被使用,不能删除!" for one in use.
    s.codeMessage = b.str_Label + QStringLiteral("编码重复!");
    s.nameMessage = b.str_Label + QStringLiteral("名称重复!");
    s.inUseMessage = QStringLiteral("该") + b.str_Label + QStringLiteral("已被使用,不能删除!");
    s.deleteErrorMessage = QStringLiteral("系统出现异常,该") + b.str_Label + QStringLiteral("不能被删除!");
}

}   // namespace qorv::rootvale
