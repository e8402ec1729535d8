/*
 * Builds column and value pairs for two cards without touching the database; the caller does the
 * writing.
 */
#include "common/documents/basedata/base_card_columns.h"

#include "platform/compat/numbers.h"

namespace qorv::basedata {

QVector<QPair<QString, QVariant>> departmentCardColumns(const QString& property, bool adding, const QString& parent,
                                                        int level)
{
    QVector<QPair<QString, QVariant>> values {{QStringLiteral("DeptProp"), property.trimmed()}};
    // A change leaves these two columns out of the list, so writing it does not move the
    // department to another parent or level.
    if (adding) {
        values.append({QStringLiteral("ParentCode"), parent});
        values.append({QStringLiteral("CodeLevel"), level});
    }
    return values;
}

QVector<QPair<QString, QVariant>> processCardColumns(const QString& processClass, const QString& wage)
{
    // The wage box admits digits, one point and a leading minus.
    return {{QStringLiteral("ProcessClass"), processClass.trimmed()},
            {QStringLiteral("ProcessPrice"), Val(wage.trimmed())}};
}

}   // namespace qorv::basedata
