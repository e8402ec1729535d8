#pragma once

// The print layout designer XT_BillPrintDesign ("单据处理"): the twin of the
// entry designer for the paper. It lays out the "default" print type of a
// document: where the printed header fields and their labels, the printed
// grid and the title stand, and how large the page surface is. "保存" writes
// the positions, the printed row height and the printed column order and
// widths in one transaction; "预览" prints the stored layout through the
// document print routines.

#include "common/forms/print/bill_print.h"
#include "sysadmin/designer/design_surface.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

class QToolBar;

namespace qorv {
class Connection;
class DY_Tybbyldy;
}   // namespace qorv

namespace qorv::keepdesk {

class XT_BillPrintDesign : public DesignerDialog
{
    Q_OBJECT
public:
    XT_BillPrintDesign(Connection& conn, const QString& accountSetName, QWidget* parent = nullptr);

    QComboBox* PrintType() const { return printType_; }
    QLineEdit* Text1() const { return rowHeight_; }

    void chooseSection(int index);
    // Offers the print type "default" when the document has print rows.
    void chooseDocument();
    void Command1_Click();
    void BillList(const QString& billCode);
    // Writes the print positions of the loaded document, the printed data
    // row height and the printed column order and widths, in one
    // transaction; on failure nothing is written and `error` says why.
    bool Bill_Save(QString* error = nullptr);
    // Gives every printed column of the loaded print type its default width
    // (xt_grid's DefaultColWidth), on the surface and in the print rows, in
    // one transaction; a failure rolls the rows back and says so. No key of
    // the window runs it.
    bool PrintHfmrgs();
    void runKey(const QString& key) override;

    // The document as stored, with the texts typed into the boxes, built
    // into `preview` (nothing shown).
    BillPrintResult buildPreview(DY_Tybbyldy& preview);

    QString loadedTextGroup() const { return loadedGroup_; }
    QString loadedPrintType() const { return loadedType_; }
    QString reportCode() const { return reportCode_; }

protected:
private:
    BillPrintRequest request() const;
    void loadPrintGrid();

    QComboBox* printType_;
    QLineEdit* rowHeight_;

    QString loadedName_;
    QString loadedGroup_;
    QString loadedType_;
    QString textGroup_;
    QString gridCode_;   // empty when the document shows no grid
    QString docGrid_;    // the document's Grid_Code as stored
    QString reportCode_;
    QString title_;
};

}   // namespace qorv::keepdesk
