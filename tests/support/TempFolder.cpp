// Scratch folders and the files in them for tests.
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

TempFolder::TempFolder()
{
    // mkdtemp replaces the XXXXXX in the buffer itself and creates the folder, so m_path names a
    // folder that already exists.
    std::string pattern = (std::filesystem::temp_directory_path() / "gravolith-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path path = *this / name;
    // For a name such as "a/b.txt", this creates "a" first; folders that already exist are left as
    // they are.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string TempFolder::Read(const std::string& name) const
{
    std::ifstream in(*this / name, std::ios::binary);
    std::stringstream bytes;
    // A file that cannot be opened yields "".
    bytes << in.rdbuf();
    return bytes.str();
}

std::string BuildFolder()
{
    const char* dir = std::getenv("GRAVOLITH_BUILD_DIR");
    // When the variable is unset, the answer is ".", the current working folder.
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
    // getline drops '\n' but keeps '\r'. A final newline adds no empty line, while "a\n\nb" gives
    // "a", "", "b".
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
