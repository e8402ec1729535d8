#include "common/forms/docform/document_entry_form.h"

#include "common/documents/docstate/entry_reads.h"
#include "common/documents/docstate/own_document.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/operator_tests.h"
#include "common/forms/layout/required_boxes.h"
#include "platform/compat/text_routines.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/controls/tool_keys.h"
#include "common/documents/numbering/numbering.h"
#include "common/forms/print/bill_print.h"
#include "common/forms/print/page_setup_dialog.h"
#include "common/forms/print/print_profile.h"
#include "common/forms/print/preview_window.h"
#include "database/account/account_template.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>

namespace qorv {

namespace {

// The box takes at most `length` characters (0: no limit): what typing or a paste adds beyond
// it is taken out again at the caret, so the text before and after stays as it was.
void limitPlainText(QPlainTextEdit* box, int length)
{
    if (length <= 0)
        return;
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, length] {
        const int excess = int(box->toPlainText().size()) - length;
        if (excess <= 0)
            return;
        QTextCursor c = box->textCursor();
        const int end = c.position() >= excess ? c.position() : int(box->toPlainText().size());
        c.setPosition(end - excess);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        box->setTextCursor(c);
    });
}

// The toolbar, left to right; an empty key is a gap.
const ToolKey kToolKeys[] = {
    kPrintKey,
    kPageSetupKey.named("sz"),
    kPreviewKey,
    {"", "", ""},
    {"xz", "新增", "点击或按F5增加 "},
    kModifyKey,
    kDeleteKey,
    {"", "", ""},
    kAddLineKey,
    kDeleteLineKey,
    {"", "", ""},
    kSaveKey,
    kCancelKey,
    {"", "", ""},
    {"shsh", "审核", ""},
    {"shqs", "弃审", ""},
    {"", "", ""},
    {"close", "完成", ""},
    {"cancel", "恢复", ""},
    {"", "", ""},
    kFirstKey,
    kPrevKey,
    kNextKey,
    kLastKey,
    {"", "", ""},
    kHelpKey,
    {"fh", "退出", ""},
};

// The keyboard's buttons: (modifiers, key) -> toolbar key.
struct KeyButton
{
    Qt::KeyboardModifiers mods;
    int key;
    const char* button;
};

const KeyButton kKeyButtons[] = {
    {Qt::ControlModifier, Qt::Key_P, "dy"}, {Qt::ControlModifier, Qt::Key_D, "sc"},
    {Qt::ControlModifier, Qt::Key_Q, "fq"}, {Qt::ControlModifier, Qt::Key_X, "fh"},
    {Qt::NoModifier, Qt::Key_F5, "xz"},     {Qt::NoModifier, Qt::Key_F3, "xg"},
    {Qt::NoModifier, Qt::Key_F6, "bc"},
};

// Which buttons each toolbar state enables ("shsh"/"shqs" of the browse
// state follow the shown document).
struct StateButtons
{
    const char* key;
    bool browse, edit;
};

const StateButtons kStateButtons[] = {
    {"dy", true, false},     {"yl", true, false},      {"sz", true, false},    {"xz", true, false},
    {"xg", true, false},     {"sc", true, false},      {"zh", false, true},    {"sh", false, true},
    {"bc", false, true},     {"fq", false, true},      {"shsh", false, false}, {"shqs", false, false},
    {"close", false, false}, {"cancel", false, false}, {"first", true, false}, {"prev", true, false},
    {"next", true, false},   {"last", true, false},    {"bz", true, true},     {"fh", true, true},
};

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

}   // namespace

QHash<QString, QString> DocumentFormOptions::shortcutTips()
{
    return {{QStringLiteral("xz"), QString::fromUtf8(kAddKey.tip)},
            {QStringLiteral("fh"), QString::fromUtf8(kCloseKey.tip)}};
}

DocumentEntryForm::DocumentEntryForm(LibraryFrame& frame, const DocumentFormOptions& options, QWidget* parent)
    : QDialog(parent), frame_(frame), options_(options), conn_(frame.sharedConnection())
{
    setObjectName(QStringLiteral("DocumentEntryForm"));
    if (options_.closeRightKey.isEmpty())
        options_.hiddenKeys << QStringLiteral("close") << QStringLiteral("cancel");
    if (options_.headerOnly || options_.fixedLines)
        options_.hiddenKeys << QStringLiteral("zh") << QStringLiteral("sh");
    buildToolbar();

    headerArea_ = new QWidget(this);
    title_ = new QLabel(headerArea_);
    title_->setObjectName(QStringLiteral("Lab_Title"));
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSize(15);
    title_->setFont(bold);

    optBlue_ = new QRadioButton(QStringLiteral("蓝字"), headerArea_);
    optBlue_->setObjectName(QStringLiteral("OptBlue"));
    optRed_ = new QRadioButton(QStringLiteral("红字"), headerArea_);
    optRed_->setObjectName(QStringLiteral("OptRed"));
    QPalette blue = optBlue_->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    optBlue_->setPalette(blue);
    QPalette red = optRed_->palette();
    red.setColor(QPalette::WindowText, kRed);
    optRed_->setPalette(red);
    optBlue_->setChecked(true);
    optBlue_->setEnabled(false);
    optRed_->setEnabled(false);
    optBlue_->setVisible(options_.redBlue);
    optRed_->setVisible(options_.redBlue);
    // A click by the user on an enabled option restarts the new document in
    // that colour; a change made by the code never does.
    connect(optBlue_, &QRadioButton::clicked, this, [this] { switchColour(false); });
    connect(optRed_, &QRadioButton::clicked, this, [this] { switchColour(true); });

    if (options_.notesHeight > 0) {
        notes_ = new QPlainTextEdit(this);
        notes_->setObjectName(QStringLiteral("Text1"));
        // A remark box as a text box: Tab moves on from it and types no tab character.
        notes_->setTabChangesFocus(true);
        const DocumentFormOptions::BoxColumn& c = options_.notesColumn;
        if (!c.table.isEmpty())
            limitPlainText(notes_, account::templateColumnLength(c.table, c.column));
    }

    sums_ = new Grid(this);
    sums_->setObjectName(QStringLiteral("HjGrid"));
    LineGridHooks hooks;
    hooks.isEditMode = [this] { return state_ != State::Browse; };
    // A database error inside a check is reported and keeps the user on the cell.
    hooks.checkCell = [this](int row, int col) {
        try {
            return checkCell(row, col);
        } catch (const DbError& e) {
            frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
            return false;
        }
    };
    hooks.checkLine = [this](int row) {
        try {
            return checkLine(row);
        } catch (const DbError& e) {
            frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
            return false;
        }
    };
    // The warehouse asked for holds in a new document, and the box asked for takes the focus.
    const auto askWarehouseBox = [this, &hooks] {
        hooks.warehouseNeeded = [this] {
            return state_ == State::New && header_ && header_->hasBox(options_.warehouseBox);
        };
        hooks.warehouseAsked = [this] { header_->box(options_.warehouseBox)->textField()->setFocus(); };
    };
    if (options_.warehouseFirst) {
        hooks.warehouse = [this] { return warehouseCode(); };
        if (options_.warehouseBox >= 0)
            askWarehouseBox();
    } else if (options_.linesAfterBox >= 0)
        hooks.warehouse = [this] { return header_ ? header_->tag(options_.linesAfterBox) : QString(); };
    else if (options_.warehouseAsk != LineGridOptions::WarehouseAsk::Never) {
        hooks.warehouse = [this] { return header_ ? header_->text(options_.warehouseBox) : QString(); };
        askWarehouseBox();
    }
    if (options_.warehouseBeforeGrid)
        hooks.entering = [this] { return gridEntered(); };
    // Insert and Delete stand for "zh" and "sh": while a state hides or disables the key, they
    // do nothing.
    hooks.lineKeyActs = [this](bool insert) {
        const QAction* a = actions_.value(insert ? QStringLiteral("zh") : QStringLiteral("sh"));
        return !a || !toolbar_->actions().contains(a) || keyActs(a);
    };
    LineGridOptions lineOptions;
    lineOptions.sumGrid = sums_;
    lineOptions.warehouseFirst = options_.warehouseFirst || options_.linesAfterBox >= 0;
    if (!lineOptions.warehouseFirst)
        lineOptions.warehouseAsk = options_.warehouseAsk;
    if (options_.linesAfterBox >= 0) {
        lineOptions.warehouseMissing = options_.linesAfterBoxMissing;
        lineOptions.warehouseMissingIcon = options_.linesAfterBoxIcon;
    }
    lineOptions.spareRows = !options_.fixedLines;
    lineOptions.lineKeys = !options_.fixedLines;
    lines_ = new LineGrid(frame_, lineOptions, hooks, this);
    lines_->setObjectName(QStringLiteral("WglrGrid"));

    lookups_ = std::make_unique<LookupService>(frame_, this);
    if (options_.narrowCellLookups) {
        lines_->hooks.lookup = [this](int row, int col, const QString& typed, QString& code, QString& name) {
            const LayoutColumn& c = lines_->layout().column(col);
            const bool units = c.HelpCode.compare(options_.auxUnitLookup, Qt::CaseInsensitive) == 0;
            // A document without a warehouse narrows only the unit lookup.
            if (c.HelpType != 1 && (units || options_.warehouseBox >= 0)) {
                const int materialCol = lines_->findColumn(options_.materialKey);
                const QString value = units
                    ? (materialCol >= 0 ? lines_->textMatrix(row, materialCol).trimmed() : QString())
                    : cellWarehouse(col);
                narrowLookup(c.HelpCode, units ? QStringLiteral("mnumber") : QStringLiteral("whcode"), value);
            }
            const LookupResult r = lookups_->show(c.HelpType, c.HelpCode, cellLookupStart(row, col, typed));
            frame_.handOver().queryOverride.clear();
            code = r.code;
            name = r.name;
            return r.chosen();
        };
    }
    // The form sees every key first: the keyboard's buttons, the apostrophe.
    qApp->installEventFilter(this);
}

