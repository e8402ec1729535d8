#pragma once

// The header items picker XT_TItem ("表头项目"): every header box of the
// document loaded in the entry designer with a check for "shown"; required
// boxes cannot be cleared. OK writes Visible of every item in one
// transaction and has the designer build the document again.
//
// Given a print type it is the printed twin XT_PrintTItem ("打印表头项目"):
// the header print rows of that type, the check standing for YNPrint of
// Xt_BillTextPrint (by ID); required fields can be left off the print too.

#include <QDialog>
#include <QVector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qorv {
class Connection;
}

namespace qorv::keepdesk {

class XT_TItem : public QDialog
{
    Q_OBJECT
public:
    XT_TItem(Connection& conn, const QString& textGroupCode, QWidget* parent = nullptr,
             const QString& printType = QString());

    QListWidget* List_Item() const { return list_; }
    QPushButton* Command1() const { return ok_; }
    QPushButton* Command2() const { return cancel_; }

    // OK: writes and closes; on a database error nothing is written, the
    // error is shown and the window stays open.
    void save();

private:
    void itemChanged(QListWidgetItem* item);

    Connection& conn_;
    QString printType_;
    QListWidget* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QVector<int> required_;   // NotAllowEmpty_Type per item
};

}   // namespace qorv::keepdesk
