#pragma once
// The values through which a library's windows tell the next window what to
// show and learn what happened. One HandOver per library; forms read and
// write it only through the components that use it, or pass explicit
// arguments and results.

#include <QString>

namespace qorv {

struct HandOver
{
    // Between a list and its entry form.
    QString openMode;   // "1" new, "2" from the list, "3" view, "4" built from an issue
    QString openId;
    QString listCondition;
    bool changed = false;   // a write happened while the form was open
    QString redFlag;
    QString reportCode;

    // Lookups. seed, helpCode and condition go in; code, name and extra
    // come back. queryOverride replaces the lookup's query for one opening
    // and is emptied by it.
    QString seed;
    QString helpCode;
    QString condition;   // the "!#" value
    QString queryOverride;
    QString code;
    QString name;
    QString extra;      // "007" column of "KF_MaterialHelpEndQu"
    QString customer;   // whose goods the customer-goods lookup lists; kept after it closes
    // Where the work order pick list's pick goes: 1 the customer feedback, 2 the lookup's
    // code and name, any other value nowhere. Set by the opener, kept between openings.
    int workOrderPickMode = 0;
    // Who opened the header lookup now open ("材料出库": the material issue);
    // empty otherwise.
    QString lookupCaller;

    // The formula handed to the formula builder and the checked formula it
    // hands back (unchanged when the builder is cancelled).
    QString formulaText;
};

}   // namespace qorv
