// Every function key of the template's function tree, walked through the
// dispatch of its section's library as the shell calls it: created by its
// class identifier for each opening, then Zxxymk with the key.
//
// With no rights the key is refused with the library's refusal text and
// writes nothing (a key the library opens without any check shows the
// not-finished message instead). With every right of the tree the key writes
// its "进入" row and then either reaches its windows (a modal window or a
// list shown, then its "完成" row, unless the library writes none) or ends in
// the library's not-finished message. A key the library's table does not
// know shows neither and fails the walk.
//
// A library whose plugin file is not in the program folder is skipped by
// name, so the walk takes in each library once its plugin is built.

#include <algorithm>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <memory>

#include "common/forms/frame/library_profile.h"
#include "libs/production/scgl_public.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/plugins/section_library.h"
#include "platform/settings/settings.h"
#include "tests/support/function_walk.h"
#include "tests/support/library_fixture.h"

using namespace qorv;
using namespace qorv::test;

namespace {

// Answers every prompt of one opening: message boxes with their first
// button, modal windows closed at once (rejected); both are recorded.
class WalkScript : public DialogScript
{
public:
    QStringList messages;
    QStringList windows;

private:
    int message(const QString&, const QString& prompt, int kind, int) override
    {
        messages << prompt;
        return kind == kMsgYesNo ? kAnswerYes : kAnswerOk;
    }
    int modal(QWidget& form, bool isDialog) override
    {
        windows << QString::fromLatin1(form.metaObject()->className());
        if (isDialog)
            static_cast<QDialog&>(form).setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
};

// A list and its query dialog as a library's later windows will be.
class StandInList : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    explicit StandInList(LibraryFrame&) { }
    void applyQuery(const QueryConditions&) override { }
};

class StandInQuery : public QDialog
{
    Q_OBJECT
public:
    StandInQuery(LibraryFrame&, QWidget* list) : QDialog(list) { }
    QueryConditions conditions() const { return {}; }
};

}   // namespace

class TstAllSections : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    QStringList unfinished;   // keys of the walk that said the not-finished message

    QList<TreeKey> keysOf(const QString& section) { return treeKeysOf(*conn, section); }

    struct LogRow
    {
        QString user, description, system, state;
    };
    QList<LogRow> logRows()
    {
        QList<LogRow> rows;
        for (const Row& r :
             conn->query(QStringLiteral("SELECT userid, WorkList, SystemName, State FROM System_Log ORDER BY ID")))
            rows.append({r.string("userid").trimmed(), r.string("WorkList").trimmed(), r.string("SystemName").trimmed(),
                         r.string("State").trimmed()});
        return rows;
    }

    // Opens `key` once in a new instance of the library and says what was
    // wrong, or nothing.
    QString walkKey(const QString& classId, const LibraryProfile& profile, const TreeKey& k, bool granted)
    {
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        SectionCreation created = createSectionLibrary(classId);
        if (!created)
            return QStringLiteral("creation failed: ") + created.error;
        return walkKey(*created.instance, profile, k, granted);
    }

    QString walkKey(SectionLibrary& library, const LibraryProfile& profile, const TreeKey& k, bool granted)
    {

        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            before.insert(w);
        WalkScript script;
        library.Zxxymk(k.key);
        QStringList shown = script.windows;
        // What the function showed; closing a window it left open may ask the window's own
        // question (a new document not saved), which is answered and not counted. A document
        // window opened on this account set, which has no warehouse nor material, says first
        // which base data it lacks: the window's own notice, not counted either.
        QStringList raised = script.messages;
        raised.removeIf([](const QString& m) { return m.contains(QStringLiteral("请先设置以下基础资料")); });
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!before.contains(w) && w->isVisible()) {
                shown << QString::fromLatin1(w->metaObject()->className());
                w->setAttribute(Qt::WA_DeleteOnClose);
                w->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QList<LogRow> rows = logRows();
        for (const LogRow& r : rows) {
            if (r.user != QLatin1String("001") || r.system != profile.systemName)
                return QStringLiteral("log row of another operator or system: %1 %2").arg(r.user, r.system);
        }
        if (!script.failures().isEmpty())
            return script.failures().join(QLatin1Char(' '));
        const QString messages = raised.join(QLatin1String(" / "));

        // Opened without any check: the not-finished message, nothing logged.
        const bool notFinishedOnly = raised == QStringList {profile.notFinishedText} && shown.isEmpty();
        if (notFinishedOnly && rows.isEmpty())
            return {};

        if (!granted) {
            if (raised == QStringList {profile.refusalText} && rows.isEmpty() && shown.isEmpty())
                return {};
            return QStringLiteral("not refused: messages [%1], %2 log rows, windows [%3]")
                .arg(messages)
                .arg(rows.size())
                .arg(shown.join(QLatin1Char(',')));
        }

        if (rows.isEmpty() || rows.first().state != QStringLiteral("进入"))
            return QStringLiteral("no \"进入\" row (messages [%1])").arg(messages);
        if (notFinishedOnly) {
            unfinished << k.key;
            return rows.size() == 1 ? QString() : QStringLiteral("rows after the not-finished message");
        }
        // Preconditions a walk on one account set cannot all meet: the opening-stock functions refuse
        // once the initialisation is done, and material receipts are viewed only where the warehouse
        // makes them. Each shows its own message after the "进入" row.
        static const QStringList preconditions = {QStringLiteral("系统初始化已经完成"),
                                                  QStringLiteral("材料入库单不由仓库管理系统生成")};
        if (shown.isEmpty() && rows.size() == 1 && raised.size() == 1
            && std::any_of(preconditions.begin(), preconditions.end(),
                           [&](const QString& p) { return raised.first().startsWith(p); }))
            return {};
        if (shown.isEmpty())
            return QStringLiteral("neither a window nor the not-finished message (messages [%1])").arg(messages);
        if (!raised.isEmpty())
            return QStringLiteral("messages beside the windows: [%1]").arg(messages);
        // A window may check a right of its own as it opens (a document form opened on a new
        // document checks its edit right), which logs a further "进入" row; the function's own
        // rows are the first and, where the library writes one, the "完成" row.
        QList<LogRow> own;
        for (int i = 0; i < rows.size(); ++i)
            if (i == 0 || rows.at(i).state != QStringLiteral("进入"))
                own << rows.at(i);
        const int expected = profile.writesFinishRow ? 2 : 1;
        if (own.size() != expected)
            return QStringLiteral("%1 log rows after its windows [%2]").arg(rows.size()).arg(shown.join(','));
        if (profile.writesFinishRow
            && (own.last().state != QStringLiteral("完成") || own.last().description != k.description))
            return QStringLiteral("wrong \"完成\" row: %1 %2").arg(own.last().description, own.last().state);
        return {};
    }

