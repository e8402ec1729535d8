#include "sysadmin/console/form_main.h"
#include "sysadmin/console/rights_console.h"

#include "common/forms/controls/tool_keys.h"
#include "platform/compat/dates.h"
#include "platform/compat/twips.h"
#include "platform/dialogs/dialogs.h"
#include "sysadmin/accounts/frm_bakdatabase.h"
#include "sysadmin/accounts/frm_newdatabase.h"
#include "sysadmin/accounts/frm_password.h"
#include "sysadmin/accounts/frm_restoer_database.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/console/console_data.h"
#include "sysadmin/console/form_new_kjqj.h"
#include "sysadmin/console/frm_create_db_user.h"
#include "sysadmin/console/frm_date_co_info.h"
#include "sysadmin/console/frm_tree_out.h"
#include "sysadmin/accounts/xt_frm_about.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <stdexcept>

namespace qorv::keepdesk {

namespace {

const QString kGuard = QStringLiteral("请选中一个帐套！  ");

// The main window's own message boxes carry the program title; the boxes with
// the suite's title are those of the dialogs that ask through ShowMsg.
int say(QWidget* parent, const QString& text, int kind, int icon)
{
    return qorv::ShowMsg(kProgramTitle, text, kind, icon, parent);
}

Form_main::DesignerOpener& designerOpener()
{
    static Form_main::DesignerOpener opener;
    return opener;
}

// Columns of the list: header and width in twips.
const struct
{
    const char* header;
    int width;
} kColumns[] = {
    {"编号", 1500},         {"套帐名", 2000}, {"数据库名", 2000},   {"创建时间", 2200},
    {"上次备份时间", 2200}, {"服务器", 1200}, {"数据库类型", 2000}, {"是否启用", 1440},
};

constexpr int kEntryRole = Qt::UserRole;

// A toolbar button without a tip of its own shows none (a tool button would
// otherwise repeat its caption as the tip).
class NoToolTip : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

}   // namespace

void Form_main::setDesignerOpener(DesignerOpener opener) { designerOpener() = std::move(opener); }

Form_main::Form_main(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form_main"));
    setWindowTitle(kProgramTitle);
    setWindowIcon(QApplication::windowIcon());

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("List_data"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setColumnCount(int(std::size(kColumns)));
    QStringList headers;
    for (const auto& c : kColumns)
        headers << QString::fromUtf8(c.header);
    list_->setHeaderLabels(headers);
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        list_->setColumnWidth(i, twipsToPixels(kColumns[i].width));
    list_->header()->setStretchLastSection(false);
    setCentralWidget(list_);

    buildMenus();
    buildToolBar();
    buildStatusBar();

    setMainWindow(this);
    setStatusTextHandler([this](const QString& text) {
        statusPanels_[1]->setText(text);
        repaint();
    });
    setAccountListReloader([this] { Form_Load(); });

    resize(twipsToPixels(15000), twipsToPixels(9000));
    Form_Load();
}

Form_main::~Form_main()
{
    if (mainWindow() == this) {
        setMainWindow(nullptr);
        setStatusTextHandler({});
        setAccountListReloader({});
    }
}

// ---------------------------------------------------------------- building

void Form_main::buildMenus()
{
    auto entry = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenu* xt = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    xt->setObjectName(QStringLiteral("XT"));
    entry(xt, "Edit", QStringLiteral("修改密码(&X)"), [this] { Edit_Click(); });
    entry(xt, "Refresh", QStringLiteral("刷新(&S)"), [this] { Refresh_Click(); });
    xt->addSeparator();
    entry(xt, "Exit", QStringLiteral("退出(&T)"), [this] { close(); });

    QMenu* szk = menuBar()->addMenu(QStringLiteral("数据库(&D)"));
    szk->setObjectName(QStringLiteral("SZK"));
    entry(szk, "NewDatabase", QStringLiteral("新建帐套(&X)"), [this] { NewDatabase_Click(); });
    entry(szk, "P", QStringLiteral("帐套属性(&T)"), [this] { Properties(false); });
    entry(szk, "Del", QStringLiteral("删除帐套(&S)"), [this] { Delete(false); });
    szk->addSeparator();
    entry(szk, "Bak", QStringLiteral("备份(&B)"), [this] { Bak_Click(); });
    entry(szk, "Restore", QStringLiteral("恢复(&H)"), [this] { Restore_Click(); });
    szk->addSeparator();
    entry(szk, "cjuser", QStringLiteral("创建数据库用户名(&C)"), [this] { cjuser_Click(); });
    QAction* sep = szk->addSeparator();
    QAction* import = entry(szk, "jcsjdr", QStringLiteral("基础数据导入"), [this] { jcsjdr_Click(); });
    // The base-data import replaces a set's base data for good; it stays out
    // of the menu and is opened by code only (jcsjdr_Click).
    sep->setVisible(false);
    import->setVisible(false);
    import->setEnabled(false);

    QMenu* tz = menuBar()->addMenu(QStringLiteral("帐套(&A)"));
    tz->setObjectName(QStringLiteral("TZ"));
    entry(tz, "Setup", QStringLiteral("帐套设置(&S)"), [this] { Setup(false); });
    entry(tz, "Start", QStringLiteral("启用(&Q)"), [this] { Start_Click(); });
    entry(tz, "NEWKJQJ", QStringLiteral("创建下年度会计期间(&C)"), [this] { NEWKJQJ_Click(); });

    QMenu* sz = menuBar()->addMenu(QStringLiteral("设置(&Z)"));
    sz->setObjectName(QStringLiteral("SZ"));
    QMenu* djsz = sz->addMenu(QStringLiteral("单据设计(&D)"));
    djsz->setObjectName(QStringLiteral("DJSZ"));
    entry(djsz, "DJRLSJ", QStringLiteral("单据录入设计(&L)"), [this] { Designer(false); });
    entry(djsz, "DJDYSJ", QStringLiteral("单据打印设计(&Y)"), [this] { Designer(true); });
    QAction* countOut = entry(sz, "SysCountOut", QStringLiteral("系统登录数导出(&J)"), [this] { SysCountOut_Click(); });
    countOut->setVisible(false);

    QMenu* bz = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    bz->setObjectName(QStringLiteral("BZ"));
    entry(bz, "about", QStringLiteral("关于(&G)"), [this] { about_Click(); });
    bz->menuAction()->setVisible(false);
}

void Form_main::buildToolBar()
{
    tool_ = addToolBar(QStringLiteral("Tool"));
    tool_->setObjectName(QStringLiteral("Tool"));
    tool_->setMovable(false);
    tool_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    auto* noTip = new NoToolTip(tool_);
    auto button = [this, noTip](const char* key, const QString& caption, const QString& tip, auto slot) {
        QAction* a = tool_->addAction(caption);
        a->setObjectName(QStringLiteral("Tool_") + QString::fromLatin1(key));
        a->setData(QString::fromLatin1(key));
        if (!tip.isEmpty())
            a->setToolTip(tip);
        else if (QWidget* w = tool_->widgetForAction(a))
            w->installEventFilter(noTip);
        connect(a, &QAction::triggered, this, slot);
    };
    button("New", QStringLiteral("新建"), QStringLiteral("新建套帐"), [this] { NewDatabase_Click(); });
    button("Property", QStringLiteral("属性"), QStringLiteral("套帐属性"), [this] { Properties(true); });
    button("Del", QStringLiteral("删除"), QStringLiteral("套帐删除"), [this] { Delete(true); });
    tool_->addSeparator();
    button("sx", QStringLiteral("刷新"), {}, [this] { Refresh_Click(); });
    button("Bak", QStringLiteral("备份"), {}, [this] { Bak_Click(); });
    button("Restore", QStringLiteral("恢复"), QStringLiteral("帐套恢复"), [this] { Restore_Click(); });
    tool_->addSeparator();
    button("Setup", QStringLiteral("设置"), QStringLiteral("帐套参数设置"), [this] { Setup(true); });
    button("Start", QStringLiteral("启用"), {}, [this] { Start_Click(); });
    button("User", QStringLiteral("用户"), {}, [this] { User_Click(); });
    tool_->addSeparator();
    button(kHelpKey.key, QString::fromUtf8(kHelpKey.caption), QString::fromUtf8(kHelpKey.tip), [] {});
    button("Exit", QStringLiteral("退出"), QStringLiteral("点击或按ALT+F4退出"), [this] { close(); });
}

void Form_main::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    for (int i = 0; i < 4; ++i) {
        statusPanels_[i] = new QLabel(bar);
        statusPanels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        statusPanels_[i]->setMargin(2);
    }
    statusPanels_[0]->setText(QStringLiteral("状态:"));
    statusPanels_[1]->setText(currentStatusText());
    bar->addWidget(statusPanels_[0]);
    bar->addWidget(statusPanels_[1], 1);
    bar->addPermanentWidget(statusPanels_[2]);
    bar->addPermanentWidget(statusPanels_[3]);
    tick();
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &Form_main::tick);
    clock->start(1000);
}

