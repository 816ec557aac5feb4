// The start-up dialog: its controls, focus and keys, and its drawing into a small software frame
// (the game's picture and font, scaled down). The window and its events come from the platform layer.
#include "app/StartupDialog.h"

#include "engine/KBitmapFont.h"
#include "engine/KDiagnostics.h"
#include "engine/KImage.h"
#include "engine/KInput.h"
#include "engine/KInputScript.h"
#include "engine/platform/PlatformDialogs.h"
#include "engine/platform/PlatformWindow.h"
#include "game/GAssets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{
constexpr int kWidth = 480;
constexpr int kHeight = 232;
// Sizes on the game's font: with its 52-pixel line height, body text is round(52 * 0.4) = 21
// pixels high and the heading round(52 * 0.62) = 32.
constexpr float kTextScale = 0.4f;
constexpr float kHeadingScale = 0.62f;
// Added to each glyph's advance before scaling, so letters sit closer together than the font's own
// advance.
constexpr int kTextSpacing = -4; // in font pixels, as the game writes

// Windows virtual-key codes of the keys the dialog answers.
constexpr uintptr_t kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B, kVkSpace = 0x20;
constexpr uintptr_t kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;

struct Colour
{
    uint8_t r, g, b;
};
constexpr Colour kBackground{43, 32, 24};
constexpr Colour kPanel{60, 45, 33};
constexpr Colour kOutline{22, 15, 10};
constexpr Colour kButton{122, 84, 50};
constexpr Colour kButtonHover{148, 104, 62};
constexpr Colour kButtonDown{92, 62, 36};
constexpr Colour kBox{236, 222, 190};
constexpr Colour kTick{70, 120, 40};
constexpr Colour kFocus{244, 200, 110};

