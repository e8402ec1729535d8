/*
 * Builds the row that saveCustomerRow writes, by walking the boxes in the order of
 * kCustomerCardFields and converting each as its write rule says. Columns and values grow
 * together, so they pair by position; a bad date stops the build with an exception before a row
 * exists.
 */
#include "common/documents/customer/customer_card_row.h"

#include "common/documents/customer/customer_file.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"

#include <QDate>
#include <QVariant>

#include <optional>

namespace qorv {

QString customerWrittenColumn(int box)
{
    // Box 2 shows CusSortName but yields CusSortCode; box 0 has no tag column and yields CusCode.
    // The index is not checked.
    const CustomerBoxField& f = kCustomerCardFields[box];
    return QString::fromLatin1(f.tagColumn ? f.tagColumn : f.column);
}

CustomerCardRow customerCardRow(const CustomerCard& c, bool adding)
{
    CustomerCardRow row;
    for (int i = 0; i < kCustomerCardBoxes; ++i) {
        const CustomerBoxField& f = kCustomerCardFields[i];
        const QString text = c.texts[i].trimmed();
        const QString tag = c.tags[i].trimmed();
        QVariant v;
        switch (f.write) {
        case CustomerBoxWrite::Key:
            // Skips the whole box, so neither list gets an entry and they stay aligned.
            if (!adding)
                continue;
            v = text;
            break;
        case CustomerBoxWrite::Text: v = text; break;
        case CustomerBoxWrite::Tag: v = tag.isEmpty() ? QVariant() : QVariant(tag); break;
        // Clearing the text is enough to write NULL, even if an old tag is still there.
        case CustomerBoxWrite::TagIfShown: v = text.isEmpty() ? QVariant() : QVariant(tag); break;
        case CustomerBoxWrite::TextOrNull: v = text.isEmpty() ? QVariant() : QVariant(text); break;
        case CustomerBoxWrite::Number: v = Val(text); break;
        case CustomerBoxWrite::Date:
            // An empty date leaves v invalid, which is written as NULL.
            if (!text.isEmpty()) {
                const std::optional<QDate> d = parseDateText(text);
                if (!d)
                    throw DbError(DbError::Other, dateFormatMessage());
                v = *d;
            }
            break;
        }
        row.columns << customerWrittenColumn(i);
        row.values << v;
    }
    row.columns << QStringLiteral("Operator") << QStringLiteral("Status") << QStringLiteral("stopflag")
                << QStringLiteral("VirFlag");
    row.values << c.operatorName.trimmed() << c.status.trimmed() << (c.stopped ? 1 : 0) << (c.virtualCustomer ? 1 : 0);
    return row;
}

}   // namespace qorv