void Form_main::tick()
{
    const QDateTime now = QDateTime::currentDateTime();
    statusPanels_[2]->setText(dateText(now.date()));
    statusPanels_[3]->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
}

// ---------------------------------------------------------------- list

void Form_main::Form_Load()
{
    QList<AccountSetEntry> sets;
    try {
        if (hasSystemConnection()) {
            auto admin = connectServer();
            sets = listAccountSets(SystemConnection(), *admin);
        }
    } catch (const std::exception&) {
        // an unreadable system database leaves the list empty
    }
    list_->clear();
    const QIcon icon = windowIcon();
    for (const AccountSetEntry& e : sets) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, e.number);
        item->setText(1, e.name);
        item->setText(2, e.database);
        item->setText(3, e.newDate);
        item->setText(4, e.backupDate);
        item->setText(5, e.server);
        item->setText(6, e.databaseType);
        item->setText(7, e.enabled ? QStringLiteral("启用") : QStringLiteral("未启用"));
        item->setIcon(0, icon);
        item->setData(0, kEntryRole, e.database);
    }
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
}

QList<AccountSetEntry> Form_main::entries() const
{
    QList<AccountSetEntry> list;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        AccountSetEntry e;
        e.number = item->text(0);
        e.name = item->text(1);
        e.database = item->data(0, kEntryRole).toString();
        e.newDate = item->text(3);
        e.backupDate = item->text(4);
        e.server = item->text(5);
        e.databaseType = item->text(6);
        e.enabled = item->text(7) == QStringLiteral("启用");
        list.append(e);
    }
    return list;
}