struct Rect
{
    int x, y, width, height;
    // Half-open on both axes: a control at x 204, width 260 covers columns 204 to 463.
    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// An RGBA picture with straight alpha.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Area-weighted shrink of a rectangle of image to width x height, so small text stays smooth.
Picture Shrink(const KImage& image, int sx, int sy, int sw, int sh, int width, int height)
{
    Picture out;
    // The result is at least 1 x 1 and starts fully transparent, so a pixel with no coverage stays
    // clear.
    out.width = std::max(width, 1);
    out.height = std::max(height, 1);
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    // Source pixels per output pixel: the dialog's picture, 270 x 348 into 180 x 232, gives 1.5 on
    // both axes.
    const double fx = double(sw) / out.width;
    const double fy = double(sh) / out.height;
    for (int y = 0; y < out.height; ++y)
    {
        const double y0 = sy + y * fy, y1 = y0 + fy;
        for (int x = 0; x < out.width; ++x)
        {
            const double x0 = sx + x * fx, x1 = x0 + fx;
            double sum[4] = {0, 0, 0, 0};
            double area = 0;
            // Each source row that the span touches is visited, weighted by its overlap: a span
            // from 1.5 to 3.0 takes half of row 1 and all of row 2.
            for (int v = int(y0); v < int(std::ceil(y1)); ++v)
            {
                const double wy = std::min<double>(v + 1, y1) - std::max<double>(v, y0);
                // Rows and columns outside the image are skipped, so an edge pixel is averaged
                // over only what lies inside.
                if (v < 0 || v >= image.GetHeight() || wy <= 0)
                    continue;
                const uint8_t* row = image.GetRow(v);
                for (int u = int(x0); u < int(std::ceil(x1)); ++u)
                {
                    const double wx = std::min<double>(u + 1, x1) - std::max<double>(u, x0);
                    if (u < 0 || u >= image.GetWidth() || wx <= 0)
                        continue;
                    const uint8_t* p = row + size_t(u) * 4;
                    const double w = wx * wy;
                    const double a = p[3] / 255.0;
                    // Premultiplied, so transparent texels lend no colour to the edges.
                    sum[0] += p[0] * a * w;
                    sum[1] += p[1] * a * w;
                    sum[2] += p[2] * a * w;
                    sum[3] += a * w;
                    area += w;
                }
            }
            uint8_t* q = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            if (area <= 0 || sum[3] <= 0)
                continue;
            for (int c = 0; c < 3; ++c)
                q[c] = uint8_t(std::clamp(sum[c] / sum[3], 0.0, 255.0));
            // Alpha is the average coverage over the weighted area, with + 0.5 rounding to the
            // nearest step.
            q[3] = uint8_t(std::clamp(sum[3] / area * 255.0 + 0.5, 0.0, 255.0));
        }
    }
    return out;
}

// The dialog's frame: 0xXXRRGGBB words.
class Canvas
{
public:
    Canvas() : m_pixels(size_t(kWidth) * kHeight, 0) {}
    void Fill(const Rect& r, Colour c)
    {
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, kHeight); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, kWidth); ++x)
                m_pixels[size_t(y) * kWidth + size_t(x)] = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    }
    // The four strips lie inside r, so a thicker frame grows inward and the rectangle's outer size
    // stays the same.
    void Frame(const Rect& r, Colour c, int thickness = 1)
    {
        Fill({r.x, r.y, r.width, thickness}, c);
        Fill({r.x, r.y + r.height - thickness, r.width, thickness}, c);
        Fill({r.x, r.y, thickness, r.height}, c);
        Fill({r.x + r.width - thickness, r.y, thickness, r.height}, c);
    }
    void Blend(const Picture& p, int left, int top)
    {
        for (int y = 0; y < p.height; ++y)
        {
            const int ty = top + y;
            if (ty < 0 || ty >= kHeight)
                continue;
            for (int x = 0; x < p.width; ++x)
            {
                const int tx = left + x;
                if (tx < 0 || tx >= kWidth)
                    continue;
                const uint8_t* s = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
                uint32_t& d = m_pixels[size_t(ty) * kWidth + size_t(tx)];
                const uint32_t a = s[3];
                // Straight-alpha blending: a = 255 takes the source, a = 0 keeps the canvas, and a
                // = 128 gives about half of each.
                const uint32_t r = (s[0] * a + ((d >> 16) & 255) * (255 - a)) / 255;
                const uint32_t g = (s[1] * a + ((d >> 8) & 255) * (255 - a)) / 255;
                const uint32_t b = (s[2] * a + (d & 255) * (255 - a)) / 255;
                d = r << 16 | g << 8 | b;
            }
        }
    }
    const uint32_t* Pixels() const { return m_pixels.data(); }

private:
    std::vector<uint32_t> m_pixels;
};

// The game's font, each glyph shrunk once.
class SmallFont
{
public:
    SmallFont(const KImage& font, float scale) : m_scale(scale)
    {
        // The glyph table ends with an entry whose character is 0.
        for (const KGlyph* g = KBitmapFont::GetGameGlyphTable(); g->character != 0; ++g)
        {
            // Glyph corners are inclusive, hence the + 1: x1 10 and x2 19 make a glyph 10 pixels
            // wide.
            const int w = g->x2 + 1 - g->x1;
            const int h = g->y2 + 1 - g->y1;
            // Characters missing from the table keep present false, and both Width and Draw skip
            // them.
            m_glyphs[g->character] = {
                Shrink(font, g->x1, g->y1, w, h, int(std::lround(w * scale)), int(std::lround(h * scale))),
                float(g->advance + kTextSpacing) * scale, true};
        }
    }
    int Width(const char* text) const
    {
        float x = 0;
        for (const char* c = text; *c; ++c)
            if (m_glyphs[uint8_t(*c)].present)
                x += m_glyphs[uint8_t(*c)].advance;
        // The advances are summed as floats and rounded once, so the total matches where Draw
        // places the letters.
        return int(std::lround(x));
    }
    int Height() const { return int(std::lround(52 * m_scale)); }
    void Draw(Canvas& canvas, const char* text, int left, int top) const
    {
        float x = float(left);
        for (const char* c = text; *c; ++c)
        {
            const Glyph& g = m_glyphs[uint8_t(*c)];
            if (!g.present)
                continue;
            // The pen stays a float and is rounded only per glyph, so fractional advances do not
            // add up to drift.
            canvas.Blend(g.picture, int(std::lround(x)), top);
            x += g.advance;
        }
    }

private:
    struct Glyph
    {
        Picture picture;
        float advance = 0;
        bool present = false;
    };
    float m_scale;
    std::array<Glyph, 256> m_glyphs;
};

