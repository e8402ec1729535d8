/*
 * Runs a modal product list that hands back one chosen product, or nothing. PickProductName builds
 * the dialog, has load read the lookup definition, lay out the grid and fill it, then enters the
 * modal loop, where a timer puts the caller's text into the search box. Typing there only moves
 * the grid's current row, while the condition query replaces filter_ and refills the list. Cells
 * are addressed by layout key through layout_, so a successful load must come before any fill,
 * search or pick. The outcome travels in result_, and closing stores the grid's columns once.
 */
#include "common/windows/workorder/product_name_lookup.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/controls/dialog_keys.h"
#include "platform/compat/text_routines.h"
#include "common/forms/lookup/lookup_service.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/grid.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace qorv {

namespace {

const QString kHelpCode = QStringLiteral("ywgl_MateriaCZ");

// A null field becomes an empty string, so grid cells and definition values need no null check.
QString trimmedText(const Row& r, const char* field) { return r.isNull(field) ? QString() : r.string(field).trimmed(); }

}   // namespace

// Only builds the window and connects it; load brings the data. Without a connection it throws
// DbError to the creator, as this happens before load's own catch.
frmGDYCPMCCX::frmGDYCPMCCX(LibraryFrame& frame, const QString& customer, const QString& startText, QWidget* parent)
    : QDialog(parent), frame_(frame), conn_(frame.sharedConnection()), customer_(customer),
      startText_(startText.trimmed())
{
    setObjectName(QStringLiteral("frmGDYCPMCCX"));
    setWindowTitle(QStringLiteral("产品名称查询"));
    if (!conn_)
        throw DbError(DbError::Other, QStringLiteral("no connection"));

    auto* top = new QVBoxLayout(this);
    auto* conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* cg = new QGridLayout(conditions);
    for (int i : {1, 2}) {
        LrText[i] = new QLineEdit(conditions);
        LrText[i]->setObjectName(QStringLiteral("LrText_%1").arg(i));
    }
    Kvcommandf = new QPushButton(QStringLiteral("..."), conditions);
    Kvcommandf->setObjectName(QStringLiteral("Kvcommandf"));
    Kvcommandf->setFixedWidth(24);
    Kvcommandf->setFocusPolicy(Qt::NoFocus);
    Command6 = new QPushButton(QStringLiteral("全清"), conditions);
    Command6->setObjectName(QStringLiteral("Command6"));
    Command7 = new QPushButton(QStringLiteral("查询"), conditions);
    Command7->setObjectName(QStringLiteral("Command7"));
    cg->addWidget(new QLabel(QStringLiteral("客户名称:"), conditions), 0, 0);
    cg->addWidget(LrText[1], 0, 1);
    cg->addWidget(Kvcommandf, 0, 2);
    cg->addWidget(new QLabel(QStringLiteral("物料编码或名称:"), conditions), 0, 3);
    cg->addWidget(LrText[2], 0, 4);
    cg->addWidget(Command6, 0, 5);
    cg->addWidget(Command7, 0, 6);
    top->addWidget(conditions);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("请输入名称:"), this));
    CodeText = new QLineEdit(this);
    CodeText->setObjectName(QStringLiteral("CodeText"));
    searchRow->addWidget(CodeText, 1);
    Command5 = new QPushButton(QStringLiteral("下一个"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    searchRow->addWidget(Command5);
    top->addLayout(searchRow);

    CzxsGrid = new Grid(this);
    CzxsGrid->setObjectName(QStringLiteral("CzxsGrid"));
    top->addWidget(CzxsGrid, 1);

    const OkCancelKeys keys = addOkCancelRow(*this, *top, pickerKeys());
    Command1 = keys.ok;
    Command2 = keys.cancel;
    // Push buttons in a dialog are auto-default by default, so Enter could press one of these
    // instead of the dialog's own default key.
    for (QPushButton* b : {Command5, Command6, Command7})
        b->setAutoDefault(false);

    // Fires on setText as well as on typing, which is how startText gets its search. Each change
    // starts again at the first data row.
    connect(CodeText, &QLineEdit::textChanged, this, [this] { search(CzxsGrid->fixedRows()); });
    connect(Command5, &QPushButton::clicked, this, &frmGDYCPMCCX::searchNext);
    connect(Command1, &QPushButton::clicked, this, &frmGDYCPMCCX::ReturnChosenProduct);
    connect(CzxsGrid, &Grid::dblClick, this, &frmGDYCPMCCX::ReturnChosenProduct);
    connect(Command2, &QPushButton::clicked, this, &frmGDYCPMCCX::cancel);
    // The error is caught inside the slot because an exception must not travel through Qt's signal
    // delivery.
    connect(Command7, &QPushButton::clicked, this, [this] {
        try {
            BuildConditionQuery();
        } catch (const DbError& e) {
            frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
        }
    });
    connect(Command6, &QPushButton::clicked, this, &frmGDYCPMCCX::clearConditions);
    connect(Kvcommandf, &QPushButton::clicked, this, &frmGDYCPMCCX::lookUpCustomer);
    connect(CzxsGrid, &Grid::click, this, &frmGDYCPMCCX::onGridClick);
    CzxsGrid->installEventFilter(this);
    resize(760, 520);
}

frmGDYCPMCCX::~frmGDYCPMCCX() = default;

// A key the layout lacks gives column 0 instead of a negative index.
int frmGDYCPMCCX::column(const QString& key) const
{
    const int c = layout_.findColumn(key);
    return c < 0 ? 0 : c;
}

// Each step needs the one before: the definition gives the grid code, the grid code the layout,
// and the layout the columns that the fill writes to. A DbError from any step ends in false, with
// its text in why if the caller passed one.
bool frmGDYCPMCCX::load(QString* why)
{
    try {
        const RecordSet def = LookupGridDefinition(*conn_, kHelpCode);
        if (def.isEmpty())
            throw DbError(DbError::Other, QStringLiteral("no lookup definition ") + kHelpCode);
        // With its definition found the caption takes its blanks: one before, three after.
        setWindowTitle(QStringLiteral(" 产品名称查询   "));
        gridCode_ = trimmedText(def.first(), "grid_code");
        codeKey_ = trimmedText(def.first(), "code_field");
        nameKey_ = trimmedText(def.first(), "name_field");
        // The first fill filters by the caller's customer and typed text; BuildConditionQuery
        // later clears the flag and takes both values from the condition boxes.
        filter_ = ProductNameFilter {true, customer_, startText_, {}};
        layout_ = SetUpLookupGrid(*conn_, *CzxsGrid, gridCode_, frame_.numbers());
        if (!layout_.loaded)
            throw DbError(DbError::Other, QStringLiteral("no layout rows ") + gridCode_);
        loaded_ = true;
        CzxsGrid->setRedraw(false);
        FillProductList();
        CzxsGrid->setRedraw(true);
    } catch (const DbError& e) {
        if (why)
            *why = e.text();
        return false;
    }
    return true;
}

// The order matters: setText runs the search, which leaves the focus in the search box after a
// match, so the grid takes the focus last.
void frmGDYCPMCCX::startText()
{
    CodeText->setText(startText_);
    CzxsGrid->setFocus();
}

// Adds the rows under filter_, up to the login's record limit; a limit of 0 or less runs no query.
// With no records the grid stays untouched, so a refill must drop the old rows first. With 1 fixed
// row and 20 records the grid gets 21 rows, data in 1 to 20.
void frmGDYCPMCCX::FillProductList()
{
    const int limit = frame_.login().RecCountOption;
    const RecordSet rs = limit > 0 ? ProductNameRows(*conn_, filter_, limit) : RecordSet();
    if (rs.isEmpty())
        return;
    const int fixed = CzxsGrid->fixedRows();
    CzxsGrid->setRows(fixed + rs.count());
    const int height = int(std::lround(layout_.settings.DataRowHeight));
    const struct
    {
        const char* key;
        const char* field;
    } cells[] = {{"001", "MNumber"}, {"002", "MName"}, {"003", "model"}, {"004", "yjzl"}, {"005", "PrimaryUnitName"}};
    int row = fixed;
    for (const Row& r : rs) {
        for (const auto& c : cells)
            CzxsGrid->setTextMatrix(row, column(QString::fromLatin1(c.key)), trimmedText(r, c.field));
        CzxsGrid->setRowHeight(row, height);
        ++row;
    }
}

// Three prefix passes, each over all rows from startRow: code ignoring case, name exactly, then
// the name's pinyin initials against the upper-cased text. A code match on row 9 thus wins over a
// name match on row 5. Empty text has a prefix length of 0 and matches the first row tried.
bool frmGDYCPMCCX::search(int startRow)
{
    const QString s = CodeText->text().trimmed();
    const qsizetype n = s.size();
    const int codeCol = column(codeKey_);
    const int nameCol = column(nameKey_);
    const QString upper = s.toUpper();
    const std::function<bool(int)> passes[] = {
        [&](int r) { return CzxsGrid->textMatrix(r, codeCol).left(n).compare(s, Qt::CaseInsensitive) == 0; },
        [&](int r) { return CzxsGrid->textMatrix(r, nameCol).left(n) == s; },
        [&](int r) { return PinyinInitials(CzxsGrid->textMatrix(r, nameCol)).left(n) == upper; },
    };
    for (const auto& matches : passes) {
        // The lower bound keeps title rows out of the search even if the caller starts above the
        // data.
        for (int r = std::max(startRow, CzxsGrid->fixedRows()); r < CzxsGrid->rows(); ++r) {
            if (!matches(r))
                continue;
            CzxsGrid->setRow(r);
            CzxsGrid->setCol(codeCol);
            // The list shows its cursor: it takes the focus (which presses Left once of
            // itself), is pressed Left, and the typing goes on in the search box.
            CzxsGrid->setFocus();
            pressLeft();
            CodeText->setFocus();
            CzxsGrid->setTopRow(r);
            return true;
        }
    }
    return false;
}

// Starts one row below the current one and does not wrap: from the last row nothing is tried, and
// the current row stays.
bool frmGDYCPMCCX::searchNext() { return search(CzxsGrid->row() + 1); }

void frmGDYCPMCCX::BuildConditionQuery()
{
    filter_ = ProductNameFilter {false, LrText[1]->text().trimmed(), {}, LrText[2]->text().trimmed()};
    // Drops the old data rows before the query, so a query without records shows an empty list.
    CzxsGrid->setRows(CzxsGrid->fixedRows());
    CzxsGrid->setRedraw(false);
    FillProductList();
    CzxsGrid->setRedraw(true);
}

// Closes as accepted even without a pick: with no current data row or an empty name, result_ stays
// empty, and that is what the caller sees.
void frmGDYCPMCCX::ReturnChosenProduct()
{
    const int row = CzxsGrid->row();
    result_.reset();
    if (row >= CzxsGrid->fixedRows() && row < CzxsGrid->rows()) {
        ProductNamePick p;
        p.model = CzxsGrid->textMatrix(row, column(QStringLiteral("003"))).trimmed();
        p.name = CzxsGrid->textMatrix(row, column(nameKey_)).trimmed();
        p.unit = CzxsGrid->textMatrix(row, column(QStringLiteral("005"))).trimmed();
        p.kind = CzxsGrid->textMatrix(row, column(QStringLiteral("004"))).trimmed();
        if (!p.name.isEmpty())
            result_ = p;
    }
    accept();
}

void frmGDYCPMCCX::cancel()
{
    result_.reset();
    reject();
}

// Empties the texts only; the customer's Tag and the listed rows stay until something replaces
// them.
void frmGDYCPMCCX::clearConditions()
{
    LrText[1]->clear();
    LrText[2]->clear();
}

// A lookup left without a code keeps the box as it was. The name becomes the text, which the query
// filters by, and the code goes into the Tag.
void frmGDYCPMCCX::lookUpCustomer()
{
    LookupService lookups(frame_, this);
    const LookupResult r = lookups.show(0, QStringLiteral("Xs_CZ_CustomerSCD"), QString());
    if (!r.code.isEmpty()) {
        LrText[1]->setText(r.name);
        LrText[1]->setProperty("Tag", r.code);
    }
    LrText[1]->setFocus();
}

void frmGDYCPMCCX::onGridClick()
{
    // A click on a title sorts the data rows by that column, as text.
    const int row = CzxsGrid->mouseRow();
    const int col = CzxsGrid->mouseCol();
    if (row >= CzxsGrid->fixedRows() || col < 0)
        return;
    CzxsGrid->setCol(col);
    CzxsGrid->sort(col, Grid::SortStringAscending);
}

// sendEvent delivers at once, so the events can live on the stack and the grid has handled both
// before this returns.
void frmGDYCPMCCX::pressLeft()
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(CzxsGrid, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(CzxsGrid, &release);
}

// The Left press goes out before the grid handles the focus event itself, which is then passed on
// as usual.
bool frmGDYCPMCCX::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CzxsGrid && event->type() == QEvent::FocusIn)
        pressLeft();
    return QDialog::eventFilter(watched, event);
}

