// The query dialog of the work order lists (declared in work_order_list.h).
#include "common/windows/workorder/work_order_list.h"

#include "common/documents/workorder/order_lookups.h"
#include "common/forms/controls/dialog_keys.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/lookup_service.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/text_index.h"
#include "platform/dialogs/dialogs.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHash>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qorv {

// Builds the whole dialog in code and leaves the choices in LrText, Combo1 and the radio buttons,
// from which values() later reads them. The options decide the number caption, the extra
// settlement choice and which of two keyboard orders applies. The product kinds are loaded last,
// so a database error there cannot leave the rest half built.
WorkOrderQueryDialog::WorkOrderQueryDialog(LibraryFrame& frame, QWidget* list, const WorkOrderListOptions& options)
    : QDialog(list), frame_(frame), options_(options)
{
    setObjectName(QStringLiteral("WorkOrderQueryDialog"));
    setWindowTitle(QStringLiteral("工单查询条件"));
    auto* root = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    root->addLayout(boxes);
    // The index of a box is its meaning for values(), not its place on screen: the customer is
    // LrText[6] and stands before the product name, LrText[5].
    for (int i = 0; i < 10; ++i) {
        LrText[size_t(i)] = new QLineEdit(this);
        LrText[size_t(i)]->setObjectName(QStringLiteral("LrText%1").arg(i));
        LrText[size_t(i)]->installEventFilter(this);
    }
    // The dates are set by the calendar (or emptied), never typed.
    LrText[0]->setReadOnly(true);
    LrText[1]->setReadOnly(true);
    // Both dates start at the login date, so an untouched dialog asks for that single day. The
    // format must keep year, month and day in this order with leading zeros, because accept()
    // compares the dates as text.
    const QString today = frame_.login().LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
    LrText[0]->setText(today);
    LrText[1]->setText(today);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->installEventFilter(this);

    // Remembers the button beside each box by the box's index, so that the keyboard order further
    // down can place buttons 3, 4 and 6.
    QHash<int, QToolButton*> lookupButtons;
    auto button = [&](int box, int kind, const QString& helpCode) {
        auto* b = new QToolButton(this);
        b->setText(QStringLiteral("..."));
        lookupButtons.insert(box, b);
        // The values are captured by copy because the click comes long after this constructor has
        // returned.
        connect(b, &QToolButton::clicked, this, [this, box, kind, helpCode] { lookup(box, kind, helpCode); });
        return b;
    };
    // Each field takes three grid columns: caption, input and an optional lookup button. With c =
    // 1 these are columns 3, 4 and 5.
    auto row = [&](int r, int c, const char* caption, QWidget* w, QWidget* extra = nullptr) {
        boxes->addWidget(new QLabel(QString::fromUtf8(caption), this), r, c * 3);
        boxes->addWidget(w, r, c * 3 + 1);
        if (extra)
            boxes->addWidget(extra, r, c * 3 + 2);
    };
    row(0, 0, "开单日期:", LrText[0], button(0, 1, QString()));
    row(0, 1, "至", LrText[1], button(1, 1, QString()));
    // This caption comes from the options as a QString, while row() takes a UTF-8 literal, so the
    // two cells are filled directly.
    boxes->addWidget(new QLabel(options_.numberLabel, this), 1, 0);
    boxes->addWidget(LrText[2], 1, 1);
    row(1, 1, "订单号:", LrText[9]);
    row(2, 0, "业务员:", LrText[3], button(3, 0, QStringLiteral("gy_person")));
    row(2, 1, "制单人:", LrText[4], button(4, 0, QStringLiteral("kf_CzyHelp")));
    row(3, 0, "客户名称:", LrText[6], button(6, 0, QStringLiteral("Xs_CZ_CustomerSCD")));
    row(3, 1, "产品名称:", LrText[5]);
    row(4, 0, "产品编号:", LrText[7]);
    row(4, 1, "产品种类:", Combo1);
    row(5, 0, "联系人:", LrText[8]);

    // Option groups: each group has its own exclusive button group, "全部" chosen at start.
    auto group = [&](const char* caption, const QList<QPair<QRadioButton**, const char*>>& buttons) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), this);
        auto* l = new QHBoxLayout(box);
        auto* g = new QButtonGroup(box);
        // The slot is the address of a member pointer, so the button made here is stored in
        // Opt_Check, Opt_Checka or Opt_Checkb while the group is laid out.
        for (const auto& [slot, text] : buttons) {
            *slot = new QRadioButton(QString::fromUtf8(text), box);
            g->addButton(*slot);
            l->addWidget(*slot);
        }
        (*buttons.first().first)->setChecked(true);
        root->addWidget(box);
    };
    group("审核状态",
          {{&Opt_Check[1], "全部"}, {&Opt_Check[2], "未审核"}, {&Opt_Check[3], "已审核"}, {&Opt_Check[0], "弃审"}});
    // The list gives the order on screen; the index gives the meaning. Changing an index here
    // needs the same change in values().
    QList<QPair<QRadioButton**, const char*>> settlement = {{&Opt_Check[8], "全部"},
                                                            {&Opt_Check[9], "未结算"},
                                                            {&Opt_Check[10], "已结清"},
                                                            {&Opt_Check[11], "部分结算"},
                                                            {&Opt_Check[4], "未结清"}};
    // Without this option Opt_Check[5] is not created, which is why values() tests the pointer
    // before it asks for the state.
    if (options_.discountOption)
        settlement.append({&Opt_Check[5], "优惠"});
    group("结算状态", settlement);
    group("发货状态",
          {{&Opt_Checka[3], "全部"},
           {&Opt_Checka[0], "全部发送"},
           {&Opt_Checka[1], "部分发送"},
           {&Opt_Checka[2], "未发送"}});
    const char* const yesNoGroups[] = {"是否加急", "是否重印", "是否补印", "整单外发"};
    // Each question owns three buttons in a row: all, yes, no. The reprint question is g = 1 and
    // takes buttons 3, 4 and 5, so values() reads it with yesNo(3).
    for (int g = 0; g < 4; ++g)
        group(yesNoGroups[g],
              {{&Opt_Checkb[size_t(g * 3)], "全部"},
               {&Opt_Checkb[size_t(g * 3 + 1)], "是"},
               {&Opt_Checkb[size_t(g * 3 + 2)], "否"}});

    const OkCancelKeys keys = addOkCancelRow(
        *this, *root,
        {.okName = QStringLiteral("QdCommand"), .cancelName = QStringLiteral("QxCommand"), .plainKeys = true});
    QdCommand = keys.ok;
    QxCommand = keys.cancel;
    Cmd_Clear = new QPushButton(QStringLiteral("全清(&X)"), this);
    Cmd_Clear->setObjectName(QStringLiteral("Cmd_Clear"));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter could then clear
    // the boxes.
    Cmd_Clear->setAutoDefault(false);
    keys.row->insertWidget(0, Cmd_Clear);   // 全清 at the row's left
    connect(Cmd_Clear, &QPushButton::clicked, this, &WorkOrderQueryDialog::clearBoxes);

    // Tab from the dates through the work order number, the salesman, the maker, the customer, the
    // product's name and number and its kind (the design's tab positions 0 to 8, where Enter
    // moves on), then the contact and the order number.
    QWidget* before = nullptr;
    // The tab chain and the Enter key use the same list, so both move in the same order. When the
    // option is off the list is empty, "before" stays null and the default tab order remains.
    for (QWidget* w : options_.enterStopsAfterKind ? enterMovesFrom() : QList<QWidget*> {}) {
        if (before)
            setTabOrder(before, w);
        before = w;
    }
    if (before) {
        setTabOrder(before, LrText[8]);
        setTabOrder(LrText[8], LrText[9]);
    }
    if (options_.productNumberFirst) {
        // The audit state takes the focus at its chosen option, as Tab reaches a group.
        const QList<QRadioButton*> audit {Opt_Check[1], Opt_Check[2], Opt_Check[3], Opt_Check[0]};
        for (QRadioButton* b : audit) {
            // ClickFocus keeps an option reachable by mouse but lets Tab pass over it, so Tab
            // stops once in the group, at the chosen option. The toggled handler moves that stop
            // along with the choice.
            b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
            connect(b, &QRadioButton::toggled, b,
                    [b](bool chosen) { b->setFocusPolicy(chosen ? Qt::StrongFocus : Qt::ClickFocus); });
        }
        // The event filter looks widgets up in this same list to decide where Enter acts as Tab,
        // so an entry added here changes both keys.
        leadingOrder_ = {LrText[7]};
        leadingOrder_ << Opt_Check[1] << Opt_Check[2] << Opt_Check[3] << Opt_Check[0] << Combo1 << LrText[6]
                      << lookupButtons.value(6) << LrText[4] << lookupButtons.value(4) << LrText[3]
                      << lookupButtons.value(3) << LrText[0] << LrText[1] << LrText[5] << LrText[2];
        for (QWidget* w : std::as_const(leadingOrder_))
            if (qobject_cast<QAbstractButton*>(w)) {
                if (qobject_cast<QToolButton*>(w))
                    w->setFocusPolicy(Qt::StrongFocus);
                // The line edits and Combo1 got the filter when they were created; the buttons
                // need it here, or Enter on them would not move on.
                w->installEventFilter(this);
            }
        // The order's first with the rest after it as they stood.
        QList<QWidget*> order = leadingOrder_;
        // The order number and the contact are added only to the local copy. They end the tab
        // chain but stay out of leadingOrder_, so Enter is not turned into Tab there.
        order << LrText[9] << LrText[8];
        for (int k = 1; k < order.size(); ++k)
            setTabOrder(order.at(k - 1), order.at(k));
        LrText[7]->setFocus();
    }

    try {
        fillProductKinds();
    } catch (const DbError&) {
        // Without the classes the list keeps its fixed items.
    }
}

