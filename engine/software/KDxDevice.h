// The drawing device: transforms, viewport, render and texture-stage states, scenes, clears and
// primitives of pre-lit vertices, drawn into a back buffer surface. Made by the display window
// (KWindowDX) and used through it by the pictures (KGraphicD3D).
#pragma once

#include "engine/software/KDxKernels.h"
#include "engine/software/KDxRasterizer.h"
#include "engine/software/KDxSurface.h"

#include <array>
#include <cstdint>

class KDxDevice
{
public:
    explicit KDxDevice(KDxSurfacePtr renderTarget);
    KDxDevice(const KDxDevice&) = delete;
    KDxDevice& operator=(const KDxDevice&) = delete;

    KDxResult SetRenderTarget(KDxSurfacePtr target);
    const KDxSurfacePtr& GetRenderTarget() const { return m_target; }

    // Scenes only bracket drawing; draws outside one are still made.
    KDxResult BeginScene();
    KDxResult EndScene();
    bool IsInScene() const { return m_inScene; }

    // Must lie inside the render target.
    KDxResult SetViewport(const KDxViewport& viewport);
    const KDxViewport& GetViewport() const { return m_viewport; }
    // Fills the viewport with an ARGB colour. The fill is deferred: pixels an opaque draw covers
    // before anything reads them are never filled.
    KDxResult Clear(uint32_t argb);

    KDxResult SetTransform(KDxTransform which, const KDxMatrix& matrix);
    KDxResult GetTransform(KDxTransform which, KDxMatrix& out) const;

    KDxResult SetRenderState(KDxRenderState state, uint32_t value);
    uint32_t GetRenderState(KDxRenderState state) const;
    // Only stage 0 exists.
    KDxResult SetTextureStageState(int32_t stage, KDxStageState state, uint32_t value);
    KDxResult SetTexture(int32_t stage, KDxSurfacePtr texture);
    const KDxSurfacePtr& GetTexture() const { return m_texture; }

    KDxResult DrawPrimitive(KDxPrimitive type, const KDxVertex* vertices, int32_t count);

    // Off: everything is drawn by the general triangle and span path with scalar kernels; the
    // tests compare the two.
    void SetFastPaths(bool on) { m_fastPaths = on; }
    void SetKernelSet(KDxKernelSet set);

private:
    bool ToScreen(const KDxVertex& in, KDxScreenVertex& out) const;

    KDxSurfacePtr m_target;
    KDxSurfacePtr m_texture;
    KDxViewport m_viewport;
    KDxMatrix m_transforms[3];
    double m_viewProjection[4][4] = {};
    double m_combined[4][4] = {};
    bool m_viewProjectionStale = true;
    bool m_combinedStale = true;
    std::array<uint32_t, static_cast<size_t>(KDxRenderState::Count)> m_states{};
    KDxFilter m_magFilter = KDxFilter::Point;
    KDxFilter m_minFilter = KDxFilter::Point;
    KDxAddress m_addressU = KDxAddress::Wrap;
    KDxAddress m_addressV = KDxAddress::Wrap;
    bool m_inScene = false;
    bool m_fastPaths = true;
    const KDxKernels* m_kernels = nullptr;
    KDxRasterizer m_rasterizer;
    std::vector<KDxScreenVertex> m_screen;
    std::vector<uint8_t> m_valid;
};
