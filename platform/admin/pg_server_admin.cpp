// Administration of a PostgreSQL server: databases, roles, pg_dump archives.
#include "platform/admin/server_admin_engines.h"

#include "platform/db/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace qorv {

namespace {

DbError missing(const QString& name) {
  return DbError(DbError::DatabaseMissing, QStringLiteral("database \"%1\" does not exist").arg(name));
}

DbError alreadyExists(const QString& what, const QString& name) {
  return DbError(DbError::UniqueViolation, QStringLiteral("%1 \"%2\" already exists").arg(what, name));
}

// A statement with names and texts quoted by the server itself (format %I, %L)
// from bound values, for commands that take no parameters of their own.
QString serverQuoted(Connection& conn, const QString& formatText, const QVariantList& values) {
  QString casts;
  for (int i = 0; i < values.size(); ++i) casts += QStringLiteral(", ?::text");
  const QVariant sql = conn.scalar(QStringLiteral("SELECT format('%1'%2)").arg(formatText, casts), values);
  if (!sql.isValid() || sql.toString().isEmpty())
    throw DbError(DbError::Other, QStringLiteral("cannot build the statement"));
  return sql.toString();
}

}  // namespace

PgServerAdmin::PgServerAdmin(InstallSettings settings, QString server, PgParams params, Connection conn)
    : ServerAdmin(std::move(settings), std::move(server), params.user, params.password),
      params_(std::move(params)), conn_(std::move(conn)) {}

PgEndpoint PgServerAdmin::endpoint() const {
  return PgEndpoint{params_.host, params_.port, params_.user, params_.password};
}

Connection PgServerAdmin::openPhysical(const QString& physical) const {
  PgParams p = params_;
  p.database = physical;
  return Connection::openPostgres(p);
}

QStringList PgServerAdmin::databases() {
  const QString prefix = settings_.databasePrefix.toLower();
  const RecordSet rs = conn_.query(
      QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate AND datname <> 'postgres' "
                     "AND substr(datname, 1, ?) = ? ORDER BY datname"),
      {int(prefix.size()), prefix});
  QStringList names;
  for (const Row& r : rs) {
    const QString name = r.string(0).mid(prefix.size());
    if (isValidName(name)) names << name;   // not one of the suite's otherwise
  }
  return names;
}

bool PgServerAdmin::physicalExists(const QString& physical) {
  return conn_.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {physical}).isValid();
}

bool PgServerAdmin::databaseExists(const QString& name) { return physicalExists(physicalName(name)); }

void PgServerAdmin::createPhysical(const QString& physical) {
  conn_.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(quoteIdentifier(physical)));
}

void PgServerAdmin::dropPhysical(const QString& physical) {
  conn_.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdentifier(physical)));
}

void PgServerAdmin::createDatabase(const QString& name) {
  const QString physical = physicalName(name);
  if (physicalExists(physical)) throw alreadyExists(QStringLiteral("database"), name);
  try {
    createPhysical(physical);
  } catch (const DbError&) {
    // Another program created the name since the check: its database, not ours to drop.
    if (physicalExists(physical)) throw alreadyExists(QStringLiteral("database"), name);
    throw;
  }
  try {
    Connection db = openPhysical(physical);
    prepareNewDatabase(db);
  } catch (...) {
    try { dropPhysical(physical); } catch (const DbError&) {}
    throw;
  }
}

void PgServerAdmin::dropDatabase(const QString& name) {
  const QString physical = physicalName(name);
  if (!physicalExists(physical)) throw missing(name);
  dropPhysical(physical);
}

void PgServerAdmin::backupDatabase(const QString& name, const QString& file, ReplaceMode mode) {
  const QString physical = physicalName(name);
  if (!physicalExists(physical)) throw missing(name);
  if (mode == KeepExisting && QFileInfo::exists(file))
    throw alreadyExists(QStringLiteral("file"), QDir::toNativeSeparators(file));
  PendingFile pending(file);
  const PgToolResult r = runPgTool(QStringLiteral("pg_dump"), endpoint(),
                                   {QStringLiteral("--format=custom"), QStringLiteral("--file=") + pending.path(),
                                    QStringLiteral("--dbname=") + physical});
  if (!r.ok()) throw DbError(DbError::Other, r.errorText());
  pending.commit(mode == Replace ? PendingFile::Replace : PendingFile::KeepExisting);
}

