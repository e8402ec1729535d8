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
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using qorv::tool::fail;
using qorv::tool::removeDatabaseFiles;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("maketemplate"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the account-set template backup."));
    parser.addHelpOption();
    qorv::account::TemplateOptions options;
    QCommandLineOption code(QStringLiteral("operator-code"), QStringLiteral("Code of the first operator."),
                            QStringLiteral("code"), options.operatorCode);
    QCommandLineOption name(QStringLiteral("operator-name"), QStringLiteral("Name of the first operator."),
                            QStringLiteral("name"), options.operatorName);
    QCommandLineOption password(QStringLiteral("operator-password"),
                                QStringLiteral("Initial password of the first operator."), QStringLiteral("password"),
                                options.operatorPassword);
    parser.addOptions({code, name, password});
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The template file to write."));
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return fail(QStringLiteral("exactly one output file expected"));
    options.operatorCode = parser.value(code).trimmed();
    options.operatorName = parser.value(name).trimmed();
    options.operatorPassword = parser.value(password);
    if (options.operatorCode.isEmpty())
        return fail(QStringLiteral("the operator code must not be empty"));

    const QString output = QFileInfo(args.first()).absoluteFilePath();
    if (!QDir().mkpath(QFileInfo(output).absolutePath()))
        return fail(QStringLiteral("cannot create the folder of %1").arg(output));
    const QString temporary = output + QStringLiteral(".tmp%1").arg(QCoreApplication::applicationPid());
    removeDatabaseFiles(temporary);

    try {
        qorv::Connection conn = qorv::Connection::openSqliteFile(temporary, true);
        qorv::account::buildAccountTemplate(conn, options);
        // A self-contained file: no write-ahead log beside it.
        conn.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        conn.close();
    } catch (const std::exception& e) {
        removeDatabaseFiles(temporary);
        return fail(QString::fromUtf8(e.what()));
    }

    // rename() replaces the old file in one step.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(output).constData()) != 0) {
        removeDatabaseFiles(temporary);
        return fail(QStringLiteral("cannot rename %1 to %2").arg(temporary, output));
    }
    removeDatabaseFiles(temporary);   // leftovers of the journal, if any
    return 0;
}
