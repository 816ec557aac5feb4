// The software mouse pointer: a 16 x 16 arrow drawn as a picture, for displays whose system
// pointer is hidden.
#include "engine/KInput.h"

#include "engine/KRenderers.h"

#include <memory>

namespace
{
std::unique_ptr<KGraphic> g_softwarePointer;

// The arrow: tip at the top-left, black inside, white outline. '.' transparent, 'o' white, 'x' black.
constexpr const char* kPointerRows[16] = {
    "oo..............", "oxo.............", "oxxo............", "oxxxo...........",
    "oxxxxo..........", "oxxxxxo.........", "oxxxxxxo........", "oxxxxxxxo.......",
    "oxxxxxxxxo......", "oxxxxxxxo.......", "oxxxxxoo........", "oxxxxxo.........",
    "oxxoxo..........", "oxo.o...........", "oo..............", "................",
};
// The picture keeps a pointer to its pixels on some renderers, so they live as long as the program.
uint32_t g_pointerPixels[16 * 16];

void FillPointerPixels()
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const char c = kPointerRows[y][x];
            // Red, green, blue, alpha bytes in memory order.
            const uint8_t value = c == 'o' ? 255 : 0;
            const uint8_t alpha = c == '.' ? 0 : 255;
            uint8_t* p = reinterpret_cast<uint8_t*>(&g_pointerPixels[y * 16 + x]);
            p[0] = value;
            p[1] = value;
            p[2] = value;
            p[3] = alpha;
        }
}
} // namespace

void KInput::CreateSoftwarePointer()
{
    FillPointerPixels();
    g_softwarePointer = CreatePicture();
    if (g_softwarePointer)
        g_softwarePointer->MakePictureFromPixels(g_pointerPixels, 16, 16, false);
}

void KInput::DestroySoftwarePointer()
{
    g_softwarePointer.reset();
}

void KInput::DrawSoftwarePointer()
{
    if (!g_softwarePointer)
        CreateSoftwarePointer();
    if (g_softwarePointer)
        g_softwarePointer->BlitAlpha(0, 0, 16, 16, GetMouseX(), GetMouseY(), false, false);
}
