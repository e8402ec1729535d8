#pragma once

// The entry form of a kind of document opened from its list: the form `Form` shown modally on
// the list's opening (mode, document, the list's condition to page through); true when it
// changed stored documents, which the hand-over also records.
//
//   o.openEntry = qorv::OpenEntryFromList<KF_FrmStockIn>;   // a DocumentListOptions

#include "common/docform/document_entry_form.h"
#include "common/doclist/document_list_window.h"
#include "common/frame/library_frame.h"
#include "platform/dialogs/dialogs.h"

#include <memory>

namespace qorv {

template <class Form>
bool OpenEntryFromList(LibraryFrame &frame, const ListOpening &at, QWidget *parent)
{
    auto form = std::make_unique<Form>(frame, parent);
    DocumentOpening o;
    o.mode = at.mode;
    o.id = at.id;
    o.condition = at.condition.where;
    o.values = at.condition.params;
    form->open(o);
    execModal(*form);
    frame.handOver().changed = form->documentChanged();
    return form->documentChanged();
}

} // namespace qorv
