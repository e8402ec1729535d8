#pragma once

// The process steps of one work order as the outsourcing order's step picker lists them, each
// marked when an outsourcing order already gives it out and when the work order names it to be
// given out, and the pick of the ticked ones with the work order's header values, which the
// entry window writes into its own boxes and grid.
//
//   const QVector<qorv::OutsourcingStep> steps = qorv::outsourcingStepsOf(conn, "SCD2024050001");
//   const qorv::OutsourcingStepPick pick = qorv::pickOutsourcingSteps(conn, "SCD2024050001", steps, {0, 2});

#include "common/documents/outsourcing/outsourcing_order.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace qorv {

class Connection;

// One process step of a work order as the picker lists it.
struct OutsourcingStep
{
    QString bjname, jgsx, gxbm, gxmc, dw, sjcc, gyyq;
    double jgsl = 0, fhs = 0;
    bool givenOut = false;     // an outsourcing line of the work order names this part and step
    bool outsourced = false;   // the step's sfwf is "是"
};

// Which steps a list holds: every step of the work order in the order they were entered
// (gdid), or only those marked to be given out (sfwf "是") in their processing order (jgsx).
enum class OutsourcingStepList { EveryStep, OutsourcedSteps };

// The steps of `workOrder` that `list` holds, in its order; empty for an empty or unknown number.
QVector<OutsourcingStep> outsourcingStepsOf(Connection& conn, const QString& workOrder,
                                            OutsourcingStepList list = OutsourcingStepList::EveryStep);

struct OutsourcingStepPick
{
    QString workOrder;
    bool workOrderFound = false;   // the header values below are the work order's
    QString jbr, yjmc;
    QDate kdrq, jhrq;                 // invalid: the work order holds no date
    QVector<OutsourcingLine> lines;   // numbered 1, 2, 3 in list order
};

// The pick of the ticked `steps` of `workOrder` (their indexes in outsourcingStepsOf's order).
OutsourcingStepPick pickOutsourcingSteps(Connection& conn, const QString& workOrder,
                                         const QVector<OutsourcingStep>& steps, const QVector<int>& ticked);

}   // namespace qorv
