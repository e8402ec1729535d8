// Where a server name of the suite leads, and whether the server answers there.
//
//   const qorv::ServerAddress at = qorv::ServerAddress::of(typedServer);   // the installation's settings
//   if (!qorv::serverAnswers(at)) {
//       showMsg("数据服务器有误！\n" + at.notAnsweringText());   // names the server and its port
//       return;
//   }
//   qorv::Connection c = qorv::Connection::open(...);              // answers at once now
//
// postgresql: the name may carry a port after a comma ("10.0.0.9,5433"), otherwise the
// installation's Port is used; a name for this machine (empty, ".", "(local)", "localhost", its
// own names and addresses) means the installation's Host. sqlite: the server is this machine or
// none.
//
// serverAnswers waits with the event loop running (user input held back until it returns), so the
// windows stay painted while a server that does not answer is waited for, and no button is
// pressed twice meanwhile.
#pragma once

#include "platform/db/install_settings.h"

#include <QString>

namespace qorv {

struct ServerAddress
{
    Engine engine = Engine::Sqlite;
    QString name;   // the server name as given, trimmed
    QString host;   // postgresql: the host connected to; sqlite: the name
    int port = 0;   // postgresql: the port connected to; sqlite: 0
    int timeoutSeconds = 3;

    static ServerAddress of(const QString& server, const InstallSettings& settings = InstallSettings::current());

    // "10.0.0.9:5432" (postgresql), "10.0.0.9" (sqlite).
    QString text() const;
    // Why the server cannot be used, naming it and its port:
    // "数据服务器 10.0.0.9 的端口 5432 没有应答。"
    QString notAnsweringText() const;
};

// True when the server accepts a connection within `timeoutMs` (default: the installation's
// ConnectTimeout). postgresql: its port takes a TCP connection; sqlite: the name is this machine
// (decided at once).
bool serverAnswers(const ServerAddress& address, int timeoutMs = -1);

}   // namespace qorv
