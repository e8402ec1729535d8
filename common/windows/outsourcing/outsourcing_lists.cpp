/*
 * Builds the settings that turn the general list, query and money entry windows into the
 * outsourcing order list, the list of order lines, the payables list and the two payment reports.
 * A list's options name its view, its cells by layout code and its keys; a key takes the order
 * number from the current row's cells, checks the stored order and calls a function of the order,
 * line or payment modules. Most changes end in a reload, so the grid shows what was stored. The
 * query options supply the conditions that filter the same views, so column names must agree
 * between a list and its dialog. Order entry goes through one opener shared by the lists, which
 * has to be set before an order can be opened from them.
 */
#include "common/windows/outsourcing/outsourcing_lists.h"
#include "common/windows/outsourcing/outsourcing_sheet_viewer.h"

#include "common/forms/controls/completed_quantity.h"
#include "common/forms/controls/dialog_keys.h"
#include "common/forms/doclist/list_state_key.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/operator_rights.h"
#include "platform/compat/text_routines.h"
#include "common/documents/outsourcing/outsourcing_order.h"
#include "common/documents/payment/payment_ledger.h"
#include "common/documents/schedule/outsourced_lines.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv {

namespace {

using CT = ConditionTest;
using CO = ConditionOp;
using CV = ConditionValue;
using CK = CellKind;

// Fills the whole row of a settled order and also its legend entry, so both show the same colour.
// The three colours after it fill single cells.
const QColor kSettled(255, 192, 255);
const QColor kFinished(255, 192, 192);
const QColor kLineCompleted(255, 224, 192);
const QColor kLineSent(255, 255, 192);

// The one opener shared by the lists. Being a function's static, it is constructed at the first
// call, so it can be set during start-up whatever the order of other static objects. It is empty
// until setOutsourcingEntryOpener fills it, and callers test for that.
OutsourcingEntryOpener& entryOpener()
{
    static OutsourcingEntryOpener opener;
    return opener;
}

// The operator's name as handed to the audit, settle, finish, send-out and completion calls: only
// the part after the last dot of the login's name.
QString operatorName(LibraryFrame& f) { return TextAfterLastDot(f.login().OperatorName); }

// Shows a message over the list and returns the answer, so the same call serves for notices, where
// the result is ignored, and for questions, where it is compared with kAnswerOk.
int say(DocumentListWindow& list, const QString& text, int icon, int kind = kMsgOk)
{
    return list.frame().ShowMsg(text, kind, icon, &list);
}

bool granted(DocumentListWindow& list, const char* right)
{
    LibraryFrame& f = list.frame();
    return f.CheckFunctionRight(QString::fromLatin1(right), f.login().OperatorCode, 1, true, true);
}

// The trimmed order number of the current row; empty when the current row is no data row.
QString currentNumber(DocumentListWindow& list)
{
    // The total row is no data row either, so a command started there gets an empty number instead
    // of a caption or a sum read as an order number.
    const int row = list.CxbbGrid.row();
    return list.isDataRow(row) ? list.cellText(row, QStringLiteral("001")) : QString();
}

// A key of a state command of the current order: its right, the stored state it asks about
// before its question, the change, the texts of success and failure, and how the list meets a
// cancelled question and an order gone since it was read.
struct StateKey
{
    // key and right are read as Latin-1 and must stay plain ASCII; caption, ask, done and failed
    // are read as UTF-8 and may hold Chinese text.
    const char *key, *caption, *right, *ask;
    // Left at nullopt, no check runs before the change, and a refusal can come only from the
    // change itself.
    std::optional<OutsourcingCommand> asked;
    std::function<OutsourcingStateResult(LibraryFrame&, const QString&)> change;
    // The members after these two have defaults, so a table row may end here; rows that end here
    // get Kept and Said.
    const char *done, *failed;
    ListStateKey::AfterCancel afterCancel = ListStateKey::AfterCancel::Kept;
    ListStateKey::Gone gone = ListStateKey::Gone::Said;
};

// Turns the table rows into list keys. Each key's action holds its own copy of the finished
// ListStateKey, so the table passed in may be a temporary that is gone by the time the key is
// pressed.
QVector<ListKey> stateKeys(const QVector<StateKey>& keys)
{
    QVector<ListKey> made;
    for (const StateKey& k : keys) {
        ListStateKey run;
        run.right = k.right ? QString::fromLatin1(k.right) : QString();
        run.current = currentNumber;
        // A command with a question tells first why the order as stored refuses it.
        if (const std::optional<OutsourcingCommand> asked = k.asked)
            run.refusal = [asked](LibraryFrame& f, const QString& number) {
                // Reads the order as stored at the moment the key is pressed, not the row as the
                // grid last showed it, so a change made elsewhere since the last query is noticed.
                return outsourcingCommandCheck(f.connection(), number, *asked);
            };
        // An empty text stands for a command without a question, as with 审核 and 完成 in the order
        // list.
        run.ask = QString::fromUtf8(k.ask);
        run.change = k.change;
        run.done = QString::fromUtf8(k.done);
        run.failed = QString::fromUtf8(k.failed);
        run.afterCancel = k.afterCancel;
        run.gone = k.gone;
        made.append({QString::fromLatin1(k.key), QString::fromUtf8(k.caption), QString(),
                     [run](DocumentListWindow& list) { runStateKey(list, run); }});
    }
    return made;
}

// Shared by the double click, the payment key, the payment save and the list's own goneText, so a
// missing order is told in the same words in each place.
const QString kNotFound = QStringLiteral("可能原因：\r\n①该外协单不存在。\r\n②该外协单已被删除。");

// The current row's order, once found stored, in the window of `opener` (the entry window of
// the library, or a sheet viewer) with open mode "2".
void openCurrentOrder(DocumentListWindow& list, const OutsourcingEntryOpener& opener)
{
    // An empty number ends here without a message, as does an empty opener; testing the opener
    // first matters because calling an empty std::function throws.
    const QString number = currentNumber(list);
    if (number.isEmpty() || !opener)
        return;
    if (!loadOutsourcingOrder(list.frame().connection(), number)) {
        say(list, kNotFound, kIconInformation);
        return;
    }
    // The opener's result is not used: a caller that wants the list read again arranges it inside
    // its own opener, as the payables list does.
    opener(list.frame(), QStringLiteral("2"), number, &list);
}

// The payment window of the current order, after the order was found audited (and, for the
// finance desk, not settled).
void payCurrent(DocumentListWindow& list, OutsourcingDesk desk, const char* right)
{
    // The right is asked before the row count, so an operator without it gets that answer even on
    // an empty list.
    if (!granted(list, right) || list.dataRows() == 0)
        return;
    const QString number = currentNumber(list);
    // The order is loaded anew instead of trusting the grid, because the audit and settle tests
    // below must see the present state. An empty number from the total row is not filtered out
    // beforehand and goes to this load as well.
    const std::optional<OutsourcingOrder> o = loadOutsourcingOrder(list.frame().connection(), number);
    if (!o) {
        say(list, kNotFound, kIconInformation);
        return;
    }
    if (o->Checker.isEmpty()) {
        say(list, QStringLiteral("该外协单没有审核,不允许付款!"), kIconInformation);
        return;
    }
    // Only the finance desk is stopped here for a settled order. For the business desk the payment
    // window opens, and a refusal for settlement can then come only from the save, which has its
    // own text for it.
    if (desk == OutsourcingDesk::Finance && o->ifJZ) {
        say(list, QStringLiteral("该外协单已经结帐,不允许付款!"), kIconInformation);
        return;
    }
    // The amount due is the stored charge; the save reads it again under the order's lock.
    const QString due = desk == OutsourcingDesk::Finance ? NumberTextBareSign(o->jgzje) : numberText(o->jgzje);
    // The window may have saved or deleted several payments before it closes, and its result does
    // not say so; the list is therefore read again however it was closed.
    MoneyEntryWindow w(list.frame(), outsourcingPaymentOptions(desk), number, due, &list);
    execModal(w);
    list.requestReload();
}

// The order's number, work order, firm and its address, item, start and end date: the first
// cells of the order list and of the line list alike.
QVector<ListCell> orderHeadCells()
{
    // The codes are also read back from the grid: "001" as the order number by currentNumber and
    // the line keys, "007" as the end date by the completion key. Renumbering a cell here means
    // changing those readers too.
    return {{"001", "wxsgd"}, {"002", "sgd"},  {"003", "wxdw"}, {"004", "wxdz"},
            {"005", "yjmc"},  {"006", "ksrq"}, {"007", "jsrq"}};
}

QVector<ListCell> orderCells()
{
    // "012" and "017" show Outstanding and Settled, columns computed by the order list's view.
    // They are NULL where they do not apply, and a null value's toString gives an empty cell.
    return orderHeadCells()
        + QVector<ListCell> {{"008", "fcrq"},
                             {"009", "wcrq"},
                             {"010", "wcr"},
                             {"011", "jgzje", CK::NumberNotZero},
                             {"013", "jieqing", CK::NumberNotZero},
                             {"015", "Checker"},
                             {"016", "jzr"},
                             {"018", "fcr"},
                             // Unpaid while open, left unpaid once settled.
                             ListCell::custom("012", "Outstanding", [](const QVariant& v) { return v.toString(); }),
                             ListCell::custom("017", "Settled", [](const QVariant& v) { return v.toString(); })};
}

// The condition dialog of an outsourcing list or report: no warehouse (outsourcing orders belong
// to none), boxes 0 and 1 a from-to pair of "yyyy-mm-dd" dates starting at the login's date.
QueryDialogOptions datedQueryOptions(const QString& caption, const QString& textGroup, QVector<QueryBoxRow> rows)
{
    // Callers must keep boxes 0 and 1 as the date pair and put their other conditions from box 2
    // on, since the date defaults, the lock and the range check below are tied to these two
    // numbers.
    QueryDialogOptions o;
    o.caption = caption;
    o.textGroup = textGroup;
    o.warehouses = WarehouseRestriction::None;
    o.rows = std::move(rows);
    o.loginDateBoxes = {0, 1};
    // The dates come from the calendar only.
    o.lockedBoxes = {0, 1};
    // Comparing as text is enough because year, month and day stand in that order with leading
    // zeros: "2024-02-10" sorts before "2024-10-01".
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("日期范围应由小到大!")}};
    return o;
}

