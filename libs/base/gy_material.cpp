/*
 * Shows the materials of Gy_V_material in a grid beside a class tree, and opens, deletes and
 * prints them. Toolbar keys and shortcuts meet in runKey(), and the query dialog, a class click
 * and the reload after a save all end in FillList(), which builds the SELECT and hands it to the
 * ListLoader. Rows may still be arriving after FillList() returns, so code that needs the full
 * list calls finishLoading() first. The card learns its mode and material from the frame's
 * hand-over, which openCard() and each change of the current row set. Database errors from user
 * actions are turned into messages by guarded().
 */
#include "libs/base/gy_material.h"

#include "common/documents/material/material_store.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/forms/list/list_loader.h"
#include "libs/base/gy_material_query.h"
#include "common/forms/controls/tool_keys.h"
#include "common/forms/masterdata/grid_window.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qorv::rootvale {

namespace {

const QString kEditRightKey = QStringLiteral("Gy_material_Edit");
// Names the layout for the grid and for the printer alike.
const QString kGridCode = QStringLiteral("Gy_material");
const QString kReportTitle = QStringLiteral("物料档案设置");
const QString kNotFound = QStringLiteral("可能原因：\n①该物料不存在。\n②该物料已被删除。\n③没有选择物料。");
const QString kInUse = QStringLiteral("该物料已经使用,不能删除!");
const QString kDeleteFailed = QStringLiteral("系统出现异常,该物料不能被删除!");

// The grid columns the list fills, by layout code, and the column of
// Gy_V_material each takes; prices show nothing for 0.
struct FilledColumn
{
    const char* code;
    const char* field;
    bool zeroEmpty;
};
// One table feeds both the SELECT (listColumns) and the loader's targets (placeColumns), so an
// entry added here reaches both. Column 017 is not filled; loadLayout() hides it.
const FilledColumn kColumns[] = {
    {"001", "MNumber", false},         {"002", "mname", false},       {"003", "model", false},
    {"004", "primaryunitname", false}, {"005", "purunitname", false}, {"006", "saleunitname", false},
    {"007", "caizhi", false},          {"009", "invsortname", false}, {"010", "whname", false},
    {"011", "planprice", true},        {"012", "consultcost", true},  {"013", "consultprice", true},
    {"014", "lowprice", true},         {"015", "abcsort", false},     {"016", "stopflag", false},
    {"018", "DgtSupplierName", false},
};

Gy_Material::CardOpener& opener()
{
    // A local static is built on first use, so a hook can be set even during static
    // initialization. All list windows share it.
    static Gy_Material::CardOpener o;
    return o;
}

}   // namespace

// Replaces the hook for every list window; an empty function brings back the "not finished"
// message of openCard().
void Gy_Material::setCardOpener(CardOpener o) { opener() = std::move(o); }

Gy_Material::Gy_Material(LibraryFrame& frame, QWidget* parent)
    : QWidget(parent, Qt::Window), CzxsGrid(this), frame_(frame), conn_(frame.sharedConnection()),
      printer_(frame, kGridCode, this)
{
    setObjectName(QStringLiteral("Gy_Material"));
    setWindowTitle(QStringLiteral("物料档案列表"));
    // Checked before the loader is made below, which dereferences the connection.
    if (!conn_)
        throw DbError(DbError::Other, QStringLiteral("no connection"));
    buildWindow();
    wireKeys();
    // Made before loadLayout(), which sets its row height. As a member declared after the grid and
    // the connection, it is destroyed before both.
    loader_ = std::make_unique<ListLoader>(*conn_, CzxsGrid);
    connect(loader_.get(), &ListLoader::loaded, this, [this](int rows) { setCount(rows); });
    connect(loader_.get(), &ListLoader::failed, this, [this](const DbError& e) { message(e.text(), 1); });
    loadLayout();
    BuildClassTree();
    // Comes last, so the hand-over starts at "0" even if setting up the grid moved its current row
    // and put "2" there.
    frame_.handOver().openMode = QStringLiteral("0");
}

Gy_Material::~Gy_Material() = default;

