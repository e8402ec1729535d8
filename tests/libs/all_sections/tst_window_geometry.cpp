// Every function of the function tree opened as the shell's tree opens it
// (its section library created by class identifier, then Zxxymk with the
// key) on a 1366x768 screen, on an account set that holds a row of the
// longest texts in each main table (long_rows.h) and stock, money and
// delivery documents over them (long_documents.h), and every window, dialog
// and list it shows measured while it is on the screen: it fails when a
// window is larger than the screen, a control lies outside its window or
// under another control, a toolbar hides keys, a text is wider than its
// control, box, combo box, tab, grid cell or column, a caption ending in ":"
// has no value after it, a figure is not in its column's decimals, a printed
// page does not keep its page setup's left and right margins, or a list that
// shows the documents opens without rows. Prompts are answered No/Cancel; a
// list's query dialog is answered OK once, so that the list it loads is
// measured too. On the function's window each toolbar key that opens a
// dialog, a card or a preview (kOpeningKeys) is pressed once and what it
// opens measured. One list of each family (a stock document, the work order,
// the delivery note, the money received) shows the figures of its document
// of long texts as the document holds them; the stock reports and summaries
// show their own figures of the long material at the decimals of their kind,
// the finance summaries as the database delivers them.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

#include "common/forms/frame/queryable_list.h"
#include "common/forms/print/preview_window.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/libs/all_sections/long_documents.h"
#include "tests/libs/all_sections/long_rows.h"
#include "tests/libs/all_sections/window_measure.h"
#include "tests/support/cell_room.h"
#include "tests/support/function_walk.h"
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
    {"ywgl_xxdd ywgl_printGD ywgl_xxddlb ywgl_gdcx scgl_xjscgd", "qorv::FTextBox LrText_(4[1-9]|5[0-2])",
     "outside its parent QGroupBox", "the second and third product rows lie below the product frame, seen by nobody"},
    {"ywgl_xxdd ywgl_printGD ywgl_xxddlb ywgl_gdcx scgl_xjscgd", "QPushButton", "over QPushButton",
     "the three component keys are 650 twips wide each in the 1890-twip panel"},
    {"ywgl_xxdd ywgl_printGD ywgl_xxddlb ywgl_gdcx scgl_xjscgd", "QWidget Picture6", "outside its parent",
     "the price panel reaches to 10120 twips of a 10065-twip client area"},
    {"KF_DayReport Kf_MonthReport", "qorv::LayoutGrid CxbbGrid", "under title \"物料编码\" stands left",
     "summed by class, a subtotal row writes its class code (the long material's first level, 12) into the "
     "material code column"},
    {"Kf_ProduceSellAssay", "qorv::LayoutGrid CxbbGrid", "\"1,234.5600\" needs",
     "the day and total columns are 1050 twips wide at four decimals: the shipped quantity of thousands wraps"},
};

bool allowed(const QString& key, const QString& fault)
{
    for (const Allowance& a : kAllowed) {
        if (!QString::fromLatin1(a.keys).split(QLatin1Char(' ')).contains(key))
            continue;
        const QRegularExpression control(QStringLiteral("^(%1): ").arg(QString::fromUtf8(a.control)));
        if (control.match(fault).hasMatch() && fault.contains(QString::fromUtf8(a.finding)))
            return true;
    }
    return false;
}

// Captions ending in ":" that their window leaves without a value while nothing is chosen
// (the measure names them "with nothing after it"): the functions (keys parted by blanks), the
// window's title, the caption, and when it stays empty.
struct EmptyCaption
{
    const char* keys;
    const char* window;
    const char* caption;
    const char* why;
};

const EmptyCaption kEmptyCaptions[] = {
    {"Kf_DeskLedger Kf_BatchLedger Kf_MaterialLedger Kf_MaterialSum Kf_BatchSum Kf_MateMrea Kf_MreaMate "
     "Kf_WaterLedger",
     "^(帐簿分析_(库存|批次|材料)台帐|帐簿分析_库存流水帐|(货区物料|物料货区|物料批次|批次物料)汇总表)查询条件$",
     "物料名称:",
     "the bordered label beside the caption shows the name of the material typed in 物料编码, empty while none is"},
    {"Kf_DeskLedger Kf_BatchLedger Kf_MaterialLedger", "^帐簿分析_(库存|批次|材料)台帐$",
     "物料分类:", "the page's material class name follows the caption: the long material's class code names no class"},
    {"Kf_BatchLedger", "^帐簿分析_批次台帐$",
     "(物料编码|批号|质量等级):", "a query that finds no batch leaves the page labels at their captions"},
    {"Cg_sltjb", "^采购收料统计表$", "(供应商|物料名称):",
     "the value label beside each caption shows the condition of the last query, empty when none was given"},
    {"OpAcc_RS_Role", "^角色权限设置$", "当前角色:",
     "the first group of roles is chosen at opening and named after it; roles without a department have a "
     "group without a name"},
};

bool emptyByRule(const QString& key, const QWidget& w, const QString& fault)
{
    for (const EmptyCaption& e : kEmptyCaptions)
        if (QString::fromLatin1(e.keys).split(QLatin1Char(' ')).contains(key)
            && QRegularExpression(QString::fromUtf8(e.window)).match(w.windowTitle()).hasMatch()
            && QRegularExpression(QStringLiteral("\"(%1)\" with nothing after it$").arg(QString::fromUtf8(e.caption)))
                   .match(fault)
                   .hasMatch())
            return true;
    return false;
}

