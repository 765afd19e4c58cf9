/*
 * Cuts an INI text into classified lines without copying it: each Line holds views and offsets
 * into the caller's text, which must outlive them. LineCursor::Next moves on one line per call and
 * sorts it by its first character or its first "=". FindSection runs a cursor over the headers to
 * give the range in which lookups then search for keys.
 */
#include "platform/profile/ini_lines.h"

namespace orvella::ini {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// ASCII letters alone fold, so the bytes of a UTF-8 character compare exactly, whatever the
// locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Unquote(std::string_view s) {
    // Needs two characters, or a lone quote would count as both ends. Blanks inside the quotes
    // survive, as Next trims before unquoting.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

} // namespace

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return TrimTrailing(s);
}

std::string_view TrimTrailing(std::string_view s) {
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::string_view LineEnding(std::string_view text) {
    std::size_t lf = text.find('\n');
    return lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

bool LineCursor::Next(Line& line) {
    if (m_pos >= m_text.size())
        return false;
    std::size_t lf = m_text.find('\n', m_pos);
    line = Line{};
    line.begin = m_pos;
    line.end = lf == std::string_view::npos ? m_text.size() : lf;
    line.next = lf == std::string_view::npos ? m_text.size() : lf + 1;
    if (line.end > line.begin && line.end < line.next && m_text[line.end - 1] == '\r')
        --line.end;
    m_pos = line.next;

    std::string_view raw = m_text.substr(line.begin, line.end - line.begin);
    // Editors may start a UTF-8 file with a byte-order mark; it is not part
    // of the first line, which is often the first section's header.
    if (line.begin == 0 && raw.starts_with(kUtf8Mark))
        raw.remove_prefix(kUtf8Mark.size());
    std::string_view body = Trim(raw);
    if (body.empty())
        return true;
    if (body.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (body.front() == '[') {
        line.kind = LineKind::Section;
        // Text after "]" is ignored. Without a "]" the length is npos - 1, which substr cuts to
        // the rest of the line, so "[Main" also names Main.
        line.name = Trim(body.substr(1, body.find(']') - 1));
    } else if (std::size_t eq = body.find('='); eq != std::string_view::npos && eq > 0) {
        line.kind = LineKind::Key;
        line.name = TrimTrailing(body.substr(0, eq));
        std::string_view value = Trim(body.substr(eq + 1));
        line.value = Unquote(value);
        // In "k = 'x'" at offset 0 this is 4, the opening quote, while value is x; in "k=" it is
        // 2, just past the "=".
        line.valueBegin = value.empty()
                              ? static_cast<std::size_t>(body.data() - m_text.data()) + eq + 1
                              : static_cast<std::size_t>(value.data() - m_text.data());
    } else {
        line.kind = LineKind::Other;
    }
    return true;
}

std::optional<SectionSpan> FindSection(std::string_view text, std::string_view name) {
    LineCursor cursor(text);
    std::optional<SectionSpan> found;
    for (Line line; cursor.Next(line);) {
        if (line.kind != LineKind::Section)
            continue;
        // The next header closes the section, even one of the same name: in "[a]\nx=1\n[b]" the
        // body of a runs from 4 to 8.
        if (found) {
            found->end = line.begin;
            return found;
        }
        if (SameName(line.name, name))
            found = SectionSpan{line.next, text.size()};
    }
    return found;
}

} // namespace orvella::ini
