// A surface of the software device: a block of pixels in one format that can be locked, filled
// with a colour, drawn into (back buffers) or sampled (textures), and lost when the window's
// surface is recreated. Made by KDxDisplay; shared between its owner and the device.
#pragma once

#include "engine/dx/KDxTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

enum class KDxSurfaceKind : uint8_t
{
    Texture,
    BackBuffer,
    Primary, // what the window shows; presented by the display
};

struct KDxLockedRect
{
    uint8_t* bits = nullptr;
    int32_t pitch = 0; // bytes from one row to the next
};

class KDxSurface
{
public:
    KDxSurface(int32_t width, int32_t height, KDxFormat format, KDxSurfaceKind kind);
    KDxSurface(const KDxSurface&) = delete;
    KDxSurface& operator=(const KDxSurface&) = delete;

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    KDxFormat GetFormat() const { return m_format; }
    KDxSurfaceKind GetKind() const { return m_kind; }
    int32_t GetPitch() const { return m_pitch; }

    // Fails while lost or already locked.
    KDxResult Lock(KDxLockedRect& out);
    KDxResult Unlock();
    bool IsLocked() const { return m_locked; }

    bool IsLost() const { return m_lost; }
    void MarkLost() { m_lost = true; }
    // Makes the surface usable again; its pixels are kept.
    KDxResult Restore();

    // Fills the rectangle (the whole surface when null) with a pixel value of the surface's format.
    KDxResult Fill(const KDxRect* rect, uint32_t value);

    // Converts the texels into the form the device samples; done again only after an Unlock.
    void PreLoad();
    // The texels as A8R8G8B8, rows GetTexelStride() texels apart.
    const uint32_t* GetTexels();
    int32_t GetTexelStride() const;

    // Direct access for the device's own drawing and reading.
    uint8_t* GetBits() { return m_pixels.data(); }
    const uint8_t* GetBits() const { return m_pixels.data(); }
    uint32_t* GetRow32(int32_t y) { return reinterpret_cast<uint32_t*>(m_pixels.data() + y * m_pitch); }
    uint16_t* GetRow16(int32_t y) { return reinterpret_cast<uint16_t*>(m_pixels.data() + y * m_pitch); }

private:
    int32_t m_width;
    int32_t m_height;
    KDxFormat m_format;
    KDxSurfaceKind m_kind;
    int32_t m_pitch;
    bool m_locked = false;
    bool m_lost = false;
    bool m_texelsStale = true;
    std::vector<uint8_t> m_pixels;
    std::vector<uint32_t> m_texels; // the A8R8G8B8 copy of a 16-bit texture
};

using KDxSurfacePtr = std::shared_ptr<KDxSurface>;