// The toolbar keys that open a dialog, a card or a preview, by caption (blanks
// and the mnemonic left out). Every other key (增加, 保存, 删除, 审核, 弃审, 退出 ...)
// writes, deletes, quits or only moves, and is not pressed.
const QSet<QString> kOpeningKeys = {
    QStringLiteral("客户"),     QStringLiteral("设置"),   QStringLiteral("打印"),   QStringLiteral("预览"),
    QStringLiteral("查询"),     QStringLiteral("表项"),   QStringLiteral("单据"),   QStringLiteral("修改"),
    QStringLiteral("联系"),     QStringLiteral("产品"),   QStringLiteral("变更"),   QStringLiteral("访履"),
    QStringLiteral("收款查询"), QStringLiteral("备注"),   QStringLiteral("过滤"),   QStringLiteral("打印一"),
    QStringLiteral("打印二"),   QStringLiteral("送货单"), QStringLiteral("入库单"), QStringLiteral("发票"),
};

// The lists, ledgers and settlement windows that show the documents of long texts
// (long_documents.h): each must open with rows, so that what is measured there is measured
// over them.
const QSet<QString> kListsWithRows = {
    QStringLiteral("Kf_StartInputList"),
    QStringLiteral("Kf_StartStockInList"),
    QStringLiteral("Kf_ConsignmentList"),
    QStringLiteral("Kf_StockInList"),
    QStringLiteral("Kf_ProductInList"),
    QStringLiteral("Kf_OtherInList"),
    QStringLiteral("Kf_MaterialInList"),
    QStringLiteral("Kf_MRList"),
    QStringLiteral("Kf_MaterialOutList"),
    QStringLiteral("Kf_SellOutList"),
    QStringLiteral("Kf_OtherOutList"),
    QStringLiteral("Kf_DbbList"),
    QStringLiteral("Kf_PddList"),
    QStringLiteral("Kf_NowQuan"),
    QStringLiteral("Kf_HandBalance"),
    QStringLiteral("Kf_InOutSum"),
    QStringLiteral("Kf_InSum"),
    QStringLiteral("Kf_OutSum"),
    QStringLiteral("KF_DayReport"),
    QStringLiteral("Kf_MonthReport"),
    QStringLiteral("Kf_WaterLedger"),
    QStringLiteral("Kf_DeskLedger"),
    QStringLiteral("Kf_MaterialLedger"),
    QStringLiteral("CWGL_cgfk"),
    QStringLiteral("CWGL_gdsk"),
    QStringLiteral("CWGL_gdjs"),
    QStringLiteral("ywgl_sdbilllist"),
    QStringLiteral("Kf_BanlanceList"),
    QStringLiteral("Kf_BatchLedger"),
    QStringLiteral("Kf_MaterialSum"),
    QStringLiteral("Kf_BatchSum"),
    QStringLiteral("Kf_MateMrea"),
    QStringLiteral("Kf_MreaMate"),
    QStringLiteral("Kf_BalanceMateIn"),
    QStringLiteral("Kf_LowerAlart"),
    QStringLiteral("Kf_QualityAlart"),
    QStringLiteral("CWGL_cgfkcx"),
    QStringLiteral("Kf_Collate"),
    QStringLiteral("Kf_ProduceSellAssay"),
    QStringLiteral("Kf_MthMatePlanAssay"),
};

// What a clerk sets in a list's query dialog before its OK where the dialog starts on conditions
// that list none of the documents: the function, a drop-down row (Combo number from 1) to choose
// an item of, or else (0) a box (LrText index) to type into, and the text.
struct QueryChoice
{
    const char* key;
    int combo;
    int box;
    const char* text;
};

const QueryChoice kQueryChoices[] = {
    // The period row offers the closed warehouse periods and the next, the earliest chosen: the
    // documents are in the login's period, the first open one.
    {"Kf_ProduceSellAssay", 1, 0, "2026.05"},
    // The plan year starts empty and must be given.
    {"Kf_MthMatePlanAssay", 0, 0, "2026"},
};

// Sets the dialog's conditions of kQueryChoices for `key` as a clerk does, choosing the item or
// typing into the box; what it cannot set is a fault.
QStringList chooseConditions(const QString& key, QDialog& dialog)
{
    QStringList found;
    for (const QueryChoice& q : kQueryChoices) {
        if (key != QLatin1String(q.key))
            continue;
        const QString text = QString::fromUtf8(q.text);
        if (q.combo > 0) {
            auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("Combo%1").arg(q.combo));
            const int item = combo ? combo->findText(text) : -1;
            if (item < 0)
                found << QStringLiteral("Combo%1 offers no \"%2\"").arg(q.combo).arg(text);
            else
                combo->setCurrentIndex(item);
            continue;
        }
        // The dialog names its boxes LrText0..., a box panel LrText_0...
        QWidget* box =
            dialog.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^LrText_?%1$").arg(q.box))).value(0);
        auto* edit = box ? box->findChild<QLineEdit*>() : nullptr;
        if (!edit) {
            found << QStringLiteral("no box LrText_%1 to type \"%2\" into").arg(q.box).arg(text);
            continue;
        }
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    return found;
}

// The keys among them that open the card or document of the current row.
const QSet<QString> kCardKeys = {QStringLiteral("客户"), QStringLiteral("单据"), QStringLiteral("修改")};

