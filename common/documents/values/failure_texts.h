#pragma once

// The system's texts of a write that failed and was rolled back, said alike by the stores that
// answer them and the windows that show them.

#include <QString>

namespace qorv {

inline const QString saveFailedText = QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!");
inline const QString documentDeleteFailedText = QStringLiteral("单据删除过程中出现异常,程序自动恢复保存前状态!");
inline const QString documentAuditFailedText = QStringLiteral("单据审核过程中出现异常,程序自动恢复保存前状态!");
inline const QString documentUnauditFailedText = QStringLiteral("单据弃审过程中出现异常,程序自动恢复保存前状态!");

}   // namespace qorv
