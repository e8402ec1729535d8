/*
 * Builds a small modal login box for one operator and hands back the password typed into it. The
 * box checks nothing itself: the buttons only accept or reject, and the caller reads password()
 * after an accepted run, while the object still exists.
 */
#include "common/forms/frame/own_login_prompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv {

OwnLoginPrompt::OwnLoginPrompt(const QString& operatorEntry, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OwnLoginPrompt"));
    setWindowTitle(QStringLiteral("Hallmere"));
    // CustomizeWindowHint switches off the default title-bar hints, leaving the title and the
    // close button; closing that way counts as a rejection.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* heading = new QLabel(QStringLiteral("系统登录"), this);
    heading->setAlignment(Qt::AlignCenter);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);

    CzyText = new QLineEdit(operatorEntry, this);
    CzyText->setObjectName(QStringLiteral("CzyText"));
    // The password is asked for this operator, so the name can be seen but not changed.
    CzyText->setReadOnly(true);
    MmText = new QLineEdit(this);
    MmText->setObjectName(QStringLiteral("MmText"));
    MmText->setEchoMode(QLineEdit::Password);
    QdCommand = new QPushButton(QStringLiteral("确定(&O)"), this);
    QdCommand->setObjectName(QStringLiteral("QdCommand"));
    // Enter in the password box presses this button.
    QdCommand->setDefault(true);
    QxCommand = new QPushButton(QStringLiteral("取消(&C)"), this);
    QxCommand->setObjectName(QStringLiteral("QxCommand"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("用 户 名:"), this), 0, 0);
    grid->addWidget(CzyText, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("密    码:"), this), 1, 0);
    grid->addWidget(MmText, 1, 1);
    grid->setColumnMinimumWidth(1, 220);
    auto* keys = new QHBoxLayout;
    keys->addStretch();
    keys->addWidget(QdCommand);
    keys->addWidget(QxCommand);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addLayout(keys);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // An empty password is accepted too.
    connect(QdCommand, &QPushButton::clicked, this, &QDialog::accept);
    connect(QxCommand, &QPushButton::clicked, this, &QDialog::reject);
    MmText->setFocus();
}

QString OwnLoginPrompt::password() const { return MmText->text(); }

}   // namespace qorv
