/*
 * Configures the stock journal's list and conditions dialog, and opens stock documents read-only
 * for the journal and the ledgers alike. The two option functions only fill in data: columns,
 * totals, boxes and the conditions made from the boxes, tied together by box numbers and total
 * indexes. Opening a document goes from its id to the stored bill code, from the code to a window
 * factory, and from there to a modal run of the new form. The result of that run decides whether
 * the list offers a refresh.
 */
#include "libs/warehouse/ledgers/stock_journal.h"
#include "database/procedures/audit_mark.h"
#include "libs/warehouse/ledgers/ledger_rows.h"
#include "common/forms/doclist/list_shorthand.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "libs/warehouse/receipts/product_receipt_form.h"

#include "common/forms/doclist/entry_opening.h"
#include "common/windows/stockforms/kf_frm_mate_in.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "common/forms/frame/library_frame.h"
#include "platform/dialogs/dialogs.h"

#include <memory>

namespace qorv::stockvale {

namespace {

using namespace list_shorthand;

template <class Form> StockDocumentWindow windowOf()
{
    // The factory captures nothing, so it can be kept in the static table below and called for any
    // frame. Whoever calls it takes charge of the new form.
    return [](LibraryFrame& frame, QWidget* parent) -> DocumentEntryForm* { return new Form(frame, parent); };
}

// The totals of the journal's own total row, by ListCell::total.
enum Total { ReceiptQuantity, ReceiptAmount, IssueQuantity, IssueAmount };

}   // namespace

// Looks the code up trimmed, as it may come straight from the database. An unknown code gives an
// empty function, which callers must test before calling. A new kind of document needs a line here
// before a list can open it.
StockDocumentWindow stockDocumentWindow(const QString& billCode)
{
    // Built once, on the first call, and shared by later ones; it holds factories only, so no
    // window is made until one is called.
    static const QHash<QString, StockDocumentWindow> windows = {
        {QStringLiteral("1201"), windowOf<KF_FrmStockIn>()},      {QStringLiteral("1202"), windowOf<KF_FrmProductIn>()},
        {QStringLiteral("1203"), windowOf<KF_FrmOtherIn>()},      {QStringLiteral("1204"), windowOf<KF_FrmMateOut>()},
        {QStringLiteral("1205"), windowOf<KF_FrmSellOut>()},      {QStringLiteral("1206"), windowOf<KF_FrmOtherOut>()},
        {QStringLiteral("1211"), windowOf<KF_FrmStartStockIn>()}, {QStringLiteral("1212"), windowOf<KF_FrmMateIn>()},
        {QStringLiteral("1220"), windowOf<Kf_Consignment>()},
    };
    return windows.value(billCode.trimmed());
}

bool openStockDocumentReadOnly(LibraryFrame& frame, qint64 id, const QueryConditions& conditions, QWidget* parent,
                               bool* opened, const QString& goneText, const QStringList& kinds)
{
    // Cleared before the first early return, so that a caller passing `opened` reads false on
    // every path that shows no window.
    if (opened)
        *opened = false;
    // Rows without a document carry id 0; they end here without a query or a message.
    if (id == 0)
        return false;
    const std::optional<QString> stored = stockDocumentKind(frame.connection(), id);
    if (!stored) {
        frame.ShowMsg(goneText, kMsgOk, kIconInformation, parent);
        return false;
    }
    // The trimmed code serves both the window table and `kinds`, so padding in the stored value
    // cannot make the two disagree.
    const QString kind = stored->trimmed();
    const StockDocumentWindow window = stockDocumentWindow(kind);
    // An empty `kinds` lets every kind with a window through; otherwise the kind must also be
    // listed. A refusal is silent, unlike the message for a document that is gone.
    if (!window || (!kinds.isEmpty() && !kinds.contains(kind)))
        return false;
    // The form has `parent` as its Qt parent but is destroyed when this function returns; a
    // QObject's destructor takes it off its parent's list, so the parent will not delete it again.
    std::unique_ptr<DocumentEntryForm> form(window(frame, parent));
    DocumentOpening o;
    o.mode = QStringLiteral("3");
    o.id = id;
    // The condition text and its values belong together: the values fill the marks of the text in
    // order.
    o.condition = conditions.where;
    o.values = conditions.params;
    if (opened)
        *opened = true;
    return runEntryModally(frame, *form, o);
}

// Describes the journal's list. Each cell pairs a column code of the grid layout with a field of
// KF_V_InOut; four cells also carry a Total index, which ties the column to its sum in the total
// row. The cells stand in the order wanted, not in the order of their codes.
DocumentListOptions journalOptions()
{
    DocumentListOptions o = documentListOptions(
        {"帐簿分析_库存流水帐", "Kf_Gliad", "", "KF_V_InOut", "", "BillDate, InOutMainID, InOutSubID"});
    o.printTitle = QStringLiteral("库存流水帐");
    o.heading = QStringLiteral("库存流水帐");
    o.reportCode = QStringLiteral("KF_Gliad");
    o.maxRows = 100000000;   // the journal reads every line of its conditions
    o.documentActions = false;
    o.showCount = false;
    // The tip of 查询 ends in a blank, as the journal words it.
    o.keyTips.insert(QStringLiteral("cx"), QStringLiteral("点击或按Ctrl+F查询 "));
    o.totalRow = TotalRow::Own;
    o.totalColour = QColor(236, 243, 247);
    o.cells = {{"001", "BillDate", CK::Date},
               {"002", "WhName"},
               {"003", "BillNum"},
               {"004", "DeptName"},
               {"005", "OperBillNum"},
               {"006", "MNumber"},
               {"007", "MName"},
               {"008", "Model"},
               {"009", "BatchNum"},
               {"010", "MareaName"},
               {"027", "PrimaryUnitName"},
               {"025", "AssiUnitName"},
               {"011", "FactReceiptQuan", CK::NumberNotZero, -1, ReceiptQuantity},
               {"012", "ReceiptPrice", CK::NumberNotZero},
               {"013", "EMoney", CK::NumberNotZero, -1, ReceiptAmount},
               {"017", "FactIssueQuan", CK::NumberNotZero, -1, IssueQuantity},
               {"018", "IssuePrice", CK::NumberNotZero},
               {"019", "IssueMoney", CK::NumberNotZero, -1, IssueAmount},
               {"026", "AssiQuan", CK::NumberNotZero},
               {"024", "SupplierName"},
               {"014", "Maker", CK::NameAfterDot},
               {"015", "KfChecker", CK::NameAfterDot},
               {"016", "ChalkItupMan", CK::NameAfterDot},
               {"020", "InOutClassName"},
               {"021", "CusName"},
               {"022", "PrjName"},
               {"023", "GradeName"}};
    // The document of the current row, read only: by a double click or the key "Bill".
    const auto openDocument = [](DocumentListWindow& list) {
        // The question is asked only when the document's window reported a change, as && stops at
        // the first false. Only the answer 1 reloads the list.
        if (openStockDocumentReadOnly(list.frame(), list.currentId(), list.listCondition(), &list)
            && list.frame().ShowMsg(QStringLiteral("单据发生变化,是否刷新单据列表?"), kMsgOkCancel, kIconQuestion,
                                    &list)
                == 1)
            list.RefreshList(true);
    };
    // The double click and the "Bill" key share one function, so the two cannot drift apart.
    o.doubleClick = openDocument;
    o.extraKeys = {{QStringLiteral("Bill"), QStringLiteral("单据"), QString(), openDocument}};
    return o;
}

// Describes the conditions dialog. Box numbers are the link between its parts: `rows` places the
// boxes on the dialog, while `ranges`, `loginDateBoxes`, `areaBox` and `conditions` refer to them
// by number. A box can change its place freely, but a new number must be carried through all of
// these.
QueryDialogOptions journalQueryOptions()
{
    QueryDialogOptions o = queryDialogOptions("帐簿分析_库存流水帐查询条件", "KF_GliadCxtj");
    o.rows = {{"仓库:", 0},     {"单据号:", 1, 2}, {"日期:", 3, 4},   {"物料分类:", 5},
              {"物料编码:", 6}, {"项目类型:", 14}, {"项目名称:", 15}, {"收发类别:", 7},
              {"客户:", 8},     {"供应商:", 9},    {"部门:", 10},     {"业务员:", 11},
              {"批号:", 12},    {"货区:", 13},     {"制单人:", 16},   {"审核人:", 17}};
    o.cells = QueryCellRows().boxRows(o.rows, -1, 6).codeName(6).boxRows(o.rows, 6).cells;   // the name under the code
    o.loginDateBoxes = {3, 4};
    o.warehouseBox = 0;
    o.areaBox = 13;
    o.warehouses = WarehouseRestriction::OperatorWarehousesOrEmpty;
    // The dates and the bill numbers are each a pair of boxes, from and to, and each pair has its
    // own message when the order is wrong.
    o.ranges = {{QueryRange::Text, 3, 4, QStringLiteral("查询单据日期应由小到大!")},
                {QueryRange::Text, 1, 2, QStringLiteral("查询单据范围应由小到大!")}};
    o.groups = {auditStateGroup(markText(QStringLiteral("KfChecker")))};
    o.checkSets = {{QStringLiteral("单据类型"),
                    QStringLiteral("BillCode"),
                    {{0, QStringLiteral("采购入库"), QStringLiteral("1201")},
                     {2, QStringLiteral("产品入库"), QStringLiteral("1202")},
                     {4, QStringLiteral("其它入库"), QStringLiteral("1203")},
                     {6, QStringLiteral("代储入库"), QStringLiteral("1220")},
                     {3, QStringLiteral("销售出库"), QStringLiteral("1205")},
                     {5, QStringLiteral("其它出库"), QStringLiteral("1206")},
                     {1, QStringLiteral("材料出库"), QStringLiteral("1204")}},
                    QStringLiteral("全    选"),
                    true}};   // 全清(&X) leaves the document kinds as they are
    // Each condition takes a box's text or tag and compares a column with it. The class and
    // project codes match by their beginning, so class "01" also takes "0102". Maker and checker
    // match by their end, so a name can be typed without the part that stands before it in the
    // stored value.
    o.conditions = {{0, CT::Tag, "WhCode", CO::Equal, CV::Tag},
                    {3, CT::Text, "BillDate", CO::AtLeast, CV::Date},
                    {4, CT::Text, "BillDate", CO::AtMost, CV::Date},
                    {1, CT::Text, "BillNum", CO::AtLeast, CV::Text},
                    {2, CT::Text, "BillNum", CO::AtMost, CV::Text},
                    {5, CT::Text, "InvSortCode", CO::BeginsWith, CV::Tag},
                    {6, CT::Text, "MNumber", CO::Equal, CV::Text},
                    {7, CT::Tag, "InOutClassCode", CO::Equal, CV::Tag},
                    {8, CT::Text, "CusCode", CO::Equal, CV::Tag},
                    {9, CT::Text, "SupplierCode", CO::Equal, CV::Tag},
                    {10, CT::Text, "DeptCode", CO::Equal, CV::Tag},
                    {11, CT::Text, "PersonCode", CO::Equal, CV::Tag},
                    {12, CT::Text, "BatchNum", CO::Equal, CV::Text},
                    {13, CT::Text, "MArea", CO::Equal, CV::Tag},
                    {14, CT::Text, "PrjSortCode", CO::BeginsWith, CV::Tag},
                    {15, CT::Text, "PrjCode", CO::BeginsWith, CV::Tag},
                    {16, CT::Text, "Maker", CO::EndsWith, CV::Text},
                    {17, CT::Text, "Checker", CO::EndsWith, CV::Text}};
    // Enter moves on from every box, option and document kind.
    o.enterMovesFrom = o.rowBoxes() + QStringList {"Opt_Check0", "Opt_Check1", "Opt_Check2", "ChkItem"};
    // Runs after `checkSets` is filled, since the names come from its indexes: the check with
    // index 4 is "Check14".
    for (const QueryCheck& c : o.checkSets.first().checks)
        o.enterMovesFrom << QStringLiteral("Check1%1").arg(c.index);
    return o;
}

}   // namespace qorv::stockvale