DocumentEntryForm::~DocumentEntryForm() { qApp->removeEventFilter(this); }

Connection& DocumentEntryForm::connection() const
{
    if (!conn_)
        throw DbError(DbError::ServerUnreachable, QStringLiteral("no connection"));
    return *conn_;
}

void DocumentEntryForm::buildToolbar()
{
    toolbar_ = textToolBar(this, QStringLiteral("Tlb_Action"));
    int gap = 0;
    bool afterGap = true;   // no gap at the start nor two in a row
    auto addGap = [&] {
        if (afterGap)
            return;
        QAction* sep = toolbar_->addSeparator();
        sep->setObjectName(QStringLiteral("fgh%1").arg(gap++));
        afterGap = true;
    };
    auto addKey = [&](const QString& key, const QString& caption, const QString& tip) {
        const bool hidden = options_.hiddenKeys.contains(key);
        QAction* a = hidden ? new QAction(caption, this) : toolbar_->addAction(caption);
        a->setObjectName(key);
        a->setData(key);
        setKeyTip(toolbar_, a, tip);
        a->setVisible(!hidden);
        connect(a, &QAction::triggered, this, [this, key] { runKey(key); });
        actions_.insert(key, a);
        if (!hidden) {
            // A key the form has and a state hides leaves its place empty: the keys beside it
            // stay where the clerk's mouse knows them.
            keepPlaceWhenHidden(toolbar_, a);
            afterGap = false;
        }
    };
    for (const ToolKey& k : kToolKeys) {
        if (!*k.key) {
            addGap();
            continue;
        }
        const QString key = QString::fromLatin1(k.key);
        if (key == options_.formKeysBefore && !options_.formKeys.isEmpty()) {
            // The form's own keys stand before help and exit, or where the form puts them.
            for (const DocumentFormOptions::FormKey& f : options_.formKeys) {
                if (f.key.isEmpty())
                    addGap();
                else
                    addKey(f.key, f.caption, f.tip);
            }
            addGap();
        }
        addKey(key, options_.keyCaptions.value(key, QString::fromUtf8(k.caption)),
               options_.keyTips.value(key, QString::fromUtf8(k.tip)));
    }
}

void DocumentEntryForm::open(const DocumentOpening& opening)
{
    handling_ = opening.handling && opening.mode == QLatin1String("2");
    load();
    openByMode(opening);
    lines_->placeSumGrid();
    changed_ = false;
    // The first box has the focus before any key can reach the form: at once when it is shown
    // already, else as it is shown. Given later from the event loop it could land after the clerk
    // had moved elsewhere, and take his next keys into the first box.
    firstFocusPending_ = true;
    if (isVisible())
        focusFirstBox();
    // After the form is shown: the sums, once the grid is laid out.
    QTimer::singleShot(1, this, [this] {
        lines_->ensureRows();   // the grid is laid out now: blank rows down to the sums
        lines_->placeSumGrid();
        lines_->updateSums();
    });
}

void DocumentEntryForm::focusFirstBox()
{
    firstFocusPending_ = false;
    if (header_ && header_->hasBox(options_.firstBox) && header_->box(options_.firstBox)->Enabled())
        header_->box(options_.firstBox)->setFocus();
}

void DocumentEntryForm::openFromHandOver()
{
    const HandOver& h = frame_.handOver();
    DocumentOpening o;
    o.mode = h.openMode.trimmed().isEmpty() ? QStringLiteral("1") : h.openMode.trimmed();
    o.id = h.openId.trimmed().toLongLong();
    o.condition = h.listCondition;
    open(o);
}

