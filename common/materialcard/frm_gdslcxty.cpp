/*
 * Turns the texts of the condition boxes into a parameterised query, lets a ListLoader fill the
 * grid with the work orders found, and passes the chosen row on through the frame's hand-over. The
 * constructor builds the window, loads the grid layout and only then looks up columns by their
 * layout codes, because the loader's mapping rests on them. Toolbar keys go through guarded() to
 * runKey(). Choosing ends the dialog with its contents kept, while every way out without a choice
 * runs through leave().
 */
#include "common/materialcard/frm_gdslcxty.h"

#include "common/frame/library_frame.h"
#include "common/frame/text_routines.h"
#include "common/list/date_cell.h"
#include "common/list/list_loader.h"
#include "common/lookup/condition_box.h"
#include "common/list/number_text.h"
#include "common/masterdata/window_keys.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace qorv {

namespace {

const QString kGridCode = QStringLiteral("Gy_gdcxList");

// The number at the start of a text ("1000", "12.5kg" → 12.5); 0 when it does not start with one.
double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    // Lets a single decimal point through: "12.5.3" stops at the second point and gives 12.5.
    bool point = false;
    while (end < t.size() && (t[end].isDigit() || (!point && t[end] == QLatin1Char('.')))) {
        point = point || t[end] == QLatin1Char('.');
        ++end;
    }
    bool ok = false;
    const double d = t.left(end).toDouble(&ok);
    // A lone sign or a text such as "kg" leaves nothing to convert, so it counts as 0 in the sum.
    return ok ? d : 0;
}

} // namespace

frmGDSLCXTY::frmGDSLCXTY(LibraryFrame& frame, QWidget* parent)
    : QDialog(parent), CzxsGrid(this), lookups(frame, this), frame_(frame), conn_(frame.sharedConnection())
{
    setObjectName(QStringLiteral("frmGDSLCXTY"));
    setWindowTitle(QStringLiteral("工程单查询"));
    if (!conn_)
        throw DbError(DbError::Other, QStringLiteral("no connection"));
    buildWindow();

    loader_ = std::make_unique<ListLoader>(*conn_, CzxsGrid);
    CzxsGrid.loadLayout(frame_, kGridCode);
    // These are positions in the grid, not layout codes like "005"; the test against cols() allows
    // a layout with fewer columns.
    for (int col : {7, 8, 9, 10, 11, 12, 17, 18})
        if (col < CzxsGrid.cols())
            CzxsGrid.setColHidden(col, true);
    // Layout column code and the query field shown in it. The codes 002, 006 and 015 are left out
    // because the row fill below computes their cells.
    const struct
    {
        const char* code;
        const char* field;
    } texts[] = {{"001", "scdh"}, {"003", "khmc"}, {"004", "yjzl"}, {"005", "yjmc"}, {"007", "yjdw"},
                 {"012", "jbr"},  {"013", "zdr"},  {"014", "Checker"}};
    QList<ListColumn> columns;
    for (const auto& t : texts) {
        const int col = CzxsGrid.findColumn(QString::fromLatin1(t.code));
        if (col < 0)
            continue;
        ListColumn c;
        c.col = col;
        c.field = QString::fromLatin1(t.field);
        columns.append(c);
    }
    loader_->setColumns(columns);
    const int dateCol = CzxsGrid.findColumn(QStringLiteral("002"));
    const int quantityCol = CzxsGrid.findColumn(QStringLiteral("006"));
    const int deliveryCol = CzxsGrid.findColumn(QStringLiteral("015"));
    // The column numbers are captured by value: rows are filled after a later query, when the
    // constructor's locals are gone.
    loader_->setRowFill([=](const Row& r, QStringList& cells) {
        if (dateCol >= 0)
            cells[dateCol] = listDateText(r, "kdrq");
        if (deliveryCol >= 0)
            cells[deliveryCol] = listDateText(r, "jhrq");
        if (quantityCol >= 0) {
            // The three quantities are stored as texts that may carry a unit: "1000", "500 pcs"
            // and a null add up to 1500.
            double sum = 0;
            for (const char* f : {"yjsl", "yjsla", "yjslb"})
                sum += r.isNull(f) ? 0 : leadingNumber(r.string(f));
            cells[quantityCol] = shortestNumberText(sum);
        }
    });
    loader_->setRowHeight(int(std::lround(CzxsGrid.layout().settings.DataRowHeight)));
}

// Defined here, where ListLoader is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
frmGDSLCXTY::~frmGDSLCXTY() = default;

