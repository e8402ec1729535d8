/*
 * Builds a fixed-size about dialog with a computer icon on the left and, on the right, a framed
 * text above an OK button. It keeps no state; everything is set up once in the constructor and the
 * buttons' standard accept and reject close it.
 */
#include "sysadmin/console/xt_frm_about.h"

#include "sysadmin/accounts/keepdesk.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qorv::keepdesk {

XT_frmAbout::XT_frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("XT_frmAbout"));
    setWindowTitle(kMsgTitle);
    takeMainWindowIcon(this);

    auto* layout = new QHBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop);
    layout->addWidget(picture);

    auto* right = new QVBoxLayout;
    auto* frame = new QGroupBox(this);
    auto* frameLayout = new QVBoxLayout(frame);
    lblTitle = new QLabel(frame);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setText(QStringLiteral("系统版本信息:\n\n    印刷企业管理系统【ERP/R8】 \n"
                                     "    For Windows2000/XP/Server2003/vista/2008/7"));
    frameLayout->addWidget(lblTitle);
    right->addWidget(frame);
    cmdOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    right->addWidget(cmdOK, 0, Qt::AlignRight);
    // The inner layout was made without a parent; here the outer layout takes ownership of it.
    layout->addLayout(right);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);   // Esc rejects, which closes it too
    // Comes last because sizeHint() follows the finished layout and the label's text.
    setFixedSize(sizeHint());
}

} // namespace qorv::keepdesk
