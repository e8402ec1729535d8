#pragma once

// The follow-up windows of a customer, built on CustomerSubRecordForm, and
// the one way to open them for a customer. Rootvale's and Ordervale's
// customer lists open the same windows with their own frame.
//
//   // the list's key "CP", "Fy" or "bg" for the customer of its current line:
//   qorv::OpenCustomerFollowUp(frame, "gy_productCircs", code, name, listWindow);
//
// gy_productCircs  "产品情况"  Gy_productCircs: products, units checked against Gy_UnitSet
// gy_Accessing     "访问履历"  Gy_Accessing:    visits with their dates
// Gy_CusAlteration "变更设置"  Gy_CusAlteration: changes with their dates

#include "common/windows/customer/customer_records.h"
#include "common/windows/customer/customer_sub_record_form.h"

#include <functional>

namespace qorv {

// The date rule of the record windows' date cells: an empty text passes; a
// text that is no date gives "日期格式不正确!(格式:" + today + ")"; otherwise
// the text becomes the date as "yyyy-mm-dd", a year below 1900 raised to
// 1900 (month and day kept). Returns the message, empty when it passes.
QString CheckRecordDate(QString& text);

// The product circumstances of a customer.
class gy_productCircs : public CustomerSubRecordForm
{
    Q_OBJECT
public:
    explicit gy_productCircs(LibraryFrame& frame, QWidget* parent = nullptr);

protected:
    QString loadStatement() const override;
    void fillLine(const Row& record, int row) override;
    QString checkCell(int row, int col, QString& text) override;
    LineValues lineValues(int row, bool inserting) override;
};

// A history window: a date column ("001", stamped with the login date
// whenever the text editor opens on another cell of the line) and three
// text columns ("002" to "004").
class CustomerHistoryForm : public CustomerSubRecordForm
{
    Q_OBJECT
public:
    // fields: the date column, then the three text columns of the table.
    CustomerHistoryForm(LibraryFrame& frame, SubRecordSettings settings, QStringList fields, QWidget* parent = nullptr);

protected:
    void fillLine(const Row& record, int row) override;
    QString checkCell(int row, int col, QString& text) override;
    LineValues lineValues(int row, bool inserting) override;
    void editorOpened(int row, int col) override;

private:
    QStringList fields_;
};

// The visits made to a customer.
class gy_Accessing : public CustomerHistoryForm
{
    Q_OBJECT
public:
    explicit gy_Accessing(LibraryFrame& frame, QWidget* parent = nullptr);
};

// The changes of a customer.
class Gy_CusAlteration : public CustomerHistoryForm
{
    Q_OBJECT
public:
    explicit Gy_CusAlteration(LibraryFrame& frame, QWidget* parent = nullptr);
};

// Opens (or brings forward) the library's one window `windowName`
// ("gy_productCircs", "gy_Accessing", "Gy_CusAlteration", and the contacts
// "gy_FrmLinkMan", shown modally) for a customer:
// an empty code shows "没有客户资料!", a code without a customer "可能原因:
// ① 此客户不存在! ② 请选择客户!"; then the customer label reads "客户编码:"
// code "    客户名称:" name (the stored name when `name` is empty) and the
// window is shown without modality (the contacts modally: the call returns
// nullptr after they closed). Returns the window, nullptr when nothing
// opened or the window was modal. A window open for another customer stores its current
// line and shows the new customer's lines.
CustomerSubRecordForm* OpenCustomerFollowUp(LibraryFrame& frame, const QString& windowName, const QString& code,
                                            const QString& name = QString(), QWidget* parent = nullptr);

// The customer list's opener of the follow-up windows (setCustomerRecordOpener):
// "CP" products, "Fy" visits, "bg" changes, for the request's customer; a
// missing layout or a failed read is said, and nothing opens.
void OpenCustomerFollowUpFor(LibraryFrame& frame, const CustomerRecordRequest& request);

// The same for any window built on CustomerSubRecordForm (the contacts
// window gy_FrmLinkMan of the customer file): `make` builds the library's
// window `windowName` when none is open. A window whose settings say modal
// is shown modally (and the call returns after it closed, with nullptr).
using CustomerRecordWindowFactory = std::function<CustomerSubRecordForm*(LibraryFrame&, QWidget* parent)>;
CustomerSubRecordForm* OpenCustomerRecordWindow(LibraryFrame& frame, const QString& windowName,
                                                const CustomerRecordWindowFactory& make, const QString& code,
                                                const QString& name = QString(), QWidget* parent = nullptr);

}   // namespace qorv
