/*
 * Builds the filter dialog of the usage log and turns the filter it yields into a bound SQL
 * condition. The constructor lays out the time range and two combo boxes, and fillLists reads
 * their entries through a connection the dialog does not keep. The caller's LogFilter is held by
 * reference and must outlive the dialog; ok() builds a complete new filter and assigns it in one
 * step, so cancelling leaves the earlier one untouched.
 */
#include "common/windows/usage_log/frm_log_select.h"
#include "common/forms/controls/dialog_keys.h"

#include "common/documents/frame/frame_services.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv {

std::pair<QString, QVariantList> LogFilter::condition() const
{
    // Markers and values are appended in pairs to keep their order: with an operator alone set,
    // params holds from, to, operatorName for three markers.
    QString where = QStringLiteral("l.GeginDate >= ? AND l.GeginDate <= ?");
    QVariantList params {from, to};
    if (!operatorName.trimmed().isEmpty()) {
        where += QStringLiteral(" AND c.czymc = ?");
        params << operatorName;
    }
    if (!systemName.trimmed().isEmpty()) {
        where += QStringLiteral(" AND l.SystemName = ?");
        params << systemName.trimmed();
    }
    return {where, params};
}

Frm_logSelect::Frm_logSelect(Connection& conn, Precision precision, LogFilter& filter, const QString& programTitle,
                             QWidget* parent)
    : QDialog(parent), precision_(precision), filter_(filter), programTitle_(programTitle)
{
    setObjectName(QStringLiteral("Frm_logSelect"));
    setWindowTitle(precision == DateTime ? QStringLiteral("过滤条件") : QStringLiteral("过滤"));
    auto* layout = new QVBoxLayout(this);
    auto* dates = new QGroupBox(precision == DateTime ? QStringLiteral("日期") : QString(), this);
    auto* dateRow = new QHBoxLayout(dates);
    if (precision == DatesOnly)
        dateRow->addWidget(new QLabel(QStringLiteral("日期:"), dates));
    const QDate today = QDate::currentDate();
    DTPicker1_0 = new QDateTimeEdit(QDateTime(today, QTime(0, 0, 0)), dates);
    DTPicker1_1 = new QDateTimeEdit(QDateTime(today, precision == DateTime ? QTime(23, 59, 59) : QTime(0, 0)), dates);
    const QString format = precision == DateTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd");
    for (QDateTimeEdit* e : {DTPicker1_0, DTPicker1_1}) {
        e->setDisplayFormat(format);
        e->setCalendarPopup(true);
    }
    dateRow->addWidget(DTPicker1_0);
    dateRow->addWidget(new QLabel(QStringLiteral("至"), dates));
    dateRow->addWidget(DTPicker1_1);
    layout->addWidget(dates);
    auto* form = new QFormLayout;
    Combo1 = new QComboBox(this);
    Combo2 = new QComboBox(this);
    form->addRow(QStringLiteral("用户名:"), Combo1);
    form->addRow(QStringLiteral("子系统:"), Combo2);
    layout->addLayout(form);
    // 确定 keeps the filter it makes first.
    const OkCancelKeys keys = addOkCancelRow(*this, *layout, {.okAccepts = false});
    OkButton = keys.ok;
    CancelButton = keys.cancel;
    connect(OkButton, &QPushButton::clicked, this, &Frm_logSelect::ok);
    fillLists(conn);
}

void Frm_logSelect::fillLists(Connection& conn)
{
    // The blank entry is added first, so the combo box starts on it, and ok() trims it to nothing,
    // which drops that condition. It is there even when the reads below fail.
    Combo1->addItem(QStringLiteral(" "));
    Combo2->addItem(QStringLiteral(" "));
    try {
        for (const QString& name : UsageLogOperators(conn))
            Combo1->addItem(name);
        for (const QString& name : UsageLogFunctions(conn))
            if (name.trimmed() != QStringLiteral("开发辅助工具"))
                Combo2->addItem(name);
    } catch (const DbError& e) {
        // The dialog stays usable after a failed read; names already added can still be chosen.
        ShowMsg(programTitle_, e.text(), kMsgOk, kIconError, this);
    }
}

void Frm_logSelect::ok()
{
    LogFilter f;
    f.set = true;
    f.from = DTPicker1_0->dateTime();
    f.to = DTPicker1_1->dateTime();
    // Whole days replace the pickers' times, because condition() includes both ends: 5 March to 5
    // March becomes 00:00:00.000 to 23:59:59.999 of that day.
    if (precision_ == DatesOnly) {
        f.from = QDateTime(DTPicker1_0->date(), QTime(0, 0, 0));
        f.to = QDateTime(DTPicker1_1->date(), QTime(23, 59, 59, 999));
    }
    if (!Combo1->currentText().trimmed().isEmpty())
        f.operatorName = Combo1->currentText();
    if (!Combo2->currentText().trimmed().isEmpty())
        f.systemName = Combo2->currentText().trimmed();
    filter_ = f;
    accept();
}

}   // namespace qorv
