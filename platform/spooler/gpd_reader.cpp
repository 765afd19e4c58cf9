/*
 * Turns GPD text into a tree of GpdEntry by recursive descent: Entries reads a run of entries,
 * Entry reads one and calls Entries again for its block. Includes are parsed by a nested Parser
 * that adds to the same parent and shares one macro table, so the order of the text decides which
 * macros a value can see. An error at any level fails the whole read, and the caller's root is
 * replaced only on success. The helpers at the end take single values apart.
 */
#include "platform/spooler/gpd_reader.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace orvella::spool {
namespace {

constexpr size_t kMaxFileBytes = 1 << 20;
// The top level is depth 0 and a block at depth 16 is refused, so blocks nest at most 15 deep.
// This bounds the recursion.
constexpr int kMaxDepth = 16;
// Counts nesting, not the total number of includes, so a file that includes itself ends in failure
// rather than an endless recursion.
constexpr int kMaxIncludes = 8;

bool IsKeywordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '?';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    // An empty file is accepted and gives empty text; the size is checked once everything has been
    // read.
    return text.size() <= kMaxFileBytes;
}

class Parser {
  public:
    Parser(std::map<std::string, std::string>& macros, int includes)
        : m_macros(macros), m_includes(includes) {}

    // base: the file's own path, "" for text without includes.
    bool Parse(std::string_view text, const std::string& base, GpdEntry& root) {
        // Only a view is kept, so the text has to live until Parse returns.
        m_text = text;
        m_pos = 0;
        m_base = base;
        return Entries(root, 0);
    }

  private:
    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return m_text[m_pos]; }

    void SkipBlank(bool lines) {
        while (!AtEnd()) {
            char c = Peek();
            if (c == '*' && m_text.substr(m_pos, 2) == "*%") {
                size_t end = m_text.find('\n', m_pos);
                // Stops on the newline rather than behind it, so a caller that skips blanks within
                // one line still sees the line end.
                m_pos = end == std::string_view::npos ? m_text.size() : end;
            } else if (c == ' ' || c == '\t' || c == '\r' || (lines && c == '\n')) {
                ++m_pos;
            } else {
                return;
            }
        }
    }

    bool Entries(GpdEntry& parent, int depth) {
        for (;;) {
            SkipBlank(true);
            // The end of the text is right only at the top level, and a closing brace only inside
            // a block. An included file starts at depth 0 again, so its braces have to balance
            // within it.
            if (AtEnd())
                return depth == 0;
            if (Peek() == '}') {
                ++m_pos;
                return depth > 0;
            }
            if (!Entry(parent, depth))
                return false;
        }
    }

    bool Entry(GpdEntry& parent, int depth) {
        // The star is optional, which lets the plain "Name: value" lines of a macro group pass
        // through the same code.
        if (Peek() == '*')
            ++m_pos;
        size_t start = m_pos;
        while (!AtEnd() && IsKeywordChar(Peek()))
            ++m_pos;
        GpdEntry entry;
        entry.keyword = std::string(m_text.substr(start, m_pos - start));
        SkipBlank(false);
        if (entry.keyword.empty() || AtEnd() || Peek() != ':')
            return false;
        ++m_pos;
        if (!Value(entry.value))
            return false;
        // Line ends are skipped too, so the opening brace may stand on a later line than the
        // keyword.
        SkipBlank(true);
        if (!AtEnd() && Peek() == '{') {
            ++m_pos;
            if (depth + 1 >= kMaxDepth || !Entries(entry, depth + 1))
                return false;
        }
        // The Include entry itself is not kept; the entries of the included file take its place in
        // the parent.
        if (entry.keyword == "Include")
            return Include(GpdUnquote(entry.value), parent);
        // The names are entered once the block is closed, so macros in one block cannot refer to
        // each other, while later blocks can use them. A repeated name replaces the earlier value.
        if (entry.keyword == "Macros")
            for (const GpdEntry& macro : entry.children)
                m_macros[macro.keyword] = macro.value;
        parent.children.push_back(std::move(entry));
        return true;
    }

    // To the end of the line or a brace outside quotes.
    bool Value(std::string& value) {
        size_t start = m_pos;
        bool quoted = false;
        while (!AtEnd()) {
            char c = Peek();
            // Braces inside quotes are part of the value. A line end stops the value even there,
            // and the open quote then makes it malformed.
            if (c == '"')
                quoted = !quoted;
            else if (c == '\n' || (!quoted && (c == '{' || c == '}')))
                break;
            ++m_pos;
        }
        if (quoted)
            return false;
        std::string_view v = Trim(m_text.substr(start, m_pos - start));
        // Stored macro values were themselves read here, so one lookup is enough for a chain. An
        // unknown name stays as "=Name".
        if (v.size() > 1 && v.front() == '=') {
            auto macro = m_macros.find(std::string(v.substr(1)));
            if (macro != m_macros.end()) {
                value = macro->second;
                return true;
            }
        }
        value = std::string(v);
        return true;
    }

    bool Include(const std::string& name, GpdEntry& parent) {
        // A name with a slash is refused, so the file is looked for only in the two folders below.
        if (m_base.empty() || name.empty() || name.find('/') != std::string::npos ||
            m_includes >= kMaxIncludes)
            return false;
        // Without a slash rfind gives npos, and npos + 1 is 0, so the folder is empty and the path
        // relative.
        std::string folder = m_base.substr(0, m_base.rfind('/') + 1);
        std::string text;
        std::string path = folder + name;
        if (!ReadWholeFile(path, text)) {
            path = folder + "3/" + name;
            if (!ReadWholeFile(path, text))
                return false;
        }
        Parser inner(m_macros, m_includes + 1);
        // The path where the file was found becomes the new base, so includes inside a file from
        // "3/" are looked for beside it first.
        return inner.Parse(text, path, parent);
    }

    std::map<std::string, std::string>& m_macros;
    int m_includes;
    std::string_view m_text;
    size_t m_pos = 0;
    std::string m_base;
};

} // namespace

