// A surface of the software device: a block of pixels in one format that can be locked, filled
// with a colour, drawn into (back buffers) or sampled (textures), and lost when the window's
// surface is recreated. Made by KDxDisplay; shared between its owner and the device.
#pragma once

#include "engine/software/KDxTypes.h"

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
    // The same fill, made only when its pixels are first read or drawn over in part: an opaque
    // draw that reaches them first makes it unneeded (the frame's clear under a full background).
    KDxResult FillDeferred(const KDxRect& rect, uint32_t value);

    // Converts the texels into the form the device samples; done again only after an Unlock.
    void PreLoad();
    // The texels as A8R8G8B8, rows GetTexelStride() texels apart.
    const uint32_t* GetTexels();
    // Every texel has alpha 255; looked at once after each change.
    bool AreTexelsOpaque();
    int32_t GetTexelStride() const;

    // Direct access to the pixels, with every deferred fill made.
    uint8_t* GetBits()
    {
        MakeDeferredFills();
        return m_pixels.data();
    }
    uint32_t* GetRow32(int32_t y)
    {
        MakeDeferredFills();
        return DrawRow32(y);
    }
    uint16_t* GetRow16(int32_t y)
    {
        MakeDeferredFills();
        return DrawRow16(y);
    }
    bool HasDeferredFill() const { return m_deferredRows != 0; }
    // The pixels as they would read now, deferred fills made in the copy only; for tests.
    std::vector<uint8_t> CopyPixels() const;

    // The device's own drawing: PrepareRow before writing pixels left..right - 1 of row y, with
    // overwrite when each of them is written without being read; then the row itself.
    bool IsRowDeferred(int32_t y) const
    {
        return m_deferredRows != 0 && m_deferred[y].left < m_deferred[y].right;
    }
    void PrepareRow(int32_t y, int32_t left, int32_t right, bool overwrite)
    {
        if (IsRowDeferred(y))
            PrepareDeferredRow(y, left, right, overwrite);
    }
    uint32_t* DrawRow32(int32_t y) { return reinterpret_cast<uint32_t*>(m_pixels.data() + y * m_pitch); }
    uint16_t* DrawRow16(int32_t y) { return reinterpret_cast<uint16_t*>(m_pixels.data() + y * m_pitch); }

private:
    // What is still to be filled in one row: pixels left..right - 1 with value.
    struct DeferredFill
    {
        int32_t left = 0, right = 0;
        uint32_t value = 0;
    };
    void FillRow(int32_t y, int32_t left, int32_t right, uint32_t value);
    void PrepareDeferredRow(int32_t y, int32_t left, int32_t right, bool overwrite);
    void MakeDeferredFills()
    {
        if (m_deferredRows != 0)
            MakeAllDeferredFills();
    }
    void MakeAllDeferredFills();

    int32_t m_width;
    int32_t m_height;
    KDxFormat m_format;
    KDxSurfaceKind m_kind;
    int32_t m_pitch;
    bool m_locked = false;
    bool m_lost = false;
    bool m_texelsStale = true;
    int8_t m_texelsOpaque = -1; // not known
    std::vector<uint8_t> m_pixels;
    std::vector<uint32_t> m_texels;       // the A8R8G8B8 copy of a 16-bit texture
    std::vector<DeferredFill> m_deferred; // one a row, once a deferred fill was asked for
    int32_t m_deferredRows = 0;           // rows with something left to fill
};

using KDxSurfacePtr = std::shared_ptr<KDxSurface>;
