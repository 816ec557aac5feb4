// A widget that shows part of a picture: the visible part of its rectangle, cut from the
// picture at a source corner. Buttons use one to show a frame of their five-frame strip.
#pragma once

#include "engine/KGraphic.h"
#include "engine/KWidget.h"

class KWidgetImage : public KWidget
{
public:
    using KWidget::KWidget;

    // The picture is not owned.
    void SetImage(KGraphic* picture, float sourceX, float sourceY);
    KGraphic* GetImage() const { return m_picture; }

    void Draw(int32_t screenX, int32_t screenY, int32_t offsetX, int32_t offsetY, int32_t visibleWidth,
              int32_t visibleHeight, float alpha) override;

private:
    KGraphic* m_picture = nullptr;
    float m_sourceX = 0;
    float m_sourceY = 0;
};
