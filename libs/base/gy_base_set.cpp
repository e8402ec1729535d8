/*
 * Builds the list-and-card editor for a code list kept as one table of a code and a name.
 * formSettings() turns the caller's row into the base form's queries, columns and boxes before the
 * base is constructed; the constructor then tests the names, sets the titles and loads the list.
 * Editing and saving run in MasterDataForm, steered by those settings.
 */
#include "libs/base/gy_base_set.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/masterdata/class_tree_form.h"
#include "libs/base/codelist/code_list_store.h"
#include "platform/db/db_error.h"

namespace qorv::rootvale {

namespace {

MasterDataSettings formSettings(LibraryFrame& frame, const BaseSetSettings& b)
{
    MasterDataSettings s;
    s.formKey = b.ReportCode;
    takeBaseSet(s, b);
    // QString::arg fills the lowest placeholder first, so %1 is the table although it stands after
    // %2 and %3: T, C and N give SELECT C, N FROM T ORDER BY C.
    s.listSql =
        QStringLiteral("SELECT %2, %3 FROM %1 ORDER BY %2").arg(b.str_TableName, b.str_FieldCode, b.str_FieldName);
    s.recordSql =
        QStringLiteral("SELECT %2, %3 FROM %1 WHERE %2 = ?").arg(b.str_TableName, b.str_FieldCode, b.str_FieldName);
    s.listColumns = {{QStringLiteral("001"), b.str_FieldCode}, {QStringLiteral("002"), b.str_FieldName}};
    s.cardFields = {{0, b.str_FieldCode}, {1, b.str_FieldName}};
    s.clearCardOnCancel = true;
    // Save 9 lies below the Enter limit 10, Cancel 10 not: Enter on Save moves to Cancel.
    s.saveTabIndex = 9;
    s.cancelTabIndex = 10;
    s.inUseQueries = codeListReferences(frame.connection(), b.str_TableName);
    return s;
}

}   // namespace

Gy_BaseSet::Gy_BaseSet(LibraryFrame& frame, const BaseSetSettings& settings, QWidget* parent)
    : MasterDataForm(frame, formSettings(frame, settings), parent), b_(settings)
{
    for (const QString& name : {b_.str_TableName, b_.str_FieldCode, b_.str_FieldName})
        if (!isPlainIdentifier(name))
            throw DbError(DbError::Other, QStringLiteral("not a table or column name: \"%1\"").arg(name));
    setWindowTitle(b_.ReportTitle);
    setObjectName(QStringLiteral("Gy_BaseSet"));
    load();
    // The captions follow the subject word.
    setBoxCaption(0, b_.str_Label + QStringLiteral("编码:"));
    setBoxCaption(1, b_.str_Label + QStringLiteral("名称:"));
}

}   // namespace qorv::rootvale
