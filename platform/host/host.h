#pragma once

// The workstation the program runs on: names, the program folder, one running
// instance per user and program, starting the suite's other programs and
// handing files and addresses to the desktop.

#include <QString>

#include <memory>

namespace qorv {

// The program folder: where the programs, the section libraries and the
// template backup lie. The environment variable QORV_PROGRAM_DIR, when set,
// names it (tests point it at the build's bin folder); otherwise it is the
// folder of the running executable. Every part of the suite asks here.
QString programDir();

// The workstation's host name without surrounding blanks, or "(未知)" when it
// cannot be read.
QString localHostName();

// The name of the user logged on, in upper case (as written to the usage log);
// empty when it cannot be found.
QString userNameUpper();

// Gives the system back the heap the program has freed (the C library keeps
// freed blocks for later use: glibc's malloc_trim), after work that freed much of
// what it made, such as a long list read a row at a time. Nothing where the C
// library keeps no such blocks.
void returnFreedMemory();

// Keeps the top of the heap that the program frees for its next work instead of
// handing it back to the system at once. The C library (glibc) gives the system
// the heap's top back whenever 128 KB of it lie free, and takes it again, a page
// fault a page, at the next work that needs it: an SQLite statement with a
// temporary table or a sort frees some hundreds of KB, so each audit of a
// document paid for them again (a purchase receipt's audit 0.85 ms where 0.50
// did). Up to 4 MB stay kept; returnFreedMemory() still gives back all of it.
// Deskhall and Keepdesk, the programs that work on the books, call it first in
// main(). Nothing where the C library has no such setting.
void keepFreedHeapTop();

// Holds the "already running" mark of one program for the current user while
// it lives. The mark is a lock file in the user's runtime folder; a mark left
// by a program that died is taken over.
//
//   qorv::SingleInstance instance("Deskhall");
//   if (!instance.isFirst()) {
//       qorv::showPlainBox(kTitle, kTitle + " 已运行!");
//       return 0;
//   }
class SingleInstance
{
public:
    explicit SingleInstance(const QString& programName);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when no other instance of this program runs for this user.
    bool isFirst() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The file of one of the suite's programs in the program folder. The programs
// are named as on the old platform, with or without ".exe" ("Toolvane.exe",
// "Toolvane"); on Linux the ".exe" is dropped (the file is "Toolvane"), on
// Windows it is added when missing.
QString programPath(const QString& programName);

// Starts a program of the program folder without arguments and without
// waiting for it, in the program folder. Returns false when its file is missing
// or cannot be started, so the caller can say "文件Toolvane.exe不存在或该文件名被更改!".
bool startProgram(const QString& programName);

// Opens a file (a path) or an address ("http://...", "mailto:...") with the
// handler the desktop has for it. No command line is ever built from the text.
// Returns false when a file does not exist or no handler took it.
bool openWithDesktop(const QString& fileOrAddress);

}   // namespace qorv
