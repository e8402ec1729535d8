#include "common/windows/rights/older_scheme.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/window_shape.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qorv::rights {

namespace {

// What a failed write of these windows shows: the error's own description, but the suite's
// refusal where the server refused the operator the right to the window.
QString failureShown(const std::exception& e)
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    return db && db->privilegeRefused() ? QStringLiteral("你没有使用此功能的权限!") : failureText(e);
}

}   // namespace

// ---------------------------------------------------------------- rights dialog

Frm_Authorization::Frm_Authorization(const RightsContext& ctx, QChar kind, const QString& owner, QWidget* parent)
    : QDialog(parent), ctx_(ctx), kind_(kind), owner_(owner)
{
    setObjectName(QStringLiteral("Frm_Authorization"));
    setWindowTitle(QStringLiteral("权限管理"));
    applyWindowShape(*this, {.width = 8925, .height = 6360});
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    SQ = bar->addAction(QStringLiteral("授权"));
    connect(SQ, &QAction::triggered, this, [this] { Auth_Sq(); });
    connect(bar->addAction(QStringLiteral("全选")), &QAction::triggered, this, [this] { selectAll(true); });
    connect(bar->addAction(QStringLiteral("全销")), &QAction::triggered, this, [this] { selectAll(false); });
    connect(bar->addAction(QStringLiteral("退出")), &QAction::triggered, this, &QDialog::close);
    layout->addWidget(bar);
    auto* split = new QSplitter(this);
    TreeView1 = new QTreeWidget(split);
    TreeView1->setHeaderHidden(true);
    ListView1 = new QTableWidget(0, 2, split);
    ListView1->setHorizontalHeaderLabels({QStringLiteral("是否权限"), QStringLiteral("功能说明")});
    ListView1->verticalHeader()->hide();
    ListView1->horizontalHeader()->setStretchLastSection(true);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    SQ->setEnabled(false);
    // A right click in the list offers "全选" and "取消".
    sa_1 = new QMenu(this);
    QAction* all = sa_1->addAction(QStringLiteral("全选"));
    all->setObjectName(QStringLiteral("QC"));
    connect(all, &QAction::triggered, this, [this] { selectAll(true); });
    sa_1->addSeparator();
    QAction* none = sa_1->addAction(QStringLiteral("取消"));
    none->setObjectName(QStringLiteral("QX"));
    connect(none, &QAction::triggered, this, [this] { selectAll(false); });
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { sa_1->popup(ListView1->viewport()->mapToGlobal(at)); });

    auto* root = new QTreeWidgetItem(TreeView1, {QStringLiteral("【ERP/R8】")});
    root->setData(0, Qt::UserRole, QString());
    QHash<QString, QTreeWidgetItem*> nodes;
    for (const OlderFunction& f : olderRightsTree(ctx_.conn())) {
        auto* item = new QTreeWidgetItem(nodes.value(f.sjgnbm, root), {f.gnmc});
        item->setData(0, Qt::UserRole, f.gnbm);
        nodes.insert(f.gnbm, item);
    }
    root->setExpanded(true);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (SQ->isEnabled()) {
            if (ctx_.programMsg(QStringLiteral("你是否要保存权限?  "), kMsgYesNo, kIconQuestion, this) == 6)
                Auth_Sq();
            else
                SQ->setEnabled(false);
        }
        listNode(item->data(0, Qt::UserRole).toString());
    });
    connect(ListView1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || item->column() != 0)
            return;
        items_[item->row()].ticked = item->checkState() == Qt::Checked;
        items_[item->row()].changed = true;
        SQ->setEnabled(true);
    });
    Authorization();
}

void Frm_Authorization::Authorization()
{
    const OlderRights r = olderRights(ctx_.conn(), kind_, owner_);
    rights_ = r.rights;
    ownerId_ = r.ownerId;
}

void Frm_Authorization::listNode(const QString& code)
{
    const QVector<OlderFunction> rows = olderFunctionsBelow(ctx_.conn(), code);
    filling_ = true;
    ListView1->setRowCount(0);
    items_.clear();
    for (const OlderFunction& f : rows) {
        AuthorizationItem item;
        item.id = f.id;
        item.gnbm = f.gnbm;
        item.ticked = holdsRight(rights_, item.id);
        const int row = ListView1->rowCount();
        ListView1->insertRow(row);
        auto* box = new QTableWidgetItem;
        box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        box->setCheckState(item.ticked ? Qt::Checked : Qt::Unchecked);
        ListView1->setItem(row, 0, box);
        ListView1->setItem(row, 1, new QTableWidgetItem(f.gnmc));
        items_.append(item);
    }
    filling_ = false;
}

