// 500 delivery notes of six lines each printed to one PDF on the six-line delivery form: the suite
// (each stored note read as the papers print it, its form filled on the stored layout, the document
// written as PDF) beside a bare program that reads the same rows with the same statements (the
// layout's head and its controls once, then each note's four) and draws the same texts and rules at
// the same places with QPainter on a QPdfWriter: hidden controls left out, a growing label's box as
// high as its text, a boxed one framed. Each figure is the best of five rounds, in notes per
// second. On SQLite and, when the environment names the test server (QORV_TEST_ENGINE=postgresql
// with QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on PostgreSQL. The account set is restored from the
// template of the program folder (QORV_PROGRAM_DIR, else ../bin beside this program).
#include "bench/common/account_set.h"
#include "common/documents/delivery/delivery_note.h"
#include "platform/compat/text_routines.h"
#include "common/windows/shipping/delivery_papers.h"
#include "database/account/delivery_paper_labels.h"
#include "platform/compat/format.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace qorv;

namespace {

constexpr int notes = 500;
constexpr int linesPerNote = 6;

void setUp(Connection& c)
{
    Transaction tx(c);
    c.exec("INSERT INTO GY_CompanyInfo (CoName, Phone) VALUES ('华彩印刷厂', '0571-88886666')");
    c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', '华光印业')");
    for (int i = 0; i < linesPerNote; ++i)
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, saleunitname, issale) VALUES (?, ?, 'A4', '本', 1)",
               {QStringLiteral("P%1").arg(i), QStringLiteral("精装画册%1").arg(i)});
    for (int n = 1; n <= notes; ++n) {
        c.exec(
            "INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, BillType, ConsignCode, ConsignDate, makedate, cuscode, "
            "ConsignAddress, lxPerson, lxTyope, SendPerson, maker, Remark) "
            "VALUES (?, 0, ?, ?, ?, 'C1', '杭州市文三路88号', '李四', '13800000000', '王五', '主管.张三', '轻放')",
            {n, QStringLiteral("FH%1").arg(n, 8, 10, QLatin1Char('0')), QDate(2026, 3, 5), QDate(2026, 3, 5)});
        for (int i = 0; i < linesPerNote; ++i)
            c.exec("INSERT INTO Xs_ConsignBillSub (ConsignBillMainID, ConsignBillSubID, wareCode, quantity, scdh, "
                   "taxUnitPrice, wholeMoney, remark) VALUES (?, ?, ?, ?, ?, 1.5, ?, '')",
                   {n, i + 1, QStringLiteral("P%1").arg(i), 10 + i, QStringLiteral("WO%1-%2").arg(n).arg(i),
                    1.5 * (10 + i)});
    }
    tx.commit();
}

double perSecond(const QElapsedTimer& t) { return notes / (double(t.nsecsElapsed()) / 1e9); }

// The suite: each note read and its form printed into one document, then the PDF.
double suite(Connection& c, const QString& path)
{
    QElapsedTimer t;
    t.start();
    StoredReport layout = StoredReport::load(c, deliveryFormLayout(DeliveryForm::SixLines));
    PrintDocument doc;
    QVector<DeliveryPaper> papers;
    for (int n = 1; n <= notes; ++n)
        papers << *deliveryPaper(c, n);
    const qint64 read = t.nsecsElapsed();
    for (const DeliveryPaper& p : papers)
        printDeliveryNote(layout, DeliveryForm::SixLines, p, {true, 2}, doc);
    doc.endDoc();
    const qint64 laid = t.nsecsElapsed();
    if (!writePdf(doc, path))
        return 0;
    if (qEnvironmentVariableIsSet("BENCH_PHASES"))
        std::printf("  read %.0f ms, layout %.0f ms, pdf %.0f ms\n", read / 1e6, (laid - read) / 1e6,
                    (t.nsecsElapsed() - laid) / 1e6);
    return perSecond(t);
}

struct BareControl
{
    QString kind, name, caption, align;
    QRectF rect;
    PrintFont font;
    bool hidden = false, grows = false, boxed = false;
};

void mustExec(QSqlQuery& q)
{
    if (!q.exec())
        throw DbError(DbError::Other, q.lastError().text(), q.lastError().nativeErrorCode());
}

