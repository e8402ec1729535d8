/*
 * Binds the hooks of a document entry form to the store and state functions held in one
 * BusinessDocumentKind, so a derived form adds little beyond its own save. Each hook passes the
 * form's connection and the kind's functions or tables on, and an answer helper turns the result
 * into the DocumentResult the form expects. The free functions serve the same forms: one fills
 * contact boxes from a customer, the other prepares the options given to the constructor.
 */
#include "libs/business/surveys/business_document.h"

#include "common/forms/docform/own_document_form.h"
#include "libs/business/surveys/survey_rows.h"

#include "common/forms/docform/state_answer.h"

#include "common/forms/frame/library_frame.h"
#include "common/documents/values/failure_texts.h"
#include "libs/business/surveys/survey_document.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"

namespace qorv::ordervale {

// The kind is copied, but its function pointers are called later without a null test, so all three
// must be set.
BusinessDocumentForm::BusinessDocumentForm(LibraryFrame& frame, const DocumentFormOptions& options,
                                           BusinessDocumentKind kind, QWidget* parent)
    : DocumentEntryForm(frame, options, parent), kind_(kind)
{ }

void BusinessDocumentForm::fillNewDocument() { showNewNumberAndDate(*this, kind_.dateBox); }

QString BusinessDocumentForm::changeRefusal(qint64 id)
{
    return ownDocumentChangeRefusal(connection(), kind_.tables(), id);
}

DocumentResult BusinessDocumentForm::deleteDocument(qint64 id)
{
    return ownDeleteAnswer(deleteOwnDocument(connection(), kind_.tables(), id), id);
}

DocumentResult BusinessDocumentForm::auditDocument(qint64 id)
{
    // The operator name is read from the login when the audit runs; the unaudit needs none.
    return stateChangeAnswer([&] { return kind_.audit(connection(), id, frame().login().OperatorName); }, id,
                             QStringLiteral("审核时出错,数据被恢复!"));
}

DocumentResult BusinessDocumentForm::unauditDocument(qint64 id)
{
    return stateChangeAnswer([&] { return kind_.unaudit(connection(), id); }, id,
                             QStringLiteral("弃审时出错,数据被恢复!"));
}

QByteArray BusinessDocumentForm::storedVersion(qint64 id)
{
    return ownDocumentVersion(connection(), kind_.tables(), id);
}

DocumentResult BusinessDocumentForm::saveOwn(OwnDocument& doc, int numberBox)
{
    // Replaces any version the caller put into the document, so the store compares against what
    // this window shows.
    doc.storedVersion = shownVersion();
    // Must come before the answer is built, which reads the id and number from the document after
    // the save.
    const OwnSaveResult r = saveOwnDocument(connection(), kind_.tables(), doc);
    // Audited by another workstation meanwhile: shown as stored now, the audit kept.
    return ownSaveAnswer(*this, r, doc.id, doc.number,
                         {numberBox, QStringLiteral("单据存盘完毕! 单据号:"), surveyGoneText});
}

void fillCustomerContact(Connection& conn, HeaderBoxPanel& h, const QString& customer, int contactBox,
                         int contactTypeBox, int postCodeBox, int addressBox, CustomerMatch match)
{
    const bool byName = match == CustomerMatch::CodeOrName;
    // A blank code leaves the boxes as they are. With CodeOrName a blank text still goes to the
    // query, so that finding no customer can clear the old contact data.
    if (customer.trimmed().isEmpty() && !byName)
        return;
    const QString c = customer.trimmed();
    const RecordSet rs = customerContact(conn, c, byName);
    if (rs.isEmpty()) {
        if (byName)
            for (int box : {contactBox, contactTypeBox, postCodeBox, addressBox})
                if (box >= 0 && h.hasBox(box))
                    h.setText(box, QString());
        return;
    }
    const Row r = rs.first();
    // Only blank boxes are filled: one holding "A" keeps it even if the customer's row says "B".
    // An index of -1 is skipped before the panel is asked.
    const auto fill = [&](int box, const char* column) {
        if (box >= 0 && h.hasBox(box) && h.text(box).trimmed().isEmpty())
            h.setText(box, r.string(column).trimmed());
    };
    fill(contactBox, "ContactPerson");
    fill(contactTypeBox, "ContactType");
    fill(postCodeBox, "postcode");
    fill(addressBox, "Address");
}

DocumentFormOptions businessDocumentOptions(const QString& billCode, int makerBox, int checkerBox, int firstBox,
                                            int numberBox)
{
    DocumentFormOptions o = ownDocumentOptions(billCode, {makerBox, checkerBox, firstBox, numberBox});
    // The function tree's opening pages through the documents of the login date.
    o.entryIdValues = {DocumentFormOptions::EntryValue::LoginDate};
    // Set after the shared defaults, so these texts replace whatever those held.
    o.saveFailed = saveFailedText;
    o.deleteFailed = QStringLiteral("单据删除过程中出现异常,程序自动恢复保存前状态!");
    o.auditDoneText = QStringLiteral("审核完毕!");
    o.unauditDoneText = QStringLiteral("弃审完毕!");
    return o;
}

}   // namespace qorv::ordervale
