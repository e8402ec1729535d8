#pragma once

// Keepdesk's rights console of one account set (Xt_Control): the functions of
// section 98 as a tree and a list; each opening is checked under role "000"
// and shows one of the rights administration's windows.
//
//   qorv::rights::Xt_Control console(qorv::rights::RightsContext{&frame, connection, false});

#include "common/windows/rights/rights_forms.h"

#include <QMainWindow>

class QTableWidget;
class QTreeWidget;

namespace qorv::rights {

// Keepdesk's rights console of one account set: the functions of section 98
// as a tree and a list; each opening is checked under role "000".
class Xt_Control : public QMainWindow
{
    Q_OBJECT
public:
    explicit Xt_Control(const RightsContext& ctx, QWidget* parent = nullptr);
    QTreeWidget* tvTreeView = nullptr;
    QTableWidget* lvListView = nullptr;
    void Cshgns();
    void Zxxymk(const QString& gnsy);
    // Opens the function of the tree node or list item with this code; a
    // folder of the list shows its contents instead.
    void openCode(const QString& gnbm, bool fromList);
    // The account set chosen again in the main window: the console works on its connection from
    // now on, its tree as it was built.
    void useConnection(std::shared_ptr<Connection> conn);

protected:
    // Closing unloads every other window of the program but the first (the main window), then
    // stores the window's place and the list's view mode under Keepdesk's title (nothing reads
    // them back).
    void closeEvent(QCloseEvent* e) override;

private:
    void fillList(const QString& parentCode, const QString& header);
    RightsContext ctx_;
    QString listParentCode_;
};

}   // namespace qorv::rights