KImage LoadDataImage(const char* name)
{
    KImage image;
    char path[260];
    std::snprintf(path, sizeof(path), "data\\%s", name);
    // A missing file goes to ShowFatalError; the dialog cannot be drawn without it.
    if (!image.LoadFile(path))
        ShowFatalError(kMsgNotFound, name);
    return image;
}

// The order matters in three places: it is the Tab order, the boxes' values index m_ticked, and
// Return relies on every button coming after kPlayButton.
enum Control : int
{
    kFullScreenBox,
    kGamepadBox,
    kPlayButton,
    kQuitButton,
    kHelpButton,
    kControlCount,
    kNoControl = -1,
};

constexpr const char* kLabels[kControlCount] = {"Play Full Screen", "Use gamepad", "Play", "Quit", "Help"};
// The rectangles follow Control's order: two box rows 260 wide, then three 80 x 38 buttons in a
// row.
constexpr Rect kControlRects[kControlCount] = {
    {204, 66, 260, 30}, {204, 104, 260, 30}, {204, 176, 80, 38}, {294, 176, 80, 38}, {384, 176, 80, 38},
};
// The picture fills the left 180 columns, full height; the controls sit to the right of it.
constexpr Rect kPictureRect{0, 0, 180, kHeight};

class Dialog
{
public:
    Dialog(bool fullscreen, bool gamepad) : m_ticked{fullscreen, gamepad} {}

    bool IsDone() const { return m_done; }
    StartupAnswer GetAnswer() const { return m_answer; }
    bool IsTicked(int box) const { return m_ticked[size_t(box)]; }

    void Handle(const platform::WindowMessage& m)
    {
        // The position's words are read as signed 16-bit values, so a pointer left of or above the
        // window gives negative numbers (0xFFFF becomes -1) that hit no control.
        const int x = int(int16_t(m.lParam & 0xFFFF));
        const int y = int(int16_t((m.lParam >> 16) & 0xFFFF));
        switch (m.message)
        {
        case platform::kMsgMouseMove:
            m_hover = ControlAt(x, y);
            break;
        case platform::kMsgLButtonDown:
            // A press on empty space leaves the focus where it was.
            m_pressed = ControlAt(x, y);
            if (m_pressed != kNoControl)
                m_focus = m_pressed;
            break;
        case platform::kMsgLButtonUp:
            // A click counts only when pressed and released on the same control.
            if (m_pressed != kNoControl && m_pressed == ControlAt(x, y))
                Activate(m_pressed);
            // The press is forgotten on every release, matched or not.
            m_pressed = kNoControl;
            break;
        case platform::kMsgKeyDown:
        case platform::kMsgSysKeyDown:
            OnKey(m.wParam);
            break;
        case platform::kMsgClose:
            Finish(StartupAnswer::Quit);
            break;
        default:
            break;
        }
    }

