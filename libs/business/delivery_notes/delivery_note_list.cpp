/*
 * Configures the delivery note list and its condition dialog, and words the status line of a work
 * order. Callbacks given to the document list colour a row, open a note, describe a clicked line's
 * work order and delete through the delivery note store. The dialog starts from the shared dated
 * options, and its box numbers tie together the rows, the conditions, the number completion and
 * the tab order.
 */
#include "libs/business/delivery_notes/delivery_note_list.h"
#include "libs/business/delivery_notes/delivery_note_rows.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/documents/delivery/delivery_note.h"
#include "common/forms/doclist/entry_opening.h"
#include "libs/business/dated_query.h"
#include "libs/business/delivery_notes/xs_c_consign_bill.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"

namespace qorv::ordervale {

namespace {

using namespace list_shorthand;

}   // namespace

QString workOrderShippedText(Connection& conn, const QString& order)
{
    // The query compares scdh for equality, so blanks around the list cell's text are taken off
    // first.
    const RecordSet rs = workOrderShipping(conn, order.trimmed());
    if (rs.isEmpty())
        return {};
    const Row w = rs.first();
    const double made = w.toDouble("yjsl"), shipped = w.toDouble("fhsl");
    // The difference is worded so that it never shows below 0: 100 made and 80 shipped leave 20
    // open, 120 shipped are 20 too many, and equal quantities count as 0 open.
    return QStringLiteral("工单号: ") + w.string("scdh").trimmed() + QStringLiteral(" 产品数量: ") + numberText(made)
        + QStringLiteral(" 发货数量: ") + numberText(shipped)
        + (made >= shipped ? QStringLiteral(" 未发数量: ") + numberText(made - shipped)
                           : QStringLiteral(" 超发数量: ") + numberText(shipped - made));
}

DocumentListOptions deliveryNoteListOptions()
{
    // Sorting by note id and then by line id keeps the lines of one note together.
    DocumentListOptions o = documentListOptions({"发货单列表", "Xs_C_ConsignList", "ywgl_fhEDIT", "YW_V_ConsignBill",
                                                 "ConsignBillMainID", "ConsignBillMainID, consignbillsubid"});
    o.baseCondition = QStringLiteral("billtype = 0");
    o.rowCapFromLogin = true;
    // The first text of each cell is the key by which its column is found again. The status
    // callback reads the work order under 008, so renumbering the cells means changing that
    // callback too.
    o.cells = {{"001", "ConsignDate", CK::Date},
               {"002", "ConsignCode"},
               {"003", "cusname"},
               {"004", "WhName"},
               {"005", "deptname"},
               {"006", "PersonName"},
               {"007", "ConsignAddress"},
               {"008", "scdh"},
               {"009", "mname"},
               {"010", "model"},
               {"011", "saleunitname"},
               {"012", "quantity", CK::NumberNotZero},
               {"013", "taxUnitPrice", CK::NumberNotZero},
               {"014", "wholeMoney", CK::NumberNotZero},
               {"015", "maker", CK::NameAfterDot},
               {"016", "Checker", CK::NameAfterDot},
               {"017", "SendPerson", CK::NameAfterDot},
               {"018", "TranCompanyname"},
               {"019", "VehicleNum"}};
    // Returned quantities (below 0) in the legend's colour.
    o.colourFields = {QStringLiteral("quantity")};
    // A quantity of -5 gets the tint; 0 and above keep the colours passed in. This test reads the
    // field named in colourFields, and the legend repeats the same RGB values, so the three have
    // to change together.
    o.rowColours = [](const Row& r, int, QColor& back, QColor&) {
        if (r.toDouble("quantity") < 0)
            back = QColor(250, 228, 233);
    };
    o.legend = {{QColor(250, 228, 233), QStringLiteral("退货单")}};
    o.totalRow = TotalRow::Layout;
    // Looks the note up in the main table by the same id that identifies it in the list's view.
    o.existsSql = QStringLiteral("SELECT ConsignBillMainID FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?");
    o.setDocumentTexts(QStringLiteral("发货单"));
    o.deleteFailedText = QStringLiteral("删除发货单过程中出现异常,程序自动恢复删除前状态!");
    o.openEntry = openEntryModally<Xs_C_ConsignBill>;
    // A click on a line: its work order's quantity, what is shipped and what is still open.
    o.rowStatus = [](DocumentListWindow& list, int row) {
        return workOrderShippedText(list.frame().connection(), list.cellText(row, QStringLiteral("008")));
    };
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) {
        // The deletion is passed as a function, together with the refusal for an audited note, so
        // that deleteThroughStore runs it.
        return deleteThroughStore([&] { return DeleteDeliveryNote(conn, id); },
                                  QStringLiteral("该发货单已审核确认,不能删除!"));
    };
    o.columnKey = true;
    return o;
}

