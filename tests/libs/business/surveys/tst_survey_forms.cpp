// The survey windows driven as a clerk drives them, on a fresh account set: survey items added,
// refused twice over and kept while a survey uses them; a survey typed, ticked (one degree a
// line), saved under its number, audited (a second audit refused), refused a change, printed
// to PDF, unaudited; the survey list and the statistics under their conditions, the figures
// of a small fixture; the feedback window, header only, saved, audited and listed. Each window
// is kept as a picture when QORV_SHOT_DIR names a folder.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/preview_window.h"
#include "common/windows/workorder/order_picker.h"
#include "libs/business/surveys/survey_document.h"
#include "libs/business/surveys/survey_lists.h"
#include "libs/business/surveys/xs_b_content_item.h"
#include "libs/business/surveys/xs_cus_contentment.h"
#include "libs/business/surveys/xs_cus_idea_back.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/card_test.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/shown_decimals.h"

using namespace qorv;
using namespace qorv::ordervale;
using test::cell;
using test::shot;
using test::typeBox;
using test::typeInCard;

namespace {

const QString kDate = QStringLiteral("2026-05-20");

// Clicks the tick cell (row, key) as the clerk does.
void tick(DocumentEntryForm& f, int row, const char* key)
{
    LineGrid& g = f.lines();
    g.setFocus();
    g.select(row, g.findColumn(QString::fromLatin1(key)));
    g.editCell();
}

}   // namespace

