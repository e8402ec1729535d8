#include "libs/base/gy_warehouse_power.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/plain_save_answer.h"
#include "libs/base/gy_warehouse.h"
#include "common/documents/basedata/warehouse_power_store.h"
#include "common/forms/controls/tool_keys.h"
#include "platform/db/db_error.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qorv::rootvale {

using namespace qorv::basedata;

namespace {

const QString kGrantError = QStringLiteral("保存过程中出现错误,请退出后重新进入!");

// An operator in the dialog's lists: two blanks and the name, the code kept.
QListWidgetItem* operatorItem(const QString& code, const QString& name)
{
    auto* item = new QListWidgetItem(QStringLiteral("  ") + name.trimmed());
    item->setData(Qt::UserRole, code.trimmed());
    return item;
}

QString codeOf(const QListWidgetItem* item) { return item->data(Qt::UserRole).toString(); }

QGroupBox* boldFrame(const QString& caption, QWidget* list, QWidget* parent)
{
    auto* frame = new QGroupBox(caption, parent);
    QFont f = frame->font();
    f.setBold(true);
    frame->setFont(f);
    auto* l = new QVBoxLayout(frame);
    l->addWidget(list);
    f.setBold(false);   // the caption alone is bold
    list->setFont(f);
    return frame;
}

}   // namespace

// ------------------------------------------------------------------ one warehouse

