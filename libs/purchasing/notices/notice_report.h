#pragma once

// The printed receipt or return notice: the company's name, the notice's title, its header
// boxes in a ruled frame (caption and value, three to a row), a line table with every line of
// the notice and its totals, and the signature line; one section that goes on over further
// pages when its lines do not fit one.
//
//   qorv::buyvale::NoticePrint p;                 // the values as the window shows them
//   p.title = "收料通知单";
//   p.fields = {{"单据号", "SL00000001"}, ...};
//   p.lines = {{"M1", "铜版纸", "787*1092", "令", "B01", "10", "2.5", "25.00"}};
//   qorv::StoredReport report = qorv::buyvale::buildNoticeReport(p);
//   report.showPreview(frame, window);            // or report.writePdf(path)

#include "common/print/stored_report.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace qorv::buyvale {

struct NoticePrintLine
{
    QString material, name, model, unit, batch, quantity, price, amount;
};

struct NoticePrint
{
    QString title;                                 // the bill design's title
    QString companyName;
    QVector<QPair<QString, QString>> fields;      // header captions and values, in order
    QVector<NoticePrintLine> lines;
    QString maker, checker;
    int priceDecimals = 2;
};

StoredReport buildNoticeReport(const NoticePrint &print);

} // namespace qorv::buyvale
