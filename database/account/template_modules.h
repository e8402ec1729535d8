#pragma once

// The modules the account-set template is made of. A module is one group of
// subsystems: the tables and views it owns and the seed rows it writes. A
// subsystem that is built later adds its tables to its group's module, or a
// new module file and one line in templateModules().
#include "database/account/account_template.h"
#include "platform/db/schema.h"

#include <QString>
#include <QVector>

namespace qorv::account {

struct ViewDef {
    QString name;
    QString sql;   // portable SELECT
};

struct TemplateModule {
    QString name;
    QVector<Table> (*tables)() = nullptr;
    QVector<ViewDef> (*views)() = nullptr;
    // Writes the module's seed rows; runs after every module's tables exist.
    void (*seed)(Connection &conn, const TemplateOptions &options) = nullptr;
};

// In creation order: a module may refer only to tables of earlier modules.
const QVector<TemplateModule> &templateModules();

// Shell, system management, operators and rights: subsystems 1, 2, 9 and 11.
TemplateModule systemModule();
// Document layouts, print layouts and page setups: subsystems 3 and 10.
TemplateModule layoutModule();

} // namespace qorv::account
