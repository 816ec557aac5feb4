// The controller's services for every game module: data pictures, the 24 sound effects with
// their volume rule, the one music stream with its fade, and the gamepad setting.
#include "game/GGame.h"

#include "app/Diagnostics.h"
#include "app/Renderers.h"

#include <cstdio>

std::unique_ptr<KGraphic> GGame::LoadDataPicture(const char* fileName, bool highQuality)
{
    char path[260];
    std::snprintf(path, sizeof(path), "data\\%s", fileName);
    std::unique_ptr<KGraphic> picture = CreatePicture();
    if (!picture || !picture->LoadPicture(path, highQuality, true))
    {
        picture.reset();
        ShowFatalError(kMsgNotFound, fileName);
    }
    return picture;
}

bool GGame::IsGamepadOn() const
{
    return m_settings->gamepad;
}
