/*
 * Fills in the option structs of two document lists, opening purchase receipts and opening stock:
 * for each, one function describes the list and one its query dialog. The functions only assemble
 * data and callbacks; checks and deletes run later, when the list calls a callback with its frame
 * or connection. Both lists take their messages and their closing test from openingMessages. In a
 * query dialog the box number ties rows, ranges, conditions and the special date, warehouse and
 * area boxes together, so renumbering a box means changing all of them at once.
 */
#include "libs/warehouse/opening_lists.h"

#include "common/doclist/entry_opening.h"
#include "common/frame/library_frame.h"
#include "common/frame/stock_options.h"
#include "common/docstate/own_document.h"
#include "common/stock/opening_documents.h"
#include "libs/warehouse/opening_forms.h"
#include "libs/warehouse/receipt_list_hooks.h"
#include "libs/warehouse/stock_lists.h"
#include "platform/db/db_error.h"

namespace qorv::stockvale {

namespace {

using CT = ConditionTest;
using CO = ConditionOp;
using CV = ConditionValue;
using CK = CellKind;

// Neither list makes or deletes documents once the warehouse initialisation has ended.
bool initialisationEnded(LibraryFrame &frame)
{
    // Runs when the list calls entryClosed, not while the options are built, since openingMessages
    // stores only the function.
    return IsStockInitDone(frame.connection());
}

// The messages of a list of `documents` (the list's name for them).
void openingMessages(DocumentListOptions &o, const QString &documents, const QString &goneText)
{
    // This text arrives complete, while the three below are built from the list's name for its
    // documents.
    o.goneText = goneText;
    // One arg call fills both places of %1: 期初单据 gives 期初单据发生变化,是否刷新期初单据列表?
    o.refreshText = QStringLiteral("%1发生变化,是否刷新%1列表?").arg(documents);
    o.deleteAskText = QStringLiteral("请确认是否删除当前%1?").arg(documents);
    o.deleteFailedText = QStringLiteral("删除%1过程中出现异常,程序自动恢复删除前状态!").arg(documents);
    o.entryClosed = initialisationEnded;
}

} // namespace

// ------------------------------------------------------------------ opening purchase receipts

DocumentListOptions openingReceiptListOptions()
{
    DocumentListOptions o;
    o.caption = QStringLiteral("期初采购入库单列表");
    o.gridCode = QStringLiteral("Kf_StartStockInList");
    o.editRight = QStringLiteral("Kf_StartStockIn_edit");
    // The cells, the colour field and the query conditions name columns of this view, so a column
    // renamed there must be followed in both functions. No idColumn is set, so the struct's
    // default applies.
    o.view = QStringLiteral("KF_V_StartStockIn");
    o.rowColours = redDocumentText;
    // The flag is not among the cells below, so it is named here for redDocumentText to have it.
    o.colourFields = {QStringLiteral("RedBlueFlag")};
    // The placeholder takes a document id; an empty result means that the document is gone.
    o.existsSql = QStringLiteral("SELECT InOutMainID FROM Gy_InOutMain WHERE InOutMainID = ?");
    openingMessages(o, QStringLiteral("期初采购入库单"), QStringLiteral("此期初采购入库单已被其他用户删除!"));
    // Each entry joins a column key of the grid layout to a field of the view; an entry without a
    // third value takes the default cell kind.
    o.cells = {{"001", "BillDate", CK::Date},          {"002", "WhName"},          {"003", "BillNum"},
               {"004", "SupplierName"},               {"005", "DeptName"},        {"006", "MNumber"},
               {"007", "MName"},                      {"008", "Model"},           {"009", "BatchNum"},
               {"010", "MAreaName"},                  {"011", "FactReceiptQuan", CK::NumberNotZero},
               {"012", "Price", CK::NumberNotZero},   {"013", "EMoney", CK::NumberNotZero},
               {"014", "Maker", CK::NameAfterDot},    {"015", "KFChecker", CK::NameAfterDot},
               {"016", "ChalkitupMan", CK::NameAfterDot}, {"017", "PrjName"},
               {"018", "PrimaryUnitName"},            {"019", "GradeName"},
               {"020", "PlanPrice", CK::NumberNotZero}, {"021", "PlanMoney", CK::NumberNotZero}};
    o.openEntry = openEntryModally<KF_FrmStartStockIn>;
    // The store's delete of the kind: refused while audited, closed or posted, and once the
    // initialisation has ended.
    o.deleteDocument = [](LibraryFrame &, Connection &conn, qint64 id) {
        // The policy is what makes this the delete of an opening receipt; the outcome, refusal
        // included, goes back to the list unchanged.
        return deleteStockDocumentFromList(conn, openingReceiptPolicy(), id);
    };
    return o;
}

// Describes the query dialog over the same view as the receipt list.
QueryDialogOptions openingReceiptQueryOptions()
{
    QueryDialogOptions o;
    o.caption = QStringLiteral("期初采购入库单列表查询条件");
    o.textGroup = QStringLiteral("KF_FrmStartStockInQuery");
    // Boxes 0 and 1 are the two ends of the receipt date range.
    o.loginDateBoxes = {0, 1};
    o.warehouseBox = 4;
    o.areaBox = 14;
    // Each range names its lower box, its upper box and the message for a pair in the wrong order.
    // Quantities and amounts are compared as numbers because as text 9 would come after 10.
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("查询日期范围应由小到大!")},
                {QueryRange::Text, 2, 3, QStringLiteral("查询单据范围应由小到大!")},
                {QueryRange::Number, 11, 12, QStringLiteral("查询数量范围应由小到大!")},
                {QueryRange::Number, 9, 10, QStringLiteral("查询金额范围应由小到大!")}};
    // The notice box 5 is not shown: it never adds a condition.
    o.rows = {{"入库日期:", 0, 1}, {"单据号:", 2, 3},  {"仓库:", 4},     {"供应商:", 6},  {"物料分类:", 7},
              {"物料编码:", 8},    {"金额:", 9, 10},   {"数量:", 11, 12}, {"部门:", 13},   {"货区:", 14},
              {"项目名称:", 15}};
    o.groups = {auditStateGroup()};
    // Each entry gives box, what is tested, field, operator and the value used. Both ends of a
    // range are included: 5 in box 11 and 20 in box 12 ask for a quantity from 5 to 20, and 5 in
    // both asks for exactly 5. Material class, area and project match by the start of the code, so
    // 01 also finds 0102.
    o.conditions = {{0, CT::Text, "BillDate", CO::AtLeast, CV::Date},
                    {1, CT::Text, "BillDate", CO::AtMost, CV::Date},
                    {2, CT::Text, "BillNum", CO::AtLeast, CV::Text},
                    {3, CT::Text, "BillNum", CO::AtMost, CV::Text},
                    {4, CT::Tag, "WhCode", CO::Equal, CV::Tag},
                    {6, CT::Text, "SupplierCode", CO::Equal, CV::Tag},
                    {7, CT::Text, "InvSortCode", CO::BeginsWith, CV::Tag},
                    {8, CT::Text, "MNumber", CO::Equal, CV::Text},
                    {11, CT::Text, "FactReceiptQuan", CO::AtLeast, CV::Number},
                    {12, CT::Text, "FactReceiptQuan", CO::AtMost, CV::Number},
                    {9, CT::Text, "EMoney", CO::AtLeast, CV::Number},
                    {10, CT::Text, "EMoney", CO::AtMost, CV::Number},
                    {13, CT::Text, "DeptCode", CO::Equal, CV::Tag},
                    {14, CT::Text, "MArea", CO::BeginsWith, CV::Tag},
                    {15, CT::Text, "PrjCode", CO::BeginsWith, CV::Tag}};
    return o;
}