void Frm_Authorization::selectAll(bool ticked)
{
    filling_ = true;
    for (int i = 0; i < items_.size(); ++i) {
        if (ticked && !items_[i].ticked)
            items_[i].changed = true;
        items_[i].ticked = ticked;
        ListView1->item(i, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
    SQ->setEnabled(true);
}

bool Frm_Authorization::Auth_Sq()
{
    try {
        saveOlderRights(ctx_.conn(), kind_, ownerId_, rights_, items_);
    } catch (const DbError& e) {
        ctx_.programMsg(failureShown(e), kMsgOk, kIconError, this);
        return false;
    }
    SQ->setEnabled(false);
    Authorization();
    return true;
}

// ---------------------------------------------------------------- properties

namespace {

void addEntry(QListWidget* list, const QString& text, const QVariant& carried)
{
    auto* item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, carried);
}

}   // namespace

Frm_NewUser::Frm_NewUser(const RightsContext& ctx, Mode mode, const QString& key, QWidget* parent)
    : QDialog(parent), ctx_(ctx), mode_(mode), key_(key)
{
    setObjectName(QStringLiteral("Frm_NewUser"));
    setWindowTitle(QStringLiteral("属性"));
    applyWindowShape(*this, {.width = 6105, .height = 4650, .border = WindowBorder::Fixed});
    auto* layout = new QVBoxLayout(this);
    SSTab = new QTabWidget(this);
    auto* userPage = new QWidget(SSTab);
    auto* userLayout = new QVBoxLayout(userPage);
    auto* basics = new QGroupBox(QStringLiteral("基本信息"), userPage);
    auto* userForm = new QFormLayout(basics);
    userLayout->addWidget(basics);
    UserCode = new QLineEdit(userPage);
    UserName = new QLineEdit(userPage);
    UserName->setMaxLength(20);
    Password = new QLineEdit(userPage);
    Verify = new QLineEdit(userPage);
    for (QLineEdit* p : {Password, Verify}) {
        p->setEchoMode(QLineEdit::Password);
        p->setMaxLength(8);
    }
    UserExplain = new QLineEdit(userPage);
    UserExplain->setMaxLength(30);
    userForm->addRow(QStringLiteral("编码:"), UserCode);
    userForm->addRow(QStringLiteral("用户名:"), UserName);
    userForm->addRow(QStringLiteral("密码:"), Password);
    auto* verifyRow = new QHBoxLayout;
    verifyRow->addWidget(Verify, 1);
    Command4 = new QPushButton(QStringLiteral("修改密码"), userPage);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setAutoDefault(false);
    verifyRow->addWidget(Command4);
    userForm->addRow(QStringLiteral("验证:"), verifyRow);
    connect(Command4, &QPushButton::clicked, this, &Frm_NewUser::changePassword);
    userForm->addRow(QStringLiteral("说明:"), UserExplain);
    List3 = new QListWidget(userPage);
    List4 = new QListWidget(userPage);
    userLayout->addWidget(memberFrame(userPage, QStringLiteral("所属组"), QStringLiteral("用户所属:"), List3,
                                      QStringLiteral("用户不属:"), List4));
    SSTab->addTab(userPage, QStringLiteral("用户"));
    auto* groupPage = new QWidget(SSTab);
    auto* groupForm = new QFormLayout(groupPage);
    GroupName = new QLineEdit(groupPage);
    GroupName->setMaxLength(20);
    GroupExplain = new QLineEdit(groupPage);
    GroupExplain->setMaxLength(30);
    groupForm->addRow(QStringLiteral("组名:"), GroupName);
    groupForm->addRow(QStringLiteral("说明:"), GroupExplain);
    List1 = new QListWidget(groupPage);
    List2 = new QListWidget(groupPage);
    groupForm->addRow(memberFrame(groupPage, QStringLiteral("用户成员"), QStringLiteral("隶属于该组:"), List1,
                                  QStringLiteral("不隶属于该组:"), List2));
    SSTab->addTab(groupPage, QStringLiteral("用户组"));
    layout->addWidget(SSTab);
    // 确定 saves first.
    const OkCancelKeys keys =
        addOkCancelRow(*this, *layout, {.cancelCaption = QStringLiteral("取消(&O)"), .okAccepts = false});
    OkButton = keys.ok;
    CancelButton = keys.cancel;
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });

    Connection& c = ctx_.conn();
    const bool user = mode == NewUser || mode == EditUser;
    SSTab->setTabEnabled(user ? 1 : 0, false);
    SSTab->setCurrentIndex(user ? 0 : 1);
    // An edited user's password changes only through "修改密码"; the stored
    // value never reaches a box, the disabled boxes show a mask.
    Command4->setVisible(mode == EditUser);
    if (mode == EditUser) {
        if (const std::optional<OlderEntry> u = olderUser(c, key)) {
            UserCode->setText(u->code);
            UserName->setText(u->name);
            UserExplain->setText(u->explain);
        }
        for (QLineEdit* box : {UserCode, Password, Verify})
            box->setEnabled(false);
        Password->setText(QStringLiteral("******"));
        Verify->setText(QStringLiteral("******"));
    }
    if (user) {
        for (const OlderEntry& g : olderGroupsOfUser(c, key))
            addEntry(g.member ? List3 : List4, g.name, g.groupId);
    } else {
        if (mode == EditGroup) {
            if (const std::optional<OlderEntry> g = olderGroup(c, key)) {
                groupId_ = g->groupId;
                GroupExplain->setText(g->explain);
            }
            GroupName->setText(key);
        }
        for (const OlderEntry& u : olderUsersOfGroup(c, groupId_))
            addEntry(u.member ? List1 : List2, u.name, u.code);
    }
}

