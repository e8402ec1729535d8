#include "sysadmin/designer/print_types.h"

#include "common/documents/print/print_store.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "sysadmin/accounts/keepdesk.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv::keepdesk {

namespace {
const QString kTitle = QStringLiteral("打印类型编码设置");

// The code box: empty when cancelled.
QString askCode(QWidget* parent, const QString& title, const QString& defaultCode)
{
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(QStringLiteral("编码名称"));
    box.setTextValue(defaultCode);
    return execModal(box) == QDialog::Accepted ? box.textValue() : QString();
}
}   // namespace

XT_BillPrintType::XT_BillPrintType(Connection& conn, const QString& textGroup, const QString& gridCode,
                                   const QString& title, QWidget* parent, const QMap<int, double>& labelOffsets)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), conn_(conn), group_(textGroup.trimmed()),
      grid_(gridCode.trimmed()), title_(title), labelOffsets_(labelOffsets)
{
    setObjectName(QStringLiteral("XT_BillPrintType"));
    setWindowTitle(kTitle);
    if (parent)
        setWindowIcon(parent->windowIcon());
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    auto* add = new QPushButton(QStringLiteral("添加(&N)"), this);
    auto* rename = new QPushButton(QStringLiteral("修改(&E)"), this);
    auto* remove = new QPushButton(QStringLiteral("删除(&D)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, rename, remove, cancel})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, [this] {
        if (!hasGrid()) {
            qorv::ShowMsg(kProgramTitle, QStringLiteral("此种单据类型不能添加类型！  "), kMsgOk, kIconError, this);
            return;
        }
        addCode(askCode(this, kTitle + QStringLiteral("---添加"), QString()));
    });
    connect(rename, &QPushButton::clicked, this, [this] {
        if (!hasGrid()) {
            qorv::ShowMsg(kProgramTitle, QStringLiteral("此种单据类型不能修改类型！  "), kMsgOk, kIconError, this);
            return;
        }
        const QString old = list_->currentItem() ? list_->currentItem()->text().trimmed() : QString();
        if (old.isEmpty()) {
            qorv::ShowMsg(kProgramTitle, QStringLiteral("请选定一个编码！  "), kMsgOk, kIconWarning, this);
            return;
        }
        renameCode(old, askCode(this, kTitle + QStringLiteral("---修改"), old));
    });
    connect(remove, &QPushButton::clicked, this,
            [this] { deleteCode(list_->currentItem() ? list_->currentItem()->text() : QString()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    fillList();
}

bool XT_BillPrintType::hasGrid() const
{
    return !grid_.isEmpty()
        && conn_.scalar(QStringLiteral("SELECT COUNT(*) FROM xt_grid WHERE Grid_Code = ?"), {grid_}).toInt() > 0;
}

void XT_BillPrintType::fillList()
{
    list_->clear();
    try {
        if (hasGrid()) {
            const RecordSet rs = conn_.query(
                QStringLiteral("SELECT PrintGridCode FROM Xt_BillGridPrint WHERE Grid_Code = ? AND ColIndex = '000' "
                               "ORDER BY PrintGridCode"),
                {grid_});
            for (const Row& row : rs)
                list_->addItem(row.string("PrintGridCode").trimmed());
        } else if (conn_
                       .scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_BillTextPrint WHERE text_group_code = ?"),
                               {group_})
                       .toInt()
                   > 0) {
            list_->addItem(QStringLiteral("Default"));
        }
    } catch (const DbError&) {
    }
}

bool XT_BillPrintType::run(const std::function<void()>& body)
{
    try {
        Transaction tx(conn_);
        body();
        tx.commit();
    } catch (const DbError& e) {
        qorv::ShowMsg(kProgramTitle, e.text(), kMsgOk, kIconError, this);
        return false;
    }
    fillList();
    return true;
}

bool XT_BillPrintType::addCode(const QString& typed)
{
    const QString code = typed.trimmed();
    if (code.isEmpty() || !hasGrid())
        return false;
    if (conn_
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_BillGridPrint WHERE Grid_Code = ? AND PrintGridCode = ?"),
                    {grid_, code})
            .toInt()
        > 0) {
        qorv::ShowMsg(kProgramTitle, QStringLiteral("编码不能重复！   "), kMsgOk, kIconWarning, this);
        return false;
    }
    return run([&] {
        InsertGridPrintRows(conn_, grid_, code, title_);
        InsertTextPrintRows(conn_, group_, code, labelOffsets_);
    });
}

bool XT_BillPrintType::renameCode(const QString& oldCode, const QString& typed)
{
    const QString old = oldCode.trimmed();
    const QString code = typed.trimmed();
    if (code.isEmpty() || old.isEmpty() || !hasGrid())
        return false;
    if (conn_
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_BillGridPrint WHERE Grid_Code = ? AND PrintGridCode = ? "
                                   "AND PrintGridCode <> ?"),
                    {grid_, code, old})
            .toInt()
        > 0) {
        qorv::ShowMsg(kProgramTitle, QStringLiteral("编码不能重复！   "), kMsgOk, kIconWarning, this);
        return false;
    }
    return run([&] {
        conn_.exec(
            QStringLiteral("UPDATE Xt_BillGridPrint SET PrintGridCode = ? WHERE PrintGridCode = ? AND Grid_Code = ?"),
            {code, old, grid_});
        conn_.exec(QStringLiteral("UPDATE Xt_BillTextPrint SET PrintTextCode = ? WHERE PrintTextCode = ? "
                                  "AND text_group_code = ?"),
                   {code, old, group_});
    });
}

bool XT_BillPrintType::deleteCode(const QString& typed)
{
    // The header-only list shows "Default" for the rows coded "default".
    QString code = typed.trimmed();
    const bool grid = hasGrid();
    if (!grid && code == QLatin1String("Default"))
        code = QStringLiteral("default");
    return run([&] {
        if (grid)
            conn_.exec(QStringLiteral("DELETE FROM Xt_BillGridPrint WHERE PrintGridCode = ? AND Grid_Code = ?"),
                       {code, grid_});
        conn_.exec(QStringLiteral("DELETE FROM Xt_BillTextPrint WHERE PrintTextCode = ? AND text_group_code = ?"),
                   {code, group_});
    });
}

}   // namespace qorv::keepdesk
