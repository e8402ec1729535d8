#pragma once

// The material receipt lists of the warehouse library with their condition dialogs, each a
// configuration of DocumentListWindow and QueryDialog: KF_FrmMateInCxjg (材料入库单列表, opens,
// makes and deletes receipts in KF_FrmMateIn, and writes off purchase receipt lines: "hx"
// 核销, "qx" 弃销, through the chooser KF_FrmStockChoice), and Balance_KF_MateInList, the
// settlement's list of the same receipts (opens them in Balance_KF_MateIn, makes and deletes
// none).

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/layout/grid_layout.h"
#include "common/documents/settle/write_off.h"
#include "libs/warehouse/kind_windows.h"

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace qorv::stockvale {

DocumentListOptions mateInListOptions();
QueryDialogOptions mateInQueryOptions();

class KF_FrmMateInCxjg : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_FrmMateInCxjg(LibraryFrame& frame);

    // The write-off ("hx", `writeOff`) or its cancellation ("qx") of the purchase receipt
    // lines the clerk marks in the chooser, for the suppliers or materials of the selected
    // list rows. `choose` stands in for the chooser (tests); by default the chooser is shown.
    void writeOff(bool writeOff);
    std::function<QVector<ReceiptLineKey>(const QVector<WriteOffCandidate>& offered)> choose;

    // The codes of the selected rows the chooser looks for: suppliers (by supplier) or materials.
    QStringList selectedCodes() const;
    WriteOffBasis basis() const;

    QRadioButton* Option1 = nullptr;   // "按物料核销"
    QRadioButton* Option2 = nullptr;   // "按供应商核销"
};

using KF_FrmMateInCxtj = OptionsQueryDialog<&mateInQueryOptions>;

// The settlement's material receipt list (Balance_KF_MateInList) and its dialog.
STOCKVALE_OPTIONS_LIST(balanceMateInListOptions, balanceMateInQueryOptions, Balance_KF_MateInList,
                       Balance_KF_MateInQuery);

// The purchase receipt chooser (采购入库单选择): the offered lines, several marked at once ("√"
// in cell "004"): "选定(&C)" marks the highlighted rows, a double click toggles one; "确定(&O)"
// hands back the marked lines, "退出(&E)" none.
class KF_FrmStockChoice : public QDialog
{
    Q_OBJECT
public:
    KF_FrmStockChoice(LibraryFrame& frame, const QVector<WriteOffCandidate>& offered, QWidget* parent = nullptr);

    // The lines marked when OK was pressed (none after Exit or the close box).
    QVector<ReceiptLineKey> chosen() const { return chosen_; }
    void markHighlighted();
    void toggleCurrent();

    LayoutGrid vs;
    QPushButton *CmdChoice = nullptr, *CmdOK = nullptr, *CmdExit = nullptr;

protected:
    void done(int result) override;

private:
    LibraryFrame& frame_;
    QVector<ReceiptLineKey> chosen_;
};

}   // namespace qorv::stockvale
