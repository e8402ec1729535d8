// The master file of an SQLite installation: <DataFolder>/master.db. In SQLite mode the data
// layer plays the database server; this file holds its logins (salted slow hashes from
// platform/security, never clear text, with a superuser flag) and its list of databases.
//
//   qorv::SqliteMaster master(qorv::InstallSettings::current());
//   master.createIfMissing();                                   // data folder + master.db
//   if (!master.loginExists("sa")) master.addLogin("sa", settings.adminPassword, true);
//   master.verifyLogin("QorvDB", typed);                        // true/false
//   master.addDatabase("qorvsysDataBase");                      // records the name (the file is the caller's)
//   QStringList names = master.databases();
//
// Login and database names are compared without regard to case. Failures throw DbError.
#pragma once

#include "platform/db/install_settings.h"

#include <QString>
#include <QStringList>

namespace qorv {

class SqliteMaster
{
public:
    explicit SqliteMaster(const InstallSettings& settings = InstallSettings::current());

    QString path() const;   // <DataFolder>/master.db
    bool exists() const;
    // Creates the data folder and the master file with its tables when missing; harmless when present.
    void createIfMissing();

    bool loginExists(const QString& login) const;
    // Adds a login; an existing login is a DbError (UniqueViolation).
    void addLogin(const QString& login, const QString& password, bool superuser = false);
    // Sets the password of an existing login (DbError Other when unknown).
    void setPassword(const QString& login, const QString& password);
    // True when the login exists and the password matches.
    bool verifyLogin(const QString& login, const QString& password) const;
    bool isSuperuser(const QString& login) const;
    void removeLogin(const QString& login);
    QStringList logins() const;

    // The databases of the installation, by the names the suite gave them.
    QStringList databases() const;
    bool hasDatabase(const QString& name) const;
    // Records a database (no-op when already listed); `folder` names where its
    // file lies when that is not the data folder.
    void addDatabase(const QString& name, const QString& folder = QString());
    // Records a database that is not listed yet; false, recording nothing, when it is listed
    // (another program took the name meanwhile).
    bool addNewDatabase(const QString& name, const QString& folder = QString());
    void removeDatabase(const QString& name);
    // The file of a database: <prefix+lower(name)>.db in the folder recorded for
    // it, else in the data folder.
    QString databaseFile(const QString& name) const;

private:
    InstallSettings m_settings;
};

}   // namespace qorv
