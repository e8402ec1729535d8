#pragma once

// A procedure written once, as SQL statement texts in a file (the account set's are in
// database/server/sql/procedures/, one file a procedure, procedure_functions.h): on SQLite the
// client runs them in its transaction; on PostgreSQL they are the body of an owner's function made
// from the same text (procedureFunction()), which the client calls once. Where the engines need
// two spellings of one statement, both stand side by side in the file, each marked with its engine.
//
//   const ProcedureText& p = server::procedureText(QStringLiteral("stock_post"));
//   const int positions = runProcedure(conn, p, {{"id", id}, {"given", false}, ...});
//
// A file holds, besides its comments ("--" lines), marker lines "-- @..." and the statements
// under them:
//
//   -- @procedure xt_post_stock              the server function's name
//   -- @parameter id bigint                  an argument, in the function's order, and its type
//   -- @variable wh text                     a value a statement reads for later ones
//                                            (a type is the rest of its line: double precision)
//   -- @column mnumber text                  a column of the rows the procedure answers, in
//                                            their order (a procedure of rows, queryProcedure())
//   -- @statement <name> [sqlite|postgresql|function] <role> [when <value> | unless <value>]...
//   <the statement, to the next marker; a ";" ending it is dropped>
//   -- @text <name>                          a passage of statement text, to the next marker,
//   <the passage>                            that statements name as {{name}}: what several
//                                            statements share (a CTE list) is written once;
//                                            a passage may name passages in its turn
//   -- @texts <file>                         the passages of file <file>, named as its own
//
// A statement's text names parameters and variables as ":name". Its role:
//   step                   runs it;
//   count                  runs it and adds the rows it wrote to the answer;
//   read <v>... [else <r>] reads one row into the values <v>... (their order the select list's);
//                          no row: refusal <r>, or the values Null;
//   refuse <r>             a row it returns refuses the procedure with refusal <r> and the
//                          row's values;
//   stop unless rows       ends the procedure, answering 0, where it returns no row;
//   stop unless written    runs a write (an INSERT, UPDATE or DELETE) and ends the procedure,
//                          answering 0, where it wrote no row;
//   written <v>            runs a write and puts the number of rows it wrote into <v> (no
//                          RETURNING to read: SQLite keeps every row a RETURNING makes before
//                          it hands out the first);
//   rows                   its rows are the procedure's answer, in a procedure that declares
//                          @column: its select list the columns in their order, each named
//                          as its marker (AS where needed: the client's rows keep the
//                          statement's names) and of its type exactly (as the server's
//                          function returns them); the last to run holds;
//   call <file>            runs the procedure of file <file> (its statement text the callee's
//                          arguments in its parameters' order, each a ":name" or a literal:
//                          true, false, null, a whole number or a quoted text) and adds its
//                          answer to the answer: the client runs its statements inline, the
//                          server's function calls the callee's function. A refusal of the
//                          callee refuses the caller.
// A read may be a write with RETURNING (an UPDATE ... RETURNING): the row it wrote is read.
// A condition tests a parameter or variable (true: neither Null, 0, false nor an empty text) or
// "counted" (the answer so far is not 0); the statement runs only where each of its conditions
// holds ("when found unless fast": found true and fast not).
//
// A refusal throws ProcedureRefusal, the same on both engines (the server function raises it
// with SQLSTATE QV001, and the client reads it back): every other failure of a statement is the
// engine's, as it would be outside a procedure.

#include "platform/db/db_error.h"
#include "platform/db/record_set.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <utility>

