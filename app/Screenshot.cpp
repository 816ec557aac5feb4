// Saving the screen on F12 and the note that says so.
#include "app/Screenshot.h"

#include "engine/KBitmapFont.h"
#include "engine/KFile.h"
#include "engine/KGraphic.h"
#include "engine/KImage.h"
#include "engine/KInput.h"
#include "engine/KRenderers.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
constexpr int32_t kKeyF12 = kKeyF1 + 11;
constexpr int32_t kNoteFrames = 90; // a second and a half at 60 frames a second
constexpr int32_t kFrameWidth = 800;
constexpr int32_t kFrameHeight = 600;

bool IsFolder(const char* path)
{
    std::error_code error;
    // A null or empty name is rejected before the filesystem is asked; the error_code overload
    // makes a failing check return false instead of throwing.
    return path && *path && std::filesystem::is_directory(path, error);
}
} // namespace

std::string GetPicturesFolder()
{
    // When the variable is unset, IsFolder receives null and the search goes on to HOME.
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); IsFolder(pictures))
        return std::string(pictures) + "/";
    if (const char* home = std::getenv("HOME"); home && *home)
    {
        const std::string folder = std::string(home) + "/Pictures";
        if (IsFolder(folder.c_str()))
            return folder + "/";
    }
    CreateFoldersFor(GetDiskPath("local\\gravolith.png"));
    return "local\\";
}

std::string GetScreenshotName(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    std::strftime(name, sizeof(name), "gravolith-%Y%m%d-%H%M%S.png", &local);
    return name;
}

bool CopyFrame(KGraphic& grabber, std::vector<uint8_t>& rgb)
{
    // The grab hands every pixel to a filter: that is where the copy is taken.
    static std::vector<uint8_t>* target = nullptr;
    // Zero filling gives 800 x 600 x 3 = 1,440,000 bytes; any pixel the filter never reaches stays
    // black.
    rgb.assign(size_t(kFrameWidth) * kFrameHeight * 3, 0);
    target = &rgb;
    const bool grabbed = grabber.GrabBackBuffer(
        [](int32_t x, int32_t y, int32_t& red, int32_t& green, int32_t& blue)
        {
            if (x < 0 || y < 0 || x >= kFrameWidth || y >= kFrameHeight)
                return;
            // Three bytes a pixel, row by row: x 1, y 2 lands at (2 * 800 + 1) * 3 = 4803.
            uint8_t* pixel = target->data() + (size_t(y) * kFrameWidth + size_t(x)) * 3;
            pixel[0] = uint8_t(red);
            pixel[1] = uint8_t(green);
            pixel[2] = uint8_t(blue);
        });
    target = nullptr;
    grabber.FreePicture();
    return grabbed;
}

bool WriteFramePng(const std::string& path, const std::vector<uint8_t>& rgb)
{
    KImage image;
    // A buffer of any other size is refused before the image is made, so the row copy never reads
    // past its end.
    if (rgb.size() != size_t(kFrameWidth) * kFrameHeight * 3 ||
        !image.Create(kFrameWidth, kFrameHeight, false))
        return false;
    for (int32_t y = 0; y < kFrameHeight; ++y)
    {
        uint8_t* row = image.GetRow(y);
        const uint8_t* source = rgb.data() + size_t(y) * kFrameWidth * 3;
        for (int32_t x = 0; x < kFrameWidth; ++x, row += 4, source += 3)
        {
            row[0] = source[0];
            row[1] = source[1];
            row[2] = source[2];
            // The saved picture is fully opaque.
            row[3] = 255;
        }
    }
    if (image.SaveFile(path.c_str(), kImagePng))
        return true;
    std::fprintf(stderr, "gravolith: could not write %s\n", path.c_str());
    return false;
}

ScreenshotKey::ScreenshotKey() = default;

ScreenshotKey::~ScreenshotKey()
{
    Finish();
}

void ScreenshotKey::Finish()
{
    if (m_writer.joinable())
        m_writer.join();
}

void ScreenshotKey::OnPresent(KBitmapFont* font, const char* note)
{
    if (m_key.Begins(KInput::IsKeyDown(kKeyF12)))
    {
        // The grabber is made on the first press, with CreatePicture, so it belongs to the
        // renderer chosen when the display was made.
        if (!m_grabber)
            m_grabber = CreatePicture();
        const std::string folder = GetPicturesFolder();
        std::string name = GetScreenshotName(std::time(nullptr));
        // One picture at a time; two in one second keep apart.
        Finish();
        // The stem drops ".png", so a second picture in the same second becomes gravolith-…-2.png,
        // then -3, and so on.
        const std::string stem = name.substr(0, name.size() - 4);
        for (int32_t n = 2; std::filesystem::exists(GetDiskPath((folder + name).c_str())); ++n)
            name = stem + "-" + std::to_string(n) + ".png";
        std::vector<uint8_t> rgb;
        if (m_grabber && CopyFrame(*m_grabber, rgb))
        {
            m_writer =
                std::thread([path = folder + name, frame = std::move(rgb)] { WriteFramePng(path, frame); });
            // The note is started only when the copy succeeded; a failure is reported on stderr
            // instead.
            m_noteFrames = kNoteFrames;
        }
        else
            std::fprintf(stderr, "gravolith: the screen could not be read for a screenshot\n");
    }
    if (m_noteFrames <= 0)
        return;
    // The count runs down even when nothing can be drawn, so the note still ends after 90 frames.
    m_noteFrames -= 1;
    if (!font || !font->GetFontPicture() || !note)
        return;
    // Full strength until the last 30 frames, then a fade: at 15 frames left alpha is 0.5, and at
    // 0 the note is gone.
    const float alpha = m_noteFrames < 30 ? float(m_noteFrames) / 30 : 1.0f;
    font->SetFontAlpha(alpha);
    font->DrawStringCentered(note, 0, 800, 530, -6);
    // The alpha goes back to 1 so later text drawn with the same font is not faded.
    font->SetFontAlpha(1);
}
