/*
 * Turns a work order query into an SQL condition, reads the matching rows of YW_printGD into a
 * grid and runs the list's keys on the current row. The free functions build the condition, the
 * SELECT, the cell texts and the colours without touching the window; the window hands them to its
 * loader as callbacks. A reload goes through one path: requestReload() starts the timer, the timer
 * runs the query, the loader fills rows and onLoaded() adds the total and the count. Actions that
 * change an order end in requestReload(), so the grid is read again from the database. Column
 * positions are kept in cols_ and must be rebuilt when a column moves, because cells are addressed
 * by layout key.
 */
#include "common/windows/workorder/work_order_list.h"

#include "common/forms/controls/key_filters.h"
#include "common/forms/doclist/list_window_parts.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/forms/layout/column_settings.h"
#include "common/forms/layout/sum_row.h"
#include "common/forms/list/date_cell.h"
#include "common/forms/list/list_loader.h"
#include "common/forms/controls/tool_keys.h"
#include "common/documents/workorder/work_order.h"
#include "common/documents/workorder/work_order_audit.h"
#include "common/windows/workorder/work_order_entry_points.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/db/engine_sql.h"
#include "platform/db/record_set.h"
#include "platform/db/text_index.h"
#include "platform/dialogs/dialogs.h"
#include "platform/db/install_settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace qorv {

namespace {

const QString kReportCode = QStringLiteral("ywgl_gddybz");
const QString kPrintTitle = QStringLiteral("工单信息列表");

// Swatch colours of the special work orders and of the delivery states.
const QColor kDiscountColour(255, 192, 255);
const QColor kReprintColour(250, 244, 217);
const QColor kSupplementColour(250, 228, 233);
const QColor kWholeOutColour(202, 229, 195);
const QColor kFullColour(255, 255, 192);
const QColor kOverColour(239, 255, 192);
const QColor kPartlyColour(255, 224, 192);
const QColor kNoneColour(192, 255, 192);

// A NULL column counts as 0 in the comparisons; without this a NULL quantity would make the whole
// comparison NULL and the row would match neither a state nor its opposite.
QString numberOf(const QString& column) { return QStringLiteral("COALESCE(%1, 0)").arg(column); }

QString textOf(const Row& r, const char* field) { return r.string(field).trimmed(); }

// A number column (the receipt columns are texts) as the lists read it, NULL as 0.
double numberField(const Row& r, const char* field) { return storedNumber(r.value(field)).value_or(0); }

}   // namespace

// ------------------------------------------------------------------ options

WorkOrderListOptions WorkOrderListOptions::ordervale()
{
    // Only the members that depart from the struct's defaults are set; the others keep what
    // WorkOrderListOptions gives them.
    WorkOrderListOptions o;
    o.addRight = QStringLiteral("ywgl_printGD");
    o.deleteRight = QStringLiteral("ywgl_gdsc");
    o.auditRight = QStringLiteral("ywgl_gdsh");
    o.unauditRight = QStringLiteral("ywgl_gdqs");
    o.receiptsRight = QStringLiteral("ywgl_gdjsqx");
    o.queryRight = QStringLiteral("ywgl_gdcx");
    o.hiddenColumns = {QStringLiteral("011")};
    return o;
}

WorkOrderListOptions WorkOrderListOptions::millvale()
{
    // Auditing and taking the audit back ask for the same right here. With receipts off, runKey()
    // ignores "jqjs" whatever the operator's rights, so no receipts right is set.
    WorkOrderListOptions o;
    o.addRight = QStringLiteral("scgl_gdAdd");
    o.deleteRight = QStringLiteral("scgl_gdDelt");
    o.auditRight = QStringLiteral("scgl_scdsh");
    o.unauditRight = QStringLiteral("scgl_scdsh");
    o.queryRight = QStringLiteral("scgl_gdSelect");
    o.receipts = false;
    o.discountOption = false;
    o.invoicedOnlyOption = false;
    o.fourSwatches = false;
    // With this off a money cell needs a value above 0, so a due amount of -20 leaves its cell
    // empty.
    o.moneyWhenNotZero = false;
    o.balanceOnlyWhenOpen = false;
    o.extraColumns = false;
    o.product.linkUnitPrice = false;
    o.hiddenColumns = {QStringLiteral("008"), QStringLiteral("009"), QStringLiteral("010"), QStringLiteral("011"),
                       QStringLiteral("016"), QStringLiteral("020"), QStringLiteral("023")};
    return o;
}

// --------------------------------------------------------------- conditions

