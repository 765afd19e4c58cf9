// LOGFONT descriptions matched to installed fonts through fontconfig, with
// metric-compatible faces in place of the Windows faces documents name.
#pragma once

#include "platform/gdi/logfont.h"

#include <QFont>
#include <QRawFont>
#include <QString>

namespace orvella::gdi {

// Fonts need a QGuiApplication; without one a headless one is started on
// the offscreen platform. False when that is not possible.
bool EnsureFontSupport();

QString FaceName(const LOGFONTW& lf);
// The installed family drawn for a face name.
QString SubstituteFamily(const QString& face);
// True when the face itself is not installed and a metric-compatible
// substitute of a core Windows face is drawn instead.
bool IsCoreFaceSubstituted(const QString& face);

// A font whose em height in pixels is emPixels (lfHeight < 0 asks for the
// em height, > 0 for the cell height, 0 for the default).
struct MatchedFont {
    QFont font;
    QRawFont raw;
    double emPixels = 0;
    double ascent = 0;
    double descent = 0;
    double stretch = 1.0; // lfWidth against the face's own average width
    QString cacheKey;     // names the face and size for glyph caches
};
MatchedFont MatchFont(const LOGFONTW& lf, double pixelsPerUnit, bool antialias);
// The same, kept per thread for the fonts in use.
const MatchedFont& CachedFont(const LOGFONTW& lf, double pixelsPerUnit, bool antialias);

} // namespace orvella::gdi
