#pragma once

// The stock document store: the one data layer of the documents kept in Gy_InOutMain /
// Gy_InOutSub. A kind of document is a StockPolicy (its bill code, whether it brings goods in
// or takes them out, how its lines keep batches, the guards of its unaudit, its own steps); the
// store saves, deletes, audits and unaudits a StockDocument of that kind, each in one
// transaction that reads again what it changes, run again as a whole when another
// workstation's transaction got in its way.
//
//   const qorv::StockPolicy &kind = qorv::otherIssuePolicy();
//   qorv::StockDocument doc;                          // header boxes and grid lines
//   doc.header.warehouse = "01"; doc.header.date = QDate(2026, 3, 5); doc.lines = ...;
//   qorv::StockContext ctx{frame.stockOptions(), login.operatorName, login.AccYear, login.Period};
//   qorv::StockOutcome r = qorv::saveStockDocument(conn, kind, doc, ctx);   // id and number set
//   if (!r.ok()) frame.ShowMsg(r.message, kMsgOk, msgIcon(r.icon));   // outcome_icon.h
//   r = qorv::auditStockDocument(conn, kind, doc.header.id, ctx);
//
// The audit of an issue reads stored stock inside its transaction with the stock rows of its
// materials locked, before it posts: of two workstations issuing the last units of a position
// only one gets them ("您要出库的数量大于现存量,现存量为:..."), unless KF_Allow lets a material
// not kept by batch go below zero. Quantities and amounts of a line are those the grid shows,
// without sign on a red document, which stores them negative.
#include "common/documents/docstate/outcome.h"
#include "common/documents/accountset/stock_options.h"
#include "common/documents/stock/stock_document_checks.h"
#include "common/documents/stock/stock_refusal.h"
#include "common/documents/values/document_words.h"
#include "common/documents/values/line_prefix.h"
#include "common/documents/values/written_values.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace qorv {

class Connection;
class RecordSet;
class ProcedureRefusal;
enum class StockPosting;    // database/procedures/stock_posting.h
enum class StockMarked;     // database/procedures/stock_posting.h
enum class NegativeStock;   // database/procedures/stock_posting.h
class Row;

// Whether a kind brings goods into the warehouse (its lines' FactReceiptQuan and EMoney) or
// takes them out (FactIssueQuan and IssueMoney).
enum class StockFamily { Receipt, Issue };

// How the audit keeps the batches of a kind's lines: not at all; by the line's batch number (a
// receipt records a kf_batch row per line with a batch, an issue charges its quantity to the
// batch's source lines, and the unaudit takes both back).
enum class BatchRule { None, ByBatch };

// The layout codes of the cells the save's refusals point at (they differ between kinds).
struct StockColumns
{
    QString material = QStringLiteral("001");
    QString price = QStringLiteral("008");
    QString area = QStringLiteral("005");
    QString batch = QStringLiteral("006");
    QString quantity = QStringLiteral("007");
    QString expiry = QStringLiteral("010");
    QString assiUnit = QStringLiteral("013");
    QString rateNumerator = QStringLiteral("014");
    QString rateDenominator = QStringLiteral("016");

    // The grid of the material issue, the purchase and consignment receipts and the finished-goods
    // issue: the quantity in 011, the auxiliary unit in 014, its rate in 015 over 017.
    static StockColumns wideGrid()
    {
        StockColumns c;
        c.quantity = QStringLiteral("011");
        c.assiUnit = QStringLiteral("014");
        c.rateNumerator = QStringLiteral("015");
        c.rateDenominator = QStringLiteral("017");
        return c;
    }
};

