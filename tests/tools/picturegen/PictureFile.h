// Reads the generated pictures back for the tests: an independent TGA reader, and PNG and JPEG
// through libpng and libjpeg, all into straight RGBA rows from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::string error;

    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    int Alpha(int x, int y) const { return At(x, y)[3]; }
};

Image LoadImage(const std::string& path);
// The generated picture as the build staged it for the archive.
std::string StagedPicture(const std::string& name);
// The staged picture, read once and shared by every test that asks for it.
const Image& Picture(const std::string& name);
std::string SourcePath(const std::string& relative);
std::string BuildPath(const std::string& relative);

// Rectangle with exclusive right and bottom.
struct Box
{
    int x1, y1, x2, y2;
};

// Pixels of the box with alpha above the threshold.
int CountVisible(const Image& img, const Box& b, int threshold = 32);
// The smallest box holding every pixel above the threshold; x1 = -1 when there is none.
Box VisibleBounds(const Image& img, const Box& b, int threshold = 128);
// Mean absolute difference of premultiplied RGBA between two equal-sized boxes.
double BoxDifference(const Image& img, const Box& a, const Box& b);
