#include "libs/warehouse/settings/issue_uses.h"

#include "common/documents/stock/input_routines.h"
#include "common/forms/masterdata/base_data_settings.h"

#include <QLabel>

namespace qorv::stockvale {

MasterDataSettings issueUseSettings()
{
    // Issue requests refer to their purpose: the table's reference refuses the delete. The
    // stock documents (the material issue) name it by code without a reference: probed.
    MasterDataSettings s = baseDataSettings(
        {"KF_GetMaterial", "领料用途设置", "Kf_GetMaterial_Edit"},
        {"领料用途编码重复!", "领料用途名称重复!", "该领料用途已经被使用,不能删除!", "出现未知情况,该编码不能被删除!"});
    s.recordTips = false;
    s.lastTabIndex = 2;
    s.useTable(QStringLiteral("KF_IssueUse"), QStringLiteral("IssueUse"), QStringLiteral("IssueUseName"));
    s.listColumns = {{"001", "IssueUse"}, {"002", "IssueUseName"}};
    s.cardFields = {{0, "IssueUse"}, {1, "IssueUseName"}};
    s.inUseQueries = {QStringLiteral("SELECT 1 FROM Gy_InOutMain WHERE IssueUse = ?")};
    s.goneOnOpenMessage = QStringLiteral("该记录已经被其他人删除,请刷新当前数据!");
    s.goneAfterSaveMessage = s.goneOnOpenMessage;
    // Blanks and punctuation never reach a box.
    s.keyFilterFirst = [](qint16& key) {
        int code = key;
        BlockSymbolKey(code);
        key = qint16(code);
    };
    return s;
}

KF_FrmIssueUse::KF_FrmIssueUse(LibraryFrame& frame, QWidget* parent) : MasterDataForm(frame, issueUseSettings(), parent)
{
    labHJ->hide();   // the window shows no record count
    loadAs(QStringLiteral("KF_FrmIssueUse"), QStringLiteral("领料用途设置"), QStringLiteral("领料用途"));
}

}   // namespace qorv::stockvale
