/*
 * Lets the user edit one company record that is kept in two databases. The first showing opens
 * both connections in turn, the second by the database name found through the first, and fills the
 * boxes. The logo buttons change only the preview and a marker; nothing is written until the save
 * handler gathers the boxes, resolves the marker to bytes and writes both databases. The position
 * in the field table ties together a box, its label, its limit and its column.
 */
#include "shell/forms/frm_kjqj.h"

#include "common/forms/picture/picture_routines.h"
#include "database/account/account_template.h"
#include "database/system/company_row.h"
#include "database/system/system_database.h"
#include "platform/db/held_login.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "shell/data/shell_rows.h"
#include "shell/forms/shell_common.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv::shell {

namespace {

// Caption bytes are read as UTF-8 and column names as Latin-1, so a column name here must stay
// plain ASCII.
struct Field
{
    const char* caption;
    int maxLength;
    const char* column;   // GY_CompanyInfo column (the first ten also in KeepSystem_DataBases)
};

// The order is part of the logic: entry i describes Text1[i], entries 0 to 9 are loaded from the
// system database and 10 to 12 from the account set. A new or moved entry also affects the literal
// 10 and 13 in the loops below and the array size in the class.
const Field kFields[13] = {
    {"单位名称：", 30, "CoName"}, {"单位地址：", 30, "Address"},  {"联系电话：", 25, "Phone"},
    {"传    真：", 25, "Fax"},    {"邮政编码：", 25, "PostCode"}, {"单位网址：", 25, "Http"},
    {"电子邮件：", 25, "Email"},  {"备    注：", 25, "Remark"},   {"税   号：", 25, "TaxCode"},
    {"法人代表：", 25, "Frdb"},   {"系统名称：", 25, "dwxtxs"},   {"帐    号：", 25, "zh"},
    {"开户银行：", 25, "khh"},
};

// What box i takes: the window's limit, and never more than its columns hold
// (the first ten are written to the system database too).
int boxLimit(int i)
{
    const QString column = QString::fromLatin1(kFields[i].column);
    int limit = kFields[i].maxLength;
    const int company = account::templateColumnLength(QStringLiteral("GY_CompanyInfo"), column);
    // A length of zero or less sets no bound. With a window limit of 30, a company column of 50
    // and a system column of 20, the box takes 20.
    if (company > 0)
        limit = qMin(limit, company);
    if (i < 10) {
        const int system = systemColumnLength(QStringLiteral("KeepSystem_DataBases"), column);
        if (system > 0)
            limit = qMin(limit, system);
    }
    return limit;
}

// The message for a failed save: a value too long names the box by its label.
QString saveErrorText(const DbError& e)
{
    if (e.kind() == DbError::ValueTooLong) {
        for (int i = 0; i < 13; ++i) {
            if (e.column().compare(QLatin1String(kFields[i].column), Qt::CaseInsensitive) == 0) {
                QString caption = QString::fromUtf8(kFields[i].caption);
                // Labels are padded with spaces to line up, so "传    真：" becomes "传真" in the
                // message. The limit quoted is the box's own, the smallest of those that apply,
                // whichever database refused the value. A column without a box, such as comlog,
                // falls through to the error's general text.
                caption.remove(QLatin1Char(' ')).remove(QStringLiteral("："));
                return DbError::valueTooLongText(caption, boxLimit(i));
            }
        }
    }
    return e.text();
}

}   // namespace

