#pragma once

// Every message box, modal form, file, folder, font, colour and printer dialog
// of the suite goes through the functions of this header. Nothing else calls
// QMessageBox, QFileDialog, QDialog::exec() and the like directly: that way a
// test can script the answers and look at what was shown.
//
// Normal use:
//
//   if (qorv::ShowMsg(kTitle, "请确认是否退出系统？", qorv::kMsgOkCancel, qorv::kIconQuestion)
//       == qorv::kAnswerOk)
//       close();
//
//   MyEditForm form(this);
//   if (qorv::execModal(form) == QDialog::Accepted) ...
//
//   const QString file = qorv::getSaveFileName(this, "报表输出到文件", {},
//       "Excel 文件 (*.xls)|*.xls|纯文本(*.txt)|*.txt");
//
// In a test (include "platform/dialogs/dialog_test.h" to have unexpected
// prompts fail the running Qt Test function at once):
//
//   qorv::TestDialogScript script;
//   script.form<LoginForm>([](LoginForm& f) {
//             auto* password = f.findChild<QLineEdit*>("MmText");
//             auto* ok = f.findChild<QPushButton*>("OkButton");
//             password->setText("wrong");
//             QTest::mouseClick(ok, Qt::LeftButton);   // raises the first message below
//             password->setText("abc");
//             QTest::mouseClick(ok, Qt::LeftButton);   // accepted: the form closes
//         })
//         .message("用户密码错误!")                     // answered OK
//         .message("是否删除", qorv::kAnswerYes)
//         .saveFile(dir.filePath("out.txt"));
//   runTheCodeUnderTest();   // opens the form through qorv::execModal, then asks, then saves
//   QCOMPARE(script.messages().size(), 2);
//   // leaving the scope fails the test if a step was never used
//
// Steps are taken in the order the prompts appear; prompts raised while the
// action of a form step runs (a message box from its OK handler, another modal
// form) take the steps that follow it, so nested modal loops work. A prompt the
// script did not expect is answered with the box's "cancel" button (Cancel, No,
// an empty path) without showing anything, and counts as a failure.
//
// A prompt raised while no script is active: in a test program that includes
// dialog_test.h it fails the running test function and is answered as
// cancelled; otherwise, on the offscreen platform (the test runs), it ends the
// program with a message naming the prompt, instead of waiting for a click
// that never comes.

#include <QColor>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QPrinter;

namespace qorv {

// ---------------------------------------------------------------- message boxes

// Button sets of ShowMsg.
enum MsgKind { kMsgOk = 0, kMsgYesNo = 1, kMsgOkCancel = 2 };

// Icons of ShowMsg (the old platform's icon code was the icon kind times 16).
enum MsgIcon { kIconNone = 0, kIconError = 1, kIconQuestion = 2, kIconWarning = 3, kIconInformation = 4 };

// Answers of ShowMsg, with the old numeric button codes.
enum MsgAnswer { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7, kAnswerNotShown = 9 };

// The suite's message box: caption `title`, text `prompt`, buttons by `kind`
// (0 OK, 1 Yes/No, 2 OK/Cancel) and icon by `iconKind` (0 none, 1 error,
// 2 question, 3 warning, 4 information; other values show no icon). Returns the
// button pressed (1 OK, 2 Cancel, 6 Yes, 7 No). A kind other than 0, 1 or 2
// shows nothing and returns 9 (kAnswerNotShown), where the old routine gave the
// text "9"; callers compare the number.
int ShowMsg(const QString& title, const QString& prompt, int kind, int iconKind, QWidget* parent = nullptr);

// A plain box with an OK button and no icon (e.g. "<program> 已运行!").
void showPlainBox(const QString& title, const QString& text, QWidget* parent = nullptr);

// ---------------------------------------------------------------- modal forms

// Runs a dialog modally and returns its result (QDialog::Accepted/Rejected or
// the value given to done()).
int execModal(QDialog& dialog);

// Shows a window that is not a QDialog application-modally and returns when it
// is hidden, closed or deleted.
void showModal(QWidget& form);

// ---------------------------------------------------------------- standard dialogs

// Filters may be written the Qt way ("Text (*.txt);;All (*)") or the old way,
// description and pattern separated by "|" ("纯文本(*.txt)|*.txt|Html 文档(*.Htm)|*.htm").
// Returns the Qt form.
QString toQtFilter(const QString& filter);

// File to open; empty when cancelled. `selectedFilter`, when given, receives
// the filter (Qt form) that was chosen.
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir = {}, const QString& filter = {},
                        QString* selectedFilter = nullptr);

