// Where code may reach: a section library includes only its own folder of
// libs/ (what two libraries or programs share lives in common/), and common/
// and platform/ include no library's and no program's folder; the generic
// document entry form includes nothing of the stock domain. The sources
// are read from the source tree ctest names (QORV_SOURCE_DIR). common/ holds
// three kinds: the families (forms/), which include no document's own data
// layer; the data layers (documents/), which reach no widget; and the windows
// of documents (windows/); a unit that runs statements and shows nothing is a
// data layer; no two of its components include each other, nor two of its
// units (a header with its source). The tests' tree mirrors the source tree.

#include <QDirIterator>
#include <QHash>
#include <QLibraryInfo>
#include <QMap>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>

#include "tests/support/test_files.h"

namespace {

const QString kSourceDir = qEnvironmentVariable("QORV_SOURCE_DIR");

struct Include
{
    int line = 0;
    QString target;   // as written between the quotes or angle brackets
};

// The quoted and angled includes of one file of the source tree (a path from its root).
QVector<Include> includesOfFile(const QString& path)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[\"<]([^\">]+)[\">]"));
    QVector<Include> found;
    QFile f(kSourceDir + QLatin1Char('/') + path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return found;
    int line = 0;
    while (!f.atEnd()) {
        ++line;
        const QRegularExpressionMatch m = include.match(QString::fromUtf8(f.readLine()));
        if (m.hasMatch())
            found.push_back({line, m.captured(1)});
    }
    return found;
}

// The sources of a folder (those named by `files`), as paths from the tree's root.
QStringList sourcesOf(const QString& folder,
                      const QStringList& files = {QStringLiteral("*.h"), QStringLiteral("*.cpp")})
{
    QStringList paths;
    QDirIterator it(kSourceDir + QLatin1Char('/') + folder, files, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next().mid(kSourceDir.size() + 1);
    return paths;
}

// "file:line: include" for each include of the folder's sources (those named by `files`) that
// names one of the `forbidden` paths, other than the folder's own `allowed`.
QStringList strayIncludes(const QString& folder, const QStringList& forbidden, const QString& allowed,
                          const QStringList& files = {QStringLiteral("*.h"), QStringLiteral("*.cpp")})
{
    QStringList found;
    for (const QString& path : sourcesOf(folder, files))
        for (const Include& inc : includesOfFile(path)) {
            if (!allowed.isEmpty() && inc.target.startsWith(allowed))
                continue;
            for (const QString& top : forbidden)
                if (inc.target.startsWith(top)) {
                    found << QStringLiteral("%1:%2: %3").arg(path).arg(inc.line).arg(inc.target);
                    break;
                }
        }
    return found;
}

// The chain of includes from a file of the tree to a widget header, the print engine or (with
// `windowsCount`) a window ("" when it reaches none), following the tree's own headers; known
// answers are kept in `reach`.
QString widgetChain(const QString& path, const QSet<QString>& widgetHeaders, QHash<QString, QString>& reach,
                    bool windowsCount = true)
{
    if (reach.contains(path))
        return reach.value(path);
    reach.insert(path, QString());   // a header met again on its own path adds nothing
    QString chain;
    for (const Include& inc : includesOfFile(path)) {
        const QString& target = inc.target;
        if (widgetHeaders.contains(target) || target.startsWith(QStringLiteral("platform/print/"))
            || (windowsCount && target.startsWith(QStringLiteral("common/windows/")))) {
            chain = target;
            break;
        }
        if (QFile::exists(kSourceDir + QLatin1Char('/') + target)) {
            const QString further = widgetChain(target, widgetHeaders, reach, windowsCount);
            if (!further.isEmpty()) {
                chain = target + QStringLiteral(" > ") + further;
                break;
            }
        }
    }
    reach.insert(path, chain);
    return chain;
}

// The headers of Qt's widget and print modules, by name and by module/name.
QSet<QString> qtWidgetHeaders()
{
    const QString qtHeaders = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    QSet<QString> headers;
    for (const char* module : {"QtWidgets", "QtPrintSupport"})
        for (const QString& h : QDir(qtHeaders + QLatin1Char('/') + QLatin1String(module)).entryList(QDir::Files)) {
            headers.insert(h);
            headers.insert(QLatin1String(module) + QLatin1Char('/') + h);
        }
    return headers;
}

// "file:line: text" for each line of the file, outside a comment line, that `pattern` matches.
QStringList matchingLines(const QString& path, const QRegularExpression& pattern)
{
    QStringList found;
    QFile f(kSourceDir + QLatin1Char('/') + path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return found;
    int number = 0;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine());
        ++number;
        if (!line.trimmed().startsWith(QStringLiteral("//")) && pattern.match(line).hasMatch())
            found << path + QLatin1Char(':') + QString::number(number) + QStringLiteral(": ") + line.trimmed();
    }
    return found;
}

