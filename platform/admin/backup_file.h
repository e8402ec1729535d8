#pragma once
// Backup files on disk: what kind of file it is, and writing one safely.
//
// A backup is written to a temporary file beside its target and moved into
// place only when it is complete, so an existing file of the same name is
// never lost to a failed backup:
//
//   qorv::PendingFile pending(target);        // throws when the folder is not writable
//   writeBackupInto(pending.path());
//   pending.commit(qorv::PendingFile::Replace); // fsync, then rename over the target
//
// A PendingFile that is not committed removes its temporary file. One whose
// program was killed leaves it behind, with whatever the engine kept beside
// it; the next PendingFile in that folder removes them, and so does the next
// administrator connection for the data folder (sweepStalePendingFiles).
//
// A backup holds the operators' password hashes: the file, and every copy made of it, is
// readable and writable by its owner alone (0600) from the moment it exists, never opened to
// others first and narrowed afterwards:
//
//   qorv::createOwnerOnlyFile(copy);          // throws when it exists or cannot be made
//   qorv::copyBackupInto(backup, copy);       // its contents; the mode stays the owner's

#include <QString>

namespace qorv {

enum class BackupFormat {
    Missing,   // no such file (or not readable)
    Unknown,   // neither of the formats below
    SQLite,    // a database file of the embedded engine ("SQLite format 3\0")
    PgDump,    // a PostgreSQL custom-format archive written by pg_dump -Fc ("PGDMP")
};

BackupFormat detectBackupFormat(const QString& path);

// Removes the temporary files (".<name>.<8 hex digits>.part") in `folder`
// whose PendingFile is gone: its program holds a lock on the file while it
// lives. The engine's files beside such a file (".part-journal", ".part-wal",
// ".part-shm") go once their temporary file is gone. Files younger than `minimumAgeSeconds`
// stay. Returns how many went.
int sweepStalePendingFiles(const QString& folder, int minimumAgeSeconds = 10);

// Creates the empty file `path`, readable and writable by its owner alone from its creation.
// Throws qorv::DbError (category Other) when it exists already or cannot be made.
void createOwnerOnlyFile(const QString& path);

// Writes the contents of the backup `file` into `target`, a file that exists (made by
// createOwnerOnlyFile() or a PendingFile) and keeps its permissions. Throws qorv::DbError
// (category Other) when either cannot be read or written.
void copyBackupInto(const QString& file, const QString& target);

// The temporary file is readable and writable by its owner alone, as the target is once moved
// into place.
class PendingFile
{
public:
    enum Mode { KeepExisting, Replace };

    // Creates an empty temporary file in the target's folder. Throws qorv::DbError
    // (category Other) when that folder is missing or not writable.
    explicit PendingFile(const QString& target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const QString& path() const { return tempPath_; }
    const QString& target() const { return target_; }

    // Flushes the temporary file to disk and renames it to the target. With
    // KeepExisting an existing target is refused (the temporary file is removed).
    // Throws qorv::DbError on failure.
    void commit(Mode mode);

private:
    QString target_;
    QString tempPath_;
    int lockFd_ = -1;
    bool done_ = false;
};

}   // namespace qorv
