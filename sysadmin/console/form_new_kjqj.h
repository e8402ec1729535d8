#pragma once

// "创建下年度会计期间": the twelve periods of the year after an account set's
// latest twelve. Each start is proposed one calendar year after the matching
// stored one; the user may move start dates (later periods follow to the
// first of their months), and every end date follows from the next start.
//
//   Form_NewKJQJ dlg(database, parent);
//   dlg.setWindowTitle(dlg.windowTitle() + "---" + setName);
//   qorv::execModal(dlg);          // fills itself when shown
//
// Controls: Text2 (the year, disabled), FlexGrid and Data_T (the periods),
// Command1_0 "确定(&O)", Command1_1 "取消(&C)".

#include "sysadmin/console/period_grid.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qorv::keepdesk {

class Form_NewKJQJ : public QDialog
{
    Q_OBJECT

public:
    explicit Form_NewKJQJ(const QString& database, QWidget* parent = nullptr);

    // Fills the year and the grid from the stored periods (errors ignored).
    void fill();
    // OK: asks, then adds the twelve periods in one transaction and closes;
    // on an error the description is shown and the window stays open.
    void Command1_0_Click();

    QLineEdit* yearBox() const { return year_; }
    PeriodGrid* periods() const { return periods_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString database_;
    QLineEdit* year_ = nullptr;
    PeriodGrid* periods_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool filled_ = false;
};

}   // namespace qorv::keepdesk
