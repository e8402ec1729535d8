/*
 * Configures the survey list, the survey statistics and their condition dialogs, and supplies the
 * two steps the shared list component cannot know: the survey's delete and the statistics'
 * caption. Both dialogs start from surveyQueryOptions and differ in caption and size. The box
 * numbers given to the rows there are the same ones used by the conditions and by the caption
 * lambda of the statistics, so they must be changed together. The statistics read a grouped
 * sub-select with a place for the condition inside it, while the list reads a view.
 */
#include "libs/business/surveys/survey_lists.h"
#include "libs/business/surveys/survey_rows.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/doclist/entry_opening.h"
#include "libs/business/dated_query.h"
#include "libs/business/surveys/survey_document.h"
#include "libs/business/surveys/xs_cus_contentment.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/controls/ftextbox.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"

namespace qorv::ordervale {

namespace {

using namespace list_shorthand;

// The statistics' rows: every item, the lines of each degree among the survey lines that meet
// the condition (a line without a degree counts in none).
const char* const kStatisticsSource =
    "(SELECT i.ItemCode, i.ItemName, "
    "SUM(CASE WHEN v.ContentmentDegree = 0 THEN 1 ELSE 0 END) AS DegreeBest, "
    "SUM(CASE WHEN v.ContentmentDegree = 1 THEN 1 ELSE 0 END) AS DegreeGood, "
    "SUM(CASE WHEN v.ContentmentDegree = 2 THEN 1 ELSE 0 END) AS DegreeBad, "
    "SUM(CASE WHEN v.ContentmentDegree IN (0, 1, 2) THEN 1 ELSE 0 END) AS DegreeAll "
    "FROM Xs_ContentItem i LEFT JOIN (SELECT ItemCode, ContentmentDegree FROM Xs_V_Contentment WHERE (%1)) v "
    "ON v.ItemCode = i.ItemCode GROUP BY i.ItemCode, i.ItemName) s";

}   // namespace

// Builds the caption from the typed values, looking up the customer and the product so that their
// stored names appear even when a code was typed. A customer or product that is not found is left
// out without a message.
QString statisticsConditionCaption(Connection& conn, const QString& from, const QString& to, const QString& number,
                                   const QString& customer, const QString& product)
{
    QString customerName, productCode, productName;
    if (!customer.trimmed().isEmpty()) {
        const RecordSet rs = customerByCodeOrName(conn, customer.trimmed());
        if (!rs.isEmpty())
            customerName = rs.first().string("CusName").trimmed();
    }
    if (!product.trimmed().isEmpty()) {
        const RecordSet rs = materialByCodeOrName(conn, product.trimmed());
        if (!rs.isEmpty()) {
            productCode = rs.first().string("MNumber").trimmed();
            // Name and model are joined by two spaces: "Valve" and "V2" give "Valve  V2". With
            // both empty the two spaces remain, which is why the test further down trims the text
            // first.
            productName =
                rs.first().string("MName").trimmed() + QStringLiteral("  ") + rs.first().string("Model").trimmed();
        }
    }
    const QString f = from.trimmed(), t = to.trimmed(), n = number.trimmed();
    QString line1;
    // One date is enough for this part; with only a start date the text ends after the dash.
    if (!f.isEmpty() || !t.isEmpty())
        line1 = QStringLiteral("日期:") + f + QStringLiteral(" — ") + t;
    // The gaps are added whether or not the parts around them are filled, so a caption without any
    // condition still consists of two lines of blanks.
    line1 += QStringLiteral("     ");
    if (!n.isEmpty())
        line1 += QStringLiteral("单号: ") + n;
    line1 += QStringLiteral("      ");
    if (!customerName.isEmpty())
        line1 += QStringLiteral("客户: ") + customerName;
    QString line2;
    if (!productCode.isEmpty())
        line2 = QStringLiteral("产品编码:") + productCode;
    line2 += QStringLiteral("     ");
    if (!productName.trimmed().isEmpty())
        line2 += QStringLiteral("名称及型号:") + productName;
    return line1 + QLatin1Char('\n') + line2;
}

// The refusal passed here is the list's own wording, which names the survey; the tables'
// changeRefusal speaks of the document in general.
ListDeleteOutcome deleteSurveyFromList(Connection& conn, qint64 id)
{
    return deleteOwnFromList(conn, surveyTables(), surveyListDeleteRefusal, id);
}

// Each cell pairs a layout column code with a column of Xs_V_ContentmentList. ContentmentMainID
// identifies the row and is the id that the delete receives and that existsSql looks for.
DocumentListOptions surveyListOptions()
{
    DocumentListOptions o =
        documentListOptions({"客户满意度调查表列表", "Xs_Cus_ContentList", "ywgl_Cus_ContentListEdit",
                             "Xs_V_ContentmentList", "ContentmentMainID", "ContentmentMainID"});
    o.shape = {.start = WindowStart::Maximised};
    o.rowCapFromLogin = true;
    o.cells = {{"001", "InquiryCode"},
               {"002", "InquiryDate", CK::Date},
               {"003", "CusCode"},
               {"004", "Cusname"},
               {"005", "ContactType"},
               {"006", "PostCode"},
               {"007", "Fax"},
               {"008", "Address"},
               {"009", "Mnumber"},
               {"010", "Mname"},
               {"011", "Model"},
               {"012", "DegreeBest", CK::Number},
               {"013", "DegreeGood", CK::Number},
               {"014", "DegreeBad", CK::Number},
               {"015", "PersonName"},
               {"016", "Maker", CK::NameAfterDot},
               {"017", "Checker", CK::NameAfterDot},
               {"018", "Remark"},
               {"019", "ContactPerson"}};
    o.totalRow = TotalRow::None;
    o.showCount = false;
    // Asks the header table itself and not the list's view; the one placeholder stands for the
    // survey's id.
    o.existsSql = QStringLiteral("SELECT ContentmentMainID FROM Xs_ContentmentMain WHERE ContentmentMainID = ?");
    o.setTexts("此客户满意度调查表已被其他用户删除!", "客户满意度调查表发生变化,是否刷新列表?",
               "请确认是否删除当前客户满意度调查表?", "删除客户满意度调查表过程中出现异常,程序自动恢复删除前状态!");
    // The template argument ties the list to its entry window, so another window class has to be
    // named here.
    o.openEntry = openEntryModally<Xs_Cus_Contentment>;
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) { return deleteSurveyFromList(conn, id); };
    o.columnKey = true;
    o.noKeyTips = true;
    return o;
}

