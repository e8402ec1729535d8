#include "common/doclist/document_list_window.h"

#include "common/frame/library_frame.h"
#include "common/frame/operator_tests.h"
#include "common/frame/text_routines.h"
#include "common/frame/wait_notice.h"
#include "common/layout/column_settings.h"
#include "common/layout/sum_row.h"
#include "common/list/date_cell.h"
#include "common/list/list_loader.h"
#include "common/list/number_text.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace qorv {

namespace {

const QString kWaitText = QStringLiteral("数据正在处理中,请稍侯...");

// A stored number as it is; a text by its leading number; NULL as nothing.
std::optional<double> numberOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toDouble();
    default:
        return Val(v.toString().trimmed());
    }
}

} // namespace

DocumentListWindow::DocumentListWindow(LibraryFrame &frame, const DocumentListOptions &options, QWidget *parent)
    : QWidget(parent),
      CxbbGrid(frame, options.gridCode),
      printer(frame, options.gridCode, this),
      frame_(frame),
      options_(options),
      conn_(frame.sharedConnection())
{
    setObjectName(QStringLiteral("DocumentListWindow"));
    setWindowTitle(options_.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    frame_.handOver().reportCode = options_.gridCode;
    auto *layout = new QVBoxLayout(this);
    SzToolbar = new QToolBar(this);
    SzToolbar->setObjectName(QStringLiteral("SzToolbar"));
    layout->addWidget(SzToolbar);
    addKey(QStringLiteral("ymsz"), QStringLiteral("设置"), QString());
    addKey(QStringLiteral("dy"), QStringLiteral("打印"), QStringLiteral("点击或按Ctrl+P打印"));
    addKey(QStringLiteral("yl"), QStringLiteral("预览"), QString());
    addKey(QStringLiteral("bx"), QStringLiteral("表项"), QString());
    SzToolbar->addSeparator();
    addKey(QStringLiteral("cx"), QStringLiteral("查询"), QStringLiteral("点击或按Ctrl+F查询"));
    if (options_.documentActions) {
        addKey(QStringLiteral("Bill"), QStringLiteral("单据"), QString());
        SzToolbar->addSeparator();
        addKey(QStringLiteral("xz"), QStringLiteral("新增"), QStringLiteral("点击或按F5增加"));
        addKey(QStringLiteral("sc"), QStringLiteral("删除"), QStringLiteral("点击或按Ctrl+D删除"));
    }
    for (const ListKey &k : options_.extraKeys) {
        addKey(k.name, k.caption, k.tip);
        keys_.value(k.name)->setEnabled(bool(k.action));
    }
    SzToolbar->addSeparator();
    addKey(QStringLiteral("bz"), QStringLiteral("帮助"), QStringLiteral("点击或按F1帮助"));
    addKey(QStringLiteral("fh"), QStringLiteral("退出"), QStringLiteral("点击或按Ctrl+X退出"));

    Pic_Title = new QWidget(this);
    Pic_Title->setObjectName(QStringLiteral("Pic_Title"));
    auto *titleLayout = new QHBoxLayout(Pic_Title);
    Lab_Title = new QLabel(options_.caption, Pic_Title);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(12);
    f.setBold(true);
    Lab_Title->setFont(f);
    titleLayout->addWidget(Lab_Title);
    for (const auto &[colour, caption] : options_.legend) {
        auto *s = new QLabel(Pic_Title);
        s->setFixedSize(13, 13);
        s->setAutoFillBackground(true);
        QPalette p = s->palette();
        p.setColor(QPalette::Window, colour);
        s->setPalette(p);
        titleLayout->addWidget(s);
        titleLayout->addWidget(new QLabel(caption, Pic_Title));
    }
    titleLayout->addStretch();
    lblNum = new QLabel(Pic_Title);
    lblNum->setObjectName(QStringLiteral("lblNum"));
    titleLayout->addWidget(lblNum);
    layout->addWidget(Pic_Title);
    Lab_Conditions = new QLabel(this);
    Lab_Conditions->setObjectName(QStringLiteral("Lab_Conditions"));
    Lab_Conditions->setVisible(bool(options_.conditionCaption));
    layout->addWidget(Lab_Conditions);

    CxbbGrid.setParent(this);
    CxbbGrid.setObjectName(QStringLiteral("CxbbGrid"));
    layout->addWidget(&CxbbGrid, 1);
    for (const auto &[code, heading] : options_.headings) {
        const int c = CxbbGrid.findColumn(code);
        if (c >= 0)
            CxbbGrid.setTextMatrix(0, c, heading);
    }
    resolveColumns();
    connect(&CxbbGrid, &Grid::afterMoveColumn, this, [this] { resolveColumns(); });
    connect(&CxbbGrid, &Grid::dblClick, this, [this] {
        if (options_.documentActions)
            runKey(QStringLiteral("Bill"));
    });

    loader_ = new ListLoader(*conn_, CxbbGrid, this);
    loader_->setRowHeight(int(std::lround(CxbbGrid.layout().settings.DataRowHeight)));
    if (options_.rowColours)
        loader_->setRowColours([this](const Row &r, ListLoader::RowColours &c) {
            c.firstCol = CxbbGrid.beginCol();
            options_.rowColours(r, c.firstCol, c.row, c.text);
        });
    connect(loader_, &ListLoader::loaded, this, &DocumentListWindow::onLoaded);
    connect(loader_, &ListLoader::failed, this, [this](const DbError &e) { message(e.text(), kIconError); });

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { RefreshList(false); });
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    resize(1000, 600);
}

