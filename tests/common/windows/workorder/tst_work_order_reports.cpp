// The work order prints on a fresh account set restored from the template: the three stored
// layouts as the template holds them, the fill of the work order report, the second work order
// report and the component work order report from one work order (tables of label and text),
// the row limits, the error path and a work order that is not saved, each report written to PDF
// and read back, and the component chooser with the preview driven as a user would.
#include "common/forms/frame/library_frame.h"
#include "common/forms/print/preview_window.h"
#include "common/windows/workorder/work_order_reports.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QBuffer>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

// The three numbers the fixture stores. SCD2099010001, which several tests use, is left out of it
// on purpose and stands for a work order that is not saved.
const QString kWo = QStringLiteral("SCD2024050001");
const QString kWoMany = QStringLiteral("SCD2024050002");
const QString kWoBroken = QStringLiteral("SCD2024050003");

// Encodes a one-colour picture in memory, as the bytes a picture column holds. The size passed in
// is what pictures() reads back, so it has to survive the trip through the database. The fill is
// needed because a new QImage has undefined pixels.
QByteArray png(const QColor& colour, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Writes the same header row for each work order; only the number differs. The quantities 1000, 20
// and 30 matter together: the work order report shows 1000 本, the component report their sum, 1050
// 本.
void header(Connection& c, const QString& number)
{
    c.exec(
        QStringLiteral(
            "INSERT INTO YW_printGD (scdh, kdrq, jhrq, jbr, khmc, khry, shdz, shfs, lxdh, yjmc, Model, yjsl, yjsla, "
            "yjslb, yjdw, ym, ddbh, yjbh, zdrq, zdr, bzyq, Checker, yjsm, sfzdwf, ifJJ, yjc, yjk) "
            "VALUES (?, ?, ?, '李四', '华光出版社', '王五', '北京路 1 号', '送货', '010-12345678', '企业画册', 'A4', "
            "1000, 20, 30, '本', 32, 'XSDD2024050003', 'P001', '2013-07-08 10:20:17', '张三', '纸箱', '赵六', "
            "'说明文字', 1, 0, 210, 285)"),
        {number, QDate(2024, 5, 17), QDate(2024, 5, 30)});
}

// Writes one component record. The fourth count, fmzs, is fixed at 0, so a spot colour reads "1+0"
// at most. The pictures are QVariant so that an empty one is stored as NULL.
void record(Connection& c, const QString& number, const QString& name, double zmys, double fmys, double zmzs,
            const QString& zbfs, double ps, double pbsl, double length, double width, double pieces,
            const QString& yzks, const QVariant& kzt, const QVariant& lbt)
{
    c.exec(QStringLiteral("INSERT INTO YW_printGDBJ (scdh, bjmc, zmys, fmys, zmzs, fmzs, zbfs, ps, pbsl, kzccc, "
                          "kzcck, kzks, yzks, kzt, lbt) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {number, name, zmys, fmys, zmzs, zbfs, ps, pbsl, length, width, pieces, yzks, kzt, lbt});
}

// Writes one paper row. sx is given explicitly because the reports list the papers by it and not
// by the order of the inserts. The supplied flag is stored as the word 是 or 否, not as a number.
void paper(Connection& c, const QString& number, double sx, const QString& part, const QString& name,
           const QString& size, const QVariant& zs, double jfs, bool supplied, const QString& remark)
{
    c.exec(QStringLiteral("INSERT INTO YW_printGDsubWL (scdh, sx, bjname, wlmc, wlgg, wldw, zs, jfs, sfzdz, beizhu) "
                          "VALUES (?, ?, ?, ?, ?, '张', ?, ?, ?, ?)"),
           {number, sx, part, name, size, zs, jfs, supplied ? QStringLiteral("是") : QStringLiteral("否"), remark});
}

// Writes one process row. jgsl is a QVariant so that a row can be stored with no quantity at all,
// which is the failing case, as against a quantity of 0, which is valid and prints nothing. No
// position is stored, and the expected texts list the rows of a class in the order they are
// inserted here.
void step(Connection& c, const QString& number, const QString& cls, const QString& part, const QString& name,
          const QString& press, const QVariant& jgsl, double fhs, const QString& technique = {}, bool supplied = false,
          bool givenOut = false)
{
    c.exec(QStringLiteral("INSERT INTO YW_printGDsubGX (scdh, gxfl, bjname, gxmc, jgjx, jgsl, fhs, dw, gyyq, sfzd, "
                          "sfwf) VALUES (?, ?, ?, ?, ?, ?, ?, '张', ?, ?, ?)"),
           {number, cls, part, name, press, jgsl, fhs, technique,
            supplied ? QStringLiteral("是") : QStringLiteral("否"),
            givenOut ? QStringLiteral("是") : QStringLiteral("否")});
}

// The values of gxfl that sort a process row into the press table, the pre-press text or the
// post-press text.
const QString kPress = QStringLiteral("印刷工序");
const QString kPre = QStringLiteral("印前工序");
const QString kPost = QStringLiteral("印后工序");

// Work order 1: three components, eight paper rows out of sx order, six press rows, eleven
// pre-press and ten post-press rows. Work order 2: eleven post-press rows. Work order 3: a
// pre-press row without a quantity.
void fixture(Connection& c)
{
    // Leaves exactly one company row whatever the template brought along. The blanks around the
    // name are deliberate: the title is expected as 华光印务生产工单, without them.
    c.exec(QStringLiteral("DELETE FROM GY_CompanyInfo"));
    c.exec(QStringLiteral("INSERT INTO GY_CompanyInfo (CoName) VALUES (' 华光印务 ')"));
    header(c, kWo);
    // 内文 is there twice, once with blanks around it. The chooser has to trim the name and still
    // list both rows, which gives four entries.
    for (const char* name : {"封面", " 内文 ", "内文", "插页"})
        c.exec(QStringLiteral("INSERT INTO YW_printBJ (scdh, bjname) VALUES (?, ?)"), {kWo, QString::fromUtf8(name)});
    // The blanks in " 对开 " must be gone in Label46. The two pictures have swapped proportions, 80
    // by 60 and 60 by 80, so exchanging them would be noticed.
    record(c, kWo, QStringLiteral("封面"), 4, 1, 1, QStringLiteral("正反版"), 4, 2, 787, 1092, 2,
           QStringLiteral(" 对开 "), png(Qt::blue, 80, 60), png(Qt::darkGreen, 60, 80));
    // A cut size of 0 by 0 is printed differently: the work order report leaves its label empty,
    // the component report prints "0*0". The 4 pieces turn the 0.5 sheets of paper row 3 into 2.
    record(c, kWo, QStringLiteral("内文"), 4, 0, 0, QStringLiteral("自翻版"), 32, 8, 0, 0, 4, QStringLiteral("四开"),
           QVariant(), QVariant());
    // A record with nothing but zeros. Its page count is left out of the component line of the
    // header, and its cut count and cut pieces stay empty although paper row 4 totals 11 sheets.
    record(c, kWo, QStringLiteral("插页"), 0, 0, 0, {}, 0, 0, 0, 0, 0, {}, QVariant(), QVariant());

    // Inserted first with sx 3, so a report that followed insertion order would show it as row 1.
    // The half sheet tests how fractions are written.
    paper(c, kWo, 3, QStringLiteral("内文"), QStringLiteral("双胶纸"), QStringLiteral("787*1092"), 0.5, 0, false,
          QStringLiteral("备注3"));
    // The one paper supplied by the customer. The work order report adds (自带) to its name, the
    // component report prints the bare name.
    paper(c, kWo, 1, QStringLiteral("封面"), QStringLiteral("铜版纸"), QStringLiteral("889*1194"), 1000, 50, true,
          QStringLiteral("备注1"));
    paper(c, kWo, 2, QStringLiteral("封面"), QStringLiteral("特种纸"), {}, 100, 5, false, {});
    paper(c, kWo, 4, QStringLiteral("插页"), QStringLiteral("轻型纸"), {}, 10, 1, false, {});
    paper(c, kWo, 5, QStringLiteral("内文"), QStringLiteral("胶版纸"), {}, 20, 0, false, {});
    paper(c, kWo, 6, QStringLiteral("内文"), QStringLiteral("牛皮纸"), {}, 30, 0, false, {});
    // Rows 8 and 7 lie beyond the six paper rows of the work order report. fills() checks for each
    // case that neither name turns up in a label.
    paper(c, kWo, 8, QStringLiteral("内文"), QStringLiteral("第八行"), {}, 1, 0, false, {});
    paper(c, kWo, 7, QStringLiteral("内文"), QStringLiteral("第七行"), {}, 1, 0, false, {});

    // The only press row of 封面, and the only one with both a quantity and an allowance: 1000 + 50
    // gives the total of 1050 张.
    step(c, kWo, kPress, QStringLiteral("封面"), QStringLiteral("印刷"), QStringLiteral("海德堡"), 1000, 50,
         QStringLiteral("UV上光"));
    // The two forms of a pre-press quantity. Without an allowance the text is 数量:2张; and with one
    // it is 数量(不含放耗数):2张;放耗数:1张;, as for the next row.
    step(c, kWo, kPre, QStringLiteral("封面"), QStringLiteral("制版"), {}, 2, 0);
    step(c, kWo, kPre, QStringLiteral("封面"), QStringLiteral("出片"), {}, 2, 1);
    // The trailing blank of the press name is expected back unchanged in ysjt2. With no technique
    // of its own the row adds nothing to the technique text.
    step(c, kWo, kPress, QStringLiteral("内文"), QStringLiteral("印刷"), QStringLiteral("小森 "), 2000, 0);
    // Quantity 0 has to leave sjzs3 empty. The stored blanks of the technique are trimmed; the
    // blank expected after 】 comes from the report, since 第五 gets one too and is stored without.
    step(c, kWo, kPress, QStringLiteral("内文"), QStringLiteral("印刷"), QStringLiteral("罗兰"), 0, 0,
         QStringLiteral(" 覆膜 "));
    // Supplied by the customer: the work order report says 客户自带; for this row, the component
    // report only names it.
    step(c, kWo, kPre, QStringLiteral("内文"), QStringLiteral("打样"), {}, 0, 0, {}, true);
    step(c, kWo, kPre, QStringLiteral("内文"), QStringLiteral("设计"), {}, 0, 0, QStringLiteral("外包设计"), false,
         true);
    step(c, kWo, kPress, QStringLiteral("插页"), QStringLiteral("印刷"), QStringLiteral("秋山"), 10, 1);
    // Fifth and sixth press rows. The work order report has room for four and must drop these two
    // from the technique text as well; the second report shows all six. They also bring 插页 to
    // three press rows, for which the component report leaves its first press and its technique
    // empty.
    step(c, kWo, kPress, QStringLiteral("插页"), QStringLiteral("印刷"), QStringLiteral("北人"), 5, 0,
         QStringLiteral("第五"));
    step(c, kWo, kPress, QStringLiteral("插页"), QStringLiteral("印刷"), QStringLiteral("北人2"), 1, 0,
         QStringLiteral("第六"));
    // Four pre-press rows are stored above, so the number in the name equals the position in the
    // list, and 前11 is the eleventh row, the one that must be dropped.
    for (int i = 5; i <= 11; ++i)
        step(c, kWo, kPre, QStringLiteral("插页"), QStringLiteral("前%1").arg(i), {}, 0, 0);
    // With the nine rows of the loop this makes exactly ten post-press rows, the largest number
    // the work order report still prints one to a line.
    step(c, kWo, kPost, QStringLiteral("封面"), QStringLiteral("覆膜"), {}, 1000, 0);
    for (int i = 2; i <= 10; ++i)
        step(c, kWo, kPost, QStringLiteral("内文"), QStringLiteral("后%1").arg(i), {}, 0, 0);

    header(c, kWoMany);
    // One row more than ten. The work order report then runs the first ten together without line
    // breaks and drops the last, while the second report still gives each of the eleven its own
    // line.
    for (int i = 1; i <= 11; ++i)
        step(c, kWoMany, kPost, QStringLiteral("内文"), QStringLiteral("后%1").arg(i), {}, 0, 0);

    // The header is complete, so the fill gets past it and fails at the pre-press row with the
    // NULL quantity. The post-press row is valid in itself; it is there to show that nothing is
    // filled after the failure.
    header(c, kWoBroken);
    step(c, kWoBroken, kPre, QStringLiteral("内文"), QStringLiteral("制版"), {}, QVariant(), 0);
    step(c, kWoBroken, kPost, QStringLiteral("内文"), QStringLiteral("装订"), {}, 0, 0);
}

// Joins texts the way the reports build their lists: every entry ends in a line break, the last
// one too. Expected values made with QStringList::join would lack that final break.
QString lines(std::initializer_list<QString> entries)
{
    QString s;
    for (const QString& e : entries)
        s += e + QStringLiteral("\r\n");
    return s;
}

// The post-press text of kWo. Only the first row has a quantity; the others hold 0 and show just
// their name.
QString postpress10()
{
    QString s = QStringLiteral("【封面-覆膜】数量:1000张;\r\n");
    for (int i = 2; i <= 10; ++i)
        s += QStringLiteral("【内文-后%1】\r\n").arg(i);
    return s;
}

// The pre-press text of kWo, one run without line breaks. It ends at 前10 although eleven rows are
// stored.
QString prepress10()
{
    QString s = QStringLiteral("【封面-制版】数量:2张;【封面-出片】数量(不含放耗数):2张;放耗数:1张;"
                               "【内文-打样】客户自带;【内文-设计】需要外协;外包设计");
    for (int i = 5; i <= 10; ++i)
        s += QStringLiteral("【插页-前%1】").arg(i);
    return s;
}

// Every label caption of a filled report.
QStringList allCaptions(const StoredReport& r)
{
    // Hidden labels are not left out, and fixed captions are included beside the filled ones, so a
    // test that a text is absent covers these as well.
    QStringList out;
    for (const ReportControl& c : r.layout().controls)
        if (c.kind == ReportControlKind::Label)
            out << c.caption;
    return out;
}

// Positions of the texts in the text of a PDF; all present and in this order.
QString orderProblem(const QString& text, const QStringList& inOrder)
{
    // Starting at -1 lets the first search begin at position 0. Each further search starts one
    // past the beginning of the previous match, so a text listed twice must occur twice. For "ab"
    // and the list b, a: b is found at 1, a is searched from 2 and reported as missing.
    qsizetype at = -1;
    for (const QString& t : inOrder) {
        const qsizetype i = text.indexOf(t, at + 1);
        if (i < 0)
            return QStringLiteral("missing or out of order: ") + t;
        at = i;
    }
    return {};
}

}   // namespace

// One account set and one connection serve all tests, which Qt Test runs in the order of their
// declaration. A test that changes stored rows has to put them back before it can fail, or those
// after it start from other data.
class TstWorkOrderReports : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::shared_ptr<Connection> conn_;

private slots:
    // The order matters: the account set must exist before it is opened, and the rows must be
    // stored before a test reads them. Most tests pass the connection directly; the chooser and
    // PrintWorkOrder get it through the frame, so the frame is given it as well.
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBWOREPORTS"));
        conn_ = std::make_shared<Connection>(open());
        fixture(*conn_);
        LibraryFrame::of(Library::Ordervale).setConnection(conn_);
    }
    // Undoes the set-up backwards. The frame and this class both hold the connection, so both let
    // go of it before inst_ is dropped.
    void cleanupTestCase()
    {
        LibraryFrame::of(Library::Ordervale).setConnection(nullptr);
        conn_.reset();
        inst_.reset();
    }

    // The layouts as the template holds them: settings, the number of controls of each kind, no
    // label framed.
    void layouts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("shapes");
        QTest::addColumn<int>("images");
        QTest::addColumn<double>("sectionHeight");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("DReport") << QStringLiteral("DReport") << 177 << 51 << 2 << 0 << 15345.0 << false;
        // The name is given in another case than the row's tag, as for the third layout.
        QTest::newRow("DReportYS") << QStringLiteral("dreportys") << 175 << 48 << 2 << 0 << 15390.0 << false;
        QTest::newRow("gddy") << QStringLiteral("GDDY") << 116 << 34 << 1 << 2 << 16035.0 << true;
    }
    void layouts()
    {
        QFETCH(QString, name);
        QFETCH(int, labels);
        QFETCH(int, lines);
        QFETCH(int, shapes);
        QFETCH(int, images);
        QFETCH(double, sectionHeight);
        QFETCH(bool, maximised);
        const StoredReport r = StoredReport::load(*conn_, name);
        // One counter for each kind, indexed by the value of the enum, so the four kinds compared
        // below must have values from 0 to 3.
        int count[4] = {0, 0, 0, 0};
        QSet<QString> names;
        for (const ReportControl& c : r.layout().controls) {
            ++count[int(c.kind)];
            // Names must be unique regardless of case, because the labels are looked up by name
            // and the tests spell the same one both label4 and Label4.
            QVERIFY2(!names.contains(c.name.toLower()), qPrintable(c.name));
            names.insert(c.name.toLower());
            // Lines are either horizontal or vertical, so one of the two extents is 0.
            if (c.kind == ReportControlKind::Line)
                QVERIFY(c.width == 0 || c.height == 0);
            // The headers of the paper and press tables print alike, none in a frame of its own.
            QVERIFY2(!c.boxed, qPrintable(c.name));
        }
        QCOMPARE(count[int(ReportControlKind::Label)], labels);
        QCOMPARE(count[int(ReportControlKind::Line)], lines);
        QCOMPARE(count[int(ReportControlKind::Shape)], shapes);
        QCOMPARE(count[int(ReportControlKind::Image)], images);
        QCOMPARE(r.layout().sectionHeight, sectionHeight);
        QCOMPARE(r.layout().previewCaption, QStringLiteral("工单预览"));
        QCOMPARE(r.layout().previewMaximised, maximised);
        // This is the title before any fill. A fill puts the company name in front of it, and a
        // failed one leaves it as it is here.
        QCOMPARE(r.caption(QStringLiteral("label4")), QStringLiteral("生产工单"));
        QVERIFY(r.control(QStringLiteral("Label22")).hidden);
        // An unknown name has to throw; an empty layout returned instead would print as a blank
        // page.
        QVERIFY_THROWS_EXCEPTION(ReportError, StoredReport::load(*conn_, QStringLiteral("NoSuchReport")));
    }

    // The fill of each report: label and the text it holds afterwards.
    void fills_data()
    {
        // The values in each row below must follow the order of these columns, since QTest assigns
        // them by position.
        QTest::addColumn<int>("report");   // 0 work order, 1 second, 2 component
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        // These three helpers fix the report and the work order kWo, so a line below names only
        // the label and its text. Cases on another work order are written out in full.
        auto main = [](const char* tag, const char* label, const QString& text) {
            QTest::newRow(tag) << 0 << kWo << QString() << QString::fromLatin1(label) << text;
        };
        auto second = [](const char* tag, const char* label, const QString& text) {
            QTest::newRow(tag) << 1 << kWo << QString() << QString::fromLatin1(label) << text;
        };
        auto part = [](const char* tag, const QString& component, const char* label, const QString& text) {
            QTest::newRow(tag) << 2 << kWo << component << QString::fromLatin1(label) << text;
        };
        // Header.
        main("title", "Label4", QStringLiteral("华光印务生产工单"));
        main("number", "Label70", kWo);
        main("order date", "Label79", QStringLiteral("2024-05-17"));
        main("quantity", "Label74", QStringLiteral("1000 本"));
        main("pages", "Label55", QStringLiteral("32 P"));
        main("size", "Label81", QStringLiteral("A4"));
        main("making date", "Label49", QStringLiteral("2013-07-08 10:20"));
        main("whole order out", "Label52", QStringLiteral("√"));
        main("not urgent", "Label66", QString());
        // 插页 has 0 pages and is left out; the other two are joined by " ;  " with nothing after
        // the last.
        main("components", "Label76", QStringLiteral("封面 - P数: 4 ;  内文 - P数: 32"));
        // Paper rows in sx order, the seventh and eighth not shown.
        main("paper 1 part", "bjwl1", QStringLiteral("封面"));
        main("paper 1 supplied", "zzmc1", QStringLiteral("铜版纸(自带)"));
        main("paper 1 cut count", "ks1", QStringLiteral("2"));
        main("paper 1 imposition", "bs1", QStringLiteral("2"));
        // The label names do not mean the same in each report. Here kzcc1 holds the remark and
        // kzsl1 the cut size; in the second report kzcc1 holds the cut size and kzsl1 the number
        // of cut pieces.
        main("paper 1 remark", "kzcc1", QStringLiteral("备注1"));
        main("paper 1 sheets", "yzzs1", QStringLiteral("1000 张"));
        main("paper 1 extra", "jfs1", QStringLiteral("50 张"));
        main("paper 1 total", "jfhj1", QStringLiteral("1050 张"));
        main("paper 1 cut size", "kzsl1", QStringLiteral("787*1092"));
        main("paper 3 fraction", "yzzs3", QStringLiteral("0.5 张"));
        // A missing allowance is a single blank here, not an empty text, unlike the empty labels
        // around it.
        main("paper 3 no extra", "jfs3", QStringLiteral(" "));
        main("paper 3 total", "jfhj3", QStringLiteral("0.5 张"));
        main("paper 3 no cut size", "kzsl3", QString());
        main("paper 4 no cut count", "ks4", QString());
        main("paper 6", "zzmc6", QStringLiteral("牛皮纸"));
        // Press rows, the fifth and sixth not shown.
        main("press 1 size", "sjcc1", QStringLiteral("787*1092"));
        main("press 1 total", "yshj1", QStringLiteral("1050 张"));
        main("press 1 colours", "yszfs1", QStringLiteral("4+1"));
        // Spot colours are shown when either count is set; 内文 with 0 and 0 leaves yszs2 empty,
        // while its printing colours 4 and 0 still read "4+0".
        main("press 1 spot", "yszs1", QStringLiteral("1+0"));
        main("press 2 press as stored", "ysjt2", QStringLiteral("小森 "));
        main("press 2 front only", "yszfs2", QStringLiteral("4+0"));
        main("press 2 no spot", "yszs2", QString());
        main("press 2 no allowance", "ysfs2", QString());
        main("press 3 no quantity", "sjzs3", QString());
        main("press 4", "ysjt4", QStringLiteral("秋山"));
        // Two of the four press rows shown have a technique. 第五 and 第六 must be missing, as their
        // rows are not shown.
        main("technique", "gyyq", QStringLiteral("【封面-海德堡】UV上光; 【内文-罗兰】 覆膜"));
        main("prepress first ten", "lblyqgx", prepress10());
        main("postpress ten lines", "lblhjgxm", postpress10());
        QTest::newRow("postpress eleven run together")
            << 0 << kWoMany << QString() << QStringLiteral("lblhjgxm")
            << QStringLiteral("【内文-后1】【内文-后2】【内文-后3】【内文-后4】【内文-后5】【内文-后6】【内文-后7】"
                              "【内文-后8】【内文-后9】【内文-后10】");

        // The second report: four paper rows with cut size and cut-piece count, six press rows,
        // up to twelve post-press lines.
        second("2 order number", "Label51", QStringLiteral("XSDD2024050003"));
        second("2 product number (hidden)", "Label71", QStringLiteral("P001"));
        second("2 paper 1 cut size", "kzcc1", QStringLiteral("787*1092"));
        // Cut pieces are sheets with allowance times pieces per sheet: (1000 + 50) * 2 = 2100, and
        // for row 3 (0.5 + 0) * 4 = 2.
        second("2 paper 1 pieces", "kzsl1", QStringLiteral("2100 张"));
        second("2 paper 3 pieces", "kzsl3", QStringLiteral("2 张"));
        second("2 paper 3 no cut size", "kzcc3", QString());
        second("2 paper 4 no pieces", "kzsl4", QString());
        second("2 paper 4 total", "jfhj4", QStringLiteral("11 张"));
        second("2 press 6", "ysjt6", QStringLiteral("北人2"));
        second("2 technique", "gyyq",
               QStringLiteral("【封面-海德堡】UV上光; 【内文-罗兰】 覆膜; 【插页-北人】 第五; 【插页-北人2】 第六"));
        second("2 postpress", "lblhjgxm", postpress10());
        QTest::newRow("2 postpress eleven lines")
            << 1 << kWoMany << QString() << QStringLiteral("lblhjgxm")
            << lines({QStringLiteral("【内文-后1】"), QStringLiteral("【内文-后2】"), QStringLiteral("【内文-后3】"),
                      QStringLiteral("【内文-后4】"), QStringLiteral("【内文-后5】"), QStringLiteral("【内文-后6】"),
                      QStringLiteral("【内文-后7】"), QStringLiteral("【内文-后8】"), QStringLiteral("【内文-后9】"),
                      QStringLiteral("【内文-后10】"), QStringLiteral("【内文-后11】")});

        // The component report.
        const QString cover = QStringLiteral("封面");
        part("c part", cover, "Label77", cover);
        // 1000 + 20 + 30 from the header. The paper total of 1050 张 below is a different sum, 1000
        // + 50.
        part("c quantity sum", cover, "Label74", QStringLiteral("1050 本"));
        // The third dimension is not stored, and the text ends with the star that would precede
        // it.
        part("c size", cover, "Label81", QStringLiteral("210*285*"));
        part("c making date as stored", cover, "Label49", QStringLiteral("2013-07-08 10:20:17"));
        part("c pages", cover, "Label76", QStringLiteral("4"));
        part("c imposition", cover, "Label47", QStringLiteral("2 版"));
        part("c cut text", cover, "Label46", QStringLiteral("对开"));
        part("c colours", cover, "yszfs", QStringLiteral("4+1"));
        part("c plate", cover, "zbfs", QStringLiteral("正反版"));
        part("c paper 1", cover, "zzmc1", QStringLiteral("铜版纸"));
        part("c paper 1 total", cover, "jfhj1", QStringLiteral("1050 张"));
        // The cut size comes from the record of the component, so both papers of 封面 show the same
        // one.
        part("c paper 2 cut size", cover, "kzcc2", QStringLiteral("787*1092"));
        part("c paper 3 empty", cover, "zzmc3", QString());
        part("c press 1", cover, "sjzs1", QStringLiteral("1000 张"));
        part("c press 1 allowance", cover, "ysfs1", QStringLiteral("50 张"));
        part("c press 1 size", cover, "sjcc1", QStringLiteral("787*1092"));
        // The numbering of the labels is shifted: the colours of the first press row go to yszfs
        // and those of the second to yszfs1, whereas the quantities of the first row are already
        // in sjzs1. 封面 has one press row, so yszfs1 stays empty.
        part("c one press row", cover, "yszfs1", QString());
        part("c technique", cover, "gyyq", QStringLiteral("海德堡: UV上光"));
        part("c prepress", cover, "lblyqgx",
             lines({QStringLiteral("【制版】数量:2张;"), QStringLiteral("【出片】数量(不含放耗数):2张;放耗数:1张;")}));
        part("c postpress", cover, "lblhjgxm", lines({QStringLiteral("【覆膜】数量:1000张;")}));
        const QString inner = QStringLiteral("内文");
        // The component report writes the half sheet without the leading zero; the work order
        // report has "0.5 张".
        part("c2 paper fraction sum", inner, "jfhj1", QStringLiteral(".5 张"));
        part("c2 zero cut size", inner, "kzcc1", QStringLiteral("0*0"));
        part("c2 technique", inner, "gyyq", QStringLiteral("罗兰: 覆膜"));
        part("c2 second row colours", inner, "yszfs1", QStringLiteral("4+0"));
        part("c2 second row plate", inner, "zbfs1", QStringLiteral("自翻版"));
        part("c2 prepress", inner, "lblyqgx",
             lines({QStringLiteral("【打样】"), QStringLiteral("【设计】需要外协;外包设计")}));
        part("c2 no pages", QStringLiteral("插页"), "Label76", QString());
        part("c3 three press rows", QStringLiteral("插页"), "ysjt1", QString());
        part("c3 three press rows technique", QStringLiteral("插页"), "gyyq", QString());
        // A component without any rows is not an error. The outcome is still Filled, the header is
        // complete and Label77 repeats the name that was passed in.
        part("c4 no record", QStringLiteral("无此部件"), "zbfs", QString());
        part("c4 no record header", QStringLiteral("无此部件"), "Label70", kWo);
        part("c4 no record part", QStringLiteral("无此部件"), "Label77", QStringLiteral("无此部件"));
    }
    void fills()
    {
        QFETCH(int, report);
        QFETCH(QString, number);
        QFETCH(QString, component);
        QFETCH(QString, label);
        QFETCH(QString, text);
        FilledReport f = report == 2
            ? FillComponentReport(*conn_, number, component)
            : FillWorkOrderReport(*conn_, number, report == 1 ? WorkOrderReport::Second : WorkOrderReport::Main);
        // Checked before the label, so that a failed fill shows its own error text and not just a
        // caption that differs.
        QVERIFY2(f.outcome == ReportFillOutcome::Filled, qPrintable(f.error));
        QCOMPARE(f.report.caption(label), text);
        // Rows beyond the layout's are not shown, the remark not on the second report.
        const QString all = allCaptions(f.report).join(QLatin1Char('|'));
        QVERIFY(!all.contains(QStringLiteral("第七行")) && !all.contains(QStringLiteral("第八行")));
        // The component report is exempt because 插页 alone has seven pre-press rows, so there 前11
        // is not an eleventh row.
        if (report != 2)
            QVERIFY(!all.contains(QStringLiteral("前11")));
        if (report == 1)
            QVERIFY(!all.contains(QStringLiteral("备注")));
    }

    // The production library's prints keep the seconds of the making date.
    void makingDateSeconds()
    {
        for (const WorkOrderReport which : {WorkOrderReport::Main, WorkOrderReport::Second}) {
            // Without this option the same label ends at the minute, as fills() expects. The
            // component report is not in the loop because it shows the seconds anyway.
            const FilledReport f = FillWorkOrderReport(*conn_, kWo, which, {.makingDateSeconds = true});
            QCOMPARE(f.report.caption(QStringLiteral("Label49")), QStringLiteral("2013-07-08 10:20:17"));
        }
    }

    // Without a company row the title keeps the layout's text.
    void titleWithoutCompany()
    {
        // Both reports are filled and the row is put back before anything is compared. A failing
        // QCOMPARE leaves the function at once, and the later tests, which expect the company in
        // the title, would fail with it.
        conn_->exec(QStringLiteral("DELETE FROM GY_CompanyInfo"));
        const FilledReport f = FillWorkOrderReport(*conn_, kWo, WorkOrderReport::Main);
        const FilledReport c = FillComponentReport(*conn_, kWo, QStringLiteral("封面"));
        conn_->exec(QStringLiteral("INSERT INTO GY_CompanyInfo (CoName) VALUES (' 华光印务 ')"));
        QCOMPARE(f.report.caption(QStringLiteral("Label4")), QStringLiteral("生产工单"));
        QCOMPARE(c.report.caption(QStringLiteral("Label4")), QStringLiteral("生产工单"));
    }

    // Remarks too long for the page go on on a second page, every line of them kept in order.
    void longRemarksBreakThePage()
    {
        FilledReport f = FillWorkOrderReport(*conn_, kWo, WorkOrderReport::Main);
        QStringList remark;
        for (int i = 1; i <= 40; ++i)
            remark << QStringLiteral("要求第%1条").arg(i);
        // Replaces the remark after the fill, so the page break is tested without a further work
        // order. Label60 is the label that can grow; 40 lines are enough to need a second page.
        f.report.setCaption(QStringLiteral("Label60"), remark.join(QStringLiteral("\r\n")));
        PrintDocument doc;
        f.report.print(doc);
        QCOMPARE(doc.pageCount(), 2);
        QStringList printed;
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const PrintOp& op : doc.page(p).ops)
                if (op.kind == PrintOpKind::TextBox && op.text.startsWith(QStringLiteral("要求第")))
                    printed << op.text;
        QCOMPARE(printed, remark);
        QVERIFY(printtest::pageTexts(doc, 1).contains(QStringLiteral("要求第40条")));
        QVERIFY(printtest::pageTexts(doc, 0).contains(QStringLiteral("华光印务生产工单")));
    }

    void pictures()
    {
        FilledReport f = FillComponentReport(*conn_, kWo, QStringLiteral("封面"));
        QCOMPARE(f.report.picture(QStringLiteral("Image1")).size(), QSize(80, 60));
        QCOMPARE(f.report.picture(QStringLiteral("Image2")).size(), QSize(60, 80));
        // 内文 has NULL in both picture columns, which must give null pictures and not those of the
        // component filled before.
        f = FillComponentReport(*conn_, kWo, QStringLiteral("内文"));
        QVERIFY(f.report.picture(QStringLiteral("Image1")).isNull());
        QVERIFY(f.report.picture(QStringLiteral("Image2")).isNull());
    }

    void failures_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("outcome");
        QTest::newRow("not saved") << 0 << QStringLiteral("SCD2099010001") << int(ReportFillOutcome::NoWorkOrder);
        // The fill does not trim the number it is given, so a trailing blank finds no work order.
        // The chooser does trim; see chooser().
        QTest::newRow("number with a blank") << 0 << kWo + QLatin1Char(' ') << int(ReportFillOutcome::NoWorkOrder);
        QTest::newRow("empty quantity") << 0 << kWoBroken << int(ReportFillOutcome::Failed);
        QTest::newRow("empty quantity, second") << 1 << kWoBroken << int(ReportFillOutcome::Failed);
        QTest::newRow("empty quantity, component") << 2 << kWoBroken << int(ReportFillOutcome::Failed);
    }
    void failures()
    {
        QFETCH(int, report);
        QFETCH(QString, number);
        QFETCH(int, outcome);
        FilledReport f = report == 2
            ? FillComponentReport(*conn_, number, QStringLiteral("内文"))
            : FillWorkOrderReport(*conn_, number, report == 1 ? WorkOrderReport::Second : WorkOrderReport::Main);
        QCOMPARE(int(f.outcome), outcome);
        // Without a work order the report stays unfilled, and there is no partial fill to look at.
        if (f.outcome == ReportFillOutcome::NoWorkOrder) {
            QCOMPARE(f.report.caption(QStringLiteral("Label70")), QString());
            return;
        }
        // The fill stopped at the pre-press row: the header is filled, what follows is not.
        QVERIFY(!f.error.isEmpty());
        QCOMPARE(f.report.caption(QStringLiteral("Label70")), kWoBroken);
        QCOMPARE(f.report.caption(QStringLiteral("lblyqgx")), QString());
        QCOMPARE(f.report.caption(QStringLiteral("lblhjgxm")), QString());
        // The company row exists at this point, so the plain title shows that the company name is
        // added only after the process rows have been read.
        QCOMPARE(f.report.caption(QStringLiteral("Label4")), QStringLiteral("生产工单"));
    }

    // Each report written to PDF and read back: its texts there, in reading order; the hidden
    // labels nowhere. QORV_REPORT_PDF_DIR keeps the files.
    void pdf_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QStringList>("inOrder");
        QTest::newRow("work order") << 0 << QStringList {QStringLiteral("华光印务生产工单"),
                                                         QStringLiteral("施工单号"),
                                                         kWo,
                                                         QStringLiteral("XSDD2024050003"),
                                                         QStringLiteral("华光出版社"),
                                                         QStringLiteral("纸张名称"),
                                                         QStringLiteral("铜版纸(自带)"),
                                                         QStringLiteral("1050 张"),
                                                         QStringLiteral("印刷机台"),
                                                         QStringLiteral("海德堡"),
                                                         QStringLiteral("UV上光"),
                                                         QStringLiteral("【内文-后10】"),
                                                         QStringLiteral("说明文字"),
                                                         QStringLiteral("制单："),
                                                         QStringLiteral("2013-07-08 10:20")};
        QTest::newRow("second") << 1
                                << QStringList {QStringLiteral("华光印务生产工单"),
                                                kWo,
                                                QStringLiteral("开纸数量"),
                                                QStringLiteral("2100 张"),
                                                QStringLiteral("北人2"),
                                                QStringLiteral("第六"),
                                                QStringLiteral("审核：")};
        // On this report the component name is printed above the title, so it comes first in the
        // list.
        QTest::newRow("component") << 2
                                   << QStringList {QStringLiteral("部件:"),
                                                   QStringLiteral("封面"),
                                                   QStringLiteral("华光印务生产工单"),
                                                   kWo,
                                                   QStringLiteral("1050 本"),
                                                   QStringLiteral("铜版纸"),
                                                   QStringLiteral("海德堡: UV上光"),
                                                   QStringLiteral("开纸图"),
                                                   QStringLiteral("【覆膜】数量:1000张;")};
    }
    void pdf()
    {
        QFETCH(int, report);
        QFETCH(QStringList, inOrder);
        FilledReport f = report == 2
            ? FillComponentReport(*conn_, kWo, QStringLiteral("封面"))
            : FillWorkOrderReport(*conn_, kWo, report == 1 ? WorkOrderReport::Second : WorkOrderReport::Main);
        QVERIFY2(f.outcome == ReportFillOutcome::Filled, qPrintable(f.error));
        PrintDocument doc;
        f.report.print(doc);
        QCOMPARE(doc.pageCount(), 1);
        // 封面 has both pictures, and each must reach the page as a picture of its own.
        if (report == 2) {
            int pictures = 0;
            for (const PrintOp& op : doc.page(0).ops)
                pictures += op.kind == PrintOpKind::Picture;
            QCOMPARE(pictures, 2);
        }
        // The temporary directory is deleted when the function returns, so the PDF outlasts the
        // test only if the variable names another directory. Nothing here creates that one.
        QTemporaryDir tmp;
        const QString dir =
            qEnvironmentVariableIsSet("QORV_REPORT_PDF_DIR") ? qEnvironmentVariable("QORV_REPORT_PDF_DIR") : tmp.path();
        const QString path = dir + QStringLiteral("/report%1.pdf").arg(report);
        QString error;
        QVERIFY2(f.report.writePdf(path, &error), qPrintable(error));
        QProcess p;
        // -layout keeps the columns of the page side by side, which the order of the expected
        // texts relies on; the final "-" sends the text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        // The skip comes last on purpose: the page count, the pictures and the writing of the PDF
        // have been checked by then, even on a machine without the tool.
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            QSKIP("pdftotext is not installed");
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        const QString problem = orderProblem(text, inOrder);
        QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral("\n") + text));
        QVERIFY(!text.contains(QStringLiteral("单价")));
        QVERIFY(!text.contains(QStringLiteral("总金额")));
        // fills() shows that the second report does put P001 into its label, so its absence here
        // proves that a hidden label is filled but not printed.
        if (report == 1)
            QVERIFY(!text.contains(QStringLiteral("P001")));   // the hidden product number
    }

    // The chooser lists the components trimmed, the first chosen; a click chooses another;
    // "预览/打印" opens the preview of that component and returns to the chooser.
    void chooser()
    {
        LibraryFrame& frame = LibraryFrame::of(Library::Ordervale);
        DialogScript script;
        QString shownPart;
        int shownPages = 0;
        // Registered before the click that opens the preview. It notes what the preview shows in
        // the two variables, which are compared once the click has returned.
        script.form<DY_Tybbyldy>([&](DY_Tybbyldy& preview) {
            QCOMPARE(preview.windowTitle(), QStringLiteral("工单预览"));
            // The status bar names the printer the print goes to.
            QCOMPARE(preview.panelText(1), QStringLiteral("打印机:") + defaultPrinterName());
            QVERIFY(!defaultPrinterName().isEmpty());
            shownPages = preview.Tydy().pageCount();
            // Finds the component name by its place near the top of the page, since the same text
            // may occur elsewhere on the report. If several boxes lie in this range the last one
            // counts.
            for (const PrintOp& op : preview.Tydy().page(0).ops)
                if (op.kind == PrintOpKind::TextBox && op.rect.top() < 1200 && op.rect.left() > 700
                    && op.rect.left() < 1000)
                    shownPart = op.text;
            preview.reject();
        });
        // The blanks around the number must be trimmed, or the list would be empty.
        frmBJXZDY chooser(frame, QStringLiteral(" ") + kWo + QStringLiteral(" "));
        QCOMPARE(chooser.windowTitle(), QStringLiteral("打印部件选择"));
        QStringList items;
        for (int i = 0; i < chooser.List1->count(); ++i)
            items << chooser.List1->item(i)->text();
        QCOMPARE(items,
                 (QStringList {QStringLiteral("封面"), QStringLiteral("内文"), QStringLiteral("内文"),
                               QStringLiteral("插页")}));
        QCOMPARE(chooser.chosenComponent(), QStringLiteral("封面"));
        // Row 2 is the second 内文. The preview has to show this component and not 封面, which was
        // chosen on opening.
        chooser.List1->setCurrentRow(2);
        QCOMPARE(chooser.chosenComponent(), QStringLiteral("内文"));
        QTest::mouseClick(chooser.Command1, Qt::LeftButton);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(shownPages, 1);
        QCOMPARE(shownPart, QStringLiteral("内文"));

        // With an empty list there is no current row, and the chosen component must then be an
        // empty text.
        frmBJXZDY none(frame, QStringLiteral("SCD2099010001"));
        QCOMPARE(none.List1->count(), 0);
        QCOMPARE(none.chosenComponent(), QString());
    }

    // The door other windows use: a work order that is not saved says so and shows nothing.
    void printWorkOrder()
    {
        LibraryFrame& frame = LibraryFrame::of(Library::Ordervale);
        {
            // Each case has its own script in its own block, so that what one case expects does
            // not carry over to the next.
            DialogScript script;
            script.message(QStringLiteral("没有要预览的内容!"));
            PrintWorkOrder(frame, QStringLiteral("SCD2099010001"), WorkOrderReport::Main, nullptr);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        {
            DialogScript script;
            // A failed fill is not the end: the message comes first, then the preview opens with
            // what was filled, and the script has to close it.
            script.message(QStringLiteral("工单预览出现异常!")).form<DY_Tybbyldy>([](DY_Tybbyldy& p) { p.reject(); });
            PrintWorkOrder(frame, kWoBroken, WorkOrderReport::Second, nullptr);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        {
            DialogScript script;
            // For Components the chooser opens first, and no preview follows when it is closed
            // without printing.
            script.form<frmBJXZDY>([](frmBJXZDY& c) { c.reject(); });
            PrintWorkOrder(frame, kWo, WorkOrderReport::Components, nullptr);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstWorkOrderReports)
#include "tst_work_order_reports.moc"