// One line as the grid shows it.
struct StockLine
{
    QString material;
    QString area;       // storage area code (hidden column 1)
    QString areaName;   // the area cell: a clerk's save stores the code only while it shows a name
    QString batch;
    bool batchManaged = false;   // the material's flags (hidden columns 2, 3, 6)
    bool shelfLife = false;
    bool hasAssiUnit = false;
    double quantity = 0;
    double price = 0;
    double amount = 0;
    double planPrice = 0;
    double planAmount = 0;
    // The line shows a line of the stored document (one the clerk added does not): a save over
    // the document writes its plan figures as it holds them, shown or not, and so never writes
    // Null over the figures the document was stored with.
    bool shownStored = false;
    QDate expiry;
    QString grade;       // grade code (hidden column 9)
    QString gradeName;   // the grade cell: a clerk's save stores the code only while it shows a name
    QString assiUnit;
    double rate1 = 0;   // conversion rate: numerator
    double rate2 = 0;   // ... and denominator
    double assiQuantity = 0;
    // What the source still has open for the line (a notice's quantity left to receive, a work
    // order's or a request's quantity to issue), stored by the kinds that keep it
    // (StockPolicy::dueColumn).
    double quantityDue = 0;
    double outGas = 0;   // OutGasQuan, stored by the kinds that keep it
    // A transfer's incoming storage area (its code, hidden column 4, and the cell's name); `area`
    // is the outgoing one.
    QString areaIn, areaInName;
    // An issue request's line: the project and cost object it is for (hidden columns 2 and 1),
    // and what material issues took against it so far (factIssueQuan as stored, load only).
    QString project, costObject;
    double issued = 0;
    // What the window shows of the material and of the auxiliary unit (the save reads none of it).
    QString materialName, model, unitName, assiUnitName;
    // A count's line: the book quantity of its position and the quantity counted (`amount` and
    // `planAmount` are then those of the difference), the same in the auxiliary unit, and the
    // cause of the difference.
    double bookQuantity = 0;
    double countedQuantity = 0;
    double assiBook = 0;
    double assiCounted = 0;
    QString cause;
    double difference() const { return countedQuantity - bookQuantity; }
    // The values of the kind's own line columns (StockPolicy::lineColumns), in their order,
    // written as given (with the red sign where they need one): the caller signs them.
    QVariantList extra;
};

struct StockHeader
{
    qint64 id = 0;         // InOutMainID; 0 while the document is new
    QDate date;            // BillDate
    QString warehouse;     // WhCode
    QString billNum;       // a new document gets a freshly taken number
    QString operType;      // OperType (box 3 of the other receipt and issue)
    QString operBillNum;   // OperbillNum
    QString inOutClass, dept, person, remark, project;
    bool red = false;         // RedBlueFlag
    QString maker, checker;   // as stored (load); the save writes the context's operator
    // Columns of the kind's own header boxes, written as given (Null for an invalid value).
    QVector<QPair<QString, QVariant>> extra;
    // The stored state when the window showed it (storedDocumentVersion); the save of a change
    // refuses when it differs now. Empty: not compared.
    QByteArray storedVersion;
    // What the window shows besides the codes (the save reads none of it): the names of the
    // header's codes by their view column ("WhName", "SupplierName" ...), the warehouse's price
    // method and whether it keeps goods areas.
    QHash<QString, QString> names;
    QString priceMode;
    bool areasKept = false;
};

struct StockDocument
{
    StockHeader header;
    QVector<StockLine> lines;
    // The lines' material codes are spelt as the material master holds them already
    // (spellMaterialsAsStored() ran on them): the checks do not ask the master again.
    bool materialsSpelt = false;
};

// The lines' material codes as the material master holds them, trimmed: a line coded "a" or
// " A " names the material "A" (codes compare without regard to letter case). A code the master
// does not know stays as it was given. Reads the master, writes nothing.
void spellMaterialsAsStored(Connection& conn, QVector<StockLine>& lines);

// The value of the kind's own header column `column` (StockHeader::extra); invalid when absent.
QVariant extraValue(const StockHeader& h, const QString& column);

// Done; Refused: a check refused, the message (and line from 1, column: the layout code of the
// refused cell) say why, nothing written (`shows` Stored: the stored state refused, which
// another workstation changed first: the document is to be shown again as stored); Already:
// audited meanwhile by another workstation (an audit, why AlreadyAudited) or not audited any
// more (an unaudit, why NotAudited), nothing changed; Missing: no such document (deleted by
// another workstation). The message as the window shows it, the save's confirmation on success.
struct StockOutcome : Outcome<StockRefusalReason>
{
    OutcomeIcon icon = OutcomeIcon::Error;   // the message's icon
    double stock = 0;                        // the stock found when an issue quantity was refused
    QStringList warnings {};                 // shown and gone past
};

struct StockContext
{
    StockOptions options;
    QString operatorName;   // the login's operator label, written as Maker and KFChecker
    int accYear = 0;        // the login's year and period: the document number's counter
    int accPeriod = 0;
    bool areaColumnShown = true;     // the area cell is shown (goods areas apply to the warehouse)
    bool planColumnsShown = false;   // plan price and amount shown (plan price method)
    int quantityDecimals = 2;        // the login's decimals of the quantities and amounts a fill computes
    int amountDecimals = 2;
    // The window's layout rules of one line (required cells): the refused cell's column code
    // and its message, or nothing. Run after the duplicate test.
    std::function<std::optional<QPair<QString, QString>>(const StockLine&)> lineRules;
    // The same for windows whose rules give the whole refusal (its message as shown, the line
    // counting from 1, the column): after lineRules.
    std::function<std::optional<StockOutcome>(const StockLine&, int line)> lineRefusal;
    // Shows one of the save's warnings (the kind's `warnings`) to the clerk. Given, and while
    // the caller holds no transaction open, the save runs its checks once before it opens its
    // own, outside any lock, hands each warning here then and answers at once with a refusal
    // among them; unset (or inside a caller's transaction) the warnings come back in the
    // outcome of the run that committed.
    std::function<void(const QString&)> warn;
    // Further steps of the caller inside the audit's transaction, after the store's own; may
    // run more than once; throws to refuse, which undoes all.
    std::function<void(Connection&)> alsoInAudit;
    // The same inside the unaudit's transaction, after the store's own.
    std::function<void(Connection&)> alsoInUnaudit;
};

