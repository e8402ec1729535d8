#include "sysadmin/rights/older_scheme.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/security/password_hash.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qorv::rights {

QString setRight(const QString& rights, int pos, QChar c)
{
    QString s = rights.trimmed();
    while (s.size() < pos)
        s += QLatin1Char('0');
    s[pos - 1] = c;
    return s;
}

bool holdsRight(const QString& rights, int pos)
{
    return pos >= 1 && pos <= rights.size() && rights.at(pos - 1) == QLatin1Char('1');
}

QString applyAuthorization(Connection& conn, QString s, const QVector<AuthorizationItem>& items)
{
    for (const AuthorizationItem& item : items) {
        if (item.ticked)
            s = setRight(s, item.id, QLatin1Char('1'));
        else if (s.size() >= item.id)
            s = setRight(s, item.id, QLatin1Char('0'));
        if (!item.ticked || item.changed) {
            for (const Row& r : conn.query(QStringLiteral("SELECT ID FROM Xt_xtgnb WHERE gnbm LIKE ?"),
                                           {item.gnbm + QLatin1Char('%')})) {
                const int q = r.toInt("ID");
                if (q < 1)
                    continue;
                if (item.ticked)
                    s = setRight(s, q, QLatin1Char('1'));
                else if (s.size() >= q)
                    s = setRight(s, q, QLatin1Char('0'));
            }
        }
        if (item.ticked && item.changed) {
            for (int len = 2; len < item.gnbm.size(); len += 2) {
                const QVariant id =
                    conn.scalar(QStringLiteral("SELECT ID FROM Xt_xtgnb WHERE gnbm = ?"), {item.gnbm.left(len)});
                if (id.isValid() && !id.isNull() && id.toInt() >= 1)
                    s = setRight(s, id.toInt(), QLatin1Char('1'));
            }
        }
    }
    return s;
}

// ---------------------------------------------------------------- rights dialog

