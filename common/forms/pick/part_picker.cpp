/*
 * Builds a small dialog with a one-column grid, fills it with a work order's part names and hands
 * the chosen name back as a value. The constructor creates the controls, sets up the grid and only
 * then reads the rows, because the reading counts from the fixed title row. The handlers for the
 * buttons and the double click store the choice in one string and end the dialog. The free
 * function at the end reads that string once the modal run is over, an empty one standing for no
 * choice.
 */
#include "common/forms/pick/part_picker.h"

#include "common/documents/print/print_store.h"
#include "common/forms/controls/dialog_keys.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/grid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv {

namespace {

constexpr int kFixedRowHeight = 400;   // twips
constexpr int kDataRowHeight = 350;
constexpr int kColumnWidth = 2000;

}   // namespace

frmSCRBXZBJ::frmSCRBXZBJ(Connection& conn, const QString& workOrder, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSCRBXZBJ"));
    setWindowTitle(QStringLiteral("生产日报选择部件"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(3150), twipsToPixels(5265));

    CzxsGrid = new Grid(this);
    CzxsGrid->setObjectName(QStringLiteral("CzxsGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CzxsGrid, 1);
    // Ordinary buttons: Enter and Esc are not bound to them; they share the row's width.
    OkCancelRowOptions options = pickerKeys();
    options.at = KeysAt::Across;
    const OkCancelKeys keys = addOkCancelRow(*this, *layout, options);
    Command1 = keys.ok;
    Command2 = keys.cancel;

    connect(Command1, &QPushButton::clicked, this, &frmSCRBXZBJ::pick);
    connect(Command2, &QPushButton::clicked, this, &frmSCRBXZBJ::cancel);
    connect(CzxsGrid, &Grid::dblClick, this, &frmSCRBXZBJ::pick);

    SetUpPartGrid();
    readParts(conn, workOrder);
}

frmSCRBXZBJ::~frmSCRBXZBJ() = default;

void frmSCRBXZBJ::SetUpPartGrid()
{
    Grid& g = *CzxsGrid;
    g.setSelectionMode(Grid::SelectionByRow);
    g.setFixedCols(0);
    g.setCols(1);
    g.setRows(2);
    g.setFixedRows(1);
    g.setRowHeight(0, kFixedRowHeight);
    g.setTextMatrix(0, 0, QStringLiteral("部件"));
    g.setRowHeight(1, kDataRowHeight);
    g.setColWidth(0, kColumnWidth);
}

void frmSCRBXZBJ::readParts(Connection& conn, const QString& workOrder)
{
    // In the order the database returns them; a part stored twice is listed twice.
    const RecordSet rs = PrintPartRows(conn, workOrder);
    if (rs.isEmpty())
        return;   // the single empty data row stays
    Grid& g = *CzxsGrid;
    // The title row is counted in: 3 parts make 4 rows, with the parts in rows 1 to 3.
    g.setRows(g.fixedRows() + rs.count());
    int row = g.fixedRows();
    for (const Row& r : rs) {
        // A null name still takes a row; picking that row counts as no choice.
        g.setTextMatrix(row, 0, r.isNull("bjname") ? QString() : r.string("bjname").trimmed());
        g.setRowHeight(row, kDataRowHeight);
        ++row;
    }
    // Makes the first part current, so that confirming straight away picks it.
    g.setRow(g.fixedRows());
}

void frmSCRBXZBJ::pick()
{
    const int r = CzxsGrid->row();
    // A current row in the title or outside the grid gives an empty choice, and so does a blank
    // data row; the dialog then ends as rejected.
    chosen_ = r >= CzxsGrid->fixedRows() && r < CzxsGrid->rows() ? CzxsGrid->textMatrix(r, 0).trimmed() : QString();
    done(chosen_.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}

void frmSCRBXZBJ::cancel()
{
    chosen_.clear();
    done(QDialog::Rejected);
}

std::optional<QString> PickWorkOrderPart(Connection& conn, const QString& workOrder, QWidget* parent)
{
    frmSCRBXZBJ chooser(conn, workOrder.trimmed(), parent);
    execModal(chooser);
    // Closing from the title bar runs neither handler and leaves the string empty, so it counts as
    // no choice too.
    if (chooser.chosen().isEmpty())
        return std::nullopt;
    return chooser.chosen();
}

}   // namespace qorv