// Whether a clerk's save writes the plan price and plan amount of line `l`: while the window
// shows the plan columns, and for a line of the stored document whatever it shows (what it hid
// it holds as stored); otherwise they are Null.
inline bool planFiguresWritten(const StockLine& l, const StockContext& ctx)
{
    return ctx.planColumnsShown || l.shownStored;
}

class Row;
class RecordSet;
struct CoverLine;

// What an audit's transaction read of the document before the kind's steps run, so that they
// do not read it again: the header's warehouse, project and colour, the header's row as the
// audit read it right after its mark (with the kind's auditColumns), and the stored lines in their order
// as the audit read them (`lineRows` with the kind's auditLineColumns, row by row with `lines`;
// both null when the audit did not read every line). An unaudit's steps get the same of the
// unaudit's mark, and the lines when it read them for an issue's batches.
struct AuditedDocument
{
    qint64 id = 0;
    QString warehouse, project;   // trimmed
    bool red = false;
    const Row* header = nullptr;
    const QVector<CoverLine>* lines = nullptr;
    const RecordSet* lineRows = nullptr;
};

// When a kind's audit and unaudit refuse a document of a closed month (stock_closed_month.sql of
// the audit's procedure: "单据所在会计期间已经结帐,不能审核或弃审!"). The procedure asks it of
// every kind that posts.
enum class ClosedMonthCheck {
    // While the audit posts stock (KF_Check on): the posting's refusal. With the option off the
    // audit only marks the document and the unaudit only clears the mark: no period is read.
    WhilePosting,
    // Never: the kind's audit and unaudit read no period (a closed month leaves them as they are).
    Never,
};

// How the store's own refusals name a line of the kind (the line counted from 1).
struct StockLineWords
{
    LinePrefix prefix = LinePrefix::Row;   // before the message of a refused line
    QString overflow = lineOverflowText;   // a value its column cannot take (%1: the line)
    QString refusedLine(int line, const QString& message) const { return refusedLinePrefix(line, prefix) + message; }
    QString overflowing(int line) const { return overflow.arg(line); }
};

// What a kind takes of the store's own rules: each as the kind's document has it. The defaults
// are those of the documents that post stock (purchase receipt, material issue, other receipt
// and issue ...).
struct StockStoreRules
{
    // A material stands on one line only: the earlier of two lines with the same material is
    // refused ("物料编码重复!" at the material's cell).
    bool oneLinePerMaterial = true;
    // The store's checks of a line's stock position: its storage area (KF_Area), batch
    // (KF_Batch), expiry date (KF_Quan) and auxiliary unit (AssiUnit, as the kind's auxiliaryCells say).
    bool positionChecks = true;
    // The save's test of the warehouse's period end (warehouseClosedRefusal).
    WarehouseClosing warehouseClosing = WarehouseClosing::StockAndCosting;
    ClosedMonthCheck closedMonth = ClosedMonthCheck::WhilePosting;
    StockLineWords words;
};

// What a settlement stops of a kind's document (a KF_BalanceRelation row naming it, or a line
// written off). The guards read it on the header they hold locked (the unaudit after its update
// holds the header's row), and every settlement writer and the write-off lock that header before
// they write, so of a settlement and a change or unaudit at the same moment one waits for the
// other and sees what it did. (Whether it stops the unaudit is the bill code's, as every
// refusal of the unaudit: unauditRefusalTexts.)
enum class SettledStops {
    Nothing,
    // A change or delete, audited or not ("该单据已结算,不能修改或删除!").
    Change,
};

// How the unaudit says one of its refusals: the reason and the window's message.
struct UnauditRefusalText
{
    StockRefusalReason reason = StockRefusalReason::KindGuard;
    QString text;
};

