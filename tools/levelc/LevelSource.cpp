// Parsing, writing and translating level sources.
#include "LevelSource.h"

#include "TileCatalogue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace levelsource
{
namespace
{
constexpr const char* kLegendDirective = "@legend";
constexpr const char* kLayerDirective = "@layer";
// Large enough for any real level, small enough that a typo cannot ask for gigabytes.
constexpr int64_t kMaxCells = 1 << 22;

// Characters a code is shown with when its source gives none: the objects and mechanisms by
// what they are, then every other code from the pool in code order.
constexpr std::array<std::pair<char, int32_t>, 20> kPreferredCharacters = {{
    {'.', -1}, {'H', 64},  {'D', 65}, {'1', 66}, {'2', 67}, {'3', 68}, {'4', 69},
    {'5', 70}, {'6', 71},  {'S', 73}, {'W', 74}, {'P', 75}, {'Q', 76}, {'A', 77},
    {'/', 21}, {'\\', 22}, {'L', 23}, {'F', 29}, {'G', 43}, {'~', 12},
}};
// Characters handed out, in this order, to codes that have no preferred character left.
constexpr const char* kPool = "#abcdefghijklmnopqrstuvwxyzBCEIJKMNORTUVXYZ0789"
                              "!$%&*+-:;<>?^_|()[]{},'\"`=";

// Printable ASCII from '!' to '~' except '@', which starts directives. Space is excluded, so rows
// cannot hold blanks.
bool IsGridCharacter(char c)
{
    return c > ' ' && c < 127 && c != '@';
}

std::string Trim(const std::string& s)
{
    // Only spaces and tabs are stripped, and an all-blank string becomes "".
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// The whole text must be one base-10 integer. strtoll still accepts a leading sign or leading
// whitespace, so "+5" parses. Empty text is refused first because strtoll would read it as 0 with
// end at the terminator.
bool ParseInt(const std::string& text, int64_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0)
        return false;
    value = v;
    return true;
}

// Splits on '\n' and drops one trailing '\r' per line. "a\nb\n" gives {"a","b"}, "a\n\nb" gives
// {"a","","b"}, and empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

bool ParseLegendLine(const std::string& line, Level& level, std::string& error)
{
    // "C = code", "C = empty" or "C = role"
    if (line.size() < 5 || !IsGridCharacter(line[0]) || line.compare(1, 3, " = ") != 0)
    {
        error = "a legend line is \"C = code\", \"C = empty\" or \"C = role\"";
        return false;
    }
    // The character is line[0] and the value starts at index 4. The length check guarantees the
    // value is not empty.
    LegendEntry added{line[0], mapfile::kEmptyCell, ""};
    const std::string value = line.substr(4);
    int64_t code = 0;
    if (ParseInt(value, code))
    {
        // "C = -1" parses as an integer and is refused here, so an empty cell can only be written
        // as "empty".
        if (code < 0 || code >= mapfile::kTileCodeCount)
        {
            error = "tile codes are 0 to 127";
            return false;
        }
        added.code = int32_t(code);
    }
    else if (value != "empty")
        added.role = value; // its code comes from the catalogue once the layers name the tile picture
    for (const LegendEntry& entry : level.legend)
    {
        if (entry.character == added.character)
        {
            error = std::string("the legend gives '") + added.character + "' twice";
            return false;
        }
        // Role entries are skipped because their codes are not yet known. Two "empty" entries
        // share the empty-cell code and clash here.
        if (added.role.empty() && entry.role.empty() && entry.code == added.code)
        {
            error = "the legend gives code " + value + " twice";
            return false;
        }
    }
    level.legend.push_back(added);
    return true;
}

bool ParseLayerLine(const std::string& line, Level& level, std::string& error)
{
    // "@layer N WxH [picture]"
    std::istringstream in(line.substr(std::strlen(kLayerDirective)));
    // Example: "@layer 0 40x30 tiles.png" gives index "0", size "40x30" and picture "tiles.png".
    // The picture is the trimmed rest of the line, so it may contain inner spaces.
    std::string index, size;
    in >> index >> size;
    std::string picture;
    std::getline(in, picture);
    picture = Trim(picture);
    int64_t n = 0, width = 0, height = 0;
    const size_t x = size.find('x');
    if (!ParseInt(index, n) || x == std::string::npos || !ParseInt(size.substr(0, x), width) ||
        !ParseInt(size.substr(x + 1), height))
    {
        error = "a layer starts with \"@layer N WIDTHxHEIGHT [tile picture]\"";
        return false;
    }
    // Each layer's number must equal the count of layers already read.
    if (n != int64_t(level.layers.size()))
    {
        error = "layers are numbered 0, 1, 2, ... in order";
        return false;
    }
    if (n >= mapfile::kMaxLayers)
    {
        error = "a map holds at most 8 layers";
        return false;
    }
    // Zero is allowed for either side. A zero-height layer takes no rows.
    if (width < 0 || height < 0 || width * height > kMaxCells)
    {
        error = "bad layer size " + size;
        return false;
    }
    // The name must be strictly shorter than the header space from the picture offset to the end.
    if (picture.size() >= mapfile::kHeaderSize - mapfile::kPictureOffset)
    {
        error = "tile picture name too long";
        return false;
    }
    // Codes stay empty here; Parse fills them after the legend's roles are resolved.
    GMapLayer layer;
    layer.width = int32_t(width);
    layer.height = int32_t(height);
    layer.pictureName = picture;
    level.layers.push_back(std::move(layer));
    return true;
}

// The default character of a code, or 0 when none is free.
char DefaultCharacter(int32_t code, const std::set<char>& taken)
{
    // Example: code 64 gets 'H' if free. Otherwise the search falls through to the pool, skipping
    // every preferred character so other codes can still get theirs. Preferred characters of other
    // codes are used only as a last resort.
    for (const auto& [c, preferredCode] : kPreferredCharacters)
        if (preferredCode == code && !taken.count(c))
            return c;
    std::set<char> reserved;
    for (const auto& preferred : kPreferredCharacters)
        reserved.insert(preferred.first);
    // The pool first, then any printable character left, preferred ones last.
    for (const char* c = kPool; *c; ++c)
        if (!taken.count(*c) && !reserved.count(*c))
            return *c;
    for (char c = '!'; c < 127; ++c)
        if (IsGridCharacter(c) && !taken.count(c) && !reserved.count(c))
            return c;
    for (char c = '!'; c < 127; ++c)
        if (IsGridCharacter(c) && !taken.count(c))
            return c;
    return 0;
}

// Gives the legend's roles their codes from the catalogue, for the world of the tile picture the
// game loads (the first layer's that names one). legendLines holds each entry's line number.
bool ResolveRoles(Level& level, const std::vector<size_t>& legendLines, std::string& error)
{
    // World 0 is used when no layer names a picture.
    int world = 0;
    for (const GMapLayer& layer : level.layers)
        if (!layer.pictureName.empty())
        {
            world = TileWorld(layer.pictureName);
            break;
        }
    for (size_t i = 0; i < level.legend.size(); ++i)
    {
        LegendEntry& entry = level.legend[i];
        if (entry.role.empty())
            continue;
        std::string roleError;
        if (!TileCatalogue::Builtin().Find(entry.role, world, entry.code, roleError))
        {
            error = "line " + std::to_string(legendLines[i]) + ": " + roleError;
            return false;
        }
        // An entry clashes with any earlier entry, since those already hold final codes, and with
        // any later numeric entry. Later role entries are checked on their own turn. The error
        // names the later of the two legend lines.
        for (size_t j = 0; j < level.legend.size(); ++j)
            if (j != i && level.legend[j].code == entry.code && (j < i || level.legend[j].role.empty()))
            {
                error = "line " + std::to_string(legendLines[std::max(i, j)]) + ": the legend gives code " +
                        std::to_string(entry.code) + " twice (\"" + entry.role + "\")";
                return false;
            }
    }
    return true;
}
} // namespace

bool Parse(const std::string& text, Level& level, std::string& error)
{
    // The level is reset, so a failed parse never leaves a mix of old and new data.
    level = Level{};
    const std::vector<std::string> lines = SplitLines(text);
    enum class Part
    {
        Ini,
        Legend,
        Rows,
    } part = Part::Ini;
    bool sawLegend = false;
    std::vector<size_t> legendLines;
    // Rows are read into codes once the legend's roles have theirs.
    struct Row
    {
        size_t layer;
        size_t line;
    };
    std::vector<Row> rows;
    int32_t rowsRead = 0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        auto fail = [&](const std::string& message)
        {
            error = "line " + std::to_string(i + 1) + ": " + message;
            return false;
        };
        // Every line before the first directive, blank ones included, is kept verbatim as INI
        // text.
        if (part == Part::Ini && (line.empty() || line[0] != '@'))
        {
            level.iniLines.push_back(line);
            continue;
        }
        // While the newest layer still lacks rows, every line is a row, even one starting with
        // '@'. A layer cut short by the next directive therefore fails either on row width or on
        // '@' not being in the legend.
        if (part == Part::Rows && level.layers.size() > 0 && rowsRead < level.layers.back().height)
        {
            const GMapLayer& layer = level.layers.back();
            // Only the width is checked now. Characters are checked once codes are known.
            if (int32_t(line.size()) != layer.width)
                return fail("the rows of layer " + std::to_string(level.layers.size() - 1) + " have " +
                            std::to_string(layer.width) + " characters");
            rows.push_back({level.layers.size() - 1, i});
            ++rowsRead;
            continue;
        }
        if (line == kLegendDirective)
        {
            if (sawLegend || !level.layers.empty())
                return fail("one legend, before the layers");
            sawLegend = true;
            part = Part::Legend;
            continue;
        }
        // The directive must be followed by a space or the end of the line, so "@layers" is
        // reported as an unknown directive.
        if (line.compare(0, std::strlen(kLayerDirective), kLayerDirective) == 0 &&
            (line.size() == std::strlen(kLayerDirective) || line[std::strlen(kLayerDirective)] == ' '))
        {
            if (!sawLegend)
                return fail("the legend comes before the layers");
            std::string layerError;
            if (!ParseLayerLine(line, level, layerError))
                return fail(layerError);
            part = Part::Rows;
            rowsRead = 0;
            continue;
        }
        // Every other line in the legend part must be a legend line, so a blank line there fails
        // the legend syntax.
        if (part == Part::Legend)
        {
            std::string legendError;
            if (!ParseLegendLine(line, level, legendError))
                return fail(legendError);
            legendLines.push_back(i + 1);
            continue;
        }
        // This point is reached in the rows part after a layer is complete, or for an unknown
        // directive in the INI part.
        if (line.empty())
            return fail("no blank lines after the INI part");
        if (line[0] == '@')
            return fail("unknown directive " + line);
        return fail("more rows than the layer's height");
    }
    // Only the last layer can run out of lines here; shortness in earlier layers is caught above.
    if (!level.layers.empty() && rowsRead < level.layers.back().height)
    {
        error = "layer " + std::to_string(level.layers.size() - 1) + " has fewer rows than its height";
        return false;
    }
    if (!ResolveRoles(level, legendLines, error))
        return false;
    // Entries are only read where inLegend is set, so the unset ones never matter.
    std::array<int32_t, 128> codes;
    std::array<bool, 128> inLegend{};
    for (const LegendEntry& entry : level.legend)
    {
        codes[size_t(entry.character)] = entry.code;
        inLegend[size_t(entry.character)] = true;
    }
    for (const Row& row : rows)
        for (char c : lines[row.line])
        {
            // IsGridCharacter is tested first so a non-ASCII character, negative as a char, never
            // indexes the arrays.
            if (!IsGridCharacter(c) || !inLegend[size_t(c)])
            {
                error = "line " + std::to_string(row.line + 1) + ": '" + c + "' is not in the legend";
                return false;
            }
            // Rows are appended in order, so the cell at row r and column c lands at r * width +
            // c, as Write reads it.
            level.layers[row.layer].codes.push_back(codes[size_t(c)]);
        }
    return true;
}

