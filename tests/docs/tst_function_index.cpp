// The developer guide against the code: every function key of the tree the
// shell shows has its row in docs/functions.md, no row there names a key the
// tree no longer has, and every file or folder docs/functions.md and
// every other page of docs/ names exists in the source tree. The index is made by
// scripts/function-index; when its check fails, run the script again.

#include <QDir>
#include <QFile>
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
