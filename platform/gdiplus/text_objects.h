// Fonts, brushes and string formats for drawing and measuring text.
#pragma once

#include "platform/gdi/logfont.h"
#include "platform/gdiplus/gdiplus_types.h"

namespace Gdiplus {

class Font {
  public:
    // The font selected in the context, its size in the context's device pixels.
    explicit Font(HDC hdc);
    Font(HDC hdc, const LOGFONTA* font);
    Status GetLastStatus() const { return m_status; }
    const LOGFONTW& LogFont() const { return m_lf; }
    // Device pixels per logical unit of the context it was made on.
    double PixelsPerUnit() const { return m_pixelsPerUnit; }

  private:
    void Take(HDC hdc, const LOGFONTW& lf);

    LOGFONTW m_lf{};
    double m_pixelsPerUnit = 1;
    Status m_status = Ok;
};

class Brush {
  public:
    virtual ~Brush() = default;
    virtual Color Fill() const = 0;
};

class SolidBrush : public Brush {
  public:
    explicit SolidBrush(const Color& color) : m_color(color) {}
    Color Fill() const override { return m_color; }
    Status GetColor(Color* color) const;
    Status SetColor(const Color& color);

  private:
    Color m_color;
};

inline constexpr INT StringFormatFlagsNoWrap = 0x00001000;
inline constexpr LANGID LANG_NEUTRAL = 0;

class StringFormat {
  public:
    explicit StringFormat(INT formatFlags = 0, LANGID language = LANG_NEUTRAL)
        : m_flags(formatFlags), m_language(language) {}
    INT GetFormatFlags() const { return m_flags; }
    LANGID GetLanguage() const { return m_language; }

  private:
    INT m_flags;
    LANGID m_language;
};

} // namespace Gdiplus
