#pragma once

// Creation of the system database at the first login into a server that has
// none: the database qorvsysDataBase with its tables, and the suite's own
// database login QorvDB with the installation's SuitePassword.
//
//   auto admin = qorv::ServerAdmin::connect(server, user, password);
//   if (!admin->databaseExists(qorv::systemDatabaseName()))
//       qorv::keepdesk::CreateSystemDatabase(*admin);      // throws qorv::DbError

namespace qorv {
class ServerAdmin;
}

namespace qorv::keepdesk {

// Creates the system database and its tables, then the login QorvDB when the
// server has none (an existing login keeps its password), a plain login that
// is then given the system database (ServerAdmin::handOver). When the database
// cannot be created nothing else runs; when its tables cannot be made the new
// database is dropped again, so the next login starts afresh. Failures throw
// DbError to the caller, which reports them.
void CreateSystemDatabase(ServerAdmin& admin);

}   // namespace qorv::keepdesk