DocumentListWindow::~DocumentListWindow() = default;

void DocumentListWindow::addKey(const QString &name, const QString &caption, const QString &tip)
{
    QAction *a = SzToolbar->addAction(caption);
    a->setObjectName(name);
    a->setToolTip(tip.isEmpty() ? caption : tip);
    connect(a, &QAction::triggered, this, [this, name] { runKey(name); });
    keys_.insert(name, a);
}

int DocumentListWindow::message(const QString &text, int icon, int kind)
{
    return frame_.ShowMsg(text, kind, icon, this);
}

bool DocumentListWindow::right()
{
    return options_.editRight.isEmpty()
        || frame_.CheckFunctionRight(options_.editRight, frame_.login().OperatorCode, 1, true, true);
}

void DocumentListWindow::resolveColumns()
{
    // Columns 0 and the fixed ones hold the id and what open and delete read back: a coded
    // value whose key the layout lacks (or puts there) is dropped rather than written over them.
    int firstFree = 1;
    for (const ListCell &c : options_.cells)
        if (c.code.isEmpty())
            firstFree = std::max(firstFree, c.col + 1);
    cellCols_.clear();
    for (const ListCell &c : options_.cells) {
        int col = c.code.isEmpty() ? c.col : CxbbGrid.findColumn(c.code);
        if (!c.code.isEmpty() && col < firstFree)
            col = -1;
        cellCols_ << col;
    }
}

void DocumentListWindow::resolveFields(const Row &r)
{
    // The result's columns by name, once a load: every row of it has them in the same places.
    QHash<QString, int> at;
    for (int i = r.columnCount() - 1; i >= 0; --i)
        at.insert(r.columnName(i).trimmed().toLower(), i);
    const auto index = [&](const QString &field) {
        if (field.isEmpty())
            return -1;
        const int i = at.value(field.toLower(), -1);
        if (i < 0)
            throw DbError(DbError::Other, QStringLiteral("The result has no column \"%1\".").arg(field));
        return i;
    };
    idField_ = index(options_.idColumn);
    fieldAt_.clear();
    minusAt_.clear();
    ofAt_.clear();
    for (const ListCell &c : options_.cells) {
        fieldAt_ << index(c.field);
        minusAt_ << index(c.minus);
        ofAt_ << index(c.of);
    }
    fieldsResolved_ = true;
}