QString keyCaption(QString text)
{
    static const QRegularExpression mnemonic(QStringLiteral("\\(&?[A-Za-z]\\)$"));
    text.remove(mnemonic);
    text.remove(QLatin1Char('&'));
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x3000));
    return text;
}

// One millimetre of paper in twips: the tolerance of a printed margin.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

// Where the ink of a printed page begins and ends across it, in twips from the
// paper's left edge (-1, -1 on a blank page).
std::pair<double, double> inkSpan(const PrintDocument& doc, int page)
{
    const double dpi = 144;
    const QImage image = doc.pageImage(page, dpi).convertToFormat(QImage::Format_RGB32);
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 200) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    const double twips = 1440.0 / dpi;
    return first < 0 ? std::pair(-1.0, -1.0) : std::pair(first * twips, (last + 1) * twips);
}

// Shows every window of one opening on the screen long enough to measure it.
class MeasuringScript : public DialogScript
{
public:
    QStringList faults;
    bool closing = false;   // closing what the function left open: its questions are answered Yes

    int measured = 0;
    int keysPressed = 0;
    int rowsShown = 0;   // the most rows a window of the function itself showed

    QString key;         // the function opened, for the pictures' names
    QString pdfFolder;   // where the first preview is printed to a PDF file
    static inline bool pdfWritten = false;

    void measure(QWidget& w)
    {
        ++measured;
        settle();
        // QORV_WINDOW_SHOTS names a folder: each window measured is also saved there as a picture.
        const QString shots = qEnvironmentVariable("QORV_WINDOW_SHOTS");
        if (!shots.isEmpty()) {
            const QString name = QStringLiteral("%1-%2.png").arg(key).arg(measured, 2, 10, QLatin1Char('0'));
            w.grab().save(QDir(shots).filePath(name));
            // index.txt says what each picture shows: the key that opened it and the window.
            QFile index(QDir(shots).filePath(QStringLiteral("index.txt")));
            if (index.open(QIODevice::Append | QIODevice::Text))
                index.write((name + QLatin1Char('\t') + pressing_ + QLatin1Char('\t') + titled(w) + QLatin1Char('\n'))
                                .toUtf8());
        }
        QStringList found = measureWindow(w);
        if (pressing_.isEmpty())
            rowsShown = std::max(rowsShown, shownRows(w));
        if (w.inherits("qorv::DY_Tybbyldy")) {
            // The caption names the report of the page setup; a report code without its page
            // setup row leaves the bare prefix.
            if (w.windowTitle() == QStringLiteral("报表预览_"))
                found << QStringLiteral("a preview without its report's name");
            found << measurePrint(static_cast<DY_Tybbyldy&>(w));
        }
        for (const QString& f : found)
            if (!allowed(key, f) && !emptyByRule(key, w, f))
                faults << titled(w) + QLatin1Char(' ') + f;
    }

    // Presses each key of the window's toolbars (and each push button) that
    // opens a dialog, a card or a preview; what it opens modally is measured
    // by modal(), a free window it opens here, and closed. On a card a key
    // opened, its own keys are pressed too (a stored order's print preview).
    void pressKeys(QWidget& window)
    {
        QList<std::pair<QString, std::function<void()>>> keys;
        for (QToolBar* bar : window.findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->isVisible() && a->isEnabled() && !a->isSeparator() && bar->isVisible())
                    keys.append({keyCaption(a->text()), [a] { a->trigger(); }});
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->isVisible() && b->isEnabled() && b->window() == &window)
                keys.append({keyCaption(b->text()), [b] { b->click(); }});
        for (const auto& key : keys) {
            // Named, not bound: a lambda below captures the caption.
            const QString& caption = key.first;
            const std::function<void()>& press = key.second;
            if (!window.isVisible() || !kOpeningKeys.contains(caption))
                continue;
            // A window shown again by the key (a list's conditions, kept hidden between uses) is
            // measured like a new one, then hidden again: its owner keeps it.
            QSet<QWidget*> before, hiddenBefore;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                before.insert(w);
                if (!w->isVisible())
                    hiddenBefore.insert(w);
            }
            ++keysPressed;
            const QString outer = pressing_;
            const int outerDepth = keyDepth_;
            pressing_ = caption;
            keyDepth_ = depth_;
            conditionsTaken_ = false;
            // A dialog shown past the dialog door (QDialog::exec with no script) would wait for a
            // hand forever: after a while it is named as a fault and closed, so the run goes on.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, [&] {
                auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (d && doorShown_.contains(d)) {
                    watchdog.start(20000);   // the script is still measuring it: slow, not stuck
                    return;
                }
                if (d && d != &window) {
                    faults << titled(window)
                            + QStringLiteral(" key %1: %2 \"%3\" shown past the dialog door")
                                  .arg(caption, QString::fromLatin1(d->metaObject()->className()), d->windowTitle());
                    d->reject();
                }
            });
            watchdog.start(20000);
            press();
            watchdog.stop();
            settle();
            if (conditionsTaken_ && window.isVisible())
                measure(window);   // the rows the conditions brought
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || w == &window)
                    continue;
                if (!before.contains(w)) {
                    measure(*w);
                    if (outer.isEmpty() && kCardKeys.contains(caption))
                        pressKeys(*w);
                    closeWalkedWindow(*w);
                } else if (hiddenBefore.contains(w)) {
                    measure(*w);
                    w->hide();
                }
            }
            pressing_ = outer;
            keyDepth_ = outerDepth;
        }
    }

