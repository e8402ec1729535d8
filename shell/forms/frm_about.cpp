/*
 * Builds the whole about box in its constructor, and the OK button closes it through accept().
 */
#include "shell/forms/frm_about.h"

#include "shell/forms/shell_common.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv::shell {

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    startFixedDialog(this, QStringLiteral("frmAbout"), kTitle);

    auto* heading = new QLabel(QStringLiteral("系统信息"), this);
    setHeadingFont(heading, 1.4);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the title would stay
    // literal. QORV_SHELL_VERSION must be a string literal.
    lblTitle =
        new QLabel(QStringLiteral("%1 印刷管理系统\n版本 %2").arg(kTitle, QStringLiteral(QORV_SHELL_VERSION)), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(lblTitle);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // The size must be final before the move, because rect().center() is half the dialog's own
    // size.
    adjustSize();
    if (parent)
        move(parent->geometry().center() - rect().center());
}

}   // namespace qorv::shell
