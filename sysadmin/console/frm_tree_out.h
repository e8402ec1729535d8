#pragma once

// "基础数据导入": copies the base data of one account set (the source) into
// another that is not enabled yet (the target). The target's base-data tables
// are replaced in one transaction; a failure leaves the target unchanged and
// is reported as such.
//
//   frmTreeOut dlg(parent);        // fills both lists with the listed account sets
//   qorv::execModal(dlg);
//
// Controls: ComboY (source), ComboM (target), Label3 and Label4 (their
// databases, shown once 导入 has looked them up), cmdOut "导入".

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace qorv::keepdesk {

class frmTreeOut : public QDialog
{
    Q_OBJECT

public:
    explicit frmTreeOut(QWidget* parent = nullptr);

    // Fills both lists (errors ignored).
    void fillLists();
    void cmdOut_Click();

    QComboBox* sourceList() const { return source_; }
    QComboBox* targetList() const { return target_; }

private:
    QComboBox* source_ = nullptr;
    QComboBox* target_ = nullptr;
    QLabel* sourceDb_ = nullptr;
    QLabel* targetDb_ = nullptr;
    QPushButton* out_ = nullptr;
};

}   // namespace qorv::keepdesk