QueryConditions workOrderConditions(const WorkOrderQuery& q, Engine engine, bool textIndexed)
{
    // Terms and values grow side by side: each "?" added to a term needs its value appended at the
    // same moment, since the values are bound by position. A field that restricts nothing adds
    // neither.
    QStringList terms;
    QVariantList params;
    // The columns of YW_printGD its text indexes hold (its search columns).
    static const QStringList indexedColumns = {QStringLiteral("scdh"), QStringLiteral("khmc"), QStringLiteral("yjmc"),
                                               QStringLiteral("yjbh")};
    // Blank text adds no term. The text is not escaped, so "%" and "_" typed into a field work as
    // LIKE wildcards.
    auto contains = [&](const QString& column, const QString& text) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return;
        const QString pattern = QStringLiteral("%") + t + QStringLiteral("%");
        // PostgreSQL: the column's trigram index is asked for the rows of fewer of the text's
        // trigrams (trigramNarrowing), and the text's own LIKE decides on them. That LIKE stands
        // as "IS TRUE" (the same rows), which the planner does not take to the index: there it
        // would add every trigram of the text again.
        const QString narrowing =
            searchesByColumnTrigrams(engine) && indexedColumns.contains(column) ? trigramNarrowing(t) : QString();
        // Both placeholders %1 take the column name, and the two values follow in the order of the
        // question marks: the full pattern first, then the narrowing one.
        if (!narrowing.isEmpty()) {
            terms << QStringLiteral("(%1 LIKE ?) IS TRUE AND %1 LIKE ?").arg(column);
            params << pattern << narrowing;
            return;
        }
        // This LIKE stays even when an index term follows, because the index may name rows that do
        // not hold the text; the LIKE makes the final choice.
        terms << column + QStringLiteral(" LIKE ?");
        params << pattern;
        // SQLite: a text of three characters or more without a pattern character is first looked
        // up in the trigram index, whose rows are a superset of the LIKE's, so that the list reads
        // those rows only. A shorter text is held by too many rows for the index to spare reads.
        if (!textIndexed || !indexedColumns.contains(column) || trigramLength(t) <= kGramLength
            || t.contains(QLatin1Char('%')) || t.contains(QLatin1Char('_')))
            return;
        for (const IndexedRows& rows : textIndexRows(QStringLiteral("YW_printGD"), {column}, {t})) {
            terms << rows.condition();
            params << rows.params;
        }
    };
    // The third state of the choice adds no term. A flag stored as NULL equals neither 1 nor 0, so
    // such a row is found only when the flag is not asked for.
    auto yesNo = [&](const QString& column, WorkOrderQuery::YesNo v) {
        if (v == WorkOrderQuery::YesNo::Yes)
            terms << column + QStringLiteral(" = 1");
        else if (v == WorkOrderQuery::YesNo::No)
            terms << column + QStringLiteral(" = 0");
    };
    // The opening date by whole days: from the start of the first day to the end of the last.
    const QDate from = QDate::fromString(q.dateFrom.trimmed(), QStringLiteral("yyyy-MM-dd"));
    const QDate to = QDate::fromString(q.dateTo.trimmed(), QStringLiteral("yyyy-MM-dd"));
    // A blank or unreadable date gives an invalid QDate and leaves that end of the range open.
    if (from.isValid()) {
        terms << QStringLiteral("kdrq >= ?");
        params << from;
    }
    if (to.isValid()) {
        // The bound is exclusive and one day later: a last day of the 31st asks for times before
        // the 1st, so an order opened at 23:59 on the 31st is still found.
        terms << QStringLiteral("kdrq < ?");
        params << to.addDays(1);
    }
    contains(QStringLiteral("scdh"), q.number);
    contains(QStringLiteral("jbr"), q.salesman);
    contains(QStringLiteral("zdr"), q.maker);
    contains(QStringLiteral("yjmc"), q.productName);
    contains(QStringLiteral("khmc"), q.customer);
    contains(QStringLiteral("yjbh"), q.productNo);
    // An item of the kind list is its code, "-" and its name; only the code restricts.
    const QString kind = q.productKind.trimmed();
    // "12-Box" searches by1 for "12". An item without "-" does not restrict, and neither does one
    // that begins with "-", as its code part is empty.
    if (kind.contains(QLatin1Char('-')))
        contains(QStringLiteral("by1"), kind.left(kind.indexOf(QLatin1Char('-'))));

    // NULL, empty and blank-only names all become '', so one comparison tells audited orders from
    // the rest.
    const QString checker = QStringLiteral("COALESCE(TRIM(Checker), '')");
    switch (q.audit) {
    case WorkOrderQuery::Audit::All: break;
    case WorkOrderQuery::Audit::NotAudited: terms << checker + QStringLiteral(" = ''"); break;
    case WorkOrderQuery::Audit::Audited: terms << checker + QStringLiteral(" <> ''"); break;
    // This choice reads endCheck instead of Checker, so it is independent of whether the order
    // carries an auditor now.
    case WorkOrderQuery::Audit::Unaudited: terms << QStringLiteral("COALESCE(TRIM(endCheck), '') <> ''"); break;
    }

    // The receipt columns are texts; a condition reads their leading number.
    const QString paid = leadingNumberOf(QStringLiteral("jieqing"), engine);
    const QString open = leadingNumberOf(QStringLiteral("bfjq"), engine);
    const QString due = numberOf(QStringLiteral("yszj"));
    // {J} stands for the paid amount, {B} for the number in bfjq and {Y} for the amount due. The
    // text is taken by value because replace() changes it in place.
    auto sub = [](QString t, const QString& paid, const QString& open, const QString& due) {
        return t.replace(QStringLiteral("{J}"), paid)
            .replace(QStringLiteral("{B}"), open)
            .replace(QStringLiteral("{Y}"), due);
    };
    // The choices are not exclusive. An order with 500 due, 200 paid and ifJZ = 0 is found under
    // Partly (200 > 0 and 200 < 500) and under Open (200 < 500), but not under Unsettled, which
    // wants nothing paid.
    switch (q.settlement) {
    case WorkOrderQuery::Settlement::All: break;
    case WorkOrderQuery::Settlement::Unsettled:
        // A reprint (ifCY = 1) counts as unsettled only when it has an amount due; one with
        // nothing due falls under Settled instead.
        terms << sub(
            QStringLiteral("(({J} = 0 AND ifJZ = 0 AND ifCY = 0) OR ({J} = 0 AND ifJZ = 0 AND ifCY = 1 AND {Y} <> 0))"),
            paid, open, due);
        break;
    case WorkOrderQuery::Settlement::Settled:
        // Three ways lead here: something paid with bfjq at 0, the ifJZ flag by itself, or a
        // reprint with nothing due. The outer brackets keep the ORs together once the terms are
        // joined by AND.
        terms << sub(QStringLiteral("(({J} > 0 AND {B} = 0 AND ifJZ = 0) OR ifJZ = 1 OR (ifCY = 1 AND {Y} = 0))"), paid,
                     open, due);
        break;
    case WorkOrderQuery::Settlement::Partly:
        terms << sub(QStringLiteral("({J} > 0 AND {J} < {Y} AND ifJZ = 0)"), paid, open, due);
        break;
    case WorkOrderQuery::Settlement::Open:
        // The first alternative takes in orders with nothing due and nothing paid, which the two
        // "paid below due" comparisons would miss because 0 < 0 is false.
        terms << sub(QStringLiteral("(({J} = 0 AND {Y} = 0 AND ifJZ = 0) OR ({J} < {Y} AND ifJZ = 0 AND ifCY = 0) OR "
                                    "({J} < {Y} AND ifJZ = 0 AND ifCY = 1))"),
                     paid, open, due);
        break;
    case WorkOrderQuery::Settlement::Discount: terms << QStringLiteral("ifJZ = 1"); break;
    }

    contains(QStringLiteral("khry"), q.contact);

    // Only yjsl is compared with the delivered quantity; the additional quantities yjsla and
    // yjslb, which column 006 adds in, play no part in the delivery state.
    const QString ordered = numberOf(QStringLiteral("yjsl"));
    const QString delivered = numberOf(QStringLiteral("fhsl"));
    // For 1000 ordered, 1000 or 1200 delivered is Full, 400 is Partly and 0 is None. Full
    // therefore includes deliveries above the order, and an order over 0 pieces is found only
    // under All.
    switch (q.delivery) {
    case WorkOrderQuery::Delivery::All: break;
    case WorkOrderQuery::Delivery::Full:
        terms << QStringLiteral("(%1 <= %2 AND %1 <> 0)").arg(ordered, delivered);
        break;
    case WorkOrderQuery::Delivery::Partly:
        terms << QStringLiteral("(%1 > %2 AND %2 > 0)").arg(ordered, delivered);
        break;
    case WorkOrderQuery::Delivery::None: terms << QStringLiteral("(%2 = 0 AND %1 <> 0)").arg(ordered, delivered); break;
    }
    yesNo(QStringLiteral("ifJJ"), q.urgent);
    yesNo(QStringLiteral("ifCY"), q.reprint);
    yesNo(QStringLiteral("ifBY"), q.supplement);
    contains(QStringLiteral("ddbh"), q.salesOrder);
    yesNo(QStringLiteral("sfzdwf"), q.wholeOut);
    // With no terms the joined text is empty, and workOrderListSql() then writes no condition for
    // it.
    return {terms.join(QStringLiteral(" AND ")), params};
}

