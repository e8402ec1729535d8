#pragma once

// The materials' fetch formulas (Gy_MaterialFormula), one line each, every
// write one transaction; a failed statement throws DbError.
//
//   const qint64 mid = saveMaterialFormula(conn, 0, "M1", "QC(\"M1\")");   // a new line: its MID
//   deleteMaterialFormula(conn, mid);

#include <QPair>
#include <QString>
#include <QVector>

#include <optional>

namespace qorv {
class Connection;
}

namespace qorv::rootvale {

struct FormulaLine
{
    qint64 mid = 0;
    QString number;    // trimmed
    QString name;      // the material's name, trimmed
    QString formula;   // trimmed
};

// Every line by MID, with its material's name.
QVector<FormulaLine> materialFormulas(Connection& conn);
// A material in use (not stopped) by its number or its name: number and name trimmed.
std::optional<QPair<QString, QString>> activeMaterial(Connection& conn, const QString& numberOrName);
// Writes a line: `mid` 0 makes a new one and returns its MID; a stored line
// deleted meanwhile elsewhere is not written again. Returns `mid` otherwise.
qint64 saveMaterialFormula(Connection& conn, qint64 mid, const QString& number, const QString& formula);
void deleteMaterialFormula(Connection& conn, qint64 mid);

}   // namespace qorv::rootvale
