#pragma once

// The data layer of the material card (Gy_Material): its row, the auxiliary
// units it is counted in (Gy_UnitConver), the work order that produces it and
// its lubricant record. A save is one transaction: the material, its units
// when given, the work order and the lubricant; a change over a material with
// stock on hand is refused, inside the transaction on the locked stored row,
// when it would change what the stock is counted in.
//
//   qorv::material::MaterialWrite w;  w.number = "M1";  w.columns = {{"MNumber", "M1"}, {"MName", "纸"}};
//   qorv::material::insertMaterial(conn, w);                       // DbError: nothing written
//   const auto r = qorv::material::updateMaterial(conn, w, stock);
//   if (r.kind != qorv::material::StockRefusal::None) show(r.message);

#include "platform/db/connection.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace qorv::material {

// One auxiliary unit of a material as the card's grid holds it.
struct UnitRow
{
    QString code;
    QString name;
    double rate1 = 0;   // ConverRate1, the numerator
    double rate2 = 0;   // ConverRate2, the denominator
    bool isDefault = false;
    QString packageNumber;
};

// What one save writes.
struct MaterialWrite
{
    QString number;
    QVector<QPair<QString, QVariant>> columns;   // the material's columns in the order they are written
    std::optional<QVector<UnitRow>> units;       // replace the material's units; none: they stay
    bool linksWorkOrder = false;                 // the card names the work order that produces the material
    QString workOrder;                           // that order (empty: none)
    bool lubricant = false;                      // the material is a lubricant: its record kept by name and model
    QString lubricantName, lubricantModel;
};

// What a stored material's stock is counted in, as the card now says it.
struct StockFields
{
    QString primaryUnit, primaryUnitName;
    bool batches = false;
    bool shelfLife = false;
};

enum class StockRefusal { None, MainUnit, Batches, ShelfLife, AuxiliaryUnit };
struct StockRefused
{
    StockRefusal kind = StockRefusal::None;
    QString message;
};

// A new material. A number stored meanwhile fails at the key (DbError
// UniqueViolation); nothing is written on any failure.
void insertMaterial(Connection& conn, const MaterialWrite& w);
// A change of a stored material. While stock is kept of it the main unit, the
// batch and shelf-life flags and, when units are written, the rates of the
// auxiliary units stock is kept in may not change: refused with nothing written.
StockRefused updateMaterial(Connection& conn, const MaterialWrite& w, const StockFields& card);
// Replaces the material's auxiliary units alone, in one transaction.
void saveUnits(Connection& conn, const QString& number, const QVector<UnitRow>& units);

// Deletes a material with its auxiliary units and lubricant record, in one
// transaction. A work order that produces it refuses the delete: its number
// comes back (the first by number) and nothing is deleted. A reference of
// another table throws DbError ForeignKeyViolation.
std::optional<QString> deleteMaterial(Connection& conn, const QString& number);

// A material is in use when deleting it would break a reference of another
// table (tried in a transaction that is always rolled back), or when a work
// order produces it or stock is kept of it. `unknown`: the probe failed otherwise.
bool materialInUse(Connection& conn, const QString& number, bool& unknown);

// The material's row of Gy_V_material (empty when there is none).
RecordSet materialCard(Connection& conn, const QString& number);
// Its auxiliary units of Gy_V_UnitConver by unit code.
RecordSet materialUnits(Connection& conn, const QString& number);
bool numberTaken(Connection& conn, const QString& number);
// Another material of the same name, model and class (and main unit name when
// given); without `exceptNumber`: any material.
bool nameTaken(Connection& conn, const std::optional<QString>& exceptNumber, const QString& name, const QString& model,
               const QString& sort, const std::optional<QString>& unitName);
// The material class exists and is not a last-level class.
bool sortNotLast(Connection& conn, const QString& sort);
// A unit of measure (code, name; trimmed) by its code.
std::optional<QPair<QString, QString>> unitOfMeasure(Connection& conn, const QString& code);
// A material's number and name (trimmed) by its number.
std::optional<QPair<QString, QString>> materialName(Connection& conn, const QString& number);
// The greatest material number beginning with `prefix` (empty: none).
QString greatestNumber(Connection& conn, const QString& prefix);
// Every material number (trimmed) in number order: the card's navigation.
QStringList materialNumbers(Connection& conn);

}   // namespace qorv::material