namespace qorv {

class Connection;

// Server: PostgreSQL's spelling, run by the function and by the client where the account set
// holds no function; Function: only inside the server's function, a check of what its caller
// hands it that the function, running as its owner, must make itself.
enum class ProcedureEngine { Both, Sqlite, Server, Function };

struct ProcedureText;

// "when <value>", or with `unless` "unless <value>".
struct ProcedureCondition
{
    QString value;   // a parameter, a variable or "counted"
    bool unless = false;
};

struct ProcedureStatement
{
    enum class Role { Step, Count, Read, Refuse, StopUnlessRows, StopUnlessWritten, Written, Rows, Call };
    QString name;
    ProcedureEngine engine = ProcedureEngine::Both;
    Role role = Role::Step;
    QStringList into;                         // Read: the values its columns go into; Written: the one
                                              // value its number of rows goes into
    QString refusal;                          // Refuse, and Read's "else"
    QVector<ProcedureCondition> conditions;   // each must hold; none: always
    QString text;                             // as written, with ":name" for parameters and variables
    // The text as the client sends it (each ":name" a "?") and the names it binds, in the order
    // they stand: made once with the procedure, so that a run neither rewrites nor looks it up.
    QString clientText;
    QStringList clientNames;
    // Call: the callee's file, its arguments (a ":name" or a literal each, in its parameters'
    // order) and the callee as parsed.
    QString callee;
    QStringList arguments;
    const ProcedureText* called = nullptr;
};

struct ProcedureValue
{
    QString name;
    QString type;   // the server's type
};

struct ProcedureText
{
    QString file;       // the file's name without ".sql"
    QString function;   // the server function
    QVector<ProcedureValue> parameters;
    QVector<ProcedureValue> variables;
    QVector<ProcedureValue> columns;   // of the rows it answers; none: it answers a number
    QVector<ProcedureStatement> statements;
    QHash<QString, QString> texts;   // its @text passages and those it takes by @texts, by name
};

// The procedure of another file, for a call (database/server's procedureText()).
using ProcedureLookup = std::function<const ProcedureText&(const QString& file)>;

// Parses a procedure file's text. Throws std::logic_error where it does not follow the form
// above (a marker it does not know, a statement without a role, a value no marker declares, a
// call without `lookup` or with arguments the callee does not take).
ProcedureText parseProcedureText(const QString& file, const QString& text, const ProcedureLookup& lookup = {});

// The server function of a procedure: CREATE OR REPLACE FUNCTION of PL/pgSQL, SECURITY DEFINER
// with the search path public, pg_temp, returning the answer as an integer, or for a procedure
// of rows as a table of its columns (each named c_<column>, so that no name of its statements
// means one of them; a "rows" statement is RETURN QUERY of it). Each statement of the
// server's spelling stands in the body as written, its ":name" the argument or variable p_name: a
// step and a count as they are (a SELECT as PERFORM), the count's rows added to the answer; a read
// as SELECT * INTO of it; a refusal as a loop over its rows raising SQLSTATE QV001 with the
// refusal and the row as JSON; a stop where it returns no row as PERFORM and RETURN 0, a stop
// where it writes no row as the write and RETURN 0; a call as the callee's function called with
// the arguments cast to its parameters' types. A condition is an IF around the statement.
QString procedureFunction(const ProcedureText& procedure);
// Its signature as a GRANT or to_regprocedure() names it: "xt_post_stock(bigint, boolean, ...)".
QString procedureSignature(const ProcedureText& procedure);

// `text` with each ":name" outside quotes replaced by `replace(name)` (a "::" cast left as it is);
// the names in the order they stand go to `names` where given.
QString withProcedureNames(const QString& text, const std::function<QString(const QString&)>& replace,
                           QStringList* names = nullptr);

class ProcedureRefusal : public DbError
{
public:
    ProcedureRefusal(const QString& refusal, const QHash<QString, QVariant>& values);
    QString refusal() const { return m_refusal; }
    // The refusing row's values by their column names in lower case.
    QVariant value(const QString& column) const { return m_values.value(column.toLower()); }

private:
    QString m_refusal;
    QHash<QString, QVariant> m_values;
};

using ProcedureArguments = std::initializer_list<std::pair<const char*, QVariant>>;

// Runs the procedure inside the caller's transaction, as the server's function where the
// account set holds it (PostgreSQL: the owner's function of this build), else its statements of
// the connection's engine from the client. Answers the rows its "count" statements wrote, or 0
// where it stopped. Throws ProcedureRefusal, or DbError as its statements fail.
int runProcedure(Connection& conn, const ProcedureText& procedure, ProcedureArguments arguments);

// The same, always from the client (the statements of the connection's engine).
int runProcedureStatements(Connection& conn, const ProcedureText& procedure, ProcedureArguments arguments);

// A procedure of rows run as runProcedure() runs one: its answer, the rows of its last "rows"
// statement (none where it stopped), their columns named as its @column markers.
RecordSet queryProcedure(Connection& conn, const ProcedureText& procedure, ProcedureArguments arguments);

}   // namespace qorv