// What the save does with a line's auxiliary cells (the unit, the rate's numerator and
// denominator, the auxiliary quantity).
enum class AuxiliaryCells {
    // Neither checked nor stored.
    Unchecked,
    // Checked (unit and rates) on the lines of materials that keep an auxiliary unit under the
    // option AssiUnit, emptied on the others; not stored.
    Checked,
    // Checked so, and stored as given.
    Stored,
    // Checked so, and stored; a line without a unit stores Null in all four cells. The posting
    // keeps stock apart by the unit's code, so the audit posts and checks the stock of the same
    // position the window's cell check read.
    StoredOrNull,
};

// What the audit does while it posts (KF_Check on).
enum class AuditPosting {
    // Posts the stock and keeps the batches by the kind's batch rule.
    Stock,
    // Only marks the document: no stock posted, no batches kept.
    MarkOnly,
};

// Which lines the audit checks, under lock, against the stock of their positions: those that
// take goods out (an issue's blue lines, a red receipt's).
enum class AuditCover {
    AllLines,
    // All but the lines of materials bought directly for the document (Gy_Material.IsDgtMnumber),
    // which come in with it through a receipt of its own.
    ButDirectPurchases,
    // None: the save checked them, and the posting may not refuse.
    None,
};

// What a receipt's batch rows carry besides the line's position and its out-gas quantity.
enum class BatchRowValues {
    Position,
    // The line's price rounded to a whole number (halves to the even neighbour).
    WholePrice,
    // The line's SellChroma (a finished product's measured value, kept with its batch).
    Chroma,
};

// What a modified header writes in OperbillNum when it gives none.
enum class OperBillNumWhenEmpty { Emptied, StoredKept };

// The period a document is booked into.
enum class BookingPeriod {
    // The period of its date: the save checks that period and the warehouse's month closing and
    // freeze.
    OfDate,
    // The account set's opening period (the Gy_kjrlb row with beginflag 1, whatever the date;
    // year and period 0 without one): the date's period and the warehouse's month closing and
    // freeze are not checked.
    Opening,
};

// A line without a material code at the save.
enum class EmptyMaterial {
    // Goes on to the other checks.
    Passes,
    // Refused ("物料编码不能为空!") after the duplicate test, before the other checks.
    Refused,
};

// The expiry date of a receipt's line of a shelf-life material (KF_Quan on), which may not be empty.
enum class ReceiptExpiry { NotBeforeDocumentDate, AnyDate };

// StockLine::outGas: stored in OutGasQuan (Null for 0), or not kept.
enum class OutGasColumn { NotStored, Stored };

