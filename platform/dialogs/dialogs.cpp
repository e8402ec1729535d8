/*
 * Shows the program's message boxes, modal forms and standard file, font, colour and printer
 * dialogs, or lets a test script answer them unseen. A prompt first goes to the active
 * DialogDriver, which is kept on the application object; without one it asks unscripted(), and a
 * real dialog opens when that returns false. DialogScript is such a driver: a test queues steps on
 * it, and each prompt takes the front step if it fits, is logged, and is reported as a failure if
 * it does not. A script drives the dialogs from its constructor to its destructor, which hands
 * over to the driver active before it. The application object must exist before a script or
 * handler is installed.
 */
#include "platform/dialogs/dialogs.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <deque>

namespace qorv {

namespace {

// The active driver lives on the application object, not in a static of this
// file: a section library plugin links its own copy of this code, and both
// copies must see the driver a test installed.
const char kDriverProperty[] = "qorv.dialogs.driver";

// The pointer is stored as an integer and stays owned by whoever made the driver. Null stores 0,
// which activeDialogDriver() reads back as no driver. Without an application object the call does
// nothing.
void setActiveDriver(DialogDriver* driver)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kDriverProperty, QVariant::fromValue(reinterpret_cast<quintptr>(driver)));
}

// The words for a prompt in failure texts and in report().
QString typeName(ShownPrompt::Type type)
{
    switch (type) {
    case ShownPrompt::Message: return QStringLiteral("message box");
    case ShownPrompt::Form: return QStringLiteral("modal form");
    case ShownPrompt::OpenFile: return QStringLiteral("open-file dialog");
    case ShownPrompt::SaveFile: return QStringLiteral("save-file dialog");
    case ShownPrompt::Folder: return QStringLiteral("folder dialog");
    case ShownPrompt::Font: return QStringLiteral("font dialog");
    case ShownPrompt::Color: return QStringLiteral("colour dialog");
    case ShownPrompt::Print: return QStringLiteral("printer dialog");
    case ShownPrompt::PageSetup: return QStringLiteral("page-setup dialog");
    }
    return QStringLiteral("dialog");
}

const char kUnscriptedProperty[] = "qorv.dialogs.unscripted";

// A prompt raised while no script is active. Test programs have a handler
// (dialog_test.h) that fails the running test; the prompt is then answered as
// cancelled without showing anything, and this returns true. Without a
// handler, on the offscreen platform nobody could answer a real dialog: stop
// loudly instead of waiting for ever.
bool unscripted(const QString& what)
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const auto handler =
            reinterpret_cast<UnscriptedPromptHandler>(app->property(kUnscriptedProperty).value<quintptr>());
        // An unset property reads as 0, so a program that never installed a handler goes on to the
        // platform check.
        if (handler) {
            handler(what);
            return true;
        }
    }
    // qFatal ends the program. On other platforms the caller gets false and shows the real dialog.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qFatal("A %s appeared while no dialog script was active; a test must script it.", qPrintable(what));
    return false;
}

// The button that closes a box without agreeing to anything.
int escapeAnswer(int kind)
{
    switch (kind) {
    case kMsgYesNo: return kAnswerNo;
    case kMsgOkCancel: return kAnswerCancel;
    default: return kAnswerOk;
    }
}

// Checks a scripted answer against the buttons the box would have had: kAnswerYes fits kMsgYesNo
// but not kMsgOkCancel.
bool answerFitsKind(int kind, int answer)
{
    switch (kind) {
    case kMsgOk: return answer == kAnswerOk;
    case kMsgYesNo: return answer == kAnswerYes || answer == kAnswerNo;
    case kMsgOkCancel: return answer == kAnswerOk || answer == kAnswerCancel;
    }
    return false;
}

// Ends the modal loop of a modal form the script is done with.
void closeForm(QWidget* form, bool isDialog)
{
    if (!form)
        return;
    // The cast relies on the caller's isDialog, which is true when the form came through
    // execModal(). reject() ends exec() with Rejected.
    if (isDialog) {
        static_cast<QDialog*>(form)->reject();
        return;
    }
    // The form's closeEvent may refuse to close. Hiding it then still sends the hide event that
    // ends the loop of runWidgetModally(), so the script cannot hang on it.
    form->close();
    if (form && form->isVisible())
        form->hide();
}