bool Frm_NewUser::save()
{
    Connection& c = ctx_.conn();
    try {
        if (mode_ == NewGroup || mode_ == EditGroup) {
            const QString name = GroupName->text().trimmed();
            if (name.isEmpty()) {
                ctx_.programMsg(QStringLiteral("组名不能为空!   "), kMsgOk, kIconError, this);
                GroupName->setFocus();
                return false;
            }
            QVariantList members;
            for (int i = 0; i < List1->count(); ++i)
                members.append(List1->item(i)->data(Qt::UserRole));
            if (saveOlderGroup(c, mode_ == NewGroup, groupId_, name, GroupExplain->text().trimmed(), members)
                == Saved::DuplicateName) {
                ctx_.programMsg(QStringLiteral("组名不能重复!   "), kMsgOk, kIconError, this);
                return false;
            }
            savedName = name;
            return true;
        }
        const QString name = UserName->text().trimmed();
        const QString code = UserCode->text().trimmed();
        if (name.isEmpty()) {
            ctx_.programMsg(QStringLiteral("用户名不能为空!   "), kMsgOk, kIconError, this);
            UserName->setFocus();
            return false;
        }
        if (Password->text() != Verify->text()) {
            ctx_.programMsg(QStringLiteral("口令验证错误!  "), kMsgOk, kIconError, this);
            Verify->setFocus();
            return false;
        }
        const std::optional<QString> password = mode_ == NewUser ? std::optional<QString>(Password->text())
            : passwordChanged_                                   ? std::optional<QString>(newPassword_)
                                                                 : std::nullopt;
        QVariantList groups;
        for (int i = 0; i < List3->count(); ++i)
            groups.append(List3->item(i)->data(Qt::UserRole));
        if (saveOlderUser(c, mode_ == NewUser, code, name, password, UserExplain->text().trimmed(), groups)
            == Saved::DuplicateName) {
            ctx_.programMsg(QStringLiteral("用户名不能重复!  "), kMsgOk, kIconError, this);
            UserName->setFocus();
            return false;
        }
        savedName = name;
        return true;
    } catch (const DbError& e) {
        const bool taken = e.kind() == DbError::UniqueViolation || e.kind() == DbError::ForeignKeyViolation;
        ctx_.programMsg(taken ? QStringLiteral("编码不能重复！  ") : failureShown(e), kMsgOk, kIconError, this);
        return false;
    }
}

void Frm_NewUser::changePassword()
{
    Form_Userpassword dlg(ctx_, this);
    if (execModal(dlg) != QDialog::Accepted)
        return;
    newPassword_ = dlg.password();
    passwordChanged_ = true;
}