Frm_Authorization::Frm_Authorization(const RightsContext& ctx, QChar kind, const QString& owner, QWidget* parent)
    : QDialog(parent), ctx_(ctx), kind_(kind), owner_(owner)
{
    setObjectName(QStringLiteral("Frm_Authorization"));
    setWindowTitle(QStringLiteral("权限管理"));
    resize(800, 560);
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

    auto* root = new QTreeWidgetItem(TreeView1, {QStringLiteral("【ERP/R8】")});
    root->setData(0, Qt::UserRole, QString());
    QHash<QString, QTreeWidgetItem*> nodes;
    for (const Row& r : ctx_.conn().query(QStringLiteral("SELECT gnbm, sjgnbm, gnmc FROM Xt_xtgnb WHERE rightflag = 1 "
                                                         "AND gnbm NOT LIKE '99%' ORDER BY gnbm"))) {
        auto* item = new QTreeWidgetItem(nodes.value(r.string("sjgnbm").trimmed(), root), {r.string("gnmc").trimmed()});
        item->setData(0, Qt::UserRole, r.string("gnbm").trimmed());
        nodes.insert(r.string("gnbm").trimmed(), item);
    }
    root->setExpanded(true);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (SQ->isEnabled()) {
            if (ctx_.msg(QStringLiteral("你是否要保存权限?  "), kMsgYesNo, kIconQuestion, this) == 6)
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
    if (kind_ == QLatin1Char('G')) {
        const RecordSet r = ctx_.conn().query(
            QStringLiteral("SELECT Groupid, AuthorityID FROM System_UserGroup WHERE GroupName = ?"), {owner_}, 1);
        rights_ = r.isEmpty() ? QString() : r.first().string("AuthorityID");
        ownerId_ = r.isEmpty() ? QString() : r.first().string("Groupid");
    } else {
        const RecordSet r =
            ctx_.conn().query(QStringLiteral("SELECT AuthorityID FROM Gy_Czygl WHERE czybm = ?"), {owner_}, 1);
        rights_ = r.isEmpty() ? QString() : r.first().string("AuthorityID");
        ownerId_ = owner_;
    }
}

void Frm_Authorization::listNode(const QString& code)
{
    const QString sql = QStringLiteral("SELECT ID, gnbm, gnmc FROM Xt_xtgnb WHERE sjgnbm = ? AND rightflag = 1 "
                                       "ORDER BY gnbm");
    RecordSet rows = ctx_.conn().query(sql, {code});
    if (rows.isEmpty())
        rows = ctx_.conn().query(sql, {code.left(std::max<qsizetype>(0, code.size() - 2))});
    filling_ = true;
    ListView1->setRowCount(0);
    items_.clear();
    for (const Row& r : rows) {
        AuthorizationItem item;
        item.id = r.toInt("ID");
        item.gnbm = r.string("gnbm").trimmed();
        item.ticked = holdsRight(rights_, item.id);
        const int row = ListView1->rowCount();
        ListView1->insertRow(row);
        auto* box = new QTableWidgetItem;
        box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        box->setCheckState(item.ticked ? Qt::Checked : Qt::Unchecked);
        ListView1->setItem(row, 0, box);
        ListView1->setItem(row, 1, new QTableWidgetItem(r.string("gnmc")));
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
        Transaction tx(ctx_.conn());
        const QString s = applyAuthorization(ctx_.conn(), rights_, items_);
        if (kind_ == QLatin1Char('G'))
            ctx_.conn().exec(QStringLiteral("UPDATE System_UserGroup SET AuthorityID = ? WHERE Groupid = ?"),
                             {s, ownerId_.toLongLong()});
        else
            ctx_.conn().exec(QStringLiteral("UPDATE Gy_Czygl SET AuthorityID = ? WHERE czybm = ?"),
                             {s, ownerId_.trimmed()});
        tx.commit();
    } catch (const DbError& e) {
        ctx_.msg(e.text(), kMsgOk, kIconError, this);
        return false;
    }
    SQ->setEnabled(false);
    Authorization();
    return true;
}

// ---------------------------------------------------------------- properties

namespace {

void movePairs(QListWidget* from, QListWidget* to, bool all)
{
    if (all) {
        while (from->count() > 0)
            to->addItem(from->takeItem(0));
    } else if (from->currentItem()) {
        to->addItem(from->takeItem(from->currentRow()));
    }
}

QWidget* memberBox(QWidget* parent, const QString& inCaption, QListWidget* in, const QString& outCaption,
                   QListWidget* out)
{
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(inCaption, box), 0, 0);
    grid->addWidget(new QLabel(outCaption, box), 0, 2);
    grid->addWidget(in, 1, 0);
    grid->addWidget(out, 1, 2);
    auto* moves = new QVBoxLayout;
    const struct {
        const char* text;
        bool toIn;
        bool all;
    } buttons[] = {{"<", true, false}, {"<<", true, true}, {">", false, false}, {">>", false, true}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), box);
        const bool toIn = b.toIn;
        const bool all = b.all;
        QObject::connect(button, &QPushButton::clicked, box,
                         [in, out, toIn, all] { toIn ? movePairs(out, in, all) : movePairs(in, out, all); });
        moves->addWidget(button);
    }
    grid->addLayout(moves, 1, 1);
    QObject::connect(out, &QListWidget::itemDoubleClicked, box, [in, out] { movePairs(out, in, false); });
    QObject::connect(in, &QListWidget::itemDoubleClicked, box, [in, out] { movePairs(in, out, false); });
    return box;
}

void addEntry(QListWidget* list, const QString& text, const QVariant& carried)
{
    auto* item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, carried);
}

} // namespace

