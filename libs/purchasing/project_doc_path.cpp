/*
 * A dialog that browses drives, folders and files and passes the chosen full path back through the
 * HandOver. The current folder is kept in folder_, which setFolder changes together with the
 * folder list, the path box and the file list. Each time the dialog is shown it resets the file
 * type and goes to the document named in Documentpath, if there is one. OK writes the path into
 * both fields of the HandOver, and Cancel empties them.
 */
#include "libs/purchasing/project_doc_path.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/frame/hand_over.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

namespace qorv::buyvale {

namespace {

// The length test stops at one character, so "/docs//" becomes "/docs" but "/" stays as it is.
// onFolderChosen relies on this form to find the parent folder.
QString withoutTrailingSlash(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

}   // namespace

Project_DocPath::Project_DocPath(HandOver& handOver, QWidget* parent) : QDialog(parent), handOver_(handOver)
{
    setObjectName(QStringLiteral("Project_DocPath"));
    setWindowTitle(QStringLiteral("文档编辑"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    DrDocu = new QComboBox(this);
    DrDocu->setObjectName(QStringLiteral("DrDocu"));
    // Volumes that are not ready are left out, and a root path already in the box is not added
    // twice.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && DrDocu->findText(volume.rootPath()) < 0)
            DrDocu->addItem(volume.rootPath());
    // The system's root is put first when the volumes did not include it, so the box has at least
    // one entry.
    if (DrDocu->findText(QDir::rootPath()) < 0)
        DrDocu->insertItem(0, QDir::rootPath());
    DirDocu = new QListWidget(this);
    DirDocu->setObjectName(QStringLiteral("DirDocu"));
    FileDocu = new QListWidget(this);
    FileDocu->setObjectName(QStringLiteral("FileDocu"));
    ComFileType = new QComboBox(this);
    ComFileType->setObjectName(QStringLiteral("ComFileType"));
    ComFileType->addItems({QStringLiteral("*.Doc"), QStringLiteral("*.Xls")});
    FilePath = new QLineEdit(this);
    FilePath->setObjectName(QStringLiteral("FilePath"));
    FilePath->setReadOnly(true);
    FileName = new QLineEdit(this);
    FileName->setObjectName(QStringLiteral("FileName"));
    FileName->setReadOnly(true);
    const OkCancelKeys keys =
        okCancelKeys(*this, selfConnectedKeys(QStringLiteral("CmdOK"), QStringLiteral("CmdCancel")));
    CmdOK = keys.ok;
    CmdCancel = keys.cancel;

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("文件名称:"), this), 0, 0);
    grid->addWidget(FileName, 0, 1);
    grid->addWidget(FilePath, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("文件夹:"), this), 2, 0);
    grid->addWidget(DirDocu, 3, 0);
    grid->addWidget(FileDocu, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("驱动器:"), this), 4, 0);
    grid->addWidget(DrDocu, 5, 0);
    grid->addWidget(new QLabel(QStringLiteral("文件类型:"), this), 4, 1);
    grid->addWidget(ComFileType, 5, 1);
    grid->addLayout(keys.row, 6, 0, 1, 2);

    // The lists and boxes must exist by now, as setFolder fills them. Running it before the
    // connections below keeps this first filling from reaching the slots. An unreadable current
    // folder leaves the lists empty.
    setFolder(QDir::currentPath());

    // QComboBox emits activated only for a choice by the user, so the setCurrentIndex calls in
    // activate do not come back through onDrive and change the folder.
    connect(DrDocu, &QComboBox::activated, this, &Project_DocPath::onDrive);
    connect(DirDocu, &QListWidget::itemActivated, this, &Project_DocPath::onFolderChosen);
    // Unlike activated, this signal also follows a change made in code, and activate counts on
    // that when it resets the type.
    connect(ComFileType, &QComboBox::currentIndexChanged, this, [this] {
        refreshFiles();
        onFileClicked();
    });
    // The click covers a row that is already current, the row change covers the keyboard. A click
    // on another row runs the slot twice, which does no harm as it only copies the current text.
    connect(FileDocu, &QListWidget::itemClicked, this, &Project_DocPath::onFileClicked);
    connect(FileDocu, &QListWidget::currentRowChanged, this, &Project_DocPath::onFileClicked);
    connect(CmdOK, &QPushButton::clicked, this, &Project_DocPath::onOk);
    connect(CmdCancel, &QPushButton::clicked, this, &Project_DocPath::onCancel);
}

