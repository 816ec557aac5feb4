// Crash signals mapped onto exception codes, and module lookup with dladdr.
#include "engine/platform/PlatformCrash.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform
{
namespace
{
// The report callback; a later InstallCrashHandler replaces it even while already installed.
void (*g_handler)(const FaultInfo&) = nullptr;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
// The actions in force before installing, at the same index as kSignals, restored by
// RemoveCrashHandler.
struct sigaction g_previous[sizeof(kSignals) / sizeof(kSignals[0])];
bool g_installed = false;
// Big enough for the handler's own formatting after a stack overflow.
constexpr size_t kAltStackSize = 128 * 1024;
// Allocated on the first install and kept for every later one.
void* g_altStack = nullptr;

// Fault codes of the report, as the Windows exception codes they stand for.
constexpr uint32_t kAccessViolation = 0xC0000005;
constexpr uint32_t kInPageError = 0xC0000006;
constexpr uint32_t kMisalignment = 0x80000002;
constexpr uint32_t kBreakpoint = 0x80000003;
constexpr uint32_t kSingleStep = 0x80000004;
constexpr uint32_t kIllegalInstruction = 0xC000001D;
constexpr uint32_t kPrivInstruction = 0xC0000096;
constexpr uint32_t kArrayBounds = 0xC000008C;
constexpr uint32_t kFltDivideByZero = 0xC000008E;
constexpr uint32_t kFltInexact = 0xC000008F;
constexpr uint32_t kFltInvalid = 0xC0000090;
constexpr uint32_t kFltOverflow = 0xC0000091;
constexpr uint32_t kFltUnderflow = 0xC0000093;
constexpr uint32_t kIntDivideByZero = 0xC0000094;
constexpr uint32_t kIntOverflow = 0xC0000095;
constexpr uint32_t kStackOverflow = 0xC00000FD;
// An abort has no processor fault behind it; the report names it "Unknown".
constexpr uint32_t kAbort = 0x40000015;

// SIGABRT falls to the default and gives kAbort; any SIGFPE code not listed maps to kFltInvalid.
uint32_t CodeForSignal(int signal, int code)
{
    switch (signal)
    {
    case SIGSEGV:
        return kAccessViolation;
    case SIGBUS:
        return code == BUS_ADRALN ? kMisalignment : kInPageError;
    case SIGFPE:
        switch (code)
        {
        case FPE_INTDIV:
            return kIntDivideByZero;
        case FPE_INTOVF:
            return kIntOverflow;
        case FPE_FLTDIV:
            return kFltDivideByZero;
        case FPE_FLTOVF:
            return kFltOverflow;
        case FPE_FLTUND:
            return kFltUnderflow;
        case FPE_FLTRES:
            return kFltInexact;
        case FPE_FLTSUB:
            return kArrayBounds;
        default:
            return kFltInvalid;
        }
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? kPrivInstruction : kIllegalInstruction;
    case SIGTRAP:
        return code == TRAP_TRACE ? kSingleStep : kBreakpoint;
    default:
        return kAbort;
    }
}

// The report callback runs on the alternate stack, and the process then ends whatever it does.
void OnSignal(int signal, siginfo_t* info, void* context)
{
    // A second fault, in the handler itself, is not caught again.
    RemoveCrashHandler();
    FaultInfo fault{};
    // si_code is used only when the kernel supplied siginfo.
    fault.code = CodeForSignal(signal, info ? info->si_code : 0);
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(context);
    // The faulting context's instruction pointer, frame pointer and stack pointer; bit 1 of the
    // page-fault error code marks a write.
    fault.address = reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RIP]);
    fault.frame = reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RBP]);
    const uintptr_t sp = uintptr_t(uc->uc_mcontext.gregs[REG_RSP]);
    const bool write = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#else
    // On other processors these are the handler's own return and frame addresses, and no stack
    // check or write flag is available.
    fault.address = __builtin_return_address(0);
    fault.frame = __builtin_frame_address(0);
    const uintptr_t sp = 0;
    const bool write = false;
#endif
    if (fault.code == kAccessViolation && info)
    {
        // A stack overflow is assumed when the address lies from 64 KiB below sp to 4 KiB above
        // it: sp 0x7000 and address 0x6FF8 qualify.
        const uintptr_t addr = uintptr_t(info->si_addr);
        // A fault just beyond the stack pointer is the stack running into its guard page.
        if (sp && addr < sp + 4096 && addr + 65536 > sp)
            fault.code = kStackOverflow;
        else
        {
            // For an ordinary access violation, params hold 1 for a write or 0 for a read, then
            // the faulting address.
            fault.params[0] = write ? 1 : 0;
            fault.params[1] = addr;
        }
    }
    if (g_handler)
        g_handler(fault);
    // _exit skips atexit handlers and static destructors, which would run on whatever state the
    // fault left behind.
    _exit(1);
}
} // namespace

void InstallCrashHandler(void (*handler)(const FaultInfo&))
{
    g_handler = handler;
    // Already installed: only the callback changes.
    if (g_installed)
        return;
    if (!g_altStack)
    {
        g_altStack = std::malloc(kAltStackSize);
        if (g_altStack)
        {
            stack_t stack{};
            stack.ss_sp = g_altStack;
            stack.ss_size = kAltStackSize;
            // With SA_ONSTACK the handler runs on this stack, so a thread whose own stack is
            // exhausted can still report; if malloc fails, the handler uses the normal stack.
            sigaltstack(&stack, nullptr);
        }
    }
    struct sigaction action{};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
    g_installed = true;
}

void RemoveCrashHandler()
{
    if (!g_installed)
        return;
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}

bool FindModuleName(const void* address, char* out, size_t capacity)
{
    Dl_info info{};
    // False for a zero capacity, an address in no loaded object, or no file name.
    if (capacity == 0 || !dladdr(address, &info) || !info.dli_fname)
        return false;
    const char* name = info.dli_fname;
    if (const char* slash = std::strrchr(name, '/'))
        name = slash + 1;
    // Only the part after the last '/' is copied, truncated to capacity - 1 characters and always
    // terminated.
    std::strncpy(out, name, capacity - 1);
    out[capacity - 1] = '\0';
    return true;
}

bool IsReadable(const void* address, size_t size)
{
    // Reading our own memory through the kernel reports a bad address instead of faulting.
    char buffer[64];
    // Only ranges up to 64 bytes can be checked, since they are copied into this buffer.
    if (size > sizeof(buffer))
        return false;
    iovec local{buffer, size};
    iovec remote{const_cast<void*>(address), size};
    // Reading our own pid through process_vm_readv fails with an error for unmapped memory instead
    // of raising a signal.
    const ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (got == ssize_t(size))
        return true;
    if (got < 0 && errno == EPERM)
    {
        // Kernels that forbid it: fall back to a pipe write, which also checks the range.
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        // write from an unreadable address fails instead of faulting, and at most 64 bytes always
        // fit an empty pipe, so the call cannot block.
        const bool ok = write(fds[1], address, size) == ssize_t(size);
        close(fds[0]);
        close(fds[1]);
        return ok;
    }
    return false;
}
} // namespace platform