Frm_NewUser::Frm_NewUser(const RightsContext& ctx, Mode mode, const QString& key, QWidget* parent)
    : QDialog(parent), ctx_(ctx), mode_(mode), key_(key)
{
    setObjectName(QStringLiteral("Frm_NewUser"));
    setWindowTitle(QStringLiteral("属性"));
    auto* layout = new QVBoxLayout(this);
    SSTab = new QTabWidget(this);
    auto* userPage = new QWidget(SSTab);
    auto* userForm = new QFormLayout(userPage);
    UserCode = new QLineEdit(userPage);
    UserName = new QLineEdit(userPage);
    UserName->setMaxLength(20);
    Password = new QLineEdit(userPage);
    Verify = new QLineEdit(userPage);
    for (QLineEdit* p : {Password, Verify})
        p->setEchoMode(QLineEdit::Password);
    UserExplain = new QLineEdit(userPage);
    UserExplain->setMaxLength(30);
    userForm->addRow(QStringLiteral("编码:"), UserCode);
    userForm->addRow(QStringLiteral("用户名:"), UserName);
    userForm->addRow(QStringLiteral("密码:"), Password);
    userForm->addRow(QStringLiteral("验证:"), Verify);
    userForm->addRow(QStringLiteral("说明:"), UserExplain);
    List3 = new QListWidget(userPage);
    List4 = new QListWidget(userPage);
    userForm->addRow(memberBox(userPage, QStringLiteral("用户所属:"), List3, QStringLiteral("用户不属:"), List4));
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
    groupForm->addRow(memberBox(groupPage, QStringLiteral("隶属于该组:"), List1, QStringLiteral("不隶属于该组:"), List2));
    SSTab->addTab(groupPage, QStringLiteral("用户组"));
    layout->addWidget(SSTab);
    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    Connection& c = ctx_.conn();
    const bool user = mode == NewUser || mode == EditUser;
    SSTab->setTabEnabled(user ? 1 : 0, false);
    SSTab->setCurrentIndex(user ? 0 : 1);
    if (mode == EditUser) {
        // The stored password never reaches a box; a new one replaces it.
        const RecordSet r =
            c.query(QStringLiteral("SELECT czybm, czymc, Explain FROM Gy_Czygl WHERE czybm = ?"), {key}, 1);
        if (!r.isEmpty()) {
            UserCode->setText(r.first().string("czybm").trimmed());
            UserName->setText(r.first().string("czymc").trimmed());
            UserExplain->setText(r.first().string("Explain").trimmed());
        }
        UserCode->setEnabled(false);
        Password->setPlaceholderText(QStringLiteral("不修改"));
    }
    if (user) {
        for (const Row& r : c.query(QStringLiteral("SELECT g.Groupid, g.GroupName, i.UserId FROM System_UserGroup g "
                                                   "LEFT JOIN System_UserGroupInfo i ON i.GroupId = g.Groupid AND "
                                                   "i.UserId = ? ORDER BY g.Groupid"),
                                    {key}))
            addEntry(r.isNull("UserId") ? List4 : List3, r.string("GroupName"), r.toInt64("Groupid"));
    } else {
        if (mode == EditGroup) {
            const RecordSet g = c.query(
                QStringLiteral("SELECT Groupid, Explain FROM System_UserGroup WHERE GroupName = ?"), {key}, 1);
            if (!g.isEmpty()) {
                groupId_ = g.first().toInt64("Groupid");
                GroupExplain->setText(g.first().string("Explain").trimmed());
            }
            GroupName->setText(key);
        }
        for (const Row& r : c.query(QStringLiteral("SELECT c.czybm, c.czymc, i.GroupId FROM Gy_Czygl c LEFT JOIN "
                                                   "System_UserGroupInfo i ON i.UserId = c.czybm AND i.GroupId = ? "
                                                   "ORDER BY c.czybm"),
                                    {groupId_}))
            addEntry(r.isNull("GroupId") ? List2 : List1, r.string("czymc"), r.string("czybm").trimmed());
    }
}

