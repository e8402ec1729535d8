/*
 * Fills a fixed set of boxes from one stored order header, lets the clerk change them and prints
 * what they hold. The constructor creates the controls and then loads the row into them; from then
 * on the boxes carry the data, apart from the sales order number, which is kept beside them in
 * orderNumber_. Both print paths call paper(), which reads the boxes afresh, so edits reach the
 * paper without a save. The static tables tie box numbers to columns, positions and the keyboard
 * order, so a changed box number has to be changed in each table that names it.
 */
#include "common/windows/shipping/work_order_delivery.h"
#include "common/forms/controls/tab_order.h"

#include "common/documents/workorder/work_order.h"
#include "common/forms/controls/key_filters.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/windows/shipping/delivery_desk.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/db/record_set.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHash>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qorv {

namespace {

int px(int twips) { return twipsToPixels(twips); }

// The boxes of the three product rows, by row.
struct ProductRow
{
    int name, size, unit, quantity, price, amount;
    // One header row stores the three products side by side, so each product has its own column
    // names. The price has none here because load() takes it from a single column for all rows.
    const char *nameColumn, *unitColumn, *quantityColumn, *length, *width, *height;
};
// The first row's numbers count up from size 7 to amount 11, the other two count down (22 to 18,
// 27 to 23). A box number therefore cannot be computed from the row and has to be looked up here.
const ProductRow kRows[] = {
    {5, 7, 8, 9, 10, 11, "yjmc", "yjdw", "yjsl", "yjc", "yjk", "yjg"},
    {15, 22, 21, 20, 19, 18, "yjmca", "yjdwa", "yjsla", "yjca", "yjka", "yjga"},
    {16, 27, 26, 25, 24, 23, "yjmcb", "yjdwb", "yjslb", "yjcb", "yjkb", "yjgb"},
};
const int kRowTops[] = {2280, 2760, 3240};

// The boxes of the header: caption, its left, the box's left, top and width.
struct Placed
{
    // Index in boxes_, the same number text() and setText() take. The positions are twips and pass
    // through px() when the controls are made.
    int box;
    const char* caption;
    int captionLeft, left, top, width;
};
const Placed kHeaderBoxes[] = {
    {0, "收货单位：", 240, 1320, 840, 5055},  {2, "工 单 号：", 6960, 8040, 840, 4215},
    {1, "收货地址：", 240, 1320, 1320, 5055}, {4, "电    话：", 240, 1320, 1800, 2055},
    {6, "联系人：", 3600, 4560, 1800, 1815},  {3, "服务电话：", 6960, 8040, 1800, 4215},
    {12, "仓管：", 600, 1320, 3720, 1815},    {13, "送货人：", 3840, 4680, 3720, 1815},
};

// The keyboard order of the boxes that take the focus (buttons and remarks in between).
// The Tab order: the boxes by their index, the other controls by their names.
const QStringList& designOrder()
{
    // Numbers are resolved through boxes_, names through the table at the end of build(), so both
    // spellings must match there. Boxes 2, 11, 18 and 23 are left out because they are disabled
    // and cannot take the focus.
    static const QStringList order {
        "6",        "4",        "3",  "0",  "1",          "5",          "7",      "8",        "9",  "10",
        "Command1", "Command2", "12", "13", "Kvcommandd", "Kvcommanda", "Text14", "Command3", "15", "16",
        "Text17",   "19",       "20", "21", "22",         "24",         "25",     "26",       "27"};
    return order;
}

}   // namespace

// Val() only decides whether a part counts as present; the result is joined from the trimmed texts
// themselves. With 300, 200 and 0 the height drops out and "300×200" remains, while 300, 0 and 50
// give an empty text.
QString productSizeText(const QString& length, const QString& width, const QString& height)
{
    const QString l = length.trimmed(), w = width.trimmed(), h = height.trimmed();
    if (Val(l) == 0)
        return {};
    const QChar times(0x00D7);
    const bool hasWidth = Val(w) != 0, hasHeight = Val(h) != 0;
    if (hasWidth)
        return hasHeight ? l + times + w + times + h : l + times + w;
    // A length alone: its width written as a 0 between blanks, then the height as stored.
    return hasHeight ? QString() : l + times + QStringLiteral(" 0 ") + times + h;
}

