#include "libs/permissions/gy_qs_query.h"
#include "libs/permissions/permission_rows.h"
#include "common/documents/rights/rights_store.h"
#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/enter_to_tab.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/wait_notice.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace qorv::gatevale {

namespace {

QColor rowColour(int codeLength)
{
    switch (codeLength) {
    case 2: return QColor(236, 243, 247);
    case 4: return QColor(234, 249, 210);
    case 6: return QColor(250, 244, 233);
    case 8: return QColor(224, 224, 224);
    default: return QColor();
    }
}

}   // namespace

Gy_QsQuery::Gy_QsQuery(LibraryFrame& frame, Gy_QsQueryList* list) : QDialog(list)
{
    setObjectName(QStringLiteral("Gy_QsQuery"));
    setWindowTitle(QStringLiteral("子系统选择"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Combo1 = new QComboBox(this);
    Combo2 = new QComboBox(this);
    // Both start on an empty entry: each list is as wide as its longest
    // section or role, so the dialog opens wide enough to read them.
    for (QComboBox* c : {Combo1, Combo2})
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    form->addRow(QStringLiteral("子系统:"), Combo1);
    form->addRow(QStringLiteral("角色:"), Combo2);
    layout->addLayout(form);
    const OkCancelKeys keys = addOkCancelRow(*this, *layout);
    QdCommand = keys.ok;
    QxCommand = keys.cancel;

    Combo1->addItem(QString());
    Combo2->addItem(QString());
    Connection& conn = frame.connection();
    for (const Row& r : sectionsInUse(conn))
        Combo1->addItem(r.string("sysnumb").trimmed() + QLatin1Char('-') + r.string("sysname").trimmed());
    for (const Row& r : rights::rightsRows(conn, rights::RightsRows::RoleNames))
        Combo2->addItem(r.string("RoleCode").trimmed() + QLatin1Char('-') + r.string("RoleName").trimmed(),
                        r.string("RoleCode").trimmed());
    // The dialog sees each key first: Enter moves on as Tab does, an apostrophe is dropped.
    enterToTab(*this);
    // A fixed border of 4695 by 1890 twips, wider when an entry needs it: a
    // few short sections must not shrink the dialog below its caption.
    setFixedSize(sizeHint().expandedTo(QSize(twipsToPixels(4695), twipsToPixels(1890))));
}

QString Gy_QsQuery::sectionCode() const { return Combo1->currentText().trimmed().left(2); }

QString Gy_QsQuery::roleCode() const
{
    // The code is kept with the entry, so a code holding "-" is not cut.
    return Combo2->currentData().toString();
}

Gy_QsQueryList::Gy_QsQueryList(LibraryFrame& frame, QWidget* parent) : QWidget(parent, Qt::Window), frame_(frame)
{
    setObjectName(QStringLiteral("Gy_QsQueryList"));
    setWindowTitle(QStringLiteral("系统权限查询列表"));
    // Opens maximised; restored it is 12885 by 8475 twips.
    resize(twipsToPixels(12885), twipsToPixels(8475));
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    SzToolbar = new QToolBar(this);
    layout->addWidget(SzToolbar);
    // The white title strip with its picture behind the caption.
    Pic_Title = new QWidget(this);
    Pic_Title->setObjectName(QStringLiteral("Pic_Title"));
    Pic_Title->setAutoFillBackground(true);
    QPalette white = Pic_Title->palette();
    white.setColor(QPalette::Window, Qt::white);
    Pic_Title->setPalette(white);
    auto* strip = new QHBoxLayout(Pic_Title);
    auto* picture = new QLabel(Pic_Title);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    auto* title = new QLabel(QStringLiteral("系统权限查询列表"), Pic_Title);
    title->setObjectName(QStringLiteral("Lab_Title"));
    QFont f(QStringLiteral("宋体"));
    f.setBold(true);
    f.setPointSize(12);
    title->setFont(f);
    strip->addWidget(picture);
    strip->addWidget(title, 1);
    layout->addWidget(Pic_Title);
    CxbbGrid = new LayoutGrid(frame, QStringLiteral("Gy_QsQuery"), this);
    layout->addWidget(CxbbGrid, 1);
    printer_ = std::make_unique<ListPrinter>(frame, QStringLiteral("OPACC_QsQueryList"), this);
    const QString caption = title->text();
    for (const auto& [text, key] : {std::pair {"设置", "ymsz"}, {"打印", "dy"}, {"预览", "yl"}}) {
        const QString k = QString::fromLatin1(key);
        connect(SzToolbar->addAction(QString::fromUtf8(text)), &QAction::triggered, this,
                [this, k, caption] { printer_->handleKey(k, *CxbbGrid, caption); });
    }
    connect(SzToolbar->addAction(QStringLiteral("查询")), &QAction::triggered, this, &Gy_QsQueryList::showQuery);
    SzToolbar->addAction(QStringLiteral("帮助"));
    connect(SzToolbar->addAction(QStringLiteral("退出")), &QAction::triggered, this, &QWidget::close);
    query_ = new Gy_QsQuery(frame, this);
}

Gy_QsQueryList::~Gy_QsQueryList() = default;

void Gy_QsQueryList::closeEvent(QCloseEvent* e)
{
    try {
        CxbbGrid->saveColWidths(frame_.connection());
    } catch (const std::exception&) {
    }
    QWidget::closeEvent(e);
}

void Gy_QsQueryList::showQuery()
{
    if (execModal(*query_) == QDialog::Accepted)
        runQuery();
}

void Gy_QsQueryList::runQuery()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WaitNotice wait(QStringLiteral("数据正在处理中,请稍侯..."), this);
    CxbbGrid->setRedraw(false);
    try {
        Connection& conn = frame_.connection();
        const QString role = query_->roleCode();
        const QString section = query_->sectionCode();
        const int nameCol = CxbbGrid->findColumn(QStringLiteral("001"));
        const int layoutCols = CxbbGrid->layout().lastCol() + 1;
        // One column per role after the layout's, found again by the role's code.
        CxbbGrid->setRows(CxbbGrid->fixedRows());
        CxbbGrid->setCols(layoutCols);
        QHash<QString, int> columns;
        for (const Row& r : queriedRoles(conn, role)) {
            const int c = CxbbGrid->cols();
            CxbbGrid->setCols(c + 1);
            CxbbGrid->setTextMatrix(0, c, r.string("RoleName").trimmed());
            CxbbGrid->setColAlignment(c, 4);
            CxbbGrid->setFixedAlignment(c, 4);
            CxbbGrid->setColHidden(c, CxbbGrid->colHidden(nameCol));
            CxbbGrid->setColWidth(c, 1400);
            columns.insert(r.string("RoleCode").trimmed().toLower(), c);
        }
        const int height = int(CxbbGrid->layout().settings.DataRowHeight);
        QHash<QString, int> rowOf;
        for (const Row& r : roleRightRows(conn, section, role)) {
            const QString code = r.string("gnbm").trimmed();
            int row = rowOf.value(code, -1);
            if (row < 0) {
                row = CxbbGrid->rows();
                CxbbGrid->setRows(row + 1);
                rowOf.insert(code, row);
                const QColor colour = rowColour(int(code.size()));
                if (colour.isValid())
                    for (int c = 2; c < CxbbGrid->cols(); ++c)
                        CxbbGrid->setCellBackColor(row, c, colour);
                if (height > 0)
                    CxbbGrid->setRowHeight(row, height);
            }
            CxbbGrid->setTextMatrix(row, 0, code);
            CxbbGrid->setTextMatrix(row, nameCol,
                                    QString(2 * std::max(0, int(code.size()) - 2), QLatin1Char(' '))
                                        + r.string("gnmc").trimmed());
            const int c = columns.value(r.string("rolecode").trimmed().toLower(), -1);
            if (c >= 0)
                CxbbGrid->setTextMatrix(row, c, QStringLiteral("√"));
        }
    } catch (const DbError& e) {
        ShowMsg(frame_.messageTitle(), e.text(), kMsgOk, kIconError, this);
    }
    CxbbGrid->setRedraw(true);
    QApplication::restoreOverrideCursor();
}

}   // namespace qorv::gatevale