QueryOptionGroup completionGroup(const char* column)
{
    // The column name is pasted into the SQL text, so it must be a fixed name from the code, never
    // input. NULL, an empty text and blanks alike count as not completed, and the two terms
    // together cover every row exactly once.
    const QString empty = QStringLiteral("TRIM(COALESCE(%1, '')) = ''").arg(QLatin1String(column));
    const QString filled = QStringLiteral("TRIM(COALESCE(%1, '')) <> ''").arg(QLatin1String(column));
    return {QStringLiteral("完成状态"),
            {queryOption(1, "全部"), {2, QStringLiteral("未完成"), empty}, {3, QStringLiteral("已完成"), filled}}};
}

// The choices overlap. With a charge of 100 on an open order, 0 paid fits 未付款 and 未付清, 40 paid
// fits 部分付款 and 未付清, and 100 paid fits 已付清. A settled order fits 已付清 and 结账 whatever was paid. An
// open order with charge 0 and nothing paid fits 未付款 only, as 已付清 asks for a payment above 0.
QueryOptionGroup paymentGroup()
{
    return {QStringLiteral("付款状态"),
            {queryOption(8, "全部"), queryOption(9, "未付款", "jieqing = 0 AND ifJZ = 0"),
             queryOption(10, "已付清", "((jieqing > 0 AND jieqing = jgzje AND ifJZ = 0) OR ifJZ = 1)"),
             queryOption(11, "部分付款", "jieqing > 0 AND jieqing < jgzje AND ifJZ = 0"),
             queryOption(0, "未付清", "jieqing < jgzje AND ifJZ = 0"), queryOption(4, "结账", "ifJZ = 1")}};
}

}   // namespace

