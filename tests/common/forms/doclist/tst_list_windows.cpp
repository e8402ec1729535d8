// The list windows of the function tree and their query dialogs, on both engines.
//
// Every function key is opened as the shell's tree opens it; each list window of the list family
// it shows (free or modal) is one row of the toolbar test, and each query dialog it shows over
// its list is driven by the dialog test where the table below names the dialog.
//
// The toolbar: the captions of the keys on the list's toolbar, in their order, are the table's for
// that function; a list window the table does not know fails, and so does a row of the table no
// function opens any more.
//
// The query dialogs: at load the option the dialog starts with is chosen (and the options stand
// left to right where the table says so); another one chosen
// stays chosen over "全清(&X)" where the dialog keeps it; the boxes that take no typing are exactly
// those the table names (a calendar or a lookup fills them); the boxes with a code lookup are
// those of the table, each showing its button, with its help code. A dialog of the table no
// function shows (at its opening, or at its list's 查询) fails.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <algorithm>

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/function_walk.h"
#include "tests/support/stock_window_fixture.h"

using namespace qorv;
using namespace qorv::test;

namespace {

// ---- the toolbars, by function key ----------------------------------------------------------

struct ListToolbar
{
    const char* key;
    QStringList captions;
};

const QVector<ListToolbar>& listToolbars();

// ---- the query dialogs, by function key -----------------------------------------------------

// An option group: the option chosen at load, and another one chosen before "全清(&X)", which
// keeps it when `kept`; the captions of its options left to right where they stand in a row.
struct OptionRule
{
    int initial;
    int other;
    bool kept;
    QStringList across = {};
};

struct DialogRules
{
    const char* key;
    const char* textGroup;
    QVector<OptionRule> options;
    QVector<int> locked;          // the boxes that take no typing
    QMap<int, QString> lookups;   // box -> help code, every code lookup of the dialog
};

const QVector<DialogRules>& dialogRules()
{
    static const QVector<DialogRules> rules = {
        {"scgl_scdd",
         "frmGDCXTJ",
         {{5, 4, true, {"全部工单", "未下达", "已下达", "生产中", "已完工"}}},
         {0, 1, 8, 9, 10, 11, 12, 13, 14, 15},
         {{3, "gy_person"},
          {4, "kf_CzyHelp"},
          {6, "Xs_CZ_CustomerSCD"},
          {8, "Gy_jiagongjixingHelp"},
          {9, "Gy_Department_help"},
          {10, "Gy_jggxcz"}}},
        {"scgl_scpd",
         "frmCJCXTJ",
         {{0, 1, true, {"全部", "未加工", "在加工", "已完成"}}},
         {0, 1, 2, 3, 7},
         {{5, "Gy_Department_help"}, {6, "Gy_jiagongjixingHelp"}, {7, "Gy_jggxcz"}}},
        {"scgl_scrbcx",
         "frmRBCXTJ",
         {{1, 3, true}},
         {},
         {{3, "gy_person"}, {4, "kf_CzyHelp"}, {6, "Xs_CZ_CustomerSCD"}, {7, "Gy_jggxcz"}}},
        {"scgl_wxjh",
         "frmWXDCXTJ",
         {{1, 3, true}},
         {0, 1},
         {{3, "gy_person"}, {4, "kf_CzyHelp"}, {6, "Xs_CZ_CustomerS"}}},
        // The same dialog over the outsourcing orders and the payables, with the payment state too.
        {"ywgl_wxcx",
         "frmWXDCXTJ",
         {{1, 3, true}, {8, 9, true}},
         {0, 1},
         {{3, "gy_person"}, {4, "kf_CzyHelp"}, {6, "Xs_CZ_CustomerS"}}},
        {"CWGL_wxfkgl",
         "frmWXDCXTJ",
         {{1, 3, true}, {8, 9, true}},
         {0, 1},
         {{3, "gy_person"}, {4, "kf_CzyHelp"}, {6, "Xs_CZ_CustomerS"}}},
        // The statements' dialogs.
        {"CWGL_gdsk", "frmGDskCXTJ", {}, {0, 1}, {{3, "gy_person"}, {4, "Xs_CZ_CustomerSCD"}}},
        {"CWGL_gdskhzb", "frmGDskhzCXTJ", {{1, 3, true}}, {0, 1}, {{2, "Xs_CZ_CustomerSCD"}, {3, "gy_person"}}},
        {"CWGL_wxfkcx", "frmWXFKCXTJ", {}, {0, 1}, {{3, "gy_person"}, {4, "Xs_CZ_CustomerS"}}},
        {"CWGL_wxhzb", "frmWXFKhzCXTJ", {{1, 3, true}}, {0, 1}, {{2, "Xs_CZ_CustomerS"}}},
        {"CWGL_cgfkcx", "frmGYSskCXTJ", {{1, 3, true}}, {0, 1}, {{3, "gy_person"}, {4, "KF_SupplierHelp"}}},
        {"CWGL_cgfktj", "frmGYSskhzCXTJ", {{1, 3, true}}, {0, 1}, {{2, "KF_SupplierHelp"}}},
        {"CWGL_ywyyjkh", "frmYWYKHCXTJ", {}, {0, 1, 6, 7, 8, 9}, {{3, "gy_person"}, {4, "Xs_CZ_CustomerSCD"}}},
        {"CWGL_lrfxb", "frmLRFXBCXTJ", {}, {0, 1}, {{3, "Xs_CZ_CustomerSCD"}, {5, "gy_person"}}},
    };
    return rules;
}

// Lets a window lay itself out and a list run the query it starts on a timer.
void settle()
{
    QTest::qWait(5);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool isList(const QWidget& w) { return w.inherits("qorv::DocumentListWindow"); }

// The captions of the keys a list's toolbar shows, in their order, separators left out.
QStringList toolbarCaptions(QWidget& list)
{
    QStringList captions;
    auto* bar = list.findChild<QToolBar*>(QStringLiteral("SzToolbar"));
    if (!bar)
        return {QStringLiteral("no toolbar")};
    for (const QAction* a : bar->actions())
        if (!a->isSeparator() && !a->objectName().isEmpty() && a->isVisible())
            captions << a->text();
    return captions;
}

// Answers what a function shows: a message with OK (a question with No, Yes while its windows
// are being closed), a modal window rejected after `onModal` saw it shown (and one it shows).
class WalkScript : public WalkAnswers
{
public:
    std::function<void(QWidget&)> onModal;

private:
    int modal(QWidget& form, bool isDialog) override
    {
        // A modal list's own dialog comes as a modal window within it.
        return shownThenRejected(form, isDialog, 2, onModal ? [this](QWidget& w) {
            settle();
            onModal(w);
        } : std::function<void(QWidget&)>());
    }
};

// Opens `key` of `library` with `script` in force: the list windows it leaves open go to
// `onList`; then its windows are closed.
void walkFunction(WalkScript& script, const QString& library, const QString& key,
                  const std::function<void(QWidget&)>& onList)
{
    OpenedFunction opened = openFunction(classIdOf(library), key, settle);
    if (!opened.error.isEmpty()) {
        QTest::qFail(qPrintable(key + QStringLiteral(": ") + opened.error), __FILE__, __LINE__);
        return;
    }
    for (const QPointer<QWidget>& w : opened.windows)
        if (w && w->isVisible() && isList(*w))
            onList(*w);
    script.closing = true;
    opened.close();
    script.closing = false;
}

struct FoundList
{
    QString library, key, windowClass;
    QStringList captions;
};

QVector<FoundList>& foundLists()
{
    static QVector<FoundList> lists;
    return lists;
}

// A query dialog of the list family the walk met over a list, with its text group, its boxes and
// those that show a lookup button.
struct FoundDialog
{
    QString key, name, textGroup;
    QVector<int> boxes, buttons;
};

QVector<FoundDialog>& foundDialogs()
{
    static QVector<FoundDialog> dialogs;
    return dialogs;
}

// The library of each function key the walk met.
QHash<QString, QString>& libraryOf()
{
    static QHash<QString, QString> libraries;
    return libraries;
}

QLineEdit* boxField(QWidget& dialog, int box)
{
    QWidget* b = dialog.findChild<QWidget*>(QStringLiteral("LrText%1").arg(box));
    return b ? b->findChild<QLineEdit*>() : nullptr;
}

}   // namespace

class TstListWindows : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    // The help code of box `box` in text group `group` (empty: none).
    QString helpCode(const QString& group, int box)
    {
        const RecordSet rs = conn->query(QStringLiteral("SELECT help_code, help_flag, help_type FROM Xt_text_input "
                                                        "WHERE Text_Group_Code = ? AND text_index = ?"),
                                         {group, box});
        if (rs.isEmpty() || rs.first().toInt("help_flag") == 0 || rs.first().toInt("help_type") != 0)
            return {};
        return rs.first().string("help_code").trimmed();
    }

