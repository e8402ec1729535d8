#include "libs/business/surveys/xs_b_content_item.h"

#include <QGroupBox>
#include <QLabel>

namespace qorv::ordervale {

MasterDataSettings surveyItemSettings()
{
    MasterDataSettings s;
    s.formKey = QStringLiteral("Xs_B_ContentItem");
    s.reportCode = QStringLiteral("Xs_ContentItem");
    s.reportTitle = QStringLiteral("调查项目设置");
    s.editRightKey = QStringLiteral("ywgl_B_ContentItemedit");
    s.lastTabIndex = 3;
    s.useTable(QStringLiteral("Xs_ContentItem"), QStringLiteral("ItemCode"), QStringLiteral("ItemName"));
    s.listColumns = {{"001", "ItemCode"}, {"002", "ItemName"}, {"003", "Remark"}};
    s.cardFields = {{0, "ItemCode"}, {1, "ItemName"}, {2, "Remark"}};
    s.codeMessage = QStringLiteral("调查项目编码重复!");
    s.nameMessage = QStringLiteral("调查项目名称重复!");
    // Survey lines refer to their item: the table's reference refuses the delete.
    s.inUseMessage = QStringLiteral("该编码已经被使用,不能删除!");
    s.deleteErrorMessage = QStringLiteral("出现未知情况,该编码不能被删除!");
    s.goneOnOpenMessage = QStringLiteral("该记录已经被其他人删除,请刷新当前数据!");
    s.goneAfterSaveMessage = s.goneOnOpenMessage;
    s.saveErrorText = QStringLiteral("存盘过程中出现异常,程序自动恢复保存前状态!");
    s.lockListWhileEditing = true;
    return s;
}

Xs_B_ContentItem::Xs_B_ContentItem(LibraryFrame& frame, QWidget* parent)
    : MasterDataForm(frame, surveyItemSettings(), parent)
{
    setObjectName(QStringLiteral("Xs_B_ContentItem"));
    setWindowTitle(QStringLiteral("调查项目设置"));
    listFrame->setTitle(QStringLiteral("调查项目"));
    labHJ->hide();
    load();
}

}   // namespace qorv::ordervale