DocumentListOptions surveyStatisticsOptions()
{
    // No edit right and no source view are named: the rows come from conditionedSource below, and
    // the key is the item's code, not a survey id.
    DocumentListOptions o =
        documentListOptions({"客户满意度调查统计表", "Xs_Cus_ContentCount", "", "", "ItemCode", "ItemCode"});
    o.shape = {.start = WindowStart::Maximised};   // the survey list's frame
    // The condition replaces %1 inside the inner sub-select, before the left join. Applied to the
    // finished rows it would find no date or customer column, and applied after the join it would
    // drop the items without a matching line; here such an item stays with counts of 0.
    o.conditionedSource = QString::fromLatin1(kStatisticsSource);
    o.documentActions = false;
    // The three shares are taken of DegreeAll, which counts just the lines with degree 0, 1 or 2.
    // With 6 best, 3 good, 1 bad and 2 unrated lines DegreeAll is 10 and the shares are 60, 30 and
    // 10 per cent; the unrated lines do not lower them.
    o.cells = {{"001", "ItemCode"},
               {"002", "ItemName"},
               {"003", "DegreeBest", CK::NumberNotZero, -1, 0},
               ListCell::percent("004", "DegreeBest", "DegreeAll"),
               {"005", "DegreeGood", CK::NumberNotZero, -1, 1},
               ListCell::percent("006", "DegreeGood", "DegreeAll"),
               {"007", "DegreeBad", CK::NumberNotZero, -1, 2},
               ListCell::percent("008", "DegreeBad", "DegreeAll"),
               {"009", "DegreeAll", CK::Number, -1, 3}};
    o.totalRow = TotalRow::Own;
    o.totalsAsTheLayoutFlags = true;
    o.totalCaptionCode = QStringLiteral("001");
    o.showCount = false;
    o.conditionCaption = [](LibraryFrame& frame, QDialog& dialog) {
        // A dialog of another class yields an empty caption; the cast has to succeed before the
        // boxes can be read.
        auto* q = qobject_cast<QueryDialog*>(&dialog);
        if (!q)
            return QString();
        // Boxes 0 to 4 are, in the dialog's row order, start date, end date, survey number,
        // customer and product; a new order of the rows would put values under wrong headings.
        return statisticsConditionCaption(*frame.sharedConnection(), q->text(0), q->text(1), q->text(2), q->text(3),
                                          q->text(4));
    };
    o.columnKey = true;
    o.noKeyTips = true;
    return o;
}

