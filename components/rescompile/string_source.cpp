/*
 * Parses the text form of a string table into entries. ParseStringSource cuts the source into
 * lines, ParseLine splits each at its first tab and checks the id, and Unescape decodes the text.
 * Failures travel up through error, and the top level adds the line number. The first bad line
 * ends the parsing, with the table assigned an empty list.
 */
#include "components/rescompile/string_source.h"

#include <charconv>
#include <set>

namespace orvella {

namespace {

constexpr unsigned kMaxId = 65535;

bool Unescape(std::string_view raw, std::string& text, std::string& error) {
    text.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            text.push_back(raw[i]);
            continue;
        }
        // A backslash at the very end gives '\0', which matches no escape and is refused like an
        // unknown one.
        const char next = i + 1 < raw.size() ? raw[++i] : '\0';
        if (next == 'n')
            text.push_back('\n');
        else if (next == 't')
            text.push_back('\t');
        else if (next == '\\')
            text.push_back('\\');
        else {
            error = "unknown escape";
            return false;
        }
    }
    return true;
}

bool ParseLine(std::string_view line, StringTable::Entry& entry, std::string& error) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
        error = "expected id, a tab and the text";
        return false;
    }
    unsigned id = 0;
    const char* end = line.data() + tab;
    auto [stop, ec] = std::from_chars(line.data(), end, id);
    // Parsing must stop exactly at the tab, so "12a" is refused; 70000 parses but is above kMaxId.
    if (tab == 0 || ec != std::errc() || stop != end || id > kMaxId) {
        error = "bad string id";
        return false;
    }
    entry.id = id;
    if (!Unescape(line.substr(tab + 1), entry.text, error))
        return false;
    if (entry.text.empty())
        error = "empty text";
    else if (!IsStorableText(entry.text))
        error = "text is not UTF-8 or holds a NUL byte";
    // Needs error to be empty on entry; the caller clears it first and returns at the first
    // failure.
    return error.empty();
}

} // namespace

bool ParseStringSource(std::string_view source, StringTable& table, std::string& error) {
    std::vector<StringTable::Entry> entries;
    std::set<UINT> seen;
    error.clear();
    std::size_t lineNumber = 0;
    while (!source.empty()) {
        ++lineNumber;
        const std::size_t newline = source.find('\n');
        std::string_view line = source.substr(0, newline);
        // A last line without a newline takes all that is left, which ends the loop.
        source.remove_prefix(newline == std::string_view::npos ? source.size() : newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        StringTable::Entry entry;
        if (ParseLine(line, entry, error) && !seen.insert(entry.id).second)
            error = "string id " + std::to_string(entry.id) + " repeats";
        if (!error.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + error;
            table.Assign({});
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return table.Assign(std::move(entries));
}

} // namespace orvella
