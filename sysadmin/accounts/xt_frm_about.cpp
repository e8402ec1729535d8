/*
 * Builds the about window whole in its constructor: a picture beside a framed version text, with
 * one key below. After that QDialog does the work, since the key and Esc both end in its own
 * closing slots and nothing is read back.
 */
#include "sysadmin/accounts/xt_frm_about.h"

#include "sysadmin/accounts/keepdesk.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qorv::keepdesk {

XT_frmAbout::XT_frmAbout(QWidget* parent) : QDialog(parent)
{
    startDialog(this, QStringLiteral("XT_frmAbout"), kMsgTitle, DialogFrame::Fixed);

    auto* picture = new QLabel(this);
    // The picture comes from the application's style, so no image file is needed; 48 is the size
    // asked for, and the style may give a smaller one.
    picture->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    auto* frame = new QGroupBox(this);
    lblTitle = new QLabel(frame);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setText(QStringLiteral("系统版本信息:\n\n    印刷企业管理系统【ERP/R8】 \n"
                                     "    For Windows2000/XP/Server2003/vista/2008/7"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(lblTitle);
    cmdOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    // Both rows were made without a parent; addLayout hands them to the outer layout.
    layout->addLayout(top);
    layout->addLayout(buttons);

    // Enter presses the default button; Esc rejects the dialog: both close it.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

}   // namespace qorv::keepdesk
