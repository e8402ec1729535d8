/*
 * Describes the machine type window to its base form through machineTypeSettings(), then titles
 * the list and loads it.
 */
#include "libs/base/printparams/gy_jgjx.h"

#include "common/forms/masterdata/base_data_settings.h"

#include <QGroupBox>

namespace qorv::rootvale {

namespace {

MasterDataSettings machineTypeSettings()
{
    // The four messages go by position: duplicate code, duplicate name, type in use, deletion
    // failed. Swapping two would report the wrong reason to the user.
    MasterDataSettings s = baseDataSettings({"Gy_jiagongjixing", "加 工 机 型", "Gy_DiffSort_Edit"},
                                            {"加工机型编码重复!", "加工机型名称重复!", "此加工机型已被使用,不能删除!",
                                             "系统出现异常,此加工机型不能被删除!"},
                                            parameterSettings());
    useClassTable(s, QStringLiteral("GY_jiagongjixing"));
    s.requiredBoxes = {0, 1};
    return s;
}

}   // namespace

GY_jgjx::GY_jgjx(LibraryFrame& frame, QWidget* parent) : FlaggedParameterForm(frame, machineTypeSettings(), parent)
{
    listFrame->setTitle(QStringLiteral("加工机型列表"));
    load();
}

}   // namespace qorv::rootvale