frmKJQJ::frmKJQJ(QWidget* parent) : QDialog(parent)
{
    startFixedDialog(this, QStringLiteral("frmKJQJ"), kTitle);

    auto* heading = new QLabel(QStringLiteral("单位信息"), this);
    setHeadingFont(heading, 1.4);

    auto* grid = new QGridLayout;
    for (int i = 0; i < 13; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // QLineEdit applies this to typed, pasted and programmatically set text alike, so the
        // boxes must get their limits before Form_Activate() fills them.
        Text1[i]->setMaxLength(boxLimit(i));
        grid->addWidget(new QLabel(QString::fromUtf8(kFields[i].caption), this), i, 0);
        grid->addWidget(Text1[i], i, 1);
    }
    grid->setColumnMinimumWidth(1, 260);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The fixed size with scaled contents stretches any picture to 120 by 120, so a large logo
    // can't enlarge the window, which follows its layout's size.
    Image1->setFixedSize(120, 120);
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);
    cmdADDPHO = new QPushButton(QStringLiteral("添加LOG"), this);
    cmdADDPHO->setObjectName(QStringLiteral("cmdADDPHO"));
    cmdClear = new QPushButton(QStringLiteral("清除LOG"), this);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    Command1[0] = new QPushButton(QStringLiteral("确定(&O)"), this);
    Command1[0]->setObjectName(QStringLiteral("Command1_0"));
    Command1[1] = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command1[1]->setObjectName(QStringLiteral("Command1_1"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box would
    // then click one of them. With this off, Enter while typing neither saves nor cancels.
    for (QPushButton* b : {cmdADDPHO, cmdClear, Command1[0], Command1[1]})
        b->setAutoDefault(false);

    auto* side = new QVBoxLayout;
    side->addWidget(Image1);
    side->addWidget(cmdADDPHO);
    side->addWidget(cmdClear);
    side->addStretch();
    side->addWidget(Command1[0]);
    side->addWidget(Command1[1]);
    auto* body = new QHBoxLayout;
    body->addLayout(grid);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdADDPHO, &QPushButton::clicked, this, &frmKJQJ::cmdADDPHO_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmKJQJ::cmdClear_Click);
    // The click drops the bool result; the user learns of a failure from the message box, and
    // other code learns of a success from saved().
    connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
}

frmKJQJ::~frmKJQJ() = default;

void frmKJQJ::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive several show events. Loading again on a later one would overwrite what
    // the user has typed.
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

// Touches the preview only. Stored bytes that Qt can't decode show as an empty box but stay in
// storedLogo_, so a save with the logo untouched writes them back.
void frmKJQJ::showLogo(const QByteArray& bytes)
{
    QPixmap picture;
    if (!bytes.isEmpty() && picture.loadFromData(bytes))
        Image1->setPixmap(picture);
    else
        Image1->clear();
}