private:
    // A printed page keeps its page setup's left margin, and its print does not
    // reach into the right one (one millimetre either way), a document's page
    // keeps the right one too; the first page
    // of the first preview is also printed to a PDF file through the suite's
    // print path.
    QStringList measurePrint(DY_Tybbyldy& preview)
    {
        const PrintDocument& doc = preview.Tydy();
        if (doc.pageCount() == 0)
            return {};
        if (!pdfWritten && !pdfFolder.isEmpty()) {
            pdfWritten = true;
            QString why;
            const QString file = QDir(pdfFolder).filePath(key + QStringLiteral(".pdf"));
            if (!writePdf(doc, file, {}, &why) || QFileInfo(file).size() == 0)
                return {QStringLiteral("page 1: not printed to %1: %2").arg(file, why)};
        }
        const PageSetup& setup = doc.pageSetup();
        const auto [left, right] = inkSpan(doc, 0);
        if (left < 0)
            return {};
        const double width = doc.page(0).size.width();
        const double rightMargin = width - right;
        QStringList found;
        const auto mm = [](double twips) { return QString::number(twips / kTwipsPerMm, 'f', 1); };
        if (std::abs(left - setup.marginLeft) > kTwipsPerMm)
            found << QStringLiteral("printed page 1: left margin %1 mm, its page setup %2 mm")
                         .arg(mm(left), mm(setup.marginLeft));
        // A list's table ends where its columns end; a document's page is laid
        // out from margin to margin, so its right margin is the setup's too.
        const auto& ops = doc.page(0).ops;
        const bool table =
            std::any_of(ops.begin(), ops.end(), [](const PrintOp& op) { return op.kind == PrintOpKind::TableCell; });
        if (rightMargin < setup.marginRight - kTwipsPerMm
            || (!table && std::abs(rightMargin - setup.marginRight) > kTwipsPerMm))
            found << QStringLiteral("printed page 1: right margin %1 mm, its page setup %2 mm")
                         .arg(mm(rightMargin), mm(setup.marginRight));
        for (int page = 0; page < std::min(doc.pageCount(), 4); ++page)
            found << printedCuts(doc.page(page), page);
        return found;
    }

    // The texts of a printed page's table cells and clipped boxes must stand
    // whole in them: on one line within the width, or wrapped within the height.
    static QStringList printedCuts(const PrintPage& page, int index)
    {
        constexpr double kCellPadding = 2 * 60;   // the print engine's padding of a table cell, left and right
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(int(std::lround(1440 / 0.0254)));
        device.setDotsPerMeterY(int(std::lround(1440 / 0.0254)));
        QStringList found;
        for (const PrintOp& op : page.ops) {
            const bool cell = op.kind == PrintOpKind::TableCell;
            if (op.text.trimmed().isEmpty() || !(cell || (op.kind == PrintOpKind::TextBox && op.clip)))
                continue;
            const PrintFont font = fontForText(op.font, op.text);
            const double room = op.rect.width() - (cell ? kCellPadding : 0);
            const QFontMetricsF fm(fontForDevice(font, &device), &device);
            const auto mm = [](double twips) { return QString::number(twips / kTwipsPerMm, 'f', 1); };
            const QString where = cell
                ? QStringLiteral("printed page %1: cell (%2,%3)").arg(index + 1).arg(op.row).arg(op.column)
                : QStringLiteral("printed page %1: box").arg(index + 1);
            if (!op.wrap) {
                double need = 0;
                for (const QString& line : op.text.split(QLatin1Char('\n')))
                    need = std::max(need, fm.horizontalAdvance(line));
                if (need > room + 15)
                    found << QStringLiteral("%1 \"%2\" needs %3 mm, has %4 mm").arg(where, op.text, mm(need), mm(room));
            } else {
                const double need = double(wrapTextLines(op.text, font, room).size()) * fontLineSpacing(font);
                if (need > op.rect.height() + 15)
                    found << QStringLiteral("%1 \"%2\" needs %3 mm height, has %4 mm")
                                 .arg(where, op.text, mm(need), mm(op.rect.height()));
            }
        }
        return found;
    }

    int message(const QString&, const QString&, int kind, int) override
    {
        if (kind == kMsgYesNo)
            return closing ? kAnswerYes : kAnswerNo;
        return kind == kMsgOkCancel ? kAnswerCancel : kAnswerOk;
    }

    int modal(QWidget& form, bool isDialog) override
    {
        ++depth_;
        doorShown_.insert(&form);
        form.show();
        measure(form);
        auto* dialog = isDialog ? static_cast<QDialog*>(&form) : nullptr;
        int result = QDialog::Rejected;
        // A list's query dialog, and the conditions a 过滤 key asks for, are answered OK
        // once: the rows they bring are measured too.
        const bool conditions = (pressing_.isEmpty() && dynamic_cast<QueryableList*>(form.parentWidget()))
            || (pressing_ == QStringLiteral("过滤") && depth_ == keyDepth_ + 1);
        if (dialog && !queryAnswered_ && conditions) {
            queryAnswered_ = true;
            dialog->setResult(QDialog::Rejected);
            if (pressing_.isEmpty())
                for (const QString& f : chooseConditions(key, *dialog))
                    faults << titled(*dialog) + QLatin1Char(' ') + f;
            if (!pressing_.isEmpty()) {
                // Its own OK key takes the conditions it shows.
                for (QPushButton* b : dialog->findChildren<QPushButton*>())
                    if (b->isVisible() && b->isEnabled() && keyCaption(b->text()).startsWith(QStringLiteral("确定"))) {
                        b->click();
                        conditionsTaken_ = true;
                        break;
                    }
            }
            if (dialog->isVisible())
                dialog->accept();
            result = dialog->result();
        } else if (!closing && ((depth_ == 1 && pressing_.isEmpty()) || cardOpening())) {
            const bool card = !pressing_.isEmpty();
            cardPressed_ = cardPressed_ || card;
            pressKeys(form);   // the function's own window shown modally, or a card one of its keys opened
            if (card)
                cardPressed_ = false;
        }
        form.hide();
        if (dialog)
            dialog->setResult(result);
        doorShown_.remove(&form);
        --depth_;
        return result;
    }

    // A card the function's window opened by a key, not one a card opened.
    bool cardOpening() const { return kCardKeys.contains(pressing_) && depth_ == keyDepth_ + 1 && !cardPressed_; }

    bool queryAnswered_ = false;
    bool conditionsTaken_ = false;
    bool cardPressed_ = false;
    QSet<QWidget*> doorShown_;   // the windows shown through the dialog door, being measured
    int depth_ = 0;              // modal windows open
    int keyDepth_ = 0;           // modal windows open when the key being pressed was pressed
    QString pressing_;           // the key being pressed
};

