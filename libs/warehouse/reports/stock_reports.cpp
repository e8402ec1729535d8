#include "libs/warehouse/reports/stock_reports.h"
#include "libs/warehouse/reports/stock_report_rows.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/hierarchical_code.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <memory>

namespace qorv::stockvale {

namespace {

using namespace list_shorthand;

enum Total { Opening, Receipts, Issues, Closing };

QDate boxDate(const QueryConditions& c, int box)
{
    return QDate::fromString(c.texts.value(box).trimmed(), QStringLiteral("yyyy-MM-dd"));
}

// The class-level columns before the layout's: one per level of the class coding scheme.
constexpr int kClassLevelColumns = 5;

// What both reports share: a report list of material and grade rows, with the class subtotals
// or the total row the statement brings, and beside each row its class code cut to each class
// level (grid columns 1 to the deepest level, before the layout's own; none without a scheme).
// `title` is the heading and the printed title.
DocumentListOptions stockReport(LibraryFrame& frame, const char* caption, const char* title,
                                BalanceSpan (*span)(const QueryConditions&), bool gradeTick)
{
    DocumentListOptions o;
    o.caption = QString::fromUtf8(caption);
    o.heading = QString::fromUtf8(title);
    o.printTitle = o.heading;
    o.gridCode = QStringLiteral("KF_DayReport");
    o.idColumn.clear();
    o.documentActions = false;
    o.showCount = false;
    o.maxRows = 32767;
    o.totalRow = TotalRow::None;
    auto levels = std::make_shared<QVector<int>>();   // the running lengths of this query
    o.statement = [&frame, span, gradeTick, levels](const QueryConditions& c, QVariantList& params) {
        bool scheme = false;
        *levels = classLevelLengths(frame.connection(), scheme);
        if (!scheme)
            levels->clear();
        StockReportShape shape = stockReportShape(frame.connection(), c, gradeTick);
        shape.operatorWarehouses = operatorWarehouseCodes(frame.connection(), frame.login().OperatorCode);
        return stockReportStatement(span(c), c, shape, params);
    };
    // A subtotal row shows its class code and name, the total its caption.
    const auto detail = [](const char* code, const char* field) {
        const QString name = QString::fromLatin1(field);
        return ListCell::custom(code, field, [name](const Row& r, LibraryFrame&) {
            return r.toInt("Line") == 0 ? r.string(name).trimmed() : QString();
        });
    };
    o.cells = {ListCell::custom("001", "MatKey",
                                [](const Row& r, LibraryFrame&) {
                                    switch (r.toInt("Line")) {
                                    case 0: return r.string("MatKey").trimmed();
                                    case 1: return r.string("ClassCode").trimmed();
                                    default: return QString();
                                    }
                                }),
               ListCell::custom("002", "MName",
                                [](const Row& r, LibraryFrame&) {
                                    switch (r.toInt("Line")) {
                                    case 0: return r.string("MName").trimmed();
                                    case 1: return r.string("ClassName").trimmed();
                                    default: return r.string("TotalCaption");
                                    }
                                }),
               detail("003", "Model"),
               detail("004", "PrimaryUnitName"),
               detail("009", "GradeName"),
               {"005", "Opening", CK::NumberNotZero},
               {"006", "Receipts", CK::NumberNotZero},
               {"007", "Issues", CK::NumberNotZero},
               {"008", "Closing", CK::NumberNotZero}};
    for (int level = 1; level <= kClassLevelColumns; ++level) {
        ListCell c = ListCell::custom("", "MatClass", [levels, level](const Row& r, LibraryFrame&) {
            if (r.toInt("Line") != 0 || level > levels->size())
                return QString();
            return r.string("MatClass").trimmed().left(levels->at(level - 1));
        });
        c.col = level;
        c.beforeLayout = true;
        o.cells << c;
    }
    o.colourFields = {QStringLiteral("Line"), QStringLiteral("ClassCode"), QStringLiteral("ClassName"),
                      QStringLiteral("TotalCaption")};
    // Summed by class, the subtotals fold their classes in the outline; the total row alone
    // stays a plain last row.
    o.outlineField = QStringLiteral("Outline");
    o.outlineWhen = [](const QueryConditions& c) { return c.ticks.value(0, false); };
    // Without grades the grade column goes.
    if (gradeTick)
        o.onQuery = [](DocumentListWindow& list, const QueryConditions& c) {
            if (const int col = list.column(QStringLiteral("009")); col >= 0)
                list.CxbbGrid.setColHidden(col, !c.ticks.value(1, true));
        };
    o.rowColours = [](const Row& r, int, QColor& back, QColor&) {
        if (r.toInt("Line") != 0)
            back = QColor(0xEC, 0xF3, 0xF7);
    };
    return o;
}

// The boxes both dialogs share besides their dates: material codes from box 0 to box 3, the
// material class (2), project type and project.
QVector<ConditionRow> reportConditions(int projectType, int project)
{
    return {{0, CT::Text, "x.MNumber", CO::AtLeast, CV::Text},
            {3, CT::Text, "x.MNumber", CO::AtMost, CV::Text},
            {2, CT::Text, "cm.InvSortCode", CO::BeginsWith, CV::Tag},
            {projectType, CT::Text, "pj.PrjSortCode", CO::BeginsWith, CV::Tag},
            {project, CT::Text, "x.PrjCode", CO::BeginsWith, CV::Tag}};
}

// The level row "分类级次:" (one item "k  级" per class level from 0 down to the deepest, the
// first chosen) and the ticks "按物料分类汇总" (ticked; unticked, the level row is disabled and
// empty; ticked again, it chooses level 0) and, for the monthly report, "区分质量等级" (ticked).
QueryDialogOptions reportQuery(const char* caption, const char* textGroup, bool gradeTick)
{
    QueryDialogOptions o = queryDialogOptions(caption, textGroup);
    // The operator's warehouses are the statement's own (StockReportShape), tested on each
    // document before its lines are summed.
    o.warehouses = WarehouseRestriction::None;
    // The frame "仓库列表": the operator's warehouses "name (code) ", all ticked at load; with
    // none ticked the report is empty.
    o.warehouseList.column = QStringLiteral("x.WhCode");
    o.warehouseList.message.clear();
    o.warehouseList.itemText = QueryWarehouseList::NameCode;
    o.warehouseList.frameCaption = QStringLiteral("仓库列表");
    o.warehouseList.listName = QStringLiteral("Lst_WareHouse");
    o.warehouseList.asValues = true;   // tested on each document, with the operator's warehouses
    QueryCombo level;
    level.caption = QStringLiteral("分类级次:");
    o.combos = {level};
    o.ticks = {QStringLiteral("按物料分类汇总")};
    if (gradeTick)
        o.ticks << QStringLiteral("区分质量等级");
    o.prepared = [](QueryDialog& d, LibraryFrame& frame) {
        QComboBox* combo = d.Combo(1);
        const QVariant deepest = deepestClassLevelChoice(frame.connection());
        if (!deepest.isNull())
            for (int k = 0; k <= deepest.toInt(); ++k)
                combo->addItem(QString::number(k) + QStringLiteral("  级"));
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        for (int n = 1; d.Chk(n); ++n)
            d.Chk(n)->setChecked(true);
        QObject::connect(d.Chk(1), &QCheckBox::toggled, combo, [combo](bool on) {
            combo->setEnabled(on);
            combo->setCurrentIndex(on && combo->count() > 0 ? 0 : -1);
        });
    };
    return o;
}

// A refusal of OK: the message with the error icon, the focus on the box.
bool refuseDate(QueryDialog& d, LibraryFrame& frame, const QString& message, int box)
{
    frame.ShowMsg(message, kMsgOk, kIconError, &d);
    if (FTextBox* b = d.LrText(box))
        b->setFocus();
    return false;
}

// OK's date checks of both reports: each of `boxes` holds a date (a box without a character
// is refused), and the first lies in an accounting period or is the start of the opening one.
std::function<bool(QueryDialog&, LibraryFrame&)> reportDateCheck(QVector<int> boxes)
{
    return [boxes](QueryDialog& d, LibraryFrame& frame) {
        for (const int box : boxes)
            if (d.text(box).isEmpty())
                return refuseDate(d, frame, dateRequiredText, box);
        const int first = boxes.first();
        const QDate day = QDate::fromString(d.text(first).trimmed(), QStringLiteral("yyyy-MM-dd"));
        Connection& conn = frame.connection();
        if (!dayInSomePeriod(conn, day)) {
            const RecordSet opening = openingPeriodStarts(conn);
            if (!day.isValid() || opening.isEmpty() || opening.first().date("qsrq") != day)
                return refuseDate(d, frame, wrongYearText, first);
        }
        return true;
    };
}

}   // namespace

QVector<int> classLevelLengths(Connection& conn, bool& scheme)
{
    const int deepest = std::max(1, deepestClassLevel(conn).toInt());
    const std::optional<QString> text = ReadCodeScheme(conn, QStringLiteral("KF_KfwlflSet"));
    scheme = text.has_value();
    const QVector<int> lengths = schemeLevels(text.value_or(QString()));
    QVector<int> running;
    for (int l = 0, at = 0; l < deepest; ++l)
        running << (at += lengths.value(l));
    return running;
}

BalanceSpan dayReportSpan(const QueryConditions& c)
{
    const QDate day = boxDate(c, 1);
    return BalanceSpan::days(day, day);
}

BalanceSpan monthReportSpan(const QueryConditions& c) { return BalanceSpan::days(boxDate(c, 1), boxDate(c, 4)); }

QString stockReportStatement(const BalanceSpan& span, const QueryConditions& conditions, QVariantList& params)
{
    StockReportShape rowsOnly;
    rowsOnly.totals = false;
    return stockReportStatement(span, conditions, rowsOnly, params);
}

QString stockReportStatement(const BalanceSpan& span, const QueryConditions& conditions, const StockReportShape& shape,
                             QVariantList& params)
{
    BalanceQuery q;
    for (int i = 0; i < shape.classLengths.size(); ++i)
        q.keys << BalanceKey::ClassPrefix;
    q.classPrefixes = shape.classLengths;
    q.keys << BalanceKey::Material;
    if (shape.grades)
        q.keys << BalanceKey::Grade;
    q.span = span;
    q.filter.where = conditions.where;
    q.filter.params = conditions.params;
    q.filter.operatorWarehouses = shape.operatorWarehouses;
    q.filter.warehouses = conditions.warehouses;
    q.totalOnlyWithRows = true;
    QString caption = QStringLiteral("合计 ");
    if (shape.classLengths.isEmpty()) {
        q.totalRow = shape.totals;
    } else {
        q.subtotalsFirst = true;
        if (shape.level == 0) {
            for (int l = 1; l <= shape.classLengths.size(); ++l)
                q.subtotalLevels << l;
            q.totalRow = true;
            caption = QStringLiteral("总计");
        } else if (shape.level > 0) {
            q.subtotalLevels = {std::min<int>(shape.level, shape.classLengths.size())};
        } else {
            q.totalRow = true;
            caption.clear();
        }
    }
    // Without both dates the report has nothing to show.
    if (!span.from.isValid() || !span.to.isValid()) {
        q.span = BalanceSpan::days(QDate(2000, 1, 2), QDate(2000, 1, 1));
        q.filter.where = QStringLiteral("1 = 0");
        q.filter.params.clear();
    }
    q.totalCaption = caption.isNull() ? QStringLiteral("") : caption;
    return balanceStatement(q, params);
}

StockReportShape stockReportShape(Connection& conn, const QueryConditions& c, bool gradeTick)
{
    StockReportShape shape;
    shape.grades = !gradeTick || c.ticks.value(1, true);
    if (!c.ticks.value(0, false))
        return shape;
    const QString choice = c.choices.value(0).trimmed();
    shape.level = choice.isEmpty() ? -1 : choice.section(QLatin1Char(' '), 0, 0).toInt();
    bool scheme = false;
    shape.classLengths = classLevelLengths(conn, scheme);
    return shape;
}

DocumentListOptions dayReportOptions(LibraryFrame& frame)
{
    DocumentListOptions o = stockReport(frame, "统计分析_库存日报", "库存日报", dayReportSpan, false);
    // "日期:" and three blanks before the date.
    o.titleBand = {{0, QStringLiteral("日期:   "), 1, 20}};
    return o;
}

QueryDialogOptions dayReportQueryOptions()
{
    QueryDialogOptions o = reportQuery("统计分析_库存日报查询条件", "KF_dayreportCxtj", false);
    o.rows = {{"日期:", 1}, {"项目类型:", 4}, {"项目名称:", 5}, {"物料分类:", 2}, {"物料编码:", 0, 3}};
    o.loginDateBoxes = {1};
    o.conditions = reportConditions(4, 5);
    o.check = reportDateCheck({1});
    return o;
}

DocumentListOptions monthReportOptions(LibraryFrame& frame)
{
    DocumentListOptions o = stockReport(frame, "统计分析_库存月报", "库存月报", monthReportSpan, true);
    o.reportCode = QStringLiteral("kf_MonthReport");
    o.noKeyTips = true;
    // "日期范围:", a blank, the start date, "至" between three blanks each side, the end date.
    o.titleBand = {{0, QStringLiteral("日期范围: "), 1, 12}, {0, QStringLiteral("   至   "), 4, 12}};
    return o;
}

QueryDialogOptions monthReportQueryOptions()
{
    QueryDialogOptions o = reportQuery("统计分析_库存月报查询条件", "KF_MonthReportCxtj", true);
    o.rows = {{"起始日期:", 1}, {"结束日期:", 4},     {"项目类型:", 5},    {"项目名称:", 6},
              {"物料分类:", 2}, {"物料编码(始):", 0}, {"物料编码(终):", 3}};
    o.loginDateBoxes = {1, 4};
    o.ranges = {{QueryRange::Text, 1, 4, QStringLiteral("查询日期范围应由小到大!")}};
    o.conditions = reportConditions(5, 6);
    o.check = reportDateCheck({1, 4});
    o.shape = {.width = 7485, .height = 4170};
    o.closeRows = true;
    return o;
}

}   // namespace qorv::stockvale
