/*
 * Describes the packing requirement window to its base form through packingSettings(), then sets
 * the captions and loads the list.
 */
#include "libs/base/printparams/frm_bzfs.h"

#include "common/forms/masterdata/base_data_settings.h"

#include <QGroupBox>

namespace qorv::rootvale {

namespace {

MasterDataSettings packingSettings()
{
    MasterDataSettings s = baseDataSettings(
        {"Gy_baozhuangfs", "包 装 要 求", "Gy_baozhuangEdit"},
        {"包装要求编码重复!", "包装要求重复!", "此包装要求已被使用,不能删除!", "系统出现异常,此包装要求不能被删除!"},
        parameterSettings());
    s.textGroupCode = QStringLiteral("Gy_baozhuangfangshi");
    s.gridCode = QStringLiteral("GY_baozhuangfs");
    s.reportCode = QStringLiteral("Gy_baozhuangfs");
    useClassTable(s, QStringLiteral("GY_baozhuangFS"));
    s.requiredBoxes = {0, 1};
    s.checkBoxesOnSave = false;
    return s;
}

}   // namespace

// The settings come from a free function because the base constructor needs them before this
// object's own body runs. The body can then use listFrame, which the base has built by that point.
frmBZFS::frmBZFS(LibraryFrame& frame, QWidget* parent) : FlaggedParameterForm(frame, packingSettings(), parent)
{
    setWindowTitle(QStringLiteral("包装要求"));
    listFrame->setTitle(QStringLiteral("包装要求列表"));
    load();
}

}   // namespace qorv::rootvale