// Faults the measure finds that a window's or a print's given layout makes
// (its widths or margins are fixed, not the account set's to set): the
// functions (keys parted by blanks), the fault (a pattern on what the measure
// says, the window's title included) and what it is. A function fails as
// expected while such a fault is seen; any other fault fails it.
struct KnownDefect
{
    const char* keys;
    const char* fault;
    const char* what;
};

const KnownDefect kKnownDefects[] = {
    {"ywgl_xxdd ywgl_printGD ywgl_xxddlb ywgl_gdcx scgl_xjscgd",
     R"(FrmGongDan .*FTextBoxEdit: .*, the box shows (67|99|121)$)",
     "the window's given layout fixes its ten price boxes at 1100 twips and its maker and date boxes (制单人, "
     "制单日期) at 1575: a nine-digit total, a 12-character name or the date with its time does not fit them"},
    {"ywgl_gdcx scgl_xjscgd", R"("工单预览" .*printed page 1: right margin)",
     "the work order's given report layout fixes its margins at 100 twips and its frame from x 50 to x 10420 "
     "of its 11323-twip width, so an A4 sheet keeps 24 mm blank on the right"},
    {"Gy_Customer ywgl_Customer",
     R"(Gy_Customer "客户档案" .*(FTextBoxEdit: .*, the box shows \d+|QTabWidget SSTab1: .*outside its parent .*)$)",
     "the card's design gives a client area of 9315 x 6045 twips, which holds its header and general boxes three "
     "a row too narrow for a 12-character name or a long address, and stands its tab control below the client "
     "area"},
    {"Gy_Customer ywgl_Customer", R"("报表预览" .*printed page 1: right margin)",
     "the card's print places each header field at its stored place and prints its value as long as it is, so "
     "the ink ends where the longest value ends, well short of the right margin of its landscape sheet"},
};

QString knownDefect(const QString& key, const QString& fault)
{
    for (const KnownDefect& k : kKnownDefects)
        if (QString::fromLatin1(k.keys).split(QLatin1Char(' ')).contains(key)
            && QRegularExpression(QString::fromUtf8(k.fault)).match(fault).hasMatch())
            return QString::fromUtf8(k.what);
    return {};
}

// Opens a list as the walk does, its query dialog answered OK, and hands each window the
// function shows (a free one left open, or a modal one while it is shown) to `look`.
class ListScript : public DialogScript
{
public:
    std::function<void(QWidget&)> look;

    int message(const QString&, const QString&, int kind, int) override
    {
        return kind == kMsgYesNo ? kAnswerNo : kind == kMsgOkCancel ? kAnswerCancel : kAnswerOk;
    }

    int modal(QWidget& form, bool isDialog) override
    {
        form.show();
        settle();
        if (isDialog && dynamic_cast<QueryableList*>(form.parentWidget())) {
            static_cast<QDialog&>(form).accept();
            return QDialog::Accepted;
        }
        look(form);
        form.hide();
        return QDialog::Rejected;
    }
};

// The figures of one document in its list's row: the list's column title and the figure as
// the document holds it, with the decimals it is kept in. A report's figure, which no single
// document holds (a balance, a sum), is the report's own (`held`): shown grouped at exactly
// the decimals of its kind; or, with decimals kAsDelivered, as the report delivers it.
struct ListedFigure
{
    QString title;
    double value;
    int decimals;
    bool held = false;
};

inline constexpr int kAsDelivered = -1;

// A report's own figure, of its kind's decimals or as delivered.
ListedFigure reportFigure(const char* title, int decimals) { return {QString::fromUtf8(title), 0, decimals, true}; }

// What a report's cell holding `stored` shows at `decimals`: grouped, at exactly those
// decimals; as stored with kAsDelivered; empty where the report left the cell empty.
QString reportShows(const QString& stored, int decimals)
{
    if (decimals == kAsDelivered || stored.trimmed().isEmpty())
        return stored.trimmed();
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(stored.trimmed().toDouble(), 'f', decimals);
}

