#include "libs/base/printparams/gy_jgjx.h"

#include <QGroupBox>

namespace qorv::rootvale {

namespace {

MasterDataSettings machineTypeSettings()
{
    MasterDataSettings s = parameterSettings();
    s.formKey = QStringLiteral("Gy_jiagongjixing");
    s.reportTitle = QStringLiteral("加 工 机 型");
    s.editRightKey = QStringLiteral("Gy_DiffSort_Edit");
    useClassTable(s, QStringLiteral("GY_jiagongjixing"));
    s.requiredBoxes = {0, 1};
    s.codeMessage = QStringLiteral("加工机型编码重复!");
    s.nameMessage = QStringLiteral("加工机型名称重复!");
    s.inUseMessage = QStringLiteral("此加工机型已被使用,不能删除!");
    s.deleteErrorMessage = QStringLiteral("系统出现异常,此加工机型不能被删除!");
    return s;
}

}   // namespace

GY_jgjx::GY_jgjx(LibraryFrame& frame, QWidget* parent) : FlaggedParameterForm(frame, machineTypeSettings(), parent)
{
    listFrame->setTitle(QStringLiteral("加工机型列表"));
    load();
}

}   // namespace qorv::rootvale