// The lists look the opener up at each opening, so a later call also takes effect for options that
// were built before it.
void setOutsourcingEntryOpener(OutsourcingEntryOpener opener) { entryOpener() = std::move(opener); }

// The settings common to the kinds come first. The Lines branch then fills in its own and returns;
// the order list's settings follow for the remaining kinds, and the Payables branch overrides some
// of them before it returns. A setting placed after a branch's return does not reach that kind.
DocumentListOptions outsourcingListOptions(OutsourcingListKind kind)
{
    DocumentListOptions o;
    o.caption = QStringLiteral("外协查询");
    o.heading = QStringLiteral("外协列表");
    o.printTitle = QStringLiteral("外协单列表");
    o.reportCode = QStringLiteral("ywgl_wxdText");
    o.idColumn = QStringLiteral("ID");
    o.maxRows = 10000;
    o.totalRow = TotalRow::Layout;
    o.goneText = kNotFound;
    o.existsSql = QStringLiteral("SELECT ID FROM yw_wxgdMain WHERE ID = ?");

    if (kind == OutsourcingListKind::Lines) {
        o.gridCode = QStringLiteral("ywgl_wxdcxlist");
        o.view = QStringLiteral("yw_v_wxgl");
        // Only lines of audited orders are listed. The COALESCE makes a NULL Checker count as
        // unaudited, like a blank one.
        o.baseCondition = QStringLiteral("TRIM(COALESCE(Checker, '')) <> ''");
        o.orderBy = QStringLiteral("wxsgd, xh");
        o.documentActions = false;
        // The completion date and time a completed line is stamped with.
        o.pickerCaption = QStringLiteral("完成 日期选择");
        // The order of the line in the production library's sheet viewer.
        o.doubleClick = [](DocumentListWindow& list) { openCurrentOrder(list, &openOutsourcingSheet); };
        // The keys below read several of these cells back by code: "007", "019", "021" and "022"
        // when completing a line, "001" and "023" to identify it. "023" must keep the line number
        // xh, because order number and xh together address the stored line.
        o.cells = orderHeadCells()
            + QVector<ListCell> {{"008", "subfcrq"},
                                 {"009", "subwcrq"},
                                 {"010", "subwcr"},
                                 {"015", "Checker"},
                                 {"018", "subfcr"},
                                 {"019", "fcsl", CK::NumberNotZero},
                                 {"020", "shsl", CK::NumberNotZero},
                                 {"021", "bjmc"},
                                 {"022", "xmmc"},
                                 {"023", "xh"}};
        // The columns that cellColours tests; a new colour rule on another column needs that
        // column added here.
        o.colourFields = {QStringLiteral("subwcr"), QStringLiteral("subfcr")};
        // The two tests are independent, so a line both sent and completed has both cells filled.
        o.cellColours = [](const Row& r, QList<QPair<QString, QColor>>& cells) {
            if (!r.string("subwcr").trimmed().isEmpty())
                cells.append({QStringLiteral("010"), kLineCompleted});
            if (!r.string("subfcr").trimmed().isEmpty())
                cells.append({QStringLiteral("018"), kLineSent});
        };
        // Reads order number and line number from the current row. It returns false on a row that
        // is no data row and leaves both outputs as they were, so callers must test the result
        // before using them. The keys capture it by copy because it is local to this function.
        const auto lineAt = [](DocumentListWindow& list, QString& number, int& line) {
            const int row = list.CxbbGrid.row();
            if (!list.isDataRow(row))
                return false;
            number = list.cellText(row, QStringLiteral("001"));
            line = int(Val(list.cellText(row, QStringLiteral("023"))));
            return true;
        };
        // These keys use the same codes "xg", "sh" and "qs" as the order list, but here they act
        // on a single line: send out, complete, restore.
        o.extraKeys = {
            {QStringLiteral("xg"), QStringLiteral("发出"), QString(),
             [lineAt](DocumentListWindow& list) {
                 if (!granted(list, "scgl_fcqd") || list.dataRows() <= 0)
                     return;
                 QString number;
                 int line = 0;
                 // The total row, or a line no longer stored, names no line to send.
                 if (!lineAt(list, number, line) || !outsourcingLineStored(list.frame().connection(), number, line)) {
                     say(list, QStringLiteral("请选择外协单!"), kIconInformation);
                     return;
                 }
                 // The dialog does the sending itself; the list is read again only when it reports
                 // a line sent, so leaving it unused keeps the grid as it is.
                 OutsourcingSendOut d(list.frame(), number, line, &list);
                 execModal(d);
                 if (d.sent())
                     list.requestReload();
             },
             Qt::Key_F3},
            {QStringLiteral("sh"), QStringLiteral("完成"), QString(),
             [lineAt](DocumentListWindow& list) {
                 QString number;
                 int line = 0;
                 if (!lineAt(list, number, line))
                     return;
                 // The row is kept because the sent quantity, the end date and the two names in
                 // the question are taken from its cells further down.
                 const int row = list.CxbbGrid.row();
                 // The quantity from cell "019", the one sent out, goes into the dialog; the
                 // quantity that counts afterwards is q.quantity().
                 CompletedQuantityDialog q(QStringLiteral("frmWXWCSL"), Val(list.cellText(row, QStringLiteral("019"))),
                                           &list);
                 if (execModal(q) != QDialog::Accepted)
                     return;
                 LibraryFrame& f = list.frame();
                 // A completed line is refused before the date question is asked.
                 try {
                     // The same try also catches a failing read, which is told with the text of a
                     // failed completion; nothing has been written at this point.
                     if (const std::optional<OutsourcedLineResult> refused =
                             completionRefusal(f.connection(), number, line)) {
                         say(list, refused->message, kIconError);
                         return;
                     }
                 } catch (const DbError&) {
                     say(list, QStringLiteral("完成时出错,数据被恢复!"), kIconError);
                     return;
                 }
                 // The moment comes from the list window's own date picker, not from the clock, so
                 // a completion can be entered for an earlier day.
                 const QDateTime when = list.DTPicker1->dateTime();
                 // Only the date part is compared with the end date, so the time of day plays no
                 // part. The question is asked only when the first test holds; for a completion
                 // within the end date the code goes straight on to the write.
                 if (completionAfterEnd(list.cellText(row, QStringLiteral("007")), when.date())
                     && say(list,
                            QStringLiteral("[外协单号：") + number + QStringLiteral("| 部件：")
                                + list.cellText(row, QStringLiteral("021")) + QStringLiteral("| 工序;：")
                                + list.cellText(row, QStringLiteral("022"))
                                + QStringLiteral("] 的完成日期大于结束日期。确认完成吗?"),
                            kIconQuestion, kMsgOkCancel)
                         != kAnswerOk)
                     return;
                 try {
                     // The line may have changed while the question stood open, so the result is
                     // tested again here in spite of the refusal check above. The picker's moment
                     // is passed along with today's date as separate values.
                     const OutsourcedLineResult r = completeLine(f.connection(), number, line, q.quantity(), when,
                                                                 operatorName(f), QDate::currentDate());
                     if (!r.ok()) {
                         say(list, r.message, kIconError);
                         return;
                     }
                 } catch (const DbError&) {
                     say(list, QStringLiteral("完成时出错,数据被恢复!"), kIconError);
                     return;
                 }
                 list.requestReload();
             }},
            {QStringLiteral("qs"), QStringLiteral("恢复"), QString(), [lineAt](DocumentListWindow& list) {
                 if (!granted(list, "scgl_wxhf"))
                     return;
                 QString number;
                 int line = 0;
                 if (!lineAt(list, number, line))
                     return;
                 LibraryFrame& f = list.frame();
                 // The state is read from the database, not judged from the coloured cells. It has
                 // three outcomes here: no such line, a line still waiting with nothing to undo,
                 // and a state that can be taken back.
                 const std::optional<OutsourcedLineState> stored = storedLineState(f.connection(), number, line);
                 if (!stored) {
                     say(list, outsourcing::lineGoneText, kIconInformation);
                     return;
                 }
                 // The state read before the question is what restoreLine receives, so the
                 // operator's consent stays tied to the state that was found then and not to one
                 // that arose while the question was open.
                 const OutsourcedLineState shown = *stored;
                 if (shown == OutsourcedLineState::Waiting) {
                     say(list, outsourcing::nothingToRestoreText, kIconInformation);
                     return;
                 }
                 if (say(list, QStringLiteral("确认要恢复!"), kIconQuestion, kMsgOkCancel) != kAnswerOk)
                     return;
                 try {
                     const OutsourcedLineResult r = restoreLine(f.connection(), number, line, shown);
                     // The message is shown for success and refusal alike, and the list is read
                     // again after both; only a database error leaves before the reload.
                     say(list, r.message, kIconInformation);
                 } catch (const DbError&) {
                     say(list, QStringLiteral("恢复时出错,数据被恢复!"), kIconError);
                     return;
                 }
                 list.requestReload();
             }}};
        // The lines' own keys before the query, and 刷新: the query again with the dialog's
        // conditions; no column settings, no help.
        o.refreshKey = true;
        o.toolbarKeys = {QStringLiteral("ymsz"), QStringLiteral("dy"), QStringLiteral("yl"),
                         QStringLiteral("xg"),   QStringLiteral("sh"), QStringLiteral("qs"),
                         QStringLiteral("cx"),   QStringLiteral("sx"), QStringLiteral("fh")};
        return o;
    }

    o.gridCode = QStringLiteral("ywgl_wxdcxlistnew");
    // A derived table, so that the difference is available as two columns. With charge 100 and 40
    // paid, an open order gets Outstanding 60 and Settled NULL, a settled one the reverse; with
    // 100 paid both are NULL. NULL amounts count as 0. The m.* keeps the stored columns under
    // their own names, which the query conditions use.
    o.view = QStringLiteral("(SELECT m.*, CASE WHEN m.ifJZ = 0 AND COALESCE(m.jgzje, 0) <> COALESCE(m.jieqing, 0) "
                            "THEN COALESCE(m.jgzje, 0) - COALESCE(m.jieqing, 0) END AS Outstanding, "
                            "CASE WHEN m.ifJZ <> 0 AND COALESCE(m.jgzje, 0) <> COALESCE(m.jieqing, 0) "
                            "THEN COALESCE(m.jgzje, 0) - COALESCE(m.jieqing, 0) END AS Settled FROM yw_wxgdMain m) o");
    o.orderBy = QStringLiteral("wxsgd");
    o.cells = orderCells();
    o.legend = {{kSettled, QStringLiteral("结帐外协单")}};
    o.colourFields = {QStringLiteral("wcr"), QStringLiteral("ifJZ")};
    // A NULL ifJZ counts as not settled, and the background is then left untouched.
    o.rowColours = [](const Row& r, int, QColor& back, QColor&) {
        if (!r.isNull("ifJZ") && r.toInt("ifJZ") != 0)
            back = kSettled;
    };
    o.cellColours = [](const Row& r, QList<QPair<QString, QColor>>& cells) {
        if (!r.string("wcr").trimmed().isEmpty())
            cells.append({QStringLiteral("010"), kFinished});
    };
    // An opening without an id above 0, such as a new order, passes an empty number. With no
    // opener set it returns false; otherwise the opener's own answer is handed on.
    o.openEntry = [](LibraryFrame& f, const ListOpening& at, QWidget* parent) {
        if (!entryOpener())
            return false;
        QString number;
        if (at.id > 0)
            number = outsourcingOrderNumber(f.connection(), at.id).trimmed();
        return entryOpener()(f, at.mode, number, parent);
    };

    if (kind == OutsourcingListKind::Payables) {
        // From here on the order list's settings are overridden; view, cells, sorting and colours
        // stay as set above.
        o.caption = QStringLiteral("外协付款");
        o.shape = {.start = WindowStart::Maximised};
        o.note = settlingMeansText;
        o.documentActions = false;
        // The order in Ledgervale's sheet viewer, whose closing has the list read again.
        o.doubleClick = [](DocumentListWindow& list) {
            // Instead of the shared entry opener a viewer is passed in. The callback holds the
            // list by reference, which works because the viewer is a local object and execModal
            // returns before it is destroyed. The false returned is not looked at by
            // openCurrentOrder.
            openCurrentOrder(list,
                             [&list](LibraryFrame& f, const QString& mode, const QString& number, QWidget* parent) {
                                 OutsourcingSheetOptions viewing = OutsourcingSheetOptions::finance();
                                 viewing.closed = [&list] { list.requestReload(); };
                                 OutsourcingSheetViewer viewer(f, number, mode, viewing, parent);
                                 execModal(viewer);
                                 return false;
                             });
        };
        o.extraKeys = {{QStringLiteral("fk"), QStringLiteral("付款"), QString(),
                        [](DocumentListWindow& list) { payCurrent(list, OutsourcingDesk::Finance, "CWGL_wxfk"); }}};
        // Settling and its reversal share one right and are each checked against the stored order
        // before their question. Unlike the order list's keys they replace both defaults, for a
        // cancelled question and for an order gone meanwhile.
        o.extraKeys +=
            stateKeys({{"wxjz", "结账", "CWGL_wxfk", "请确认是否对该外协单结帐，结帐后该外协单将不准再付款?",
                        OutsourcingCommand::Settle,
                        [](LibraryFrame& f, const QString& no) {
                            return settleOutsourcingOrder(f.connection(), no, operatorName(f));
                        },
                        "结帐完毕!", "结帐时出错,数据恢复到结账前状态!", ListStateKey::AfterCancel::Reloaded,
                        ListStateKey::Gone::Unsaid},
                       {"wxfj", "反结", "CWGL_wxfk", "请确认是否对该结帐外协单恢复，恢复后该外协单可以进行付款?",
                        OutsourcingCommand::Unsettle,
                        [](LibraryFrame& f, const QString& no) { return unsettleOutsourcingOrder(f.connection(), no); },
                        "反结帐完毕!", "反结帐时出错,数据恢复到反结帐前状态!", ListStateKey::AfterCancel::Reloaded,
                        ListStateKey::Gone::Unsaid}});
        o.refreshKey = true;
        // The codes "fk", "wxjz" and "wxfj" must match those given in extraKeys above.
        o.toolbarKeys = {QStringLiteral("ymsz"), QStringLiteral("dy"),   QStringLiteral("yl"),   QStringLiteral("|"),
                         QStringLiteral("fk"),   QStringLiteral("wxjz"), QStringLiteral("wxfj"), QStringLiteral("|"),
                         QStringLiteral("cx"),   QStringLiteral("sx"),   QStringLiteral("|"),    QStringLiteral("bz"),
                         QStringLiteral("fh")};
        return o;
    }

    o.editRight = QStringLiteral("ywgl_wxgdedit");
    o.deleteAskText = QStringLiteral("请确认是否删除当前外协单?");
    o.deleteFailedText = QStringLiteral("删除外协单过程中出现未知错误,程序自动恢复删除前状态!");
    // The list knows a row by its ID, while deletion works by order number, so the number is
    // looked up first. An empty outcome means deleted, Refused carries the reason to show, and
    // Failed carries no message of its own.
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) -> ListDeleteOutcome {
        const QString number = outsourcingOrderNumber(conn, id);
        try {
            const OutsourcingStateResult r = deleteOutsourcingOrder(conn, number);
            if (!r.ok())
                return {ListDeleteOutcome::Refused, r.message};
            return {};
        } catch (const DbError&) {
            return {ListDeleteOutcome::Failed, {}};
        }
    };
    // 审核 and 完成 run without a question or a prior check, so their refusals come from the change
    // itself. 弃审 and 恢复, which take a state back, first check the stored order and then ask.
    o.extraKeys = stateKeys(
        {{"sha", "审核", "ywgl_ywgl_wxcheck", "", std::nullopt,
          [](LibraryFrame& f, const QString& no) { return auditOutsourcingOrder(f.connection(), no, operatorName(f)); },
          "审核完毕!", "审核时出错,数据被恢复到审核前状态!"},
         {"qsa", "弃审", "ywgl_ywgl_wxcheckqx", "确认要弃审!", OutsourcingCommand::Unaudit,
          [](LibraryFrame& f, const QString& no) { return unauditOutsourcingOrder(f.connection(), no); }, "弃审完毕!",
          "弃审时出错,数据被恢复到弃审前状态!"},
         {"sh", "完成", "ywgl_wxwc", "", std::nullopt,
          [](LibraryFrame& f, const QString& no) {
              // A whole order is finished with today's date; the line list's completion takes its
              // moment from the picker instead.
              return finishOutsourcingOrder(f.connection(), no, operatorName(f), QDate::currentDate());
          },
          "确认完毕!", "完成时出错,数据被恢复到完成前状态!"},
         {"qs", "恢复", "ywgl_wxhf", "确认要恢复!", OutsourcingCommand::Restore,
          [](LibraryFrame& f, const QString& no) { return restoreOutsourcingOrder(f.connection(), no); }, "恢复完毕!",
          "恢复时出错,数据被恢复到恢复前状态!"}});
    // Appended separately because paying opens a window and does not fit the pattern of check,
    // question and change that stateKeys builds.
    o.extraKeys.append({QStringLiteral("fk"), QStringLiteral("付款"), QString(),
                        [](DocumentListWindow& list) { payCurrent(list, OutsourcingDesk::Business, "ywgl_wxfk"); }});
    // 修改 and its F3 do nothing here; an order opens by a double click.
    o.extraKeys.append({QStringLiteral("xg"), QStringLiteral("修改"), QStringLiteral("点击或按F3修改"),
                        [](DocumentListWindow&) {}, Qt::Key_F3});
    o.doubleClick = [](DocumentListWindow& list) { list.OpenSelected(); };
    o.refreshKey = true;
    o.toolbarKeys = {QStringLiteral("ymsz"), QStringLiteral("dy"), QStringLiteral("yl"),  QStringLiteral("xz"),
                     QStringLiteral("xg"),   QStringLiteral("sc"), QStringLiteral("sha"), QStringLiteral("qsa"),
                     QStringLiteral("sh"),   QStringLiteral("qs"), QStringLiteral("fk"),  QStringLiteral("cx"),
                     QStringLiteral("sx"),   QStringLiteral("bz"), QStringLiteral("fh")};
    return o;
}

