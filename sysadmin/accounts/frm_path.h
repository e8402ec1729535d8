#pragma once

// Frm_Path: the folder picker of the new-account-set and restore windows.
// Its result is SelectedFolder(): empty from the moment the picker is made,
// the trimmed path box when the user presses OK, unchanged on Cancel.
//
//   qorv::keepdesk::Frm_Path picker(this);
//   qorv::execModal(picker);
//   if (!qorv::keepdesk::SelectedFolder().isEmpty()) folderBox->setText(SelectedFolder());

#include <QDialog>

#include <functional>

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace qorv::keepdesk {

// The folder the picker gave last (module-wide, as the callers read it).
QString SelectedFolder();

// A tree of the folders below the file-system root, opened at `start`; a click
// on a folder calls `picked` with its path.
QTreeView* makeFolderTree(QWidget* parent, const QString& start, const std::function<void(const QString&)>& picked);

class Frm_Path : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_Path(QWidget* parent = nullptr);

    QLineEdit* Text1;   // path box, may be typed into
    QTreeView* Dir1;    // folder list
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void cmdOK_Click();
};

}   // namespace qorv::keepdesk
