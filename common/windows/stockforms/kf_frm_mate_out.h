#pragma once

// KF_FrmMateOut: the material issue window (bill code 1204), the kind of the stock store for
// materials leaving a warehouse for a department, a work order or an issue request.
//
// Header boxes (text group of the bill design): 0 work order or issue request (typing one fills
// the lines from its materials, or from what the request has not yet been issued; the request's
// id kept as the box's tag and saved as the request the issue answers; a request also gives its
// warehouse and department), 1 warehouse, 2 number, 3 department, 4 date, 5 issue class, 6 issue purpose,
// 7 person, 8 remark, 9 maker, 10 warehouse auditor, 11 costing poster, 12 issue request
// number, 13 project, 14 old number. Lines: grid columns 1 area code, 2 batch flag,
// 3 shelf-life flag, 4 auxiliary unit code, 5 line project, 6 cost object, 7 auxiliary-unit
// flag, 9 grade code (left of BeginCol, hidden), and the layout keys "001" material ... "021".
//
//   KF_FrmMateOut form(frame);
//   form.open({.mode = "1"});                 // a new issue
//   form.exec();

#include "common/windows/stockforms/stock_store_form.h"

namespace qorv {

class KF_FrmMateOut : public StockStoreForm
{
    Q_OBJECT
public:
    // Code and flag columns at fixed grid positions: the store's (area, batch and shelf-life
    // flags, auxiliary unit, grade), but the line's project and cost object before the
    // auxiliary-unit flag, which moves to column 7.
    enum IssueColumn { LineProject = 5, CostObject = 6, AssiUnitFlag = 7 };

    explicit KF_FrmMateOut(LibraryFrame& frame, QWidget* parent = nullptr);

    static StockStoreFormKind issueKind();

    // Replaces the lines by the materials of the work order in box 0.
    void FillLinesFromWorkOrder();

protected:
    bool showDocument(qint64 id) override;
    void headerAccepted(int box) override;
    void adjustBoxCheck(int box, QString& sql, QHash<QChar, QVariant>& markers) override;
    void completeDocument(StockDocument& doc) override;

private:
    void takeRequestHeader(const StockHeader& request);
    void showFill(const std::optional<StockDocument>& fill);
};

}   // namespace qorv