// Quits an event loop when the watched window is hidden or closed.
class HideWatcher : public QObject
{
public:
    // Holds a reference, so the loop must outlive the watcher; runWidgetModally() declares the
    // loop first for that.
    explicit HideWatcher(QEventLoop& loop) : loop_(loop) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A spontaneous hide is the window being minimised: it stays open.
        if (event->type() == QEvent::Hide && !event->spontaneous())
            loop_.quit();
        // The event is passed on, so the form still handles its own hide.
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

// Gives a plain widget what QDialog::exec() gives a dialog: it blocks in a local event loop until
// the form is hidden or destroyed.
void runWidgetModally(QWidget& form)
{
    // The form may be deleted while the loop runs, so after show() it is reached through the guard
    // alone.
    QPointer<QWidget> guard(&form);
    QEventLoop loop;
    HideWatcher watcher(loop);
    form.installEventFilter(&watcher);
    // A form that is deleted ends the loop too; otherwise the caller would wait for a window that
    // is gone.
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Set before show(), since a change of modality has no effect on a window already visible.
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    // A form may close itself while it is being shown. The quit() of that hide came before exec()
    // and would be lost, so the loop must not be started then.
    if (guard && guard->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->removeEventFilter(&watcher);
}

// The patterns of one Qt filter entry: "Text (*.txt *.log)" -> {"*.txt", "*.log"}.
QStringList filterPatterns(const QString& entry)
{
    // Takes the last pair of brackets at the end of the entry: "Reports (old) (*.rpt)" gives
    // "*.rpt". An entry without such a pair gives an empty list.
    static const QRegularExpression re(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch m = re.match(entry);
    if (!m.hasMatch())
        return {};
    return m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The entry of a Qt filter list whose pattern matches the file name; the
// first entry when none does.
QString filterFor(const QString& qtFilter, const QString& path)
{
    const QStringList entries = qtFilter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    const QString name = QFileInfo(path).fileName();
    for (const QString& entry : entries) {
        for (const QString& pattern : filterPatterns(entry)) {
            // QDir::match ignores case, so "A.TXT" fits "*.txt". Entries are tried in list order
            // and the first match wins, so a "*" entry placed first takes every name.
            if (QDir::match(pattern, name))
                return entry;
        }
    }
    // An empty filter list gives an empty string.
    return entries.value(0);
}

// A name typed without suffix gets the suffix of the chosen filter when that
// filter names exactly one "*.ext" pattern.
QString withFilterSuffix(const QString& path, const QString& filter)
{
    // A name with any suffix is left alone: "report.v2" stays as it is, for "v2" counts as its
    // suffix.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    const QStringList patterns = filterPatterns(filter);
    static const QRegularExpression plain(QStringLiteral("^\\*\\.[A-Za-z0-9_]+$"));
    // "*", "*.*" and entries of several patterns name no single suffix, so the path stays as
    // typed.
    if (patterns.size() != 1 || !plain.match(patterns.front()).hasMatch())
        return path;
    // Drops the star: "report" with "Text (*.txt)" becomes "report.txt".
    return path + patterns.front().mid(1);
}

}   // namespace

// Null removes the handler. Without an application object nothing is stored, which is why
// dialog_test.h installs its handler from a routine run once that object is made.
void setUnscriptedPromptHandler(UnscriptedPromptHandler handler)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kUnscriptedProperty, QVariant::fromValue(reinterpret_cast<quintptr>(handler)));
}

// Null when no script is active or there is no application object. The caller does not own the
// driver.
DialogDriver* activeDialogDriver()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    return reinterpret_cast<DialogDriver*>(app->property(kDriverProperty).value<quintptr>());
}

// ---------------------------------------------------------------- message boxes

