// The line structure of an INI text: section headers, key lines, comments.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace orvella::ini {

enum class LineKind { Blank, Comment, Section, Key, Other };

struct Line {
    LineKind kind = LineKind::Blank;
    std::string_view name;      // section or key name, trimmed
    std::string_view value;     // key's value, trimmed, one pair of quotes removed
    std::size_t begin = 0;      // offset of the line
    std::size_t valueBegin = 0; // offset of the value's first non-blank, or after "="
    std::size_t end = 0;        // offset of the line ending (or of the text's end)
    std::size_t next = 0;       // offset of the following line
};

// Walks the lines of a text that uses LF or CRLF line endings, from a
// line's offset on.
class LineCursor {
  public:
    explicit LineCursor(std::string_view text, std::size_t from = 0) : m_text(text), m_pos(from) {}
    bool Next(Line& line);

  private:
    std::string_view m_text;
    std::size_t m_pos;
};

// Where a section's body lies: from the line after its header up to the
// next header or the end of the text.
struct SectionSpan {
    std::size_t body = 0;
    std::size_t end = 0;
};

// The first section of that name; lookups and edits use it alone.
std::optional<SectionSpan> FindSection(std::string_view text, std::string_view name);

std::string_view Trim(std::string_view s);
std::string_view TrimTrailing(std::string_view s);
// Section and key names compare without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b);
// "\r\n" when the text's first line ends so, else "\n".
std::string_view LineEnding(std::string_view text);

} // namespace orvella::ini
