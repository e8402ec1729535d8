/*
 * Keeps the records that hang on a customer: the products and two dated histories, each a grid
 * window over a table of its own. The windows supply the base form CustomerSubRecordForm with
 * their settings, the way a stored row fills a grid line, the check of an edited cell and the
 * values a line is saved with. The opening functions run from a request key to a window name, from
 * there to a factory, and then to the one window of that kind which a library frame keeps and
 * reuses for customer after customer.
 */
#include "common/windows/customer/customer_follow_up.h"

#include "common/documents/customer/customer_file.h"
#include "common/windows/customer/gy_frm_linkman.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/db/record_set.h"

#include <QHash>
#include <QPointer>

namespace qorv {

namespace {

// The help topic of a window: the base data library's, or the business library's.
int helpTopic(const LibraryFrame& frame, int rootvale, int ordervale)
{
    return frame.profile().library == Library::Ordervale ? ordervale : rootvale;
}

}   // namespace

// An empty result means accepted, otherwise it is the message to show. The text is changed in
// place: trimmed in either case, and replaced by the checked date when it is accepted. An empty
// text passes, so a record may stay without a date.
QString CheckRecordDate(QString& text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return QString();
    // A year before 1900 is raised to 1900 (29 February, which 1900 lacks, becomes the 28th).
    const std::optional<QString> date = IsDate(text) ? checkedDateText(text) : std::nullopt;
    if (!date)
        return dateFormatMessage();
    text = *date;
    return QString();
}

// ------------------------------------------------------------------ products

gy_productCircs::gy_productCircs(LibraryFrame& frame, QWidget* parent)
    : CustomerSubRecordForm(frame,
                            {.windowName = QStringLiteral("gy_productCircs"),
                             .title = QStringLiteral("产品情况"),
                             .table = QStringLiteral("Gy_productCircs"),
                             .keyColumn = QStringLiteral("AlterationID"),
                             .pageSetupTip = true,
                             .helpTopic = helpTopic(frame, 331200504, 331500403)},
                            parent)
{ }

QString gy_productCircs::loadStatement() const
{
    // The left join keeps a product whose unit code is empty or no longer in Gy_UnitSet; an inner
    // join would drop its line from the grid.
    return QStringLiteral("SELECT p.*, u.UnitName FROM Gy_productCircs p LEFT JOIN Gy_UnitSet u "
                          "ON u.UnitCode = p.UnitCode WHERE p.cuscode = ? ORDER BY p.AlterationID");
}

void gy_productCircs::fillLine(const Row& r, int row)
{
    // The grid shows only the unit's name, so its code is kept in hidden column 2, from which
    // lineValues takes it for the save.
    WglrGrid.setTextMatrix(row, 2, r.trimmed(QStringLiteral("UnitCode")));
    setCell(row, QStringLiteral("001"), r.trimmed(QStringLiteral("ProductCode")));
    setCell(row, QStringLiteral("002"), r.trimmed(QStringLiteral("ProductName")));
    setCell(row, QStringLiteral("003"), r.trimmed(QStringLiteral("UnitName")));
    setCell(row, QStringLiteral("004"), r.trimmed(QStringLiteral("Yield")));
    setCell(row, QStringLiteral("005"), r.trimmed(QStringLiteral("Materail")));
    setCell(row, QStringLiteral("006"), r.trimmed(QStringLiteral("Quan")));
    setCell(row, QStringLiteral("007"), r.trimmed(QStringLiteral("Supply")));
    setCell(row, QStringLiteral("008"), r.trimmed(QStringLiteral("Remark")));
}

// The unit cell takes a unit's code or name and shows the name; the code
// goes into the hidden column 2. An emptied unit cell keeps the line's code.
QString gy_productCircs::checkCell(int row, int col, QString& text)
{
    if (col != column(QStringLiteral("003")) || text.isEmpty())
        return QString();
    const std::optional<QPair<QString, QString>> unit = unitByCodeOrName(db(), text);
    if (!unit)
        return QStringLiteral("此计量单位不存在!");
    // Name and code are replaced together, and only after the unit was found. A refused entry
    // leaves the code in column 2 as it was, so the line still holds its former unit.
    text = unit->second;
    WglrGrid.setTextMatrix(row, 2, unit->first);
    return QString();
}

CustomerSubRecordForm::LineValues gy_productCircs::lineValues(int row, bool)
{
    // The unit's name is left out because it belongs to Gy_UnitSet and is only joined in for
    // display.
    LineValues v = {{QStringLiteral("ProductCode"), cell(row, QStringLiteral("001"))},
                    {QStringLiteral("ProductName"), cell(row, QStringLiteral("002"))},
                    {QStringLiteral("UnitCode"), WglrGrid.textMatrix(row, 2).trimmed()},
                    {QStringLiteral("Yield"), Val(cell(row, QStringLiteral("004")))},
                    {QStringLiteral("Materail"), cell(row, QStringLiteral("005"))}};
    // An empty quantity leaves the stored one (or none) as it is.
    if (!cell(row, QStringLiteral("006")).isEmpty())
        v.append({QStringLiteral("Quan"), Val(cell(row, QStringLiteral("006")))});
    // Unlike the quantity, this value is written even when its cell is empty.
    v.append({QStringLiteral("Supply"), Val(cell(row, QStringLiteral("007")))});
    v.append({QStringLiteral("Remark"), cell(row, QStringLiteral("008"))});
    return v;
}

// ------------------------------------------------------------------ histories

CustomerHistoryForm::CustomerHistoryForm(LibraryFrame& frame, SubRecordSettings settings, QStringList fields,
                                         QWidget* parent)
    : CustomerSubRecordForm(frame, std::move(settings), parent), fields_(std::move(fields))
{ }

void CustomerHistoryForm::fillLine(const Row& r, int row)
{
    // A stored text that is a date shows as "yyyy-mm-dd"; any other stays as it is.
    QString date = r.trimmed(fields_[0]);
    // Loading refuses nothing: a text that fails either test is shown unchanged, and
    // CheckRecordDate sees it only once the cell is checked.
    if (const std::optional<QDate> d = parseDateText(date); d && IsDate(date))
        date = dateText(*d);
    setCell(row, QStringLiteral("001"), date);
    // The position in fields_ decides the column: fields_[1] goes to "002" and fields_[3] to
    // "004". The list therefore needs four names, with the date column first.
    for (int i = 1; i < 4; ++i)
        setCell(row, QStringLiteral("00%1").arg(i + 1), r.trimmed(fields_[i]));
}

QString CustomerHistoryForm::checkCell(int, int col, QString& text)
{
    if (col != column(QStringLiteral("001")))
        return QString();
    return CheckRecordDate(text);
}

CustomerSubRecordForm::LineValues CustomerHistoryForm::lineValues(int row, bool)
{
    LineValues v;
    // The same mapping as in fillLine, here from index 0, so that the date in "001" is saved too.
    // A change of the order or number of columns has to be made in both loops.
    for (int i = 0; i < 4; ++i)
        v.append({fields_[i], cell(row, QStringLiteral("00%1").arg(i + 1))});
    return v;
}

// Opening the text editor on a line dates the line with the login date; the
// date cell itself keeps what the user leaves in its editor.
void CustomerHistoryForm::editorOpened(int row, int col)
{
    const int dateCol = column(QStringLiteral("001"));
    // Nothing is written when the layout has no "001" column, when the date itself is being
    // edited, or when the date column is a combo.
    if (dateCol < 0 || col == dateCol || WglrGrid.layout().column(dateCol).Combo)
        return;
    // What the cell held is not looked at, so an earlier date on the line is replaced as well.
    WglrGrid.setTextMatrix(row, dateCol, dateText(frame().login().LoginDate));
}

// The four names at the end are in grid order, so MCZ fills "002" and Content fills "003". The
// date has to stay first, since only column "001" gets the date check and the login date.
gy_Accessing::gy_Accessing(LibraryFrame& frame, QWidget* parent)
    : CustomerHistoryForm(
        frame,
        {.windowName = QStringLiteral("gy_Accessing"),
         .title = QStringLiteral("访问履历"),
         .table = QStringLiteral("Gy_Accessing"),
         .keyColumn = QStringLiteral("AccessingID"),
         .helpTopic = helpTopic(frame, 331200506, 331500405)},
        {QStringLiteral("AccessingDate"), QStringLiteral("MCZ"), QStringLiteral("Content"), QStringLiteral("Remark")},
        parent)
{ }

Gy_CusAlteration::Gy_CusAlteration(LibraryFrame& frame, QWidget* parent)
    : CustomerHistoryForm(frame,
                          {.windowName = QStringLiteral("Gy_CusAlteration"),
                           .title = QStringLiteral("变更设置"),
                           .table = QStringLiteral("Gy_CusAlteration"),
                           .keyColumn = QStringLiteral("AlterationID"),
                           .helpTopic = helpTopic(frame, 331200505, 331500404)},
                          {QStringLiteral("AlterationDate"), QStringLiteral("Alteration"), QStringLiteral("Enregister"),
                           QStringLiteral("Remark")},
                          parent)
{ }

// ------------------------------------------------------------------ opening

CustomerSubRecordForm* OpenCustomerRecordWindow(LibraryFrame& frame, const QString& windowName,
                                                const CustomerRecordWindowFactory& make, const QString& code,
                                                const QString& name, QWidget* parent)
{
    // One window of each kind per library.
    static QHash<QString, QPointer<CustomerSubRecordForm>> open;
    const QString c = code.trimmed();
    if (c.isEmpty()) {
        frame.ShowMsg(QStringLiteral("没有客户资料!"), kMsgOk, kIconInformation, parent);
        return nullptr;
    }
    // Looked up before any window is touched, so an unknown customer leaves a window that is
    // already open on its present one.
    const std::optional<QString> storedName = customerName(frame.connection(), c);
    if (!storedName) {
        frame.ShowMsg(QStringLiteral("可能原因: ① 此客户不存在! ② 请选择客户!"), kMsgOk, kIconInformation, parent);
        return nullptr;
    }
    const QString shownName = name.trimmed().isEmpty() ? *storedName : name.trimmed();
    // The frame's address keeps two libraries apart, and the window name keeps the kinds apart.
    // The customer is not part of the key, so a second customer is loaded into the same window.
    const QString id = QString::number(quintptr(&frame)) + QLatin1Char('/') + windowName;
    QPointer<CustomerSubRecordForm>& w = open[id];
    // The pointer is null on first use and again after the window was deleted. If no window can be
    // made, the entry stays null and the next call tries again.
    if (!w) {
        w = make ? make(frame, parent) : nullptr;
        if (!w)
            return nullptr;
        // Closing deletes the window, which clears the QPointer in the table; a plain pointer
        // would be left dangling.
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    const QString caption = QStringLiteral("客户编码:") + c + QStringLiteral("    客户名称:") + shownName;
    try {
        // On false the window is returned as it stands, without being shown or raised here. A
        // result that is not null therefore does not prove that this customer's records are on
        // screen.
        if (!w->openFor(c, caption))
            return w;
    } catch (...) {
        // The window goes even if it was already open for another customer. Deleting it also
        // empties the table entry, so the next call starts with a new window, while the caller
        // gets the exception.
        delete w.data();
        throw;
    }
    if (w->settings().modal) {
        // By the time this returns the window has been closed and may be deleted, so the caller
        // gets null instead of a pointer to it.
        execModal(*w);
        return nullptr;
    }
    w->show();
    // A reused window may already be visible behind others, where show alone changes nothing.
    w->raise();
    w->activateWindow();
    return w;
}

CustomerSubRecordForm* OpenCustomerFollowUp(LibraryFrame& frame, const QString& windowName, const QString& code,
                                            const QString& name, QWidget* parent)
{
    // The names are compared with regard to case, and their first letters differ: "gy_Accessing"
    // but "Gy_CusAlteration". An unknown name returns null before the customer is looked up, and
    // without a message.
    CustomerRecordWindowFactory make;
    if (windowName == QLatin1String("gy_productCircs"))
        make = [](LibraryFrame& f, QWidget* p) -> CustomerSubRecordForm* { return new gy_productCircs(f, p); };
    else if (windowName == QLatin1String("gy_Accessing"))
        make = [](LibraryFrame& f, QWidget* p) -> CustomerSubRecordForm* { return new gy_Accessing(f, p); };
    else if (windowName == QLatin1String("Gy_CusAlteration"))
        make = [](LibraryFrame& f, QWidget* p) -> CustomerSubRecordForm* { return new Gy_CusAlteration(f, p); };
    else if (windowName == QLatin1String("gy_FrmLinkMan"))
        make = [](LibraryFrame& f, QWidget* p) -> CustomerSubRecordForm* { return new gy_FrmLinkMan(f, p); };
    else
        return nullptr;
    return OpenCustomerRecordWindow(frame, windowName, make, code, name, parent);
}

}   // namespace qorv

namespace qorv {

void OpenCustomerFollowUpFor(LibraryFrame& frame, const CustomerRecordRequest& request)
{
    // A key other than these three is ignored silently. The gy_FrmLinkMan window has no key here
    // and is reached through OpenCustomerFollowUp by its name.
    QString window;
    if (request.key == QLatin1String("CP"))
        window = QStringLiteral("gy_productCircs");
    else if (request.key == QLatin1String("Fy"))
        window = QStringLiteral("gy_Accessing");
    else if (request.key == QLatin1String("bg"))
        window = QStringLiteral("Gy_CusAlteration");
    else
        return;
    try {
        // Layout and database errors end here as a message over the list, the same widget that
        // serves as the window's parent. Exceptions of other types pass on to the caller.
        OpenCustomerFollowUp(frame, window, request.customerCode, request.customerName, request.list);
    } catch (const LayoutError& e) {
        frame.ShowMsg(e.text(), kMsgOk, kIconError, request.list);
    } catch (const DbError& e) {
        frame.ShowMsg(e.text(), kMsgOk, kIconError, request.list);
    }
}

}   // namespace qorv