void frmGDSLCXTY::buildWindow()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    SzToolbar = textToolBar(this, QStringLiteral("SzToolbar"));
    top->addWidget(SzToolbar);
    addToolKeys(SzToolbar,
                {{"ymsz", "设置"}, {"dy", "打印"}, {"yl", "预览"}, {"zj", "确定"}, {"xg", "修改"},
                 {"sc", "删除"},   {"sh", "审核"}, {"qs", "弃审"}, {"jqjs", "结算"}, {"cx", "查询"},
                 {"sx", "刷新"},   {"bz", "帮助"}, {"fh", "退出"}},
                this, [this](const QString& name) { guarded([this, name] { runKey(name); }); });
    // Every key is shown; only "确定", "查询" and "退出" act here (runKey passes the others over).

    auto* frameBox = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* grid = new QGridLayout(frameBox);
    // Each condition takes three grid columns for label, box and button, so col 1 uses columns 3,
    // 4 and 5. A null button pointer means a box without a lookup.
    auto box = [&](int i, const char* caption, int row, int col, QPushButton** button, bool readOnly) {
        LrText[i] = new QLineEdit(frameBox);
        LrText[i]->setObjectName(QStringLiteral("LrText_%1").arg(i));
        LrText[i]->setReadOnly(readOnly);
        auto* label = new QLabel(QString::fromUtf8(caption), frameBox);
        grid->addWidget(label, row, col * 3);
        grid->addWidget(LrText[i], row, col * 3 + 1);
        if (button) {
            *button = new QPushButton(QStringLiteral("..."), frameBox);
            (*button)->setFixedWidth(24);
            (*button)->setFocusPolicy(Qt::NoFocus);
            grid->addWidget(*button, row, col * 3 + 2);
        }
        return label;
    };
    // The date boxes cannot be typed in; their lookup has to deliver yyyy-MM-dd, the form
    // conditions() parses.
    box(0, "开单日期范围(开始):", 0, 0, &Kvcommanda, true);
    box(1, "开单日期范围(结束):", 1, 0, &Kvcommandb, true);
    box(3, "业务员:", 0, 1, &Kvcommandd, false);
    box(4, "制单人:", 1, 1, &Kvcommande, false);
    box(5, "客户名称:", 2, 0, &Kvcommandf, false);
    // The customer box moves to span columns 1 to 4, with its button in column 5. removeWidget()
    // only takes a widget out of the layout and does not delete it.
    grid->removeWidget(LrText[5]);
    grid->addWidget(LrText[5], 2, 1, 1, 4);
    grid->removeWidget(Kvcommandf);
    grid->addWidget(Kvcommandf, 2, 5);
    // Box 2 is never shown but must exist, since conditions() and the clearing loops use every
    // entry of LrText without a null test.
    QLabel* hiddenLabel = box(2, "工单编号:", 3, 0, nullptr, false);
    hiddenLabel->hide();
    LrText[2]->hide();
    Command1 = new QPushButton(QStringLiteral("全清"), frameBox);
    Command1->setObjectName(QStringLiteral("Command1"));
    // In a QDialog an auto-default button can be clicked by Enter, which here would wipe the
    // conditions while the user is typing them.
    Command1->setAutoDefault(false);
    grid->addWidget(Command1, 2, 6);
    top->addWidget(frameBox);
    // The grid is a member, not a heap object: it is destroyed before the QWidget base deletes its
    // children and drops out of the parent by itself.
    CzxsGrid.setParent(this);
    CzxsGrid.setObjectName(QStringLiteral("CzxsGrid"));
    top->addWidget(&CzxsGrid, 1);

    connect(Command1, &QPushButton::clicked, this, &frmGDSLCXTY::clearConditions);
    connect(Kvcommanda, &QPushButton::clicked, this, [this] { fieldLookup(0, 1, QString()); });
    connect(Kvcommandb, &QPushButton::clicked, this, [this] { fieldLookup(1, 1, QString()); });
    connect(Kvcommandd, &QPushButton::clicked, this, [this] { fieldLookup(3, 0, QStringLiteral("gy_person")); });
    connect(Kvcommande, &QPushButton::clicked, this, [this] { fieldLookup(4, 0, QStringLiteral("kf_CzyHelp")); });
    connect(Kvcommandf, &QPushButton::clicked, this,
            [this] { fieldLookup(5, 0, QStringLiteral("Xs_CZ_CustomerSCD")); });
    // mouseRow() tells where the click fell, so a double click on the headings chooses nothing;
    // ChooseWorkOrder() then takes the current row.
    connect(&CzxsGrid, &Grid::dblClick, this, [this] {
        if (isDataRow(CzxsGrid.mouseRow()))
            ChooseWorkOrder();
    });
    resize(900, 560);
}

// Runs an action and shows a DbError as a message over this window; other exceptions pass through.
void frmGDSLCXTY::guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), 0, 1, this);
    }
}

QAction* frmGDSLCXTY::key(const QString& name) const
{
    return toolKey(SzToolbar, name);
}

bool frmGDSLCXTY::isDataRow(int row) const
{
    // Rows below fixedRows() are headings: with 1 fixed row and 3 rows in all, rows 1 and 2 hold
    // data.
    return row >= CzxsGrid.fixedRows() && row < CzxsGrid.rows();
}

void frmGDSLCXTY::finishLoading()
{
    if (loader_->isLoading())
        loader_->finish();
}

