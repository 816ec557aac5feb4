// Scratch folders and child processes for tests.
#include "support/TempFolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "gravolith-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path path = *this / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string TempFolder::Read(const std::string& name) const
{
    std::ifstream in(*this / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

namespace
{
// Runs program with its arguments in a child whose set-up (working folder, output) childSetUp
// makes; a failed set-up ends the child with 127. Returns the exit status, 128 + signal when killed.
template <class SetUp>
int RunChild(const std::string& program, const std::vector<std::string>& arguments, SetUp childSetUp)
{
    std::vector<std::string> owned{program};
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        if (!childSetUp())
            _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
} // namespace

int RunProgram(const std::string& program, const std::initializer_list<std::string>& arguments,
               const std::string& folder)
{
    return RunChild(program, std::vector<std::string>(arguments),
                    [&] { return folder.empty() || chdir(folder.c_str()) == 0; });
}

int RunProgramToFile(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& outputPath)
{
    return RunChild(program, arguments,
                    [&]
                    {
                        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                        return out >= 0 && dup2(out, 1) >= 0;
                    });
}

std::string BuildFolder()
{
    const char* dir = std::getenv("GRAVOLITH_BUILD_DIR");
    return dir ? dir : ".";
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