void Gy_Material::buildWindow()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    SzToolbar = textToolBar(this, QStringLiteral("SzToolbar"));
    top->addWidget(SzToolbar);
    addToolKeys(SzToolbar,
                {kPageSetupKey,
                 kPrintKey,
                 kPreviewKey,
                 {},
                 {"zj", "增加", "点击或按F5增加"},
                 kModifyKey,
                 kDeleteKey,
                 {},
                 kQueryKey,
                 kRefreshKey,
                 {},
                 kHelpKey,
                 kCloseKey},
                this, [this](const QString& name) { guarded([this, name] { runKey(name); }); });

    Pic_Title = new QWidget(this);
    Pic_Title->setObjectName(QStringLiteral("Pic_Title"));
    auto* title = new QHBoxLayout(Pic_Title);
    Lab_Title = new QLabel(QStringLiteral("物料档案列表"), Pic_Title);
    QFont big(QStringLiteral("宋体"));
    big.setPointSizeF(15);
    big.setBold(true);
    Lab_Title->setFont(big);
    QFont small(QStringLiteral("宋体"));
    small.setPointSizeF(10.5);
    Label1 = new QLabel(Pic_Title);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(small);
    lblNum = new QLabel(Pic_Title);
    lblNum->setObjectName(QStringLiteral("lblNum"));
    lblNum->setFont(small);
    lblNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    title->addSpacing(30);
    title->addWidget(Lab_Title);
    title->addSpacing(40);
    title->addWidget(Label1, 1);
    title->addWidget(lblNum);
    title->addSpacing(20);
    top->addWidget(Pic_Title);

    // The tree and the grid share the width through a splitter; the tree
    // keeps at least its narrowest width (1900 twips).
    splitter = new QSplitter(Qt::Horizontal, this);
    Tree_List = new QTreeWidget(splitter);
    Tree_List->setObjectName(QStringLiteral("Tree_List"));
    Tree_List->setHeaderHidden(true);
    // 15 twips make a pixel and the division drops the rest: 1900 / 15 gives 126 pixels.
    Tree_List->setMinimumWidth(1900 / 15);
    Tree_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid is a member, not a heap object. Members are destroyed before QWidget deletes its
    // children, so it has left the splitter by then and is not deleted a second time.
    CzxsGrid.setParent(splitter);
    CzxsGrid.setObjectName(QStringLiteral("CzxsGrid"));
    splitter->addWidget(Tree_List);
    splitter->addWidget(&CzxsGrid);
    // Extra width goes to the grid when the window grows; the tree keeps its width.
    splitter->setStretchFactor(1, 1);
    splitter->setCollapsible(0, false);
    splitter->setSizes({2745 / 15, 8895 / 15});
    top->addWidget(splitter, 1);

    // Single shot: each materialSaved() leads to at most one reload.
    Timer2 = new QTimer(this);
    Timer2->setSingleShot(true);
    Timer2->setInterval(1);
    connect(Timer2, &QTimer::timeout, this, [this] { guarded([this] { reload(); }); });

    connect(Tree_List, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* n) { guarded([this, n] { classClicked(n); }); });
    // The member was initialized with a null widget; it gets the real tree here, which
    // BuildClassTree() needs.
    classTree_ = CodeTree(Tree_List, QStringLiteral("库存物料分类"));
    CodeTree::followExpansion(Tree_List);
    connect(&CzxsGrid, &Grid::dblClick, this, [this] {
        // A double click on a heading row must not open the card of the row that happens to be
        // current.
        if (isDataRow(CzxsGrid.mouseRow()))
            guarded([this] { ShowMaterialCard(); });
    });
    // The current row is the card's material.
    connect(&CzxsGrid, &Grid::rowColChange, this, [this] {
        // On a heading row the hand-over keeps the material it last held.
        if (!isDataRow(CzxsGrid.row()))
            return;
        frame_.handOver().openMode = QStringLiteral("2");
        frame_.handOver().openId = currentMaterial();
    });
    // The window keeps at least 10000 by 7000 twips, the grid at least 5000 twips beside the tree.
    setMinimumSize(10000 / 15, 7000 / 15);
    CzxsGrid.setMinimumWidth(4800 / 15);
    resize(13095 / 15, 9030 / 15);
}

