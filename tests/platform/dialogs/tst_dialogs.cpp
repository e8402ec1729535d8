/*
 * Exercises the qorv dialog wrappers (message boxes, modal forms, file, font, colour and printer
 * dialogs) with a script that answers each prompt in place of a user. A test creates the script
 * first, queues its steps in the order the prompts will come, makes the qorv calls and then checks
 * the answers, the log and the failures. A TestDialogScript turns a mismatch into a failure of the
 * running test, while a DialogScript with its own failure handler only collects it, so mismatches
 * can be provoked. For behaviour that needs a process of its own, the program starts itself again
 * with special arguments, which main() handles before any test runs.
 */
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QLibraryInfo>
#include <QtTest>

#include "platform/dialogs/dialog_test.h"
#include "platform/dialogs/dialogs.h"

namespace {

// A small form as the suite's forms are built: a box and an OK key whose
// handler may ask questions before it accepts.
class NameForm : public QDialog
{
    Q_OBJECT
public:
    explicit NameForm(QWidget* parent = nullptr) : QDialog(parent)
    {
        // Steps can name a form by this object name or by its class name: formLeftOpenIsAFailure
        // matches the same form once as "NameForm" and once as "nameForm".
        setObjectName("nameForm");
        auto* layout = new QVBoxLayout(this);
        nameBox = new QLineEdit(this);
        okButton = new QPushButton("确定", this);
        layout->addWidget(nameBox);
        layout->addWidget(okButton);
        connect(okButton, &QPushButton::clicked, this, &NameForm::onOk);
    }

    // Public, because script actions type into the box and press the key directly.
    QLineEdit* nameBox;
    QPushButton* okButton;
    bool askDetails = false;
    // Stays -1 until a nested form has run, which keeps "never opened" apart from
    // QDialog::Rejected, which is 0.
    int detailsResult = -1;

private:
    // Runs inside the click on OK, so whatever it opens nests in this form's modal loop and uses
    // up the script steps that follow the form's own step.
    void onOk()
    {
        // Blanks alone count as empty. The return leaves the form open, so after this message
        // something else has to close it.
        if (nameBox->text().trimmed().isEmpty()) {
            qorv::ShowMsg("Pramblet", "用户名不能为空!", qorv::kMsgOk, qorv::kIconInformation, this);
            return;
        }
        if (askDetails) {
            // The nested form leaves its own askDetails at false, so the nesting stops at one
            // level. Being on the stack, it is destroyed at the end of this block, before its
            // parent.
            NameForm details(this);
            // Both forms have the same class, so only a different object name lets a step single
            // out the nested one.
            details.setObjectName("detailsForm");
            detailsResult = qorv::execModal(details);
        }
        // Any answer but Yes leaves the form open with its text.
        if (qorv::ShowMsg("Pramblet", "保存 " + nameBox->text() + " 吗?", qorv::kMsgYesNo, qorv::kIconQuestion, this)
            == qorv::kAnswerYes)
            accept();
    }
};

}   // namespace