bool Frm_NewUser::save()
{
    Connection& c = ctx_.conn();
    try {
        if (mode_ == NewGroup || mode_ == EditGroup) {
            const QString name = GroupName->text().trimmed();
            if (name.isEmpty()) {
                ctx_.msg(QStringLiteral("组名不能为空!   "), kMsgOk, kIconError, this);
                GroupName->setFocus();
                return false;
            }
            Transaction tx(c);
            if (!c.query(QStringLiteral("SELECT 1 FROM System_UserGroup WHERE GroupName = ? AND Groupid <> ?"),
                         {name, groupId_}, 1)
                     .isEmpty()) {
                ctx_.msg(QStringLiteral("组名不能重复!   "), kMsgOk, kIconError, this);
                return false;
            }
            if (mode_ == NewGroup) {
                c.exec(QStringLiteral("INSERT INTO System_UserGroup (GroupName, Explain) VALUES (?, ?)"),
                       {name, GroupExplain->text().trimmed()});
                groupId_ = c.scalar(QStringLiteral("SELECT Groupid FROM System_UserGroup WHERE GroupName = ?"), {name})
                               .toLongLong();
            } else {
                c.exec(QStringLiteral("UPDATE System_UserGroup SET GroupName = ?, Explain = ? WHERE Groupid = ?"),
                       {name, GroupExplain->text().trimmed(), groupId_});
            }
            c.exec(QStringLiteral("DELETE FROM System_UserGroupInfo WHERE GroupId = ?"), {groupId_});
            for (int i = 0; i < List1->count(); ++i)
                c.exec(QStringLiteral("INSERT INTO System_UserGroupInfo (GroupId, UserId) VALUES (?, ?)"),
                       {groupId_, List1->item(i)->data(Qt::UserRole)});
            tx.commit();
            savedName = name;
            return true;
        }
        const QString name = UserName->text().trimmed();
        const QString code = UserCode->text().trimmed();
        if (name.isEmpty()) {
            ctx_.msg(QStringLiteral("用户名不能为空!   "), kMsgOk, kIconError, this);
            UserName->setFocus();
            return false;
        }
        if (Password->text() != Verify->text()) {
            ctx_.msg(QStringLiteral("口令验证错误!  "), kMsgOk, kIconError, this);
            Verify->setFocus();
            return false;
        }
        const bool newPassword = mode_ == NewUser || !Password->text().isEmpty();
        const QString hash = newPassword ? hashPassword(Password->text().trimmed()) : QString();
        Transaction tx(c);
        if (!c.query(QStringLiteral("SELECT 1 FROM Gy_Czygl WHERE czymc = ? AND czybm <> ?"), {name, code}, 1)
                 .isEmpty()) {
            ctx_.msg(QStringLiteral("用户名不能重复!  "), kMsgOk, kIconError, this);
            UserName->setFocus();
            return false;
        }
        if (mode_ == NewUser)
            c.exec(QStringLiteral("INSERT INTO Gy_Czygl (czybm, czymc, czmm, Explain) VALUES (?, ?, ?, ?)"),
                   {code, name, hash, UserExplain->text().trimmed()});
        else if (newPassword)
            c.exec(QStringLiteral("UPDATE Gy_Czygl SET czymc = ?, czmm = ?, Explain = ? WHERE czybm = ?"),
                   {name, hash, UserExplain->text().trimmed(), code});
        else
            c.exec(QStringLiteral("UPDATE Gy_Czygl SET czymc = ?, Explain = ? WHERE czybm = ?"),
                   {name, UserExplain->text().trimmed(), code});
        c.exec(QStringLiteral("DELETE FROM System_UserGroupInfo WHERE UserId = ?"), {code});
        for (int i = 0; i < List3->count(); ++i)
            c.exec(QStringLiteral("INSERT INTO System_UserGroupInfo (GroupId, UserId) VALUES (?, ?)"),
                   {List3->item(i)->data(Qt::UserRole), code});
        tx.commit();
        savedName = name;
        return true;
    } catch (const DbError& e) {
        const bool taken = e.kind() == DbError::UniqueViolation || e.kind() == DbError::ForeignKeyViolation;
        ctx_.msg(taken ? QStringLiteral("编码不能重复！  ") : e.text(), kMsgOk, kIconError, this);
        return false;
    }
}

// ---------------------------------------------------------------- list