// The fixed kinds go in before the database is asked and are cleared only once classes have
// arrived, so a DbError or an empty result leaves them usable. A class with code 01 and name 画册 is
// listed as "01-画册", and values() passes on that whole text.
void WorkOrderQueryDialog::fillProductKinds()
{
    const QStringList fixed = {QStringLiteral("书刊类"), QStringLiteral("包装类"), QStringLiteral("票据类"),
                               QStringLiteral("其他类")};
    Combo1->addItems(fixed);
    const QVector<QPair<QString, QString>> classes = ProductClasses(frame_.connection());
    if (!classes.isEmpty()) {
        Combo1->clear();
        for (const auto& [code, name] : classes)
            Combo1->addItem(code + QLatin1Char('-') + name);
    }
    // Adding items to an empty combo box selects the first one. Index -1 undoes that, so no kind
    // is a condition until the user picks one.
    Combo1->setCurrentIndex(-1);
}

// Fills one box from the calendar (kind 1) or a code lookup (kind 0). The box shows the name while
// the code is kept in its "tag" property; a lookup closed without a choice changes neither.
void WorkOrderQueryDialog::lookup(int box, int kind, const QString& helpCode)
{
    QLineEdit* e = LrText[size_t(box)];
    try {
        LookupService service(frame_, this);
        const LookupResult r = service.show(kind, helpCode, kind == 1 ? e->text() : QString());
        if (r.chosen()) {
            // The calendar gives the date as its code; a code lookup its name for the box.
            e->setText(kind == 1 ? r.code : r.name);
            e->setProperty("tag", kind == 1 ? QString() : r.code);
        }
    } catch (const DbError& e2) {
        frame_.ShowMsg(e2.text(), kMsgOk, kIconError, this);
    }
    // The focus returns to the box whether something was chosen, the lookup was cancelled or an
    // error was shown.
    e->setFocus();
}