void DocumentListWindow::setLoaderColumns()
{
    QList<ListColumn> columns;
    ListColumn id;
    id.col = 0;
    id.field = options_.idColumn;
    columns << id;
    byLoader_.clear();
    bool fill = false;
    for (int i = 0; i < options_.cells.size(); ++i) {
        const ListCell &c = options_.cells.at(i);
        const bool plain = c.kind == CellKind::Text || c.kind == CellKind::Date || c.kind == CellKind::NameAfterDot
            || (c.kind == CellKind::NumberNotZero && c.minus.isEmpty());
        const bool own = plain && c.total < 0 && cellCols_.at(i) >= 0;
        byLoader_ << own;
        if (!own) {
            fill = fill || cellCols_.at(i) >= 0 || c.total >= 0;
            continue;
        }
        ListColumn l;
        l.col = cellCols_.at(i);
        l.field = c.field;
        l.date = c.kind == CellKind::Date;
        l.afterDot = c.kind == CellKind::NameAfterDot;
        l.zeroEmpty = c.kind == CellKind::NumberNotZero;
        columns << l;
    }
    loader_->setColumns(columns);
    if (fill)
        loader_->setRowFill([this](const Row &r, QStringList &cells) { fillRow(r, cells); });
    else
        loader_->setRowFill({});
}

void DocumentListWindow::fillRow(const Row &r, QStringList &cells)
{
    if (!fieldsResolved_)
        resolveFields(r);
    auto put = [&](int col, QString text) {
        if (col >= 0 && col < cells.size())
            cells[col] = std::move(text);
    };
    for (int i = 0; i < options_.cells.size(); ++i) {
        if (byLoader_.at(i))
            continue;
        const ListCell &c = options_.cells.at(i);
        const int field = fieldAt_.at(i);
        std::optional<double> n;
        QString text;
        switch (c.kind) {
        case CellKind::Text: text = r.string(field).trimmed(); break;
        case CellKind::Date: text = listDateText(r.value(field)); break;
        case CellKind::NameAfterDot: text = TextAfterLastDot(r.string(field).trimmed()); break;
        case CellKind::Pattern:
            n = numberOf(r.value(field));
            if (n)
                text = Format(*n, c.pattern);
            break;
        case CellKind::Number:
            n = numberOf(r.value(field)).value_or(0);
            text = shortestNumberText(*n);
            break;
        case CellKind::Percent:
            text = percentText(numberOf(r.value(field)).value_or(0), numberOf(r.value(ofAt_.at(i))).value_or(0));
            break;
        case CellKind::NumberNotZero:
            n = numberOf(r.value(field));
            if (n && minusAt_.at(i) >= 0) {
                const std::optional<double> m = numberOf(r.value(minusAt_.at(i)));
                n = m ? std::optional<double>(*n - *m) : std::nullopt;
            }
            if (n && *n != 0)
                text = shortestNumberText(*n);
            break;
        }
        if (c.total >= 0 && n) {
            if (totals_.size() <= c.total)
                totals_.resize(c.total + 1);
            totals_[c.total] += *n;
        }
        put(cellCols_.at(i), std::move(text));
    }
}

void DocumentListWindow::applyQuery(const QueryConditions &conditions)
{
    condition_ = conditions;
    queried_ = true;
    if (options_.conditionCaption && queryDialog()) {
        try {
            Lab_Conditions->setText(options_.conditionCaption(frame_, *queryDialog()));
        } catch (const DbError &e) {
            message(e.text(), kIconError);
        }
    }
    requestReload();
    setFocus();
}

void DocumentListWindow::requestReload()
{
    Timer1->start();
}