// File to write; empty when cancelled. When the chosen file exists the user is
// asked (through ShowMsg, Yes/No, text "<path> 已存在。\n要替换它吗？") whether to
// replace it; No opens the file dialog again. A name typed without suffix gets
// the suffix of the chosen filter when that filter has exactly one pattern.
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir = {}, const QString& filter = {},
                        QString* selectedFilter = nullptr);

// Folder; empty when cancelled.
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir = {});

// Font and colour pickers; nothing when cancelled.
std::optional<QFont> getFont(QWidget* parent, const QFont& initial, const QString& caption = {});
std::optional<QColor> getColor(QWidget* parent, const QColor& initial, const QString& caption = {});

// The printer dialog and the page-setup dialog for `printer`; true when the
// user confirmed (the printer then holds the choices).
bool execPrintDialog(QPrinter& printer, QWidget* parent = nullptr);
bool execPageSetupDialog(QPrinter& printer, QWidget* parent = nullptr);

// ---------------------------------------------------------------- program windows

// Puts a top-level window in front of the others and gives it the keyboard
// (shown first when hidden, restored when minimised). For the first window of
// a program started from another one, which a window manager may otherwise
// open behind the starter's window.
void bringToFront(QWidget* window);

// Loads Qt's own translations (qtbase_<language>.qm from Qt's translations
// folder) for `locale`, so that Qt's file, colour, font and print dialogs and
// the boxes' context menus speak the user's language. Every program calls it
// once at start, after making its application object. `folder` replaces Qt's
// translations folder (tests). True when a translation was found and
// installed; a later call replaces the earlier translation.
bool loadQtTranslations(const QLocale& locale = QLocale(), const QString& folder = {});

// ---------------------------------------------------------------- scripting

// One prompt as the door saw it, in the order shown (DialogScript::log()).
struct ShownPrompt
{
    enum Type { Message, Form, OpenFile, SaveFile, Folder, Font, Color, Print, PageSetup };
    Type type = Message;
    QString title;          // caption; for a form its class name
    QString text;           // message text; for a form its object name; for file dialogs the filter
    int kind = -1;          // message boxes: the button set
    int icon = -1;          // message boxes: the icon kind
    QString answer;         // what was answered: button code, path, font, colour, "accepted"/"rejected"
    bool expected = true;   // false when no step of the script matched it
};

// Receives every prompt instead of the user while it is active. DialogScript is
// the implementation tests use; the interface is public so that a tool could
// drive the suite another way. The active driver is kept on the application
// object, so the door code linked into a section library plugin sees the same
// driver as the program that loaded it.
class DialogDriver
{
public:
    virtual ~DialogDriver() = default;
    // kind is 0, 1 or 2; returns a button code valid for that kind.
    virtual int message(const QString& title, const QString& prompt, int kind, int icon) = 0;
    // Runs `form` (a QDialog when isDialog) modally and returns the dialog's result.
    virtual int modal(QWidget& form, bool isDialog) = 0;
    // type is OpenFile, SaveFile or Folder; returns the path or an empty text.
    virtual QString path(ShownPrompt::Type type, const QString& caption, const QString& filter) = 0;
    virtual std::optional<QFont> font(const QString& caption, const QFont& initial) = 0;
    virtual std::optional<QColor> color(const QString& caption, const QColor& initial) = 0;
    // type is Print or PageSetup.
    virtual bool printer(ShownPrompt::Type type, QPrinter& printer) = 0;
};

// The driver currently installed, or null when prompts go to the user.
DialogDriver* activeDialogDriver();

