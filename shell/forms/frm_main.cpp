#include "shell/forms/frm_main.h"

#include "database/account/login_session.h"
#include "platform/compat/text_routines.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/settings/settings.h"
#include "shell/data/shell_rows.h"
#include "shell/forms/frm_about.h"
#include "shell/forms/frm_kjqj.h"
#include "shell/forms/frm_login.h"
#include "shell/forms/frm_reg.h"
#include "shell/forms/program_starter.h"
#include "shell/forms/shell_common.h"
#include "shell/data/shell_sections.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qorv::shell {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kPictureRole = Qt::UserRole + 1;
const QString kDefaultSystemTitle = QStringLiteral("印 刷 管 理 系 统");

QIcon pictureOf(const QString& key)
{
    QStyle* s = QApplication::style();
    if (key == QLatin1String("xttb"))
        return s->standardIcon(QStyle::SP_ComputerIcon);
    if (key == QLatin1String("gnqx"))
        return s->standardIcon(QStyle::SP_FileIcon);
    if (key == QLatin1String("szk"))
        return s->standardIcon(QStyle::SP_DirOpenIcon);
    return s->standardIcon(QStyle::SP_DirClosedIcon);
}

void setPicture(QTreeWidgetItem* item, const QString& key)
{
    item->setData(0, kPictureRole, key);
    item->setIcon(0, pictureOf(key));
}

