/*
 * Supplies the contact window with what is special to it: the table and key column, the mapping
 * between layout keys and fields, and the handling of the birthday. The base form calls the three
 * overrides to fill a line, to test a typed cell and to collect a line's values for storing. The
 * birthday stays out of the shared field table because it needs conversion in each of these steps.
 */
#include "common/windows/customer/gy_frm_linkman.h"

#include "common/documents/customer/customer_file.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "platform/compat/dates.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"

namespace qorv {

namespace {

// The text fields of a contact by their layout keys; "005" is the birthday.
const struct
{
    // The key finds the grid column and the field names the table column; fillLine and lineValues
    // both walk this table, so a new text field needs only a new entry here.
    const char* key;
    const char* field;
} kTextFields[] = {{"001", "Business"}, {"002", "RName"},    {"003", "LinkmanFS"},
                   {"004", "Gender"},   {"006", "Interest"}, {"007", "Remark"}};

}   // namespace

gy_FrmLinkMan::gy_FrmLinkMan(LibraryFrame& frame, QWidget* parent)
    : CustomerSubRecordForm(frame,
                            {.windowName = QStringLiteral("gy_FrmLinkMan"),
                             .title = QStringLiteral("联系方式"),
                             .table = QStringLiteral("Gy_Linkman"),
                             .keyColumn = QStringLiteral("LinkmanID"),
                             .modal = true,
                             .pageSetupTip = true,
                             .helpTopic = frame.profile().library == Library::Ordervale ? 331500402 : 331200503},
                            parent)
{ }

void gy_FrmLinkMan::fillLine(const Row& r, int row)
{
    for (const auto& f : kTextFields) {
        const QString field = QString::fromLatin1(f.field);
        setCell(row, QString::fromLatin1(f.key), r.isNull(field) ? QString() : r.string(field).trimmed());
    }
    setCell(row, QStringLiteral("005"), r.isNull("Birthday") ? QString() : dateText(r.date("Birthday")));
}

QString gy_FrmLinkMan::checkCell(int, int col, QString& text)
{
    if (col != column(QStringLiteral("005")) || text.isEmpty())
        return QString();
    const std::optional<QString> date = checkedDateText(text);
    if (!date)
        return dateFormatMessage();
    // The cell takes the normalised date, so lineValues later parses the same form that was
    // accepted here.
    text = *date;
    return QString();
}

CustomerSubRecordForm::LineValues gy_FrmLinkMan::lineValues(int row, bool)
{
    LineValues v;
    for (const auto& f : kTextFields)
        v.append({QString::fromLatin1(f.field), cell(row, QString::fromLatin1(f.key))});
    // Texts are stored as typed (an empty cell an empty text); the birthday is NULL when empty.
    QVariant birthday;
    if (const QString b = cell(row, QStringLiteral("005")); !b.isEmpty()) {
        const std::optional<QDate> d = parseDateText(b);
        // A birthday that does not parse stops the line with an exception, so it is not stored as
        // NULL by mistake.
        if (!d)
            throw DbError(DbError::Other, dateFormatMessage());
        birthday = *d;
    }
    v.append({QStringLiteral("Birthday"), birthday});
    return v;
}

}   // namespace qorv
