// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Everything whose doing differs from one system to another, in one place: the
// files that save a meet, the priority of the live results' threads and the
// program's own arguments. One of three forms is built in: POSIX (Linux), Windows,
// or one that uses Qt alone, for a system that is neither.
namespace Platform {

// The form built in: "posix", "windows" or "qt".
QString form();

// What a temporary file adds to the name of the file it is written for, before six
// random letters and digits: "2026-06-13.meet.vaultrix-unsaved-a8Fk2Q". No person
// names a file of their own so, and start-up removes only what it can tell is a
// leftover of a killed save.
inline constexpr char TemporaryNameMark[] = ".vaultrix-unsaved-";

// Replaces the file at path with parts, written in order, in one step: a temporary
// file beside it is written and flushed to disk, every step checked, and then put
// in the file's place. The old file stays whole whenever anything fails, and the
// temporary file is removed. An empty text when the file is saved, else a sentence
// that names the file and the reason.
[[nodiscard]] QString replaceFile(const QString &path, const QList<QByteArray> &parts);

// Flushes the folder that holds path, so that a name just made in it is on disk.
// An empty text, or the reason it could not.
[[nodiscard]] QString syncFolderOf(const QString &path);

// What the file system says about a file at one moment: enough to tell whether
// anybody wrote to it, replaced it or removed it since. Where the system has no
// number for a file (the Qt-only form), device and file are 0 and the times tell.
struct FileIdentity
{
    bool exists = false;
    bool regular = false;
    qint64 size = 0;
    quint64 device = 0;
    quint64 file = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};
FileIdentity identityOf(const QString &path);

// Makes copy a second name of the file at path, never replacing a file called copy:
// a hard link, or where the file system has none, a copy of the bytes (Windows) or
// nothing (NotPossible). The caller syncs the folder.
enum class CopyOutcome {
    Made,
    NameTaken,   // copy is taken; nothing was done
    NotPossible, // the system offers neither here; the caller copies the bytes
    Failed,      // reason says why
};
CopyOutcome keepCopy(const QString &path, const QString &copy, QString *reason);

// Makes the calling thread give way to the window's; does nothing where the system
// does not allow it. niceness is as on Linux, 1 to 19.
void lowerCurrentThreadPriority(int niceness);

// The program's arguments as the user typed them: on Windows from its own Unicode
// command line, never through the 8-bit code page.
QStringList arguments(int argc, char *argv[]);

// A window program started from a console answers there (--help, --version, the
// export's messages); does nothing where the output goes somewhere already.
void useParentConsole();

// The Qt platform that draws a PDF when there may be no screen (an export from a
// console or a script), or empty when the system's own serves without one: on
// Windows it always does, and it alone finds the system's fonts.
QByteArray platformWithoutScreen();

// The user's own folder for files that matter only while the program runs (the
// lock of the one copy that runs on a data directory): the runtime folder where
// the system has one, else the user's local application data. The caller makes it.
QString runtimeDirectory();

// For tests: the next times flushes of a file being replaced fail as on a full disk.
void refuseFlushes(int times);

// For tests: the files replaced in folder and below share freeBytes, as on a small
// disk that holds nothing else, so that a full disk needs no mount. A file is
// written beside the old one before it takes its place, so it must fit whole; one
// that does not fails to save as on a full disk. An empty folder takes it away.
void simulateSmallDisk(const QString &folder, qint64 freeBytes);

} // namespace Platform
