#pragma once

// What a list window offers its query dialog and the dispatcher.
//
// A list opens empty; its query dialog collects the conditions and, on OK,
// loads the list with them. The dialog belongs to the list: made with it,
// hidden between uses (so its boxes keep their values), shown again by the
// list's query key. The dispatcher joins the two for a function key in one
// line of the table (listWithQuery, section_dispatcher.h):
//
//   class Gy_Material : public QWidget, public qorv::QueryableList {
//   public:
//       explicit Gy_Material(qorv::LibraryFrame& frame);
//       void applyQuery(const qorv::QueryConditions& c) override { condition_ = c; RefreshList(); }
//       void onQueryKey() { showQueryDialog(); }            // "cx": the dialog again, boxes as left
//   };
//   class Gy_MaterialQuery : public QDialog {
//   public:
//       Gy_MaterialQuery(qorv::LibraryFrame& frame, QWidget* list);
//       qorv::QueryConditions conditions() const;           // from its boxes
//       void accept() override { if (checkBoxes()) QDialog::accept(); }   // OK: checks, hides, loads
//   };
//
// The conditions travel as a text with "?" for each value and the values
// bound in their order; a typed value never enters the text.

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <concepts>

namespace qorv {

struct QueryConditions
{
    QString where;          // a condition on the list's rows ("" selects every row)
    QVariantList params;    // the values of its "?", in order
    // The dialog's boxes as the clerk left them (trimmed texts by box index), for what a
    // list shows of its conditions; they never enter the statement.
    QMap<int, QString> texts = {};
    // The codes behind those boxes (trimmed tags by box index) and the chosen texts of the
    // dialog's drop-down rows in their order, for a report whose statement takes them as values.
    QMap<int, QString> tags = {};
    QStringList choices = {};
    // A paged report's current page (its code); empty when the report is not paged.
    QString page = {};
    // The dialog's single tick boxes (its options' ticks, in order): ticked or not.
    QVector<bool> ticks = {};
    // The codes ticked in the dialog's warehouse list when the statement places them itself
    // (QueryWarehouseList::asValues); the condition then only empties the list when none is.
    QStringList warehouses = {};

    bool isEmpty() const { return where.trimmed().isEmpty(); }
};

// A query dialog of a list: a dialog whose conditions() a list loads with.
template <class Dialog>
concept ListQueryDialog = std::derived_from<Dialog, QDialog> && requires(const Dialog& d) {
    { d.conditions() } -> std::convertible_to<QueryConditions>;
};

class QueryableList
{
public:
    virtual ~QueryableList() = default;

    // Loads the list under the dialog's conditions (the dialog's OK).
    virtual void applyQuery(const QueryConditions& conditions) = 0;

    // The list's query dialog, null until one is given.
    QDialog* queryDialog() const { return queryDialog_; }
    // Gives the list its dialog: the dialog's OK (accepted) then loads the
    // list with the conditions `conditions` reads from it. The dialog should
    // be a child of the list's window, which then deletes it (the list must
    // outlive it).
    template <ListQueryDialog Dialog>
    void setQueryDialog(Dialog* dialog)
    {
        queryDialog_ = dialog;
        QObject::connect(dialog, &QDialog::accepted, dialog, [this, dialog] { applyQuery(dialog->conditions()); });
    }
    // Shows the dialog again, modelessly (the list's query key); its OK loads
    // the list. False when the list has no dialog.
    bool showQueryDialog() const;

private:
    QPointer<QDialog> queryDialog_;
};

// A list window the dispatcher can open with its query dialog.
template <class List>
concept QueryableListWindow = std::derived_from<List, QWidget> && std::derived_from<List, QueryableList>;

} // namespace qorv
