#pragma once

// Frm_Newdatabase ("新建帐套"): creates an account set by restoring the template
// systemData.bak of the program folder under a generated database name, and
// records it in KeepSystem_DataBases, not enabled. After a creation it reloads
// the main window's list and closes.
//
//   qorv::keepdesk::Frm_Newdatabase dlg(this);
//   qorv::execModal(dlg);
//
// The main window's properties view fills and locks it before showing it:
//
//   qorv::keepdesk::Frm_Newdatabase dlg(this);
//   dlg.showProperties(number, name, database, filepath, "帐套信息", /*hideBrowse=*/true);
//   dlg.showProperties(number, name, database, std::nullopt, "帐套属性", false);   // keeps the folder
//   qorv::execModal(dlg);

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qorv {
class Connection;
class ServerAdmin;
}   // namespace qorv

namespace qorv::keepdesk {

class Frm_Newdatabase : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_Newdatabase(QWidget* parent = nullptr);

    // Read-only view of an existing account set: the boxes show the values,
    // every box and both buttons are disabled; `filepath`, when given, replaces
    // the save folder (an empty one too: no folder recorded); the browse button
    // is hidden on request.
    void showProperties(const QString& number, const QString& name, const QString& database,
                        const std::optional<QString>& filepath, const QString& caption, bool hideBrowse);

    // Text1[0] number, [1] name, [2] database name (disabled), [3] template
    // folder (hidden), [4] save folder (read-only).
    QLineEdit* Text1[5];
    // Text2[0] user, [1] password, [2] server: the server login, never shown.
    QLineEdit* Text2[3];
    QComboBox* Combo1;           // database type, never shown
    QPushButton* Command2;       // "浏览"
    QPushButton* Cmd_CreatNew;   // "创建(&O)"
    QPushButton* Cmd_Cancel;     // "取消(&C)"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadNewSetDefaults();
    void Command2_Click();
    void CreateNewSet();
    bool ValidateNewSet(ServerAdmin& admin, Connection& sys);
    void fail(const QString& message, QWidget* focus = nullptr);
};

}   // namespace qorv::keepdesk
