// Review scenes: the finished pictures put together the way the game draws them (a stretch of
// level per world with hero, wheel and enemies, and the main menu), so that contrast, scale and
// placement can be judged together. They appear on a contact sheet and are never shipped.
#include "Picture.h"

#include <stdexcept>

namespace pg
{

namespace
{
class Scene
{
public:
    Scene(const std::map<std::string, const Picture*>& pictures, std::string name, int w, int h)
        : m_pictures(pictures), m_picture(std::move(name), w, h)
    {
        m_picture.sheetOnly = true;
    }

    const Canvas& Get(const std::string& name) const
    {
        const auto it = m_pictures.find(name);
        if (it == m_pictures.end())
            throw std::runtime_error("scene needs " + name);
        return it->second->canvas;
    }
    void Blit(const std::string& name, int sx, int sy, int w, int h, int dx, int dy, bool flip = false)
    {
        m_picture.canvas.DrawPart(Get(name), sx, sy, w, h, dx, dy, flip);
    }
    void BlitAlpha(const std::string& name, int sx, int sy, int w, int h, int dx, int dy, double alpha)
    {
        cairo_t* cr = m_picture.canvas.Cr();
        cairo_save(cr);
        cairo_rectangle(cr, dx, dy, w, h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, Get(name).Surface(), dx - sx, dy - sy);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    void Tile(const std::string& set, int code, int column, int row)
    {
        Blit(set, (code % 8) * 64, (code / 8) * 64, 64, 64, 16 + column * 64, row * 64);
    }
    void Darken(double alpha)
    {
        cairo_t* cr = m_picture.canvas.Cr();
        cairo_set_source_rgba(cr, 0, 0, 0, alpha);
        cairo_paint(cr);
    }
    Picture Take() { return std::move(m_picture); }

private:
    const std::map<std::string, const Picture*>& m_pictures;
    Picture m_picture;
};

// A stretch of a level: floors, a ladder, a bridge, decoration, and the actors standing where the
// game's offsets put them. Row r of tiles starts at y = 64 r.
Picture LevelScene(const std::map<std::string, const Picture*>& pictures, int world)
{
    const std::string w = std::to_string(world);
    const std::string set = "tiles" + w + ".tga";
    Scene s(pictures, "level " + w, 800, 448);
    s.Blit("bg" + w + "parallax.tga", 0, 512, 768, 448, 16, 0);
    s.Blit("bg" + w + "parallax.tga", 0, 0, 768, 448, 16, 0);
    // Back layer.
    for (int c = 0; c < 12; ++c)
        s.Tile(set, c < 4 ? 28 : 32, c, 0);
    s.Tile(set, 59, 9, 0);
    s.Tile(set, 4, 6, 2);
    s.Tile(set, world == 2 ? 21 : 43, 2, 5);
    if (world == 2)
        s.Tile(set, 23, 2, 3);
    // Ground: an upper floor on the left with a ladder down, a bridge, a lower floor.
    for (int c = 0; c < 5; ++c)
        s.Tile(set, c == 0 ? 1 : (c == 4 ? 3 : 2), c, 2);
    for (int c = 0; c < 5; ++c)
        s.Tile(set, c == 4 ? 18 : 16, c, 3);
    for (int c = 0; c < 12; ++c)
        s.Tile(set, c == 0 ? 1 : (c == 11 ? 3 : (c % 5 == 2 ? 44 : 2)), c, 6);
    s.Tile(set, 7, 4, 3);
    s.Tile(set, 6, 4, 4);
    s.Tile(set, 56, 4, 5);
    for (int c = 5; c < 9; ++c)
        s.Tile(set, 0, c, 2);
    for (int c = 9; c < 12; ++c)
        s.Tile(set, c == 9 ? 1 : (c == 11 ? 3 : 2), c, 2);
    // Actors on the upper floor (its top at y 128) and on the lower floor (top at y 384).
    // Hero: level y = floor - 102, drawn at y - 3 + 11 with the walk cell; x at 16 + x + 8.
    s.Blit("herowalk.tga", 80 * 3, 0, 80, 102, 16 + 40 + 8, 128 - 102 - 3 + 11);
    // Wheel: at x + 16, y + 5, wheel y = floor - 64.
    s.Blit("wheel.tga", 1, 1, 64, 64, 16 + 130, 128 - 64 + 5);
    // Small dinosaur: y = floor - 64, drawn at y + 2 + 6, feet on row 56.
    s.Blit("dino1.tga", 110 * 2, 0, 110, 62, 16 + 420, 384 - 64 + 8, true);
    // Triceratops: y = floor - 64, drawn at y - 32 + 27 + 6, feet on row 63.
    s.Blit("trice1.tga", 128, 0, 128, 69, 16 + 600, 128 - 63);
    // Spider hanging at x 500 of the lower stretch, plant on the lower floor facing left.
    s.Blit("spider.tga", 0, 0, 123, 96, 300 - 29, 220);
    s.Blit("plant.tga", 0, 0, 103, 128, 160, 320 - 40, false);
    s.Blit("bonus.tga", 128, 0, 64, 64, 16 + 640, 300);
    // Front layer and overlay.
    s.Tile(set, 9, 10, 5);
    s.Tile(set, 35, 7, 0);
    s.Blit("border.tga", 0, 0, 16, 64, 0, 0);
    for (int y = 0; y < 448; y += 64)
    {
        s.Blit("border.tga", 0, 0, 16, 64, 0, y);
        s.Blit("border.tga", 0, 0, 16, 64, 784, y, true);
    }
    return s.Take();
}

Picture MenuScene(const std::map<std::string, const Picture*>& pictures)
{
    Scene s(pictures, "main menu", 800, 600);
    s.Blit("bg1scroll.jpg", 0, 300, 768, 600, 16, 0);
    for (int c = 0; c < 12; ++c)
    {
        s.Tile("tiles1.tga", c == 0 ? 1 : (c == 11 ? 3 : 2), c, 7);
        s.Tile("tiles1.tga", 8, c, 8);
    }
    s.Blit("herowalk.tga", 0, 0, 80, 102, 200, 448 - 102 + 8);
    s.Darken(0.35);
    const Canvas& logo = s.Get("menulogo.tga");
    s.Blit("menulogo.tga", 0, 0, logo.Width(), logo.Height(), 10, (600 - logo.Height()) / 2);
    const Canvas& button = s.Get("menubuttonbg.tga");
    const int bw = button.Width(), bh = button.Height() / 5;
    for (int i = 0; i < 3; ++i)
        s.Blit("menubuttonbg.tga", 0, (i == 1 ? 2 : 1) * bh, bw, bh, 770 - bw,
               (560 - 3 * bh) / 2 + i * (bh + 20));
    return s.Take();
}
// The health indicator as the game lays it out at full, half and no health, over a stretch of
// level: the block, then the damage cover from its top at alpha 0.6.
Picture HealthScene(const std::map<std::string, const Picture*>& pictures)
{
    Scene s(pictures, "health at 256, 128 and 0", 560, 180);
    s.Blit("bg1tiled.jpg", 0, 0, 384, 180, 0, 0);
    s.Blit("bg1tiled.jpg", 0, 0, 176, 180, 384, 0);
    const int health[3] = {256, 128, 0};
    for (int i = 0; i < 3; ++i)
    {
        const int x = 20 + i * 180;
        s.Blit("health.tga", 0, 0, 160, 128, x, 16);
        if (health[i] < 256)
        {
            const int c = ((256 - health[i]) * 55 / 256 + 7) / 2 * 2;
            s.BlitAlpha("health.tga", 0, 162, 160, c, x, 48, 0.6);
        }
    }
    return s.Take();
}
} // namespace

Pictures MakeScenePictures(const std::map<std::string, const Picture*>& pictures)
{
    Pictures out;
    for (int world = 1; world <= 3; ++world)
        out.push_back(LevelScene(pictures, world));
    out.push_back(MenuScene(pictures));
    out.push_back(HealthScene(pictures));
    return out;
}

} // namespace pg
