#pragma once

// The columns of Gy_Supplier that the supplier card writes beside its code and name, from what
// its boxes and ticks hold: one definition for the card and for whoever adds a supplier as the
// card does (the sample account set's tool).
//
//   SupplierCard c;   // every box empty
//   values = supplierCardColumns(c, true);

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>

namespace qorv::basedata {

struct SupplierCard
{
    static constexpr int kBoxes = 35;
    std::array<QString, kBoxes> texts;   // the boxes' texts
    std::array<QString, kBoxes> tags;    // the codes behind the boxes that show a name
    bool evaluated = false;              // written for a new supplier only
    bool stopped = false;
};

// The columns in the order they are written.
QVector<QPair<QString, QVariant>> supplierCardColumns(const SupplierCard& c, bool adding);

}   // namespace qorv::basedata