// A kind of stock document.
struct StockPolicy
{
    QString billCode;   // "1203"
    StockFamily family = StockFamily::Receipt;
    BatchRule batchRule = BatchRule::ByBatch;
    StockColumns columns;
    QString defaultOperType;   // written when the header has none
    // Operation kinds whose documents another function of the system made: they are not changed
    // or deleted here ("该单据由其它业务生成,不能修改或删除!").
    QStringList generatedOperTypes;
    SettledStops settled = SettledStops::Nothing;
    // The words of the unaudit's refusals, by their names in the procedure that finds them by the
    // document's bill code (database/server/sql/procedures/stock_unaudit_refusal.sql; the server's
    // guards ask it too), where the kind says them otherwise than the store:
    // "settled" "该单据已结算,不能修改或删除!" (reason Settled), "closed" "该单据已结帐,不能弃审!",
    // "costed" "该单据在物料核算系统已经审核,不能修改或删除!", "posted"
    // "该单据在物料核算系统已经记帐,不能修改或删除!"; a kind's own ("paid", "generated",
    // "received_back", "transfer_received") have its words alone.
    QHash<QString, UnauditRefusalText> unauditRefusalTexts;
    // The store's own rules the kind takes.
    StockStoreRules takes;
    BookingPeriod period = BookingPeriod::OfDate;
    OperBillNumWhenEmpty operBillNum = OperBillNumWhenEmpty::Emptied;
    EmptyMaterial emptyMaterial = EmptyMaterial::Passes;
    ReceiptExpiry receiptExpiry = ReceiptExpiry::NotBeforeDocumentDate;
    AuxiliaryCells auxiliaryCells = AuxiliaryCells::Checked;
    OutGasColumn outGas = OutGasColumn::NotStored;
    AuditPosting posting = AuditPosting::Stock;
    AuditCover auditCover = AuditCover::AllLines;
    BatchRowValues batchRows = BatchRowValues::Position;
    // Steps of the kind inside the transaction (after the store's own), which may run more than
    // once and throw to refuse: after a save wrote the lines, before a delete removes them,
    // after an audit or an unaudit posted.
    std::function<void(Connection&, qint64 id, const StockDocument&)> onSave;
    std::function<void(Connection&, qint64 id)> onDelete;
    // The kind's steps of an audit and an unaudit (whether or not it posts), after the store's
    // own and before the caller's; what they return is shown and gone past (the outcome's
    // warnings of the run that committed).
    std::function<QStringList(Connection&, const AuditedDocument&, const StockContext&)> onAudit, onUnaudit;
    // The audit's mark and posting where the kind writes other documents with the mark (a
    // material issue's receipts of its direct purchases, written by the procedure that marks it):
    // in place of auditStockMark() (stock_posting.h), with `lines` the stored lines where the
    // audit read them before the mark in this run (else none), and whether it posts.
    std::function<StockMarked(Connection&, qint64 id, const QVector<CoverLine>* lines, const StockContext&, bool posts)>
        auditMark;
    // The same of the unaudit, in place of unauditStockMark(), with the rule of the stock it
    // gives back.
    std::function<StockMarked(Connection&, qint64 id, const StockContext&, bool posts, NegativeStock negative)>
        unauditMark;
    // First in each run of an audit's or an unaudit's transaction (`direction`), before the
    // header's mark: the rows the kind locks ahead of the document's own, in the store's lock
    // order (the transfer that made it, whose row its audit and unaudit take first too). Throws
    // to refuse.
    std::function<void(Connection&, qint64 id, StockPosting direction)> lockFirst;
    // The same after the posting of an audit or an unaudit, only while it posts (KF_Check on).
    std::function<void(Connection&, const AuditedDocument&)> onPostedAudit, onPostedUnaudit;
    // A refusal of the audit's or the unaudit's procedure that belongs to the kind (a step of its
    // own the procedure makes, as the purchase receipt's notice), in the kind's words; none: the
    // audit or unaudit failed.
    std::function<std::optional<StockOutcome>(const ProcedureRefusal&)> procedureRefusal;
    // What the kind's steps of the audit and the unaudit need of the document beyond the
    // store's: select-list items of Gy_InOutMain read right after their mark, and of the stored line `s`
    // (Gy_InOutSub) and its material `m` (Gy_Material joined by its key, lineMaterialJoin: NULL
    // columns for a material the master does not know) their read of the lines returns
    // (AuditedDocument).
    QString auditColumns, auditLineColumns;
    // The refusal of a batch-managed line without a batch (KF_Batch on).
    QString batchMissingText = QStringLiteral("物料设置为批次管理,批号不能为空!");
    // A step of the kind inside the save's transaction before the header is written: the
    // stored document (id; 0 for a new one) is still as it was (a stored one locked, its header
    // and lines as stored); may run more than once; throws StockRefusal to refuse.
    std::function<void(Connection&, qint64 id, const StockDocument&)> beforeSave;
    // The one refusal of a change or delete of an audited or posted document (KFChecker,
    // ChalkitupMan), when the kind does not tell the two apart; a closed document (CheckFlag) is
    // not refused then. Empty: the store's own texts and the closed document's refusal.
    QString changeRefusedText;
    // Columns of Gy_InOutSub the kind writes besides the store's, from StockLine::extra (a line
    // with fewer values writes Null for the rest).
    QStringList lineColumns;
    // The Gy_InOutSub column of StockLine::quantityDue (written with the red sign, Null for 0);
    // empty: not stored.
    QString dueColumn;
    // A line without a price is refused with this message (after the caller's rules of the line);
    // empty: a price may be 0.
    QString zeroPriceText;
    // Checks of the kind that read what they need (they run inside the save's transaction too):
    // of the header before the store's period checks, of a line after the store's checks of
    // it (`line` counts from 0), and of the whole document after all lines; a refusal or
    // nothing. `warnings`, after the lines and their count, gives the warnings the save shows
    // and goes past (the outcome's warnings); a kind that warns line by line among a last check
    // of its lines ends them with that check's refusal, the warnings of the lines before kept.
    std::function<std::optional<StockOutcome>(Connection&, const StockDocument&, const StockContext&)> checkHeader;
    std::function<std::optional<StockOutcome>(Connection&, const StockDocument&, int line, const StockContext&)>
        checkLine;
    std::function<StockOutcome(Connection&, const StockDocument&, const StockContext&)> warnings;
    // Own header columns (StockHeader::extra) a modified document keeps when their value is Null.
    QStringList keptWhenNull;
    // The kind's message for a save that failed; empty: the store's.
    QString saveFailedText;
};

// Thrown by a kind's or a caller's step inside a transaction of the store to refuse with this
// outcome; the transaction is rolled back and the operation returns it.
struct StockRefusal
{
    StockOutcome outcome;
};

