/*
 * Turns one customer feedback row into a form with a box per column, and supplies the list, query
 * dialog and delete that go with it. Loading reads a view, so names appear in the boxes while
 * their codes travel in the box tags; saving takes the codes from the tags and the rest from the
 * texts. While a document is being entered or changed, leaving or accepting a box, or picking from
 * a lookup, refills the boxes that depend on it. One table of optional dates serves both
 * directions: it blanks placeholder dates on loading and skips empty ones on saving.
 */
#include "libs/business/surveys/xs_cus_idea_back.h"
#include "libs/business/surveys/survey_rows.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/doclist/entry_opening.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/forms/list/date_cell.h"
#include "common/windows/workorder/order_picker.h"
#include "libs/business/customer_goods_lookup.h"
#include "libs/business/dated_query.h"
#include "libs/business/surveys/survey_document.h"
#include "platform/compat/dates.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

namespace qorv::ordervale {

namespace {

using B = Xs_Cus_IdeaBack;

// Read by showDocument to fill the boxes. Where an entry names a second column, that is the code
// column which saveDocument writes from the box's tag, so a new coded box needs both names here
// and a tag in the save. The model is shown from the view but is not among the saved columns.
const StoredHeaderField kHeaderFields[] = {
    {B::DateBox, "IdeaBackDate", nullptr, StoredHeaderField::DateOrEmpty},
    {B::NumberBox, "IdeaBackCode"},
    {B::CustomerBox, "cusName", "CusCode"},
    {B::AddressBox, "Address"},
    {B::ContactBox, "ContactPerson"},
    {B::ContactTypeBox, "ContactType"},
    {B::ProductBox, "Mnumber"},
    {B::ModelBox, "Model"},
    {B::WorkOrderBox, "BatchNum"},
    {B::ConsignDateBox, "ConsignDate", nullptr, StoredHeaderField::DateOrEmpty},
    {B::RecorderBox, "RecordPersonName", "RecordPerson"},
    {B::LeadBox, "DepartmentLeadName", "DepartmentLead"},
    {B::RequestBox, "Request"},
    {B::Dept1Box, "TreatDepartment1Name", "TreatDepartment1"},
    {B::Date1Box, "TreatDate1", nullptr, StoredHeaderField::DateOrEmpty},
    {B::IdeaBox, "TreatIdea"},
    {B::Dept2Box, "TreatDepartment2Name", "TreatDepartment2"},
    {B::Date2Box, "TreatDate2", nullptr, StoredHeaderField::DateOrEmpty},
    {B::RecordBox, "TreatRecord"},
    {B::MainLeadBox, "MainLeadName", "MainLead"},
    {B::CheckDateBox, "CheckDate", nullptr, StoredHeaderField::DateOrEmpty},
    {B::CheckIdeaBox, "CheckIdea"},
    {B::AssessBox, "AccessingIdea"},
    {B::RemarkBox, "Remark"},
    {B::MakerBox, "maker", nullptr, StoredHeaderField::Person},
    {B::CheckerBox, "Checker", nullptr, StoredHeaderField::Person},
};

// The date boxes besides the feedback's own date, each written only when it holds a date.
const QPair<int, const char*> kOptionalDates[] = {{B::ConsignDateBox, "ConsignDate"},
                                                  {B::Date1Box, "TreatDate1"},
                                                  {B::Date2Box, "TreatDate2"},
                                                  {B::CheckDateBox, "CheckDate"}};

}   // namespace

// Static because the constructor calls it to build the base class's argument, before any member of
// this form exists.
DocumentFormOptions Xs_Cus_IdeaBack::feedbackOptions()
{
    // The bill code is repeated in feedbackQueryOptions for its number box, so the two have to
    // change together.
    DocumentFormOptions o = businessDocumentOptions(QStringLiteral("1416"), MakerBox, CheckerBox, DateBox, NumberBox);
    o.editRightKey = QStringLiteral("ywgl_Cus_IdeaBackEdit");
    o.checkRightKey = QStringLiteral("ywgl_Cus_IdeaBackCheck");
    // Takes one date and can give several ids, since a day may hold more than one feedback;
    // ordering by id keeps their sequence stable.
    o.entryIdQuery = QStringLiteral("SELECT IdeaBackID FROM Xs_IdeaBack WHERE IdeaBackDate = ? ORDER BY IdeaBackID");
    // The list's condition is written over the view's columns: the ids are read from the view.
    o.listIdQuery = QStringLiteral("SELECT a.IdeaBackID FROM Xs_V_IdeaBack a WHERE %1 ORDER BY a.IdeaBackID");
    o.headerOnly = true;
    o.enterLimit = 30;
    // Leaving a box fills the boxes tied to it and checks nothing: the save checks the boxes.
    o.headerChecks = false;
    return o;
}

Xs_Cus_IdeaBack::Xs_Cus_IdeaBack(LibraryFrame& frame, QWidget* parent)
    : BusinessDocumentForm(frame, feedbackOptions(), {&feedbackTables, &auditFeedback, &unauditFeedback, DateBox},
                           parent)
{
    setObjectName(QStringLiteral("Xs_Cus_IdeaBack"));
}

// Returns false, with the boxes untouched, when the id has no row in the view.
bool Xs_Cus_IdeaBack::showDocument(qint64 id)
{
    const RecordSet rs = loadOwnDocument(connection(), feedbackTables(), QStringLiteral("Xs_V_IdeaBack"), id);
    if (rs.isEmpty())
        return false;
    // The fields are shown first and the early dates blanked afterwards; the other way round the
    // stored dates would come back. A delivery date of 1900-01-01 has year 1900 and is emptied,
    // while 1901-01-01 stays. The feedback's own date is not in the table and is left as shown.
    const Row r = rs.first();
    showHeaderFields(r, kHeaderFields);
    // A date of 1900 or before is no date.
    for (const auto& [box, column] : kOptionalDates)
        if (header().hasBox(box) && !r.isNull(column) && r.date(column).year() <= 1900)
            header().setText(box, QString());
    return true;
}

// Only the display of the maker changes here: the box gets the part of the login name after its
// last dot, while saveDocument stores the full login name and does not read the box.
void Xs_Cus_IdeaBack::lockBoxesForModify()
{
    HeaderBoxPanel& h = header();
    // Who changes the feedback becomes its maker when saving.
    if (h.hasBox(MakerBox))
        h.setText(MakerBox, TextAfterLastDot(frame().login().OperatorName));
    // The model is locked because it follows from the product through fillModel and would not be
    // saved if typed.
    for (int box : {NumberBox, ModelBox, MakerBox, CheckerBox})
        if (h.hasBox(box))
            h.box(box)->setEnabled(false);
}

// In Browse state nothing is refilled, so looking at a stored feedback does not alter what its
// boxes show.
void Xs_Cus_IdeaBack::headerAccepted(int box)
{
    if (state() != State::Browse)
        fillLinkedBoxes(box);
}

// Does the same as accepting a box. If both run for one product, the second finds the model
// already filled and keeps it.
void Xs_Cus_IdeaBack::headerLeaving(int box)
{
    if (state() != State::Browse)
        fillLinkedBoxes(box);
}

void Xs_Cus_IdeaBack::fillLinkedBoxes(int box)
{
    HeaderBoxPanel& h = header();
    if (!h.hasBox(box))
        return;
    // saveDocument writes the tag for coded boxes, so a code left behind an emptied box would
    // still be stored. Text of spaces alone counts as empty.
    if (h.text(box).trimmed().isEmpty())
        h.setTag(box, QString());
    // A customer found by code or name fills the empty ones of address and contacts (its code
    // is the lookup's and the check's to set); one not found empties all three.
    if (box == CustomerBox)
        fillCustomerContact(connection(), h, h.text(CustomerBox), ContactBox, ContactTypeBox, -1, AddressBox,
                            CustomerMatch::CodeOrName);
    else if (box == ProductBox)
        fillModel();
}

// Three outcomes: an empty product clears the model without a query, a product that is not found
// clears it too, and a found one fills the model only if that box is empty.
void Xs_Cus_IdeaBack::fillModel()
{
    HeaderBoxPanel& h = header();
    if (!h.hasBox(ProductBox) || !h.hasBox(ModelBox))
        return;
    const QString product = h.text(ProductBox).trimmed();
    const RecordSet rs = product.isEmpty() ? RecordSet() : materialModel(connection(), product);
    if (rs.isEmpty())
        h.setText(ModelBox, QString());
    else if (h.text(ModelBox).trimmed().isEmpty())
        h.setText(ModelBox, rs.first().string("Model").trimmed());
}

// True means the lookup was dealt with here, even when the user cancelled or was refused; false
// leaves the other boxes to the caller.
bool Xs_Cus_IdeaBack::ownBoxLookup(int box)
{
    if (box != ProductBox && box != WorkOrderBox)
        return false;
    HeaderBoxPanel& h = header();
    // Both are required: a customer name without a code in its tag is refused like an empty box,
    // because the goods and work order lists below are given the code.
    const QString customer = h.text(CustomerBox).trimmed(), customerCode = h.tag(CustomerBox).trimmed();
    if (customer.isEmpty() || customerCode.isEmpty()) {
        frame().ShowMsg(QStringLiteral("客户名称不能为空!"), kMsgOk, kIconError, this);
        return true;
    }
    if (box == ProductBox) {
        // Has to be set before the lookup opens, as the customer is not among the call's
        // arguments.
        frame().handOver().customer = customerCode;
        const LookupResult r = ShowCustomerGoodsHelp(lookupService(), 0, QStringLiteral("ywgl_prouducthl"), QString());
        if (!r.chosen() || r.code.isEmpty())
            return true;
        // The text is what saveDocument stores as the product; the tag set next is not written.
        h.setText(ProductBox, r.name);
        h.setTag(ProductBox, r.code);
    } else {
        frame().handOver().workOrderPickMode = 1;
        const std::optional<OrderPick> pick = ShowWorkOrderPickList(frame(), this, customer, customerCode);
        if (!pick)
            return true;
        // A picked work order replaces the product as well, so the two boxes come from the same
        // pick.
        h.setText(ProductBox, pick->product);
        h.setText(WorkOrderBox, pick->number);
    }
    // Reached after either pick, since both can change the product; a cancelled lookup has
    // returned earlier and leaves the model alone.
    fillModel();
    return true;
}

DocumentResult Xs_Cus_IdeaBack::saveDocument()
{
    // Text that is not a date gives no value, and the date column is then passed as null instead
    // of being left out like the optional dates.
    const std::optional<QDate> date = parseDateText(boxText(DateBox));

    OwnDocument doc;
    // Id 0 marks a new feedback; otherwise the id of the document on display is saved.
    doc.id = state() == State::New ? 0 : documentId();
    // Customer, recorder, department head, both departments and the leader go in as codes from
    // their tags. The number is absent here: its box is handed to saveOwn instead.
    doc.header = {{QStringLiteral("IdeaBackDate"), date ? QVariant(*date) : QVariant()},
                  {QStringLiteral("CusCode"), boxTag(CustomerBox)},
                  {QStringLiteral("Address"), boxText(AddressBox)},
                  {QStringLiteral("ContactPerson"), boxText(ContactBox)},
                  {QStringLiteral("ContactType"), boxText(ContactTypeBox)},
                  {QStringLiteral("Mnumber"), boxText(ProductBox)},
                  {QStringLiteral("BatchNum"), boxText(WorkOrderBox)},
                  {QStringLiteral("RecordPerson"), boxTag(RecorderBox)},
                  {QStringLiteral("DepartmentLead"), boxTag(LeadBox)},
                  {QStringLiteral("Request"), boxText(RequestBox)},
                  {QStringLiteral("TreatDepartment1"), boxTag(Dept1Box)},
                  {QStringLiteral("TreatIdea"), boxText(IdeaBox)},
                  {QStringLiteral("TreatDepartment2"), boxTag(Dept2Box)},
                  {QStringLiteral("TreatRecord"), boxText(RecordBox)},
                  {QStringLiteral("MainLead"), boxTag(MainLeadBox)},
                  {QStringLiteral("CheckIdea"), boxText(CheckIdeaBox)},
                  {QStringLiteral("AccessingIdea"), boxText(AssessBox)},
                  {QStringLiteral("Remark"), boxText(RemarkBox)},
                  {QStringLiteral("maker"), frame().login().OperatorName}};
    // A date box without a date leaves its column as stored (none on a new feedback).
    for (const auto& [box, column] : kOptionalDates)
        if (const std::optional<QDate> d = parseDateText(boxText(box)))
            doc.header.append({QString::fromLatin1(column), *d});

    return saveOwn(doc, NumberBox);
}

// ------------------------------------------------------------------ the list

ListDeleteOutcome deleteFeedbackFromList(Connection& conn, qint64 id)
{
    return deleteOwnFromList(conn, feedbackTables(), feedbackListDeleteRefusal, id);
}

namespace {

// A delivery date of 1900 or before stands for none.
QString noEarlyDate(const QVariant& value)
{
    // Reads the year from the first four characters: "1900-01-01" gives 1900 and becomes empty,
    // "2024-05-01" is kept. An empty or non-numeric start converts to 0 and so also ends as empty.
    const QString text = listDateText(value);
    return text.left(4).toInt() <= 1900 ? QString() : text;
}

}   // namespace

DocumentListOptions feedbackListOptions()
{
    using namespace list_shorthand;
    DocumentListOptions o = documentListOptions({"客户意见反馈单列表", "Xs_Cus_IdeaBackList", "ywgl_Cus_IdeaBackEdit",
                                                 "Xs_V_IdeaBack", "IdeaBackID", "IdeaBackID"});
    o.rowCapFromLogin = true;
    // The field names are columns of the view given above, so a name added here must exist there,
    // not just in the table.
    o.cells = {{"001", "IdeaBackCode"},
               {"002", "IdeaBackDate", CK::Date},
               {"003", "Remark"},
               {"004", "CusCode"},
               {"005", "cusName"},
               {"006", "Address"},
               {"007", "Mnumber"},
               {"008", "Mname"},
               {"009", "Model"},
               {"010", "BatchNum"},
               ListCell::custom("011", "ConsignDate", noEarlyDate),
               {"012", "RecordPersonName"},
               {"013", "Request"},
               {"014", "TreatIdea"},
               {"015", "TreatRecord"},
               {"016", "MainLeadName"},
               {"017", "CheckDate", CK::Date},
               {"018", "CheckIdea"},
               {"019", "AccessingIdea"},
               {"020", "maker", CK::NameAfterDot},
               {"021", "Checker", CK::NameAfterDot}};
    o.totalRow = TotalRow::None;
    o.existsSql = QStringLiteral("SELECT IdeaBackID FROM Xs_IdeaBack WHERE IdeaBackID = ?");
    o.setTexts("此客户意见反馈单已被其他用户删除!", "客户意见反馈单发生变化,是否刷新列表?",
               "请确认是否删除当前客户意见反馈单?", "删除客户意见反馈单过程中出现异常,程序自动恢复删除前状态!");
    o.openEntry = openEntryModally<Xs_Cus_IdeaBack>;
    // Adapts the delete to the signature the list expects; the frame is not needed.
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) { return deleteFeedbackFromList(conn, id); };
    o.columnKey = true;
    return o;
}

