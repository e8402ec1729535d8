#pragma once

// The stock an issue's audit finds for its lines, read inside the audit's transaction from the
// stock rows of its materials as it locks them, so that what it reads cannot change before it
// posts: of two workstations issuing the last units of one position only the first gets them.
//
//   // in the order every posting locks
//   if (auto short_ = qorv::lockAndFindUncoveredLine(conn, wh, project, lines, options))
//       refuse(qorv::stockRefusalText(short_->stock), short_->index);
#include "common/documents/accountset/stock_options.h"

#include <QString>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;

// A stored line as the check reads it: the quantity as stored (negative on a red document).
struct CoverLine
{
    qint64 sub = 0;   // InOutSubID
    QString material, area, batch, assiUnit, grade;
    double quantity = 0;
    bool batchManaged = false;
    bool exempt = false;   // comes in with the document itself (bought directly for it): not checked
    bool known = false;    // the material master holds its material
    bool graded = false;   // its material keeps grades (IsGrade empty or not 0): stock of its grade only
};

// What a stored line of Gy_InOutSub `s` needs of its material, for a statement's select list:
// one number, lineMaterialBatches set when the material is kept by batch (ispcgl),
// lineMaterialDirect when it is bought directly for its issue (IsDgtMnumber 1),
// lineMaterialGraded when it keeps grades (IsGrade empty or not 0); NULL for a material the
// master does not know. Asked for by the material's key line by line, or, as joinedMaterialFlags,
// read from the material's row that lineMaterialJoin joins to the line.
inline const QString materialFlagsSum = QStringLiteral("CASE WHEN COALESCE(m.ispcgl, 0) <> 0 THEN 1 ELSE 0 END "
                                                       "+ CASE WHEN m.IsDgtMnumber = 1 THEN 2 ELSE 0 END "
                                                       "+ CASE WHEN COALESCE(m.IsGrade, 1) <> 0 THEN 4 ELSE 0 END");
inline const QString lineMaterialFlags =
    QStringLiteral("(SELECT ") + materialFlagsSum + QStringLiteral(" FROM Gy_Material m WHERE m.MNumber = s.MNumber)");
// The line's material as `m`, joined by the master's key (keyedLeftJoin: one row or none, one
// look-up a line): a statement that reads several columns of the material probes its key once a
// line, not once a column. Of `m` it reads MNumber (NULL for a material the master does not
// know), ispcgl, IsDgtMnumber, IsGrade, purinvcon1, purinvcon2, SaleInvCon1 and SaleInvCon2.
QString lineMaterialJoin(const Connection& conn);
inline const QString joinedMaterialFlags =
    QStringLiteral("CASE WHEN m.MNumber IS NULL THEN NULL ELSE ") + materialFlagsSum + QStringLiteral(" END");
constexpr int lineMaterialBatches = 1;
constexpr int lineMaterialDirect = 2;
constexpr int lineMaterialGraded = 4;

// "您要出库的数量大于现存量,现存量为:<stock>"
QString stockRefusalText(double stock);

// Whether a line whose stock does not cover it is refused: a line kept by batch (KF_Batch on)
// always, any other unless KF_Allow.
bool shortageRefused(const StockOptions& options, bool batchManaged);

// Whether a line taking `quantity` (stock unit) out of the stock found is refused: a line kept
// by batch (KF_Batch on) never takes more than its batch holds; any other only with KF_Allow.
bool overIssueRefused(const StockOptions& options, bool batchManaged, double stock, double quantity);

struct StockShortfall
{
    int index = 0;      // of the line in `lines`
    double stock = 0;   // what its position holds
};

// Locks the stock rows in `warehouse` of the materials of the lines taking goods out (positive
// quantity), in the order every posting locks stock rows, and finds on the rows locked the
// first issuing line (positive quantity, not exempt, with its batch when kept by batch) the
// stock of its position does not cover as the options say; nothing when all are covered.
// `lines` are the stored lines of one document in their order, `project` its header's.
std::optional<StockShortfall> lockAndFindUncoveredLine(Connection& conn, const QString& warehouse,
                                                       const QString& project, const QVector<CoverLine>& lines,
                                                       const StockOptions& options);

}   // namespace qorv
