#include "libs/warehouse/settings/issue_uses.h"

#include <QGroupBox>
#include <QLabel>

namespace qorv::stockvale {

MasterDataSettings issueUseSettings()
{
    MasterDataSettings s;
    s.formKey = QStringLiteral("KF_GetMaterial");
    s.recordTips = false;
    s.reportTitle = QStringLiteral("领料用途设置");
    s.editRightKey = QStringLiteral("Kf_GetMaterial_Edit");
    s.lastTabIndex = 2;
    s.useTable(QStringLiteral("KF_IssueUse"), QStringLiteral("IssueUse"), QStringLiteral("IssueUseName"));
    s.listColumns = {{"001", "IssueUse"}, {"002", "IssueUseName"}};
    s.cardFields = {{0, "IssueUse"}, {1, "IssueUseName"}};
    s.codeMessage = QStringLiteral("领料用途编码重复!");
    s.nameMessage = QStringLiteral("领料用途名称重复!");
    // Issue requests refer to their purpose: the table's reference refuses the delete.
    s.inUseMessage = QStringLiteral("该领料用途已经被使用,不能删除!");
    s.deleteErrorMessage = QStringLiteral("出现未知情况,该编码不能被删除!");
    s.goneOnOpenMessage = QStringLiteral("该记录已经被其他人删除,请刷新当前数据!");
    s.goneAfterSaveMessage = s.goneOnOpenMessage;
    return s;
}

KF_FrmIssueUse::KF_FrmIssueUse(LibraryFrame& frame, QWidget* parent) : MasterDataForm(frame, issueUseSettings(), parent)
{
    setObjectName(QStringLiteral("KF_FrmIssueUse"));
    setWindowTitle(QStringLiteral("领料用途设置"));
    listFrame->setTitle(QStringLiteral("领料用途"));
    labHJ->hide();
    load();
}

}   // namespace qorv::stockvale
