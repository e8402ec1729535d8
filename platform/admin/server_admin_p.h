#pragma once
// The two engines behind ServerAdmin: the private part of server_admin, used only inside
// platform/admin.

#include "platform/admin/pg_tools.h"
#include "platform/admin/server_admin.h"
#include "platform/db/sqlite_master.h"

#include <QTemporaryDir>

namespace qorv {

// The operations of ServerAdmin that each engine does its own way, declared once for both.
#define QORV_SERVER_ADMIN_OPERATIONS                                                                                   \
    QStringList databases() override;                                                                                  \
    bool databaseExists(const QString& name) override;                                                                 \
    void createDatabase(const QString& name) override;                                                                 \
    void dropDatabase(const QString& name) override;                                                                   \
    void backupDatabase(const QString& name, const QString& file, ReplaceMode mode) override;                          \
    void restoreDatabase(const QString& file, const QString& name, ReplaceMode mode, const QString& folder) override;  \
    void createLogin(const QString& login, const QString& password, bool superuser) override;                          \
    bool loginExists(const QString& login) override;                                                                   \
    bool checkLogin(const QString& login, const QString& password) override;                                           \
    void changePassword(const QString& login, const QString& password) override;                                       \
    void dropLogin(const QString& login) override;                                                                     \
    QStringList logins() override;                                                                                     \
    Connection open(const QString& name) override;                                                                     \
    void handOver(const QString& name) override;

class SqliteServerAdmin final : public ServerAdmin
{
public:
    SqliteServerAdmin(InstallSettings settings, QString server, QString user, QString password);

    QORV_SERVER_ADMIN_OPERATIONS

private:
    QString fileOf(const QString& name) const;
    SqliteMaster master_;
};

class PgServerAdmin final : public ServerAdmin
{
public:
    QStringList secureLogins() override;
    // `params` names the maintenance database and the role that logged in.
    PgServerAdmin(InstallSettings settings, QString server, PgParams params, Connection conn);

    QString serverDescription() override;

    QORV_SERVER_ADMIN_OPERATIONS

    // Ends what killed restores left behind: scratch databases are dropped, a
    // database set aside by a replacing restore is dropped, or renamed back
    // when its name was not taken over. Skipped while a restore of this
    // installation runs elsewhere. Runs at every administrator connection.
    void sweepLeftovers();
    // The installation's template database (its name: the prefix and "$roles"), which holds
    // nothing but the owner's functions (login_roles.h): every database the installation makes
    // is a copy of it, so an administrator who is no superuser finds them there. Made, and
    // brought up to this build, where the login may make the owner's functions.
    void ensureRoleTemplate();

private:
    QString roleTemplate() const;
    bool physicalExists(const QString& physical);
    // Creates an empty database, owned by the suite's login when there is one.
    void createPhysical(const QString& physical);
    void dropPhysical(const QString& physical);
    // As the administrator, without any role change.
    Connection openPhysical(const QString& physical) const;
    // As the administrator acting as the suite's login when that login owns the
    // database, so that whatever is made inside belongs to it.
    Connection openAsOwner(const QString& physical);
    PgEndpoint endpoint() const;

    // The suite's login on this server (prefix + "qorvdb").
    QString suiteRole() const;
    // True when the suite's login exists and this administrator may act as it
    // (a superuser may; another administrator is made a member of it).
    bool suiteRoleUsable();
    void handOverPhysical(const QString& physical);
    // Names of the databases a restore works with; they are not names of the
    // suite (databases() skips them) and carry the installation's prefix.
    QString leftoverName(const QString& kind) const;
    // Renames `physical` (its sessions ended) to `aside` and `scratch` to
    // `physical` in one transaction.
    void swapDatabases(const QString& physical, const QString& scratch, const QString& aside);

    PgParams params_;
    Connection conn_;   // on the maintenance database
    bool suiteUsable_ = false;
};

// Shared helpers (identifiers are quoted by quoteIdentifier() of platform/db/engine_sql.h).
// Copies `file` into `dir`, readable by its owner alone as the backup is, and returns the
// copy's path (a backup is never opened in place: opening may touch the file and its folder
// may be read-only).
QString copyIntoFolder(const QString& file, const QTemporaryDir& dir);
// Re-creates every table and view of the SQLite file's schema catalogue on
// `target` and copies the rows, in one transaction. Throws DbError.
void copyCatalogueDatabase(Connection& source, Connection& target);

#undef QORV_SERVER_ADMIN_OPERATIONS

}   // namespace qorv