bool Form_main::currentEntry(AccountSetEntry* entry) const
{
    if (list_->topLevelItemCount() == 0)
        return false;
    QTreeWidgetItem* item = list_->currentItem();
    if (!item)
        item = list_->topLevelItem(0);
    const int index = list_->indexOfTopLevelItem(item);
    if (entry)
        *entry = entries().at(index < 0 ? 0 : index);
    return true;
}

bool Form_main::selectDatabase(const QString& database)
{
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->data(0, kEntryRole).toString().compare(database, Qt::CaseInsensitive) == 0) {
            list_->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

QAction* Form_main::toolButton(const QString& key) const
{
    return tool_->findChild<QAction*>(QStringLiteral("Tool_") + key, Qt::FindDirectChildrenOnly);
}

QAction* Form_main::menuEntry(const QString& name) const
{
    for (QAction* a : findChildren<QAction*>(name))
        if (!a->objectName().startsWith(QLatin1String("Tool_")))
            return a;
    return nullptr;
}

QString Form_main::statusText() const { return statusPanels_[1]->text(); }

bool Form_main::guard()
{
    if (list_->topLevelItemCount() > 0)
        return true;
    say(this, kGuard, kMsgOk, kIconError);
    return false;
}

// ---------------------------------------------------------------- commands

void Form_main::Edit_Click() { openModal<Frm_Password>(); }

void Form_main::Refresh_Click() { Form_Load(); }

void Form_main::NewDatabase_Click() { openModal<Frm_Newdatabase>(); }

void Form_main::Properties(bool fromToolbar)
{
    if (!guard())
        return;
    AccountSetEntry e;
    currentEntry(&e);
    QString filepath;
    if (fromToolbar) {
        try {
            filepath = readSystemRow(SystemConnection(), e.database).filepath;
        } catch (const std::exception& ex) {
            // The view is not shown; the main window stays open.
            say(this, errorMessage(ex, accountErrorTexts()), kMsgOk, kIconError);
            return;
        }
    }
    Frm_Newdatabase dlg(this);
    dlg.showProperties(e.number, e.name, e.database, fromToolbar ? std::optional<QString>(filepath) : std::nullopt,
                       fromToolbar ? QStringLiteral("帐套信息") : QStringLiteral("帐套属性"), fromToolbar);
    if (!fromToolbar)
        dlg.Text1[3]->clear();
    execModal(dlg);
}

void Form_main::Delete(bool fromToolbar)
{
    if (!guard())
        return;
    AccountSetEntry e;
    currentEntry(&e);
    const QString question = QStringLiteral("你是否要删除编号为(") + e.number
        + (fromToolbar ? QStringLiteral(")的帐套?  ") : QStringLiteral(")的帐套！  "));
    if (say(this, question, kMsgYesNo, kIconQuestion) != kAnswerYes)
        return;
    SetStatusText(QStringLiteral("正在删除帐套信息..."), false);
    QApplication::setOverrideCursor(Qt::ForbiddenCursor);
    try {
        auto admin = connectServer();
        if (admin->databaseExists(e.database))
            dropAccountSet(*admin, e.database);
        SystemConnection().exec(QStringLiteral("DELETE FROM KeepSystem_DataBases WHERE DataBasesName = ?"),
                                {e.database});
    } catch (const std::exception& ex) {
        SetStatusText({}, true);
        QApplication::restoreOverrideCursor();
        say(this, errorMessage(ex, accountErrorTexts()), kMsgOk, kIconError);
        Form_Load();
        return;
    }
    Form_Load();
    SetStatusText({}, true);
    QApplication::restoreOverrideCursor();
}

void Form_main::Bak_Click()
{
    if (!guard())
        return;
    AccountSetEntry e;
    currentEntry(&e);
    Frm_Bakdatabase dlg(this);
    dlg.setDatabase(e.database, e.name);
    dlg.setWindowTitle(QStringLiteral("帐套备份---") + e.name);
    execModal(dlg);
}

void Form_main::Restore_Click() { openModal<Frm_RestoerDatabase>(); }

void Form_main::cjuser_Click() { openModal<frm_createDBUser>(); }

void Form_main::jcsjdr_Click() { openModal<frmTreeOut>(); }

void Form_main::Setup(bool fromToolbar)
{
    if (!guard())
        return;
    AccountSetEntry e;
    currentEntry(&e);
    Frm_DateCoInfo dlg(e.database, this);
    dlg.setWindowTitle(dlg.windowTitle() + (fromToolbar ? QStringLiteral("--") : QStringLiteral("---")) + e.name);
    if (dlg.load())
        execModal(dlg);
}

void Form_main::Start_Click()
{
    if (!guard())
        return;
    AccountSetEntry e;
    currentEntry(&e);
    try {
        // An enabled set is told before the question; the rest is checked after it.
        if (readSystemRow(SystemConnection(), e.database).enabled) {
            say(this, enableRefusalText(EnableRefusal::AlreadyEnabled), kMsgOk, kIconError);
            return;
        }
        if (say(this, QStringLiteral("你是否要启用此帐套,启用前请先运行[设置]?  "), kMsgYesNo, kIconQuestion)
            != kAnswerYes)
            return;
        if (const EnableRefusal refusal = enableAccountSet(SystemConnection(), e.database);
            refusal != EnableRefusal::None) {
            say(this, enableRefusalText(refusal), kMsgOk, kIconError);
            return;
        }
    } catch (const std::exception& ex) {
        say(this, errorMessage(ex, accountErrorTexts()), kMsgOk, kIconError);
        return;
    }
    say(this, QStringLiteral("帐套启用成功! "), kMsgOk, kIconWarning);
    Form_Load();
    selectDatabase(e.database);
}

void Form_main::NEWKJQJ_Click()
{
    if (!guard())
        return;
    AccountSetEntry e;
    currentEntry(&e);
    Form_NewKJQJ dlg(e.database, this);
    dlg.setWindowTitle(dlg.windowTitle() + QStringLiteral("---") + e.name);
    execModal(dlg);
}

namespace {

// Opens the account set with the administrator's login, or shows the connection failure.
bool canConnect(QWidget* parent, const AccountSetEntry& e)
{
    try {
        Connection c = connectServer()->open(e.database);
        return true;
    } catch (const std::exception&) {
        qorv::ShowMsg(QStringLiteral("错误"), QStringLiteral("[ ") + e.database + QStringLiteral(" ] 连接失败！"),
                      kMsgOk, kIconInformation, parent);
        return false;
    }
}

}   // namespace

void Form_main::Designer(bool printLayout)
{
    if (!guard())
        return;
    AccountSetEntry e;
    currentEntry(&e);
    if (!canConnect(this, e))
        return;
    if (designerOpener())
        designerOpener()(this, e, printLayout);
}

void Form_main::User_Click()
{
    if (!guard())
        return;
    AccountSetEntry e;
    currentEntry(&e);
    if (!canConnect(this, e))
        return;
    openRightsConsole(this, e.database);
}

void Form_main::SysCountOut_Click()
{
    const QString title = QStringLiteral("导出");
    if (list_->topLevelItemCount() == 0) {
        say(this, QStringLiteral("请选中一个套帐！  "), kMsgOk, kIconError);
        return;
    }
    AccountSetEntry e;
    currentEntry(&e);
    Connection account;
    try {
        account = openAccountSet(e.database);
    } catch (const std::exception&) {
        qorv::ShowMsg(QStringLiteral("错误"), QStringLiteral("[ ") + e.database + QStringLiteral(" ] 连接失败！"),
                      kMsgOk, kIconInformation, this);
        return;
    }
    const QString file = getSaveFileName(this, QString(), QString(), QStringLiteral("*.XLS|*.XLS"));
    if (file.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Distinct workstations per calendar day of the usage log.
        QMap<QString, QSet<QString>> days;
        account.forEachRow(
            QStringLiteral("SELECT GeginDate, WorkstationName FROM System_Log"), {}, [&days](const Row& row) {
                const QDate day = row.dateTime(QStringLiteral("GeginDate")).date();
                days[dateText(day) + QLatin1Char(' ')].insert(row.string(QStringLiteral("WorkstationName")));
                return true;
            });
        // A tab-separated table, which spreadsheet programs open as a sheet.
        QString table = QStringLiteral("日期\t登录数\r\n");
        for (auto it = days.cbegin(); it != days.cend(); ++it)
            table += it.key() + QLatin1Char('\t') + QString::number(it.value().size()) + QStringLiteral("\r\n");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(out.errorString().toStdString());
        out.write(table.toUtf8());
        out.close();
    } catch (const std::exception& ex) {
        QApplication::restoreOverrideCursor();
        qorv::ShowMsg(title, QStringLiteral("导出错误：") + QString::fromStdString(ex.what()), kMsgOk, kIconInformation,
                      this);
        return;
    }
    QApplication::restoreOverrideCursor();
    qorv::ShowMsg(title, QStringLiteral("导出成功!"), kMsgOk, kIconInformation, this);
}

void Form_main::about_Click() { openModal<XT_frmAbout>(); }

}   // namespace qorv::keepdesk
