#include "libs/business/surveys/xs_b_content_item.h"

#include "common/forms/masterdata/base_data_settings.h"

#include <QLabel>

namespace qorv::ordervale {

MasterDataSettings surveyItemSettings()
{
    // Survey lines refer to their item: the table's reference refuses the delete.
    MasterDataSettings s = baseDataSettings(
        {"Xs_B_ContentItem", "调查项目设置", "ywgl_B_ContentItemedit"},
        {"调查项目编码重复!", "调查项目名称重复!", "该编码已经被使用,不能删除!", "出现未知情况,该编码不能被删除!"});
    s.reportCode = QStringLiteral("Xs_ContentItem");
    s.lastTabIndex = 10;
    s.addedRowAtEnd = true;
    s.f5AsAddKey = true;
    s.useTable(QStringLiteral("Xs_ContentItem"), QStringLiteral("ItemCode"), QStringLiteral("ItemName"));
    s.listColumns = {{"001", "ItemCode"}, {"002", "ItemName"}, {"003", "Remark"}};
    s.cardFields = {{0, "ItemCode"}, {1, "ItemName"}, {2, "Remark"}};
    s.goneOnOpenMessage = QStringLiteral("该记录已经被其他人删除,请刷新当前数据!");
    s.goneAfterSaveMessage = s.goneOnOpenMessage;
    s.saveErrorText = QStringLiteral("存盘过程中出现异常,程序自动恢复保存前状态!");
    s.lockListWhileEditing = true;
    // The design's client area; the two keys under the remark box at its right, where the card
    // keeps the width of its boxes.
    s.shape = {.width = 9525, .height = 7530};
    s.cardKeyPlaces = {{5880, 1140}, {7110, 1140}};
    return s;
}

Xs_B_ContentItem::Xs_B_ContentItem(LibraryFrame& frame, QWidget* parent)
    : MasterDataForm(frame, surveyItemSettings(), parent)
{
    labHJ->hide();   // the window shows no record count
    loadAs(QStringLiteral("Xs_B_ContentItem"), QStringLiteral("调查项目设置"), QStringLiteral("调查项目"));
}

}   // namespace qorv::ordervale
