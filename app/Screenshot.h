// The screenshot key: F12 writes the frame about to be presented, 800 x 600 whatever the
// window's size, as gravolith-YYYYMMDD-HHMMSS.png in the player's pictures folder, and shows a
// short note on the screen. The entry point and the level harness call it from their present
// hook.
#pragma once

#include "game/GLatch.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class KBitmapFont;
class KGraphic;

// XDG_PICTURES_DIR when it names a folder, else ~/Pictures when there is one, else "local\"
// (the game's own folder for what it writes, created when missing). Ends with a separator.
std::string GetPicturesFolder();

// "gravolith-YYYYMMDD-HHMMSS.png" for that local time.
std::string GetScreenshotName(std::time_t when);

class ScreenshotKey
{
public:
    ScreenshotKey();
    ~ScreenshotKey();
    ScreenshotKey(const ScreenshotKey&) = delete;
    ScreenshotKey& operator=(const ScreenshotKey&) = delete;

    // With the finished frame in the back buffer: a press of F12 copies it, then the note is
    // drawn over the frame (never into a saved picture) while it lasts. The PNG is written on
    // a thread of its own, so the frame is not held up by the encoding. font may be null.
    void OnPresent(KBitmapFont* font, const char* note);
    // Waits for the picture being written, if any.
    void Finish();

private:
    std::unique_ptr<KGraphic> m_grabber;
    std::thread m_writer;
    GLatch m_key;
    int32_t m_noteFrames = 0;
};

// Copies the back buffer's 800 x 600 frame (a few milliseconds); false when it cannot be read.
bool CopyFrame(KGraphic& grabber, std::vector<uint8_t>& rgb);
// Writes an 800 x 600 frame of RGB bytes as a PNG; false, with the reason printed, on failure.
bool WriteFramePng(const std::string& path, const std::vector<uint8_t>& rgb);