QueryDialogOptions feedbackQueryOptions()
{
    using namespace list_shorthand;
    QueryDialogOptions o =
        datedQuery(QStringLiteral("客户意见反馈单查询条件"), QStringLiteral("Xs_Cus_IdeaBackQuery"),
                   QStringLiteral("反馈日期范围应由小到大!"), QStringLiteral("反馈日期(起)不能大于反馈日期(止)"));
    // A fixed dialog as its design gives it (no size), at the size its condition rows need.
    o.shape = {.border = WindowBorder::Fixed};
    // These box numbers belong to the dialog and differ from the form's Box values: the customer
    // is 3 here and 2 there. The date row has two boxes, from and to.
    o.rows = {{"反馈日期:", 0, 1}, {"反馈单号:", 2}, {"客户名称:", 3},
              {"产品编码:", 4},    {"工单号:", 5},   {"记录人:", 6}};
    o.groups = {checkerStateGroup()};
    // Relies on the line before having put a group in the list, as first() needs a non-empty one.
    o.groups.first().across = true;   // the options in one row
    o.billNumberBoxes = {{2, QStringLiteral("1416")}};
    // The numbers match the rows above, so moving a box means changing both. Each date bound
    // includes its own value, and customer and recorder are compared by the code in the tag, not
    // by the visible name.
    o.conditions = {
        {0, CT::Text, "IdeaBackDate", CO::AtLeast, CV::Date}, {1, CT::Text, "IdeaBackDate", CO::AtMost, CV::Date},
        {2, CT::Text, "IdeaBackCode", CO::Equal, CV::Text},   {3, CT::Tag, "CusCode", CO::Equal, CV::Tag},
        {4, CT::Text, "Mname", CO::Equal, CV::Text},          {5, CT::Text, "BatchNum", CO::Equal, CV::Text},
        {6, CT::Tag, "RecordPerson", CO::Equal, CV::Tag}};
    // Tab through boxes 0 to 6, the audit options, then the three keys (全清 at the left, 确定 and
    // 取消 at the right); Enter moves on below 30, from the boxes and the options, not the keys.
    o.tabThenKeys({"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "LrText6", "Opt_Check0",
                   "Opt_Check1", "Opt_Check2"});
    return o;
}

}   // namespace qorv::ordervale
