// The developer guide against the code: every function key of the tree the
// shell shows has its row in docs/functions.md, no row there names a key the
// tree no longer has, and every file or folder docs/functions.md and
// every other page of docs/ names exists in the source tree. The index is made by
// scripts/function-index; when its check fails, run the script again.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "database/account/function_tree.h"
#include "tests/support/test_files.h"

namespace {

const QString kSourceDir = qEnvironmentVariable("QORV_SOURCE_DIR");

// The function keys of the tree as the shell offers them: leaves shown in its
// tree, with a key.
QSet<QString> treeKeys()
{
    QSet<QString> keys;
    for (const qorv::account::FunctionRow& r : qorv::account::functionRows())
        if (r.mjbz && r.menuList == 1 && *r.gnsy)
            keys.insert(QString::fromLatin1(r.gnsy));
    return keys;
}

QString sourceText(const QString& path)
{
    QFile f(kSourceDir + QLatin1Char('/') + path);
    return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QString();
}

// The paths in code spans of `text` (a word with a slash, nothing but path characters) that
// name nothing under `root`; paths under build/ name what the build makes and are passed over.
QStringList missingFiles(const QString& text, const QString& root)
{
    static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
    static const QRegularExpression path(QStringLiteral("^[\\w.-]+(/[\\w.-]+)*/?$"));
    QStringList found;
    for (auto m = code.globalMatch(text); m.hasNext();) {
        const QString p = m.next().captured(1);
        if (p.contains(QLatin1Char('/')) && !p.startsWith(QLatin1String("build/")) && path.match(p).hasMatch()
            && !QFile::exists(root + QLatin1Char('/') + p))
            found << QStringLiteral("names a file that does not exist: ") + p;
    }
    return found;
}

// The keys of an index's key tables (those whose first column is "key") against `keys`.
QStringList keyFindings(const QString& index, const QSet<QString>& keys)
{
    QStringList found;
    QSet<QString> listed;
    bool keyTable = false;
    for (const QString& line : index.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char('|'))) {
            keyTable = false;
            continue;
        }
        const QString first = line.section(QLatin1Char('|'), 1, 1).trimmed();
        if (first == QLatin1String("key"))
            keyTable = true;
        if (keyTable && first.size() > 2 && first.startsWith(QLatin1Char('`'))) {
            const QString key = first.mid(1, first.size() - 2);
            listed.insert(key);
            if (!keys.contains(key))
                found << QStringLiteral("row of a key the tree does not have: ") + key;
        }
    }
    for (const QString& key : keys)
        if (!listed.contains(key))
            found << QStringLiteral("key of the tree without a row: ") + key;
    return found;
}

// The cells of a table row "| a | b |", trimmed.
QStringList cellsOf(const QString& line)
{
    QStringList cells = line.split(QLatin1Char('|'));
    cells = cells.mid(1, cells.size() - 2);
    for (QString& c : cells)
        c = c.trimmed();
    return cells;
}

// The parts of a cell that names a list and its dialog ("`A` + `B`"), empty parts kept.
QStringList partsOf(const QString& cell)
{
    QStringList parts = cell.split(QLatin1Char('+'));
    for (QString& p : parts)
        p = p.trimmed();
    return parts;
}

// The rows of an index's key tables that name no file for one of their classes: the script
// leaves a class's file empty when it finds no declaration of it (a macro it cannot read).
QStringList classFindings(const QString& index)
{
    QStringList found;
    qsizetype classColumn = -1;
    qsizetype fileColumn = -1;
    for (const QString& line : index.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char('|'))) {
            classColumn = fileColumn = -1;
            continue;
        }
        const QStringList cells = cellsOf(line);
        if (cells.value(0) == QLatin1String("key")) {
            classColumn = cells.indexOf(QLatin1String("class"));
            fileColumn = cells.indexOf(QLatin1String("file"));
            continue;
        }
        if (classColumn < 0 || fileColumn < 0 || !cells.value(0).startsWith(QLatin1Char('`')))
            continue;
        const QStringList files = partsOf(cells.value(fileColumn));
        if (files.size() != partsOf(cells.value(classColumn)).size() || files.contains(QString()))
            found << QStringLiteral("key whose class has no file: ") + cells.value(0).mid(1, cells.value(0).size() - 2);
    }
    return found;
}

// The row of `key` in an index's key tables, as cells; empty when there is none.
QStringList keyRow(const QString& index, const QString& key)
{
    for (const QString& line : index.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("| `") + key + QStringLiteral("` |")))
            return cellsOf(line);
    return {};
}

