/*
 * Edits INI text by copying it around the change, so untouched lines keep their exact bytes.
 * SetValue looks for the section, then the key, and replaces, inserts or appends accordingly;
 * RemoveEntries filters the text line by line. Both return a new string and leave the input alone.
 */
#include "platform/profile/ini_edit.h"

#include "platform/profile/ini_lines.h"

namespace orvella::ini {
namespace {

bool EndsOpen(std::string_view text) {
    return !text.empty() && text.back() != '\n';
}

// Expects the last line to be closed already, as AppendSection makes sure, and cuts that newline
// off: "a=1\n" leaves "a=1", not blank, while "a=1\n\n" leaves an empty last line. Empty text
// counts as blank, so a first section gets no gap above it.
bool EndsWithBlankLine(std::string_view text) {
    if (text.empty())
        return true;
    std::string_view body = text.substr(0, text.size() - 1);
    std::size_t lf = body.rfind('\n');
    return Trim(lf == std::string_view::npos ? body : body.substr(lf + 1)).empty();
}

std::string AppendSection(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value) {
    std::string_view eol = LineEnding(text);
    std::string out(text);
    if (EndsOpen(out))
        out += eol;
    if (!EndsWithBlankLine(out))
        out += eol;
    out.append("[").append(section).append("]").append(eol);
    out.append(key).append("=").append(value).append(eol);
    return out;
}

} // namespace

std::string SetValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value) {
    std::optional<SectionSpan> span = FindSection(text, section);
    if (!span)
        return AppendSection(text, section, key, value);

    std::size_t insertAt = span->body;
    // Cutting the text at the section's end, not its start, keeps the cursor's offsets valid for
    // the whole text.
    LineCursor cursor(text.substr(0, span->end), span->body);
    for (Line line; cursor.Next(line);) {
        if (line.kind == LineKind::Key && SameName(line.name, key)) {
            std::string out(text.substr(0, line.valueBegin));
            out.append(value).append(text.substr(line.end));
            return out;
        }
        // In "[s]\na=1\n\n[t]" a new key for s goes in at offset 8, right after a=1, and the blank
        // line stays before [t].
        if (line.kind != LineKind::Blank)
            insertAt = line.next;
    }
    std::string_view eol = LineEnding(text);
    std::string out(text.substr(0, insertAt));
    if (EndsOpen(out))
        out += eol;
    out.append(key).append("=").append(value).append(eol);
    out.append(text.substr(insertAt));
    return out;
}

std::string RemoveEntries(std::string_view text, std::string_view section,
                          std::optional<std::string_view> key) {
    std::string out;
    out.reserve(text.size());
    bool inSection = false;
    LineCursor cursor(text);
    for (Line line; cursor.Next(line);) {
        if (line.kind == LineKind::Section)
            inSection = SameName(line.name, section);
        // The header has switched inSection on by now, so without a key it is dropped together
        // with its lines.
        bool drop =
            inSection && (!key || (line.kind == LineKind::Key && SameName(line.name, *key)));
        if (!drop)
            out.append(text.substr(line.begin, line.next - line.begin));
    }
    return out;
}

} // namespace orvella::ini
