/*
 * Keeps settings in one INI file per application, all in one folder that an environment variable
 * can redirect. The free functions each open a Store for a single operation; those that change
 * something end with its commit, whose result they return. Store matches section and key names
 * without regard to case, so a file written with other spellings still works. LoginValues goes the
 * same way for its fixed set of keys and interprets two of them as a date and a year.
 */
#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace qorv {

QString settingsFolder()
{
    const QString configured = qEnvironmentVariable("QORV_SETTINGS_DIR");
    // An empty variable counts as unset. A relative path is resolved against the current
    // directory.
    if (!configured.isEmpty())
        return QDir::cleanPath(QDir(configured).absolutePath());
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("qorv"));
}

struct ScopedSettingsFolder::Private
{
    QTemporaryDir dir;
    QByteArray previous;
    bool hadPrevious = false;
};

ScopedSettingsFolder::ScopedSettingsFolder() : d(std::make_unique<Private>())
{
    // An unset variable and an empty one both read as empty, so the difference is noted for the
    // destructor to restore.
    d->hadPrevious = qEnvironmentVariableIsSet("QORV_SETTINGS_DIR");
    d->previous = qgetenv("QORV_SETTINGS_DIR");
    // The variable holds for the whole process: any Store opened from now on uses the temporary
    // folder. Nested objects must end in reverse order for the right value to come back.
    qputenv("QORV_SETTINGS_DIR", QFile::encodeName(d->dir.path()));
}

ScopedSettingsFolder::~ScopedSettingsFolder()
{
    // The variable is put back before d is destroyed, which deletes the temporary folder and its
    // files.
    if (d->hadPrevious)
        qputenv("QORV_SETTINGS_DIR", d->previous);
    else
        qunsetenv("QORV_SETTINGS_DIR");
}

QString ScopedSettingsFolder::path() const { return d->dir.path(); }

QString settingsFile(const QString& application)
{
    return QDir(settingsFolder()).filePath(application + QStringLiteral(".ini"));
}

namespace {

// One application's settings file.
class Store
{
public:
    // The path is settled here, so a later change of the folder does not move a Store that is
    // already open.
    explicit Store(const QString& application) : settings_(settingsFile(application), QSettings::IniFormat) { }

    // The section's name as stored, or the given one when it is not stored yet.
    QString storedSection(const QString& section)
    {
        const QStringList groups = settings_.childGroups();
        for (const QString& g : groups) {
            if (g.compare(section, Qt::CaseInsensitive) == 0)
                return g;
        }
        return section;
    }

    // Every stored spelling of the key in the section.
    QStringList storedKeys(const QString& group, const QString& key)
    {
        // childKeys lists the current group only. The group must be closed again, as the other
        // methods pass full "group/key" paths.
        settings_.beginGroup(group);
        const QStringList keys = settings_.childKeys();
        settings_.endGroup();
        QStringList found;
        for (const QString& k : keys) {
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                found << k;
        }
        return found;
    }

    std::optional<QString> read(const QString& section, const QString& key)
    {
        const QString group = storedSection(section);
        const QStringList keys = storedKeys(group, key);
        if (keys.isEmpty())
            return std::nullopt;
        // An exact spelling wins over other spellings.
        const QString stored = keys.contains(key) ? key : keys.front();
        const QVariant value = settings_.value(group + QLatin1Char('/') + stored);
        // A hand-edited line "a, b" reads as a list: give it back as written.
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(QStringLiteral(", "));
        return value.toString();
    }

    void remove(const QString& group, const QString& key)
    {
        // storedKeys returns a finished list, so removing entries does not disturb the loop.
        for (const QString& k : storedKeys(group, key))
            settings_.remove(group + QLatin1Char('/') + k);
    }

    void write(const QString& section, const QString& key, const QString& value)
    {
        const QString group = storedSection(section);
        // Dropping every spelling first leaves a single entry, in the caller's spelling; otherwise
        // an old "server" could stay beside a new "Server". The section keeps the spelling it
        // already has.
        remove(group, key);
        settings_.setValue(group + QLatin1Char('/') + key, value);
    }

