// The whole-frame view and the fade of the software display.
#include "engine/software/KDxView.h"

// Sets the target, viewport and the states that allow only one value, then clears if asked. The
// projection and view are set last, so the clear does not depend on them.
void DxSetView(KDxDevice& device, const KDxSurfacePtr& backBuffer, int16_t width, int16_t height,
               float offsetX, float offsetY, float angle, float zoom, bool clear, uint32_t clearColor)
{
    device.SetRenderTarget(backBuffer);
    device.SetViewport({0, 0, width, height, 0, 1});
    device.SetRenderState(KDxRenderState::Lighting, 0);
    device.SetRenderState(KDxRenderState::DepthTest, 0);
    device.SetRenderState(KDxRenderState::Cull, static_cast<uint32_t>(KDxCull::None));
    device.SetRenderState(KDxRenderState::VertexColor, 1);
    if (clear)
        device.Clear(clearColor);
    device.SetTransform(KDxTransform::Projection, KDxMatrix::Orthographic(width, height, -100, 100));
    // Row vectors apply left to right. First the screen centre, vertex (width / 2, -height / 2),
    // moves to the origin. Then it turns and zooms with z flattened, and then the offset shifts
    // it. Integer halves: a width of 641 uses 320.
    device.SetTransform(KDxTransform::View,
                        KDxMatrix::Translation(float(-(width / 2)), float(height / 2), 0) *
                            KDxMatrix::RotationZ(angle) * KDxMatrix::Scaling(zoom, zoom, 0) *
                            KDxMatrix::Translation(offsetX, offsetY, 0));
}

void DxDrawFade(KDxDevice& device, const KDxSurfacePtr& backBuffer, int16_t width, int16_t height,
                float brightness)
{
    DxSetView(device, backBuffer, width, height, 0, 0, 0, 1, false, 0);
    // Clamped to 0..1, so brightness 0.75 gives alpha 0.25 and a top byte of 63 (63.75 truncated),
    // over black RGB.
    float alpha = 1 - brightness;
    if (alpha < 0)
        alpha = 0;
    if (alpha > 1)
        alpha = 1;
    const uint32_t black = static_cast<uint32_t>(alpha * 255) << 24;
    // Negative because screen y runs down and vertex y runs up.
    const float w = width, h = -float(height);
    KDxVertex corners[6];
    // Two triangles, (0, 1, 2) and (3, 4, 5), cover the whole frame.
    const float positions[6][2] = {{0, 0}, {w, 0}, {w, h}, {w, h}, {0, h}, {0, 0}};
    for (int i = 0; i < 6; ++i)
    {
        corners[i].x = positions[i][0];
        corners[i].y = positions[i][1];
        corners[i].diffuse = black;
    }
    // No blend factors are set here. With no texture, the colour is the diffuse alone.
    device.SetRenderState(KDxRenderState::AlphaBlend, 1);
    device.SetTexture(0, nullptr);
    device.BeginScene();
    device.DrawPrimitive(KDxPrimitive::TriangleList, corners, 6);
    device.EndScene();
}
