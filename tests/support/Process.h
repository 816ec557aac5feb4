// The one way tests start processes: a program run without a shell, or a step of the test run in
// a child of its own, with its environment, working folder, captured output and a time limit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Written as designated initializers, {.timeLimit = ...}; the members' braces keep those free of
// warnings for the members they leave out.
struct ProcessOptions
{
    std::vector<std::string> environment{}; // NAME=VALUE entries set in the child's environment
    std::vector<std::string> unset{};       // names taken out of it
    std::string folder{};                   // the child's working folder; "" keeps the test's
    // A child still running then is killed; under the test programs' own limit, so a hang is
    // reported with what the child wrote.
    std::chrono::seconds timeLimit{540};
};

struct ProcessResult
{
    int status = -1;       // the exit status; 128 + the signal that ended it; 127: it could not start
    bool timedOut = false; // killed at its time limit
    std::string output;    // all it wrote on standard output
    std::string error;     // and on standard error
};

// "exit status 1" or "killed by signal 9 at the time limit", then the end of the child's
// standard error: for the message of a failed assertion.
std::ostream& operator<<(std::ostream& out, const ProcessResult& result);

// A child process that runs until Wait, for tests that act while it runs. Its output is read
// as it comes, so the child never blocks on a full pipe. A child still running when the object
// goes is killed and reaped.
class ChildProcess
{
public:
    // Starts program (looked up on PATH when it has no '/') with its arguments.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const ProcessOptions& options = {});
    // Runs step in a forked copy of the test; its result is the child's exit status.
    ChildProcess(const std::function<int()>& step, const ProcessOptions& options);
    ~ChildProcess();
    ChildProcess(ChildProcess&&) noexcept;
    ChildProcess& operator=(ChildProcess&&) noexcept;

    pid_t Id() const;
    void Signal(int signal);
    // Waits for the end, or the time limit, and returns what the child did.
    ProcessResult Wait();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Runs a program to its end.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

// Runs step in a forked child to its end: for what must not touch the test's own process
// (resource limits, a crash, the peak memory of one call). Output from stdio is flushed at the end.
ProcessResult RunInChild(const std::function<int()>& step, const ProcessOptions& options = {});
