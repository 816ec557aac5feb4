// Plain files, archive member views and the list of registered archives.
#include "engine/KFile.h"

#include "engine/KFileArchive.h"
#include "engine/platform/PlatformFiles.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// Registered archives stay open for the rest of the run; the registry closes them at exit, so
// nothing is left for the leak checker.
struct ArchiveRegistry
{
    // The registry is a function-local static: made on first use, and at its destruction it
    // deletes each archive still registered.
    ~ArchiveRegistry() { UnregisterAllArchives(); }
    KList<KFile> archives;
};

KList<KFile>& RegisteredArchives()
{
    static ArchiveRegistry registry;
    return registry.archives;
}

// Empty until SetLocalFolder is called; GetDiskPath then leaves "local/" names in the working
// folder.
std::string& LocalFolder()
{
    static std::string folder;
    return folder;
}

// The player learns that this run's file is lost; the previous one is still in place.
bool ReportNotSaved(const char* what, const std::string& target, int error)
{
    // Always returns false, so WriteFileAtomically can end with it after an or.
    std::fprintf(stderr, "gravolith: %s could not be saved in %s (%s); the previous ones are kept\n", what,
                 target.c_str(), std::strerror(error));
    std::fflush(stderr);
    return false;
}
} // namespace

KFile::~KFile()
{
    Close();
}

int32_t KFile::Open(const char* name, int32_t mode)
{
    // Only a closed file opens, and only for reading. Archives are asked in registration order and
    // the first that opens the member wins; the disk is tried only after all of them fail, so a
    // member hides a disk file of the same name.
    if (m_state != 0)
        return kFileBadState;
    if (mode != kFileModeRead)
        return kFileBadArgument;
    KList<KFile>& archives = RegisteredArchives();
    for (KFile* archive = archives.GetHead(); archive; archive = archives.GetNext(archive))
    {
        if (archive->OpenMember(name, this) == kFileOk)
            return kFileOk;
    }
    // A plain file has base 0 and size 0: its offsets count from the file's own start, and Seek
    // from the end uses the stream's end.
    m_stream = platform::OpenRegularFile(GetDiskPath(name));
    if (!m_stream)
        return kFileNotFound;
    m_borrowed = false;
    m_state = kFileModeRead;
    m_base = 0;
    m_size = 0;
    return kFileOk;
}

void KFile::Close()
{
    // Closing a file that was never opened, or is already closed, does nothing.
    if (m_state == 0 && !m_stream)
        return;
    // A member view borrows the archive's stream, so only a file that opened its own stream closes
    // it.
    if (m_stream && !m_borrowed)
        std::fclose(m_stream);
    m_stream = nullptr;
    m_borrowed = false;
    m_state = 0;
    m_base = 0;
    m_size = 0;
}

int32_t KFile::Seek(int32_t origin, int32_t offset)
{
    if (m_state != kFileModeRead)
        return kFileBadState;
    switch (origin)
    {
    case 0:
        // A member view's offsets count from its base: offset 10 into a member whose data starts
        // at byte 1536 seeks to byte 1546.
        fseeko(m_stream, off_t(m_base) + offset, SEEK_SET);
        break;
    case 1:
        fseeko(m_stream, offset, SEEK_CUR);
        break;
    case 2:
        // A member view ends at base plus size, not at the archive's end.
        if (m_borrowed)
            fseeko(m_stream, off_t(m_base) + m_size + offset, SEEK_SET);
        else
            fseeko(m_stream, offset, SEEK_END);
        break;
    default:
        return kFileBadArgument;
    }
    return kFileOk;
}

int32_t KFile::Tell(int32_t* position)
{
    if (m_state != kFileModeRead)
        return kFileBadState;
    const off_t at = ftello(m_stream);
    // The position is reported relative to the base; one whose distance from the base exceeds
    // INT32_MAX is a read error.
    if (at < 0 || at - m_base > INT32_MAX)
        return kFileReadError;
    *position = int32_t(at - m_base);
    return kFileOk;
}

int32_t KFile::Read(void* buffer, uint32_t count)
{
    if (m_state == 0)
        return kFileBadState;
    if (m_state != kFileModeRead)
        return kFileNotReadable;
    // A zero count fails, and so does a read that returns fewer bytes than asked.
    if (count == 0 || std::fread(buffer, 1, count, m_stream) != count)
        return kFileReadError;
    return kFileOk;
}

int32_t KFile::OpenSubFile(KFile* archive, int32_t size)
{
    // This file must be closed and the archive open for reading; the view starts wherever the
    // archive's stream stands, so the caller places it at the member's first data byte first.
    if (m_state != 0 || archive->m_state != kFileModeRead)
        return kFileBadState;
    if (!archive->m_stream)
        return kFileReadError;
    const off_t at = ftello(archive->m_stream);
    if (at < 0 || at > INT32_MAX)
        return kFileReadError;
    m_stream = archive->m_stream;
    m_borrowed = true;
    m_state = kFileModeRead;
    // Positions past INT32_MAX were refused above, so the base fits.
    m_base = int32_t(at);
    m_size = size;
    return kFileOk;
}

int32_t KFile::OpenMember(const char*, KFile*)
{
    return kFileBadState;
}

void SetLocalFolder(const std::string& folder)
{
    LocalFolder() = folder;
}

std::string GetDiskPath(const char* name)
{
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (!LocalFolder().empty() && path.compare(0, 6, "local/") == 0)
        path = LocalFolder() + path.substr(5);
    return path;
}

// The search starts at index 1, so a leading '/' makes no empty folder; the part after the last
// '/' is the file and is not made: "/a/b/c.txt" makes "/a" and "/a/b".
bool CreateFoldersFor(const std::string& diskPath)
{
    // Each folder on the way, from the top; one that exists already is fine.
    for (size_t slash = diskPath.find('/', 1); slash != std::string::npos;
         slash = diskPath.find('/', slash + 1))
    {
        const std::string folder = diskPath.substr(0, slash);
        if (!platform::MakeFolder(folder))
            return false;
    }
    return true;
}

bool WriteFileAtomically(const char* path, const std::string& text, const char* what)
{
    const std::string target = GetDiskPath(path);
    // The result is not checked here; if a folder is missing the write fails and that failure is
    // reported.
    CreateFoldersFor(target);
    int error = 0;
    return platform::ReplaceFileDurably(target, text, error) || ReportNotSaved(what, target, error);
}

int32_t RegisterArchive(const char* name)
{
    // The archive stays owned by the unique_ptr until its open succeeds, so a failed one is
    // deleted; on success the registry takes it over.
    auto archive = std::make_unique<KFileArchive>();
    const int32_t result = archive->Open(name, kFileModeRead);
    if (result != kFileOk)
        return result;
    RegisteredArchives().AddToTail(archive.release());
    return kFileOk;
}

void UnregisterAllArchives()
{
    KList<KFile>& archives = RegisteredArchives();
    // Each archive is taken off the list before it is deleted, so the list never holds a deleted
    // archive.
    while (KFile* archive = archives.GetHead())
    {
        archives.Remove(archive);
        delete archive;
    }
}