std::string MakeIni(const Level& level)
{
    std::string ini;
    // Every line, the last included, ends with CRLF, restoring the '\r' that SplitLines strips.
    for (const std::string& line : level.iniLines)
        ini += line + "\r\n";
    return ini;
}

bool ReadGameFiles(const std::vector<uint8_t>& map, const std::string& ini, Level& level, std::string& error)
{
    level = Level{};
    level.iniLines = SplitLines(ini);
    for (const std::string& line : level.iniLines)
        if (!line.empty() && line[0] == '@')
        {
            error = "an INI line starts with '@', which a level source reads as a directive";
            return false;
        }
    // Layers are read until End; Corrupted stops with an error.
    GMapReader reader(map.data(), map.size());
    for (;;)
    {
        GMapLayer layer;
        const GMapStatus status = reader.Next(layer);
        if (status == GMapStatus::End)
            break;
        if (status == GMapStatus::Corrupted)
        {
            error = "the map is corrupted";
            return false;
        }
        // Parse accepts no legend code at or above kTileCodeCount, so such a map could not be
        // written back as a source.
        for (int32_t code : layer.codes)
            if (code >= mapfile::kTileCodeCount)
            {
                error =
                    "tile code " + std::to_string(code) + " in layer " + std::to_string(level.layers.size());
                return false;
            }
        for (char c : layer.pictureName)
            if (std::iscntrl(static_cast<unsigned char>(c)))
            {
                error = "a tile picture name holds a control character";
                return false;
            }
        // ParseLayerLine trims the picture name, so leading or trailing spaces would not survive a
        // round trip.
        if (Trim(layer.pictureName) != layer.pictureName)
        {
            error = "a tile picture name starts or ends with a space";
            return false;
        }
        level.layers.push_back(std::move(layer));
    }
    return true;
}

