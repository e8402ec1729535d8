#pragma once

// The rights query: one row per function, one column per role, "√" where the
// role holds the function (view Gy_V_Role). Its condition dialog narrows it
// to one section and one role and stays hidden between queries.

#include <QDialog>
#include <QWidget>

class QComboBox;
class QPushButton;
class QTableWidget;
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
    QToolBar* SzToolbar = nullptr;
    QTableWidget* CxbbGrid = nullptr;
    Gy_QsQuery* query() const { return query_; }

    void showQuery();   // "查询": the condition dialog, modal
    void runQuery();    // builds the role columns and the rows for the dialog's choices

private:
    LibraryFrame& frame_;
    Gy_QsQuery* query_;
};

} // namespace qorv::gatevale
