#include "libs/permissions/frm_log.h"
#include "libs/permissions/permission_rows.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/wait_notice.h"
#include "platform/compat/twips.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/db/record_set.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QToolBar>
#include <QVBoxLayout>

namespace qorv::gatevale {

Frm_Log::Frm_Log(LibraryFrame& frame, QWidget* parent) : QWidget(parent, Qt::Window), frame_(frame)
{
    setObjectName(QStringLiteral("Frm_Log"));
    setWindowTitle(QStringLiteral("上机日志"));
    // Opens maximised; restored it is 12990 by 8835 twips.
    resize(twipsToPixels(12990), twipsToPixels(8835));
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    Toolbar1 = new QToolBar(this);
    connect(Toolbar1->addAction(QStringLiteral("过滤")), &QAction::triggered, this, &Frm_Log::Filtrate);
    connect(Toolbar1->addAction(QStringLiteral("删除")), &QAction::triggered, this, &Frm_Log::Del);
    connect(Toolbar1->addAction(QStringLiteral("刷新")), &QAction::triggered, this, &Frm_Log::Refresh);
    Toolbar1->addSeparator();
    connect(Toolbar1->addAction(QStringLiteral("退出")), &QAction::triggered, this, &QWidget::close);
    layout->addWidget(Toolbar1);
    ListView1 = new QTableWidget(0, 7, this);
    ListView1->setHorizontalHeaderLabels({QStringLiteral("开始时间"), QStringLiteral("用户"), QStringLiteral("工作站"),
                                          QStringLiteral("网络用户名"), QStringLiteral("操作内容"),
                                          QStringLiteral("子系统"), QStringLiteral("状态")});
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->verticalHeader()->hide();
    // A report list: each row on one line, never a time broken in two.
    ListView1->setWordWrap(false);
    ListView1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(ListView1, 1);
}

void Frm_Log::Log_Where(const LogFilter& filter)
{
    if (!filter.isSet())
        return;
    try {
        const auto [where, params] = filter.condition();
        const RecordSet rows = logRows(frame_.connection(), where, params);
        ListView1->setRowCount(0);
        listedIds_.clear();
        ListView1->setRowCount(rows.count());
        int r = 0;
        const QIcon rowIcon = style()->standardIcon(QStyle::SP_FileIcon);
        for (const Row& row : rows) {
            const QStringList texts {row.dateTime("GeginDate").toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                     row.string("czymc"),
                                     row.string("WorkstationName"),
                                     row.string("NetUserName").trimmed(),
                                     row.string("WorkList"),
                                     row.string("SystemName"),
                                     row.string("State").trimmed()};
            for (int c = 0; c < texts.size(); ++c)
                ListView1->setItem(r, c, new QTableWidgetItem(texts[c]));
            ListView1->item(r, 0)->setIcon(rowIcon);   // the row's small picture "L"
            ListView1->item(r, 0)->setData(Qt::UserRole, QStringLiteral("L"));
            listedIds_ << row.toInt64("ID");
            ++r;
        }
        // Every column as wide as its longest text, so that no time or content is cut, and never
        // narrower than its title with room on both sides (a column of empty cells is sized to
        // the title by the style's bare margins, which leave it touching the column's edges).
        ListView1->resizeColumnsToContents();
        QHeaderView* header = ListView1->horizontalHeader();
        const int margins = 4 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < ListView1->columnCount(); ++c) {
            const QTableWidgetItem* title = ListView1->horizontalHeaderItem(c);
            const int need = title ? header->fontMetrics().horizontalAdvance(title->text()) + margins : 0;
            if (header->sectionSize(c) < need)
                header->resizeSection(c, need);
        }
    } catch (const DbError& e) {
        ShowMsg(frame_.profile().plainTitle(), e.text(), kMsgOk, kIconError, this);
    }
}

void Frm_Log::Filtrate()
{
    Frm_logSelect dlg(frame_.connection(), Frm_logSelect::DateTime, filter_, frame_.profile().plainTitle(), this);
    execModal(dlg);
    Log_Where(filter_);
}

void Frm_Log::Refresh() { Log_Where(filter_); }

void Frm_Log::Del()
{
    if (!filter_.isSet())
        return;
    if (!frame_.CheckFunctionRight(QStringLiteral("OPACC_xjrz_edit"), frame_.login().OperatorCode, 1, true, true))
        return;
    if (ShowMsg(frame_.profile().plainTitle(), QStringLiteral("你是否要删除这些日志？"), kMsgYesNo, kIconQuestion, this)
        != 6)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        WaitNotice wait(QStringLiteral("正在删除所列日志,请等待........"), this);
        // The rows listed, and only those, in one transaction.
        deleteLogRows(frame_.connection(), listedIds_);
    } catch (const DbError& e) {
        QApplication::restoreOverrideCursor();
        ShowMsg(frame_.profile().plainTitle(), e.text(), kMsgOk, kIconError, this);
        return;
    }
    QApplication::restoreOverrideCursor();
    Log_Where(filter_);
}

}   // namespace qorv::gatevale
