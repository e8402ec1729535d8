/*
 * Runs one lookup and writes its choice into a line edit. An empty code counts as nothing chosen
 * and leaves both the text and the "Tag" property as they were.
 */
#include "common/forms/lookup/condition_box.h"

#include "common/forms/lookup/lookup_service.h"

#include <QLineEdit>

namespace qorv {

void lookupIntoBox(LookupService& lookups, QLineEdit* box, int kind, const QString& helpCode, bool tagCode)
{
    const LookupResult r = lookups.show(kind, helpCode, QString());
    if (!r.code.isEmpty()) {
        if (kind == 1) {
            box->setText(r.code);
        } else {
            box->setText(r.name);
            if (tagCode)
                box->setProperty("Tag", r.code);
        }
    }
    box->setFocus();
}

}   // namespace qorv
