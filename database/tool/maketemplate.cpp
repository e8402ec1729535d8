// maketemplate: writes the account-set template backup (systemData.bak).
//
//   maketemplate [--operator-code C] [--operator-name N] [--operator-password P] <output file>
//
// The template is built into a fresh SQLite file beside the output (with the
// schema catalogue inside, so it can be restored onto PostgreSQL as well) and
// renamed over the output only when it is complete: a failed run leaves the
// previous file untouched.
#include "database/account/account_template.h"
#include "database/tool/tool_output.h"
#include "platform/db/connection.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using qorv::tool::fail;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("maketemplate"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the account-set template backup."));
    qorv::account::TemplateOptions options;
    QCommandLineOption code(QStringLiteral("operator-code"), QStringLiteral("Code of the first operator."),
                            QStringLiteral("code"), options.operatorCode);
    QCommandLineOption name(QStringLiteral("operator-name"), QStringLiteral("Name of the first operator."),
                            QStringLiteral("name"), options.operatorName);
    QCommandLineOption password(QStringLiteral("operator-password"),
                                QStringLiteral("Initial password of the first operator."), QStringLiteral("password"),
                                options.operatorPassword);
    parser.addOptions({code, name, password});
    const std::optional<QStringList> files =
        qorv::tool::toolFiles(parser, app, {{QStringLiteral("output"), QStringLiteral("The template file to write.")}});
    if (!files)
        return 1;
    options.operatorCode = parser.value(code).trimmed();
    options.operatorName = parser.value(name).trimmed();
    options.operatorPassword = parser.value(password);
    if (options.operatorCode.isEmpty())
        return fail(QStringLiteral("the operator code must not be empty"));

    return qorv::tool::writeDatabaseFile(
        files->first(), true, [](const QString&) {},
        [&](qorv::Connection& conn) { qorv::account::buildAccountTemplate(conn, options); });
}