void Gy_Material::wireKeys()
{
    auto shortcut = [this](QKeySequence seq, const char* k) {
        const QString name = QString::fromLatin1(k);
        // Triggering the toolbar action instead of calling runKey() gives a shortcut the same path
        // as a click, guarded() included.
        addKeyShortcut(
            this, seq, [this, name] { return key(name); }, [this, name] { key(name)->trigger(); });
    };
    shortcut(QKeySequence(Qt::Key_F5), "zj");
    shortcut(QKeySequence(Qt::Key_F3), "xg");
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), "dy");
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_D), "sc");
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), "cx");
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_X), "fh");
}

void Gy_Material::loadLayout()
{
    CzxsGrid.loadLayout(frame_, kGridCode);
    // A layout may lack the column, in which case findColumn() gives a negative number and nothing
    // is hidden.
    const int r = CzxsGrid.findColumn(QStringLiteral("017"));
    if (r >= 0)
        CzxsGrid.setColHidden(r, true);
    loader_->setRowHeight(int(std::lround(CzxsGrid.layout().settings.DataRowHeight)));
}

void Gy_Material::placeColumns()
{
    // Found again at each load: the user may have dragged columns since.
    QList<ListColumn> columns;
    for (const FilledColumn& c : kColumns) {
        const int col = CzxsGrid.findColumn(QString::fromLatin1(c.code));
        if (col < 0)
            continue;   // a layout without the column shows nothing of it
        ListColumn l;
        l.col = col;
        l.field = QString::fromLatin1(c.field);
        l.zeroEmpty = c.zeroEmpty;
        columns.append(l);
    }
    loader_->setColumns(columns);
}

const QList<ListColumn>& Gy_Material::loadedColumns() const { return loader_->columns(); }

QStringList Gy_Material::listColumns() const
{
    QStringList fields;
    // Every field is selected, even one whose column the layout lacks, so the query does not
    // depend on the layout.
    for (const FilledColumn& c : kColumns)
        fields << QString::fromLatin1(c.field);
    return fields;
}

void Gy_Material::guarded(const std::function<void()>& action)
{
    // Qt does not support exceptions leaving a slot, so handlers that reach the database run
    // through here. Only DbError is caught; anything else passes on.
    try {
        action();
    } catch (const DbError& e) {
        message(e.text(), 1);
    }
}

// Takes the icon before the kind, while ShowMsg() takes the kind first.
int Gy_Material::message(const QString& text, int icon, int kind) { return frame_.ShowMsg(text, kind, icon, this); }

QAction* Gy_Material::key(const QString& name) const { return toolKey(SzToolbar, name); }

// Null while no query dialog exists; callers must test for it.
Gy_MaterialQuery* Gy_Material::queryWindow() const { return qobject_cast<Gy_MaterialQuery*>(queryDialog()); }

void Gy_Material::runKey(const QString& k)
{
    if (k == QLatin1String("ymsz"))
        printer_.showPageSetup();
    else if (k == QLatin1String("dy"))
        PrintList(false);
    else if (k == QLatin1String("yl"))
        PrintList(true);
    else if (k == QLatin1String("zj"))
        NewMaterial();
    else if (k == QLatin1String("xg"))
        ShowMaterialCard();
    else if (k == QLatin1String("sc"))
        DeleteMaterial();
    else if (k == QLatin1String("cx"))
        showQueryDialog();
    else if (k == QLatin1String("sx")) {
        // Refreshing repeats the dialog query with its row limit, unlike reload(), which has none.
        // Without a dialog the key does nothing.
        if (Gy_MaterialQuery* q = queryWindow())
            applyQuery(q->conditions());
    } else if (k == QLatin1String("bz"))
        frame_.PressF1();
    else if (k == QLatin1String("fh"))
        close();
}

// ------------------------------------------------------------------ filling

bool Gy_Material::isDataRow(int row) const { return row >= CzxsGrid.fixedRows() && row < CzxsGrid.rows(); }

// The heading rows do not count: 21 rows with 1 fixed row give 20.
int Gy_Material::rowCount() const { return CzxsGrid.rows() - CzxsGrid.fixedRows(); }

