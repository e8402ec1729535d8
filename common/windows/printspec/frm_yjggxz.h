#pragma once

// The print format chooser " 印件规格选择" (frmYJGGXZ) of the work
// order and the sales order: the stored print formats of GY_printVersion in
// code order, narrowed by cut count (开纸 .. 开) and number of ups (排版数),
// the clicked one shown read-only in the card with its two diagrams, and the
// chosen one's code and name handed back. It writes nothing.
//
// The opener's whole use:
//
//   if (const std::optional<PrintSpecChoice> c = choosePrintSpecification(frame, this)) {
//       // c->code empty: chosen while no print format was current
//       text2->setText(c->name); tag = c->code;
//   }
//
// choosePrintSpecification also leaves the choice in the library's lookup
// results (HandOver code and name) as the old openers read them.

#include "common/forms/layout/grid_layout.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/windows/printspec/print_spec_card.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QToolBar;

namespace qorv {

class Connection;
class LibraryFrame;

struct PrintSpecChoice
{
    QString code;   // NameID, trimmed
    QString name;   // YinJianVerName, trimmed
};

// Opens the chooser modally and waits; the choice, or nothing when the user
// left with "退出" or the close box. When the chooser cannot open (its
// layouts of "Gy_setGGCC" missing, a database error) the reason is shown in
// the library's message box and nothing comes back.
std::optional<PrintSpecChoice> choosePrintSpecification(LibraryFrame& frame, QWidget* parent = nullptr);

class FrmYJGGXZ : public QDialog
{
    Q_OBJECT
public:
    // Start-up: the card's and the list's layouts, every print format,
    // the combos' lists. Throws LayoutError or DbError.
    explicit FrmYJGGXZ(LibraryFrame& frame, QWidget* parent = nullptr);
    ~FrmYJGGXZ() override;

    // Lists the print formats in code order; a cut count or number of ups
    // that is not empty narrows the list to equal values.
    void LoadSpecificationList(const QString& cutCount = QString(), const QString& ups = QString());
    // "查询": the list narrowed by Text1 and Text2; the card is emptied.
    void Query();
    // The list's current row in the card (a click on a data row).
    void ShowCurrentSpecification();
    bool ShowSpecificationCard();
    void ClearSpecificationCard();
    // "确定" or a double click: the current row's code and name, then close.
    void Choose();
    // What the dialog handed back; nothing unless Choose ran.
    const std::optional<PrintSpecChoice>& result() const { return result_; }

    QToolBar* Toolbar1 = nullptr;
    QLineEdit* Text1 = nullptr;   // cut count
    QLineEdit* Text2 = nullptr;   // number of ups
    QPushButton* Command1 = nullptr;
    QWidget* Frame1 = nullptr;   // the card, read-only
    HeaderBoxPanel card;
    PrintSpecControls spec;
    LayoutGrid CzxsGrid;

protected:
    void done(int r) override;

private:
    void guarded(const std::function<void()>& action);
    QString cell(int row, const QString& key) const;
    bool isDataRow(int row) const;

    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    std::optional<PrintSpecChoice> result_;
    bool widthsSaved_ = false;
};

}   // namespace qorv
