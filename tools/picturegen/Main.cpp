// picturegen: draws every picture the game shows and writes them into the data folder, with one
// contact sheet per group for review. It draws exactly the pictures of the game's list of data
// files, and fails when the two differ.
//
//   picturegen DATA_FOLDER SHEET_FOLDER TILE_CATALOGUE [--only NAME,NAME...]
//   picturegen --icons FOLDER      the icon alone: gravolith-SIZE.png and gravolith.svg
#include "ContactSheet.h"
#include "Icons.h"
#include "ImageFiles.h"
#include "Picture.h"
#include "game/GAssets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace
{
// Returns false whenever tail is longer than s, so the compare never starts before the beginning
// of the string.
bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Picks the writer from the name's extension; a name with none of the three is reported and counts
// as a failed write.
bool WritePicture(const std::string& folder, const pg::Picture& p)
{
    const std::string path = folder + "/" + p.name;
    const std::vector<uint8_t> rgba = p.canvas.ToRgba();
    const int w = p.canvas.Width(), h = p.canvas.Height();
    if (EndsWith(p.name, ".tga"))
        return pg::WriteTga(path, w, h, rgba);
    if (EndsWith(p.name, ".png"))
        return pg::WritePng(path, w, h, rgba, false);
    if (EndsWith(p.name, ".jpg"))
        return pg::WriteJpeg(path, w, h, rgba, 92);
    std::fprintf(stderr, "picturegen: no format for %s\n", p.name.c_str());
    return false;
}

int WriteIcons(const std::string& folder)
{
    bool ok = pg::WriteIconSvg(folder + "/gravolith.svg");
    for (const pg::Picture& p : pg::MakeIconPictures())
    {
        const std::string path = folder + "/" + p.name;
        // The write comes before && ok, so every icon is still attempted after one fails.
        ok = pg::WritePng(path, p.canvas.Width(), p.canvas.Height(), p.canvas.ToRgba(), true) && ok;
    }
    if (!ok)
        std::fprintf(stderr, "picturegen: cannot write the icons into %s\n", folder.c_str());
    return ok ? 0 : 1;
}

// Every picture drawn as data is listed, every listed picture is drawn, and every name given to
// --only is listed.
std::string CheckAgainstList(const std::vector<pg::Pictures>& results, const std::set<std::string>& only)
{
    // Sheet-only pictures are neither checked against the list nor counted as drawn.
    std::string errors;
    std::set<std::string> drawn;
    for (const pg::Pictures& group : results)
        for (const pg::Picture& p : group)
            if (!p.sheetOnly)
            {
                drawn.insert(p.name);
                if (!IsListedFile(kAssetPicture, p.name))
                    errors += "draws " + p.name + ", which game/GAssets.h does not list\n";
            }
    // A group that threw leaves its slot in results empty, so its listed pictures are also
    // reported here.
    for (const GAsset& asset : kAssets)
        if (asset.kind == kAssetPicture && !drawn.count(asset.name))
            errors += std::string("game/GAssets.h lists ") + asset.name + ", which nothing draws\n";
    for (const std::string& name : only)
        if (!IsListedFile(kAssetPicture, name))
            errors += "--only " + name + ": not a listed picture\n";
    return errors;
}

// One contact-sheet group: title heads the sheet and prefixes exception messages, and make draws
// the group's pictures.
struct Group
{
    const char* title;
    const char* sheet;
    std::function<pg::Pictures()> make;
};
} // namespace

int main(int argc, char** argv)
{
    // --icons needs exactly one folder after it; any other count falls through to the usage text.
    if (argc == 3 && std::string(argv[1]) == "--icons")
        return WriteIcons(argv[2]);
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: picturegen DATA_FOLDER SHEET_FOLDER TILE_CATALOGUE [--only NAME,...]\n"
                             "       picturegen --icons FOLDER\n");
        return 2;
    }
    const std::string dataFolder = argv[1];
    const std::string sheetFolder = argv[2];
    const std::string catalogue = argv[3];
    std::set<std::string> only;
    // Options are read in pairs from argv[4]; other keys and an unpaired last argument are
    // ignored, and several --only lists merge into one set.
    for (int i = 4; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--only")
        {
            std::stringstream list(argv[i + 1]);
            for (std::string name; std::getline(list, name, ',');)
                only.insert(name);
        }

    // Only the tile group needs an argument, so it is wrapped in a lambda that captures the
    // catalogue path by reference.
    const Group groups[] = {
        {"Interface", "interface.png", pg::MakeInterfacePictures},
        {"Hero", "hero.png", pg::MakeHeroPictures},
        {"Enemies", "enemies.png", pg::MakeEnemyPictures},
        {"Level objects", "objects.png", pg::MakeObjectPictures},
        {"Tile sets", "tiles.png", [&catalogue] { return pg::MakeTilePictures(catalogue); }},
        {"Backgrounds", "backgrounds.png", pg::MakeBackgroundPictures},
        {"Mini-games", "minigames.png", pg::MakeMiniGamePictures},
    };

    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    // Two workers take groups in turn; each group is independent of the others.
    std::vector<std::string> errors(std::size(groups));
    std::vector<pg::Pictures> results(std::size(groups));
    // A worker handles groups first, first + 2 and so on: the second thread takes 1, 3 and 5, and
    // the main thread 0, 2, 4 and 6. Each writes only its own slots of results and errors, which
    // are sized before either starts, so no lock is needed.
    auto run = [&](size_t first)
    {
        for (size_t g = first; g < std::size(groups); g += 2)
        {
            try
            {
                pg::Pictures& pictures = results[g] = groups[g].make();
                // With --only, only the named pictures are written and no contact sheet is.
                for (const pg::Picture& p : pictures)
                    if (!p.sheetOnly && (only.empty() || only.count(p.name)) && !WritePicture(dataFolder, p))
                        errors[g] += "cannot write " + p.name + "\n";
                if (only.empty() &&
                    !pg::WriteContactSheet(sheetFolder + "/" + groups[g].sheet, groups[g].title, pictures))
                    errors[g] += std::string("cannot write the sheet ") + groups[g].sheet + "\n";
            }
            catch (const std::exception& e)
            {
                // An exception fails only its own group; the worker goes on with its next one.
                errors[g] += std::string(groups[g].title) + ": " + e.what() + "\n";
            }
        }
    };
    std::thread second(run, 1);
    run(0);
    second.join();
    // Results are read only after join, once both workers are done with them.
    errors[0] += CheckAgainstList(results, only);
    // The pictures put together as the game shows them, for review only.
    if (only.empty() &&
        std::all_of(errors.begin(), errors.end(), [](const std::string& e) { return e.empty(); }))
    {
        // byName points into results, which is not changed from here on; a name drawn twice keeps
        // the later picture.
        std::map<std::string, const pg::Picture*> byName;
        for (const pg::Pictures& group : results)
            for (const pg::Picture& p : group)
                byName[p.name] = &p;
        if (!pg::WriteContactSheet(sheetFolder + "/scenes.png", "Scenes (review only)",
                                   pg::MakeScenePictures(byName)))
            errors[0] += "cannot write the sheet scenes.png\n";
    }
    // Every group's errors are printed, not just the first, before the exit status is chosen.
    for (const std::string& e : errors)
        if (!e.empty())
        {
            std::fputs(e.c_str(), stderr);
            ok = false;
        }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("picturegen: %s in %.1f s\n", ok ? "done" : "FAILED", seconds);
    return ok ? 0 : 1;
}