QueryDialogOptions outsourcingQueryOptions(OutsourcingListKind kind)
{
    // The number beside each caption is the box's index, not its place: box 6 is shown above box
    // 5. The conditions below refer to boxes by this index, so rows can be moved without touching
    // them.
    QueryDialogOptions o = datedQueryOptions(
        QStringLiteral("外协工单查询条件"), QStringLiteral("frmWXDCXTJ"),
        {{kind == OutsourcingListKind::Payables ? QStringLiteral("开始日期:") : QStringLiteral("制单日期:"), 0, 1},
         {QStringLiteral("外协单号:"), 2},
         {QStringLiteral("经办人:"), 3},
         {QStringLiteral("制单人:"), 4},
         {QStringLiteral("外协单位:"), 6},
         {QStringLiteral("印件名称:"), 5}});
    o.unloadOnClose = false;
    // The payables filter on the start date, the others on the making date ("yyyy-mm-dd" texts).
    const char* date = kind == OutsourcingListKind::Payables ? "ksrq" : "zdrq";
    // The contains conditions find parts of a text, so "05" in box 2 also finds an order number
    // with 05 in its middle.
    o.conditions = {{0, CT::Text, date, CO::AtLeast, CV::Text},     {1, CT::Text, date, CO::AtMost, CV::Text},
                    {2, CT::Text, "wxsgd", CO::Contains, CV::Text}, {3, CT::Text, "jbr", CO::Contains, CV::Text},
                    {4, CT::Text, "zdr", CO::Contains, CV::Text},   {5, CT::Text, "yjmc", CO::Contains, CV::Text},
                    {6, CT::Text, "wxdw", CO::Contains, CV::Text}};
    // The line list tests the line's own completion column, the other two that of the order. The
    // payment choices belong to the order's amounts and are offered only there.
    if (kind == OutsourcingListKind::Lines)
        o.groups = {completionGroup("subwcr")};
    else
        o.groups = {completionGroup("wcr"), paymentGroup()};
    // "全清(&X)" empties the boxes and keeps the options.
    for (QueryOptionGroup& g : o.groups)
        g.keptOnClear = true;
    // Tab through the boxes as they stand, the completion options (and the payment's), then
    // 全清, 确定 and 取消; Enter moves on below 30, from the boxes and the options, not the keys.
    QStringList order = {"LrText0", "LrText1", "LrText2",    "LrText3",    "LrText4",
                         "LrText6", "LrText5", "Opt_Check1", "Opt_Check2", "Opt_Check3"};
    // The numbers in the Opt_Check names are the ids given to the options in completionGroup and
    // paymentGroup, in the order shown there; an option added to a group needs its name here too.
    if (kind != OutsourcingListKind::Lines)
        order += {"Opt_Check8", "Opt_Check9", "Opt_Check10", "Opt_Check11", "Opt_Check0", "Opt_Check4"};
    // LrText6 comes before LrText5 in the list because that is how the rows stand in the dialog.
    o.tabThenKeys(order);
    return o;
}

