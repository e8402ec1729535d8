/*
 * Configures the list windows over the daily production records and registers them, together with
 * the entry form, under their function keys. Plain functions build option structures, and the
 * window and dialog constructors pass these to the document list family, which does the querying,
 * showing and printing. The record list and its conditions share box numbers and column codes, so
 * a change on one side has to be matched on the other. Both summaries run through the same
 * functions and differ by the SummaryKind handed in, which selects columns, statement, captions
 * and the default dates.
 */
#include "libs/production/daily_record_lists.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/doclist/entry_opening.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/section_dispatcher.h"
#include "common/documents/schedule/daily_record.h"
#include "libs/production/daily_record_entry.h"
#include "libs/production/production_plan.h"
#include "platform/dialogs/dialogs.h"

#include <QCheckBox>

namespace qorv::millvale {

namespace {

using namespace list_shorthand;

// The work order of the current row in the viewer ("可能原因：" when it is gone).
void openRowWorkOrder(DocumentListWindow& list)
{
    // The row has to lie below the headings: with one fixed row, row 0 opens nothing and row 1 is
    // the first record.
    const int row = list.CxbbGrid.row();
    if (row < list.CxbbGrid.fixedRows())
        return;
    // Code 002 is the gdh column in the cells of recordListOptions; if that code moves to another
    // column, the double click passes the wrong value as the work order.
    OpenWorkOrderViewer(list.frame(), list.CxbbGrid.textMatrix(row, list.column(QStringLiteral("002"))).trimmed(),
                        &list);
}

}   // namespace

DocumentListOptions recordListOptions()
{
    DocumentListOptions o =
        documentListOptions({"生产日报", "scgl_scrbList", "scgl_scrbscqx", "scgl_v_WorkRecord", "xh", "gdh, xh"});
    o.printTitle = QStringLiteral("生产日报表");
    o.reportCode = QStringLiteral("scgl_scrbb");
    o.maxRows = 10000;
    o.newRight = QStringLiteral("scgl_scrbzjqx");
    // Columns are known by their code, not by their place, so codes need not run in order: 018
    // stands between 010 and 011. The double click and the total caption both refer to 002.
    o.cells = {{"001", "xh"},
               {"002", "gdh"},
               {"003", "khmc"},
               {"004", "yjmc"},
               {"005", "bjmc"},
               {"006", "czy"},
               {"007", "gxmc"},
               {"008", "jgsl", CK::Number},
               {"009", "dww"},
               {"010", "gxdj", CK::Number},
               {"018", "xs", CK::Number},
               {"011", "zhgs", CK::Number},
               {"012", "jbsj", CK::Number},
               {"013", "jbf", CK::Number},
               {"014", "gzhj", CK::Number},
               {"015", "jlr"},
               {"016", "tjsj", CK::Date},
               {"017", "scrq", CK::Date}};
    o.totalRow = TotalRow::Layout;
    o.totalCaptionCode = QStringLiteral("002");
    o.doubleClick = openRowWorkOrder;
    o.deleteAskText = QStringLiteral("请确认是否删除当前工程单?");
    o.deleteFailedText = QStringLiteral("删除过程中出现未知错误,程序自动恢复删除前状态!");
    o.errorIcons = true;
    // The entry opens on a new record only; the list is read again by 查询 or 刷新.
    o.openEntry = [](LibraryFrame& frame, const ListOpening& opening, QWidget* parent) {
        // Mode 1 asks for a new record, and other modes open nothing. The form lives on the stack,
        // so execModal has to have returned before it is destroyed at the end of the block. The
        // result is false whether or not a record was saved.
        if (opening.mode == QLatin1String("1")) {
            FrmDayRepot entry(frame, parent);
            execModal(entry);
        }
        return false;
    };
    // The delete runs on the connection the list passes in. A result that is not ok becomes
    // Missing, with no text of its own.
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) {
        return deleteOrFailed([&]() -> ListDeleteOutcome {
            const WorkRecordDeleteResult d = deleteWorkRecord(conn, id);
            return {d.ok() ? ListDeleteOutcome::Done : ListDeleteOutcome::Missing, {}};
        });
    };
    // The key sx is defined here and gets its place on the toolbar from toolbarKeys below, which
    // repeats the same code.
    o.extraKeys = {{QStringLiteral("sx"), QStringLiteral("刷新"), QString(),
                    [](DocumentListWindow& list) { list.RefreshList(false); }}};
    // New and delete before the query; no column settings, and no 单据: a line is no document
    // to open (its double click shows its work order).
    o.toolbarKeys = {QStringLiteral("ymsz"), QStringLiteral("dy"), QStringLiteral("yl"),
                     QStringLiteral("xz"),   QStringLiteral("sc"), QStringLiteral("cx"),
                     QStringLiteral("sx"),   QStringLiteral("bz"), QStringLiteral("fh")};
    return o;
}

