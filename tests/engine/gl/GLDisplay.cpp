// The shared OpenGL display of the GL tests, and reading its frames back.
#include "GLDisplay.h"

#include "engine/gl/KGLFrameTarget.h"

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <ostream>
#include <string>

namespace
{
// ctest runs every test on SDL's dummy driver, which has no OpenGL; these want llvmpipe.
const bool g_driverChosen = []
{
    // An empty variable counts as unset. Otherwise the chosen name replaces any SDL_VIDEODRIVER
    // already set, before any test opens a window.
    const char* wanted = std::getenv("GRAVOLITH_GL_TEST_DRIVER");
    if (wanted && *wanted)
        setenv("SDL_VIDEODRIVER", wanted, 1);
    else
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("DISPLAY");
    }
    return true;
}();
} // namespace

void KeepGLLibrariesLoaded()
{
    // Each line of the maps file describes one mapping, and when it has a path, the path starts at
    // the first slash.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
    {
        const size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        for (const char* name : {"_dri.so", "/libEGL", "/libGL", "/libgallium"})
            if (line.find(name) != std::string::npos)
                dlopen(line.substr(slash).c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Frame::Frame(bool front)
{
    const int width = KGraphicGL::GetScreenWidth();
    const int height = KGraphicGL::GetScreenHeight();
    // Read fills the buffer bottom row first. The loop reverses the rows, so on a 600-row screen
    // row 0 of m_bytes comes from source row 599.
    std::vector<uint8_t> bottomFirst(size_t(width) * size_t(height) * 4);
    KGLFrameTarget::Current()->Read(front, 0, 0, width, height, bottomFirst.data());
    m_bytes.resize(bottomFirst.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomFirst.begin() + long(size_t(height - 1 - y) * row), row,
                    m_bytes.begin() + long(size_t(y) * row));
}

Rgb Frame::At(int x, int y) const
{
    // Each pixel is four bytes and each row is as wide as the screen, so (1, 2) on an 800-wide
    // screen starts at byte (2 * 800 + 1) * 4 = 6404.
    const size_t i = (size_t(y) * size_t(KGraphicGL::GetScreenWidth()) + size_t(x)) * 4;
    return Rgb{m_bytes[i], m_bytes[i + 1], m_bytes[i + 2]};
}

std::vector<int> Frame::BoundsOf(Rgb colour) const
{
    std::vector<int> bounds{-1, -1, -1, -1};
    for (int y = 0; y < KGraphicGL::GetScreenHeight(); ++y)
        for (int x = 0; x < KGraphicGL::GetScreenWidth(); ++x)
            if (At(x, y) == colour)
            {
                // The first match sets all four sides, and later matches only widen them through
                // min and max.
                if (bounds[0] < 0)
                    bounds = {x, y, x, y};
                bounds[0] = std::min(bounds[0], x);
                bounds[1] = std::min(bounds[1], y);
                bounds[2] = std::max(bounds[2], x);
                bounds[3] = std::max(bounds[3], y);
            }
    return bounds;
}

void GLDisplayTest::SetUp()
{
    // A fresh window is made for each test. KGLFrameTarget::Current must be set by then, because
    // Frame reads through it.
    m_display = std::make_unique<KWindowGL>(false);
    ASSERT_TRUE(m_display->CreateGameWindow(800, 600, -1, true, "Gravolith GL test"));
    ASSERT_NE(KGLFrameTarget::Current(), nullptr);
    // Called once the window has mapped the libraries, so they are there to be pinned.
    KeepGLLibrariesLoaded();
}

void GLDisplayTest::TearDown()
{
    m_display.reset();
}

void GLDisplayTest::Clear(Rgb colour)
{
    // Channels of 0..255 scale to 0..1, then SetView with its last flag true fills the frame.
    m_display->SetClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1);
    m_display->SetView(0, 0, 0, 1, true);
}