int ShowMsg(const QString& title, const QString& prompt, int kind, int iconKind, QWidget* parent)
{
    // An unknown kind is turned down before a driver or handler hears of it, so it uses up no
    // script step.
    if (kind != kMsgOk && kind != kMsgYesNo && kind != kMsgOkCancel)
        return kAnswerNotShown;
    if (DialogDriver* driver = activeDialogDriver())
        return driver->message(title, prompt, kind, iconKind);
    // Both texts go in with one arg() call, so a "%2" inside the prompt is not taken for a
    // placeholder.
    if (unscripted(QStringLiteral("message box \"%1\" (%2)").arg(prompt, title)))
        return escapeAnswer(kind);

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (iconKind) {
    case kIconError: icon = QMessageBox::Critical; break;
    case kIconQuestion: icon = QMessageBox::Question; break;
    case kIconWarning: icon = QMessageBox::Warning; break;
    case kIconInformation: icon = QMessageBox::Information; break;
    default: break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (kind == kMsgYesNo)
        buttons = QMessageBox::Yes | QMessageBox::No;
    else if (kind == kMsgOkCancel)
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    QMessageBox box(icon, title, prompt, buttons, parent);
    // Enter answers Yes or OK.
    box.setDefaultButton(kind == kMsgYesNo ? QMessageBox::Yes : QMessageBox::Ok);
    // The buttons speak the suite's language whatever translations are loaded.
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {{QMessageBox::Ok, "确定"},
                                                                            {QMessageBox::Cancel, "取消"},
                                                                            {QMessageBox::Yes, "是(&Y)"},
                                                                            {QMessageBox::No, "否(&N)"}};
    for (const auto& [button, caption] : captions) {
        // button() is null for a button the box does not have, so one table of captions serves all
        // three kinds.
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf8(caption));
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return kAnswerOk;
    case QMessageBox::Cancel: return kAnswerCancel;
    case QMessageBox::Yes: return kAnswerYes;
    case QMessageBox::No: return kAnswerNo;
    // A box closed without one of its buttons answers as the escape button would.
    default: return escapeAnswer(kind);
    }
}

// Goes through ShowMsg, so a script has to expect this box like any other message; its answer is
// dropped.
void showPlainBox(const QString& title, const QString& text, QWidget* parent)
{
    ShowMsg(title, text, kMsgOk, kIconNone, parent);
}

// ---------------------------------------------------------------- program windows

void bringToFront(QWidget* window)
{
    if (!window)
        return;
    // show() would leave a minimised window minimised. showNormal() is kept for that case because
    // it would also undo a maximised state.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    // On X11 raising and activating are requests to the window manager; one
    // that prevents focus stealing may still decline them.
    if (QWindow* handle = window->windowHandle())
        handle->requestActivate();
}

// Returns false, with the translations loaded earlier still in place, when there is no application
// object or no file for the locale.
bool loadQtTranslations(const QLocale& locale, const QString& folder)
{
    // The translator is a child of the application object and is deleted with it; the QPointer
    // then turns null instead of dangling.
    static QPointer<QTranslator> installed;
    if (!QCoreApplication::instance())
        return false;
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // Looks for files such as qtbase_de.qm, in Qt's own translations folder when none is given.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), from)) {
        delete translator;
        return false;
    }
    // The old translator goes only after the new one has loaded, so a failed load takes nothing
    // away, and repeated calls do not pile up translators.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

// ---------------------------------------------------------------- modal forms