// The bare program: the layout read once with the suite's two statements (its head, then its
// controls), each note's rows read with the same statements as the suite's, the texts put into the
// labels by name and every control drawn.
double bare(Connection& c, const QString& path)
{
    QElapsedTimer t;
    t.start();
    // The layout as the suite reads it: its head by name, then its controls by the head's name,
    // every column of both.
    QSqlQuery layoutHead(c.qtDatabase()), q(c.qtDatabase());
    layoutHead.prepare("SELECT * FROM Xt_StoredReport WHERE UPPER(ReportName) = UPPER(?)");
    layoutHead.bindValue(0, QStringLiteral("DataReport5"));
    mustExec(layoutHead);
    if (!layoutHead.next())
        return 0;
    const QString layoutName = layoutHead.value(layoutHead.record().indexOf("ReportName")).toString().trimmed();
    QVector<BareControl> controls;
    QHash<QString, int> byName;
    q.prepare("SELECT * FROM Xt_StoredReportControl WHERE ReportName = ? ORDER BY Seq");
    q.bindValue(0, layoutName);
    mustExec(q);
    const QSqlRecord columns = q.record();
    const auto at = [&](const char* column) { return q.value(columns.indexOf(QLatin1String(column))); };
    while (q.next()) {
        BareControl b {
            at("Kind").toString(),
            at("ControlName").toString(),
            at("Caption").toString(),
            at("Align").toString(),
            QRectF(at("LeftPos").toDouble(), at("TopPos").toDouble(), at("Width").toDouble(), at("Height").toDouble()),
            PrintFont {at("FontName").toString(), at("FontSize").toDouble(), at("FontBold").toBool()},
            at("Hidden").toBool(),
            at("Grows").toBool(),
            at("Boxed").toBool()};
        byName.insert(b.name.toLower(), int(controls.size()));
        controls << b;
    }
    const auto set = [&](const char* name, const QString& text) {
        controls[byName.value(QString::fromLatin1(name).toLower())].caption = text;
    };

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    QPdfWriter writer(&file);
    writer.setResolution(1440);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    QHash<QString, QFont> fonts;
    const double pageHeight = writer.height(), sectionHeight = 7155, margin = 100;
    double top = margin;
    QSqlQuery head(c.qtDatabase()), company(c.qtDatabase()), lines(c.qtDatabase()), order(c.qtDatabase());
    head.prepare("SELECT m.ConsignCode, m.ConsignDate, m.makedate, m.ConsignAddress, m.lxPerson, m.lxTyope, "
                 "m.SendPerson, m.maker, m.Remark, c.CusName FROM Xs_ConsignBillMain m "
                 "LEFT JOIN Gy_Customer c ON c.CusCode = m.cuscode WHERE m.ConsignBillMainID = ?");
    company.prepare("SELECT CoName, Phone FROM GY_CompanyInfo");
    lines.prepare("SELECT s.scdh, g.MName, g.model, g.saleunitname, s.quantity, s.taxUnitPrice, s.wholeMoney, s.remark "
                  "FROM Xs_ConsignBillSub s LEFT JOIN Gy_Material g ON g.MNumber = s.wareCode "
                  "WHERE s.ConsignBillMainID = ? ORDER BY s.ConsignBillSubID");
    order.prepare("SELECT ddbh FROM YW_printGD WHERE scdh = ?");
    for (int n = 1; n <= notes; ++n) {
        head.bindValue(0, n);
        mustExec(head);
        head.next();
        mustExec(company);
        company.next();
        set("Label4", company.value(0).toString().trimmed() + QStringLiteral("发货单"));
        set("Label28", company.value(1).toString().trimmed());
        set("Label104", head.value(9).toString().trimmed());
        set("Label30", head.value(3).toString().trimmed());
        set("Label29", head.value(0).toString().trimmed());
        set("Label27", head.value(5).toString().trimmed());
        set("Label3", head.value(1).toDate().toString(QStringLiteral("yyyy-MM-dd")));
        set("Label102", head.value(4).toString().trimmed());
        set("Label96", head.value(7).toString().trimmed());
        set("Label95", head.value(6).toString().trimmed());
        set("Label24", head.value(8).toString().trimmed());
        set("Label8", head.value(2).toDate().toString(QStringLiteral("yyyy-MM-dd")));
        lines.bindValue(0, n);
        mustExec(lines);
        int row = 0;
        double total = 0;
        QString firstOrder;
        while (lines.next() && row < 6) {
            const char* const* cells = deliveryRowLabels[row];
            if (row == 0)
                firstOrder = lines.value(0).toString().trimmed();
            set(cells[0], QString::number(row + 1));
            set(cells[1], lines.value(0).toString().trimmed());
            set(cells[2], lines.value(1).toString().trimmed());
            set(cells[3], lines.value(2).toString().trimmed());
            set(cells[4], lines.value(3).toString().trimmed());
            set(cells[5], Format(lines.value(4).toDouble(), QString()));
            set(cells[6], Format(lines.value(5).toDouble(), QStringLiteral("###0.00")));
            set(cells[7], Format(lines.value(6).toDouble(), QString()));
            total += lines.value(6).toDouble();
            ++row;
        }
        order.bindValue(0, firstOrder);
        mustExec(order);
        set("Label68", order.next() ? order.value(0).toString().trimmed() : QString());
        set("Label74", AmountInWords(total));
        set("Label78", Format(total, QString()));
        if (top + sectionHeight > pageHeight - margin) {
            writer.newPage();
            top = margin;
        }
        for (const BareControl& b : controls) {
            if (b.hidden)
                continue;
            QRectF r = b.rect.translated(margin, top);
            if (b.kind == QLatin1String("line")) {
                p.setPen(QPen(Qt::black, 15));
                p.drawLine(r.topLeft(), r.topLeft() + QPointF(b.rect.width(), b.rect.height()));
                continue;
            }
            const int align = b.align == QLatin1String("L") ? Qt::AlignLeft
                : b.align == QLatin1String("R")             ? Qt::AlignRight
                                                            : Qt::AlignHCenter;
            const int flags = align | Qt::AlignTop | Qt::TextWordWrap;
            if (!b.caption.isEmpty()) {
                const QString key = b.font.name + QString::number(b.font.size) + (b.font.bold ? u'b' : u'r');
                auto f = fonts.find(key);
                if (f == fonts.end())
                    f = fonts.insert(key, fontForDevice(b.font, &writer));
                p.setFont(*f);
                // A growing label's box takes the height its wrapped text needs; any other
                // label's text is cut at its box.
                if (b.grows)
                    r.setHeight(std::max(r.height(), p.boundingRect(r, flags, b.caption).height()));
            }
            if (b.boxed) {
                p.setPen(QPen(Qt::black, 15));
                p.drawRect(r);
            }
            if (!b.caption.isEmpty())
                p.drawText(r, flags, b.caption);
        }
        top += sectionHeight;
    }
    p.end();
    file.close();
    return perSecond(t);
}