class TstSurveyForms : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params); }

    void pressWith(DocumentEntryForm& f, const char* key, const QStringList& texts)
    {
        TestDialogScript script;
        for (const QString& t : texts)
            script.message(t);
        QVERIFY2(f.press(QString::fromLatin1(key)), key);
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // A stored survey of `ticks` (item code -> degree, -1 none) by `checker`.
    void addSurvey(qint64 id, const QDate& date, const char* customer, const QVector<QPair<const char*, int>>& ticks,
                   const QString& checker = {})
    {
        Transaction tx(*conn);
        conn->exec("INSERT INTO Xs_ContentmentMain (ContentmentMainID, InquiryCode, InquiryDate, CusCode, Mnumber, "
                   "RecordPerson, Maker, Checker) VALUES (?, ?, ?, ?, 'P1', 'E1', ?, ?)",
                   {id, QStringLiteral("MY%1").arg(id, 8, 10, QLatin1Char('0')), date, QString::fromLatin1(customer),
                    QStringLiteral("李四"), checker});
        int n = 0;
        for (const auto& [item, degree] : ticks)
            conn->exec(
                "INSERT INTO Xs_ContentmentSub (ContentmentMainID, ContentmentSubID, ItemCode, ContentmentDegree) "
                "VALUES (?, ?, ?, ?)",
                {id, ++n, QString::fromLatin1(item),
                 degree < 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(degree)});
        tx.commit();
    }

    template <class List, class Query> struct Opened
    {
        std::unique_ptr<List> list;
        Query* query = nullptr;
    };

    template <class List, class Query> Opened<List, Query> openList()
    {
        Opened<List, Query> o;
        o.list = std::make_unique<List>(*frame);
        o.list->setAttribute(Qt::WA_DeleteOnClose, false);
        o.list->resize(1000, 500);
        o.query = new Query(*frame, o.list.get());
        o.list->setQueryDialog(o.query);
        o.list->show();
        return o;
    }

    template <class O> static void runQuery(O& o)
    {
        o.query->QdCommand->click();
        QTRY_VERIFY(!o.list->Timer1->isActive());
        o.list->finishLoad();
    }

    // The texts of column `key` down the list's data rows.
    static QStringList column(const DocumentListWindow& l, const char* key)
    {
        QStringList texts;
        const int c = l.CxbbGrid.findColumn(QString::fromLatin1(key));
        for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
            texts << l.CxbbGrid.textMatrix(r, c);
        return texts;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBSURVEYFORM"), QStringLiteral("张三"), QStringLiteral("客服"));
        for (const char* key :
             {"ywgl_B_ContentItem", "ywgl_B_ContentItemedit", "ywgl_Cus_Contentment", "ywgl_Cus_ContentmentEdit",
              "ywgl_Cus_ContentmentCheck", "ywgl_Cus_ContentList", "ywgl_Cus_ContentListEdit", "ywgl_Cus_ContentCount",
              "ywgl_Cus_IdeaBack", "ywgl_Cus_IdeaBackEdit", "ywgl_Cus_IdeaBackCheck", "ywgl_Cus_IdeaBackList"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        addCalendar(*conn, 2026);
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_Customer (CusCode, CusName, ContactPerson, ContactType, postcode, Address) "
               "VALUES ('C1', ?, ?, '0571-1234', '310000', ?)",
               {QStringLiteral("西湖印务"), QStringLiteral("王经理"), QStringLiteral("杭州文一路1号")});
        c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C2', ?)", {QStringLiteral("钱塘书局")});
        // A good for sale: the survey reads a product's model among the goods.
        c.exec("INSERT INTO Gy_Material (MNumber, MName, Model, issale) VALUES ('P1', ?, 'A4', 1)",
               {QStringLiteral("画册")});
        c.exec("INSERT INTO Gy_Person (PersonCode, PersonName) VALUES ('E1', ?)", {QStringLiteral("赵六")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase()
    {
        frame.reset();
        closeAccountSet();
    }
    void init()
    {
        frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Ordervale));
        QString error;
        QVERIFY2(frame->InitLibrary(&error), qPrintable(error));
        frame->login().AmountDecimals = 2;
        for (const char* t : {"Xs_ContentmentSub", "Xs_ContentmentMain", "Xs_IdeaBack", "Xs_ContentItem"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn->exec("UPDATE Gy_BillNumber SET IDNow = 1");
        conn->exec("DELETE FROM Gy_Maxnum");
    }

    // Items added through the card; a code or a name twice, an empty name, and the delete of
    // an item a survey uses are refused with their messages.
    void surveyItems()
    {
        Xs_B_ContentItem w(*frame);
        w.resize(800, 560);
        w.show();
        const auto save = [&](const QString& code, const QString& name, const QString& expect) {
            if (w.card.box(0)->Enabled())
                typeInCard(w, 0, code);
            typeInCard(w, 1, name);
            TestDialogScript script;
            if (!expect.isEmpty())
                script.message(expect);
            w.BcCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        };
        w.key("zj")->trigger();
        save("01", QStringLiteral("产品质量"), QStringLiteral("保存完毕!"));
        save("02", QStringLiteral("交货期"), QStringLiteral("保存完毕!"));
        save("03", QStringLiteral("服务态度"), QStringLiteral("保存完毕!"));
        save("01", QStringLiteral("价格"), QStringLiteral("调查项目编码重复!"));
        save("04", QStringLiteral("交货期"), QStringLiteral("调查项目名称重复!"));
        save("04", QString(), QStringLiteral("调查项目名称不能为空!"));
        // The apostrophe never reaches a box; double quotes are kept as typed.
        save("04", QStringLiteral("O'Brien \"价格\""), QStringLiteral("保存完毕!"));
        QCOMPARE(value("SELECT ItemName FROM Xs_ContentItem WHERE ItemCode = '04'").toString(),
                 QStringLiteral("OBrien \"价格\""));
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ContentItem").toInt(), 4);
        w.QxCommand->click();
        shot(w, "survey-items");

        addSurvey(1, QDate(2026, 5, 20), "C1", {{"02", 1}});
        w.CzxsGrid.select(w.findCodeRow(QStringLiteral("02")), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            script.message(QStringLiteral("该编码已经被使用,不能删除!"));
            w.key("sc")->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ContentItem WHERE ItemCode = '02'").toInt(), 1);
        // Opened for modification after another desk deleted it.
        conn->exec("DELETE FROM Xs_ContentItem WHERE ItemCode = '03'");
        w.CzxsGrid.select(w.findCodeRow(QStringLiteral("03")), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("该记录已经被其他人删除,请刷新当前数据!"));
            w.key("xg")->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
    }

    // An item added stays at the end of the list until the list is read again; F5 while adding
    // does nothing (its key is off: no rights test, no usage log); Enter moves on from the boxes.
    void surveyItemsKeys()
    {
        Xs_B_ContentItem w(*frame);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const auto listed = [&w] {
            QStringList codes;
            const int col = w.CzxsGrid.findColumn(QStringLiteral("001"));
            for (int r = w.CzxsGrid.fixedRows(); r < w.CzxsGrid.rows(); ++r)
                codes << w.CzxsGrid.textMatrix(r, col);
            return codes;
        };
        w.key("zj")->trigger();
        for (const char* code : {"02", "01"}) {
            typeInCard(w, 0, QString::fromLatin1(code));
            typeInCard(w, 1, QStringLiteral("项目") + QString::fromLatin1(code));
            TestDialogScript script;
            script.message(QStringLiteral("保存完毕!"));
            w.BcCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(listed(), (QStringList {"02", "01"}));
        QCOMPARE(w.CzxsGrid.row(), w.CzxsGrid.rows() - 1);
        // F5 while adding: nothing, not even a usage log row.
        const int logged = value("SELECT COUNT(*) FROM System_Log").toInt();
        typeInCard(w, 1, QStringLiteral("留着"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCOMPARE(value("SELECT COUNT(*) FROM System_Log").toInt(), logged);
        QCOMPARE(w.card.text(1), QStringLiteral("留着"));
        // Enter in the code box moves on to the name box, as Tab does.
        w.card.box(0)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w.card.box(1)->isAncestorOf(QApplication::focusWidget())
                || w.card.box(1) == QApplication::focusWidget());
        w.QxCommand->click();
        w.key("sx")->trigger();
        QCOMPARE(listed(), (QStringList {"01", "02"}));
    }

    // A save that fails inside its transaction says so in the window's own words and stores
    // nothing.
    void surveyItemSaveFails()
    {
        if (conn->isSqlite()) {
            conn->exec("CREATE TRIGGER tst_refuse BEFORE INSERT ON Xs_ContentItem "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        } else {
            conn->exec("CREATE FUNCTION tst_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                       "LANGUAGE plpgsql");
            conn->exec("CREATE TRIGGER tst_refuse BEFORE INSERT ON Xs_ContentItem "
                       "FOR EACH ROW EXECUTE FUNCTION tst_refuse()");
        }
        const auto dropRefusal = qScopeGuard([this] {
            conn->exec(conn->isSqlite() ? "DROP TRIGGER tst_refuse" : "DROP TRIGGER tst_refuse ON Xs_ContentItem");
            if (conn->isPostgres())
                conn->exec("DROP FUNCTION tst_refuse()");
        });
        const int before = value("SELECT COUNT(*) FROM Xs_ContentItem").toInt();
        Xs_B_ContentItem w(*frame);
        w.resize(800, 560);
        w.show();
        w.key("zj")->trigger();
        typeInCard(w, 0, QStringLiteral("91"));
        typeInCard(w, 1, QStringLiteral("包装"));
        TestDialogScript script;
        script.message(QStringLiteral("存盘过程中出现异常,程序自动恢复保存前状态!"));
        w.BcCommand->click();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ContentItem").toInt(), before);
        w.QxCommand->click();
    }

    // The survey's road, typed and pressed as the clerk does.
    void surveyRoad()
    {
        for (const char* code : {"01", "02", "03"})
            conn->exec("INSERT INTO Xs_ContentItem (ItemCode, ItemName) VALUES (?, ?)",
                       {QString::fromLatin1(code), QStringLiteral("项目") + QString::fromLatin1(code)});
        auto f = test::openEntryForm<Xs_Cus_Contentment>(*frame, 1000, 640);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        HeaderBoxPanel& h = f->header();
        QCOMPARE(h.text(Xs_Cus_Contentment::NumberBox), QStringLiteral("MY00000001"));
        QCOMPARE(h.text(Xs_Cus_Contentment::DateBox), kDate);
        QCOMPARE(h.text(Xs_Cus_Contentment::MakerBox), QStringLiteral("张三"));
        // One line per item, none ticked.
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("01"));
        QCOMPARE(cell(*f, row + 2, "002"), QStringLiteral("项目03"));
        QVERIFY(!f->ticked(row, QStringLiteral("003")));

        // The customer fills its contact data; the product its model.
        typeBox(*f, Xs_Cus_Contentment::CustomerBox, QStringLiteral("C1"));
        QCOMPARE(h.text(Xs_Cus_Contentment::CustomerBox), QStringLiteral("西湖印务"));
        QCOMPARE(h.text(Xs_Cus_Contentment::ContactBox), QStringLiteral("王经理"));
        QCOMPARE(h.text(Xs_Cus_Contentment::AddressBox), QStringLiteral("杭州文一路1号"));
        typeBox(*f, Xs_Cus_Contentment::ProductBox, QStringLiteral("P1"));
        QCOMPARE(h.text(Xs_Cus_Contentment::ModelBox), QStringLiteral("A4"));
        // A second good named 画册, before P1 by code, and 宣传册, each with only a unit that is
        // not its default: 画册 finds P1's model, 宣传册 its own all the same; a material that is
        // not for sale (P8 胶水) leaves the model, no product empties it.
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, Model, issale) VALUES ('P0', ?, 'B5', 1), "
                   "('P9', ?, 'C6', 1), ('P8', ?, 'D7', 0)",
                   {QStringLiteral("画册"), QStringLiteral("宣传册"), QStringLiteral("胶水")});
        conn->exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, "
                   "DefaultFlag) VALUES ('P0', 'U9', ?, 1, 10, 0), ('P9', 'U9', ?, 1, 10, 0)",
                   {QStringLiteral("包"), QStringLiteral("包")});
        QStringList models;
        for (const char* product : {"画册", "宣传册", "胶水", "", "P1"}) {
            if (*product) {
                typeBox(*f, Xs_Cus_Contentment::ProductBox, QString::fromUtf8(product));
            } else {
                QLineEdit* box = h.box(Xs_Cus_Contentment::ProductBox)->textField();
                box->setFocus();
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Backspace);
                QTest::keyClick(box, Qt::Key_Tab);
            }
            models << h.text(Xs_Cus_Contentment::ModelBox);
        }
        conn->exec("DELETE FROM Gy_UnitConver WHERE mnumber IN ('P0', 'P9')");
        conn->exec("DELETE FROM Gy_Material WHERE MNumber IN ('P0', 'P9', 'P8')");
        QCOMPARE(models, (QStringList {"A4", "C6", "C6", "", "A4"}));

        // Ticks: one degree a line; the last one clicked holds.
        tick(*f, row, "003");
        tick(*f, row + 1, "003");
        tick(*f, row + 1, "005");
        QVERIFY(f->ticked(row, QStringLiteral("003")));
        QVERIFY(!f->ticked(row + 1, QStringLiteral("003")));
        QVERIFY(f->ticked(row + 1, QStringLiteral("005")));
        {   // Every row is a line: Alt+C finds no row to copy into and says so.
            TestDialogScript script;
            script.message(QStringLiteral("不能复制数据,请重新选择!"));
            f->lines().setRow(row);
            QTest::keyClick(&f->lines(), Qt::Key_C, Qt::AltModifier);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        shot(*f, "survey-new");

        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 单据号:MY00000001")});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        const qint64 id = f->documentId();
        QCOMPARE(id, qint64(1));
        QCOMPARE(value("SELECT CusCode FROM Xs_ContentmentMain").toString(), QStringLiteral("C1"));
        QCOMPARE(value("SELECT Maker FROM Xs_ContentmentMain").toString(), QStringLiteral("张三"));
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ContentmentSub").toInt(), 3);
        QCOMPARE(value("SELECT ContentmentDegree FROM Xs_ContentmentSub WHERE ItemCode = '02'").toInt(), 2);
        QVERIFY(value("SELECT ContentmentDegree FROM Xs_ContentmentSub WHERE ItemCode = '03'").isNull());
        // Shown again as stored.
        QVERIFY(f->ticked(row + 1, QStringLiteral("005")));

        pressWith(*f, "shsh", {QStringLiteral("审核完毕!")});
        QCOMPARE(h.text(Xs_Cus_Contentment::CheckerBox), QStringLiteral("张三"));
        QVERIFY(!f->action(QStringLiteral("shsh"))->isEnabled());
        // A second audit (another workstation's form still showing it unaudited) is refused.
        auto other = test::openEntryForm<Xs_Cus_Contentment>(
            *frame, 1000, 640,
            {.mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}});
        conn->exec("UPDATE Xs_ContentmentMain SET Checker = ''");
        other->showSaved(id);
        conn->exec("UPDATE Xs_ContentmentMain SET Checker = ?", {QStringLiteral("张三")});
        pressWith(*other, "shsh", {surveyAlreadyAuditedText});
        QCOMPARE(other->header().text(Xs_Cus_Contentment::CheckerBox), QStringLiteral("张三"));
        other->close();
        // Audited: no change.
        pressWith(*f, "xg", {surveyChangeRefusal});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        shot(*f, "survey-audited");

        // Printed: the header and the ticks of the lines.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("survey.pdf"));
        int pages = 0;
        TestDialogScript preview;
        preview.form<DY_Tybbyldy>([&](DY_Tybbyldy& shown) {
            QString why;
            QVERIFY2(writePdf(shown.Tydy(), pdf, {}, &why), qPrintable(why));
            pages = shown.Tydy().pageCount();
            shown.key(QStringLiteral("fh"))->trigger();
        });
        QVERIFY(f->press(QStringLiteral("yl")));
        QVERIFY2(preview.finished(), qPrintable(preview.report()));
        QCOMPARE(pages, 1);
        const QString text = printtest::pdfText(pdf).simplified();
        for (const char* expected :
             {"客户满意度调查表", "MY00000001", "西湖印务", "杭州文一路1号", "画册", "项目01 √", "审核人: 张三"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
        if (const QString keep = qEnvironmentVariable("QORV_SHOT_DIR"); !keep.isEmpty()) {
            QFile::remove(QDir(keep).filePath(QStringLiteral("survey.pdf")));
            QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("survey.pdf")));
        }

        pressWith(*f, "shqs", {QStringLiteral("弃审完毕!")});
        QCOMPARE(h.text(Xs_Cus_Contentment::CheckerBox), QString());
        QVERIFY(!f->press(QStringLiteral("shqs")));   // disabled now
        QCOMPARE(unauditSurvey(*conn, id).message, surveyNotAuditedText);
        QVERIFY(f->close());
        QCOMPARE(frame->handOver().changed, true);
    }

    // A stored survey opened as the list opens it and changed: the contact, a tick moved, a
    // line's remark, and the item added since it was saved ticked. The survey then holds one
    // line per item, numbered from 1, with the degrees shown; unaudited after its audit it is
    // changed once more, and deleted it leaves no line behind.
    void modifyStoredSurvey()
    {
        using S = Xs_Cus_Contentment;
        for (const char* code : {"01", "02", "03"})
            conn->exec("INSERT INTO Xs_ContentItem (ItemCode, ItemName) VALUES (?, ?)",
                       {QString::fromLatin1(code), QStringLiteral("项目") + QString::fromLatin1(code)});
        qint64 id = 0;
        {
            auto f = test::openEntryForm<S>(*frame, 1000, 640);
            typeBox(*f, S::CustomerBox, QStringLiteral("C1"));
            const int row = f->lines().fixedRows();
            tick(*f, row, "003");
            tick(*f, row + 1, "004");
            pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 单据号:MY00000001")});
            id = f->documentId();
            QVERIFY(f->close());
        }
        conn->exec("INSERT INTO Xs_ContentItem (ItemCode, ItemName) VALUES ('04', ?)", {QStringLiteral("项目04")});
        // The lines stored, each as its number, item, degree (-1 none) and remark.
        const auto stored = [&] {
            QStringList lines;
            for (const Row& r : conn->query("SELECT ContentmentSubID, ItemCode, ContentmentDegree, Remark "
                                            "FROM Xs_ContentmentSub WHERE ContentmentMainID = ? "
                                            "ORDER BY ContentmentSubID",
                                            {id}))
                lines << QStringLiteral("%1 %2 %3 %4")
                             .arg(r.toInt(0))
                             .arg(r.string(1).trimmed())
                             .arg(r.isNull(2) ? -1 : r.toInt(2))
                             .arg(r.string(3).trimmed())
                             .trimmed();
            return lines;
        };

        auto f = test::openEntryForm<S>(*frame, 1000, 640, {.mode = QStringLiteral("2"), .id = id});
        HeaderBoxPanel& h = f->header();
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row + 3, "001"), QStringLiteral("04"));
        QVERIFY(f->ticked(row + 1, QStringLiteral("004")));
        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        typeBox(*f, S::ContactBox, QStringLiteral("Li"));
        tick(*f, row, "005");
        test::typeCell(*f, row + 1, QStringLiteral("006"), QStringLiteral("late"));
        tick(*f, row + 3, "004");
        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 单据号:MY00000001")});
        QCOMPARE(f->documentId(), id);
        QCOMPARE(h.text(S::NumberBox), QStringLiteral("MY00000001"));
        QCOMPARE(stored(), (QStringList {"1 01 2", "2 02 1 late", "3 03 -1", "4 04 1"}));
        QCOMPARE(value("SELECT ContactPerson FROM Xs_ContentmentMain WHERE ContentmentMainID = ?", {id})
                     .toString()
                     .trimmed(),
                 QStringLiteral("Li"));
        QCOMPARE(value("SELECT Maker FROM Xs_ContentmentMain WHERE ContentmentMainID = ?", {id}).toString(),
                 QStringLiteral("张三"));
        QVERIFY(f->ticked(row, QStringLiteral("005")));
        QVERIFY(!f->ticked(row, QStringLiteral("003")));

        pressWith(*f, "shsh", {QStringLiteral("审核完毕!")});
        pressWith(*f, "xg", {surveyChangeRefusal});
        pressWith(*f, "shqs", {QStringLiteral("弃审完毕!")});
        QVERIFY(f->press(QStringLiteral("xg")));
        tick(*f, row + 2, "003");
        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 单据号:MY00000001")});
        QCOMPARE(stored(), (QStringList {"1 01 2", "2 02 1 late", "3 03 0", "4 04 1"}));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ContentmentMain").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ContentmentSub").toInt(), 0);
        f->close();
    }

    // A line column that looks up auxiliary units lists those of the line's code alone, for
    // that one lookup: the stored definition stays as it was, a hostile code finds nothing.
    void unitLookupNarrowedPerCall()
    {
        for (const char* code : {"01", "02"})
            conn->exec("INSERT INTO Xs_ContentItem (ItemCode, ItemName) VALUES (?, ?)",
                       {QString::fromLatin1(code), QStringLiteral("项目") + QString::fromLatin1(code)});
        conn->exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName) VALUES ('01', 'U1', ?)",
                   {QStringLiteral("件")});
        conn->exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName) VALUES ('02', 'U2', ?)",
                   {QStringLiteral("箱")});
        conn->exec(
            "INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName) VALUES ('01'' OR ''1''=''1', 'U3', ?)",
            {QStringLiteral("包")});
        conn->exec("UPDATE xt_grid SET Help_Flag = 1, Help_Type = 0, Help_Code = 'Xs_Cz_AssiUnit' "
                   "WHERE Grid_Code = 'Xs_Cus_Contentment' AND ColIndex = '006'");
        const QString stored = value("SELECT sql_string FROM xt_tyhelp WHERE help_code = 'Xs_Cz_AssiUnit'").toString();
        auto f = test::openEntryForm<Xs_Cus_Contentment>(*frame, 1000, 640);
        const int row = f->lines().fixedRows();
        const struct
        {
            int row;
            QStringList units;
        } cases[] = {{row, {QStringLiteral("件")}}, {row + 1, {QStringLiteral("箱")}}};
        for (const auto& c : cases) {
            QStringList listed;
            TestDialogScript script;
            script.form<XT_TybmczFrm>([&](XT_TybmczFrm& d) {
                Grid& g = *d.CzxsGrid();
                for (int r = g.fixedRows(); r < g.rows(); ++r)
                    listed << g.textMatrix(r, 1);
                d.reject();
            });
            LineGrid& g = f->lines();
            g.setFocus();
            g.select(c.row, g.findColumn(QStringLiteral("006")));
            g.openLookup();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(listed, c.units);
        }
        QCOMPARE(value("SELECT sql_string FROM xt_tyhelp WHERE help_code = 'Xs_Cz_AssiUnit'").toString(), stored);
        conn->exec("UPDATE xt_grid SET Help_Flag = 0, Help_Code = NULL "
                   "WHERE Grid_Code = 'Xs_Cus_Contentment' AND ColIndex = '006'");
        conn->exec("DELETE FROM Gy_UnitConver");
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        f->close();
    }

    // The save's refusals: no item, no line; the required date.
    void surveyRefusals()
    {
        auto f = test::openEntryForm<Xs_Cus_Contentment>(*frame, 1000, 640);
        typeBox(*f, Xs_Cus_Contentment::CustomerBox, QStringLiteral("C1"));
        pressWith(*f, "bc", {QStringLiteral("单据分录行数不能为零!")});
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        conn->exec("INSERT INTO Xs_ContentItem (ItemCode, ItemName) VALUES ('01', 'A')");
        f->press(QStringLiteral("fq"));
        f->press(QStringLiteral("xz"));
        test::emptyBox(*f, Xs_Cus_Contentment::CustomerBox);
        pressWith(*f, "bc", {QStringLiteral("客户不能为空!")});
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ContentmentMain").toInt(), 0);
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        f->close();
    }

    // A column the line layout requires is tested when the cursor leaves a changed line, which
    // keeps the cursor; without the rule the cursor moves on.
    void lineCheckedOnLeaving()
    {
        for (const char* code : {"01", "02"})
            conn->exec("INSERT INTO Xs_ContentItem (ItemCode, ItemName) VALUES (?, ?)",
                       {QString::fromLatin1(code), QString::fromLatin1(code)});
        conn->exec(
            "UPDATE xt_grid SET NotAllowEmpty_Type = 1 WHERE Grid_Code = 'Xs_Cus_Contentment' AND ColIndex = '006'");
        auto f = test::openEntryForm<Xs_Cus_Contentment>(*frame, 1000, 640);
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        tick(*f, row, "003");
        {
            TestDialogScript script;
            script.message(QStringLiteral("备注不能为空!"));
            g.setRow(row + 1);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(g.row(), row);
        conn->exec(
            "UPDATE xt_grid SET NotAllowEmpty_Type = 0 WHERE Grid_Code = 'Xs_Cus_Contentment' AND ColIndex = '006'");
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        f->close();
    }

    // The list and the statistics on a small fixture: item 01 rated best twice and bad once,
    // 02 good once on an audited survey, 03 never; a line without a degree counts nowhere.
    void listAndStatistics()
    {
        for (const char* code : {"01", "02", "03"})
            conn->exec("INSERT INTO Xs_ContentItem (ItemCode, ItemName) VALUES (?, ?)",
                       {QString::fromLatin1(code), QStringLiteral("项目") + QString::fromLatin1(code)});
        addSurvey(1, QDate(2026, 5, 20), "C1", {{"01", 0}, {"02", -1}, {"03", -1}});
        addSurvey(2, QDate(2026, 5, 20), "C1", {{"01", 0}, {"02", 1}}, QStringLiteral("主管.张三"));
        addSurvey(3, QDate(2026, 5, 20), "C2", {{"01", 2}});
        addSurvey(4, QDate(2026, 4, 1), "C2", {{"03", 2}});   // before the login date

        auto l = openList<Xs_Cus_ContentLstFrm, Xs_Cus_ContentCndFrm>();
        QCOMPARE(l.query->windowTitle(), QStringLiteral("客户满意度调查表查询条件"));
        runQuery(l);
        QCOMPARE(column(*l.list, "001"), (QStringList {"MY00000001", "MY00000002", "MY00000003"}));
        QCOMPARE(column(*l.list, "004"), (QStringList {"西湖印务", "西湖印务", "钱塘书局"}));
        QCOMPARE(column(*l.list, "012"), (QStringList {"1", "1", "0"}));
        QCOMPARE(column(*l.list, "017"), (QStringList {"", "张三", ""}));
        QVERIFY(l.list->lblNum->text().isEmpty());   // no record count on this list
        shot(*l.list, "survey-list");
        l.query->show();
        shot(*l.query, "survey-query");
        l.query->hide();
        const struct
        {
            const char* name;
            std::function<void(Xs_Cus_ContentCndFrm&)> set;
            QStringList numbers;
        } cases[] = {
            {"not audited",
             [](Xs_Cus_ContentCndFrm& q) { q.option(1)->setChecked(true); },
             {"MY00000001", "MY00000003"}},
            {"audited", [](Xs_Cus_ContentCndFrm& q) { q.option(2)->setChecked(true); }, {"MY00000002"}},
            {"customer typed by name",
             [](Xs_Cus_ContentCndFrm& q) {
                 q.option(0)->setChecked(true);
                 q.setText(3, QStringLiteral("钱塘书局"));
                 q.setText(0, QStringLiteral("2026-01-01"));
             },
             {"MY00000003", "MY00000004"}},   // in id order, whatever the dates
            {"quotes find nothing",
             [](Xs_Cus_ContentCndFrm& q) {
                 q.setText(3, QString());
                 q.setText(2, QStringLiteral("MY' OR '1'='1"));
             },
             {}},
        };
        for (const auto& c : cases) {
            c.set(*l.query);
            runQuery(l);
            QStringList numbers = column(*l.list, "001");
            QCOMPARE(numbers, c.numbers);
        }
        // At most the login's row count (hx_RecCount), the lowest ids first.
        const int cap = frame->login().RecCountOption;
        frame->login().RecCountOption = 1;
        l.query->setText(2, QString());
        runQuery(l);
        QCOMPARE(column(*l.list, "001"), QStringList {QStringLiteral("MY00000001")});
        frame->login().RecCountOption = cap;
        l.list->close();

        auto s = openList<Xs_Cus_ContentCountLstFrm, Xs_Cus_ContentCountCndFrm>();
        QCOMPARE(s.query->windowTitle(), QStringLiteral("客户满意度调查统计表查询条件"));
        runQuery(s);
        const QStringList keys {"001", "003", "004", "005", "006", "007", "008", "009"};
        const auto row = [&](int r) {
            QStringList texts;
            for (const QString& k : keys)
                texts << s.list->CxbbGrid.textMatrix(s.list->CxbbGrid.fixedRows() + r, s.list->CxbbGrid.findColumn(k));
            return texts.join(QLatin1Char('|'));
        };
        QCOMPARE(s.list->CxbbGrid.rows() - s.list->CxbbGrid.fixedRows(), 4);
        QCOMPARE(row(0), QStringLiteral("01|2|66.67|||1|33.33|3"));
        QCOMPARE(row(1), QStringLiteral("02|||1|100.00|||1"));
        QCOMPARE(row(2), QStringLiteral("03|||||||0"));
        QCOMPARE(row(3), QStringLiteral("合计|2|50.00|1|25.00|1|25.00|4"));
        shot(*s.list, "survey-statistics");
        // Only the audited ones: item 01 once best, 02 once good.
        s.query->option(2)->setChecked(true);
        runQuery(s);
        QCOMPARE(row(0), QStringLiteral("01|1|100.00|||||1"));
        // A count the layout sums shows its total 0 in the sum row: no column shows zeros empty.
        QCOMPARE(row(3), QStringLiteral("合计|1|50.00|1|50.00|0||2"));
        // From April on, customer C2: 01 bad once, 03 bad once.
        s.query->option(0)->setChecked(true);
        s.query->setText(0, QStringLiteral("2026-04-01"));
        s.query->setText(3, QStringLiteral("C2"));
        runQuery(s);
        QCOMPARE(row(0), QStringLiteral("01|||||1|100.00|1"));
        QCOMPARE(row(2), QStringLiteral("03|||||1|100.00|1"));
        QCOMPARE(row(3), QStringLiteral("合计|0||0||2|100.00|2"));
        // Without decimals a per cent keeps its point.
        frame->login().AmountDecimals = 0;
        runQuery(s);
        QCOMPARE(row(3), QStringLiteral("合计|0||0||2|100.|2"));
        frame->login().AmountDecimals = 2;
        // The conditions in words under the title.
        QCOMPARE(s.list->Lab_Conditions->text(),
                 QStringLiteral("日期:2026-04-01 — 2026-05-20           客户: 钱塘书局\n     "));
        s.query->setText(0, QString());
        s.query->setText(1, QString());
        s.query->setText(3, QString());
        s.query->setText(4, QStringLiteral("P1"));
        runQuery(s);
        QCOMPARE(s.list->Lab_Conditions->text(), QStringLiteral("           \n产品编码:P1     名称及型号:画册  A4"));
        s.list->close();

        // A count whose layout shows zeros empty leaves its zero total empty.
        const char* zeroEmpty =
            "UPDATE xt_grid SET Zero_Empty_Flag = ? WHERE Grid_Code = 'Xs_Cus_ContentCount' AND ColIndex = '003'";
        conn->exec(zeroEmpty, {1});
        auto z = openList<Xs_Cus_ContentCountLstFrm, Xs_Cus_ContentCountCndFrm>();
        z.query->setText(0, QStringLiteral("2026-04-01"));
        z.query->setText(3, QStringLiteral("C2"));
        runQuery(z);
        conn->exec(zeroEmpty, {0});
        const LayoutGrid& zg = z.list->CxbbGrid;
        QStringList sums;
        for (const QString& k : keys)
            sums << zg.textMatrix(zg.rows() - 1, zg.findColumn(k));
        QCOMPARE(sums.join(QLatin1Char('|')), QStringLiteral("合计|||0||2|100.00|2"));
        z.list->close();
    }

    // What the clerk reads in the survey list and the statistics, at login decimals other than
    // the account set's two: the date as a date and the counts as whole numbers in the list;
    // the counts as whole numbers and the per cents at the amount decimals in the statistics,
    // its sum row alike. A column that took a figure kind or a fixed format shows.
    void surveyFiguresAsShown()
    {
        for (const char* code : {"01", "02", "03"})
            conn->exec("INSERT INTO Xs_ContentItem (ItemCode, ItemName) VALUES (?, ?)",
                       {QString::fromLatin1(code), QStringLiteral("项目") + QString::fromLatin1(code)});
        addSurvey(1, QDate(2026, 5, 20), "C1", {{"01", 0}, {"02", 0}, {"03", 1}});
        addSurvey(2, QDate(2026, 5, 20), "C1", {{"01", 0}});
        addSurvey(3, QDate(2026, 5, 20), "C2", {{"01", 2}});
        const test::ShownDecimals decimals(frame->login(), {.amounts = 3, .quantities = 1, .prices = 4});

        auto l = openList<Xs_Cus_ContentLstFrm, Xs_Cus_ContentCndFrm>();
        runQuery(l);
        const QStringList keys {"001", "002", "012", "013", "014"};
        QCOMPARE(test::shownListRow(*l.list, 1, keys), QStringLiteral("MY00000001 2026-05-20 2 1 0"));
        QCOMPARE(test::shownListRow(*l.list, 3, keys), QStringLiteral("MY00000003 2026-05-20 0 0 1"));
        l.list->close();

        auto s = openList<Xs_Cus_ContentCountLstFrm, Xs_Cus_ContentCountCndFrm>();
        runQuery(s);
        const LayoutGrid& g = s.list->CxbbGrid;
        const auto shown = [&](int r) {
            QStringList texts;
            for (const char* k : {"001", "003", "004", "005", "006", "007", "008", "009"})
                texts << g.textDisplay(g.fixedRows() + r, g.findColumn(QString::fromLatin1(k)));
            return texts.join(QLatin1Char('|'));
        };
        QCOMPARE(g.rows() - g.fixedRows(), 4);
        QCOMPARE(shown(0), QStringLiteral("01|2|66.667|||1|33.333|3"));
        QCOMPARE(shown(1), QStringLiteral("02|1|100.000|||||1"));
        QCOMPARE(shown(2), QStringLiteral("03|||1|100.000|||1"));
        QCOMPARE(shown(3), QStringLiteral("合计|3|60.000|1|20.000|1|20.000|5"));
        s.list->close();
    }

    // The feedback list's figures are its dates: each shown as a date at any decimals.
    void feedbackDatesAsShown()
    {
        conn->exec("INSERT INTO Xs_IdeaBack (IdeaBackID, IdeaBackDate, IdeaBackCode, CusCode, ConsignDate, CheckDate) "
                   "VALUES (7, ?, 'YJ00000007', 'C1', ?, ?)",
                   {QDate(2026, 5, 20), QDate(2026, 6, 1), QDate(2026, 6, 2)});
        const test::ShownDecimals decimals(frame->login(), {.amounts = 3, .quantities = 1, .prices = 4});
        auto l = openList<Xs_Cus_IdeaBackLstFrm, Xs_Cus_IdeaBackCndFrm>();
        runQuery(l);
        QCOMPARE(test::shownListRow(*l.list, 7, {"001", "002", "005", "011", "017"}),
                 QStringLiteral("YJ00000007 2026-05-20 西湖印务 2026-06-01 2026-06-02"));
        l.list->close();
    }

    // The feedback: typed, saved under its number, audited (a second audit and an unaudit of an
    // unaudited one refused), found in its list and deleted from it once unaudited.
    void feedbackRoad()
    {
        auto f = test::openEntryForm<Xs_Cus_IdeaBack>(*frame, 1000, 720);
        QVERIFY(!f->lines().isVisible());
        HeaderBoxPanel& h = f->header();
        QCOMPARE(h.text(Xs_Cus_IdeaBack::NumberBox), QStringLiteral("YJ00000001"));
        typeBox(*f, Xs_Cus_IdeaBack::CustomerBox, QStringLiteral("C1"));
        QCOMPARE(h.text(Xs_Cus_IdeaBack::AddressBox), QStringLiteral("杭州文一路1号"));
        pressWith(*f, "bc", {QStringLiteral("客户要求不能为空!")});
        typeBox(*f, Xs_Cus_IdeaBack::RequestBox, QStringLiteral("colour"));
        typeBox(*f, Xs_Cus_IdeaBack::CheckDateBox, QStringLiteral("2026-06-01"));
        shot(*f, "feedback-new");
        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 单据号:YJ00000001")});
        const qint64 id = f->documentId();
        QCOMPARE(value("SELECT Request FROM Xs_IdeaBack").toString(), QStringLiteral("colour"));
        QCOMPARE(value("SELECT CheckDate FROM Xs_IdeaBack").toDate(), QDate(2026, 6, 1));
        QVERIFY(value("SELECT TreatDate1 FROM Xs_IdeaBack").isNull());
        QCOMPARE(unauditFeedback(*conn, id).message, feedbackNotAuditedText);
        pressWith(*f, "shsh", {QStringLiteral("审核完毕!")});
        QCOMPARE(h.text(Xs_Cus_IdeaBack::CheckerBox), QStringLiteral("张三"));
        QCOMPARE(auditFeedback(*conn, id, QStringLiteral("李四")).message, surveyAlreadyAuditedText);
        // An audited feedback is refused before the delete's question is asked.
        pressWith(*f, "sc", {QStringLiteral("该单据已审核确认,不能修改或删除!")});
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_IdeaBack").toInt(), 1);
        shot(*f, "feedback-audited");
        {   // Previewed: its header fields, no line table.
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("feedback.pdf"));
            TestDialogScript preview;
            preview.form<DY_Tybbyldy>([&](DY_Tybbyldy& shown) {
                QString why;
                QVERIFY2(writePdf(shown.Tydy(), pdf, {}, &why), qPrintable(why));
                shown.key(QStringLiteral("fh"))->trigger();
            });
            QVERIFY(f->press(QStringLiteral("yl")));
            QVERIFY2(preview.finished(), qPrintable(preview.report()));
            const QString text = printtest::pdfText(pdf).simplified();
            for (const char* expected : {"客户意见反馈单", "YJ00000001", "西湖印务", "colour", "2026-06-01"})
                QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("合计")), qPrintable(text));
            if (const QString keep = qEnvironmentVariable("QORV_SHOT_DIR"); !keep.isEmpty()) {
                QFile::remove(QDir(keep).filePath(QStringLiteral("feedback.pdf")));
                QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("feedback.pdf")));
            }
        }

        auto l = openList<Xs_Cus_IdeaBackLstFrm, Xs_Cus_IdeaBackCndFrm>();
        runQuery(l);
        QCOMPARE(column(*l.list, "001"), QStringList {QStringLiteral("YJ00000001")});
        QCOMPARE(column(*l.list, "005"), QStringList {QStringLiteral("西湖印务")});
        QCOMPARE(column(*l.list, "021"), QStringList {QStringLiteral("张三")});
        shot(*l.list, "feedback-list");
        l.list->CxbbGrid.select(l.list->CxbbGrid.fixedRows(), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前客户意见反馈单?"), kAnswerOk);
            script.message(feedbackListDeleteRefusal);
            l.list->runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_IdeaBack").toInt(), 1);
        pressWith(*f, "shqs", {QStringLiteral("弃审完毕!")});
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前客户意见反馈单?"), kAnswerOk);
            l.list->runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_IdeaBack").toInt(), 0);
        l.list->close();
        f->close();
    }

    // A stored feedback opened as the list opens it and changed: the request emptied is refused
    // and nothing is written; the request, the treatment date and the remark changed are stored
    // under the same number, the maker kept; unaudited after its audit it is changed again.
    void modifyStoredFeedback()
    {
        using F = Xs_Cus_IdeaBack;
        qint64 id = 0;
        {
            auto f = test::openEntryForm<F>(*frame, 1000, 720);
            typeBox(*f, F::CustomerBox, QStringLiteral("C1"));
            typeBox(*f, F::RequestBox, QStringLiteral("colour"));
            pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 单据号:YJ00000001")});
            id = f->documentId();
            QVERIFY(f->close());
        }
        const auto stored = [&](const char* column) {
            return value(QStringLiteral("SELECT %1 FROM Xs_IdeaBack WHERE IdeaBackID = ?").arg(QLatin1String(column)),
                         {id});
        };
        auto f = test::openEntryForm<F>(*frame, 1000, 720, {.mode = QStringLiteral("2"), .id = id});
        HeaderBoxPanel& h = f->header();
        QCOMPARE(h.text(F::RequestBox), QStringLiteral("colour"));
        QVERIFY(f->press(QStringLiteral("xg")));
        test::emptyBox(*f, F::RequestBox);
        pressWith(*f, "bc", {QStringLiteral("客户要求不能为空!")});
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QCOMPARE(stored("Request").toString().trimmed(), QStringLiteral("colour"));
        typeBox(*f, F::RequestBox, QStringLiteral("paper"));
        typeBox(*f, F::CheckDateBox, QStringLiteral("2026-06-02"));
        typeBox(*f, F::RemarkBox, QStringLiteral("urgent"));
        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 单据号:YJ00000001")});
        QCOMPARE(f->documentId(), id);
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_IdeaBack").toInt(), 1);
        QCOMPARE(stored("Request").toString().trimmed(), QStringLiteral("paper"));
        QCOMPARE(stored("CheckDate").toDate(), QDate(2026, 6, 2));
        QCOMPARE(stored("Remark").toString().trimmed(), QStringLiteral("urgent"));
        QCOMPARE(stored("IdeaBackCode").toString().trimmed(), QStringLiteral("YJ00000001"));
        QCOMPARE(stored("Maker").toString(), QStringLiteral("张三"));
        QCOMPARE(stored("CusCode").toString().trimmed(), QStringLiteral("C1"));

        pressWith(*f, "shsh", {QStringLiteral("审核完毕!")});
        pressWith(*f, "xg", {surveyChangeRefusal});
        pressWith(*f, "shqs", {QStringLiteral("弃审完毕!")});
        QVERIFY(f->press(QStringLiteral("xg")));
        typeBox(*f, F::RemarkBox, QStringLiteral("done"));
        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 单据号:YJ00000001")});
        QCOMPARE(stored("Remark").toString().trimmed(), QStringLiteral("done"));
        QCOMPARE(stored("Request").toString().trimmed(), QStringLiteral("paper"));
        QVERIFY(stored("Checker").toString().trimmed().isEmpty());
        f->close();
    }

    // The feedback's product and work order: neither lookup opens before the customer is
    // chosen; a product named by number or name brings its model (an unknown one none); the
    // pick list of the customer's audited work orders fills the work order and its product.
    void feedbackProductAndWorkOrder()
    {
        conn->exec("INSERT INTO YW_printGD (scdh, kdrq, khmc, yjmc, yjsl, Checker) VALUES ('GD001', ?, ?, ?, 10, ?)",
                   {QDateTime(QDate(2026, 5, 1), QTime(0, 0)), QStringLiteral("西湖印务"), QStringLiteral("画册"),
                    QStringLiteral("审核人")});
        auto f = test::openEntryForm<Xs_Cus_IdeaBack>(*frame, 1000, 720);
        HeaderBoxPanel& h = f->header();
        for (int box : {Xs_Cus_IdeaBack::ProductBox, Xs_Cus_IdeaBack::WorkOrderBox}) {
            TestDialogScript script;
            script.message(QStringLiteral("客户名称不能为空!"));
            h.openLookup(box);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        typeBox(*f, Xs_Cus_IdeaBack::CustomerBox, QStringLiteral("C1"));
        // Leaving the box sets no code; its check, as the save runs it, does.
        QVERIFY(h.checkBox(Xs_Cus_IdeaBack::CustomerBox));
        const struct
        {
            const char* product;
            const char* model;
        } typed[] = {{"画册", "A4"}, {"无此产品", ""}, {"P1", "A4"}};
        for (const auto& t : typed) {
            typeBox(*f, Xs_Cus_IdeaBack::ProductBox, QString::fromUtf8(t.product));
            QCOMPARE(h.text(Xs_Cus_IdeaBack::ModelBox), QString::fromUtf8(t.model));
        }
        {
            TestDialogScript script;
            script.form<OrderPicker>([&](OrderPicker& p) {
                QCOMPARE(p.LrText[5]->text(), QStringLiteral("西湖印务"));
                p.runKey(QStringLiteral("cx"));
                p.CzxsGrid->setRow(p.CzxsGrid->fixedRows());
                p.runKey(QStringLiteral("zj"));
            });
            h.openLookup(Xs_Cus_IdeaBack::WorkOrderBox);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(h.text(Xs_Cus_IdeaBack::WorkOrderBox), QStringLiteral("GD001"));
        QCOMPARE(h.text(Xs_Cus_IdeaBack::ProductBox), QStringLiteral("画册"));
        QCOMPARE(h.text(Xs_Cus_IdeaBack::ModelBox), QStringLiteral("A4"));
        conn->exec("DELETE FROM YW_printGD WHERE scdh = 'GD001'");
    }

    // Leaving the customer box checks nothing and sets no code: an unknown customer empties the
    // address and contacts without a word, a known one by its name fills the empty ones; the
    // product's and the work order's lookups refuse while the code is empty. The save checks.
    void feedbackCustomerLeftUnchecked_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("contact");
        QTest::newRow("unknown") << "无此客户"
                                 << ""
                                 << "";
        QTest::newRow("known by name") << "西湖印务"
                                       << "旧地址"
                                       << "王经理";
    }
    void feedbackCustomerLeftUnchecked()
    {
        QFETCH(QString, customer);
        QFETCH(QString, address);
        QFETCH(QString, contact);
        using F = Xs_Cus_IdeaBack;
        auto f = test::openEntryForm<F>(*frame, 1000, 720);
        HeaderBoxPanel& h = f->header();
        typeBox(*f, F::AddressBox, QStringLiteral("旧地址"));
        typeBox(*f, F::CustomerBox, customer);   // an unasked message fails the test
        QVERIFY(!h.box(F::CustomerBox)->textField()->hasFocus());
        QCOMPARE(h.text(F::CustomerBox), customer);
        QCOMPARE(h.tag(F::CustomerBox), QString());
        QCOMPARE(h.text(F::AddressBox), address);
        QCOMPARE(h.text(F::ContactBox), contact);
        for (int box : {F::ProductBox, F::WorkOrderBox}) {
            TestDialogScript script;
            script.message(QStringLiteral("客户名称不能为空!"));
            h.openLookup(box);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        typeBox(*f, F::RequestBox, QStringLiteral("colour"));
        if (address.isEmpty()) {
            pressWith(*f, "bc", {QStringLiteral("此客户不存在!")});
            QCOMPARE(f->operStatus(), QStringLiteral("2"));
        } else {
            pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 单据号:YJ00000001")});
            QCOMPARE(value("SELECT CusCode FROM Xs_IdeaBack").toString().trimmed(), QStringLiteral("C1"));
            conn->exec("DELETE FROM Xs_IdeaBack");
        }
        f->GiveUpDocument();
    }

    // A date before 1900 stays as typed when its box is left; the save's check writes it 1900
    // with its month and day, and stores that.
    void feedbackEarlyDateMendedAtTheSave()
    {
        using F = Xs_Cus_IdeaBack;
        auto f = test::openEntryForm<F>(*frame, 1000, 720);
        typeBox(*f, F::CustomerBox, QStringLiteral("C1"));
        typeBox(*f, F::RequestBox, QStringLiteral("colour"));
        typeBox(*f, F::CheckDateBox, QStringLiteral("1850-03-01"));
        QCOMPARE(f->header().text(F::CheckDateBox), QStringLiteral("1850-03-01"));
        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 单据号:YJ00000001")});
        QCOMPARE(value("SELECT CheckDate FROM Xs_IdeaBack").toDate(), QDate(1900, 3, 1));
        f->close();
    }

    // A delivery date of 1900 or before is none in the feedback list; a later one shows.
    void feedbackListEarlyDates()
    {
        const QDate day = QDate::fromString(kDate, Qt::ISODate);
        const struct
        {
            int id;
            QVariant consign;
            const char* shown;
        } rows[] = {{1, QDate(1900, 1, 1), ""},           {2, QDate(1899, 12, 30), ""},
                    {3, QDate(1900, 12, 31), ""},         {4, QDate(1901, 1, 1), "1901-01-01"},
                    {5, QDate(2026, 6, 1), "2026-06-01"}, {6, QVariant(), ""}};
        QStringList expected;
        for (const auto& r : rows) {
            conn->exec(
                "INSERT INTO Xs_IdeaBack (IdeaBackID, IdeaBackDate, IdeaBackCode, ConsignDate) VALUES (?, ?, ?, ?)",
                {r.id, day, QStringLiteral("YJ%1").arg(r.id), r.consign});
            expected << QString::fromLatin1(r.shown);
        }
        auto l = openList<Xs_Cus_IdeaBackLstFrm, Xs_Cus_IdeaBackCndFrm>();
        runQuery(l);
        QCOMPARE(column(*l.list, "011"), expected);
        l.list->close();
    }
};

QTEST_MAIN(TstSurveyForms)
#include "tst_survey_forms.moc"
