#pragma once

// The values through which the windows of one library tell the next window
// what to show and learn what happened there: one record per library, kept by
// its LibraryFrame (frame.handOver()). A window that opens another sets the
// values first; the window opened reads them when it loads.
//
//   frame.handOver().seed = box->text();          // the text a lookup starts from
//   frame.handOver().helpCode = "Gy_Department";
//   ... open the lookup ...
//   if (!frame.handOver().code.isEmpty()) box->setText(frame.handOver().code);

#include <QString>
#include <QVariantList>

namespace qorv {

// A read-only query handed to a lookup in place of its stored one: the SELECT
// text with "?" placeholders and the values bound to them.
struct StoredQuery
{
    QString sql;
    QVariantList params;
    bool isEmpty() const { return sql.trimmed().isEmpty(); }
    void clear() { sql.clear(); params.clear(); }
};

struct HandOver
{
    // Between a list and its entry form.
    QString openMode;          // "1" new, "2" from the list, "3" view, "4" built from an issue
    QString openId;            // the document or record the form opens
    StoredQuery listCondition; // the list's condition, with its bound values
    bool changed = false;      // a write happened while the form was open
    bool redFlag = false;      // red (reversing) document
    QString reportCode;        // page-setup code of the window being shown

    // Lookups.
    QString seed;              // the text the lookup starts from (the old ParamText)
    QString helpCode;          // lookup definition to use
    QString condition;         // extra condition of the lookup
    StoredQuery queryOverride; // used once in place of the lookup's stored query
    QString code;              // chosen code
    QString name;              // chosen name
    QString extra;             // chosen third column
    QString workOrderPickMode;

    void clearLookupResult() { code.clear(); name.clear(); extra.clear(); }
};

} // namespace qorv