// The places of the tree a text names as "section A" or "section A, B: C" (a section's caption,
// then a folder of it and a function of that folder, all in Chinese) that the tree does not have.
QStringList placeFindings(const QString& text)
{
    using qorv::account::FunctionRow;
    const std::vector<FunctionRow> rows = qorv::account::functionRows();
    const auto child = [&](const QString& parent, const QString& caption) {
        for (const FunctionRow& r : rows)
            if (r.parent == parent && QString::fromUtf8(r.gnmc) == caption)
                return QString::fromLatin1(r.gnbm);
        return QString();
    };
    static const QRegularExpression place(QStringLiteral("section (\\p{Han}+)(?:, (\\p{Han}+): (\\p{Han}+))?"));
    QStringList found;
    for (auto m = place.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch p = m.next();
        QString section;
        for (const qorv::account::SectionInfo& s : qorv::account::sections())
            if (QString::fromUtf8(s.caption) == p.captured(1))
                section = QString::fromLatin1(s.code);
        if (section.isEmpty()) {
            found << QStringLiteral("names a section the tree does not have: ") + p.captured(0);
            continue;
        }
        if (p.captured(2).isEmpty())
            continue;
        const QString folder = child(section, p.captured(2));
        if (folder.isEmpty() || child(folder, p.captured(3)).isEmpty())
            found << QStringLiteral("names a place the tree does not have: ") + p.captured(0);
    }
    return found;
}

// The anchors of a markdown text's headings as the repository's host makes them: lower case,
// every character but letters, digits, spaces, '-' and '_' dropped, each space a '-', and a
// repeated one numbered ("-1", "-2" …). Headings in fenced code are passed over.
QSet<QString> anchorsOf(const QString& text)
{
    static const QRegularExpression heading(QStringLiteral("^#{1,6}\\s+(.*?)\\s*#*\\s*$"));
    static const QRegularExpression dropped(QStringLiteral("[^\\p{L}\\p{N}\\p{M} _-]"));
    QSet<QString> anchors;
    QHash<QString, int> seen;
    bool fenced = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("```"))) {
            fenced = !fenced;
            continue;
        }
        const QRegularExpressionMatch m = heading.match(line);
        if (fenced || !m.hasMatch())
            continue;
        QString anchor = m.captured(1).toLower().remove(dropped).replace(QLatin1Char(' '), QLatin1Char('-'));
        const int n = seen[anchor]++;
        anchors.insert(n ? anchor + QLatin1Char('-') + QString::number(n) : anchor);
    }
    return anchors;
}

// The links of a markdown page (its path `page` under `root`) that name a file that does not
// exist, or an anchor the markdown page they name (the page itself for "#…") has no heading
// for. Links to the web and what code spans and fenced code hold are passed over.
QStringList linkFindings(const QString& page, const QString& text, const QString& root)
{
    static const QRegularExpression fence(QStringLiteral("^```.*?^```"),
                                          QRegularExpression::MultilineOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression code(QStringLiteral("`[^`]*`"));
    static const QRegularExpression link(QStringLiteral("\\]\\(([^()\\s]+)\\)"));
    static const QRegularExpression web(QStringLiteral("^[a-z]+:"));
    const QString plain = QString(text).remove(fence).remove(code);
    const QString folder = QFileInfo(page).path();
    QStringList found;
    for (auto m = link.globalMatch(plain); m.hasNext();) {
        const QString target = m.next().captured(1);
        if (web.match(target).hasMatch())
            continue;
        const QString file = target.section(QLatin1Char('#'), 0, 0);
        const QString anchor = target.section(QLatin1Char('#'), 1);
        QString targetText = text;
        if (!file.isEmpty()) {
            const QString path = QDir::cleanPath(folder + QLatin1Char('/') + file);
            QFile f(root + QLatin1Char('/') + path);
            if (!f.exists()) {
                found << page + QStringLiteral(": links to a file that does not exist: ") + target;
                continue;
            }
            if (anchor.isEmpty() || !path.endsWith(QLatin1String(".md")))
                continue;
            targetText = f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QString();
        }
        if (!anchor.isEmpty() && !anchorsOf(targetText).contains(anchor))
            found << page + QStringLiteral(": links to an anchor that does not exist: ") + target;
    }
    return found;
}

QStringList findings(const QString& index, const QSet<QString>& keys, const QString& root)
{
    QStringList found = keyFindings(index, keys) + classFindings(index) + missingFiles(index, root);
    found.sort();
    return found;
}

}   // namespace

