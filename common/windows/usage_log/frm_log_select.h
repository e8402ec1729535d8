#pragma once

// The usage-log filter dialog: a time range, optionally an operator name and
// a section name. Keepdesk's build picks whole days, Gatevale's date and time
// (today 00:00:00 to 23:59:59 at first).
//
//   qorv::LogFilter filter;                         // kept by the viewer
//   qorv::Frm_logSelect dlg(conn, qorv::Frm_logSelect::DateTime, filter, viewer);
//   qorv::execModal(dlg);                           // OK replaces `filter`, Cancel leaves it
//   if (filter.isSet()) { auto [where, params] = filter.condition(); ... }

#include <QDateTime>
#include <QDialog>
#include <QVariantList>

class QComboBox;
class QDateTimeEdit;
class QPushButton;

namespace qorv {

class Connection;

struct LogFilter
{
    bool set = false;
    QDateTime from;
    QDateTime to;           // included
    QString operatorName;   // czymc of the log row's operator; empty: any
    QString systemName;     // SystemName; empty: any

    bool isSet() const { return set; }
    // The condition on System_Log (alias l) joined with Gy_Czygl (alias c),
    // every value bound.
    std::pair<QString, QVariantList> condition() const;
};

class Frm_logSelect : public QDialog
{
    Q_OBJECT
public:
    enum Precision { DatesOnly, DateTime };
    // `programTitle` titles the message of a failed fill of the lists.
    Frm_logSelect(Connection& conn, Precision precision, LogFilter& filter, const QString& programTitle,
                  QWidget* parent = nullptr);

    QDateTimeEdit* DTPicker1_0 = nullptr;
    QDateTimeEdit* DTPicker1_1 = nullptr;
    QComboBox* Combo1 = nullptr;   // operators
    QComboBox* Combo2 = nullptr;   // sections
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void fillLists(Connection& conn);
    void ok();
    Precision precision_;
    LogFilter& filter_;
    QString programTitle_;
};

}   // namespace qorv
