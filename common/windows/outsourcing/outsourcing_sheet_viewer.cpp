#include "common/windows/outsourcing/outsourcing_sheet_viewer.h"

#include "common/documents/outsourcing/outsourcing_order.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/layout/text_layout.h"
#include "common/forms/print/page_setup_dialog.h"
#include "common/windows/outsourcing/outsourcing_form.h"
#include "common/windows/workorder/work_order_look.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QLabel>
#include <QPushButton>

namespace qorv {

namespace {

int px(double twips) { return workOrderPx(twips); }

// Places in twips: the three columns (caption, box, box width), the four header rows, the lines
// and the strip below them.
constexpr int kCaptionLeft[] = {120, 3960, 7920};
constexpr int kBoxLeft[] = {1060, 4900, 8860};
constexpr int kBoxWidth[] = {2700, 2800, 2700};
constexpr int kRowTop[] = {150, 550, 950, 1350};
constexpr int kGridTop = 1800, kGridHeight = 4300, kWidth = 11700;
constexpr int kStripTop = 6300, kExitTop = 6800, kHeight = 7380;
// The number label above the header, and how far it moves everything under it.
constexpr int kNumberTop = 120, kNumberRise = 400;

QString dayText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

}   // namespace

OutsourcingSheetOptions OutsourcingSheetOptions::production()
{
    OutsourcingSheetOptions o;
    o.hiddenColumns = {8};
    return o;
}

OutsourcingSheetOptions OutsourcingSheetOptions::finance()
{
    OutsourcingSheetOptions o;
    o.onlyModeTwo = true;
    o.pageSetupCode = QStringLiteral("ywgl_wxdText");
    o.numberLabel = true;
    o.showCharge = true;
    o.sequenceColumn = true;
    o.hiddenColumns = {11, 12};
    return o;
}

OutsourcingSheetViewer::OutsourcingSheetViewer(LibraryFrame& frame, const QString& number, const QString& openMode,
                                               const OutsourcingSheetOptions& options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      frame_(frame), options_(options), top_(options.numberLabel ? kNumberRise : 0)
{
    setObjectName(QStringLiteral("frmWXGD"));
    setWindowTitle(QStringLiteral("外协施工单"));
    setFixedSize(px(kWidth), px(kHeight + top_));
    build();
    if (options_.closed)
        connect(this, &QDialog::finished, this, [this] { options_.closed(); });
    const bool opens = options_.onlyModeTwo ? openMode == QLatin1String("2") : Val(openMode.trimmed()) != 1;
    try {
        // The page setup is read with the window, though nothing here prints.
        if (!options_.pageSetupCode.isEmpty()) {
            pageSetup_ = std::make_unique<DY_Dyymsz>(&frame_.connection(), options_.pageSetupCode,
                                                     PrintProfile::of(frame_), this);
            pageSetup_->ensureLoaded();
        }
        // The text group is read as the window loads; the boxes keep the places given above, and
        // so does the grid, between the header rows and the strip, whatever place the layout stores.
        LoadTextLayout(frame_.connection(), QStringLiteral("ywgl_wxdText"));
        GridLayoutOptions gridOptions = GridLayoutOptions::of(frame_);
        gridOptions.applyGeometry = false;
        WglrGrid->loadLayout(frame_, QStringLiteral("ywgl_wxsgdC"), gridOptions);
        rowHeight_ = WglrGrid->layout().settings.DataRowHeight;
        if (opens)
            load(number);
    } catch (const LayoutError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
    // Whatever the layout puts at these grid columns, the viewer does not show it.
    for (const int c : options_.hiddenColumns)
        if (WglrGrid->cols() > c)
            WglrGrid->setColHidden(c, true);
}

OutsourcingSheetViewer::~OutsourcingSheetViewer() = default;

void OutsourcingSheetViewer::place(int box, const char* caption, int column, int top, int width)
{
    captions_[box] = workOrderCaption(this, QString::fromUtf8(caption), kCaptionLeft[column], top + top_);
    captions_[box]->setObjectName(QStringLiteral("tsLabel_%1").arg(box));
    boxes_[box] = workOrderBox(this, box, kBoxLeft[column], top + top_, width);
}

void OutsourcingSheetViewer::build()
{
    if (options_.numberLabel) {
        numberLabel = workOrderCaption(this, QString(), kCaptionLeft[0], kNumberTop, kWidth - 240);
        numberLabel->setObjectName(QStringLiteral("numberLabel"));
    }
    const struct
    {
        int box;
        const char* caption;
        int column, row;
    } header[] = {{0, "外协单号:", 0, 0},  {3, "外协单位:", 1, 0},  {4, "客户代表:", 2, 0}, {2, "施工单号:", 0, 1},
                  {6, "外协地址:", 1, 1},  {13, "联系方式:", 2, 1}, {1, "经办人:", 0, 2},   {7, "印件名称:", 1, 2},
                  {11, "开始日期:", 2, 2}, {12, "结束日期:", 2, 3}};
    for (const auto& b : header)
        place(b.box, b.caption, b.column, kRowTop[b.row], kBoxWidth[b.column]);
    // The remark runs across the left and the middle column.
    place(5, "说明:", 0, kRowTop[3], kBoxLeft[1] + kBoxWidth[1] - kBoxLeft[0]);

    WglrGrid = new LayoutGrid(this);
    WglrGrid->setObjectName(QStringLiteral("WglrGrid"));
    WglrGrid->setGeometry(px(120), px(kGridTop + top_), px(kWidth - 240), px(kGridHeight));

    place(8, "加工总金额:", 0, kStripTop, kBoxWidth[0]);
    place(9, "制表人:", 1, kStripTop, kBoxWidth[1]);
    place(10, "制表日期:", 2, kStripTop, kBoxWidth[2]);
    // Only Ledgervale's viewer shows the order's total processing amount.
    if (!options_.showCharge) {
        boxes_[8]->hide();
        captions_[8]->hide();
    }

    jcbutton5 = new QPushButton(QStringLiteral("退出"), this);
    jcbutton5->setObjectName(QStringLiteral("jcbutton5"));
    jcbutton5->setGeometry(px(kWidth - 1320), px(kExitTop + top_), px(1200), px(375));
    connect(jcbutton5, &QPushButton::clicked, this, &QDialog::reject);
}

void OutsourcingSheetViewer::load(const QString& number)
{
    const std::optional<OutsourcingOrder> o = loadOutsourcingOrder(frame_.connection(), number.trimmed());
    if (!o) {
        frame_.ShowMsg(outsourcing::notFoundText, kMsgOk, kIconInformation, this);
        return;
    }
    showHeader(*o);
    showLines(*o);
    if (numberLabel)
        numberLabel->setText(number.trimmed());
    loaded_ = true;
}

void OutsourcingSheetViewer::showHeader(const OutsourcingOrder& o)
{
    const QPair<int, QString> texts[] = {
        {0, o.wxsgd}, {1, o.jbr},  {2, o.sgd}, {3, o.wxdw},           {4, o.khdb},           {5, o.sm},
        {6, o.wxdz},  {7, o.yjmc}, {9, o.zdr}, {10, dayText(o.zdrq)}, {11, dayText(o.ksrq)}, {12, dayText(o.jsrq)},
        {13, o.lxfs}};
    for (const auto& [box, text] : texts)
        boxes_[box]->setText(text);
    // An amount of 0 (or none stored) leaves the box empty. Only the finance library shows it,
    // in its own number text.
    if (options_.showCharge)
        boxes_[8]->setText(o.jgzje == 0 ? QString() : NumberTextBareSign(o.jgzje));
}

void OutsourcingSheetViewer::showLines(const OutsourcingOrder& o)
{
    LayoutGrid& g = *WglrGrid;
    g.setRedraw(false);
    g.setRows(g.fixedRows());
    for (const OutsourcingLine& l : o.lines) {
        const int row = g.rows();
        g.setRows(row + 1);
        g.setTextMatrix(row, 0, QStringLiteral("*"));
        // The processing order ("012") is a column of Ledgervale's viewer only.
        for (const auto& [key, text] : outsourcingLineTexts(l))
            if (options_.sequenceColumn || key != QLatin1String("012"))
                if (const int c = g.findColumn(key); c >= 0)
                    g.setTextMatrix(row, c, text);
        if (rowHeight_ > 0)
            g.setRowHeight(row, int(rowHeight_));
    }
    g.setRedraw(true);
}

bool openOutsourcingSheet(LibraryFrame& frame, const QString& openMode, const QString& number, QWidget* parent)
{
    OutsourcingSheetViewer viewer(frame, number, openMode, OutsourcingSheetOptions::production(), parent);
    execModal(viewer);
    return false;
}

}   // namespace qorv