// The payment window's settings for either desk. The desk decides captions, number series,
// decimals and who may delete, while loading and the refusal texts are the same. The lambdas
// capture the desk by value, as they run long after this function has returned.
MoneyEntryOptions outsourcingPaymentOptions(OutsourcingDesk desk)
{
    MoneyEntryOptions o = MoneyEntryOptions::sideOf(MoneyEntryOptions::Side::Paid, QStringLiteral("外协单号"));
    o.objectName = QStringLiteral("frmWXFK");
    o.caption = QStringLiteral("外协付款");
    o.titlePrefix = QStringLiteral("外协单号: ");
    if (desk == OutsourcingDesk::Finance) {
        o.remarkCaption = QStringLiteral("说明：");
        o.headings << QStringLiteral("说明");
        // Goes with payCurrent, which hands the finance desk its amount due through
        // NumberTextBareSign, so the amounts in this window are written alike.
        o.bareSignNumbers = true;
        o.shape = {.width = 11175, .height = 7095, .border = WindowBorder::Fixed};
    } else {
        // The business desk's payment number box keeps the receipt's caption.
        o.numberCaption = QStringLiteral("收款单：");
    }
    o.previewNumber = [desk](Connection& c) { return PreviewOutsourcingPaymentNumber(c, desk); };
    o.load = [](Connection& c, const QString& order) {
        QVector<MoneyRow> rows;
        // The values are given by position, so their order must follow the members of MoneyRow.
        for (const SupplierPayment& p : LoadOutsourcingPayments(c, order))
            rows.append({p.receiveID, p.gdh, p.Dmoney, p.Fdate, p.Sman, p.by1});
        return rows;
    };
    // Finance counts with the login's price decimals, the business desk with its amount decimals.
    // Save and delete both use this one function, so a payment is taken back with the same number
    // of decimals it was entered with.
    const auto decimals = [desk](LibraryFrame& f) {
        return desk == OutsourcingDesk::Finance ? f.login().PriceDecimals : f.login().AmountDecimals;
    };
    // Returns the text of the refusal, and an empty text when the payment was saved. The amount is
    // passed on as typed, so the save itself can tell an empty box from a number.
    o.save = [desk, decimals](LibraryFrame& f, const MoneyEntry& e) -> QString {
        const SupplierPaymentResult r = SaveOutsourcingPayment(
            f.connection(), {e.document, e.date, e.person, e.amountText, e.remark}, desk, decimals(f));
        // A new refusal reason needs its own case here: without one it would reach the return
        // below the switch, whose empty text means saved.
        switch (r.why) {
        case PaymentRefusal::None: return {};
        case PaymentRefusal::EmptyAmount: return QStringLiteral("本次付款不能为空");
        case PaymentRefusal::OverPayable: return QStringLiteral("已付金额 与 本次实付金额 之和不能大于应付金额!");
        case PaymentRefusal::Missing: return kNotFound;
        case PaymentRefusal::NotAudited: return QStringLiteral("该外协单没有审核,不允许付款!");
        case PaymentRefusal::Settled: return QStringLiteral("该外协单已经结帐,不允许付款!");
        case PaymentRefusal::Unwritable: return r.message;
        }
        return {};
    };
    o.remove = [decimals](LibraryFrame& f, const QString& order, const QString& id) {
        DeleteOutsourcingPayment(f.connection(), order, id, decimals(f));
    };
    // The finance desk may delete with a function right, the business desk only as a manager. The
    // latter test shows no message through the right check, so the refusal is told here.
    if (desk == OutsourcingDesk::Finance)
        o.mayDelete = [](LibraryFrame& f, QWidget*) {
            return f.CheckFunctionRight(QStringLiteral("CWGL_skfkscqx"), f.login().OperatorCode, 1, true, true);
        };
    else
        o.mayDelete = [](LibraryFrame& f, QWidget* parent) {
            if (IsManager(f.connection(), f.login().OperatorCode) == 1)
                return true;
            f.ShowMsg(QStringLiteral("你没有使用此功能的权限!"), kMsgOk, kIconInformation, parent);
            return false;
        };
    return o;
}

