#include "platform/plugins/section_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QTextStream>
#include <QUuid>

#include <exception>

#include "platform/host/host.h"

namespace qorv {

namespace {

// "{e68af10d-...}", "E68AF10D-..." -> "{E68AF10D-...}"; empty when not an identifier.
QString canonicalClassId(const QString& classId)
{
    const QUuid id = QUuid::fromString(QStringView(classId).trimmed());
    if (id.isNull())
        return {};
    return id.toString(QUuid::WithBraces).toUpper();
}

bool validLibraryName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return re.match(name).hasMatch();
}

struct Registry
{
    QHash<QString, QString> classes;   // canonical class identifier -> library name
    QString tableReadFrom;             // program folder whose extra table was read

    Registry()
    {
        for (const auto& [id, name] : builtinSectionClasses())
            classes.insert(canonicalClassId(id), name);
    }

    // The extra table of the program folder, read once per folder.
    void readProgramFolderTable()
    {
        const QString folder = programDir();
        if (folder == tableReadFrom)
            return;
        tableReadFrom = folder;
        const QString file = QDir(folder).filePath(QStringLiteral("section_classes.ini"));
        if (QFileInfo::exists(file))
            registerSectionClassesFrom(file);
    }
};

Registry& registry()
{
    static Registry r;
    return r;
}

}   // namespace

QList<std::pair<QString, QString>> builtinSectionClasses()
{
    return {
        {kRootvaleClassId, QStringLiteral("Rootvale")},     {kOrdervaleClassId, QStringLiteral("Ordervale")},
        {kStockvaleClassId, QStringLiteral("Stockvale")},   {kBuyvaleClassId, QStringLiteral("Buyvale")},
        {kMillvaleClassId, QStringLiteral("Millvale")},     {kGatevaleClassId, QStringLiteral("Gatevale")},
        {kLedgervaleClassId, QStringLiteral("Ledgervale")},
    };
}

bool registerSectionClass(const QString& classId, const QString& libraryName)
{
    const QString id = canonicalClassId(classId);
    const QString name = libraryName.trimmed();
    if (id.isEmpty() || !validLibraryName(name))
        return false;
    registry().classes.insert(id, name);
    return true;
}

bool registerSectionClassesFrom(const QString& iniFile)
{
    QFile file(iniFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    bool inClasses = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inClasses =
                line.mid(1, line.size() - 2).trimmed().compare(QLatin1String("SectionClasses"), Qt::CaseInsensitive)
                == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inClasses && eq > 0)
            registerSectionClass(line.left(eq), line.mid(eq + 1));
    }
    return true;
}

QString sectionLibraryName(const QString& classId)
{
    Registry& r = registry();
    r.readProgramFolderTable();
    return r.classes.value(canonicalClassId(classId));
}

QString sectionLibraryFile(const QString& libraryName)
{
#ifdef Q_OS_WIN
    const QString suffix = QStringLiteral(".dll");
#else
    const QString suffix = QStringLiteral(".so");
#endif
    return QDir(programDir()).filePath(libraryName + suffix);
}

SectionCreation createSectionLibrary(const QString& classId)
{
    SectionCreation result;
    result.library = sectionLibraryName(classId);
    if (result.library.isEmpty()) {
        result.failure = SectionCreation::Failure::UnknownClass;
        result.error = QStringLiteral("没有登记类标识 %1 的模块").arg(classId.trimmed());
        return result;
    }
    const QString path = sectionLibraryFile(result.library);
    if (!QFileInfo(path).isFile()) {
        result.failure = SectionCreation::Failure::MissingFile;
        result.error = QStringLiteral("模块文件 %1 不存在").arg(QDir::toNativeSeparators(path));
        return result;
    }

    // The library stays loaded for the rest of the run: instances made from it
    // may live on after this call.
    QPluginLoader loader(path);
    QObject* root = loader.instance();
    auto* factory = qobject_cast<SectionLibraryFactory*>(root);
    if (!factory) {
        result.failure = SectionCreation::Failure::NotALibrary;
        result.error = root ? QStringLiteral("文件 %1 不是本系统的模块").arg(QDir::toNativeSeparators(path))
                            : QStringLiteral("模块 %1 无法加载: %2").arg(result.library, loader.errorString());
        return result;
    }

    QString error;
    try {
        result.instance = factory->create(error);
    } catch (const std::exception& e) {
        result.instance.reset();
        error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        result.instance.reset();
        error.clear();
    }
    if (!result.instance) {
        result.failure = SectionCreation::Failure::StartupFailed;
        result.error = error.isEmpty() ? QStringLiteral("模块 %1 启动失败").arg(result.library) : error;
    }
    return result;
}

}   // namespace qorv