// Tests the folder before touching anything, so on false the lists, the path box and folder_ still
// describe the previous folder.
bool Project_DocPath::setFolder(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists() || !dir.isReadable())
        return false;
    folder_ = withoutTrailingSlash(dir.absolutePath());
    DirDocu->clear();
    // The root has no parent, so it gets no ".." entry; elsewhere ".." stands first, ahead of the
    // sorted names.
    if (!dir.isRoot())
        DirDocu->addItem(QStringLiteral(".."));
    DirDocu->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    FilePath->setText(folder_);
    refreshFiles();
    return true;
}

void Project_DocPath::refreshFiles()
{
    // Clearing the list would otherwise emit a row change and blank FileName. With signals blocked
    // the name stays, and callers that want it renewed run onFileClicked themselves.
    FileDocu->blockSignals(true);
    FileDocu->clear();
    QDir dir(folder_);
    // Without QDir::CaseSensitive the type matches without regard to case.
    dir.setNameFilters({ComFileType->currentText().trimmed()});
    FileDocu->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    FileDocu->blockSignals(false);
}

void Project_DocPath::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activate();
}

void Project_DocPath::activate()
{
    // The type is reset before the path is read, because either branch empties FileName, which is
    // filled from the path further down.
    if (ComFileType->count() > 0) {
        // Setting an index that is already current emits nothing, so that case refreshes by hand.
        if (ComFileType->currentIndex() != 0)
            ComFileType->setCurrentIndex(0);   // refreshes as a type choice does
        else {
            refreshFiles();
            onFileClicked();
        }
    }
    const QString path = Documentpath.trimmed();
    if (path.isEmpty())
        return;
    // A path without a folder part names nothing to go to: nothing happens.
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    if (slash < 0)
        return;
    // For "/docs/a.doc" the slash is at 5 and the folder is "/docs". For "/a.doc" it is at 0,
    // where left(0) would give an empty text that setFolder refuses.
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    if (!setFolder(folder))
        return;
    for (int i = 0; i < DrDocu->count(); ++i)
        if (folder_.startsWith(DrDocu->itemText(i)) && DrDocu->itemText(i).size() >= DrDocu->currentText().size())
            DrDocu->setCurrentIndex(i);
    // The name is shown even when the list does not hold it, for instance a file of the other
    // type; the list then simply has no selection and OK still returns that name.
    FileName->setText(path.mid(slash + 1));
    const QList<QListWidgetItem*> found = FileDocu->findItems(FileName->text().trimmed(), Qt::MatchExactly);
    if (!found.isEmpty()) {
        FileDocu->blockSignals(true);
        FileDocu->setCurrentItem(found.first());
        FileDocu->blockSignals(false);
    }
}

void Project_DocPath::onDrive(int index)
{
    // A volume that cannot be read leaves the lists where they were.
    setFolder(DrDocu->itemText(index));
}

void Project_DocPath::onFolderChosen()
{
    QListWidgetItem* item = DirDocu->currentItem();
    if (!item)
        return;
    // The text is copied first, since setFolder clears DirDocu and deletes the item with it.
    const QString name = item->text();
    // For "/docs/in" the absolutePath of the file info is the folder holding it, "/docs". With a
    // trailing slash it would be "/docs/in" itself and ".." would lead nowhere.
    const QString target =
        name == QLatin1String("..") ? QFileInfo(folder_).absolutePath() : QDir(folder_).filePath(name);
    setFolder(target);
    // After a successful change the refilled file list has no current item, so this empties the
    // file name.
    onFileClicked();
}

void Project_DocPath::onFileClicked()
{
    QListWidgetItem* item = FileDocu->currentItem();
    FileName->setText(item ? item->text() : QString());
}

void Project_DocPath::onOk()
{
    const QString name = FileName->text().trimmed();
    QString full;
    // OK without a file name still accepts the dialog but hands over an empty path, so a caller
    // has to test the text as well as the result.
    if (!name.isEmpty()) {
        full = FilePath->text().trimmed();
        // At the root the path box already ends in a slash, so the result is "/a.doc" and not
        // "//a.doc".
        if (!full.endsWith(QLatin1Char('/')))
            full += QLatin1Char('/');
        full += name;
    }
    handOver_.code = full;
    handOver_.name = full;
    accept();
}

void Project_DocPath::onCancel()
{
    // Emptied so that values the HandOver held before are not taken for a choice made here.
    handOver_.code.clear();
    handOver_.name.clear();
    reject();
}

}   // namespace qorv::buyvale
