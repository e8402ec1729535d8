#pragma once

// The columns of Gy_Warehouse that the warehouse card writes beside its boxes (code, name and
// the boxes its settings list), from what the card's quota box, attribute, ticks and costing
// flag hold: one definition for the card and for whoever adds a warehouse as the card does
// (the sample account set's tool).
//
//   WarehouseCard c;  c.quota = "5000元";
//   values += warehouseCardColumns(c, true);   // moneyration 5000, ..., pricemode "无"

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

namespace qorv::basedata {

struct WarehouseCard
{
    QString quota;                 // the quota box: the number it begins with is written, 0 without one
    QString attribute;             // the attribute's choice
    bool areas = false;            // 货区管理
    bool reserveWarning = false;   // 储备预警
    int costingFlag = 0;           // the stored costing flag a change keeps
};

// The columns in the order they are written; a new warehouse's costing flag is 0.
QVector<QPair<QString, QVariant>> warehouseCardColumns(const WarehouseCard& c, bool adding);

}   // namespace qorv::basedata
