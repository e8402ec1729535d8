#pragma once

// A plain main window for builds without the account-set console: it lists
// the account sets and carries the account-set commands of this folder's
// dialogs, so the program can be used and tried on its own.

#include <QMainWindow>

class QLabel;
class QTreeWidget;

namespace qorv::keepdesk {

class PlaceholderMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit PlaceholderMain(QWidget* parent = nullptr);
    void Form_Load();

private:
    QString currentDatabase(QString* name = nullptr) const;
    QTreeWidget* m_list;
    QLabel* m_status;
};

}   // namespace qorv::keepdesk
