#pragma once

// Keepdesk's older user and group scheme: users (operators) in user groups
// (System_UserGroup, System_UserGroupInfo), and the rights string AuthorityID
// of a user or group: one "0"/"1" character per function, at the position of
// the function's ID in Xt_xtgnb.
//
//   qorv::rights::Frm_GroupUser list(ctx);        // the users and the groups
//   qorv::rights::Frm_Authorization dlg(ctx, 'U', "001", list);   // rights of user 001
//
// A user's password is stored as a salted hash, like the operator window's.

#include "common/documents/rights/older_scheme_store.h"
#include "common/windows/rights/rights_forms.h"

#include <QDialog>
#include <QVector>

class QListWidget;
class QMenu;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace qorv::rights {

// The rights dialog of one user ('U', owner = operator code) or group ('G',
// owner = group name).
class Frm_Authorization : public QDialog
{
    Q_OBJECT
public:
    Frm_Authorization(const RightsContext& ctx, QChar kind, const QString& owner, QWidget* parent = nullptr);
    QTreeWidget* TreeView1 = nullptr;
    QTableWidget* ListView1 = nullptr;   // column 0 the check box, 1 the function
    QAction* SQ = nullptr;
    QMenu* sa_1 = nullptr;   // the list's pop-up menu: "全选", "取消"
    QString rightsString() const { return rights_; }

    void Authorization();                 // reads the rights string
    void listNode(const QString& code);   // the functions below a node (or beside a leaf)
    void selectAll(bool ticked);
    bool Auth_Sq();

private:
    RightsContext ctx_;
    QChar kind_;
    QString owner_;
    QString ownerId_;
    QString rights_;
    QVector<AuthorizationItem> items_;
    bool filling_ = false;
};

// The new password of an edited user, typed twice ("修改密码" of Frm_NewUser).
class Form_Userpassword : public QDialog
{
    Q_OBJECT
public:
    explicit Form_Userpassword(const RightsContext& ctx, QWidget* parent = nullptr);
    QLineEdit* Password = nullptr;     // "密码"
    QLineEdit* Verify = nullptr;       // "验证:"
    QPushButton* Command1 = nullptr;   // "确定(&O)"
    QPushButton* Command2 = nullptr;   // "取消(&C)"
    // The password as typed, after "确定(&O)" accepted it.
    QString password() const { return Password->text(); }

private:
    void ok();
    RightsContext ctx_;
};

// The properties of a user or a group, with their memberships.
class Frm_NewUser : public QDialog
{
    Q_OBJECT
public:
    enum Mode { NewUser, EditUser, NewGroup, EditGroup };
    // `key`: the user's code (EditUser) or the group's name (EditGroup).
    Frm_NewUser(const RightsContext& ctx, Mode mode, const QString& key = {}, QWidget* parent = nullptr);
    QTabWidget* SSTab = nullptr;
    QLineEdit* UserCode = nullptr;
    QLineEdit* UserName = nullptr;
    QLineEdit* Password = nullptr;
    QLineEdit* Verify = nullptr;
    QPushButton* Command4 = nullptr;   // "修改密码": an edited user's new password
    QLineEdit* UserExplain = nullptr;
    QListWidget* List3 = nullptr;   // the user's groups
    QListWidget* List4 = nullptr;   // the other groups
    QLineEdit* GroupName = nullptr;
    QLineEdit* GroupExplain = nullptr;
    QListWidget* List1 = nullptr;          // the group's members
    QListWidget* List2 = nullptr;          // the other users
    QPushButton* OkButton = nullptr;       // "确定(&O)"
    QPushButton* CancelButton = nullptr;   // "取消(&O)"
    QString savedName;                     // after a save: the name saved
    bool save();
    // Asks for an edited user's new password; it replaces the stored one at saving.
    void changePassword();
    bool passwordChanged() const { return passwordChanged_; }

private:
    RightsContext ctx_;
    Mode mode_;
    QString key_;
    qint64 groupId_ = 0;
    bool passwordChanged_ = false;
    QString newPassword_;
};

// The users and the groups of the older scheme. The commands sit in the
// menu of the toolbar's drop-down button and, for one list, in its pop-up
// menu; "属性", "权限" and "删除" act on the list that last took the focus or
// a right click. A double click on an entry shows its properties.
class Frm_GroupUser : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_GroupUser(const RightsContext& ctx, QWidget* parent = nullptr);
    QTableWidget* ListView1 = nullptr;   // users: name, description; the code with the name
    QTableWidget* ListView2 = nullptr;   // groups: name, description
    QToolButton* ToolButton = nullptr;   // the toolbar's drop-down button
    QMenu* ToolMenu = nullptr;           // its commands
    QMenu* UserMenu = nullptr;           // pop-up menu of the users list
    QMenu* GroupMenu = nullptr;          // pop-up menu of the groups list
    void reload();
    void deleteSelected(bool users);
    // Runs a command: "NewUser", "NewUserGroup", "Properth", "Authorization",
    // "Del", "Refresh", "Exit"; any other key does nothing.
    void Tool_comm(const QString& key);
    bool userListActive() const { return usersActive_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RightsContext ctx_;
    bool usersActive_ = false;
};

}   // namespace qorv::rights
