/*
 * Shows the customer list and runs its toolbar and shortcut keys, which all end in runKey. A query
 * stores its conditions and starts LoadList, which hands one SELECT to the loader; the loader then
 * fills the grid from the event loop and reports the row count or an error by signal. Opening a
 * card or a record window takes the code from the grid and first asks the database whether that
 * customer still exists. A changed card leads to refreshQuestion, which may load again, while a
 * deletion takes its lines out of the grid without a new load.
 */
#include "common/windows/customer/gy_customer_cxjg.h"

#include "common/documents/customer/customer_file.h"
#include "common/windows/customer/customer_follow_up.h"
#include "common/windows/customer/customer_records.h"
#include "common/windows/customer/gy_customer.h"
#include "common/windows/customer/gy_customer_query.h"
#include "common/forms/doclist/list_window_parts.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/column_settings.h"
#include "common/forms/controls/tool_keys.h"
#include "common/forms/list/list_loader.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace qorv {

namespace {

CustomerRecordOpener& recordOpener()
{
    // Made on the first call, so an opener can be set during start-up without regard to the order
    // in which static objects are built.
    static CustomerRecordOpener opener;
    return opener;
}

}   // namespace

void setCustomerRecordOpener(CustomerRecordOpener opener) { recordOpener() = std::move(opener); }

void openCustomerRecords(LibraryFrame& frame, const CustomerRecordRequest& request)
{
    // An empty opener is a valid state: the user then gets the library's own notice in place of
    // the record window.
    if (recordOpener())
        recordOpener()(frame, request);
    else
        frame.ShowMsg(frame.profile().notFinishedText, kMsgOk, frame.profile().notFinishedIcon, request.list);
}

