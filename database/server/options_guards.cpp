/*
 * Turns the map of rights and two fixed lists into the SQL that guards the options and the opening
 * stock's lines. optionsGuardStatements() gathers the three results and binds them into the
 * options_guards text; each reaches it in lower case, either written so or lowered on the way.
 */
#include "database/server/options_guards.h"

#include "database/server/operator_tables.h"
#include "database/server/server_sql.h"

namespace qorv::server {

const std::vector<std::pair<QString, QStringList>>& optionRights()
{
    static const std::vector<std::pair<QString, QStringList>> m = [] {
        std::vector<std::pair<QString, QStringList>> rights;
        // The nine switches of 系统帐套参数设置, which its confirmation writes.
        for (const char* item : {"kf_area", "kf_batch", "kf_quan", "kf_forbid", "kf_exceed", "kf_alart", "kf_allow",
                                 "kf_hlflag", "kf_check"})
            rights.emplace_back(QStringLiteral("kf/") + QLatin1String(item),
                                QStringList {QStringLiteral("Kf_SysDefine")});
        // The initialisation's flags are no window's: ownedOptions().
        // The work-order selection's display option, the shell's dialog behind its right.
        rights.emplace_back(QStringLiteral("cwzz/cwglifkp"), QStringList {QStringLiteral("CWGL_kpglqx")});
        return rights;
    }();
    return m;
}

const QStringList& ownedOptions()
{
    // Bound as they stand, without lowerCased(), so a new item must be written in lower case here.
    static const QStringList items {QStringLiteral("kf/kfinit"), QStringLiteral("kf/kfstartintoquan")};
    return items;
}

QStringList openingLineRights()
{
    QStringList keys;
    // contains() compares whole entries: "kf_startmain" counts, but a column entry such as
    // "KF_StartMain(a)" would not bring its row's right in.
    for (const FunctionTables& row : functionTables())
        if (row.tables.contains(QStringLiteral("KF_StartMain"), Qt::CaseInsensitive))
            keys << QString::fromLatin1(row.functionKey).toLower();
    return keys;
}

QString companyInfoFunction() { return QStringLiteral("xt_save_company_info(text, text, bytea)"); }

const QStringList& optionsGuardStatements()
{
    // Built on the first call and kept, so the map is read for them once a process.
    static const QStringList statements =
        server::serverSql(QStringLiteral("options_guards"),
                          {SqlBinding::caseArms(QStringLiteral("option_rights"), server::lowerCased(optionRights())),
                           SqlBinding::literals(QStringLiteral("owned_options"), ownedOptions()),
                           SqlBinding::literals(QStringLiteral("opening_rights"), openingLineRights())});
    return statements;
}

}   // namespace qorv::server
