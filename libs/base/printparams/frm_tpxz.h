#pragma once

// The picture chooser "选择" (frmTPXZ): the stored diagram pictures of
// Gy_images whose title begins with the number on offer followed by the
// letter a ("8a", "8a2", not "18a" or "8b"), as large icons in the order the
// database returns them; a double click hands the picture back and closes.
//
// The print format window sets PictureTarget (1 the cutting diagram, 2 the
// imposition diagram) and PictureNumber before it opens the chooser; both are
// the library's values and outlive the window.
//
//   FrmTPXZ::PictureTarget = 1; FrmTPXZ::PictureNumber = 8;
//   FrmTPXZ chooser(frame, this);          // one chooser serves every opening
//   chooser.LoadPictureToListview();
//   execModal(chooser);
//   if (chooser.chosen()) image->setPixmap(QPixmap::fromImage(*chooser.chosen()));

#include <QDialog>
#include <QImage>
#include <QVector>

#include <optional>

class QLabel;
class QListWidget;
class QStatusBar;

namespace qorv {
class LibraryFrame;
}

namespace qorv::rootvale {

class FrmTPXZ : public QDialog
{
    Q_OBJECT
public:
    explicit FrmTPXZ(qorv::LibraryFrame& frame, QWidget* parent = nullptr);

    static int PictureTarget;      // 1 Image1 (cutting), 2 Image2 (imposition)
    static qint32 PictureNumber;   // the number whose pictures are offered

    // Empties and refills the list from Gy_images for PictureNumber. A
    // picture that cannot be read stops the load there and is reported; the
    // pictures before it stay choosable.
    void LoadPictureToListview();
    // The picture chosen by the last double click, if any.
    const std::optional<QImage>& chosen() const { return chosen_; }

    QListWidget* ListView1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* panel1 = nullptr;   // loading text
    QLabel* panel2 = nullptr;   // count
    int ClickedIndex = 0;       // 1-based position of the item last clicked

private:
    void choose();

    qorv::LibraryFrame& frame_;
    QVector<QImage> images_;   // ImageList1: the pictures at their own size
    std::optional<QImage> chosen_;
};

}   // namespace qorv::rootvale