QString DocumentListWindow::listStatement(QVariantList &params) const
{
    // Before any query the list selects nothing.
    QStringList terms{queried_ ? (condition_.isEmpty() ? QStringLiteral("1 = 1") : condition_.where)
                               : QStringLiteral("1 = 2")};
    params = queried_ ? condition_.params : QVariantList();
    if (!options_.makerRoleColumn.isEmpty()) {
        const QueryConditions role = RoleDataCondition(frame_, options_.makerRoleColumn, QString());
        terms << role.where;
        params << role.params;
    }
    const QString where = terms.join(QStringLiteral(") AND ("));
    const QString order = options_.orderBy.isEmpty() ? options_.idColumn : options_.orderBy;
    if (!options_.conditionedSource.isEmpty())
        return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT %4")
            .arg(selectList(), QString(options_.conditionedSource).replace(QStringLiteral("%1"), where), order)
            .arg(rowCap());
    return QStringLiteral("SELECT %1 FROM %2 WHERE (%3) ORDER BY %4 LIMIT %5")
        .arg(selectList(), options_.view, where, order)
        .arg(rowCap());
}

QString DocumentListWindow::selectList() const
{
    if (!options_.rowFields)
        return QStringLiteral("*");
    // Only the columns the rows are made of: the id, the cells' fields and what the colours read.
    QStringList fields{options_.idColumn};
    const auto add = [&](const QString &f) {
        if (!f.isEmpty() && !fields.contains(f, Qt::CaseInsensitive))
            fields << f;
    };
    for (const ListCell &c : options_.cells) {
        add(c.field);
        add(c.minus);
        add(c.of);
    }
    for (const QString &f : options_.colourFields)
        add(f);
    return fields.join(QStringLiteral(", "));
}

int DocumentListWindow::rowCap() const
{
    return options_.rowCapFromLogin ? std::max(frame_.login().RecCountOption, 0) : options_.maxRows;
}

void DocumentListWindow::RefreshList(bool keep)
{
    Timer1->stop();
    // The dialog's OK stored its conditions (applyQuery); a refresh reuses them as they were.
    Q_UNUSED(keep);
    try {
        WaitNotice wait(kWaitText, this);
        QVariantList params;
        const QString sql = listStatement(params);
        totals_.clear();
        totalRowAt_ = -1;
        fieldsResolved_ = false;
        setLoaderColumns();
        lblNum->clear();
        ListLoadOptions o;
        o.maxRows = rowCap();
        CxbbGrid.setRedraw(true);
        loader_->start(sql, params, o);
    } catch (const DbError &e) {
        message(e.text(), kIconError);
    }
}

void DocumentListWindow::finishLoad()
{
    loader_->finish();
}

void DocumentListWindow::onLoaded(int rows)
{
    addTotalRow();
    if (options_.showCount)
        lblNum->setText(QStringLiteral("共有记录: %1 条").arg(rows));
}

void DocumentListWindow::addTotalRow()
{
    totalRowAt_ = -1;
    if (options_.totalRow == TotalRow::Layout) {
        if (dataRows() > 0 && CxbbGrid.layout().settings.ShowSumGrid) {
            AddSumRow(CxbbGrid, CxbbGrid.layout(), CxbbGrid.beginCol());
            totalRowAt_ = CxbbGrid.rows() - 1;
        }
    } else if (options_.totalRow == TotalRow::Own) {
        const int row = CxbbGrid.rows();
        CxbbGrid.setRows(row + 1);
        const int captionCol = CxbbGrid.findColumn(options_.totalCaptionCode);
        if (captionCol > 0)
            CxbbGrid.setTextMatrix(row, captionCol, QStringLiteral("合计"));
        for (int i = 0; i < options_.cells.size(); ++i) {
            const ListCell &c = options_.cells.at(i);
            const double v = c.total >= 0 && c.total < totals_.size() ? totals_.at(c.total) : 0;
            if (c.total >= 0 && v != 0 && cellCols_.at(i) > 0)
                CxbbGrid.setTextMatrix(row, cellCols_.at(i), shortestNumberText(v));
            if (c.kind == CellKind::Percent && cellCols_.at(i) > 0)
                CxbbGrid.setTextMatrix(row, cellCols_.at(i), percentText(totalOf(c.field), totalOf(c.of)));
        }
        if (options_.totalColour.isValid())
            CxbbGrid.setRangeBackColor(row, 0, row, CxbbGrid.cols() - 1, options_.totalColour);
        totalRowAt_ = row;
    }
}

