#include "libs/base/printparams/frm_bzfs.h"

#include <QGroupBox>

namespace qorv::rootvale {

namespace {

MasterDataSettings packingSettings()
{
    MasterDataSettings s = parameterSettings();
    s.formKey = QStringLiteral("Gy_baozhuangfs");
    s.textGroupCode = QStringLiteral("Gy_baozhuangfangshi");
    s.gridCode = QStringLiteral("GY_baozhuangfs");
    s.reportCode = QStringLiteral("Gy_baozhuangfs");
    s.reportTitle = QStringLiteral("包 装 要 求");
    s.editRightKey = QStringLiteral("Gy_baozhuangEdit");
    useClassTable(s, QStringLiteral("GY_baozhuangFS"));
    s.requiredBoxes = {0, 1};
    s.checkBoxesOnSave = false;
    s.codeMessage = QStringLiteral("包装要求编码重复!");
    s.nameMessage = QStringLiteral("包装要求重复!");
    s.inUseMessage = QStringLiteral("此包装要求已被使用,不能删除!");
    s.deleteErrorMessage = QStringLiteral("系统出现异常,此包装要求不能被删除!");
    return s;
}

}   // namespace

frmBZFS::frmBZFS(LibraryFrame& frame, QWidget* parent) : FlaggedParameterForm(frame, packingSettings(), parent)
{
    setWindowTitle(QStringLiteral("包装要求"));
    listFrame->setTitle(QStringLiteral("包装要求列表"));
    load();
}

}   // namespace qorv::rootvale