    static FoundDialog dialogFound(const QString& key, QueryDialog& d)
    {
        FoundDialog f {key, d.objectName(), d.options().textGroup, {}, {}};
        for (int box = 0; box < 40; ++box) {
            if (!boxField(d, box))
                continue;
            f.boxes << box;
            auto* button = d.findChild<QPushButton*>(QStringLiteral("Kvcommand1_%1").arg(box));
            if (button && !button->isHidden())
                f.buttons << box;
        }
        return f;
    }

    // Every function of the tree opened once: the list windows it shows and their toolbars, and
    // the query dialogs it shows over them.
    void findLists()
    {
        foundLists().clear();
        foundDialogs().clear();
        for (const shell::SectionEntry& s : shell::shellSections()) {
            const QString library = s.library;
            for (const TreeKey& k : treeKeysOf(*conn, s.code)) {
                if (!programOfKey(k.key).isEmpty())
                    continue;
                libraryOf().insert(k.key, library);
                const auto found = [&](QWidget& w) {
                    foundLists().append(
                        {library, k.key, QString::fromLatin1(w.metaObject()->className()), toolbarCaptions(w)});
                };
                WalkScript script;
                script.onModal = [&](QWidget& w) {
                    if (isList(w))
                        found(w);
                    if (w.inherits("qorv::QueryDialog"))
                        foundDialogs().append(dialogFound(k.key, static_cast<QueryDialog&>(w)));
                };
                walkFunction(script, library, k.key, found);
            }
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBLISTWINDOWS")));
        Connection& c = *conn;
        c.exec("UPDATE Gy_kjrlb SET beginflag = CASE WHEN Period = 1 THEN 1 ELSE 0 END");
        readyForDailyWork(c);
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W01')");
        // The settlement's material receipt list opens where the warehouse makes those receipts.
        c.exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = 'Chhs_ClrkdKfsc'");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
        QStringList rights;
        for (const Row& r :
             c.query(QStringLiteral("SELECT DISTINCT gnsy FROM Xt_xtgnb WHERE gnsy IS NOT NULL AND gnsy <> ''")))
            rights << r.string("gnsy").trimmed();
        grantOnly(rights);
        findLists();
        QVERIFY2(!foundLists().isEmpty(), "the function tree opens no list window");
        for (const FoundList& l : foundLists())
            qInfo("%s %s: %s [%s]", qPrintable(l.library), qPrintable(l.key), qPrintable(l.windowClass),
                  qPrintable(l.captions.join(QLatin1Char(' '))));
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init() { startStockFrame(); }

    // Each list window of the tree shows the keys of its table row, in that order.
    void toolbarKeys_data()
    {
        QTest::addColumn<int>("found");
        for (int i = 0; i < foundLists().size(); ++i)
            QTest::addRow("%s %s", qPrintable(foundLists()[i].key), qPrintable(foundLists()[i].windowClass)) << i;
    }
    void toolbarKeys()
    {
        QFETCH(int, found);
        const FoundList& l = foundLists()[found];
        const ListToolbar* expected = nullptr;
        for (const ListToolbar& t : listToolbars())
            if (l.key == QLatin1String(t.key))
                expected = &t;
        QVERIFY2(expected,
                 qPrintable(QStringLiteral("no toolbar is given for this list; it shows: ")
                            + l.captions.join(QLatin1Char(' '))));
        QCOMPARE(l.captions, expected->captions);
    }

    // Every list of the table is still opened by its function.
    void everyListOfTheTableOpens()
    {
        QSet<QString> keys;
        for (const FoundList& l : foundLists())
            keys.insert(l.key);
        QStringList missing;
        for (const ListToolbar& t : listToolbars())
            if (!keys.contains(QLatin1String(t.key)))
                missing << QLatin1String(t.key);
        QCOMPARE(missing, QStringList());
    }

    // Every query dialog the tree shows over a list: each box whose row gives it a lookup or the
    // calendar shows its button beside it, and no other box does.
    void lookupButtons_data()
    {
        QTest::addColumn<int>("found");
        for (int i = 0; i < foundDialogs().size(); ++i)
            QTest::addRow("%s %s", qPrintable(foundDialogs()[i].key), qPrintable(foundDialogs()[i].name)) << i;
    }
    void lookupButtons()
    {
        QFETCH(int, found);
        const FoundDialog& d = foundDialogs()[found];
        QVERIFY2(!d.boxes.isEmpty(), "the dialog shows no box");
        QVector<int> looked;
        for (int box : d.boxes) {
            const RecordSet rs = conn->query(
                QStringLiteral("SELECT help_flag FROM Xt_text_input WHERE Text_Group_Code = ? AND text_index = ?"),
                {d.textGroup, box});
            if (!rs.isEmpty() && rs.first().toInt("help_flag") != 0)
                looked << box;
        }
        QCOMPARE(d.buttons, looked);
    }

    void queryDialog_data()
    {
        QTest::addColumn<int>("rule");
        for (int i = 0; i < dialogRules().size(); ++i)
            QTest::addRow("%s %s", dialogRules()[i].key, dialogRules()[i].textGroup) << i;
    }
    void queryDialog()
    {
        QFETCH(int, rule);
        const DialogRules& r = dialogRules()[rule];
        const QString key = QLatin1String(r.key);
        QVERIFY2(libraryOf().contains(key), "no function of the tree has this key");
        int driven = 0;
        WalkScript script;
        // A list that opens without its dialog shows it at 查询.
        const auto query = [&](QWidget& list) {
            if (driven > 0)
                return;
            for (QAction* a : list.findChildren<QAction*>(QStringLiteral("cx")))
                if (a->isVisible() && a->isEnabled()) {
                    a->trigger();
                    break;
                }
        };
        script.onModal = [&](QWidget& w) {
            if (isList(w))
                query(w);
            if (!w.inherits("qorv::QueryDialog") || driven++ > 0)
                return;
            driveDialog(w, r);
        };
        walkFunction(script, libraryOf().value(key), key, query);
        if (!QTest::currentTestFailed())
            QVERIFY2(driven == 1,
                     qPrintable(QStringLiteral("the function shows no query dialog (said: %1)")
                                    .arg(script.said.join(QStringLiteral(" / ")))));
    }

private:
    void driveDialog(QWidget& dialog, const DialogRules& r)
    {
        const QString group = QLatin1String(r.textGroup);
        // The boxes that take no typing, and the code lookups of the boxes.
        QVector<int> locked;
        QMap<int, QString> lookups;
        for (int box = 0; box < 40; ++box) {
            QLineEdit* field = boxField(dialog, box);
            if (!field)
                continue;
            if (field->isReadOnly())
                locked << box;
            auto* button = dialog.findChild<QPushButton*>(QStringLiteral("Kvcommand1_%1").arg(box));
            const QString code = helpCode(group, box);
            if (button && !button->isHidden() && !code.isEmpty())
                lookups.insert(box, code);
        }
        std::sort(locked.begin(), locked.end());
        QVector<int> expectedLocked = r.locked;
        std::sort(expectedLocked.begin(), expectedLocked.end());
        QCOMPARE(locked, expectedLocked);
        QCOMPARE(lookups, r.lookups);
        // A locked box keeps out what is typed into it.
        for (int box : r.locked) {
            QLineEdit* field = boxField(dialog, box);
            const QString before = field->text();
            QTest::keyClicks(field, QStringLiteral("12"));
            QCOMPARE(field->text(), before);
        }
        QPushButton* clear = nullptr;
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("全清(&X)"))
                clear = b;
        QVERIFY(clear);
        for (const OptionRule& o : r.options) {
            auto* initial = dialog.findChild<QRadioButton*>(QStringLiteral("OptCheck%1").arg(o.initial));
            auto* other = dialog.findChild<QRadioButton*>(QStringLiteral("OptCheck%1").arg(o.other));
            QVERIFY(initial && other);
            QVERIFY2(initial->isChecked(), "the dialog does not start with its option");
            if (!o.across.isEmpty()) {
                // The group's options in one row, in their order from the left.
                QMap<int, QString> row;
                for (QRadioButton* b : initial->parentWidget()->findChildren<QRadioButton*>()) {
                    QCOMPARE(b->y(), initial->y());
                    row.insert(b->x(), b->text());
                }
                QCOMPARE(row.values(), o.across);
            }
            other->click();
            QVERIFY(other->isChecked());
            clear->click();
            QCOMPARE(other->isChecked(), o.kept);
            QCOMPARE(initial->isChecked(), !o.kept);
        }
        clear->click();
        // "全清(&X)" empties every box, the dates too.
        for (int box = 0; box < 40; ++box)
            if (QLineEdit* field = boxField(dialog, box))
                QVERIFY2(field->text().isEmpty(), qPrintable(QStringLiteral("box %1 kept its text").arg(box)));
    }
};

namespace {

const QVector<ListToolbar>& listToolbars()
{
    // The family's document list with and without its column settings, a report with its query
    // only, and the statements.
    const QStringList documents = {"设置", "打印", "预览", "查询", "单据", "新增", "删除", "帮助", "退出"};
    const QStringList withColumns = {"设置", "打印", "预览", "表项", "查询", "单据", "新增", "删除", "帮助", "退出"};
    const QStringList report = {"设置", "打印", "预览", "查询", "帮助", "退出"};
    const QStringList refreshed = {"设置", "打印", "预览", "查询", "刷新", "帮助", "退出"};
    const QStringList sheets = {"设置", "打印", "预览", "查询", "刷新", "汇总", "明细",
                                "首张", "上张", "下张", "末张", "帮助", "退出"};
    static const QVector<ListToolbar> toolbars = {
        {"ywgl_xxddlb",
         {"设置", "打印", "预览", "新增", "修改", "删除", "审核", "弃审", "收款", "查询", "刷新", "帮助", "退出"}},
        {"ywgl_wxcx",
         {"设置", "打印", "预览", "新增", "修改", "删除", "审核", "弃审", "完成", "恢复", "付款", "查询", "刷新",
          "帮助", "退出"}},
        {"ywgl_Cus_ContentList", withColumns},
        {"ywgl_Cus_ContentCount", {"设置", "打印", "预览", "表项", "查询", "帮助", "退出"}},
        {"ywgl_Cus_IdeaBackList", withColumns},
        {"ywgl_sdbilllist", withColumns},
        {"Xs_Q_QuitWareList", withColumns},
        {"scgl_scdd", {"设置", "打印", "预览", "下达", "查询", "刷新", "退出"}},
        {"scgl_scpd", {"设置", "打印", "预览", "开工", "完成", "恢复", "查询", "刷新", "表项", "帮助", "退出"}},
        {"scgl_wxjh", {"设置", "打印", "预览", "发出", "完成", "恢复", "查询", "刷新", "退出"}},
        {"scgl_cpbjlb",
         {"设置", "打印", "预览", "表项", "查询", "新增", "单据", "删除", "全选", "全消", "下达", "帮助", "退出"}},
        {"scgl_scrbcx", {"设置", "打印", "预览", "新增", "删除", "查询", "刷新", "帮助", "退出"}},
        {"scgl_scslhz", {"设置", "打印", "预览", "查询", "退出"}},
        {"scgl_jjtchz", {"设置", "打印", "预览", "查询", "退出"}},
        {"Cg_orderlist", {"设置", "打印", "预览", "查询", "单据", "新增", "删除", "逾期", "帮助", "退出"}},
        {"Cg_xllb", {"设置", "打印", "预览", "查询", "单据", "新增", "删除", "处理", "帮助", "退出"}},
        {"Cg_thlb", documents},
        {"Cg_slmxb", report},
        {"Cg_sltjb", report},
        {"Kf_StartInputList", documents},
        {"Kf_StartStockInList", documents},
        {"Kf_ConsignmentList", withColumns},
        {"Kf_StockInList", withColumns},
        {"Kf_ProductInList", withColumns},
        {"Kf_OtherInList", withColumns},
        {"Kf_MaterialInList", {"设置", "打印", "预览", "查询", "单据", "新增", "删除", "核销", "弃销", "帮助", "退出"}},
        {"Kf_MRList", documents},
        {"Kf_MaterialOutList", withColumns},
        {"Kf_SellOutList", withColumns},
        {"Kf_OtherOutList", withColumns},
        {"Kf_DbbList", withColumns},
        {"Kf_PddList", withColumns},
        {"Kf_NowQuan", report},
        {"Kf_BanlanceList", {"设置", "打印", "预览", "查询", "单据", "删除", "帮助", "退出"}},
        {"Kf_BalanceMateIn", {"设置", "打印", "预览", "查询", "单据", "帮助", "退出"}},
        {"Kf_SafeAlart", report},
        {"Kf_LowerAlart", report},
        {"Kf_OverAlart", report},
        {"Kf_QualityAlart", report},
        {"Kf_DzjyAssay", report},
        {"Kf_AgeAssay", report},
        {"Kf_InOutSum", sheets},
        {"Kf_InOutTypeSum", sheets},
        {"Kf_TransactSum", sheets},
        {"Kf_MaterialSum", refreshed},
        {"Kf_BatchSum", report},
        {"Kf_InSum", refreshed},
        {"Kf_OutSum", refreshed},
        {"Kf_MateMrea", refreshed},
        {"Kf_MreaMate", refreshed},
        {"KF_DayReport", report},
        {"Kf_MonthReport", report},
        {"Kf_InOutAssay", refreshed},
        {"Kf_StockForecastAssay", report},
        {"Kf_SafeQuanAssay", {"设置", "打印", "预览", "查询", "保存", "帮助", "退出"}},
        {"Kf_ProduceSellAssay", refreshed},
        {"Kf_MthMatePlanAssay", report},
        {"Kf_WaterLedger", {"设置", "打印", "预览", "查询", "单据", "帮助", "退出"}},
        {"Kf_Collate", {"设置", "打印", "预览", "查询", "首张", "上张", "下张", "末张", "帮助", "退出"}},
        {"CWGL_gdsk", refreshed},
        {"CWGL_gdskhzb", refreshed},
        {"CWGL_wxfkgl", {"设置", "打印", "预览", "付款", "结账", "反结", "查询", "刷新", "帮助", "退出"}},
        {"CWGL_wxfkcx", refreshed},
        {"CWGL_wxhzb", refreshed},
        {"CWGL_cgfk", {"设置", "打印", "预览", "查询", "单据", "付款", "结账", "反结", "帮助", "退出"}},
        {"CWGL_cgfkcx", refreshed},
        {"CWGL_cgfktj", refreshed},
        {"CWGL_ywyyjkh", {"设置", "打印", "预览", "查询", "刷新", "退出"}},
        {"CWGL_lrfxb", refreshed},
    };
    return toolbars;
}

}   // namespace

QTEST_MAIN(TstListWindows)
#include "tst_list_windows.moc"