Form_Userpassword::Form_Userpassword(const RightsContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("Form_Userpassword"));
    setWindowTitle(QStringLiteral("用户密码"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    applyWindowShape(*this, {.width = 3930, .height = 960, .border = WindowBorder::Fixed});
    auto* layout = new QGridLayout(this);
    Password = new QLineEdit(this);
    Verify = new QLineEdit(this);
    for (QLineEdit* box : {Password, Verify}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(8);
    }
    layout->addWidget(new QLabel(QStringLiteral("密码"), this), 0, 0);
    layout->addWidget(Password, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("验证:"), this), 1, 0);
    layout->addWidget(Verify, 1, 1);
    Command1 = new QPushButton(QStringLiteral("确定(&O)"), this);
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    layout->addWidget(Command1, 0, 2);
    layout->addWidget(Command2, 1, 2);
    connect(Command1, &QPushButton::clicked, this, &Form_Userpassword::ok);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void Form_Userpassword::ok()
{
    if (Password->text().trimmed() != Verify->text().trimmed()) {
        ctx_.programMsg(QStringLiteral("口令验证错误!  "), kMsgOk, kIconError, this);
        return;
    }
    accept();
}

// ---------------------------------------------------------------- list

Frm_GroupUser::Frm_GroupUser(const RightsContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("Frm_GroupUser"));
    setWindowTitle(QStringLiteral("用户管理"));
    applyWindowShape(*this, {.width = 8775, .height = 5805});
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    auto* split = new QSplitter(Qt::Vertical, this);
    ListView1 = new QTableWidget(0, 2, split);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHorizontalHeaderLabels({QStringLiteral("用户名"), QStringLiteral("说明")});
    ListView2 = new QTableWidget(0, 2, split);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setHorizontalHeaderLabels({QStringLiteral("用户组"), QStringLiteral("说明")});
    for (QTableWidget* t : {ListView1, ListView2}) {
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->verticalHeader()->hide();
        t->horizontalHeader()->setStretchLastSection(true);
        t->setContextMenuPolicy(Qt::CustomContextMenu);
        t->installEventFilter(this);
    }
    layout->addWidget(split, 1);

    // The toolbar's one drop-down button carries the commands.
    ToolMenu = new QMenu(this);
    const struct
    {
        const char* key;
        const char* caption;
        bool separatorAfter;
    } commands[] = {{"NewUser", "新增用户(&U)", false},
                    {"NewUserGroup", "新增用户组(&G)", true},
                    {"Properth", "属性", false},
                    {"Authorization", "权限", false},
                    {"Del", "删除", true},
                    {"Refresh", "刷新", false},
                    {"Exit", "关闭(&C)", false}};
    for (const auto& c : commands) {
        const QString key = QString::fromLatin1(c.key);
        QAction* a = ToolMenu->addAction(QString::fromUtf8(c.caption));
        a->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] { Tool_comm(key); });
        if (c.separatorAfter)
            ToolMenu->addSeparator();
    }
    ToolButton = new QToolButton(bar);
    ToolButton->setText(QStringLiteral("用户管理"));
    ToolButton->setMenu(ToolMenu);
    ToolButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(ToolButton);

    // Each list's pop-up menu: "添加", "属性", "权限", "删除" of that list.
    const auto popupMenu = [this](bool users) {
        auto* menu = new QMenu(this);
        const struct
        {
            const char* name;
            const char* caption;
            const char* key;
        } entries[] = {{"NewUser", "添加", "NewUser"},
                       {"Properth", "属性", "Properth"},
                       {"Authorization", "权限", "Authorization"},
                       {"Del", "删除", "Del"}};
        for (const auto& e : entries) {
            QString name = QString::fromLatin1(e.name);
            QString key = QString::fromLatin1(e.key);
            if (!users) {   // the groups menu: NewUserGroup, GroupProperth, GroupAuthorization, GroupDel
                key = key == QLatin1String("NewUser") ? QStringLiteral("NewUserGroup") : key;
                name =
                    name == QLatin1String("NewUser") ? QStringLiteral("NewUserGroup") : QStringLiteral("Group") + name;
            }
            QAction* a = menu->addAction(QString::fromUtf8(e.caption));
            a->setObjectName(name);
            connect(a, &QAction::triggered, this, [this, key] { Tool_comm(key); });
        }
        return menu;
    };
    UserMenu = popupMenu(true);
    GroupMenu = popupMenu(false);
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        usersActive_ = true;
        UserMenu->popup(ListView1->viewport()->mapToGlobal(at));
    });
    connect(ListView2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        usersActive_ = false;
        GroupMenu->popup(ListView2->viewport()->mapToGlobal(at));
    });
    // A double click on an entry shows its properties.
    connect(ListView1, &QTableWidget::cellDoubleClicked, this, [this] {
        usersActive_ = true;
        Tool_comm(QStringLiteral("Properth"));
    });
    connect(ListView2, &QTableWidget::cellDoubleClicked, this, [this] {
        usersActive_ = false;
        Tool_comm(QStringLiteral("Properth"));
    });
    reload();
}