bool MakeLegend(Level& level, const std::vector<LegendEntry>& preferred, std::string& error)
{
    // The preferred entries are copied as given. Each code still uncovered gets a new character,
    // and adding it to taken keeps every character unique.
    level.legend = preferred;
    std::set<int32_t> used;
    for (const GMapLayer& layer : level.layers)
        used.insert(layer.codes.begin(), layer.codes.end());
    std::set<char> taken;
    std::set<int32_t> covered;
    for (const LegendEntry& entry : level.legend)
    {
        taken.insert(entry.character);
        covered.insert(entry.code);
    }
    // std::set iterates in ascending code order, so lower codes get the earlier default characters
    // and the result is deterministic.
    for (int32_t code : used)
    {
        if (covered.count(code))
            continue;
        const char c = DefaultCharacter(code, taken);
        if (c == 0)
        {
            error = "the level uses more tile codes than there are legend characters";
            return false;
        }
        level.legend.push_back({c, code, ""});
        taken.insert(c);
    }
    return true;
}

std::string Write(const Level& level)
{
    std::string text;
    for (const std::string& line : level.iniLines)
        text += line + "\n";
    text += std::string(kLegendDirective) + "\n";
    std::map<int32_t, char> characters;
    for (const LegendEntry& entry : level.legend)
    {
        text += entry.character;
        // A role is written by name, a negative code as "empty", and any other code as its number,
        // matching what ParseLegendLine reads back.
        text += " = " +
                (!entry.role.empty() ? entry.role
                 : entry.code < 0    ? std::string("empty")
                                     : std::to_string(entry.code)) +
                "\n";
        // If two entries share a code, the later one's character is used in the rows.
        characters[entry.code] = entry.character;
    }
    for (size_t n = 0; n < level.layers.size(); ++n)
    {
        const GMapLayer& layer = level.layers[n];
        text += std::string(kLayerDirective) + " " + std::to_string(n) + " " + std::to_string(layer.width) +
                "x" + std::to_string(layer.height);
        if (!layer.pictureName.empty())
            text += " " + layer.pictureName;
        text += "\n";
        for (int32_t row = 0; row < layer.height; ++row)
        {
            for (int32_t column = 0; column < layer.width; ++column)
                text += characters.at(layer.codes[size_t(row) * size_t(layer.width) + size_t(column)]);
            text += "\n";
        }
    }
    return text;
}
} // namespace levelsource