// Outcomes as the store's functions give them, for the data layers built on the store: a
// refusal (information or error icon), a refused cell of line `line` (1 for the first) with
// the layout code `column` to correct and `message` as the window shows it, the same as the
// save says it ("(第 n 行分录)-" + message), another workstation first (the document to be
// shown again; Missing: it was deleted).
StockOutcome stockRefusal(const QString& message, OutcomeIcon icon = OutcomeIcon::Error);
StockOutcome stockRefusal(StockRefusalReason reason, const QString& message, OutcomeIcon icon = OutcomeIcon::Error);
StockOutcome stockCellRefusal(int line, const QString& column, const QString& message);
StockOutcome stockLineRefused(int line, const QString& column, const QString& message);
StockOutcome stockOvertaken(StockOutcome::Kind kind, const QString& message,
                            StockRefusalReason why = StockRefusalReason::None);
// A save done, as the store says it: "单据保存完毕! 单据号:" with the bill number stored (trimmed),
// an information.
StockOutcome stockSaved(const QString& billNum);
// A refusal of the shared check of written values (written_values.h) as the store's outcome: a
// line's value that does not fit its column is said as the document says a line's overflow
// (`overflowText` of the line, no cell), another line's refusal points at its cell (LineRule);
// a header's names its box (HeaderRule). Nothing for no refusal.
std::optional<StockOutcome> stockValueRefused(const std::optional<ValueRefusal>& refusal,
                                              const std::function<QString(int line)>& overflowText);

// A red receipt takes goods out: its line `i` (from 0) no more than the stock of the line's
// position (its batch too, while batches are kept), unless KF_Allow lets a material not kept by
// batch under KF_Batch go below zero; refused at `column` with "红字入库的数量大于现存量,现存量为:"
// and the stock found. A blue document's lines pass unread.
std::optional<StockOutcome> redReceiptStockRefusal(Connection& conn, const StockDocument& doc, int i,
                                                   const StockContext& ctx, const QString& column);

// The checks of the save that need no window: the period of the date, the warehouse's closing
// of the month and its freeze, every line (same material twice, the layout rules, area, batch,
// expiry date of a receipt, auxiliary unit) and at least one line. Empties the auxiliary cells
// of lines that keep none. Reads, writes nothing.
StockOutcome checkStockDocument(Connection& conn, const StockPolicy& kind, StockDocument& doc, const StockContext& ctx);

// The same checks, the period they read in `year` and `period`: a document another document's
// function makes is booked there. With `read` (readDocumentDate() of the document's date and
// warehouse) the period's and the warehouse's checks answer from it instead of reading.
StockOutcome checkStockDocument(Connection& conn, const StockPolicy& kind, StockDocument& doc, const StockContext& ctx,
                                int& year, int& period, const DocumentDateRead* read = nullptr);

// After a refused save the document is as it was, except that the auxiliary cells the checks
// emptied stay empty: `lines` (as before the save) take them from `checked`.
template <typename Line> void keepEmptiedAssiCells(QVector<Line>& lines, const QVector<Line>& checked)
{
    for (int i = 0; i < lines.size() && i < checked.size(); ++i) {
        lines[i].assiUnit = checked.at(i).assiUnit;
        lines[i].rate1 = checked.at(i).rate1;
        lines[i].rate2 = checked.at(i).rate2;
        lines[i].assiQuantity = checked.at(i).assiQuantity;
    }
}

// Called inside a transaction of the caller, each of the functions below runs as a part of it
// (its own transaction a savepoint): a refusal undoes only its own writes, and a conflict with
// another workstation goes up as DbError for the caller's transaction to be run again.

// The checks, then one transaction: a new document draws its number and id, a saved one is
// written over (refused when it was audited, closed, posted or deleted meanwhile) and has its
// lines replaced. On success doc.header.id and billNum hold what was stored.
StockOutcome saveStockDocument(Connection& conn, const StockPolicy& kind, StockDocument& doc, const StockContext& ctx);

// One document of a save, as the store's save takes it.
struct StockSave
{
    const StockPolicy* kind = nullptr;
    StockDocument* doc = nullptr;
};

// Where a new document's number comes from: the counter of numbering rule `rule` (the kind's bill
// code when empty) in the scope of `year`, `period` and `warehouse`, as the rule keeps them.
struct StockNumbering
{
    QString rule;
    int year = 0;
    int period = 0;
    QString warehouse;
    // A number of the rule the caller drew before the document's id (empty: none), tried first
    // and passed over like any other when a document holds it. Every save locks a number's
    // counter before the id counter; a caller that draws its ids first draws its numbers before
    // them, so that two workstations never each hold one counter and wait for the other's.
    QString drawn;
};

