/*
 * Shows a stored delivery note and prints it as a delivery paper or a logistics note. The
 * constructor reads the note once into paper_, shows its header and lines read-only and offers
 * boxes for what the clerk completes. At printing, paper() merges the clerk's phone and sender
 * into a copy of that note, while the form, the price option, the storekeeper and the remark are
 * read straight from their controls. Without a note the window still opens, but both print keys
 * are disabled and the print methods answer with a message.
 */
#include "libs/business/delivery_notes/send_good.h"

#include "common/windows/shipping/delivery_desk.h"

#include "common/forms/frame/library_frame.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/dialogs/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qorv::ordervale {

namespace {

// The forms by the names the clerk chooses them.
const struct
{
    // Stored as the item data of the form list, so printing depends on this value and not on the
    // position in the table.
    DeliveryForm form;
    const char* name;
} kForms[] = {
    {DeliveryForm::SixLines, "六行送货单"},
    {DeliveryForm::RemarkLines, "三行送货单(带备注)"},
    {DeliveryForm::FiveLines, "五行送货单"},
    {DeliveryForm::Compact, "三行送货单(无订单号)"},
};

QLineEdit* shownBox(const QString& text, QWidget* parent)
{
    // The parent owns the box, so the caller need not delete it.
    auto* e = new QLineEdit(text, parent);
    e->setReadOnly(true);
    return e;
}

}   // namespace

