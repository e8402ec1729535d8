#pragma once

// The columns of Gy_Material that the material card writes, from what its boxes, ticks and
// choices hold: one routine for the card's save and for whoever writes a material as the card
// does (the sample account set's tool).
//
//   qorv::material::MaterialCard c;
//   c.texts[0] = "0101001";  c.texts[1] = "双铜纸";  c.checks[1] = true;   // bought
//   w.columns = qorv::material::materialColumns(c, true);

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>

namespace qorv::material {

// What the card holds, by the card's box and tick numbers.
struct MaterialCard
{
    static constexpr int kBoxes = 65;
    static constexpr int kChecks = 21;
    enum class Picture { Kept, Cleared, Chosen };

    std::array<QString, kBoxes> texts;   // the boxes' texts
    std::array<QString, kBoxes> tags;    // the codes behind the boxes that show a name
    std::array<bool, kChecks> checks {};
    int batchMeasure = 0;   // the index of the batch measure's choice
    QString abcSort;        // the ABC class's choice
    QString property;       // the property's choice ("1-…"): its first character is written
    int checkType = 0;      // the index of the check type's choice
    int orderType = 0;      // the index of the order type's choice
    Picture picture = Picture::Kept;
    QByteArray pictureBytes;       // the chosen picture
    bool strictSaleRates = true;   // a new material's sales rate must read as a number
    bool linksWorkOrder = false;   // the card names the work order that produces the material
    QString workOrder;             // that order's number, as typed
};

// The material's columns in the order they are written; a new material's with its number. A
// sales rate that is no number, where the card is strict, throws std::runtime_error (the
// value is out of the column's range).
QVector<QPair<QString, QVariant>> materialColumns(const MaterialCard& c, bool newMaterial);

}   // namespace qorv::material