// saved_ lets only the first call write. Without a grid code, as when load found no definition,
// there is nothing to store under.
void frmGDYCPMCCX::finish()
{
    if (saved_)
        return;
    saved_ = true;
    if (!gridCode_.isEmpty())
        SaveLookupColumns(*conn_, *CzxsGrid, gridCode_);
}

// QDialog's accept and reject both end here, so the columns are stored whether the user picked or
// cancelled.
void frmGDYCPMCCX::done(int r)
{
    finish();
    QDialog::done(r);
}

std::optional<ProductNamePick> PickProductName(LibraryFrame& frame, const QString& customer, const QString& typed,
                                               QWidget* parent)
{
    frmGDYCPMCCX w(frame, customer, typed, parent);
    QString why;
    if (!w.load(&why)) {
        frame.ShowMsg(QStringLiteral("此字段编码参照调入时出现错误!"), kMsgOk, kIconInformation, parent);
        w.reject();
        return std::nullopt;
    }
    // The timer can only fire once the modal loop runs, so the search and focus changes come after
    // load has filled the grid. With the dialog as context, it is dropped if the dialog goes
    // first.
    QTimer::singleShot(1, &w, &frmGDYCPMCCX::startText);
    execModal(w);
    return w.result();
}

}   // namespace qorv
