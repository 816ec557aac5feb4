// The shared test scene of the two renderers.
#include "support/TestScene.h"

#include "engine/KBitmapFont.h"
#include "engine/KImage.h"
#include "engine/KRenderers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
uint32_t Rgba(int r, int g, int b, int a)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// A 64 x 64 stone tile: warm gradient, dark outline, a light notch in its top-left corner so
// flips and turns show.
std::vector<uint32_t> StoneTile()
{
    std::vector<uint32_t> pixels(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const bool edge = x < 2 || y < 2 || x > 61 || y > 61;
            const bool notch = x >= 6 && x < 22 && y >= 6 && y < 14;
            const int shade = 110 + (x + y) / 2;
            pixels[size_t(y * 64 + x)] = edge    ? Rgba(50, 30, 20, 255)
                                         : notch ? Rgba(240, 220, 150, 255)
                                                 : Rgba(shade, shade * 3 / 4, shade / 2, 255);
        }
    return pixels;
}

// A 32 x 32 soft disc whose alpha falls to 0 at its rim; outside it transparent, or opaque in
// the key colour for the keyed copy. Transparent is black, so the pre-multiplied mode adds nothing there.
std::vector<uint32_t> GlowDisc(bool keyBackground)
{
    std::vector<uint32_t> pixels(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const int dx = x * 2 - 31, dy = y * 2 - 31;
            const int d2 = dx * dx + dy * dy;
            const int alpha = d2 >= 32 * 32 ? 0 : 255 - d2 * 255 / (32 * 32);
            pixels[size_t(y * 32 + x)] = alpha > 0       ? Rgba(255, 200, 80, alpha)
                                         : keyBackground ? Rgba(255, 0, 255, 255)
                                                         : 0;
        }
    return pixels;
}

// A font picture for the game's glyph table: each cell a framed block, its shade by character.
std::vector<uint32_t> BlockFont()
{
    std::vector<uint32_t> pixels(512 * 512, 0);
    for (const KGlyph* g = KBitmapFont::GetGameGlyphTable(); g->character; ++g)
    {
        if (g->character == ' ')
            continue;
        const int shade = 120 + (g->character * 37) % 136;
        for (int y = g->y1; y <= g->y2; ++y)
            for (int x = g->x1; x <= g->x2; ++x)
            {
                const bool frame = x == g->x1 || x == g->x2 || y == g->y1 || y == g->y2;
                pixels[size_t(y * 512 + x)] =
                    frame ? Rgba(30, 20, 10, 255) : Rgba(shade, 255 - shade / 2, 90, 230);
            }
    }
    return pixels;
}
} // namespace