// QtTest runs each private slot as a test; a slot ending in _data fills the table from which the
// slot of the same name is run once per row.
class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void messageAnswers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK box") << int(qorv::kMsgOk) << int(qorv::kAnswerOk);
        QTest::newRow("Yes") << int(qorv::kMsgYesNo) << int(qorv::kAnswerYes);
        QTest::newRow("No") << int(qorv::kMsgYesNo) << int(qorv::kAnswerNo);
        QTest::newRow("OK of OK/Cancel") << int(qorv::kMsgOkCancel) << int(qorv::kAnswerOk);
        QTest::newRow("Cancel") << int(qorv::kMsgOkCancel) << int(qorv::kAnswerCancel);
    }
    // The step gives only a part of the question, "退出", and still matches the whole text. The
    // scripted answer must come back from ShowMsg unchanged, and the log must hold the title, kind
    // and icon that were passed.
    void messageAnswers()
    {
        QFETCH(int, kind);
        QFETCH(int, answer);
        // The script is the active driver from its construction to its destruction, so it must
        // exist before the prompt is raised.
        qorv::TestDialogScript script;
        script.message("退出", answer);
        QCOMPARE(qorv::ShowMsg("Pramblet", "请确认是否退出系统？", kind, qorv::kIconQuestion), answer);
        QCOMPARE(script.log().size(), 1);
        const qorv::ShownPrompt& shown = script.log().front();
        QCOMPARE(shown.title, QString("Pramblet"));
        QCOMPARE(shown.kind, kind);
        QCOMPARE(shown.icon, int(qorv::kIconQuestion));
        QVERIFY(script.finished());
    }

    void otherKindsShowNothing()
    {
        // No step is scripted: a box that shows nothing must not reach the script.
        qorv::TestDialogScript script;
        QCOMPARE(qorv::ShowMsg("Pramblet", "x", 3, 1), int(qorv::kAnswerNotShown));
        QCOMPARE(qorv::ShowMsg("Pramblet", "x", -1, 1), int(qorv::kAnswerNotShown));
        QVERIFY(script.log().isEmpty());
    }

    void testScriptFailsTheRunningTest()
    {
        qorv::TestDialogScript script;
        // The expectation absorbs the failure raised inside ShowMsg, and Continue lets the test go
        // on to the returned answer. Were the prompt to raise none, the passing comparison below
        // would meet the expectation and be reported as an unexpected pass.
        QEXPECT_FAIL("", "an unexpected prompt fails the test function at once", Continue);
        QCOMPARE(qorv::ShowMsg("T", "意外", qorv::kMsgYesNo, 2), int(qorv::kAnswerNo));
        QCOMPARE(script.failures().size(), 1);
    }

    void unscriptedPromptFailsTheRunningTest()
    {
        // No script at all: the prompt fails this test and is cancelled.
        QEXPECT_FAIL("", "a prompt without a script fails the test function", Continue);
        QCOMPARE(qorv::ShowMsg("T", "没有脚本", qorv::kMsgOkCancel, 2), int(qorv::kAnswerCancel));
        // An expectation covers a single check, so the form needs one of its own, set before the
        // call that fails.
        QEXPECT_FAIL("", "a form without a script fails the test function", Continue);
        QDialog form;
        QCOMPARE(qorv::execModal(form), int(QDialog::Rejected));
        QVERIFY(!form.isVisible());
    }

    void unexpectedPromptsFailAndAreCancelled()
    {
        qorv::DialogScript script;
        QStringList failures;
        // With this handler the mismatches land in the list and do not fail the test that provokes
        // them.
        script.setFailureHandler([&](const QString& f) { failures << f; });
        script.message("已保存");

        // Wrong text: the box is answered with its cancelling button, the step stays.
        QCOMPARE(qorv::ShowMsg("T", "是否删除?", qorv::kMsgYesNo, 2), int(qorv::kAnswerNo));
        QCOMPARE(qorv::ShowMsg("T", "继续?", qorv::kMsgOkCancel, 2), int(qorv::kAnswerCancel));
        // A prompt that does not match uses up no step, so the one for "已保存" is still waiting
        // after two wrong boxes.
        QCOMPARE(script.pending(), 1);
        // A file dialog where a message was expected: cancelled.
        QCOMPARE(qorv::getOpenFileName(nullptr, "打开"), QString());
        // Two boxes with the wrong text and one dialog of the wrong sort make three.
        QCOMPARE(failures.size(), 3);
        QVERIFY(failures.front().contains("是否删除?"));
        QVERIFY(failures.front().contains("已保存"));
        // The waiting step makes the script unfinished, and the report names it as one that never
        // came.
        QVERIFY(!script.finished());
        QVERIFY(!script.log().front().expected);
        QVERIFY(script.report().contains("never came"));

        // An answer the box has no button for.
        qorv::DialogScript wrong;
        // The newer script is the active one while both live. It adds to the same list, so the
        // count goes on from three.
        wrong.setFailureHandler([&](const QString& f) { failures << f; });
        wrong.message("已保存", qorv::kAnswerYes);
        // The step asks for Yes, but an OK box has no such button: that is the fourth failure, and
        // the box is answered with OK.
        QCOMPARE(qorv::ShowMsg("T", "已保存", qorv::kMsgOk, 4), int(qorv::kAnswerOk));
        QCOMPARE(failures.size(), 4);
    }

    void formActionWithNestedPrompts()
    {
        // The action presses OK; its handler opens a second modal form and then
        // asks a question: both take the steps that follow, in the order shown.
        NameForm form;
        form.askDetails = true;
        qorv::TestDialogScript script;
        script
            .form<NameForm>([](NameForm& f) {
                QTest::keyClicks(f.nameBox, "Zhang");
                QTest::mouseClick(f.okButton, Qt::LeftButton);
            })
            .form("detailsForm",
                  [](QWidget& f) {
                      // The step matched by object name and hands over a plain QWidget; the cast
                      // relies on onOk() giving the name "detailsForm" to a NameForm only.
                      auto* details = static_cast<NameForm*>(&f);
                      details->nameBox->setText("细节");
                      // This click asks the question about 细节 before it returns, so the third step
                      // is used while the second one's action is still running. The outer form's
                      // question comes only after the nested form has closed.
                      details->okButton->click();
                  })
            .message("保存 细节 吗?", qorv::kAnswerYes)
            .message("保存 Zhang 吗?", qorv::kAnswerYes);
        QCOMPARE(qorv::execModal(form), int(QDialog::Accepted));
        QCOMPARE(form.nameBox->text(), QString("Zhang"));
        QCOMPARE(form.detailsResult, int(QDialog::Accepted));
        QCOMPARE(script.messages(), QStringList({"保存 细节 吗?", "保存 Zhang 吗?"}));
        // Log entries stand in the order the prompts appeared: the outer form is first although it
        // closes last, and its entry still holds the final result.
        QCOMPARE(script.log().front().answer, QString("accepted"));
        QCOMPARE(script.log().at(1).text, QString("detailsForm"));
        QVERIFY(script.finished());
    }

    void formLeftOpenIsAFailure()
    {
        NameForm form;
        qorv::DialogScript script;
        QStringList failures;
        script.setFailureHandler([&](const QString& f) { failures << f; });
        // The name is empty, so the click only brings the message and the form stays open after
        // its action. That counts as a failure, and the form is closed as rejected.
        script.form("NameForm", [](QWidget& f) { static_cast<NameForm&>(f).okButton->click(); })
            .message("用户名不能为空!")
            .form("nameForm");   // no action: simply closed, which is fine
        QCOMPARE(qorv::execModal(form), int(QDialog::Rejected));
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.front().contains("still open"));
        QVERIFY(!form.isVisible());
        // The second showing meets the step without an action, which closes the form and adds no
        // failure.
        QCOMPARE(qorv::execModal(form), int(QDialog::Rejected));
        QCOMPARE(failures.size(), 1);
        QCOMPARE(script.pending(), 0);
    }

    void formThatClosesItselfBeforeTheScriptActs()
    {
        NameForm form;
        QTimer::singleShot(0, &form, [&] { form.reject(); });   // closes while loading, before the script's turn
        qorv::DialogScript script;
        QStringList failures;
        script.setFailureHandler([&](const QString& f) { failures << f; });
        script.form("NameForm", [](QWidget&) {});
        QCOMPARE(qorv::execModal(form), int(QDialog::Rejected));
        // The form's own result still comes back, but the step's action had no open form to work
        // on, and that is the failure.
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.front().contains("before the script"));
    }

    void widgetShownModally()
    {
        QWidget window;
        window.setObjectName("calendarWindow");
        auto* box = new QLineEdit(&window);
        qorv::TestDialogScript script;
        script.form("calendarWindow", [box](QWidget& w) {
            QVERIFY(w.isModal());
            box->setText("2026-12-17");
            // showModal() returns only once the window is closed, so an action that left it open
            // would leave that to the script.
            w.close();
        });
        qorv::showModal(window);
        QVERIFY(!window.isVisible());
        QCOMPARE(box->text(), QString("2026-12-17"));
        QVERIFY(script.finished());
    }

    void saveFileAsksBeforeReplacing()
    {
        QTemporaryDir dir;
        const QString existing = dir.filePath("report.txt");
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        qorv::TestDialogScript script;
        // The steps serve three calls. The first is told No, asks for a file again and is told
        // Yes; the second is told No and then cancelled by the empty path; the third names a file
        // that does not exist and so brings no question.
        script.saveFile(existing)
            .message("已存在", qorv::kAnswerNo)
            .saveFile(existing)
            .message("要替换它吗", qorv::kAnswerYes)
            .saveFile(existing)
            .message("已存在", qorv::kAnswerNo)
            .saveFile({})
            .saveFile(dir.filePath("new.htm"));
        // The text filter is second and the Html one third, so the filters checked below cannot
        // come from simply taking the first entry.
        const QString filter = "Excel 文件 (*.xls)|*.xls|纯文本(*.txt)|*.txt|Html 文档(*.Htm)|*.htm";
        QString chosen;
        QCOMPARE(qorv::getSaveFileName(nullptr, "报表输出到文件", {}, filter, &chosen), existing);
        // The filter reported is the one that fits the file's extension: report.txt gives the
        // *.txt entry, new.htm the *.htm one, each in its converted Qt form.
        QCOMPARE(chosen, QString("纯文本(*.txt)"));
        QCOMPARE(qorv::getSaveFileName(nullptr, "报表输出到文件", {}, filter), QString());
        QCOMPARE(qorv::getSaveFileName(nullptr, "报表输出到文件", {}, filter, &chosen), dir.filePath("new.htm"));
        QCOMPARE(chosen, QString("Html 文档(*.Htm) (*.htm)"));
        QCOMPARE(script.log().at(1).title, QString("报表输出到文件"));
        // The steps matched on fragments of the question; here its whole text is compared, with
        // the path filled in.
        QCOMPARE(script.log().at(1).text, QString("%1 已存在。\n要替换它吗？").arg(existing));
    }

    void otherStandardDialogs()
    {
        QTemporaryDir dir;
        qorv::TestDialogScript script;
        // The steps must stand in the order of the calls below. The std::nullopt font and the
        // false for the page setup play a user who cancels.
        script.openFile(dir.filePath("logo.bmp"))
            .folder(dir.path())
            .font(QFont("Noto Sans CJK SC", 12))
            .font(std::nullopt)
            .color(QColor(Qt::red))
            .printDialog(true, [](QPrinter& p) { p.setCopyCount(3); })
            .pageSetupDialog(false);
        QCOMPARE(qorv::getOpenFileName(nullptr, "打开", {}, "图片|*.bmp;*.jpg"), dir.filePath("logo.bmp"));
        QCOMPARE(script.log().front().text, QString("图片 (*.bmp *.jpg)"));
        QCOMPARE(qorv::getExistingDirectory(nullptr, "备份到"), dir.path());
        // The result is dereferenced directly because this step supplies a font; the cancelled
        // call after it must give an empty result.
        QCOMPARE(qorv::getFont(nullptr, QFont())->pointSize(), 12);
        QVERIFY(!qorv::getFont(nullptr, QFont()));
        QCOMPARE(*qorv::getColor(nullptr, Qt::black), QColor(Qt::red));
        QPrinter printer;
        // The step's function gets this same printer, so its three copies can be read once the
        // call has returned.
        QVERIFY(qorv::execPrintDialog(printer));
        QCOMPARE(printer.copyCount(), 3);
        QVERIFY(!qorv::execPageSetupDialog(printer));
    }

    // The old form alternates text and patterns between "|" signs, with ";" between patterns.
    // Conversion joins the pairs with ";;" and adds the patterns in brackets unless the text
    // already shows them.
    void qtFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        QTest::newRow("already Qt") << "Text (*.txt);;All (*)"
                                    << "Text (*.txt);;All (*)";
        QTest::newRow("old form, pattern in the text") << "纯文本(*.txt)|*.txt"
                                                       << "纯文本(*.txt)";
        QTest::newRow("pattern added") << "所有文件|*.*"
                                       << "所有文件 (*.*)";
        // "(*.Htm)" and "*.htm" differ in case and count as different, so the pattern is added
        // once more.
        QTest::newRow("text's pattern differs in case") << "Html 文档(*.Htm)|*.htm"
                                                        << "Html 文档(*.Htm) (*.htm)";
        QTest::newRow("several patterns") << "图片|*.bmp;*.gif|全部|*"
                                          << "图片 (*.bmp *.gif);;全部 (*)";
        QTest::newRow("empty") << ""
                               << "";
    }
    void qtFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(qorv::toQtFilter(filter), qt);
    }

    // Each script becomes the active driver when built and brings back the one before it when
    // destroyed, so scripts have to go in the reverse order of their making. The blocks enforce
    // that.
    void scriptsNestAndRestore()
    {
        QVERIFY(!qorv::activeDialogDriver());
        {
            qorv::TestDialogScript outer;
            QCOMPARE(qorv::activeDialogDriver(), static_cast<qorv::DialogDriver*>(&outer));
            {
                qorv::TestDialogScript inner;
                QCOMPARE(qorv::activeDialogDriver(), static_cast<qorv::DialogDriver*>(&inner));
            }
            QCOMPARE(qorv::activeDialogDriver(), static_cast<qorv::DialogDriver*>(&outer));
        }
        QVERIFY(!qorv::activeDialogDriver());
    }

    void realMessageBox_data()
    {
        QTest::addColumn<int>("kind");
        // The button's text as the button itself returns it, including the "&" of its shortcut.
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(qorv::kMsgOk) << "确定" << int(qorv::kAnswerOk);
        QTest::newRow("No") << int(qorv::kMsgYesNo) << "否(&N)" << int(qorv::kAnswerNo);
        QTest::newRow("Yes") << int(qorv::kMsgYesNo) << "是(&Y)" << int(qorv::kAnswerYes);
        QTest::newRow("Cancel") << int(qorv::kMsgOkCancel) << "取消" << int(qorv::kAnswerCancel);
    }
    void realMessageBox()
    {
        // A real box, in a child on the "minimal" platform, where it can be
        // shown: the child presses the button named and exits with the answer.
        QFETCH(int, kind);
        QFETCH(QString, press);
        QFETCH(int, answer);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "minimal");
        child.setProcessEnvironment(env);
        // With the program's own path these make the four arguments that main() checks for.
        child.start(QCoreApplication::applicationFilePath(), {"--real-box", QString::number(kind), press});
        QVERIFY(child.waitForFinished(60000));
        // An exit code means nothing after a crash, so the status is checked first.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // A child that found no button with the wanted text exits with 101, which shows here as a
        // wrong answer.
        QCOMPARE(child.exitCode(), answer);
    }

    // Qt's own dialogs speak the user's language: its translation is loaded
    // when Qt's translations folder has one for the locale.
    void qtTranslationsLoaded()
    {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        QVERIFY2(QFile::exists(folder + "/qtbase_zh_CN.qm"),
                 "Qt's translations are missing (Debian package qt6-translations-l10n)");
        QTemporaryDir empty;
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        // A folder without translations gives false and leaves the texts as they are in the
        // source.
        QVERIFY(!qorv::loadQtTranslations(chinese, empty.path()));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Open"));
        QVERIFY(qorv::loadQtTranslations(chinese));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("打开(&O)"));
        // Another language replaces the first; one without a translation changes nothing.
        QVERIFY(qorv::loadQtTranslations(QLocale(QLocale::German, QLocale::Germany)));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Öffnen"));
        QVERIFY(!qorv::loadQtTranslations(QLocale::c(), empty.path()));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Öffnen"));
        // Takes the place of the German translation, which would otherwise stay with the
        // application for the tests that follow.
        QVERIFY(qorv::loadQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates)));
    }

    void unscriptedPromptStopsTheProgram()
    {
        // Without a script a prompt on the offscreen platform must end the
        // program with its text instead of waiting for a click.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--unscripted-box"});
        QVERIFY(child.waitForFinished(60000));
        // Either a crash or an exit code other than 0 will do; 0 is what main() returns when the
        // box came back.
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        QVERIFY2(child.readAllStandardError().contains("no dialog script"), "message names the cause");
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Both child modes are handled before QTest::qExec reads the arguments, since it does not know
    // these options.
    if (app.arguments().contains("--unscripted-box")) {
        qorv::setUnscriptedPromptHandler(nullptr);   // as in a program that is not a test
        qorv::ShowMsg("Pramblet", "没有脚本", qorv::kMsgOk, qorv::kIconError);
        return 0;   // reached only when the box did not stop the program
    }
    if (app.arguments().size() == 4 && app.arguments().at(1) == "--real-box") {
        qorv::setUnscriptedPromptHandler(nullptr);   // show the box for real
        const QString press = app.arguments().at(3);
        bool pressed = false;
        // ShowMsg blocks, so the press has to be queued before it. The timer fires within the
        // box's own event loop, and pressed lives in main() long enough to be captured by
        // reference.
        QTimer::singleShot(0, [press, &pressed] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->windowTitle() != "Pramblet" || box->icon() != QMessageBox::Warning)
                QCoreApplication::exit(100);
            for (QAbstractButton* b : box ? box->buttons() : QList<QAbstractButton*>()) {
                if (b->text() == press) {
                    pressed = true;
                    b->click();
                }
            }
        });
        const int answer = qorv::ShowMsg("Pramblet", "真的?", app.arguments().at(2).toInt(), qorv::kIconWarning);
        // The answer counts only if the named button was really found and clicked.
        return pressed ? answer : 101;
    }
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
