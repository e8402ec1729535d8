// Stored procedures of the account-set template, written in C++ and called by name.
//
//   // registration (once, e.g. from database/procedures at start-up):
//   qorv::ProcedureRegistry::add("KF_SP_Xthelp", [](qorv::Connection &c, const QVariantList &args) {
//       return QVariantList{c.scalar("SELECT r1 FROM ... WHERE code = ?", {args.value(0)})};
//   });
//   // call, inside the caller's transaction:
//   QVariantList out = conn.callProcedure("KF_SP_Xthelp", {code});
//
// Names are found without regard to case. A procedure signals failure by throwing DbError.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace qorv {

class Connection;

using Procedure = std::function<QVariantList(Connection&, const QVariantList& args)>;

class ProcedureRegistry
{
public:
    // Adds or replaces a procedure.
    static void add(const QString& name, Procedure body);
    static bool contains(const QString& name);
    static void remove(const QString& name);
    static QStringList names();
    // The procedure or an empty function when unknown.
    static Procedure find(const QString& name);
};

}   // namespace qorv