bool run(const char* engine)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHPAPERS"));
    Connection c = set.open();
    setUp(c);
    QTemporaryDir dir(QStringLiteral("/tmp/fgissue-bench-XXXXXX"));
    const QString a = dir.filePath(QStringLiteral("suite.pdf")), b = dir.filePath(QStringLiteral("bare.pdf"));
    double s = 0, r = 0;
    for (int round = 0; round < 5; ++round) {
        s = std::max(s, suite(c, a));
        r = std::max(r, bare(c, b));
    }
    const bool ok = s > 0 && r > 0 && QFileInfo(a).size() > 0;
    std::printf("engine: %s, %d delivery notes of %d lines to PDF on the six-line form (best of 5)\n", engine, notes,
                linesPerNote);
    std::printf("  suite %7.1f notes/s  bare QPdfWriter %7.1f notes/s  suite ÷ bare %.2f  %s\n", s, r, s / r,
                ok ? "written" : "WRONG");
    std::printf("  PDF sizes: suite %lld bytes, bare %lld bytes\n", QFileInfo(a).size(), QFileInfo(b).size());
    return ok;
}

}   // namespace

int main(int argc, char** argv)
{
    test::defaultPlatform();
    QGuiApplication app(argc, argv);
    return test::runOnEngines(app, run);
}
