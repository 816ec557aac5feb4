// Child processes for tests: started with posix_spawn (a program) or fork (a step of the test),
// their output read by a thread of their own, waited for with a time limit.
#include "support/Process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// environ is the test's own environment; ChildEnvironment walks it to build the spawned program's
// envp, while the fork path edits the inherited copy with setenv and unsetenv instead.
extern char** environ;

namespace
{
// Both ends of a pipe, closed when it goes.
struct Pipe
{
    // -1 marks an end that is not open; each close resets its end to -1, so the destructor never
    // closes a descriptor twice.
    int read = -1;
    int write = -1;
    Pipe()
    {
        int ends[2];
        // With O_CLOEXEC, other programs the test starts never inherit these ends; only the dup2
        // copies on 1 and 2 drop the flag. If pipe2 fails, both ends stay -1, and Open tells the
        // constructors not to start a child.
        if (pipe2(ends, O_CLOEXEC) == 0)
        {
            read = ends[0];
            write = ends[1];
        }
    }
    ~Pipe()
    {
        CloseRead();
        CloseWrite();
    }
    // Copying is deleted because two owners would close the same descriptors.
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool Open() const { return read >= 0 && write >= 0; }
    void CloseRead()
    {
        if (read >= 0)
            close(read);
        read = -1;
    }
    void CloseWrite()
    {
        if (write >= 0)
            close(write);
        write = -1;
    }
};

// The test's environment with the options' changes: "NAME=VALUE" strings.
std::vector<std::string> ChildEnvironment(const ProcessOptions& options)
{
    // Matches only "NAME=" exactly: removing "PATH" keeps "PATHS=x", and an entry with no '=' is
    // never matched.
    auto named = [](const std::string& entry, const std::string& name)
    {
        return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
               entry[name.size()] == '=';
    };
    // Every name the options set is removed too, so an override replaces the inherited entry
    // instead of appearing beside it. An entry with no '=' gives npos to find, and its whole text
    // is taken as the name.
    std::vector<std::string> removed = options.unset;
    for (const std::string& entry : options.environment)
        removed.push_back(entry.substr(0, entry.find('=')));
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string text = *entry;
        if (std::none_of(removed.begin(), removed.end(),
                         [&](const std::string& name) { return named(text, name); }))
            result.push_back(text);
    }
    // Overrides go last, in the order given.
    result.insert(result.end(), options.environment.begin(), options.environment.end());
    return result;
}

// A null-terminated array of pointers into strings that outlive it.
std::vector<char*> PointersTo(std::vector<std::string>& strings)
{
    // The pointers point into the strings, so the vector of strings must not grow or die before
    // posix_spawnp has used them.
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

// State sits behind a unique_ptr, so the reader thread's captured this stays valid when the
// ChildProcess is moved.
struct ChildProcess::State
{
    pid_t pid = -1;
    // Once waitpid has collected the pid, the pid is never signalled or waited for again, because
    // it may then belong to another process.
    bool reaped = false;
    ProcessResult result;
    std::chrono::steady_clock::time_point deadline;
    Pipe output;
    Pipe error;
    // Finish sets this on the waiting thread and ReadOutput reads it on the reader thread, hence
    // atomic.
    std::atomic<bool> exited{false};
    std::thread reader;

    void Begin(const ProcessOptions& options)
    {
        // The limit counts from the start, not from the call to Wait.
        deadline = std::chrono::steady_clock::now() + options.timeLimit;
        // The parent's write ends must close, or read would never return 0 and the reader would
        // run on to the quiet timeout.
        output.CloseWrite();
        error.CloseWrite();
        // The reader alone writes result.output and result.error until Finish joins it, so the
        // result is read only after that.
        reader = std::thread([this] { ReadOutput(); });
    }

    // Until both pipes end; once the child is gone, until they fall quiet (a grandchild may
    // still hold them open).
    void ReadOutput()
    {
        pollfd fds[2] = {{output.read, POLLIN, 0}, {error.read, POLLIN, 0}};
        std::string* into[2] = {&result.output, &result.error};
        int open = 2;
        char buffer[4096];
        while (open > 0)
        {
            // The 50 ms timeout lets the loop see exited even when a grandchild holds a pipe open
            // without writing.
            const int ready = poll(fds, 2, 50);
            if (ready < 0 && errno == EINTR)
                continue;
            // Before exited is set, a quiet poll just loops again. After it, 50 ms of silence ends
            // reading even if the pipes are still open.
            if (ready < 0 || (ready == 0 && exited))
                break;
            for (int i = 0; i < 2; ++i)
            {
                // POLLHUP and POLLERR count too, so a closed pipe is read down to its 0 and
                // counted off. A negative fd is one that poll ignores.
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                // An interrupted read is tried again next round. End of file or any other error
                // retires that stream.
                const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
                if (got > 0)
                    into[i]->append(buffer, size_t(got));
                else if (got == 0 || errno != EINTR)
                {
                    fds[i].fd = -1; // poll skips it from now on
                    --open;
                }
            }
        }
    }

    // With block false, WNOHANG makes waitpid return 0 while the child runs, so reaped stays
    // false.
    void Reap(bool block)
    {
        int status = 0;
        if (reaped || pid <= 0 || waitpid(pid, &status, block ? 0 : WNOHANG) != pid)
            return;
        reaped = true;
        // An exit(3) gives 3; death by SIGKILL (9) gives 137.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Call this after the child is reaped, so the reader can drain what is left in the pipes
    // before the join.
    void Finish()
    {
        exited = true;
        if (reader.joinable())
            reader.join();
    }
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ProcessOptions& options)
    : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    // argv[0] is the program exactly as given.
    std::vector<std::string> argumentStrings{program};
    argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentStrings = ChildEnvironment(options);
    std::vector<char*> argv = PointersTo(argumentStrings);
    std::vector<char*> envp = PointersTo(environmentStrings);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so a child that reads input sees end of file at once.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, s.output.write, 1);
    posix_spawn_file_actions_adddup2(&actions, s.error.write, 2);
    if (!options.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    // The child starts with every signal at its default and none blocked, whatever the test set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // posix_spawnp returns its error number instead of setting errno, and strerror turns that
    // number into the message below.
    const int failed =
        !s.output.Open() || !s.error.Open()
            ? errno
            : posix_spawnp(&s.pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
    {
        // With pid at -1, Wait, Signal and the destructor skip the child. Begin never runs, so no
        // reader thread exists for Finish to join.
        s.pid = -1;
        s.result.status = 127;
        s.result.error = "cannot start " + program + ": " + std::strerror(failed) + "\n";
        return;
    }
    s.Begin(options);
}

ChildProcess::ChildProcess(const std::function<int()>& step, const ProcessOptions& options)
    : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    std::fflush(nullptr); // or the child would write the test's pending output again
    // fork runs only when both pipes are open; otherwise -1 leads to the error path below.
    s.pid = s.output.Open() && s.error.Open() ? fork() : -1;
    if (s.pid == 0)
    {
        // A failed redirect or chdir exits with 127 before step runs, the same code as a failed
        // start.
        if (dup2(s.output.write, 1) < 0 || dup2(s.error.write, 2) < 0 ||
            (!options.folder.empty() && chdir(options.folder.c_str()) != 0))
            _exit(127);
        for (const std::string& name : options.unset)
            unsetenv(name.c_str());
        for (const std::string& entry : options.environment)
        {
            const size_t equals = entry.find('=');
            setenv(entry.substr(0, equals).c_str(),
                   equals == std::string::npos ? "" : entry.c_str() + equals + 1, 1);
        }
        // This 125 is the status left when step throws a std::exception.
        int status = 125;
        try
        {
            status = step();
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "the child's step threw: %s\n", e.what());
        }
        // _exit skips the stdio flush that exit would do, so the step's buffered output is flushed
        // here by hand.
        std::fflush(nullptr);
        _exit(status);
    }
    // Only the parent reaches this point, because the child's branch always ends in _exit.
    if (s.pid < 0)
    {
        s.result.status = 127;
        s.result.error = std::string("cannot fork: ") + std::strerror(errno) + "\n";
        return;
    }
    s.Begin(options);
}