// ------------------------------------------------------------------ opening stock

DocumentListOptions openingStockListOptions()
{
    DocumentListOptions o;
    o.caption = QStringLiteral("期初数据列表");
    o.gridCode = QStringLiteral("KF_StartCxjg");
    o.editRight = QStringLiteral("Kf_StartInput_edit");
    o.view = QStringLiteral("KF_V_Start");
    // These documents have their own main table, so the id column is named here and must agree
    // with the existsSql below.
    o.idColumn = QStringLiteral("StartMainId");
    o.existsSql = QStringLiteral("SELECT StartMainId FROM KF_StartMain WHERE StartMainId = ?");
    openingMessages(o, QStringLiteral("期初单据"), QStringLiteral("此期初单据已被其他用户删除!"));
    // The document number is listed first although its key is the highest. The keys follow the
    // grid layout and skip 012, so they can't be derived from the position.
    o.cells = {{"024", "StartMainId", CK::DocumentNumber},
               {"001", "WhName"},                 {"002", "MNumber"},          {"003", "BillNum"},
               {"004", "SupplierName"},           {"005", "DeptName"},
               {"006", "Quan", CK::NumberNotZero}, {"007", "Price", CK::NumberNotZero},
               {"008", "EMoney", CK::NumberNotZero}, {"009", "MAreaName"},     {"010", "BatchNum"},
               {"011", "MName"},                  {"013", "AssiQuan", CK::NumberNotZero},
               {"014", "PrimaryUnitName"},        {"015", "Model"},            {"016", "GradeName"},
               {"017", "PersonName"},             {"018", "PrjName"},          {"019", "InvalidDate", CK::Date},
               {"020", "Maker"},                  {"021", "PlanPrice", CK::NumberNotZero},
               {"022", "PlanMoney", CK::NumberNotZero}, {"023", "AssiUnitName"}};
    o.openEntry = openEntryModally<KF_StartInput>;
    // A closed document is not deleted; an open one goes with its lines and batch rows, refused
    // once the initialisation has ended or its warehouse's opening period is closed.
    o.deleteDocument = [](LibraryFrame &, Connection &conn, qint64 id) -> ListDeleteOutcome {
        // Turns the three ways a delete can end into a list outcome; a DbError stops here and
        // doesn't reach the list.
        try {
            // The text passed in is the refusal for a document already posted; any refusal comes
            // back in r.message.
            const OwnDeleteResult r = deleteOpeningStockDocument(conn, id, QStringLiteral("该期初单据已记帐,不能删除!"));
            if (!r.deleted)
                return {ListDeleteOutcome::Refused, r.message};
            // A default outcome reports the delete as done.
            return {};
        } catch (const DbError &) {
            // No text goes along, unlike a refusal, which brings its own reason.
            return {ListDeleteOutcome::Failed, {}};
        }
    };
    return o;
}

