#pragma once

// The outsourcing order's entry window ("外协施工单", frmWXGD): fourteen header boxes and the
// lines of the steps given out, a configuration of the document entry form over the order's
// own store (common/documents/outsourcing/outsourcing_order.h). The steps come from the step picker
// ("选择工序"), which hands back a result the form writes into its boxes and lines. Audit and
// the later states are the list's; an audited order is shown, never changed.
//
//   FrmWXGD form(frame, parent);
//   form.open({.mode = "2", .id = orderId});
//   execModal(form);

#include "common/forms/docform/document_entry_form.h"
#include "common/documents/outsourcing/outsourcing_steps.h"

#include <optional>

namespace qorv {

class FrmWXGD : public DocumentEntryForm
{
    Q_OBJECT
public:
    enum Box {
        NumberBox = 0,
        HandlerBox = 1,
        WorkOrderBox = 2,
        FirmBox = 3,
        ContactBox = 4,
        RemarkBox = 5,
        AddressBox = 6,
        ItemBox = 7,
        ChargeBox = 8,
        MakerBox = 9,
        MadeBox = 10,
        StartBox = 11,
        EndBox = 12,
        PhoneBox = 13
    };

    explicit FrmWXGD(LibraryFrame& frame, QWidget* parent = nullptr);
    static DocumentFormOptions formOptions();

    // The picker's steps into the form: the work order's values into the boxes, the lines
    // replaced by the picked steps.
    void takeSteps(const OutsourcingStepPick& pick);
    // The order as the boxes and lines hold it now.
    OutsourcingOrder orderOfForm() const;
    // The work order's delivery date the save's end date may not pass (invalid: none).
    QDate deliveryDate() const { return delivery_; }

    // The picker the key "xzgx" opens; a test may answer for it.
    std::function<std::optional<OutsourcingStepPick>(FrmWXGD& form)> pickSteps;

protected:
    bool showDocument(qint64 id) override;
    void fillNewDocument() override;
    QString changeRefusal(qint64 id) override;
    // The order as stored, which its save compares (a change saved elsewhere is not written over).
    QByteArray storedVersion(qint64 id) override;
    bool checkLine(int row) override;
    DocumentResult saveDocument() override;
    DocumentResult deleteDocument(qint64 id) override;
    void printRequested(bool printNow) override;
    void runFormKey(const QString& key) override;
    void toolbarStateSet(const QString& code) override;

private:
    // "打印一" (the full form) and "打印二" (compact): only of a stored order.
    void showPrint(bool compact);
    // The lines into the grid from its first data row, each marked in use.
    void showLines(const QVector<OutsourcingLine>& orderLines);

    QDate delivery_;
};

// The outsourcing order of list opening `mode` ("1" new, "2" the order `number`) in FrmWXGD,
// modally; true when it changed stored orders. The lists open their orders through it.
bool openOutsourcingOrder(LibraryFrame& frame, const QString& mode, const QString& number, QWidget* parent);

// The cells of an order line by layout key, "001" to "012": the quantities empty for 0.
QVector<QPair<QString, QString>> outsourcingLineTexts(const OutsourcingLine& line);

// The order's print ("外协单预览"): the stored layout DataReport1 (six line rows) or, compact,
// DataReport8 (three), with the order's header and lines.
class StoredReport;
StoredReport outsourcingOrderPrint(Connection& conn, const QString& number, bool compact = false);
// The finance library's print of order `number` (its layout Cw_DataReport1): the header block,
// the first six lines with their rules drawn down to the last one printed, the maker and the
// making date. None for an order not stored or without lines: "没有要预览的内容!" is the caller's.
std::optional<StoredReport> outsourcingPayablesPrint(Connection& conn, const QString& number);

}   // namespace qorv
