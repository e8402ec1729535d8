#pragma once

// The system's text of a save that failed and was rolled back, said alike by the stores that
// answer it and the windows that show it.

#include <QString>

namespace qorv {

inline const QString saveFailedText = QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!");

}   // namespace qorv
