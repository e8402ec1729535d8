#pragma once
// Material fetch formulas: period macros, user-function aliases and the
// check a formula must pass before it is saved.
//
//   int year = -1, period = -1;                     // -1: the login's year and period
//   const auto fns = readUserFunctions(conn);       // rows of cwzz_UserDefineFn
//   QString expr = ExpandFormulaMacros("QCYE(\"1001\")+@本月", 7, year, period, 0, fns, {2024, 3});
//   bool ok = EvalExpression(formula, fns, {login.AccYear, login.Period});
//
// The check never sends the formula to the server: a formula is a small
// expression language (numbers, texts in apostrophes, + - * / %, brackets,
// calls of the user functions and of a few arithmetic functions) parsed and
// evaluated here. Anything else, a query, a second statement, a comment or
// a column name, is refused.

#include <QString>
#include <QVariant>
#include <QVector>

namespace qorv {

class Connection;

// One row of cwzz_UserDefineFn, as read (not trimmed).
struct UserFunction
{
    QString alias;   // FnAlias: the name written in formulas
    QString name;    // FnName: the function that replaces it
    int flag = 0;    // fnflag: 9 takes the extra argument as its last argument
};

// The year and period a -1 stands for (the login's AccYear and Period).
struct FormulaPeriod
{
    int accYear = 0;
    int period = 0;
};

// The rows with fnflag above 0, in the order the server returns them.
// Throws DbError when the table cannot be read.
QVector<UserFunction> readUserFunctions(Connection& conn);

// Expands the period macros and the aliases of `functions`:
//  - year/period -1 become the login's and are written back;
//  - "@本年" and "@Y" the year, "@本月" and "@M" the period, "@上年" and
//    "@上月" the year and period before (period 1: 12 of the year before,
//    which also lowers "@上年" by one more);
//  - each occurrence of the alias of a fnflag 9 function gets "," and `extra`
//    before the first ")" after it; then every alias becomes its function;
//  - double quotes become apostrophes; blankToZero 1 turns "" into "0".
// A fnflag 9 alias with no ")" after it throws std::runtime_error. A row
// with a blank alias is passed over (it would insert the argument before the
// same bracket without end).
QString ExpandFormulaMacros(const QString& text, int extra, int& year, int& period, int blankToZero,
                            const QVector<UserFunction>& functions, const FormulaPeriod& login);

// True when the formula is blank or is a valid expression once expanded
// with extra 0 and the login's year and period; false on any error of the
// expansion or the expression (syntax, unknown name, division by zero).
// `value` (when given) receives the formula's value: a number (double), a
// text, or null when it depends on a user function, whose value only the
// function's own calculation knows; a blank formula gives null.
bool EvalExpression(const QString& formula, const QVector<UserFunction>& functions, const FormulaPeriod& login,
                    QString* why = nullptr, QVariant* value = nullptr);
// The same, reading the user functions on `conn` (a failed read gives false).
bool EvalExpression(const QString& formula, Connection& conn, const FormulaPeriod& login, QString* why = nullptr);

// The expression check on an already expanded text: `functionNames` are the
// names callable besides ABS, ROUND, FLOOR, CEILING, POWER, SQRT, SIGN,
// ISNULL and COALESCE (case-insensitive).
bool checkExpression(const QString& expanded, const QStringList& functionNames, QString* why = nullptr,
                     QVariant* value = nullptr);

}   // namespace qorv
