#pragma once

// KF_FrmMateChoice: the material chooser of the stock count. The material
// classes as a tree with check boxes; checking a class checks the classes
// coded below it and lists the materials of the checked classes that have
// stock in the count's warehouse, all selected. The clerk deselects what is not
// to be counted and presses "选定"; chosen() then names the materials.
//
//   KF_FrmMateChoice chooser(frame, warehouseCode, form);
//   execModal(chooser);
//   fillCountFromChoice(conn, fill, chooser.chosen(), lines);

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorv {

class LayoutGrid;
class LibraryFrame;

class KF_FrmMateChoice : public QDialog
{
    Q_OBJECT
public:
    KF_FrmMateChoice(LibraryFrame& frame, const QString& warehouse, QWidget* parent = nullptr);
    ~KF_FrmMateChoice() override;

    // Checks or unchecks the class `code` ("" the root) as a click on its box does.
    void checkClass(const QString& code, bool on);
    // The material numbers chosen by "选定"; empty when the window was left otherwise.
    QStringList chosen() const { return chosen_; }

    QTreeWidget* tree() const { return tree_; }
    LayoutGrid& list() const { return *list_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* exitButton() const { return exit_; }

private:
    void loadClassTree();
    void checkClassBranch(const QString& code, bool on);
    void loadChoiceList();
    void itemChanged(QTreeWidgetItem* item);
    void choose();

    LibraryFrame& frame_;
    QString warehouse_;
    QTreeWidget* tree_ = nullptr;
    LayoutGrid* list_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* exit_ = nullptr;
    QStringList chosen_;
    bool busy_ = false;
};

}   // namespace qorv
