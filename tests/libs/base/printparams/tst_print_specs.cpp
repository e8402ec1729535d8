// The print formats on a fresh account set: the spec sizes
// window with its two pick lists and the diagram chooser, driven as a user
// drives them, and the work order's print format chooser that narrows the
// stored print formats by cut count and number of ups.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QTest>

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/hand_over.h"
#include "common/windows/printspec/frm_yjggxz.h"
#include "common/windows/printspec/print_spec.h"
#include "libs/base/printparams/frm_tpxz.h"
#include "libs/base/printparams/gy_set_ggcc.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

// Picks the item `text` of a combo as a click on the list does.
void pick(QComboBox* combo, const QString& text)
{
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// Fills the card: code, name, item X and Y, paper, ups, cut way, cut X and Y.
void fill(Gy_setGGCC& w, const QStringList& v)
{
    const int boxes[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        if (w.card.box(boxes[i])->Enabled())
            test::typeInCard(w, boxes[i], v.value(i));
    if (!v.value(4).isEmpty())
        pick(w.spec.Combo1, v.value(4));
    test::typeInCard(w, 8, v.value(5));
    if (!v.value(6).isEmpty())
        pick(w.spec.Combo2, v.value(6));
    test::typeInCard(w, 6, v.value(7));
    test::typeInCard(w, 7, v.value(8));
}

// Clicks a diagram; the chooser that opens double-clicks its item `item`
// (-1: none, it is closed) after `look` has seen it.
void chooseDiagram(Gy_setGGCC& w, int target, int item, const std::function<void(FrmTPXZ&)>& look = {})
{
    TestDialogScript script;
    script.form<FrmTPXZ>([&](FrmTPXZ& c) {
        if (look)
            look(c);
        if (item >= 0) {
            QListWidgetItem* it = c.ListView1->item(item);
            QVERIFY(it);
            emit c.ListView1->itemDoubleClicked(it);
        } else {
            c.reject();
        }
    });
    QTest::mouseClick(target == 1 ? w.spec.Image1() : w.spec.Image2(), Qt::LeftButton);
}

// The stored picture of a title, as the screen shows it.
QImage storedImage(Connection& conn, const char* title)
{
    QImage image;
    image.loadFromData(
        conn.scalar("SELECT BinData FROM Gy_images WHERE title = ?", {QString::fromLatin1(title)}).toByteArray());
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

QStringList itemTexts(const QListWidget* list)
{
    QStringList t;
    for (int i = 0; i < list->count(); ++i)
        t << list->item(i)->text();
    return t;
}

}   // namespace

class TstPrintSpecs : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBSPECS"), {QStringLiteral("Gy_setGGCC"), QStringLiteral("Gy_setGGCC_Edit")});
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        conn->exec("DELETE FROM GY_printVersion");
        conn->exec("DELETE FROM Gy_images WHERE title IN ('18a', '8b')");
    }

    // A print format added with its picks and both diagrams, changed (a
    // diagram removed) and deleted.
    void addChangeDelete()
    {
        Gy_setGGCC w(*frame);
        w.show();
        // The two lists start with a blank item, then the rows in their order.
        QCOMPARE(w.spec.Combo1->itemText(0), QStringLiteral(" "));
        QCOMPARE(w.spec.Combo1->itemText(1), QStringLiteral("正度"));
        QCOMPARE(w.spec.Combo2->itemText(1), QStringLiteral("全开"));
        w.key("zj")->trigger();
        QCOMPARE(w.editMode(), 1);
        fill(w,
             {"S01", QStringLiteral("正度8开2联"), "260", "185", QStringLiteral("正度"), "2", QStringLiteral("8开"),
              "380", "265"});
        QCOMPARE(w.card.text(5), QStringLiteral("8"));
        QCOMPARE(w.card.text(9), QStringLiteral("1092"));
        QCOMPARE(w.spec.lblYZ()->text(), QStringLiteral("原纸尺寸：1092×787"));
        QCOMPARE(w.spec.lblzy()->text(), QStringLiteral("开纸方式：8开"));

        // The cutting diagram from the pictures of the cut count 8.
        chooseDiagram(w, 1, 1, [](FrmTPXZ& c) {
            QCOMPARE(itemTexts(c.ListView1), (QStringList {"8a", "8a2"}));
            QCOMPARE(c.panel2->text(), QStringLiteral("图片数量: 2"));
            test::shot(c, "spec_diagram_chooser");
        });
        QVERIFY(w.spec.Image1()->hasPicture());
        QCOMPARE(rgb(w.spec.Image1()->pixmap().toImage()), storedImage(*conn, "8a2"));   // the second item
        // The imposition diagram from those of the number of ups; its captions follow the card.
        chooseDiagram(w, 2, 0, [](FrmTPXZ& c) { QCOMPARE(itemTexts(c.ListView1), (QStringList {"2a", "2a2"})); });
        QVERIFY(w.spec.Image2()->hasPicture());
        QCOMPARE(w.spec.Label1()->text(), QStringLiteral("开纸尺寸：380×265"));
        QCOMPARE(w.spec.Label3()->text(), QStringLiteral("印件尺寸：260×185"));
        test::shot(w, "spec_sizes");

        test::pressSave(w, QStringLiteral("保存完毕!"));
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(w.card.text(0), QString());
        QVERIFY(!w.spec.Image1()->hasPicture());
        QCOMPARE(w.spec.Combo1->currentText(), QString());
        RecordSet rs = conn->query("SELECT * FROM GY_printVersion WHERE NameID = 'S01'");
        QCOMPARE(rs.count(), 1);
        const Row r = rs.first();
        QCOMPARE(r.string("YinJianVerName"), QStringLiteral("正度8开2联"));
        QCOMPARE(r.toDouble("YinJianSizeX"), 260.0);
        QCOMPARE(r.string("ZhiDuVersion"), QStringLiteral("正度"));
        QCOMPARE(r.toDouble("yzChang"), 1092.0);
        QCOMPARE(r.toDouble("yzKuan"), 787.0);
        QCOMPARE(r.string("VersionStr"), QStringLiteral("8开"));
        QCOMPARE(r.toInt("YinZhangVersion"), 8);
        QCOMPARE(r.toDouble("YinZhangLianShu"), 2.0);
        QVERIFY(r.isNull("VerApply"));
        QImage kzt, lbt;
        QVERIFY(kzt.loadFromData(r.value("YinJianKZT").toByteArray()));
        QVERIFY(lbt.loadFromData(r.value("YinJianLBT").toByteArray()));
        QCOMPARE(rgb(kzt), storedImage(*conn, "8a2"));
        QCOMPARE(rgb(lbt), storedImage(*conn, "2a"));
        const int row = w.findCodeRow("S01");
        QVERIFY(row >= 0);
        QCOMPARE(w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn("006")), QStringLiteral("8"));
        QCOMPARE(w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn("012")), QStringLiteral("8开"));

        // A change shows the stored copies (a paper size changed since is not
        // read), drops the cutting diagram and keeps the name.
        conn->exec("UPDATE Gy_printSetZhiDu SET zdChang = 1000 WHERE zdName = '正度'");
        w.CzxsGrid.select(row, 1);
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 2);
        QCOMPARE(w.spec.lblzy()->text(), QStringLiteral("开纸方式：  8开"));
        QCOMPARE(w.spec.Combo2->currentText(), QStringLiteral("8开"));
        QVERIFY(w.spec.Image1()->hasPicture());
        w.spec.Frame2->DeleteButton->click();
        QVERIFY(!w.spec.Image1()->hasPicture());
        test::typeInCard(w, 8, "4");
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(w.card.text(1), QString());
        conn->exec("UPDATE Gy_printSetZhiDu SET zdChang = 1092 WHERE zdName = '正度'");
        rs = conn->query("SELECT * FROM GY_printVersion WHERE NameID = 'S01'");
        QCOMPARE(rs.first().toDouble("YinZhangLianShu"), 4.0);
        QCOMPARE(rs.first().toDouble("yzChang"), 1092.0);
        QVERIFY(rs.first().value("YinJianKZT").toByteArray().isEmpty());
        QVERIFY(!rs.first().value("YinJianLBT").toByteArray().isEmpty());

        // Deleted after the confirmation.
        w.CzxsGrid.select(w.findCodeRow("S01"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM GY_printVersion"), 0);
        QCOMPARE(w.findCodeRow("S01"), -1);
    }

    // A stored print format with every column set, opened as the list opens it and saved
    // untouched, keeps every column.
    void storedSpecSavedAgain()
    {
        conn->exec("INSERT INTO GY_printVersion (NameID, YinJianVerName, YinJianSizeX, YinJianSizeY, ZhiDuVersion, "
                   "yzChang, yzKuan, VersionStr, YinZhangVersion, YinZhangSizeX, YinZhangSizeY, YinZhangLianShu, "
                   "YinZhangXGeshu, YinZhangXSize, VerApply) VALUES ('S02', ?, 210.5, 285, ?, 1092, 787, ?, 8, "
                   "380, 265, 2, 3, '3x2', ?)",
                   {QStringLiteral("正度16开"), QStringLiteral("正度"), QStringLiteral("8开"), QStringLiteral("画册")});
        const QString row = QStringLiteral("SELECT * FROM GY_printVersion WHERE NameID = 'S02'");
        const QStringList before = test::storedColumns(*conn, row);
        Gy_setGGCC w(*frame);
        w.show();
        w.CzxsGrid.select(w.findCodeRow("S02"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 2);
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(test::storedColumns(*conn, row), before);
    }

    // A stored diagram that is no picture: the card skips it without a word (a message would
    // fail the test: no dialog is scripted) and shows the rest of the row.
    void diagramThatIsNoPicture()
    {
        conn->exec("INSERT INTO GY_printVersion (NameID, YinJianVerName, YinJianSizeX, YinJianSizeY, YinJianKZT) "
                   "VALUES ('S98', ?, 100, 200, ?)",
                   {QStringLiteral("坏图规格"), QByteArray("no picture at all")});
        {
            Gy_setGGCC w(*frame);
            w.show();
            w.CzxsGrid.select(w.findCodeRow("S98"), 1);
            w.key("xg")->trigger();
            QCOMPARE(w.editMode(), 2);
            QVERIFY(!w.spec.Image1()->hasPicture());
            QCOMPARE(w.card.text(1), QStringLiteral("坏图规格"));
            w.QxCommand->click();
        }
        conn->exec("DELETE FROM GY_printVersion WHERE NameID = 'S98'");
    }

    // Each refusal of a save, in the order the card is checked; nothing is written.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("card");
        QTest::addColumn<QString>("message");
        const QString p = QStringLiteral("正度"), c = QStringLiteral("8开");
        QTest::newRow("duplicate code") << QStringList {"E01", "N", "100", "80", p, "2", c, "380", "265"}
                                        << QStringLiteral("编码重复!");
        QTest::newRow("duplicate name")
            << QStringList {"S02", QStringLiteral("已有规格"), "100", "80", p, "2", c, "380", "265"}
            << QStringLiteral("规格名称重复!");
        QTest::newRow("empty code") << QStringList {"", "N", "100", "80", p, "2", c, "380", "265"}
                                    << QStringLiteral("编码不能为空!");
        QTest::newRow("empty item width")
            << QStringList {"S02", "N", "100", "", p, "2", c, "380", "265"} << QStringLiteral("印件宽Y(mm)不能为空!");
        QTest::newRow("no paper size") << QStringList {"S02", "N", "100", "80", "", "2", c, "380", "265"}
                                       << QStringLiteral("纸度不能为空!");
        QTest::newRow("no cut way") << QStringList {"S02", "N", "100", "80", p, "2", "", "380", "265"}
                                    << QStringLiteral("开纸描述不能为空!");
        QTest::newRow("zero item length") << QStringList {"S02", "N", "0", "80", p, "2", c, "380", "265"}
                                          << QStringLiteral("印件长X(mm)必须是大于零的数字!");
        QTest::newRow("zero ups") << QStringList {"S02", "N", "100", "80", p, "0.0", c, "380", "265"}
                                  << QStringLiteral("排版联数必须是大于零的数字!");
        QTest::newRow("cut larger than the sheet") << QStringList {"S02", "N", "100", "80", p, "2", c, "1100", "265"}
                                                   << QStringLiteral("开纸尺寸不能大于原纸尺寸!");
        QTest::newRow("item larger than the cut") << QStringList {"S02", "N", "100", "400", p, "2", c, "380", "265"}
                                                  << QStringLiteral("印件尺寸不能大于开纸尺寸!");
        QTest::newRow("item turned fits")
            << QStringList {"S02", "N", "265", "370", p, "2", c, "380", "265"} << QStringLiteral("保存完毕!");
    }
    void refusals()
    {
        QFETCH(QStringList, card);
        QFETCH(QString, message);
        conn->exec("INSERT INTO GY_printVersion (NameID, YinJianVerName) VALUES ('E01', '已有规格')");
        Gy_setGGCC w(*frame);
        w.show();
        w.key("zj")->trigger();
        fill(w, card);
        test::pressSave(w, message);
        const bool saved = message == QStringLiteral("保存完毕!");
        QCOMPARE(count("SELECT COUNT(*) FROM GY_printVersion"), saved ? 2 : 1);
        QCOMPARE(w.editMode(), saved ? 0 : 1);
    }

    // The diagram chooser offers the titles "<n>a..." only, needs a complete
    // card, and leaves the diagram alone when closed without a choice.
    void diagramChooser()
    {
        conn->exec("INSERT INTO Gy_images (title, BinData) SELECT '18a', BinData FROM Gy_images WHERE title = '2a'");
        conn->exec("INSERT INTO Gy_images (title, BinData) SELECT '8b', BinData FROM Gy_images WHERE title = '2a'");
        Gy_setGGCC w(*frame);
        w.show();
        w.key("zj")->trigger();
        {
            TestDialogScript script;
            script.message(QStringLiteral("信息填写完整方可调用开纸图!"));
            QTest::mouseClick(w.spec.Image1(), Qt::LeftButton);
        }
        fill(w, {"S03", "N", "100", "80", QStringLiteral("正度"), "7", QStringLiteral("8开"), "380", "265"});
        // The blank item of a list takes back what its pick copied.
        pick(w.spec.Combo1, QStringLiteral(" "));
        QCOMPARE(w.card.text(4) + w.card.text(9) + w.card.text(10) + w.spec.lblYZ()->text(), QString());
        pick(w.spec.Combo2, QStringLiteral(" "));
        QCOMPARE(w.card.text(5) + w.card.text(11) + w.spec.lblzy()->text(), QString());
        pick(w.spec.Combo1, QStringLiteral("正度"));
        pick(w.spec.Combo2, QStringLiteral("8开"));
        QCOMPARE(w.card.text(5), QStringLiteral("8"));
        chooseDiagram(w, 1, -1, [](FrmTPXZ& c) { QCOMPARE(itemTexts(c.ListView1), (QStringList {"8a", "8a2"})); });
        QVERIFY(!w.spec.Image1()->hasPicture());
        // No picture for 7 ups: an empty list, a double click chooses nothing.
        chooseDiagram(w, 2, -1, [](FrmTPXZ& c) {
            QCOMPARE(c.ListView1->count(), 0);
            QCOMPARE(c.panel2->text(), QString());
            c.ClickedIndex = 1;   // left from an earlier opening
            emit c.ListView1->itemDoubleClicked(nullptr);
            QVERIFY(c.isVisible());
        });
        QVERIFY(!w.spec.Image2()->hasPicture());
        QCOMPARE(w.spec.Label1()->text(), QStringLiteral("开纸尺寸：380×265"));   // set before the chooser opened
        // A stored picture that is no picture stops the load there.
        conn->exec("UPDATE Gy_images SET BinData = ? WHERE title = '8a2'", {QByteArray("not a picture")});
        {
            TestDialogScript script;
            script.message(QStringLiteral("481 图片无效: 8a2"));
            script.form<FrmTPXZ>([](FrmTPXZ& c) {
                QCOMPARE(itemTexts(c.ListView1), QStringList {"8a"});
                c.reject();
            });
            QTest::mouseClick(w.spec.Image1(), Qt::LeftButton);
        }
        conn->exec("UPDATE Gy_images SET BinData = (SELECT BinData FROM Gy_images WHERE title = '8a') "
                   "WHERE title = '8a2'");
        // In browse the card takes no clicks.
        w.QxCommand->click();
        QVERIFY(!w.Frame1->isEnabled());
    }

    // A print format deleted by another workstation: opening it and saving
    // a change to it both say so in the window's words.
    void goneMeanwhile()
    {
        conn->exec("INSERT INTO GY_printVersion (NameID, YinJianVerName, YinJianSizeX, YinJianSizeY, ZhiDuVersion, "
                   "yzChang, yzKuan, VersionStr, YinZhangVersion, YinZhangSizeX, YinZhangSizeY, YinZhangLianShu) "
                   "VALUES ('G1', 'N', 100, 80, '正度', 1092, 787, '8开', 8, 380, 265, 2)");
        Gy_setGGCC w(*frame);
        w.CzxsGrid.select(w.findCodeRow("G1"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 2);
        conn->exec("DELETE FROM GY_printVersion");
        test::pressSave(w, QStringLiteral("该记录不存在,请刷新当前数据!"));
        QCOMPARE(w.editMode(), 2);
        QCOMPARE(w.card.text(0), QStringLiteral("G1"));
        w.QxCommand->click();
        {
            TestDialogScript script;
            script.message(QStringLiteral(" 没有记录,请刷新当前数据!"));
            w.key("xg")->trigger();
        }
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM GY_printVersion"), 0);
    }

    // What a document takes over from a print format: the format text with
    // the pieces per sheet, the caption lines and the diagrams.
    void specForDocuments_data()
    {
        QTest::addColumn<QVariant>("paper");
        QTest::addColumn<QVariant>("cuts");
        QTest::addColumn<QVariant>("ups");
        QTest::addColumn<QString>("format");
        const QVariant p = QStringLiteral("正度");
        QTest::newRow("8 cuts of 2 ups") << p << QVariant(8) << QVariant(2.0) << QStringLiteral("正度16开");
        QTest::newRow("1.5 to the even 2") << p << QVariant(3) << QVariant(0.5) << QStringLiteral("正度2开");
        QTest::newRow("2.5 to the even 2") << p << QVariant(5) << QVariant(0.5) << QStringLiteral("正度2开");
        QTest::newRow("a cut count of 4.5") << p << QVariant(4.5) << QVariant(1.0) << QStringLiteral("正度4开");
        QTest::newRow("no cut count") << p << QVariant() << QVariant(2.0) << QStringLiteral("正度0开");
        QTest::newRow("no paper size") << QVariant() << QVariant(8) << QVariant(2.0) << QStringLiteral("16开");
    }
    void specForDocuments()
    {
        QFETCH(QVariant, paper);
        QFETCH(QVariant, cuts);
        QFETCH(QVariant, ups);
        QFETCH(QString, format);
        conn->exec("INSERT INTO GY_printVersion (NameID, YinJianVerName, YinJianSizeX, YinJianSizeY, ZhiDuVersion, "
                   "yzChang, yzKuan, VersionStr, YinZhangVersion, YinZhangSizeX, YinZhangSizeY, YinZhangLianShu, "
                   "YinJianLBT) VALUES ('P1', 'N', 100, 80, ?, 1092, 787, '8开', ?, 380, 265, ?, ?)",
                   {paper, cuts, ups, QByteArray("lbt")});
        const std::optional<PrintSpec> s = readPrintSpecification(*conn, QStringLiteral(" P1 "));
        QVERIFY(s);
        QCOMPARE(s->formatText(), format);
        QCOMPARE(s->paperSizeCaption(), QStringLiteral("原纸尺寸：1092×787"));
        QCOMPARE(s->cutWayCaption(), QStringLiteral("开纸方式：  8开"));
        QCOMPARE(s->cutSheetCaption(), QStringLiteral("开纸尺寸：380×265"));
        QCOMPARE(s->printItemCaption(), QStringLiteral("印件尺寸：100×80"));
        QCOMPARE(s->upsDiagram, QByteArray("lbt"));
        QVERIFY(s->cutDiagram.isEmpty());
        QVERIFY(!readPrintSpecification(*conn, QStringLiteral("P2")));
    }

    // The work order's chooser: every print format in code order, narrowed by
    // cut count and ups; a clicked one in the card; the choice handed back.
    void selectionDialog()
    {
        const QByteArray picture = conn->scalar("SELECT BinData FROM Gy_images WHERE title = '4a'").toByteArray();
        const struct
        {
            const char* code;
            const char* name;
            int cuts;
            double ups;
        } specs[] = {{"C3", "三号", 8, 2}, {"A1", "一号", 8, 4}, {"B2", "二号", 16, 2}, {"D4", "四号", 4, 0.5}};
        for (const auto& s : specs)
            conn->exec("INSERT INTO GY_printVersion (NameID, YinJianVerName, YinJianSizeX, YinJianSizeY, ZhiDuVersion, "
                       "yzChang, yzKuan, VersionStr, YinZhangVersion, YinZhangSizeX, YinZhangSizeY, YinZhangLianShu, "
                       "YinJianKZT) VALUES (?, ?, 100, 80, '正度', 1092, 787, '8开', ?, 380, 265, ?, ?)",
                       {QString::fromLatin1(s.code), QString::fromUtf8(s.name), s.cuts, s.ups, picture});
        FrmYJGGXZ d(*frame);
        auto codes = [&d] {
            QStringList c;
            for (int r = d.CzxsGrid.fixedRows(); r < d.CzxsGrid.rows(); ++r)
                c << d.CzxsGrid.textMatrix(r, d.CzxsGrid.findColumn("001"));
            return c;
        };
        QCOMPARE(codes(), (QStringList {"A1", "B2", "C3", "D4"}));
        QVERIFY(!d.Frame1->isEnabled());
        // "开纸 … 开" round the cut-count box, the box standing in the words' gap.
        QLabel *cut = nullptr, *cuts = nullptr;
        for (QLabel* l : d.findChildren<QLabel*>()) {
            if (l->text() == QStringLiteral("开纸"))
                cut = l;
            else if (l->text() == QStringLiteral("开"))
                cuts = l;
        }
        QVERIFY(cut && cuts);
        QVERIFY(cut->geometry().right() <= d.Text1->geometry().left());
        QVERIFY(cuts->geometry().left() >= d.Text1->geometry().right());

        const struct
        {
            const char* cuts;
            const char* ups;
            QStringList expected;
        } queries[] = {
            {"8", "", {"A1", "C3"}}, {"8", "2", {"C3"}},     {" ", "2", {"B2", "C3"}},          {"", "0.5", {"D4"}},
            {"8", "abc", {}},        {"8.0", " 4 ", {"A1"}}, {"", "", {"A1", "B2", "C3", "D4"}}};
        for (const auto& q : queries) {
            d.Text1->setText(QString::fromLatin1(q.cuts));
            d.Text2->setText(QString::fromLatin1(q.ups));
            d.Command1->click();
            QCOMPARE(codes(), q.expected);
        }

        // A clicked row fills the card; a query empties it again.
        d.CzxsGrid.select(d.CzxsGrid.fixedRows() + 2, 1);
        d.ShowCurrentSpecification();
        QCOMPARE(d.card.text(0), QStringLiteral("C3"));
        QCOMPARE(d.card.text(8), QStringLiteral("2"));
        QCOMPARE(d.spec.Combo1->currentText(), QStringLiteral("正度"));
        QCOMPARE(d.spec.lblzy()->text(), QStringLiteral("开纸方式：  8开"));
        QVERIFY(d.spec.Image1()->hasPicture());
        QVERIFY(!d.spec.Image2()->hasPicture());
        test::shot(d, "spec_selection");
        // A print format deleted since the list was read.
        conn->exec("DELETE FROM GY_printVersion WHERE NameID = 'D4'");
        d.CzxsGrid.select(d.CzxsGrid.fixedRows() + 3, 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral(" 没有记录,请刷新当前数据!"));
            d.ShowCurrentSpecification();
        }
        QCOMPARE(d.card.text(0), QString());

        // The choice through the opener's call: code and name come back.
        frame->handOver().code = QStringLiteral("old");
        {
            TestDialogScript script;
            script.form<FrmYJGGXZ>([](FrmYJGGXZ& f) {
                f.Text1->setText("8");
                f.Command1->click();
                f.CzxsGrid.select(f.CzxsGrid.fixedRows() + 1, 1);
                f.Toolbar1->actions().at(0)->trigger();   // "确定"
            });
            const std::optional<PrintSpecChoice> c = choosePrintSpecification(*frame);
            QVERIFY(c);
            QCOMPARE(c->code, QStringLiteral("C3"));
            QCOMPARE(c->name, QStringLiteral("三号"));
        }
        QCOMPARE(frame->handOver().code, QStringLiteral("C3"));
        QCOMPARE(frame->handOver().name, QStringLiteral("三号"));
        // A click on a title sorts nothing; a column dragged elsewhere by the mouse: the choice
        // still takes code and name, and the close keeps the new order for the next opening.
        {
            TestDialogScript script;
            script.form<FrmYJGGXZ>([](FrmYJGGXZ& f) {
                auto& g = f.CzxsGrid;
                const int nameCol = g.findColumn(QStringLiteral("002"));
                const int codeCol = g.findColumn(QStringLiteral("001"));
                QStringList codes;
                for (int r = g.fixedRows(); r < g.rows(); ++r)
                    codes << g.textMatrix(r, codeCol);
                QWidget* view = g.viewport();
                const auto at = [&g, view](int col) {
                    return g.cellRect(0, col).center() - view->geometry().topLeft();
                };
                QTest::mouseClick(view, Qt::LeftButton, {}, at(nameCol));
                QStringList after;
                for (int r = g.fixedRows(); r < g.rows(); ++r)
                    after << g.textMatrix(r, codeCol);
                QCOMPARE(after, codes);
                const QPoint from = at(nameCol);
                const QPoint to = at(nameCol + 2);
                QTest::mousePress(view, Qt::LeftButton, {}, from);
                for (const QPoint& p : {from + QPoint(QApplication::startDragDistance() + 2, 0), to}) {
                    QMouseEvent move(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                                     Qt::NoModifier);
                    QApplication::sendEvent(view, &move);
                }
                QTest::mouseRelease(view, Qt::LeftButton, {}, to);
                QCOMPARE(g.findColumn(QStringLiteral("002")), nameCol + 2);
                f.CzxsGrid.select(f.CzxsGrid.fixedRows(), 1);
                f.Choose();
            });
            const std::optional<PrintSpecChoice> c = choosePrintSpecification(*frame);
            QVERIFY(c);
            QCOMPARE(c->code, QStringLiteral("A1"));
            QCOMPARE(c->name, QStringLiteral("一号"));
        }
        QCOMPARE(conn->scalar("SELECT ColId FROM xt_grid WHERE Grid_Code = 'Gy_setGGCC' AND ColIndex = '002'").toInt(),
                 4);
        QCOMPARE(conn->scalar("SELECT ColId FROM xt_grid WHERE Grid_Code = 'Gy_setGGCC' AND ColIndex = '003'").toInt(),
                 2);
        conn->exec("UPDATE xt_grid SET ColId = CAST(ColIndex AS INTEGER) WHERE Grid_Code = 'Gy_setGGCC' AND "
                   "ColIndex <> '000'");

        // Leaving with "退出" hands nothing back; choosing from an empty list empty values.
        {
            TestDialogScript script;
            script.form<FrmYJGGXZ>([](FrmYJGGXZ& f) { f.Toolbar1->actions().at(1)->trigger(); });
            QVERIFY(!choosePrintSpecification(*frame));
        }
        {
            TestDialogScript script;
            script.form<FrmYJGGXZ>([](FrmYJGGXZ& f) {
                f.Text1->setText("99");
                f.Command1->click();
                f.Choose();
            });
            const std::optional<PrintSpecChoice> c = choosePrintSpecification(*frame);
            QVERIFY(c);
            QCOMPARE(c->code, QString());
        }
        // Without the card's layout the chooser does not open; the opener is told.
        conn->exec("UPDATE Xt_text_input SET Text_Group_Code = 'Gy_setGGCC_off' WHERE Text_Group_Code = 'Gy_setGGCC'");
        {
            TestDialogScript script;
            script.message(QString());
            QVERIFY(!choosePrintSpecification(*frame));
        }
        conn->exec("UPDATE Xt_text_input SET Text_Group_Code = 'Gy_setGGCC' WHERE Text_Group_Code = 'Gy_setGGCC_off'");
    }
};

QTEST_MAIN(TstPrintSpecs)
#include "tst_print_specs.moc"