bool Frm_GroupUser::eventFilter(QObject* watched, QEvent* event)
{
    // The commands act on the list that last took the focus.
    if (event->type() == QEvent::FocusIn && (watched == ListView1 || watched == ListView2))
        usersActive_ = watched == ListView1;
    return QDialog::eventFilter(watched, event);
}

void Frm_GroupUser::Tool_comm(const QString& key)
{
    const auto open = [this](Frm_NewUser::Mode mode, const QString& ownerKey) {
        Frm_NewUser dlg(ctx_, mode, ownerKey, this);
        if (execModal(dlg) == QDialog::Accepted)
            reload();
    };
    QTableWidget* list = usersActive_ ? ListView1 : ListView2;
    QTableWidgetItem* item = list->currentRow() < 0 ? nullptr : list->item(list->currentRow(), 0);
    if (key == QLatin1String("NewUser")) {
        open(Frm_NewUser::NewUser, {});
    } else if (key == QLatin1String("NewUserGroup")) {
        open(Frm_NewUser::NewGroup, {});
    } else if (key == QLatin1String("Properth")) {
        if (item)
            open(usersActive_ ? Frm_NewUser::EditUser : Frm_NewUser::EditGroup,
                 usersActive_ ? item->data(Qt::UserRole).toString() : item->text());
    } else if (key == QLatin1String("Authorization")) {
        if (!item)
            return;
        Frm_Authorization dlg(ctx_, usersActive_ ? QLatin1Char('U') : QLatin1Char('G'),
                              usersActive_ ? item->data(Qt::UserRole).toString() : item->text(), this);
        dlg.setWindowTitle(QStringLiteral("权限管理---") + item->text().trimmed()
                           + (usersActive_ ? QStringLiteral("(用户)") : QStringLiteral("(组)")));
        execModal(dlg);
    } else if (key == QLatin1String("Del")) {
        deleteSelected(usersActive_);
    } else if (key == QLatin1String("Refresh")) {
        reload();
    } else if (key == QLatin1String("Exit")) {
        close();
    }
}

void Frm_GroupUser::reload()
{
    try {
        ListView1->setRowCount(0);
        for (const OlderEntry& u : olderUsers(ctx_.conn())) {
            const int row = ListView1->rowCount();
            ListView1->insertRow(row);
            auto* name = new QTableWidgetItem(u.name);
            name->setData(Qt::UserRole, u.code);
            ListView1->setItem(row, 0, name);
            ListView1->setItem(row, 1, new QTableWidgetItem(u.explain));
        }
        ListView2->setRowCount(0);
        for (const OlderEntry& g : olderGroups(ctx_.conn())) {
            const int row = ListView2->rowCount();
            ListView2->insertRow(row);
            ListView2->setItem(row, 0, new QTableWidgetItem(g.name));
            ListView2->setItem(row, 1, new QTableWidgetItem(g.explain));
        }
    } catch (const DbError& e) {
        ctx_.programMsg(failureShown(e), kMsgOk, kIconError, this);
    }
}

void Frm_GroupUser::deleteSelected(bool users)
{
    QTableWidget* list = users ? ListView1 : ListView2;
    if (list->currentRow() < 0)
        return;
    QTableWidgetItem* item = list->item(list->currentRow(), 0);
    if (ctx_.programMsg(users ? QStringLiteral("你是否要删除此用户？  ") : QStringLiteral("你是否要删除此组？  "),
                        kMsgYesNo, kIconQuestion, this)
        != 6)
        return;
    try {
        Connection& c = ctx_.conn();
        if (users) {
            // The memberships go with the user; the administrator stays.
            deleteOperator(c, item->data(Qt::UserRole).toString());
        } else {
            deleteOlderGroup(c, item->text());
        }
        list->removeRow(list->currentRow());
    } catch (const std::exception& e) {
        ctx_.programMsg(failureShown(e), kMsgOk, kIconError, this);
    }
}

}   // namespace qorv::rights
