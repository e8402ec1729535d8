#include "sysadmin/console/form_new_kjqj.h"

#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/console/console_data.h"
#include "sysadmin/console/period_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv::keepdesk {

Form_NewKJQJ::Form_NewKJQJ(const QString& database, QWidget* parent) : QDialog(parent), database_(database)
{
    startDialog(this, QStringLiteral("Form_NewKJQJ"), QStringLiteral("创建下年度会计期间"), DialogFrame::Plain);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("会计期间"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);

    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("会计年度:"), this));
    year_ = new QLineEdit(QStringLiteral("2000"), this);
    year_->setObjectName(QStringLiteral("Text2"));
    year_->setReadOnly(true);
    year_->setEnabled(false);
    yearRow->addWidget(year_);
    yearRow->addStretch();
    layout->addLayout(yearRow);

    periods_ = new PeriodGrid(this);
    layout->addWidget(periods_);

    addOkCancelRow(this, layout, ok_, cancel_);

    connect(ok_, &QPushButton::clicked, this, &Form_NewKJQJ::Command1_0_Click);
    setFixedSize(sizeHint());
}

void Form_NewKJQJ::showEvent(QShowEvent* event)
{
    // Filled once per opening: a message box closing over the window must not
    // throw away the dates the user has moved.
    if (!filled_) {
        filled_ = true;
        fill();
    }
    QDialog::showEvent(event);
}

void Form_NewKJQJ::fill()
{
    try {
        Connection account = openAccountSet(database_);
        const NextYearProposal p = proposeNextYear(account);
        if (p.year == 0)
            return;   // no periods: nothing to propose
        year_->setText(QString::number(p.year));
        periods_->setStarts(p.starts);
    } catch (const std::exception&) {
        // the window stays empty
    }
}

void Form_NewKJQJ::Command1_0_Click()
{
    periods_->commitEdit();
    if (!AskYesNo(QStringLiteral("你是否真的要创建下年度会计期间！  "), this))
        return;
    if (runOnAccountSet(database_, this, [this](Connection& account) {
            addYear(account, year_->text().trimmed().toInt(), periods_->starts());
        }))
        accept();
}

}   // namespace qorv::keepdesk