void frmGDSLCXTY::runKey(const QString& k)
{
    if (k == QLatin1String("zj")) {
        if (CzxsGrid.rows() > CzxsGrid.fixedRows() && isDataRow(CzxsGrid.row()))
            ChooseWorkOrder();
    } else if (k == QLatin1String("cx")) {
        QueryWorkOrders();
    } else if (k == QLatin1String("fh")) {
        leave();
    }
}

void frmGDSLCXTY::fieldLookup(int box, int kind, const QString& helpCode)
{
    lookupIntoBox(lookups, LrText[box], kind, helpCode);
}

void frmGDSLCXTY::clearConditions()
{
    // The tags left behind do not affect a query, because conditions() reads the texts only.
    for (QLineEdit* e : LrText)
        e->clear();
}

QueryConditions frmGDSLCXTY::conditions() const
{
    QueryConditions c;
    // Adds a condition and its value together, so the nth "?" in where always matches the nth
    // entry of params.
    auto add = [&c](const QString& condition, const QVariant& value) {
        c.where += (c.where.isEmpty() ? QString() : QStringLiteral(" AND ")) + condition;
        c.params << value;
    };
    // An order date with a time of day counts as its day.
    const QDate first = QDate::fromString(LrText[0]->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!LrText[0]->text().trimmed().isEmpty())
        add(QStringLiteral("kdrq >= ?"), QDateTime(first, QTime(0, 0)));
    const QDate last = QDate::fromString(LrText[1]->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
    // The upper bound is midnight after the last day: with the 31st chosen, an order made at 15:20
    // on the 31st still counts.
    if (!LrText[1]->text().trimmed().isEmpty())
        add(QStringLiteral("kdrq < ?"), QDateTime(last.addDays(1), QTime(0, 0)));
    // The column names are joined into the SQL text, so they must stay literals of this table;
    // what the user types travels as a parameter.
    const struct
    {
        int box;
        const char* column;
    } contains[] = {{2, "scdh"}, {3, "jbr"}, {4, "zdr"}, {5, "khmc"}};
    for (const auto& k : contains) {
        const QString text = LrText[k.box]->text().trimmed();
        // "ab" is searched as "%ab%", anywhere in the column. The ESCAPE sign must be the one
        // likeLiteral() uses.
        if (!text.isEmpty())
            add(QString::fromLatin1(k.column) + QStringLiteral(" LIKE ? ESCAPE '!'"),
                QLatin1Char('%') + likeLiteral(text) + QLatin1Char('%'));
    }
    return c;
}

void frmGDSLCXTY::QueryWorkOrders()
{
    const QueryConditions c = conditions();
    // The loader's columns and the row fill read these fields by name, so a field dropped here
    // must be dropped there too.
    QString sql = QStringLiteral("SELECT scdh, kdrq, khmc, yjzl, yjmc, yjsl, yjsla, yjslb, yjdw, jbr, zdr, Checker, jhrq "
                                 "FROM YW_printGD");
    if (!c.isEmpty())
        sql += QStringLiteral(" WHERE ") + c.where;
    sql += QStringLiteral(" ORDER BY scdh");
    loader_->start(sql, c.params);
}

void frmGDSLCXTY::ChooseWorkOrder()
{
    // Loading ends before the current row is read, so the row test and the cell texts see the same
    // finished grid.
    finishLoading();
    if (!isDataRow(CzxsGrid.row()))
        return;
    const int row = CzxsGrid.row();
    const int name = CzxsGrid.findColumn(QStringLiteral("005"));
    const int code = CzxsGrid.findColumn(QStringLiteral("001"));
    HandOver& h = frame_.handOver();
    // A layout without the column gives an empty text; an empty code reads as no choice to the
    // caller.
    h.name = name < 0 ? QString() : CzxsGrid.textMatrix(row, name).trimmed();
    h.code = code < 0 ? QString() : CzxsGrid.textMatrix(row, code).trimmed();
    chosen_ = true;
    done(QDialog::Accepted);
}

void frmGDSLCXTY::leave()
{
    // Stops the loading first, so that no late rows reach the grid emptied below.
    loader_->cancel();
    frame_.handOver().code.clear();
    frame_.handOver().name.clear();
    storeColumnWidths(CzxsGrid);
    // The next showing starts afresh.
    for (QLineEdit* e : LrText) {
        e->clear();
        // Setting an invalid QVariant removes the property, so the code of an earlier lookup does
        // not outlive its text.
        e->setProperty("Tag", QVariant());
    }
    // Keeps the heading rows and drops the data rows.
    CzxsGrid.setRows(CzxsGrid.fixedRows());
    chosen_ = false;
    // The base version is named on purpose: the reject() of this class calls leave(), so a plain
    // call would recurse without end.
    QDialog::reject();
}

// QDialog calls this for the Escape key, which therefore empties the hand-over and the window like
// "退出".
void frmGDSLCXTY::reject()
{
    leave();
}

void frmGDSLCXTY::closeEvent(QCloseEvent* e)
{
    // The close box leaves without a choice; reject() does the rest.
    e->ignore();
    leave();
}

} // namespace qorv