QueryDialogOptions deliveryNoteQueryOptions()
{
    QueryDialogOptions o =
        datedQuery(QStringLiteral("发货单列表查询条件"), QStringLiteral("ywgl_ConsignList"),
                   QStringLiteral("发货单日期范围应由小到大!"), QStringLiteral("发货单日期(起)不能大于发货单日期(止)"));
    // Designed at 5025 x 5325 twips, its rows set close.
    o.shape = {.width = 5025, .height = 5325};
    o.closeRows = true;
    // The numbers are box indexes, not positions: box 8, the warehouse, stands third, between the
    // customer (2) and the work order (3). The conditions and the completed numbers below use the
    // same indexes.
    o.rows = {{"单据日期:", 0, 1}, {"客户名称:", 2},  {"仓    库:", 8}, {"工 单 号:", 3},
              {"发货单号:", 4},    {"货物名称:", 5},  {"部门名称:", 6}, {"销 售 员:", 7},
              {"审 核 人:", 9},    {"制 单 人:", 10}, {"送 货 人:", 11}};
    // A work order or note number typed short is completed by its numbering rule.
    o.billNumberBoxes = {{3, QStringLiteral("1401")}, {4, QStringLiteral("1402")}};
    o.groups = {checkerStateGroup()};
    o.groups.first().across = true;   // the options in one row under the eleven rows
    // Boxes 0 and 1 bound one column from both sides, both ends included. The others match a part
    // of the text: A4 in box 5 finds goods with A4 anywhere in the name. They test the names in
    // the view, not codes.
    o.conditions = {
        {0, CT::Text, "makedate", CO::AtLeast, CV::Date},     {1, CT::Text, "makedate", CO::AtMost, CV::Date},
        {2, CT::Text, "cusname", CO::Contains, CV::Text},     {3, CT::Text, "scdh", CO::Contains, CV::Text},
        {4, CT::Text, "ConsignCode", CO::Contains, CV::Text}, {5, CT::Text, "mname", CO::Contains, CV::Text},
        {6, CT::Text, "deptname", CO::Contains, CV::Text},    {7, CT::Text, "PersonName", CO::Contains, CV::Text},
        {8, CT::Text, "WhName", CO::Contains, CV::Text},      {9, CT::Text, "Checker", CO::Contains, CV::Text},
        {10, CT::Text, "maker", CO::Contains, CV::Text},      {11, CT::Text, "SendPerson", CO::Contains, CV::Text}};
    // Tab through the rows as they stand, the options, then 全清, 确定 and 取消; Enter moves on
    // below 30, from the boxes and the options, not the keys.
    o.tabThenKeys({"LrText0", "LrText1", "LrText2", "LrText8", "LrText3", "LrText4", "LrText5", "LrText6", "LrText7",
                   "LrText9", "LrText10", "LrText11", "Opt_Check0", "Opt_Check1", "Opt_Check2"});
    return o;
}

}   // namespace qorv::ordervale
