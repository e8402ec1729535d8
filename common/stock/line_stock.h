#pragma once

// Line stock: the current stock (Kf_NowQuan) that matches one stock document line, and
// whether it covers the line's quantity. The key narrows with the material (grades only for a
// graded material) and the options (batches with KF_Batch, auxiliary units with AssiUnit).
//
//   double stock = 0;
//   qorv::LineStockKey k{wh, mnumber, area, batch, assiUnit, grade, project};
//   if (!qorv::GetLineStock(conn, {options.KF_Batch == 1, options.AssiUnit == 1}, k, qty, id, stock))
//       ...   // refuse or warn, by the form's options
//
// Never throws and shows nothing: a failing statement counts as no stock (false, stock 0).
#include <QString>

namespace qorv {

class Connection;

struct LineStockOptions {
    bool byBatch = false;      // KF_Batch is 1
    bool assiUnits = false;    // AssiUnit is 1
};

struct LineStockKey {
    QString warehouse;
    QString material;
    QString area;        // empty: every area
    QString batch;       // only with byBatch
    QString assiUnit;    // only with assiUnits
    QString grade;       // only for a graded material
    QString project;     // always; empty matches positions without a project
};

// True when the stock found is at least `quantity`; `stock` receives the stock found (0 when
// no position matches). The document id takes no part.
bool GetLineStock(Connection &conn, const LineStockOptions &options, const LineStockKey &key, double quantity,
                  qint64 documentId, double &stock);

} // namespace qorv