private slots:
    void initTestCase()
    {
        loginName = QStringLiteral("操作员.张三");
        openAccountSet(QStringLiteral("DBWALK"), [](Connection& c) {
            addCalendar(c, 2026);
            readyForDailyWork(c);
        });
        addOperator(QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("01"), QStringLiteral("操作员"));
    }

    void cleanupTestCase() { closeAccountSet(); }

    // The walk accepts a key that reaches its windows (a list with its query
    // dialog, a modal window) and rejects one its library does not know.
    void walkRecognisesWindows()
    {
        saveLogin();
        grantOnly({"scgl_xjscgd", "scgl_scrblr", "scgl_wxjh"});
        QString error;
        QVERIFY2(millvale::millvaleFrame().InitLibrary(&error), qPrintable(error));
        auto& d = millvale::scglDispatcher();
        QVERIFY((d.setList<StandInList, StandInQuery>("scgl_xjscgd")));
        QVERIFY(d.setWindow("scgl_scrblr", [](LibraryFrame&) { return new QDialog; }));
        millvale::SCGLPublic library;
        const LibraryProfile& p = LibraryProfile::of(Library::Millvale);
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        QCOMPARE(walkKey(library, p, {QStringLiteral("scgl_xjscgd"), QStringLiteral("工单查询")}, true), QString());
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        QCOMPARE(walkKey(library, p, {QStringLiteral("scgl_scrblr"), QStringLiteral("生产日报录入")}, true), QString());
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        QCOMPARE(walkKey(library, p, {QStringLiteral("scgl_wxjh"), QStringLiteral("外协查询")}, true), QString());
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        QVERIFY(!walkKey(library, p, {QStringLiteral("scgl_unknown"), QString()}, true).isEmpty());
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        QVERIFY(!walkKey(library, p, {QStringLiteral("scgl_wxjh"), QStringLiteral("外协查询")}, false).isEmpty());
    }

    void walk_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("profile");
        QTest::addColumn<bool>("granted");
        for (const shell::SectionEntry& s : shell::shellSections()) {
            for (bool granted : {false, true}) {
                const QString name = QStringLiteral("%1 %2").arg(s.library, granted ? "granted" : "refused");
                QTest::newRow(qPrintable(name)) << s.code << s.library << int(libraryNamed(s.library)) << granted;
            }
        }
    }
    void walk()
    {
        QFETCH(QString, section);
        QFETCH(QString, library);
        QFETCH(int, profile);
        QFETCH(bool, granted);
        QVERIFY2(QFileInfo::exists(sectionLibraryFile(library)),
                 qPrintable(sectionLibraryFile(library) + QStringLiteral(" is missing: the library was not built")));

        saveLogin();
        grantOnly(granted ? everyRightOfTheTree(*conn) : QStringList());

        const QList<TreeKey> keys = keysOf(section);
        QVERIFY2(!keys.isEmpty(), "the section has no function keys");
        const LibraryProfile& p = LibraryProfile::of(Library(profile));
        QStringList faults;
        unfinished.clear();
        int walked = 0;
        for (const TreeKey& k : keys) {
            if (!programOfKey(k.key).isEmpty())
                continue;
            const QString fault = walkKey(classIdOf(library), p, k, granted);
            if (!fault.isEmpty())
                faults << k.key + QStringLiteral(": ") + fault;
            ++walked;
        }
        qInfo("%s: %d keys of section %s walked", qPrintable(library), walked, qPrintable(section));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Every key of the tree opens its window: a key that still answers "not finished" is a
        // function the tree offers and the library lacks.
        QVERIFY2(
            unfinished.isEmpty(),
            qPrintable(library + QStringLiteral(": keys that say not finished: ") + unfinished.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TstAllSections)
#include "tst_all_sections.moc"
