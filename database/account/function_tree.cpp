#include "database/account/function_tree.h"

#include <algorithm>

namespace qorv::account {

const std::vector<SectionInfo> &sections()
{
    // The root captions are the captions of the shell's section column.
    static const std::vector<SectionInfo> list = {
        {"33", "公共资料", "gy"},
        {"46", "业务管理", "yw"},
        {"48", "生产管理", "scgl"},
        {"11", "采购管理", "cg"},
        {"12", "仓库管理", "kf"},
        {"18", "财务管理", "cwgl"},
        {"98", "系统管理", "xt"},
    };
    return list;
}

namespace {

// Functions of the sections. A section's library adds its block here when it
// is built; every key listed becomes a right of the template's first role.
const FunctionRow kFunctionRows[] = {
    // Finance (18): the shell's status bar checks this right before it opens
    // the display option dialog.
    {"1890", "18", "开票工单显示设置", "CWGL_kpglqx", true, 0, 1},

    // System management (98): the permissions library and Keepdesk's rights
    // console.
    {"9801", "98", "用户与权限", "", false, 1, 0},
    {"980101", "9801", "权限组设置", "OpAcc_BS_Group", true, 1, 0},
    {"980102", "9801", "角色设置", "OpAcc_BS_Role", true, 1, 0},
    {"980103", "9801", "操作员设置", "OpAcc_BS_Operator", true, 1, 0},
    {"980104", "9801", "组权限设置", "OpAcc_RS_Group", true, 1, 0},
    {"980105", "9801", "角色权限设置", "OpAcc_RS_Role", true, 1, 0},
    {"9802", "98", "权限查询", "", false, 1, 0},
    {"980201", "9802", "系统权限查询", "OpAcc_QR_Distribute", true, 1, 0},
    {"980202", "9802", "角色权限查询", "OpAcc_QR_Role", true, 1, 0},
    {"9803", "98", "系统维护", "", false, 1, 0},
    {"980301", "9803", "上机日志", "OPACC_RZXX", true, 1, 0},
    {"98030101", "980301", "删除上机日志", "OPACC_xjrz_edit", true, 0, 1},
    {"980302", "9803", "帐套维护", "OPACC_ztwh", true, 1, 0},
};

} // namespace

std::vector<FunctionRow> functionRows()
{
    std::vector<FunctionRow> rows;
    for (const SectionInfo &s : sections())
        rows.push_back({s.code, "", s.caption, "", false, 1, 0});
    for (const FunctionRow &r : kFunctionRows)
        rows.push_back(r);
    // Code order puts every parent before its children.
    std::sort(rows.begin(), rows.end(), [](const FunctionRow &a, const FunctionRow &b) {
        return QString::fromUtf8(a.gnbm) < QString::fromUtf8(b.gnbm);
    });
    return rows;
}

} // namespace qorv::account
