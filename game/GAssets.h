// The one list of the game's data files: every picture packed into data.gpk (as data/NAME), every
// sound effect under data/sfx/ and every piece of music under data/. The generators must make
// exactly these (picturegen and soundgen check), the build stages and packs exactly these
// (tools/CMakeLists.txt reads the entries below), and the game names a file through
// PictureFile, EffectFile or MusicFile, which refuse at compile time a name missing here.
// Level maps, their settings and the menu's moves are the level compiler's and not listed.
#pragma once

#include <cstdint>
#include <string_view>

enum GAssetKind : int32_t
{
    kAssetPicture,
    kAssetEffect,
    kAssetMusic,
};

struct GAsset
{
    GAssetKind kind;
    const char* name;
};

// The build reads every {kAsset..., "name"} here: keep each entry in that form.
inline constexpr GAsset kAssets[] = {
    // the loading screen, the menus and the controller's screens
    {kAssetPicture, "font.tga"},
    {kAssetPicture, "loadingbg.jpg"},
    {kAssetPicture, "loadingground.tga"},
    {kAssetPicture, "loadinganim.tga"},
    {kAssetPicture, "menulogo.tga"},
    {kAssetPicture, "menubuttonbg.tga"},
    {kAssetPicture, "slider.tga"},
    {kAssetPicture, "progressbar.tga"},
    {kAssetPicture, "health.tga"},
    {kAssetPicture, "begin.jpg"},
    {kAssetPicture, "gameover.tga"},
    {kAssetPicture, "gameotxt.tga"},
    {kAssetPicture, "wingamebg.tga"},
    {kAssetPicture, "wingametxt.tga"},
    // the hero
    {kAssetPicture, "herowalk.tga"},
    {kAssetPicture, "heropush.tga"},
    {kAssetPicture, "herojump.tga"},
    {kAssetPicture, "heroclimb.tga"},
    {kAssetPicture, "herocrouch1.tga"},
    {kAssetPicture, "herocrouch2.tga"},
    {kAssetPicture, "heroslide.tga"},
    {kAssetPicture, "herodie.tga"},
    {kAssetPicture, "heroidle.tga"},
    {kAssetPicture, "herowin.tga"},
    // the levels: objects, enemies, tile sets and the three worlds' backgrounds
    {kAssetPicture, "wheel.tga"},
    {kAssetPicture, "winlevel.tga"},
    {kAssetPicture, "border.tga"},
    {kAssetPicture, "bonus.tga"},
    {kAssetPicture, "fire.tga"},
    {kAssetPicture, "geyser.tga"},
    {kAssetPicture, "light.tga"},
    {kAssetPicture, "aciddrop.tga"},
    {kAssetPicture, "aciddrip.tga"},
    {kAssetPicture, "acidsplash.tga"},
    {kAssetPicture, "dino1.tga"},
    {kAssetPicture, "trice1.tga"},
    {kAssetPicture, "trice2.tga"},
    {kAssetPicture, "spider.tga"},
    {kAssetPicture, "plant.tga"},
    {kAssetPicture, "fly.tga"},
    {kAssetPicture, "tiles1.tga"},
    {kAssetPicture, "tiles2.tga"},
    {kAssetPicture, "tiles3.tga"},
    {kAssetPicture, "bg1parallax.tga"},
    {kAssetPicture, "bg1tiled.jpg"},
    {kAssetPicture, "bg1scroll.jpg"},
    {kAssetPicture, "bg2parallax.tga"},
    {kAssetPicture, "bg2tiled.jpg"},
    {kAssetPicture, "bg2scroll.jpg"},
    {kAssetPicture, "bg3parallax.tga"},
    {kAssetPicture, "bg3tiled.jpg"},
    {kAssetPicture, "bg3scroll.jpg"},
    // the mini-games
    {kAssetPicture, "jhground.png"},
    {kAssetPicture, "jhsky.tga"},
    {kAssetPicture, "banana.tga"},
    {kAssetPicture, "minigamebg2.tga"},
    {kAssetPicture, "debris.tga"},
    {kAssetPicture, "ptero1.tga"},
    {kAssetPicture, "ptero2.tga"},
    {kAssetPicture, "fond2.tga"},
    {kAssetPicture, "elevator.tga"},
    {kAssetPicture, "mmgrass.tga"},
    // the sound table's effects (GSoundSlot.h), and the jungle hunt's charging dinosaur
    {kAssetEffect, "rockfall.ogg"},
    {kAssetEffect, "roll.ogg"},
    {kAssetEffect, "climb1.ogg"},
    {kAssetEffect, "wood03.ogg"},
    {kAssetEffect, "jump.wav"},
    {kAssetEffect, "dinodie1.ogg"},
    {kAssetEffect, "dinodie2.ogg"},
    {kAssetEffect, "appearfruit.ogg"},
    {kAssetEffect, "fruit1.ogg"},
    {kAssetEffect, "ouch.wav"},
    {kAssetEffect, "drop1.ogg"},
    {kAssetEffect, "drop2.ogg"},
    {kAssetEffect, "drop3.ogg"},
    {kAssetEffect, "click.ogg"},
    {kAssetEffect, "rockdrop.ogg"},
    {kAssetEffect, "waterjet.ogg"},
    {kAssetEffect, "flue.ogg"},
    {kAssetEffect, "menuappears.ogg"},
    {kAssetEffect, "death.ogg"},
    {kAssetEffect, "rockbreak.ogg"},
    {kAssetEffect, "oeuf.wav"},
    {kAssetEffect, "rusty.ogg"},
    {kAssetEffect, "dino.ogg"},
    // the music: the title and the menu, the three worlds, the game-over screen
    {kAssetMusic, "title.ogg"},
    {kAssetMusic, "music1.ogg"},
    {kAssetMusic, "music2.ogg"},
    {kAssetMusic, "music3.ogg"},
    {kAssetMusic, "gameover.ogg"},
};

// Whether name is listed as a file of that kind (the generators check what they make).
constexpr bool IsListedFile(GAssetKind kind, std::string_view name)
{
    for (const GAsset& asset : kAssets)
        if (asset.kind == kind && name == asset.name)
            return true;
    return false;
}

consteval bool AreAssetNamesUnique()
{
    for (const GAsset& a : kAssets)
        for (const GAsset& b : kAssets)
            if (&a != &b && std::string_view(a.name) == b.name)
                return false;
    return true;
}
static_assert(AreAssetNamesUnique(), "a data file is listed twice");

// The name, when it is listed as a file of that kind; any other name does not compile.
consteval const char* ListedFile(GAssetKind kind, const char* name)
{
    if (!IsListedFile(kind, name))
        throw "not in the list of data files";
    return name;
}

consteval const char* PictureFile(const char* name)
{
    return ListedFile(kAssetPicture, name);
}

consteval const char* EffectFile(const char* name)
{
    return ListedFile(kAssetEffect, name);
}

consteval const char* MusicFile(const char* name)
{
    return ListedFile(kAssetMusic, name);
}

// A path the game opens itself: "data\" and a listed picture or music, or "data\sfx\" and a
// listed effect. Any other path does not compile.
consteval const char* DataPath(const char* path)
{
    const std::string_view p = path;
    const bool listed = p.starts_with("data\\sfx\\")
                            ? IsListedFile(kAssetEffect, p.substr(9))
                            : p.starts_with("data\\") && (IsListedFile(kAssetPicture, p.substr(5)) ||
                                                          IsListedFile(kAssetMusic, p.substr(5)));
    if (!listed)
        throw "not the path of a listed data file";
    return path;
}
