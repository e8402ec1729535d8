#pragma once

// The formula builder: a modal dialog in which the user writes one formula
// text, picks user functions from a list (their explanation shown, a double
// click puts their example into the formula) and inserts codes of materials,
// accounts, departments and other items picked from a tree.
//
// The formula travels through the library's hand-over value formulaText: the
// opener puts the current formula there, and only "公式确认" after a passed
// check overwrites it. The check is the suite's own formula evaluator
// (EvalExpression): the formula is never sent to the database as SQL.
//
//   frame.handOver().formulaText = current;
//   JC_FrmFormulaGen builder(frame);
//   execModal(builder);
//   const QString formula = frame.handOver().formulaText;

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorv {
class LibraryFrame;
class RecordSet;
}   // namespace qorv

namespace qorv::rootvale {

class JC_FrmFormulaGen : public QDialog
{
    Q_OBJECT
public:
    explicit JC_FrmFormulaGen(LibraryFrame& frame, QWidget* parent = nullptr);

    // The eleven item kinds of Combo1, in their order.
    static const QStringList& itemKinds();

    // Runs the query of item kind `kind` (position in Combo1) and builds the tree.
    void ConSult_List(int kind);
    // Fills the function list from cwzz_UserDefineFn.
    void FillListBox();
    // Builds `tree` from the rows: the root "r" with `caption`, a node "p" + code
    // reading "(code)name" per row, nested by CodeLevel under the last node of
    // the level above.
    void fill_tv(QTreeWidget* tree, const RecordSet& rows, const QString& codeColumn, const QString& nameColumn,
                 const QString& caption);
    // Whether the formula in txtFormula passes the check.
    bool CheckFormula();

    // The key of a tree node ("r", "p0101").
    static QString nodeKey(const QTreeWidgetItem* item);

    QPlainTextEdit* txtDescribe = nullptr;
    QPlainTextEdit* txtFormula = nullptr;
    QTreeWidget* lstFormulaList = nullptr;
    QComboBox* Combo1 = nullptr;
    QTreeWidget* Tree_List = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void showExplanation();
    void takeExample();
    void insertNodeCode(QTreeWidgetItem* item);
    void confirm();

    LibraryFrame& frame_;
};

}   // namespace qorv::rootvale