WorkOrderDeliveryNote::WorkOrderDeliveryNote(LibraryFrame& frame, const QString& headerTable, const QString& number,
                                             QWidget* parent)
    : QDialog(parent), frame_(frame)
{
    setObjectName(QStringLiteral("frmSendGood"));
    setWindowTitle(QStringLiteral("送货单"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(12405), px(6810));
    // The controls must exist before load(): it writes to date_ directly, and setText() silently
    // drops a value whose box has not been created.
    build();
    load(headerTable, number);
}

void WorkOrderDeliveryNote::build()
{
    auto* title = new QLabel(QStringLiteral("送   货   单"), this);
    QFont big(QStringLiteral("宋体"));
    big.setPointSizeF(15.75);
    big.setBold(true);
    title->setFont(big);
    title->adjustSize();
    title->move(px(5160), px(120));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(px(10), px(600), px(12375), px(5415));
    frame->lower();
    // Centres the caption on the 375 twips a box is high, so a caption and a box given the same
    // top line up.
    const auto caption = [this](const QString& text, int left, int top) {
        auto* l = new QLabel(text, this);
        l->adjustSize();
        l->move(px(left), px(top) + (px(375) - l->height()) / 2);
    };
    // Creates a box and registers it under its number. The index is not checked, so it must stay
    // within the 28 places of boxes_. The event filter goes on every box; eventFilter() picks out
    // the ones it acts on.
    const auto single = [this](int i, int left, int top, int width) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("Text1_%1").arg(i));
        b->setGeometry(px(left), px(top), px(width), px(375));
        b->installEventFilter(this);
        boxes_[i] = b;
        return b;
    };
    // Quantities and prices take digits and points (the ASCII ones the amounts are read from, a
    // full-width one as its ASCII one, no digit of another script), typed or pasted alike.
    const auto figures = [](QLineEdit* b) {
        // ReadNumberKey() has to run before the test, which knows only ASCII characters. Codes 8
        // and 13 are backspace and Enter, let through so that editing still works; a key set to 0
        // is dropped.
        filterEveryCharacter(b, [](qint16& key) {
            ReadNumberKey(key);
            if (!((key >= '0' && key <= '9') || key == '.' || key == 8 || key == 13))
                key = 0;
        });
    };
    for (const Placed& p : kHeaderBoxes) {
        caption(QString::fromUtf8(p.caption), p.captionLeft, p.top);
        single(p.box, p.left, p.top, p.width);
    }
    caption(QStringLiteral("交货日期："), 6960, 1320);
    date_ = new QLineEdit(this);
    date_->setObjectName(QStringLiteral("Text2"));
    date_->setGeometry(px(8040), px(1320), px(4215), px(375));
    date_->setEnabled(false);
    // Box 2 is made by the loop over kHeaderBoxes, so it can only be locked after that loop;
    // before it the pointer is still null.
    boxes_[2]->setEnabled(false);
    for (int r = 0; r < 3; ++r) {
        const ProductRow& row = kRows[r];
        const int top = kRowTops[r];
        const QString n = QString::number(r + 1);
        caption(QStringLiteral("名称%1：").arg(n), 600, top);
        single(row.name, 1320, top, 2295);
        caption(QStringLiteral("规格%1：").arg(n), 3840, top);
        single(row.size, 4440, top, 1455);
        caption(QStringLiteral("单位%1：").arg(n), 6000, top);
        single(row.unit, 6600, top, 735);
        caption(QStringLiteral("数量%1：").arg(n), 7440, top);
        figures(single(row.quantity, 8040, top, 975));
        caption(QStringLiteral("单价%1：").arg(n), 9240, top);
        figures(single(row.price, 9840, top, 855));
        caption(QStringLiteral("合计%1：").arg(n), 10800, top);
        single(row.amount, 11400, top, 855)->setEnabled(false);
    }
    const auto lookupButton = [this](int box, int left) {
        auto* b = new QPushButton(QStringLiteral("…"), this);
        b->setGeometry(px(left), px(3720), px(350), px(350));
        // The box number is captured by value because the click comes long after build() and its
        // locals are gone.
        connect(b, &QPushButton::clicked, this, [this, box] { lookupStaff(box); });
        return b;
    };
    QPushButton* storekeeper = lookupButton(12, 3120);
    storekeeper->setObjectName(QStringLiteral("Kvcommandd"));
    QPushButton* deliverer = lookupButton(13, 6480);
    deliverer->setObjectName(QStringLiteral("Kvcommanda"));
    const auto remark = [this](const QString& text, int captionTop, int top, int height) {
        auto* l = new QLabel(text, this);
        l->adjustSize();
        l->move(px(120), px(captionTop));
        auto* e = new QPlainTextEdit(this);
        e->setGeometry(px(1320), px(top), px(10815), px(height));
        // At most 150 characters.
        connect(e, &QPlainTextEdit::textChanged, e, [e] {
            // setPlainText() raises textChanged again; the nested call finds exactly 150
            // characters and stops, so the recursion ends after one step.
            if (e->toPlainText().size() > 150)
                e->setPlainText(e->toPlainText().left(150));
        });
        return e;
    };
    noteRemark_ = remark(QStringLiteral("送货单备注："), 4440, 4200, 615);
    logisticsRemark_ = remark(QStringLiteral("物流单备注："), 5280, 5040, 735);
    const auto button = [this](const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setGeometry(px(left), px(6240), px(1215), px(375));
        return b;
    };
    print_ = button(QStringLiteral("打印送货单"), 7680);
    print_->setObjectName(QStringLiteral("Command1"));
    logistics_ = button(QStringLiteral("打印物流单"), 9240);
    logistics_->setObjectName(QStringLiteral("Command3"));
    exit_ = button(QStringLiteral("退出"), 10800);
    exit_->setObjectName(QStringLiteral("Command2"));
    connect(print_, &QPushButton::clicked, this, &WorkOrderDeliveryNote::PrintDeliveryNote);
    connect(logistics_, &QPushButton::clicked, this, [this] { PrintLogisticsNote(); });
    connect(exit_, &QPushButton::clicked, this, &QDialog::close);

    noteRemark_->setObjectName(QStringLiteral("Text14"));
    logisticsRemark_->setObjectName(QStringLiteral("Text17"));
    // Tab in a remark moves on; the remarks take no tab character.
    for (QPlainTextEdit* e : {noteRemark_, logisticsRemark_})
        e->setTabChangesFocus(true);
    const QHash<QString, QWidget*> named {
        {QStringLiteral("Command1"), print_},        {QStringLiteral("Command2"), exit_},
        {QStringLiteral("Command3"), logistics_},    {QStringLiteral("Kvcommandd"), storekeeper},
        {QStringLiteral("Kvcommanda"), deliverer},   {QStringLiteral("Text14"), noteRemark_},
        {QStringLiteral("Text17"), logisticsRemark_}};
    // Places 14 and 17 of boxes_ stay null because the remarks are not line edits; they enter the
    // order by name instead.
    const QList<QWidget*> order = designTabOrder(
        designOrder(), [this](int box) { return box >= 0 && box < 28 ? boxes_[box] : nullptr; }, named);
    setTabOrderWhole(order);
}

