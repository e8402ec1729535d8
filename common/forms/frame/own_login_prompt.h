#pragma once
// The operator's password, asked for by a section library that was started by
// itself (not from the shell) on a workstation whose installation file holds
// no shared login: the library then opens the account set as the operator's
// own server login, which the server checks. It shows the login window's own
// captions ("系统登录", "用 户 名:", "密    码:", "确定(&O)", "取消(&C)").
//
//   qorv::OwnLoginPrompt prompt("001-张三");
//   if (qorv::execModal(prompt) == QDialog::Accepted) use(prompt.password());

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace qorv {

class OwnLoginPrompt : public QDialog
{
    Q_OBJECT
public:
    explicit OwnLoginPrompt(const QString& operatorEntry, QWidget* parent = nullptr);

    QLineEdit* CzyText;
    QLineEdit* MmText;
    QPushButton* QdCommand;
    QPushButton* QxCommand;

    // The password as typed (not trimmed, as the login window takes it).
    QString password() const;
};

}   // namespace qorv
