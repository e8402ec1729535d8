#pragma once

// Frm_Password: changes Keepdesk's administrator password. Opened modally by
// the main window; works on SystemConnection().
//
//   qorv::keepdesk::Frm_Password dlg(this);
//   qorv::execModal(dlg);

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qorv::keepdesk {

class Frm_Password : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_Password(QWidget* parent = nullptr);

    QLineEdit* Text1;   // old password
    QLineEdit* Text2;   // new password
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOK_Click();
};

}   // namespace qorv::keepdesk
