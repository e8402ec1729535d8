/*
 * Lets the operator pick one print specification from a list, with a read-only card showing the
 * one clicked. choosePrintSpecification empties the frame's hand-over, builds the dialog and runs
 * it; the constructor loads the card's layout, the list's layout and then the rows, and throws if
 * it cannot. A click reads that row's record into the card, Query refills the list from the two
 * filter boxes, and Choose puts the pick into result_ and the hand-over. Column "001" is the key
 * that ties a list row to its record.
 */
#include "common/windows/printspec/frm_yjggxz.h"

#include "common/documents/printspec/print_spec_store.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/db/record_set.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace qorv {

namespace {

// One layout code serves both the card and the list.
const QString kCode = QStringLiteral("Gy_setGGCC");

// List column key -> column of GY_printVersion.
const std::pair<const char*, const char*> kColumns[] = {
    {"001", "NameID"},          {"002", "YinJianVerName"},  {"003", "YinJianSizeX"},  {"004", "YinJianSizeY"},
    {"005", "ZhiDuVersion"},    {"006", "YinZhangVersion"}, {"007", "YinZhangSizeX"}, {"008", "YinZhangSizeY"},
    {"009", "YinZhangLianShu"}, {"010", "YinZhangXGeshu"},  {"011", "YinZhangXSize"}, {"012", "VersionStr"},
    {"013", "VerApply"}};

// Card box -> column (the boxes the card shows).
const std::pair<int, const char*> kBoxes[] = {{0, "NameID"},       {1, "YinJianVerName"},  {2, "YinJianSizeX"},
                                              {3, "YinJianSizeY"}, {8, "YinZhangLianShu"}, {6, "YinZhangSizeX"},
                                              {7, "YinZhangSizeY"}};

// Positions are kept in twips and converted value by value: where 15 twips make a pixel, (840,
// 1560, 735, 300) becomes (56, 104, 49, 20).
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

}   // namespace

std::optional<PrintSpecChoice> choosePrintSpecification(LibraryFrame& frame, QWidget* parent)
{
    // Emptied before anything can fail, so neither a cancelled dialog nor one that never opened
    // leaves an older choice behind.
    frame.handOver().code.clear();
    frame.handOver().name.clear();
    std::unique_ptr<FrmYJGGXZ> dialog;
    try {
        // The constructor does the first loading and throws when it fails; the message is then
        // shown over the parent, as there is no dialog yet.
        dialog = std::make_unique<FrmYJGGXZ>(frame, parent);
    } catch (const LayoutError& e) {
        frame.ShowMsg(e.text(), kMsgOk, kIconError, parent);
        return std::nullopt;
    } catch (const DbError& e) {
        frame.ShowMsg(e.text(), kMsgOk, kIconError, parent);
        return std::nullopt;
    }
    execModal(*dialog);
    return dialog->result();
}