void DocumentEntryForm::load()
{
    Connection& conn = connection();
    design_ = LoadBillDesign(conn, options_.designCode.isEmpty() ? options_.billCode : options_.designCode, *this);
    title_->setText(design_.billTitle);
    title_->adjustSize();
    frame_.handOver().reportCode = design_.printCode;

    HeaderBoxForm boxForm;
    boxForm.sharedLookupButton = options_.sharedLookupButton;
    boxForm.enterLimit = options_.enterLimit;
    boxForm.tabIndexUpToLastBox = options_.headerTabIndexUpToLastBox;
    boxForm.checkOnLeave = options_.headerChecks;
    boxForm.dateBox = options_.dateBox;
    boxForm.dateEmptyMessage = options_.dateEmptyMessage;
    boxForm.badDateWords = options_.badDateWords;
    header_ = std::make_unique<HeaderBoxPanel>(frame_, headerArea_, boxForm);
    header_->load(design_.textGroupCode);
    for (const DocumentFormOptions::BoxColumn& c : options_.boxColumns)
        header_->limitToColumn(c.box, account::templateColumnLength(c.table, c.column));
    lookups_->serve(*header_);
    if (!options_.lookupCaller.isEmpty() && header_->lookup) {
        auto open = header_->lookup;
        header_->lookup = [this, open](int box, const HeaderLookup& ask, QString& code, QString& name) {
            QString& caller = frame_.handOver().lookupCaller;
            caller = options_.lookupCaller;
            struct Reset
            {
                QString& c;
                ~Reset() { c.clear(); }
            } reset {caller};
            return open(box, ask, code, name);
        };
    }
    if (auto open = header_->lookup)
        header_->lookup = [this, open](int box, const HeaderLookup& ask, QString& code, QString& name) {
            if (ownBoxLookup(box))
                return false;
            HeaderLookup narrowed = ask;
            narrowBoxLookup(box, narrowed);
            const bool chosen = open(box, narrowed, code, name);
            frame_.handOver().queryOverride.clear();   // a narrowing never outlives its opening
            boxLookedUp(box, chosen ? code : QString());
            return chosen;
        };
    connect(header_.get(), &HeaderBoxPanel::boxChanged, this, [this](int box) { headerChanged(box); });
    header_->adjustCheck = [this](int box, QString& sql, QHash<QChar, QVariant>& markers) {
        adjustBoxCheck(box, sql, markers);
    };
    header_->leaving = [this](int box) {
        try {
            headerLeaving(box);
        } catch (const DbError& e) {
            frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
        }
    };
    header_->applyValue = [this](int box) {
        try {
            headerAccepted(box);
        } catch (const DbError& e) {
            frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
        }
    };

    if (options_.headerOnly) {
        lines_->hide();
        sums_->hide();
        layoutWidgets();
        applyBorder();
        return;
    }
    lines_->load(design_.gridCode);
    showLineColumns();
    layoutWidgets();
    lines_->clearLines();
    applyBorder();
}

void DocumentEntryForm::applyBorder()
{
    WindowShape shape {.width = design_.formWidth, .height = design_.formHeight, .border = options_.border};
    if (shape.pixels().isEmpty()) {
        shape.width = qRound(pixelsToTwips(width()));
        shape.height = qRound(pixelsToTwips(height()));
    }
    applyWindowShape(*this, shape);
}

void DocumentEntryForm::narrowLookup(const QString& helpCode, const QString& column, const QString& value)
{
    try {
        frame_.QueryXtHelp(helpCode, column, value).applyTo(frame_.handOver());
    } catch (const DbError& e) {
        qWarning("lookup %s not narrowed: %s", qPrintable(helpCode), qPrintable(e.text()));
    }
}

LookupService& DocumentEntryForm::lookupService() { return *lookups_; }

void DocumentEntryForm::layoutWidgets()
{
    const int top = toolbar_->sizeHint().height();
    toolbar_->setGeometry(0, 0, width(), top);
    // The header area reaches down to the lowest box.
    int bottom = twipsToPixels(800) + title_->height();
    if (header_) {
        for (int i = 0; i <= header_->boxCount(); ++i)
            if (header_->hasBox(i))
                bottom = std::max(bottom, header_->box(i)->geometry().bottom());
    }
    headerArea_->setGeometry(0, top, width(), bottom + 8);
    title_->move((width() - title_->width()) / 2, twipsToPixels(800) - title_->height());
    optBlue_->adjustSize();
    optRed_->adjustSize();
    optBlue_->move(width() - optBlue_->width() - optRed_->width() - 24, 4);
    optRed_->move(width() - optRed_->width() - 12, 4);
    if (options_.headerOnly)
        return;
    const int gridTop = headerArea_->geometry().bottom() + 4;
    const int notes = notes_ ? twipsToPixels(options_.notesHeight) : 0;
    lines_->setGeometry(4, gridTop, width() - 8, std::max(60, height() - gridTop - 4 - notes));
    if (notes_)
        notes_->setGeometry(4, lines_->geometry().bottom() + 4, width() - 8, std::max(20, notes - 4));
    if (lines_->rows() > lines_->fixedRows())
        lines_->ensureRows();   // as many blank rows as the new height shows
    lines_->placeSumGrid();
}

// A window narrower than its toolbar would hide the last keys (帮助, 退出)
// behind the toolbar's arrow: it opens as wide as the toolbar, as far as the
// screen allows.
int DocumentEntryForm::toolbarWidth() const
{
    const int needed = toolbar_->sizeHint().width();
    const QScreen* s = screen();
    return s ? std::min(needed, s->availableGeometry().width()) : needed;
}

QSize DocumentEntryForm::minimumSizeHint() const { return {toolbarWidth(), 0}; }

void DocumentEntryForm::widenToToolbar()
{
    if (width() < toolbarWidth())
        resize(toolbarWidth(), height());
}

void DocumentEntryForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    widenToToolbar();
    layoutWidgets();
    lines_->ensureRows();
    if (firstFocusPending_)
        focusFirstBox();
}

void DocumentEntryForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutWidgets();
}

void DocumentEntryForm::openByMode(const DocumentOpening& opening)
{
    openMode_ = opening.mode.trimmed();
    listCondition_ = opening.condition;
    listValues_ = opening.values;
    if (openMode_ == QLatin1String("1")) {
        ids_ = entryIds();
        pos_ = 0;
        NewDocument();
        if (state_ == State::New)
            sayMissingBaseData();
    } else if (openMode_ == QLatin1String("2")) {
        showOpened(opening.id);
        SetToolbarState(QStringLiteral("10"));
        reloadIdList(opening.id);
    } else if (openMode_ == QLatin1String("3")) {
        for (const char* k : {"xz", "xg", "sc", "zh", "sh", "bc", "fq", "shsh", "shqs", "close", "cancel", "first",
                              "prev", "next", "last"})
            actions_.value(QString::fromLatin1(k))->setEnabled(false);
        showOpened(opening.id);
        state_ = State::Browse;
        for (int i = header_->boxCount(); i >= 0; --i)
            if (header_->hasBox(i))
                header_->box(i)->setEnabled(false);
    } else {
        openOtherMode(opening);
    }
}

void DocumentEntryForm::sayMissingBaseData()
{
    QStringList missing;
    for (const DocumentFormOptions::BaseDataNeed& need : options_.baseData) {
        const QVariantList values =
            need.query.contains(QLatin1Char('?')) ? QVariantList {frame_.login().OperatorCode} : QVariantList {};
        if (!statementGivesARow(connection(), need.query, values))
            missing << need.missing;
    }
    if (missing.isEmpty())
        return;
    frame_.ShowMsg(QStringLiteral("录入%1前,请先设置以下基础资料:\n").arg(design_.billTitle.trimmed())
                       + missing.join(QLatin1Char('\n')),
                   kMsgOk, kIconInformation, this);
}

