// The read-only file every data read goes through: registered archives are asked first, then
// the disk. Operations return result codes: 0 success, 100 and up errors.
#pragma once

#include "engine/KList.h"

#include <cstdint>
#include <cstdio>
#include <string>

enum KFileResult : int32_t
{
    kFileOk = 0,
    kFileBadState = 100, // already open, or not open, or not an archive
    kFileNotReadable = 101,
    kFileBadArgument = 102, // open mode other than 1000, seek origin other than 0, 1, 2
    kFileNotFound = 104,
    kFileReadError = 106,
};

constexpr int32_t kFileModeRead = 1000;

class KFile : public KObjectListable
{
public:
    KFile() = default;
    ~KFile() override;

    int32_t Open(const char* name, int32_t mode);
    void Close();
    // Origin 0 start, 1 current position, 2 end (offset 0 only).
    int32_t Seek(int32_t origin, int32_t offset);
    int32_t Tell(int32_t* position);
    int32_t Read(void* buffer, uint32_t count);
    // Makes this file a view of the member starting at the archive's current position.
    int32_t OpenSubFile(KFile* archive, int32_t size);
    // An archive's lookup of a member for target; a plain file holds no members.
    virtual int32_t OpenMember(const char* name, KFile* target);

    bool IsOpen() const { return m_state == kFileModeRead; }

private:
    std::FILE* m_stream = nullptr;
    bool m_borrowed = false;
    int32_t m_state = 0;
    int32_t m_base = 0;
    int32_t m_size = 0;
};

// Opens an archive and adds it to the registered archives that Open searches, in order.
int32_t RegisterArchive(const char* name);
// Unregisters and closes every archive; for tests and the end of a run.
void UnregisterAllArchives();

// The player's own files are named under "local\" (settings, progress); they live in local/ of
// the working folder, or in the folder given here (an installed game keeps them in the player's
// home). Empty: local/ of the working folder.
void SetLocalFolder(const std::string& folder);
// A name as the game writes it, with '\' between folders, as a path on disk: '/' between
// folders, and a leading "local\" in the local folder.
std::string GetDiskPath(const char* name);
// Makes the missing folders above a disk path, private to the player; false when one cannot be made.
bool CreateFoldersFor(const std::string& diskPath);

// Writes text to a name (as GetDiskPath reads it) through a temporary file renamed over the old
// one, creating the folder when missing; on failure the old file stays and standard error says
// what (e.g. "the settings") was not saved. Every file the game keeps under local\ is written
// this way. False on failure.
bool WriteFileAtomically(const char* path, const std::string& text, const char* what);
