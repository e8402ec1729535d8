// The delivery papers printed from a stored delivery note: every line of a long note prints
// (the forms continue over pages, numbered on, the total on the last), prices by the option,
// the logistics note, and the print on the default printer that falls back to a PDF file.
// The PDF is read back with pdftotext.
#include "common/documents/delivery/delivery_note.h"
#include "common/forms/print/stored_report.h"
#include "common/windows/shipping/delivery_papers.h"
#include "platform/db/connection.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

const QDate noteDate(2026, 3, 5);

// The text of the PDF, page `page` (0: all), blanks squeezed.
QString pdfText(const QString& path, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args << QStringLiteral("-layout") << path << QStringLiteral("-"));
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

int pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

}   // namespace

class TstDeliveryPapers : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;
    QTemporaryDir dir_ {QDir::tempPath() + QStringLiteral("/fgissue-papers-XXXXXX")};
    qint64 note_ = 0;

    QString pdfOf(DeliveryForm form, bool priced, const QString& name)
    {
        const auto paper = deliveryPaper(*conn_, note_);
        if (!paper)
            return {};
        PrintDocument doc;
        printDeliveryNote(*conn_, form, *paper, {priced, 2}, doc);
        const QString path = dir_.filePath(name);
        QString error;
        if (!writePdf(doc, path, {}, &error))
            qWarning("%s", qPrintable(error));
        keep(path);
        return path;
    }

    // The PDF kept beside the window pictures, to be looked at, when they are kept.
    static void keep(const QString& path)
    {
        const QString shots = qEnvironmentVariable("QORV_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QFile::copy(path, QDir(shots).filePath(QFileInfo(path).fileName()));
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        inst_ = std::make_unique<test::Installation>();
        inst_->createSystemDatabase();
        db_ = inst_->createAccountSet(QStringLiteral("DBPAPERS"));
        conn_ = std::make_unique<Connection>(inst_->openAsSuite(db_));
        conn_->exec("INSERT INTO GY_CompanyInfo (CoName, Phone) VALUES ('华彩印刷厂', '0571-88886666')");
        conn_->exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', '华光印业')");
        // Twenty lines, each its own product and work order, 2 units at 1.5 each.
        DeliveryNote n;
        n.ConsignDate = noteDate;
        n.cuscode = QStringLiteral("C1");
        n.ConsignAddress = QStringLiteral("杭州市文三路88号");
        n.lxPerson = QStringLiteral("李四");
        n.SendPerson = QStringLiteral("王五");
        for (int i = 1; i <= 20; ++i) {
            const QString m = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
            conn_->exec(
                "INSERT INTO Gy_Material (MNumber, MName, model, saleunitname, issale) VALUES (?, ?, ?, '本', 1)",
                {m, QStringLiteral("画册%1").arg(i), QStringLiteral("A4")});
            n.lines.append(
                {m, 2, QStringLiteral("WO-%1").arg(i, 2, 10, QLatin1Char('0')), 1.5, 3, QStringLiteral("注%1").arg(i)});
        }
        QCOMPARE(SaveDeliveryNote(*conn_, n, {QStringLiteral("主管.张三"), noteDate, 4, 2}).kind, OwnSaveResult::Done);
        note_ = n.id;
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    // Every form prints all twenty lines, numbered 1 to 20, over as many forms and pages as
    // it takes; the total of all lines (60) stands once, on the last form.
    void everyLinePrints_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("minPages");
        QTest::newRow("six lines") << int(DeliveryForm::SixLines) << 2;
        QTest::newRow("three lines with remarks") << int(DeliveryForm::RemarkLines) << 2;
        QTest::newRow("five lines") << int(DeliveryForm::FiveLines) << 2;
        QTest::newRow("compact") << int(DeliveryForm::Compact) << 2;
    }
    void everyLinePrints()
    {
        QFETCH(int, form);
        QFETCH(int, minPages);
        const QString path = pdfOf(DeliveryForm(form), true, QStringLiteral("form%1.pdf").arg(form));
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(pdfPages(path) >= minPages);
        const QString text = pdfText(path);
        for (int i = 1; i <= 20; ++i) {
            const QString order = QStringLiteral("WO-%1").arg(i, 2, 10, QLatin1Char('0'));
            QVERIFY2(text.contains(order), qPrintable(order));
            QVERIFY2(text.contains(QStringLiteral("画册%1").arg(i)), qPrintable(order));
        }
        QCOMPARE(text.count(QStringLiteral("华彩印刷厂发货单")),
                 int((20 + deliveryFormLines(DeliveryForm(form)) - 1) / deliveryFormLines(DeliveryForm(form))));
        QCOMPARE(text.count(QStringLiteral("陆拾元整")), 1);
        QVERIFY(text.contains(QStringLiteral("杭州市文三路88号")));
        if (DeliveryForm(form) == DeliveryForm::RemarkLines)
            QVERIFY(text.contains(QStringLiteral("注20")));
        // The last line's number stands on the last page.
        QVERIFY(pdfText(path, pdfPages(path)).contains(QStringLiteral("WO-20")));
    }

    // Each header box of every form shows its own field of the note; the order number box, where
    // a form has one, the sales order, except on the compact form.
    void headerOfEveryForm_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("order");
        QTest::newRow("six lines") << int(DeliveryForm::SixLines) << QStringLiteral("SO10");
        QTest::newRow("three lines with remarks") << int(DeliveryForm::RemarkLines) << QStringLiteral("SO10");
        QTest::newRow("five lines") << int(DeliveryForm::FiveLines) << QStringLiteral("SO10");
        QTest::newRow("compact") << int(DeliveryForm::Compact) << QString();
    }
    void headerOfEveryForm()
    {
        QFETCH(int, form);
        QFETCH(QString, order);
        DeliveryPaper paper;
        paper.company = QStringLiteral("甲厂");
        paper.companyPhone = QStringLiteral("电话1");
        paper.customer = QStringLiteral("客户2");
        paper.address = QStringLiteral("地址3");
        paper.number = QStringLiteral("FH004");
        paper.telephone = QStringLiteral("电话5");
        paper.contact = QStringLiteral("联系6");
        paper.maker = QStringLiteral("制单7");
        paper.sender = QStringLiteral("送货8");
        paper.remark = QStringLiteral("备注9");
        paper.orderNumber = QStringLiteral("SO10");
        paper.date = QDate(2026, 3, 5);
        paper.makeDate = QDate(2026, 3, 7);
        StoredReport r = StoredReport::load(*conn_, deliveryFormLayout(DeliveryForm(form)));
        PrintDocument doc;
        printDeliveryNote(r, DeliveryForm(form), paper, {true, 2}, doc);
        const struct
        {
            const char* box;
            const char* text;
        } header[] = {{"Label4", "甲厂发货单"}, {"Label28", "电话1"},  {"Label104", "客户2"},
                      {"Label30", "地址3"},     {"Label29", "FH004"},  {"Label27", "电话5"},
                      {"Label3", "2026-03-05"}, {"Label102", "联系6"}, {"Label96", "制单7"},
                      {"Label95", "送货8"},     {"Label24", "备注9"},  {"Label8", "2026-03-07"}};
        for (const auto& h : header)
            QCOMPARE(r.caption(QString::fromLatin1(h.box)), QString::fromUtf8(h.text));
        if (r.hasControl(QStringLiteral("Label68")))
            QCOMPARE(r.caption(QStringLiteral("Label68")), order);
    }

    // Without prices the forms that offer the choice print no price, amount or total.
    void unpriced()
    {
        const QString text = pdfText(pdfOf(DeliveryForm::SixLines, false, QStringLiteral("unpriced.pdf")));
        QVERIFY(text.contains(QStringLiteral("WO-20")));
        QVERIFY(!text.contains(QStringLiteral("1.50")));
        QVERIFY(!text.contains(QStringLiteral("陆拾元整")));
        const QString priced = pdfText(pdfOf(DeliveryForm::SixLines, true, QStringLiteral("priced.pdf")));
        QVERIFY(priced.contains(QStringLiteral("1.50")));
    }

    // The logistics note: three lines a form, amounts as quantity times price, the total once;
    // with no printer installed the print goes to the PDF file instead.
    void logisticsNoteOnTheDefaultPrinter()
    {
        const auto paper = deliveryPaper(*conn_, note_);
        QVERIFY(paper.has_value());
        PrintDocument doc;
        printLogisticsNote(*conn_, *paper, {QStringLiteral("赵六"), QString(), QDate(2026, 3, 6)}, doc);
        overrideInstalledPrinters({});
        const QString path = dir_.filePath(QStringLiteral("logistics.pdf"));
        bool wrotePdf = false;
        QString error;
        QVERIFY2(printOnDefaultPrinter(doc, path, &error, &wrotePdf), qPrintable(error));
        clearInstalledPrinters();
        QVERIFY(wrotePdf);
        keep(path);
        const QString text = pdfText(path);
        QVERIFY(text.contains(QStringLiteral("华彩印刷厂物流单")));
        // The note's header: customer, address, first work order, contact, sender, storekeeper,
        // and the works' service telephone, whole.
        for (const char* field : {"华光印业", "杭州市文三路88号", "WO-01", "李四", "王五", "赵六", "0571-88886666"})
            QVERIFY2(text.contains(QString::fromUtf8(field)), field);
        QVERIFY(text.contains(QStringLiteral("画册20")));
        QVERIFY(text.contains(QStringLiteral("2026-03-06")));
        QCOMPARE(text.count(QStringLiteral("陆拾元整")), 1);
    }

    void missingNote() { QVERIFY(!deliveryPaper(*conn_, 987654).has_value()); }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstDeliveryPapers tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_delivery_papers.moc"
