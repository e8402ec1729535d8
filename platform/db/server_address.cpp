#include "platform/db/server_address.h"

#include "platform/db/connection.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

namespace qorv {

ServerAddress ServerAddress::of(const QString& server, const InstallSettings& settings)
{
    ServerAddress a;
    a.engine = settings.engine;
    a.name = server.trimmed();
    a.timeoutSeconds = qMax(1, settings.connectTimeout);
    if (settings.engine == Engine::Sqlite) {
        a.host = a.name;
        return a;
    }
    QString host = a.name;
    a.port = settings.port;
    const int comma = host.lastIndexOf(QLatin1Char(','));
    if (comma > 0) {
        bool ok = false;
        const int port = host.mid(comma + 1).trimmed().toInt(&ok);
        if (ok && port > 0 && port < 65536) {
            a.port = port;
            host = host.left(comma).trimmed();
        }
    }
    // A name for this machine (empty, ".", "(local)", its own names and addresses) means the
    // installation's Host.
    a.host = isThisMachine(host) ? settings.host : host;
    return a;
}

QString ServerAddress::text() const { return port > 0 ? host + QLatin1Char(':') + QString::number(port) : host; }

QString ServerAddress::notAnsweringText() const
{
    if (engine == Engine::Sqlite) {
        if (isThisMachine(name))
            return QStringLiteral("本机(%1)没有可用的数据服务。")
                .arg(name.isEmpty() ? QStringLiteral("127.0.0.1") : name);
        return QStringLiteral("数据服务器 %1 没有应答:本安装的数据库只在本机上。").arg(name);
    }
    return QStringLiteral("数据服务器 %1 的端口 %2 没有应答。").arg(host).arg(port);
}

bool serverAnswers(const ServerAddress& address, int timeoutMs)
{
    if (address.engine == Engine::Sqlite)
        return isThisMachine(address.name);
    if (address.host.isEmpty())
        return false;
    QTcpSocket socket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    socket.connectToHost(address.host, quint16(address.port));
    timer.start(timeoutMs >= 0 ? timeoutMs : address.timeoutSeconds * 1000);
    if (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const bool answered = socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    return answered;
}

}   // namespace qorv
