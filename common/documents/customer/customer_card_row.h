#pragma once

// The customer card's boxes and the columns of Gy_Customer each writes, and the row a save of
// the card writes from what the boxes hold: one definition for the card and for whoever writes a
// customer as the card does (the sample account set's tool).
//
//   CustomerCard c;  c.texts[0] = "K001";  c.texts[1] = "东方出版社";  c.operatorName = "管理员";
//   const CustomerCardRow row = customerCardRow(c, true);
//   saveCustomerRow(conn, true, "K001", "东方出版社", row.columns, row.values);

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>

namespace qorv {

// How a box's value is written to its column.
enum class CustomerBoxWrite {
    Text,         // the trimmed text ("" when empty)
    Tag,          // the trimmed tag, NULL when empty
    TagIfShown,   // the trimmed tag while the text is not empty, else NULL
    Date,         // the text as a date, NULL when empty
    TextOrNull,   // the trimmed text, NULL when empty
    Number,       // the number the text begins with
    Key,          // the code: written when adding only
};

struct CustomerBoxField
{
    const char* column;      // shown from Gy_V_Customer and written to Gy_Customer
    const char* tagColumn;   // the code behind a shown name
    CustomerBoxWrite write;
};

// Box i shows and writes kCustomerCardFields[i].
inline constexpr CustomerBoxField kCustomerCardFields[] = {
    {"CusCode", nullptr, CustomerBoxWrite::Key},
    {"CusName", nullptr, CustomerBoxWrite::Text},
    {"CusSortName", "CusSortCode", CustomerBoxWrite::Tag},
    {"Areaname", "Areacode", CustomerBoxWrite::Tag},
    {"Tradename", "Tradecode", CustomerBoxWrite::Tag},
    {"Address", nullptr, CustomerBoxWrite::Text},
    {"postcode", nullptr, CustomerBoxWrite::Text},
    {"Cussuper", nullptr, CustomerBoxWrite::Text},
    {"email", nullptr, CustomerBoxWrite::Text},
    {"worknet", nullptr, CustomerBoxWrite::Text},
    {"desaddress", nullptr, CustomerBoxWrite::Text},
    {"Property", nullptr, CustomerBoxWrite::Text},
    {"Benefit", nullptr, CustomerBoxWrite::Text},
    {"PersonCount", nullptr, CustomerBoxWrite::Text},
    {"Faculty", nullptr, CustomerBoxWrite::Text},
    {"Midseason", nullptr, CustomerBoxWrite::Text},
    {"RelationDate", nullptr, CustomerBoxWrite::Date},
    {"DeptName", "DeptCode", CustomerBoxWrite::TagIfShown},
    {"PersonName", "PersonCode", CustomerBoxWrite::TagIfShown},
    {"Bank", nullptr, CustomerBoxWrite::Text},
    {"BankAccount", nullptr, CustomerBoxWrite::Text},
    {"CreditGrade", nullptr, CustomerBoxWrite::Text},
    {"CreditMoney", nullptr, CustomerBoxWrite::Number},
    {"TaxCode", nullptr, CustomerBoxWrite::Text},
    {"CreditDate", nullptr, CustomerBoxWrite::Number},
    {"MoneyCircs", nullptr, CustomerBoxWrite::Text},
    {"MoneyTurnover", nullptr, CustomerBoxWrite::Text},
    {"UndertakeBank", nullptr, CustomerBoxWrite::Text},
    {"Attitude", nullptr, CustomerBoxWrite::Text},
    {"TradeDate", nullptr, CustomerBoxWrite::TextOrNull},
    {"TradeMoney", nullptr, CustomerBoxWrite::Number},
    {"HKDate", nullptr, CustomerBoxWrite::TextOrNull},
    {"HKMoney", nullptr, CustomerBoxWrite::Number},
    {"YSMoney", nullptr, CustomerBoxWrite::Number},
    {"Cheque", nullptr, CustomerBoxWrite::Text},
    {"InitBalance", nullptr, CustomerBoxWrite::Number},
    {"Balance", nullptr, CustomerBoxWrite::Number},
    {"Brand1", nullptr, CustomerBoxWrite::Text},
    {"BrandPercentum1", nullptr, CustomerBoxWrite::Text},
    {"Brand2", nullptr, CustomerBoxWrite::Text},
    {"BrandPercentum2", nullptr, CustomerBoxWrite::Text},
    {"BrandPercentum3", nullptr, CustomerBoxWrite::Text},
    {"XSMS", nullptr, CustomerBoxWrite::Text},
    {"XSPF", nullptr, CustomerBoxWrite::Text},
    {"XSQT", nullptr, CustomerBoxWrite::Text},
    {"XSRangeBD", nullptr, CustomerBoxWrite::Text},
    {"XSRangeCK", nullptr, CustomerBoxWrite::Text},
    {"XSRangeQT", nullptr, CustomerBoxWrite::Text},
    {"ContactPerson", nullptr, CustomerBoxWrite::Text},
    {"ContactType", nullptr, CustomerBoxWrite::Text},
};
inline constexpr int kCustomerCardBoxes = int(std::size(kCustomerCardFields));

// The column a box writes: a tag column's code goes to the tag column (the view shows the name
// in the box's own column).
QString customerWrittenColumn(int box);

// What the card holds when it is saved.
struct CustomerCard
{
    std::array<QString, kCustomerCardBoxes> texts;
    std::array<QString, kCustomerCardBoxes> tags;
    QString operatorName;   // the operator's choice
    QString status;         // the status's choice
    bool stopped = false;
    bool virtualCustomer = false;
};

struct CustomerCardRow
{
    QStringList columns;
    QVariantList values;   // in the order of columns
};
// The columns a save writes and their values; a date box that reads as no date throws DbError
// with dateFormatMessage().
CustomerCardRow customerCardRow(const CustomerCard& c, bool adding);

}   // namespace qorv
