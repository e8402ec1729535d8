/*
 * Runs the survey entry window on top of the shared document form: it fills header and lines,
 * keeps the degree ticks of a line exclusive and gathers the boxes for the save. A stored survey
 * comes in through showDocument and a new one through fillNewLines; both put one line per item
 * into the grid. Edits pass through checkChangedCell and headerAccepted, and saveDocument turns
 * the grid back into rows for the own-document store. The order of kDegreeKeys links ticks and
 * stored degrees in both directions.
 */
#include "libs/business/surveys/xs_cus_contentment.h"
#include "libs/business/surveys/survey_rows.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "libs/business/surveys/survey_document.h"
#include "platform/compat/dates.h"
#include "platform/db/record_set.h"

namespace qorv::ordervale {

namespace {

// Where a box names two columns, the first is the text shown and the second the code kept as the
// box's tag. saveDocument writes the tag back for customer, product and recorder, so without the
// second column a reopened survey would have no code to save.
const StoredHeaderField kHeaderFields[] = {
    {Xs_Cus_Contentment::NumberBox, "InquiryCode"},
    {Xs_Cus_Contentment::DateBox, "InquiryDate", nullptr, StoredHeaderField::Date},
    {Xs_Cus_Contentment::CustomerBox, "CusName", "CusCode"},
    {Xs_Cus_Contentment::ContactBox, "ContactPerson"},
    {Xs_Cus_Contentment::ContactTypeBox, "ContactType"},
    {Xs_Cus_Contentment::FaxBox, "Fax"},
    {Xs_Cus_Contentment::PostCodeBox, "PostCode"},
    {Xs_Cus_Contentment::AddressBox, "Address"},
    {Xs_Cus_Contentment::ProductBox, "Mname", "Mnumber"},
    {Xs_Cus_Contentment::ModelBox, "Model"},
    {Xs_Cus_Contentment::StatementBox, "Statement"},
    {Xs_Cus_Contentment::RecorderBox, "PersonName", "RecordPerson"},
    {Xs_Cus_Contentment::RemarkBox, "Remark"},
    {Xs_Cus_Contentment::MakerBox, "Maker", nullptr, StoredHeaderField::Person},
    {Xs_Cus_Contentment::CheckerBox, "Checker", nullptr, StoredHeaderField::Person},
};

// The degree is missing here because showDocument and fillNewLines set the three tick cells
// themselves. SubRemark is the alias both item queries give the remark.
const StoredLineField kItemFields[] = {
    {"001", "ItemCode", StoredLineField::Always},
    {"002", "ItemName", StoredLineField::Always},
    {"006", "SubRemark", StoredLineField::Always},
};

// The position is the stored degree: 0 is "003" (best), 1 is "004" (good), 2 is "005" (bad).
// Reordering the keys would change the meaning of stored surveys on screen and at the save.
const QString kDegreeKeys[] = {QStringLiteral("003"), QStringLiteral("004"), QStringLiteral("005")};

}   // namespace

// Static because the constructor calls it for the base class's argument, before the form itself
// exists.
DocumentFormOptions Xs_Cus_Contentment::surveyOptions()
{
    DocumentFormOptions o = businessDocumentOptions(QStringLiteral("1415"), MakerBox, CheckerBox, DateBox, NumberBox);
    o.editRightKey = QStringLiteral("ywgl_Cus_ContentmentEdit");
    o.checkRightKey = QStringLiteral("ywgl_Cus_ContentmentCheck");
    o.entryIdQuery = QStringLiteral("SELECT ContentmentMainID FROM Xs_ContentmentMain WHERE InquiryDate = ? "
                                    "ORDER BY ContentmentMainID");
    // DISTINCT is needed because the view carries the survey's lines, so one survey can meet the
    // condition in several rows. %1 is the place of the condition.
    o.listIdQuery = QStringLiteral("SELECT DISTINCT a.ContentmentMainID FROM Xs_V_Contentment a WHERE %1 "
                                   "ORDER BY a.ContentmentMainID");
    o.fixedLines = true;
    // A column that looks up auxiliary units lists those of the line's code in column "001",
    // narrowed for that one lookup with the code bound.
    o.narrowCellLookups = true;
    o.auxUnitLookup = QStringLiteral("Xs_Cz_AssiUnit");
    o.materialKey = QStringLiteral("001");
    o.enterLimit = 17;
    o.printQuestion = QStringLiteral("请确认是否打印当前单据!");
    return o;
}

// The base class gets the survey's tables and its audit and unaudit as function addresses, so the
// shared form can call them without knowing the survey.
Xs_Cus_Contentment::Xs_Cus_Contentment(LibraryFrame& frame, QWidget* parent)
    : BusinessDocumentForm(frame, surveyOptions(), {&surveyTables, &auditSurvey, &unauditSurvey, DateBox}, parent)
{
    setObjectName(QStringLiteral("Xs_Cus_Contentment"));
}

bool Xs_Cus_Contentment::ticked(int row, const QString& key) const
{
    // A column absent from the grid counts as not ticked, and the test keeps a negative index away
    // from textMatrix. The casts are there because lines() is reached through a non-const object.
    const int c = const_cast<Xs_Cus_Contentment*>(this)->lines().findColumn(key);
    return c >= 0 && flagTrue(const_cast<Xs_Cus_Contentment*>(this)->lines().textMatrix(row, c));
}

void Xs_Cus_Contentment::setTicked(int row, const QString& key, bool on)
{
    // Unticking changes this one cell and leaves the others alone, so a line can end up with no
    // tick, which the save stores as NULL.
    setCell(row, key, flagText(on));
    if (!on)
        return;
    for (const QString& other : kDegreeKeys)
        if (other != key)
            setCell(row, other, flagText(false));
}

// ------------------------------------------------------------------ a stored survey

bool Xs_Cus_Contentment::showDocument(qint64 id)
{
    // The header comes first: if the survey is no longer stored, the method answers false before
    // any line is added.
    const RecordSet rs = showStoredHeader(
        loadOwnDocument(connection(), surveyTables(), QStringLiteral("Xs_V_Contentment"), id), kHeaderFields);
    if (rs.isEmpty())
        return false;
    // Every item, with the survey's line of it where there is one: an item added since shows
    // without a tick.
    const RecordSet items = surveyItemLines(connection(), id);
    for (const Row& r : items) {
        const int row = appendStoredLine(r, {}, kItemFields, false);
        const bool none = r.isNull("ContentmentDegree");
        // -1 matches none of the three positions, so a line with a NULL degree gets three explicit
        // unticked cells.
        const int degree = none ? -1 : r.toInt("ContentmentDegree");
        if (!none && (degree < 0 || degree > 2))
            continue;   // a degree of no tick leaves all three empty
        // A stored degree of 1 ticks "004" and writes unticked into "003" and "005".
        for (int d = 0; d < 3; ++d)
            setCell(row, kDegreeKeys[d], flagText(d == degree));
    }
    return true;
}

void Xs_Cus_Contentment::fillNewLines()
{
    LineGrid& grid = lines();
    // Cutting the grid back to its heading rows first keeps a repeated call from adding the items
    // a second time.
    grid.setRows(grid.fixedRows());
    const RecordSet items = surveyItems(connection());
    for (const Row& r : items) {
        const int row = appendStoredLine(r, {}, kItemFields, false);
        for (const QString& key : kDegreeKeys)
            setCell(row, key, flagText(false));
    }
    // Runs once after the last line, so the sums cover the complete set.
    grid.updateSums();
}

void Xs_Cus_Contentment::lockBoxesForModify()
{
    // The model follows from the product and the other three boxes are not typed by the clerk
    // during a change. hasBox comes first because a bill design may lack one of them.
    HeaderBoxPanel& h = header();
    for (int box : {NumberBox, ModelBox, MakerBox, CheckerBox})
        if (h.hasBox(box))
            h.box(box)->setEnabled(false);
}

void Xs_Cus_Contentment::headerAccepted(int box)
{
    // Looking at a stored survey must not replace its saved contact or model with today's data.
    if (state() == State::Browse)
        return;
    HeaderBoxPanel& h = header();
    // The tag is the customer's code, so the contact is looked up by code and not by the name
    // displayed.
    if (box == CustomerBox)
        fillCustomerContact(connection(), h, h.tag(CustomerBox), ContactBox, ContactTypeBox, PostCodeBox, AddressBox);
    if (box == ProductBox && h.hasBox(ModelBox)) {
        // The product as typed (code or name) among the goods in use, a good with its default
        // unit first; one not found leaves the model as it was, an empty product empties it.
        const QString product = h.text(ProductBox);
        if (product.trimmed().isEmpty()) {
            h.setText(ModelBox, QString());
            return;
        }
        RecordSet rs = goodsModel(connection(), product, true);
        if (rs.isEmpty())
            rs = goodsModel(connection(), product, false);
        if (!rs.isEmpty())
            h.setText(ModelBox, rs.first().string("Model").trimmed());
    }
}

// ------------------------------------------------------------------ lines

bool Xs_Cus_Contentment::checkChangedCell(int row, int col, const QString& key, const QString&)
{
    // A newly ticked degree clears its two neighbours before the cell goes on to the general
    // check, so that check meets a line with one tick at most. Changes to other columns, and
    // unticking, go straight to it.
    LineGrid& g = lines();
    for (const QString& k : kDegreeKeys)
        if (k == key && flagTrue(g.textMatrix(row, col)))
            setTicked(row, key, true);
    return cellAccepted(row, col);
}

bool Xs_Cus_Contentment::checkLines() { return markedLinesComplete(); }

// ------------------------------------------------------------------ writes

DocumentResult Xs_Cus_Contentment::saveDocument()
{
    // Nothing is collected or written unless the marked lines are complete; the refusal itself
    // carries no text.
    if (!checkLines())
        return DocumentResult::refused({});
    const std::optional<QDate> date = parseDateText(boxText(DateBox));

    OwnDocument doc;
    // An id of 0 stands for a survey not stored yet; the Maker test below relies on it.
    doc.id = state() == State::New ? 0 : documentId();
    // A date text that cannot be parsed goes in as a null value. Customer, product and recorder
    // are stored by their codes from the tags; their names and the model are not written, and the
    // view supplies them when the survey is shown.
    doc.header = {{QStringLiteral("InquiryDate"), date ? QVariant(*date) : QVariant()},
                  {QStringLiteral("CusCode"), boxTag(CustomerBox)},
                  {QStringLiteral("ContactPerson"), boxText(ContactBox)},
                  {QStringLiteral("ContactType"), boxText(ContactTypeBox)},
                  {QStringLiteral("Fax"), boxText(FaxBox)},
                  {QStringLiteral("PostCode"), boxText(PostCodeBox)},
                  {QStringLiteral("Address"), boxText(AddressBox)},
                  {QStringLiteral("Mnumber"), boxTag(ProductBox)},
                  {QStringLiteral("Statement"), boxText(StatementBox)},
                  {QStringLiteral("RecordPerson"), boxTag(RecorderBox)},
                  {QStringLiteral("Remark"), boxText(RemarkBox)}};
    // The maker is who made the survey; a later save keeps it.
    if (doc.id == 0)
        doc.header.append({QStringLiteral("Maker"), frame().login().OperatorName});

    LineGrid& g = lines();
    // Lines in use carry "*" in column 0, and the loop ends at the first row without it, so the
    // marked rows must follow each other from the top without a gap. Lines without a tick are
    // saved too, with a NULL degree.
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row)
        doc.lines.append(
            {{QStringLiteral("ItemCode"), cell(row, QStringLiteral("001")).trimmed()},
             {QStringLiteral("ContentmentDegree"),
              degreeOfTicks(ticked(row, kDegreeKeys[0]), ticked(row, kDegreeKeys[1]), ticked(row, kDegreeKeys[2]))},
             {QStringLiteral("Remark"), cell(row, QStringLiteral("006")).trimmed()}});

    // The number is not among the header values; the store call is told which box holds it.
    return saveOwn(doc, NumberBox);
}

}   // namespace qorv::ordervale
