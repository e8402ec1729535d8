#pragma once

// The step picker of the outsourcing order ("外协用工单查询"): the process steps of one work
// order, each marked when an outsourcing order already gives it out and when the work order
// names it to be given out; the ticked steps come back as a result object with the work order's
// header values, which the entry window writes into its own boxes and grid (the picker touches
// nothing of its opener).
//
//   qorv::OutsourcingStepPicker picker(conn, this);
//   picker.setWorkOrderFinder([&] { return pickWorkOrderNumber(); });
//   if (const std::optional<qorv::OutsourcingStepPick> p = picker.pickSteps())
//       form.takeSteps(*p);

#include "common/documents/outsourcing/outsourcing_steps.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

class QLineEdit;
class QTreeWidget;

namespace qorv {

class Connection;

class OutsourcingStepPicker : public QDialog
{
    Q_OBJECT
public:
    // `list`: EveryStep is the outsourcing order's own picker (a fifth column "是否外协", a
    // window the clerk may size); OutsourcedSteps the finance library's selection of the steps
    // to give out, four columns in a fixed window of 9285 × 5940 twips, which no window of that
    // library opens: a caller shows it.
    explicit OutsourcingStepPicker(Connection& conn, QWidget* parent = nullptr,
                                   OutsourcingStepList list = OutsourcingStepList::EveryStep);

    // The work-order selection behind the small button beside the number; none: no button.
    void setWorkOrderFinder(std::function<std::optional<QString>()> finder);

    // Shown modally; the pick of "添加", none when closed otherwise.
    std::optional<OutsourcingStepPick> pickSteps();

    // The controls, for the window's own use and for tests.
    void setWorkOrder(const QString& number);
    void listSteps();        // "查询"
    void tickAll(bool on);   // "全选", "全消"
    void tick(int row, bool on);
    int rowCount() const;
    QString cell(int row, int column) const;
    void add();   // "添加"
    const std::optional<OutsourcingStepPick>& result() const { return m_result; }

private:
    Connection& m_conn;
    OutsourcingStepList m_kind;
    QLineEdit* m_number = nullptr;
    QTreeWidget* m_list = nullptr;
    QWidget* m_find = nullptr;
    QVector<OutsourcingStep> m_steps;
    QString m_listed;
    std::function<std::optional<QString>()> m_finder;
    std::optional<OutsourcingStepPick> m_result;
};

}   // namespace qorv
