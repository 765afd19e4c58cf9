/*
 * Keeps a registry key's subkeys and values in memory, with names compared without regard to ASCII
 * case. Children stay sorted by NameLess, an order AddChild upholds and the binary search behind
 * Child, AddChild and RemoveChild relies on; SetValue appends new values, which are searched one
 * by one. SplitKeyPath turns a path into the parts that FindKey then walks.
 */
#include "platform/registry/hive_tree.h"

#include <algorithm>

namespace orvella {
namespace {

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NameLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Unsigned, so bytes from 0x80 up sort after ASCII whether or not char is signed.
        return static_cast<unsigned char>(Fold(x)) < static_cast<unsigned char>(Fold(y));
    });
}

// Gives the place where name is or would be inserted, possibly the end; callers must still compare
// the name found there.
std::vector<RegNode>::iterator FirstNotBefore(std::vector<RegNode>& nodes, std::string_view name) {
    return std::lower_bound(
        nodes.begin(), nodes.end(), name,
        [](const RegNode& n, std::string_view key) { return NameLess(n.name, key); });
}

std::vector<RegValue>::iterator FindValueIn(std::vector<RegValue>& values, std::string_view name) {
    return std::find_if(values.begin(), values.end(),
                        [name](const RegValue& v) { return NamesEqual(v.name, name); });
}

} // namespace

bool NamesEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Fold(x) == Fold(y); });
}

bool SplitKeyPath(std::string_view path, bool allowTrailing, std::vector<std::string>* parts) {
    parts->clear();
    if (path.empty())
        return true;
    // Drops one backslash only: "a\b\" gives a and b, while "a\\" and "\" alone fail on an empty
    // part.
    if (allowTrailing && path.back() == '\\')
        path.remove_suffix(1);
    size_t start = 0;
    for (;;) {
        size_t end = path.find('\\', start);
        std::string_view part =
            path.substr(start, end == std::string_view::npos ? end : end - start);
        // Checked before adding, so kMaxKeyDepth parts pass and one more fails. On failure parts
        // keeps those already split.
        if (part.empty() || part.size() > kMaxKeyNameLength || parts->size() == kMaxKeyDepth)
            return false;
        parts->emplace_back(part);
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

RegNode* RegNode::Child(std::string_view childName) {
    auto it = FirstNotBefore(children, childName);
    return it != children.end() && NamesEqual(it->name, childName) ? &*it : nullptr;
}

RegNode& RegNode::AddChild(std::string_view childName, bool* created) {
    auto it = FirstNotBefore(children, childName);
    bool found = it != children.end() && NamesEqual(it->name, childName);
    if (created)
        *created = !found;
    if (found)
        return *it;
    RegNode node;
    node.name = childName;
    // Inserting moves siblings, so pointers and references to them from earlier calls may no
    // longer hold.
    return *children.insert(it, std::move(node));
}

bool RegNode::RemoveChild(std::string_view childName) {
    auto it = FirstNotBefore(children, childName);
    if (it == children.end() || !NamesEqual(it->name, childName))
        return false;
    children.erase(it);
    return true;
}

RegValue* RegNode::Value(std::string_view valueName) {
    auto it = FindValueIn(values, valueName);
    return it == values.end() ? nullptr : &*it;
}

void RegNode::SetValue(std::string_view valueName, DWORD type, std::string data) {
    RegValue* existing = Value(valueName);
    if (!existing) {
        values.push_back(RegValue{std::string(valueName), type, std::move(data)});
        return;
    }
    // The name keeps the spelling it was first set with.
    existing->type = type;
    existing->data = std::move(data);
}

bool RegNode::RemoveValue(std::string_view valueName) {
    auto it = FindValueIn(values, valueName);
    if (it == values.end())
        return false;
    values.erase(it);
    return true;
}

RegNode* FindKey(RegNode& root, const std::vector<std::string>& path) {
    RegNode* node = &root;
    // An empty path gives the root itself.
    for (const std::string& part : path)
        if (!(node = node->Child(part)))
            return nullptr;
    return node;
}

} // namespace orvella