QString DocumentListWindow::percentText(double part, double whole) const
{
    if (part <= 0 || whole <= 0)
        return {};
    return Format(part * 100 / whole,
                  QStringLiteral("###0.") + QString(std::max(frame_.login().AmountDecimals, 0), QLatin1Char('0')));
}

double DocumentListWindow::totalOf(const QString &field) const
{
    for (const ListCell &c : options_.cells)
        if (c.total >= 0 && c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.total < totals_.size() ? totals_.at(c.total) : 0;
    return 0;
}

void DocumentListWindow::removeTotalRow()
{
    if (totalRowAt_ >= 0 && totalRowAt_ < CxbbGrid.rows())
        CxbbGrid.removeItem(totalRowAt_);
    totalRowAt_ = -1;
}

int DocumentListWindow::dataRows() const
{
    return CxbbGrid.rows() - CxbbGrid.fixedRows();
}

qint64 DocumentListWindow::rowId(int row) const
{
    if (row < CxbbGrid.fixedRows() || row >= CxbbGrid.rows())
        return 0;
    return qint64(Val(CxbbGrid.textMatrix(row, 0)));
}

qint64 DocumentListWindow::currentId() const
{
    return dataRows() > 0 ? rowId(CxbbGrid.row()) : 0;
}

bool DocumentListWindow::selectId(qint64 id)
{
    finishLoad();
    for (int r = CxbbGrid.fixedRows(); r < CxbbGrid.rows(); ++r)
        if (rowId(r) == id) {
            CxbbGrid.select(r, std::max(CxbbGrid.beginCol(), 1));
            return true;
        }
    return false;
}

void DocumentListWindow::runKey(const QString &name)
{
    const QAction *a = keys_.value(name);
    if (!a)
        return;
    try {
        const QString title = options_.printTitle.isEmpty() ? options_.caption : options_.printTitle;
        // The print has one header line: the caption's lines side by side.
        const QString header = Lab_Conditions->text().replace(QLatin1Char('\n'), QStringLiteral("      "));
        if (!header.trimmed().isEmpty() && (name == QLatin1String("yl") || name == QLatin1String("dy"))) {
            if (name == QLatin1String("yl"))
                printer.preview(CxbbGrid, title, header);
            else
                printer.print(CxbbGrid, title, header);
            return;
        }
        if (printer.handleKey(name, CxbbGrid, title)) {
            return;
        } else if (name == QLatin1String("bx")) {
            ShowColumnSettings(frame_, CxbbGrid, options_.gridCode, this);
        } else if (name == QLatin1String("cx")) {
            if (QDialog *d = queryDialog())
                execModal(*d);
        } else if (name == QLatin1String("Bill")) {
            OpenSelected();
        } else if (name == QLatin1String("xz")) {
            NewFromList();
        } else if (name == QLatin1String("sc")) {
            DeleteSelected();
        } else if (name == QLatin1String("bz")) {
            frame_.PressF1();
        } else if (name == QLatin1String("fh")) {
            close();
        } else {
            for (const ListKey &k : options_.extraKeys)
                if (k.name == name && k.action && a->isEnabled())
                    k.action(*this);
        }
    } catch (const DbError &e) {
        message(e.text(), kIconError);
    }
}

void DocumentListWindow::afterEntry(bool changed)
{
    if (changed && message(options_.refreshText, kIconQuestion, kMsgOkCancel) == 1)
        RefreshList(true);
}

void DocumentListWindow::OpenSelected()
{
    const qint64 id = currentId();
    if (id == 0 || !options_.openEntry)
        return;
    if (conn_->query(options_.existsSql, {id}).isEmpty()) {
        message(options_.goneText, options_.errorIcons ? kIconError : kIconInformation);
        return;
    }
    HandOver &h = frame_.handOver();
    h.openMode = QStringLiteral("2");
    h.openId = QString::number(id);
    afterEntry(options_.openEntry(frame_, {QStringLiteral("2"), id, condition_}, this));
}

void DocumentListWindow::NewFromList()
{
    if (!options_.openEntry || !right())
        return;
    frame_.handOver().openMode = QStringLiteral("1");
    afterEntry(options_.openEntry(frame_, {QStringLiteral("1"), 0, condition_}, this));
}

void DocumentListWindow::DeleteSelected()
{
    if (!options_.deleteDocument)
        return;
    if (options_.rightBeforeRowCheck && !right())
        return;
    const qint64 id = currentId();
    if (id == 0)
        return;
    if (!options_.rightBeforeRowCheck && !right())
        return;
    if (message(options_.deleteAskText, kIconQuestion, kMsgOkCancel) != 1)
        return;
    const ListDeleteOutcome r = options_.deleteDocument(frame_, *conn_, id);
    if (r.kind == ListDeleteOutcome::Refused) {
        message(r.message, options_.errorIcons ? kIconError : kIconInformation);
        return;
    }
    if (r.kind == ListDeleteOutcome::Failed) {
        message(r.message.isEmpty() ? options_.deleteFailedText : r.message, kIconError);
        return;
    }
    // Deleted now or by another workstation before: the document's rows leave the list and
    // the total row is made again from the rows that stay.
    finishLoad();
    const bool hadTotal = totalRowAt_ >= 0;
    removeTotalRow();
    for (int row = CxbbGrid.fixedRows(); row < CxbbGrid.rows();) {
        if (rowId(row) == id)
            CxbbGrid.removeItem(row);
        else
            ++row;
    }
    if (hadTotal) {
        totals_.clear();
        for (int row = CxbbGrid.fixedRows(); row < CxbbGrid.rows(); ++row)
            for (int i = 0; i < options_.cells.size(); ++i) {
                const ListCell &c = options_.cells.at(i);
                if (c.total < 0 || cellCols_.at(i) < 0)
                    continue;
                if (totals_.size() <= c.total)
                    totals_.resize(c.total + 1);
                totals_[c.total] += Val(CxbbGrid.textMatrix(row, cellCols_.at(i)));
            }
        addTotalRow();
    }
}

bool DocumentListWindow::eventFilter(QObject *watched, QEvent *event)
{
    const auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != window())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyRelease) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->isAutoRepeat())
            return QWidget::eventFilter(watched, event);
        QString name;
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::ControlModifier) {
            switch (k->key()) {
            case Qt::Key_P: name = QStringLiteral("dy"); break;
            case Qt::Key_F: name = QStringLiteral("cx"); break;
            case Qt::Key_D: name = QStringLiteral("sc"); break;
            case Qt::Key_X: name = QStringLiteral("fh"); break;
            default: break;
            }
        } else if (mods == Qt::NoModifier && k->key() == Qt::Key_F5) {
            name = QStringLiteral("xz");
        }
        // A key acts only while its button can be clicked.
        if (QAction *a = keys_.value(name); a && a->isVisible() && a->isEnabled()) {
            runKey(name);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentListWindow::closeEvent(QCloseEvent *e)
{
    loader_->cancel();
    // The dialog goes with the list: the next opening starts with its boxes as at load.
    if (auto *d = qobject_cast<QWidget *>(queryDialog())) {
        if (auto *unload = d->findChild<QCheckBox *>(QStringLiteral("UnloadCheck")))
            unload->setChecked(true);
        d->close();
    }
    try {
        CxbbGrid.saveColWidths();
    } catch (const DbError &) {
        // The widths are a convenience; the list closes all the same.
    }
    QWidget::closeEvent(e);
}

} // namespace qorv