QVariantList DocumentEntryForm::entryIdParams(const QVector<DocumentFormOptions::EntryValue>& which) const
{
    using V = DocumentFormOptions::EntryValue;
    QVariantList values;
    for (const V v : which) {
        switch (v) {
        case V::BillCode: values << options_.billCode; break;
        case V::OperatorCode: values << frame_.login().OperatorCode; break;
        case V::LoginDate: values << frame_.login().LoginDate; break;
        case V::RoleCode: values << frame_.login().RoleCode; break;
        }
    }
    return values;
}

QVector<qint64> DocumentEntryForm::readIds(const QString& sql, const QVariantList& values)
{
    return readIdColumn(connection(), sql, values);
}

QVector<qint64> DocumentEntryForm::entryIds()
{
    QVariantList values = entryIdParams(options_.entryIdValues);
    if (options_.entryMakerColumn.isEmpty())
        return readIds(options_.entryIdQuery, values);
    const QueryConditions role = RoleDataCondition(frame_, options_.entryMakerColumn, QString());
    values += role.params;
    return readIds(options_.entryIdQuery.arg(role.where.isEmpty() ? QStringLiteral("1 = 1") : role.where), values);
}

void DocumentEntryForm::reloadIdList(qint64 id)
{
    if (openMode_ == QLatin1String("1")) {
        ids_ = entryIds();
    } else if (openMode_ == QLatin1String("2")) {
        const QString condition = listCondition_.trimmed().isEmpty() ? QStringLiteral("1 = 1") : listCondition_;
        ids_ = readIds(options_.listIdQuery.arg(condition), listValues_ + entryIdParams(options_.listIdValues));
    }
    pos_ = int(ids_.indexOf(id));
    if (pos_ < 0)
        pos_ = int(ids_.size());
}

QString DocumentEntryForm::operStatus() const
{
    switch (state_) {
    case State::Browse: return QStringLiteral("1");
    case State::New: return QStringLiteral("2");
    case State::Modify: return QStringLiteral("3");
    }
    return {};
}

bool DocumentEntryForm::isRed() const { return options_.redBlue && optRed_->isChecked(); }

// ------------------------------------------------------------------ states

void DocumentEntryForm::SetToolbarState(const QString& code)
{
    const bool browse = code == QLatin1String("10");
    if (!browse && code != QLatin1String("20") && code != QLatin1String("30"))
        return;
    const bool isNew = code == QLatin1String("20");
    for (const StateButtons& s : kStateButtons) {
        const QString key = QString::fromLatin1(s.key);
        if (isNew && options_.newStateKept.contains(key))
            continue;
        const bool off = isNew && options_.newStateOff.contains(key);
        actions_.value(key)->setEnabled(!off && (browse ? s.browse : s.edit));
    }
    for (const DocumentFormOptions::FormKey& f : options_.formKeys)
        if (!f.key.isEmpty() && !f.keptByStates)
            actions_.value(f.key)->setEnabled(false);
    if (browse) {
        SetAuditButtons();
        SetHeaderBoxesEnabled(false);
    } else {
        SetHeaderBoxesEnabled(true);
    }
    toolbarStateSet(code);
}

void DocumentEntryForm::SetAuditButtons()
{
    if (!header_ || options_.makerBox < 0)
        return;
    const bool made = !header_->text(options_.makerBox).trimmed().isEmpty();
    const bool checked = !header_->text(options_.auditorBox).trimmed().isEmpty();
    const bool closes = !options_.closeRightKey.isEmpty();
    const bool closed =
        closes && header_->hasBox(options_.closerBox) && !header_->text(options_.closerBox).trimmed().isEmpty();
    const bool posted = header_->hasBox(options_.postedBox) && !header_->text(options_.postedBox).trimmed().isEmpty();
    actions_.value(QStringLiteral("shsh"))->setEnabled(made && !checked && !posted);
    actions_.value(QStringLiteral("shqs"))->setEnabled(made && checked && !closed && !posted);
    actions_.value(QStringLiteral("close"))->setEnabled(closes && made && checked && !closed);
    actions_.value(QStringLiteral("cancel"))->setEnabled(closes && made && checked && closed);
}

void DocumentEntryForm::SetHeaderBoxesEnabled(bool enabled)
{
    if (!header_)
        return;
    for (int i = header_->boxCount(); i >= 0; --i) {
        if (!header_->hasBox(i))
            continue;
        header_->box(i)->setEnabled(enabled && header_->layout().box(i).Enabled);
    }
    if (!enabled) {
        optRed_->setEnabled(false);
        optBlue_->setEnabled(false);
    }
}

bool DocumentEntryForm::checkRight(const QString& key)
{
    if (key.isEmpty())
        return true;
    return frame_.CheckFunctionRight(key, frame_.login().OperatorCode, 1, true, true);
}

void DocumentEntryForm::setTitleColor(bool red)
{
    QPalette p = title_->palette();
    p.setColor(QPalette::WindowText, red ? kRed : kBlack);
    title_->setPalette(p);
}

void DocumentEntryForm::setRedShown(bool red)
{
    frame_.handOver().redFlag = red ? QStringLiteral("1") : QStringLiteral("0");
    const QSignalBlocker b1(optRed_), b2(optBlue_);
    optRed_->setChecked(red);
    optBlue_->setChecked(!red);
    setTitleColor(red);
    optRed_->setEnabled(false);
    optBlue_->setEnabled(false);
}

void DocumentEntryForm::switchColour(bool red)
{
    QRadioButton* option = red ? optRed_ : optBlue_;
    if (!option->isEnabled())
        return;
    const QColor colour = red ? kRed : kBlack;
    setTitleColor(red);
    for (int i = 0; i <= header_->boxCount(); ++i) {
        if (!header_->hasBox(i))
            continue;
        QLineEdit* field = header_->box(i)->textField();
        QPalette p = field->palette();
        p.setColor(QPalette::Text, colour);
        field->setPalette(p);
    }
    lines_->setForeColor(colour);
    NewDocument();
}

// ------------------------------------------------------------------ header and lines

void DocumentEntryForm::clearHeader()
{
    for (int i = header_->boxCount(); i >= 0; --i) {
        if (!header_->hasBox(i))
            continue;
        header_->setTag(i, QString());
        header_->setText(i, QString());
    }
}

void DocumentEntryForm::clearLines()
{
    lines_->hideEditor();
    lines_->clearLines();
    lines_->moveTo(lines_->fixedRows(), lines_->beginCol());
    lines_->updateSums();
}

void DocumentEntryForm::emptyForm()
{
    documentId_ = 0;
    clearHeader();
    clearLines();
}

bool DocumentEntryForm::finishLineEntry()
{
    if (state_ == State::Browse || options_.headerOnly)
        return true;
    return lines_->finishEditAndSave();
}

// ------------------------------------------------------------------ documents

QByteArray DocumentEntryForm::storedVersion(qint64 id)
{
    return options_.storedTables ? ownDocumentVersion(connection(), *options_.storedTables, id) : QByteArray();
}

