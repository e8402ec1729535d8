#pragma once

// Xs_Cus_Contentment: the customer satisfaction survey (客户满意度调查表, bill code 1415), the
// document entry form configured for a document of its own tables. One line per survey item,
// in item order, with at most one of its three degree ticks ("003" best, "004" good, "005"
// bad) and a remark ("006"); a new survey starts with every item and no tick.
//
// Header boxes (text group of the bill design; the save writes each into its column): 0 number,
// 1 date, 2 customer (tag: its code), 3 contact person, 4 contact way, 5 fax, 6 post code,
// 7 address, 8 product (tag: its code), 9 model, 10 statement, 11 recorder (tag: the staff
// code), 12 remark, 13 maker, 14 auditor.
//
//   Xs_Cus_Contentment form(frame);
//   form.open({.mode = "1"});                 // a new survey
//   form.exec();

#include "libs/business/surveys/business_document.h"

namespace qorv::ordervale {

class Xs_Cus_Contentment : public BusinessDocumentForm
{
    Q_OBJECT
public:
    enum Box {
        NumberBox = 0,
        DateBox = 1,
        CustomerBox = 2,
        ContactBox = 3,
        ContactTypeBox = 4,
        FaxBox = 5,
        PostCodeBox = 6,
        AddressBox = 7,
        ProductBox = 8,
        ModelBox = 9,
        StatementBox = 10,
        RecorderBox = 11,
        RemarkBox = 12,
        MakerBox = 13,
        CheckerBox = 14,
    };

    explicit Xs_Cus_Contentment(LibraryFrame& frame, QWidget* parent = nullptr);

    static DocumentFormOptions surveyOptions();

    // The tick of line `row` in degree column `key` ("003", "004", "005"); ticking one unticks
    // the other two of the line.
    bool ticked(int row, const QString& key) const;
    void setTicked(int row, const QString& key, bool on);

protected:
    bool showDocument(qint64 id) override;
    void fillNewLines() override;
    void lockBoxesForModify() override;
    DocumentResult saveDocument() override;
    bool checkChangedCell(int row, int col, const QString& key, const QString& text) override;
    // A line left by the cursor: every column's rule from BeginCol on, said by its title.
    bool checkLine(int row) override { return lineRulesHold(row, RuleWords::Title); }
    void headerAccepted(int box) override;

private:
    bool checkLines();
};

}   // namespace qorv::ordervale
