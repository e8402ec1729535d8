#pragma once

// Quantities between a material's stock unit and its purchase or sale unit,
// and the expiry date of a material kept with a shelf life.
//
//   // stock-unit quantity of a receipt line into the notice line's purchase unit
//   const double q = qorv::ConvertPurchaseUnit(conn, line.quantity, line.material, 1);
//   QDate expiry = receiptDate;
//   qorv::GetExpiryDate(conn, material, expiry);

#include <QDate>
#include <QString>

#include <optional>

namespace qorv {

class Connection;

// The one rule of every unit rate of a material: `baseUnits` of the stock
// (base) unit make `otherUnits` of the other unit (PurInvCon1/PurInvCon2,
// SaleInvCon1/SaleInvCon2, and Gy_UnitConver's ConverRate1/ConverRate2).
// Direction 1: a base quantity into the other unit (q * other / base); any
// other direction the other way (q * base / other). Not rounded; nullopt when
// a rate is 0, which converts nothing.
std::optional<double> ConvertByRates(double quantity, double baseUnits, double otherUnits, int direction);

// Gy_Material's PurInvCon2 purchase units hold PurInvCon1 stock units.
// Direction 1: stock unit to purchase unit (quantity / ratio); any other
// direction the other way (quantity * ratio). Not rounded. A material that
// does not exist or whose factors are 0 or empty cannot be converted: throws
// DbError, so the caller's transaction rolls back instead of writing 0 or an
// infinite quantity back.
double ConvertPurchaseUnit(Connection& conn, double quantity, const QString& material, int direction);
// The same with the sale unit (SaleInvCon1, SaleInvCon2).
double ConvertSaleUnit(Connection& conn, double quantity, const QString& material, int direction);

// The two rates of the auxiliary unit `unitCode` of the material, as Gy_UnitConver keeps
// them (ConverRate1 base units make ConverRate2 auxiliary units); none when the material has
// no such unit.
struct UnitRates
{
    double baseUnits = 0;
    double otherUnits = 0;
};
// The conversion of ConvertPurchaseUnit and ConvertSaleUnit from a material's two counts read
// already (`rates`, nothing for a material that does not exist), with the same refusals: for a
// document whose lines' counts come with the lines in one statement.
double ConvertByMaterialRates(double quantity, const std::optional<UnitRates>& rates, const QString& material,
                              int direction);

// The select list's two columns of the sale unit's counts (SaleInvCon1 AS SaleStock, SaleInvCon2
// AS SaleOther) of the material of the stored line `s` (Gy_InOutSub), read from the line's
// material joined as `m` (lineMaterialJoin of stock_cover.h): NULL for a material the master
// does not know, 0 for an empty count.
inline const QString joinedSaleRateColumns =
    QStringLiteral("CASE WHEN m.MNumber IS NULL THEN NULL ELSE COALESCE(m.SaleInvCon1, 0) END AS SaleStock, "
                   "CASE WHEN m.MNumber IS NULL THEN NULL ELSE COALESCE(m.SaleInvCon2, 0) END AS SaleOther");

// The counts of the auxiliary unit `unitCode` of the material (Gy_UnitConver: ConverRate1 base
// units make ConverRate2 auxiliary units), for ConvertByRates; none when the material does not
// have the unit.
std::optional<UnitRates> auxiliaryUnitRates(Connection& conn, const QString& material, const QString& unitCode);

// The material found by its number, else by its name (the text as given):
// when it is kept with a shelf life (Isbzqgl), the start date plus
// ExpireYear * 365 + ExpireDay days, then ExpireMonth calendar months (the
// month's last day when the day does not exist); otherwise the start date.
// The date is written back into `start` and returned. Throws DbError.
QDate GetExpiryDate(Connection& conn, const QString& material, QDate& start);

}   // namespace qorv