// The row of `grid` that shows `number` in some cell; -1 for none.
int rowShowing(Grid& grid, const QString& number)
{
    for (int r = grid.fixedRows(); r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            if (grid.textDisplay(r, c).trimmed() == number)
                return r;
    return -1;
}

// Every visible grid of `window` with its row showing `key`: `each` gets the grid and the row.
void forRowsShowing(QWidget& window, const QString& key, const std::function<void(Grid&, int)>& each)
{
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->inherits("qorv::Grid") || !w->isVisible())
            continue;
        Grid& grid = *static_cast<Grid*>(w);
        if (const int r = rowShowing(grid, key); r >= 0)
            each(grid, r);
    }
}

// The column titled `title` in a fixed row of `grid`; -1 for none.
int columnTitled(Grid& grid, const QString& title)
{
    for (int c = 0; c < grid.cols(); ++c)
        for (int r = 0; r < grid.fixedRows(); ++r)
            if (!grid.colHidden(c) && grid.textDisplay(r, c).trimmed().remove(QLatin1Char(' ')) == title)
                return c;
    return -1;
}

}   // namespace

Q_DECLARE_METATYPE(ListedFigure)

class TstWindowGeometry : public QObject, public LibraryFixture
{
    Q_OBJECT

    QTemporaryDir pdfFolder_;
    int keysPressed_ = 0;
    LongDocuments documents_;

    // Opens the function once; its faults, each naming the window and the
    // control. `seen` says whether any window showed.
    QStringList openOnce(const QString& classId, const QString& key, bool& seen, int& rows)
    {
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            before.insert(w);
        MeasuringScript script;
        script.key = key;
        script.pdfFolder = pdfFolder_.path();
        OpenedFunction opened = openFunction(classId, key, settle);
        if (!opened.error.isEmpty())
            return {opened.error};
        // A free window the function left open: measured, its keys pressed, then closed.
        for (const QPointer<QWidget>& w : opened.windows) {
            if (!w || !w->isVisible())
                continue;
            script.measure(*w);
            script.pressKeys(*w);
        }
        script.closing = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible())
                closeWalkedWindow(*w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        seen = script.measured > 0;
        rows = script.rowsShown;
        keysPressed_ += script.keysPressed;
        return script.faults;
    }

