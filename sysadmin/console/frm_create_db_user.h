#pragma once

// "创建数据库用户": a new login of the database server with the right to
// administer it, made with the server login of the session.
//
//   frm_createDBUser dlg(parent);
//   qorv::execModal(dlg);
//
// Controls: txtName, txtCode (shown as "*"), cmdQD "确定(&O)" (Enter), cmdTC
// "取消(&C)" (Esc). The texts are used as typed. The window stays open after
// its message.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qorv::keepdesk {

class frm_createDBUser : public QDialog
{
    Q_OBJECT

public:
    explicit frm_createDBUser(QWidget* parent = nullptr);

    // Creates the login; shows "创建成功！  " or the description of the failure.
    void cmdQD_Click();

    QLineEdit* nameBox() const { return name_; }
    QLineEdit* passwordBox() const { return code_; }

private:
    QLineEdit* name_ = nullptr;
    QLineEdit* code_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}   // namespace qorv::keepdesk
