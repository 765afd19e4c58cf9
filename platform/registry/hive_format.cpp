#include "platform/registry/hive_format.h"

#include <charconv>

namespace orvella {
namespace {

constexpr std::string_view kHeader = "orvella registry 1";

void Escape(std::string_view bytes, std::string* out) {
    static const char kHex[] = "0123456789ABCDEF";
    for (char c : bytes) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '%') {
            *out += '%';
            *out += kHex[u >> 4];
            *out += kHex[u & 15];
        } else {
            *out += c;
        }
    }
}

bool Unescape(std::string_view field, std::string* out) {
    out->clear();
    for (size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
        if (c != '%') {
            *out += c;
            continue;
        }
        unsigned byte = 0;
        const char* hex = field.data() + i + 1;
        if (i + 2 >= field.size() || std::from_chars(hex, hex + 2, byte, 16).ptr != hex + 2)
            return false;
        *out += static_cast<char>(byte);
        i += 2;
    }
    return true;
}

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
        current = &root;
        for (const std::string& part : parts)
            current = &current->AddChild(part);
        return true;
    }
    if (f[0] == "V" && f.size() == 4) {
        std::string name;
        DWORD type = 0;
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
        Escape(path, out);
        *out += '\n';
    }
    for (const RegValue& v : node.values) {
        *out += "V\t";
        Escape(v.name, out);
        *out += '\t';
        *out += std::to_string(v.type);
        *out += '\t';
        Escape(v.data, out);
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
    if (text.substr(0, lineEnd) != kHeader)
        return false;
    RegNode* current = root;
    while (lineEnd != std::string_view::npos) {
        size_t start = lineEnd + 1;
        lineEnd = text.find('\n', start);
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
