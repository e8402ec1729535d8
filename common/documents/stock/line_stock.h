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
// Shows nothing. By default it never throws: a failing statement counts as no stock (false,
// stock 0); with throwOnError the DbError reaches the caller (the finance library's reading).
#include <QString>

namespace qorv {

class Connection;

struct LineStockOptions
{
    bool byBatch = false;     // KF_Batch is 1
    bool assiUnits = false;   // AssiUnit is 1
    // The stock key columns may hold NULL or blanks for a missing part: project and grade
    // compare with NULL as empty, batch and auxiliary unit with the stored value trimmed and
    // NULL as empty. Without it the columns are compared as stored (the warehouse documents
    // keep the empty text there), so that letter case does not count on either engine.
    bool nullAsEmpty = false;
    bool throwOnError = false;   // a failing statement throws DbError instead of counting as no stock
};

struct LineStockKey
{
    QString warehouse;
    QString material;
    QString area;       // empty: every area
    QString batch;      // only with byBatch
    QString assiUnit;   // only with assiUnits
    QString grade;      // only for a graded material
    QString project;    // always; empty matches positions without a project
};

// True when the stock found is at least `quantity`; `stock` receives the stock found (0 when
// no position matches). A material that is not in Gy_Material (looked up trimmed) gives false
// with stock 0. The document id takes no part.
bool GetLineStock(Connection& conn, const LineStockOptions& options, const LineStockKey& key, double quantity,
                  qint64 documentId, double& stock);

}   // namespace qorv