    void Draw(Canvas& canvas, const Picture& picture, const SmallFont& font, const SmallFont& heading) const
    {
        // The drawing order is background, panel right of the picture, picture, then a 2-pixel
        // divider at x 180 over the join.
        canvas.Fill({0, 0, kWidth, kHeight}, kBackground);
        canvas.Fill({kPictureRect.width, 0, kWidth - kPictureRect.width, kHeight}, kPanel);
        canvas.Blend(picture, kPictureRect.x, kPictureRect.y);
        canvas.Fill({kPictureRect.width, 0, 2, kHeight}, kOutline);
        heading.Draw(canvas, "Gravolith", 204, 10);
        for (int c = 0; c < kControlCount; ++c)
        {
            const Rect& r = kControlRects[c];
            const bool isBox = c == kFullScreenBox || c == kGamepadBox;
            if (isBox)
            {
                // A 20 x 20 box centred in its 30-pixel row: (30 - 20) / 2 puts it 5 pixels down.
                const Rect box{r.x + 2, r.y + (r.height - 20) / 2, 20, 20};
                canvas.Fill(box, m_hover == c ? Colour{255, 244, 214} : kBox);
                canvas.Frame(box, kOutline, 2);
                if (m_ticked[size_t(c)])
                    DrawTick(canvas, box);
                font.Draw(canvas, kLabels[c], r.x + 32, r.y + (r.height - font.Height()) / 2);
            }
            else
            {
                // A button looks pressed only while the pointer is still over it, the same rule
                // that makes the release count.
                const bool down = m_pressed == c && m_hover == c;
                canvas.Fill(r, down ? kButtonDown : m_hover == c ? kButtonHover : kButton);
                // The default button wears a heavier border, as the key that starts the game.
                canvas.Frame(r, kOutline, c == kPlayButton ? 3 : 2);
                const int shift = down ? 1 : 0;
                // The label is centred by its measured width and nudged one pixel right and down
                // while pressed.
                font.Draw(canvas, kLabels[c], r.x + (r.width - font.Width(kLabels[c])) / 2 + shift,
                          r.y + (r.height - font.Height()) / 2 + shift);
            }
            if (m_focus == c)
                canvas.Frame({r.x - 3, r.y - 3, r.width + 6, r.height + 6}, kFocus);
        }
    }

private:
    static int ControlAt(int x, int y)
    {
        // The first control that contains the point wins; the rectangles do not overlap.
        for (int c = 0; c < kControlCount; ++c)
            if (kControlRects[c].Contains(x, y))
                return c;
        return kNoControl;
    }

    static void DrawTick(Canvas& canvas, const Rect& box)
    {
        // A check mark: a short stroke down, then a long one up.
        for (int i = 0; i < 4; ++i)
            canvas.Fill({box.x + 4 + i, box.y + 9 + i, 3, 3}, kTick);
        for (int i = 0; i < 8; ++i)
            canvas.Fill({box.x + 7 + i, box.y + 12 - i, 3, 3}, kTick);
    }

    void OnKey(uintptr_t key)
    {
        // Shift is read from KInput's key state, since the key message carries only the key code.
        const bool shift = KInput::IsKeyDown(kKeyLeftShift) || KInput::IsKeyDown(kKeyRightShift);
        switch (key)
        {
        case kVkTab:
            MoveFocus(shift ? -1 : 1);
            break;
        case kVkUp:
        case kVkLeft:
            MoveFocus(-1);
            break;
        case kVkDown:
        case kVkRight:
            MoveFocus(1);
            break;
        case kVkSpace:
            Activate(m_focus);
            break;
        case kVkReturn:
            // A focused button answers Return; otherwise the default button does.
            Activate(m_focus >= kPlayButton ? m_focus : kPlayButton);
            break;
        case kVkEscape:
            Activate(kQuitButton);
            break;
        default:
            break;
        }
    }

    // Adding kControlCount keeps the sum non-negative, so focus wraps: stepping back from the
    // first box (0) reaches Help (4).
    void MoveFocus(int step) { m_focus = (m_focus + step + kControlCount) % kControlCount; }

    void Activate(int control)
    {
        switch (control)
        {
        case kFullScreenBox:
        case kGamepadBox:
            // Activating a box toggles it; it never ends the dialog.
            m_ticked[size_t(control)] = !m_ticked[size_t(control)];
            break;
        case kPlayButton:
            Finish(StartupAnswer::Play);
            break;
        case kQuitButton:
            Finish(StartupAnswer::Quit);
            break;
        case kHelpButton:
            // Help leaves m_done false, so the dialog stays open.
            OpenHelp();
            break;
        default:
            break;
        }
    }

    static void OpenHelp()
    {
        std::error_code error;
        // If the current folder cannot be read, nothing is opened.
        const std::filesystem::path folder = std::filesystem::current_path(error);
        if (error)
            return;
        platform::OpenUrl(HelpPageUrl(folder.string()).c_str());
    }

    void Finish(StartupAnswer answer)
    {
        m_answer = answer;
        // m_done ends the loop in ShowStartupDialog, before the next drawing.
        m_done = true;
    }