bool Gy_Material::isLoading() const { return loader_->isLoading(); }

void Gy_Material::finishLoading()
{
    if (loader_->isLoading())
        loader_->finish();
}

void Gy_Material::setCount(int rows)
{
    lblNum->setText(rows == 0 ? QString() : QStringLiteral("共有记录: %1 条").arg(rows));
}

void Gy_Material::FillList(const QueryConditions& c, int maxRows)
{
    QString sql =
        QStringLiteral("SELECT ") + listColumns().join(QStringLiteral(", ")) + QStringLiteral(" FROM Gy_V_material");
    // The condition goes into the SQL as text, so callers put values into c.params and leave only
    // placeholders in c.where.
    if (!c.isEmpty())
        sql += QStringLiteral(" WHERE ") + c.where;
    sql += QStringLiteral(" ORDER BY MNumber");
    // The old count would be wrong while the new rows come in.
    lblNum->clear();
    // The loader needs its target columns before start() delivers the first rows.
    placeColumns();
    ListLoadOptions options;
    options.maxRows = maxRows;
    loader_->start(sql, c.params, options);
    // A load that ended within start() is counted here; a longer one is counted when the loader
    // signals loaded.
    if (!loader_->isLoading())
        setCount(rowCount());
}

void Gy_Material::applyQuery(const QueryConditions& conditions)
{
    // Guards itself because the dialog calls it directly, not through runKey().
    guarded([&] {
        Label1->setText(queryWindow() ? queryWindow()->customerCaption() : QString());
        FillList(conditions, kDialogRowLimit);
    });
}

// Starting a running timer restarts it, so saves in quick succession give one reload, and an error
// in the reload does not surface inside the card's save.
void Gy_Material::materialSaved() { Timer2->start(); }

void Gy_Material::reload()
{
    // A direct call also covers a reload still waiting on the timer, which would otherwise run a
    // second time.
    Timer2->stop();
    FillList(queryWindow() ? queryWindow()->conditions(false) : QueryConditions {});
}

// ------------------------------------------------------------------ class tree

void Gy_Material::BuildClassTree()
{
    // A class whose parent is not listed before it hangs under the root.
    CodeTreeTable classes(QStringLiteral("Kf_InvSort"), QStringLiteral("InvSortCode"), QStringLiteral("InvSortName"));
    classes.orphansUnderRoot = true;
    classTree_.load(*conn_, classes);
}

void Gy_Material::classClicked(QTreeWidgetItem* node)
{
    if (!node)
        return;
    // Node keys are "T" + code, so the first character is cut off. "T01" gives the pattern "01%",
    // which finds 01 and 0102; the root's bare "T" gives "%", which matches every class code.
    const QString code = CodeTree::key(node).mid(1).trimmed();
    // likeLiteral() pairs with ESCAPE '!': wildcard characters within a code must match as
    // themselves.
    FillList({QStringLiteral("invsortcode LIKE ? ESCAPE '!'"), {likeLiteral(code) + QLatin1Char('%')}});
}

// ------------------------------------------------------------------ card

QString Gy_Material::currentMaterial() const
{
    // Looked up on each call, since the user can drag the columns. Callers take an empty result as
    // "no material".
    const int codeCol = CzxsGrid.findColumn(QStringLiteral("001"));
    if (!isDataRow(CzxsGrid.row()) || codeCol < 0)
        return QString();
    return CzxsGrid.textMatrix(CzxsGrid.row(), codeCol).trimmed();
}

bool Gy_Material::moveCurrentRow(int which)
{
    // Without this, "last" would mean the last row loaded so far.
    finishLoading();
    if (rowCount() <= 0)
        return false;
    // Previous and next stop at the ends. With 1 fixed row and 5 rows the data rows are 1 to 4;
    // next from 4 stays at 4, and the method returns false.
    const int first = CzxsGrid.fixedRows();
    const int last = CzxsGrid.rows() - 1;
    const int now = CzxsGrid.row();
    int to = now;
    switch (which) {
    case 0: to = first; break;
    case 1: to = std::max(first, now - 1); break;
    case 2: to = std::min(last, now + 1); break;
    case 3: to = last; break;
    default: return false;
    }
    if (to == now && isDataRow(now))
        return false;
    // Selecting fires rowColChange, which updates the hand-over. The column stays as it was, but
    // is moved out of the fixed columns.
    CzxsGrid.select(to, std::max(CzxsGrid.col(), CzxsGrid.fixedCols()));
    CzxsGrid.showCell(to, std::max(CzxsGrid.col(), CzxsGrid.fixedCols()));
    return true;
}

