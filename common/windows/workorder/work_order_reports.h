#pragma once

// The stored-layout prints of a work order: the work order report (layout
// DReport), the second work order report (DReportYS) and the work order of
// one component with its cutting and imposition diagrams (gddy), with the
// small dialog that chooses the component. Each print loads its layout
// afresh, fills the labels from the saved work order and shows the preview
// "工单预览", from which the user prints or writes PDF. PrintWorkOrder
// (work_order_entry_points.h) is the door other windows use.

#include "common/forms/print/stored_report.h"
#include "common/windows/workorder/work_order_entry_points.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qorv {

class Connection;
class LibraryFrame;

enum class ReportFillOutcome {
    Filled,        // every label the work order gives was written
    NoWorkOrder,   // no saved work order of that number: nothing was filled
    Failed,        // the fill stopped at an error; the labels written before keep their texts
};

struct FilledReport
{
    StoredReport report;
    ReportFillOutcome outcome = ReportFillOutcome::Filled;
    QString error;   // the error's description when the fill failed
};

// Messages of the prints.
inline constexpr const char* kReportNothingToPreview = "没有要预览的内容!";
inline constexpr const char* kReportFillFailed = "工单预览出现异常!";

// How a library prints the two work order reports.
struct WorkOrderReportOptions
{
    // The making date with its seconds ("yyyy-mm-dd hh:mm:ss"; the production
    // library's prints), else to the minute.
    bool makingDateSeconds = false;
};

// Fills the layout of the work order report (`which` Main) or the second work
// order report (`which` Second) with the work order `number`.
FilledReport FillWorkOrderReport(Connection& conn, const QString& number, WorkOrderReport which,
                                 const WorkOrderReportOptions& options = {});

// Fills the component work order layout with the work order `number` and its
// component `component` (used as given, not trimmed).
FilledReport FillComponentReport(Connection& conn, const QString& number, const QString& component);

// Shows a filled report: the error message first when the fill failed, then
// the preview; a work order that is not saved gives "没有要预览的内容!" and no
// preview.
void ShowFilledReport(LibraryFrame& frame, FilledReport& filled, QWidget* parent);

// The component print chooser "打印部件选择": lists the components of the work
// order; "预览/打印" prints the chosen one's work order, "取消" closes. The
// choice is the text of the hidden box Text1.
class frmBJXZDY : public QDialog
{
    Q_OBJECT
public:
    frmBJXZDY(LibraryFrame& frame, const QString& number, QWidget* parent = nullptr);

    QString number() const { return m_number; }
    QString chosenComponent() const;

    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* Text1 = nullptr;

private:
    void load();
    void preview();

    LibraryFrame& m_frame;
    QString m_number;
};

}   // namespace qorv
