// The standard Macintosh order of the first 258 glyphs, which the core
// Windows faces and their metric-compatible substitutes share: glyph
// indices recorded against one face name the same characters in the other.
#pragma once

namespace orvella::gdi {

// The character of glyph index, or 0 for indices outside the order and for
// the three control glyphs at its start.
char16_t MacGlyphCharacter(unsigned index);

} // namespace orvella::gdi
