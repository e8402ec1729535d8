// The stock count window driven as a storekeeper drives it, on a fresh account
// set: a count filled from stock, counted, saved, activated (the warehouse
// frozen for every other posting), posted into surplus and shortage documents
// and undone; the messages of the line checks; the material chooser; the
// blank count sheet printed from the window.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "common/forms/controls/ftextbox.h"
#include "common/windows/stockforms/kf_frm_mate_choice.h"
#include "common/windows/stockforms/kf_frm_pdd.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/preview_window.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_count.h"
#include "database/procedures/stock_posting.h"
#include "database/procedures/template_procedures.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/compat/twips.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stored_lines.h"
#include "common/documents/docstate/document_state.h"

using namespace qorv;
using test::cell;
using test::typeBox;

namespace {

const QString kDate = QStringLiteral("2026-03-20");

StockAudit auditOf(qint64 id)
{
    StockAudit a;
    a.documentId = id;
    a.auditor = QStringLiteral("仓管.张三");
    return a;
}

}   // namespace

class TstCountForm : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    double stock(const QString& material)
    {
        return conn
            ->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = 'W1'", {material})
            .toDouble();
    }
    int frozen() { return conn->scalar("SELECT FreezeFlag FROM Gy_Warehouse WHERE WhCode = 'W1'").toInt(); }

    void receive(qint64 id, const QVector<test::DocLine>& lines)
    {
        test::addDocument(*conn, id, "1201", "W1", lines);
        QCOMPARE(postStockAudit(*conn, auditOf(id)), StockAuditResult::Done);
    }

    // ------------------------------------------------------------ driving the form

    std::unique_ptr<KF_FrmPDD> openForm(const DocumentOpening& opening = {})
    {
        return test::openEntryForm<KF_FrmPDD>(*frame, 1100, 600, opening);
    }

    // Retypes the cell (row, key) with `text` and presses Enter.
    static void typeCell(KF_FrmPDD& f, int row, const QString& key, const QString& text)
    {
        LineGrid& g = f.lines();
        g.setFocus();
        g.select(row, g.findColumn(key));
        if (QLineEdit* line = test::openEmptied(g)) {
            for (const QChar ch : text) {   // a name's characters come as typed text
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(line, &press);
            }
            QTest::keyClick(line, Qt::Key_Return);
        }
    }

    // Runs `key` with the messages it is expected to show, in order.
    static void pressExpecting(KF_FrmPDD& f, const char* key, const QStringList& messages)
    {
        TestDialogScript script;
        for (const QString& m : messages)
            script.message(m);
        QVERIFY2(f.press(QString::fromLatin1(key)), key);
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // A new count of the whole of W1 filled from stock and saved in a window of its own; `id`
    // its id.
    void saveWholeWarehouseCount(qint64& id)
    {
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("W1"));
        pressExpecting(*f, "pk", {QStringLiteral("是否对整个仓库进行盘点?")});
        pressExpecting(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
        id = f->documentId();
        QVERIFY(f->close());
    }

    // The row of material `m` among the lines.
    static int rowOf(KF_FrmPDD& f, const char* m)
    {
        for (int row = f.lines().fixedRows(); row < f.lines().rows(); ++row)
            if (cell(f, row, "001") == QLatin1String(m))
                return row;
        return -1;
    }

    static bool enabled(KF_FrmPDD& f, const char* key) { return f.action(QString::fromLatin1(key))->isEnabled(); }

    // Types `typed` ("key=text" in order; "leave" moves the cursor off the line, "key:=text" puts
    // a text into a cell untyped) into the first line of a new count of `warehouse` (W1 when
    // empty), the last step answered by `message` (none when empty); then the cells hold `cells`.
    void checkTypedLine(const QStringList& typed, const QString& message, const QStringList& cells,
                        const QString& warehouse, const std::function<void(KF_FrmPDD&)>& prepare = {})
    {
        auto f = openForm();
        typeBox(*f, 1, warehouse.isEmpty() ? QStringLiteral("W1") : warehouse);
        if (prepare)
            prepare(*f);
        const int row = f->lines().fixedRows();
        for (int i = 0; i < typed.size(); ++i) {
            TestDialogScript script;
            if (i == typed.size() - 1 && !message.isEmpty())
                script.message(message);
            const QStringList kv = typed.at(i).split(QLatin1Char('='));
            if (kv[0].endsWith(QLatin1Char(':')))
                f->lines().setTextMatrix(row, f->lines().findColumn(kv[0].chopped(1)), kv[1]);
            else if (kv[0] == QLatin1String("leave"))
                QTest::keyClick(&f->lines(), Qt::Key_Down);
            else
                typeCell(*f, row, kv[0], kv[1]);
            QVERIFY2(script.finished(), qPrintable(kv[0] + ": " + script.report()));
        }
        for (const QString& c : cells) {
            const QStringList kv = c.split(QLatin1Char('='));
            QCOMPARE(f->cell(row, kv[0]), kv[1]);
        }
        f->lines().hideEditor();
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

private slots:
    void initTestCase()
    {
        registerTemplateProcedures();
        QVERIFY(openStockWindows(QStringLiteral("DBCOUNTFORM"), {"Kf_PDD", "Kf_PDD_edit", "Kf_PDD_chalk"}));
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('W1', ?, 0)", {QStringLiteral("原料库")});
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('W2', ?, 1)", {QStringLiteral("货区库")});
        c.exec("INSERT INTO KF_MArea (MArea, MAreaName, WhCode, EndFlag) VALUES ('A1', ?, 'W2', 1)",
               {QStringLiteral("一号货架")});
        c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName, ParentCode) VALUES ('01', ?, '')",
               {QStringLiteral("纸张")});
        c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName, ParentCode) VALUES ('0101', ?, '01')",
               {QStringLiteral("铜版纸类")});
        c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName, ParentCode) VALUES ('02', ?, '')",
               {QStringLiteral("油墨")});
        struct M
        {
            const char *code, *name, *sort;
        };
        for (const M& m : {M {"M1", "铜版纸", "0101"}, M {"M2", "白卡纸", "01"}, M {"M3", "黑墨", "02"}})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, stopflag, invsortcode) "
                   "VALUES (?, ?, 'A4', ?, 0, ?)",
                   {QString::fromLatin1(m.code), QString::fromUtf8(m.name), QStringLiteral("张"),
                    QString::fromLatin1(m.sort)});
        c.exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('G1', ?)", {QStringLiteral("一等品")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }

    void init()
    {
        startStockFrame();
        frame->stockOptions().KF_Forbid = 1;
        frame->stockOptions().KF_Check = 1;
        frame->stockOptions().KF_Area = 1;
        for (const char* t :
             {"Kf_InventorySub", "Kf_InventoryMain", "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn->exec("UPDATE Gy_Warehouse SET FreezeFlag = 0");
        conn->exec("UPDATE Gy_Material SET ispcgl = 0, isbzqgl = 0");
        receive(9001, {{"M1", 10}, {"M2", 5}, {"M3", 7}});
    }

    // A new count filled from stock, counted, saved, activated (the warehouse
    // frozen), posted and undone, then posted again and its documents
    // audited: stock equals the counted quantities, and the undo is refused.
    void countFromStockToPosting()
    {
        auto f = openForm();
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->header().text(2), kDate);
        for (const char* on : {"zh", "sh", "bc", "fq", "pk", "choice", "bz", "fh"})
            QVERIFY2(enabled(*f, on), on);
        for (const char* off : {"dy", "yl", "sz", "xz", "xg", "sc", "zb", "jh", "jz", "re", "sx"})
            QVERIFY2(!enabled(*f, off), off);
        QVERIFY(!f->action(QStringLiteral("shsh"))->isVisible());

        pressExpecting(*f, "pk", {QStringLiteral("请选择仓库!")});
        typeBox(*f, 1, QStringLiteral("W1"));
        QCOMPARE(f->header().text(1), QStringLiteral("原料库"));
        {   // Cancel keeps the (empty) lines.
            TestDialogScript script;
            script.message(QStringLiteral("是否对整个仓库进行盘点?"), kAnswerCancel);
            QVERIFY(f->press(QStringLiteral("pk")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(f->lines().usedLines(), 0);
        }
        pressExpecting(*f, "pk", {QStringLiteral("是否对整个仓库进行盘点?")});
        QCOMPARE(f->lines().usedLines(), 3);
        const int r1 = rowOf(*f, "M1"), r2 = rowOf(*f, "M2"), r3 = rowOf(*f, "M3");
        QVERIFY(r1 >= 0 && r2 >= 0 && r3 >= 0);
        QCOMPARE(cell(*f, r1, "007"), QStringLiteral("10"));
        QCOMPARE(cell(*f, r1, "008"), QString());
        QCOMPARE(cell(*f, r1, "009"), QStringLiteral("-10"));

        typeCell(*f, r1, QStringLiteral("008"), QStringLiteral("12"));
        typeCell(*f, r2, QStringLiteral("008"), QStringLiteral("3"));
        typeCell(*f, r3, QStringLiteral("008"), QStringLiteral("7"));
        QCOMPARE(cell(*f, r1, "009"), QStringLiteral("2"));
        QCOMPARE(cell(*f, r2, "009"), QStringLiteral("-2"));
        QCOMPARE(cell(*f, r3, "009"), QString());   // no difference

        test::keepShot(*f, QStringLiteral("stock_count_filled"));

        {
            TestDialogScript script;
            script.message(QStringLiteral("单据保存完毕! 单据号:"));
            QVERIFY(f->press(QStringLiteral("bc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        const qint64 id = f->documentId();
        QVERIFY(id > 0);
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(stockCountState(*conn, id), CountState::Saved);
        QCOMPARE(conn->scalar("SELECT QuanInve FROM Kf_InventorySub WHERE InventoryMainId = ? AND MNumber = 'M1'", {id})
                     .toDouble(),
                 12.0);
        for (const char* on : {"zb", "jh", "xg", "sc", "dy"})
            QVERIFY2(enabled(*f, on), on);
        for (const char* off : {"jz", "re", "sx", "pk"})
            QVERIFY2(!enabled(*f, off), off);
        QVERIFY(!f->activeMark()->isVisible());

        // Activated: the warehouse frozen, the count closed to changes, another posting refused.
        pressExpecting(*f, "jh", {});
        QCOMPARE(frozen(), 1);
        QVERIFY(f->activeMark()->isVisible());
        QVERIFY(!enabled(*f, "jh"));
        QVERIFY(enabled(*f, "jz"));
        pressExpecting(*f, "xg", {QStringLiteral("该单据已激活,不能修改或删除!")});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        test::addDocument(*conn, 9002, "1201", "W1", {{"M1", 1}});
        QVERIFY_THROWS_EXCEPTION(DbError, postStockAudit(*conn, auditOf(9002)));
        QCOMPARE(stock("M1"), 10.0);
        conn->exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = 9002");
        conn->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 9002");

        // Posted: two unaudited documents, the warehouse free again; undone.
        pressExpecting(*f, "jz", {QStringLiteral("记帐成功!")});
        QCOMPARE(frozen(), 0);
        QCOMPARE(f->header().text(8), QStringLiteral("张三"));
        QVERIFY(!enabled(*f, "jz"));
        QVERIFY(enabled(*f, "re"));
        QVERIFY(!f->activeMark()->isVisible());
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode IN ('1203', '1206')").toInt(), 2);
        pressExpecting(*f, "xg", {QStringLiteral("该单据已记帐,不能修改或删除!")});
        pressExpecting(*f, "re", {QStringLiteral("恢复记帐成功!")});
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode IN ('1203', '1206')").toInt(), 0);
        QCOMPARE(stockCountState(*conn, id), CountState::Saved);
        QVERIFY(enabled(*f, "jh"));
        QCOMPARE(f->header().text(8), QString());

        // Again, and the documents audited: stock is what was counted; the undo is refused.
        pressExpecting(*f, "jh", {});
        pressExpecting(*f, "jz", {QStringLiteral("记帐成功!")});
        const RecordSet docs = conn->query("SELECT InOutMainID FROM Gy_InOutMain WHERE BillCode IN ('1203', '1206')");
        QCOMPARE(docs.count(), 2);
        for (const Row& d : docs)
            QCOMPARE(postStockAudit(*conn, auditOf(d.value(0).toLongLong())), StockAuditResult::Done);
        QCOMPARE(stock("M1"), 12.0);
        QCOMPARE(stock("M2"), 3.0);
        QCOMPARE(stock("M3"), 7.0);
        pressExpecting(*f, "re", {QStringLiteral("盈亏单据已经审核确认,不能再恢复盘点记帐!")});
        QCOMPARE(stockCountState(*conn, id), CountState::Posted);
        QVERIFY(f->close());
        QVERIFY(frame->handOver().changed);
    }

    // The checks of a typed line: what the cell leaves behind, or the refusal.
    void lineChecks_data()
    {
        QTest::addColumn<QStringList>("typed");   // "key=text" in typing order
        QTest::addColumn<QString>("message");     // the last step's refusal, empty for none
        QTest::addColumn<QStringList>("cells");   // "key=text" afterwards
        QTest::addColumn<QString>("warehouse");
        QTest::newRow("unknown material")
            << QStringList {"001=MX"} << "此物料编码不存在!" << QStringList {"001=MX"} << "";
        QTest::newRow("material by name gives its code and book quantity")
            << QStringList {"001=铜版纸"} << "" << QStringList {"001=M1", "002=铜版纸", "004=张", "007=10"} << "";
        QTest::newRow("counted quantity gives the difference")
            << QStringList {"001=M1", "008=4"} << "" << QStringList {"009=-6"} << "";
        QTest::newRow("price gives the rounded amount")
            << QStringList {"001=M1", "008=13.33", "011=1.25"} << "" << QStringList {"009=3.33", "013=4.16"} << "";
        QTest::newRow("amount gives the price back")
            << QStringList {"001=M1", "008=13", "013=10"} << "" << QStringList {"011=3.33"} << "";
        QTest::newRow("counted quantity gives the plan amount and the auxiliary counted quantity")
            << QStringList {"001=M1", "010:=2", "016:=20", "008=12"} << ""
            << QStringList {"009=2", "012=4.00", "017=24", "018=4"} << "";
        QTest::newRow("amount without a difference empties price and amount")
            << QStringList {"001=M1", "011:=3", "008=10", "013=10"} << "" << QStringList {"011=", "013="} << "";
        QTest::newRow("counted 0 empties price and amount") << QStringList {"001=M1", "008=13", "011=2", "008=0"} << ""
                                                            << QStringList {"009=-10", "011=", "013="} << "";
        QTest::newRow("shortage with a positive amount")
            << QStringList {"001=M1", "008=4", "013=5"} << "数量为负值,金额不允许为正值!" << QStringList {"013=5"}
            << "";
        QTest::newRow("surplus with a negative amount")
            << QStringList {"001=M1", "008=13", "013=-5"} << "数量为正值,金额不允许为负值!" << QStringList {} << "";
        QTest::newRow("negative count against a positive amount")
            << QStringList {"001=M1", "008=13", "013=5", "008=-1"} << "金额为正值,数量不允许为负值!"
            << QStringList {"008=-1"} << "";
        QTest::newRow("unknown storage area")
            << QStringList {"001=M1", "005=X9"} << "此货区不存在或不属于本仓库或不是末级货区!" << QStringList {"005=X9"}
            << "W2";
        QTest::newRow("storage area by its code shows its name")
            << QStringList {"001=M1", "005=A1"} << "" << QStringList {"005=一号货架"} << "W2";
    }
    void lineChecks()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QStringList, cells);
        QFETCH(QString, warehouse);
        checkTypedLine(typed, message, cells, warehouse);
    }

    // The batch, auxiliary-unit and sign rules of a typed line with batches kept (M3 kept by
    // batch).
    void batchAndUnitChecks_data()
    {
        QTest::addColumn<QStringList>("typed");   // "key=text" in typing order
        QTest::addColumn<QString>("message");     // the last step's refusal, empty for none
        QTest::addColumn<QStringList>("cells");   // "key=text" afterwards
        QTest::addColumn<QString>("warehouse");
        QTest::newRow("batch before the material")
            << QStringList {"006=B1"} << "请先输入物料!" << QStringList {} << "W1";
        QTest::newRow("unknown batch") << QStringList {"001=M3", "006=B9"} << "此批号不存在!" << QStringList {"006=B9"}
                                       << "W1";
        QTest::newRow("batch of a material without batches emptied")
            << QStringList {"001=M2", "006=B9"} << "" << QStringList {"006="} << "W1";
        QTest::newRow("batch before the storage area")
            << QStringList {"001=M1", "006=B1"} << "请先输入货区!" << QStringList {"006="} << "W2";
        QTest::newRow("batch-managed line left without its batch")
            << QStringList {"001=M3", "008=5", "leave"} << "此物料是批次管理，批号不能为空！" << QStringList {} << "W1";
        QTest::newRow("unknown auxiliary unit")
            << QStringList {"001=M1", "014=X"} << "此辅助计量单位不存在!" << QStringList {"014=X"} << "W1";
        QTest::newRow("auxiliary count before the unit")
            << QStringList {"001=M1", "017=3"} << "请输入辅助计量单位!" << QStringList {} << "W1";
        QTest::newRow("batch gives both differences")
            << QStringList {"001=M1", "017:=5", "006=B1"} << "" << QStringList {"009=-10", "018=5"} << "W1";
        QTest::newRow("count above 0 against a negative amount")
            << QStringList {"001=M1", "008=4", "013=-5", "008=5"} << "" << QStringList {"009=-5"} << "W1";
    }
    void batchAndUnitChecks()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QStringList, cells);
        QFETCH(QString, warehouse);
        frame->stockOptions().KF_Batch = 1;
        conn->exec("UPDATE Gy_Material SET ispcgl = 1 WHERE MNumber = 'M3'");
        // The auxiliary cells shown, as a layout that keeps them shows them.
        checkTypedLine(typed, message, cells, warehouse, [](KF_FrmPDD& f) {
            for (const char* k : {"014", "015", "017", "019"})
                f.lines().setColHidden(f.lines().findColumn(QString::fromLatin1(k)), false);
        });
    }

    // Every caption of the line grid a new count shows fits its column.
    void gridCaptionsFit()
    {
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("W1"));
        LineGrid& g = f->lines();
        const QFontMetrics metrics(g.font());
        QStringList cut;
        for (int c = g.beginCol(); c < g.cols(); ++c) {
            const QString caption = g.textMatrix(0, c);
            const int needed = metrics.horizontalAdvance(caption) + 4;   // the cell's margins
            if (!g.colHidden(c) && twipsToPixels(g.colWidth(c)) < needed)
                cut << QStringLiteral("%1: %2 px for %3 px").arg(caption).arg(twipsToPixels(g.colWidth(c))).arg(needed);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

    // The batch cell's lookup lists the batches of the line's material in stock in the count's
    // warehouse, opened with that material as its start text.
    void batchLookupOfTheWarehouse()
    {
        frame->stockOptions().KF_Batch = 1;
        conn->exec("UPDATE Gy_Material SET ispcgl = 1 WHERE MNumber = 'M1'");
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                   "EndQuan) VALUES ('M1', 'W1', '', 'B1', '', '', '', 4), ('M1', 'W2', 'A1', 'B2', '', '', '', 3), "
                   "('M2', 'W1', '', 'B3', '', '', '', 2)");
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("W1"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        LineGrid& g = f->lines();
        g.setFocus();
        g.select(row, g.findColumn(QStringLiteral("006")));
        QStringList listed;
        QString start;
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([&](XT_TybmczFrm& l) {
                Grid& lg = *l.CzxsGrid();
                for (int r = lg.fixedRows(); r < lg.rows(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < lg.cols(); ++c)
                        cells << lg.textMatrix(r, c).trimmed();
                    listed << cells.join(QLatin1Char('|'));
                }
                QTest::mouseClick(l.Command1(), Qt::LeftButton);
            });
            QTest::keyClick(&g, Qt::Key_F2);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(listed.size(), 1);
        QVERIFY2(listed.first().contains(QStringLiteral("B1")), qPrintable(listed.first()));
        QLineEdit* line = test::cellEditor(g);
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("B1"));
        QTest::keyClick(line, Qt::Key_Escape);
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

    // A save first tests the boxes the layout requires: the warehouse left empty is named with
    // the error icon, the focus goes to its box and nothing is stored.
    void requiredBoxAtSave()
    {
        auto f = openForm();
        const int before = conn->scalar("SELECT COUNT(*) FROM Kf_InventoryMain").toInt();
        {
            TestDialogScript script;
            script.message(QStringLiteral("仓库不能为空!"));
            QVERIFY(f->press(QStringLiteral("bc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().first().icon, int(kIconError));
        }
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->header().box(1)->textField()));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_InventoryMain").toInt(), before);
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

    // The count date emptied says so when the box is left and keeps the focus.
    void emptyDateLeft()
    {
        auto f = openForm();
        test::emptyDateRefused(*f, 2, QStringLiteral("盘点日期不能为空!"), kDate);
        if (QTest::currentTestFailed())
            return;
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

    // The last line emptied goes away when the cursor leaves it, without a
    // check; an emptied line with a line after it stays and is checked.
    void emptiedLineLeft_data()
    {
        QTest::addColumn<int>("emptied");   // the line emptied, 1 for the first
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lines");
        QTest::newRow("the last line") << 2 << "" << 1;
        QTest::newRow("a line before another") << 1 << "物料编码不能为空!" << 2;
    }
    void emptiedLineLeft()
    {
        QFETCH(int, emptied);
        QFETCH(QString, message);
        QFETCH(int, lines);
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("W1"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, QStringLiteral("001"), QStringLiteral("M1"));
        typeCell(*f, row, QStringLiteral("008"), QStringLiteral("5"));
        typeCell(*f, row + 1, QStringLiteral("001"), QStringLiteral("M2"));
        typeCell(*f, row + 1, QStringLiteral("008"), QStringLiteral("3"));
        const int at = row + emptied - 1;
        typeCell(*f, at, QStringLiteral("008"), QString());
        typeCell(*f, at, QStringLiteral("001"), QString());
        {
            TestDialogScript script;
            if (!message.isEmpty())
                script.message(message);
            QTest::keyClick(&f->lines(), Qt::Key_Down);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->lines().usedLines(), lines);
        QCOMPARE(cell(*f, row, "001"), emptied == 1 ? QString() : QStringLiteral("M1"));
        QCOMPARE(cell(*f, row + 1, "001"), emptied == 1 ? QStringLiteral("M2") : QString());
        f->lines().hideEditor();
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

    // A value too long for its column names the line it stands on; nothing
    // is stored and the line is selected for correcting.
    void valueTooLongNamesTheLine()
    {
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("W1"));
        pressExpecting(*f, "pk", {QStringLiteral("是否对整个仓库进行盘点?")});
        const int r2 = rowOf(*f, "M2");
        f->setCell(r2, QStringLiteral("020"), QString(300, QLatin1Char('x')));
        pressExpecting(*f, "bc",
                       {QStringLiteral("单据中第%1条分录录入数据超出允许范围!").arg(r2 - f->lines().fixedRows() + 1)});
        test::lineSelectedForCorrecting(*f, r2);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_InventoryMain").toInt(), 0);
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

    // A save refused at a line's cell says it and opens that cell's editor for correcting:
    // an expiry date before the count's date of a material kept by shelf life. Nothing is stored.
    void refusedCellOpenedForCorrecting()
    {
        frame->stockOptions().KF_Quan = 1;
        conn->exec("UPDATE Gy_Material SET isbzqgl = 1 WHERE MNumber = 'M2'");
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("W1"));
        pressExpecting(*f, "pk", {QStringLiteral("是否对整个仓库进行盘点?")});
        const int r2 = rowOf(*f, "M2");
        QVERIFY(r2 >= 0);
        f->setCell(r2, QStringLiteral("022"), QStringLiteral("2026-03-01"));
        pressExpecting(
            *f, "bc",
            {QStringLiteral("(第 %1 条单据分录)-失效日期不能小于单据日期!").arg(r2 - f->lines().fixedRows() + 1)});
        LineGrid& g = f->lines();
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(g.row(), r2);
        QCOMPARE(g.col(), g.findColumn(QStringLiteral("022")));
        QVERIFY(test::cellEditor(g));
        QCOMPARE(cell(*f, r2, "022"), QStringLiteral("2026-03-01"));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_InventoryMain").toInt(), 0);
        g.hideEditor();
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

    // Modify opens a saved count with the warehouse fixed and the refresh
    // offered, giving up shows it as stored; delete asks and leaves the form empty.
    void modifyGiveUpDelete()
    {
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("W1"));
        pressExpecting(*f, "pk", {QStringLiteral("是否对整个仓库进行盘点?")});
        pressExpecting(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
        const qint64 id = f->documentId();
        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QVERIFY(!f->header().box(1)->Enabled());
        QVERIFY(enabled(*f, "sx"));
        receive(9003, {{"M1", 4}});
        const int r1 = rowOf(*f, "M1");
        typeCell(*f, r1, QStringLiteral("008"), QStringLiteral("9"));
        QVERIFY(f->press(QStringLiteral("sx")));   // the book quantity read again
        QCOMPARE(cell(*f, r1, "007"), QStringLiteral("14"));
        QCOMPARE(cell(*f, r1, "009"), QStringLiteral("-5"));
        QVERIFY(f->press(QStringLiteral("fq")));
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(cell(*f, r1, "007"), QStringLiteral("10"));
        QCOMPARE(cell(*f, r1, "008"), QString());
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerCancel);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(stockCountState(*conn, id), CountState::Saved);
        pressExpecting(*f, "sc", {QStringLiteral("请确认是否删除当前单据?")});
        QCOMPARE(stockCountState(*conn, id), std::nullopt);
        QCOMPARE(f->documentId(), 0);
        QCOMPARE(f->header().text(1), QString());
        QVERIFY(!enabled(*f, "zb"));
        QVERIFY(f->close());
    }

    // A stored count opened again as the list opens it: its remark, a line's counted quantity
    // and price changed, its book quantities read again after a receipt, a line deleted and a
    // material out of stock added, saved: stored as
    // shown. Its posting writes the surplus and the shortage of those lines only; undone,
    // changed once more and posted, the documents follow the change; undone and deleted,
    // nothing of it stays and the warehouse is free.
    void storedCountModified()
    {
        Connection& c = *conn;
        if (c.scalar("SELECT COUNT(*) FROM Gy_Material WHERE MNumber = 'M4'").toInt() == 0)
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, stopflag, invsortcode) "
                   "VALUES ('M4', ?, 'A4', ?, 0, '02')",
                   {QStringLiteral("红墨"), QStringLiteral("张")});
        // The lines of the posting's documents: material and signed quantity, in line order.
        const auto posted = [&](const char* billCode) {
            QStringList lines;
            for (const Row& r :
                 c.query("SELECT s.MNumber, COALESCE(s.FactReceiptQuan, 0) + COALESCE(s.FactIssueQuan, 0) AS q "
                         "FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
                         "WHERE h.BillCode = ? ORDER BY s.InOutSubID",
                         {QString::fromLatin1(billCode)}))
                lines << r.string("MNumber").trimmed() + QLatin1Char('=') + QString::number(r.toDouble("q"));
            return lines;
        };
        test::StoredLineColumns cols {"Kf_InventorySub", "InventoryMainId", "InventorySubId",
                                      "QuanInve",        "Price",           "EMoney"};
        cols.quantityKey = QStringLiteral("008");
        cols.priceKey = QStringLiteral("011");
        cols.amountKey = QStringLiteral("013");
        const int remarkBox = 7;
        DocumentOpening o;
        {
            auto f = openForm();
            typeBox(*f, 1, QStringLiteral("W1"));
            pressExpecting(*f, "pk", {QStringLiteral("是否对整个仓库进行盘点?")});
            typeCell(*f, rowOf(*f, "M1"), QStringLiteral("008"), QStringLiteral("12"));
            typeCell(*f, rowOf(*f, "M1"), QStringLiteral("011"), QStringLiteral("2"));
            typeCell(*f, rowOf(*f, "M2"), QStringLiteral("008"), QStringLiteral("3"));
            typeCell(*f, rowOf(*f, "M3"), QStringLiteral("008"), QStringLiteral("7"));
            pressExpecting(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
            o = test::listOpening(f->documentId());
            QVERIFY(f->close());
        }
        const qint64 id = o.id;
        auto f = openForm(o);
        QCOMPARE(test::shownLines(*f), 3);
        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        typeBox(*f, remarkBox, QStringLiteral("复盘"));
        const int r1 = rowOf(*f, "M1");
        typeCell(*f, r1, QStringLiteral("008"), QStringLiteral("13"));
        typeCell(*f, r1, QStringLiteral("011"), QStringLiteral("3"));
        QCOMPARE(cell(*f, r1, "013"), QStringLiteral("9.00"));
        // One more of M1 received meanwhile: the book quantities read again.
        receive(9004, {{"M1", 1}});
        QVERIFY(f->press(QStringLiteral("sx")));
        QCOMPARE(cell(*f, r1, "007"), QStringLiteral("11"));
        QCOMPARE(cell(*f, r1, "009"), QStringLiteral("2"));
        QVERIFY(test::deleteShownLine(*f, rowOf(*f, "M3")));
        const int added = f->lines().fixedRows() + test::shownLines(*f);
        typeCell(*f, added, QStringLiteral("001"), QStringLiteral("M4"));
        typeCell(*f, added, QStringLiteral("008"), QStringLiteral("2"));
        QCOMPARE(cell(*f, added, "009"), QStringLiteral("2"));
        pressExpecting(*f, "bc", {QStringLiteral("单据保存完毕!")});
        QCOMPARE(f->documentId(), id);
        QCOMPARE(c.scalar("SELECT remark FROM Kf_InventoryMain WHERE InventoryMainId = ?", {id}).toString().trimmed(),
                 QStringLiteral("复盘"));
        QString why;
        QVERIFY2(test::storedLinesAsShown(c, *f, id, cols, &why), qPrintable(why));
        QCOMPARE(test::shownLines(*f), 3);
        QCOMPARE(rowOf(*f, "M3"), -1);

        pressExpecting(*f, "jh", {});
        pressExpecting(*f, "jz", {QStringLiteral("记帐成功!")});
        QCOMPARE(c.scalar("SELECT AccQuan FROM Kf_InventorySub WHERE InventoryMainId = ? AND MNumber = 'M1'", {id})
                     .toDouble(),
                 11.0);
        QCOMPARE(posted("1203"), (QStringList {"M1=2", "M4=2"}));
        QCOMPARE(posted("1206"), (QStringList {"M2=2"}));
        pressExpecting(*f, "re", {QStringLiteral("恢复记帐成功!")});
        QCOMPARE(posted("1203"), QStringList {});
        QCOMPARE(posted("1206"), QStringList {});
        QVERIFY(f->press(QStringLiteral("xg")));
        typeCell(*f, rowOf(*f, "M4"), QStringLiteral("008"), QStringLiteral("5"));
        pressExpecting(*f, "bc", {QStringLiteral("单据保存完毕!")});
        QVERIFY2(test::storedLinesAsShown(c, *f, id, cols, &why), qPrintable(why));
        pressExpecting(*f, "jh", {});
        pressExpecting(*f, "jz", {QStringLiteral("记帐成功!")});
        QCOMPARE(posted("1203"), (QStringList {"M1=2", "M4=5"}));
        QCOMPARE(posted("1206"), (QStringList {"M2=2"}));
        QVERIFY(f->close());
        {
            auto again = openForm(o);
            QVERIFY2(test::storedLinesAsShown(c, *again, id, cols, &why), qPrintable(why));
            QCOMPARE(again->header().text(remarkBox), QStringLiteral("复盘"));
            pressExpecting(*again, "re", {QStringLiteral("恢复记帐成功!")});
            pressExpecting(*again, "sc", {QStringLiteral("请确认是否删除当前单据?")});
        }
        QCOMPARE(stockCountState(c, id), std::nullopt);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Kf_InventorySub WHERE InventoryMainId = ?", {id}).toInt(), 0);
        QCOMPARE(posted("1203"), QStringList {});
        QCOMPARE(posted("1206"), QStringList {});
        QCOMPARE(frozen(), 0);
    }

    // A graded position shows its grade's name, filled from stock and shown
    // from the stored count; the line keeps the grade's code.
    void gradeShownByName()
    {
        conn->exec("UPDATE Kf_NowQuan SET GradeCode = 'G1' WHERE MNumber = 'M3'");
        qint64 id = 0;
        {
            auto f = openForm();
            typeBox(*f, 1, QStringLiteral("W1"));
            pressExpecting(*f, "pk", {QStringLiteral("是否对整个仓库进行盘点?")});
            QCOMPARE(cell(*f, rowOf(*f, "M3"), "021"), QStringLiteral("一等品"));
            pressExpecting(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
            id = f->documentId();
            QVERIFY(f->close());
        }
        QCOMPARE(
            conn->scalar("SELECT GradeCode FROM Kf_InventorySub WHERE InventoryMainId = ? AND MNumber = 'M3'", {id})
                .toString()
                .trimmed(),
            QStringLiteral("G1"));
        auto f = openForm({.mode = QStringLiteral("2"), .id = id, .condition = {}, .values = {}});
        QCOMPARE(cell(*f, rowOf(*f, "M3"), "021"), QStringLiteral("一等品"));
        QVERIFY(f->close());
    }

    // A stored count opened from its list and saved again unchanged keeps what its lines hold
    // beside the figures: the grade, the storage area and the book quantity.
    void storedCodesKeptWhenSavedAgain()
    {
        conn->exec("UPDATE Kf_NowQuan SET GradeCode = 'G1' WHERE MNumber = 'M3'");
        const auto lines = [&](qint64 id) {
            return test::storedRows(*conn,
                                    "SELECT InventorySubId, MNumber, MArea, batchnum, GradeCode, AccQuan, QuanInve "
                                    "FROM Kf_InventorySub WHERE InventoryMainId = ? ORDER BY InventorySubId",
                                    id);
        };
        qint64 id = 0;
        {
            auto f = openForm();
            typeBox(*f, 1, QStringLiteral("W1"));
            pressExpecting(*f, "pk", {QStringLiteral("是否对整个仓库进行盘点?")});
            typeCell(*f, rowOf(*f, "M3"), QStringLiteral("008"), QStringLiteral("6"));
            pressExpecting(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
            id = f->documentId();
            QVERIFY(f->close());
        }
        const QStringList before = lines(id);
        QCOMPARE(before.size(), 3);
        QVERIFY2(before.join(QLatin1Char(' ')).contains(QStringLiteral("|M3|-||G1|7|6")), qPrintable(before.join(' ')));
        auto f = openForm({.mode = QStringLiteral("2"), .id = id, .condition = {}, .values = {}});
        QVERIFY(f->press(QStringLiteral("xg")));
        pressExpecting(*f, "bc", {QStringLiteral("单据保存完毕!")});
        QCOMPARE(lines(id), before);
        QVERIFY(f->close());
    }

    // Two windows show one count; the first saves a change. The second's save of its own
    // change is refused, and it shows the count as the first one stored it.
    void saveAfterAnotherWindowsChange()
    {
        qint64 id = 0;
        saveWholeWarehouseCount(id);
        QVERIFY(id > 0);
        auto a = openForm({.mode = QStringLiteral("2"), .id = id, .condition = {}, .values = {}});
        auto b = openForm({.mode = QStringLiteral("2"), .id = id, .condition = {}, .values = {}});
        const int row = rowOf(*a, "M1");
        QVERIFY(row >= 0);
        QCOMPARE(rowOf(*b, "M1"), row);
        QVERIFY(a->press(QStringLiteral("xg")));
        typeCell(*a, row, QStringLiteral("008"), QStringLiteral("9"));
        QVERIFY(b->press(QStringLiteral("xg")));
        typeCell(*b, row, QStringLiteral("008"), QStringLiteral("7"));
        pressExpecting(*a, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
        pressExpecting(*b, "bc", {documentChangedText});
        QCOMPARE(b->operStatus(), QStringLiteral("1"));
        QCOMPARE(b->documentId(), id);
        QCOMPARE(cell(*b, row, "008"), QStringLiteral("9"));   // as stored, not as typed
        QCOMPARE(conn->scalar("SELECT QuanInve FROM Kf_InventorySub WHERE InventoryMainId = ? AND MNumber = 'M1'", {id})
                     .toDouble(),
                 9.0);
        // Shown again, the count takes the second window's change.
        QVERIFY(b->press(QStringLiteral("xg")));
        typeCell(*b, row, QStringLiteral("008"), QStringLiteral("7"));
        pressExpecting(*b, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
        QCOMPARE(cell(*b, row, "008"), QStringLiteral("7"));
        QVERIFY(a->close());
        QVERIFY(b->close());
    }

    // A window changes a count that another workstation activates, or activates and posts,
    // before the save: the save says the count's state, not that it was changed, writes
    // nothing and shows the count as stored.
    void saveAfterAnotherWorkstationsStateChange_data()
    {
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("message");
        QTest::newRow("activated meanwhile") << false << QStringLiteral("该单据已激活,不能修改或删除!");
        QTest::newRow("posted meanwhile") << true << QStringLiteral("该单据已记帐,不能修改或删除!");
    }
    void saveAfterAnotherWorkstationsStateChange()
    {
        QFETCH(bool, post);
        QFETCH(QString, message);
        qint64 id = 0;
        saveWholeWarehouseCount(id);
        QVERIFY(id > 0);
        auto f = openForm({.mode = QStringLiteral("2"), .id = id, .condition = {}, .values = {}});
        const int row = rowOf(*f, "M1");
        QVERIFY(row >= 0);
        QVERIFY(f->press(QStringLiteral("xg")));
        typeCell(*f, row, QStringLiteral("008"), QStringLiteral("9"));
        CountContext ctx;
        ctx.options = frame->stockOptions();
        ctx.operatorName = QStringLiteral("仓管.李四");
        ctx.loginDate = QDate(2026, 3, 20);
        QVERIFY(activateStockCount(*conn, id, ctx).ok());
        if (post)
            QVERIFY(postStockCount(*conn, id, ctx).ok());
        const QByteArray before = storedDocumentVersion(*conn, id, StoredDocumentKind::StockCount);
        pressExpecting(*f, "bc", {message});
        QCOMPARE(storedDocumentVersion(*conn, id, StoredDocumentKind::StockCount), before);   // nothing written
        QCOMPARE(stockCountState(*conn, id), post ? CountState::Posted : CountState::Activated);
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(f->documentId(), id);
        QCOMPARE(cell(*f, row, "008"), QString());   // as stored, not as typed
        QCOMPARE(f->header().text(8), post ? QStringLiteral("李四") : QString());
        QVERIFY(f->close());
    }

    // Another workstation posts the count this window shows activated: its posting says the
    // count is posted, makes no second pair of documents and shows the count as stored (the
    // poster's name, the undo offered).
    void postAfterAnotherWorkstationPosted()
    {
        qint64 id = 0;
        saveWholeWarehouseCount(id);
        QVERIFY(id > 0);
        CountContext ctx;
        ctx.options = frame->stockOptions();
        ctx.operatorName = QStringLiteral("仓管.李四");
        ctx.loginDate = QDate(2026, 3, 20);
        QVERIFY(activateStockCount(*conn, id, ctx).ok());
        auto f = openForm({.mode = QStringLiteral("2"), .id = id, .condition = {}, .values = {}});
        QVERIFY(enabled(*f, "jz"));
        QVERIFY(postStockCount(*conn, id, ctx).ok());
        const int documents = conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain").toInt();
        pressExpecting(*f, "jz", {QStringLiteral("该单据已记帐,不能修改或删除!")});
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), documents);
        QCOMPARE(f->documentId(), id);
        QCOMPARE(f->header().text(8), QStringLiteral("李四"));   // as stored
        QVERIFY(!enabled(*f, "jz"));
        QVERIFY(enabled(*f, "re"));
        QVERIFY(f->close());
    }

    // A count chosen in a list shows its state in the buttons and the mark:
    // under KF_Forbid the warehouse's freeze decides, otherwise the count's flag.
    void shownCountState_data()
    {
        QTest::addColumn<int>("forbid");
        QTest::addColumn<bool>("activate");
        QTest::addColumn<bool>("thawed");   // the warehouse freed meanwhile
        QTest::addColumn<bool>("mark");
        QTest::addColumn<bool>("jh");
        QTest::newRow("saved") << 1 << false << false << false << true;
        QTest::newRow("activated, warehouse frozen") << 1 << true << false << true << false;
        QTest::newRow("activated, warehouse freed meanwhile") << 1 << true << true << false << true;
        QTest::newRow("activated without the freeze option") << 0 << true << false << true << false;
    }
    void shownCountState()
    {
        QFETCH(int, forbid);
        QFETCH(bool, activate);
        QFETCH(bool, thawed);
        QFETCH(bool, mark);
        QFETCH(bool, jh);
        frame->stockOptions().KF_Forbid = forbid;
        CountContext ctx;
        ctx.options = frame->stockOptions();
        ctx.operatorName = QStringLiteral("仓管.张三");
        ctx.loginDate = QDate(2026, 3, 20);
        StockCount count;
        count.header.warehouse = QStringLiteral("W1");
        count.header.date = QDate(2026, 3, 20);
        CountFill fill;
        fill.warehouse = QStringLiteral("W1");
        fill.date = count.header.date;
        fillCountFromStock(*conn, fill, count.lines);
        QVERIFY(saveStockCount(*conn, count, ctx).ok());
        if (activate)
            QVERIFY(activateStockCount(*conn, count.header.id, ctx).ok());
        if (thawed)
            conn->exec("UPDATE Gy_Warehouse SET FreezeFlag = 0");

        auto f = openForm({.mode = QStringLiteral("2"),
                           .id = count.header.id,
                           .condition = QStringLiteral("a.WhCode = ?"),
                           .values = {QStringLiteral("W1")}});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(f->header().text(1), QStringLiteral("原料库"));
        QCOMPARE(f->lines().usedLines(), 3);
        QCOMPARE(f->activeMark()->isVisible(), mark);
        QCOMPARE(enabled(*f, "jh"), jh);
        QCOMPARE(enabled(*f, "jz"), !jh);
        QVERIFY(!enabled(*f, "re"));
        QVERIFY(enabled(*f, "zb"));
        QVERIFY(f->close());
        QVERIFY(!frame->handOver().changed);   // only shown: the list need not refresh
    }

    // The chooser: checking a class checks the classes below it and lists
    // their materials in stock, all selected; what stays selected is chosen.
    // From the window it fills the lines with the chosen materials only.
    void materialChooser()
    {
        {
            KF_FrmMateChoice chooser(*frame, QStringLiteral("W1"));
            QCOMPARE(chooser.windowTitle(), QStringLiteral("物料选择"));
            QCOMPARE(chooser.tree()->topLevelItem(0)->child(0)->child(0)->text(0), QStringLiteral("(0101)铜版纸类"));
            chooser.checkClass(QStringLiteral("01"), true);
            QCOMPARE(chooser.tree()->topLevelItem(0)->child(0)->child(0)->checkState(0), Qt::Checked);
            LayoutGrid& list = chooser.list();
            QCOMPARE(list.rows() - list.fixedRows(), 2);
            QCOMPARE(list.textMatrix(list.fixedRows(), list.findColumn("001")), QStringLiteral("M1"));
            list.setIsSelected(list.fixedRows(), false);
            QTest::mouseClick(chooser.chooseButton(), Qt::LeftButton);
            QCOMPARE(chooser.chosen(), QStringList {QStringLiteral("M2")});
        }
        auto f = openForm();
        pressExpecting(*f, "choice", {QStringLiteral("请选择仓库!")});
        typeBox(*f, 1, QStringLiteral("W1"));
        {
            TestDialogScript script;
            script.form<KF_FrmMateChoice>([](KF_FrmMateChoice& c) {
                c.checkClass(QString(), true);   // the root: every class
                QTest::mouseClick(c.chooseButton(), Qt::LeftButton);
            });
            QVERIFY(f->press(QStringLiteral("choice")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->lines().usedLines(), 3);
        {   // Left by "退出": the lines stay.
            TestDialogScript script;
            script.form<KF_FrmMateChoice>([](KF_FrmMateChoice& c) { c.exitButton()->click(); });
            QVERIFY(f->press(QStringLiteral("choice")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->lines().usedLines(), 3);
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

    // The blank count sheet of a saved count, printed from the window to PDF.
    void blankSheetFromTheWindow()
    {
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("W1"));
        pressExpecting(*f, "pk", {QStringLiteral("是否对整个仓库进行盘点?")});
        pressExpecting(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
        QVERIFY(enabled(*f, "zb"));
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("stock_count_sheet.pdf"));
        {
            TestDialogScript script;
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                QString why;
                QVERIFY2(writePdf(p.Tydy(), pdf, {}, &why), qPrintable(why));
                const QString texts = printtest::pageTexts(p.Tydy(), 0).join('|');
                QVERIFY2(texts.contains(QStringLiteral("盘点单制表")), qPrintable(texts));
                // The blank columns: counted quantity, counted auxiliary quantity and cause.
                for (const char* blank : {"盘点数量", "辅助盘点数量", "盈亏原因"})
                    QVERIFY2(texts.contains(QString::fromUtf8(blank)), blank);
                QVERIFY2(texts.contains(QStringLiteral("黑墨")), qPrintable(texts));
                QVERIFY2(texts.contains(QStringLiteral("原料库")), qPrintable(texts));
                p.key(QStringLiteral("fh"))->trigger();
            });
            QVERIFY(f->press(QStringLiteral("zb")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(QFile::exists(pdf));
        {   // The count itself previewed, its counted and book quantities printed.
            TestDialogScript script;
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                const QString texts = printtest::pageTexts(p.Tydy(), 0).join('|');
                QVERIFY2(texts.contains(QStringLiteral("盘点单")), qPrintable(texts));
                QVERIFY2(texts.contains(QStringLiteral("黑墨")), qPrintable(texts));
                p.key(QStringLiteral("fh"))->trigger();
            });
            QVERIFY(f->press(QStringLiteral("yl")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(f->close());
    }
};

QTEST_MAIN(TstCountForm)
#include "tst_count_form.moc"