    std::array<bool, 2> m_ticked;
    int m_focus = kFullScreenBox;
    int m_hover = kNoControl;
    int m_pressed = kNoControl;
    bool m_done = false;
    // Quit until an answer is given.
    StartupAnswer m_answer = StartupAnswer::Quit;
};
} // namespace

std::string HelpPageUrl(const std::string& folder)
{
    std::string path = folder;
    // A separator is added when missing: "/home/x" becomes "/home/x/data/help/index.html".
    if (path.empty() || path.back() != '/')
        path += '/';
    path += "data/help/index.html";
    std::string url = "file://";
    for (const char c : path)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        // Letters, digits, '/', '-', '.', '_' and '~' are kept; every other byte is escaped, so a
        // space becomes %20.
        if (std::isalnum(u) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
            url += c;
        else
        {
            char escaped[4];
            // Four bytes hold '%', two hex digits and the terminator.
            std::snprintf(escaped, sizeof(escaped), "%%%02X", u);
            url += escaped;
        }
    }
    return url;
}

void LoadWindowIcon()
{
    KImage icon;
    // Without the icon file, nothing changes.
    if (icon.LoadFile("data\\icons\\gravolith-64.png"))
        platform::PlatformWindow::SetIcon(icon.GetRow(0), icon.GetWidth(), icon.GetHeight());
}

StartupAnswer ShowStartupDialog(bool& fullscreen, bool& gamepad)
{
    platform::WindowOptions options;
    options.title = "Gravolith";
    options.frameWidth = kWidth;
    options.frameHeight = kHeight;
    options.resizable = false;
    std::unique_ptr<platform::PlatformWindow> window = platform::PlatformWindow::Create(options);
    // With no window, the answer is Play and the choices are left untouched.
    if (!window)
        return StartupAnswer::Play;

    // The cave at night, cut from the story's background, fills the left of the dialog.
    const KImage story = LoadDataImage(PictureFile("begin.jpg"));
    // This crops a 270 x 348 piece at (250, 252) and shrinks it by 1.5 to fill the 180 x 232
    // picture area.
    const Picture picture = Shrink(story, 250, 252, 270, 348, kPictureRect.width, kPictureRect.height);
    const KImage fontImage = LoadDataImage(PictureFile("font.tga"));
    const SmallFont font(fontImage, kTextScale);
    // Both sizes are shrunk from the same font picture, once each, before the loop.
    const SmallFont heading(fontImage, kHeadingScale);

    // Scripted input and the dialog's own events go to this window while it is open.
    KInput::Initialize(window->GetNativeHandle());
    window->Show();
    Dialog dialog(fullscreen, gamepad);
    Canvas canvas;
    const bool scripted = KInputScript::IsRunning();
    while (!dialog.IsDone())
    {
        platform::WindowMessage message;
        // Under a script, the loop only polls and never waits, so each pass is one script frame;
        // otherwise it waits for a message or up to 100 and redraws either way.
        if (scripted)
        {
            while (!dialog.IsDone() && window->PollMessage(message))
                dialog.Handle(message);
        }
        else if (window->WaitMessage(message, 100))
        {
            dialog.Handle(message);
            while (!dialog.IsDone() && window->PollMessage(message))
                dialog.Handle(message);
        }
        // Once an answer is given, the loop stops at once, before anything more is drawn or
        // presented.
        if (dialog.IsDone())
            break;
        dialog.Draw(canvas, picture, font, heading);
        // The row stride is kWidth * 4 bytes, one 32-bit word per pixel.
        window->PresentPixels(canvas.Pixels(), kWidth * 4, platform::SoftwarePixels::Xrgb8888);
        if (scripted)
            KInput::OnPresent();
    }
    KInput::Initialize(nullptr);
    // Only Play writes the boxes back; Quit leaves the caller's values as they were.
    if (dialog.GetAnswer() == StartupAnswer::Play)
    {
        fullscreen = dialog.IsTicked(kFullScreenBox);
        gamepad = dialog.IsTicked(kGamepadBox);
    }
    return dialog.GetAnswer();
}
