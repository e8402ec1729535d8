// The document form's family parts its windows stand on, on a fresh account set and the purchase
// order's bill design: what a new document of its own tables shows in its number and date boxes
// (the numbering's preview, which the save then draws, and the login date), the opening of a
// changed cell's check (a fixed row never reaches the form's rules; a line's cell reaches them
// with its layout key and its text trimmed), and a stored document's header shown from its rows.

#include <QApplication>
#include <QTest>

#include "common/documents/numbering/numbering.h"
#include "common/forms/docform/own_document_form.h"
#include "common/forms/frame/library_frame.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"

using namespace qorv;

namespace {

const QString kDate = QStringLiteral("2026-05-20");
const QString kBillCode = QStringLiteral("1102");

// A document of its own tables on the purchase order's design, with the boxes of that window:
// a new one shows its number and date by the family's part; a changed cell's check is recorded.
class OwnForm : public DocumentEntryForm
{
public:
    enum Box { DateBox = 0, NumberBox = 1, MakerBox = 6, CheckerBox = 7 };

    explicit OwnForm(LibraryFrame& frame)
        : DocumentEntryForm(frame, ownDocumentOptions(kBillCode, {MakerBox, CheckerBox, DateBox, NumberBox}))
    { }

    using DocumentEntryForm::checkCell;
    using DocumentEntryForm::showStoredHeader;

    int dateBox = DateBox;
    int year = 0;

    // What checkChangedCell was handed, and what it answers.
    struct Asked
    {
        int row = -1, col = -1;
        QString key, text;
    };
    QVector<Asked> asked;
    bool answer = true;

protected:
    bool showDocument(qint64) override { return false; }
    void fillNewDocument() override { showNewNumberAndDate(*this, dateBox, year); }
    DocumentResult saveDocument() override { return DocumentResult::refused({}); }
    DocumentResult deleteDocument(qint64) override { return DocumentResult::refused({}); }
    bool checkChangedCell(int row, int col, const QString& key, const QString& text) override
    {
        asked.append({row, col, key, text});
        return answer;
    }
};

}   // namespace