class TstFunctionIndex : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QORV_VERIFY_FILE(qorv::test::sourceFile(QStringLiteral("docs/functions.md"))); }

    // The index in the repository is complete and names only what exists.
    void indexMatchesTreeAndSources()
    {
        const QString index = sourceText(QStringLiteral("docs/functions.md"));
        QVERIFY2(!index.isEmpty(), "docs/functions.md is missing: run scripts/function-index");
        const QSet<QString> keys = treeKeys();
        QVERIFY(keys.size() > 100);
        const QStringList found = findings(index, keys, kSourceDir);
        QVERIFY2(found.isEmpty(),
                 qPrintable(found.join(QLatin1Char('\n')) + QStringLiteral("\nrun scripts/function-index")));
    }

    // Every page of the guide names only files and folders that exist (the function index has
    // a test of its own, above).
    void guideNamesExistingFiles_data()
    {
        QTest::addColumn<QString>("page");
        const QStringList pages = QDir(kSourceDir + QStringLiteral("/docs")).entryList({QStringLiteral("*.md")});
        QVERIFY(pages.contains(QStringLiteral("README.md")));
        for (const QString& page : pages)
            if (page != QLatin1String("functions.md"))
                QTest::newRow(qPrintable(page)) << QStringLiteral("docs/") + page;
    }
    void guideNamesExistingFiles()
    {
        QFETCH(QString, page);
        const QString guide = sourceText(page);
        QVERIFY2(!guide.isEmpty(), qPrintable(page + QStringLiteral(" is missing")));
        const QStringList found = missingFiles(guide, kSourceDir);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Every link of the guide's pages and of the user's page names a file that exists and, into
    // a page, a heading that page has: a page moved, split or retitled breaks none.
    void linksReachTheirPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("README.md") << QStringLiteral("README.md");
        for (const QString& page : QDir(kSourceDir + QStringLiteral("/docs")).entryList({QStringLiteral("*.md")}))
            QTest::newRow(qPrintable(QStringLiteral("docs/") + page)) << QStringLiteral("docs/") + page;
    }
    void linksReachTheirPages()
    {
        QFETCH(QString, page);
        const QString text = sourceText(page);
        QVERIFY2(!text.isEmpty(), qPrintable(page + QStringLiteral(" is missing")));
        const QStringList found = linkFindings(page, text, kSourceDir);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A missing page, a missing anchor in another page and in the page itself are found; a
    // page, a heading with punctuation, a repeated heading, a folder, the web and what code holds pass.
    void findsEachBrokenLink()
    {
        const QString page = QStringLiteral("# A page\n\n## Who, then: `x` and y's\n\n## Twice\n\n## Twice\n\n"
                                            "[a](README.md#build-and-run) [b](../README.md) [c](#who-then-x-and-ys)\n"
                                            "[d](#twice-1) [e](../scripts/) [f](https://example.org/#none)\n"
                                            "`[g](gone.md)`\n```\n[h](gone.md)\n```\n"
                                            "[i](gone.md) [j](README.md#no-such-heading) [k](#twice-2)\n");
        QCOMPARE(linkFindings(QStringLiteral("docs/page.md"), page, kSourceDir),
                 QStringList({QStringLiteral("docs/page.md: links to a file that does not exist: gone.md"),
                              QStringLiteral("docs/page.md: links to an anchor that does not exist: "
                                             "README.md#no-such-heading"),
                              QStringLiteral("docs/page.md: links to an anchor that does not exist: #twice-2")}));
    }

    // The user's page sends the clerk only to places of the tree: every section, folder and
    // function it names as "section A, B: C" is there.
    void readmeNamesPlacesOfTheTree()
    {
        const QString readme = sourceText(QStringLiteral("README.md"));
        QVERIFY2(!readme.isEmpty(), "README.md is missing");
        const QStringList found = placeFindings(readme);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QCOMPARE(placeFindings(
                     QStringLiteral("in the section 公共资料; Deskhall's section 用户, 用户与权限: 角色设置; "
                                    "section 系统管理, 用户与权限: 角色设置; section 系统管理, 权限查询: 角色设置")),
                 QStringList(
                     {QStringLiteral("names a section the tree does not have: section 用户, 用户与权限: 角色设置"),
                      QStringLiteral("names a place the tree does not have: section 系统管理, 权限查询: 角色设置")}));
    }

    // A small index with a key missing, a stale key and a file that is not there: each is found,
    // and a folder, a file, a build output and a text with a slash that is no path pass.
    void findsEachFault()
    {
        const QString index =
            QStringLiteral("See `docs/`, `scripts/function-index` and `build/bin`; a list + dialog is `A / B`.\n"
                           "\n"
                           "| key | caption | file |\n"
                           "|---|---|---|\n"
                           "| `Kf_DBD` | 调拨单 | `common/nowhere.cpp` |\n"
                           "| `Kf_Gone` | 旧 | `libs/` |\n"
                           "\n"
                           "| form | file |\n"
                           "|---|---|\n"
                           "| `Kf_PDD` | `CMakeLists.txt` |\n");
        const QSet<QString> keys = {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_PDD")};
        QCOMPARE(findings(index, keys, kSourceDir),
                 QStringList({QStringLiteral("key of the tree without a row: Kf_PDD"),
                              QStringLiteral("names a file that does not exist: common/nowhere.cpp"),
                              QStringLiteral("row of a key the tree does not have: Kf_Gone")}));
    }

    // A row whose class the script found names a file for it, a list and its dialog one each;
    // a class without its file is found.
    void findsClassWithoutFile_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("faulty");
        QTest::newRow("window with its file") << QStringLiteral("| `K` | c | `A` | `A` | `B` | `a.cpp` |") << false;
        QTest::newRow("list and dialog with theirs")
            << QStringLiteral("| `K` | c | `A` + `Q` | `A` + `Q` | `B` + `D` | `a.h` + `a.h` |") << false;
        QTest::newRow("window without a file") << QStringLiteral("| `K` | c | `A` | `A` |  |  |") << true;
        QTest::newRow("list and dialog without files")
            << QStringLiteral("| `K` | c | `A` + `Q` | `A` + `Q` |  +  |  +  |") << true;
        QTest::newRow("dialog without its file")
            << QStringLiteral("| `K` | c | `A` + `Q` | `A` + `Q` | `B` + `D` | `a.h` +  |") << true;
        QTest::newRow("one file for a list and dialog")
            << QStringLiteral("| `K` | c | `A` + `Q` | `A` + `Q` | `B` + `D` | `a.h` |") << true;
    }

    void findsClassWithoutFile()
    {
        QFETCH(QString, row);
        QFETCH(bool, faulty);
        const QString index = QStringLiteral("| key | caption | form | class | built on | file |\n"
                                             "|---|---|---|---|---|---|\n")
            + row + QLatin1Char('\n');
        QCOMPARE(classFindings(index),
                 faulty ? QStringList({QStringLiteral("key whose class has no file: K")}) : QStringList());
    }

    // A list and dialog declared by QORV_NAMED_LIST stand in the index as the classes the macro
    // makes of its arguments, each built in the header that invokes it: one invocation in its
    // header, the second of two, one written over two lines.
    void namesListsOfTheNamedListMacro_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("classes");
        QTest::addColumn<QString>("header");
        QTest::newRow("sales orders") << QStringLiteral("ywgl_xxddlb")
                                      << QStringLiteral("`NamedListWindow<\"frmXSDDCX\", &salesOrderListOptions>` + "
                                                        "`NamedQueryDialog<\"frmXSDDCXTJ\", &salesOrderQueryOptions>`")
                                      << QStringLiteral("libs/business/sales_orders/sales_order_list.h");
        QTest::newRow("return notices") << QStringLiteral("Cg_thlb")
                                        << QStringLiteral(
                                               "`NamedListWindow<\"Cg_GoodsOutputList\", &goodsOutputListOptions>` + "
                                               "`NamedQueryDialog<\"Cg_GoodsOutputQuery\", &goodsOutputQueryOptions>`")
                                        << QStringLiteral("libs/purchasing/notices/notice_lists.h");
        QTest::newRow("survey statistics")
            << QStringLiteral("ywgl_Cus_ContentCount")
            << QStringLiteral("`NamedListWindow<\"Xs_Cus_ContentCountLstFrm\", &surveyStatisticsOptions>` + "
                              "`NamedQueryDialog<\"Xs_Cus_ContentCountCndFrm\", &surveyStatisticsQueryOptions>`")
            << QStringLiteral("libs/business/surveys/survey_lists.h");
    }

    void namesListsOfTheNamedListMacro()
    {
        QFETCH(QString, key);
        QFETCH(QString, classes);
        QFETCH(QString, header);
        const QStringList row = keyRow(sourceText(QStringLiteral("docs/functions.md")), key);
        QCOMPARE(row.size(), 6);
        QCOMPARE(row.at(3), classes);
        QCOMPARE(row.at(4), QStringLiteral("`DocumentListWindow` + `QueryDialog`"));
        QCOMPARE(row.at(5), QLatin1Char('`') + header + QStringLiteral("` + `") + header + QLatin1Char('`'));
        QVERIFY2(sourceText(header).contains(QStringLiteral("QORV_NAMED_LIST(")),
                 qPrintable(header + QStringLiteral(" no longer declares its lists by the macro")));
    }
};

QTEST_GUILESS_MAIN(TstFunctionIndex)
#include "tst_function_index.moc"