frmSendGood::frmSendGood(LibraryFrame& frame, qint64 noteId, QWidget* parent)
    : QDialog(parent), frame_(frame), paper_(deliveryPaper(frame.connection(), noteId))
{
    setObjectName(QStringLiteral("frmSendGood"));
    setWindowTitle(QStringLiteral("送货单"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(twipsToPixels(12405), twipsToPixels(7400));
    // An empty paper stands in for a note that could not be read, so the rest of the constructor
    // fills the window without testing for it.
    const DeliveryPaper p = paper_.value_or(DeliveryPaper {});

    auto* title = new QLabel(QStringLiteral("送   货   单"), this);
    QFont f = title->font();
    f.setPointSizeF(15.75);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);

    // What the stored note says.
    auto* head = new QGridLayout;
    // Each entry takes two grid columns, the caption at col and its box at col + 1, which is why
    // col is 0 or 2.
    const struct
    {
        const char* caption;
        QString text;
        int row, col;
    } shown[] = {
        {"收货单位：", p.customer, 0, 0},  {"发货单号：", p.number, 0, 2},
        {"收货地址：", p.address, 1, 0},   {"交货日期：", p.date.toString(QStringLiteral("yyyy-MM-dd")), 1, 2},
        {"电    话：", p.telephone, 2, 0}, {"联系人：", p.contact, 2, 2},
    };
    for (const auto& s : shown) {
        head->addWidget(new QLabel(QString::fromUtf8(s.caption), this), s.row, s.col);
        head->addWidget(shownBox(s.text, this), s.row, s.col + 1);
    }
    // The row count is fixed here from the note's lines, so the loop below only has to set items.
    lines_ = new QTableWidget(int(p.lines.size()), 7, this);
    lines_->setObjectName(QStringLiteral("Lines"));
    lines_->setHorizontalHeaderLabels({QStringLiteral("工单号"), QStringLiteral("名称"), QStringLiteral("规格"),
                                       QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价"),
                                       QStringLiteral("合计金额")});
    lines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lines_->verticalHeader()->setDefaultSectionSize(twipsToPixels(285));
    const int decimals = frame.login().PriceDecimals;
    for (int i = 0; i < p.lines.size(); ++i) {
        const DeliveryPaperLine& l = p.lines.at(i);
        // The cells follow the order of the seven headings above. Only the price takes its
        // decimals from the login; quantity and amount go through numberText.
        const QStringList cells {l.workOrder,
                                 l.name,
                                 l.model,
                                 l.unit,
                                 numberText(l.quantity),
                                 Format(l.price, patternWithDecimals(QStringLiteral("###0."), decimals)),
                                 numberText(l.amount)};
        for (int c = 0; c < cells.size(); ++c)
            lines_->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    lines_->resizeColumnsToContents();

    // What the clerk completes.
    auto* typed = new QGridLayout;
    // Starts with the phone from the note's paper; what the clerk leaves in the box is what gets
    // printed.
    servicePhone_ = new QLineEdit(p.companyPhone, this);
    servicePhone_->setObjectName(QStringLiteral("ServicePhone"));
    storekeeper_ = new QLineEdit(this);
    storekeeper_->setObjectName(QStringLiteral("Storekeeper"));
    sender_ = new QLineEdit(p.sender, this);
    sender_->setObjectName(QStringLiteral("Sender"));
    logisticsRemark_ = new QPlainTextEdit(this);
    logisticsRemark_->setObjectName(QStringLiteral("LogisticsRemark"));
    logisticsRemark_->setFixedHeight(twipsToPixels(735));
    form_ = new QComboBox(this);
    form_->setObjectName(QStringLiteral("FormChoice"));
    // The first item added to an empty combo box becomes the current one, so the first entry of
    // kForms is the form chosen at opening.
    for (const auto& k : kForms)
        form_->addItem(QString::fromUtf8(k.name), int(k.form));
    priced_ = new QCheckBox(QStringLiteral("打印单价和金额"), this);
    priced_->setObjectName(QStringLiteral("Priced"));
    priced_->setChecked(true);
    typed->addWidget(new QLabel(QStringLiteral("服务电话："), this), 0, 0);
    typed->addWidget(servicePhone_, 0, 1);
    typed->addWidget(new QLabel(QStringLiteral("仓管："), this), 0, 2);
    typed->addWidget(storekeeper_, 0, 3);
    typed->addWidget(new QLabel(QStringLiteral("送货人："), this), 0, 4);
    typed->addWidget(sender_, 0, 5);
    typed->addWidget(new QLabel(QStringLiteral("物流单备注："), this), 1, 0);
    typed->addWidget(logisticsRemark_, 1, 1, 1, 5);
    typed->addWidget(new QLabel(QStringLiteral("送货单格式："), this), 2, 0);
    typed->addWidget(form_, 2, 1, 1, 2);
    typed->addWidget(priced_, 2, 3, 1, 2);

    auto* print = new QPushButton(QStringLiteral("打印送货单"), this);
    print->setObjectName(QStringLiteral("Command1"));
    auto* logistics = new QPushButton(QStringLiteral("打印物流单"), this);
    logistics->setObjectName(QStringLiteral("Command3"));
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("Command2"));
    // The print methods test paper_ themselves as well, so they do not rely on these keys being
    // disabled.
    print->setEnabled(loaded());
    logistics->setEnabled(loaded());
    connect(print, &QPushButton::clicked, this, [this] { PrintDeliveryNote(); });
    connect(logistics, &QPushButton::clicked, this, [this] { PrintLogisticsNote(); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // Only the forms with a price option offer it.
    connect(form_, &QComboBox::currentIndexChanged, this, [this] {
        const auto f = DeliveryForm(form_->currentData().toInt());
        // This does not run for the initial choice, because the connection is made after the list
        // is filled. The box starts enabled, which fits SixLines as the first form; putting a form
        // without prices first would need the state set once by hand. Disabling leaves the tick as
        // it was, so it is still there when the clerk changes back.
        priced_->setEnabled(f == DeliveryForm::SixLines || f == DeliveryForm::RemarkLines);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {print, logistics, quit})
        buttons->addWidget(b);

    auto* all = new QVBoxLayout(this);
    all->addWidget(title);
    all->addLayout(head);
    // The stretch factor gives the spare height to the table of lines.
    all->addWidget(lines_, 1);
    all->addLayout(typed);
    all->addLayout(buttons);
}

frmSendGood::~frmSendGood() = default;

DeliveryPaper frmSendGood::paper() const
{
    // Works on a copy, so paper_ stays as it was read. The typed values replace the stored ones
    // even when the clerk has emptied the box.
    DeliveryPaper p = paper_.value_or(DeliveryPaper {});
    p.companyPhone = servicePhone_->text().trimmed();
    p.sender = sender_->text().trimmed();
    return p;
}

QString frmSendGood::logisticsPdfPath() const
{
    // A path already set in pdfPath_ wins; otherwise it is worked out from the note number, or
    // from an empty number when there is no note.
    if (!pdfPath_.isEmpty())
        return pdfPath_;
    return logisticsPdfPathFor(paper_ ? paper_->number : QString());
}

void frmSendGood::PrintDeliveryNote()
{
    if (!paper_) {
        frame_.ShowMsg(QStringLiteral("没有要预览的内容!"), kMsgOk, kIconError, this);
        return;
    }
    // The tick is passed on as it stands, even while the box is disabled for the chosen form.
    previewDeliveryNote(frame_, DeliveryForm(form_->currentData().toInt()), paper(),
                        {priced_->isChecked(), frame_.login().PriceDecimals}, this);
}

bool frmSendGood::PrintLogisticsNote()
{
    if (!paper_) {
        frame_.ShowMsg(QStringLiteral("没有要预览的内容!"), kMsgOk, kIconError, this);
        return false;
    }
    // The date is taken when the key is pressed, so a window left open past midnight prints the
    // new day. Storekeeper and remark travel beside the paper because paper() does not carry them.
    return printLogisticsNoteOnDesk(
        frame_, paper(),
        {storekeeper_->text().trimmed(), logisticsRemark_->toPlainText().trimmed(), QDate::currentDate()},
        logisticsPdfPath(), this);
}

}   // namespace qorv::ordervale
