#pragma once
// The two engines behind ServerAdmin; used only inside platform/admin.

#include "platform/admin/pg_tools.h"
#include "platform/admin/server_admin.h"
#include "platform/db/sqlite_master.h"

#include <QTemporaryDir>

namespace qorv {

class SqliteServerAdmin final : public ServerAdmin {
 public:
  SqliteServerAdmin(InstallSettings settings, QString server, QString user, QString password);

  QStringList databases() override;
  bool databaseExists(const QString& name) override;
  void createDatabase(const QString& name) override;
  void dropDatabase(const QString& name) override;
  void backupDatabase(const QString& name, const QString& file, ReplaceMode mode) override;
  void restoreDatabase(const QString& file, const QString& name, ReplaceMode mode) override;
  void createLogin(const QString& login, const QString& password, bool superuser) override;
  bool loginExists(const QString& login) override;
  bool checkLogin(const QString& login, const QString& password) override;
  void changePassword(const QString& login, const QString& password) override;
  void dropLogin(const QString& login) override;
  QStringList logins() override;
  Connection open(const QString& name) override;

 private:
  QString fileOf(const QString& name) const;
  SqliteMaster master_;
};

class PgServerAdmin final : public ServerAdmin {
 public:
  // `params` names the maintenance database and the role that logged in.
  PgServerAdmin(InstallSettings settings, QString server, PgParams params, Connection conn);

  QStringList databases() override;
  bool databaseExists(const QString& name) override;
  void createDatabase(const QString& name) override;
  void dropDatabase(const QString& name) override;
  void backupDatabase(const QString& name, const QString& file, ReplaceMode mode) override;
  void restoreDatabase(const QString& file, const QString& name, ReplaceMode mode) override;
  void createLogin(const QString& login, const QString& password, bool superuser) override;
  bool loginExists(const QString& login) override;
  bool checkLogin(const QString& login, const QString& password) override;
  void changePassword(const QString& login, const QString& password) override;
  void dropLogin(const QString& login) override;
  QStringList logins() override;
  Connection open(const QString& name) override;

 private:
  bool physicalExists(const QString& physical);
  void createPhysical(const QString& physical);
  void dropPhysical(const QString& physical);
  Connection openPhysical(const QString& physical) const;
  PgEndpoint endpoint() const;

  PgParams params_;
  Connection conn_;   // on the maintenance database
};

// Shared helpers.
QString quoteIdentifier(const QString& name);
// Copies `file` into `dir` and returns the copy's path (a backup is never opened
// in place: opening may touch the file and its folder may be read-only).
QString copyIntoFolder(const QString& file, const QTemporaryDir& dir);
// Re-creates every table and view of the SQLite file's schema catalogue on
// `target` and copies the rows, in one transaction. Throws DbError.
void copyCatalogueDatabase(Connection& source, Connection& target);

}  // namespace qorv