bool DocumentEntryForm::showSaved(qint64 id)
{
    documentId_ = id;
    lines_->hideEditor();
    shownVersion_ = id != 0 ? storedVersion(id) : QByteArray();
    if (!showDocument(id)) {
        lines_->clearLines();
        return false;
    }
    lines_->ensureRows();
    lines_->updateSums();
    if (openMode_ != QLatin1String("3"))
        SetAuditButtons();
    lines_->placeSumGrid();
    return true;
}

void DocumentEntryForm::showOpened(qint64 id)
{
    if (!showSaved(id) && !options_.goneOnOpen.isEmpty())
        frame_.ShowMsg(options_.goneOnOpen, kMsgOk, kIconInformation, this);
}

void DocumentEntryForm::NewDocument()
{
    if (!checkRight(options_.editRightKey))
        return;
    state_ = State::New;
    SetToolbarState(QStringLiteral("20"));
    showLineColumns();
    documentId_ = 0;
    clearHeader();
    if (options_.makerBox >= 0 && header_->hasBox(options_.makerBox))
        header_->setText(options_.makerBox, TextAfterLastDot(frame_.login().OperatorName));
    if (options_.auditorBox >= 0 && header_->hasBox(options_.auditorBox))
        header_->setText(options_.auditorBox, QString());
    fillNewDocument();
    if (options_.redBlue) {
        optRed_->setEnabled(true);
        optBlue_->setEnabled(true);
    }
    clearLines();
    fillNewLines();
    lines_->setLineChecked(true);
    lines_->placeSumGrid();
    if (header_->hasBox(options_.firstBox) && header_->box(options_.firstBox)->Enabled())
        header_->box(options_.firstBox)->setFocus();
}

void DocumentEntryForm::ModifyDocument()
{
    if (!checkRight(options_.editRightKey))
        return;
    if (documentId_ == 0)
        return;
    const QString refusal = changeRefusal(documentId_);
    if (!refusal.isEmpty()) {
        frame_.ShowMsg(refusal, kMsgOk, options_.changeRefusalIsError ? kIconError : kIconInformation, this);
        showSaved(documentId_);   // as stored now: another workstation may have audited it
        return;
    }
    state_ = State::Modify;
    SetToolbarState(QStringLiteral("30"));
    lockBoxesForModify();
}

void DocumentEntryForm::GiveUpDocument()
{
    lines_->hideEditor();
    optRed_->setEnabled(false);
    optBlue_->setEnabled(false);
    if (pos_ < 0)
        pos_ = 0;
    if (pos_ >= ids_.size()) {
        emptyForm();
    } else {
        showSaved(ids_.at(pos_));
    }
    state_ = State::Browse;
    SetToolbarState(QStringLiteral("10"));
}

void DocumentEntryForm::DeleteCommand()
{
    if (!checkRight(options_.deleteRightKey.isEmpty() ? options_.editRightKey : options_.deleteRightKey))
        return;
    if (documentId_ == 0)
        return;
    auto refused = [this](const QString& refusal) {
        if (refusal.isEmpty())
            return false;
        frame_.ShowMsg(refusal, kMsgOk, options_.changeRefusalIsError ? kIconError : kIconInformation, this);
        showSaved(documentId_);   // as stored now: another workstation may have audited it
        return true;
    };
    if (refused(deleteGuard(documentId_)))
        return;
    if (frame_.ShowMsg(options_.deleteQuestion, kMsgOkCancel, kIconQuestion, this) != kAnswerOk)
        return;
    if (refused(deleteRefusal(documentId_)))
        return;
    DocumentResult r;
    try {
        r = deleteDocument(documentId_);
    } catch (const DbError& e) {
        qWarning("delete of document %lld failed: %s", documentId_, qPrintable(e.text()));
        r = DocumentResult::failed();
    }
    if (r.kind == DocumentResult::Refused) {
        if (!r.message.isEmpty())
            frame_.ShowMsg(r.message, kMsgOk, kIconInformation, this);
        showStoredAgain(r.refresh);
        return;
    }
    if (r.kind == DocumentResult::Failed) {
        frame_.ShowMsg(r.message.isEmpty() ? options_.deleteFailed : r.message, kMsgOk, kIconError, this);
        return;
    }
    changed_ = true;
    leaveDeletedDocument();
}

void DocumentEntryForm::leaveDeletedDocument()
{
    documentId_ = 0;
    if (options_.afterDelete == DocumentFormOptions::AfterDelete::SecondOfListReadAgain) {
        // The list read again, its first document current, then one on: the second, or back
        // onto the only one.
        reloadIdList(0);
        if (!ids_.isEmpty()) {
            pos_ = std::min(1, int(ids_.size()) - 1);
            documentId_ = ids_.at(pos_);
            showSaved(documentId_);
        }
    } else {
        ShowNextDocument();
        if (documentId_ == 0)
            ShowPreviousDocument();
    }
    if (documentId_ == 0) {
        emptyForm();
        state_ = State::Browse;
        SetToolbarState(QStringLiteral("10"));
    }
    reloadIdList(documentId_);
    deletedDocumentLeft();
}

void DocumentEntryForm::showStoredAgain(DocumentResult::Refresh refresh)
{
    if (refresh == DocumentResult::None)
        return;
    changed_ = true;   // the document list is out of date as well
    lines_->hideEditor();
    if (options_.redBlue) {
        optRed_->setEnabled(false);
        optBlue_->setEnabled(false);
    }
    state_ = State::Browse;
    if (refresh == DocumentResult::Gone) {
        leaveDeletedDocument();
        if (documentId_ != 0)
            SetToolbarState(QStringLiteral("10"));
        return;
    }
    showSaved(documentId_);
    SetToolbarState(QStringLiteral("10"));
}

// The header boxes the layout marks as required, from the first box on.
bool DocumentEntryForm::requiredBoxesFilled()
{
    HeaderBoxPanel& h = *header_;
    for (int box = 0; box <= h.boxCount(); ++box) {
        const QString why = requiredBoxRefusal(h, box);
        if (why.isEmpty())
            continue;
        frame_.ShowMsg(h.layout().box(box).Name + why, kMsgOk, kIconError, this);
        const bool unfocused =
            options_.emptyNumberBoxUnfocused && box == options_.numberBox && h.layout().box(box).NotAllowEmpty == 1;
        if (!unfocused && h.box(box)->Enabled())
            h.box(box)->textField()->setFocus();
        return false;
    }
    return true;
}

// The line grid gets the focus: not before the warehouse box names one.
bool DocumentEntryForm::gridEntered()
{
    HeaderBoxPanel& h = *header_;
    const int box = options_.warehouseBox;
    if (!h.hasBox(box) || !h.box(box)->Enabled() || !h.text(box).trimmed().isEmpty())
        return true;
    frame_.ShowMsg(h.layout().box(box).Name + QStringLiteral("不能为空!"), kMsgOk, kIconError, this);
    h.box(box)->textField()->setFocus();
    return false;
}