void PgServerAdmin::restoreDatabase(const QString& file, const QString& name, ReplaceMode mode) {
  const QString physical = physicalName(name);
  const BackupFormat format = detectBackupFormat(file);
  if (format == BackupFormat::Missing)
    throw DbError(DbError::Other, QStringLiteral("backup file not found: %1").arg(QDir::toNativeSeparators(file)));
  if (format == BackupFormat::Unknown)
    throw DbError(DbError::Other, QStringLiteral("%1 is not a backup file").arg(QDir::toNativeSeparators(file)));
  const bool exists = physicalExists(physical);
  if (exists && mode == KeepExisting) throw alreadyExists(QStringLiteral("database"), name);

  // Restore under a scratch name and rename when complete: a failed restore
  // leaves nothing behind and never touches a database being replaced.
  const QString scratch = physical.left(50) + QStringLiteral("_rst") +
                          QString::number(QRandomGenerator::global()->bounded(1u << 30), 36);
  createPhysical(scratch);
  try {
    if (format == BackupFormat::PgDump) {
      const PgToolResult r = runPgTool(
          QStringLiteral("pg_restore"), endpoint(),
          {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--no-comments"),
           QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
           QStringLiteral("--dbname=") + scratch, file});
      if (!r.ok()) throw DbError(DbError::Other, r.errorText());
      Connection db = openPhysical(scratch);
      prepareNewDatabase(db);
    } else {
      QTemporaryDir dir;
      Connection source = Connection::openSqliteFile(copyIntoFolder(file, dir));
      Connection db = openPhysical(scratch);
      prepareNewDatabase(db);
      copyCatalogueDatabase(source, db);
    }
    if (exists) dropPhysical(physical);
    conn_.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                   .arg(quoteIdentifier(scratch), quoteIdentifier(physical)));
  } catch (...) {
    try { dropPhysical(scratch); } catch (const DbError&) {}
    throw;
  }
}

void PgServerAdmin::createLogin(const QString& login, const QString& password, bool superuser) {
  checkName(login, QStringLiteral("login"));
  const QString role = settings_.physicalRoleName(login);
  if (role.size() > 63) throw DbError(DbError::Other, QStringLiteral("login name too long: \"%1\"").arg(login));
  if (loginExists(login)) throw alreadyExists(QStringLiteral("login"), login);
  if (password.isEmpty())
    throw DbError(DbError::Other, QStringLiteral("a login of the PostgreSQL server needs a password"));
  const QString sql =
      serverQuoted(conn_,
                   superuser ? QStringLiteral("CREATE ROLE %I LOGIN SUPERUSER PASSWORD %L")
                             : QStringLiteral("CREATE ROLE %I LOGIN NOSUPERUSER PASSWORD %L"),
                   {role, password});
  conn_.exec(sql);
}

bool PgServerAdmin::loginExists(const QString& login) {
  return conn_.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {settings_.physicalRoleName(login)})
      .isValid();
}

bool PgServerAdmin::checkLogin(const QString& login, const QString& password) {
  if (password.isEmpty() || !loginExists(login)) return false;
  PgParams p = params_;
  p.user = settings_.physicalRoleName(login);
  p.password = password;
  try {
    Connection probe = Connection::openPostgres(p);
    return true;
  } catch (const DbError& e) {
    if (e.kind() == DbError::LoginRefused) return false;
    throw;
  }
}

void PgServerAdmin::changePassword(const QString& login, const QString& password) {
  if (!loginExists(login))
    throw DbError(DbError::Other, QStringLiteral("login \"%1\" does not exist").arg(login));
  if (password.isEmpty())
    throw DbError(DbError::Other, QStringLiteral("a login of the PostgreSQL server needs a password"));
  conn_.exec(serverQuoted(conn_, QStringLiteral("ALTER ROLE %I PASSWORD %L"),
                          {settings_.physicalRoleName(login), password}));
}

void PgServerAdmin::dropLogin(const QString& login) {
  if (!loginExists(login))
    throw DbError(DbError::Other, QStringLiteral("login \"%1\" does not exist").arg(login));
  conn_.exec(serverQuoted(conn_, QStringLiteral("DROP ROLE %I"), {settings_.physicalRoleName(login)}));
}

QStringList PgServerAdmin::logins() {
  const QString prefix = settings_.databasePrefix.toLower();
  const RecordSet rs = conn_.query(
      QStringLiteral("SELECT rolname FROM pg_roles WHERE rolcanlogin AND substr(rolname, 1, ?) = ? "
                     "AND rolname NOT LIKE 'pg\\_%' ORDER BY rolname"),
      {int(prefix.size()), prefix});
  QStringList names;
  for (const Row& r : rs) {
    const QString name = r.string(0).mid(prefix.size());
    if (isValidName(name)) names << name;
  }
  return names;
}

Connection PgServerAdmin::open(const QString& name) {
  const QString physical = physicalName(name);
  if (!physicalExists(physical)) throw missing(name);
  return openPhysical(physical);
}

}  // namespace qorv
