#pragma once

// What a test reads beside its own code: a file or folder of the source tree, which ctest names
// by QORV_SOURCE_DIR, or of the program folder, QORV_PROGRAM_DIR. Run directly, without the
// setting, or with the file gone, the function that needs it fails and says what is missing and
// how to run the test, rather than aborting the run or finding nothing to check:
//
//   QORV_REQUIRE_FILE(texts, test::sourceFile("tests/libs/base/record_texts.tsv"));
//   QFile file(texts);
//
//   void initTestCase() { QORV_VERIFY_FILE(test::sourceFile()); }

// A data function that reads a file adds one row of empty values when it is missing (a test
// function without rows aborts the run) and the test function verifies the file first.

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <utility>

namespace qorv::test {

struct RequiredFile
{
    QString path;      // the file or folder found; empty when missing
    QString missing;   // what is missing and why, empty when found
};

// `relative` under the folder the environment setting `setting` names (the folder itself when
// `relative` is empty); `folder` says in the message what the setting names.
inline RequiredFile fileUnderSetting(const char* setting, const char* folder, const QString& relative)
{
    const QString root = qEnvironmentVariable(setting);
    if (root.isEmpty())
        return {{},
                QStringLiteral("%1 is not set: run the test through ctest, or set %1 to %2")
                    .arg(QLatin1String(setting), QLatin1String(folder))};
    const QString path = relative.isEmpty() ? root : QDir(root).filePath(relative);
    if (!QFileInfo::exists(path))
        return {{}, QStringLiteral("%1 does not exist (%2=%3)").arg(path, QLatin1String(setting), root)};
    return {path, {}};
}

// A file or folder of the source tree, by its path from the tree's root.
inline RequiredFile sourceFile(const QString& relative = {})
{
    return fileUnderSetting("QORV_SOURCE_DIR", "the source tree", relative);
}

// A file of the program folder (build/bin), such as systemData.bak or a program.
inline RequiredFile programFile(const QString& name = {})
{
    return fileUnderSetting("QORV_PROGRAM_DIR", "the program folder (build/bin)", name);
}

// The permission bits of a file as `ls -l` shows them ("rw-------" for one of its owner alone),
// empty when it is missing: a backup holds the operators' password hashes and is its owner's only.
inline QString fileModeText(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    const QFileDevice::Permissions p = info.permissions();
    const std::pair<QFileDevice::Permission, char> bits[] = {
        {QFileDevice::ReadOwner, 'r'}, {QFileDevice::WriteOwner, 'w'}, {QFileDevice::ExeOwner, 'x'},
        {QFileDevice::ReadGroup, 'r'}, {QFileDevice::WriteGroup, 'w'}, {QFileDevice::ExeGroup, 'x'},
        {QFileDevice::ReadOther, 'r'}, {QFileDevice::WriteOther, 'w'}, {QFileDevice::ExeOther, 'x'}};
    QString text;
    for (const auto& [bit, letter] : bits)
        text += p.testFlag(bit) ? QLatin1Char(letter) : QLatin1Char('-');
    return text;
}

inline const QString kOwnerOnlyMode = QStringLiteral("rw-------");

}   // namespace qorv::test

// Declares `name`, the path `lookup` found, or fails the running test function with its message.
#define QORV_REQUIRE_FILE(name, lookup)                                                                                \
    const ::qorv::test::RequiredFile name##Required = (lookup);                                                        \
    QVERIFY2(name##Required.missing.isEmpty(), qPrintable(name##Required.missing));                                    \
    const QString& name = name##Required.path

// Fails the running test function when `lookup` finds nothing, with its message.
#define QORV_VERIFY_FILE(lookup)                                                                                       \
    do {                                                                                                               \
        const ::qorv::test::RequiredFile required = (lookup);                                                          \
        QVERIFY2(required.missing.isEmpty(), qPrintable(required.missing));                                            \
    } while (false)
