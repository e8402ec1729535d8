#include "sysadmin/console/frm_date_co_info.h"

#include "platform/dialogs/dialogs.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/console/console_data.h"
#include "sysadmin/console/period_dialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qorv::keepdesk {

namespace {

struct CompanyBox
{
    const char* label;
    int maxLength;
};
const CompanyBox kCompanyBoxes[10] = {
    {"单位名称：", 30}, {"单位地址：", 30}, {"联系电话：", 25}, {"传    真：", 25}, {"邮政编码：", 25},
    {"单位网址：", 25}, {"电子邮件：", 25}, {"备    注：", 25}, {"税   号：", 25},  {"法人代表：", 25},
};

// A spin box whose text takes no typing: only its buttons change it.
QSpinBox* spinOnly(const QString& name, int min, int max, int value, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(min, max);
    spin->setValue(value);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setKeyboardTracking(false);
    spin->setWrapping(false);
    spin->setReadOnly(false);
    if (auto* edit = spin->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    return spin;
}

}   // namespace

Frm_DateCoInfo::Frm_DateCoInfo(const QString& database, QWidget* parent) : QDialog(parent), database_(database)
{
    startDialog(this, QStringLiteral("Frm_DateCoInfo"), QStringLiteral("系统参数"), DialogFrame::Plain);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("系统参数设置"), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("请按本单位的需要设置 ,设置后不允许修改。"), this));

    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);

    // Company data.
    auto* companyPage = new QWidget(tabs_);
    auto* companyForm = new QFormLayout(companyPage);
    for (int i = 0; i < 10; ++i) {
        company_[i] = new QLineEdit(companyPage);
        company_[i]->setObjectName(companyColumns().at(i));
        limitToColumn(company_[i], QStringLiteral("KeepSystem_DataBases"), companyColumns().at(i),
                      kCompanyBoxes[i].maxLength);
        companyForm->addRow(QString::fromUtf8(kCompanyBoxes[i].label), company_[i]);
    }
    tabs_->addTab(companyPage, QStringLiteral("单位信息"));

    // Accounting periods.
    auto* periodPage = new QWidget(tabs_);
    auto* periodLayout = new QVBoxLayout(periodPage);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(new QLabel(QStringLiteral("启用年份："), periodPage));
    year_ = spinOnly(QStringLiteral("YearSpin"), 1997, 2050, 2000, periodPage);
    startRow->addWidget(year_);
    startRow->addWidget(new QLabel(QStringLiteral("启用月份："), periodPage));
    month_ = spinOnly(QStringLiteral("MonthSpin"), 1, 12, 1, periodPage);
    startRow->addWidget(month_);
    startRow->addStretch();
    periodLayout->addLayout(startRow);
    periods_ = new PeriodGrid(periodPage);
    periodLayout->addWidget(periods_);
    check1_ = new QCheckBox(QStringLiteral("自然年度会计期间"), periodPage);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->hide();
    periodLayout->addWidget(check1_);
    tabs_->addTab(periodPage, QStringLiteral("会计期间"));

    // Precision.
    auto* precisionPage = new QWidget(tabs_);
    auto* precisionForm = new QFormLayout(precisionPage);
    price_ = spinOnly(QStringLiteral("DJ_Text"), 1, 6, 1, precisionPage);
    amount_ = spinOnly(QStringLiteral("JE_Text"), 1, 6, 1, precisionPage);
    quantity_ = spinOnly(QStringLiteral("SL_Text"), 1, 6, 1, precisionPage);
    precisionForm->addRow(QStringLiteral("单价小数位数："), price_);
    precisionForm->addRow(QStringLiteral("金额小数位数："), amount_);
    precisionForm->addRow(QStringLiteral("数量小数位数："), quantity_);
    tabs_->addTab(precisionPage, QStringLiteral("数据精度"));

    // Initialisation.
    auto* initPage = new QWidget(tabs_);
    auto* initLayout = new QHBoxLayout(initPage);
    initLayout->addWidget(new QLabel(QStringLiteral("单据初始化(即单据编码从1开始)"), initPage));
    init_ = new QPushButton(QStringLiteral("确定(&O)"), initPage);
    init_->setObjectName(QStringLiteral("cmdInit"));
    init_->setAutoDefault(false);
    initLayout->addWidget(init_);
    initLayout->addStretch();
    tabs_->addTab(initPage, QStringLiteral("初始化"));

    // The dialog's OK and Cancel stand under the tabs whichever tab is shown; the
    // initialisation tab's own "确定(&O)" acts at once on the numbering alone.
    addOkCancelRow(this, layout, ok_, cancel_);

    connect(ok_, &QPushButton::clicked, this, &Frm_DateCoInfo::Command1_0_Click);
    connect(init_, &QPushButton::clicked, this, &Frm_DateCoInfo::cmdInit_Click);
    connect(year_, &QSpinBox::valueChanged, this, &Frm_DateCoInfo::yearChanged);
    connect(check1_, &QCheckBox::toggled, this, &Frm_DateCoInfo::setNaturalYear);

    periods_->setStarts(naturalYearStarts(year_->value()));
    setFixedSize(sizeHint());
}

