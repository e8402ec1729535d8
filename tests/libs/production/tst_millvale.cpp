// Millvale as the shell meets it: created by its class identifier with the
// login values the test stores, then asked to open production functions; and
// its code library driven directly where a test gives a key its windows.

#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "common/forms/controls/completed_quantity.h"
#include "common/forms/controls/xt_calendar.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/windows/workorder/work_order_list.h"
#include "libs/production/frm_scrbxzbj.h"
#include "libs/production/production_plan.h"
#include "libs/production/workshop.h"
#include "libs/production/scgl_public.h"
#include "platform/grid/grid.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/plugins/section_library.h"
#include "platform/settings/settings.h"
#include "tests/support/key_rows.h"
#include "tests/support/library_keys.h"

using namespace qorv;

namespace {

// Stand-ins for windows that later parts of the library build.
class OrderList : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    explicit OrderList(LibraryFrame&) { }
    void applyQuery(const QueryConditions& c) override { loaded = c; }
    QueryConditions loaded;
};

class OrderQuery : public QDialog
{
    Q_OBJECT
public:
    OrderQuery(LibraryFrame&, QWidget* list) : QDialog(list), number(new QLineEdit(this)) { }
    QueryConditions conditions() const { return {QStringLiteral("scdh LIKE ?"), {number->text() + "%"}}; }
    QLineEdit* number;
};

class InspectionEntry : public QDialog
{
    Q_OBJECT
public:
    explicit InspectionEntry(LibraryFrame& frame) : openState(frame.handOver().openMode) { }
    QString openState;   // what the entry read when it was made
};

class DailyRecord : public QDialog
{
    Q_OBJECT
public:
    explicit DailyRecord(LibraryFrame&) { throw std::runtime_error("layout rows missing"); }
};

}   // namespace

class TstMillvale : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    void startLibrary()
    {
        QString error;
        QVERIFY2(millvale::millvaleFrame().InitLibrary(&error), qPrintable(error));
    }

