// The product name lookup of the work order and sales order windows ("产品名称查询"): the
// products of one customer's work orders, positioned while typing by code, name or pinyin
// initials, a wider query by customer and material, and the chosen product's name, model,
// unit and kind handed back.
//
//   const std::optional<qorv::ProductNamePick> p = qorv::PickProductName(frame, customerName, "", this);
//   if (p) { nameBox->setText(p->name); modelBox->setText(p->model); ... }
//
// The window reads its definition ("ywgl_MateriaCZ" in xt_tyhelp) for its layout and the code
// and name columns; its query is its own, on the view of work orders with their products.
#pragma once

#include "common/documents/workorder/order_lookups.h"
#include "common/forms/lookup/lookup_grid_layout.h"
#include "common/windows/workorder/work_order_entry_points.h"

#include <QDialog>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace qorv {

class Connection;
class Grid;
class LibraryFrame;

class frmGDYCPMCCX : public QDialog
{
    Q_OBJECT
public:
    frmGDYCPMCCX(LibraryFrame& frame, const QString& customer, const QString& startText, QWidget* parent = nullptr);
    ~frmGDYCPMCCX() override;

    // Reads the definition and the layout and lists the customer's products whose names begin
    // with the start text. False with the reason when any step fails.
    bool load(QString* why = nullptr);
    // The start text into the search box (which searches) and the focus to the list.
    void startText();
    // Runs the current query and fills the list; nothing changes when it finds no row.
    void FillProductList();
    // Places the cursor on the first row from `startRow` whose code begins with the search text
    // (case ignored), else whose name does (case counts), else whose pinyin initials do (the
    // text in upper case). False when none does.
    bool search(int startRow);
    // "下一个": the search from the row after the current one.
    bool searchNext();
    // "查询": every customer's products under the customer and material boxes.
    void BuildConditionQuery();
    // "确定", a double click: hands back the current row and closes.
    void ReturnChosenProduct();
    // "取消": no product, closes.
    void cancel();
    // "全清": empties the customer and material boxes (their tags stay).
    void clearConditions();
    // The customer lookup of the customer box.
    void lookUpCustomer();

    // The product handed back; none when nothing was chosen.
    const std::optional<ProductNamePick>& result() const { return result_; }

    QLineEdit* CodeText = nullptr;
    QPushButton* Command5 = nullptr;     // 下一个
    QPushButton* Command1 = nullptr;     // 确定
    QPushButton* Command2 = nullptr;     // 取消
    QPushButton* Command6 = nullptr;     // 全清
    QPushButton* Command7 = nullptr;     // 查询
    QPushButton* Kvcommandf = nullptr;   // customer lookup
    QLineEdit* LrText[3] = {};           // 1 customer, 2 material code or name (0 unused)
    Grid* CzxsGrid = nullptr;

protected:
    void done(int r) override;
    // The list's focus-in: a Left-arrow press goes to the list and is handled at once.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int column(const QString& key) const;
    void onGridClick();
    void pressLeft();
    void finish();

    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    QString customer_;
    QString startText_;
    QString gridCode_, codeKey_, nameKey_;
    ProductNameFilter filter_;   // what the list shows now
    LookupLayout layout_;
    bool loaded_ = false;
    bool saved_ = false;
    std::optional<ProductNamePick> result_;
};

}   // namespace qorv
