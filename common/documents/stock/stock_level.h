#pragma once

// Stock level warning: while a stock document line is entered or saved, whether the stock it
// leaves behind passes the storage limits of its material, or of its warehouse and area.
// Advisory only: the caller shows the text (Stockvale's message box, OK button, error icon)
// and goes on.
//
//   qorv::StockLevelQuery q;
//   q.byWarehouse = options.KF_HLFlag;  q.warehouse = wh;  q.material = mnumber;  q.area = area;
//   q.quantity = qty;  q.direction = 1;  q.documentId = 0;
//   if (const QString w = qorv::stockLevelWarning(conn, q); !w.isEmpty()) frame.ShowMsg(w, 0, 1);
//
// A failed statement reaches the caller (DbError).
#include <QString>

#include <functional>

namespace qorv {

class Connection;

struct StockLevelQuery
{
    int byWarehouse = 0;   // non-zero: limits and stock of the warehouse and area (KF_V_NowQuannew);
                           // 0: the material's limits and its stock in all warehouses
    QString warehouse;
    QString material;
    QString area;   // empty: none
    double quantity = 0;
    int direction = 1;       // 1: the line adds the quantity to stock; anything else takes it out
    qint64 documentId = 0;   // the document being edited, 0 while new
};

inline const QString overstockText = QStringLiteral("库存超储,请检查库存量!");
inline const QString understockText = QStringLiteral("库存低储,请检查库存量!");

// The warning the line deserves: overstockText, understockText or an empty text.
QString stockLevelWarning(Connection& conn, const StockLevelQuery& query);

}   // namespace qorv