FrmYJGGXZ::FrmYJGGXZ(LibraryFrame& frame, QWidget* parent)
    : QDialog(parent), Frame1(new QGroupBox),
      card(frame, Frame1, HeaderBoxForm {.placeBoxes = true, .checkOnLeave = false}), CzxsGrid(this), frame_(frame),
      conn_(frame.sharedConnection())
{
    // Checked before the first query, since the loading below dereferences conn_ without a further
    // test.
    if (!conn_)
        throw DbError(DbError::Other, QStringLiteral("no connection"));
    setWindowTitle(QStringLiteral(" 印件规格选择"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(11490), twipsToPixels(9720));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setGeometry(twipsRect(0, 0, 11490, 555));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* ok = Toolbar1->addAction(QStringLiteral("  确定  "));
    ok->setObjectName(QStringLiteral("qd"));
    QAction* quit = Toolbar1->addAction(QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("tc"));
    connect(ok, &QAction::triggered, this, [this] { Choose(); });
    connect(quit, &QAction::triggered, this, [this] { reject(); });

    const QString bold = QStringLiteral("font-weight: bold; color: palette(highlight);");
    // "开纸 [cut count] 开" and "排版数: [ups]".
    auto* label7 = new QLabel(QStringLiteral("开纸"), this);
    label7->setStyleSheet(bold);
    label7->setGeometry(twipsRect(120, 1060, 720, 240));
    auto* label7b = new QLabel(QStringLiteral("开"), this);
    label7b->setStyleSheet(bold);
    label7b->setGeometry(twipsRect(1620, 1060, 300, 240));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(840, 1000, 735, 300));
    auto* label13 = new QLabel(QStringLiteral("排版数:"), this);
    label13->setStyleSheet(bold);
    label13->setGeometry(twipsRect(120, 1620, 720, 240));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(twipsRect(840, 1560, 735, 300));
    Command1 = new QPushButton(QStringLiteral("查询"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Millvale's copy has its query button 120 twips higher.
    Command1->setGeometry(twipsRect(120, frame.profile().library == Library::Millvale ? 2160 : 2280, 735, 375));
    connect(Command1, &QPushButton::clicked, this, [this] { guarded([this] { Query(); }); });

    Frame1->setParent(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(1920, 600, 9500, 3495));
    CzxsGrid.setGeometry(twipsRect(45, 4200, 11370, 5415));

    // Start-up: the card's layout, the list's layout, every print format,
    // the read-only card and its two lists.
    card.load(kCode);
    // A card without a layout row is refused, and choosePrintSpecification shows the text of the
    // error.
    if (card.layout().isEmpty())
        throw LayoutError(QStringLiteral("文本布局\"%1\"没有任何行,印件规格选择不能打开!").arg(kCode));
    // Has to precede the loop, which reaches into Frame2 and Frame3.
    spec.build(Frame1);
    // The card only shows: no hint to click and no "删图".
    for (DiagramFrame* f : {spec.Frame2, spec.Frame3}) {
        f->Hint->hide();
        f->DeleteButton->hide();
    }
    // Must come before the rows are loaded: LoadSpecificationList finds its columns by key and
    // takes the row height from this layout.
    CzxsGrid.loadLayout(frame_, kCode);
    // A click on the titles sorts nothing; a title dragged moves its column, and the close keeps
    // the new order for the next opening.
    CzxsGrid.setExplorerBar(Grid::ExplorerMove);
    LoadSpecificationList();
    // Disabling the group box disables everything inside it against input, while the code can
    // still set the texts.
    Frame1->setEnabled(false);
    spec.fillCombos(*conn_);

    connect(&CzxsGrid, &Grid::click, this, [this] {
        // The row under the mouse is tested, not the current one, so a click on the titles does
        // not read the current record again.
        if (isDataRow(CzxsGrid.mouseRow()))
            guarded([this] { ShowCurrentSpecification(); });
    });
    connect(&CzxsGrid, &Grid::dblClick, this, [this] { Choose(); });
}

FrmYJGGXZ::~FrmYJGGXZ() = default;

void FrmYJGGXZ::guarded(const std::function<void()>& action)
{
    // A failed query is shown; the dialog stays as it was.
    try {
        action();
    } catch (const DbError& e) {
        // LoadSpecificationList switches redrawing off and, if its query throws, never reaches the
        // line that switches it on again; without this the list would stay frozen.
        CzxsGrid.setRedraw(true);
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

// rows() includes the fixed title rows: with one of them and three records it is 4, and rows 1 to
// 3 are data. Row 0 and -1 fail the test.
bool FrmYJGGXZ::isDataRow(int row) const { return row >= CzxsGrid.fixedRows() && row < CzxsGrid.rows(); }

QString FrmYJGGXZ::cell(int row, const QString& key) const
{
    // A column the layout lacks reads as empty, just like a blank cell.
    const int col = CzxsGrid.findColumn(key);
    return col < 0 ? QString() : CzxsGrid.textMatrix(row, col).trimmed();
}

void FrmYJGGXZ::LoadSpecificationList(const QString& cutCount, const QString& ups)
{
    CzxsGrid.setRedraw(false);
    // The record on the card may not be in the new list, so the card is emptied first.
    ClearSpecificationCard();
    const RecordSet rs = printSpecs(*conn_, cutCount, ups);
    // Done only after the query has succeeded; it removes the old data rows and keeps the titles.
    CzxsGrid.setRows(CzxsGrid.fixedRows());
    // A height of zero or less in the layout leaves the rows at the grid's own height.
    const int height = int(Round(CzxsGrid.layout().settings.DataRowHeight));
    for (const Row r : rs) {
        const int row = CzxsGrid.rows();
        CzxsGrid.setRows(row + 1);
        for (const auto& [key, column] : kColumns) {
            const int col = CzxsGrid.findColumn(QString::fromLatin1(key));
            // The layout decides which columns exist; values without one are skipped.
            if (col >= 0)
                CzxsGrid.setTextMatrix(row, col, r.trimmed(column));
        }
        if (height > 0)
            CzxsGrid.setRowHeight(row, height);
    }
    CzxsGrid.setRedraw(true);
}

void FrmYJGGXZ::Query() { LoadSpecificationList(Text1->text(), Text2->text()); }

void FrmYJGGXZ::ShowCurrentSpecification()
{
    if (!isDataRow(CzxsGrid.row()))
        return;
    if (!ShowSpecificationCard())
        return;
    // Box 0 holds NameID, the record's key. It is disabled in its own right, so it would stay
    // locked even if Frame1 were enabled.
    if (card.hasBox(0))
        card.box(0)->setEnabled(false);
}

bool FrmYJGGXZ::ShowSpecificationCard()
{
    // The record is read afresh by its key instead of being copied from the list, so one deleted
    // since the listing is noticed and the card emptied.
    const RecordSet rs = printSpecRecord(*conn_, cell(CzxsGrid.row(), QStringLiteral("001")));
    if (rs.isEmpty()) {
        frame_.ShowMsg(QStringLiteral(" 没有记录,请刷新当前数据!"), kMsgOk, kIconInformation, this);
        ClearSpecificationCard();
        return false;
    }
    const Row r = rs.first();
    // As with the list, only boxes present in the layout are filled.
    for (const auto& [box, column] : kBoxes)
        if (card.hasBox(box))
            card.setText(box, r.trimmed(column));
    spec.show(frame_, r);
    return true;
}

void FrmYJGGXZ::ClearSpecificationCard()
{
    // The bound is inclusive, and hasBox passes over numbers that have no box.
    for (int i = 0; i <= card.boxCount(); ++i)
        if (card.hasBox(i)) {
            card.setText(i, QString());
            card.setTag(i, QString());
        }
    spec.clear();
}

void FrmYJGGXZ::Choose()
{
    // Without a data row the dialog is still accepted, with a choice whose code and name are
    // empty. result_ is therefore set on both paths before it is dereferenced for the hand-over.
    const int row = CzxsGrid.row();
    if (isDataRow(row))
        result_ = PrintSpecChoice {cell(row, QStringLiteral("001")), cell(row, QStringLiteral("002"))};
    else
        result_ = PrintSpecChoice {};
    frame_.handOver().code = result_->code;
    frame_.handOver().name = result_->name;
    accept();
}

// QDialog sends accept, reject and the window's close button through done, which makes it the one
// place to save from.
void FrmYJGGXZ::done(int r)
{
    // However the dialog closes, the list's column order and widths are kept.
    if (!widthsSaved_) {
        // Set before the attempt, so a failed save is not repeated if done runs again.
        widthsSaved_ = true;
        try {
            CzxsGrid.saveColWidths();
        } catch (const DbError&) {
            // widths are a convenience; closing goes on
        }
    }
    QDialog::done(r);
}

}   // namespace qorv
