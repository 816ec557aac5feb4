// A scratch folder for a test, removed with everything in it when the test ends.
#pragma once

#include <string>
#include <vector>

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    // Writes bytes to a file under the folder, creating its sub-folders.
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::string m_path;
};

// The build folder, from GRAVOLITH_BUILD_DIR set by ctest.
std::string BuildFolder();

// A whole file's bytes ("" when it cannot be read), and a text's lines without their ends.
std::string ReadWholeFile(const std::string& path);
std::vector<std::string> SplitLines(const std::string& text);