const GpdEntry* GpdEntry::Child(std::string_view name) const {
    for (const GpdEntry& child : children)
        if (child.keyword == name)
            return &child;
    return nullptr;
}

std::string GpdEntry::ChildValue(std::string_view name) const {
    const GpdEntry* child = Child(name);
    return child ? child->value : std::string();
}

bool ReadGpdFile(const std::string& path, GpdEntry& root) {
    std::string text;
    if (!ReadWholeFile(path, text))
        return false;
    std::map<std::string, std::string> macros;
    GpdEntry parsed;
    if (!Parser(macros, 0).Parse(text, path, parsed))
        return false;
    root = std::move(parsed);
    return true;
}

bool ParseGpdText(std::string_view text, GpdEntry& root) {
    std::map<std::string, std::string> macros;
    GpdEntry parsed;
    if (text.size() > kMaxFileBytes || !Parser(macros, 0).Parse(text, "", parsed))
        return false;
    root = std::move(parsed);
    return true;
}

bool ParseGpdPair(std::string_view value, long& first, long& second) {
    value = Trim(value);
    // An empty value already fails the prefix test, so back() is not reached for it.
    if (value.substr(0, 5) != "PAIR(" || value.back() != ')')
        return false;
    // "PAIR(600, 600)" has 14 characters; 8 of them from position 5 give "600, 600".
    std::string_view inner = value.substr(5, value.size() - 6);
    size_t comma = inner.find(',');
    if (comma == std::string_view::npos)
        return false;
    auto number = [](std::string_view s, long& n) {
        s = Trim(s);
        // from_chars does not skip blanks, hence the Trim. Requiring the end of the text refuses a
        // third number or a unit behind the second.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        return !s.empty() && ec == std::errc() && end == s.data() + s.size();
    };
    return number(inner.substr(0, comma), first) && number(inner.substr(comma + 1), second);
}

std::string GpdUnquote(std::string_view value) {
    value = Trim(value);
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

} // namespace orvella::spool
