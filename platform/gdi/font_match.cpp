/*
 * Turns a LOGFONTW into a Qt font with its pixel size, metrics and horizontal stretch. CachedFont
 * looks in the calling thread's map and on a miss calls MatchFont, which reads the face name,
 * swaps in a substitute family when the face is not installed, and measures the font at a
 * reference size to work out the em height. Answers about installed families are shared by all
 * threads, while finished fonts are kept per thread. EnsureFontSupport makes the application
 * object that Qt's font classes need, so it has to succeed before any matching.
 */
#include "platform/gdi/font_match.h"

#include "platform/gdi/saturate.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace orvella::gdi {
namespace {

struct Substitute {
    // Compared with a lower-cased name, so entries in the first table must be written in lower
    // case.
    const char* face;
    const char* family;
};

// Windows faces and the installed faces with the same metrics, or the
// closest in look where none has them.
const Substitute kSubstitutes[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"arial narrow", "Liberation Sans Narrow"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"calibri", "Carlito"},
    {"cambria", "Caladea"},
    {"verdana", "DejaVu Sans"},
    {"tahoma", "DejaVu Sans"},
    {"segoe ui", "DejaVu Sans"},
    {"system", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"ms shell dlg", "Liberation Sans"},
    {"ms shell dlg 2", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"fixedsys", "Liberation Mono"},
    {"terminal", "Liberation Mono"},
    {"lucida console", "Liberation Mono"},
    {"consolas", "Liberation Mono"},
    {"georgia", "DejaVu Serif"},
    {"ms gothic", "IPAGothic"},
    {"ms pgothic", "IPAPGothic"},
    {"ms ui gothic", "IPAPGothic"},
    {"ms mincho", "IPAMincho"},
    {"ms pmincho", "IPAPMincho"},
    {"mingliu", "IPAMincho"},
    {"simsun", "IPAMincho"},
    {"nsimsun", "IPAMincho"},
    {"simhei", "IPAGothic"},
    {"meiryo", "IPAPGothic"},
};

// Full-width Japanese face names as UTF-16 spell them.
const Substitute kJapanese[] = {
    {"\xef\xbc\xad\xef\xbc\xb3 \xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf", "IPAGothic"},
    {"\xef\xbc\xad\xef\xbc\xb3 \xef\xbc\xb0\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf",
     "IPAPGothic"},
    {"\xef\xbc\xad\xef\xbc\xb3 \xe6\x98\x8e\xe6\x9c\x9d", "IPAMincho"},
    {"\xef\xbc\xad\xef\xbc\xb3 \xef\xbc\xb0\xe6\x98\x8e\xe6\x9c\x9d", "IPAPMincho"},
};

// Faces whose first 258 glyphs follow the standard Macintosh order, as do
// their substitutes.
const char* const kCoreFaces[] = {"arial", "times new roman", "courier new"};

// QGuiApplication keeps references to argc and argv, so they must live as long as the application
// does.
int g_argc = 1;
char g_arg0[] = "orvella";
char* g_argv[] = {g_arg0, nullptr};

// Compares without regard to case and remembers the answer, including a negative one. A family
// installed after it was first asked for is therefore not noticed until the process restarts.
bool Installed(const QString& family) {
    static QMutex mutex;
    static QHash<QString, bool> known;
    QMutexLocker lock(&mutex);
    auto it = known.find(family.toLower());
    if (it != known.end())
        return *it;
    bool found = false;
    for (const QString& f : QFontDatabase::families())
        if (f.compare(family, Qt::CaseInsensitive) == 0) {
            found = true;
            break;
        }
    known.insert(family.toLower(), found);
    return found;
}

} // namespace

