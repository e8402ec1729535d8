#pragma once

// Gy_CustomerCxjg: the customer list (客户档案列表). It opens empty and is
// loaded by its query dialog Gy_CustomerQuery: at most the login's
// RecCountOption customers of Gy_V_Customer under the dialog's conditions,
// in code order, into the grid laid out from "Gy_Customer" (column 0 always
// carries the code). From a line the user opens the customer card, the
// contacts and the follow-up windows, or deletes the customer with its
// contacts and follow-up records in one transaction; the card's opening
// mode "1" adds a customer. Adding and deleting need the library's customer
// edit right (LibraryProfile); viewing, printing and the other windows need
// none beyond the list's own.
//
// Both the base data library ("Gy_Customer") and the business library
// ("ywgl_Customer") open it with its dialog in one line:
//
//   d->setList<qorv::Gy_CustomerCxjg, qorv::Gy_CustomerQuery>("Gy_Customer");

#include "common/forms/frame/queryable_list.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/print/list_print.h"

#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QToolBar;

namespace qorv {

class Connection;
class LibraryFrame;
class ListLoader;

class Gy_CustomerCxjg : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    explicit Gy_CustomerCxjg(LibraryFrame& frame, QWidget* parent = nullptr);
    ~Gy_CustomerCxjg() override;

    // The query dialog's OK: the list under its conditions.
    void applyQuery(const QueryConditions& conditions) override;

    QAction* key(const QString& name) const { return keys_.value(name); }
    // Runs a toolbar key as its click does (`fromKeyboard`: its shortcut).
    void runKey(const QString& name, bool fromKeyboard = false);

    // --- procedures of the list --------------------------------------------
    // Starts the load under ListCondition; the first screen is in when it
    // returns, the rest follows from the event loop (finishLoad: all now).
    void LoadList();
    void finishLoad();
    void OpenCustomerCard(bool fromButton = false);
    void AddCustomer();
    void DeleteCustomer();
    void OpenRecords(const QString& key);   // "lx", "CP", "bg", "Fy"

    int dataRows() const;
    // The trimmed code of the current data line (key "001"), empty on none.
    QString currentCode() const;
    const QueryConditions& listCondition() const { return ListCondition; }

    QToolBar* SzToolbar = nullptr;
    QLabel* Lab_Title = nullptr;
    QLabel* lblNum = nullptr;
    LayoutGrid CxbbGrid;
    ListPrinter printer;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool editRight(bool fromKeyboard);
    void refreshQuestion();
    // The current line's code when that customer is stored; otherwise none,
    // the user told why (of an empty list only when sayWhenEmpty).
    std::optional<QString> storedCurrentCode(bool sayWhenEmpty);
    QString lineCode(int row) const;
    QString lineName(int row) const;
    int message(const QString& text, int icon, int kind = 0);

    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    QHash<QString, QAction*> keys_;
    QueryConditions ListCondition;
    ListLoader* loader_ = nullptr;
    bool countWhenLoaded_ = true;   // a query shows the count; a refresh keeps it
};

}   // namespace qorv
