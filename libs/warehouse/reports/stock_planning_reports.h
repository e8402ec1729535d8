#pragma once

// The stock planning reports of Stockvale, report lists with their condition dialogs:
// - the safe stock analysis (安全库存分析): the materials with a safety setting, their current
//   stock, saved safe quantity, on request a safe quantity calculated from the recent daily
//   quantities, and a new safe quantity typed in the grid and saved into the material master;
// - the stock forecast (库存预测分析): per material the receipts and issues of the month before
//   the forecast month and of the three months before it, current and safe stock, and the
//   forecast from them, one statement over the stock balance engine;
// - the product sales statistics (产品销售统计分析): finished-goods issues of an accounting period
//   per customer and day of its calendar month, with a total column and a total row;
// - the monthly material plan trace (月物资需求计划追溯分析): the lines of the monthly material
//   plans with demand, requested and issued quantities and the issued share.

#include "libs/warehouse/analyses/stock_alerts.h"

#include <QDate>

namespace qorv {
class Connection;
}

namespace qorv::stockvale {

enum class PlanningReport { SafeStock, Forecast, Sales, PlanTrace };

DocumentListOptions reportListOptions(LibraryFrame& frame, PlanningReport kind);
QueryDialogOptions reportQueryOptions(PlanningReport kind);

// --- safe stock -----------------------------------------------------------------------------
inline const QString safeStockSavedText = QStringLiteral("保存完毕!");
inline const QString safeStockSaveFailedText = QStringLiteral("保存失败,安全库存未作修改!");

// --- stock forecast ---------------------------------------------------------------------------
struct ForecastFilter
{
    QString warehouse, materialClass, material;   // warehouse code, class code prefix, material code
};
// The forecast's statement for the base month (the month before the forecast month): per
// material mnumber, mname, Model, primaryunitname, CurInQuan/CurOutQuan (the base month's
// receipts and issues), FirInQuan .. ThrOutQuan (the first, second and third month before
// it), NowStorage (current stock) and SafeQuan; the materials that moved in those months or
// hold stock, in code order.
QString stockForecastStatement(int baseYear, int baseMonth, const ForecastFilter& filter, QVariantList& params);

struct ForecastTerms
{
    double curIn = 0, firIn = 0, secIn = 0, thrIn = 0;
    double curOut = 0, firOut = 0, secOut = 0, thrOut = 0;
    double safeQuan = 0;
};
// (the four receipt columns less the four issue columns) / 4 + the safe quantity; the columns
// are the month, the first month, the first two and the first three months before it.
double stockForecast(const ForecastTerms& t);

// A month box's text ("2009-01", "2009-1", "2009-01-15") as the first day of its month.
QDate forecastMonth(const QString& text);

inline const QString forecastEmptyText = QStringLiteral("预测日期不能为空!");
inline const QString forecastEarlyText = QStringLiteral("预测日期应大于当前会计期间!");
inline const QString forecastNoDateText = QStringLiteral("预测日期不是有效的年月!");

// --- product sales statistics -----------------------------------------------------------------
// The statement for a period text ("2008.03") and the dialog's boxes: per customer code in
// code order, CusCode, CusName, d1 .. dD (the quantities of each day of the period's calendar
// month; NULL for none) and Total in column D + 1, then NULL up to 31.
QString salesStatement(const QString& period, const QueryConditions& conditions, QVariantList& params);
// The first day of the period text's calendar month (invalid for a text that is none).
QDate salesMonth(const QString& period);

// --- monthly material plan trace --------------------------------------------------------------
inline const QString notEmptyText = QStringLiteral("不能为空!");
inline const QString notZeroText = QStringLiteral("不能为零!");

STOCKVALE_KIND_WINDOWS(Kf_frmSafeStockCxjg, Kf_frmSafeStockCxtj, PlanningReport::SafeStock);
STOCKVALE_KIND_WINDOWS(Kf_frmStockForecastAna, Kf_frmStockForecastAnaCxtj, PlanningReport::Forecast);
STOCKVALE_KIND_WINDOWS(Kf_FrmProduceSellAssay, Kf_FrmProduceSellAssayQuerry, PlanningReport::Sales);
STOCKVALE_KIND_WINDOWS(Total_OtherPlanExecuteList, Total_OtherPlanExecuteQuery, PlanningReport::PlanTrace);

}   // namespace qorv::stockvale
