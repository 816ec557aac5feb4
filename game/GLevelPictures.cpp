// The level's shared pictures, loaded in three stages behind the loading screen and kept for
// the whole run.
#include "game/GLevel.h"

#include "engine/KRenderers.h"
#include "game/GGame.h"

namespace
{
std::unique_ptr<KGraphic> LoadSmooth(const char* name, bool highQuality)
{
    std::unique_ptr<KGraphic> picture = GGame::Get()->LoadDataPicture(name, highQuality);
    picture->SetTextureFilter(true);
    return picture;
}
} // namespace

void GLevel::LoadLevelPictures(int32_t stage)
{
    switch (stage)
    {
    case 0:
        m_fadePicture = CreatePicture();
        m_borderPicture = LoadSmooth("border.tga", true);
        m_bonusPicture = LoadSmooth("bonus.tga", false);
        m_firePicture = LoadSmooth("fire.tga", false);
        m_firePicture->SetBlendMode(kBlendAdditive);
        m_lightPicture = LoadSmooth("light.tga", true);
        m_lightPicture->SetBlendMode(kBlendPremultiplied);
        m_acidDropPicture = LoadSmooth("aciddrop.tga", false);
        m_acidDripPicture = LoadSmooth("aciddrip.tga", false);
        m_acidSplashPicture = LoadSmooth("acidsplash.tga", false);
        break;
    case 1:
        m_spiderPicture = LoadSmooth("spider.tga", false);
        m_plantPicture = LoadSmooth("plant.tga", false);
        m_flyPicture = LoadSmooth("fly.tga", false);
        m_geyserPicture = LoadSmooth("geyser.tga", false);
        m_geyserPicture->SetBlendMode(kBlendAdditive);
        m_winPicture = LoadSmooth("winlevel.tga", false);
        break;
    case 2:
        m_dinosaurPictures[0] = LoadSmooth("dino1.tga", true);
        m_dinosaurPictures[1] = LoadSmooth("trice1.tga", true);
        m_dinosaurPictures[2] = LoadSmooth("trice2.tga", true);
        break;
    default:
        break;
    }
}

void GLevel::FreeLevelPictures()
{
    m_fadePicture.reset();
    m_borderPicture.reset();
    m_bonusPicture.reset();
    m_firePicture.reset();
    m_lightPicture.reset();
    m_acidDropPicture.reset();
    m_acidDripPicture.reset();
    m_acidSplashPicture.reset();
    m_spiderPicture.reset();
    m_plantPicture.reset();
    m_flyPicture.reset();
    m_geyserPicture.reset();
    m_winPicture.reset();
    for (std::unique_ptr<KGraphic>& picture : m_dinosaurPictures)
        picture.reset();
}
