/*
 * Writes a registry tree as lines of tab-separated fields and builds it again from them.
 * SerializeHive walks the tree depth first, each key's values straight after its K line; ParseHive
 * checks the header and feeds the lines to ParseLine, which keeps the key named last in current.
 * Tabs and line feeds inside a field are escaped, which is what lets plain splitting find the
 * lines and fields.
 */
#include "platform/registry/hive_format.h"

#include "platform/kernel/hex.h"

#include <charconv>
#include <cstdint>

namespace orvella {
namespace {

constexpr std::string_view kHeader = "orvella registry 1";

bool Escaped(std::uint8_t b) {
    return b < 0x20 || b == 0x7F;
}

// A raw control byte means the line was not written by SerializeHive.
bool Unescape(std::string_view field, std::string* out) {
    for (char c : field)
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    return PercentUnescape(field, *out);
}

// Gives at least one field even for an empty line, so f[0] exists; "V\t\t1\tx" gives four, the
// name being empty.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

bool ParseLine(std::string_view line, RegNode& root, RegNode*& current) {
    std::vector<std::string_view> f = Fields(line);
    std::string text;
    if (f[0] == "K" && f.size() == 2) {
        std::vector<std::string> parts;
        if (!Unescape(f[1], &text) || !SplitKeyPath(text, false, &parts) || parts.empty())
            return false;
        // Paths are absolute, so each K line starts again at the root; AddChild creates missing
        // parents on the way.
        current = &root;
        for (const std::string& part : parts)
            current = &current->AddChild(part);
        return true;
    }
    if (f[0] == "V" && f.size() == 4) {
        std::string name;
        DWORD type = 0;
        // The digits must fill the field and fit a DWORD: "1x", "-1" and an empty type are
        // refused.
        auto [end, err] = std::from_chars(f[2].data(), f[2].data() + f[2].size(), type);
        if (err != std::errc() || end != f[2].data() + f[2].size() || f[2].empty() ||
            !Unescape(f[1], &name) || !Unescape(f[3], &text))
            return false;
        current->SetValue(name, type, std::move(text));
        return true;
    }
    return false;
}

void SerializeKey(const RegNode& node, const std::string& path, std::string* out) {
    if (!path.empty()) {
        *out += "K\t";
        AppendPercentEscaped(*out, path, Escaped);
        *out += '\n';
    }
    // Values must come before the children, or reading would put them under the child named last.
    for (const RegValue& v : node.values) {
        *out += "V\t";
        AppendPercentEscaped(*out, v.name, Escaped);
        *out += '\t';
        *out += std::to_string(v.type);
        *out += '\t';
        AppendPercentEscaped(*out, v.data, Escaped);
        *out += '\n';
    }
    for (const RegNode& child : node.children)
        SerializeKey(child, path.empty() ? child.name : path + "\\" + child.name, out);
}

} // namespace

bool ParseHive(std::string_view text, RegNode* root) {
    *root = RegNode{};
    if (text.empty())
        return true;
    size_t lineEnd = text.find('\n');
    // Without a line feed this compares the whole text, so a header alone is a valid, empty hive.
    if (text.substr(0, lineEnd) != kHeader)
        return false;
    RegNode* current = root;
    while (lineEnd != std::string_view::npos) {
        size_t start = lineEnd + 1;
        lineEnd = text.find('\n', start);
        // The line feed that ends the last line leaves one empty line, which is skipped below.
        std::string_view line =
            text.substr(start, lineEnd == std::string_view::npos ? lineEnd : lineEnd - start);
        // Addresses in the tree move as keys are added: current is re-found
        // by each K line, and V lines only change values.
        if (!line.empty() && !ParseLine(line, *root, current))
            return false;
    }
    return true;
}

std::string SerializeHive(const RegNode& root) {
    std::string out(kHeader);
    out += '\n';
    SerializeKey(root, std::string(), &out);
    return out;
}

} // namespace orvella
