#pragma once

// The entry layout designer XT_BillDesign ("单据处理"): pick a section and a
// document form, lay out its header boxes and grid on the design surface and
// save the positions into the layout tables of the account set. The first
// save of a document also creates its "default" print rows. The toolbar opens
// the header items picker, the grid column settings and the print types.
//
//   XT_BillDesign d(conn, "001 测试帐套");
//   d.ComboName()->setCurrentText("入库单");
//   d.Command1_Click();
//   d.surface()->dragLabel(2, 300, 0);
//   QString error;
//   if (!d.Bill_Save(&error)) ...

#include "sysadmin/designer/design_surface.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

class QToolBar;

namespace qorv {
class Connection;
}

namespace qorv::keepdesk {

class XT_BillDesign : public DesignerDialog
{
    Q_OBJECT
public:
    XT_BillDesign(Connection& conn, const QString& accountSetName, QWidget* parent = nullptr);

    QToolBar* SzToolbar() const { return bar_.toolbar; }

    // The documents of the chosen section into ComboName.
    void chooseSection(int index);
    // "确定": builds the surface for the document named in ComboName.
    void Command1_Click();
    // Builds the surface for the document with that code.
    void BillList(const QString& billCode);
    // Writes the loaded document's layout, the grid's column order and
    // widths, and on the first save the "default" print rows, in one
    // transaction. On failure nothing is written and `error` says why.
    bool Bill_Save(QString* error = nullptr);
    // A toolbar key ("SD", "HD", "Save", "sx", "Item", "bx", "type", "bz", "Exit").
    void runKey(const QString& key) override;

    QString loadedTextGroup() const { return loadedGroup_; }

protected:
public slots:
    void done(int result) override;

private:
    void saveColumnOrder();

    QString loadedName_;
    QString loadedGroup_;
    QString loadedGrid_;
};

// Keepdesk's main window opens the designers through this: the account set's
// database opened for the suite's login, the entry or the print designer
// shown modal on it.
void openLayoutDesigner(QWidget* parent, const QString& database, const QString& setName, bool printLayout);

}   // namespace qorv::keepdesk
