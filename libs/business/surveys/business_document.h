#pragma once

// BusinessDocumentForm: the document entry form of a document the business section keeps in
// tables of its own (the survey, the feedback), configured by its kind: its store's tables and
// the audit and unaudit of its Checker. The frame's writes other than the save go to the
// store and the state service: a change or delete refused while audited, the delete of lines
// and header in one transaction, the audit and unaudit as one conditional update each.
//
//   class Xs_Cus_IdeaBack : public BusinessDocumentForm {
//       Xs_Cus_IdeaBack(LibraryFrame& f) : BusinessDocumentForm(f, options(), {&feedbackTables,
//                                                              &auditFeedback, &unauditFeedback, DateBox}) {}
//       DocumentResult saveDocument() override { ...; return saveOwn(doc, NumberBox); }
//   };

#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"
#include "common/forms/docform/document_entry_form.h"

namespace qorv::ordervale {

struct BusinessDocumentKind
{
    const OwnDocumentTables& (*tables)();
    StateResult (*audit)(Connection& conn, qint64 id, const QString& operatorName);
    StateResult (*unaudit)(Connection& conn, qint64 id);
    int dateBox;   // the document's date: a new document starts at the login date
};

class BusinessDocumentForm : public DocumentEntryForm
{
    Q_OBJECT
public:
    BusinessDocumentForm(LibraryFrame& frame, const DocumentFormOptions& options, BusinessDocumentKind kind,
                         QWidget* parent = nullptr);

protected:
    // A new document: the number the save will take (not reserved) and the login date.
    void fillNewDocument() override;
    QString changeRefusal(qint64 id) override;
    DocumentResult deleteDocument(qint64 id) override;
    DocumentResult auditDocument(qint64 id) override;
    DocumentResult unauditDocument(qint64 id) override;
    // The stored state of the kind's tables, which saveOwn hands on with the document.
    QByteArray storedVersion(qint64 id) override;
    // Saves `doc` through the store and answers as ownSaveAnswer() does: the number taken into
    // `numberBox`, and said; a stored document changed by another workstation since it was
    // shown is not written over.
    DocumentResult saveOwn(OwnDocument& doc, int numberBox);

private:
    BusinessDocumentKind kind_;
};

// The options the business section's own documents (survey, feedback) share: bill code,
// the maker's, auditor's, first and number boxes; no red/blue, no stock columns, required
// boxes tested, the documents of the login date paged through, their messages.
DocumentFormOptions businessDocumentOptions(const QString& billCode, int makerBox, int checkerBox, int firstBox,
                                            int numberBox);

// How the customer of a header is found: by its code (the survey: the box's tag), or by code or
// name (the feedback: the box's text), a customer not found then emptying the contact boxes.
enum class CustomerMatch { Code, CodeOrName };
// The customer's contact data into the empty boxes of a survey or feedback header (box indexes
// of contact person, contact way, post code and address; -1: not filled).
void fillCustomerContact(Connection& conn, HeaderBoxPanel& h, const QString& customer, int contactBox,
                         int contactTypeBox, int postCodeBox, int addressBox,
                         CustomerMatch match = CustomerMatch::Code);

}   // namespace qorv::ordervale
