// The inspection request windows driven as a clerk drives them, on a fresh account set: a request
// typed from a work order (its product filled, the auxiliary quantity computed), refused lines,
// saved under its number, audited, approved (a second approval from a stale window refused),
// completed once generated, refused a change, printed to PDF; the list under its conditions,
// its cells, the delete of an audited and of an unaudited request; the function keys opening
// both. Windows are kept as pictures and the print as a PDF when QORV_SCREENSHOT_DIR is set.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QRadioButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/preview_window.h"
#include "libs/production/inspection/inspection_request.h"
#include "libs/production/inspection/ws_solid_product_input.h"
#include "libs/production/inspection/ws_solid_product_list.h"
#include "libs/production/scgl_public.h"
#include "database/account/account_template.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/toolbar_places.h"
#include "common/documents/docstate/document_state.h"

using namespace qorv;
using namespace qorv::millvale;
using test::cell;
using test::pressWith;
using test::typeCell;

namespace {

// The login is saved under this date, and a new request and the first condition of the list are
// then expected to show it. The same day stands again as a QDate in stored() and as a literal
// among the expected texts of the print, so a change here has to be made in those two places as
// well.
const QString kDate = QStringLiteral("2026-05-20");

}   // namespace

// One account set serves the whole class, while the frame and the request tables start afresh for
// each test. Departments, materials, unit conversions and work orders are entered once and not
// restored between tests, so a test that adds to them has to take its rows out again, as
// unitLookupOfTheLine does.
class TstInspectionForms : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;

    // Reads one value straight from the database, past the window, so that a check tells what was
    // stored and not what the form happens to show.
    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params); }

    // Types a cell and expects exactly the dialog named by `message`; an empty message means that
    // none is expected. A failed check returns from this helper alone: the test is marked as
    // failed, but the caller runs on to its next statement.
    void typeWith(DocumentEntryForm& f, int row, const char* key, const QString& text, const QString& message)
    {
        // The script has to stand before the typing, because the message comes up while typeCell
        // is still running.
        TestDialogScript script;
        if (!message.isEmpty())
            script.message(message);
        typeCell(f, row, QString::fromLatin1(key), text);
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }
    // Types a cell that is refused with `message`; the clerk then empties it.
    void refuseCell(DocumentEntryForm& f, int row, const char* key, const QString& text, const QString& message)
    {
        typeWith(f, row, key, text, message);
        // The editor is closed before the cell is emptied, and the emptying goes through setCell
        // and not through typeWith, so no dialog is scripted for it.
        f.lines().hideEditor();
        f.setCell(row, QString::fromLatin1(key), QString());
    }
    // Stores a request without a window and returns its id, or 0 when the save fails. It goes
    // through the regular save and then sets number, checker and maker by SQL, which lets a test
    // start from an audited request or one of another maker. With {{"P1", 5}} it has one line:
    // product P1, work order W1, inspected quantity 5.
    qint64 stored(const char* number, const QString& checker, const QVector<QPair<const char*, double>>& lines,
                  const QString& maker = QStringLiteral("生产部.李四"))
    {
        InspectionRequest r;
        r.date = QDate(2026, 5, 20);
        r.deptCode = QStringLiteral("D1");
        for (const auto& [product, quantity] : lines)
            r.lines.append(
                {QString::fromLatin1(product), QStringLiteral("W1"), QString(), 0, quantity, QString(), QString()});
        // Failure is handed back as 0, since the QtTest checks end in a plain return and cannot
        // stand in a function with a result. A caller that needs the request checks the id itself.
        if (saveInspectionRequest(*conn, r, QStringLiteral("生产部.李四")).kind != OwnSaveResult::Done)
            return 0;
        // This has to follow the save: the row must exist, and r.id is the key it was stored
        // under.
        conn->exec("UPDATE PP_ApplyIOMain SET BillNum = ?, Checker = ?, Maker = ? WHERE ApplyIOMainID = ?",
                   {QString::fromLatin1(number), checker, maker, r.id});
        return r.id;
    }

