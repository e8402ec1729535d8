#pragma once

// The production plan of Millvale (function key "scgl_scdd"): the plan list frmGDSelect of the
// process steps of audited, not outsourced work orders in production sequence, its condition
// dialog frmGDCXTJ, the sequence save, and the release form frmKGLXD that hands the steps of one
// work order to their departments. The states and their changes are the production schedule's
// (common/documents/schedule); the list and the dialog are configurations of the document list family.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "libs/production/grid_entry_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qorv::millvale {

// "√" for an urgent work order (ifJJ not 0), else empty.
QString urgentMark(const QVariant& ifJJ);
// The three-line message of a work order that is no longer stored.
QString workOrderGoneText();
// True when the work order `number` is stored; else the gone message is shown.
bool workOrderStillStored(LibraryFrame& frame, const QString& number, QWidget* parent);
// The read-only work order window on `number` (modal), after the stored check.
void OpenWorkOrderViewer(LibraryFrame& frame, const QString& number, QWidget* parent);

DocumentListOptions planListOptions();
QueryDialogOptions planQueryOptions();

class frmGDSelect : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit frmGDSelect(LibraryFrame& frame);

    // The current row's work order in the viewer, in the release form (the right "scgl_xdqx"
    // tested first); nothing on an empty list.
    void OpenWorkOrderViewer();
    void OpenReleaseForm();
    // The sequence of the ticked steps (the right "scgl_jhpx"); all of them or none.
    void SaveProductionSequence();

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    // The reload after a release: the dialog's conditions without its state choice.
    QTimer* Timer2 = nullptr;

private:
    QString currentNumber() const;
    LibraryFrame& frame_;
};

class frmGDCXTJ : public QueryDialog
{
    Q_OBJECT
public:
    frmGDCXTJ(LibraryFrame& frame, QWidget* list);
};

// The release form of one work order's steps that are not released yet; once they are released,
// a close drops the open edit.
class frmKGLXD : public GridEntryDialog
{
    Q_OBJECT
public:
    frmKGLXD(LibraryFrame& frame, const QString& number, QWidget* parent = nullptr);
    ~frmKGLXD() override;

    void LoadReleaseSteps();
    // The release of the ticked rows; true when it wrote them (the form then closes).
    bool ReleaseSelectedSteps();
    void selectAll(bool on);
    bool released() const { return released_; }
    // The date rules of a planned start ("006") or end ("007") cell; false after the message.
    bool CheckReleaseCell(int row, int col);

    QLabel* Label3 = nullptr;   // the work order number
    QLabel* Label2 = nullptr;   // the product name
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;

protected:
    bool saveEditOnClose() const override { return !released_; }

private:
    QString cell(int row, const char* code) const;

    LibraryFrame& frame_;
    QString number_;
    QVector<qint64> stepIds_;   // per data row, the step's identity
    bool released_ = false;
};

}   // namespace qorv::millvale