DocumentListOptions outsourcingStatementOptions()
{
    DocumentListOptions o = statementListOptions("外协付款报表", "外协付款情况表", "CWGL_wxfkcx", "CWGL_wxfk");
    o.reportCode = QStringLiteral("CWGL_wxfkbb");
    o.view = QStringLiteral("yw_receiveMenyWX");
    // Sorting by order number first keeps the payments of one order together, then in the order of
    // their payment numbers.
    o.orderBy = QStringLiteral("gdh, receiveID");
    o.cells = {{"001", "gdh"},
               {"002", "Fdate"},
               {"003", "wxdw"},
               {"004", "jgzje", CK::NumberNotZero},
               {"005", "Dmoney", CK::NumberNotZero},
               {"006", "Sman"}};
    return o;
}

QueryDialogOptions outsourcingStatementQueryOptions()
{
    // The conditions name columns of the view that outsourcingStatementOptions lists, so a renamed
    // column has to be changed in both functions.
    QueryDialogOptions o = datedQueryOptions(QStringLiteral("外协付款查询条件"), QStringLiteral("frmWXFKCXTJ"),
                                             {{QStringLiteral("付款日期:"), 0, 1},
                                              {QStringLiteral("外协单号:"), 2},
                                              {QStringLiteral("付款人:"), 3},
                                              {QStringLiteral("外协单位:"), 4}});
    // A fixed dialog as designed (4995 x 2265 twips), at the size its condition rows need.
    o.shape = {.width = 4995, .height = 2265, .border = WindowBorder::Fixed};
    o.closeRows = true;
    // The upper bound compares only the first ten characters, because a value with a time is a
    // longer text: "2024-05-31 14:20" sorts after "2024-05-31" and the last day would drop out.
    // The lower bound needs no cut, since the longer text still sorts after its own date.
    o.conditions = {{0, CT::Text, "Fdate", CO::AtLeast, CV::Text},
                    {1, CT::Text, "SUBSTR(Fdate, 1, 10)", CO::AtMost, CV::Text},
                    {2, CT::Text, "gdh", CO::Contains, CV::Text},
                    {3, CT::Text, "Sman", CO::Contains, CV::Text},
                    {4, CT::Text, "wxdw", CO::Contains, CV::Text}};
    return o;
}

