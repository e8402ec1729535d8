#pragma once

// What a storekeeper does with current stock besides posting documents: a manager's correction
// of one position (with its trail), and the slow-mover judgement of a period as the statement a
// report reads, both without a window.
//
//   switch (qorv::correctCurrentStock(conn, {nowQuanId, shownQuantity, typed, operatorCode, operatorName})) ...
//   const QString sql = qorv::slowMoverStatement(conditions, params);   // each query's own rows
//
// The rebuild of current stock from what was posted is the template's procedure
// (database/procedures/warehouse_period.h, rebuildCurrentStock).
#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;

struct StockCorrection
{
    qint64 nowQuanId = 0;
    double shown = 0;       // the quantity the window showed: the row must still hold it
    double quantity = 0;    // the quantity it is set to
    QString operatorCode;   // must carry the manager flag
    QString operatorName;   // written to the trail
};

enum class CorrectionResult {
    Written,      // the row holds the new quantity, the trail row is written
    Unchanged,    // the quantity was what the row holds already: nothing written
    Missing,      // no such row any more: nothing written (the row counts as saved)
    Changed,      // the row was changed (a posting) since it was shown: nothing written
    NotManager,   // the operator carries no manager flag: nothing written
};

// One transaction: the row's warehouse under a share lock (a month-end close and a rebuild of
// its stock wait for the correction, and it for them), the row locked, the guards, the new
// quantity, and a Kf_NowQuanAdjust row with the old and new quantity and their difference,
// which the stock rebuild adds to the postings so that a rebuild keeps the correction, and the
// time it counts at (AdjustTime): now, or the start of the first later period the warehouse has
// open when it has closed the period of now, so that no closed month changes after its close.
// Written once for both engines (database/server/sql/procedures/stock_correction.sql); on a server
// the owner's function, which refuses (42501) a login that is not the account set's
// administrator itself and names the login's operator in the trail. Throws DbError on database
// errors, and where a quantity, or the difference, is not finite or does not fit a float column
// (nothing written).
CorrectionResult correctCurrentStock(Connection& conn, const StockCorrection& correction);

// The over-stock basis of the judgement.
inline const QString maxReserveBasis = QStringLiteral("最高储备量");
inline const QString safeStockBasis = QStringLiteral("安全库存量");
inline const QString slowState = QStringLiteral("呆滞");
inline const QString overState = QStringLiteral("积压");

struct SlowMoverQuery
{
    QString material;   // empty: every material
    QDate from, to;
    QString classCode;        // material class prefix; empty: every class
    double minTurnover = 0;   // below it (or without any issue when 0) a material in stock is slow-moving
    QString basis = maxReserveBasis;
};

// The judgement as one statement (values into `params`) whose rows are the judged materials, no
// order: a material whose stock is above the basis is overstocked; one in stock that turned less
// than minTurnover in the period (or not at all) is slow-moving; issued quantities are those of
// audited documents dated in the period. Its columns: mnumber, mname, model, primaryunit,
// highstorage, safetystorage, nowstorage, issued, overstorage, mcircle (the period's days),
// concircle (turnover), chacircle (days per turn) and state (slowState or overState). A report
// reads it as a derived table with conditions of its own; each query computes its own rows
// (nothing shared between workstations).
QString slowMoverStatement(const SlowMoverQuery& query, QVariantList& params);

}   // namespace qorv
