#pragma once

// The account-set parameters dialog "系统参数": company data, the twelve
// periods of the first year with the month the books start in, decimal places
// of unit prices, amounts and quantities, and the restart of the document
// counters. It saves only while the account set is not enabled.
//
//   Frm_DateCoInfo dlg(database, parent);
//   dlg.setWindowTitle(dlg.windowTitle() + "---" + setName);
//   if (dlg.load())              // shows the error and returns false when loading fails
//       qorv::execModal(dlg);
//
// Controls (object names): the company boxes are named after their columns
// (CoName, Address, Phone, Fax, PostCode, Http, Email, Remark, TaxCode, Frdb);
// YearSpin, MonthSpin, DJ_Text, JE_Text, SL_Text (spin boxes that take no
// typing); FlexGrid and Data_T (the period grid); Check1 (hidden, natural-year
// mode); Command1_0 "确定(&O)", Command1_1 "取消(&C)"; cmdInit "确定(&O)" on the
// tab "初始化" (document counters; the dialog's OK is hidden while that tab is
// shown).

#include "sysadmin/console/period_grid.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace qorv::keepdesk {

class Frm_DateCoInfo : public QDialog
{
    Q_OBJECT

public:
    explicit Frm_DateCoInfo(const QString& database, QWidget* parent = nullptr);

    QString database() const { return database_; }

    // Reads the account set's values into the dialog. On an error it shows the
    // error's description and returns false (the dialog is then not shown).
    bool load();

    // OK: writes everything (see saveParameters) and closes; on an error the
    // description is shown and the dialog stays open.
    void Command1_0_Click();
    // The document counters of the account set restart at 1 after the user
    // confirms.
    void cmdInit_Click();

    QLineEdit* companyBox(int index) const { return company_[index]; }
    QSpinBox* yearSpin() const { return year_; }
    QSpinBox* monthSpin() const { return month_; }
    PeriodGrid* periods() const { return periods_; }
    QPushButton* okButton() const { return ok_; }
    QTabWidget* tabs() const { return tabs_; }

private:
    void yearChanged();
    void setNaturalYear(bool on);

    QString database_;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* company_[10] = {};
    QSpinBox* year_ = nullptr;
    QSpinBox* month_ = nullptr;
    QSpinBox* price_ = nullptr;
    QSpinBox* amount_ = nullptr;
    QSpinBox* quantity_ = nullptr;
    QCheckBox* check1_ = nullptr;
    PeriodGrid* periods_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* init_ = nullptr;
};

}   // namespace qorv::keepdesk
