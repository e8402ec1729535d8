#pragma once

// The operation log viewer: lists the usage-log rows of a filter chosen in the
// filter dialog and deletes the listed rows (right "OPACC_xjrz_edit").

#include "common/windows/usage_log/frm_log_select.h"

#include <QWidget>

class QTableWidget;
class QToolBar;

namespace qorv {
class LibraryFrame;
}

namespace qorv::gatevale {

class Frm_Log : public QWidget
{
    Q_OBJECT
public:
    explicit Frm_Log(LibraryFrame& frame, QWidget* parent = nullptr);

    QToolBar* Toolbar1 = nullptr;
    QTableWidget* ListView1 = nullptr;
    const LogFilter& filter() const { return filter_; }

    void Log_Where(const LogFilter& filter);
    void Filtrate();   // "过滤"
    void Refresh();    // "刷新"
    void Del();        // "删除"

private:
    LibraryFrame& frame_;
    LogFilter filter_;
    QList<qint64> listedIds_;
};

}   // namespace qorv::gatevale
