// A graphics object on a device context: coordinates are the context's
// device pixels under a world transform of its own.
#pragma once

#include "platform/gdiplus/image.h"
#include "platform/gdiplus/text_objects.h"

#include <vector>

namespace Gdiplus {

class Graphics {
  public:
    explicit Graphics(HDC hdc);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    Status GetLastStatus() const { return m_status; }
    Status SetPageUnit(Unit unit);
    Unit GetPageUnit() const { return m_unit; }
    Status SetSmoothingMode(SmoothingMode mode);
    GraphicsState Save();
    Status Restore(GraphicsState state);
    Status SetTransform(const Matrix* matrix);
    Status GetTransform(Matrix* matrix) const;
    Status ResetTransform();
    Status TranslateTransform(REAL dx, REAL dy);
    Status RotateTransform(REAL degrees);
    // Plays a metafile into the rectangle, antialiased.
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, const RectF& rect);
    // The box the text takes when laid out in layout (wrapping at its width
    // unless the format says not to).
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                         RectF* boundingBox) const;
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                         const StringFormat* format, RectF* boundingBox) const;
    Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                      const StringFormat* format, const Brush* brush);

  private:
    struct State {
        QTransform world;
        Unit unit;
        bool antialias;
    };

    Status Fail(Status status) const;
    QTransform ToDevice() const;

    HDC m_hdc;
    QTransform m_world;
    Unit m_unit = UnitDisplay;
    bool m_antialias = true;
    std::vector<State> m_saved;
    mutable Status m_status = Ok;
};

} // namespace Gdiplus