void frmKJQJ::Form_Activate()
{
    const LoginContext& login = loginContext();
    try {
        // As the operator's own login where the shell holds one: the account
        // set as him, the system database's row through its functions.
        const QString heldFor = dataEnvi().AccountSetText;
        CompanySystemConnection.close();
        CompanySystemConnection =
            openHeldElsewhere(heldFor, ConnectionText::build(login.ServerName.trimmed(), systemDatabaseName()));
        const RecordSet set = readCompanyRow(CompanySystemConnection, login.AccountSetCode);
        // Without this row the account set's database name is unknown, so the second connection
        // can't be opened. On a first activation that leaves CompanyConnection closed, and a save
        // is refused.
        if (set.isEmpty()) {
            ShowMsg(QStringLiteral("系统中没有此帐套的记录!"), kMsgOk, kIconError, this);
            return;
        }
        const Row r = set.first();
        for (int i = 0; i < 10; ++i)
            Text1[i]->setText(r.string(QString::fromLatin1(kFields[i].column)));
        // Kept beyond this method, because the save passes it to saveCompanyRow().
        databaseName_ = r.string(QStringLiteral("DataBasesName")).trimmed();
        CompanyConnection.close();
        CompanyConnection =
            openHeldElsewhere(heldFor, ConnectionText::build(login.ServerName.trimmed(), databaseName_));

        // The lookup uses the company name just placed in box 0, so the first ten boxes must be
        // filled before it. Finding no row is no error: the last three boxes and the logo stay as
        // they are.
        const RecordSet company = companyExtras(CompanyConnection, Text1[0]->text().trimmed());
        if (company.isEmpty())
            return;
        const Row c = company.first();
        for (int i = 10; i < 13; ++i) {
            const QString v = c.string(QString::fromLatin1(kFields[i].column)).trimmed();
            if (!v.isEmpty())
                Text1[i]->setText(v);
        }
        storedLogo_ = c.bytes(QStringLiteral("comlog"));
        showLogo(storedLogo_);
    } catch (const DbError& e) {
        ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

void frmKJQJ::cmdADDPHO_Click()
{
    const QString file = getOpenFileName(this, QString());
    if (file.isEmpty())
        return;
    QPixmap picture;
    if (!picture.load(file)) {
        // A file that is no picture is never stored: the logo stays as it was.
        ShowMsg(QStringLiteral("提示"), QStringLiteral("图片格式不正确 或 加载图片失败,请重新加载！"), kMsgOk,
                kIconWarning, this);
        Image1->clear();
        return;
    }
    // Set only once the file has loaded as a picture. Just the path is kept; FileToField() reads
    // the file at save time, so it must still be there then.
    logoMarker_ = file;
    Image1->setPixmap(picture);
}

void frmKJQJ::cmdClear_Click()
{
    Image1->clear();
    // Takes the place of any path chosen before. The stored logo goes only with the next
    // successful save, so cancelling keeps it.
    logoMarker_ = QStringLiteral("clear");
}

bool frmKJQJ::Command1_Click()
{
    QString values[13];
    for (int i = 0; i < 13; ++i)
        values[i] = Text1[i]->text().trimmed();

    // The logo starts as the bytes already stored, and the marker may override it: "clear" makes
    // it null, a path replaces it with the file's content, and an empty marker leaves it alone.
    QVariant logo = storedLogo_.isEmpty() ? QVariant() : QVariant(storedLogo_);
    if (logoMarker_ == QLatin1String("clear")) {
        logo = QVariant();
    } else if (!logoMarker_.isEmpty()) {
        // A file that cannot be read is said; the row then keeps no logo.
        if (!FileToField(logo, logoMarker_, this, QStringLiteral("写LOG图数据出错!")))
            logo = QVariant();
    }

    try {
        // Thrown inside the try so that a failed activation is reported the same way as a database
        // error.
        if (!CompanySystemConnection.isOpen() || !CompanyConnection.isOpen())
            throw DbError(DbError::Other, QStringLiteral("没有打开帐套的数据库连接!"));
        // One transaction per database; both are committed only once every
        // statement of both has run.
        Transaction systemTx(CompanySystemConnection);
        QStringList company;
        for (int i = 0; i < 10; ++i)
            company.append(values[i]);
        // The ten values travel without column names, so their order must remain that of kFields.
        saveCompanyRow(CompanySystemConnection, databaseName_, company);

        Transaction companyTx(CompanyConnection);
        QVector<std::pair<QString, QVariant>> columns;
        for (int i = 0; i < 13; ++i)
            columns.push_back({QString::fromLatin1(kFields[i].column), values[i]});
        // An invalid QVariant carries no type. The typed null keeps the value a byte array even
        // when there is no logo.
        columns.push_back(
            {QStringLiteral("comlog"), logo.isValid() ? logo : QVariant(QMetaType(QMetaType::QByteArray))});
        replaceCompanyInfo(CompanyConnection, values[0], columns);
        // An exception from any statement above skips both commits, and a failure of this first
        // commit skips the second.
        systemTx.commit();
        companyTx.commit();
    } catch (const DbError& e) {
        qorv::ShowMsg(kProgramTitle, saveErrorText(e), kMsgOk, kIconError, this);
        return false;
    }
    // Reached only after both commits, so a failed save leaves the remembered logo unchanged. A
    // null logo becomes an empty array, which the next save reads as no logo.
    storedLogo_ = logo.toByteArray();
    emit saved();
    return true;
}

}   // namespace qorv::shell
