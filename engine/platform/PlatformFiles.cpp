// File system calls over the C library.
#include "engine/platform/PlatformFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Past a file-size limit a write raises SIGXFSZ, which by default ends the program before the
// temporary file can be removed; ignored while a file is written, the write fails instead.
class FileSizeSignalIgnored
{
public:
    // Saves the previous disposition in m_previous. m_kept records whether the swap took, so the
    // destructor restores only what it really replaced.
    FileSizeSignalIgnored()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_kept = sigaction(SIGXFSZ, &ignore, &m_previous) == 0;
    }
    ~FileSizeSignalIgnored()
    {
        if (m_kept)
            sigaction(SIGXFSZ, &m_previous, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction m_previous = {};
    bool m_kept = false;
};
} // namespace

namespace platform
{
std::FILE* OpenRegularFile(const std::string& path)
{
    // O_NONBLOCK keeps the open itself from waiting on a FIFO with no writer; it is cleared below
    // once the descriptor is known to be a regular file.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat status = {};
    // Every failure here (stat, not a regular file, flags not reset) closes the descriptor before
    // returning, so none is left open.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0)
    {
        close(descriptor);
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose will close it; only a failed fdopen
    // closes it here.
    std::FILE* stream = fdopen(descriptor, "rb");
    if (!stream)
        close(descriptor);
    return stream;
}

bool PathExists(const std::string& path)
{
    struct stat status = {};
    return stat(path.c_str(), &status) == 0;
}

bool MakeFolder(const std::string& folder)
{
    // The 0700 mode is further narrowed by the process umask. An existing path is accepted as it
    // stands.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool IsWritableFolder(const std::string& folder)
{
    // Creating an entry in a folder takes both write and search permission, hence W_OK together
    // with X_OK; AT_EACCESS checks with the effective IDs.
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string HomeFolder()
{
    // A non-empty HOME wins even over the account entry; an empty one falls through to the lookup.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "";
}

bool ReplaceFileDurably(const std::string& target, const std::string& text, int& error)
{
    // Lives for the whole function, so the signal stays ignored through fwrite, fflush, fsync and
    // fclose.
    const FileSizeSignalIgnored ignored;
    // A fresh temporary file: whatever had its name (a FIFO, a link) is replaced, never written through.
    const std::string temporary = target + ".tmp";
    // Removing a leftover first lets O_EXCL succeed. O_EXCL then refuses any name that exists by
    // the time of the open, a link included, instead of following it.
    unlink(temporary.c_str());
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
    {
        error = errno;
        return false;
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (!file)
    {
        error = errno;
        close(descriptor);
        std::remove(temporary.c_str());
        return false;
    }
    const size_t written = std::fwrite(text.data(), 1, text.size(), file);
    // fsync after fflush puts the data on the disk before the rename, so target never names a file
    // whose contents are not yet written.
    bool ok = written == text.size() && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    // errno is saved straight after the failing step, before fclose can change it.
    error = ok ? 0 : errno;
    // fclose always runs to release the stream; its failure replaces the error only when nothing
    // failed earlier.
    if (std::fclose(file) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    // A rename within one folder replaces target in one step: readers see either the old file or
    // the new one.
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    // After a rename failure errno comes from rename; earlier failures keep the error they saved.
    if (ok)
        error = errno;
    std::remove(temporary.c_str());
    return false;
}
} // namespace platform
