// Grabs of the back buffer into a picture, and screenshots written through the picture files.
#include "engine/software/KGraphicD3D.h"

#include "engine/KImage.h"
#include "engine/software/KDxPixel.h"

namespace
{
// A back-buffer pixel as the screen colour: 16-bit channels are widened by shifting, so 5-6-5
// white reads (248, 252, 248).
void ReadScreenPixel(const KDxLockedRect& locked, KDxFormat format, int32_t x, int32_t y, int32_t& red,
                     int32_t& green, int32_t& blue)
{
    const uint8_t* row = locked.bits + y * locked.pitch;
    if (DxBytesPerPixel(format) == 4)
    {
        const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        red = p >> 16 & 0xFF;
        green = p >> 8 & 0xFF;
        blue = p & 0xFF;
    }
    else if (format == KDxFormat::R5G6B5)
    {
        const uint32_t p = reinterpret_cast<const uint16_t*>(row)[x];
        red = (p >> 11 & 0x1F) * 8;
        green = (p >> 5 & 0x3F) * 4;
        blue = (p & 0x1F) * 8;
    }
    else
    {
        const uint32_t p = reinterpret_cast<const uint16_t*>(row)[x];
        red = (p >> 10 & 0x1F) * 8;
        green = (p >> 5 & 0x1F) * 8;
        blue = (p & 0x1F) * 8;
    }
}
} // namespace

bool KGraphicD3D::GrabBackBuffer(KGrabFilter filter)
{
    FreePicture();
    m_fileName.clear();
    KDxDevice* device = s_shared.device;
    const KDxSurfacePtr& backBuffer = s_shared.backBuffer;
    if (!device || !backBuffer || !s_shared.display)
        return false;
    device->EndScene();
    const int32_t width = s_shared.width, height = s_shared.height;
    KDxSurfacePtr texture =
        s_shared.display->CreateSurface(width, height, KDxFormat::A8R8G8B8, KDxSurfaceKind::Texture);
    KDxLockedRect out, in;
    if (!texture || texture->Lock(out) != KDxResult::Ok)
        return false;
    if (backBuffer->Lock(in) != KDxResult::Ok)
    {
        texture->Unlock();
        return false;
    }
    // The texture takes the size the display handed over, which can differ from the back buffer's;
    // only the overlap is copied, and texels outside it are never written.
    const int32_t rows = std::min<int32_t>(height, backBuffer->GetHeight());
    const int32_t columns = std::min<int32_t>(width, backBuffer->GetWidth());
    for (int32_t y = 0; y < rows; ++y)
    {
        uint32_t* row = reinterpret_cast<uint32_t*>(out.bits + y * out.pitch);
        for (int32_t x = 0; x < columns; ++x)
        {
            int32_t red, green, blue;
            ReadScreenPixel(in, backBuffer->GetFormat(), x, y, red, green, blue);
            if (filter)
                filter(x, y, red, green, blue);
            // The filter may push a channel out of 0 to 255; masking wraps it rather than
            // clamping, so 300 becomes 44 and -1 becomes 255.
            row[x] = DxArgb(255, red & 0xFF, green & 0xFF, blue & 0xFF);
        }
    }
    backBuffer->Unlock();
    texture->Unlock();
    texture->PreLoad();
    m_texture = std::move(texture);
    // The picture and its texture both take the screen's size, so source coordinates in later
    // blits map one to one onto grabbed pixels.
    m_textureWidth = m_width = float(width);
    m_textureHeight = m_height = float(height);
    device->BeginScene();
    return true;
}

bool KGraphicD3D::GrabFrontBuffer()
{
    // Kept: the software display has no front buffer to read; this grabs the frame being drawn.
    return GrabBackBuffer(nullptr);
}

bool KGraphicD3D::SaveScreenshot(const char* fileName, int32_t format, int32_t width, int32_t height)
{
    KDxDevice* device = s_shared.device;
    const KDxSurfacePtr backBuffer = s_shared.backBuffer;
    // The format must lie between kImageBmp and kImagePng inclusive; anything else fails before
    // the scene is touched.
    if (!device || !backBuffer || !fileName || format < kImageBmp || format > kImagePng)
        return false;
    device->EndScene();
    KGraphicD3D grab;
    if (!grab.GrabBackBuffer(nullptr))
        return false;
    const float screenWidth = s_shared.width, screenHeight = s_shared.height;
    // Scaling needs both sizes positive; a zero or negative in either one saves the screen at its
    // own size.
    const bool scaled = width > 0 && height > 0;
    if (!scaled)
    {
        width = s_shared.width;
        height = s_shared.height;
    }
    else
    {
        // The grabbed frame is drawn shrunk or stretched into the top-left corner of the back
        // buffer, and that region is read below as the scaled shot.
        grab.BlitStretch(0, 0, screenWidth, screenHeight, 0, 0, float(width), float(height), 1, 0);
    }
    // Clamped so a size larger than the back buffer never reads past its rows or columns.
    width = std::min<int32_t>(width, backBuffer->GetWidth());
    height = std::min<int32_t>(height, backBuffer->GetHeight());
    KImage image;
    bool read = image.Create(width, height, false);
    KDxLockedRect locked;
    if (read && backBuffer->Lock(locked) == KDxResult::Ok)
    {
        for (int32_t y = 0; y < height; ++y)
        {
            uint8_t* row = image.GetRow(y);
            for (int32_t x = 0; x < width; ++x, row += 4)
            {
                int32_t red, green, blue;
                ReadScreenPixel(locked, backBuffer->GetFormat(), x, y, red, green, blue);
                // Each image pixel is four bytes in red, green, blue, alpha order, with alpha
                // always opaque.
                row[0] = uint8_t(red);
                row[1] = uint8_t(green);
                row[2] = uint8_t(blue);
                row[3] = 255;
            }
        }
        backBuffer->Unlock();
    }
    else
    {
        read = false;
    }
    if (scaled)
        grab.Blit(0, 0, screenWidth, screenHeight, 0, 0, false, false);
    // The file is written only when the image was created and the back buffer could be locked and
    // read.
    const bool written = read && image.SaveFile(fileName, format);
    device->BeginScene();
    return written;
}