QString workOrderListSql(const QueryConditions& c, bool invoicedOnly)
{
    // The query's condition is bracketed as a whole so that the invoice term applies to all of it.
    // That term has no placeholder, so the caller can bind the condition's values unchanged.
    QStringList terms;
    if (!c.isEmpty())
        terms << QStringLiteral("(") + c.where + QStringLiteral(")");
    if (invoicedOnly)
        terms << QStringLiteral("ifkp = '是'");
    // The columns a row shows; the pictures and the long texts of the header stay unread.
    QString sql =
        QStringLiteral("SELECT scdh, kdrq, khmc, yjzl, yjmc, yjsl, yjsla, yjslb, yjdw, Model, yszj, jieqing, "
                       "ifJZ, ifCY, ifBY, sfzdwf, fhsl, ifJJ, ysdj, jbr, zdr, Checker, jhrq, khry, jzr, ddbh, "
                       "jzje, jzyy FROM YW_printGD");
    if (!terms.isEmpty())
        sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    // The server stops at the list's limit too, so it neither sorts nor sends the rows past it.
    return sql + QStringLiteral(" ORDER BY scdh LIMIT %1").arg(kWorkOrderListLimit);
}

// ---------------------------------------------------------------- row fill

WorkOrderListColumns WorkOrderListColumns::of(const GridLayout& layout)
{
    // Every slot starts at -1, and slot 0 is never filled. A key the layout lacks stays negative,
    // which the readers of this map take as "no such column".
    WorkOrderListColumns c;
    c.col.fill(-1);
    for (int k = 1; k <= 25; ++k)
        c.col[size_t(k)] = layout.findColumn(QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0')));
    return c;
}

QString listAmountText(double value, int decimals)
{
    // Examples with 2 decimals: 5000 gives "5000.00", and -0.004 is first written "-0.00", then
    // loses its sign because the rounded number is 0. With 0 decimals the text ends in a point, so
    // 5000 gives "5000.".
    const int d = std::max(decimals, 0);
    QString t = QString::number(value, 'f', d);
    if (t.startsWith(QLatin1Char('-')) && Val(t) == 0)
        t.remove(0, 1);
    if (d == 0)
        t += QLatin1Char('.');
    return t;
}

QPair<QString, QColor> deliveryState(double q, double s)
{
    // The tests run in sequence and a later one overwrites an earlier one. For 1000 ordered and 0
    // delivered the partly test matches first (0 < 1000) and the last test replaces it, so that
    // test must stay last. With q = 0 none matches: the text stays empty and the colour invalid,
    // which workOrderRowColours() checks for.
    QPair<QString, QColor> state;
    if (q != 0 && s == q)
        state = {QStringLiteral("全部发货"), kFullColour};
    if (q != 0 && s > q)
        state = {QStringLiteral("超量发货"), kOverColour};
    if (q > 0 && s < q)
        state = {QStringLiteral("部分发货"), kPartlyColour};
    if (q != 0 && s == 0)
        state = {QStringLiteral("未发货"), kNoneColour};
    return state;
}

void fillWorkOrderRow(const Row& r, QStringList& cells, const WorkOrderListColumns& cols, const WorkOrderListOptions& o,
                      int amountDecimals)
{
    // Writes a cell by layout key and drops the text when the key is 0 or less, when the layout
    // has no such column, or when the row has too few cells. The option-dependent keys can thus be
    // switched off without a test at each call.
    auto put = [&](int key, const QString& text) {
        if (key <= 0)
            return;
        const int c = cols[key];
        if (c >= 0 && c < cells.size())
            cells[c] = text;
    };
    put(1, textOf(r, "scdh"));
    put(2, listDateText(r, "kdrq"));
    put(3, textOf(r, "khmc"));
    put(4, textOf(r, "yjzl"));
    put(5, textOf(r, "yjmc"));
    const double ordered = numberField(r, "yjsl");
    // Column 006 shows the sum of all three quantities, so 1000, 200 and 50 give "1250". The 'g'
    // format with 15 digits writes whole numbers without trailing zeros.
    put(6, QString::number(ordered + numberField(r, "yjsla") + numberField(r, "yjslb"), 'g', 15));
    put(7, textOf(r, "yjdw"));
    put(21, textOf(r, "Model"));
    const double due = numberField(r, "yszj");
    const double paid = numberField(r, "jieqing");
    // Decides whether an amount is written at all; the two list variants differ only for negative
    // amounts, since 0 is left out by both.
    auto shown = [&](double v) { return o.moneyWhenNotZero ? v != 0 : v > 0; };
    put(8, shown(due) ? listAmountText(due, amountDecimals) : QString());
    put(9, shown(paid) ? listAmountText(paid, amountDecimals) : QString());
    const double balance = due - paid;
    // A NULL flag is treated as settled, which leaves the balance cell empty.
    const bool settled = r.isNull("ifJZ") || r.toBool("ifJZ");
    // For 500 due and 500 paid the balance is 0: the cell is empty when balanceOnlyWhenOpen is set
    // and reads "0.00" at 2 decimals when it is not. A negative balance, from paying more than is
    // due, is shown either way.
    put(10, !settled && (!o.balanceOnlyWhenOpen || balance != 0) ? listAmountText(balance, amountDecimals) : QString());
    put(17, deliveryState(ordered, numberField(r, "fhsl")).first);
    put(18, r.toBool("ifJJ") ? QStringLiteral("√") : QString());
    if (o.extraColumns) {
        const double price = numberField(r, "ysdj");
        // The number only decides whether the cell is filled; the text shown is the stored one, so
        // its decimals stay as they are in the table.
        put(16, price != 0 ? textOf(r, "ysdj") : QString());
        put(20, textOf(r, "jzr"));
        const double settledAmount = numberField(r, "jzje");
        put(o.keys.settledAmount, settledAmount != 0 ? QString::number(settledAmount, 'g', 15) : QString());
        put(o.keys.reason, textOf(r, "jzyy"));
    }
    put(12, textOf(r, "jbr"));
    put(13, textOf(r, "zdr"));
    put(14, textOf(r, "Checker"));
    put(15, listDateText(r, "jhrq"));
    put(19, textOf(r, "khry"));
    put(o.keys.salesOrder, textOf(r, "ddbh"));
}

WorkOrderRowColours workOrderRowColours(const Row& r, const WorkOrderListColumns& cols, const WorkOrderListOptions& o)
{
    // A row with no special kind keeps the default colour of the struct. The returned columns are
    // grid positions, so cols must match the grid's current column order.
    WorkOrderRowColours c;
    // A later kind wins: whole-order outsourcing over supplement over reprint over discount.
    if (o.fourSwatches && r.toBool("ifJZ"))
        c.row = kDiscountColour;
    if (r.toBool("ifCY"))
        c.row = kReprintColour;
    if (r.toBool("ifBY"))
        c.row = kSupplementColour;
    if (o.fourSwatches && r.toBool("sfzdwf"))
        c.row = kWholeOutColour;
    // The delivery state colours its own cell, over the row colour.
    QPair<QString, QColor> state = deliveryState(numberField(r, "yjsl"), numberField(r, "fhsl"));
    // Over-delivery is grouped with full delivery here, for the choice of both the colour and the
    // cell.
    const bool full = state.first == QStringLiteral("全部发货") || state.first == QStringLiteral("超量发货");
    if (full && o.overColourAsFull)
        state.second = kFullColour;
    // Full states colour the cell named by the options, the other states colour the state column
    // 017. The test key > 0 comes before cols[key], so a switched-off key is never used as an
    // index.
    const int key = full ? o.keys.fullStateCell : 17;
    if (state.second.isValid() && key > 0 && cols[key] >= 0)
        c.cells.append({cols[key], state.second});
    return c;
}

// ------------------------------------------------------------------ window

WorkOrderList::WorkOrderList(LibraryFrame& frame, const WorkOrderListOptions& options, QWidget* parent)
    : QWidget(parent), CzxsGrid(frame, options.gridCode), printer(frame, kReportCode, this), frame_(frame),
      options_(options), conn_(frame.sharedConnection())
{
    setObjectName(QStringLiteral("WorkOrderList"));
    setWindowTitle(options_.caption);
    // Qt destroys the window after it is closed, so a pointer kept to it is invalid from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    frame_.handOver().reportCode = kReportCode;
    auto* layout = new QVBoxLayout(this);
    SzToolbar = new QToolBar(this);
    SzToolbar->setObjectName(QStringLiteral("SzToolbar"));
    layout->addWidget(SzToolbar);
    // The keyboard's key acts only while its button can be clicked.
    const auto run = [this](const QString& key) { runKey(key); };
    const auto byKeyboard = [this](QAction* a, const QKeySequence& s, const QString& name) {
        addKeyShortcut(this, s, a, [this, name] { runKey(name); });
    };
    addListKeys(*SzToolbar, keys_, {kPageSetupKey, kPrintKey, kPreviewKey}, run, byKeyboard);
    if (options_.columnKey)
        addListKey(*SzToolbar, keys_, QStringLiteral("bx"), QStringLiteral("表项"), QString(), run);
    addListKeys(*SzToolbar, keys_,
                {{}, kAddKey.named("zj"), kModifyKey, kDeleteKey, {"sh", "审核"}, {"qs", "弃审"}, {"jqjs", "收款"}},
                run, byKeyboard);
    // An own key that reuses a built-in name gets no second button. The existing button then runs
    // the own action, because runKey() looks through the own keys first.
    for (const WorkOrderListOptions::ListKey& k : options_.ownKeys)
        if (!keys_.contains(k.key))
            addListKey(*SzToolbar, keys_, k.key, k.caption, QString(), run);
    addListKeys(*SzToolbar, keys_, {kQueryKey, kRefreshKey, kHelpKey, kCloseKey}, run, byKeyboard);

    for (const QString& k : options_.hiddenKeys)
        if (QAction* a = keys_.value(k))
            a->setVisible(false);

    const ListTitleBand band = listTitleBand(this, QStringLiteral("工单列表"));
    QWidget* title = band.band;
    QHBoxLayout* titleLayout = band.row;
    Lab_Title = band.title;
    titleLayout->addWidget(Lab_Title);
    titleLayout->addStretch();
    auto swatch = [&](const char* name, const QColor& colour, const char* caption) {
        auto* s = new QLabel(title);
        s->setObjectName(QLatin1String(name));
        s->setFixedSize(13, 13);
        s->setFrameShape(QFrame::Box);
        // A label does not paint its palette's window colour unless auto-fill is on; without this
        // line the swatch would stay colourless.
        s->setAutoFillBackground(true);
        QPalette p = s->palette();
        p.setColor(QPalette::Window, colour);
        s->setPalette(p);
        titleLayout->addWidget(s);
        titleLayout->addWidget(new QLabel(QString::fromUtf8(caption), title));
        return s;
    };
    if (options_.fourSwatches)
        Lab_Color = swatch("Lab_Color", kDiscountColour, "优惠结帐工单");
    Label2 = swatch("Label2", kReprintColour, "重印工单");
    Label3 = swatch("Label3", kSupplementColour, "补印工单");
    if (options_.fourSwatches)
        Label4 = swatch("Label4", kWholeOutColour, "整单外发");
    titleLayout->addStretch();
    lblNum = new QLabel(title);
    lblNum->setObjectName(QStringLiteral("lblNum"));
    titleLayout->addWidget(lblNum);
    layout->addWidget(title);

    // The grid is a member of this window and also its Qt child. That is sound because members are
    // destroyed before the QWidget base deletes its children, and the grid removes itself from its
    // parent as it goes.
    CzxsGrid.setParent(this);
    CzxsGrid.setObjectName(QStringLiteral("CzxsGrid"));
    layout->addWidget(&CzxsGrid, 1);
    // Hiding does not remove a column: it keeps its place and its texts, so lookups by key still
    // work on it. A key the layout lacks is passed over.
    for (const QString& k : options_.hiddenColumns) {
        const int c = CzxsGrid.findColumn(k);
        if (c >= 0)
            CzxsGrid.setColHidden(c, true);
    }
    connect(&CzxsGrid, &Grid::click, this, [this] { toggleTick(CzxsGrid.row(), CzxsGrid.col()); });
    connect(&CzxsGrid, &Grid::dblClick, this, [this] {
        // A double click does not pass through runKey(), so a database error needs its own handler
        // here; an exception must not escape into Qt's event loop.
        try {
            OpenCurrentOrder();
        } catch (const DbError& e) {
            message(e.text(), kIconError);
        }
    });

    // The columns by key, again after the clerk moved one (the layout follows the move).
    cols_ = WorkOrderListColumns::of(CzxsGrid.layout());
    connect(&CzxsGrid, &Grid::afterMoveColumn, this, [this] { cols_ = WorkOrderListColumns::of(CzxsGrid.layout()); });
    connect(&CzxsGrid, &Grid::rowColChange, this, [this] {
        if (options_.onCurrentOrder && currentIsDataRow())
            options_.onCurrentOrder(currentNumber());
    });
    loader_ = new ListLoader(*conn_, CzxsGrid, this);
    loader_->setRowHeight(int(std::lround(CzxsGrid.layout().settings.DataRowHeight)));
    // The callback reads cols_ each time a row is filled, so rows that arrive after a column was
    // moved land in the right cells.
    loader_->setRowFill([this](const Row& r, QStringList& cells) {
        fillWorkOrderRow(r, cells, cols_, options_, frame_.login().AmountDecimals);
    });
    loader_->setRowColours([this](const Row& r, ListLoader::RowColours& c) {
        const WorkOrderRowColours w = workOrderRowColours(r, cols_, options_);
        c.row = w.row;
        c.cells = w.cells;
    });
    connect(loader_, &ListLoader::loaded, this, &WorkOrderList::onLoaded);
    connect(loader_, &ListLoader::failed, this, [this](const DbError& e) { message(e.text(), kIconError); });

    Timer1 = queryTimer(this, [this] {
        // The timer has no caller that could take an exception, so a failure to start the query is
        // reported here. Errors the loader signals arrive through its failed signal instead.
        try {
            RunListQuery();
        } catch (const DbError& e) {
            message(e.text(), kIconError);
        }
    });
    lblNum->clear();
    // The window sees every key of its controls before they do.
    installEventFilter(this);
    // Covers the controls that exist at this point, so it has to come after the toolbar, title and
    // grid are built; a control added later needs its own filter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    resize(1000, 600);
    applyWindowShape(*this, options_.shape);
}

WorkOrderList::~WorkOrderList() = default;

int WorkOrderList::message(const QString& text, int icon, int kind) { return frame_.ShowMsg(text, kind, icon, this); }

bool WorkOrderList::right(const QString& key)
{
    // An empty key means the action needs no right. This lets an own key, or a variant of the
    // list, leave its right unset.
    if (key.isEmpty())
        return true;
    return frame_.CheckFunctionRight(key, frame_.login().OperatorCode, 1, true, true);
}

void WorkOrderList::runKey(const QString& name)
{
    // Toolbar buttons and keyboard shortcuts both end here, and the actions below let DbError
    // pass, so this one handler shows their database errors.
    try {
        for (const WorkOrderListOptions::ListKey& k : options_.ownKeys)
            if (k.key == name) {
                if (right(k.right) && k.run)
                    k.run(*this);
                // Leaves even when the right was refused, so a built-in action of the same name
                // does not run in its place.
                return;
            }
        if (printer.handleKey(name, CzxsGrid, kPrintTitle)) {
            return;
        } else if (name == QLatin1String("zj")) {
            if (right(options_.addRight))
                OpenWorkOrderForm(frame_, QString(), this);   // a new work order shows from the next reload
        } else if (name == QLatin1String("xg")) {
            OpenCurrentOrder();
        } else if (name == QLatin1String("sc")) {
            // The row is tested before the right, so with no order selected the right is not even
            // asked for. Audit and unaudit follow the same order.
            if (currentIsDataRow() && right(options_.deleteRight))
                DeleteWorkOrder();
        } else if (name == QLatin1String("sh")) {
            if (currentIsDataRow() && right(options_.auditRight))
                AuditWorkOrder();
        } else if (name == QLatin1String("qs")) {
            if (currentIsDataRow() && right(options_.unauditRight))
                UnauditWorkOrder();
        } else if (name == QLatin1String("jqjs")) {
            if (options_.receipts && right(options_.receiptsRight))
                OpenOrderReceipts();
        } else if (name == QLatin1String("cx")) {
            if (right(options_.queryRight))
                if (QDialog* d = queryDialog())
                    execModal(*d);
        } else if (name == QLatin1String("sx")) {
            requestReload();
        } else if (name == QLatin1String("bx")) {
            ShowColumnSettings(frame_, CzxsGrid, options_.gridCode, this);
        } else if (name == QLatin1String("fh")) {
            close();
        }
    } catch (const DbError& e) {
        message(e.text(), kIconError);
    }
}

void WorkOrderList::applyQuery(const QueryConditions& conditions)
{
    // These conditions hold until the query runs: if queryDialog() gives a WorkOrderQueryDialog by
    // then, RunListQuery() replaces them with the dialog's.
    lastConditions_ = conditions;
    requestReload();
    setFocus();
}

// Starting a running timer restarts it, so several requests in quick succession lead to one query.
void WorkOrderList::requestReload() { Timer1->start(); }

void WorkOrderList::RunListQuery()
{
    // When the query is called directly, a pending timer would run it a second time; stopping it
    // first prevents that.
    Timer1->stop();
    if (auto* d = dynamic_cast<WorkOrderQueryDialog*>(queryDialog()))
        lastConditions_ = d->conditions();
    // The count stays blank while rows are coming in; onLoaded() writes it again.
    lblNum->clear();
    const bool invoicedOnly = options_.invoicedOnlyOption && frame_.login().InvoicedOrdersOnly != 0;
    ListLoadOptions o;
    o.maxRows = kWorkOrderListLimit;
    loader_->start(workOrderListSql(lastConditions_, invoicedOnly), lastConditions_.params, o);
}

// Callers that search or change the rows, such as selectOrder() and DeleteWorkOrder(), call this
// first so that they work on the complete list.
void WorkOrderList::finishLoad() { loader_->finish(); }

void WorkOrderList::onLoaded(int rows)
{
    // An empty result gets no total row, so dataRows() stays 0 and the row actions see that there
    // is nothing to act on.
    if (rows > 0 && CzxsGrid.layout().settings.ShowSumGrid) {
        AddSumRow(CzxsGrid, CzxsGrid.layout(), CzxsGrid.beginCol());
        // The money totals in the decimals of the amounts above them (5000.00, not 5000).
        const int total = CzxsGrid.rows() - 1;
        for (const int key : {8, 9, 10}) {
            // A hidden or moved column is still found through cols_; a missing one gives -1 and is
            // skipped, as is a total cell that is empty.
            const int c = cols_[key];
            const QString sum = c >= 0 ? CzxsGrid.textMatrix(total, c) : QString();
            if (!sum.trimmed().isEmpty())
                CzxsGrid.setTextMatrix(total, c, listAmountText(Val(sum), frame_.login().AmountDecimals));
        }
    }
    // The count is the work orders listed; the total row does not count.
    lblNum->setText(rows == 0 ? QString() : QStringLiteral("共有记录: %1 条").arg(rows));
}

// Counts everything below the title rows, the total row included, so it can be one more than the
// count shown in the title.
int WorkOrderList::dataRows() const { return CzxsGrid.rows() - CzxsGrid.fixedRows(); }

bool WorkOrderList::currentIsDataRow() const
{
    const int r = CzxsGrid.row();
    return dataRows() > 0 && r >= CzxsGrid.fixedRows() && r < CzxsGrid.rows();
}

QString WorkOrderList::cell(int row, const QString& key) const
{
    // A key the layout lacks reads as empty text. The row is not checked, so the caller has to
    // pass one that exists.
    const int c = CzxsGrid.findColumn(key);
    return c >= 0 ? CzxsGrid.textMatrix(row, c).trimmed() : QString();
}

QList<int> WorkOrderList::tickedRows() const
{
    // The result holds grid row positions, not order numbers; a reload, a sort or a removed row
    // makes it out of date.
    QList<int> rows;
    if (options_.keys.tick <= 0)
        return rows;
    const QString key = QStringLiteral("%1").arg(options_.keys.tick, 3, 10, QLatin1Char('0'));
    for (int r = CzxsGrid.fixedRows(); r < CzxsGrid.rows(); ++r)
        if (cell(r, key) == QStringLiteral("√") && !cell(r, QStringLiteral("001")).isEmpty())
            rows << r;
    return rows;
}

void WorkOrderList::toggleTick(int row, int col)
{
    // A tick key of 0 or less means the list has no tick column and has to be ruled out before
    // cols_ is indexed with it. The col < 0 test keeps a missing column, stored as -1, from
    // matching.
    if (options_.keys.tick <= 0 || col < 0 || col != cols_[options_.keys.tick] || row < CzxsGrid.fixedRows()
        || row >= CzxsGrid.rows())
        return;
    // The sum row names no work order: its cell is never ticked.
    if (cell(row, QStringLiteral("001")).isEmpty() || CzxsGrid.textMatrix(row, col) == QStringLiteral("合计"))
        return;
    CzxsGrid.setTextMatrix(row, col,
                           CzxsGrid.textMatrix(row, col) == QStringLiteral("√") ? QString() : QStringLiteral("√"));
}

QString WorkOrderList::currentNumber() const
{
    return currentIsDataRow() ? cell(CzxsGrid.row(), QStringLiteral("001")) : QString();
}

bool WorkOrderList::selectOrder(const QString& number)
{
    // Rows still being loaded would be missed, so the load is completed first. An order beyond the
    // list's row limit or outside the current query is not in the grid and gives false.
    finishLoad();
    const int c = CzxsGrid.findColumn(QStringLiteral("001"));
    for (int r = CzxsGrid.fixedRows(); c >= 0 && r < CzxsGrid.rows(); ++r)
        if (CzxsGrid.textMatrix(r, c).trimmed() == number.trimmed()) {
            CzxsGrid.select(r, c);
            return true;
        }
    return false;
}

qint64 WorkOrderList::storedVersion(const QString& number) { return WorkOrderVersion(*conn_, number); }

static QString missingOrderText() { return QStringLiteral("可能原因：\n①该工单不存在。\n②该工单已被删除。"); }

void WorkOrderList::OpenCurrentOrder()
{
    if (dataRows() <= 0)
        return;
    // With the cursor on the title row the first data row is used: row 0 with 1 fixed row gives
    // row 1.
    const QString number = cell(std::max(CzxsGrid.row(), CzxsGrid.fixedRows()), QStringLiteral("001"));
    // The version is read before the window opens to have something to compare with afterwards; a
    // negative value means the order no longer exists.
    const qint64 before = storedVersion(number);
    if (before < 0) {
        message(missingOrderText(), kIconInformation);
        return;
    }
    // The comparison below notices only changes stored before these calls return, so it relies on
    // the order window being finished by then.
    if (options_.viewOnly)
        OpenWorkOrderView(frame_, number, this);
    else
        OpenWorkOrderForm(frame_, number, this);
    // A save in the entry window raises the stored version: the list shows the change.
    if (storedVersion(number) != before)
        requestReload();
}

void WorkOrderList::OpenOrderReceipts()
{
    if (dataRows() <= 0)
        return;
    const QString number = cell(std::max(CzxsGrid.row(), CzxsGrid.fixedRows()), QStringLiteral("001"));
    // Two empty results are kept apart: no value means the order does not exist, an empty name
    // means it exists but is not audited. Receipts are refused in both cases, with different
    // messages.
    const std::optional<QString> auditor = WorkOrderAuditor(*conn_, number);
    if (!auditor) {
        message(missingOrderText(), kIconInformation);
        return;
    }
    if (auditor->isEmpty()) {
        message(QStringLiteral("该工单没有审核,不允许收款!"), kIconInformation);
        return;
    }
    OpenWorkOrderReceipts(frame_, number, this);
    // Reloads without comparing versions, unlike opening an order, so the list is read again even
    // if no receipt was entered.
    requestReload();
}

void WorkOrderList::DeleteWorkOrder()
{
    if (!currentIsDataRow())
        return;
    // The answer 1 is OK; any other answer, including closing the box, leaves the order alone. The
    // check whether the order may be deleted comes only after this confirmation.
    if (message(QStringLiteral("请确认是否删除当前工程单?"), kIconQuestion, kMsgOkCancel) != 1)
        return;
    const QString number = currentNumber();
    if (const std::optional<QString> refusal = CanDeleteWorkOrder(*conn_, number)) {
        message(*refusal, kIconInformation);
        return;
    }
    // The qualifier is needed: inside the class the plain name means the member function, which
    // takes no arguments.
    const WorkOrderActionResult r = qorv::DeleteWorkOrder(*conn_, number);
    if (!r.ok()) {
        message(r.message, r.icon());
        return;
    }
    // The load is completed before rows are removed; otherwise a row still on its way could put
    // the deleted order back into the grid.
    finishLoad();
    const int c = CzxsGrid.findColumn(QStringLiteral("001"));
    // After a removal the next row moves up into the same position, so the index advances only
    // when nothing was removed. Going on to the end also removes any repeated row of the number.
    for (int row = CzxsGrid.fixedRows(); c >= 0 && row < CzxsGrid.rows();) {
        if (CzxsGrid.textMatrix(row, c).trimmed() == number)
            CzxsGrid.removeItem(row);
        else
            ++row;
    }
    // The rows are already gone from the grid; the reload brings the total row and the count into
    // line with them.
    requestReload();
}

void WorkOrderList::AuditWorkOrder()
{
    if (!currentIsDataRow())
        return;
    const WorkOrderActionResult r =
        qorv::AuditWorkOrder(*conn_, currentNumber(), TextAfterLastDot(frame_.login().OperatorName), options_.product);
    if (!r.ok()) {
        message(r.message, r.icon());
        return;
    }
    // A product failure comes with an audit that succeeded, so it is shown as an extra message and
    // the success message and the reload still follow.
    if (!r.productFailure.isEmpty())
        message(r.productFailure, kIconError);
    message(r.message, kIconInformation);
    requestReload();
}

void WorkOrderList::UnauditWorkOrder()
{
    if (!currentIsDataRow())
        return;
    const WorkOrderActionResult r =
        qorv::UnauditWorkOrder(*conn_, currentNumber(), TextAfterLastDot(frame_.login().OperatorName));
    // One call reports both outcomes, with the icon chosen by the result; only a success changes
    // the list and needs the reload.
    message(r.message, r.icon());
    if (r.ok())
        requestReload();
}

bool WorkOrderList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // Only the window's own controls; a window it opens has keys of its own.
    const auto* w = qobject_cast<QWidget*>(watched);
    // Dialogs opened with this window as parent are among its descendants but are windows of their
    // own; comparing window() leaves their Enter and apostrophe keys alone.
    if (!w || w->window() != window())
        return QWidget::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    // The apostrophe never reaches a control.
    if (k->text().size() == 1 && KeyCodeOf(k->text().at(0)) == 39)
        return true;
    // Enter moves on to the next control as Tab does (the focus stays where no other control
    // takes it) and is used up.
    if (KeyDownCodeOf(k) == 13 && k->modifiers() == Qt::NoModifier) {
        // Returning true after the move keeps the key from the control, which would otherwise
        // react to Enter as well.
        focusNextChild();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void WorkOrderList::closeEvent(QCloseEvent* e)
{
    // Loading stops first so that no further rows reach a grid whose window is going away.
    loader_->cancel();
    try {
        // A failed save of the widths must not keep the window open, so only the database error is
        // swallowed and the event still goes to the base class.
        CzxsGrid.saveColWidths();
    } catch (const DbError&) {
        // The widths are a convenience; the list closes all the same.
    }
    QWidget::closeEvent(e);
}

}   // namespace qorv
