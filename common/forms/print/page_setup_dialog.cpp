/*
 * Edits the page setup of one report and hands it out as a PageSetup. The values live in two
 * places: the widgets hold the report's fonts, rows, binding and switches, while printer_ holds
 * what the system's page dialog sets, such as paper, orientation and margins. ensureLoaded fills
 * both from the database once, settings() joins them again, and save() writes that joined result.
 * Each showing takes a snapshot of the widgets for the cancel key to put back. Since settings()
 * reads the widgets, it also works while the window is not shown.
 */
#include "common/forms/print/page_setup_dialog.h"

#include "common/forms/controls/key_filters.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "common/forms/controls/window_shape.h"
#include "common/forms/print/page_setup_store.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/print/print_output.h"

namespace qorv {

namespace {

// A sunken box for a value that is shown but not typed; the minimum width keeps it visible while
// it is still empty.
QLabel* boxLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(40);
    return l;
}

// A frame of one font of the report: its name and size in labels beside their captions, and
// the key "字体" that picks it.
QGroupBox* fontFrame(QWidget* parent, const QString& caption, const QString& nameCaption, const QString& sizeCaption,
                     QLabel*& name, QLabel*& size, QPushButton*& key)
{
    // The two labels and the key go back through the reference parameters, so that the caller can
    // fill and connect them; the frame owns them, and the caption labels too once the layout takes
    // them in.
    auto* frame = new QGroupBox(caption, parent);
    auto* grid = new QGridLayout(frame);
    name = boxLabel(frame);
    size = boxLabel(frame);
    key = new QPushButton(QStringLiteral("字体"), frame);
    // The name and the size in one row, so that the report tab keeps the window's design height.
    grid->setContentsMargins(6, 2, 6, 4);
    grid->addWidget(new QLabel(nameCaption), 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(new QLabel(sizeCaption), 0, 2);
    grid->addWidget(size, 0, 3);
    grid->addWidget(key, 0, 4);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    return frame;
}

// A scroll bar used as a pair of arrows. A new bar stands at 0, so setRange with a lower limit of
// 1 also moves its starting value to 1.
QScrollBar* upCounter(QWidget* parent, int lo, int hi)
{
    auto* s = new QScrollBar(Qt::Vertical, parent);
    s->setRange(lo, hi);
    // The upper arrow counts up.
    s->setInvertedAppearance(true);
    // As high as the box beside it: its two arrows.
    s->setFixedHeight(22);
    return s;
}

// A portrait sheet, its margins dashed around the printable area and a few lines of text in it.
QPixmap sheetPicture()
{
    QPixmap pm(72, 96);
    // A new pixmap has undefined content, so it is cleared before anything is painted.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::white);
    // An outline one pixel wide covers one pixel more than the size given: 71 by 95 here fills the
    // picture's 72 by 96 exactly.
    p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // Equal margins on opposite sides: the width is 72 - 21 = 51, so the right line falls on pixel
    // 61 and leaves 10 pixels, as on the left; above and below 12 remain.
    const QRect area(10, 12, pm.width() - 21, pm.height() - 25);
    p.drawRect(area);
    p.setPen(QPen(QColor(90, 120, 170), 2));
    for (int y = area.top() + 8; y < area.bottom() - 4; y += 8)
        p.drawLine(area.left() + 5, y, area.right() - (y % 24 == 0 ? 16 : 5), y);
    return pm;
}

}   // namespace

// Builds the widgets only and reads nothing from the database; the stored values come with the
// first ensureLoaded.
DY_Dyymsz::DY_Dyymsz(Connection* conn, const QString& reportCode, const PrintProfile& profile, QWidget* parent)
    : QDialog(parent), conn_(conn), reportCode_(reportCode), profile_(profile)
{
    setObjectName(QStringLiteral("DY_Dyymsz"));
    setWindowTitle(QStringLiteral("打印页面设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    SSTab1 = new QTabWidget(this);
    layout->addWidget(SSTab1);

    auto* basic = new QWidget;
    auto* basicLayout = new QVBoxLayout(basic);
    // The tab's picture: a sheet with its printable area, what the key beneath it sets.
    JbszPicture = new QLabel(basic);
    JbszPicture->setObjectName(QStringLiteral("JbszPicture"));
    JbszPicture->setPixmap(sheetPicture());
    JbszCommand = new QPushButton(QStringLiteral("基本设置"), basic);
    basicLayout->addStretch();
    basicLayout->addWidget(JbszPicture, 0, Qt::AlignCenter);
    basicLayout->addSpacing(12);
    basicLayout->addWidget(JbszCommand, 0, Qt::AlignCenter);
    basicLayout->addStretch();
    SSTab1->addTab(basic, QStringLiteral("基本设置  "));

    auto* report = new QWidget;
    auto* reportLayout = new QGridLayout(report);
    reportLayout->setContentsMargins(6, 4, 6, 4);
    reportLayout->setVerticalSpacing(2);
    QGroupBox* titleFrame = fontFrame(report, QStringLiteral("标题设置"), QStringLiteral("标题字体:"),
                                      QStringLiteral("标题字号:"), Btztlabel, Btzhlabel, Btztcommand);
    QGroupBox* bodyFrame = fontFrame(report, QStringLiteral("表体设置"), QStringLiteral("表体字体:"),
                                     QStringLiteral("表体字号:"), SjztLabel, Sjzhlabel, Bbztcommand);
    reportLayout->addWidget(titleFrame, 0, 0, 1, 3);
    reportLayout->addWidget(bodyFrame, 1, 0, 1, 3);
    BbhsText = new QLineEdit(report);
    // The pattern asks for digits only; the range of 1 to 32000 is kept by onRowsText.
    BbhsText->setValidator(numberEntryValidator(QStringLiteral("[0-9]*"), BbhsText));
    // The upper limit is the one onRowsText tests against, so the two have to change together.
    BbhsVScroll = upCounter(report, 1, 32000);
    BxjgLabel = boxLabel(report);
    BxjgVScroll = upCounter(report, 1, 32767);
    BxjgVScroll->setValue(32767);
    Bjjglabel = boxLabel(report);
    BjjgVScroll = upCounter(report, 1, 50);
    reportLayout->addWidget(new QLabel(QStringLiteral("每页行数")), 2, 0);
    reportLayout->addWidget(BbhsText, 2, 1);
    reportLayout->addWidget(BbhsVScroll, 2, 2);
    reportLayout->addWidget(new QLabel(QStringLiteral("表格线输出间隔行数")), 3, 0);
    reportLayout->addWidget(BxjgLabel, 3, 1);
    reportLayout->addWidget(BxjgVScroll, 3, 2);
    reportLayout->addWidget(new QLabel(QStringLiteral("连续输出表表间间隔")), 4, 0);
    reportLayout->addWidget(Bjjglabel, 4, 1);
    reportLayout->addWidget(BjjgVScroll, 4, 2);
    auto* bindFrame = new QGroupBox(QStringLiteral("装订位置"), report);
    bindFrame->setObjectName(QStringLiteral("Zdwzframe"));
    auto* bindLayout = new QHBoxLayout(bindFrame);
    bindLayout->setContentsMargins(6, 2, 6, 2);
    const char* bindings[] = {"无 装 订 线", "页 面 上 端", "页 面 左 端"};
    // The index is the binding's number in ensureLoaded, settings() and the snapshot, so the order
    // of the captions matters. Sharing one parent makes the buttons exclude each other.
    for (int i = 0; i < 3; ++i) {
        Zdoption[i] = new QRadioButton(QString::fromUtf8(bindings[i]), bindFrame);
        Zdoption[i]->setObjectName(QStringLiteral("Zdoption%1").arg(i));
        bindLayout->addWidget(Zdoption[i]);
    }
    reportLayout->addWidget(bindFrame, 5, 0, 1, 3);
    SSTab1->addTab(report, QStringLiteral("报表设置  "));

    auto* output = new QWidget;
    auto* outLayout = new QVBoxLayout(output);
    auto* outFrame = new QGroupBox(QStringLiteral("输出"), output);
    auto* of = new QVBoxLayout(outFrame);
    MydyCheck = new QCheckBox(QStringLiteral("报表满页打印"), outFrame);
    BjdcCheck = new QCheckBox(QStringLiteral("对称页边距"), outFrame);
    ZdhsCheck = new QCheckBox(QStringLiteral("指定每页报表行数"), outFrame);
    KbscCheck = new QCheckBox(QStringLiteral("无记录输出空表"), outFrame);
    LxscCheck = new QCheckBox(QStringLiteral("报表打印未满页连续打印"), outFrame);
    TdfsCheck = new QCheckBox(QStringLiteral("套打方式输出"), outFrame);
    GdscCheck = new QCheckBox(QStringLiteral("报表分页是否重复输出固定列"), outFrame);
    // Never shown, but still loaded, read by settings() and kept in the snapshot, so a stored
    // value survives a save.
    GdscCheck->hide();
    for (QCheckBox* c : {MydyCheck, BjdcCheck, ZdhsCheck, KbscCheck, LxscCheck, TdfsCheck})
        of->addWidget(c);
    outLayout->addWidget(outFrame);
    SSTab1->addTab(output, QStringLiteral("输出设置  "));

    auto* buttons = new QHBoxLayout;
    BcCommand = new QPushButton(QStringLiteral("保存设置"), this);
    QxCommand = new QPushButton(QStringLiteral("取消设置"), this);
    cmdExit = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton* b : {BcCommand, QxCommand, cmdExit}) {
        // Keeps Enter, pressed in the rows box for instance, from setting off save, cancel or exit
        // as the dialog's default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // These two hidden widgets only carry the report name and the number of repeated columns from
    // ensureLoaded to settings(); without them a save would lose both.
    BbmcLabel = new QLabel(this);
    BbmcLabel->hide();
    BbsclText = new QLineEdit(this);
    BbsclText->hide();

    const struct
    {
        QObject* w;
        const char* name;
    } names[] = {{SSTab1, "SSTab1"},           {JbszCommand, "JbszCommand"}, {Btztlabel, "Btztlabel"},
                 {Btzhlabel, "Btzhlabel"},     {Btztcommand, "Btztcommand"}, {SjztLabel, "SjztLabel"},
                 {Sjzhlabel, "Sjzhlabel"},     {Bbztcommand, "Bbztcommand"}, {BbhsText, "BbhsText"},
                 {BbhsVScroll, "BbhsVScroll"}, {BxjgLabel, "BxjgLabel"},     {BxjgVScroll, "BxjgVScroll"},
                 {Bjjglabel, "Bjjglabel"},     {BjjgVScroll, "BjjgVScroll"}, {MydyCheck, "MydyCheck"},
                 {BjdcCheck, "BjdcCheck"},     {ZdhsCheck, "ZdhsCheck"},     {KbscCheck, "KbscCheck"},
                 {LxscCheck, "LxscCheck"},     {TdfsCheck, "TdfsCheck"},     {GdscCheck, "GdscCheck"},
                 {BcCommand, "BcCommand"},     {QxCommand, "QxCommand"},     {cmdExit, "cmdExit"},
                 {BbmcLabel, "BbmcLabel"},     {BbsclText, "BbsclText"}};
    for (const auto& n : names)
        n.w->setObjectName(QString::fromLatin1(n.name));

    // Fixed at the design's client area.
    applyWindowShape(*this, {.width = 6075, .height = 4950, .border = WindowBorder::Fixed});

    // Connected after the widgets are built, so that the ranges and values set above run no slot.
    connect(BbhsText, &QLineEdit::textChanged, this, &DY_Dyymsz::onRowsText);
    connect(BbhsVScroll, &QScrollBar::valueChanged, this, &DY_Dyymsz::onRowsScroll);
    // The label has to follow its bar, because settings() reads the text of the label and not the
    // position of the bar.
    connect(BjjgVScroll, &QScrollBar::valueChanged, this, [this](int v) { Bjjglabel->setText(QString::number(v)); });
    connect(BxjgVScroll, &QScrollBar::valueChanged, this, [this](int v) { BxjgLabel->setText(QString::number(v)); });
    connect(BcCommand, &QPushButton::clicked, this, &DY_Dyymsz::save);
    connect(QxCommand, &QPushButton::clicked, this, &DY_Dyymsz::cancelChanges);
    // Closes without putting anything back: changes stay in the widgets, and a ListPrinter that
    // keeps this window prints with them although they were not saved. The cancel key restores the
    // snapshot first.
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(JbszCommand, &QPushButton::clicked, this, &DY_Dyymsz::pageSetupKey);
    connect(Btztcommand, &QPushButton::clicked, this, [this] { fontKey(true); });
    connect(Bbztcommand, &QPushButton::clicked, this, [this] { fontKey(false); });
}

// Box and bar show one number, and updating_ stops each from answering the other's change. The box
// keeps what was typed where it is in range: "012" sets the bar to 12 and stays "012".
void DY_Dyymsz::onRowsText(const QString& text)
{
    if (updating_)
        return;
    updating_ = true;
    const double v = Val(text);
    // Anything out of range becomes 1 and not the nearest limit: 32001 gives 1, and so does a box
    // that was emptied, which reads as 0.
    if (v > 32000 || v < 1) {
        BbhsVScroll->setValue(1);
        BbhsText->setText(QStringLiteral("1"));
    } else {
        BbhsVScroll->setValue(int(std::lround(v)));
    }
    updating_ = false;
}

void DY_Dyymsz::onRowsScroll(int value)
{
    if (updating_)
        return;
    updating_ = true;
    BbhsText->setText(QString::number(value));
    updating_ = false;
}

void DY_Dyymsz::ensureLoaded()
{
    if (loaded_)
        return;
    // Set before the read, so that the load is tried only once: after a missing connection, a
    // missing row or an error, later calls return at once and the window goes on with the values
    // it has.
    loaded_ = true;
    if (!conn_)
        return;
    // Loaded into a copy, so printer_ stays as it was when the read throws or finds no row.
    PageSetup stored = printer_;
    const PageSetupLoad load = loadPageSetup(*conn_, reportCode_, stored, profile_);
    if (!load.found)
        return;
    hasRow_ = true;
    printer_ = stored;
    BbmcLabel->setText(stored.reportName);
    BbsclText->setText(QString::number(stored.repeatedColumns));
    Btztlabel->setText(stored.titleFontName);
    Btzhlabel->setText(stored.titleFontSize);
    SjztLabel->setText(stored.bodyFontName);
    Sjzhlabel->setText(stored.bodyFontSize);
    // The box is set after the bar and has the last word through onRowsText: a stored number
    // outside 1 to 32000 ends as 1 in both.
    BbhsVScroll->setValue(stored.rowsPerPage);
    BbhsText->setText(QString::number(stored.rowsPerPage));
    // The stored binding is used as an index without a test, so it has to be 0, 1 or 2.
    Zdoption[int(stored.binding)]->setChecked(true);
    MydyCheck->setChecked(stored.fillPage);
    BjdcCheck->setChecked(stored.symmetricMargins);
    KbscCheck->setChecked(stored.emptyTable);
    ZdhsCheck->setChecked(stored.fixedRowsPerPage);
    GdscCheck->setChecked(stored.repeatColumns);
    LxscCheck->setChecked(stored.continuous);
    TdfsCheck->setChecked(stored.preprinted);
    BjjgVScroll->setValue(stored.blockGap);
    BxjgVScroll->setValue(stored.ruleInterval);
    // Set by hand because a bar signals only a change: a stored gap of 1 equals the bar's starting
    // value and would leave the label empty. Reading the bar gives the value after its limits were
    // applied, so 60 shows as 50.
    Bjjglabel->setText(QString::number(BjjgVScroll->value()));
    BxjgLabel->setText(QString::number(BxjgVScroll->value()));
}

// May read the database on the first call, and then lets its errors through to the caller.
PageSetup DY_Dyymsz::settings()
{
    ensureLoaded();
    // Starting from printer_ brings along the fields that have no widget here, such as paper,
    // margins and printer name.
    PageSetup s = printer_;
    s.reportName = BbmcLabel->text();
    s.repeatedColumns = int(Val(BbsclText->text()));
    s.titleFontName = Btztlabel->text();
    s.titleFontSize = Btzhlabel->text();
    s.bodyFontName = SjztLabel->text();
    s.bodyFontSize = Sjzhlabel->text();
    // An empty box reads as 0 and is raised to 1, so the page layout never gets a row count below
    // 1.
    s.rowsPerPage = qMax(1, int(std::lround(Val(BbhsText->text()))));
    s.binding = Zdoption[1]->isChecked() ? BindingEdge::Top
        : Zdoption[2]->isChecked()       ? BindingEdge::Left
                                         : BindingEdge::None;
    s.fillPage = MydyCheck->isChecked();
    s.symmetricMargins = BjdcCheck->isChecked();
    s.fixedRowsPerPage = ZdhsCheck->isChecked();
    s.emptyTable = KbscCheck->isChecked();
    s.repeatColumns = GdscCheck->isChecked();
    s.continuous = LxscCheck->isChecked();
    s.preprinted = TdfsCheck->isChecked();
    // An empty label counts as 0, which is allowed for the gap, while the rule interval is raised
    // to at least 1.
    s.blockGap = qMax(0, int(Val(Bjjglabel->text())));
    s.ruleInterval = qMax(1, int(Val(BxjgLabel->text())));
    return s;
}

void DY_Dyymsz::showEvent(QShowEvent* event)
{
    // Callers load before showing (ListPrinter does), so that a database
    // error reaches them; here it must not cross the event loop.
    try {
        ensureLoaded();
    } catch (const DbError&) {
    }
    // Taken after the load, so that cancelling goes back to the stored values and not to empty
    // widgets.
    takeSnapshot();
    QDialog::showEvent(event);
}

void DY_Dyymsz::takeSnapshot()
{
    snapshot_.titleFont = Btztlabel->text();
    snapshot_.titleSize = Btzhlabel->text();
    snapshot_.bodyFont = SjztLabel->text();
    snapshot_.bodySize = Sjzhlabel->text();
    snapshot_.rows = BbhsVScroll->value();
    snapshot_.fixedRows = ZdhsCheck->isChecked();
    // Stays -1 when no button is checked, which tells cancelChanges to leave the buttons alone.
    snapshot_.binding = -1;
    for (int i = 0; i < 3; ++i)
        if (Zdoption[i]->isChecked())
            snapshot_.binding = i;
    // Saved by position: cancelChanges lists the same six boxes in the same order, and a change to
    // one list has to be made in the other. ZdhsCheck has a field of its own.
    const QCheckBox* switches[] = {MydyCheck, BjdcCheck, KbscCheck, LxscCheck, TdfsCheck, GdscCheck};
    for (int i = 0; i < 6; ++i)
        snapshot_.switches[i] = switches[i]->isChecked();
    snapshot_.gap = BjjgVScroll->value();
    snapshot_.rule = BxjgVScroll->value();
}

void DY_Dyymsz::cancelChanges()
{
    Btztlabel->setText(snapshot_.titleFont);
    Btzhlabel->setText(snapshot_.titleSize);
    SjztLabel->setText(snapshot_.bodyFont);
    Sjzhlabel->setText(snapshot_.bodySize);
    // Only the bar is set; its signal brings the rows box along through onRowsScroll, as the gap
    // and rule bars below bring their labels.
    BbhsVScroll->setValue(snapshot_.rows);
    ZdhsCheck->setChecked(snapshot_.fixedRows);
    if (snapshot_.binding >= 0)
        Zdoption[snapshot_.binding]->setChecked(true);
    QCheckBox* switches[] = {MydyCheck, BjdcCheck, KbscCheck, LxscCheck, TdfsCheck, GdscCheck};
    for (int i = 0; i < 6; ++i)
        switches[i]->setChecked(snapshot_.switches[i]);
    BjjgVScroll->setValue(snapshot_.gap);
    BxjgVScroll->setValue(snapshot_.rule);
    reject();
}

bool DY_Dyymsz::save()
{
    ensureLoaded();
    QString error;
    // Without a connection nothing is written and the failure message appears. What pageSetupKey
    // changed reaches the database only here, since settings() includes printer_.
    const bool ok = conn_ && savePageSetup(*conn_, reportCode_, settings(), &error);
    if (ok) {
        hasRow_ = true;
        ShowMsg(profile_.messageTitle, QStringLiteral("打印设置信息保存完毕!"), kMsgOk, kIconInformation, this);
    } else {
        ShowMsg(profile_.messageTitle, profile_.saveFailedMessage, kMsgOk, kIconInformation, this);
    }
    return ok;
}

// Passes printer_ through the system's page dialog and back. The result stays in memory until
// save().
void DY_Dyymsz::pageSetupKey()
{
    ensureLoaded();
    if (installedPrinters().isEmpty()) {
        ShowMsg(profile_.messageTitle, QStringLiteral("本机未安装任何打印机!"), kMsgOk, kIconError, this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(printer, printer_);
    printer.setPageSize(pageSizeFor(printer_.paperSize, QSizeF(printer_.paperWidth, printer_.paperHeight)));
    printer.setPageOrientation(printer_.isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Lengths are kept in twentieths of a point: a margin of 1440 / 20 is 72 points, one inch.
    // Every value read back below is multiplied by 20 again.
    printer.setPageMargins(QMarginsF(printer_.marginLeft / 20, printer_.marginTop / 20, printer_.marginRight / 20,
                                     printer_.marginBottom / 20),
                           QPageLayout::Point);
    const bool accepted = execPageSetupDialog(printer, this);
    // The margins are taken back whatever closed the dialog.
    const QMarginsF m = printer.pageLayout().margins(QPageLayout::Point);
    printer_.marginLeft = m.left() * 20;
    printer_.marginTop = m.top() * 20;
    printer_.marginRight = m.right() * 20;
    printer_.marginBottom = m.bottom() * 20;
    if (!accepted)
        return;
    printer_.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
    const QPageSize size = printer.pageLayout().pageSize();
    int code = kPaperCustom;
    // Turns the chosen size back into a paper code by comparing dimensions, so the first code of
    // that size wins. Codes without an entry or a fixed size are passed over, and with no match
    // the paper stays custom.
    for (int c = kPaperFirstCode; c <= kPaperLastCode; ++c)
        if (paperInfo(c) && paperInfo(c)->hasSize && pageSizeFor(c).isEquivalentTo(size)) {
            code = c;
            break;
        }
    printer_.paperSize = code;
    // Only a custom sheet needs its own measures: 500 by 300 points are kept as 10000 by 6000. For
    // a known code the former width and height stay in place.
    if (code == kPaperCustom) {
        const QSizeF pt = size.size(QPageSize::Point);
        printer_.paperWidth = pt.width() * 20;
        printer_.paperHeight = pt.height() * 20;
    }
    // An empty name would erase the printer chosen earlier, so it is not taken over.
    if (!printer.printerName().isEmpty())
        printer_.printerName = printer.printerName();
}

// One handler for both font keys; `title` selects the pair of labels. They are the only store of
// the choice, so just the family and size are kept, not bold or italic.
void DY_Dyymsz::fontKey(bool title)
{
    QLabel* name = title ? Btztlabel : SjztLabel;
    QLabel* size = title ? Btzhlabel : Sjzhlabel;
    QFont initial(name->text());
    const double points = Val(size->text());
    // QFont takes only sizes above 0, so an empty or unreadable size label starts the dialog at 9
    // points.
    initial.setPointSizeF(points > 0 ? points : 9);
    const std::optional<QFont> chosen = getFont(this, initial);
    if (!chosen)
        return;
    name->setText(chosen->family());
    size->setText(numberText(float(chosen->pointSizeF())));
}

}   // namespace qorv
