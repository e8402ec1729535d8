#pragma once

// The printed purchase order ("物 料 采 购 单"): the company's name, the title, the order's
// header in a ruled frame, a line table with every line of the order (at least six rows), the
// remark, the contract terms and the signature line, laid out on one section that goes on over
// further pages when its lines do not fit one.
//
//   qorv::buyvale::OrderPrint p;                 // the values as the window shows them
//   p.boxes = {{1, "CD00000001"}, ...};
//   p.lines = {{"铜版纸", "787*1092", "10", "2.5", "25.00", ""}};
//   qorv::StoredReport report = qorv::buyvale::buildOrderReport(p);
//   report.showPreview(frame, window);           // or report.writePdf(path)

#include "common/forms/print/stored_report.h"

#include <QMap>
#include <QString>
#include <QVector>

namespace qorv::buyvale {

struct OrderPrintLine
{
    QString name, model, quantity, price, amount, remark;
};

struct OrderPrint
{
    QMap<int, QString> boxes;   // header boxes by index, as shown
    QString terms;              // the contract terms
    QVector<OrderPrintLine> lines;
    QString companyName, companyPhone;
    int priceDecimals = 2;
};

// The fewest line rows the table shows (blank rows numbered on).
inline constexpr int kOrderPrintMinLines = 6;

StoredReport buildOrderReport(const OrderPrint& print);

}   // namespace qorv::buyvale