// Receives a description of each prompt raised while no driver is active;
// the prompt is then answered as cancelled without being shown. Null (the
// default) shows prompts to the user. Kept on the application object, like the
// driver; dialog_test.h installs one that fails the running test.
using UnscriptedPromptHandler = void (*)(const QString& what);
void setUnscriptedPromptHandler(UnscriptedPromptHandler handler);

// A script of expected prompts and their answers. Active from construction to
// destruction (a script made while another is active replaces it for its
// lifetime). See the example at the top of this header.
class DialogScript : public DialogDriver
{
public:
    DialogScript();
    ~DialogScript() override;
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Expect a message box whose text contains `containing` (empty: any text)
    // and press `answer` (kAnswerOk, kAnswerCancel, kAnswerYes, kAnswerNo). An
    // answer the box has no button for is a failure.
    DialogScript& message(const QString& containing, int answer = kAnswerOk);

    // Expect a modal form whose class name (with or without namespace) or
    // object name is `name`, and run `action` on it once it is shown (type into
    // its boxes, press its keys). A form the action leaves open is a failure
    // and is closed (rejected). Without an action the form is just closed
    // (rejected), which is no failure. The action runs as soon as the form's
    // modal loop has started; a form that does its loading from a timer after
    // it is shown is waited for inside the action (QTRY_VERIFY, QTest::qWait).
    DialogScript& form(const QString& name, std::function<void(QWidget&)> action = {});

    // The same, matched by type: form<LoginForm>([](LoginForm& f) { ... }).
    // The match goes by class name (QObject::inherits), so it also finds a
    // form made by the copy of the class inside a section library plugin.
    template <class Form> DialogScript& form(std::function<void(Form&)> action)
    {
        return formWhere(
            QString::fromLatin1(Form::staticMetaObject.className()),
            [](QWidget& w) { return w.inherits(Form::staticMetaObject.className()); },
            [action](QWidget& w) {
                if (action)
                    action(static_cast<Form&>(w));
            },
            bool(action));
    }

    // File and folder dialogs: answer this path (empty: cancel).
    DialogScript& openFile(const QString& path);
    DialogScript& saveFile(const QString& path);
    DialogScript& folder(const QString& path);

    // Font and colour pickers: answer this value (nothing: cancel).
    DialogScript& font(std::optional<QFont> answer);
    DialogScript& color(std::optional<QColor> answer);

    // Printer and page-setup dialogs: run `adjust` on the printer (e.g. choose
    // a page range) and confirm (accept) or cancel.
    DialogScript& printDialog(bool accept, std::function<void(QPrinter&)> adjust = {});
    DialogScript& pageSetupDialog(bool accept, std::function<void(QPrinter&)> adjust = {});

    // Called with a description of each failure when it happens (unexpected
    // prompt, wrong answer, form left open). Failures are also kept.
    void setFailureHandler(std::function<void(const QString&)> handler);

    // Every prompt shown so far, in order.
    const QList<ShownPrompt>& log() const;
    // The texts of the message boxes shown so far, in order.
    QStringList messages() const;
    QStringList failures() const;
    // Steps not used yet.
    int pending() const;
    // True when every step was used and nothing failed.
    bool finished() const;
    // Failures, unused steps and the prompts shown, for a test's failure message.
    QString report() const;

private:
    // DialogDriver: called by the door, never by tests.
    int message(const QString& title, const QString& prompt, int kind, int icon) override;
    int modal(QWidget& form, bool isDialog) override;
    QString path(ShownPrompt::Type type, const QString& caption, const QString& filter) override;
    std::optional<QFont> font(const QString& caption, const QFont& initial) override;
    std::optional<QColor> color(const QString& caption, const QColor& initial) override;
    bool printer(ShownPrompt::Type type, QPrinter& printer) override;

    DialogScript& formWhere(const QString& name, std::function<bool(QWidget&)> matches,
                            std::function<void(QWidget&)> action, bool hasAction);

    struct Private;
    std::unique_ptr<Private> d;
};

}   // namespace qorv