// How a generated document writes what its lines leave empty, as the function that makes it
// writes its lines (a clerk's save writes an empty code, a zero plan figure and the auxiliary
// cells of a line without a unit as NULL). Its lines' area and grade codes are written as they
// hold them: no name is shown of them. Readers sum and join these columns: a NULL is not
// read as 0 or as the empty text by every one of them.
enum class EmptyCode {
    Null,   // NULL
    Text,   // the empty text
};
enum class ZeroFigure {
    Null,     // NULL
    Number,   // the number 0
};
struct GeneratedLineValues
{
    EmptyCode area = EmptyCode::Null;       // MArea
    EmptyCode batch = EmptyCode::Null;      // BatchNum
    EmptyCode grade = EmptyCode::Null;      // GradeCode
    EmptyCode assiUnit = EmptyCode::Null;   // AssiUnitCode
    // PlanPrice and PlanMoney: Null writes them only with ctx.planColumnsShown and when not 0.
    ZeroFigure plan = ZeroFigure::Null;
    // ConverRate1, ConverRate2 and the auxiliary quantity, each.
    ZeroFigure auxiliary = ZeroFigure::Null;
};

// A new document that another document's function makes and answers for itself (a count's
// surplus and shortage), written as the save
// writes a new document of `kind`: under the next number of `numbering` that no document of the
// kind holds, with the id in doc.header.id when one was drawn for it before (else drawn), booked
// into `year` and `period`, audited by doc.header.checker (empty: unaudited), its lines in the
// kind's columns with `values` (the auxiliary cells while the kind stores them). None of the
// kind's checks or steps runs: the caller's transaction holds what they guard. `written` (may
// be empty) hears the number of lines written so far. A value its column cannot take is a
// DbError; sets doc.header.id and billNum.
void writeGeneratedStockDocument(Connection& conn, const StockPolicy& kind, StockDocument& doc, const StockContext& ctx,
                                 int year, int period, const StockNumbering& numbering,
                                 const GeneratedLineValues& values, const std::function<void(int lines)>& written = {});

struct ViewLineColumns;

// The stored rows a generated document's lines are copied from on the server (one INSERT ...
// SELECT), so that their values travel neither to the client nor back: the rows of `table` whose
// `keyColumn` is `key`, line n the n-th in the order of `orderColumn`. `columns` names the row's
// column of each value the lines write (material, area, batch, grade, quantity, price, amount,
// plan price and amount, expiry, auxiliary unit, rates and quantity). The document's lines are
// those rows as the caller read them, the material spelt as the master holds it, and are checked
// as the store's save checks them: a line has its auxiliary cells while the warehouse options keep
// auxiliary units and its row names a unit. The copy writes what the lines' values would write.
struct GeneratedLinesSource
{
    QString table, keyColumn, orderColumn;
    qint64 key = 0;
    const ViewLineColumns* columns = nullptr;
};

// One of several new documents that another document's function writes together; one whose
// doc.header.id is set keeps that id (a rewritten document whose rows were deleted first).
// `linesFrom`: its lines copied from those stored rows (none: written from doc->lines).
struct GeneratedStockDocument
{
    const StockPolicy* kind = nullptr;
    StockDocument* doc = nullptr;
    int year = 0;
    int period = 0;
    StockNumbering numbering;
    GeneratedLineValues values;
    std::optional<GeneratedLinesSource> linesFrom;
};

// Several documents written as writeGeneratedStockDocument writes each (a transfer's receipt and
// issue), with the same numbers, ids and rows, in fewer statements: their numbering rules read in
// one before any counter is locked, then each one's number in order, their ids in one draw where
// their kinds share a bill type, their headers in one INSERT and their lines in one where the
// kinds write the same columns but for the direction's. A number another document holds is passed
// over as a single document's is. No savepoint: a failed statement is the caller's DbError.
void writeGeneratedStockDocuments(Connection& conn, const QVector<GeneratedStockDocument>& docs,
                                  const StockContext& ctx);

// The same documents written by `write`, a procedure that writes them whole, under the ids and
// numbers writeGeneratedStockDocuments draws for them (each doc->header.id set before `write`
// runs, where none is set): `write` is given the numbers in the order of `docs` (Null where the
// bill code numbers nothing) and answers 0 where another document of the kind holds one, having
// written nothing; that number is then passed over as a single document's is, and `write` runs
// again. A bill code without a rule and a number that does not fit are DbErrors, as there. Sets
// each doc->header.billNum; answers what `write` last answered.
int writeGeneratedStockDocumentsBy(Connection& conn, const QVector<GeneratedStockDocument>& docs,
                                   const std::function<int(const QVariantList& numbers)>& write);

