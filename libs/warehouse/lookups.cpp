/*
 * Offers two ways to pick a code, one by running the general lookup service under an adjusted
 * profile, the other by a dialog of its own. The dialog's load() has to run before it is shown: it
 * takes class and seed from the frame's hand-over, lays out the grid, fills it and sets the search
 * box, whose change signal moves the current row. Choosing and cancelling both write code and name
 * into that same hand-over, so the caller reads them after the dialog closes.
 */
#include "libs/warehouse/lookups.h"
#include "libs/warehouse/lookup_rows.h"

#include "platform/compat/twips.h"
#include "platform/grid/grid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qorv::stockvale {

namespace {

// The library's lookup build in fixed order: no sort on a title click, the
// condition at a bare "#", a smaller window, column 0 for a code or name key
// the layout lacks.
LookupProfile fixedOrderProfile(const LibraryFrame& frame)
{
    // Whatever is not overridden below stays as the frame's general lookup has it.
    LookupProfile p = LookupProfile::of(frame);
    p.headerSorts = false;
    p.conditionMarker = QStringLiteral("#");
    p.clientTwips = QSize(7710, 8100);
    p.missingKeyColumnIsFirst = true;
    return p;
}

}   // namespace

LookupResult ShowFixedOrderLookup(LibraryFrame& frame, const QString& helpCode, const QString& seed,
                                  bool ignoreOverride, QWidget* parent)
{
    LookupService service(frame.connection(), frame.handOver(), fixedOrderProfile(frame), LookupContext::of(frame),
                          parent);
    service.setIgnoreOverride(ignoreOverride);
    return service.show(0, helpCode, seed);
}

// Builds and connects the widgets but reads no data. The frame is held by reference and must
// outlive the dialog.
XT_ItemHelp::XT_ItemHelp(LibraryFrame& frame, QWidget* parent)
    : QDialog(parent), frame_(frame), codeText_(new QLineEdit(this)), grid_(new Grid(this))
{
    setObjectName(QStringLiteral("XT_ItemHelp"));
    setWindowTitle(QStringLiteral("核算项目编码参照表"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    codeText_->setObjectName(QStringLiteral("CodeText"));
    grid_->setObjectName(QStringLiteral("CzxsGrid"));
    // Neither button answers Enter or Esc: the search box keeps the keys.
    keys_ = okCancelKeys(*this, selfConnectedKeys(QStringLiteral("QdCommand"), QStringLiteral("QxCommand")));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("编码或名称"), this));
    top->addWidget(codeText_);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(grid_);
    box->addLayout(keys_.row);
    resize(twipsToPixels(6000), twipsToPixels(6500));

    connect(codeText_, &QLineEdit::textChanged, this, [this] { locate(); });
    connect(keys_.ok, &QPushButton::clicked, this, &XT_ItemHelp::ChooseItem);
    connect(keys_.cancel, &QPushButton::clicked, this, &XT_ItemHelp::cancel);
    connect(grid_, &Grid::dblClick, this, &XT_ItemHelp::ChooseItem);
}

void XT_ItemHelp::keyPressEvent(QKeyEvent* event)
{
    // QDialog would answer Esc with reject(), passing by cancel() and the clearing it does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void XT_ItemHelp::load()
{
    itemClass_ = frame_.handOver().condition;
    GridLayoutOptions options = GridLayoutOptions::of(frame_);
    options.lookupList = true;
    // The layout comes before the fill, because column() and the row height depend on it.
    layout_ = TryLoadGridLayout(frame_.connection(), *grid_, QStringLiteral("cwzz_item"), options);
    if (layout_)
        dataRowHeight_ = layout_->settings.DataRowHeight;
    FillItemGrid();
    const QString seed = frame_.handOver().seed.trimmed();
    // setText() signals only a changed text, so a seed equal to the box's text, such as empty on a
    // first load, must be located here.
    if (codeText_->text() == seed)
        locate();
    else
        codeText_->setText(seed);
}

int XT_ItemHelp::column(const QString& key) const
{
    // A key the layout lacks puts its value into column 0.
    const int c = layout_ ? FindColumn(key, *layout_) : -1;
    return c < 0 ? 0 : c;
}

void XT_ItemHelp::FillItemGrid()
{
    const RecordSet rs = leafItems(frame_.connection(), itemClass_);
    const int fixed = grid_->fixedRows();
    // Title rows plus one row per item: with 1 title row and 3 items the grid has 4 rows, items in
    // 1 to 3.
    grid_->setRows(fixed + rs.count());
    const int code = column(QStringLiteral("001")), name = column(QStringLiteral("002"));
    const int quantity = column(QStringLiteral("003")), measure = column(QStringLiteral("004"));
    int row = fixed;
    for (const Row& r : rs) {
        grid_->setTextMatrix(row, code, r.string("ItemCode").trimmed());
        grid_->setTextMatrix(row, name, r.string("ItemName").trimmed());
        if (!r.isNull("QuantityFlag") && r.toBool("QuantityFlag"))
            grid_->setTextMatrix(row, quantity, QStringLiteral("√"));
        grid_->setTextMatrix(row, measure, r.string("Measure").trimmed());
        // Without a positive height from the layout the grid keeps its own.
        if (dataRowHeight_ > 0)
            grid_->setRowHeight(row, int(std::lround(dataRowHeight_)));
        ++row;
    }
}

bool XT_ItemHelp::locate()
{
    const QString text = codeText_->text().trimmed();
    const int code = column(QStringLiteral("001"));
    // All codes are tried before any name: for "10", a code "1001" in row 5 wins over a name
    // "10mm" in row 2. An empty text matches the first item.
    for (int col : {code, column(QStringLiteral("002"))}) {
        for (int r = grid_->fixedRows(); r < grid_->rows(); ++r) {
            if (!grid_->textMatrix(r, col).startsWith(text))
                continue;
            grid_->setRow(r);
            // The code column becomes current even when the name matched.
            grid_->setCol(code);
            grid_->setTopRow(r);
            return true;
        }
    }
    // Without a match the current row stays where it was.
    return false;
}

void XT_ItemHelp::ChooseItem()
{
    HandOver& h = frame_.handOver();
    const int r = grid_->row();
    // With no item row current the dialog still accepts, so an empty code, not the dialog result,
    // tells the caller nothing was chosen.
    if (r < grid_->fixedRows() || r >= grid_->rows()) {
        h.code.clear();
        h.name.clear();
    } else {
        h.code = grid_->textMatrix(r, column(QStringLiteral("001"))).trimmed();
        h.name = grid_->textMatrix(r, column(QStringLiteral("002"))).trimmed();
    }
    accept();
}

void XT_ItemHelp::cancel()
{
    // Emptied so that a code left from an earlier lookup is not taken for a choice.
    frame_.handOver().code.clear();
    frame_.handOver().name.clear();
    reject();
}

}   // namespace qorv::stockvale
