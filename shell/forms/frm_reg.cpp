/*
 * Offers two exclusive choices in a small frameless window and stores the chosen one through the
 * account-set connection. The dialog ends accepted only after that write returned without a
 * DbError, so the result tells the caller whether anything was stored.
 */
#include "shell/forms/frm_reg.h"

#include "shell/data/shell_rows.h"
#include "shell/forms/shell_common.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qorv::shell {

frmREG::frmREG(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmREG"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("frmREG { border: 1px solid gray; }"));

    OptCheck[0] = new QRadioButton(QStringLiteral("全部"), this);
    OptCheck[0]->setObjectName(QStringLiteral("OptCheck0"));
    OptCheck[1] = new QRadioButton(QStringLiteral("只显示开票工单"), this);
    OptCheck[1]->setObjectName(QStringLiteral("OptCheck1"));
    // Radio buttons under one parent exclude each other, so Command1_Click need only look at
    // OptCheck[1].
    OptCheck[0]->setChecked(true);
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("取消"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(OptCheck[0]);
    layout->addWidget(OptCheck[1]);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &frmREG::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // The size must be settled before rect() is used for centring: a 200 by 100 dialog has its
    // centre at (99, 49), so a parent centred on (960, 540) puts it at (861, 491).
    adjustSize();
    if (parent)
        move(parent->geometry().center() - rect().center());
}

void frmREG::Command1_Click()
{
    try {
        setLedgerCardOption(dataEnvi().AccountSetConnection, OptCheck[1]->isChecked());
    } catch (const DbError& e) {
        ShowMsg(e.text(), kMsgOk, kIconError, this);
        // Returning without accept() keeps the choice on screen for another try.
        return;
    }
    accept();
}

}   // namespace qorv::shell