QueryDialogOptions surveyQueryOptions(const QString& caption)
{
    QueryDialogOptions o =
        datedQuery(caption, QStringLiteral("Xs_Cus_ContentQuery"), QStringLiteral("调查日期范围应由小到大!"),
                   QStringLiteral("调查日期(起)不能大于调查日期(止)"));
    // The numbers after a caption are box numbers; the date row holds two, 0 for the start and 1
    // for the end. Tab order, bill number box and conditions below refer to the same numbers.
    o.rows = {{"调查日期:", 0, 1}, {"调查单号:", 2}, {"客户名称:", 3}, {"产品编码:", 4}, {"记录人:", 5}};
    // Designed at 4770 x 3285 twips (the statistics' at 4785 x 3225), its rows set close.
    o.closeRows = true;
    o.groups = {checkerStateGroup()};
    // first() needs a group to be there, so the list is filled on the line before.
    o.groups.first().across = true;   // the options in one row
    // Box 2 takes a survey number, hence the survey's bill code 1415.
    o.billNumberBoxes = {{2, QStringLiteral("1415")}};
    // Tab through the boxes, the options, then 全清, 确定 and 取消; Enter moves on from the boxes
    // and the options (their tab positions lie below the design's Enter limit).
    const QStringList options {"Opt_Check0", "Opt_Check1", "Opt_Check2"};
    o.tabOrder = o.rowBoxes() + options + QStringList {"Cmd_Clear", "QdCommand", "QxCommand"};
    o.enterMovesFrom = o.rowBoxes() + options;
    // Dates and number compare the typed text, while customer, product and recorder compare the
    // code held in the box's tag, not the name shown. Both dates are inclusive: the same day in
    // boxes 0 and 1 finds the surveys of that day. The columns must exist in the list's view and
    // in Xs_V_Contentment, because the statistics put the same condition into their sub-select.
    o.conditions = {
        {0, CT::Text, "InquiryDate", CO::AtLeast, CV::Date}, {1, CT::Text, "InquiryDate", CO::AtMost, CV::Date},
        {2, CT::Text, "InquiryCode", CO::Equal, CV::Text},   {3, CT::Tag, "CusCode", CO::Equal, CV::Tag},
        {4, CT::Tag, "Mnumber", CO::Equal, CV::Tag},         {5, CT::Tag, "RecordPerson", CO::Equal, CV::Tag}};
    return o;
}

QueryDialogOptions surveyListQueryOptions()
{
    QueryDialogOptions o = surveyQueryOptions(QStringLiteral("客户满意度调查表查询条件"));
    // Set after the shared options so that this size applies to the list's dialog alone. At 15
    // twips a pixel (96 dpi) it is 318 x 219 pixels.
    o.shape = {.width = 4770, .height = 3285};
    return o;
}

QueryDialogOptions surveyStatisticsQueryOptions()
{
    QueryDialogOptions o = surveyQueryOptions(QStringLiteral("客户满意度调查统计表查询条件"));
    // At 15 twips a pixel this is 319 x 215 pixels, slightly wider and lower than the list's
    // dialog.
    o.shape = {.width = 4785, .height = 3225};
    return o;
}

}   // namespace qorv::ordervale