Gy_WarehousePower::Gy_WarehousePower(LibraryFrame& frame, Gy_Warehouse& owner)
    : QDialog(&owner), frame_(frame), owner_(owner), conn_(frame.sharedConnection())
{
    setObjectName(QStringLiteral("Gy_WarehousePower"));
    setWindowTitle(QStringLiteral("仓库操作员权限"));
    auto* top = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    top->addWidget(Label1);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();

    auto* row = new QHBoxLayout;
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    row->addWidget(boldFrame(QStringLiteral("系统操作员"), List2, this), 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    const char* captions[] = {">", ">>", "<", "<<"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(i < 2 ? QStringLiteral("CmdAdd_%1").arg(i) : QStringLiteral("CmdDel_%1").arg(i - 2));
        (i < 2 ? CmdAdd[i] : CmdDel[i - 2]) = b;
        buttons->addWidget(b);
    }
    Command1 = new QPushButton(QStringLiteral("退出(&E)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    buttons->addWidget(Command1);
    buttons->addStretch(1);
    row->addLayout(buttons);
    row->addWidget(boldFrame(QStringLiteral("仓库操作员"), List1, this), 1);
    top->addLayout(row, 1);
    resize(520, 380);

    connect(CmdAdd[0], &QPushButton::clicked, this, [this] { AddSelectedOperator(); });
    connect(CmdAdd[1], &QPushButton::clicked, this, [this] { AddAllOperators(); });
    connect(CmdDel[0], &QPushButton::clicked, this, [this] { RemoveSelectedOperator(); });
    connect(CmdDel[1], &QPushButton::clicked, this, [this] { RemoveAllOperators(); });
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });

    Tcsj();
    LoadAllOperators();
}

QString Gy_WarehousePower::warehouseCode() const { return Label2->text(); }

void Gy_WarehousePower::Tcsj()
{
    const Grid& list = owner_.CzxsGrid;
    const QString code = list.textMatrix(owner_.RZ, owner_.LZ).trimmed();
    const QString name = list.textMatrix(owner_.RZ, owner_.LZ + 1).trimmed();
    List1->clear();
    for (const CodeName& o : warehouseOperators(*conn_, code))
        List1->addItem(operatorItem(o.first, o.second));
    Label1->setText(QStringLiteral("仓库：") + name);
    Label2->setText(code);
}

void Gy_WarehousePower::LoadAllOperators()
{
    List2->clear();
    for (const CodeName& o : allOperators(*conn_))
        List2->addItem(operatorItem(o.first, o.second));
}

void Gy_WarehousePower::fail() { frame_.ShowMsg(kGrantError, 0, 1, this); }

void Gy_WarehousePower::AddSelectedOperator()
{
    QListWidgetItem* item = List2->currentItem();
    if (!item || !item->isSelected())
        return;
    WarehouseGrant found = WarehouseGrant::NoOperator;
    try {
        found = grantWarehouse(*conn_, warehouseCode(), {codeOf(item)}).value(0, WarehouseGrant::NoOperator);
    } catch (const DbError& e) {
        // Granted meanwhile from another workstation: the table's key.
        found = e.kind() == DbError::UniqueViolation ? WarehouseGrant::Held : WarehouseGrant::NoOperator;
    }
    if (found == WarehouseGrant::Held)
        frame_.ShowMsg(QStringLiteral("此人已存在!"), 0, 1, this);
    else if (found == WarehouseGrant::NoOperator)
        fail();
    else
        List1->addItem(item->clone());
}

void Gy_WarehousePower::AddAllOperators()
{
    // Each operator's grant is written on its own: an error ends the run, the
    // grants made before it stay and the list shows them.
    for (int i = 0; i < List2->count(); ++i) {
        QListWidgetItem* item = List2->item(i);
        WarehouseGrant result = WarehouseGrant::NoOperator;
        try {
            result = grantWarehouse(*conn_, warehouseCode(), {codeOf(item)}).value(0, WarehouseGrant::NoOperator);
        } catch (const DbError& e) {
            // Granted meanwhile from another workstation: held, skipped.
            if (e.kind() != DbError::UniqueViolation) {
                fail();
                return;
            }
            result = WarehouseGrant::Held;
        }
        if (result == WarehouseGrant::Granted)
            List1->addItem(item->clone());
    }
}

void Gy_WarehousePower::RemoveSelectedOperator()
{
    QListWidgetItem* item = List1->currentItem();
    if (!item || !item->isSelected())
        return;
    try {
        revokeWarehouse(*conn_, warehouseCode(), {codeOf(item)});
    } catch (const DbError&) {
        fail();
        return;
    }
    delete item;
}

void Gy_WarehousePower::RemoveAllOperators()
{
    try {
        QStringList codes;
        for (int i = 0; i < List1->count(); ++i)
            codes << codeOf(List1->item(i));
        revokeWarehouse(*conn_, warehouseCode(), codes);
    } catch (const DbError&) {
        fail();
        return;
    }
    List1->clear();
}

// ------------------------------------------------------------------ one operator

Gy_WarehousePersonPower::Gy_WarehousePersonPower(LibraryFrame& frame, QWidget* parent)
    : QDialog(parent), frame_(frame), conn_(frame.sharedConnection())
{
    setObjectName(QStringLiteral("Gy_WarehousePersonPower"));
    setWindowTitle(QStringLiteral("操作员仓库权限"));
    auto* top = new QVBoxLayout(this);
    SzToolbar = textToolBar(this, QStringLiteral("SzToolbar"));
    addToolKeys(SzToolbar,
                {kSaveKey.tipped("点击按钮或按F6保存当前记录"), kRefreshKey, kHelpKey, kCloseKey.named("tc")});
    top->addWidget(SzToolbar);
    auto* row = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("操作员:"), this);
    row->addWidget(Label1);
    Cmb_Person = new QComboBox(this);
    Cmb_Person->setObjectName(QStringLiteral("Cmb_Person"));
    Cmb_Person->setEditable(true);
    Cmb_Person->setInsertPolicy(QComboBox::NoInsert);
    Cmb_Person->setMinimumWidth(220);
    row->addWidget(Cmb_Person);
    row->addStretch(1);
    top->addLayout(row);
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    top->addWidget(TreeView, 1);
    resize(420, 520);

    connect(key(QStringLiteral("bc")), &QAction::triggered, this, [this] { SaveOperatorWarehouses(); });
    connect(key(QStringLiteral("sx")), &QAction::triggered, this, [this] { ShowOperatorWarehouses(); });
    connect(key(QStringLiteral("bz")), &QAction::triggered, this, [this] { frame_.PressF1(); });
    connect(key(QStringLiteral("tc")), &QAction::triggered, this, [this] { close(); });
    auto shortcut = [this](QKeySequence seq, auto fn) {
        auto* s = new QShortcut(seq, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, fn);
    };
    shortcut(QKeySequence(Qt::Key_F6), [this] { SaveOperatorWarehouses(); });
    shortcut(QKeySequence(Qt::Key_F1), [this] { frame_.PressF1(); });
    addKeyShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_X), key(QStringLiteral("tc")), [this] { close(); });
    connect(Cmb_Person, &QComboBox::activated, this, [this](int) { ShowOperatorWarehouses(); });
    Cmb_Person->installEventFilter(this);
    Cmb_Person->lineEdit()->installEventFilter(this);
    connect(TreeView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int) { checkChanged(i); });

    FillOperatorBox();
    BuildWarehouseTree();
    setTabOrder(TreeView, Cmb_Person);
}

QAction* Gy_WarehousePersonPower::key(const QString& name) const { return toolKey(SzToolbar, name); }

