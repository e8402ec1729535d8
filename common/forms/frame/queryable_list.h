#pragma once

// What a list window offers its query dialog and the dispatcher.
//
// A list opens empty; its query dialog collects the conditions and, on OK,
// loads the list with them. The dialog belongs to the list: made with it,
// hidden between uses (so its boxes keep their values), shown again by the
// list's query key. The dispatcher joins the two for a function key in one
// line of the table (SectionDispatcher::setList, section_dispatcher.h):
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

#include "common/forms/frame/query_conditions.h"

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <concepts>

namespace qorv {

// A query dialog of a list: a dialog whose conditions() a list loads with.
template <class Dialog>
concept ListQueryDialog = std::derived_from<Dialog, QDialog> && requires(const Dialog& d)
{
    {
        d.conditions()
        } -> std::convertible_to<QueryConditions>;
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
    template <ListQueryDialog Dialog> void setQueryDialog(Dialog* dialog)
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

}   // namespace qorv
