#pragma once

// Xs_Cus_IdeaBack: the customer feedback (客户意见反馈单, bill code 1416), the document entry
// form configured header-only: one row of Xs_IdeaBack, a box per column. Its list
// (客户意见反馈单列表, Xs_Cus_IdeaBackLstFrm, one row per feedback of Xs_V_IdeaBack) and the
// list's condition dialog are configurations of the document list component; the list opens
// feedback in a modal window of its own and deletes unaudited feedback through the store.
//
// Boxes: 0 date, 1 number, 2 customer (tag: code), 3 address, 4 contact person, 5 contact way,
// 6 product, 7 model, 8 work order, 9 delivery date, 10 recorder, 11 department head,
// 12 request, 13 first department, 14 its date, 15 opinion, 16 second department, 17 its date,
// 18 handling record, 19 leader, 20 verification date, 21 verification, 22 assessment,
// 23 remark, 24 maker, 25 auditor (10, 11, 13, 16 and 19 keep their codes in their tags).

#include "libs/business/surveys/business_document.h"
#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::ordervale {

inline const QString feedbackListDeleteRefusal = QStringLiteral("该客户意见反馈单已审核确认,不能删除!");

class Xs_Cus_IdeaBack : public BusinessDocumentForm
{
    Q_OBJECT
public:
    enum Box {
        DateBox = 0,
        NumberBox = 1,
        CustomerBox = 2,
        AddressBox = 3,
        ContactBox = 4,
        ContactTypeBox = 5,
        ProductBox = 6,
        ModelBox = 7,
        WorkOrderBox = 8,
        ConsignDateBox = 9,
        RecorderBox = 10,
        LeadBox = 11,
        RequestBox = 12,
        Dept1Box = 13,
        Date1Box = 14,
        IdeaBox = 15,
        Dept2Box = 16,
        Date2Box = 17,
        RecordBox = 18,
        MainLeadBox = 19,
        CheckDateBox = 20,
        CheckIdeaBox = 21,
        AssessBox = 22,
        RemarkBox = 23,
        MakerBox = 24,
        CheckerBox = 25,
    };

    explicit Xs_Cus_IdeaBack(LibraryFrame& frame, QWidget* parent = nullptr);

    static DocumentFormOptions feedbackOptions();

protected:
    bool showDocument(qint64 id) override;
    void lockBoxesForModify() override;
    // An audited feedback is refused before the delete's question.
    QString deleteGuard(qint64 id) override { return changeRefusal(id); }
    DocumentResult saveDocument() override;
    void headerAccepted(int box) override;
    void headerLeaving(int box) override;
    // The product (the customer's goods) and the work order (the pick list of the customer's
    // audited work orders, whose product comes with it): both need the customer chosen.
    bool ownBoxLookup(int box) override;

private:
    // The product's model into its box when that is empty; none when no material is named so.
    // What a box left or checked fills in the boxes tied to it (the customer's address and
    // contacts, the product's model); an emptied box loses its code.
    void fillLinkedBoxes(int box);
    void fillModel();
};

ListDeleteOutcome deleteFeedbackFromList(Connection& conn, qint64 id);

QORV_NAMED_LIST(feedbackListOptions, feedbackQueryOptions, Xs_Cus_IdeaBackLstFrm, Xs_Cus_IdeaBackCndFrm);

}   // namespace qorv::ordervale
