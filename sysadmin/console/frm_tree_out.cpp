#include "sysadmin/console/frm_tree_out.h"

#include "database/server/operator_grants.h"
#include "database/account/operator_roles.h"
#include "database/procedures/base_data_copy.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/console/console_data.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qorv::keepdesk {

namespace {
const QString kTitle = QStringLiteral("导入");

void importMessage(const QString& text, int icon, QWidget* parent)
{
    qorv::ShowMsg(kTitle, text, kMsgOk, icon, parent);
}
}   // namespace

frmTreeOut::frmTreeOut(QWidget* parent) : QDialog(parent)
{
    startDialog(this, QStringLiteral("frmTreeOut"), QStringLiteral("基础数据导入"), DialogFrame::Plain);

    auto* layout = new QGridLayout(this);
    source_ = new QComboBox(this);
    source_->setObjectName(QStringLiteral("ComboY"));
    source_->setEditable(false);
    target_ = new QComboBox(this);
    target_->setObjectName(QStringLiteral("ComboM"));
    target_->setEditable(false);
    sourceDb_ = new QLabel(this);
    sourceDb_->setObjectName(QStringLiteral("Label3"));
    targetDb_ = new QLabel(this);
    targetDb_->setObjectName(QStringLiteral("Label4"));
    out_ = new QPushButton(QStringLiteral("导入"), this);
    out_->setObjectName(QStringLiteral("cmdOut"));

    layout->addWidget(new QLabel(QStringLiteral("源数据帐套："), this), 0, 0);
    layout->addWidget(source_, 0, 1);
    layout->addWidget(sourceDb_, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("目标数据帐套："), this), 1, 0);
    layout->addWidget(target_, 1, 1);
    layout->addWidget(targetDb_, 1, 2);
    layout->addWidget(out_, 2, 1);
    source_->setMinimumWidth(200);
    target_->setMinimumWidth(200);
    sourceDb_->setMinimumWidth(140);

    connect(out_, &QPushButton::clicked, this, &frmTreeOut::cmdOut_Click);
    fillLists();
    setFixedSize(sizeHint());
}

void frmTreeOut::fillLists()
{
    source_->clear();
    target_->clear();
    try {
        auto admin = connectServer();
        for (const AccountSetEntry& e : listAccountSets(SystemConnection(), *admin)) {
            // The database goes with each name, so two sets of the same name
            // are still told apart.
            source_->addItem(e.name, e.database);
            target_->addItem(e.name, e.database);
        }
    } catch (const std::exception&) {
    }
    source_->setCurrentIndex(-1);
    target_->setCurrentIndex(-1);
}

void frmTreeOut::cmdOut_Click()
{
    if (source_->currentIndex() < 0 || target_->currentIndex() < 0) {
        importMessage(QStringLiteral("请选择帐套!"), kIconNone, this);
        return;
    }
    const QString sourceDb = source_->currentData().toString().trimmed();
    const QString targetDb = target_->currentData().toString().trimmed();
    if (sourceDb.compare(targetDb, Qt::CaseInsensitive) == 0) {
        importMessage(QStringLiteral("源数据帐套 与 目标数据帐套 不能为同一个帐套!"), kIconNone, this);
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    try {
        const SystemRowState target = readSystemRow(SystemConnection(), targetDb);
        targetDb_->setText(targetDb);
        sourceDb_->setText(sourceDb);
        if (target.enabled) {
            QApplication::restoreOverrideCursor();
            importMessage(QStringLiteral("目标数据帐套已经启用, 不允许导入基础数据!"), kIconNone, this);
            return;
        }
        Connection from = openAccountSet(sourceDb);
        Connection to = openAccountSet(targetDb);
        const BaseDataCopyResult r = copyBaseData(from, to);
        if (!r.ok()) {
            const auto& first = r.failed.first();
            failure = first.first.isEmpty() ? first.second : first.first + QStringLiteral(": ") + first.second;
        } else if (account::operatorLoginsKept(to)) {
            // The copied operators get their server logins, as the rights console gives them
            // (without a password until he gives one there), the logins of those the copy
            // removed are dropped, and every login's grants follow the roles and rights the
            // copy brought; in one transaction after the copy's.
            Transaction tx(to);
            account::dropLoginsWithoutOperator(to);
            account::makeMissingOperatorRoles(to);
            server::reapplyAccountSetGrants(to);
            tx.commit();
        }
    } catch (const std::exception& e) {
        failure = errorMessage(e, accountErrorTexts());
    }
    QApplication::restoreOverrideCursor();
    if (failure.isEmpty())
        importMessage(QStringLiteral("导入成功!"), kIconInformation, this);
    else
        importMessage(QStringLiteral("导入失败!\n") + failure, kIconError, this);
}

}   // namespace qorv::keepdesk
