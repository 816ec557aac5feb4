// Catching processor faults (POSIX signals on an alternate stack) and looking up which loaded
// module holds an address. Faults are described with the Windows exception codes the crash
// report prints.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform
{
struct FaultInfo
{
    uint32_t code;       // exception code, e.g. 0xC0000005 for an access violation
    uintptr_t params[2]; // access violation: write flag and address; otherwise 0, 0
    const void* address; // the faulting instruction
    const void* frame;   // the frame pointer at the fault
};

// The handler runs on the faulting thread and must not return.
void InstallCrashHandler(void (*handler)(const FaultInfo&));
void RemoveCrashHandler();

// Copies the file name (no folders) of the module that contains the address; false when no
// loaded module does.
bool FindModuleName(const void* address, char* out, size_t capacity);

// Whether size bytes at address can be read without faulting.
bool IsReadable(const void* address, size_t size);
} // namespace platform
