/*
 * Fills an icon list with the stored pictures of one number and keeps the one the user
 * double-clicks. The opener sets the static number, calls LoadPictureToListview(), runs the dialog
 * and reads chosen(). The list shows small icons, while images_ holds the full pictures in the
 * same order, so an item's row finds its picture.
 */
#include "libs/base/printparams/frm_tpxz.h"

#include "common/documents/printspec/print_spec_store.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/picture_field.h"
#include "platform/compat/twips.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QStatusBar>
#include <QVBoxLayout>

namespace qorv::rootvale {

// Both values belong to the class, not to a window, so they must be set anew whenever another
// target or number is wanted. The load reads PictureNumber only; PictureTarget is not used by the
// chooser's own methods.
int FrmTPXZ::PictureTarget = 0;
qint32 FrmTPXZ::PictureNumber = 0;

FrmTPXZ::FrmTPXZ(qorv::LibraryFrame& frame, QWidget* parent) : QDialog(parent), frame_(frame)
{
    setWindowTitle(QStringLiteral("选择"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(7590), twipsToPixels(7095));
    setStyleSheet(QStringLiteral("QDialog, QListWidget { background-color: rgb(196, 208, 255); }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setIconSize(QSize(48, 48));
    ListView1->setResizeMode(QListView::Adjust);
    // Static movement stops the user from dragging icons about, so the items keep the order in
    // which images_ was filled.
    ListView1->setMovement(QListView::Static);
    ListView1->setFlow(QListView::LeftToRight);
    ListView1->setWrapping(true);
    ListView1->setGridSize(QSize(96, 84));
    layout->addWidget(ListView1, 1);
    StatusBar1 = new QStatusBar(this);
    panel1 = new QLabel(StatusBar1);
    panel2 = new QLabel(StatusBar1);
    StatusBar1->addWidget(panel1, 1);
    StatusBar1->addWidget(panel2, 1);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    move(0, 0);

    connect(ListView1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ClickedIndex = ListView1->row(item) + 1; });
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The position is set here as well, so choose() does not depend on an earlier single
        // click. A double click on the third icon has row 2, gives ClickedIndex 3 and picks
        // images_[2].
        ClickedIndex = ListView1->row(item) + 1;
        choose();
    });
}

void FrmTPXZ::LoadPictureToListview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ListView1->clear();
    images_.clear();
    // The same chooser is opened repeatedly; without this reset, closing it with no choice would
    // hand back the picture of the previous opening.
    chosen_.reset();
    panel1->setText(QStringLiteral("正在从数据库中载入图片...... "));
    panel2->clear();
    // Override cursors stack, so the one set above needs exactly one restore. The destructor does
    // this on each way out: the empty result, an unreadable picture, the normal end or an
    // exception from the query.
    struct Done
    {
        QLabel* panel;
        ~Done()
        {
            panel->clear();
            QApplication::restoreOverrideCursor();
        }
    } done {panel1};

    // Titles that begin with the number's digits and the letter a, in the order they were stored.
    const RecordSet rs = diagramPictures(frame_.connection(), PictureNumber);
    if (rs.isEmpty())
        return;
    panel2->setText(QStringLiteral("图片数量: %1").arg(rs.count()));
    for (const Row r : rs) {
        const QString title = r.isNull("title") ? QString() : r.value("title").toString();
        QImage image;
        if (!FieldToPicture(r.value("BinData"), image)) {
            // The rows before this one stay choosable.
            showPlainBox(QString(),
                         QStringLiteral("%1 %2: %3")
                             .arg(kNoPictureErrorNumber)
                             .arg(QStringView(kNoPictureErrorDescription))
                             .arg(title),
                         this);
            return;
        }
        // Picture and item are added together, and only after the picture was read. An unreadable
        // row therefore adds neither, and the two lists stay equal in length.
        images_.append(image);
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(image)), title, ListView1);
        item->setTextAlignment(Qt::AlignHCenter);
    }
}

void FrmTPXZ::choose()
{
    // Nothing listed, or a position that names no picture of this list: no choice.
    if (ClickedIndex < 1 || ClickedIndex > images_.size())
        return;
    // The index is 1-based: with four pictures, 1 to 4 pass the test above and 4 reads images_[3].
    // The picture is stored before accept() so that it is there when the opener's modal call
    // returns.
    chosen_ = images_[ClickedIndex - 1];
    accept();
}

}   // namespace qorv::rootvale
