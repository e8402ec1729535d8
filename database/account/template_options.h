#pragma once

#include <QString>

namespace qorv::account {

// The first role and operator of a new account set. The operator manages the
// account set (ManagerFlag 1) and its role holds every right of the function
// tree. Role "000" is also the role under which Keepdesk's rights console
// checks its rights.
struct TemplateOptions
{
    QString roleCode = QStringLiteral("000");
    QString roleName = QStringLiteral("系统管理员");
    QString operatorCode = QStringLiteral("000");
    QString operatorName = QStringLiteral("管理员");
    QString operatorPassword = QStringLiteral("admin");   // stored as a salted hash; "" = empty password
};

}   // namespace qorv::account