// The boxes are numbered separately from the receipt dialog: 4 is the warehouse there but the
// material code here. This dialog has no date range and no audit state group.
QueryDialogOptions openingStockQueryOptions()
{
    QueryDialogOptions o;
    o.caption = QStringLiteral("期初数据列表查询条件");
    o.textGroup = QStringLiteral("KF_FrmStartCxtj");
    o.warehouseBox = 0;
    o.areaBox = 12;
    o.ranges = {{QueryRange::Text, 1, 2, QStringLiteral("查询单据范围应由小到大!")},
                {QueryRange::Number, 7, 8, QStringLiteral("查询数量范围应由小到大!")},
                {QueryRange::Number, 9, 10, QStringLiteral("查询金额范围应由小到大!")}};
    o.rows = {{"仓库:", 0},       {"单据号:", 1, 2}, {"物料分类:", 3}, {"物料编码:", 4}, {"供应商:", 5},
              {"批号:", 6},       {"数量:", 7, 8},   {"金额:", 9, 10},  {"部门:", 11},     {"货区:", 12},
              {"项目名称:", 13}};
    // The warehouse box is tested on its visible text (its code is the clause's value).
    o.conditions = {{0, CT::Text, "WhCode", CO::Equal, CV::Tag},
                    {1, CT::Text, "BillNum", CO::AtLeast, CV::Text},
                    {2, CT::Text, "BillNum", CO::AtMost, CV::Text},
                    {3, CT::Text, "InvSortCode", CO::BeginsWith, CV::Tag},
                    {4, CT::Text, "MNumber", CO::Equal, CV::Text},
                    {5, CT::Text, "SupplierCode", CO::Equal, CV::Tag},
                    {6, CT::Text, "BatchNum", CO::Equal, CV::Text},
                    {7, CT::Text, "Quan", CO::AtLeast, CV::Number},
                    {8, CT::Text, "Quan", CO::AtMost, CV::Number},
                    {9, CT::Text, "EMoney", CO::AtLeast, CV::Number},
                    {10, CT::Text, "EMoney", CO::AtMost, CV::Number},
                    {11, CT::Text, "DeptCode", CO::Equal, CV::Tag},
                    {12, CT::Text, "MArea", CO::BeginsWith, CV::Tag},
                    {13, CT::Text, "PrjCode", CO::BeginsWith, CV::Tag}};
    return o;
}

} // namespace qorv::stockvale