bool DocumentEntryForm::SaveCommand()
{
    if (options_.requiredHeaderBoxes && !requiredBoxesFilled())
        return false;
    if (!header_->checkAll())
        return false;
    DocumentResult r;
    try {
        r = saveDocument();
    } catch (const DbError& e) {
        qWarning("save failed: %s", qPrintable(e.text()));
        r = DocumentResult::failed();
    }
    if (r.kind == DocumentResult::Refused) {
        if (!r.message.isEmpty())
            frame_.ShowMsg(r.message, kMsgOk, kIconInformation, this);
        showStoredAgain(r.refresh);
        return false;
    }
    if (r.kind == DocumentResult::Failed) {
        frame_.ShowMsg(r.message.isEmpty() ? options_.saveFailed : r.message, kMsgOk, kIconError, this);
        return false;
    }
    changed_ = true;
    state_ = State::Browse;
    lines_->hideEditor();
    reloadIdList(r.id);
    if (pos_ >= ids_.size() && options_.savedJoinsIds) {   // saved outside the ids paged through
        ids_.append(r.id);
        pos_ = int(ids_.size()) - 1;
    }
    showSaved(r.id);
    SetToolbarState(QStringLiteral("10"));
    return true;
}

void DocumentEntryForm::AuditCommand()
{
    changeAuditState(
        options_.checkRightKey, [this](qint64 id) { return auditDocument(id); }, options_.auditDoneText);
}

void DocumentEntryForm::UnauditCommand()
{
    changeAuditState(
        options_.checkRightKey, [this](qint64 id) { return unauditDocument(id); }, options_.unauditDoneText);
}

void DocumentEntryForm::CloseCommand()
{
    changeAuditState(options_.closeRightKey, [this](qint64 id) { return closeDocument(id); });
}

void DocumentEntryForm::ReopenCommand()
{
    changeAuditState(options_.closeRightKey, [this](qint64 id) { return reopenDocument(id); });
}

void DocumentEntryForm::changeAuditState(const QString& rightKey, const std::function<DocumentResult(qint64)>& change,
                                         const QString& doneText)
{
    if ((!rightKey.isEmpty() && !checkRight(rightKey)) || documentId_ == 0)
        return;
    DocumentResult r;
    // While editing, the form's own step of the state is no change of another workstation: the
    // version the save compares follows it, when the stored document was as shown before it.
    std::optional<QByteArray> followed;
    try {
        if (state_ != State::Browse && !shownVersion_.isEmpty()) {
            Connection& conn = connection();
            r = withRetry(conn, [&] {
                followed.reset();
                Transaction tx(conn);
                if (options_.storedTables)
                    lockOwnDocument(conn, *options_.storedTables, documentId_);
                const bool asShown = storedVersion(documentId_) == shownVersion_;
                const DocumentResult stepped = change(documentId_);
                if (stepped.ok() && asShown)
                    followed = storedVersion(documentId_);
                tx.commit();
                return stepped;
            });
        } else {
            r = change(documentId_);
        }
    } catch (const DbError& e) {
        followed.reset();
        r = DocumentResult::failed(e.text());
    }
    if (!changeAnswered(r))
        return;
    if (followed)
        shownVersion_ = *followed;
    changed_ = true;
    // A key a form leaves on while it edits changes the stored row alone: what the clerk typed
    // stays on the form.
    if (state_ == State::Browse)
        showSaved(documentId_);
    if (!doneText.isEmpty())
        frame_.ShowMsg(doneText, kMsgOk, kIconInformation, this);
}

bool DocumentEntryForm::changeAnswered(const DocumentResult& r)
{
    if (r.ok())
        return true;
    if (!r.message.isEmpty())
        frame_.ShowMsg(r.message, kMsgOk,
                       r.kind == DocumentResult::Failed || options_.stateRefusalIsError ? kIconError : kIconInformation,
                       this);
    showStoredAgain(r.refresh);
    return false;
}

// ------------------------------------------------------------------ navigation

void DocumentEntryForm::ShowFirstDocument()
{
    if (ids_.isEmpty())
        return;
    pos_ = 0;
    showSaved(ids_.at(pos_));
}

void DocumentEntryForm::ShowPreviousDocument()
{
    if (ids_.isEmpty())
        return;
    if (pos_ >= 0)
        --pos_;
    if (pos_ < 0)
        pos_ = 0;   // before the first: back onto it, the id shown stays
    else
        documentId_ = ids_.at(std::min(pos_, int(ids_.size()) - 1));
    showSaved(documentId_);
}

void DocumentEntryForm::ShowNextDocument()
{
    if (ids_.isEmpty())
        return;
    const bool outside = pos_ >= ids_.size();
    if (pos_ < ids_.size())
        ++pos_;
    if (pos_ >= ids_.size()) {
        pos_ = int(ids_.size()) - 1;   // after the last: back onto it, the id shown stays
        if (outside && options_.nextFromOutsideShowsLast)
            documentId_ = ids_.at(pos_);
    } else {
        documentId_ = ids_.at(pos_);
    }
    showSaved(documentId_);
}

void DocumentEntryForm::ShowLastDocument()
{
    if (ids_.isEmpty())
        return;
    pos_ = int(ids_.size()) - 1;
    showSaved(ids_.at(pos_));
}

// ------------------------------------------------------------------ print

QString DocumentEntryForm::warehouseCode() const
{
    return options_.warehouseBox >= 0 && header_ ? header_->tag(options_.warehouseBox).trimmed() : QString();
}

QString DocumentEntryForm::cellWarehouse(int col) const
{
    const QString& key = lines_->layout().column(col).ColIndex;
    for (const DocumentFormOptions::CellWarehouse& w : options_.cellWarehouseBoxes)
        if (w.key == key)
            return header_ ? header_->tag(w.box).trimmed() : QString();
    return warehouseCode();
}

QString DocumentEntryForm::printTemplate() const { return stockPrintTemplate(priceMode_); }

QMap<int, QString> DocumentEntryForm::printValues() const
{
    QMap<int, QString> values;
    for (int i = 0; i <= header_->boxCount(); ++i)
        if (header_->hasBox(i))
            values.insert(i, header_->text(i));
    return values;
}

void DocumentEntryForm::PrintDocument(bool printNow)
{
    if (!finishLineEntry())
        return;
    if (printNow && frame_.ShowMsg(options_.printQuestion, kMsgOkCancel, kIconQuestion, this) != kAnswerOk)
        return;
    Connection& conn = connection();
    if (!options_.headerOnly) {
        lines_->saveColWidths(conn);
        SavePrintColWidths(conn, *lines_, design_.gridCode, lines_->layout());
    }

    BillPrintRequest r;
    r.grid = lines_;
    for (int c = 0; c < lines_->cols(); ++c)
        r.columnKeys << lines_->layout().column(c).ColIndex;
    r.headerValues = printValues();
    r.gridCode = design_.gridCode;
    r.textGroupCode = design_.textGroupCode;
    r.reportCode = design_.printCode;
    r.printCode = printTemplate();
    r.totals = true;
    r.redDocument = isRed();
    r.title = design_.billTitle;
    r.titleWidth = pixelsToTwips(width());
    DY_Tybbyldy preview(frame_, this);
    // A header-only document prints its header fields alone.
    if (options_.headerOnly)
        PrintBillTexts(preview, conn, r, printNow);
    else
        PrintBill(preview, conn, r, printNow);
}

// ------------------------------------------------------------------ commands

bool DocumentEntryForm::press(const QString& key)
{
    QAction* a = actions_.value(key);
    if (!a || !a->isEnabled() || !a->isVisible())
        return false;
    a->trigger();
    return true;
}