// True when a line of the file, outside a comment line, runs a statement: a statement text,
// a stored procedure or stored select, a locked read, or Qt's own query class.
bool runsStatements(const QString& path)
{
    static const QRegularExpression statement(
        QStringLiteral("\"(SELECT|INSERT INTO|UPDATE|DELETE FROM|LOCK TABLE)\\b|QSqlQuery|callProcedure\\(|"
                       "runStoredSelect\\(|lockForUpdate\\("));
    return !matchingLines(path, statement).isEmpty();
}

// The circles of `uses` (each name and the names it uses): every set of two or more names each
// of which reaches every other, as its names sorted and joined by " ~ ", the list sorted; empty
// when there is none. Tarjan's walk of the strongly connected sets.
QStringList circles(const QHash<QString, QSet<QString>>& uses)
{
    QHash<QString, int> index, low;
    QStringList stack;
    QSet<QString> onStack;
    QStringList found;
    std::function<void(const QString&)> visit = [&](const QString& c) {
        index[c] = low[c] = int(index.size());
        stack << c;
        onStack.insert(c);
        for (const QString& n : uses.value(c)) {
            if (!index.contains(n)) {
                visit(n);
                low[c] = std::min(low[c], low[n]);
            } else if (onStack.contains(n)) {
                low[c] = std::min(low[c], index[n]);
            }
        }
        if (low[c] != index[c])
            return;
        QStringList set;
        QString n;
        do {
            n = stack.takeLast();
            onStack.remove(n);
            set << n;
        } while (n != c);
        if (set.size() > 1) {
            std::sort(set.begin(), set.end());
            found << set.join(QStringLiteral(" ~ "));
        }
    };
    for (auto it = uses.cbegin(); it != uses.cend(); ++it)
        if (!index.contains(it.key()))
            visit(it.key());
    std::sort(found.begin(), found.end());
    return found;
}

}   // namespace

class TstLibraryFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QORV_VERIFY_FILE(qorv::test::sourceFile(QStringLiteral("libs"))); }

    void sectionLibrariesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("folder");
        const QDir libs(kSourceDir + QStringLiteral("/libs"));
        const QStringList folders = libs.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(folders.size() >= 7);
        for (const QString& f : folders)
            QTest::newRow(qPrintable(f)) << f;
    }
    void sectionLibrariesStayInTheirFolder()
    {
        QFETCH(QString, folder);
        const QString own = QStringLiteral("libs/") + folder + QLatin1Char('/');
        const QStringList found = strayIncludes(
            own,
            {QStringLiteral("libs/"), QStringLiteral("shell/"), QStringLiteral("sysadmin/"), QStringLiteral("tools/")},
            own);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void sharedCodeIncludesNoLibraryOrProgram_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("common") << QStringLiteral("common");
        QTest::newRow("platform") << QStringLiteral("platform");
    }
    void sharedCodeIncludesNoLibraryOrProgram()
    {
        QFETCH(QString, folder);
        const QStringList found = strayIncludes(
            folder,
            {QStringLiteral("libs/"), QStringLiteral("shell/"), QStringLiteral("sysadmin/"), QStringLiteral("tools/")},
            QString());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The floors under the suite, each using only those below it: platform/ nothing of the tree
    // above it; the system database and the procedures only platform/; the server's own code
    // (database/server/) the system database and platform/, never the account-set template or
    // the procedures, which use it.
    void floorsIncludeNothingAbove_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("above");
        const QStringList programs {QStringLiteral("common/"), QStringLiteral("libs/"), QStringLiteral("shell/"),
                                    QStringLiteral("sysadmin/"), QStringLiteral("tools/")};
        QTest::newRow("platform") << QStringLiteral("platform") << programs + QStringList {QStringLiteral("database/")};
        QTest::newRow("system database") << QStringLiteral("database/system")
                                         << programs
                + QStringList {QStringLiteral("database/account/"), QStringLiteral("database/procedures/"),
                               QStringLiteral("database/server/"), QStringLiteral("database/tool/")};
        QTest::newRow("procedures") << QStringLiteral("database/procedures")
                                    << programs
                + QStringList {QStringLiteral("database/account/"), QStringLiteral("database/tool/")};
        QTest::newRow("server") << QStringLiteral("database/server")
                                << programs
                + QStringList {QStringLiteral("database/account/"), QStringLiteral("database/procedures/"),
                               QStringLiteral("database/tool/")};
    }
    void floorsIncludeNothingAbove()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, above);
        QVERIFY(!sourcesOf(folder).isEmpty());
        const QStringList found = strayIncludes(folder, above, QString());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The stock half of a document form is the stock entry form's (a window of the stock
    // documents): the generic family serves the surveys, orders and bills without the stock
    // and shipping code below it.
    void genericDocumentFormIncludesNoStock()
    {
        QVERIFY(QFile::exists(kSourceDir + QStringLiteral("/common/forms/docform/document_entry_form.cpp")));
        const QStringList found =
            strayIncludes(QStringLiteral("common/forms/docform"),
                          {QStringLiteral("common/documents/stock/"), QStringLiteral("common/documents/shipping/"),
                           QStringLiteral("common/windows/")},
                          QString());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // common/ holds three kinds and nothing beside them.
    void commonHoldsThreeKinds()
    {
        const QStringList kinds =
            QDir(kSourceDir + QStringLiteral("/common")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(kinds,
                 (QStringList {QStringLiteral("documents"), QStringLiteral("forms"), QStringLiteral("windows")}));
    }

    // Every component of common/ says in its CMakeLists.txt, before anything else, what it is.
    void componentsSayWhatTheyAre()
    {
        QStringList silent;
        const QString common = kSourceDir + QStringLiteral("/common");
        for (const QString& kind : QDir(common).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir kindDir(common + QLatin1Char('/') + kind);
            for (const QString& component : kindDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile f(kindDir.filePath(component + QStringLiteral("/CMakeLists.txt")));
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                if (!f.readLine().startsWith("# "))
                    silent << kind + QLatin1Char('/') + component;
            }
        }
        QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QLatin1Char('\n'))));
    }

    // The guide's list of fixtures names every header of tests/support/.
    void fixturesListedInTheGuide()
    {
        QFile guide(kSourceDir + QStringLiteral("/docs/README.md"));
        QVERIFY(guide.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(guide.readAll());
        QStringList unlisted;
        const QDir support(kSourceDir + QStringLiteral("/tests/support"));
        for (const QString& header : support.entryList({QStringLiteral("*.h")}, QDir::Files))
            if (!text.contains(QLatin1Char('`') + header + QLatin1Char('`')))
                unlisted << header;
        QVERIFY2(unlisted.isEmpty(), qPrintable(unlisted.join(QLatin1Char('\n'))));
    }

    // The families and the frame include no window of a document, and of the data layers only
    // the services every document shares: its state, its source links, its numbers, the
    // check of written values and what the account set keeps beside its documents; and the
    // families' own statements: their lists, lookups and records, the stored layouts, the print
    // rows and the frame's services. A rule of one document lives with that document.
    void formsIncludeNoDocumentOrWindow()
    {
        QStringList forbidden {QStringLiteral("common/windows/")};
        const QStringList shared {QStringLiteral("docstate"), QStringLiteral("doclink"), QStringLiteral("numbering"),
                                  QStringLiteral("values"), QStringLiteral("accountset"),
                                  // the statements of the families themselves
                                  QStringLiteral("list"), QStringLiteral("lookup"), QStringLiteral("masterdata"),
                                  QStringLiteral("layout"), QStringLiteral("print"), QStringLiteral("frame")};
        const QDir documents(kSourceDir + QStringLiteral("/common/documents"));
        for (const QString& d : documents.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!shared.contains(d))
                forbidden << QStringLiteral("common/documents/") + d + QLatin1Char('/');
        const QStringList found = strayIncludes(QStringLiteral("common/forms"), forbidden, QString());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A family of common/forms/ runs no statement: what it reads and writes is a data layer's of
    // common/documents/, which it calls.
    void familiesRunNoStatement()
    {
        QStringList found;
        for (const QString& path : sourcesOf(QStringLiteral("common/forms")))
            if (runsStatements(path))
                found << path;
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A window calls no connection: it hands what it reads and writes to a data layer. In
    // common/windows/ every file is a window's; in the libraries and the programs' shell a window
    // is a unit (a header with its source) that reaches a widget or the print engine. (A dialog's
    // own exec() takes no statement, so only calls with an argument count.) `units`: at least as
    // many units as the folder holds today, so that a folder read wrongly does not pass empty.
    void windowsCallNoConnection_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("allFiles");
        QTest::addColumn<int>("units");
        QTest::newRow("common windows") << QStringLiteral("common/windows") << true << 20;
        QTest::newRow("library windows") << QStringLiteral("libs") << false << 20;
        QTest::newRow("shell windows") << QStringLiteral("shell") << false << 8;
    }
    void windowsCallNoConnection()
    {
        QFETCH(QString, folder);
        QFETCH(bool, allFiles);
        QFETCH(int, units);
        static const QRegularExpression call(
            QStringLiteral("(\\.|->)(exec|tryExec|scalar|query|forEachRow|eachRow|openCursor|"
                           "lockForUpdate|eachLockedRow|runStoredSelect|callProcedure|tableExists|nextValue)"
                           "\\((?!\\))"));
        const QSet<QString> widgetHeaders = qtWidgetHeaders();
        QMap<QString, QStringList> windows;   // path without its ending -> its files
        for (const QString& path : sourcesOf(folder))
            windows[path.left(path.lastIndexOf(QLatin1Char('.')))] << path;
        QVERIFY(windows.size() >= units);
        QHash<QString, QString> reach;
        QStringList found;
        for (auto unit = windows.cbegin(); unit != windows.cend(); ++unit) {
            const QStringList& files = unit.value();
            if (!allFiles && std::all_of(files.begin(), files.end(), [&](const QString& file) {
                    return widgetChain(file, widgetHeaders, reach, false).isEmpty();
                }))
                continue;
            for (const QString& path : files)
                found << matchingLines(path, call);
        }
        for (const QString& place : found)   // the whole list: a failure's own text is cut short
            qWarning().noquote() << place;
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 connection calls in windows").arg(found.size())));
    }

    // What differs between the engines lives in platform/db/ (and the administration of each
    // server in platform/admin/): above them no source branches on the engine or reads the
    // engine's own error codes; it asks platform/db/ by the name of what differs.
    void engineDifferencesStayInPlatformDb_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("engine branch") << QStringLiteral(
            "\\bis(Postgres|Sqlite)\\(|[=!]=\\s*Engine::|Engine::\\w+\\s*[=!]=|case\\s+Engine::|engine\\(\\)\\s*[=!]=");
        QTest::newRow("engine's error code")
            << QStringLiteral("nativeCode\\(\\)|\"(08|0A|22|23|25|40|42|53|55|57|58|XX)[0-9A-Z]{3}\"|SQLSTATE\"");
    }
    void engineDifferencesStayInPlatformDb()
    {
        QFETCH(QString, pattern);
        const QRegularExpression matches(pattern);
        QVERIFY(matches.isValid());
        QStringList found;
        for (const char* top : {"common", "database", "libs", "platform", "shell", "sysadmin", "tools"})
            for (const QString& path : sourcesOf(QLatin1String(top)))
                if (!path.startsWith(QStringLiteral("platform/db/"))
                    && !path.startsWith(QStringLiteral("platform/admin/")))
                    found << matchingLines(path, matches);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A data layer reaches no widget: no header of Qt's widget or print modules, of the print
    // engine and no window, directly or through any header of the tree it includes. The shell's
    // data layer (the login's road) no more than the documents'.
    void dataLayersReachNoWidget_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("documents") << QStringLiteral("common/documents");
        QTest::newRow("shell data") << QStringLiteral("shell/data");
    }
    void dataLayersReachNoWidget()
    {
        QFETCH(QString, folder);
        const QSet<QString> widgetHeaders = qtWidgetHeaders();
        QVERIFY2(widgetHeaders.contains(QStringLiteral("QWidget")), "Qt's headers hold no QtWidgets");
        QStringList found;
        QHash<QString, QString> reach;   // our header -> the chain to a widget header ("" when none)
        const QStringList sources = sourcesOf(folder);
        QVERIFY(!sources.isEmpty());
        for (const QString& path : sources) {
            const QString chain = widgetChain(path, widgetHeaders, reach);
            if (!chain.isEmpty())
                found << path + QStringLiteral(" > ") + chain;
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A unit (a header with its source) among the windows or the families that runs statements
    // shows what it reads or prints it: it reaches a widget or the print engine. One that
    // reaches neither is a data layer, and data layers live in common/documents/.
    void dataLayersLiveInDocuments_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("windows") << QStringLiteral("common/windows");
        QTest::newRow("families") << QStringLiteral("common/forms");
    }
    void dataLayersLiveInDocuments()
    {
        QFETCH(QString, folder);
        const QSet<QString> widgetHeaders = qtWidgetHeaders();
        QVERIFY2(widgetHeaders.contains(QStringLiteral("QWidget")), "Qt's headers hold no QtWidgets");
        QMap<QString, QStringList> units;   // path without its ending -> its files
        for (const QString& path : sourcesOf(folder))
            units[path.left(path.lastIndexOf(QLatin1Char('.')))] << path;
        QVERIFY(units.size() > 20);
        QStringList found;
        QHash<QString, QString> reach;
        for (auto unit = units.cbegin(); unit != units.cend(); ++unit) {
            const QStringList& files = unit.value();
            if (std::none_of(files.begin(), files.end(), runsStatements))
                continue;
            if (std::all_of(files.begin(), files.end(), [&](const QString& file) {
                    return widgetChain(file, widgetHeaders, reach, false).isEmpty();
                }))
                found << unit.key();
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // No two components of common/ include each other's headers, through any others.
    void componentsFormNoCycle()
    {
        static const QRegularExpression component(QStringLiteral("^(common/[a-z]+/[a-z_]+)/"));
        QHash<QString, QSet<QString>> uses;
        for (const QString& kind : {QStringLiteral("forms"), QStringLiteral("documents"), QStringLiteral("windows")}) {
            const QDir dir(kSourceDir + QStringLiteral("/common/") + kind);
            for (const QString& c : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                const QString own = QStringLiteral("common/") + kind + QLatin1Char('/') + c;
                for (const QString& path : sourcesOf(own))
                    for (const Include& inc : includesOfFile(path)) {
                        const QRegularExpressionMatch m = component.match(inc.target);
                        if (m.hasMatch() && m.captured(1) != own)
                            uses[own].insert(m.captured(1));
                    }
            }
        }
        const QStringList cycles = circles(uses);
        QVERIFY2(cycles.isEmpty(), qPrintable(cycles.join(QLatin1Char('\n'))));
    }

    // No two units of a folder (a header with its source and its private header, named by their
    // path without the ending) include each other, through any others: a unit that needs what
    // includes it belongs with it, or what both need in a unit of its own. The knots the section
    // libraries and the programs keep are listed below, each whole and with its reason: a knot
    // not listed, one grown by a unit or one gone from the tree fails until the list says so.
    void unitsFormNoCycle_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("fewestUnits");   // the walk read the folder, not an empty one
        QTest::newRow("common") << QStringLiteral("common") << 100;
        QTest::newRow("database") << QStringLiteral("database") << 40;
        QTest::newRow("platform") << QStringLiteral("platform") << 40;
        QTest::newRow("libs") << QStringLiteral("libs") << 80;
        QTest::newRow("shell") << QStringLiteral("shell") << 6;
        QTest::newRow("sysadmin") << QStringLiteral("sysadmin") << 20;
    }

    void unitsFormNoCycle()
    {
        QFETCH(QString, folder);
        QFETCH(int, fewestUnits);
        // The walk finds a circle where there is one.
        QCOMPARE(circles({{QStringLiteral("a"), {QStringLiteral("b")}},
                          {QStringLiteral("b"), {QStringLiteral("c")}},
                          {QStringLiteral("c"), {QStringLiteral("b"), QStringLiteral("d")}}}),
                 QStringList {QStringLiteral("b ~ c")});
        // A private header (name_p.h) is the private part of its unit.
        const auto unitOf = [](const QString& path) {
            const QString unit = path.left(path.lastIndexOf(QLatin1Char('.')));
            return unit.endsWith(QLatin1String("_p")) ? unit.chopped(2) : unit;
        };
        QHash<QString, QSet<QString>> uses;
        for (const QString& path : sourcesOf(folder))
            for (const Include& inc : includesOfFile(path)) {
                const QString target = unitOf(inc.target);
                if (inc.target.startsWith(folder + QLatin1Char('/')) && target != unitOf(path)
                    && QFile::exists(kSourceDir + QLatin1Char('/') + inc.target))
                    uses[unitOf(path)].insert(target);
            }
        QVERIFY2(uses.size() > fewestUnits, qPrintable(QString::number(uses.size())));
        // The knots kept, each its units and why they stay one knot.
        static const QMap<QString, QString> knots {
            {QStringLiteral("libs/base/gy_warehouse ~ libs/base/gy_warehouse_power"),
             QStringLiteral("the warehouse window opens its rights dialogs; the one-warehouse dialog reads the "
                            "warehouse the window's list has selected")},
            {QStringLiteral("libs/production/daily_record_entry ~ libs/production/daily_record_lists ~ "
                            "libs/production/frm_scrbxzbj ~ libs/production/production_plan ~ "
                            "libs/production/scgl_public ~ libs/production/work_order_windows ~ "
                            "libs/production/workshop"),
             QStringLiteral("the library's public unit makes every window by its key; the windows take the "
                            "library's frame, state and lookups from it")},
            {QStringLiteral("libs/purchasing/cg_public ~ libs/purchasing/notices/cg_notice_input ~ "
                            "libs/purchasing/notices/notice_forms ~ libs/purchasing/notices/notice_list_hooks ~ "
                            "libs/purchasing/notices/notice_lists ~ libs/purchasing/orders/cg_order_input ~ "
                            "libs/purchasing/orders/cg_order_list ~ libs/purchasing/purchasing_module ~ "
                            "libs/purchasing/reports/receipt_reports"),
             QStringLiteral("the library's public unit makes every window by its key; the windows take the "
                            "library's message box, totals and print from its module, which reads the frame "
                            "the public unit keeps")},
            {QStringLiteral("libs/warehouse/ck_public ~ libs/warehouse/settings/stock_rates"),
             QStringLiteral("the library's public unit sets up the rates windows; they are made for the "
                            "keys of its function table that name a kind of rate")},
            {QStringLiteral("libs/warehouse/lists/receipt_lists ~ libs/warehouse/lists/stock_lists"),
             QStringLiteral("the receipt lists and the other stock lists share their list and query "
                            "options both ways")},
            {QStringLiteral("shell/forms/frm_login ~ shell/forms/frm_main"),
             QStringLiteral("the login opens the main window, and the main window's new login opens the "
                            "login window again")},
        };
        QStringList stray;
        const QStringList found = circles(uses);
        for (const QString& knot : found)
            if (!knots.contains(knot))
                stray << QStringLiteral("a knot not listed: ") + knot;
        for (auto knot = knots.cbegin(); knot != knots.cend(); ++knot)
            if (knot.key().startsWith(folder + QLatin1Char('/')) && !found.contains(knot.key()))
                stray << QStringLiteral("listed, no longer in the tree: ") + knot.key();
        QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QLatin1Char('\n'))));
    }

    // The tests' tree mirrors the source tree: every folder under tests/ that holds a test
    // (tst_*.cpp) is a folder of the sources, the one of the code its tests test, unless it is
    // one of the few folders whose tests cross the tree. A test includes a header of its
    // folder of the sources (or of a folder below it) when that folder has headers.
    void testsMirrorTheSourceTree()
    {
        // Every section's windows walked key by key, the checks of the whole link, and the roads
        // a user takes through several libraries and programs.
        static const QStringList crossCutting = {QStringLiteral("libs/all_sections"), QStringLiteral("link"),
                                                 QStringLiteral("road")};
        const QString testsRoot = kSourceDir + QStringLiteral("/tests/");
        QMap<QString, QStringList> testsByFolder;   // folder from the tree's root > its tests
        QDirIterator it(testsRoot, {QStringLiteral("tst_*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            testsByFolder[file.path().mid(testsRoot.size())] << file.fileName();
        }
        QVERIFY(testsByFolder.size() > 30);
        QStringList stray;
        for (auto folder = testsByFolder.cbegin(); folder != testsByFolder.cend(); ++folder) {
            if (crossCutting.contains(folder.key()))
                continue;
            if (!QFileInfo(kSourceDir + QLatin1Char('/') + folder.key()).isDir()) {
                stray << QStringLiteral("tests/%1: no such folder of the sources").arg(folder.key());
                continue;
            }
            if (sourcesOf(folder.key(), {QStringLiteral("*.h")}).isEmpty())
                continue;
            const QString own = folder.key() + QLatin1Char('/');
            for (const QString& test : folder.value()) {
                const QString path = QStringLiteral("tests/") + own + test;
                const QVector<Include> includes = includesOfFile(path);
                if (std::none_of(includes.cbegin(), includes.cend(),
                                 [&](const Include& inc) { return inc.target.startsWith(own); }))
                    stray << path + QStringLiteral(": includes nothing of ") + folder.key();
            }
        }
        for (const QString& folder : crossCutting)
            if (!testsByFolder.contains(folder))
                stray << QStringLiteral("tests/%1: named as crossing the tree, but holds no test").arg(folder);
        QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QLatin1Char('\n'))));
    }
};

QTEST_APPLESS_MAIN(TstLibraryFolders)
#include "tst_library_folders.moc"