// Where a view of a document's lines (KF_V_DBD, KF_V_PDD, KF_V_IssueApply ...) keeps the values
// of a StockLine: each names its view column, a null one is not read. Texts are read trimmed.
struct ViewLineColumns
{
    const char* material = "MNumber";
    const char* materialName = "MName";
    const char* model = "Model";
    const char* unitName = "PrimaryUnitName";
    const char *area = nullptr, *areaName = nullptr, *areaIn = nullptr, *areaInName = nullptr;
    const char *batch = nullptr, *grade = nullptr, *gradeName = nullptr;
    const char *batchManaged = nullptr, *shelfLife = nullptr, *hasAssiUnit = nullptr;
    const char *quantity = nullptr, *price = "Price", *amount = nullptr, *planPrice = nullptr, *planAmount = nullptr;
    const char* expiry = nullptr;
    const char *assiUnit = nullptr, *assiUnitName = nullptr, *rate1 = nullptr, *rate2 = nullptr,
               *assiQuantity = nullptr;
    const char *bookQuantity = nullptr, *countedQuantity = nullptr, *cause = nullptr;
    const char *project = nullptr, *costObject = nullptr, *issued = nullptr;
    const char *quantityDue = nullptr, *outGas = nullptr;
};
// The lines of such a view's rows, in their order.
QVector<StockLine> viewStockLines(const RecordSet& rows, const ViewLineColumns& columns);
// The material's columns of a source document's row as a line shows them: MNumber, MName, Model
// and PrimaryUnitName read trimmed, the flags Ispcgl, Isbzqgl and IsAssiUnit, the auxiliary unit
// AssiUnitCode (trimmed). The documents made from another one's lines read them alike.
void materialOf(StockLine& l, const Row& r);

// Deletes an unaudited document, header and lines; refused with the change guard's message.
StockOutcome deleteStockDocument(Connection& conn, const StockPolicy& kind, qint64 id);

// The audit: marks the document audited and, while KF_Check is on, checks the stock of an
// issue's blue lines under lock, posts, and keeps the batches by the kind's rule; a closed
// month refuses it (and the unaudit) only as the kind's `takes.closedMonth` says.
StockOutcome auditStockDocument(Connection& conn, const StockPolicy& kind, qint64 id, const StockContext& ctx);

// The unaudit: refused where the procedure of the unaudit's refusals finds a refusal for the
// document's bill code (settled, paid, closed, costed, posted ...: unauditRefusalTexts), asked
// before the transaction and again inside it; otherwise takes all of the audit back (refused
// when that would take stock below what the options allow).
StockOutcome unauditStockDocument(Connection& conn, const StockPolicy& kind, qint64 id, const StockContext& ctx);

// The guard as the windows ask it before they act: may the stored document change or be
// deleted (not audited, closed, posted, generated by another function)? The refusal text
// (information icon), empty when it may; a missing document may. (The unaudit asks its guards
// itself, unauditStockDocument.)
QString stockChangeRefusal(Connection& conn, const StockPolicy& kind, qint64 id);
// The same refusal of a change as the outcome of a stored document shown again (its reason the
// guard's), none when it may.
std::optional<StockOutcome> stockChangeRefused(Connection& conn, const StockPolicy& kind, qint64 id);
// Whether document `id` is settled against invoices (a KF_BalanceRelation row names it) or has a
// line written off: read inside the caller's transaction, on the header it holds locked.
bool stockDocumentSettled(Connection& conn, qint64 id);
// An operation kind only the system makes (KF_Operation.useFlag): "该单据由系统生成,不允许修改或删除!".
QString systemOperationRefusal(Connection& conn, const QString& operType);

// A kind of the store by its bill code, its direction and its batch rule; the rest as a
// StockPolicy starts, for the kind to set what it does otherwise.
StockPolicy stockKind(const QString& billCode, StockFamily family, BatchRule batchRule);

// The kinds configured on the store, each in its own document's file:
// 1203 其它入库单 and 1206 其它出库单: otherReceiptPolicy(), otherIssuePolicy() (other_stock.h)
const StockPolicy&
purchaseReceiptPolicy();   // 1201 采购入库单 (purchase_receipt.cpp; the notice's steps are the caller's)
const StockPolicy& materialIssuePolicy();   // 1204 材料出库单 (material_issue.cpp; the audit's steps are the caller's)
// 1205 销售出库单: finishedGoodsIssuePolicy() of common/documents/shipping/finished_goods_issue.h

}   // namespace qorv
