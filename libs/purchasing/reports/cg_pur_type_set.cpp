#include "libs/purchasing/reports/cg_pur_type_set.h"

#include "common/forms/masterdata/base_data_settings.h"

namespace qorv::buyvale {

MasterDataSettings purTypeSettings()
{
    MasterDataSettings s = baseDataSettings({"Cg_PurTypeSet", "采购类型设置", "Cg_PurTypeSet_edit"},
                                            {"采购类型编码重复!", "采购类型名称重复!", "该采购类型已经被使用,不能删除!",
                                             "出现未知情况,该采购类型不能被删除!"});
    s.recordTips = false;
    s.lastTabIndex = 12;
    // The list, 保存 and 取消 at 9, 10 and 11: below the bound, so Enter moves on from them too.
    s.listTabIndex = 9;
    s.saveTabIndex = 10;
    s.cancelTabIndex = 11;
    s.shape = {.width = 9375, .height = 7110, .border = WindowBorder::Fixed};
    s.useTable(QStringLiteral("Cg_PurType"), QStringLiteral("PurTypeCode"), QStringLiteral("PurTypeName"),
               QStringLiteral("Cg_V_PurType"));
    s.listColumns = {{"001", "PurTypeCode"}, {"002", "PurTypeName"}, {"003", "InOutClassName"}};
    s.cardFields = {
        {0, "PurTypeCode"}, {1, "PurTypeName"}, {2, "InOutClassName", "InOutClassCode", "InOutClassCode", true}};
    // The documents that keep a type's code; read inside the delete's transaction.
    s.inUseQueries = {QStringLiteral("SELECT PurReciptMainID FROM Cg_PurReciptMain WHERE PurTypeCode = ?"),
                      QStringLiteral("SELECT InOutMainID FROM Gy_InOutMain WHERE PurTypeCode = ?")};
    s.modifyNeedsRight = true;
    s.checkOnLeave = false;   // the boxes are checked when saved
    s.caretAtEndOnFocus = true;
    s.goneOnOpenMessage = QStringLiteral("该记录已经被其他人删除,请刷新当前数据!");
    s.lockListWhileEditing = false;
    return s;
}

Cg_PurTypeSet::Cg_PurTypeSet(LibraryFrame& frame, QWidget* parent) : MasterDataForm(frame, purTypeSettings(), parent)
{
    loadAs(QStringLiteral("Cg_PurTypeSet"), QStringLiteral("采购类型设置"), QStringLiteral("采购类型列表"));
}

}   // namespace qorv::buyvale