DocumentListOptions outsourcingSummaryOptions()
{
    DocumentListOptions o = statementListOptions("外协汇总表", "外协汇总表", "CWGL_wxhzb", "CWGL_wxfk");
    // Runs a statement of its own instead of a view. The condition text and its parameters must be
    // passed on together and unchanged, as the placeholders in the one are filled from the other
    // in order.
    o.statement = [](const QueryConditions& c, QVariantList& params) {
        params = c.params;
        return OutsourcingSummaryStatement(c.where);
    };
    // Each sum as the statement delivers it, without format or decimals; a sum of 0 leaves its
    // cell empty.
    o.cells = {{"002", "khmc"},
               {"004", "ysk", CK::AsDelivered},
               {"005", "yjsk", CK::AsDelivered},
               {"006", "wsk", CK::AsDelivered},
               {"007", "jzje", CK::AsDelivered},
               {"001", "xh"}};
    return o;
}

QueryDialogOptions outsourcingSummaryQueryOptions()
{
    QueryDialogOptions o = datedQueryOptions(QStringLiteral("外协汇总查询条件"), QStringLiteral("frmWXFKhzCXTJ"),
                                             {{QStringLiteral("制单日期:"), 0, 1}, {QStringLiteral("外协单位:"), 2}});
    // A fixed dialog as designed (4995 x 2505 twips), at the size its condition rows need.
    o.shape = {.width = 4995, .height = 2505, .border = WindowBorder::Fixed};
    o.closeRows = true;
    // The m. prefix requires the summary statement to name the order table m. The firm is compared
    // as a whole here, not by a part of its name as in the other dialogs.
    o.conditions = {{0, CT::Text, "m.zdrq", CO::AtLeast, CV::Text},
                    {1, CT::Text, "m.zdrq", CO::AtMost, CV::Text},
                    {2, CT::Text, "m.wxdw", CO::Equal, CV::Text}};
    // The terms for open and settled come from the order module, so this dialog does not carry its
    // own definition of them.
    o.groups = {{QStringLiteral("付款状态"),
                 {queryOption(1, "全部"),
                  {2, QStringLiteral("未结清"), outsourcingSettledTerm(OutsourcingSettledState::Open)},
                  {3, QStringLiteral("已结清"), outsourcingSettledTerm(OutsourcingSettledState::Settled)}},
                 true}};
    o.groups[0].across = true;   // in one row under the condition rows
    return o;
}

