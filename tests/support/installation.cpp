#include "tests/support/installation.h"
#include "tests/support/test_server.h"

#include "platform/db/schema.h"
#include "platform/security/password_hash.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace qorv::test {

namespace {

QString randomText(int length) {
  static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  QString s;
  for (int i = 0; i < length; ++i) s += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
  return s;
}

}  // namespace

Installation::Installation() {
  if (!dir_.isValid())
    throw DbError(DbError::Other, QStringLiteral("cannot create a temporary folder: %1").arg(dir_.errorString()));

  const auto setEnv = [this](const char* name, const QString& value) {
    if (qEnvironmentVariableIsSet(name))
      savedEnv_.append({QByteArray(name), qgetenv(name)});
    else
      unsetEnv_.append(QByteArray(name));
    qputenv(name, value.toUtf8());
  };
  // Every settings file the suite reads lies in the temporary folder.
  setEnv("QORV_INSTALL_INI", dir_.filePath(QStringLiteral("qorv-install.ini")));
  setEnv("QORV_SETTINGS_DIR", dir_.filePath(QStringLiteral("settings")));
  setEnv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")));
  QStandardPaths::setTestModeEnabled(true);

  settings_.dataFolder = dir_.filePath(QStringLiteral("data"));
  QDir().mkpath(settings_.dataFolder);
  if (testOnPostgres()) {
    const PgParams server = superuserParams();
    settings_.engine = Engine::PostgreSql;
    settings_.host = server.host;
    settings_.port = server.port;
    settings_.databasePrefix = QStringLiteral("t") + randomText(8) + QLatin1Char('_');
    adminUser_ = server.user;
    adminPassword_ = server.password;
  } else {
    settings_.engine = Engine::Sqlite;
    adminUser_ = QStringLiteral("sa");
    adminPassword_ = QStringLiteral("sa-") + randomText(6);
    settings_.adminPassword = adminPassword_;
  }
  settings_.suitePassword = QStringLiteral("QorvDB-") + randomText(8);
  if (!settings_.write(settingsFile())) {
    restoreEnvironment();
    throw DbError(DbError::Other, QStringLiteral("cannot write %1").arg(settingsFile()));
  }
  try {
    admin_ = ServerAdmin::connect(server(), adminUser_, adminPassword_, settings_);
  } catch (...) {
    restoreEnvironment();
    throw;
  }
}

Installation::~Installation() {
  // PostgreSQL keeps what was made on the shared server: drop it again. The
  // SQLite installation goes with its folder.
  if (admin_ && isPostgres()) {
    try {
      // A fresh administrator connection first sweeps what killed restores left.
      admin_ = ServerAdmin::connect(server(), adminUser_, adminPassword_, settings_);
      for (const QString& db : admin_->databases()) admin_->dropDatabase(db);
      for (const QString& login : admin_->logins()) admin_->dropLogin(login);
    } catch (const std::exception& e) {
      qWarning("test installation: cleanup failed: %s", e.what());
    }
  }
  admin_.reset();
  restoreEnvironment();
}

void Installation::restoreEnvironment() {
  for (const auto& [name, value] : savedEnv_) qputenv(name.constData(), value);
  for (const QByteArray& name : unsetEnv_) qunsetenv(name.constData());
  savedEnv_.clear();
  unsetEnv_.clear();
}

QString Installation::settingsFile() const { return dir_.filePath(QStringLiteral("qorv-install.ini")); }

QString Installation::connectionText(const QString& database) const {
  return ConnectionText::build(server(), database);
}

void Installation::createSystemDatabase(const DatabaseBuilder& buildSchema) {
  admin_->createDatabase(systemDatabaseName());
  if (buildSchema) {
    Connection conn = admin_->open(systemDatabaseName());
    buildSchema(conn);
  }
  if (!admin_->loginExists(InstallSettings::suiteUser()))
    admin_->createLogin(InstallSettings::suiteUser(), settings_.suitePassword, false);
  // The suite's login owns what this installation made so far (account sets
  // made before the system database too).
  for (const QString& db : admin_->databases()) admin_->handOver(db);
}

QString Installation::templateFile() {
  const QString file = QDir(InstallSettings::programFolder()).filePath(QStringLiteral("systemData.bak"));
  return QFileInfo(file).isFile() ? file : QString();
}

void Installation::buildMinimalAccountSet(Connection& conn) {
  Transaction tx(conn);
  createTable(conn, Table(QStringLiteral("Sys_Role"))
                        .varchar(QStringLiteral("RoleCode"), 20).notNull()
                        .nvarchar(QStringLiteral("RoleName"), 30)
                        .primaryKey({QStringLiteral("RoleCode")}));
  createTable(conn, Table(QStringLiteral("Gy_Czygl"))
                        .varchar(QStringLiteral("czybm"), 20).notNull()
                        .nvarchar(QStringLiteral("czymc"), 30)
                        .varchar(QStringLiteral("czmm"), 200)
                        .varchar(QStringLiteral("RoleCode"), 20).references(QStringLiteral("Sys_Role"), QStringLiteral("RoleCode"))
                        .datetime(QStringLiteral("xgrq"))
                        .bit(QStringLiteral("ManagerFlag")).notNull().defaultValue(0)
                        .primaryKey({QStringLiteral("czybm")}));
  createTable(conn, Table(QStringLiteral("Sys_RoleFunction"))
                        .varchar(QStringLiteral("RoleCode"), 20).notNull()
                        .varchar(QStringLiteral("FunctionCode"), 50).notNull()
                        .nvarchar(QStringLiteral("Replacer"), 50)
                        .nvarchar(QStringLiteral("Condition"), 200)
                        .index({QStringLiteral("RoleCode"), QStringLiteral("FunctionCode")}));
  tx.commit();
}

QString Installation::createAccountSet(const QString& name, const DatabaseBuilder& extra) {
  const QString file = templateFile();
  if (!file.isEmpty()) {
    admin_->restoreDatabase(file, name);
  } else {
    admin_->createDatabase(name);
    Connection conn = admin_->open(name);
    buildMinimalAccountSet(conn);
  }
  if (extra) {
    Connection conn = admin_->open(name);
    extra(conn);
  }
  return name;
}

Connection Installation::openAsAdmin(const QString& database) { return admin_->open(database); }

Connection Installation::openAsSuite(const QString& database) {
  return Connection::open(connectionText(database), InstallSettings::suiteUser(), settings_.suitePassword,
                          settings_);
}

void Installation::addRole(Connection& conn, const QString& code, const QString& name) {
  conn.exec(QStringLiteral("INSERT INTO Sys_Role (RoleCode, RoleName) VALUES (?, ?)"), {code, name});
}

void Installation::addOperator(Connection& conn, const QString& code, const QString& name, const QString& password,
                               const QString& roleCode, bool manager) {
  conn.exec(QStringLiteral("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode, xgrq, ManagerFlag) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {code, name, hashPassword(password), roleCode, QDateTime::currentDateTime(), manager ? 1 : 0});
}

void Installation::grantRight(Connection& conn, const QString& roleCode, const QString& functionCode) {
  conn.exec(QStringLiteral("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) VALUES (?, ?)"),
            {roleCode, functionCode});
}

}  // namespace qorv::test
