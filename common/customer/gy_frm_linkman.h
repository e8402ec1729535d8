#pragma once

// gy_FrmLinkMan: the contact persons of one customer (联系方式), one line
// of the grid "Gy_Linkman" per contact, spare lines below. A line is saved
// in its own transaction when the cursor leaves it (and when the window
// closes); a failure keeps the cursor on the line and says why. "sh"
// deletes the current line's contact. Column 0 marks the saved lines, the
// hidden column 1 holds LinkmanID; the data columns are found by their
// layout keys "001" to "007", so the user's column order does not matter.
//
//   gy_FrmLinkMan w(frame, code, "客户编码:" + code + "    客户名称:" + name);
//   execModal(w);

#include "common/customer/customer_file.h"
#include "common/layout/grid_layout.h"
#include "common/print/list_print.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QAction;
class QLabel;
class QToolBar;

namespace qorv {

class Connection;
class LibraryFrame;

class gy_FrmLinkMan : public QDialog
{
    Q_OBJECT
public:
    gy_FrmLinkMan(LibraryFrame& frame, const QString& customerCode, const QString& title, QWidget* parent = nullptr);
    ~gy_FrmLinkMan() override;

    static constexpr int kSpareLines = 10;

    QAction* key(const QString& name) const { return keys_.value(name); }
    void runKey(const QString& name);

    void LoadLines();
    // The line's cells as a contact.
    LinkmanLine line(int row) const;
    // Saves `row` when it changed; false (after the message) when it could not.
    bool SaveLine(int row);
    void DeleteLine(int row);
    // The date check of the birthday column: the cell's text is mended, or
    // false after the date message.
    bool CheckCell(int row, int col, QString& text);

    int column(const char* key) const;
    bool isChanged(int row) const { return changed_.contains(row); }

    QToolBar* toolbar = nullptr;
    QLabel* tsLabel = nullptr;
    QLabel* Lab_Title = nullptr;
    LayoutGrid WglrGrid;
    ListPrinter printer;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void addKey(const QString& name, const QString& caption);
    void ensureSpareLines();

    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    QString customer_;
    QHash<QString, QAction*> keys_;
    QSet<int> changed_;
};

} // namespace qorv
