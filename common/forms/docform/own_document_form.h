#pragma once

// What the entry windows of a document kept in tables of its own share beside the form: the
// options every one of them sets alike, and the set of hooks each of them writes.
//
//   DocumentFormOptions Cg_OrderInput::orderOptions()
//   {
//       DocumentFormOptions o = ownDocumentOptions(QStringLiteral("1102"), {MakerBox, CheckerBox, DateBox, NumberBox});
//       o.editRightKey = ...;   // what is the window's own
//       return o;
//   }
//
//   class Cg_OrderInput : public DocumentEntryForm {
//   protected:
//       QORV_OWN_DOCUMENT_HOOKS;
//       bool checkChangedCell(int row, int col, const QString& key, const QString& text) override;
//   };

#include "common/documents/docstate/own_document.h"
#include "common/documents/numbering/numbering.h"
#include "common/forms/docform/document_entry_form.h"
#include "common/forms/docform/outcome_answer.h"
#include "common/forms/frame/library_frame.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

// The boxes the form gives a role: the maker's and the auditor's (the audit keys follow them),
// the one that takes the focus on a new document, and the number's.
struct OwnDocumentBoxes
{
    int maker;
    int auditor;
    int first;
    int number;

    void setInto(DocumentFormOptions& o) const
    {
        o.makerBox = maker;
        o.auditorBox = auditor;
        o.firstBox = first;
        o.numberBox = number;
    }
};

// The options of such a document: its bill code, no red/blue pair (such a document is never
// red), the boxes the layout marks as required tested at saving, and its boxes.
inline DocumentFormOptions ownDocumentOptions(const QString& billCode, OwnDocumentBoxes boxes)
{
    DocumentFormOptions o;
    o.billCode = billCode;
    o.redBlue = false;
    o.requiredHeaderBoxes = true;
    boxes.setInto(o);
    return o;
}

// What a new document shows of its number and date: the number the numbering gives the form's
// bill code now, in the form's number box (a preview, the counter left where it is: two clerks
// may see the same number, and the save draws its own), and the login date in `dateBox`, each
// where the header has the box. `year` is the accounting year a rule that numbers by year counts
// in (0: none given).
inline void showNewNumberAndDate(DocumentEntryForm& form, int dateBox, int year = 0)
{
    HeaderBoxPanel& h = form.header();
    const DocumentFormOptions& o = form.formOptions();
    if (h.hasBox(o.numberBox))
        h.setText(o.numberBox, NextBillNumber(form.connection(), o.billCode, false, year, 0, QString()));
    if (h.hasBox(dateBox))
        h.setText(dateBox, form.frame().login().LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
}

// How a save through the own-document store is answered: the box the document's number goes
// into (and its id into the box's tag, where `idInTag`), the text said before the number, the
// text of a document gone meanwhile.
struct OwnSaveWords
{
    int numberBox;
    QString saved;
    QString gone;
    bool idInTag = false;
};

// A save through the own-document store: saved, the number `number` of document `id` into the
// number box and said; else as outcomeAnswer() answers it, a document gone or changed by another
// workstation shown again as stored.
inline DocumentResult ownSaveAnswer(DocumentEntryForm& form, const OwnSaveResult& r, qint64 id, const QString& number,
                                    const OwnSaveWords& words)
{
    if (r.kind != OwnSaveResult::Done)
        return outcomeAnswer(form, r, 0, {words.gone, true});
    form.header().setText(words.numberBox, number);
    if (words.idInTag)
        form.header().setTag(words.numberBox, QString::number(id));
    form.frame().ShowMsg(words.saved + number.trimmed(), kMsgOk, kIconInformation, &form);
    return DocumentResult::done(id);
}

// A delete through the own-document store: done, also for a document gone already; refused while
// its stored state forbids it, the document shown again as stored.
inline DocumentResult ownDeleteAnswer(const OwnDeleteResult& r, qint64 id)
{
    return r.kind != OwnDeleteResult::Refused ? DocumentResult::done(id) : DocumentResult::overtaken(r.message, false);
}

}   // namespace qorv

// The hooks of a document kept in tables of its own, declared in the class of its window: it is
// shown from its view, a new one filled, the boxes a stored one keeps locked for a change, the
// change refused, the save, the delete, the audit and the unaudit, each one transaction of the
// document's data layer.
#define QORV_OWN_DOCUMENT_HOOKS                                                                                        \
    bool showDocument(qint64 id) override;                                                                             \
    void fillNewDocument() override;                                                                                   \
    void lockBoxesForModify() override;                                                                                \
    QString changeRefusal(qint64 id) override;                                                                         \
    DocumentResult saveDocument() override;                                                                            \
    DocumentResult deleteDocument(qint64 id) override;                                                                 \
    DocumentResult auditDocument(qint64 id) override;                                                                  \
    DocumentResult unauditDocument(qint64 id) override
