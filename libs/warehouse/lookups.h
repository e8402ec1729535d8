#pragma once

// The warehouse library's accounting item lookup beside the general code lookup:
// XT_ItemHelp, the leaf items of one item class of cwzz_item, found by the
// beginning of their code or name. Nothing in the library opens it yet; a
// caller uses it as it uses ShowHelpForm:
//
//   frame.handOver().condition = itemClass;                  // the item class
//   frame.handOver().seed = typed;
//   qorv::stockvale::XT_ItemHelp help(frame);
//   help.load();
//   qorv::execModal(help);                                   // code and name in frame.handOver()

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/lookup/lookup_service.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace qorv {
class Grid;
}

namespace qorv::stockvale {

class XT_ItemHelp : public QDialog
{
    Q_OBJECT
public:
    explicit XT_ItemHelp(LibraryFrame& frame, QWidget* parent = nullptr);

    // Lays the list out from xt_grid "cwzz_item", lists the leaf items of
    // the handed item class by code and puts the handed text in the search
    // box, which locates its item. Throws DbError or LayoutError.
    void load();
    // Fills the list from cwzz_item.
    void FillItemGrid();
    // The first item whose code, else whose name, begins with the search
    // text (exactly, letter case counts) becomes current; false when none.
    bool locate();
    // Hands the current item back (nothing on a title row) and closes.
    void ChooseItem();
    // Hands nothing back and closes.
    void cancel();

    QLineEdit* CodeText() const { return codeText_; }
    Grid* CzxsGrid() const { return grid_; }
    QPushButton* QdCommand() const { return keys_.ok; }
    QPushButton* QxCommand() const { return keys_.cancel; }

private:
    int column(const QString& key) const;

    LibraryFrame& frame_;
    QString itemClass_;
    std::optional<GridLayout> layout_;
    double dataRowHeight_ = 0;
    QLineEdit* codeText_;
    Grid* grid_;
    OkCancelKeys keys_;
};

}   // namespace qorv::stockvale