    bool commit()
    {
        QDir().mkpath(settingsFolder());
        // Changes are only in memory until sync writes them, so the status is read after it and
        // the permissions are set once the file is there.
        settings_.sync();
        if (settings_.status() != QSettings::NoError)
            return false;
        // The login values carry the token of the login's session: the file
        // is the user's own. QSettings keeps the mode when it rewrites it.
        QFile::setPermissions(settings_.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }

private:
    QSettings settings_;
};

}   // namespace

QString readSetting(const QString& application, const QString& section, const QString& key, const QString& defaultValue)
{
    Store store(application);
    return store.read(section, key).value_or(defaultValue);
}

bool hasSetting(const QString& application, const QString& section, const QString& key)
{
    Store store(application);
    return store.read(section, key).has_value();
}

bool writeSetting(const QString& application, const QString& section, const QString& key, const QString& value)
{
    // A single value takes the same path as a list, so both share one way of writing and
    // committing.
    return writeSettings(application, section, {{key, value}});
}

bool writeSettings(const QString& application, const QString& section, const QList<std::pair<QString, QString>>& values)
{
    Store store(application);
    // All values go to the file in one commit. If a key appears twice, also in another case, the
    // later value stays.
    for (const auto& [key, value] : values)
        store.write(section, key, value);
    return store.commit();
}

bool removeSetting(const QString& application, const QString& section, const QString& key)
{
    Store store(application);
    // Removing a key that is not stored changes nothing and still reports success if the file can
    // be synchronised.
    store.remove(store.storedSection(section), key);
    return store.commit();
}

LoginValues LoginValues::load()
{
    Store store(kLoginApplication);
    // The fallback applies only to a missing key; a key stored with an empty value comes back
    // empty.
    auto get = [&](const char* key, const QString& fallback = {}) {
        return store.read(kLoginSection, QString::fromLatin1(key)).value_or(fallback);
    };
    LoginValues v;
    v.Xtsjljc = get("Xtsjljc");
    v.Xt_RoleCode = get("Xt_RoleCode");
    v.Xtczy = get("Xtczy");
    v.Xtczybm = get("Xtczybm");
    // This is the one value with a fallback of its own. Since save writes empty values too, "001"
    // appears only while the key is absent from the file.
    v.Xtztbm = get("Xtztbm", QStringLiteral("001"));
    v.Xtdwm = get("Xtdwm");
    v.Xtrq = get("Xtrq");
    v.XtYear = get("XtYear");
    v.ServerName = get("ServerName");
    v.login_mode = get("login_mode");
    v.XtSession = get("XtSession");
    return v;
}

bool LoginValues::save() const
{
    // The names must match those in load, letter case aside, or a value would be saved and not
    // found again.
    return writeSettings(kLoginApplication, kLoginSection,
                         {{QStringLiteral("Xtsjljc"), Xtsjljc},
                          {QStringLiteral("Xt_RoleCode"), Xt_RoleCode},
                          {QStringLiteral("Xtczy"), Xtczy},
                          {QStringLiteral("Xtczybm"), Xtczybm},
                          {QStringLiteral("Xtztbm"), Xtztbm},
                          {QStringLiteral("Xtdwm"), Xtdwm},
                          {QStringLiteral("Xtrq"), Xtrq},
                          {QStringLiteral("XtYear"), XtYear},
                          {QStringLiteral("ServerName"), ServerName},
                          {QStringLiteral("login_mode"), login_mode},
                          {QStringLiteral("XtSession"), XtSession}});
}

std::optional<QDate> LoginValues::loginDate() const
{
    const QString text = Xtrq.trimmed();
    // The formats are tried in turn and the first valid date is taken: "2024/3/5" fails the two
    // with dashes and matches the third. The whole text must fit, so a date followed by a time
    // gives nothing.
    for (const char* format : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy.M.d"}) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

std::optional<int> LoginValues::accountingYear() const
{
    bool ok = false;
    const int year = XtYear.trimmed().toInt(&ok);
    // Empty or non-numeric text gives nothing, while any whole number that fits an int is returned
    // without a range check: " 2024 " gives 2024 and "0" gives 0.
    if (!ok)
        return std::nullopt;
    return year;
}

}   // namespace qorv
