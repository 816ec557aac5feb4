// levelview: draws a level source as one tall picture (every layer with the game's tiles, the
// object layer as its editor markers, the background behind), so a level can be judged whole.
#include "LevelSource.h"

#include "engine/KImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// kTile is the side of a tile in pixels, both in the tile picture and on the canvas; only the
// first kColumns columns of a layer are drawn, and kObjectLayer is the index of the object layer.
constexpr int kTile = 64;
constexpr int kColumns = 12;
constexpr int kMargin = 16; // row ticks on the left
constexpr int kObjectLayer = 5;

const char* kUsage = "usage: levelview SOURCE.lvl OUTPUT.png [--data=FOLDER] [--half]\n"
                     "  draws the whole level; FOLDER holds the tile and background pictures\n"
                     "  (default: the build's staged data); --half draws it at half size\n";

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// False when the file cannot be read or its bytes do not decode; the format is chosen from the
// path's name.
bool LoadPicture(const std::string& path, KImage& image)
{
    std::vector<uint8_t> bytes;
    return ReadFile(path, bytes) &&
           image.Decode(bytes.data(), bytes.size(), KImage::FormatFromName(path.c_str()));
}

// The value of key in section of the level's INI lines ("" when absent).
std::string IniValue(const levelsource::Level& level, const std::string& section, const std::string& key)
{
    // A section name is the text between '[' and ']'; a key must start its line as "key=" with no
    // space before '=', and the first match in the section wins.
    std::string current;
    for (const std::string& line : level.iniLines)
    {
        if (!line.empty() && line[0] == '[')
            current = line.substr(1, line.find(']') - 1);
        else if (current == section && line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return "";
}

// Source-over of a picture's rectangle onto the canvas at (x, y), with an extra opacity.
void Blend(KImage& canvas, const KImage& picture, int sx, int sy, int w, int h, int x, int y, float opacity)
{
    // Each pixel is clipped both to the canvas and to the picture, so the rectangle may hang off
    // either edge. Pixels are four bytes, and a picture without alpha counts as opaque.
    for (int row = 0; row < h; ++row)
    {
        const int ty = y + row, fy = sy + row;
        if (ty < 0 || ty >= canvas.GetHeight() || fy < 0 || fy >= picture.GetHeight())
            continue;
        for (int col = 0; col < w; ++col)
        {
            const int tx = x + col, fx = sx + col;
            if (tx < 0 || tx >= canvas.GetWidth() || fx < 0 || fx >= picture.GetWidth())
                continue;
            const uint8_t* s = picture.GetRow(fy) + fx * 4;
            uint8_t* d = canvas.GetRow(ty) + tx * 4;
            const float a = (picture.HasAlpha() ? s[3] / 255.0f : 1.0f) * opacity;
            // With source 200, canvas 100 and a of 0.5 the channel becomes 100 + 50 + 0.5, stored
            // as 150; the canvas pixel stays opaque.
            for (int c = 0; c < 3; ++c)
                d[c] = uint8_t(s[c] * a + d[c] * (1.0f - a) + 0.5f);
            d[3] = 255;
        }
    }
}

void Fill(KImage& canvas, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    // The rectangle is clamped to the canvas, so it may start at negative coordinates or run past
    // the edges.
    for (int ty = std::max(0, y); ty < std::min(canvas.GetHeight(), y + h); ++ty)
        for (int tx = std::max(0, x); tx < std::min(canvas.GetWidth(), x + w); ++tx)
        {
            uint8_t* d = canvas.GetRow(ty) + tx * 4;
            d[0] = r, d[1] = g, d[2] = b, d[3] = 255;
        }
}

KImage HalfSize(const KImage& image)
{
    KImage half;
    half.Create(image.GetWidth() / 2, image.GetHeight() / 2, false);
    for (int y = 0; y < half.GetHeight(); ++y)
        for (int x = 0; x < half.GetWidth(); ++x)
            for (int c = 0; c < 4; ++c)
            {
                // Each output byte averages a 2x2 block with rounding: 100, 101, 102 and 103 sum
                // to 406 and give (406 + 2) / 4 = 102. An odd last row or column is dropped.
                const int sum = image.GetRow(2 * y)[8 * x + c] + image.GetRow(2 * y)[8 * x + 4 + c] +
                                image.GetRow(2 * y + 1)[8 * x + c] + image.GetRow(2 * y + 1)[8 * x + 4 + c];
                half.GetRow(y)[4 * x + c] = uint8_t((sum + 2) / 4);
            }
    return half;
}

int Fail(const std::string& message)
{
    std::cerr << "levelview: " << message << "\n";
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    // The data folder defaults to a path fixed by the build; the first two bare words are the
    // source and the output, in that order.
    std::string source, output, data = GRAVOLITH_STAGED_DATA;
    bool half = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument.rfind("--data=", 0) == 0)
            data = argument.substr(7);
        else if (argument == "--half")
            half = true;
        else if (source.empty())
            source = argument;
        else if (output.empty())
            output = argument;
        else
            return Fail(std::string("unexpected argument ") + argument + "\n" + kUsage);
    }
    if (source.empty() || output.empty())
        return Fail(kUsage);

    std::vector<uint8_t> bytes;
    if (!ReadFile(source, bytes))
        return Fail("cannot read " + source);
    levelsource::Level level;
    std::string error;
    if (!levelsource::Parse(std::string(bytes.begin(), bytes.end()), level, error))
        return Fail(source + ": " + error);
    if (level.layers.empty())
        return Fail(source + " has no layers");

    // The tile picture is the first one any layer names; "foredit" is cut out, so
    // "tiles2foredit.tga" loads "tiles2.tga" from the data folder. When no layer names a picture,
    // the load fails.
    std::string tilesName;
    for (const GMapLayer& layer : level.layers)
        if (tilesName.empty() && !layer.pictureName.empty())
            tilesName = layer.pictureName;
    if (const size_t at = tilesName.find("foredit"); at != std::string::npos)
        tilesName.erase(at, 7);
    KImage tiles;
    if (!LoadPicture(data + "/" + tilesName, tiles))
        return Fail("cannot load the tiles " + data + "/" + tilesName);

    // The canvas is as tall as the tallest layer and always kColumns tiles wide plus the margin:
    // 16 + 12 * 64 = 784 pixels.
    int rows = 0;
    for (const GMapLayer& layer : level.layers)
        rows = std::max(rows, layer.height);
    KImage canvas;
    if (!canvas.Create(kMargin + kColumns * kTile, rows * kTile, false))
        return Fail("the level is too large to draw");
    Fill(canvas, 0, 0, canvas.GetWidth(), canvas.GetHeight(), 20, 18, 16);

    // The background repeats at its own size, dimmed, so the playfield reads in front of it.
    KImage background;
    const std::string backgroundName = IniValue(level, "background", "image");
    // A background that is not named or fails to load is left out without an error; tiling starts
    // at the margin so the ticks stay clear of it.
    if (!backgroundName.empty() && LoadPicture(data + "/" + backgroundName, background))
        for (int y = 0; y < canvas.GetHeight(); y += background.GetHeight())
            for (int x = kMargin; x < canvas.GetWidth(); x += background.GetWidth())
                Blend(canvas, background, 0, 0, background.GetWidth(), background.GetHeight(), x, y, 0.6f);

    // Layers 0 to 4 in the game's order; the elevator's cabin after the back layer.
    const int elevatorX = std::atoi(IniValue(level, "elevator", "startx").c_str());
    // Absent INI values read as 0, so an elevator without a start is drawn at the playfield's left
    // edge, 25 pixels from the top.
    const int elevatorY = std::atoi(IniValue(level, "elevator", "starty").c_str());
    const bool elevator = std::atoi(IniValue(level, "options", "elevator").c_str()) != 0;
    // Every cell of a layer drawn with its tile, the objects' markers a little see-through.
    auto drawLayer = [&](const GMapLayer& layer, float opacity)
    {
        for (int row = 0; row < layer.height; ++row)
            for (int col = 0; col < std::min(layer.width, kColumns); ++col)
            {
                // Cells are stored row after row with layer.width as the stride even when fewer
                // columns are drawn; the tile picture holds 8 tiles per row, so code 13 takes the
                // tile at (5 * 64, 1 * 64). Negative codes are empty cells and are skipped.
                const int32_t code = layer.codes[size_t(row) * size_t(layer.width) + size_t(col)];
                if (code >= 0)
                    Blend(canvas, tiles, (code % 8) * kTile, (code / 8) * kTile, kTile, kTile,
                          kMargin + col * kTile, row * kTile, opacity);
            }
    };
    // Each later layer is drawn over the earlier ones; layers with an index above kObjectLayer are
    // not drawn at all.
    for (size_t index = 0; index < level.layers.size() && index < kObjectLayer; ++index)
    {
        drawLayer(level.layers[index], 1.0f);
        // The cabin's x is used as given, but its y is snapped down to a whole row and moved 25
        // pixels lower: starty 150 gives 128 + 25 = 153.
        if (index == 0 && elevator)
            Blend(canvas, tiles, 320, 64, 192, 192, kMargin + elevatorX, elevatorY / 64 * 64 + 25, 1.0f);
    }
    if (level.layers.size() > kObjectLayer)
        drawLayer(level.layers[kObjectLayer], 0.8f);

    // A tick at every row, a longer one every fifth, so rows can be counted on the picture.
    for (int row = 0; row < rows; ++row)
        Fill(canvas, 0, row * kTile, row % 5 == 0 ? kMargin : kMargin / 2, 2, 230, 220, 120);

    // Halving comes after all drawing, so the ticks are averaged down with the tiles.
    if (half)
        canvas = HalfSize(canvas);
    if (!canvas.SaveFile(output.c_str(), kImagePng))
        return Fail("cannot write " + output);
    return 0;
}