QueryDialogOptions recordQueryOptions()
{
    QueryDialogOptions o = queryDialogOptions("生产日报查询条件", "frmRBCXTJ");
    // The numbers are box indexes, and the conditions below use the same ones: box 2 is captioned
    // as the work order and searches gdh. The first row holds two boxes, 0 for the start date and
    // 1 for the end.
    o.rows = {{"记录日期:", 0, 1}, {"工单号:", 2},   {"生产人员:", 3}, {"记录人:", 4},
              {"印件名称:", 5},    {"客户名称:", 6}, {"工    序:", 7}};
    // The records hold no audit state: the frame's choice sets no condition, and "全清(&X)"
    // leaves it as it is.
    o.groups = {{QStringLiteral("审核状态"),
                 {queryOption(1, "全部"), queryOption(2, "未审核"), queryOption(3, "已审核")},
                 true}};
    o.loginDateBoxes = {0, 1};
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("日期范围应由小到大!")}};
    o.warehouses = WarehouseRestriction::None;
    // Both dates test tjsj, the date of entry, not the production date scrq that the list shows
    // beside it. The text boxes search for a part of the value, so 12 in box 2 also finds a gdh of
    // 0123.
    o.conditions = {{0, CT::Text, "tjsj", CO::AtLeast, CV::Date}, {1, CT::Text, "tjsj", CO::AtMost, CV::Date},
                    {2, CT::Text, "gdh", CO::Contains},           {3, CT::Text, "czy", CO::Contains},
                    {4, CT::Text, "jlr", CO::Contains},           {5, CT::Text, "yjmc", CO::Contains},
                    {6, CT::Text, "khmc", CO::Contains},          {7, CT::Text, "gxmc", CO::Contains}};
    // Tab through the boxes top to bottom, the options, then 全清, 确定 and 取消; Enter moves on
    // below 30, from the boxes and the options, not the keys.
    o.tabThenKeys({"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "LrText6", "LrText7", "Opt_Check1",
                   "Opt_Check2", "Opt_Check3"});
    return o;
}

frmSCRBB::frmSCRBB(LibraryFrame& frame) : DocumentListWindow(frame, recordListOptions())
{
    setObjectName(QStringLiteral("frmSCRBB"));
    // Shown modally: whoever showed it deletes it afterwards, never its own close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The conditions dialog is not shown at opening: the list opens empty.
    setQueryDialog(new frmRBCXTJ(frame, this));
}

frmRBCXTJ::frmRBCXTJ(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, recordQueryOptions())
{
    setObjectName(QStringLiteral("frmRBCXTJ"));
}

// The object is a function-local static because SummaryQueryDialog keeps a reference to it, which
// must stay valid as long as the dialog lives.
const SummaryKind& quantitySummaryKind()
{
    // The values are matched to the fields of SummaryKind by position, so a field added in the
    // middle shifts the rest. The last two are datesFromLogin and quantity.
    static const SummaryKind k {"scgl_scslhz", "生产数量汇总查询", "生产数量汇总表", "gxmc",
                                "全部工序",    "请选择工序!",      "scgl_scslhzqx",  true,
                                true};
    return k;
}

const SummaryKind& pieceworkSummaryKind()
{
    static const SummaryKind k {"scgl_jjtchz", "计件提成汇总查询", "计件提成汇总表", "czy",
                                "全部人员",    "请选择生产人员!",  "scgl_jjtccxqx",  false,
                                false};
    return k;
}

DocumentListOptions summaryListOptions(const SummaryKind& kind)
{
    DocumentListOptions o = documentListOptions({kind.caption, kind.key});
    o.printTitle = QString::fromUtf8(kind.printTitle);
    // A row here is a group of records, not one document, so it has no id to open or delete by.
    o.idColumn.clear();
    o.documentActions = false;
    o.showCount = false;
    o.toolbarKeys = {QStringLiteral("ymsz"), QStringLiteral("dy"), QStringLiteral("yl"), QStringLiteral("|"),
                     QStringLiteral("cx"),   QStringLiteral("|"),  QStringLiteral("fh")};
    // Each query checks the summary's own right first; the conditions stand on the window.
    o.queryRight = QString::fromLatin1(kind.rightsKey);
    const bool quantity = kind.quantity;
    // The flag is captured by value since the lambda outlives this call. The parameters are taken
    // over unchanged, so they have to stay in the order in which the where text uses them.
    o.statement = [quantity](const QueryConditions& c, QVariantList& params) {
        params = c.params;
        return quantity ? quantitySummarySql(c.where) : pieceworkSummarySql(c.where);
    };
    // Quantity rows can carry different units in dww, so one total of jgsl would mix them; pay
    // amounts can be added up.
    if (quantity) {
        o.cells = {{"001", "gxmc"}, {"002", "jgsl", CK::Number}, {"003", "dww"}, {"004", "xh"}};
        o.totalRow = TotalRow::None;
    } else {
        o.cells = {{"001", "czy"}, {"002", "jtgz"}, {"003", "jbf"}, {"004", "hj", CK::Number}, {"005", "xh"}};
        o.totalRow = TotalRow::Layout;
    }
    // The print's header line: the dates as the boxes hold them when printed.
    o.printedConditions = [](LibraryFrame&, QDialog& dialog) {
        // Gives, for example, 2024-03-01 至 2024-03-31, or an empty line when the dialog is not a
        // QueryDialog.
        auto* q = qobject_cast<QueryDialog*>(&dialog);
        return q ? q->text(0) + QStringLiteral(" 至 ") + q->text(1) : QString();
    };
    return o;
}