QTreeWidgetItem* Gy_WarehousePersonPower::node(const QString& key) const
{
    QTreeWidgetItemIterator it(TreeView);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

void Gy_WarehousePersonPower::FillOperatorBox()
{
    Cmb_Person->clear();
    for (const CodeName& o : allOperators(*conn_))
        Cmb_Person->addItem(o.first.trimmed() + QLatin1Char('-') + o.second.trimmed());
    Cmb_Person->setCurrentIndex(-1);
}

void Gy_WarehousePersonPower::BuildWarehouseTree()
{
    applying_ = true;
    TreeView->clear();
    QStyle* st = QApplication::style();
    auto* root = new QTreeWidgetItem(TreeView, {QStringLiteral("仓库")});
    root->setData(0, Qt::UserRole, QStringLiteral("T"));
    root->setIcon(0, st->standardIcon(QStyle::SP_ComputerIcon));
    root->setCheckState(0, Qt::Unchecked);
    for (const CodeName& w : allWarehouses(*conn_)) {
        const QString code = w.first.trimmed();
        auto* n = new QTreeWidgetItem(root, {QLatin1Char('(') + code + QLatin1Char(')') + w.second.trimmed()});
        n->setData(0, Qt::UserRole, QLatin1Char('T') + code);
        n->setIcon(0, st->standardIcon(QStyle::SP_FileIcon));
        n->setCheckState(0, Qt::Unchecked);
    }
    root->setExpanded(true);
    applying_ = false;
}

void Gy_WarehousePersonPower::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    // The operator with the lowest code first.
    if (Cmb_Person->count() > 0) {
        Cmb_Person->setCurrentIndex(0);
        ShowOperatorWarehouses();
    }
}

bool Gy_WarehousePersonPower::eventFilter(QObject* watched, QEvent* event)
{
    // The box and its text field: either may hold the focus and see the keys first.
    if (watched != Cmb_Person && watched != Cmb_Person->lineEdit())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            ShowOperatorWarehouses();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the box for another control reads the operator's rights;
        // a message box or the box's own list taking the focus does not.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && isVisible() && !checking_)
            ShowOperatorWarehouses();
    }
    return QDialog::eventFilter(watched, event);
}

bool Gy_WarehousePersonPower::CheckOperator()
{
    const QString typed = Cmb_Person->currentText().trimmed();
    // A code before a "code-name" before a name, when they would name different operators.
    const std::optional<CodeName> rs = operatorNamed(*conn_, typed);
    if (!rs) {
        checking_ = true;
        frame_.ShowMsg(QStringLiteral("无此操作员!"), 0, 1, this);
        checking_ = false;
        Cmb_Person->setFocus();
        return false;
    }
    operator_ = rs->first.trimmed();
    Cmb_Person->setEditText(operator_ + QLatin1Char('-') + rs->second.trimmed());
    return true;
}

void Gy_WarehousePersonPower::ShowOperatorWarehouses()
{
    if (!CheckOperator())
        return;
    const QStringList rs = operatorWarehouses(*conn_, operator_);
    applying_ = true;
    QTreeWidgetItemIterator it(TreeView);
    for (; *it; ++it)
        (*it)->setCheckState(0, Qt::Unchecked);
    if (!rs.isEmpty())
        TreeView->topLevelItem(0)->setCheckState(0, Qt::Checked);
    for (const QString& wh : rs)
        if (QTreeWidgetItem* n = node(QLatin1Char('T') + wh.trimmed()))
            n->setCheckState(0, Qt::Checked);
    applying_ = false;
}

void Gy_WarehousePersonPower::checkChanged(QTreeWidgetItem* item)
{
    if (applying_)
        return;
    applying_ = true;
    QTreeWidgetItem* root = TreeView->topLevelItem(0);
    if (item == root) {
        for (int i = 0; i < root->childCount(); ++i)
            root->child(i)->setCheckState(0, root->checkState(0));
    } else if (item->checkState(0) == Qt::Checked) {
        root->setCheckState(0, Qt::Checked);
    } else {
        bool any = false;
        for (int i = 0; i < root->childCount() && !any; ++i)
            any = root->child(i)->checkState(0) == Qt::Checked;
        root->setCheckState(0, any ? Qt::Checked : Qt::Unchecked);
    }
    applying_ = false;
}

bool Gy_WarehousePersonPower::SaveOperatorWarehouses()
{
    if (!CheckOperator())
        return false;
    return plainSaveAnswer(frame_, this, [&] {
        QStringList warehouses;
        QTreeWidgetItem* root = TreeView->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->checkState(0) == Qt::Checked)
                warehouses << root->child(i)->data(0, Qt::UserRole).toString().mid(1);
        saveOperatorWarehouses(*conn_, operator_, warehouses);
    });
}

}   // namespace qorv::rootvale