Frm_GroupUser::Frm_GroupUser(const RightsContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("Frm_GroupUser"));
    setWindowTitle(QStringLiteral("用户管理"));
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    auto* split = new QSplitter(Qt::Vertical, this);
    ListView1 = new QTableWidget(0, 2, split);
    ListView1->setHorizontalHeaderLabels({QStringLiteral("用户名"), QStringLiteral("说明")});
    ListView2 = new QTableWidget(0, 2, split);
    ListView2->setHorizontalHeaderLabels({QStringLiteral("用户组"), QStringLiteral("说明")});
    for (QTableWidget* t : {ListView1, ListView2}) {
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->verticalHeader()->hide();
        t->horizontalHeader()->setStretchLastSection(true);
    }
    layout->addWidget(split, 1);
    // The commands act on the list that last had the focus.
    setProperty("usersActive", false);
    auto usersActive = [this] { return property("usersActive").toBool(); };
    connect(ListView1, &QTableWidget::itemSelectionChanged, this, [this] { setProperty("usersActive", true); });
    connect(ListView2, &QTableWidget::itemSelectionChanged, this, [this] { setProperty("usersActive", false); });
    auto open = [this](Frm_NewUser::Mode mode, const QString& key) {
        Frm_NewUser dlg(ctx_, mode, key, this);
        if (execModal(dlg) == QDialog::Accepted)
            reload();
    };
    connect(bar->addAction(QStringLiteral("新增用户(&U)")), &QAction::triggered, this,
            [open] { open(Frm_NewUser::NewUser, {}); });
    connect(bar->addAction(QStringLiteral("新增用户组(&G)")), &QAction::triggered, this,
            [open] { open(Frm_NewUser::NewGroup, {}); });
    connect(bar->addAction(QStringLiteral("属性")), &QAction::triggered, this, [this, open, usersActive] {
        QTableWidget* list = usersActive() ? ListView1 : ListView2;
        if (list->currentRow() < 0)
            return;
        QTableWidgetItem* item = list->item(list->currentRow(), 0);
        open(list == ListView1 ? Frm_NewUser::EditUser : Frm_NewUser::EditGroup,
             list == ListView1 ? item->data(Qt::UserRole).toString() : item->text());
    });
    connect(bar->addAction(QStringLiteral("权限")), &QAction::triggered, this, [this, usersActive] {
        const bool users = usersActive();
        QTableWidget* list = users ? ListView1 : ListView2;
        if (list->currentRow() < 0)
            return;
        QTableWidgetItem* item = list->item(list->currentRow(), 0);
        Frm_Authorization dlg(ctx_, users ? QLatin1Char('U') : QLatin1Char('G'),
                              users ? item->data(Qt::UserRole).toString() : item->text(), this);
        dlg.setWindowTitle(QStringLiteral("权限管理---") + item->text().trimmed() +
                           (users ? QStringLiteral("(用户)") : QStringLiteral("(组)")));
        execModal(dlg);
    });
    connect(bar->addAction(QStringLiteral("删除")), &QAction::triggered, this,
            [this, usersActive] { deleteSelected(usersActive()); });
    connect(bar->addAction(QStringLiteral("刷新")), &QAction::triggered, this, &Frm_GroupUser::reload);
    connect(bar->addAction(QStringLiteral("关闭(&C)")), &QAction::triggered, this, &QDialog::close);
    reload();
}

void Frm_GroupUser::reload()
{
    try {
        ListView1->setRowCount(0);
        for (const Row& r : ctx_.conn().query(QStringLiteral("SELECT czybm, czymc, Explain FROM Gy_Czygl ORDER BY czybm"))) {
            const int row = ListView1->rowCount();
            ListView1->insertRow(row);
            auto* name = new QTableWidgetItem(r.string("czymc"));
            name->setData(Qt::UserRole, r.string("czybm").trimmed());
            ListView1->setItem(row, 0, name);
            ListView1->setItem(row, 1, new QTableWidgetItem(r.string("Explain")));
        }
        ListView2->setRowCount(0);
        for (const Row& r : ctx_.conn().query(
                 QStringLiteral("SELECT GroupName, Explain FROM System_UserGroup ORDER BY Groupid"))) {
            const int row = ListView2->rowCount();
            ListView2->insertRow(row);
            ListView2->setItem(row, 0, new QTableWidgetItem(r.string("GroupName")));
            ListView2->setItem(row, 1, new QTableWidgetItem(r.string("Explain")));
        }
    } catch (const DbError& e) {
        ctx_.msg(e.text(), kMsgOk, kIconError, this);
    }
}

void Frm_GroupUser::deleteSelected(bool users)
{
    QTableWidget* list = users ? ListView1 : ListView2;
    if (list->currentRow() < 0)
        return;
    QTableWidgetItem* item = list->item(list->currentRow(), 0);
    if (ctx_.msg(users ? QStringLiteral("你是否要删除此用户？  ") : QStringLiteral("你是否要删除此组？  "), kMsgYesNo,
                 kIconQuestion, this) != 6)
        return;
    try {
        Connection& c = ctx_.conn();
        if (users) {
            // The memberships go with the user; the administrator stays.
            deleteOperator(c, item->data(Qt::UserRole).toString());
        } else {
            Transaction tx(c);
            c.exec(QStringLiteral("DELETE FROM System_UserGroupInfo WHERE GroupId IN (SELECT Groupid FROM "
                                  "System_UserGroup WHERE GroupName = ?)"),
                   {item->text()});
            c.exec(QStringLiteral("DELETE FROM System_UserGroup WHERE GroupName = ?"), {item->text()});
            tx.commit();
        }
        list->removeRow(list->currentRow());
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const DbError*>(&e);
        ctx_.msg(db ? db->text() : QString::fromUtf8(e.what()), kMsgOk, kIconError, this);
    }
}

} // namespace qorv::rights
