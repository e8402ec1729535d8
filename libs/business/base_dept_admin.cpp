#include "libs/business/base_dept_admin.h"
#include "libs/business/dept_admin_store.h"

#include "common/forms/frame/library_frame.h"
#include "platform/compat/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/db/db_error.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>

namespace qorv::ordervale {

namespace {

constexpr int kKeyRole = Qt::UserRole;

// Designed sizes and limits, in twips.
constexpr double kClientWidth = 7710;
constexpr double kClientHeight = 6000;
constexpr double kMinHeight = 4000;
constexpr double kMinDivider = 1000;
// The lowest place of the divider above the window's bottom edge: the lower
// list keeps a height of its own.
constexpr double kDividerFromBottom = 1500;

QString codeOfKey(const QString& key) { return key.trimmed().mid(1); }

// The row's code: its key ("T" + code) without the "T".
QString codeOf(const QTreeWidgetItem* item) { return codeOfKey(item->data(0, kKeyRole).toString()); }

}   // namespace

Base_DeptAdmin::Base_DeptAdmin(LibraryFrame& frame, QWidget* parent)
    : QWidget(parent), frame_(frame), conn_(frame.sharedConnection())
{
    setObjectName(QStringLiteral("Base_DeptAdmin"));
    setWindowTitle(QStringLiteral("部门权限设置"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("helpContextId", 2411002);

    CoolBar1 = new QWidget(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    Toolbar = new QToolBar(CoolBar1);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Audit = Toolbar->addAction(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("授权"));
    Audit->setObjectName(QStringLiteral("Audit"));
    connect(Audit, &QAction::triggered, this, [this] { SaveDeptRights(); });

    const QIcon operatorIcon = style()->standardIcon(QStyle::SP_ComputerIcon);   // "U" of the image list
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("用户名"), QStringLiteral("说明")});
    ListView1->setColumnWidth(0, pixels(3000));
    ListView1->setColumnWidth(1, pixels(6000));
    ListView1->setProperty("operatorIcon", operatorIcon);
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { showGrants(item); });

    Image1 = new QFrame(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(Qt::SizeVerCursor);
    Image1->installEventFilter(this);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette grey = Picture1->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    Picture1->setPalette(grey);
    Picture1->hide();

    ListView2 = new QTreeWidget(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setRootIsDecorated(false);
    ListView2->setHeaderLabels({QStringLiteral("权限"), QStringLiteral("部门名称"), QStringLiteral("说明")});
    ListView2->setColumnWidth(0, pixels(1000));
    ListView2->setColumnWidth(1, pixels(3000));
    ListView2->setColumnWidth(2, pixels(2600));
    connect(ListView2, &QTreeWidget::itemChanged, this, &Base_DeptAdmin::departmentTicked);

    Chk_Supperman = new QCheckBox(QStringLiteral("管 理 员"), this);
    Chk_Supperman->setObjectName(QStringLiteral("Chk_Supperman"));
    Chk_Supperman->setToolTip(QStringLiteral("管理员可以对计划系统进行任意的操作"));
    connect(Chk_Supperman, &QCheckBox::toggled, this, &Base_DeptAdmin::supermanChanged);

    // Designed places; SizeControls lays them out again at every resize.
    CoolBar1->setGeometry(0, 0, pixels(7935), pixels(420));
    Toolbar->setGeometry(0, 0, pixels(6000), pixels(330));
    ListView1->setGeometry(0, pixels(450), pixels(7635), pixels(1695));
    Image1->setGeometry(0, pixels(2640), pixels(7695), pixels(135));
    ListView2->setGeometry(0, pixels(2910), pixels(7665), pixels(2565));
    Chk_Supperman->setGeometry(pixels(105), pixels(5595), pixels(1245), pixels(225));
    setMinimumHeight(pixels(kMinHeight));
    resize(pixels(kClientWidth), pixels(kClientHeight));
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The load: an error here reaches the opener.
    loading_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        LoadOperators();
        if (ListView1->topLevelItemCount() > 0) {
            ListView1->setCurrentItem(ListView1->topLevelItem(0));
            showGrants(ListView1->topLevelItem(0));
        }
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    loading_ = false;
    QApplication::restoreOverrideCursor();
}

Base_DeptAdmin::~Base_DeptAdmin() = default;

double Base_DeptAdmin::twips(int px) const { return pixelsToTwips(px); }

int Base_DeptAdmin::pixels(double tw) const { return twipsToPixels(tw); }

void Base_DeptAdmin::LoadOperators()
{
    ListView1->clear();
    const QIcon icon = ListView1->property("operatorIcon").value<QIcon>();
    for (const DeptAdminOperator& o : deptAdminOperators(*conn_)) {
        auto* item = new QTreeWidgetItem(ListView1);
        item->setData(0, kKeyRole, QStringLiteral("T") + o.code);
        item->setText(0, o.name);
        item->setText(1, o.explain);
        item->setIcon(0, icon);
    }
}

void Base_DeptAdmin::showGrants(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString code = codeOf(item);
    if (code != current_ || loading_) {
        // While another operator's rows are half read, nothing may be saved
        // for the operator shown before: a failure leaves no one current.
        shown_ = false;
        current_.clear();
        ticking_ = true;
        ListView2->clear();
        ticking_ = false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            const DeptGrants grants = deptGrantsOf(*conn_, code);
            Chk_Supperman->setChecked(grants.administrator);
            ticking_ = true;
            for (const DeptGrant& d : grants.departments) {
                auto* row = new QTreeWidgetItem(ListView2);
                row->setData(0, kKeyRole, QStringLiteral("T") + d.deptCode);
                row->setText(1, d.deptName);
                row->setCheckState(0, (d.granted || Chk_Supperman->isChecked()) ? Qt::Checked : Qt::Unchecked);
            }
            ticking_ = false;
        } catch (const DbError& e) {
            ticking_ = false;
            QApplication::restoreOverrideCursor();
            frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
            return;
        }
        QApplication::restoreOverrideCursor();
    }
    current_ = code;
    shown_ = true;
    setWindowTitle(QStringLiteral("生产管理-用户权限管理(") + item->text(0).trimmed() + QStringLiteral(")"));
}

void Base_DeptAdmin::supermanChanged(bool on)
{
    ticking_ = true;
    for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
        ListView2->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    ticking_ = false;
}

void Base_DeptAdmin::departmentTicked(QTreeWidgetItem* item, int column)
{
    // While the operator is administrator every department stays ticked.
    if (ticking_ || column != 0 || !Chk_Supperman->isChecked() || item->checkState(0) == Qt::Checked)
        return;
    ticking_ = true;
    item->setCheckState(0, Qt::Checked);
    ticking_ = false;
}

void Base_DeptAdmin::SaveDeptRights()
{
    if (!shown_)
        return;
    const QString code = current_;
    try {
        QStringList departments;
        for (int i = 0; i < ListView2->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = ListView2->topLevelItem(i);
            if (row->checkState(0) == Qt::Checked)
                departments << codeOf(row);
        }
        saveDeptGrants(*conn_, code, Chk_Supperman->isChecked(), departments);
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    frame_.ShowMsg(QStringLiteral("权限保存完成!"), kMsgOk, kIconInformation, this);
}

void Base_DeptAdmin::SizeControls(double x)
{
    const double h = twips(height());
    const double w = twips(width());
    const double t = twips(Toolbar->height());
    x = std::max(x, kMinDivider);
    x = std::max(kMinDivider, std::min(x, h - kDividerFromBottom));

    ListView1->setGeometry(ListView1->x(), ListView1->y(), ListView1->width(), std::max(0, pixels(x - t)));
    Image1->move(Image1->x(), pixels(x));
    ListView2->move(ListView2->x(), pixels(x + 140));
    const double lower =
        h - (twips(ListView1->height()) + twips(Image1->height()) + 400) - t - twips(Chk_Supperman->height()) - 50;
    ListView2->resize(ListView2->width(), std::max(0, pixels(lower)));
    Chk_Supperman->move(pixels(100), ListView2->y() + ListView2->height() + pixels(25));
    ListView1->resize(std::max(0, pixels(w - 100)), ListView1->height());
    ListView2->resize(std::max(0, pixels(w - 100)), ListView2->height());
    Image1->resize(std::max(0, pixels(w - 100)), Image1->height());
    CoolBar1->resize(std::max(0, pixels(w - 150)), CoolBar1->height());
}

void Base_DeptAdmin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (twips(height()) < kMinHeight) {
        resize(width(), pixels(kMinHeight));
        return;
    }
    SizeControls(twips(Image1->y()));
}

bool Base_DeptAdmin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Image1)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        Picture1->setGeometry(Image1->x(), Image1->y(), Image1->width(), std::max(1, Image1->height() / 2));
        Picture1->show();
        Picture1->raise();
        dragging_ = true;
        return true;
    case QEvent::MouseMove:
        if (dragging_) {
            const int p = Image1->y() + int(static_cast<QMouseEvent*>(event)->position().y());
            Picture1->move(Picture1->x(), std::clamp(p, 0, height()));
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (dragging_) {
            SizeControls(twips(Picture1->y()));
            Picture1->hide();
            dragging_ = false;
        }
        return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

}   // namespace qorv::ordervale