QString creationMessage(const SectionCreation& c, const QString& caption)
{
    switch (c.failure) {
    case SectionCreation::Failure::UnknownClass:
        return QStringLiteral("没有登记%1的功能模块,不能打开此功能!").arg(caption);
    case SectionCreation::Failure::MissingFile:
        return QStringLiteral("%1的功能模块%2尚未安装,不能打开此功能!").arg(caption, c.library);
    case SectionCreation::Failure::NotALibrary:
        return QStringLiteral("%1的功能模块%2无法加载:%3").arg(caption, c.library, c.error);
    case SectionCreation::Failure::StartupFailed:
    case SectionCreation::Failure::None: break;
    }
    return QStringLiteral("%1的功能模块%2启动失败:%3").arg(caption, c.library, c.error);
}

}   // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kProgramTitle);
    // 6000 twips at 15 twips a pixel.
    setMinimumSize(400, 400);

    // Menus.
    QMenu* system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    system->addAction(QStringLiteral("重新注册"), this, &frmMain::mnuRelogin_Click);
    system->addAction(QStringLiteral("单位信息"), this, &frmMain::mnuCompany_Click);
    system->addSeparator();
    system->addAction(QStringLiteral("退出"), this, &QWidget::close);
    QMenu* tools = menuBar()->addMenu(QStringLiteral("工具"));
    tools->addAction(QStringLiteral("divevo"), this, [this] { startTool(QStringLiteral("Sheetwright.exe")); });
    tools->addAction(QStringLiteral("换算工具"), this, [this] { startTool(QStringLiteral("Toolvane.exe")); });
    menuBar()->addAction(QStringLiteral("万年历"), this, [this] { startTool(QStringLiteral("Datewell.exe")); });
    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(QStringLiteral("关于"), this, &frmMain::mnuAbout_Click);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainArea"));
    setCentralWidget(central);

    // Title area: logo, company name, system title and the coloured line.
    Image2 = new QLabel(central);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(72, 72);
    Image2->setScaledContents(true);
    LabTitle = new QLabel(central);
    LabTitle->setObjectName(QStringLiteral("LabTitle"));
    setHeadingFont(LabTitle, 1.6);
    Label2 = new QLabel(kDefaultSystemTitle, central);
    Label2->setObjectName(QStringLiteral("Label2"));
    setHeadingFont(Label2, 2.2);
    Label2->setStyleSheet(QStringLiteral("color: #1f4e9a;"));
    auto* titleText = new QVBoxLayout;
    titleText->addWidget(Label2);
    titleText->addWidget(LabTitle);
    auto* title = new QHBoxLayout;
    title->addWidget(Image2);
    title->addLayout(titleText, 1);
    auto* Picture2 = new QFrame(central);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFixedHeight(4);
    Picture2->setStyleSheet(QStringLiteral("background: #1f4e9a;"));

    // Section column.
    auto* column = new QWidget(central);
    column->setObjectName(QStringLiteral("SectionColumn"));
    column->setFixedWidth(150);
    auto* columnLayout = new QVBoxLayout(column);
    Imjiantou = new QLabel(QStringLiteral("▶"), column);
    Imjiantou->setObjectName(QStringLiteral("Imjiantou"));
    Imjiantou->hide();
    const auto& sections = shellSections();
    for (int i = 0; i < 7; ++i) {
        auto* row = new QHBoxLayout;
        Image1[size_t(i)] = new QLabel(column);
        Image1[size_t(i)]->setObjectName(QStringLiteral("Image1_%1").arg(i));
        Image1[size_t(i)]->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(24, 24));
        // The caption keeps its place while its picture is hidden.
        QSizePolicy keep = Image1[size_t(i)]->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        Image1[size_t(i)]->setSizePolicy(keep);
        Labgnbq[size_t(i)] = new QLabel(sections[size_t(i)].caption, column);
        Labgnbq[size_t(i)]->setObjectName(QStringLiteral("Labgnbq_%1").arg(i));
        QFont cf = Labgnbq[size_t(i)]->font();
        cf.setPointSizeF(cf.pointSizeF() * 1.2);
        Labgnbq[size_t(i)]->setFont(cf);
        for (QLabel* w : {Image1[size_t(i)], Labgnbq[size_t(i)]}) {
            w->setCursor(Qt::PointingHandCursor);
            w->installEventFilter(this);
        }
        row->addWidget(Image1[size_t(i)]);
        row->addWidget(Labgnbq[size_t(i)], 1);
        columnLayout->addLayout(row);
    }
    columnLayout->addStretch();

    tvTreeView = new QTreeWidget(central);
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    tvTreeView->setHeaderHidden(true);
    tvTreeView->setMinimumWidth(420);
    tvTreeView->setExpandsOnDoubleClick(false);
    tvTreeView->installEventFilter(this);
    tvTreeView->viewport()->installEventFilter(this);
    connect(tvTreeView, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* item) {
        if (item->parent())
            setPicture(item, QStringLiteral("szk"));
    });
    connect(tvTreeView, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) {
        if (item->parent())
            setPicture(item, QStringLiteral("stb"));
    });

    auto* body = new QHBoxLayout;
    body->addWidget(column);
    body->addWidget(Imjiantou, 0, Qt::AlignTop);
    body->addWidget(tvTreeView);
    body->addStretch(1);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(title);
    layout->addWidget(Picture2);
    layout->addLayout(body, 1);

    // Status bar panels by key.
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    for (const char* key : {"OperStatus", "zt", "czy", "rq", "sj", "rjbb"}) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QString::fromLatin1(key));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->installEventFilter(this);
        bar->addWidget(panel, 1);
        panels_.insert(QString::fromLatin1(key), panel);
    }
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, [this] {
        panels_.value(QStringLiteral("sj"))->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    });
    clock->start(1000);
    panels_.value(QStringLiteral("sj"))->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(20);
    connect(Timer1, &QTimer::timeout, this, [this] { loadTitleArea(true); });

    colourCaptions(-1);
}

frmMain::~frmMain() = default;

bool frmMain::Form_Load(const std::optional<OpenedSession>& opened)
{
    const LoadResult r = LoadLoginValues(this, opened);
    if (r.status == LoadResult::NotRegistered)
        return false;
    if (r.status == LoadResult::Failed) {
        ShowMsg(r.error, kMsgOk, kIconError, this);
        return false;
    }
    applyStatusTexts();
    loadTitleArea(false);
    return true;
}