bool DrawTestScene(KWindow& display, const std::string& scratchFolder)
{
    static std::vector<uint32_t> tile, disc, font;
    tile = StoneTile();
    disc = GlowDisc(false);
    font = BlockFont();

    display.SetClearColor(0.18f, 0.12f, 0.08f, 1);
    display.SetView(0, 0, 0, 1, true);

    std::unique_ptr<KGraphic> shapes = CreatePicture();
    std::unique_ptr<KGraphic> stone = CreatePicture();
    std::unique_ptr<KGraphic> glow = CreatePicture();
    std::unique_ptr<KGraphic> keyed = CreatePicture();
    std::unique_ptr<KGraphic> loaded = CreatePicture();
    std::unique_ptr<KGraphic> letters = CreatePicture();
    if (!shapes || !stone || !glow || !keyed || !loaded || !letters)
        return false;
    if (!stone->MakePictureFromPixels(tile.data(), 64, 64, true) ||
        !glow->MakePictureFromPixels(disc.data(), 32, 32, true))
        return false;
    keyed->SetColorKey(true, 255, 0, 255);
    static std::vector<uint32_t> keyedDisc;
    keyedDisc = GlowDisc(true);
    if (!keyed->MakePictureFromPixels(keyedDisc.data(), 32, 32, false))
        return false;

    // A TGA with its own alpha, written and loaded back with a colour key.
    KImage image;
    image.Create(48, 24, true);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x)
        {
            uint8_t* p = image.GetRow(y) + x * 4;
            const bool key = (x / 8 + y / 8) % 2 == 0;
            p[0] = key ? 0 : uint8_t(60 + x * 4);
            p[1] = key ? 255 : uint8_t(90 + y * 6);
            p[2] = key ? 0 : 200;
            p[3] = uint8_t(255 - x * 3);
        }
    const std::string tga = scratchFolder + "/scene-checker.tga";
    if (!image.SaveFile(tga.c_str(), kImageTga))
        return false;
    loaded->SetColorKey(true, 0, 255, 0);
    if (!loaded->LoadPicture(tga.c_str(), true, true))
        return false;

    // Backdrop: bands of opaque rectangles, a translucent veil, lines and points.
    for (int i = 0; i < 8; ++i)
        shapes->DrawRectangle(0, float(i * 20), 800, float(i * 20 + 20), 0.25f + i * 0.05f, 0.35f,
                              0.2f + i * 0.02f, 1);
    shapes->DrawRectangle(20, 20, 380, 140, 0.9f, 0.9f, 1.0f, 0.3f);
    for (int i = 0; i < 10; ++i)
        shapes->DrawLine(400.0f + i * 12, 10, 460.0f + i * 30, 150, 1, 1 - i * 0.08f, 0.2f, 1);
    shapes->DrawLine(400, 155.5f, 790, 155.5f, 0, 0, 0, 0.5f);
    for (int i = 0; i < 40; ++i)
        shapes->PlotPixel(float(410 + i * 9) + 0.5f, float(165 + (i * 7) % 20) + 0.5f, 1, 1, i % 2, 1);

    // Opaque blits: plain, mirrored, flipped, both, turned and zoomed, whole-texture turned.
    stone->Blit(0, 0, 64, 64, 20, 200, false, false);
    stone->Blit(0, 0, 64, 64, 94, 200, true, false);
    stone->Blit(0, 0, 64, 64, 168, 200, false, true);
    stone->Blit(0, 0, 64, 64, 242, 200, true, true);
    stone->Blit(16, 16, 48, 48, 316, 216, false, false);
    stone->BlitRotateScale(0, 0, 64, 64, 390, 200, 30, 1, false, false);
    stone->BlitRotateScale(0, 0, 64, 64, 470, 200, 0, 0.5f, false, false);
    stone->BlitWholeRotated(540, 200, 64, 64, 1, 45);
    stone->BlitWholeRotated(620, 200, 96, 48, 0.5f, 0);

    // Blended blits: the four blend modes over the same stripe.
    shapes->DrawRectangle(20, 290, 380, 340, 0.3f, 0.5f, 0.7f, 1);
    for (int mode = 0; mode < 4; ++mode)
    {
        glow->SetBlendMode(mode);
        glow->BlitAlpha(0, 0, 32, 32, int16_t(40 + mode * 90), 299, false, false);
    }
    glow->SetBlendMode(1);
    glow->SetBlendMode(9); // ignored: stays ordinary transparency

    // Modulation, opacity, turns and zooms of blended blits.
    stone->SetColorModulation(1, 0.5f, 0.3f, 1);
    stone->BlitAlpha(0, 0, 64, 64, 420, 285, false, false);
    stone->SetColorModulation(0.4f, 1, 0.6f, 0.7f);
    stone->BlitAlphaRotateScale(0, 0, 64, 64, 500, 285, -20, 0.8f, 0.8f, true, false);
    stone->SetColorModulation(1, 1, 1, 1);
    stone->BlitAlphaRotateScale(0, 0, 64, 64, 580, 285, 0, 1, 0.5f, false, true);
    stone->BlitAlphaRotateScale(0, 0, 64, 64, 660, 285, 10, 1.3f, 1, false, false);
    stone->BlitAlphaRotateScale(0, 0, 64, 64, 740, 285, 0, 0, 1, false, false); // zoom 0: nothing

    // Stretches and a free quadrilateral.
    stone->BlitStretch(0, 0, 64, 64, 20, 370, 220, 430, 1, 0);
    stone->BlitStretch(0, 0, 64, 64, 240, 370, 340, 450, 0.6f, 0);
    stone->BlitStretch(0, 0, 32, 32, 360, 370, 440, 430, -1, 25);
    stone->BlitQuad(0, 0, 0, 64, 64, 64, 64, 0, 470, 370, 450, 450, 570, 450, 530, 370);

    // The colour-keyed picture and the loaded TGA with its own alpha.
    keyed->BlitAlpha(0, 0, 32, 32, 600, 380, false, false);
    loaded->BlitAlpha(0, 0, 48, 24, 650, 380, false, false);
    loaded->SetTextureFilter(true);
    loaded->BlitStretch(0, 0, 48, 24, 650, 410, 794, 482, 1, 0);

    // Text in the block font: left, right and centred, opaque and half transparent.
    if (!letters->MakePictureFromPixels(font.data(), 512, 512, true))
        return false;
    letters->SetTextureFilter(true);
    KBitmapFont writer;
    writer.SetFontPicture(letters.get());
    writer.SetGlyphTable(KBitmapFont::GetGameGlyphTable());
    writer.DrawStringLeft("Gravolith", 20, 480, 2);
    writer.SetFontAlpha(0.5f);
    writer.DrawStringRight("35000 BC!", 780, 480, 0);
    writer.SetFontAlpha(1);
    writer.DrawStringCentered("wheel", 0, 800, 540, 4);
    writer.SetFontPicture(nullptr);

    // Shadow mode last, over the text: darkens by the disc's alpha.
    glow->SetBlendMode(3);
    glow->BlitAlpha(0, 0, 32, 32, 384, 548, false, false);
    return true;
}