private slots:
    // Runs once, before the first test. The rights, the role row and the saved login all speak of
    // role 01; changing the role in one of them means changing it in the others.
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBINSPECTFORM"), QStringLiteral("张三"), QStringLiteral("生产部"));
        for (const char* key : {"scgl_cpbjdlr", "scgl_cpbj_edit", "scgl_cpbj_check", "scgl_cpbjdsc", "Mrp_YearPlan_PZ",
                                "scgl_cpbjlb", "scgl_cpbjdxz"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        Connection& c = *conn;
        // The operator's role lists itself below itself: he pages through his own requests.
        c.exec("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES ('01', '01')");
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', ?)", {QStringLiteral("印刷车间")});
        // P3 differs from the other two in its stop flag, which is what has it refused in a line
        // and left out of the product lookup. P1 and P2 are in use and can be typed.
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, isproduce, stopflag) VALUES "
               "('P1', ?, 'A4', ?, 1, 0), ('P2', ?, '16K', ?, 1, 0), ('P3', ?, '', ?, 1, 1)",
               {QStringLiteral("画册"), QStringLiteral("本"), QStringLiteral("台历"), QStringLiteral("本"),
                QStringLiteral("海报"), QStringLiteral("张")});
        // The rates 5 and 2 make one auxiliary unit 5 / 2 = 2.5 primary units. The expected
        // auxiliary quantities rest on this: 1200 gives 480 and 1500 gives 600. P2 has no
        // conversion here.
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2) "
               "VALUES ('P1', 'X', ?, 5, 2)",
               {QStringLiteral("箱")});
        // W1 names P1 in wlbh, and that is where a line gets its product from when W1 is typed as
        // its work order.
        c.exec("INSERT INTO YW_printGD (scdh, yjmc, Checker, wlbh) VALUES ('W1', ?, ?, 'P1'), ('W2', ?, '', '')",
               {QStringLiteral("画册"), QStringLiteral("主管.王五"), QStringLiteral("台历")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase()
    {
        // The frame is released first, so that it does not outlive the account set it was started
        // on.
        frame.reset();
        closeAccountSet();
    }
    void init()
    {
        // Runs before each test and before each row of a test with data, so that one row never
        // finds the requests of the row before it.
        test::startFrame(frame, Library::Millvale);
        for (const char* t : {"PP_ApplyIOSub", "PP_ApplyIOMain"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The counters go back together with the tables. Otherwise the number BJ00000001 and the
        // id 1 that requestRoad expects would depend on which tests ran earlier.
        conn->exec("UPDATE Gy_BillNumber SET IDNow = 1");
        conn->exec("DELETE FROM Gy_Maxnum");
    }

    // The request's road, typed and pressed as the clerk does.
    void requestRoad()
    {
        auto f = test::openEntryForm<WS_SolidProductInput>(*frame, 1100, 620);
        // The states of the form as these tests meet them: "1" is browsing a request, "2" typing a
        // new one, "3" modifying a stored one.
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->windowTitle(), QStringLiteral("液体产品报检单"));
        HeaderBoxPanel& h = f->header();
        QCOMPARE(h.text(WS_SolidProductInput::NumberBox), QStringLiteral("BJ00000001"));
        QCOMPARE(h.text(WS_SolidProductInput::DateBox), kDate);
        QCOMPARE(h.text(WS_SolidProductInput::MakerBox), QStringLiteral("张三"));
        // The heading rows of the grid come first, so fixedRows() is the index of the first line
        // and row + 1 that of the second.
        const int row = f->lines().fixedRows();

        // Refused cells: a work order that does not exist, a stopped product.
        refuseCell(*f, row, "005", QStringLiteral("W9"), inspectionWorkOrderMissingText);
        refuseCell(*f, row, "001", QStringLiteral("P3"), inspectionProductMissingText);
        // The work order gives the line its product; the auxiliary unit and the inspected
        // quantity give the auxiliary quantity (1200 / 2.5).
        typeWith(*f, row, "005", QStringLiteral("W1"), {});
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("P1"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("画册"));
        QCOMPARE(cell(*f, row, "004"), QStringLiteral("本"));
        typeWith(*f, row, "006", QStringLiteral("X"), {});
        // The cell turns the typed code into the unit's name, but the code is what gets stored:
        // the saved line is checked for X further down.
        QCOMPARE(cell(*f, row, "006"), QStringLiteral("箱"));
        typeWith(*f, row, "009", QStringLiteral("1200"), {});
        QCOMPARE(cell(*f, row, "007"), QStringLiteral("480.0000"));
        // A second line of the same product is refused.
        refuseCell(*f, row + 1, "001", QStringLiteral("P1"), QStringLiteral("物料编码重复!"));
        typeWith(*f, row + 1, "001", QStringLiteral("P2"), {});
        // Its inspected quantity is missing: the line being typed is checked first.
        pressWith(*f, "bc", {QStringLiteral("报检数量不能为零!")});
        // A refused save leaves the form in its new state with the typing in place, so the missing
        // quantity can be added and the save pressed again.
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        typeWith(*f, row + 1, "009", QStringLiteral("300"), {});
        test::keepShot(*f, QStringLiteral("inspection_request_new"));

        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! ")});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        const qint64 id = f->documentId();
        QCOMPARE(id, qint64(1));
        QCOMPARE(value("SELECT BillNum FROM PP_ApplyIOMain").toString(), QStringLiteral("BJ00000001"));
        QCOMPARE(value("SELECT Maker FROM PP_ApplyIOMain").toString(), QStringLiteral("张三"));
        QCOMPARE(value("SELECT COUNT(*) FROM PP_ApplyIOSub").toInt(), 2);
        QCOMPARE(value("SELECT AssiUnitCode FROM PP_ApplyIOSub WHERE ApplyIOSubID = 1").toString(),
                 QStringLiteral("X"));
        QCOMPARE(value("SELECT AssiQuantity FROM PP_ApplyIOSub WHERE ApplyIOSubID = 1").toDouble(), 480.0);
        // Saving brings the quantity back formatted: typed as 1200, it now has a thousands
        // separator and four decimals. Tests that compare such cells as numbers have to strip the
        // comma first.
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("1,200.0000"));

        // The empty list says that no dialog is expected: the audit goes through without a
        // question and signs with the name of the operator.
        pressWith(*f, "shsh", {});
        QCOMPARE(h.text(WS_SolidProductInput::CheckerBox), QStringLiteral("张三"));
        QVERIFY(!f->action(QStringLiteral("shsh"))->isEnabled());
        // Adding turned approval off and browsing leaves it so: the request is approved in a
        // window opened on it, as from the list.
        QVERIFY(!f->action(QStringLiteral("PZ"))->isEnabled());
        QVERIFY(f->close());
        // The mode of an opening is not the state of the form: mode "2" with an id opens the
        // stored request for browsing, which operStatus calls "1". The condition 1 = 1 does not
        // narrow the set of requests to page through.
        f = test::openEntryForm<WS_SolidProductInput>(
            *frame, 1100, 620,
            {.mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}});
        pressWith(*f, "PZ", {});
        QCOMPARE(f->header().text(WS_SolidProductInput::ApproverBox), QStringLiteral("张三"));
        QCOMPARE(value("SELECT ExecuteChecker FROM PP_ApplyIOMain").toString(), QStringLiteral("张三"));
        // A second window still showing the request unapproved is refused, and shows it as stored.
        {
            auto other = test::openEntryForm<WS_SolidProductInput>(
                *frame, 1100, 620,
                {.mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}});
            // Making the window stale takes three steps in this order: the approver is cleared,
            // the window loads that state, and another approver is then written without its
            // knowledge. Without showSaved the window would still show the approval it was opened
            // with.
            conn->exec("UPDATE PP_ApplyIOMain SET ExecuteChecker = ''");
            other->showSaved(id);
            conn->exec("UPDATE PP_ApplyIOMain SET ExecuteChecker = ?", {QStringLiteral("王五")});
            pressWith(*other, "PZ", {inspectionAlreadyApprovedText});
            QCOMPARE(other->header().text(WS_SolidProductInput::ApproverBox), QStringLiteral("王五"));
            other->close();
        }
        // Completing depends on IfBuildDemand. It is refused while the flag is unset and goes
        // through once the flag is set by SQL. The window is not reloaded in between, so the key
        // has to go by the stored flag and not by what the form loaded earlier.
        pressWith(*f, "Finish", {inspectionNotGeneratedText});
        conn->exec("UPDATE PP_ApplyIOMain SET IfBuildDemand = 1");
        pressWith(*f, "Finish", {});
        QCOMPARE(value("SELECT IFComplete FROM PP_ApplyIOMain").toInt(), 1);
        pressWith(*f, "xg", {inspectionAuditedText});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        test::keepShot(*f, QStringLiteral("inspection_request_approved"));

        // Printed: the header and the lines.
        QTemporaryDir dir;
        // The directory and the PDF vanish at the end of the test, which is why the file is copied
        // out below when pictures are kept.
        const QString pdf = dir.filePath(QStringLiteral("inspection_request.pdf"));
        int pages = 0;
        TestDialogScript preview;
        // The handler is set up before the key is pressed, as the preview runs within press(). It
        // writes the PDF from the very document on show, takes the page count and closes the
        // preview with its own key; pages and pdf are filled by the time press() returns.
        preview.form<DY_Tybbyldy>([&](DY_Tybbyldy& shown) {
            QString why;
            QVERIFY2(writePdf(shown.Tydy(), pdf, {}, &why), qPrintable(why));
            pages = shown.Tydy().pageCount();
            shown.key(QStringLiteral("fh"))->trigger();
        });
        QVERIFY(f->press(QStringLiteral("yl")));
        QVERIFY2(preview.finished(), qPrintable(preview.report()));
        QCOMPARE(pages, 1);
        // simplified() folds line breaks and runs of blanks into single spaces, so the layout of
        // the page does not decide how the extracted text is split.
        const QString text = printtest::pdfText(pdf).simplified();
        for (const char* expected : {"BJ00000001", "2026-05-20", "画册", "W1", "1,200.0000", "480.0000", "台历"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
        if (const QString keep = test::screenshotDir(); !keep.isEmpty()) {
            QDir().mkpath(keep);
            // QFile::copy does not overwrite, so the PDF of an earlier run has to go first or the
            // old one would stay.
            QFile::remove(QDir(keep).filePath(QStringLiteral("inspection_request.pdf")));
            QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("inspection_request.pdf")));
        }

        // The request is approved and completed by now, and the audit is still withdrawn without a
        // message.
        pressWith(*f, "shqs", {});
        QCOMPARE(f->header().text(WS_SolidProductInput::CheckerBox), QString());
        QVERIFY(f->close());
        // Once the window is closed, the frame's hand-over has to report that something was
        // changed.
        QCOMPARE(frame->handOver().changed, true);
    }

    // A request saved outside the set it was opened with does not join it: 新增 then 放弃 shows
    // the empty form, and "prev" the set's request.
    void savedOutsideTheSetStaysOut()
    {
        const qint64 first = stored("BJ00000007", QString(), {{"P1", 5}}, QStringLiteral("生产部.张三"));
        QVERIFY(first);
        // The condition fixes the set the window pages through. Bound to the one id, it cannot
        // match a request that is saved later.
        auto f = test::openEntryForm<WS_SolidProductInput>(*frame, 1100, 620,
                                                           {.mode = QStringLiteral("2"),
                                                            .id = first,
                                                            .condition = QStringLiteral("a.ApplyIOMainID = ?"),
                                                            .values = {first}});
        QCOMPARE(f->idList(), (QVector<qint64> {first}));
        pressWith(*f, "xz", {});
        const int row = f->lines().fixedRows();
        typeWith(*f, row, "001", QStringLiteral("P2"), {});
        typeWith(*f, row, "009", QStringLiteral("30"), {});
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! ")});
        const qint64 saved = f->documentId();
        // The new request must have an id of its own: neither 0, the id of an empty form, nor that
        // of the request the window was opened on.
        QVERIFY(saved != first && saved != 0);
        QCOMPARE(f->idList(), (QVector<qint64> {first}));
        pressWith(*f, "xz", {});
        pressWith(*f, "fq", {});
        // Giving up the second new request does not lead back to the one just saved, since that is
        // not in the set. The form stays empty with id 0, and from there "prev" reaches the one
        // request the set holds.
        QCOMPARE(f->documentId(), qint64(0));
        pressWith(*f, "prev", {});
        QCOMPARE(f->documentId(), first);
        QVERIFY(f->close());
    }

    // A step another workstation made pointless since the request was shown is refused, and
    // every such refusal, of a change as of a state step, is said with the error icon.
    void refusalsSaidAsErrors_data()
    {
        // shownChecker is stored before the window opens, and meanwhile is the SQL run after it
        // has opened. The difference between the two is what makes the window stale when the key
        // is pressed and the refusal expected.
        QTest::addColumn<QString>("shownChecker");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("refusal");
        // No WHERE is needed here, as the test has a single request in the table.
        const QString audited = QStringLiteral("UPDATE PP_ApplyIOMain SET Checker = '王五'");
        QTest::newRow("audit") << QString() << audited << "shsh" << inspectionAlreadyAuditedText;
        QTest::newRow("unaudit") << QStringLiteral("生产部.王五")
                                 << QStringLiteral("UPDATE PP_ApplyIOMain SET Checker = ''") << "shqs"
                                 << inspectionNotAuditedText;
        QTest::newRow("approve") << QString() << QStringLiteral("UPDATE PP_ApplyIOMain SET ExecuteChecker = '王五'")
                                 << "PZ" << inspectionAlreadyApprovedText;
        // This row and the next two need no change from elsewhere: a request fresh from stored()
        // is not approved, not generated and not completed, so the step is refused on its own
        // state.
        QTest::newRow("unapprove") << QString() << QString() << "QP" << inspectionNotApprovedText;
        QTest::newRow("complete") << QString() << QString() << "Finish" << inspectionNotGeneratedText;
        QTest::newRow("reopen") << QString() << QString() << "AbandonFinish" << inspectionNotCompleteText;
        QTest::newRow("modify") << QString() << audited << "xg" << inspectionAuditedText;
        QTest::newRow("delete") << QString() << audited << "sc" << inspectionAuditedText;
    }
    void refusalsSaidAsErrors()
    {
        QFETCH(QString, shownChecker);
        QFETCH(QString, meanwhile);
        QFETCH(QString, key);
        QFETCH(QString, refusal);
        const qint64 id = stored("BJ00000001", shownChecker, {{"P1", 5}});
        auto f = test::openEntryForm<WS_SolidProductInput>(
            *frame, 1100, 620,
            {.mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}});
        // The order matters: run before the window opened, the change would simply be loaded with
        // the request and there would be nothing stale to refuse.
        if (!meanwhile.isEmpty())
            conn->exec(meanwhile);
        TestDialogScript script;
        script.message(refusal);
        QVERIFY(f->press(key));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        // One dialog and no more. For the delete this also means that the refusal comes without a
        // confirming question before it, unlike in the list, where the question is asked first.
        QCOMPARE(script.log().size(), 1);
        QCOMPARE(script.log().first().icon, int(kIconError));
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        // This bears on the delete row: a refused delete has to leave the request in the table.
        QCOMPARE(value("SELECT COUNT(*) FROM PP_ApplyIOMain").toInt(), 1);
    }

    // The auxiliary unit lookup lists the units of the line's product alone, for that one
    // lookup: the stored definition stays as it was.
    void unitLookupOfTheLine()
    {
        // P2 gets a unit of its own, so that the two lines must list different units. A lookup
        // that ignored the product would show both units for each line.
        conn->exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2) "
                   "VALUES ('P2', 'Y', ?, 1, 1)",
                   {QStringLiteral("件")});
        // The definition is read before the first lookup and compared after the last, to show that
        // narrowing it to a product leaves no trace in xt_tyhelp. Within this test the name hides
        // the helper stored().
        const QString stored =
            value("SELECT sql_string FROM xt_tyhelp WHERE help_code = 'Mrp_AssiUnitHelp'").toString();
        auto f = test::openEntryForm<WS_SolidProductInput>(*frame, 1100, 620);
        const int row = f->lines().fixedRows();
        for (const auto& [at, product] : {std::pair {row, "P1"}, std::pair {row + 1, "P2"}}) {
            typeWith(*f, at, "001", QString::fromLatin1(product), {});
            typeWith(*f, at, "009", QStringLiteral("5"), {});
        }
        for (const auto& [at, unit] :
             {std::pair {row, QStringLiteral("箱")}, std::pair {row + 1, QStringLiteral("件")}}) {
            QStringList listed;
            TestDialogScript script;
            // The handler notes column 1 of each listed row and then rejects the lookup, so
            // nothing is chosen into the line.
            script.form<XT_TybmczFrm>([&](XT_TybmczFrm& d) {
                Grid& g = *d.CzxsGrid();
                for (int r = g.fixedRows(); r < g.rows(); ++r)
                    listed << g.textMatrix(r, 1);
                d.reject();
            });
            LineGrid& g = f->lines();
            // An open editor is put away first; the lookup is then opened on the selected cell,
            // column 006 of the line in question. It is the row of that cell that decides which
            // product's units are listed.
            g.hideEditor();
            g.setFocus();
            g.select(at, g.findColumn(QStringLiteral("006")));
            g.openLookup();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(listed, QStringList {unit});
        }
        QCOMPARE(value("SELECT sql_string FROM xt_tyhelp WHERE help_code = 'Mrp_AssiUnitHelp'").toString(), stored);
        // init() does not clear the unit conversions, so the row added above is removed here; left
        // in place, it would carry over into the tests that follow.
        conn->exec("DELETE FROM Gy_UnitConver WHERE mnumber = 'P2'");
        f->lines().hideEditor();
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        f->close();
    }

    // A request without lines is refused; an empty form saves nothing.
    void noLines()
    {
        auto f = test::openEntryForm<WS_SolidProductInput>(*frame, 1100, 620);
        // The save is refused for want of lines before anything reaches the table, as the count
        // below confirms.
        pressWith(*f, "bc", {QStringLiteral("单据分录行数不能为零!")});
        QCOMPARE(value("SELECT COUNT(*) FROM PP_ApplyIOMain").toInt(), 0);
        TestDialogScript script;
        // The form counts as unsaved even though no line was typed, so closing it brings up the
        // question.
        script.message(QStringLiteral("单据尚未保存,是否退出?"), kAnswerOk);
        f->close();
    }

    // The line keys by state: browsing has them off; a new request leaves them as they stood
    // (off after browsing, as the form made them when it opens for a new one); a modified one
    // has them.
    void lineKeysOfEachState()
    {
        // Gives the two line keys as a pair, zh first and sh second, so that one comparison covers
        // both.
        const auto lineKeys = [](DocumentEntryForm& f) {
            return QList<bool> {f.action(QStringLiteral("zh"))->isEnabled(),
                                f.action(QStringLiteral("sh"))->isEnabled()};
        };
        {
            // The block ends the life of this window before the next one opens. It is the case of
            // a form opened straight into a new request, with both line keys on.
            auto fresh = test::openEntryForm<WS_SolidProductInput>(*frame, 1100, 620);
            QCOMPARE(fresh->operStatus(), QStringLiteral("2"));
            QCOMPARE(lineKeys(*fresh), (QList<bool> {true, true}));
            TestDialogScript script;
            script.message(QStringLiteral("单据尚未保存,是否退出?"), kAnswerOk);
            fresh->close();
        }
        const qint64 id = stored("JY01", QString(), {{"P1", 5}});
        QVERIFY(id > 0);
        const DocumentOpening opening {
            .mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}};
        auto f = test::openEntryForm<WS_SolidProductInput>(*frame, 1100, 620, opening);
        QCOMPARE(lineKeys(*f), (QList<bool> {false, false}));
        pressWith(*f, "xg", {});
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QCOMPARE(lineKeys(*f), (QList<bool> {true, true}));
        pressWith(*f, "fq", {});
        QCOMPARE(lineKeys(*f), (QList<bool> {false, false}));
        // Pressed while browsing, so the new request takes over the keys as browsing left them,
        // off. The state is "2" as in the fresh window above, where they are on: the state alone
        // does not tell how the line keys stand.
        pressWith(*f, "xz", {});
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(lineKeys(*f), (QList<bool> {false, false}));
        QVERIFY(f->action(QStringLiteral("bc"))->isEnabled());
        pressWith(*f, "fq", {});
        f->close();
        // The window goes before the rows it was showing are deleted.
        f.reset();
        conn->exec("DELETE FROM PP_ApplyIOSub WHERE ApplyIOMainID = ?", {id});
        conn->exec("DELETE FROM PP_ApplyIOMain WHERE ApplyIOMainID = ?", {id});
    }

    // The keys through the states, from a stored request opened as the list opens it: no key
    // is hidden, none moves, whatever a step turns off; approval opens on, adding and
    // modifying turn it off and browsing leaves it so; completion stays on in every state.
    void keysKeepTheirPlaces_data()
    {
        // A step is the name of a key, except "line", which stands for typing a product and its
        // quantity. The status is the one expected after the last step, and approval says whether
        // PZ and QP are on by then.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("approval");
        QTest::newRow("browse") << QStringList {} << QStringLiteral("1") << true;
        QTest::newRow("modify") << QStringList {"xg"} << QStringLiteral("3") << false;
        QTest::newRow("modify, line typed") << QStringList {"xg", "line"} << QStringLiteral("3") << false;
        QTest::newRow("modify given up") << QStringList {"xg", "fq"} << QStringLiteral("1") << false;
        QTest::newRow("new, line typed") << QStringList {"xz", "line"} << QStringLiteral("2") << false;
        // Giving up a new request returns to the stored one that was open, hence status "1";
        // approval stays off, because adding had turned it off.
        QTest::newRow("new given up") << QStringList {"xz", "fq"} << QStringLiteral("1") << false;
        QTest::newRow("new saved") << QStringList {"xz", "line", "bc"} << QStringLiteral("1") << false;
    }
    void keysKeepTheirPlaces()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, status);
        QFETCH(bool, approval);
        const qint64 id = stored("BJ00000001", QString(), {{"P1", 5}});
        auto f = test::openEntryForm<WS_SolidProductInput>(
            *frame, 1100, 620,
            {.mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}});
        QToolBar& bar = *f->toolbar();
        // The bar is settled before its keys are measured, here and after each step, so that the
        // places compared are those of a finished layout.
        test::settleBar(bar);
        const test::KeyPlaces before = test::keyPlaces(bar);
        // A guard for the comparison below: a key missing from the start would never show up as
        // moved.
        for (const char* key : {"zh", "sh", "bc", "PZ", "QP", "Finish"})
            QVERIFY2(before.contains(QString::fromLatin1(key)), key);
        for (const QString& step : steps) {
            if (step == QLatin1String("line")) {
                // While modifying, the stored line of P1 fills the first row, so the new line goes
                // one below it; a new request starts with the first row. In state "3" that is
                // fixedRows() + 1, in state "2" fixedRows().
                const int row = f->lines().fixedRows() + (f->operStatus() == QLatin1String("3") ? 1 : 0);
                typeWith(*f, row, "001", QStringLiteral("P2"), {});
                typeWith(*f, row, "009", QStringLiteral("7"), {});
            } else if (step == QLatin1String("bc")) {
                // Saving has a branch of its own because it ends with a message that must be
                // answered; the other keys used as steps are pressed without one.
                pressWith(*f, "bc", {QStringLiteral("单据保存完毕! ")});
            } else {
                QVERIFY2(f->press(step), qPrintable(step));
            }
            test::settleBar(bar);
            QCOMPARE(test::movedKeys(before, test::keyPlaces(bar)), QStringList());
        }
        // The number of keys is compared as well, so a key that vanished from the bar is noticed.
        QCOMPARE(test::keyPlaces(bar).size(), before.size());
        QCOMPARE(f->operStatus(), status);
        for (const char* key : {"PZ", "QP"})
            QVERIFY2(f->action(QString::fromLatin1(key))->isEnabled() == approval, key);
        for (const char* key : {"Finish", "AbandonFinish"})
            QVERIFY2(f->action(QString::fromLatin1(key))->isEnabled(), key);
        // A form left in state "2" or "3" holds unsaved typing and asks before closing; a browsing
        // one closes without a question.
        if (status != QLatin1String("1")) {
            f->lines().hideEditor();
            TestDialogScript closing;
            closing.message(QStringLiteral("单据尚未保存,是否退出?"));
            QVERIFY(f->close());
        }
    }

    // A stored request changed as the clerk changes it: the remark, a line's inspected quantity
    // (its auxiliary quantity follows), a line deleted and one added; saved again, stored is
    // exactly what the grid shows, line numbers from 1. Audited and unaudited, changed and saved
    // again; deleted, nothing of it is left.
    void modifyStoredAndSaveAgain()
    {
        // The request is typed and saved through the window and not made with stored(), so its
        // auxiliary unit and quantity are the ones the form itself worked out.
        auto f = test::openEntryForm<WS_SolidProductInput>(*frame, 1100, 620);
        const int row = f->lines().fixedRows();
        typeWith(*f, row, "005", QStringLiteral("W1"), {});
        typeWith(*f, row, "006", QStringLiteral("X"), {});
        typeWith(*f, row, "009", QStringLiteral("1200"), {});
        typeWith(*f, row + 1, "001", QStringLiteral("P2"), {});
        typeWith(*f, row + 1, "009", QStringLiteral("300"), {});
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! ")});
        const qint64 id = f->documentId();
        QVERIFY(id > 0);
        QVERIFY(f->close());
        // Stored is what the grid of `w` shows, line by line.
        const auto storedAsShown = [&](WS_SolidProductInput& w) {
            QVector<QStringList> shown;
            LineGrid& g = w.lines();
            for (int r = g.fixedRows(); r < g.rows() && g.textMatrix(r, 0) == QLatin1String("*"); ++r)
                shown.append({QString::number(shown.size() + 1), cell(w, r, "001"), cell(w, r, "005"),
                              QString::number(Val(cell(w, r, "007").remove(QLatin1Char(',')))),
                              QString::number(Val(cell(w, r, "009").remove(QLatin1Char(','))))});
            QVector<QStringList> stored;
            conn->eachRow(QStringLiteral("SELECT ApplyIOSubID, MNumber, BatchNum, AssiQuantity, planquantity "
                                         "FROM PP_ApplyIOSub WHERE ApplyIOMainID = ? ORDER BY ApplyIOSubID"),
                          {id}, [&](const Row& r) {
                              stored.append({r.string("ApplyIOSubID"), r.string("MNumber").trimmed(),
                                             r.string("BatchNum").trimmed(),
                                             QString::number(r.toDouble("AssiQuantity")),
                                             QString::number(r.toDouble("planquantity"))});
                          });
            QCOMPARE(stored, shown);
        };

        const DocumentOpening opening {
            .mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}};
        auto shown = test::openEntryForm<WS_SolidProductInput>(*frame, 1100, 620, opening);
        pressWith(*shown, "xg", {});
        shown->header().setText(WS_SolidProductInput::RemarkBox, QStringLiteral("加急检验"));
        typeWith(*shown, row, "009", QStringLiteral("1500"), {});
        // The auxiliary quantity follows the new quantity at once: 1500 / 2.5 = 600.
        QCOMPARE(cell(*shown, row, "007"), QStringLiteral("600.0000"));
        // The delete key works on the selected line, so the second line is selected first; the
        // first one, with its new quantity, has to stay.
        shown->lines().setFocus();
        shown->lines().select(row + 1, shown->lines().findColumn(QStringLiteral("001")));
        {
            TestDialogScript script;
            script.message(QString(), kAnswerOk);
            QVERIFY(shown->press(QStringLiteral("sh")));
        }
        // P2 can be typed again because the line that held it is gone; otherwise it would be
        // refused as a duplicate, as in requestRoad.
        typeWith(*shown, row + 1, "001", QStringLiteral("P2"), {});
        typeWith(*shown, row + 1, "009", QStringLiteral("80"), {});
        pressWith(*shown, "bc", {QStringLiteral("单据保存完毕! ")});
        QCOMPARE(value("SELECT remark FROM PP_ApplyIOMain WHERE ApplyIOMainID = ?", {id}).toString(),
                 QStringLiteral("加急检验"));
        // Two lines and no more: the save has to replace the earlier lines, and the deleted one
        // must not survive beside its successor.
        QCOMPARE(value("SELECT COUNT(*) FROM PP_ApplyIOSub WHERE ApplyIOMainID = ?", {id}).toInt(), 2);
        QCOMPARE(
            value("SELECT planquantity FROM PP_ApplyIOSub WHERE ApplyIOMainID = ? AND MNumber = 'P2'", {id}).toDouble(),
            80.0);
        storedAsShown(*shown);

        // Audited, unaudited, changed once more.
        pressWith(*shown, "shsh", {});
        pressWith(*shown, "xg", {inspectionAuditedText});
        pressWith(*shown, "shqs", {});
        pressWith(*shown, "xg", {});
        typeWith(*shown, row + 1, "009", QStringLiteral("90"), {});
        pressWith(*shown, "bc", {QStringLiteral("单据保存完毕! ")});
        QCOMPARE(
            value("SELECT planquantity FROM PP_ApplyIOSub WHERE ApplyIOMainID = ? AND MNumber = 'P2'", {id}).toDouble(),
            90.0);
        // The audit that was withdrawn has to stay withdrawn through the save that followed.
        QCOMPARE(value("SELECT Checker FROM PP_ApplyIOMain WHERE ApplyIOMainID = ?", {id}).toString(), QString());
        storedAsShown(*shown);

        // Deleted from the window: header and lines gone.
        pressWith(*shown, "sc", {QString()});
        QCOMPARE(value("SELECT COUNT(*) FROM PP_ApplyIOMain WHERE ApplyIOMainID = ?", {id}).toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM PP_ApplyIOSub WHERE ApplyIOMainID = ?", {id}).toInt(), 0);
        QVERIFY(shown->close());
    }

    // 完成 or 弃完 pressed while a stored request is modified: the step is stored at once and
    // the typing stays; the save then stores the typing, the step kept. A change another
    // workstation saved before the step still refuses the save.
    void stateKeyWhileModifying_data()
    {
        // completeBefore is written to the table before the window opens; completeAfter is
        // expected right after the key and again after the save. With changedElsewhere the remark
        // is altered between the start of modifying and the key.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("completeBefore");
        QTest::addColumn<int>("completeAfter");
        QTest::addColumn<bool>("changedElsewhere");
        QTest::newRow("完成") << "Finish" << 0 << 1 << false;
        QTest::newRow("弃完") << "AbandonFinish" << 1 << 0 << false;
        QTest::newRow("changed elsewhere before 完成") << "Finish" << 0 << 1 << true;
    }
    void stateKeyWhileModifying()
    {
        QFETCH(QString, key);
        QFETCH(int, completeBefore);
        QFETCH(int, completeAfter);
        QFETCH(bool, changedElsewhere);
        const qint64 id = stored("BJ00000001", QString(), {{"P1", 5}});
        // IfBuildDemand is set because completing is refused without it. IFComplete gives each key
        // a state it can act on: 0 to complete, 1 to reopen.
        conn->exec("UPDATE PP_ApplyIOMain SET IfBuildDemand = 1, IFComplete = ? WHERE ApplyIOMainID = ?",
                   {completeBefore, id});
        auto f = test::openEntryForm<WS_SolidProductInput>(
            *frame, 1100, 620,
            {.mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}});
        pressWith(*f, "xg", {});
        const int row = f->lines().fixedRows();
        typeWith(*f, row, "009", QStringLiteral("7"), {});
        // This comes after the request was opened for modifying and before the state key. The key
        // writes to the same request, and its own write must not hide the foreign change from the
        // check made on saving.
        if (changedElsewhere)
            conn->exec("UPDATE PP_ApplyIOMain SET remark = ? WHERE ApplyIOMainID = ?", {QStringLiteral("另一台"), id});
        pressWith(*f, key.toLatin1().constData(), {});
        const auto complete = [&] {
            return value("SELECT IFComplete FROM PP_ApplyIOMain WHERE ApplyIOMainID = ?", {id}).toInt();
        };
        // Read before the save: the step is in the table already, while the typed quantity is
        // still in the grid alone.
        QCOMPARE(complete(), completeAfter);
        QCOMPARE(Val(cell(*f, row, "009").remove(QLatin1Char(','))), 7.0);   // the typing kept
        // With a change from elsewhere the save is refused, so the stored quantity stays at 5;
        // without one, the typed 7 is stored. IFComplete keeps the value the key gave it in both
        // cases.
        pressWith(*f, "bc", {changedElsewhere ? documentChangedText : QStringLiteral("单据保存完毕! ")});
        QCOMPARE(value("SELECT planquantity FROM PP_ApplyIOSub WHERE ApplyIOMainID = ?", {id}).toDouble(),
                 changedElsewhere ? 5.0 : 7.0);
        QCOMPARE(complete(), completeAfter);
        QVERIFY(f->close());
    }

    // A value too long for its column is said as the overflow of its line, and selected for
    // correcting; the header's as the overflow of the line one past the last. Nothing is stored.
    void valueTooLongSaidAsALine_data()
    {
        QTest::addColumn<int>("line");   // the remark's line, 0: the header's remark
        QTest::addColumn<int>("said");   // the line the message names
        QTest::newRow("the second line's remark") << 2 << 2;
        QTest::newRow("the header's remark") << 0 << 3;
    }
    void valueTooLongSaidAsALine()
    {
        QFETCH(int, line);
        QFETCH(int, said);
        // The limit comes from the account-set template and not from a number written here, so the
        // test follows the column when its length changes.
        const int length = line > 0 ? account::templateColumnLength(QStringLiteral("PP_ApplyIOSub"), "subRemark")
                                    : account::templateColumnLength(QStringLiteral("PP_ApplyIOMain"), "remark");
        // Without a real length the text below would shrink to a single character or less, which
        // would prove nothing about an overflow.
        QVERIFY(length > 0);
        auto f = test::openEntryForm<WS_SolidProductInput>(*frame, 1100, 620);
        const int row = f->lines().fixedRows();
        typeWith(*f, row, "001", QStringLiteral("P2"), {});
        typeWith(*f, row, "009", QStringLiteral("300"), {});
        typeWith(*f, row + 1, "001", QStringLiteral("P1"), {});
        typeWith(*f, row + 1, "009", QStringLiteral("100"), {});
        f->lines().hideEditor();
        // One character over the limit, the shortest text that does not fit.
        const QString tooLong(length + 1, QLatin1Char('x'));
        if (line > 0)
            f->setCell(row + line - 1, QStringLiteral("011"), tooLong);
        else
            f->header().setText(WS_SolidProductInput::RemarkBox, tooLong);
        pressWith(*f, "bc", {QStringLiteral("单据中第  %1 条分录录入数据超出允许范围!").arg(said)});
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        // There is a line to select only when the overflow lies in one; for the header the message
        // names a line that does not exist.
        if (line > 0)
            test::lineSelectedForCorrecting(*f, row + line - 1);
        QCOMPARE(value("SELECT COUNT(*) FROM PP_ApplyIOMain").toInt(), 0);
        f->lines().hideEditor();
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        f->close();
    }

    // The list under its conditions: one row per line, quantities grouped, names after the dot;
    // an audited request is not deleted, an unaudited one leaves with all its rows.
    void list()
    {
        // Request a belongs to the operator, is not audited and has two lines, one of them with
        // quantity 0. Request b is audited and belongs to another maker. The filters, the paging
        // and the two deletes below rest on these differences.
        const qint64 a = stored("BJ00000001", QString(), {{"P1", 1234.5}, {"P2", 0}}, QStringLiteral("生产部.张三"));
        const qint64 b = stored("BJ00000002", QStringLiteral("生产部.张三"), {{"P2", 10}});
        WS_SolidProductList l(*frame);
        // The list lives on the stack, so closing it must not delete it.
        l.setAttribute(Qt::WA_DeleteOnClose, false);
        l.resize(1200, 500);
        // The dialog has the list as its parent and is deleted along with it.
        auto* q = new WS_SolidProductQuery(*frame, &l);
        l.setQueryDialog(q);
        l.show();
        QCOMPARE(q->text(0), kDate);
        q->QdCommand->click();
        // Timer1 stands between the click and the loading. The wait keeps events running until it
        // has stopped, and finishLoad() then completes the load, so that the rows are there when
        // they are read.
        QTRY_VERIFY(!l.Timer1->isActive());
        l.finishLoad();
        // One row per line of a request: two of a and one of b.
        QCOMPARE(l.dataRows(), 3);
        QCOMPARE(test::listedColumn(l, "002"), (QStringList {"BJ00000001", "BJ00000001", "BJ00000002"}));
        QCOMPARE(test::listedColumn(l, "003"), (QStringList {"印刷车间", "印刷车间", "印刷车间"}));
        // A quantity of 0 is shown as an empty cell; the others have separators and four decimals.
        QCOMPARE(test::listedColumn(l, "012"), (QStringList {"1,234.5000", "", "10.0000"}));
        QCOMPARE(test::listedColumn(l, "013"), (QStringList {"张三", "张三", "李四"}));
        QCOMPARE(test::listedColumn(l, "014"), (QStringList {"", "", "张三"}));
        test::keepShot(l, QStringLiteral("inspection_request_list"));

        // "未审核" lists the unaudited request alone.
        q->show();
        q->option(1)->setChecked(true);
        q->QdCommand->click();
        QTRY_VERIFY(!l.Timer1->isActive());
        l.finishLoad();
        QCOMPARE(test::listedColumn(l, "002"), (QStringList {"BJ00000001", "BJ00000001"}));
        // Back to the first option, since the audited request has to be in the list again to be
        // selected and deleted below.
        q->show();
        q->option(0)->setChecked(true);
        q->QdCommand->click();
        QTRY_VERIFY(!l.Timer1->isActive());
        l.finishLoad();

        // Opened from the list: the request shown, paging through the listed requests whose
        // maker's role lies below the operator's (李四 is no operator: his request is left out).
        QVERIFY(l.selectId(a));
        {
            TestDialogScript script;
            script.form<WS_SolidProductInput>([&](WS_SolidProductInput& f) {
                QCOMPARE(f.operStatus(), QStringLiteral("1"));
                QCOMPARE(f.documentId(), a);
                // The list holds both requests, but the set handed to the form holds a alone:
                // paging follows the makers' roles, not the rows on show.
                QCOMPARE(f.idList(), QVector<qint64> {a});
                QCOMPARE(f.header().text(WS_SolidProductInput::DeptBox), QStringLiteral("印刷车间"));
                // The box shows the name of the department, and its tag keeps the code.
                QCOMPARE(f.header().tag(WS_SolidProductInput::DeptBox), QStringLiteral("D1"));
                f.close();
            });
            l.runKey(QStringLiteral("Bill"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(l.selectId(b));
        {
            TestDialogScript script;
            // The list asks first and refuses afterwards: even for an audited request the question
            // comes up and is answered with OK before the refusal.
            script.message(QStringLiteral("请确认是否删除当前报检单?"), kAnswerOk);
            script.message(inspectionListDeleteRefusal);
            l.runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(l.selectId(a));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前报检单?"), kAnswerOk);
            l.runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The deleted request has left the list without the query being run again here. What
        // remains in the tables is b with its single line, so both lines of a went with their
        // header.
        QCOMPARE(test::listedColumn(l, "002"), QStringList {"BJ00000002"});
        QCOMPARE(value("SELECT COUNT(*) FROM PP_ApplyIOMain").toInt(), 1);
        QCOMPARE(value("SELECT COUNT(*) FROM PP_ApplyIOSub").toInt(), 1);
        l.close();
    }

    // The conditions' product code looks up the products in use, the code chosen standing in the
    // box and selecting the requests of that product; the department's lookup lists the
    // departments. Neither asks a narrowing first (its query finds no warehouse to narrow by).
    void productLookupOfTheConditions()
    {
        stored("BJ00000001", QString(), {{"P1", 5}});
        stored("BJ00000002", QString(), {{"P2", 5}});
        WS_SolidProductList l(*frame);
        l.setAttribute(Qt::WA_DeleteOnClose, false);
        auto* q = new WS_SolidProductQuery(*frame, &l);
        l.setQueryDialog(q);
        l.show();
        QStringList listed;
        TestDialogScript script;
        // The handler notes the codes in column 1, then picks the second listed row, P2, and
        // confirms it the way a choice in the lookup is made.
        script.form<XT_TybmczFrm>([&](XT_TybmczFrm& d) {
            Grid& g = *d.CzxsGrid();
            for (int r = g.fixedRows(); r < g.rows(); ++r)
                listed << g.textMatrix(r, 1);
            g.select(g.fixedRows() + 1, 1);
            d.ChooseRow();
        });
        q->boxes().openLookup(4);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        // P3 is missing because it is stopped.
        QCOMPARE(listed, (QStringList {"P1", "P2"}));
        QCOMPARE(q->text(4), QStringLiteral("P2"));
        // The department's lookup alike: its name shown, its code kept.
        TestDialogScript dept;
        dept.form<XT_TybmczFrm>([&](XT_TybmczFrm& d) {
            d.CzxsGrid()->select(d.CzxsGrid()->fixedRows(), 1);
            d.ChooseRow();
        });
        q->boxes().openLookup(5);
        QVERIFY2(dept.finished(), qPrintable(dept.report()));
        QCOMPARE(q->text(5), QStringLiteral("印刷车间"));
        QCOMPARE(q->tag(5), QStringLiteral("D1"));
        // Both conditions apply now, but both requests belong to D1, so it is the product alone
        // that leaves out the first one.
        q->QdCommand->click();
        QTRY_VERIFY(!l.Timer1->isActive());
        l.finishLoad();
        QCOMPARE(test::listedColumn(l, "002"), QStringList {"BJ00000002"});
        l.close();
    }

    // Each choice of the audit state lists its requests: a Checker NULL, empty or blank is not
    // audited. The frame holds the choices top to bottom from Opt_Check0, the audited one "审核".
    void auditStates_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("all") << 0 << "全部" << QStringList {"BJ00000001", "BJ00000002", "BJ00000003", "BJ00000004"};
        QTest::newRow("not audited") << 1 << "未审核" << QStringList {"BJ00000001", "BJ00000002", "BJ00000003"};
        QTest::newRow("audited") << 2 << "审核" << QStringList {"BJ00000004"};
    }
    void auditStates()
    {
        QFETCH(int, option);
        QFETCH(QString, caption);
        QFETCH(QStringList, listed);
        const qint64 empty = stored("BJ00000001", QString(), {{"P1", 5}});
        const qint64 none = stored("BJ00000002", QString(), {{"P1", 5}});
        stored("BJ00000003", QStringLiteral("  "), {{"P1", 5}});
        stored("BJ00000004", QStringLiteral("生产部.张三"), {{"P1", 5}});
        // Both requests were stored with an empty checker; they are now set apart explicitly, one
        // to an empty string and one to NULL. The third keeps its two blanks, so the three forms
        // of "not audited" are all present.
        conn->exec("UPDATE PP_ApplyIOMain SET Checker = '' WHERE ApplyIOMainID = ?", {empty});
        conn->exec("UPDATE PP_ApplyIOMain SET Checker = NULL WHERE ApplyIOMainID = ?", {none});
        WS_SolidProductList l(*frame);
        l.setAttribute(Qt::WA_DeleteOnClose, false);
        auto* q = new WS_SolidProductQuery(*frame, &l);
        l.setQueryDialog(q);
        l.show();
        QStringList buttons;
        const QGroupBox* states = qobject_cast<QGroupBox*>(q->option(0)->parentWidget());
        QCOMPARE(states->title(), QStringLiteral("审核状态"));
        // The layout is walked in its own order, which shows the buttons as they stand from top to
        // bottom. Items that hold no widget are passed over.
        for (int i = 0; i < states->layout()->count(); ++i)
            if (const QWidget* b = states->layout()->itemAt(i)->widget())
                buttons << b->objectName();
        QCOMPARE(buttons, (QStringList {"Opt_Check0", "Opt_Check1", "Opt_Check2"}));
        // The dialog starts on the first option, the one that lists all requests.
        QVERIFY(q->option(0)->isChecked());
        QCOMPARE(q->option(option)->text(), caption);
        q->option(option)->setChecked(true);
        q->QdCommand->click();
        QTRY_VERIFY(!l.Timer1->isActive());
        l.finishLoad();
        QCOMPARE(test::listedColumn(l, "002"), listed);
        l.close();
    }

    // The function keys open the entry form as a new request and the list with its dialog.
    void functionKeys()
    {
        QString error;
        // The function keys work through the library's own frame and not the one the other tests
        // pass to their windows, so that frame has to be initialised first.
        QVERIFY2(millvaleFrame().InitLibrary(&error), qPrintable(error));
        QString status, title;
        {
            TestDialogScript script;
            // The state is copied out while the window is open and compared once the key has
            // returned. The new request is given up before closing, so no question about unsaved
            // work comes up.
            script.form<WS_SolidProductInput>([&](WS_SolidProductInput& f) {
                status = f.operStatus();
                f.press(QStringLiteral("fq"));
                f.close();
            });
            SCGLPublic().Zxxymk(QStringLiteral("scgl_cpbjdlr"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(status, QStringLiteral("2"));
        {
            TestDialogScript script;
            script.form<WS_SolidProductQuery>([&](WS_SolidProductQuery& q) {
                // Rejecting the dialog ends the call without a query being run; the title is kept
                // in a local variable for the comparison below.
                title = q.windowTitle();
                q.reject();
            });
            SCGLPublic().Zxxymk(QStringLiteral("scgl_cpbjlb"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(title, QStringLiteral("产品报检单列表查询条件"));
        // Turning down the conditions can leave the list window itself open. If the dispatcher
        // still has one, it is closed here.
        if (QWidget* list = scglDispatcher().openWindow(QStringLiteral("scgl_cpbjlb")))
            list->close();
    }
};

// Supplies main() with a QApplication, which the windows need. The moc output is included below
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TstInspectionForms)
#include "tst_inspection_forms.moc"
