// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows form: file handles, file numbers, hard links and thread priorities
// through the Win32 calls, every file name in UTF-16.
#include "platform/Platform.h"
#include "platform/PlatformShared.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

#include <windows.h>

// After windows.h, which it builds on.
#include <shellapi.h>

namespace {

// How long a replace waits for another program (a virus scanner, a search indexer,
// a spreadsheet) that holds the file for a moment.
constexpr int WaitForOthersMs = 1000;

std::wstring wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString systemText(DWORD error)
{
    return qt_error_string(int(error));
}

// An error another program's handle causes, which goes away once it lets go.
bool heldByAnother(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

class Handle
{
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { close(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    bool close()
    {
        if (!valid())
            return true;
        const bool closed = ::CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

// A new file "<path>.vaultrix-unsaved-XXXXXX" beside path, the leftovers start-up
// removes; nobody else may open it while it is written.
HANDLE createTemporary(const QString &path, QString *temporary, DWORD *error)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = path + QLatin1String(Platform::TemporaryNameMark);
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
        const HANDLE handle = ::CreateFileW(wide(name).c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            *temporary = name;
            return handle;
        }
        *error = ::GetLastError();
        if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS)
            return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}

// 0, or the system's error.
DWORD writeParts(HANDLE handle, const QList<QByteArray> &parts)
{
    for (const QByteArray &part : parts) {
        qsizetype done = 0;
        while (done < part.size()) {
            const DWORD chunk = DWORD(qMin<qsizetype>(part.size() - done, 1 << 24));
            DWORD written = 0;
            if (!::WriteFile(handle, part.constData() + done, chunk, &written, nullptr))
                return ::GetLastError();
            if (written == 0)
                return ERROR_DISK_FULL;
            done += written;
        }
    }
    return 0;
}

// Puts temporary in target's place, retrying while another program holds target.
DWORD moveIntoPlace(const QString &temporary, const QString &target)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::MoveFileExW(wide(temporary).c_str(), wide(target).c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        const DWORD error = ::GetLastError();
        if (!heldByAnother(error) || waited.elapsed() >= WaitForOthersMs)
            return error;
        QThread::msleep(50);
    }
}

qint64 nanoseconds(const FILETIME &time)
{
    // 100 ns steps since 1601; only differences matter here.
    const quint64 ticks = (quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return qint64(ticks) * 100;
}

} // namespace

namespace Platform {

QString form()
{
    return QStringLiteral("windows");
}

QString replaceFile(const QString &path, const QList<QByteArray> &parts)
{
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return saveFailure(path, QStringLiteral("Filename refers to a directory"));
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return saveFailure(path, systemText(ERROR_ACCESS_DENIED));
    }

    QString temporary;
    DWORD error = 0;
    Handle file(createTemporary(path, &temporary, &error));
    if (!file.valid())
        return saveFailure(path, systemText(error));
    // The old file stays as it was; the temporary file goes.
    auto abandon = [&](DWORD reason) {
        file.close();
        ::DeleteFileW(wide(temporary).c_str());
        return saveFailure(path, systemText(reason));
    };

    if (!takeDiskSpace(path, parts))
        return abandon(ERROR_DISK_FULL);
    if (const DWORD written = writeParts(file.get(), parts))
        return abandon(written);
    if (takeRefusedFlush())
        return abandon(ERROR_DISK_FULL);
    if (!::FlushFileBuffers(file.get()))
        return abandon(::GetLastError());
    if (!file.close())
        return abandon(::GetLastError());
    if (const DWORD moved = moveIntoPlace(temporary, path)) {
        ::DeleteFileW(wide(temporary).c_str());
        if (heldByAnother(moved)) {
            return saveFailure(path, QStringLiteral("another program (a virus scanner, a search "
                                                    "indexer, a spreadsheet) keeps the file "
                                                    "open. Close it there and save again"));
        }
        return saveFailure(path, systemText(moved));
    }
    return QString();
}

QString syncFolderOf(const QString &)
{
    // MOVEFILE_WRITE_THROUGH has put the name on disk before the move returned.
    return QString();
}

FileIdentity identityOf(const QString &path)
{
    FileIdentity identity;
    // No access asked for but the attributes: a file that another program holds
    // open, even without sharing, can still be looked at.
    Handle file(::CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        identity.exists = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND &&
                          error != ERROR_INVALID_NAME;
        return identity;
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (!::GetFileInformationByHandle(file.get(), &information)) {
        identity.exists = true;
        return identity;
    }
    identity.exists = true;
    identity.regular = !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    identity.size = qint64((quint64(information.nFileSizeHigh) << 32) | information.nFileSizeLow);
    identity.device = information.dwVolumeSerialNumber;
    identity.file = (quint64(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    identity.modifiedNs = nanoseconds(information.ftLastWriteTime);
    FILE_BASIC_INFO basic;
    if (::GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic))
        identity.changedNs = basic.ChangeTime.QuadPart * 100;
    return identity;
}

CopyOutcome keepCopy(const QString &path, const QString &copy, QString *reason)
{
    // Neither call replaces a name that is taken.
    if (::CreateHardLinkW(wide(copy).c_str(), wide(path).c_str(), nullptr))
        return CopyOutcome::Made;
    DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return CopyOutcome::NameTaken;
    // FAT memory sticks and network shares have no hard links: copy.
    if (::CopyFileW(wide(path).c_str(), wide(copy).c_str(), TRUE)) {
        Handle copied(::CreateFileW(wide(copy).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (copied.valid() && ::FlushFileBuffers(copied.get()))
            return CopyOutcome::Made;
        error = ::GetLastError();
        copied.close();
        ::DeleteFileW(wide(copy).c_str());
        *reason = systemText(error);
        return CopyOutcome::Failed;
    }
    error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return CopyOutcome::NameTaken;
    *reason = systemText(error);
    return CopyOutcome::Failed;
}

void lowerCurrentThreadPriority(int niceness)
{
    ::SetThreadPriority(::GetCurrentThread(),
                        niceness >= 15 ? THREAD_PRIORITY_LOWEST : THREAD_PRIORITY_BELOW_NORMAL);
}

QStringList arguments(int argc, char *argv[])
{
    // argv is in the 8-bit code page, which cannot hold every name: the program's
    // own command line in UTF-16 can.
    int count = 0;
    LPWSTR *list = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    QStringList result;
    if (list) {
        for (int i = 0; i < count; ++i)
            result.append(QString::fromWCharArray(list[i]));
        ::LocalFree(list);
        return result;
    }
    for (int i = 0; i < argc; ++i)
        result.append(QString::fromLocal8Bit(argv[i]));
    return result;
}

QString runtimeDirectory()
{
    // The user's local application data (the runtime location is the home folder).
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Vaultrix");
}

QByteArray platformWithoutScreen()
{
    return QByteArray();
}

void useParentConsole()
{
    // Output sent to a file or a pipe is left there.
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE)
        return;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    (void)std::freopen("CONOUT$", "w", stdout);
    (void)std::freopen("CONOUT$", "w", stderr);
}

} // namespace Platform
