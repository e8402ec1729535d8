#pragma once

// What the stock planning reports read and write beside their list statements: the safe
// quantity calculated from a material's recent lines, the saved safe quantities, and the first
// month the stock forecast may be asked for.
//
//   const double q = calcSafeQuan(conn, "M001", 10, 5, QDate::currentDate());
//   saveSafeQuantities(conn, {{"M001", q}});

#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace qorv::stockvale {

// The safe quantity of a material from the daily sums of its lines' received quantities over
// the `safety` days before `day` (both ends included): the deviation of the first `days` of
// the advcourse + 1 daily values around their mean (the mean over every value, divided by
// advcourse), times `safety`. 0 when advcourse is 0 or below.
double calcSafeQuan(Connection& conn, const QString& material, double safety, int advcourse, const QDate& day);

struct SafeQuantity
{
    QString material;
    double quantity = 0;
};
// Sets SafeQuan of each material, all in one transaction (a failure rolls every row back and
// throws DbError).
void saveSafeQuantities(Connection& conn, const QVector<SafeQuantity>& quantities);

// The first month the forecast may be asked for: the month after the first accounting period
// whose warehouse is not closed; when every period is closed, the month of `loginDate`.
QDate earliestForecastMonth(Connection& conn, const QDate& loginDate);

}   // namespace qorv::stockvale
