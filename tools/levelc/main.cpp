// levelc: compiles a level source into the game's "NAME.mapd" and "NAME.ini", and dumps a map
// (with its INI) back into a source. Run by the build for every level; see README.md.
#include "LevelSource.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{
const char* kUsage = "usage:\n"
                     "  levelc compile SOURCE.lvl OUTPUT_FOLDER\n"
                     "      writes OUTPUT_FOLDER/SOURCE.mapd and OUTPUT_FOLDER/SOURCE.ini\n"
                     "  levelc dump MAP.mapd [--ini MAP.ini] [--legend SOURCE.lvl] [-o OUTPUT.lvl]\n"
                     "      writes the level source (to standard output without -o); --legend takes the\n"
                     "      legend characters of an existing source\n";

// Reads the whole file as bytes, with no line-end translation; false when it cannot be opened or
// the read fails hard.
bool ReadFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The stream is closed before it is tested, so a failure while flushing the last bytes is reported
// too.
bool WriteFile(const std::string& path, const void* bytes, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), std::streamsize(size));
    out.close();
    return bool(out);
}

// The file name without its folders and last extension: "levels/a.b.lvl" gives "a.b", and a name
// without a dot stays whole. Only '/' separates folders here.
std::string BaseName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Prints the message with the tool's prefix and gives exit status 1 for the caller to return.
int Fail(const std::string& message)
{
    std::cerr << "levelc: " << message << "\n";
    return 1;
}

int Compile(const std::string& sourcePath, const std::string& folder)
{
    std::string text;
    if (!ReadFile(sourcePath, text))
        return Fail("cannot read " + sourcePath);
    levelsource::Level level;
    std::string error;
    if (!levelsource::Parse(text, level, error))
        return Fail(sourcePath + ": " + error);
    // The outputs are named after the source: "src/cave.lvl" with folder "out" writes
    // "out/cave.mapd" and "out/cave.ini".
    const std::string base = folder + "/" + BaseName(sourcePath);
    const std::vector<uint8_t> map = WriteLevelMap(level.layers);
    const std::string ini = levelsource::MakeIni(level);
    // The map is written first, so when the INI cannot be written the map may already be on disk.
    if (!WriteFile(base + ".mapd", map.data(), map.size()) ||
        !WriteFile(base + ".ini", ini.data(), ini.size()))
        return Fail("cannot write " + base + ".mapd and .ini");
    return 0;
}

int Dump(int argc, char** argv)
{
    std::string mapPath, iniPath, legendPath, outputPath;
    // Options are read from argv[2] on; an option at the end of the line has no value and falls to
    // the checks below, so a trailing "-o" is an unexpected argument. A second bare word is
    // rejected the same way.
    for (int i = 2; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if ((arg == "--ini" || arg == "--legend" || arg == "-o") && i + 1 < argc)
            (arg == "--ini" ? iniPath : arg == "--legend" ? legendPath : outputPath) = argv[++i];
        else if (mapPath.empty() && arg[0] != '-')
            mapPath = arg;
        else
            return Fail(std::string("unexpected argument ") + arg + "\n" + kUsage);
    }
    if (mapPath.empty())
        return Fail(kUsage);

    std::string mapBytes, ini, legendText;
    if (!ReadFile(mapPath, mapBytes))
        return Fail("cannot read " + mapPath);
    if (!iniPath.empty() && !ReadFile(iniPath, ini))
        return Fail("cannot read " + iniPath);
    std::vector<levelsource::LegendEntry> preferred;
    // The legend source is parsed in full, so it must be a valid level itself; only its legend
    // entries are kept.
    if (!legendPath.empty())
    {
        levelsource::Level legendSource;
        std::string error;
        if (!ReadFile(legendPath, legendText))
            return Fail("cannot read " + legendPath);
        if (!levelsource::Parse(legendText, legendSource, error))
            return Fail(legendPath + ": " + error);
        preferred = legendSource.legend;
    }

    levelsource::Level level;
    std::string error;
    const std::vector<uint8_t> map(mapBytes.begin(), mapBytes.end());
    // Both steps share error, so a level with more codes than legend characters is reported under
    // the map's path like a map that cannot be loaded.
    if (!levelsource::ReadGameFiles(map, ini, level, error) ||
        !levelsource::MakeLegend(level, preferred, error))
        return Fail(mapPath + ": " + error);
    const std::string text = levelsource::Write(level);
    if (outputPath.empty())
    {
        std::cout << text;
        // A failed write to standard output gives status 1 without a message.
        return std::cout ? 0 : 1;
    }
    return WriteFile(outputPath, text.data(), text.size()) ? 0 : Fail("cannot write " + outputPath);
}
} // namespace

int main(int argc, char** argv)
{
    // Status 2 marks a usage error, apart from the 1 of a failed read, parse or write; "compile"
    // needs exactly its two paths.
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "compile" && argc == 4)
        return Compile(argv[2], argv[3]);
    if (command == "dump")
        return Dump(argc, argv);
    std::cerr << kUsage;
    return 2;
}