void frmMain::applyStatusTexts()
{
    const LoginContext& login = loginContext();
    panels_.value(QStringLiteral("OperStatus"))->setText(QStringLiteral("就绪"));
    panels_.value(QStringLiteral("zt"))->setText(QStringLiteral("帐套: ") + login.CompanyName);
    panels_.value(QStringLiteral("czy"))->setText(QStringLiteral("操作员: ") + TextAfterLastDot(login.OperatorName));
    panels_.value(QStringLiteral("rq"))
        ->setText(QStringLiteral("操作日期:") + login.LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
    panels_.value(QStringLiteral("rjbb"))->setText(QStringLiteral("【Pramblet】"));
}

QString frmMain::panelText(const QString& key) const
{
    QLabel* panel = panels_.value(key);
    return panel ? panel->text() : QString();
}

void frmMain::loadTitleArea(bool refresh)
{
    Timer1->stop();
    try {
        const std::optional<CompanyTitle> title = companyTitle(dataEnvi().AccountSetConnection);
        if (!title) {
            LabTitle->clear();
            Label2->setText(kDefaultSystemTitle);
            Image2->clear();
            return;
        }
        LabTitle->setText(title->name);
        if (!title->systemTitle.isEmpty())
            Label2->setText(title->systemTitle);
        const QByteArray& logo = title->logo;
        if (logo.isEmpty()) {
            if (refresh)
                Image2->clear();
            return;
        }
        QPixmap picture;
        if (picture.loadFromData(logo))
            Image2->setPixmap(picture);
        else
            ShowMsg(QStringLiteral("单位LOG图片无法显示!"), kMsgOk, kIconError, this);
    } catch (const DbError& e) {
        ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

void frmMain::armTitleRefresh() { Timer1->start(); }

void frmMain::colourCaptions(int lit)
{
    const QString normal = palette().color(QPalette::ButtonText).name();
    for (int i = 0; i < 7; ++i)
        Labgnbq[size_t(i)]->setStyleSheet(QStringLiteral("color: %1;").arg(i == lit ? QStringLiteral("red") : normal));
}

void frmMain::chooseSection(int index)
{
    if (index < 0 || index >= 7)
        return;
    for (int i = 0; i < 7; ++i)
        Image1[size_t(i)]->setVisible(i != index);
    colourCaptions(index);
    Imjiantou->show();
    Imjiantou->setContentsMargins(
        0, Labgnbq[size_t(index)]->mapTo(this, QPoint(0, 0)).y() - tvTreeView->mapTo(this, QPoint(0, 0)).y(), 0, 0);
    tvTreeView->clear();
    sectionIndex_ = index;
    sectionCode_ = shellSections()[size_t(index)].code;
    Cshgns(sectionCode_);
}

void frmMain::Cshgns(const QString& sectionCode)
{
    QVector<FunctionNode> tree;
    try {
        tree = sectionFunctionTree(dataEnvi().AccountSetConnection, sectionCode);
    } catch (const DbError& e) {
        ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    if (tree.isEmpty())
        return;

    QHash<QString, QTreeWidgetItem*> byCode;
    const FunctionNode& first = tree.first();
    auto* root = new QTreeWidgetItem(tvTreeView, QStringList(first.caption));
    root->setData(0, kKeyRole, QStringLiteral("T") + first.code);
    setPicture(root, QStringLiteral("xttb"));
    byCode.insert(first.code, root);

    for (qsizetype i = 1; i < tree.size(); ++i) {
        const FunctionNode& n = tree.at(i);
        auto* node = new QTreeWidgetItem(byCode.value(n.parent), QStringList(n.caption));
        node->setData(0, kKeyRole, QStringLiteral("T") + n.code);
        setPicture(node, n.lastLevel ? QStringLiteral("gnqx") : QStringLiteral("stb"));
        byCode.insert(n.code, node);
        if (n.parent.size() <= 2)
            root->setExpanded(true);
    }
}

void frmMain::openSelectedFunction()
{
    if (sectionIndex_ < 0)
        return;
    const SectionEntry& section = shellSections()[size_t(sectionIndex_)];
    // The library is created afresh at every opening, so it reads the login
    // values stored last; the instance of the previous opening is released.
    SectionCreation created = createSectionLibrary(section.classId);
    instances_[size_t(sectionIndex_)] = std::move(created.instance);
    if (!instances_[size_t(sectionIndex_)]) {
        ShowMsg(creationMessage(created, section.caption), kMsgOk, kIconError, this);
        return;
    }

    QTreeWidgetItem* node = tvTreeView->currentItem();
    if (!node || node->childCount() > 0)
        return;
    const QString code = node->data(0, kKeyRole).toString().trimmed().mid(1);
    QString gnsy;
    try {
        const std::optional<QString> key = functionKeyOf(dataEnvi().AccountSetConnection, code);
        if (!key)
            return;
        gnsy = *key;
    } catch (const DbError& e) {
        ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    try {
        instances_[size_t(sectionIndex_)]->Zxxymk(gnsy);
    } catch (const std::exception& e) {
        ShowMsg(QStringLiteral("%1的功能无法打开:%2").arg(section.caption, QString::fromLocal8Bit(e.what())), kMsgOk,
                kIconError, this);
    }
}

void frmMain::StatusBar1_PanelDblClick(const QString& panelKey)
{
    if (panelKey != QLatin1String("OperStatus"))
        return;
    if (!CheckFunctionRight(QStringLiteral("CWGL_kpglqx"), loginContext().OperatorCode, 1, true, true, this))
        return;
    frmREG dialog(this);
    execModal(dialog);
}

void frmMain::mnuRelogin_Click()
{
    std::optional<OpenedSession> opened;
    {
        frmLogin login(this, true);
        execModal(login);
        opened = login.openedSession();
    }
    const LoadResult r = LoadLoginValues(this, opened);
    if (r.status == LoadResult::NotRegistered) {
        endProgram();
        return;
    }
    if (r.status == LoadResult::Failed) {
        // The shell stays on the login it had.
        ShowMsg(r.error, kMsgOk, kIconError, this);
        return;
    }
    applyStatusTexts();
    armTitleRefresh();
}

void frmMain::mnuCompany_Click()
{
    frmKJQJ company(this);
    connect(&company, &frmKJQJ::saved, this, &frmMain::armTitleRefresh);
    execModal(company);
}

void frmMain::startTool(const QString& programName)
{
    if (!startShellProgram(programName))
        ShowMsg(QStringLiteral("文件") + programName + QStringLiteral("不存在或该文件名被更改!"), kMsgOk, kIconError,
                this);
}

void frmMain::mnuAbout_Click()
{
    frmAbout about(this);
    execModal(about);
}

void frmMain::endProgram()
{
    ending_ = true;
    close();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (!ending_ && ShowMsg(QStringLiteral("请确认是否退出系统？"), kMsgOkCancel, kIconQuestion, this) != kAnswerOk) {
        event->ignore();
        return;
    }
    for (auto& instance : instances_)
        instance.reset();
    // The login ends with the shell: its session must not let a library started later act on
    // it. A failure to reach the account set does not keep the shell open; the next login on
    // this workstation ends the session then.
    try {
        account::closeLoginSession(dataEnvi().AccountSetConnection, LoginValues::load().XtSession);
    } catch (const DbError&) {
    }
    event->accept();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 7; ++i) {
        if (watched != Labgnbq[size_t(i)] && watched != Image1[size_t(i)])
            continue;
        if (event->type() == QEvent::MouseButtonPress)
            chooseSection(i);
        else if (event->type() == QEvent::Enter)
            colourCaptions(i);
        else if (event->type() == QEvent::Leave)
            colourCaptions(-1);   // over the background every caption takes the button-text colour
        return false;
    }
    if (watched == tvTreeView->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            nodeHit_ = tvTreeView->itemAt(me->position().toPoint()) != nullptr;
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            auto* me = static_cast<QMouseEvent*>(event);
            nodeHit_ = tvTreeView->itemAt(me->position().toPoint()) != nullptr;
            if (nodeHit_)
                QTimer::singleShot(0, this, &frmMain::openSelectedFunction);
            return nodeHit_;
        }
        return false;
    }
    if (watched == tvTreeView && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            nodeHit_ = true;
            openSelectedFunction();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (auto it = panels_.cbegin(); it != panels_.cend(); ++it) {
            if (watched == it.value()) {
                StatusBar1_PanelDblClick(it.key());
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}   // namespace qorv::shell
