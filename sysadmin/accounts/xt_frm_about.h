#pragma once

// XT_frmAbout: Keepdesk's about window, opened modally from the main window.
//
//   qorv::keepdesk::XT_frmAbout about(this);
//   qorv::execModal(about);

#include <QDialog>

class QLabel;
class QPushButton;

namespace qorv::keepdesk {

class XT_frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit XT_frmAbout(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QPushButton* cmdOK;   // answers Enter and Esc
};

}   // namespace qorv::keepdesk
