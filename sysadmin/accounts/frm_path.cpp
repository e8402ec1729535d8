#include "sysadmin/accounts/frm_path.h"

#include "platform/host/host.h"
#include "sysadmin/accounts/keepdesk.h"

#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace qorv::keepdesk {

namespace {
QString& selectedFolder()
{
    static QString folder;
    return folder;
}
}   // namespace

QString SelectedFolder() { return selectedFolder(); }

QTreeView* makeFolderTree(QWidget* parent, const QString& start, const std::function<void(const QString&)>& picked)
{
    auto* model = new QFileSystemModel(parent);
    model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    model->setRootPath(QDir::rootPath());
    auto* tree = new QTreeView(parent);
    tree->setModel(model);
    for (int c = 1; c < model->columnCount(); ++c)
        tree->hideColumn(c);
    tree->header()->hide();
    // The model reads folders in the background: show the start folder once
    // its way down has been read.
    const QString startPath = QDir(start).absolutePath();
    const auto showStart = [model, tree, startPath] {
        const QModelIndex at = model->index(startPath);
        if (!at.isValid())
            return;
        for (QModelIndex up = at.parent(); up.isValid(); up = up.parent())
            tree->expand(up);
        tree->setCurrentIndex(at);
        tree->scrollTo(at, QAbstractItemView::PositionAtCenter);
    };
    showStart();
    auto startShown = std::make_shared<bool>(false);
    QObject::connect(model, &QFileSystemModel::directoryLoaded, tree,
                     [tree, showStart, startPath, startShown](const QString& dir) {
                         if (*startShown || !(startPath + QLatin1Char('/')).startsWith(QDir(dir).absolutePath()))
                             return;
                         // After the model has sorted what it read.
                         QTimer::singleShot(100, tree, showStart);
                         if (QDir(dir).absolutePath() == startPath)
                             *startShown = true;
                     });
    QObject::connect(tree, &QTreeView::clicked, parent, [model, picked](const QModelIndex& index) {
        if (picked)
            picked(model->filePath(index));
    });
    return tree;
}

Frm_Path::Frm_Path(QWidget* parent) : QDialog(parent)
{
    startDialog(this, QStringLiteral("Frm_Path"), QStringLiteral("文件路径"), DialogFrame::WithoutHelp);
    selectedFolder().clear();

    auto* heading = new QLabel(QStringLiteral("文件路径"), this);
    Text1 = new QLineEdit(programDir(), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Dir1 = makeFolderTree(this, programDir(), [this](const QString& path) { Text1->setText(path); });
    Dir1->setObjectName(QStringLiteral("Dir1"));
    cmdOK = dialogKey(this, QStringLiteral("确定(&O)"), QStringLiteral("cmdOK"));
    cmdCancel = dialogKey(this, QStringLiteral("取消(&C)"), QStringLiteral("cmdCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(Text1);
    layout->addWidget(Dir1, 1);
    layout->addLayout(keysAtRight({cmdOK, cmdCancel}));
    resize(420, 360);

    connect(cmdOK, &QPushButton::clicked, this, &Frm_Path::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Frm_Path::cmdOK_Click()
{
    selectedFolder() = Text1->text().trimmed();
    accept();
}

}   // namespace qorv::keepdesk
