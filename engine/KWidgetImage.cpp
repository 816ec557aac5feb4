// Drawing part of a picture as a widget.
#include "engine/KWidgetImage.h"

void KWidgetImage::SetImage(KGraphic* picture, float sourceX, float sourceY)
{
    m_picture = picture;
    m_sourceX = sourceX;
    m_sourceY = sourceY;
}

// Cuts the visible part out of the picture at the source corner moved by the offset. With source
// (0, 40), offset (5, 0) and a visible 20 by 10, it blits the picture rectangle (5, 40)-(25, 50)
// at the screen corner, unturned, at scale 1.
void KWidgetImage::Draw(int32_t screenX, int32_t screenY, int32_t offsetX, int32_t offsetY,
                        int32_t visibleWidth, int32_t visibleHeight, float alpha)
{
    if (!m_picture || alpha == 0)
        return;
    const float x1 = m_sourceX + float(offsetX);
    const float y1 = m_sourceY + float(offsetY);
    m_picture->BlitAlphaRotateScale(x1, y1, x1 + float(visibleWidth), y1 + float(visibleHeight),
                                    int16_t(screenX), int16_t(screenY), 0, 1, alpha, false, false);
}