void DocumentEntryForm::runKey(const QString& key)
{
    if (busy_)
        return;
    busy_ = true;
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done {busy_};
    try {
        runCommand(key);
    } catch (const DbError& e) {
        // A command that met a database error reports it; the form stays as it was.
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

void DocumentEntryForm::runCommand(const QString& key)
{
    // The keys that run one command of the form as they stand.
    using F = DocumentEntryForm;
    static const QHash<QString, void (F::*)()> commands = {
        {QStringLiteral("xz"), &F::NewDocument},          {QStringLiteral("xg"), &F::ModifyDocument},
        {QStringLiteral("sc"), &F::DeleteCommand},        {QStringLiteral("fq"), &F::GiveUpDocument},
        {QStringLiteral("shsh"), &F::AuditCommand},       {QStringLiteral("shqs"), &F::UnauditCommand},
        {QStringLiteral("close"), &F::CloseCommand},      {QStringLiteral("cancel"), &F::ReopenCommand},
        {QStringLiteral("first"), &F::ShowFirstDocument}, {QStringLiteral("prev"), &F::ShowPreviousDocument},
        {QStringLiteral("next"), &F::ShowNextDocument},   {QStringLiteral("last"), &F::ShowLastDocument},
    };
    if (const auto command = commands.constFind(key); command != commands.cend())
        (this->**command)();
    else if (key == QLatin1String("yl"))
        printRequested(false);
    else if (key == QLatin1String("dy"))
        printRequested(true);
    else if (key == QLatin1String("sz")) {
        DY_Dyymsz setup(&connection(), design_.printCode, PrintProfile::of(frame_), this);
        execModal(setup);
    } else if (key == QLatin1String("zh")) {
        if (lines_->finishEditAndSave())
            lines_->insertLine();
    } else if (key == QLatin1String("sh"))
        lines_->deleteLine();
    else if (key == QLatin1String("bc")) {
        if ((options_.saveKey || options_.saveChecksLines) && finishLineEntry() && options_.saveKey)
            SaveCommand();
    } else if (key == QLatin1String("bz"))
        frame_.PressF1();
    else if (key == QLatin1String("fh"))
        QTimer::singleShot(0, this, &QWidget::close);
    else
        runFormKey(key);
}

bool DocumentEntryForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && lineKeyReleased(watched, event))
        return true;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods =
        k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (k->text() == QLatin1String("'"))
        return true;   // no field of the form takes an apostrophe
    for (const KeyButton& b : kKeyButtons) {
        if (b.mods != mods || b.key != k->key())
            continue;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();   // the key is the form's, not a field's (Ctrl+X is no cut here)
            return true;
        }
        press(QString::fromLatin1(b.button));
        return true;
    }
    if (mods == Qt::AltModifier && k->key() == Qt::Key_C) {
        // Fixed lines leave no free row: the copy says so ("不能复制数据,请重新选择!").
        if (event->type() == QEvent::KeyPress && actions_.value(QStringLiteral("bc"))->isEnabled()
            && !options_.headerOnly)
            lines_->copyLine();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Insert and Delete let go on a control other than the line grid (which takes them itself as
// they are pressed) run "zh" and "sh" as their clicks do, where the options say so; the control
// keeps what the key did in it. Only the focused control's release counts, not its parents'.
bool DocumentEntryForm::lineKeyReleased(QObject* watched, QEvent* event)
{
    const auto* k = static_cast<QKeyEvent*>(event);
    const bool insert = k->key() == Qt::Key_Insert;
    if (!(insert ? options_.insertEverywhere : options_.deleteEverywhere) || (!insert && k->key() != Qt::Key_Delete))
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w != QApplication::focusWidget() || w->window() != this || w == lines_ || k->isAutoRepeat()
        || k->modifiers() != Qt::NoModifier || options_.headerOnly)
        return false;
    press(insert ? QStringLiteral("zh") : QStringLiteral("sh"));
    return true;
}

void DocumentEntryForm::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close a document window; exit is "fh".
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void DocumentEntryForm::closeEvent(QCloseEvent* event)
{
    if (options_.askBeforeClosing && state_ != State::Browse
        && frame_.ShowMsg(QStringLiteral("单据尚未保存,是否退出?"), kMsgOkCancel, kIconQuestion, this) != kAnswerOk) {
        event->ignore();
        return;
    }
    HandOver& h = frame_.handOver();
    h.changed = changed_;
    h.redFlag = QStringLiteral("0");
    event->accept();
    QDialog::closeEvent(event);
}

bool DocumentEntryForm::checkCell(int row, int col)
{
    LineGrid& grid = *lines_;
    if (row < grid.fixedRows())
        return true;
    return checkChangedCell(row, col, grid.layout().column(col).ColIndex, grid.textMatrix(row, col).trimmed());
}

bool DocumentEntryForm::otherLineHolds(int row, int col, const QString& text) const
{
    for (int r = lines_->fixedRows(); r < lines_->rows(); ++r)
        if (r != row && lines_->textMatrix(r, 0) == QLatin1String("*") && lines_->textMatrix(r, col).trimmed() == text)
            return true;
    return false;
}

bool DocumentEntryForm::lineToCheck(int row)
{
    LineGrid& grid = *lines_;
    if (grid.textMatrix(row, 0) != QLatin1String("*"))
        return false;
    // A marked line left blank at the end goes away silently.
    if (grid.isLineEmpty(row) && row < grid.rows() - 1 && grid.textMatrix(row + 1, 0) != QLatin1String("*")) {
        grid.runQuietly([&] {
            grid.removeItem(row);
            grid.ensureRows();
        });
        grid.updateSums();
        return false;
    }
    return true;
}

bool DocumentEntryForm::columnRuleHolds(int row, int col, RuleWords words)
{
    LineGrid& grid = *lines_;
    const LayoutColumn& l = grid.layout().column(col);
    const QString t = grid.textMatrix(row, col).trimmed();
    const bool empty = l.NotAllowEmpty == 1 && t.isEmpty();
    if (empty || (l.NotAllowEmpty == 2 && Val(t) == 0)) {
        const QString message = words == RuleWords::EmptyMessage
            ? l.EmptyMessage
            : grid.textMatrix(0, col).trimmed() + (empty ? QStringLiteral("不能为空!") : QStringLiteral("不能为零!"));
        frame_.ShowMsg(message, kMsgOk, kIconError, this);
        grid.openCellAt(row, col);
        return false;
    }
    return true;
}

QString DocumentEntryForm::boxText(int box) { return header_->hasBox(box) ? header_->text(box).trimmed() : QString(); }

QString DocumentEntryForm::boxTag(int box) { return header_->hasBox(box) ? header_->tag(box).trimmed() : QString(); }

QString DocumentEntryForm::boxCode(int box) { return boxText(box).isEmpty() ? QString() : boxTag(box); }

bool DocumentEntryForm::lineRulesHold(int row, RuleWords words, bool shownOnly)
{
    if (!lineToCheck(row))
        return true;
    for (int c = lines_->beginCol(); c <= lines_->layout().lastCol(); ++c)
        if (!(shownOnly && lines_->colHidden(c)) && !columnRuleHolds(row, c, words))
            return false;
    return true;
}

bool DocumentEntryForm::markedLinesComplete(LinePrefix prefix, bool needLines)
{
    LineGrid& g = *lines_;
    const int first = g.fixedRows();
    int row = first;
    for (; row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row) {
        for (int c = g.beginCol(); c < g.cols(); ++c) {
            if (g.colHidden(c))
                continue;
            const LayoutColumn& l = g.layout().column(c);
            const QString t = g.textMatrix(row, c).trimmed();
            if ((l.NotAllowEmpty == 1 && t.isEmpty()) || (l.NotAllowEmpty == 2 && Val(t) == 0)) {
                frame_.ShowMsg(refusedLinePrefix(row - first + 1, prefix) + l.EmptyMessage, kMsgOk, kIconError, this);
                g.moveTo(row, c);
                g.setFocus();
                return false;
            }
        }
    }
    if (row == first && needLines) {
        frame_.ShowMsg(QStringLiteral("单据分录行数不能为零!"), kMsgOk, kIconError, this);
        return false;
    }
    return true;
}

// An empty key names no cell (the marker column before BeginCol has none either).
QString DocumentEntryForm::cell(int row, const QString& key) const
{
    const int c = key.isEmpty() ? -1 : lines_->findColumn(key);
    return c < 0 ? QString() : lines_->textMatrix(row, c);
}

void DocumentEntryForm::setCell(int row, const QString& key, const QString& text)
{
    const int c = key.isEmpty() ? -1 : lines_->findColumn(key);
    if (c >= 0)
        lines_->setTextMatrix(row, c, text);
}

void DocumentEntryForm::selectLine(int row)
{
    lines_->moveTo(row, lines_->beginCol());
    lines_->setFocus();
}

void DocumentEntryForm::pointAtLine(int line, const QString& column, bool edit)
{
    if (line <= 0)
        return;
    const int row = lines_->fixedRows() + line - 1;
    if (column.isEmpty()) {
        selectLine(row);
    } else if (const int col = lines_->findColumn(column); col >= 0 && edit) {
        lines_->openCellAt(row, col);
    } else if (col >= 0) {
        lines_->moveTo(row, col);
        lines_->setFocus();
    }
}

bool DocumentEntryForm::fail(int row, const QString& message, const QString& key)
{
    frame_.ShowMsg(message, kMsgOk, kIconError, this);
    const int col = key.isEmpty() ? lines_->col() : lines_->findColumn(key);
    if (col >= 0)
        lines_->openCellAt(row, col);
    return false;
}

bool DocumentEntryForm::flagTrue(const QString& text)
{
    const std::optional<bool> b = CBool(text.trimmed());
    return b && *b;
}

bool DocumentEntryForm::cellAccepted(int row, int col)
{
    LineGrid& grid = *lines_;
    if (grid.layout().column(col).ZeroEmpty && !grid.textMatrix(row, col).trimmed().isEmpty()
        && Val(grid.textMatrix(row, col).trimmed()) == 0)
        grid.setTextMatrix(row, col, QString());
    grid.updateSums();
    return true;
}

QString DocumentEntryForm::flagText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

bool DocumentEntryForm::flagOn(int row, int col) const { return flagTrue(lines_->textMatrix(row, col)); }

// ------------------------------------------------------------------ a stored document shown

void DocumentEntryForm::showHeaderFields(const Row& stored, std::span<const StoredHeaderField> fields)
{
    HeaderBoxPanel& h = *header_;
    for (const StoredHeaderField& f : fields) {
        if (f.kind == StoredHeaderField::Date && stored.isNull(f.text))
            continue;
        QString text;
        switch (f.kind) {
        case StoredHeaderField::Text: text = stored.string(f.text).trimmed(); break;
        case StoredHeaderField::Date:
        case StoredHeaderField::DateOrEmpty:
            if (!stored.isNull(f.text))
                text = stored.date(f.text).toString(QStringLiteral("yyyy-MM-dd"));
            break;
        case StoredHeaderField::Person: text = TextAfterLastDot(stored.string(f.text).trimmed()); break;
        }
        if (!h.hasBox(f.box))
            continue;
        h.setText(f.box, text);
        if (f.tag)
            h.setTag(f.box, stored.string(f.tag).trimmed());
    }
}

RecordSet DocumentEntryForm::showStoredHeader(RecordSet rows, std::span<const StoredHeaderField> fields)
{
    lines_->setRows(lines_->fixedRows());
    if (!rows.isEmpty())
        showHeaderFields(rows.first(), fields);
    return rows;
}

int DocumentEntryForm::appendStoredLine(const Row& stored, std::span<const StoredCodeField> codes,
                                        std::span<const StoredLineField> fields, bool red)
{
    LineGrid& grid = *lines_;
    const int row = grid.appendEmptyRow();
    grid.setTextMatrix(row, 0, QStringLiteral("*"));
    for (const StoredCodeField& f : codes)
        grid.setTextMatrix(row, f.col, f.flag ? flagText(stored.toBool(f.column)) : stored.string(f.column).trimmed());
    fillStoredLine(row, stored, fields, red);
    grid.setRowHeight(row, qRound(grid.layout().settings.DataRowHeight));
    storedLineAppended(row, stored);
    return row;
}

void DocumentEntryForm::fillStoredLine(int row, const Row& stored, std::span<const StoredLineField> fields, bool red)
{
    for (const StoredLineField& f : fields) {
        QString text;
        if (f.shown == StoredLineField::Always) {
            text = stored.string(f.column).trimmed();
        } else {
            const double v = stored.toDouble(f.column);
            if (v != 0)
                text = numberText(f.shown == StoredLineField::Signed && red ? 0 - v : v);
        }
        setCell(row, QString::fromLatin1(f.key), text);
    }
}

// ------------------------------------------------------------------ boxes and lines

void DocumentEntryForm::completeShortNumber(int box, const QString& billCode)
{
    if (!header_ || !header_->hasBox(box))
        return;
    const QString typed = header_->text(box).trimmed();
    if (typed.isEmpty())
        return;
    const QString number = ExpandBillNumber(connection(), typed, billCode).trimmed();
    if (number != header_->text(box))
        header_->setText(box, number);
}

std::optional<DocumentEntryForm::MissingCell> DocumentEntryForm::requiredCellMissingIn(int row, bool filledOnly,
                                                                                       bool shownOnly)
{
    LineGrid& g = *lines_;
    for (int c = g.beginCol(); c <= g.layout().lastCol(); ++c) {
        if (shownOnly && g.colHidden(c))
            continue;
        const LayoutColumn& l = g.layout().column(c);
        const QString t = g.textMatrix(row, c).trimmed();
        const bool broken = filledOnly
            ? (l.NotAllowEmpty == 1 || l.NotAllowEmpty == 2) && !g.colHidden(c) && t.isEmpty()
            : (l.NotAllowEmpty == 1 && t.isEmpty()) || (l.NotAllowEmpty == 2 && Val(t) == 0);
        if (broken)
            return MissingCell {row - g.fixedRows(), l.ColIndex, l.EmptyMessage};
    }
    return std::nullopt;
}

}   // namespace qorv
