#pragma once

// The material list: the materials of Gy_V_material in a grid laid out from
// "Gy_material", the material class tree beside it, a toolbar and a title
// bar naming the customer condition and the number of rows.
//
// The function key "Gy_Material" opens it empty with its query dialog
// (Gy_MaterialQuery) over it; the dialog's OK loads it (at most 80000 rows).
// A click on a class node lists the materials of that class and of every
// class below it. Lists open at once on a large file: the first screen is
// shown while the rest comes in from the event loop (ListLoader).
//
// The material card is opened through a replaceable hook, so that the list
// does not depend on the card:
//
//   Gy_Material::setCardOpener([](LibraryFrame& f, Gy_Material& list, const QString& mode,
//                                 const QString& number) {
//       Gy_MaterialSet card(f, &list);                 // reads mode and number from the hand-over
//       QObject::connect(&card, &Gy_MaterialSet::saved, &list, &Gy_Material::materialSaved);
//       execModal(card);
//   });
//
// Before the card opens the list puts the card's mode ("1" new, "2" stored)
// and the material number into the library's hand-over (openMode, openId)
// and empties its listCondition. The card's saves call materialSaved(),
// which reloads the list under the dialog's conditions (without the
// work-order option and without a row limit) once control returns to the
// event loop; the card's navigation moves the list's current row with
// moveCurrentRow(), which sets the hand-over's mode and number again.
//
// Deleting needs the right "Gy_material_Edit": a material a work order
// names as its product, or one that other rows refer to (stock, documents:
// the database's references), is refused with its message and nothing
// changes; otherwise its lubrication row, its auxiliary units and the
// material go in one transaction.

#include "common/forms/frame/queryable_list.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/list/list_loader.h"
#include "common/forms/masterdata/code_tree.h"
#include "common/forms/print/list_print.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QSplitter;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorv {
class Connection;
class LibraryFrame;
class ListLoader;
}   // namespace qorv

namespace qorv::rootvale {

class Gy_MaterialQuery;

class Gy_Material : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    // Opens the material card modally: mode "1" for a new material, "2" for
    // the stored material `number`; returns when the card is closed.
    using CardOpener =
        std::function<void(LibraryFrame& frame, Gy_Material& list, const QString& mode, const QString& number)>;
    static void setCardOpener(CardOpener opener);

    static constexpr int kDialogRowLimit = 80000;

    explicit Gy_Material(LibraryFrame& frame, QWidget* parent = nullptr);
    ~Gy_Material() override;

    // The dialog's OK: the dialog query under its conditions (80000 rows at most).
    void applyQuery(const QueryConditions& conditions) override;

    // The list under a condition on Gy_V_material (empty: every material), in
    // MNumber order; maxRows -1 without limit. Throws DbError when the query
    // cannot run.
    void FillList(const QueryConditions& conditions, int maxRows = -1);
    // Brings in every row of a load still running.
    void finishLoading();
    bool isLoading() const;
    // Data rows in the grid.
    int rowCount() const;

    // The reload after a card save (runs from the event loop).
    void materialSaved();
    // The reload itself: the dialog's conditions without the work-order
    // option, no row limit; the title's customer text stays.
    void reload();

    // "增加": the right, then the card for a new material.
    void NewMaterial();
    // "修改", F3, a double click: the card on the current row's material.
    void ShowMaterialCard();
    // "删除", Ctrl+D.
    void DeleteMaterial();
    // "打印" (preview false) and "预览".
    void PrintList(bool preview);
    // A toolbar key as its click.
    void runKey(const QString& key);
    QAction* key(const QString& name) const;

    // The class tree: built once when the window loads; a click on a node
    // lists its materials.
    void BuildClassTree();
    void classClicked(QTreeWidgetItem* node);
    QTreeWidgetItem* classNode(const QString& key) const { return classTree_.node(key); }

    // The card's navigation: 0 first, 1 previous, 2 next, 3 last data row.
    // False when the list has no data row or the row stays where it is.
    bool moveCurrentRow(int which);
    // The number of the material in the current row, empty on none.
    QString currentMaterial() const;

    Gy_MaterialQuery* queryWindow() const;
    // The grid columns the last load filled and how each shows its value (a price's zero empty).
    const QList<ListColumn>& loadedColumns() const;

    // --- the window's parts ----------------------------------------------
    QToolBar* SzToolbar = nullptr;
    QWidget* Pic_Title = nullptr;
    QLabel* Lab_Title = nullptr;
    QLabel* Label1 = nullptr;   // the customer condition of the last dialog query
    QLabel* lblNum = nullptr;   // "共有记录: n 条"
    QTreeWidget* Tree_List = nullptr;
    QSplitter* splitter = nullptr;
    LayoutGrid CzxsGrid;
    QTimer* Timer2 = nullptr;

    static constexpr int PictureRole = CodeTree::PictureRole;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildWindow();
    void wireKeys();
    void loadLayout();
    void placeColumns();
    void setCount(int rows);
    void guarded(const std::function<void()>& action);
    int message(const QString& text, int icon, int kind = 0);
    bool isDataRow(int row) const;
    void openCard(const QString& mode, const QString& number);
    QStringList listColumns() const;

    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    std::unique_ptr<ListLoader> loader_;
    ListPrinter printer_;
    CodeTree classTree_ {nullptr, QStringLiteral("库存物料分类")};
};

}   // namespace qorv::rootvale