    // Opens the list `key` of `library` as the clerk does, its query dialog answered OK, and hands
    // each window it shows to `look` before it closes them; what went wrong, or nothing.
    QString lookAtList(const QString& library, const QString& key, const std::function<void(QWidget&)>& look)
    {
        SectionCreation created = createSectionLibrary(classIdOf(library));
        if (!created)
            return created.error;
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            before.insert(w);
        ListScript script;
        script.look = look;
        created.instance->Zxxymk(key);
        settle();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible())
                look(*w);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible())
                closeWalkedWindow(*w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return {};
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
        QVERIFY(pdfFolder_.isValid());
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
            addLongRows(c);
        });
        addOperator(QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("01"), QStringLiteral("操作员"));
        saveLogin();
        grantOnly(everyRightOfTheTree(*conn));
        // The operator keeps every warehouse, as the stock lists show only his.
        for (const Row& r : conn->query(QStringLiteral("SELECT WhCode FROM Gy_Warehouse")))
            conn->exec(QStringLiteral("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', ?)"), {r.value("WhCode")});
        documents_ = addLongDocuments(*conn, loginName);
    }

    void cleanupTestCase()
    {
        qInfo("%d toolbar keys pressed", keysPressed_);
        closeAccountSet();
    }

    // The figures a list shows of a document are those the document holds, at its decimals:
    // one list of each family, its row found by the document's number; a report's row found by
    // the long material or customer, its figures as the report holds them, at their decimals.
    void listFigures_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QList<ListedFigure>>("figures");
        const LongFigures& f = kLongFigures;
        QTest::newRow("purchase receipt list") << "Stockvale"
                                               << "Kf_StockInList" << documents_.receipt
                                               << QList<ListedFigure> {{QStringLiteral("实收数量"), f.received, 2},
                                                                       {QStringLiteral("单价"), f.price, 4},
                                                                       {QStringLiteral("金额"), f.amount(), 2}};
        // The work order's money as stored: its receivable and the receipts the payment ledger keeps.
        const double received = ReceivedTotal(*conn, documents_.workOrder);
        const double unpaid =
            conn->scalar("SELECT yszj FROM YW_printGD WHERE scdh = ?", {documents_.workOrder}).toDouble() - received;
        QTest::newRow("work order list") << "Ordervale"
                                         << "ywgl_gdcx" << documents_.workOrder
                                         << QList<ListedFigure> {{QStringLiteral("应收金额"), received + unpaid, 2},
                                                                 {QStringLiteral("已收金额"), received, 2},
                                                                 {QStringLiteral("未收金额"), unpaid, 2}};
        QTest::newRow("delivery note list") << "Ordervale"
                                            << "ywgl_sdbilllist" << documents_.deliveryNote
                                            << QList<ListedFigure> {{QStringLiteral("数量"), f.shipped, 2},
                                                                    {QStringLiteral("含税单价"), f.shippedPrice, 4},
                                                                    {QStringLiteral("金额"), f.shippedAmount(), 2}};
        QTest::newRow("money list") << "Ledgervale"
                                    << "CWGL_gdsk" << documents_.workOrder
                                    << QList<ListedFigure> {{QStringLiteral("工单金额"), received + unpaid, 2},
                                                            {QStringLiteral("收款金额"), received, 2}};
        // The stock reports and summaries, the long material's row: each figure at the
        // decimals of its kind, the amounts' and the quantities' two, the price's four.
        const QString material = longestKey(*conn, QStringLiteral("Gy_Material"), QStringLiteral("MNumber")).toString();
        const QList<ListedFigure> stockReport {reportFigure("期初数量", 2), reportFigure("入库数量", 2),
                                               reportFigure("出库数量", 2), reportFigure("结存数量", 2)};
        QTest::newRow("daily stock report") << "Stockvale"
                                            << "KF_DayReport" << material << stockReport;
        QTest::newRow("monthly stock report") << "Stockvale"
                                              << "Kf_MonthReport" << material << stockReport;
        QTest::newRow("current stock") << "Stockvale"
                                       << "Kf_NowQuan" << material
                                       << QList<ListedFigure> {reportFigure("结存数量", 2), reportFigure("单价", 4),
                                                               reportFigure("金额", 2)};
        QTest::newRow("receipt summary") << "Stockvale"
                                         << "Kf_InSum" << material
                                         << QList<ListedFigure> {reportFigure("入库数量", 2),
                                                                 reportFigure("入库金额", 2)};
        QTest::newRow("issue summary") << "Stockvale"
                                       << "Kf_OutSum" << material
                                       << QList<ListedFigure> {reportFigure("出库数量", 2),
                                                               reportFigure("出库金额", 2)};
        QTest::newRow("material by area summary") << "Stockvale"
                                                  << "Kf_MaterialSum" << material << stockReport;
        // The finance summaries show each sum as the database delivers it.
        const QString customer =
            conn->scalar(QStringLiteral("SELECT khmc FROM YW_printGD WHERE scdh = ?"), {documents_.workOrder})
                .toString()
                .trimmed();
        QTest::newRow("business summary")
            << "Ledgervale"
            << "CWGL_gdskhzb" << customer
            << QList<ListedFigure> {reportFigure("应收金额", kAsDelivered), reportFigure("已收金额", kAsDelivered),
                                    reportFigure("未收金额", kAsDelivered)};
    }

    void listFigures()
    {
        QFETCH(QString, library);
        QFETCH(QString, key);
        QFETCH(QString, number);
        QFETCH(QList<ListedFigure>, figures);
        if (!QFileInfo::exists(sectionLibraryFile(library)))
            QSKIP(qPrintable(library + QStringLiteral(" is not built in this branch: its plugin file is missing")));
        QVERIFY2(!number.isEmpty(), "the document was not stored");
        QStringList found, rows;
        const auto look = [&](QWidget& window) {
            forRowsShowing(window, number, [&](Grid& grid, int r) {
                QStringList cells;
                for (int c = 0; c < grid.cols(); ++c)
                    if (!grid.colHidden(c))
                        cells << grid.textDisplay(0, c).trimmed() + QLatin1Char('=') + grid.textDisplay(r, c).trimmed();
                rows << cells.join(QLatin1String(" | "));
                for (const ListedFigure& fig : figures) {
                    const int c = columnTitled(grid, fig.title);
                    if (c < 0) {
                        found << QStringLiteral("no column \"%1\"").arg(fig.title);
                        continue;
                    }
                    const QString shown = grid.textDisplay(r, c).trimmed();
                    if (fig.held) {
                        const QString stored = grid.textMatrix(r, c);
                        if (shown != reportShows(stored, fig.decimals))
                            found << QStringLiteral("\"%1\" shows \"%2\" of \"%3\", not \"%4\"")
                                         .arg(fig.title, shown, stored, reportShows(stored, fig.decimals));
                        continue;
                    }
                    QString plain = shown;
                    plain.remove(QLatin1Char(','));
                    bool ok = false;
                    const double value = plain.toDouble(&ok);
                    // The document's figure at its decimals; what stands beyond them is zeros.
                    const qsizetype point = plain.indexOf(QLatin1Char('.'));
                    const QString beyond = point < 0 ? QString() : plain.mid(point + 1 + fig.decimals);
                    if (!ok || std::abs(value - fig.value) >= 0.5 * std::pow(10.0, -fig.decimals)
                        || beyond.count(QLatin1Char('0')) != beyond.size())
                        found << QStringLiteral("\"%1\" shows \"%2\", its document %3")
                                     .arg(fig.title, shown, QString::number(fig.value, 'f', fig.decimals));
                }
            });
        };
        const QString opened = lookAtList(library, key, look);
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
        QVERIFY2(!rows.isEmpty(), qPrintable(QStringLiteral("no list row shows %1").arg(number)));
        // The row as shown, title by title, beside what differs.
        QVERIFY2(found.isEmpty(),
                 qPrintable(found.join(QStringLiteral("; ")) + QStringLiteral("\n    ")
                            + rows.join(QStringLiteral("\n    "))));
    }

    // A works' specification is longer than a name: the summary reports show the long
    // material's row with a specification of 20 characters, every cell of it whole.
    void summaryShowsALongSpecification_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("receipt, issue and balance sheet") << "Kf_InOutSum";
        QTest::newRow("sheet by receipt and issue class") << "Kf_InOutTypeSum";
        QTest::newRow("sheet by business type") << "Kf_TransactSum";
        QTest::newRow("receipt summary") << "Kf_InSum";
        QTest::newRow("issue summary") << "Kf_OutSum";
        QTest::newRow("material by batch summary") << "Kf_MaterialSum";
        QTest::newRow("batch by material summary") << "Kf_BatchSum";
        QTest::newRow("material by area summary") << "Kf_MateMrea";
        QTest::newRow("area by material summary") << "Kf_MreaMate";
    }

    void summaryShowsALongSpecification()
    {
        QFETCH(QString, key);
        const QString library = QStringLiteral("Stockvale");
        if (!QFileInfo::exists(sectionLibraryFile(library)))
            QSKIP(qPrintable(library + QStringLiteral(" is not built in this branch: its plugin file is missing")));
        const QString specification = QStringLiteral("787×1092mm 128g双面铜版纸");
        QCOMPARE(specification.size(), 20);
        const QString material = longestKey(*conn, QStringLiteral("Gy_Material"), QStringLiteral("MNumber")).toString();
        const QString model =
            conn->scalar(QStringLiteral("SELECT model FROM Gy_Material WHERE MNumber = ?"), {material}).toString();
        conn->exec(QStringLiteral("UPDATE Gy_Material SET model = ? WHERE MNumber = ?"), {specification, material});
        const auto restore = qScopeGuard([&] {
            conn->exec(QStringLiteral("UPDATE Gy_Material SET model = ? WHERE MNumber = ?"), {model, material});
        });
        QStringList found, rows;
        const auto look = [&](QWidget& window) {
            forRowsShowing(window, material, [&](Grid& grid, int r) {
                QStringList cells;
                for (int c = 0; c < grid.cols(); ++c) {
                    if (grid.colHidden(c))
                        continue;
                    const QString title = grid.textDisplay(0, c).trimmed();
                    cells << title + QLatin1Char('=') + grid.textDisplay(r, c).trimmed();
                    // As the walk measures a cell: its glyphs within the room, a pixel beside.
                    if (cellTextNeeds(grid, r, c) > cellRoom(grid, c) + 1)
                        found << QStringLiteral("\"%1\" cuts \"%2\": it needs %3 px, the column has %4")
                                     .arg(title, grid.textDisplay(r, c))
                                     .arg(cellTextNeeds(grid, r, c))
                                     .arg(cellRoom(grid, c));
                }
                rows << cells.join(QLatin1String(" | "));
            });
        };
        const QString opened = lookAtList(library, key, look);
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
        QVERIFY2(!rows.isEmpty(), qPrintable(QStringLiteral("no row shows the material %1").arg(material)));
        QVERIFY2(rows.join(QLatin1Char('\n')).contains(specification),
                 qPrintable(QStringLiteral("no column shows its specification:\n    ")
                            + rows.join(QStringLiteral("\n    "))));
        QVERIFY2(found.isEmpty(),
                 qPrintable(found.join(QStringLiteral("; ")) + QStringLiteral("\n    ")
                            + rows.join(QStringLiteral("\n    "))));
    }

    void function_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        for (const shell::SectionEntry& s : shell::shellSections())
            for (const TreeKey& k : treeKeysOf(*conn, s.code))
                if (programOfKey(k.key).isEmpty())
                    QTest::newRow(qPrintable(k.key)) << s.library << k.key << k.description;
    }

    void function()
    {
        QFETCH(QString, library);
        QFETCH(QString, key);
        QFETCH(QString, caption);
        QVERIFY2(QFileInfo::exists(sectionLibraryFile(library)),
                 qPrintable(sectionLibraryFile(library) + QStringLiteral(" is missing: the library was not built")));
        bool seen = false;
        int rows = 0;
        QStringList faults = openOnce(classIdOf(library), key, seen, rows);
        // The opening-stock functions refuse once the initialisation is done: opened before it.
        if (!seen) {
            setInitialised(false);
            faults = openOnce(classIdOf(library), key, seen, rows);
            setInitialised(true);
        }
        if (!seen)
            qInfo("%s %s: no window (a refusal at the start)", qPrintable(key), qPrintable(caption));
        if (kListsWithRows.contains(key) && rows == 0)
            faults << QStringLiteral("opened without rows: the documents of long texts are not listed");
        QStringList known, reasons;
        for (qsizetype i = faults.size() - 1; i >= 0; --i) {
            const QString why = knownDefect(key, faults.at(i));
            if (why.isEmpty())
                continue;
            known.prepend(faults.takeAt(i));
            if (!reasons.contains(why))
                reasons.prepend(why);
        }
        const QString where = key + QLatin1Char(' ') + caption + QStringLiteral(":\n    ");
        // The whole list first: a failure's own message is cut after some lines.
        if (!faults.isEmpty())
            qInfo("%s", qPrintable(where + faults.join(QStringLiteral("\n    "))));
        QVERIFY2(faults.isEmpty(), qPrintable(where + faults.join(QStringLiteral("\n    "))));
        if (!known.isEmpty()) {
            QEXPECT_FAIL("", qPrintable(key + QStringLiteral(": ") + reasons.join(QStringLiteral("; "))), Continue);
            QVERIFY2(known.isEmpty(), qPrintable(where + known.join(QStringLiteral("\n    "))));
        }
    }
};

// The windows are measured on a clerk's 1366x768 screen.
int main(int argc, char** argv) { return runOnClerkScreen<TstWindowGeometry>(argc, argv); }

#include "tst_window_geometry.moc"