private slots:
    void initTestCase()
    {
        openAccountSetAs(QStringLiteral("DBMILL"), QStringLiteral("王五"), QStringLiteral("计划员"));
    }

    void cleanupTestCase() { closeAccountSet(); }

    void init()
    {
        saveLogin();
        clearLog();
    }

    // What the plugin does with each kind of key: the rights it checks, the
    // rows it writes and the message it shows.
    void keys_data()
    {
        test::addKeyOpeningColumns();
        const QString refused = QStringLiteral("没有权限,请与管理员联系!   ");
        QTest::newRow("refused") << "scgl_scdd" << QStringList {"scgl_scpd"} << refused << QStringList {};
        QTest::newRow("summary: its own right is not enough")
            << "scgl_scslhz" << QStringList {"scgl_scslhz"} << refused << QStringList {};
        QTest::newRow("capitals: no key, only the finish row")
            << "SCGL_SCDD" << QStringList {"scgl_scdd"} << "" << QStringList {"001|生产计划|生产管理|完成"};
        QTest::newRow("leading blank: no key, only the finish row")
            << " scgl_scdd" << QStringList {"scgl_scdd"} << "" << QStringList {"001|生产计划|生产管理|完成"};
        QTest::newRow("blanks") << "   " << QStringList {"scgl_scdd"} << "" << QStringList {};
    }
    void keys() { test::checkKeyOpeningRow(*this, kMillvaleClassId, QStringLiteral("生产管理")); }

    // The daily record functions show their windows modally and log "完成" after them; the
    // summaries open under the daily report's right, logged with its description.
    void dailyRecordKeysOpen_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("granted");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("entry") << "scgl_scrblr"
                               << "scgl_scrblr"
                               << "FrmDayRepot"
                               << QStringList {"001|生产日报录入|生产管理|进入", "001|生产日报录入|生产管理|完成"};
        QTest::newRow("record list") << "scgl_scrbcx"
                                     << "scgl_scrbcx"
                                     << "frmSCRBB"
                                     << QStringList {"001|生产日报查询|生产管理|进入",
                                                     "001|生产日报查询|生产管理|完成"};
        QTest::newRow("quantity summary")
            << "scgl_scslhz"
            << "scgl_scrbcx"
            << "frmSCSLHZCX" << QStringList {"001|生产日报查询|生产管理|进入", "001|生产数量汇总查询|生产管理|完成"};
        QTest::newRow("piecework summary")
            << "scgl_jjtchz"
            << "scgl_scrbcx"
            << "frmJTGZYJHZ" << QStringList {"001|生产日报查询|生产管理|进入", "001|计件提成汇总查询|生产管理|完成"};
    }
    void dailyRecordKeysOpen()
    {
        QFETCH(QString, key);
        QFETCH(QString, granted);
        QFETCH(QString, form);
        QFETCH(QStringList, rows);
        grantOnly({granted});
        startLibrary();
        {
            TestDialogScript script;
            script.form(form, [](QWidget& w) { w.close(); });
            millvale::SCGLPublic().Zxxymk(key);
        }
        QCOMPARE(logRows(), rows);
    }

    // The production library's own work order list: modeless, its query dialog (without the
    // discount option) modal over it; the dialog's OK loads it.
    void workOrderListOpens()
    {
        grantOnly({"scgl_xjscgd"});
        startLibrary();
        QPointer<QWidget> list;
        {
            TestDialogScript script;
            script.form<WorkOrderQueryDialog>([&](WorkOrderQueryDialog& q) {
                list = q.parentWidget();
                QVERIFY(q.Opt_Check[5] == nullptr);
                q.accept();
            });
            millvale::SCGLPublic().Zxxymk("scgl_xjscgd");
        }
        QCOMPARE(logRows(), (QStringList {"001|工单查询|生产管理|进入", "001|工单查询|生产管理|完成"}));
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->objectName(), QStringLiteral("WorkOrderList"));
        QCOMPARE(millvale::millvaleState().OrderEntryMode, QStringLiteral("0"));
        list->close();
    }

    // A list key with its windows: the list modeless with the dispatch's
    // caption, its query dialog modal over it, "完成" once the dialog closed;
    // the production plan sets the work-order role first.
    void listKeysOpenListAndQuery()
    {
        grantOnly({"scgl_xjscgd", "scgl_scdd"});
        startLibrary();
        auto& d = millvale::scglDispatcher();
        QVERIFY((d.setList<OrderList, OrderQuery>("scgl_xjscgd")));
        QVERIFY((d.setList<OrderList, OrderQuery>("scgl_scdd")));
        QPointer<OrderList> list;
        {
            TestDialogScript script;
            script.form<OrderQuery>([&](OrderQuery& q) {
                list = qobject_cast<OrderList*>(q.parentWidget());
                QVERIFY(list && list->isVisible());
                QCOMPARE(logRows(), QStringList {"001|工单查询|生产管理|进入"});
                q.number->setText("GD2026");
                q.accept();
            });
            millvale::SCGLPublic().Zxxymk("scgl_xjscgd");
        }
        QCOMPARE(logRows(), (QStringList {"001|工单查询|生产管理|进入", "001|工单查询|生产管理|完成"}));
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("工单查询"));
        QCOMPARE(list->loaded.params, QVariantList {"GD2026%"});
        delete list;

        millvale::millvaleState().OrderEntryMode = QStringLiteral("0");
        {
            TestDialogScript script;
            script.form<OrderQuery>([&](OrderQuery& q) {
                list = qobject_cast<OrderList*>(q.parentWidget());
                q.reject();
            });
            millvale::SCGLPublic().Zxxymk("scgl_scdd");
        }
        QCOMPARE(millvale::millvaleState().OrderEntryMode, QStringLiteral("2"));
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("生产计划"));
        delete list;
    }

    // The inspection entry opens modally as a new document; a window that
    // fails while it loads ends in the not-finished message without "完成".
    void modalKeys()
    {
        grantOnly({"scgl_cpbjdlr", "scgl_scrblr"});
        startLibrary();
        auto& d = millvale::scglDispatcher();
        QVERIFY(d.setWindow("scgl_cpbjdlr", [](LibraryFrame& f) { return new InspectionEntry(f); }));
        QVERIFY(d.setWindow("scgl_scrblr", [](LibraryFrame& f) { return new DailyRecord(f); }));
        millvale::millvaleFrame().handOver().openMode = QStringLiteral("2");
        QString seen;
        {
            TestDialogScript script;
            script.form<InspectionEntry>([&](InspectionEntry& e) {
                seen = e.openState;
                QCOMPARE(logRows().size(), 1);
                e.accept();
            });
            millvale::SCGLPublic().Zxxymk("scgl_cpbjdlr");
        }
        QCOMPARE(seen, QStringLiteral("1"));
        QCOMPARE(logRows(), (QStringList {"001|液体产品报检单|生产管理|进入", "001|液体产品报检单|生产管理|完成"}));

        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("此项系统功能有待完善!"));
            millvale::SCGLPublic().Zxxymk("scgl_scrblr");
        }
        QCOMPARE(logRows(), QStringList {"001|生产日报录入|生产管理|进入"});
    }

    // The production type comes from the "Mrp" option, trimmed, whatever the
    // item code's case and trailing blanks; without the row it keeps its value.
    void productionType()
    {
        startLibrary();
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ' 2 ', ItemCode = 'mrp_protype ' "
                                  "WHERE SystemCode = 'Mrp'"));
        millvale::LoadMrpOptions(millvale::millvaleFrame());
        QCOMPARE(millvale::millvaleState().ProductionType, QStringLiteral("2"));
        conn->exec(QStringLiteral("DELETE FROM Gy_AccInformation WHERE SystemCode = 'Mrp'"));
        millvale::LoadMrpOptions(millvale::millvaleFrame());
        QCOMPARE(millvale::millvaleState().ProductionType, QStringLiteral("2"));
        // The plugin's start-up runs it too, and still starts without the row.
        SectionCreation created = createSectionLibrary(kMillvaleClassId);
        QVERIFY2(created, qPrintable(created.error));
        conn->exec(QStringLiteral("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) "
                                  "VALUES ('Mrp', 'Mrp_ProType', '0', 0)"));
    }

    // The production lookups: the calendar opens on the login date for an
    // empty start text and Cancel hands nothing back; a kind without a
    // window opens nothing and leaves the answer empty.
    void productionHelp()
    {
        startLibrary();
        LibraryFrame& frame = millvale::millvaleFrame();
        frame.handOver().code = QStringLiteral("old");
        frame.handOver().name = QStringLiteral("old");
        {
            TestDialogScript script;
            script.form<XT_calendar>([](XT_calendar& c) {
                QCOMPARE(c.MonthView1()->selectedDate(), QDate(2026, 5, 20));
                QVERIFY(c.DTPicker1());   // the production build picks a time too
                QTest::mousePress(c.QxCommand(), Qt::LeftButton);
            });
            millvale::ShowProductionHelp(frame, 1, QString(), QString());
        }
        QVERIFY(frame.handOver().code.isEmpty());

        {
            TestDialogScript script;
            script.form<XT_calendar>([](XT_calendar& c) {
                QCOMPARE(c.MonthView1()->selectedDate(), QDate(2026, 3, 8));
                QTest::mousePress(c.QdCommand(), Qt::LeftButton);
            });
            millvale::ShowProductionHelp(frame, 1, QString(), QStringLiteral("2026.3.8"));
        }
        QCOMPARE(frame.handOver().code, QStringLiteral("2026-03-08"));

        for (int kind : {3, -1}) {
            frame.handOver().code = QStringLiteral("old");
            frame.handOver().name = QStringLiteral("old");
            TestDialogScript script;   // nothing may open
            millvale::ShowProductionHelp(frame, kind, QStringLiteral("KF_Material"), QStringLiteral("A"));
            QVERIFY(frame.handOver().code.isEmpty());
            QVERIFY(frame.handOver().name.isEmpty());
        }
    }

    // The component chooser "生产日报选择部件" of kind-2 lookups: the components of the work order
    // in PartPickerWorkOrder, in the database's order and trimmed; 确定 and a double click hand
    // the current one back as code and name, 取消 and an empty row nothing.
    void componentChooser_data()
    {
        QTest::addColumn<QString>("workOrder");
        QTest::addColumn<int>("row");          // the data row made current (0: the first)
        QTest::addColumn<QString>("action");   // "ok", "double", "cancel"
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("chosen");
        const QStringList three {"封面", "内文", "内文"};
        QTest::newRow("ok on the second") << "SCD2026050001" << 1 << "ok" << three << "内文";
        QTest::newRow("double click on the first") << "SCD2026050001" << 0 << "double" << three << "封面";
        QTest::newRow("cancel after moving") << "SCD2026050001" << 2 << "cancel" << three << "";
        QTest::newRow("no components: the empty row") << "SCD2026059999" << 0 << "ok" << QStringList {""} << "";
        QTest::newRow("no work order") << "" << 0 << "ok" << QStringList {""} << "";
    }
    void componentChooser()
    {
        QFETCH(QString, workOrder);
        QFETCH(int, row);
        QFETCH(QString, action);
        QFETCH(QStringList, listed);
        QFETCH(QString, chosen);
        startLibrary();
        conn->exec(QStringLiteral("DELETE FROM YW_printBJ"));
        for (const char* name : {" 封面 ", "内文", "内文"})
            conn->exec(QStringLiteral("INSERT INTO YW_printBJ (scdh, bjname) VALUES ('SCD2026050001', ?)"),
                       {QString::fromUtf8(name)});
        conn->exec(QStringLiteral("INSERT INTO YW_printBJ (scdh, bjname) VALUES ('SCD2026050002', '其他')"));
        LibraryFrame& frame = millvale::millvaleFrame();
        millvale::millvaleState().PartPickerWorkOrder = workOrder;
        frame.handOver().code = QStringLiteral("old");
        frame.handOver().name = QStringLiteral("old");
        {
            TestDialogScript script;
            script.form<millvale::frmSCRBXZBJ>([&](millvale::frmSCRBXZBJ& d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("生产日报选择部件"));
                Grid& g = *d.CzxsGrid;
                QCOMPARE(g.textMatrix(0, 0), QStringLiteral("部件"));
                QStringList shown;
                for (int r = g.fixedRows(); r < g.rows(); ++r)
                    shown << g.textMatrix(r, 0);
                QCOMPARE(shown, listed);
                g.setRow(g.fixedRows() + row);
                if (action == QLatin1String("ok"))
                    d.Command1->click();
                else if (action == QLatin1String("cancel"))
                    d.Command2->click();
                else
                    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(g.fixedRows() + row, 0).center());
            });
            millvale::ShowProductionHelp(frame, 2, QString(), QString());
        }
        QCOMPARE(frame.handOver().code, chosen);
        QCOMPARE(frame.handOver().name, chosen);
    }

    // The library's own lookup window is the component chooser: a header box whose lookup kind is
    // 2 opens it through the frame.
    void componentChooserForHeaderBoxes()
    {
        startLibrary();
        millvale::scglDispatcher();
        LibraryFrame& frame = millvale::millvaleFrame();
        QVERIFY(frame.ownLookupWindow());
        conn->exec(QStringLiteral("DELETE FROM YW_printBJ"));
        conn->exec(QStringLiteral("INSERT INTO YW_printBJ (scdh, bjname) VALUES ('SCD2026050003', '插页')"));
        millvale::millvaleState().PartPickerWorkOrder = QStringLiteral("SCD2026050003");
        TestDialogScript script;
        script.form<millvale::frmSCRBXZBJ>([](millvale::frmSCRBXZBJ& d) { d.pick(); });
        const LookupResult r = LookupService(frame).show(2, QString(), QString());
        QCOMPARE(r.code, QStringLiteral("插页"));
        QCOMPARE(r.name, QStringLiteral("插页"));
    }

    // The keys of the component chooser and of the completed quantity share their row's width,
    // 确定 before 取消; Enter presses neither of the chooser's (it picks from the grid); the
    // quantity's 确定 accepts it and its 取消 rejects it.
    void dialogKeyRows()
    {
        startLibrary();
        millvale::frmSCRBXZBJ chooser(*conn, QString());
        CompletedQuantityDialog quantity(QStringLiteral("frmWCSL"), 5);
        const auto named = [&](const char* name) {
            return quantity.findChild<QPushButton*>(QString::fromLatin1(name));
        };
        QCOMPARE(test::keyRow(chooser, chooser.Command1),
                 (QStringList {"确定 Command1 plain", "取消 Command2 plain", "foot"}));
        QCOMPARE(test::keyRow(quantity, named("QdCommand")),
                 (QStringList {"确定(&O) QdCommand", "取消(&C) QxCommand", "foot"}));
        for (const bool ok : {true, false}) {
            quantity.show();
            quantity.setResult(-1);
            named(ok ? "QdCommand" : "QxCommand")->click();
            QCOMPARE(quantity.result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
            QVERIFY(!quantity.isVisible());
        }
    }

    // The production plan and the workshop open their own windows: the list modeless and empty,
    // its condition dialog modal over it, "完成" once the dialog was closed.
    void planAndWorkshopOpen()
    {
        grantOnly({"scgl_scdd", "scgl_scpd"});
        startLibrary();
        auto& d = millvale::scglDispatcher();
        // An earlier test gave the plan's key a stand-in list.
        QVERIFY((d.setList<millvale::frmGDSelect, millvale::frmGDCXTJ>("scgl_scdd")));
        const struct
        {
            const char *key, *dialog, *list, *caption;
        } cases[] = {{"scgl_scdd", "frmGDCXTJ", "frmGDSelect", "生产计划"},
                     {"scgl_scpd", "frmCJCXTJ", "Gy_Department", "生产车间"}};
        for (const auto& c : cases) {
            clearLog();
            QPointer<QWidget> list;
            {
                TestDialogScript script;
                script.form(QString::fromLatin1(c.dialog), [&](QWidget& q) {
                    list = q.parentWidget();
                    static_cast<QDialog&>(q).reject();
                });
                millvale::SCGLPublic().Zxxymk(QString::fromLatin1(c.key));
            }
            QVERIFY(list && list->isVisible());
            QCOMPARE(list->objectName(), QString::fromLatin1(c.list));
            QCOMPARE(list->windowTitle(), QString::fromUtf8(c.caption));
            QCOMPARE(logRows().size(), 2);
            list->close();
        }
    }
};

QTEST_MAIN(TstMillvale)
#include "tst_millvale.moc"
