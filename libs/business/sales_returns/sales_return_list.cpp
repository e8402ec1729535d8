/*
 * Configures the sales return list and its query dialog; both functions only fill option
 * structures from which the document list component works. The list reads bill lines from a view,
 * so a return with three lines takes three rows, while opening, the existence check and deletion
 * go by the id of the whole return. In the dialog the box numbers tie the parts together: a
 * renumbered box must change in the rows, the conditions, the bill number boxes and the Tab order
 * alike.
 */
#include "libs/business/sales_returns/sales_return_list.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/documents/delivery/sales_return.h"
#include "common/forms/doclist/entry_opening.h"
#include "libs/business/dated_query.h"
#include "libs/business/sales_returns/xs_q_quit_ware.h"

namespace qorv::ordervale {

namespace {

using namespace list_shorthand;

}   // namespace

DocumentListOptions salesReturnListOptions()
{
    // Sorting by the main id and then the sub id keeps the lines of one return together and in
    // line order.
    DocumentListOptions o =
        documentListOptions({"退货单列表", "Xs_Q_QuitWareList", "Xs_Q_QuitWareListEdit", "Xs_V_ConsignBill",
                             "ConsignBillMainID", "ConsignBillMainID, consignbillsubid"});
    // The view also holds delivery notes, as bill type 0; without this condition they would be
    // listed among the returns.
    o.baseCondition = QStringLiteral("billtype = 1");
    o.rowCapFromLogin = true;
    o.makerRoleColumn = QStringLiteral("Maker");
    // Quantities and amounts are stored negative and shown positive; the auxiliary quantity is
    // stored positive.
    o.cells = {{"001", "ConsignDate", CK::Date},
               {"002", "ConsignCode"},
               {"003", "returnsourceCode"},
               {"004", "cusname"},
               {"005", "Whname"},
               {"006", "deptname"},
               {"007", "personname"},
               {"008", "MName"},
               {"009", "Model"},
               {"010", "saleUnitName"},
               {"011", "quantity", CK::NegatedNotZero},
               {"012", "CapitalUnitPrice", CK::NumberNotZero},
               {"013", "CapitalTaxUnitPrice", CK::NumberNotZero},
               {"014", "CapitalWhole", CK::NegatedNotZero},
               {"015", "CapitalTax", CK::NegatedNotZero},
               {"016", "checker", CK::NameAfterDot},
               {"017", "Assiunitname"},
               {"018", "AssiQuan", CK::NumberNotZero},
               {"019", "FinallyCusName"}};
    o.totalRow = TotalRow::None;
    o.showCount = false;
    // Asks the main table, not the line view, and repeats the bill type so that a delivery note's
    // id does not pass for an existing return.
    o.existsSql = QStringLiteral("SELECT ConsignBillMainID FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ? "
                                 "AND BillType = 1");
    o.setDocumentTexts(QStringLiteral("退货单"));
    o.errorIcons = false;
    o.openEntry = openEntryModally<Xs_Q_QuitWare>;
    // The store's delete goes in as a callable that deleteThroughStore runs; the text is the
    // refusal for an audited return.
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) {
        return deleteThroughStore([&] { return DeleteSalesReturn(conn, id); },
                                  QStringLiteral("该退货单已审核,不能删除!"));
    };
    o.columnKey = true;
    return o;
}

QueryDialogOptions salesReturnQueryOptions()
{
    QueryDialogOptions o =
        datedQuery(QStringLiteral("退货单列表查询条件"), QStringLiteral("Xs_Qcx_QuitWareList"),
                   QStringLiteral("退货单日期范围应由小到大!"), QStringLiteral("退货单日期(起)不能大于退货单日期(止)"));
    // The numbers are the boxes the conditions below refer to: 退货日期 holds boxes 0 and 1, the lower
    // and upper bound of ConsignDate, and 客户名称 is box 2, compared with cusCode.
    o.rows = {{"退货日期:", 0, 1}, {"客户名称:", 2}, {"退货单号:", 3}, {"货物名称:", 4},
              {"部门名称:", 5},    {"销售员:", 6},   {"销售类型:", 7}, {"最终客户:", 8}};
    o.groups = {checkerStateGroup(QStringLiteral("checker"))};
    o.billNumberBoxes = {{3, salesReturnBillCode}};
    // A box a lookup or check filled compares its code, one typed without either its text.
    o.conditions = {{0, CT::Text, "ConsignDate", CO::AtLeast, CV::Date},
                    {1, CT::Text, "ConsignDate", CO::AtMost, CV::Date},
                    {2, CT::Text, "cusCode", CO::Equal, CV::TagOrText},
                    {3, CT::Text, "ConsignCode", CO::Equal, CV::TagOrText},
                    {4, CT::Text, "warecode", CO::Equal, CV::TagOrText},
                    {5, CT::Text, "deptCode", CO::Equal, CV::TagOrText},
                    {6, CT::Text, "personCode", CO::Equal, CV::TagOrText},
                    {7, CT::Text, "SellTypeCode", CO::Equal, CV::TagOrText},
                    {8, CT::Text, "FinallyCusCode", CO::Equal, CV::TagOrText}};
    // Tab through the boxes by their numbers, the options, then 全清, 确定 and 取消; Enter moves
    // on below 30, from the boxes and the options, not the keys.
    o.tabThenKeys({"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "LrText6", "LrText7", "LrText8",
                   "Opt_Check0", "Opt_Check1", "Opt_Check2"});
    return o;
}

}   // namespace qorv::ordervale
