/*
 * Shows the header items of one text group as a checkable list and writes the checks back, either
 * for the entry form or for one print type. Whether printType_ is empty decides everything that
 * differs: the title, the arrangement of the keys, the query that fills the list and the table
 * that save() updates. Each list item carries its row's ID, and required_ runs parallel to the
 * list so that itemChanged can put back the check of a required item.
 */
#include "sysadmin/designer/header_items_picker.h"

#include "common/forms/controls/window_shape.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "sysadmin/accounts/keepdesk.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv::keepdesk {

// The print type is trimmed before it is tested, so one made only of blanks opens the entry
// picker.
XT_TItem::XT_TItem(Connection& conn, const QString& textGroupCode, QWidget* parent, const QString& printType)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), conn_(conn), printType_(printType.trimmed())
{
    setObjectName(QStringLiteral("XT_TItem"));
    setWindowTitle(printType_.isEmpty() ? QStringLiteral("表头项目") : QStringLiteral("打印表头项目"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List_Item"));
    ok_ = dialogKey(this, QStringLiteral("确定(&O)"), QStringLiteral("Command1"));
    cancel_ = dialogKey(this, QStringLiteral("取消(&C)"), QStringLiteral("Command2"));
    if (printType_.isEmpty()) {
        // The entry designer's picker: its design gives no size; it keeps the one it opens at.
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(list_);
        layout->addLayout(keysAtRight({ok_, cancel_}));
        applyWindowShape(*this, {.width = 4500, .height = 5400, .border = WindowBorder::Fixed});
    } else {
        // The printed twin: its two keys beside the list, at its top.
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(1, 4, 6, 4);
        layout->addWidget(list_, 1);
        auto* keys = new QVBoxLayout;
        keys->addWidget(ok_);
        keys->addSpacing(twipsToPixels(840 - 120 - 300));
        keys->addWidget(cancel_);
        keys->addStretch();
        for (QPushButton* key : {ok_, cancel_})
            key->setFixedWidth(twipsToPixels(885));
        layout->addLayout(keys);
        applyWindowShape(*this, {.width = 4215, .height = 3360, .border = WindowBorder::Fixed});
    }

    try {
        // The print query renames its columns to those of the entry query, so one loop can read
        // both. Its constant 0 for NotAllowEmpty_Type is what leaves every printed item free to be
        // unchecked.
        const RecordSet rs = printType_.isEmpty()
            ? conn_.query(QStringLiteral("SELECT I_ID, text_name, Visible, NotAllowEmpty_Type FROM Xt_text_input "
                                         "WHERE Text_Group_Code = ? ORDER BY text_index"),
                          {textGroupCode.trimmed()})
            : conn_.query(QStringLiteral("SELECT ID AS I_ID, text_name, YNPrint AS Visible, 0 AS NotAllowEmpty_Type "
                                         "FROM Xt_V_BillTextPrint WHERE Text_Group_Code = ? AND PrintTextCode = ? "
                                         "ORDER BY text_index"),
                          {textGroupCode.trimmed(), printType_});
        for (const Row& row : rs) {
            auto* item = new QListWidgetItem(row.string("text_name").trimmed(), list_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(row.toBool("Visible") ? Qt::Checked : Qt::Unchecked);
            item->setData(Qt::UserRole, row.toInt("I_ID"));
            // Appended once per item and in list order, because itemChanged looks the value up by
            // list row. Sorting the list or skipping an item here would break that match.
            required_.append(row.toInt("NotAllowEmpty_Type"));
        }
    } catch (const DbError&) {
        // Rows that cannot be read are left out of the list.
    }
    // Connected only after the list is filled; setting flags and check states on items already in
    // the list would otherwise call itemChanged before their required_ entry exists.
    connect(list_, &QListWidget::itemChanged, this, &XT_TItem::itemChanged);
    connect(ok_, &QPushButton::clicked, this, &XT_TItem::save);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void XT_TItem::itemChanged(QListWidgetItem* item)
{
    // A required header box cannot be hidden.
    const int i = list_->row(item);
    // Setting the check again raises itemChanged once more, but that second call finds the item
    // checked and stops, so there is no endless loop.
    if (i >= 0 && i < required_.size() && required_[i] != 0 && item->checkState() != Qt::Checked)
        item->setCheckState(Qt::Checked);
}

void XT_TItem::save()
{
    try {
        Transaction tx(conn_);
        for (int i = 0; i < list_->count(); ++i) {
            const QListWidgetItem* item = list_->item(i);
            // Every item is written, changed or not. The ID comes from the item itself, and it
            // belongs to a different table in each mode, so statement and list must come from the
            // same printType_.
            conn_.exec(printType_.isEmpty() ? QStringLiteral("UPDATE Xt_text_input SET Visible = ? WHERE I_ID = ?")
                                            : QStringLiteral("UPDATE Xt_BillTextPrint SET YNPrint = ? WHERE ID = ?"),
                       {item->checkState() == Qt::Checked ? 1 : 0, item->data(Qt::UserRole)});
        }
        tx.commit();
    } catch (const DbError& e) {
        // The transaction object lives inside the try block, so it is already gone when this
        // message opens and is not held while the user reads it.
        ShowMsg(QStringLiteral("系统管理"), QStringLiteral("保存失败,表头项目未改变!\n") + e.text(), kMsgOk, kIconError,
                this);
        return;
    }
    accept();
}

}   // namespace qorv::keepdesk
