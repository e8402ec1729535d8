#pragma once

// The document path dialog Project_DocPath ("文档编辑"): the user picks an
// existing document file (*.Doc or *.Xls) with a drive list, a folder list
// and a file list; OK hands the file's full path back in the hand-over's code
// and name (both the same path), Cancel empties both, the close box leaves
// them as they were. A caller may set Documentpath first to start at a file:
//
//   qorv::buyvale::Project_DocPath path(frame.handOver());
//   path.Documentpath = "/home/me/docs/plan.doc";
//   qorv::execModal(path);
//   const QString chosen = frame.handOver().code;   // empty: nothing chosen
//
// There are no drive letters here: the drive list holds the file system's
// mounted volumes, and paths use "/". The file types match without regard to
// letter case ("*.Doc" lists "plan.doc" and "PLAN.DOC").

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qorv {
struct HandOver;
}

namespace qorv::buyvale {

class Project_DocPath : public QDialog
{
    Q_OBJECT
public:
    explicit Project_DocPath(HandOver& handOver, QWidget* parent = nullptr);

    // A full path to start at; empty by default.
    QString Documentpath;

    // Moves the folder and file lists to `folder`; false (nothing changed)
    // when it cannot be read.
    bool setFolder(const QString& folder);

    QComboBox* DrDocu = nullptr;
    QListWidget* DirDocu = nullptr;
    QListWidget* FileDocu = nullptr;
    QComboBox* ComFileType = nullptr;
    QLineEdit* FilePath = nullptr;
    QLineEdit* FileName = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void activate();
    void refreshFiles();
    void onDrive(int index);
    void onFolderChosen();
    void onFileClicked();
    void onOk();
    void onCancel();

    HandOver& handOver_;
    QString folder_;
};

}   // namespace qorv::buyvale
