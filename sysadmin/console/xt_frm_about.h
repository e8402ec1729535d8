#pragma once

// Keepdesk's about window "【ERP/R8】-系统管理": the product and its version.
//
//   XT_frmAbout dlg(parent);
//   qorv::execModal(dlg);      // cmdOK, Enter or Esc closes it

#include <QDialog>

class QLabel;
class QPushButton;

namespace qorv::keepdesk {

class XT_frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit XT_frmAbout(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QPushButton* cmdOK = nullptr;
};

} // namespace qorv::keepdesk
