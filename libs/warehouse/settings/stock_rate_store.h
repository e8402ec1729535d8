#pragma once

// The stock-rate bands as they are stored: the two kinds (the stock rates of
// KF_StockRate, the supply/consumption rates of Kf_SuppIssueRate), their
// bands in key order, a band's save and delete. Each write is one
// transaction with bound values.
//
//   qorv::stockvale::RateBand b{.from = 0.5, .to = 1, .property = "正常"};
//   qorv::stockvale::saveRateBand(conn, qorv::stockvale::rateKind("0"), b);   // b.id set

#include "platform/db/connection.h"

#include <QString>
#include <QVector>

namespace qorv::stockvale {

struct RateKind
{
    QString code;   // layout and report code
    QString title;
    QString table;
    QString fromColumn, toColumn;
};

// "0" (or any text reading 0) the stock rates, any other number the supply/consumption rates.
const RateKind& rateKind(const QString& pcode);

struct RateBand
{
    qint64 id = 0;   // nID; 0 for a band not stored yet
    double from = 0;
    double to = 0;   // 0: no end
    QString property;
    QString appraise;
};

// The bands in key order.
QVector<RateBand> loadRateBands(Connection& conn, const RateKind& kind);
// One transaction: a stored band locked and rewritten (a band deleted meanwhile elsewhere is
// not written again: false); a new band inserted, its nID set in `band`. Throws DbError.
bool saveRateBand(Connection& conn, const RateKind& kind, RateBand& band);
void deleteRateBand(Connection& conn, const RateKind& kind, qint64 id);

}   // namespace qorv::stockvale