ChildProcess::~ChildProcess()
{
    if (!m_state)
        return;
    State& s = *m_state;
    // Kill, then a blocking reap, so no zombie remains and the child's pipe ends close.
    if (s.pid > 0 && !s.reaped)
    {
        kill(s.pid, SIGKILL);
        s.Reap(true);
    }
    // This runs even when the child never started; the reader is then not joinable and Finish just
    // sets the flag.
    s.Finish();
}

// The moved-from object keeps a null m_state, which the destructor, Id and Signal all check for.
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other)
    {
        // gone takes the old state and is destroyed at the end of this block, killing and reaping
        // the old child and joining its reader.
        ChildProcess gone(std::move(*this)); // a child still running here is ended first
        m_state = std::move(other.m_state);
    }
    return *this;
}

pid_t ChildProcess::Id() const
{
    return m_state ? m_state->pid : -1;
}

void ChildProcess::Signal(int signal)
{
    if (m_state && m_state->pid > 0 && !m_state->reaped)
        kill(m_state->pid, signal);
}

// waitpid polls every 10 ms instead of blocking, so the deadline can be checked between tries. A
// second call finds reaped set and returns the same result.
ProcessResult ChildProcess::Wait()
{
    State& s = *m_state;
    while (s.pid > 0 && !s.reaped)
    {
        s.Reap(false);
        if (s.reaped)
            break;
        if (std::chrono::steady_clock::now() >= s.deadline)
        {
            kill(s.pid, SIGKILL);
            s.Reap(true);
            // The status is then 137, from 128 + SIGKILL.
            s.result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The child may have ended with output still in the pipes; Finish lets the reader drain it
    // before the result is copied.
    s.Finish();
    return s.result;
}

std::ostream& operator<<(std::ostream& out, const ProcessResult& result)
{
    // 137 prints as "killed by signal 9"; a status of -1, never set, prints as "exit status -1".
    if (result.status > 128)
        out << "killed by signal " << result.status - 128;
    else
        out << "exit status " << result.status;
    if (result.timedOut)
        out << " at its time limit";
    if (!result.error.empty())
    {
        // For 10000 bytes of standard error, only bytes 6000 onward are shown, marked " ends".
        constexpr size_t kTail = 4000;
        out << "; standard error" << (result.error.size() > kTail ? " ends" : "") << ":\n"
            << result.error.substr(result.error.size() - std::min(result.error.size(), kTail));
    }
    return out;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options)
{
    // The temporary dies after Wait has reaped the child, so its destructor only finishes the
    // reader.
    return ChildProcess(program, arguments, options).Wait();
}

ProcessResult RunInChild(const std::function<int()>& step, const ProcessOptions& options)
{
    return ChildProcess(step, options).Wait();
}
