#pragma once

// What the parameters and next-year dialogs share besides their period grid:
// the closing row of buttons, and work on the account set whose error stays
// in the dialog.
//
//   addOkCancelRow(this, layout, ok_, cancel_);
//   connect(ok_, &QPushButton::clicked, this, &Form_NewKJQJ::Command1_0_Click);
//   ...
//   if (runOnAccountSet(database_, this, [&](Connection& account) { addYear(account, year, starts); }))
//       accept();

#include <QString>

#include <functional>

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

namespace qorv {
class Connection;
}

namespace qorv::keepdesk {

// Adds the closing row to `layout`: Command1_0 "确定(&O)" and Command1_1
// "取消(&C)" at the right, neither taking Enter by default. Cancel rejects
// `dialog`; the caller connects OK.
void addOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);

// Opens the account set `database` with the session's login and runs `work`
// on it. Any error is shown in an error box titled with the program title over
// `parent` (the account-set texts) and the result is false.
bool runOnAccountSet(const QString& database, QWidget* parent, const std::function<void(Connection&)>& work);

}   // namespace qorv::keepdesk
