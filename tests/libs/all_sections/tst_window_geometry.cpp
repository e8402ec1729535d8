// Every function of the function tree opened as the shell's tree opens it
// (its section library created by class identifier, then Zxxymk with the
// key) on a 1366x768 screen, and every window, dialog and list it shows
// measured while it is on the screen: it fails when a window is larger than
// the screen, a control lies outside its window or under another control, a
// toolbar hides keys, a text is wider than its control, or a grid's columns
// cannot be reached. Prompts are answered No/Cancel; a list's query dialog is
// answered OK once, so that the list it loads is measured too.

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QRegularExpression>
#include <QFileInfo>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "common/forms/frame/queryable_list.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/libs/all_sections/function_tree.h"
#include "tests/libs/all_sections/window_measure.h"
#include "tests/support/library_fixture.h"

using namespace qorv;
using namespace qorv::test;

namespace {

// Lets a window lay itself out and a list run the query its dialog started
// (lists load on a short timer).
void settle()
{
    QTest::qWait(10);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The offscreen platform says at each window that it passes over size hints
// and raising; nothing of what is measured depends on them.
QtMessageHandler testLog = nullptr;

void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.startsWith(QLatin1String("This plugin does not support")) && testLog)
        testLog(type, context, text);
}

QString titled(const QWidget& w)
{
    return QStringLiteral("[%1 \"%2\" %3x%4]")
        .arg(QString::fromLatin1(w.metaObject()->className()), w.windowTitle())
        .arg(w.width())
        .arg(w.height());
}

// Findings that a window's own given layout makes: the functions (keys parted
// by blanks), the control as the measure names it (class and object name, a
// pattern), what is found about it, and why it stays.
struct Allowance
{
    const char* keys;
    const char* control;
    const char* finding;
    const char* why;
};

const Allowance kAllowed[] = {
    {"Gy_setPaperGD", "QLineEdit LrText_[12]", "over QLabel Label2_",
     "the length and width labels are 1470 twips wide at 3240, their boxes start at 4600"},
    {"Gy_setGGCC", "QFrame|QLabel", "over QFrame", "the axis marks and their captions are drawn on the diagram"},
    {"Gy_setGGCC", "qorv::DiagramImage Image[12]", "over QLabel", "the hint and the axis captions lie on the diagram"},
    {"Gy_ProjectSort", "QLabel Lbl_codescheme", "over QLabel", "the scheme stands at 5640, its caption at 4800"},
    {"ywgl_xxdd ywgl_printGD", "qorv::FTextBox LrText_(4[1-9]|5[0-2])", "outside its parent QGroupBox",
     "the second and third product rows lie below the product frame, seen by nobody"},
    {"ywgl_xxdd ywgl_printGD", "QPushButton", "over QPushButton",
     "the three component keys are 650 twips wide each in the 1890-twip panel"},
    {"ywgl_xxdd ywgl_printGD", "QWidget Picture6", "outside its parent",
     "the price panel reaches to 10120 twips of a 10065-twip client area"},
};

bool allowed(const QString& key, const QString& fault)
{
    for (const Allowance& a : kAllowed) {
        if (!QString::fromLatin1(a.keys).split(QLatin1Char(' ')).contains(key))
            continue;
        const QRegularExpression control(QStringLiteral("^(%1): ").arg(QString::fromLatin1(a.control)));
        if (control.match(fault).hasMatch() && fault.contains(QString::fromLatin1(a.finding)))
            return true;
    }
    return false;
}

// Shows every window of one opening on the screen long enough to measure it.
class MeasuringScript : public DialogScript
{
public:
    QStringList faults;
    bool closing = false;   // closing what the function left open: its questions are answered Yes

    int measured = 0;

    QString key;   // the function opened, for the pictures' names

    void measure(QWidget& w)
    {
        ++measured;
        settle();
        // QORV_WINDOW_SHOTS names a folder: each window measured is also saved there as a picture.
        const QString shots = qEnvironmentVariable("QORV_WINDOW_SHOTS");
        if (!shots.isEmpty())
            w.grab().save(
                QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(key).arg(measured, 2, 10, QLatin1Char('0'))));
        for (const QString& f : measureWindow(w))
            if (!allowed(key, f))
                faults << titled(w) + QLatin1Char(' ') + f;
    }

private:
    int message(const QString&, const QString&, int kind, int) override
    {
        if (kind == kMsgYesNo)
            return closing ? kAnswerYes : kAnswerNo;
        return kind == kMsgOkCancel ? kAnswerCancel : kAnswerOk;
    }

    int modal(QWidget& form, bool isDialog) override
    {
        form.show();
        measure(form);
        auto* dialog = isDialog ? static_cast<QDialog*>(&form) : nullptr;
        int result = QDialog::Rejected;
        if (dialog && !queryAnswered_ && dynamic_cast<QueryableList*>(form.parentWidget())) {
            queryAnswered_ = true;
            dialog->setResult(QDialog::Rejected);
            dialog->accept();
            result = dialog->result();
        }
        form.hide();
        if (dialog)
            dialog->setResult(result);
        return result;
    }

    bool queryAnswered_ = false;
};

}   // namespace

class TstWindowGeometry : public QObject, public LibraryFixture
{
    Q_OBJECT