int execModal(QDialog& dialog)
{
    // The driver's return value stands for that of exec(), so callers compare it with
    // QDialog::Accepted either way.
    if (DialogDriver* driver = activeDialogDriver())
        return driver->modal(dialog, true);
    if (unscripted(QStringLiteral("modal form %1 \"%2\"")
                       .arg(QString::fromLatin1(dialog.metaObject()->className()), dialog.objectName()))) {
        // Callers may read dialog.result() rather than the returned value; both must say rejected
        // although the dialog never ran.
        dialog.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return dialog.exec();
}

// The counterpart of execModal() for a widget that is no QDialog. It has no result, so what the
// driver returns is dropped.
void showModal(QWidget& form)
{
    if (DialogDriver* driver = activeDialogDriver()) {
        driver->modal(form, false);
        return;
    }
    if (unscripted(QStringLiteral("modal form %1 \"%2\"")
                       .arg(QString::fromLatin1(form.metaObject()->className()), form.objectName())))
        return;
    runWidgetModally(form);
}

// ---------------------------------------------------------------- standard dialogs

QString toQtFilter(const QString& filter)
{
    // Turns "Text|*.txt;*.log|All|*.*" into "Text (*.txt *.log);;All (*.*)". A filter without a
    // bar is taken to be in Qt's form already.
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        // A last description without a pattern matches all files: "Text|*.txt|All" ends in "All
        // (*)".
        QString pattern = i + 1 < parts.size() ? parts.at(i + 1).trimmed() : QStringLiteral("*");
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Skips the empty pair that closing bars leave: "Text|*.txt||" gives "Text (*.txt)" alone.
        if (description.isEmpty() && pattern.isEmpty())
            continue;
        // Keep a description that already ends in its own pattern as it is;
        // otherwise add the pattern Qt is to use.
        if (filterPatterns(description) == pattern.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            entries << description;
        else
            entries << QStringLiteral("%1 (%2)").arg(description, pattern);
    }
    return entries.join(QStringLiteral(";;"));
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        QString* selectedFilter)
{
    const QString qtFilter = toQtFilter(filter);
    if (DialogDriver* driver = activeDialogDriver()) {
        const QString path = driver->path(ShownPrompt::OpenFile, caption, qtFilter);
        // No dialog was there to choose a filter in, so it is worked out from the scripted path. A
        // cancelled prompt leaves *selectedFilter as it was.
        if (selectedFilter && !path.isEmpty())
            *selectedFilter = filterFor(qtFilter, path);
        return path;
    }
    if (unscripted(QStringLiteral("open-file dialog \"%1\"").arg(caption)))
        return {};
    return QFileDialog::getOpenFileName(parent, caption, dir, qtFilter, selectedFilter);
}

// Asks for a path until it names a new file, the user agrees to replace the existing one, or the
// dialog is cancelled (empty result).
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        QString* selectedFilter)
{
    const QString qtFilter = toQtFilter(filter);
    DialogDriver* driver = activeDialogDriver();
    // Asked once, before the loop. From here on a null driver means that real dialogs are shown.
    if (!driver && unscripted(QStringLiteral("save-file dialog \"%1\"").arg(caption)))
        return {};
    QString startDir = dir;
    for (;;) {
        QString chosenFilter;
        QString path;
        if (driver) {
            // A scripted path is used as given; the filter's suffix is not added to it.
            path = driver->path(ShownPrompt::SaveFile, caption, qtFilter);
            chosenFilter = filterFor(qtFilter, path);
        } else {
            // Qt's own question is switched off because the suffix is added after the dialog
            // closes: for "report" it would look for "report" while "report.txt" is the file to be
            // replaced.
            path = QFileDialog::getSaveFileName(parent, caption, startDir, qtFilter, &chosenFilter,
                                                QFileDialog::DontConfirmOverwrite);
            path = withFilterSuffix(path, chosenFilter);
        }
        if (path.isEmpty())
            return {};
        if (QFileInfo::exists(path)) {
            const QString title = caption.isEmpty() ? QStringLiteral("另存为") : caption;
            const QString question = QStringLiteral("%1 已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(path));
            // The question is a prompt of its own, so a script whose path exists needs a message
            // step after its saveFile step. Unless that answers Yes, the loop takes another
            // saveFile step.
            if (ShowMsg(title, question, kMsgYesNo, kIconWarning, parent) != kAnswerYes) {
                // The next dialog opens on the refused path, so the user can change the name
                // instead of typing it again.
                startDir = path;
                continue;
            }
        }
        // Written once the path is settled, so cancelling leaves the caller's filter untouched.
        if (selectedFilter)
            *selectedFilter = chosenFilter;
        return path;
    }
}

// An empty string means cancelled. The driver gets an empty filter, as folders have none.
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    if (DialogDriver* driver = activeDialogDriver())
        return driver->path(ShownPrompt::Folder, caption, {});
    if (unscripted(QStringLiteral("folder dialog \"%1\"").arg(caption)))
        return {};
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

std::optional<QFont> getFont(QWidget* parent, const QFont& initial, const QString& caption)
{
    if (DialogDriver* driver = activeDialogDriver())
        return driver->font(caption, initial);
    if (unscripted(QStringLiteral("font dialog \"%1\"").arg(caption)))
        return std::nullopt;
    // QFontDialog returns a font even when cancelled (the initial one), so the flag is what tells
    // the two apart.
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent, caption);
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<QColor> getColor(QWidget* parent, const QColor& initial, const QString& caption)
{
    if (DialogDriver* driver = activeDialogDriver())
        return driver->color(caption, initial);
    if (unscripted(QStringLiteral("colour dialog \"%1\"").arg(caption)))
        return std::nullopt;
    const QColor color = QColorDialog::getColor(initial, parent, caption);
    // QColorDialog reports cancelling by an invalid colour.
    if (!color.isValid())
        return std::nullopt;
    return color;
}

namespace {

// A dialog of the printer, a QPrintDialog or a QPageSetupDialog: the script's answer while one
// drives the dialogs, else the dialog itself unless a test shows none (`what` says which).
template <class Dialog>
bool execPrinterDialog(ShownPrompt::Type type, const QString& what, QPrinter& printer, QWidget* parent)
{
    if (DialogDriver* driver = activeDialogDriver())
        return driver->printer(type, printer);
    if (unscripted(what))
        return false;
    // Made after both checks, so no printer dialog is constructed while a script or handler
    // answers. The choices made in it land in the caller's printer.
    Dialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}   // namespace

bool execPrintDialog(QPrinter& printer, QWidget* parent)
{
    return execPrinterDialog<QPrintDialog>(ShownPrompt::Print, QStringLiteral("printer dialog"), printer, parent);
}

bool execPageSetupDialog(QPrinter& printer, QWidget* parent)
{
    return execPrinterDialog<QPageSetupDialog>(ShownPrompt::PageSetup, QStringLiteral("page-setup dialog"), printer,
                                               parent);
}

// ---------------------------------------------------------------- DialogScript

namespace {

// Every field has its default, so that a step names only what its kind of prompt takes:
// {.type = ShownPrompt::Font, .font = answer}.
struct Step
{
    // The steps are written with designated initialisers, which must follow the order of these
    // fields; moving a field breaks the calls that build them.
    ShownPrompt::Type type = ShownPrompt::Message;
    QString text {};   // message: text to contain; form: name; file dialogs: the answer
    int answer = kAnswerOk;
    std::function<bool(QWidget&)> matches {};
    std::function<void(QWidget&)> action {};
    // Whether the test gave an action. modal() needs it to tell a form that should merely be
    // closed from one the action failed to close.
    bool hasAction = false;
    // Without a value the font dialog counts as cancelled; the same holds for color below.
    std::optional<QFont> font {};
    std::optional<QColor> color {};
    bool accept = false;
    std::function<void(QPrinter&)> adjust {};

    QString describe() const
    {
        switch (type) {
        case ShownPrompt::Message: return QStringLiteral("message box containing \"%1\"").arg(text);
        case ShownPrompt::Form: return QStringLiteral("modal form %1").arg(text);
        case ShownPrompt::OpenFile:
        case ShownPrompt::SaveFile:
        case ShownPrompt::Folder: return QStringLiteral("%1 answered \"%2\"").arg(typeName(type), text);
        default: return typeName(type);
        }
    }
};

// A prompt as the script logs it, before it is answered.
ShownPrompt shownPrompt(ShownPrompt::Type type, const QString& title, const QString& text = QString())
{
    ShownPrompt shown;
    shown.type = type;
    shown.title = title;
    shown.text = text;
    return shown;
}

// State of one modal form run by a script, shared with the timer that acts on it.
struct FormRun
{
    // Set when the modal loop has returned; a timer that fires later then does nothing.
    bool done = false;
    // Set as soon as the timer reaches the visible form, before the action runs.
    bool acted = false;
};

}   // namespace

struct DialogScript::Private
{
    // The front is the next prompt expected.
    std::deque<Step> steps;
    QList<ShownPrompt> log;
    QStringList failures;
    std::function<void(const QString&)> onFailure;
    // The driver to put back, not owned. It must outlive this script, so nested scripts end in the
    // reverse order of their making.
    DialogDriver* previous = nullptr;

    // Removes and returns the front step if it is of this type and passes `fits`; later steps are
    // not searched. A step that does not fit stays in the queue, so after an unexpected prompt it
    // can still answer the right one, or is reported as never having come.
    std::optional<Step> take(ShownPrompt::Type type, const std::function<bool(const Step&)>& fits = {})
    {
        if (steps.empty() || steps.front().type != type || (fits && !fits(steps.front())))
            return std::nullopt;
        Step step = std::move(steps.front());
        steps.pop_front();
        return step;
    }

    QString expectation() const
    {
        if (steps.empty())
            return QStringLiteral("no more prompts");
        return steps.front().describe();
    }

    void fail(const QString& what)
    {
        // Recorded before the handler is called, so failures() and report() already hold it there.
        failures << what;
        if (onFailure)
            onFailure(what);
        else
            qWarning("Dialog script: %s", qPrintable(what));
    }

    // Names the front step as the one expected, which works because a take() that fails leaves it
    // in the queue.
    void unexpected(const QString& what)
    {
        fail(QStringLiteral("unexpected %1; the script expected %2").arg(what, expectation()));
    }

    // The answer of a font or colour dialog: the `value` of the next step when it is of `type`,
    // logged as `text` writes it; without such a step the dialog, said as `what`, is unexpected.
    template <typename Value, typename Text>
    std::optional<Value> chosen(ShownPrompt::Type type, const QString& caption, std::optional<Value> Step::*value,
                                Text text, const QString& what)
    {
        ShownPrompt shown = shownPrompt(type, caption);
        std::optional<Step> step = take(type);
        std::optional<Value> answer;
        // A step without a value is a scripted cancel: the answer is empty but the prompt was
        // expected. A missing step also returns empty, yet is a failure.
        if (step)
            answer = *step.*value;
        else
            shown.expected = false;
        shown.answer = answer ? text(*answer) : QString();
        // Logged before the failure is reported, so a handler that reads the log finds this prompt
        // in it.
        log << shown;
        if (!step)
            unexpected(what);
        return answer;
    }
};

DialogScript::DialogScript() : d(std::make_unique<Private>())
{
    d->previous = activeDialogDriver();
    if (!QCoreApplication::instance())
        qWarning("DialogScript made before the application object: it cannot be installed.");
    setActiveDriver(this);
}

DialogScript::~DialogScript()
{
    // Leaves the property alone when another driver has been installed since.
    if (activeDialogDriver() == this)
        setActiveDriver(d->previous);
}

// An empty text fits any message box. Otherwise the prompt must contain it, with case counting.
DialogScript& DialogScript::message(const QString& containing, int answer)
{
    d->steps.push_back({.type = ShownPrompt::Message, .text = containing, .answer = answer});
    return *this;
}

DialogScript& DialogScript::form(const QString& name, std::function<void(QWidget&)> action)
{
    auto matches = [name](QWidget& w) {
        // For a class ui::LoginForm the full name, "LoginForm" or the object's name will do.
        const QString cls = QString::fromLatin1(w.metaObject()->className());
        return cls == name || cls.section(QStringLiteral("::"), -1) == name || w.objectName() == name;
    };
    // Read before the action is moved away in the next statement; a moved-from function no longer
    // tells reliably whether it held one.
    const bool hasAction = bool(action);
    return formWhere(name, matches, std::move(action), hasAction);
}

// `matches` must hold a function, as modal() calls it without a check. `name` serves the reports
// alone and takes no part in the matching.
DialogScript& DialogScript::formWhere(const QString& name, std::function<bool(QWidget&)> matches,
                                      std::function<void(QWidget&)> action, bool hasAction)
{
    d->steps.push_back({.type = ShownPrompt::Form,
                        .text = name,
                        .matches = std::move(matches),
                        .action = std::move(action),
                        .hasAction = hasAction});
    return *this;
}

// An empty path plays a cancelled dialog; the same goes for saveFile() and folder().
DialogScript& DialogScript::openFile(const QString& path)
{
    d->steps.push_back({.type = ShownPrompt::OpenFile, .text = path});
    return *this;
}

DialogScript& DialogScript::saveFile(const QString& path)
{
    d->steps.push_back({.type = ShownPrompt::SaveFile, .text = path});
    return *this;
}

DialogScript& DialogScript::folder(const QString& path)
{
    d->steps.push_back({.type = ShownPrompt::Folder, .text = path});
    return *this;
}

DialogScript& DialogScript::font(std::optional<QFont> answer)
{
    d->steps.push_back({.type = ShownPrompt::Font, .font = std::move(answer)});
    return *this;
}

DialogScript& DialogScript::color(std::optional<QColor> answer)
{
    d->steps.push_back({.type = ShownPrompt::Color, .color = std::move(answer)});
    return *this;
}

// `adjust` runs on the caller's printer even when `accept` is false.
DialogScript& DialogScript::printDialog(bool accept, std::function<void(QPrinter&)> adjust)
{
    d->steps.push_back({.type = ShownPrompt::Print, .accept = accept, .adjust = std::move(adjust)});
    return *this;
}

DialogScript& DialogScript::pageSetupDialog(bool accept, std::function<void(QPrinter&)> adjust)
{
    d->steps.push_back({.type = ShownPrompt::PageSetup, .accept = accept, .adjust = std::move(adjust)});
    return *this;
}

// With an empty handler failures go to qWarning and are still recorded.
void DialogScript::setFailureHandler(std::function<void(const QString&)> handler) { d->onFailure = std::move(handler); }

const QList<ShownPrompt>& DialogScript::log() const { return d->log; }

// The texts of the message boxes in the order they came, the unexpected ones included.
QStringList DialogScript::messages() const
{
    QStringList texts;
    for (const ShownPrompt& p : d->log) {
        if (p.type == ShownPrompt::Message)
            texts << p.text;
    }
    return texts;
}

QStringList DialogScript::failures() const { return d->failures; }

int DialogScript::pending() const { return int(d->steps.size()); }

// Leftover steps count against a script just as failures do.
bool DialogScript::finished() const { return d->failures.isEmpty() && d->steps.empty(); }

// Lists the failures first, then the steps never used, then every prompt in the order it came.
QString DialogScript::report() const
{
    QStringList lines;
    for (const QString& f : d->failures)
        lines << QStringLiteral("failed: ") + f;
    for (const Step& s : d->steps)
        lines << QStringLiteral("never came: ") + s.describe();
    for (const ShownPrompt& p : d->log) {
        lines << QStringLiteral("shown: %1 \"%2\" \"%3\" -> %4%5")
                     .arg(typeName(p.type), p.title, p.text, p.answer,
                          p.expected ? QString() : QStringLiteral(" (unexpected)"));
    }
    return lines.join(QLatin1Char('\n'));
}

int DialogScript::message(const QString& title, const QString& prompt, int kind, int icon)
{
    ShownPrompt shown = shownPrompt(ShownPrompt::Message, title, prompt);
    shown.kind = kind;
    shown.icon = icon;

    std::optional<Step> step =
        d->take(ShownPrompt::Message, [&](const Step& s) { return s.text.isEmpty() || prompt.contains(s.text); });
    // Stands unless a step gives a fitting answer, so the calling code goes on as if the user had
    // closed the box.
    int answer = escapeAnswer(kind);
    QString failure;
    if (!step) {
        shown.expected = false;
    } else if (!answerFitsKind(kind, step->answer)) {
        // The step is used up even though its answer is not one of the box's buttons; the box gets
        // the escape answer and the test a failure.
        failure = QStringLiteral("answer %1 is no button of the message box \"%2\" (kind %3)")
                      .arg(step->answer)
                      .arg(prompt)
                      .arg(kind);
    } else {
        answer = step->answer;
    }
    shown.answer = QString::number(answer);
    d->log << shown;
    if (!step)
        d->unexpected(QStringLiteral("message box \"%1\" (caption \"%2\")").arg(prompt, title));
    else if (!failure.isEmpty())
        d->fail(failure);
    return answer;
}

// Unlike the other prompts, a scripted form is really shown and runs its own modal loop; the
// step's action works on it from a timer.
int DialogScript::modal(QWidget& form, bool isDialog)
{
    ShownPrompt shown =
        shownPrompt(ShownPrompt::Form, QString::fromLatin1(form.metaObject()->className()), form.objectName());

    std::optional<Step> step = d->take(ShownPrompt::Form, [&](const Step& s) { return s.matches(form); });
    // An unexpected form is not shown at all. A dialog is marked rejected so that its result()
    // agrees with the returned value.
    if (!step) {
        shown.expected = false;
        shown.answer = QStringLiteral("rejected");
        d->log << shown;
        d->unexpected(QStringLiteral("modal form %1 \"%2\"").arg(shown.title, shown.text));
        if (isDialog) {
            static_cast<QDialog&>(form).setResult(QDialog::Rejected);
            return QDialog::Rejected;
        }
        return 0;
    }

    // The action may raise prompts that are logged while this form is open. The entry is found
    // again by its index, because it is no longer the last one and appending may move it in
    // memory.
    const qsizetype index = d->log.size();
    d->log << shown;

    // Act once the form's modal loop runs, so that whatever it does when it is
    // shown (timers, focus) has happened as for a user.
    auto run = std::make_shared<FormRun>();
    // The form may be deleted by its own action or on closing; the guard then reads null.
    QPointer<QWidget> guard(&form);
    const QString name = shown.title;
    Private* p = d.get();
    auto act = [run, guard, isDialog, name, p, action = step->action, hasAction = step->hasAction]() {
        // `done` is tested first: a timer firing after the modal loop has returned must not reach
        // `p`, whose script may be gone by then.
        if (run->done || !guard || !guard->isVisible())
            return;
        run->acted = true;
        if (action)
            action(*guard);
        if (guard && guard->isVisible() && !run->done) {
            // A step without an action means "close the form", so finding it open is normal. With
            // an action the form should have been closed by it; that is a failure, and the form is
            // closed anyway to let the test go on.
            if (hasAction)
                p->fail(QStringLiteral("modal form %1 was still open after the script acted on it").arg(name));
            closeForm(guard, isDialog);
        }
    };
    // Queued before the loop starts, because the call that runs it blocks. With the form as
    // context, the timer is dropped if the form is deleted first.
    QTimer::singleShot(0, &form, act);

    int result = 0;
    if (isDialog)
        result = static_cast<QDialog&>(form).exec();
    else
        runWidgetModally(form);
    run->done = true;

    // Happens when the form closes itself while being shown or before the timer's turn. A step
    // without an action asked for no more than closing, so it passes.
    if (!run->acted && step->hasAction)
        d->fail(QStringLiteral("modal form %1 closed before the script could act on it").arg(name));
    // From here on the form is not touched, as it may no longer exist.
    d->log[index].answer = isDialog
        ? (result == QDialog::Accepted ? QStringLiteral("accepted") : QStringLiteral("rejected (%1)").arg(result))
        : QStringLiteral("closed");
    return result;
}

// Serves the open, save and folder dialogs. The result is empty both for a scripted cancel and for
// an unexpected dialog; only the second is a failure.
QString DialogScript::path(ShownPrompt::Type type, const QString& caption, const QString& filter)
{
    ShownPrompt shown = shownPrompt(type, caption, filter);
    std::optional<Step> step = d->take(type);
    if (!step)
        shown.expected = false;
    else
        shown.answer = step->text;
    d->log << shown;
    if (!step)
        d->unexpected(QStringLiteral("%1 \"%2\"").arg(typeName(type), caption));
    return shown.answer;
}

// The initial font is ignored: a step gives its own font or cancels.
std::optional<QFont> DialogScript::font(const QString& caption, const QFont&)
{
    return d->chosen(
        ShownPrompt::Font, caption, &Step::font, [](const QFont& f) { return f.toString(); },
        QStringLiteral("font dialog \"%1\"").arg(caption));
}

std::optional<QColor> DialogScript::color(const QString& caption, const QColor&)
{
    return d->chosen(
        ShownPrompt::Color, caption, &Step::color, [](const QColor& c) { return c.name(); },
        QStringLiteral("colour dialog \"%1\"").arg(caption));
}

bool DialogScript::printer(ShownPrompt::Type type, QPrinter& printer)
{
    ShownPrompt shown = shownPrompt(type, QString());
    std::optional<Step> step = d->take(type);
    bool accepted = false;
    if (step) {
        // The script's changes go straight into the caller's printer, as those of a real dialog
        // would.
        if (step->adjust)
            step->adjust(printer);
        accepted = step->accept;
    } else {
        shown.expected = false;
    }
    shown.answer = accepted ? QStringLiteral("accepted") : QStringLiteral("rejected");
    d->log << shown;
    if (!step)
        d->unexpected(typeName(type));
    return accepted;
}

}   // namespace qorv
