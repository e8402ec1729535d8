#pragma once

// The documents of a warehouse's opening and the end of its initialisation.
//
// Two kinds of the stock document store (stock_store.h):
//   - the opening purchase receipt (1211): booked into the opening period, audited without
//     posting, not saved or deleted once the initialisation is finished;
//   - the consignment receipt (1220), goods held for others: its audit posts it (under its own
//     id in Kf_NowQuanMove, so its unaudit takes exactly that back), records its batches with
//     their OutGasQuan and raises the received quantities of its source receipt notice (its
//     ReceiptID) inside the posting's procedures (stock_post.sql), so that no operator's login
//     writes a notice's received quantity; the unaudit takes all of it back (stock_unpost.sql).
// The opening stock document (1213) on its own tables KF_StartMain / Kf_StartSub, with its
// batch rows in kf_batch (isqc 0).
//
// The end of the initialisation (the finishing dialog and the warehouse parameters) is one
// transaction, the procedure endInitialisation() (opening_stock_procedures.h; on a server the
// owner's function) after the parameters' writes: it locks the KFInit option, and only when the
// initialisation is not finished yet sets it, puts every warehouse's closing flag back to open
// and carries the opening stock into current stock (KF_SP_StartIntoQuan, which itself runs once
// in an account set's life). Run again (a second workstation, after a crash) it changes nothing.
//
//   qorv::StockDocument opening;  opening.header.warehouse = "01";  opening.lines = ...;
//   qorv::StockOutcome r = qorv::saveOpeningStock(conn, opening, ctx, login.LoginDate);
//   qorv::closeOpeningPeriods(conn, {"01", "02"}, login.operatorName, true);
//   qorv::InitialisationOutcome f = qorv::finishStockInitialisation(conn);
#include "common/documents/docstate/outcome.h"
#include "common/documents/docstate/own_document.h"
#include "common/documents/stock/stock_store.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace qorv {

class Connection;
struct NoticeLineRule;
struct OwnDocumentTables;

const StockPolicy& openingReceiptPolicy();       // 1211 期初采购入库单
const StockPolicy& consignmentReceiptPolicy();   // 1220 代储入库单

// What the fills of these receipts take from a notice line (receiptFromNotice). The
// consignment receipt: a weighed line its net weight (also on a red receipt), an unweighed
// line its quantity on a blue receipt and its regular quantity on a red one, and the line's own
// auxiliary quantity. The opening receipt: the line's quantity, weighed or not.
const NoticeLineRule& consignmentNoticeRule();
const NoticeLineRule& openingNoticeRule();

// The question a new consignment receipt from receipt notice `noticeId` asks before it is
// saved, listing its lines' materials that were not inspected: for each material of `materials`
// (the lines' codes, in their order) the first line of the notice with that material, when it
// has no grade, as five blanks, the code, two blanks and the name. Empty (nothing to ask) when
// the notice is exempt from inspection (NotCheck), missing, or lists nothing.
QString consignmentInspectionQuestion(Connection& conn, qint64 noticeId, const QStringList& materials);

// ----- opening stock (1213) -------------------------------------------------------------------

const OwnDocumentTables& openingStockTables();

// The checks of the opening stock lines (the layout rules, area, batch, expiry date not before
// the login date) and at least one line; then, in one transaction, refused once the
// initialisation is finished or the warehouse's opening period is closed, the header (a new
// document draws its number and id), the lines numbered from 1 and their batch rows. The
// supplier is the header's extra column "SupplierCode". On success doc.header.id and billNum
// hold what was stored.
StockOutcome saveOpeningStock(Connection& conn, StockDocument& doc, const StockContext& ctx, const QDate& loginDate);
StockOutcome deleteOpeningStock(Connection& conn, qint64 id);
// The same delete, its refusal of a closed document said as `closedRefusal` (the list's text);
// throws DbError after a rollback.
OwnDeleteResult deleteOpeningStockDocument(Connection& conn, qint64 id, const QString& closedRefusal = {});
// "该期初单据已结帐,不能修改或删除!" for a closed document, else empty.
QString openingStockChangeRefusal(Connection& conn, qint64 id);

// ----- opening period and the end of the initialisation -----------------------------------------

// Done, refused or failed (rolled back), the message ("结帐成功!" ...) as the window shows it.
using OpeningCloseOutcome = Outcome<>;

// Closes (or reopens) the opening period of each warehouse of `warehouses` in one transaction
// (KF_SP_StartCheck each); nothing when one fails. `done` (when given) is told after each
// warehouse how many of them are done.
OpeningCloseOutcome closeOpeningPeriods(Connection& conn, const QStringList& warehouses, const QString& operatorName,
                                        bool close, const std::function<void(int done)>& done = {});

// Done; Already: the initialisation was finished (by another workstation) first; Refused: a
// warehouse's opening period is open; Failed: rolled back. The message as the window shows it,
// with the information icon when done, else the error icon.
struct InitialisationOutcome : Outcome<>
{
    int positions = 0;   // stock positions the carry wrote
};

// The finishing dialog's OK: refused while a warehouse's opening period is open.
InitialisationOutcome finishStockInitialisation(Connection& conn);

// The nine switches of the warehouse parameters by their item codes (KF_Area ... KF_Check), in
// the order of the window's boxes.
const QStringList& warehouseParameterCodes();
// Their stored values (0 for a missing row), with the dependency rule applied.
QVector<int> loadWarehouseParameters(Connection& conn);
// Shelf life needs batches, the per-warehouse high and low check the alarms: the dependent
// switch is cleared.
void applyParameterRules(QVector<int>& values);
// The parameters window's OK: the switches written by item code, then the end of the
// initialisation, all in one transaction; refused (nothing written) once the initialisation is
// finished.
InitialisationOutcome confirmWarehouseParameters(Connection& conn, QVector<int> values);

}   // namespace qorv
