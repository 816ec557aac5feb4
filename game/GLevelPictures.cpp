// The level's shared pictures, loaded in three stages behind the loading screen and kept for
// the whole run.
#include "game/GLevel.h"

#include "engine/KRenderers.h"
#include "game/GAssets.h"
#include "game/GGame.h"

namespace
{
// Every level picture goes through here, so each one has texture filtering on. The quality flag is
// passed to the game's loader unchanged.
std::unique_ptr<KGraphic> LoadSmooth(const char* name, bool highQuality)
{
    std::unique_ptr<KGraphic> picture = GGame::Get()->LoadDataPicture(name, highQuality);
    picture->SetTextureFilter(true);
    return picture;
}
} // namespace

// Each stage loads one group and sets a picture's blend mode right after loading it: fire and
// geyser blend additively, light premultiplied. A stage other than 0, 1 or 2 loads nothing.
void GLevel::LoadLevelPictures(int32_t stage)
{
    switch (stage)
    {
    case 0:
        m_pictures.fade = CreatePicture();
        m_pictures.border = LoadSmooth(PictureFile("border.tga"), true);
        m_pictures.bonus = LoadSmooth(PictureFile("bonus.tga"), false);
        m_pictures.fire = LoadSmooth(PictureFile("fire.tga"), false);
        m_pictures.fire->SetBlendMode(kBlendAdditive);
        m_pictures.light = LoadSmooth(PictureFile("light.tga"), true);
        m_pictures.light->SetBlendMode(kBlendPremultiplied);
        m_pictures.acidDrop = LoadSmooth(PictureFile("aciddrop.tga"), false);
        m_pictures.acidDrip = LoadSmooth(PictureFile("aciddrip.tga"), false);
        m_pictures.acidSplash = LoadSmooth(PictureFile("acidsplash.tga"), false);
        break;
    case 1:
        m_pictures.spider = LoadSmooth(PictureFile("spider.tga"), false);
        m_pictures.plant = LoadSmooth(PictureFile("plant.tga"), false);
        m_pictures.fly = LoadSmooth(PictureFile("fly.tga"), false);
        m_pictures.geyser = LoadSmooth(PictureFile("geyser.tga"), false);
        m_pictures.geyser->SetBlendMode(kBlendAdditive);
        m_pictures.win = LoadSmooth(PictureFile("winlevel.tga"), false);
        break;
    case 2:
        m_pictures.dinosaurs[0] = LoadSmooth(PictureFile("dino1.tga"), true);
        m_pictures.dinosaurs[1] = LoadSmooth(PictureFile("trice1.tga"), true);
        m_pictures.dinosaurs[2] = LoadSmooth(PictureFile("trice2.tga"), true);
        break;
    default:
        break;
    }
}

// Assigning a default-built set replaces every member at once, so the unique_ptr members release
// the pictures they hold.
void GLevel::FreeLevelPictures()
{
    m_pictures = GLevelPictures{};
}