bool EnsureFontSupport() {
    // An existing application is never replaced. A plain QCoreApplication has no font support, so
    // the cast fails and the answer is false.
    if (QCoreApplication::instance())
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    // Tested again under the lock, since another thread may have made the application while this
    // one waited.
    if (!QCoreApplication::instance()) {
        if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
            !std::getenv("WAYLAND_DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static QGuiApplication* app = new QGuiApplication(g_argc, g_argv);
        (void)app;
    }
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString FaceName(const LOGFONTW& lf) {
    int n = 0;
    // A name that fills all LF_FACESIZE units has no terminator, so the count stops at the array's
    // end.
    while (n < LF_FACESIZE && lf.lfFaceName[n])
        ++n;
    return QString::fromUtf16(lf.lfFaceName, n).trimmed();
}

QString SubstituteFamily(const QString& face) {
    // An installed face wins over the tables, so real Arial is used where it exists.
    if (!face.isEmpty() && Installed(face))
        return face;
    QString key = face.toLower();
    if (key.startsWith('@'))
        key.remove(0, 1); // vertical variants of CJK faces
    for (const Substitute& s : kSubstitutes)
        if (key == QLatin1String(s.face))
            return QString::fromLatin1(s.family);
    for (const Substitute& s : kJapanese)
        if (key == QString::fromUtf8(s.face).toLower())
            return QString::fromLatin1(s.family);
    // An unknown face is returned unchanged, which leaves the choice of a fallback to Qt.
    return face.isEmpty() ? QStringLiteral("Liberation Sans") : face;
}

bool IsCoreFaceSubstituted(const QString& face) {
    QString key = face.toLower();
    // Only the listed names can give true; a substituted face outside the list, such as "calibri",
    // gives false.
    for (const char* core : kCoreFaces)
        if (key == QLatin1String(core))
            return !Installed(face);
    return false;
}

MatchedFont MatchFont(const LOGFONTW& lf, double pixelsPerUnit, bool antialias) {
    // The font database and fontconfig behind it are asked one thread at a time.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    MatchedFont m;
    QString family = SubstituteFamily(FaceName(lf));
    QFont font(family);
    // Outline faces only: bitmap faces neither scale nor give outlines.
    font.setStyleStrategy(!antialias || lf.lfQuality == NONANTIALIASED_QUALITY
                              ? QFont::StyleStrategy(QFont::NoAntialias | QFont::ForceOutline)
                              : QFont::ForceOutline);
    // Zero means no preference and becomes normal weight. Other weights are cut to a multiple of
    // ten and held within 100 to 900, so 455 becomes 450 and 1000 becomes 900.
    font.setWeight(lf.lfWeight == 0 ? QFont::Normal
                                    : static_cast<QFont::Weight>(
                                          std::clamp<int>(lf.lfWeight / 10 * 10, 100, 900)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // The high four bits hold the family and the low two the pitch. Roman is tested first, so a
    // fixed-pitch roman face is hinted as serif.
    if ((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN)
        font.setStyleHint(QFont::Serif);
    else if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH ||
             (lf.lfPitchAndFamily & 0xF0) == FF_MODERN)
        font.setStyleHint(QFont::Monospace);
    // Heights are measured at a reference size and scaled: the ratio of em to
    // cell does not depend on the size.
    font.setPixelSize(100);
    QFontMetricsF ref(font);
    double cell = ref.ascent() + ref.descent();
    double height = std::abs(double(lf.lfHeight)) * pixelsPerUnit;
    // With 2 pixels per unit, a height of -12 gives an em of 24. With 1 pixel per unit and a
    // reference cell of 120, a height of 24 gives 24 * 100 / 120 = 20. Height 0 asks for a
    // 16-pixel cell and ignores pixelsPerUnit.
    double em = lf.lfHeight < 0   ? height
                : lf.lfHeight > 0 ? height * 100.0 / cell
                                  : 16.0 * 100.0 / cell;
    // Larger glyphs than this cover any page; font engines fail beyond it.
    em = std::min(em, 16384.0);
    if (lf.lfWidth != 0 && ref.averageCharWidth() > 0 && em > 0) {
        double wanted = std::abs(double(lf.lfWidth)) * pixelsPerUnit;
        // If the average width is 50 at the reference size, an em of 20 gives 10 pixels; a wanted
        // width of 5 then makes the stretch 0.5. The sign of lfWidth does not matter.
        m.stretch = std::clamp(wanted / (ref.averageCharWidth() * em / 100.0), 0.01, 100.0);
    }
    m.emPixels = em;
    m.ascent = ref.ascent() * em / 100.0;
    m.descent = ref.descent() * em / 100.0;
    m.font = font;
    // The key is taken while the font still has its reference size, so the real em is appended.
    // The stretch is not part of it.
    m.cacheKey = font.key() + '@' + QString::number(em, 'f', 3);
    // Below half a pixel the raw font stays invalid, so users of the result must be ready for
    // that.
    if (em >= 0.5) {
        // QFont takes whole pixels only and refuses zero; the raw font is then set to the exact
        // fractional em.
        m.font.setPixelSize(std::max(1, RoundSat(em)));
        m.raw = QRawFont::fromFont(m.font);
        if (m.raw.isValid())
            m.raw.setPixelSize(em);
    }
    return m;
}

const MatchedFont& CachedFont(const LOGFONTW& lf, double pixelsPerUnit, bool antialias) {
    // QRawFont is not shared between threads: each keeps its own.
    thread_local std::unordered_map<std::string, MatchedFont> cache;
    // The key is the raw bytes of the structure, so any difference counts, even in characters
    // after the name's terminator. Such a difference only costs a second entry.
    std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    key.append(reinterpret_cast<const char*>(&pixelsPerUnit), sizeof pixelsPerUnit);
    key.push_back(antialias ? 'a' : 'n');
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    // Clearing destroys the fonts handed out before. A returned reference is good only until a
    // later miss on the same thread finds the map full, so it should not be kept for long.
    if (cache.size() >= 256)
        cache.clear();
    return cache.emplace(key, MatchFont(lf, pixelsPerUnit, antialias)).first->second;
}

} // namespace orvella::gdi