// ------------------------------------------------------------------ send-out and quantity dialogs

OutsourcingSendOut::OutsourcingSendOut(LibraryFrame& frame, const QString& number, int line, QWidget* parent)
    : QDialog(parent), frame_(frame), number_(number.trimmed()), line_(line)
{
    setObjectName(QStringLiteral("frmWXDXD"));
    setWindowTitle(QStringLiteral("外协单发出"));
    auto* form = new QFormLayout;
    Text1 = new QLineEdit(this);
    Text2 = new QLineEdit(this);
    // The two dates are shown for comparison only; the date to send with is chosen in DTPicker1
    // below.
    Text1->setReadOnly(true);
    Text2->setReadOnly(true);
    auto* dates = new QHBoxLayout;
    dates->addWidget(Text1);
    dates->addWidget(new QLabel(QStringLiteral("-->"), this));
    auto* endCaption = new QLabel(QStringLiteral("外协单结束日期"), this);
    endCaption->setObjectName(QStringLiteral("Label2"));
    dates->addWidget(endCaption);
    dates->addWidget(Text2);
    form->addRow(QStringLiteral("外协单开始日期"), dates);
    // Proposes today; the format leaves out the time, and only the date is passed on when sending.
    DTPicker1 = new QDateTimeEdit(QDate::currentDate(), this);
    DTPicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTPicker1->setCalendarPopup(true);
    form->addRow(QStringLiteral("发出日期"), DTPicker1);
    // 发出 sends the line out first.
    const OkCancelKeys keys = okCancelKeys(*this,
                                           {.okCaption = QStringLiteral("发出"),
                                            .cancelCaption = QStringLiteral("退出"),
                                            .okName = QStringLiteral("Command2"),
                                            .cancelName = QStringLiteral("Command1"),
                                            .okAccepts = false});
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("外协单号：") + number_, this);
    title->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addLayout(keys.row);
    // The button was made not to accept by itself. After a refusal or an error the dialog
    // therefore stays open, and the operator can choose another date and try again or leave.
    connect(keys.ok, &QPushButton::clicked, this, [this] {
        if (SendOutLine())
            accept();
    });

    // Read last, so that a message has the finished dialog as its parent. When the line is not
    // found, both date boxes stay empty.
    const std::optional<QPair<QString, QString>> stored = outsourcedLineDates(frame_.connection(), number_, line_);
    if (!stored) {
        frame_.ShowMsg(outsourcing::lineNotFoundText, kMsgOk, kIconInformation, this);
        return;
    }
    Text1->setText(stored->first);
    Text2->setText(stored->second);
}

// Sends the line out, tells the outcome and returns whether it was sent. The caller of the dialog
// learns the same through sent() after it has closed.
bool OutsourcingSendOut::SendOutLine()
{
    try {
        // The result carries the message for success as well as for refusal, so one ShowMsg covers
        // both and only the icon has to be chosen.
        const OutsourcedLineResult r = sendOutLine(frame_.connection(), number_, line_, DTPicker1->date(),
                                                   TextAfterLastDot(frame_.login().OperatorName));
        // A line sent or completed meanwhile is told with the information icon, any other refusal
        // with the error icon.
        const bool told = r.ok() || r.kind == OutsourcedLineResult::Already;
        frame_.ShowMsg(r.message, kMsgOk, told ? kIconInformation : kIconError, this);
        // Set only from an answer of sendOutLine; a thrown DbError passes over this line and
        // leaves the earlier value in place.
        sent_ = r.ok();
    } catch (const DbError&) {
        frame_.ShowMsg(outsourcing::sendFailedText, kMsgOk, kIconError, this);
    }
    return sent_;
}

}   // namespace qorv