void WorkOrderDeliveryNote::load(const QString& headerTable, const QString& number)
{
    const QString no = number.trimmed();
    // The header table is the opener's own (a fixed name), never a typed value.
    const RecordSet rs = OrderHeaderRow(frame_.connection(), headerTable, no);
    if (rs.isEmpty())
        return;
    const Row h = rs.first();
    // The two header tables need not have the same columns: one that is absent reads as empty
    // text, just like a blank value.
    const auto value = [&](const char* column) { return h.hasColumn(column) ? h.string(column).trimmed() : QString(); };
    const QDate due = h.date("jhrq");
    date_->setText(due.isValid() ? due.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    setText(0, value("khmc"));
    setText(1, value("shdz"));
    setText(2, no);
    // A row of YW_xsdd is itself the sales order, so its own number is used; a row of another
    // table names its sales order in ddbh.
    orderNumber_ = headerTable == QLatin1String("YW_xsdd") ? no : value("ddbh");
    setText(4, value("lxdh"));
    setText(6, value("khry"));
    // A NULL price stays an empty box, whereas a stored 0 is shown as a number.
    const QString price = h.isNull("ysdj") ? QString() : numberText(h.toDouble("ysdj"));
    for (int r = 0; r < 3; ++r) {
        const ProductRow& row = kRows[r];
        setText(row.name, value(row.nameColumn));
        setText(row.unit, value(row.unitColumn));
        // A blank or zero quantity leaves the box empty for the clerk to fill in.
        if (Val(value(row.quantityColumn)) != 0)
            setText(row.quantity, numberText(Val(value(row.quantityColumn))));
        // The order has one unit price: the first product's always, the others' when named.
        if (r == 0 || !value(row.nameColumn).isEmpty())
            setText(row.price, price);
        setText(row.size, productSizeText(value(row.length), value(row.width), value(row.height)));
    }
}

QString WorkOrderDeliveryNote::text(int box) const
{
    // The remarks live outside boxes_ and must be answered first. A number without a box, or
    // outside 0 to 27, reads as empty text.
    if (box == 14)
        return noteRemark_->toPlainText();
    if (box == 17)
        return logisticsRemark_->toPlainText();
    return box >= 0 && box < int(boxes_.size()) && boxes_[box] ? boxes_[box]->text() : QString();
}

void WorkOrderDeliveryNote::setText(int box, const QString& text)
{
    if (box == 14)
        noteRemark_->setPlainText(text);
    else if (box == 17)
        logisticsRemark_->setPlainText(text);
    else if (box >= 0 && box < int(boxes_.size()) && boxes_[box])
        boxes_[box]->setText(text);
}

// Only quantity and price boxes belong to a row here, since they alone drive the amount; every
// other object gives -1.
int WorkOrderDeliveryNote::rowOfBox(const QObject* box) const
{
    for (int r = 0; r < 3; ++r)
        if (box == boxes_[kRows[r].quantity] || box == boxes_[kRows[r].price])
            return r;
    return -1;
}

// The row indexes kRows unchecked and must be 0 to 2. Quantity 12 at price 2.5 shows 30; when just
// one of the two is empty it counts as 0, and when both are empty the amount is emptied too.
void WorkOrderDeliveryNote::RecalcRow(int row)
{
    const ProductRow& r = kRows[row];
    const QString quantity = text(r.quantity).trimmed(), price = text(r.price).trimmed();
    setText(r.amount, quantity.isEmpty() && price.isEmpty() ? QString() : numberText(Val(quantity) * Val(price)));
}

bool WorkOrderDeliveryNote::eventFilter(QObject* watched, QEvent* event)
{
    const int row = rowOfBox(watched);
    // The event is not consumed, so the box still handles losing the focus itself.
    if (row >= 0 && event->type() == QEvent::FocusOut)
        RecalcRow(row);
    if (row >= 0 && event->type() == QEvent::KeyPress) {
        // Enter moves on as Tab does; the characters are filtered by the boxes' own filter.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Moving the focus also raises the FocusOut that recalculates the row. Returning true
            // keeps the key from the dialog, where Enter could press the default button.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WorkOrderDeliveryNote::lookupStaff(int box)
{
    LookupService lookups(frame_, this);
    const LookupResult r = lookups.show(0, QStringLiteral("gy_person"), QString());
    // Leaving the lookup without a choice keeps the name already in the box; the focus returns to
    // the box either way.
    if (r.chosen())
        setText(box, r.name);
    boxes_[box]->setFocus();
}

DeliveryPaper WorkOrderDeliveryNote::paper() const
{
    DeliveryPaper p;
    fillCompany(frame_.connection(), p);
    // No delivery note is made here: the note's number stays empty, the work order goes on the
    // lines and its sales order beside the number.
    p.orderNumber = orderNumber_;
    p.customer = text(0).trimmed();
    p.address = text(1).trimmed();
    p.telephone = text(4).trimmed();
    p.contact = text(6).trimmed();
    p.sender = text(13).trimmed();
    // Has to follow fillCompany(), so that a typed service telephone wins over the company's; an
    // empty box leaves the company's value in place.
    if (!text(3).trimmed().isEmpty())
        p.companyPhone = text(3).trimmed();
    // The format must match the one load() writes. An empty date box yields an invalid date.
    p.date = QDate::fromString(date_->text(), QStringLiteral("yyyy-MM-dd"));
    p.makeDate = QDate::currentDate();
    for (const ProductRow& r : kRows) {
        // The name decides whether a row prints: without one the row is skipped even if it has a
        // quantity and a price.
        if (text(r.name).trimmed().isEmpty())
            continue;
        // The amount is multiplied again rather than read from its box, which is still empty after
        // loading until a quantity or price box has been left.
        const double quantity = Val(text(r.quantity)), price = Val(text(r.price));
        p.lines.append({text(2).trimmed(), text(r.name).trimmed(), text(r.size).trimmed(), text(r.unit).trimmed(),
                        QString(), quantity, price, quantity * price});
    }
    return p;
}

void WorkOrderDeliveryNote::PrintDeliveryNote()
{
    // paper() gives at most three lines, so the note fits on a single six-line form.
    previewDeliveryNote(frame_, DeliveryForm::SixLines, paper(), {true, frame_.login().PriceDecimals}, this);
}

bool WorkOrderDeliveryNote::PrintLogisticsNote()
{
    // A path set through setLogisticsPdfPath() takes precedence; otherwise the path is derived
    // from the order number in box 2.
    const QString path = pdfPath_.isEmpty() ? logisticsPdfPathFor(text(2).trimmed()) : pdfPath_;
    // The storekeeper and the logistics remark travel separately because paper() does not read
    // boxes 12 and 17.
    return printLogisticsNoteOnDesk(frame_, paper(), {text(12).trimmed(), text(17).trimmed(), QDate::currentDate()},
                                    path, this);
}

}   // namespace qorv
