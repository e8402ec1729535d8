#pragma once

// The columns the department and the process-step cards write beside their boxes (code, name
// and the boxes their settings list): one definition for the cards and for whoever adds such a
// record as the card does (the sample account set's tool).
//
//   values += departmentCardColumns("生产部门", true, QString(), 1);
//   values += processCardColumns("印刷工序", "0.02");

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

namespace qorv::basedata {

// Its property (DeptProp, the card's choice) and, for a new department, its parent (empty at the
// first level) and level.
QVector<QPair<QString, QVariant>> departmentCardColumns(const QString& property, bool adding, const QString& parent,
                                                        int level);
// Its class (the card's choice) and the unit wage as the number its box reads.
QVector<QPair<QString, QVariant>> processCardColumns(const QString& processClass, const QString& wage);

}   // namespace qorv::basedata