class TstOwnDocumentForm : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;

    // The order's numbering rule: by year (Glida 1) or not (0); the counter of a rule not by year
    // at `next` (1: no counter yet).
    void setRule(int glida, int next)
    {
        Transaction tx(*conn);
        conn->exec("UPDATE Gy_BillNumber SET Glida = ? WHERE BillCode = ?", {glida, kBillCode});
        conn->exec("DELETE FROM Gy_Maxnum");
        if (next > 1)
            conn->exec("INSERT INTO Gy_Maxnum (BillCode, NowNumber) VALUES (?, ?)", {kBillCode, next});
        tx.commit();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBOWNFORM"), QStringLiteral("张三"), QStringLiteral("采购"));
        addCalendar(*conn, 2026);
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase()
    {
        frame.reset();
        closeAccountSet();
    }
    void init() { test::startFrame(frame, Library::Buyvale); }

    // A new document shows the number the numbering gives its bill code now, in the rule's
    // scope (the accounting year where the rule numbers by year), and the login date.
    void newDocumentShowsNumberAndDate_data()
    {
        QTest::addColumn<int>("glida");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("number");
        QTest::newRow("first number") << 0 << 1 << 0 << QStringLiteral("CD00000001");
        QTest::newRow("counter further on") << 0 << 37 << 0 << QStringLiteral("CD00000037");
        QTest::newRow("year given, rule not by year") << 0 << 1 << 2026 << QStringLiteral("CD00000001");
        QTest::newRow("rule by year") << 1 << 1 << 2026 << QStringLiteral("CD20260001");
    }
    void newDocumentShowsNumberAndDate()
    {
        QFETCH(int, glida);
        QFETCH(int, next);
        QFETCH(int, year);
        QFETCH(QString, number);
        setRule(glida, next);
        auto f = std::make_unique<OwnForm>(*frame);
        f->year = year;
        f->open(DocumentOpening {});
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        HeaderBoxPanel& h = f->header();
        QCOMPARE(h.text(OwnForm::NumberBox), number);
        QCOMPARE(h.text(OwnForm::DateBox), kDate);
        // A preview: a second new document shows the same number, and the save draws it.
        f->NewDocument();
        QCOMPARE(h.text(OwnForm::NumberBox), number);
        QCOMPARE(NextBillNumber(*conn, kBillCode, true, year, 0, QString()), number);
    }

    // A date box the layout lacks is left alone; the number is shown all the same.
    void dateBoxTheLayoutLacks()
    {
        setRule(0, 1);
        auto f = std::make_unique<OwnForm>(*frame);
        f->dateBox = 99;
        f->open(DocumentOpening {});
        QCOMPARE(f->header().text(OwnForm::NumberBox), QStringLiteral("CD00000001"));
        QCOMPARE(f->header().text(OwnForm::DateBox), QString());
    }

    // The opening of a changed cell's check: a fixed row passes and never reaches the form's
    // rules; a line's cell reaches them with its column's layout key and its text trimmed, and
    // their answer is the cell's.
    void changedCellOpening_data()
    {
        QTest::addColumn<bool>("fixedRow");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("handed");
        QTest::newRow("fixed row") << true << QStringLiteral(" 标题 ") << false << QString();
        QTest::newRow("line cell accepted") << false << QStringLiteral("  M1 ") << true << QStringLiteral("M1");
        QTest::newRow("line cell refused") << false << QStringLiteral("M9") << false << QStringLiteral("M9");
        QTest::newRow("empty cell") << false << QStringLiteral("   ") << true << QString();
    }
    void changedCellOpening()
    {
        QFETCH(bool, fixedRow);
        QFETCH(QString, typed);
        QFETCH(bool, answer);
        QFETCH(QString, handed);
        setRule(0, 1);
        auto f = std::make_unique<OwnForm>(*frame);
        f->open(DocumentOpening {});
        LineGrid& g = f->lines();
        QVERIFY(g.fixedRows() > 0);
        const int row = fixedRow ? g.fixedRows() - 1 : g.fixedRows();
        const int col = g.findColumn(QStringLiteral("001"));
        QVERIFY(col > 0);
        g.setTextMatrix(row, col, typed);
        f->answer = answer;
        QCOMPARE(f->checkCell(row, col), fixedRow || answer);
        if (fixedRow) {
            QVERIFY(f->asked.isEmpty());
            return;
        }
        QCOMPARE(f->asked.size(), 1);
        QCOMPARE(f->asked[0].row, row);
        QCOMPARE(f->asked[0].col, col);
        QCOMPARE(f->asked[0].key, QStringLiteral("001"));
        QCOMPARE(f->asked[0].text, handed);
    }

    // A stored document's rows shown: the lines shown before are gone, the rows handed back as
    // read, the header's boxes filled from the first row (texts trimmed, the tag's code, a date
    // as yyyy-MM-dd); a document not stored shows nothing in the boxes.
    void storedHeaderShown_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored") << true;
        QTest::newRow("not stored") << false;
    }
    void storedHeaderShown()
    {
        QFETCH(bool, stored);
        setRule(0, 1);
        auto f = std::make_unique<OwnForm>(*frame);
        f->open(DocumentOpening {});
        LineGrid& g = f->lines();
        g.setRows(g.fixedRows() + 3);
        HeaderBoxPanel& h = f->header();
        h.setText(OwnForm::NumberBox, QStringLiteral("shown before"));
        QVector<QVector<QVariant>> lines;
        if (stored)
            lines = {{QStringLiteral(" CD0007 "), QStringLiteral(" 7 "), QDate(2026, 5, 3), 1},
                     {QStringLiteral(" CD0007 "), QStringLiteral(" 7 "), QDate(2026, 5, 3), 2}};
        const RecordSet rows(
            {QStringLiteral("Num"), QStringLiteral("Id"), QStringLiteral("Day"), QStringLiteral("Line")}, lines);
        const StoredHeaderField fields[] = {{OwnForm::NumberBox, "Num", "Id"},
                                            {OwnForm::DateBox, "Day", nullptr, StoredHeaderField::DateOrEmpty}};
        const RecordSet shown = f->showStoredHeader(rows, fields);
        QCOMPARE(g.rows(), g.fixedRows());
        QCOMPARE(shown.count(), stored ? 2 : 0);
        if (!stored) {
            QCOMPARE(h.text(OwnForm::NumberBox), QStringLiteral("shown before"));
            return;
        }
        QCOMPARE(shown.row(1).toInt("Line"), 2);
        QCOMPARE(h.text(OwnForm::NumberBox), QStringLiteral("CD0007"));
        QCOMPARE(h.tag(OwnForm::NumberBox), QStringLiteral("7"));
        QCOMPARE(h.text(OwnForm::DateBox), QStringLiteral("2026-05-03"));
    }
};

QTEST_MAIN(TstOwnDocumentForm)
#include "tst_own_document_form.moc"