// Empties the texts together with their stored codes, so no code outlives its name. The dates
// become empty too, not today's date, and the radio buttons keep their choice.
void WorkOrderQueryDialog::clearBoxes()
{
    for (QLineEdit* e : LrText) {
        e->clear();
        e->setProperty("tag", QString());
    }
    Combo1->setCurrentIndex(-1);
}

// Copies the state of the controls into a plain query and checks nothing; the date order is tested
// in accept(). The "全部" buttons are not asked for: All results when no other button of the group
// is chosen.
WorkOrderQuery WorkOrderQueryDialog::values() const
{
    WorkOrderQuery q;
    q.dateFrom = LrText[0]->text();
    q.dateTo = LrText[1]->text();
    q.number = LrText[2]->text();
    q.salesman = LrText[3]->text();
    q.maker = LrText[4]->text();
    q.productName = LrText[5]->text();
    q.customer = LrText[6]->text();
    q.productNo = LrText[7]->text();
    q.contact = LrText[8]->text();
    q.salesOrder = LrText[9]->text();
    q.productKind = Combo1->currentText();
    auto on = [](QRadioButton* b) { return b && b->isChecked(); };
    using Q = WorkOrderQuery;
    q.audit = on(Opt_Check[2]) ? Q::Audit::NotAudited
        : on(Opt_Check[3])     ? Q::Audit::Audited
        : on(Opt_Check[0])     ? Q::Audit::Unaudited
                               : Q::Audit::All;
    q.settlement = on(Opt_Check[9]) ? Q::Settlement::Unsettled
        : on(Opt_Check[10])         ? Q::Settlement::Settled
        : on(Opt_Check[11])         ? Q::Settlement::Partly
        : on(Opt_Check[4])          ? Q::Settlement::Open
        : on(Opt_Check[5])          ? Q::Settlement::Discount
                                    : Q::Settlement::All;
    q.delivery = on(Opt_Checka[0]) ? Q::Delivery::Full
        : on(Opt_Checka[1])        ? Q::Delivery::Partly
        : on(Opt_Checka[2])        ? Q::Delivery::None
                                   : Q::Delivery::All;
    // Takes the index of the group's "全部" button; yes is the next one and no the one after. For
    // yesNo(6) these are buttons 7 and 8.
    auto yesNo = [&](int first) {
        return on(Opt_Checkb[size_t(first + 1)]) ? Q::YesNo::Yes
            : on(Opt_Checkb[size_t(first + 2)])  ? Q::YesNo::No
                                                 : Q::YesNo::All;
    };
    q.urgent = yesNo(0);
    q.reprint = yesNo(3);
    q.supplement = yesNo(6);
    q.wholeOut = yesNo(9);
    return q;
}