void Gy_Material::openCard(const QString& mode, const QString& number)
{
    HandOver& h = frame_.handOver();
    h.openMode = mode;
    // For a new material openId keeps its earlier value, so a card in mode "1" must not rely on
    // it.
    if (mode == QLatin1String("2"))
        h.openId = number;
    if (!opener()) {
        frame_.ShowMsg(frame_.profile().notFinishedText, kMsgOk, frame_.profile().notFinishedIcon, this);
        return;
    }
    opener()(frame_, *this, mode, number);
}

void Gy_Material::NewMaterial()
{
    // The right comes first: a refusal leaves the hand-over untouched.
    if (!frame_.CheckFunctionRight(kEditRightKey, frame_.login().OperatorCode, 1, true, true))
        return;
    openCard(QStringLiteral("1"), QString());
}

void Gy_Material::ShowMaterialCard()
{
    if (rowCount() <= 0)
        return;
    const QString number = currentMaterial();
    // Reads the material from the database again, because someone may have deleted it since the
    // list was loaded.
    if (number.isEmpty() || material::materialCard(*conn_, number).isEmpty()) {
        message(kNotFound, 4);
        return;
    }
    frame_.handOver().listCondition.clear();
    openCard(QStringLiteral("2"), number);
}

void Gy_Material::DeleteMaterial()
{
    if (!frame_.CheckFunctionRight(kEditRightKey, frame_.login().OperatorCode, 1, true, true))
        return;
    // The question below runs its own event loop, in which a running load could go on adding rows;
    // finishing it first keeps the row number and the count steady.
    finishLoading();
    const int row = CzxsGrid.row();
    if (!isDataRow(row))
        return;
    if (message(QStringLiteral("确定要删除当前记录吗?"), 2, 2) != kAnswerOk)
        return;
    const QString number = currentMaterial();
    try {
        // A returned value is the work order that names the material, and nothing was deleted; an
        // empty result means the delete went through.
        if (const std::optional<QString> order = material::deleteMaterial(*conn_, number)) {
            message(QStringLiteral("该产品名称已被工单 ") + *order + QStringLiteral(" 使用,不能删除!"), 1);
            return;
        }
    } catch (const DbError& e) {
        // Caught here rather than in guarded(), so the user sees "in use" for a foreign key
        // violation and a general refusal for other errors, not the database's own text.
        message(e.kind() == DbError::ForeignKeyViolation ? kInUse : kDeleteFailed, 1);
        return;
    }
    // Reached only after a successful delete. Taking out the one row spares a reload and keeps the
    // rest of the list in place.
    CzxsGrid.removeItem(row);
    setCount(rowCount());
}

// ------------------------------------------------------------------ print, close

void Gy_Material::PrintList(bool preview)
{
    // The printer works from the grid, so all rows must be in it first.
    finishLoading();
    const QString header = Label1->text().isEmpty() ? QStringLiteral(" ") : Label1->text();
    if (preview)
        printer_.preview(CzxsGrid, kReportTitle, header);
    else
        printer_.print(CzxsGrid, kReportTitle, header);
}

void Gy_Material::keyPressEvent(QKeyEvent* e)
{
    // Keys reach the window only while none of its controls holds the
    // focus: Enter moves on as Tab does, the apostrophe is dropped.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->text() == QLatin1String("'"))
        return;
    QWidget::keyPressEvent(e);
}

void Gy_Material::closeEvent(QCloseEvent* e)
{
    // Closing a widget only hides it unless it is set to be deleted, so a running load is stopped
    // here instead of filling a hidden grid.
    loader_->cancel();
    storeColumnWidths(CzxsGrid);
    Label1->clear();
    QWidget::closeEvent(e);
}

}   // namespace qorv::rootvale