Gy_CustomerCxjg::Gy_CustomerCxjg(LibraryFrame& frame, QWidget* parent)
    : QWidget(parent), CxbbGrid(frame, QStringLiteral("Gy_Customer")),
      printer(frame, QStringLiteral("Gy_CustomerList"), this), frame_(frame), conn_(frame.sharedConnection())
{
    setObjectName(QStringLiteral("Gy_CustomerCxjg"));
    setWindowTitle(QStringLiteral("客户档案列表"));
    // close() also deletes the window, so it has to be made with new, and no pointer to it may be
    // used after it was closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    SzToolbar = new QToolBar(this);
    SzToolbar->setObjectName(QStringLiteral("SzToolbar"));
    layout->addWidget(SzToolbar);
    // The keyboard's own key: the same key, without the toolbar's extra refusal message.
    addListKeys(
        *SzToolbar, keys_,
        {kPageSetupKey,
         kPrintKey,
         kPreviewKey,
         {"cx", "查询", "点击或按Ctrl+F进入查询", Qt::CTRL | Qt::Key_F},
         {"Bill", "客户"},
         kAddRecordKey,
         kDeleteRecordKey,
         {"lx", "联系"},
         {"CP", "产品"},
         {"bg", "变更"},
         {"Fy", "访履"},
         {"bx", "表项"},
         {"bz", "帮助", kHelpKey.tip, QKeyCombination(Qt::Key_F1)},
         kCloseKey},
        [this](const QString& key) { runKey(key); },
        [this](QAction* a, const QKeySequence& s, const QString& name) {
            addKeyShortcut(this, s, a, [this, name] { runKey(name, true); });
        });

    const ListTitleBand band = listTitleBand(this, QStringLiteral("客户档案"));
    QWidget* title = band.band;
    QHBoxLayout* titleLayout = band.row;
    Lab_Title = band.title;
    lblNum = new QLabel(title);
    lblNum->setObjectName(QStringLiteral("lblNum"));
    titleLayout->addStretch();
    titleLayout->addWidget(Lab_Title);
    titleLayout->addStretch();
    titleLayout->addWidget(lblNum);
    layout->addWidget(title);
    // The grid is a member and not made with new. Members are destroyed before the QWidget base
    // deletes its children, so the grid has left the child list by then and is not deleted twice.
    CxbbGrid.setParent(this);
    CxbbGrid.setObjectName(QStringLiteral("CxbbGrid"));
    CxbbGrid.setColHidden(0, true);   // the code for the other windows; "001" shows it
    layout->addWidget(&CxbbGrid, 1);
    connect(&CxbbGrid, &Grid::dblClick, this, [this] { OpenCustomerCard(); });

    // The list paints its first screen at once and takes in the rest from
    // the event loop: the fields of keys "001" on, and the code in column 0.
    loader_ = new ListLoader(*conn_, CxbbGrid, this);
    QList<ListColumn> columns;
    // The number k becomes the three-digit key, so 7 looks for "007". A key the layout lacks, one
    // that sits in column 0 or one without a field is left out of what the loader fills.
    for (int k = 1; k <= frame_.profile().customerListKeys; ++k) {
        const int c = CxbbGrid.findColumn(QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0')));
        const QString field = c > 0 ? CxbbGrid.layout().column(c).FieldsName : QString();
        if (!field.isEmpty())
            columns.append({c, field});
    }
    loader_->setColumns(columns);
    loader_->setRowFill([](const Row& r, QStringList& cells) { cells[0] = r.string("CusCode").trimmed(); });
    loader_->setRowHeight(qRound(CxbbGrid.layout().settings.DataRowHeight));
    // The flag is read when the load ends. A refresh that sets it to false therefore keeps the
    // label as it is, and an empty result after a query leaves the label blank instead of showing
    // a zero.
    connect(loader_, &ListLoader::loaded, this, [this](int rows) {
        if (countWhenLoaded_)
            lblNum->setText(rows == 0 ? QString() : QStringLiteral("共有记录: %1 条").arg(rows));
    });
    connect(loader_, &ListLoader::failed, this, [this](const DbError& e) { message(e.text(), kIconError); });
    resize(900, 560);
}

Gy_CustomerCxjg::~Gy_CustomerCxjg() = default;

int Gy_CustomerCxjg::message(const QString& text, int icon, int kind) { return frame_.ShowMsg(text, kind, icon, this); }

void Gy_CustomerCxjg::runKey(const QString& name, bool fromKeyboard)
{
    try {
        // The printer is asked first; a key it handles itself goes no further down the chain.
        if (printer.handleKey(name, CxbbGrid, QStringLiteral("客户档案列表"))) {
            return;
        } else if (name == QLatin1String("cx")) {
            if (auto* dialog = queryDialog())
                execModal(*dialog);
        } else if (name == QLatin1String("Bill")) {
            OpenCustomerCard(true);
        } else if (name == QLatin1String("xz")) {
            if (editRight(fromKeyboard))
                AddCustomer();
        } else if (name == QLatin1String("sc")) {
            if (editRight(fromKeyboard))
                DeleteCustomer();
        } else if (name == QLatin1String("lx") || name == QLatin1String("CP") || name == QLatin1String("bg")
                   || name == QLatin1String("Fy")) {
            OpenRecords(name);
        } else if (name == QLatin1String("bx")) {
            ShowColumnSettings(frame_, CxbbGrid, QStringLiteral("Gy_Customer"), this);
        } else if (name == QLatin1String("bz")) {
            frame_.PressF1();
        } else if (name == QLatin1String("fh")) {
            close();
        }
    } catch (const DbError& e) {
        // A read that failed (the list, an existence check): said, and the list stays usable.
        message(e.text(), kIconError);
    }
}

bool Gy_CustomerCxjg::editRight(bool fromKeyboard)
{
    if (frame_.CheckFunctionRight(frame_.profile().customerEditRight, frame_.login().OperatorCode, 1, true, true))
        return true;
    if (!fromKeyboard)
        message(QStringLiteral("没有使用此功能的权限!"), kIconInformation);
    return false;
}

void Gy_CustomerCxjg::applyQuery(const QueryConditions& conditions)
{
    ListCondition = conditions;
    // The old count goes at once and the loaded signal writes the new one, so the label stays
    // empty while rows are still arriving.
    lblNum->clear();
    countWhenLoaded_ = true;
    // The error is caught here because this call can come out of a dialog's event handling, and an
    // exception must not pass through Qt's event loop.
    try {
        LoadList();
    } catch (const DbError& e) {
        message(e.text(), kIconError);
    }
    setFocus();
}

void Gy_CustomerCxjg::LoadList()
{
    // The alias a belongs to the agreement with the query dialog: the text of its conditions names
    // the columns through it, as the ORDER BY does.
    QString sql = QStringLiteral("SELECT * FROM Gy_V_Customer a");
    if (!ListCondition.isEmpty())
        sql += QStringLiteral(" WHERE ") + ListCondition.where;
    sql += QStringLiteral(" ORDER BY a.CusCode");
    ListLoadOptions options;
    options.maxRows = std::max(frame_.login().RecCountOption, 0);   // no option: an empty list
    loader_->start(sql, ListCondition.params, options);
}

void Gy_CustomerCxjg::finishLoad() { loader_->finish(); }

int Gy_CustomerCxjg::dataRows() const { return CxbbGrid.rows() - CxbbGrid.fixedRows(); }

QString Gy_CustomerCxjg::lineCode(int row) const
{
    const int c = CxbbGrid.findColumn(QStringLiteral("001"));
    // Without a column "001" in the layout the code comes from column 0, which the loader's row
    // fill writes for each line.
    return CxbbGrid.textMatrix(row, c >= 0 ? c : 0).trimmed();
}

QString Gy_CustomerCxjg::lineName(int row) const
{
    const int c = CxbbGrid.findColumn(QStringLiteral("002"));
    return c >= 0 ? CxbbGrid.textMatrix(row, c).trimmed() : QString();
}

QString Gy_CustomerCxjg::currentCode() const
{
    if (dataRows() <= 0)
        return QString();
    // A cursor on the header counts as the first data line: with one fixed row, row 0 becomes row
    // 1.
    return lineCode(std::max(CxbbGrid.row(), CxbbGrid.fixedRows()));
}

void Gy_CustomerCxjg::refreshQuestion()
{
    if (message(QStringLiteral("客户发生变化,是否刷新客户列表?"), kIconQuestion, kMsgOkCancel) != 1)
        return;
    // The dialog's boxes as they are now.
    if (auto* dialog = qobject_cast<Gy_CustomerQuery*>(queryDialog()))
        ListCondition = dialog->conditions();
    countWhenLoaded_ = false;   // the count stays as the query left it
    LoadList();
}

std::optional<QString> Gy_CustomerCxjg::storedCurrentCode(bool sayWhenEmpty)
{
    if (dataRows() <= 0) {
        if (sayWhenEmpty)
            message(QStringLiteral("没有客户资料!"), kIconInformation);
        return std::nullopt;
    }
    const QString code = currentCode();
    // The list can be older than the table, so the customer is looked up again before a window
    // opens on it.
    if (!customerExists(*conn_, code)) {
        message(QStringLiteral("可能原因: ① 此客户不存在! ② 请选择客户!"), kIconInformation);
        return std::nullopt;
    }
    return code;
}

void Gy_CustomerCxjg::OpenCustomerCard(bool fromButton)
{
    const std::optional<QString> stored = storedCurrentCode(fromButton);
    if (!stored)
        return;
    const QString code = *stored;
    // The card gets its mode, the code and the list's conditions. It is a local object, so
    // changed() has to be read before this method ends.
    Gy_Customer card(frame_, {QStringLiteral("2"), code, ListCondition}, this);
    execModal(card);
    if (card.changed())
        refreshQuestion();
}

void Gy_CustomerCxjg::AddCustomer()
{
    Gy_Customer card(frame_, {QStringLiteral("1"), QString(), {}}, this);
    execModal(card);
    if (card.changed())
        refreshQuestion();
}

void Gy_CustomerCxjg::DeleteCustomer()
{
    const int row = CxbbGrid.row();
    // Here the cursor must stand on a data line. Unlike in currentCode, the header does not stand
    // for the first line, so a customer the user did not select is not offered for deletion.
    if (dataRows() <= 0 || row < CxbbGrid.fixedRows())
        return;
    const QString code = lineCode(row);
    if (code.isEmpty())
        return;
    if (message(QStringLiteral("请确认是否删除当前客户?"), kIconQuestion, kMsgOkCancel) != 1)
        return;
    // The remaining rows are taken in first. Otherwise the loader could add lines while the loop
    // below removes some, and a line of this customer that was still to come would stay.
    finishLoad();
    try {
        deleteCustomer(*conn_, code);
    } catch (const DbError& e) {
        message(customerDeleteRefusal(e), kIconError);
        return;
    }
    for (int r = CxbbGrid.fixedRows(); r < CxbbGrid.rows();) {
        if (lineCode(r) == code)
            CxbbGrid.removeItem(r);
        else
            ++r;
    }
}

void Gy_CustomerCxjg::OpenRecords(const QString& key)
{
    const std::optional<QString> stored = storedCurrentCode(true);
    if (!stored)
        return;
    const QString code = *stored;
    // The row is chosen by the same rule as in currentCode, so that code and name come from one
    // line.
    const QString name = lineName(std::max(CxbbGrid.row(), CxbbGrid.fixedRows()));
    const QString title = QStringLiteral("客户编码:") + code + QStringLiteral("    客户名称:") + name;
    // The contacts are opened directly, the other keys through the opener set from outside.
    // LayoutError is caught here because runKey catches only DbError.
    if (key == QLatin1String("lx")) {
        try {
            OpenCustomerFollowUp(frame_, QStringLiteral("gy_FrmLinkMan"), code, name, this);
        } catch (const LayoutError& e) {
            message(e.text(), kIconError);
        } catch (const DbError& e) {
            message(e.text(), kIconError);
        }
        return;
    }
    openCustomerRecords(frame_, {key, code, title, this, name});
}

void Gy_CustomerCxjg::closeEvent(QCloseEvent* e)
{
    try {
        CxbbGrid.saveColWidths();
    } catch (const DbError&) {
        // The widths are a convenience; the list closes all the same.
    }
    QWidget::closeEvent(e);
}

}   // namespace qorv