QueryDialogOptions summaryQueryOptions(const SummaryKind& kind)
{
    // Wrapping the literal in QByteArray compares the characters; two plain char pointers would
    // compare addresses.
    QueryDialogOptions o =
        queryDialogOptions(kind.caption, kind.key == QByteArray("scgl_scslhz") ? "frmSCSLHZCX" : "frmJTGZYJHZ");
    o.rows = {{"日期:", 0, 1}, {kind.quantity ? QStringLiteral("加工工序:") : QStringLiteral("生产人员:"), 2}};
    // Without this the piecework dates are not preset from the login date, and as the boxes are
    // locked the user has to pick both from the calendar.
    if (kind.datesFromLogin)
        o.loginDateBoxes = {0, 1};
    o.warehouses = WarehouseRestriction::None;
    // The dates come from the calendar only; the tick lets the name box stay blank.
    o.lockedBoxes = {0, 1};
    o.ticks = {QString::fromUtf8(kind.allCaption)};
    // The name has to match in full here, unlike in the record list, where a part is enough.
    o.conditions = {{0, CT::Text, "tjsj", CO::AtLeast, CV::Date},
                    {1, CT::Text, "tjsj", CO::AtMost, CV::Date},
                    {2, CT::Text, QString::fromLatin1(kind.nameColumn), CO::Equal}};
    return o;
}

SummaryQueryDialog::SummaryQueryDialog(LibraryFrame& frame, QWidget* list, const SummaryKind& kind)
    : QueryDialog(frame, list, summaryQueryOptions(kind)), frame_(frame), kind_(kind)
{
    setObjectName(QString::fromLatin1(kind.quantity ? "frmSCSLHZCXTJ" : "frmJTGZYJHZTJ"));
}

// Checks run from the start date to the name and stop at the first failure, so one message shows
// at a time. The base accept is reached only when all have passed. A blank name passes only with
// the tick set; ticks count from 1.
void SummaryQueryDialog::accept()
{
    const auto refuse = [this](const QString& text) { frame_.ShowMsg(text, kMsgOk, kIconError, this); };
    if (text(0).isEmpty())
        return refuse(QStringLiteral("查询开始日期不能为空!"));
    if (text(1).isEmpty())
        return refuse(QStringLiteral("查询终止日期不能为空!"));
    if (text(2).isEmpty() && !Chk(1)->isChecked())
        return refuse(QString::fromUtf8(kind_.missingName));
    QueryDialog::accept();
}

frmSCSLHZCX::frmSCSLHZCX(LibraryFrame& frame) : DocumentListWindow(frame, summaryListOptions(quantitySummaryKind()))
{
    setObjectName(QStringLiteral("frmSCSLHZCX"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    query = new SummaryQueryDialog(frame, this, quantitySummaryKind());
    setQueryDialog(query);
    // Unlike in frmSCRBB, the dialog is also passed to holdConditions, because its conditions
    // stand on the window.
    holdConditions(*query);
}

frmJTGZYJHZ::frmJTGZYJHZ(LibraryFrame& frame) : DocumentListWindow(frame, summaryListOptions(pieceworkSummaryKind()))
{
    setObjectName(QStringLiteral("frmJTGZYJHZ"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    query = new SummaryQueryDialog(frame, this, pieceworkSummaryKind());
    setQueryDialog(query);
    holdConditions(*query);
}

// Each factory creates a new window without a parent, so ownership goes to the caller. The two
// summary keys repeat the key field of their SummaryKind and have to change together with it.
void addDailyRecordWindows(SectionDispatcher& d)
{
    d.setWindow(QStringLiteral("scgl_scrblr"), [](LibraryFrame& f) -> QWidget* { return new FrmDayRepot(f); });
    d.setWindow(QStringLiteral("scgl_scrbcx"), [](LibraryFrame& f) -> QWidget* { return new frmSCRBB(f); });
    d.setWindow(QStringLiteral("scgl_scslhz"), [](LibraryFrame& f) -> QWidget* { return new frmSCSLHZCX(f); });
    d.setWindow(QStringLiteral("scgl_jjtchz"), [](LibraryFrame& f) -> QWidget* { return new frmJTGZYJHZ(f); });
}

}   // namespace qorv::millvale
