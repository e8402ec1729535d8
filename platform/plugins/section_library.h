#pragma once

// The public class of a section library (Rootvale, Ordervale, ...) and how the
// shell creates it. A section library is a Qt plugin in the program folder
// whose root object is a SectionLibraryFactory; the shell creates the public
// class by its fixed class identifier, which a small table maps to the plugin
// file.
//
// In a library (built with qorv_section_library(Rootvale SOURCES ...)):
//
//   class RootvaleFactory : public QObject, public qorv::SectionLibraryFactory
//   {
//       Q_OBJECT
//       Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
//       Q_INTERFACES(qorv::SectionLibraryFactory)
//   public:
//       std::unique_ptr<qorv::SectionLibrary> create(QString& error) override
//       {
//           auto instance = std::make_unique<PublicCommon>();
//           if (!instance->InitLibrary(error))   // login values, connection, period, options
//               return nullptr;
//           return instance;
//       }
//   };
//
// In the shell:
//
//   qorv::SectionCreation created = qorv::createSectionLibrary(qorv::kRootvaleClassId);
//   if (!created) { qorv::ShowMsg(kTitle, created.error, 0, 1); return; }
//   slot = std::move(created.instance);       // replaces the instance of the previous opening
//   slot->Zxxymk(gnsy);

#include <QList>
#include <QObject>
#include <QString>
#include <QtPlugin>

#include <memory>
#include <utility>

namespace qorv {

class SectionLibrary
{
public:
    virtual ~SectionLibrary() = default;
    // Opens the function whose key is `gnsy`. Never throws: a library catches
    // its own failures and shows its own not-finished message.
    virtual void Zxxymk(const QString& gnsy) = 0;
};

class SectionLibraryFactory
{
public:
    virtual ~SectionLibraryFactory() = default;
    // Makes a new instance of the public class and runs the library's start-up.
    // On failure returns null with `error` set (a thrown std::exception is
    // reported the same way, with its text).
    virtual std::unique_ptr<SectionLibrary> create(QString& error) = 0;
};

}   // namespace qorv

#define QORV_SECTION_LIBRARY_IID "org.qorv.SectionLibraryFactory/1.0"
Q_DECLARE_INTERFACE(qorv::SectionLibraryFactory, QORV_SECTION_LIBRARY_IID)

namespace qorv {

// The class identifiers of the seven section libraries.
inline const QString kRootvaleClassId = QStringLiteral("{E68AF10D-5154-42BB-B47E-8E72ADCDCFF2}");
inline const QString kOrdervaleClassId = QStringLiteral("{327214D8-3A14-4905-9019-221E68699975}");
inline const QString kStockvaleClassId = QStringLiteral("{42A1EF13-6637-428B-B805-C3CB1091C113}");
inline const QString kBuyvaleClassId = QStringLiteral("{BB0A4899-F7C3-4812-97AE-1EDFB1751AE2}");
inline const QString kMillvaleClassId = QStringLiteral("{AED1C7F1-F35B-4AE2-AB08-3EA40365E63B}");
inline const QString kGatevaleClassId = QStringLiteral("{7B9A83FA-0E94-4B57-9266-D29E72292678}");
inline const QString kLedgervaleClassId = QStringLiteral("{9E328ED1-78E8-4BAB-8F1F-B720DD9E963D}");

// The program a function key starts instead of a window ("Keepdesk.exe" for
// the account-set maintenance of the permissions section), or an empty text
// for a key that opens a window.
inline QString programOfKey(const QString& key)
{
    return key == QLatin1String("OPACC_ztwh") ? QStringLiteral("Keepdesk.exe") : QString();
}

// The result of creating a section library's public class.
struct SectionCreation
{
    enum class Failure {
        None,
        UnknownClass,    // no library is registered for the class identifier
        MissingFile,     // the library's file is not in the program folder (not built yet)
        NotALibrary,     // the file cannot be loaded or is no section library
        StartupFailed,   // the library's start-up failed; `error` holds its text
    };

    std::unique_ptr<SectionLibrary> instance;
    Failure failure = Failure::None;
    QString library;   // the library's name, when the class identifier is known
    QString error;     // what went wrong, for the caller's message

    explicit operator bool() const { return instance != nullptr; }
};

// Creates a NEW instance of the public class with this class identifier
// (braces and case do not matter), loading its library from the program
// folder. Each call makes another instance and runs the start-up again.
SectionCreation createSectionLibrary(const QString& classId);

// The library registered for a class identifier, or an empty text. Besides the
// seven built-in classes, the file "section_classes.ini" in the program folder
// may register more (read once per program folder):
//
//   [SectionClasses]
//   {0C7E1F5A-2B1D-4C55-9E0B-7B1D2F3A4C5E}=QorvTestSection
QString sectionLibraryName(const QString& classId);

// The plugin file of a library: <program folder>/<name>.so (".dll" on Windows).
QString sectionLibraryFile(const QString& libraryName);

// Registers (or re-registers) a class identifier for a library name (letters,
// digits, "_" and "-"). Returns false for an invalid identifier or name.
bool registerSectionClass(const QString& classId, const QString& libraryName);

// Registers the classes listed in an INI file laid out as above. Returns false
// when the file cannot be read; invalid lines are skipped.
bool registerSectionClassesFrom(const QString& iniFile);

// The built-in table: class identifier and library name of the seven sections.
QList<std::pair<QString, QString>> builtinSectionClasses();

}   // namespace qorv
