#pragma once

// The rights query: one row per function, one column per role, "√" where the
// role holds the function (view Gy_V_Role). Its condition dialog narrows it
// to one section and one role and stays hidden between queries.

#include "common/forms/layout/grid_layout.h"
#include "common/forms/print/list_print.h"

#include <QDialog>
#include <QWidget>

#include <memory>

class QComboBox;
class QPushButton;
class QToolBar;

namespace qorv {
class LibraryFrame;
}

namespace qorv::gatevale {

class Gy_QsQueryList;

class Gy_QsQuery : public QDialog
{
    Q_OBJECT
public:
    Gy_QsQuery(LibraryFrame& frame, Gy_QsQueryList* list);
    QComboBox* Combo1 = nullptr;   // sections "<number>-<name>"
    QComboBox* Combo2 = nullptr;   // roles "<code>-<name>"
    QPushButton* QdCommand = nullptr;
    QPushButton* QxCommand = nullptr;
    QString sectionCode() const;
    QString roleCode() const;
};

class Gy_QsQueryList : public QWidget
{
    Q_OBJECT
public:
    explicit Gy_QsQueryList(LibraryFrame& frame, QWidget* parent = nullptr);
    ~Gy_QsQueryList() override;
    QToolBar* SzToolbar = nullptr;
    QWidget* Pic_Title = nullptr;     // the white title strip
    LayoutGrid* CxbbGrid = nullptr;   // layout "Gy_QsQuery": codes in column 0, captions in "001"
    Gy_QsQuery* query() const { return query_; }

    void showQuery();   // "查询": the condition dialog, modal
    void runQuery();    // builds the role columns and the rows for the dialog's choices

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    LibraryFrame& frame_;
    Gy_QsQuery* query_;
    std::unique_ptr<ListPrinter> printer_;
};

}   // namespace qorv::gatevale
