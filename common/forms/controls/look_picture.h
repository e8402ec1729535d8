#pragma once

// LookPicture: the material picture window ("物料图片").
//
// One picture view fills the window; its quick toolbar steps the zoom by 10
// between 10 and 1000 percent. Maximising or minimising the window and
// restoring it brings back the scroll position held before.
//
// The window knows no database: the material card hands it the bytes of the
// material's picture (column MPicture of Gy_Material), which it shows from
// memory.
//
//   LookPicture window(card);
//   window.LoadImage(pictureBytes);   // may be left out: an empty window
//   window.showModal();

#include <QDialog>

#include <functional>

namespace qorv {

class SuperPicCtl;

class LookPicture : public QDialog
{
    Q_OBJECT
public:
    explicit LookPicture(QWidget* parent = nullptr);

    // Shows the picture held in `bytes` at 100 percent; false (and an empty
    // view) when the bytes are no picture.
    bool LoadImage(const QByteArray& bytes);
    // Runs the window modally through the dialog door; returns when closed.
    void showModal();

    // Opens the window modally on the picture `fetch` returns (the material
    // card passes a reader of the material's MPicture column).
    static void showMaterialPicture(QWidget* parent, const std::function<QByteArray()>& fetch);

    SuperPicCtl* SuperPicCtl1() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    SuperPicCtl* view_;
    bool centred_ = false;
};

}   // namespace qorv