bool Frm_DateCoInfo::load()
{
    return runOnAccountSet(database_, this, [this](Connection& account) {
        const AccountSetParameters p = loadParameters(SystemConnection(), account, database_);
        if (p.rowExists) {
            for (int i = 0; i < 10; ++i)
                company_[i]->setText(p.company[i]);
            month_->setValue(p.startMonth);
            year_->setValue(QDate::currentDate().year());
            ok_->setEnabled(!p.enabled);
        }
        if (!p.starts.isEmpty()) {
            check1_->setChecked(false);
            year_->setValue(p.calendarYear);
            QList<QDate> starts = p.starts;
            // A calendar of fewer than twelve periods is completed month by
            // month after its last period, so it can be saved whole again.
            while (starts.size() < 12) {
                const QDate last = starts.last();
                starts.append(QDate(last.year(), last.month(), 1).addMonths(1));
            }
            periods_->setStarts(starts);
        } else {
            check1_->setChecked(true);
            setNaturalYear(true);
        }
        price_->setValue(p.priceDecimals);
        amount_->setValue(p.amountDecimals);
        quantity_->setValue(p.quantityDecimals);
    });
}

void Frm_DateCoInfo::yearChanged() { periods_->setStarts(naturalYearStarts(year_->value())); }

void Frm_DateCoInfo::setNaturalYear(bool on)
{
    if (on)
        periods_->setStarts(naturalYearStarts(year_->value()));
    periods_->setEditorReadOnly(on);
}

void Frm_DateCoInfo::Command1_0_Click()
{
    if (!ok_->isEnabled())
        return;
    periods_->commitEdit();
    ParametersToSave values;
    for (int i = 0; i < 10; ++i)
        values.company[i] = company_[i]->text();
    values.startYear = year_->value();
    values.startMonth = month_->value();
    values.starts = periods_->starts();
    values.priceDecimals = price_->value();
    values.amountDecimals = amount_->value();
    values.quantityDecimals = quantity_->value();
    if (runOnAccountSet(database_, this,
                        [&](Connection& account) { saveParameters(SystemConnection(), account, database_, values); }))
        accept();
}

void Frm_DateCoInfo::cmdInit_Click()
{
    if (qorv::keepdesk::ShowMsg(
            QStringLiteral("注意：如果是用【恢复】来建帐套请确认,各种单据不允许有数据,否则可能单据编号有"
                           "重复的现象!是否继续?"),
            kMsgOkCancel, kIconQuestion, this)
        != kAnswerOk)
        return;
    runOnAccountSet(database_, this, [](Connection& account) { resetDocumentCounters(account); });
}

}   // namespace qorv::keepdesk
