// One hive in memory: a tree of keys, each with its values.
#pragma once

#include "platform/base/wintypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvella {

// Limits Windows sets: a key name's length and how deep keys nest.
inline constexpr size_t kMaxKeyNameLength = 255;
inline constexpr size_t kMaxKeyDepth = 512;

// Registry names compare without regard to ASCII case.
bool NamesEqual(std::string_view a, std::string_view b);

// Splits a key path at its backslashes. False for an empty part (a leading or
// doubled backslash), a part longer than kMaxKeyNameLength or more than
// kMaxKeyDepth parts. A single trailing backslash is allowed when
// allowTrailing is set, as callers of the Reg* functions may write one.
bool SplitKeyPath(std::string_view path, bool allowTrailing, std::vector<std::string>* parts);

struct RegValue {
    std::string name;
    DWORD type = 0;
    std::string data;
};

struct RegNode {
    std::string name;
    std::vector<RegValue> values;  // in the order they were first set
    std::vector<RegNode> children; // sorted without regard to case

    RegNode* Child(std::string_view childName);
    // The child of that name, made when missing. Other children's addresses
    // may change.
    RegNode& AddChild(std::string_view childName, bool* created = nullptr);
    bool RemoveChild(std::string_view childName);

    RegValue* Value(std::string_view valueName);
    // An existing value keeps its name's case and place.
    void SetValue(std::string_view valueName, DWORD type, std::string data);
    bool RemoveValue(std::string_view valueName);
};

// The key at path below root, or nullptr.
RegNode* FindKey(RegNode& root, const std::vector<std::string>& path);

} // namespace orvella
