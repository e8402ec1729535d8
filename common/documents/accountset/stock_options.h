#pragma once

// The warehouse options of an account set (Gy_AccInformation, system code
// "kf" and two items of "gy" and "chhs") as the warehouse library keeps them
// while it is loaded, and the readers of the account set's state that ask
// the database every time.
//
//   qorv::StockOptions& o = frame.stockOptions();        // filled by the start-up
//   if (o.KF_Batch == 1) ...
//   if (qorv::IsStockInitDone(frame.connection())) ...   // opening stock closed
//
// Option values are read as the leading number of ItemValue rounded half to
// even (0.6 is 1, 1.5 is 2, an empty value 0); 1 means on.

#include <QString>

namespace qorv {

class Connection;

struct StockOptions
{
    int KF_Area = 0;            // storage areas inside a warehouse
    int KF_Batch = 0;           // stock kept by batch
    int KF_Quan = 0;            // expiry dates managed
    int KF_Exceed = 0;          // an issue may exceed its request
    int KF_Forbid = 0;          // a stock count freezes its warehouse
    int KF_Alart = 0;           // highest and lowest stock warnings
    int KF_Allow = 0;           // stock may go negative
    int KF_HLFlag = 0;          // the warnings use the limits per warehouse and area
    int KF_Check = 0;           // audits post stock: 1 whenever the row exists, whatever its value
    int AssiUnit = 0;           // auxiliary units in use ("gy"/"assiunit")
    bool Chhs_Qmclcy = false;   // "chhs"/"Chhs_Qmclcy" equals 1
};

// Fills `options` from Gy_AccInformation: the "kf" rows by their item code
// (trimmed, letter case counts; the last of two equal items wins), then
// "gy"/"assiunit" and "chhs"/"Chhs_Qmclcy". An option whose row is missing
// keeps the value an earlier load gave it. Throws DbError on a NULL value of
// an option read by its number, on a Chhs_Qmclcy that is no number (the
// options read before it keep their new values) and on database errors.
void LoadStockOptions(Connection& conn, StockOptions& options);

// The warehouse initialisation (entry of opening stock) is finished:
// "KF"/"KFInit" read as a truth value (a number other than 0, or "True").
// A missing row, NULL, or a value that is neither a number nor a truth value
// (the empty text among them) throws DbError: the state has no answer.
bool IsStockInitDone(Connection& conn);

// Material receipts for settlement are made by the warehouse library:
// "chhs"/"Chhs_ClrkdKfsc" whose trimmed value is the number 1 ("1", " 1 ",
// "1.0"). No row or NULL is false; a text that is no number throws DbError.
bool IsReceiptByWarehouse(Connection& conn);

// The same setting as the settlements, their bill list and the month-end
// close read it: the first row whose trimmed item code is "Chhs_ClrkdKfsc",
// under any system code, is on when its trimmed value is the text "1" ("1.0"
// is off). No row or NULL is off; no value fails.
bool ReceiptByWarehouseOn(Connection& conn);

}   // namespace qorv