    QStringList unseen;   // functions of the walk that showed no window (a refusal at the start)

    QString openOnce(const QString& classId, const QString& key)
    {
        SectionCreation created = createSectionLibrary(classId);
        if (!created)
            return QStringLiteral("creation failed: ") + created.error;
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            before.insert(w);
        MeasuringScript script;
        script.key = key;
        created.instance->Zxxymk(key);
        script.closing = true;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (before.contains(w) || !w->isVisible())
                continue;
            script.measure(*w);
            w->setAttribute(Qt::WA_DeleteOnClose);
            if (!w->close()) {
                w->hide();
                w->deleteLater();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (script.measured == 0)
            unseen << key;
        return script.faults.join(QStringLiteral("\n    "));
    }

    void setInitialised(bool done)
    {
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE ItemCode = 'KFInit'"),
                   {done ? QStringLiteral("1") : QStringLiteral("0")});
    }

private slots:
    void initTestCase()
    {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(screen, kClerkScreen);
        testLog = qInstallMessageHandler(quietPlatform);
        loginName = QStringLiteral("操作员.张三");
        openAccountSet(QStringLiteral("DBGEOM"), [](Connection& c) {
            addCalendar(c, 2026);
            readyForDailyWork(c);
            // Documents with the suite's own numbers and a five-digit quantity, as the lists show them.
            for (const char* table : {"YW_printGD", "YW_xsdd"})
                c.exec(
                    QStringLiteral("INSERT INTO %1 (scdh, khmc, yjmc, zdrq, kdrq) VALUES (?, '华光书局', '企业画册', "
                                   "'2026-05-20', ?)")
                        .arg(QLatin1String(table)),
                    {QLatin1String(table) == QLatin1String("YW_xsdd") ? QStringLiteral("XSDD2026050001")
                                                                      : QStringLiteral("SCD2026050001"),
                     QDateTime(QDate(2026, 5, 20), QTime(9, 30))});
            c.exec(QStringLiteral("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', '华纸纸业')"));
            c.exec(
                QStringLiteral("INSERT INTO Gy_Material (MNumber, MName, ispurchase) VALUES ('M01', '铜版纸157g', 1)"));
            c.exec(QStringLiteral("INSERT INTO Cg_OrderFormMain (OrderFormMainID, OrderFormNum, OrderFormDate, "
                                  "SupplierCode, Maker, Checker, CloseMan) VALUES (1, 'CD2026050001', ?, 'S1', "
                                  "'张三', '', '')"),
                   {QDate(2026, 5, 20)});
            c.exec(QStringLiteral("INSERT INTO Cg_OrderFormSub (OrderFormMainID, OrderFormSubID, MNumber, Quantity, "
                                  "PriceYb, MoneyYb) VALUES (1, 1, 'M01', 20000, 0.5, 10000)"));
        });
        addOperator(QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("01"), QStringLiteral("操作员"));
        saveLogin();
        QStringList rights;
        for (const Row& r :
             conn->query(QStringLiteral("SELECT DISTINCT gnsy FROM Xt_xtgnb WHERE gnsy IS NOT NULL AND gnsy <> ''")))
            rights << r.string("gnsy").trimmed();
        grantOnly(rights);
    }

    void cleanupTestCase() { closeAccountSet(); }

    void section_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("library");
        for (const TreeSection& s : kTreeSections)
            QTest::newRow(s.library) << QString::fromLatin1(s.code) << QString::fromLatin1(s.library);
    }

    void section()
    {
        QFETCH(QString, code);
        QFETCH(QString, library);
        if (!QFileInfo::exists(sectionLibraryFile(library)))
            QSKIP(qPrintable(library + QStringLiteral(" is not built in this branch: its plugin file is missing")));
        QStringList faults;
        int opened = 0;
        unseen.clear();
        const auto open = [&](const TreeKey& k) {
            const QString fault = openOnce(classIdOf(library), k.key);
            if (!fault.isEmpty()) {
                faults << k.key;
                qInfo("%s %s:\n    %s", qPrintable(k.key), qPrintable(k.description), qPrintable(fault));
            }
        };
        QList<TreeKey> refused;
        for (const TreeKey& k : treeKeysOf(*conn, code)) {
            if (kProgramKeys.contains(k.key))
                continue;
            open(k);
            if (!unseen.isEmpty() && unseen.last() == k.key)
                refused << k;
            ++opened;
        }
        // The opening-stock functions refuse once the initialisation is done: opened again
        // before it.
        if (!refused.isEmpty()) {
            unseen.clear();
            setInitialised(false);
            for (const TreeKey& k : refused)
                open(k);
            setInitialised(true);
        }
        qInfo("%s: %d functions opened and measured; without a window: %s", qPrintable(library), opened,
              qPrintable(unseen.join(QLatin1Char(' '))));
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QStringLiteral("windows not whole (measures above): ") + faults.join(QLatin1Char(' '))));
    }
};

// The offscreen platform's screen is 800x600 unless told otherwise: the
// windows are measured on a 1366x768 one.
int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(QStringLiteral(R"({"windowFrameMargins": false, "screens": [{"name": "clerk", "x": 0, "y": 0,
        "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(kClerkScreen.width())
                   .arg(kClerkScreen.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    TstWindowGeometry test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_geometry.moc"