QueryConditions WorkOrderQueryDialog::conditions() const
{
    Engine engine = Engine::Sqlite;
    bool textIndexed = false;
    try {
        Connection& conn = frame_.connection();
        // The engine is stored before the text index is requested, so a failure of the index alone
        // still builds the conditions for the right engine, just without the index.
        engine = conn.engine();
        textIndexed = ensureTextIndex(conn, QStringLiteral("YW_printGD"));
    } catch (const DbError&) {
        // No connection: the list cannot load anyway.
    }
    return workOrderConditions(values(), engine, textIndexed);
}

// Refuses only a filled end date that lies before the start: 2024-05-10 to 2024-05-02 shows the
// message and keeps the dialog open. An empty start sorts before any date and passes. An empty end
// must be let through explicitly, since every start would compare greater than it.
void WorkOrderQueryDialog::accept()
{
    // The dates are "yyyy-mm-dd" texts, so their text order is their date order.
    if (!LrText[1]->text().trimmed().isEmpty() && LrText[0]->text() > LrText[1]->text()) {
        frame_.ShowMsg(QStringLiteral("日期范围应由小到大!"), kMsgOk, kIconInformation, this);
        LrText[0]->setFocus();
        return;
    }
    QDialog::accept();
}

// The customer comes before the product name, as on screen. The list is built from the members at
// each call, so the boxes and Combo1 must exist before the first one.
QList<QWidget*> WorkOrderQueryDialog::enterMovesFrom() const
{
    return {LrText[0], LrText[1], LrText[2], LrText[3], LrText[4], LrText[6], LrText[5], LrText[7], Combo1};
}

// Sees the keys of the boxes, Combo1 and, with the product number first, the listed buttons before
// they do. Returning true swallows the key.
bool WorkOrderQueryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // The apostrophe is never typed into a condition.
        if (k->text() == QLatin1String("'"))
            return true;
        // Enter moves on from the boxes below the design's Enter limit, and does nothing in the
        // contact and the order number.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            // The cast holds because the constructor installs this filter on widgets only.
            auto* w = static_cast<QWidget*>(watched);
            if (options_.productNumberFirst && leadingOrder_.contains(w)) {
                // As Tab pressed there: a group of options is left at once.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                // sendEvent() delivers at once, so the event may live on the stack. It passes
                // through this filter again as a Tab key and goes on to the widget.
                QCoreApplication::sendEvent(w, &tab);
                return true;
            }
            if (!options_.enterStopsAfterKind || enterMovesFrom().contains(w))
                focusNextChild();
            // Enter is swallowed even when the focus stays, so it does not travel up to the dialog
            // and press its default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}   // namespace qorv
