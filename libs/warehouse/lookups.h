#pragma once

// The warehouse library's two lookups beside the general code lookup:
//
// - the fixed-order code lookup (XT_TybmczFrmcgy): the general lookup of a
//   definition whose rows keep the order the statement gives them (a title
//   click only makes its column current), and which can be told to drop a
//   handed query override;
// - the accounting item lookup XT_ItemHelp: the leaf items of one item
//   class of cwzz_item, found by the beginning of their code or name.
//
// Nothing in the library opens them yet; a caller uses them as it uses
// ShowHelpForm:
//
//   frame.handOver().condition = "01";                       // "#" of the statement
//   const qorv::LookupResult r = qorv::stockvale::ShowFixedOrderLookup(frame, "KF_Help", typed);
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

// Opens the fixed-order lookup of `helpCode` with the typed text as
// ShowHelpForm does (hand-over condition and query override, the override
// emptied; with ignoreOverride the override is dropped instead of used);
// the chosen code and name also go into the hand-over.
LookupResult ShowFixedOrderLookup(LibraryFrame& frame, const QString& helpCode, const QString& seed,
                                  bool ignoreOverride = false, QWidget* parent = nullptr);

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

protected:
    // Esc closes nothing: neither key is the dialog's cancel button.
    void keyPressEvent(QKeyEvent* event) override;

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
