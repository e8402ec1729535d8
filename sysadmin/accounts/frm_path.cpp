#include "sysadmin/accounts/frm_path.h"

#include "platform/host/host.h"
#include "sysadmin/accounts/keepdesk.h"

#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace qorv::keepdesk {

namespace {
QString& selectedFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString SelectedFolder()
{
    return selectedFolder();
}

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
    const QModelIndex at = model->index(start);
    if (at.isValid()) {
        tree->setCurrentIndex(at);
        tree->scrollTo(at);
        tree->expand(at);
    }
    QObject::connect(tree, &QTreeView::clicked, parent, [model, picked](const QModelIndex& index) {
        if (picked)
            picked(model->filePath(index));
    });
    return tree;
}

Frm_Path::Frm_Path(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Path"));
    setWindowTitle(QStringLiteral("文件路径"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    takeMainWindowIcon(this);
    selectedFolder().clear();

    auto* heading = new QLabel(QStringLiteral("文件路径"), this);
    Text1 = new QLineEdit(programDir(), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Dir1 = makeFolderTree(this, programDir(), [this](const QString& path) { Text1->setText(path); });
    Dir1->setObjectName(QStringLiteral("Dir1"));
    cmdOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(Text1);
    layout->addWidget(Dir1, 1);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(cmdOK, &QPushButton::clicked, this, &Frm_Path::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Frm_Path::cmdOK_Click()
{
    selectedFolder() = Text1->text().trimmed();
    accept();
}

} // namespace qorv::keepdesk
