// The purchase order list on a fresh account set: orders found through its condition dialog
// (dates, supplier checked into its tag, a number completed from a short one, material, buyer,
// the audit and completion states, parts of names, a hostile text with LIKE's wildcards found
// as typed, delivery dates), the dialog's checks and lifetime, an order opened from the list
// paging through exactly the listed orders and audited there (the list then offers to refresh),
// and deletes from the list: an unaudited order goes with all its rows, an audited one stays.

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "libs/purchasing/orders/cg_order_input.h"
#include "libs/purchasing/orders/cg_order_list.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/document_list_test.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/shown_decimals.h"

using namespace qorv;
using namespace qorv::buyvale;

namespace {

struct Order
{
    qint64 id;
    const char* number;
    QDate date;
    const char* supplier;
    QStringList materials;
    QString maker;
    QVariant checker;   // a null QVariant: no value stored
    QVariant closer;
    QDate delivery;
    const char* person = "";
};

}   // namespace

class TstOrderList : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;

    using Opened = test::OpenedList<Cg_OrderList, Cg_OrderListQuery>;

    Opened openList() { return test::openDocumentList<Cg_OrderList, Cg_OrderListQuery>(*frame); }

    static void runQuery(Opened& o) { test::runListQuery(o); }

    static QList<qint64> listedIds(const DocumentListWindow& l) { return test::listedDocumentIds(l); }
    static int rowsOf(const DocumentListWindow& l, qint64 id) { return test::listedRows(l, id); }
    static QString cellOf(const DocumentListWindow& l, qint64 id, const char* key)
    {
        return test::listedCell(l, id, key);
    }

    void addOrder(const Order& o)
    {
        Transaction tx(*conn);
        conn->exec("INSERT INTO Cg_OrderFormMain (OrderFormMainID, OrderFormNum, OrderFormDate, SupplierCode, "
                   "PersonCode, Maker, Checker, CloseMan, ConsignmentDate, ArriveAddress) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {o.id, QString::fromLatin1(o.number), o.date, QString::fromLatin1(o.supplier),
                    QString::fromLatin1(o.person), o.maker, o.checker, o.closer, o.delivery,
                    QStringLiteral("一号仓库")});
        int n = 0;
        for (const QString& m : o.materials)
            conn->exec("INSERT INTO Cg_OrderFormSub (OrderFormMainID, OrderFormSubID, MNumber, Quantity, PriceYb, "
                       "MoneyYb) VALUES (?, ?, ?, 10, 2.5, 25)",
                       {o.id, ++n, m});
        tx.commit();
    }

    void addOrders()
    {
        const QDate day(2026, 5, 20);
        const QString chief = QStringLiteral("主管.王五");
        const QString none = QStringLiteral("");
        addOrder({1,
                  "CD00000001",
                  day,
                  "S1",
                  {"M1", "M2"},
                  QStringLiteral("采购.张三"),
                  none,
                  none,
                  QDate(2026, 6, 1),
                  "P1"});
        addOrder({2,
                  "CD00000002",
                  QDate(2026, 5, 18),
                  "S2",
                  {"M1"},
                  QStringLiteral("采购.李四"),
                  chief,
                  none,
                  QDate(2026, 6, 10)});
        addOrder({3, "CD00000012", day, "S2", {"M2"}, QStringLiteral("采购.张三"), chief, chief, QDate(2026, 6, 10)});
        // States without a value, and a maker's name holding LIKE's wildcards and a quote.
        addOrder({4,
                  "CD00000004",
                  day,
                  "S1",
                  {"M1"},
                  QStringLiteral("采购.O'Brien 100%_a!"),
                  QVariant(),
                  QVariant(),
                  QDate(2026, 6, 1)});
        // What the typed text would also find were its wildcards left as wildcards.
        addOrder({5, "CD00000005", day, "S1", {"M1"}, QStringLiteral("采购.100XYa"), none, none, QDate(2026, 6, 1)});
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBORDERLIST"), QStringLiteral("张三"), QStringLiteral("采购"));
        for (const char* key : {"Cg_orderinput", "Cg_orderinput_edit", "Cg_orderinput_check"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        addCalendar(*conn, 2026);
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', ?), ('S2', ?)",
               {QStringLiteral("纸业供应商"), QStringLiteral("油墨供应商")});
        c.exec("INSERT INTO Gy_Person (PersonCode, PersonName) VALUES ('P1', ?)", {QStringLiteral("王采购")});
        for (const char* m : {"M1", "M2"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, purunitname, ispurchase, stopflag, purinvcon1, "
                   "purinvcon2, speakquan) VALUES (?, ?, '787*1092', ?, 1, 0, 1, 1, 0)",
                   {QString::fromLatin1(m), QStringLiteral("纸") + QString::fromLatin1(m), QStringLiteral("令")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
    }
    void cleanupTestCase()
    {
        frame.reset();
        closeAccountSet();
    }
    void init()
    {
        frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Buyvale));
        QString error;
        QVERIFY2(frame->InitLibrary(&error), qPrintable(error));
        frame->login().RecCountOption = 1000;
        for (const char* t : {"Cg_OrderFormSub", "Cg_OrderFormMain"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn->exec("UPDATE Gy_Material SET speakquan = 0");
        addOrders();
    }

    // Each case sets one box (and the order-date "from" box) or one state choice and lists the
    // orders found; the boxes read by tag get their code from the box's check on OK.
    void ordersFound_data()
    {
        QTest::addColumn<QString>("from");   // box 0; box 1 stays at the login date
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("option");   // an option button by its name, empty none
        QTest::addColumn<QList<qint64>>("ids");
        const QString day = QStringLiteral("2026-05-20"), may = QStringLiteral("2026-05-01");
        QTest::newRow("the login date") << day << -1 << QString() << QString() << QList<qint64> {1, 3, 4, 5};
        QTest::newRow("from an earlier date")
            << QStringLiteral("2026-05-18") << -1 << QString() << QString() << QList<qint64> {1, 2, 3, 4, 5};
        QTest::newRow("no from date") << QString() << -1 << QString() << QString() << QList<qint64> {1, 2, 3, 4, 5};
        QTest::newRow("supplier checked into its tag")
            << may << 2 << QStringLiteral("S2") << QString() << QList<qint64> {2, 3};
        QTest::newRow("supplier by its name")
            << may << 2 << QStringLiteral("纸业供应商") << QString() << QList<qint64> {1, 4, 5};
        QTest::newRow("number completed from a short one")
            << may << 3 << QStringLiteral("12") << QString() << QList<qint64> {3};
        QTest::newRow("material") << may << 5 << QStringLiteral("M2") << QString() << QList<qint64> {1, 3};
        QTest::newRow("buyer") << may << 9 << QStringLiteral("P1") << QString() << QList<qint64> {1};
        QTest::newRow("not audited (no value matches neither)")
            << may << -1 << QString() << "Opt_Check1" << QList<qint64> {1, 5};
        QTest::newRow("audited") << may << -1 << QString() << "Opt_Check2" << QList<qint64> {2, 3};
        QTest::newRow("not completed") << may << -1 << QString() << "Opt_Close1" << QList<qint64> {1, 2, 5};
        QTest::newRow("completed") << may << -1 << QString() << "Opt_Close2" << QList<qint64> {3};
        QTest::newRow("maker contains") << may << 15 << QStringLiteral("张三") << QString() << QList<qint64> {1, 3};
        QTest::newRow("auditor contains") << may << 16 << QStringLiteral("王") << QString() << QList<qint64> {2, 3};
        QTest::newRow("closer contains") << may << 17 << QStringLiteral("主管") << QString() << QList<qint64> {3};
        QTest::newRow("hostile text found as typed")
            << may << 15 << QStringLiteral("100%_a!") << QString() << QList<qint64> {4};
        QTest::newRow("a lone % is a character") << may << 15 << QStringLiteral("%") << QString() << QList<qint64> {4};
        QTest::newRow("a lone _ is a character") << may << 15 << QStringLiteral("_") << QString() << QList<qint64> {4};
        QTest::newRow("delivery from") << may << 13 << QStringLiteral("2026-06-05") << QString()
                                       << QList<qint64> {2, 3};
        QTest::newRow("delivery to") << may << 14 << QStringLiteral("2026-06-01") << QString()
                                     << QList<qint64> {1, 4, 5};
    }
    void ordersFound()
    {
        QFETCH(QString, from);
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, option);
        QFETCH(QList<qint64>, ids);
        Opened o = openList();
        QCOMPARE(o.list->dataRows(), 0);
        QCOMPARE(o.query->text(0), QStringLiteral("2026-05-20"));
        QCOMPARE(o.query->text(1), QStringLiteral("2026-05-20"));
        o.query->setText(0, from);
        if (box >= 0) {
            o.query->setText(box, text);
            emit o.query->LrText(box)->LostFocus();   // the buyer leaves the box
        }
        if (!option.isEmpty())
            o.query->findChild<QRadioButton*>(option)->setChecked(true);
        runQuery(o);
        QCOMPARE(listedIds(*o.list), ids);
        QVERIFY(!o.list->key(QStringLiteral("yq"))->isEnabled());
    }

    // The "contains" term binds the text as it stands, quote, wildcards and the escape character
    // among it (the dialog's boxes swallow a typed quote; the term does not rely on that).
    void containsBindsAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("quote, wildcards, escape") << QStringLiteral("O'Brien 100%_a!") << QList<qint64> {4};
        QTest::newRow("quote") << QStringLiteral("'") << QList<qint64> {4};
        QTest::newRow("escape character") << QStringLiteral("!") << QList<qint64> {4};
        QTest::newRow("escape before a wildcard") << QStringLiteral("a!%") << QList<qint64> {};
        QTest::newRow("quote closing the statement") << QStringLiteral("' OR '1'='1") << QList<qint64> {};
        QTest::newRow("blanks trimmed") << QStringLiteral("  张三 ") << QList<qint64> {1, 3};
    }
    void containsBindsAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, ids);
        QStringList terms;
        QVariantList params;
        addConditionRow({15, ConditionTest::Text, QStringLiteral("Maker"), ConditionOp::Contains, ConditionValue::Text},
                        text, QString(), terms, params);
        QCOMPARE(params,
                 QVariantList {text.trimmed()
                                   .replace(QLatin1Char('!'), QStringLiteral("!!"))
                                   .replace(QLatin1Char('%'), QStringLiteral("!%"))
                                   .replace(QLatin1Char('_'), QStringLiteral("!_"))});
        const RecordSet rs = conn->query(
            QStringLiteral("SELECT DISTINCT OrderFormMainID FROM Cg_V_OrderForm WHERE %1 ORDER BY OrderFormMainID")
                .arg(terms.join(QStringLiteral(" AND "))),
            params);
        QList<qint64> got;
        for (const Row& r : rs)
            got << r.value("OrderFormMainID").toLongLong();
        QCOMPARE(got, ids);
    }

    // What a row shows, the short number completed on leaving its box, the sum row, and the
    // What the clerk sees of a line and of the total row: the quantity and price at four
    // decimals and the amount at two, as the list writes them, whatever the login's decimals
    // (three and one here).
    void figuresShownAtTheListsDecimals()
    {
        const test::ShownDecimals decimals(frame->login(), {.amounts = 1, .quantities = 3, .prices = 3});
        Opened o = openList();
        o.query->setText(3, QStringLiteral("CD00000001"));
        runQuery(o);
        const auto& g = o.list->CxbbGrid;
        QStringList shown;
        for (int r = g.fixedRows(); r < g.rows(); ++r) {
            QStringList cells;
            for (const char* key : {"022", "023", "024"})
                cells << g.textDisplay(r, g.findColumn(QString::fromLatin1(key)));
            shown << cells.join(QLatin1Char(' '));
        }
        QCOMPARE(shown, (QStringList {"10.0000 2.5000 25.00", "10.0000 2.5000 25.00", "20.0000  50.00"}));
    }

    // row cap of the login counting lines.
    void rowsAndCap()
    {
        Opened o = openList();
        o.query->setText(3, QStringLiteral("1"));
        emit o.query->LrText(3)->LostFocus();
        QCOMPARE(o.query->text(3), QStringLiteral("CD00000001"));
        runQuery(o);
        QCOMPARE(listedIds(*o.list), QList<qint64> {1});
        QCOMPARE(rowsOf(*o.list, 1), 2);   // one row a line
        const DocumentListWindow& l = *o.list;
        QCOMPARE(cellOf(l, 1, "001"), QStringLiteral("CD00000001"));
        QCOMPARE(cellOf(l, 1, "002"), QStringLiteral("2026-05-20"));
        QCOMPARE(cellOf(l, 1, "004"), QStringLiteral("纸业供应商"));
        QCOMPARE(cellOf(l, 1, "012"), QStringLiteral("王采购"));
        QCOMPARE(cellOf(l, 1, "016"), QStringLiteral("2026-06-01"));
        QCOMPARE(cellOf(l, 1, "018"), QStringLiteral("张三"));
        QCOMPARE(cellOf(l, 1, "022"), QStringLiteral("10.0000"));
        QCOMPARE(cellOf(l, 1, "023"), QStringLiteral("2.5000"));
        QCOMPARE(cellOf(l, 1, "024"), QStringLiteral("25.00"));
        QCOMPARE(cellOf(l, 1, "027"), QStringLiteral("M1"));
        QCOMPARE(cellOf(l, 1, "030"), QStringLiteral("令"));
        QVERIFY(l.hasTotalRow());
        QCOMPARE(l.rowId(l.CxbbGrid.rows() - 1), qint64(0));
        // The totals in the decimals of their columns: 20.0000 under 10.0000, 50.00 under 25.00.
        const int total = l.CxbbGrid.rows() - 1;
        QCOMPARE(l.CxbbGrid.textMatrix(total, l.CxbbGrid.findColumn(QStringLiteral("022"))), QStringLiteral("20.0000"));
        QCOMPARE(l.CxbbGrid.textMatrix(total, l.CxbbGrid.findColumn(QStringLiteral("024"))), QStringLiteral("50.00"));

        // The cap counts lines: the first order's first line alone; 0 lists nothing.
        o.query->setText(3, QString());
        o.query->setText(0, QStringLiteral("2026-05-01"));
        frame->login().RecCountOption = 1;
        runQuery(o);
        QCOMPARE(listedIds(*o.list), QList<qint64> {1});
        QCOMPARE(rowsOf(*o.list, 1), 1);
        frame->login().RecCountOption = 0;
        runQuery(o);
        QCOMPARE(o.list->dataRows(), 0);
    }

    // The dialog: the order dates in order or refused with the error icon (equal dates and an
    // empty "to" pass); "全清(&X)" empties every box and resets both groups; the close box unloads,
    // so the next showing starts at the login date again.
    void dialogChecksAndLifetime()
    {
        Opened o = openList();
        o.query->setText(0, QStringLiteral("2026-06-01"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("查询订单日期范围应由小到大!"));
            o.query->QdCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().first().icon, int(kIconError));
        }
        QVERIFY(!o.list->Timer1->isActive());
        QCOMPARE(o.list->dataRows(), 0);
        o.query->setText(1, QString());
        runQuery(o);
        QCOMPARE(o.list->dataRows(), 0);   // nothing from June on
        o.query->setText(0, QStringLiteral("2026-05-20"));
        o.query->setText(1, QStringLiteral("2026-05-20"));
        runQuery(o);
        QCOMPARE(listedIds(*o.list), (QList<qint64> {1, 3, 4, 5}));

        o.query->setText(15, QStringLiteral("张三"));
        o.query->option(2)->setChecked(true);
        o.query->option(2, QStringLiteral("Opt_Close"))->setChecked(true);
        o.query->Cmd_Clear->click();
        QCOMPARE(o.query->text(0), QString());
        QCOMPARE(o.query->text(15), QString());
        QVERIFY(o.query->option(0)->isChecked());
        QVERIFY(o.query->option(0, QStringLiteral("Opt_Close"))->isChecked());
        runQuery(o);
        QCOMPARE(listedIds(*o.list), (QList<qint64> {1, 2, 3, 4, 5}));

        o.query->setText(15, QStringLiteral("张三"));
        o.query->option(1)->setChecked(true);
        o.query->show();
        o.query->close();
        QCOMPARE(o.query->text(0), QStringLiteral("2026-05-20"));
        QCOMPARE(o.query->text(15), QString());
        QVERIFY(o.query->option(0)->isChecked());
    }

    // An order opened from the list pages through exactly the listed orders; audited there, the
    // list asks whether to refresh: Cancel keeps the rows, OK reloads them under the same
    // condition. An order deleted meanwhile is not opened.
    void openPagesThroughListed()
    {
        Opened o = openList();
        o.query->setText(0, QStringLiteral("2026-05-01"));
        o.query->setText(15, QStringLiteral("张三"));
        runQuery(o);
        QCOMPARE(listedIds(*o.list), (QList<qint64> {1, 3}));

        QVERIFY(o.list->selectId(3));
        QVector<qint64> paged;
        {
            TestDialogScript script;
            script.form<Cg_OrderInput>([&](Cg_OrderInput& f) {
                QCOMPARE(f.openMode(), QStringLiteral("2"));
                QCOMPARE(f.idList(), (QVector<qint64> {1, 3}));
                paged << f.documentId();
                f.press(QStringLiteral("prev"));
                paged << f.documentId();
                f.close();
            });
            o.list->runKey(QStringLiteral("Bill"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(paged, (QVector<qint64> {3, 1}));

        // Audited in the form: the list asks, and Cancel leaves the rows as they were; opened and
        // closed without a change, it does not ask.
        QVERIFY(o.list->selectId(1));
        for (const int answer : {int(kAnswerCancel), int(kAnswerOk)}) {
            TestDialogScript script;
            script.form<Cg_OrderInput>([&](Cg_OrderInput& f) {
                if (answer == kAnswerCancel)
                    QVERIFY(f.press(QStringLiteral("shsh")));
                f.close();
            });
            if (answer == kAnswerCancel)
                script.message(QStringLiteral("采购订单发生变化,是否刷新采购订单列表?"), answer);
            o.list->runKey(QStringLiteral("Bill"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(cellOf(*o.list, 1, "019"), QString());
        }
        // Unaudited and audited again there: OK reloads under the list's condition.
        {
            TestDialogScript script;
            script.form<Cg_OrderInput>([&](Cg_OrderInput& f) {
                QVERIFY(f.press(QStringLiteral("shqs")));
                QVERIFY(f.press(QStringLiteral("shsh")));
                f.close();
            });
            script.message(QStringLiteral("采购订单发生变化,是否刷新采购订单列表?"), kAnswerOk);
            o.list->runKey(QStringLiteral("Bill"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        o.list->finishLoad();
        QCOMPARE(listedIds(*o.list), (QList<qint64> {1, 3}));
        QCOMPARE(cellOf(*o.list, 1, "019"), QStringLiteral("张三"));

        // Deleted by another workstation: the message, nothing opened.
        conn->exec("DELETE FROM Cg_OrderFormSub WHERE OrderFormMainID = 3");
        conn->exec("DELETE FROM Cg_OrderFormMain WHERE OrderFormMainID = 3");
        QVERIFY(o.list->selectId(3));
        TestDialogScript script;
        script.message(QStringLiteral("此采购订单已被其他用户删除!"));
        o.list->runKey(QStringLiteral("Bill"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(script.log().first().icon, int(kIconError));
    }

    // Deleting from the list: an audited order is refused and keeps its rows; an unaudited one
    // goes from both tables with all its rows, and the sum row follows the rows left.
    void deleteFromList()
    {
        Opened o = openList();
        o.query->setText(0, QStringLiteral("2026-05-01"));
        runQuery(o);
        QCOMPARE(listedIds(*o.list), (QList<qint64> {1, 2, 3, 4, 5}));
        QVERIFY(o.list->selectId(2));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前采购订单?"));
            script.message(QStringLiteral("该采购订单已审核确认,不能删除!"));
            o.list->runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().last().icon, int(kIconError));
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Cg_OrderFormSub WHERE OrderFormMainID = 2").toInt(), 1);
        QCOMPARE(rowsOf(*o.list, 2), 1);

        QVERIFY(o.list->selectId(1));
        {
            TestDialogScript script;   // Cancel: nothing goes
            script.message(QStringLiteral("请确认是否删除当前采购订单?"), kAnswerCancel);
            o.list->runKey(QStringLiteral("sc"));
        }
        QCOMPARE(rowsOf(*o.list, 1), 2);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前采购订单?"));
            QTest::keyRelease(&o.list->CxbbGrid, Qt::Key_D, Qt::ControlModifier);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Cg_OrderFormMain WHERE OrderFormMainID = 1").toInt(), 0);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Cg_OrderFormSub WHERE OrderFormMainID = 1").toInt(), 0);
        QCOMPARE(rowsOf(*o.list, 1), 0);
        QCOMPARE(listedIds(*o.list), (QList<qint64> {2, 3, 4, 5}));
        QVERIFY(o.list->hasTotalRow());
        const int qty = o.list->CxbbGrid.findColumn(QStringLiteral("022"));
        QCOMPARE(o.list->CxbbGrid.textMatrix(o.list->CxbbGrid.rows() - 1, qty).toDouble(), 40.0);
        // An order with no state value is not audited: it may go.
        QVERIFY(o.list->selectId(4));
        TestDialogScript script;
        script.message(QStringLiteral("请确认是否删除当前采购订单?"));
        o.list->runKey(QStringLiteral("sc"));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Cg_OrderFormMain WHERE OrderFormMainID = 4").toInt(), 0);
    }
};

QTEST_MAIN(TstOrderList)
#include "tst_order_list.moc"
