#pragma once

// The warehouse's period windows: the month-end close with its reopening (月末结帐), the
// current-stock tidy-up by warehouse or as a whole (整理现存量), its confirmation without a
// choice, and the accounting calendar of the login year (会计日历表). Each is a small window
// over the data layer of common/documents/stock (month_close.h) and the template's rebuild procedure.
#include <QWidget>

#include "common/forms/layout/grid_layout.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace qorv {
class LibraryFrame;
}

namespace qorv::stockvale {

class KF_FrmCheck : public QWidget
{
    Q_OBJECT
public:
    explicit KF_FrmCheck(LibraryFrame& frame, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    QListWidget* list(int tab) const { return tab == 0 ? closeList_ : reopenList_; }
    QLabel* periodLabel(int tab) const { return tab == 0 ? closeYear_ : reopenYear_; }
    QPushButton* allButton(int tab) const { return tab == 0 ? closeAll_ : reopenAll_; }
    QLabel* progressLabel() const { return progressText_; }

    // 结帐 / 恢复结帐 of the current tab's chosen warehouses.
    void runClose();
    void runReopen();
    // Refills tab `tab` as choosing it does.
    void refresh(int tab);

private:
    void toggleAll(int tab);
    void showProgress(int done, int total);

    LibraryFrame& frame_;
    QTabWidget* tabs_ = nullptr;
    QListWidget *closeList_ = nullptr, *reopenList_ = nullptr;
    QLabel *closeYear_ = nullptr, *reopenYear_ = nullptr;
    QPushButton *closeAll_ = nullptr, *reopenAll_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressText_ = nullptr;
    int year_ = 0, period_ = 0;
    QStringList codes_;   // the warehouses of the list filled last, by position
};

// 整理现存量: by warehouse (the chosen one) or every warehouse.
class KF_ModifyNowQuan : public QWidget
{
    Q_OBJECT
public:
    explicit KF_ModifyNowQuan(LibraryFrame& frame, QWidget* parent = nullptr);

    QCheckBox* byWarehouse() const { return byWarehouse_; }
    QComboBox* warehouses() const { return warehouses_; }
    // 确定(&O): false when refused (no warehouse chosen) or failed.
    bool runTidy();

private:
    LibraryFrame& frame_;
    QCheckBox* byWarehouse_ = nullptr;
    QComboBox* warehouses_ = nullptr;
    QLabel *question_ = nullptr, *working_ = nullptr;
};

// 整理现存量 as a bare confirmation: every warehouse.
class KF_FrmModiNowQuan : public QWidget
{
    Q_OBJECT
public:
    explicit KF_FrmModiNowQuan(LibraryFrame& frame, QWidget* parent = nullptr);
    bool runTidy();

private:
    LibraryFrame& frame_;
};

// 会计日历表 of the login year.
class KF_FrmKjrlb : public QWidget
{
    Q_OBJECT
public:
    explicit KF_FrmKjrlb(LibraryFrame& frame, QWidget* parent = nullptr);
    LayoutGrid& grid() { return vsFlx_Grid; }
    QString yearText() const;

private:
    void FillCalendar();

    LibraryFrame& frame_;
    LayoutGrid vsFlx_Grid;
    QLabel* Lbl_labText = nullptr;
};

// The tidy-up of `whCode` (every warehouse when empty) in one transaction: "现存量整理完毕!"
// when done; a failure rolls back and shows its own message. True when done.
bool tidyCurrentStock(LibraryFrame& frame, const QString& whCode, QWidget* parent);

}   // namespace qorv::stockvale
