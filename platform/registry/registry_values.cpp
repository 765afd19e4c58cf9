// Reading, writing, deleting and listing values.
#include "platform/kernel/last_error.h"
#include "platform/registry/open_key.h"
#include "platform/registry/registry.h"

namespace {

using orvella::OpenKey;
using orvella::RegNode;

// NULL and "" both become the empty name, under which the default value is stored.
const char* NameOf(LPCSTR name) {
    return name ? name : "";
}

// Runs change on the key's node under the hive's lock; the hive is stored
// when change succeeds.
template <class Change> LONG ChangeKey(HKEY key, REGSAM needed, Change change) {
    // Rights are checked before UpdateHive is called, so a refused call does not get as far as the
    // hive.
    OpenKey open;
    LONG r = orvella::ResolveKey(key, &open);
    if (r == ERROR_SUCCESS)
        r = orvella::CheckAccess(open, needed);
    if (r != ERROR_SUCCESS)
        return r;
    return orvella::UpdateHive(open.hive, [&](RegNode& root, bool& modified) -> LONG {
        RegNode* node = nullptr;
        LONG found = orvella::FindOpenKey(root, open, &node);
        if (found != ERROR_SUCCESS)
            return found;
        LONG changed = change(*node);
        // A change that fails, such as deleting a missing value, leaves modified false.
        modified = changed == ERROR_SUCCESS;
        return changed;
    });
}

} // namespace

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    RegNode root;
    RegNode* node = nullptr;
    LONG r = orvella::ReadOpenKey(key, KEY_QUERY_VALUE, &root, &node);
    if (r != ERROR_SUCCESS)
        return r;
    const orvella::RegValue* value = node->Value(NameOf(name));
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    r = orvella::CopyOut(value->data, data, size);
    // The type is also given with ERROR_MORE_DATA, so a caller can learn type and size before it
    // allocates. After other errors *type is untouched.
    if (type && (r == ERROR_SUCCESS || r == ERROR_MORE_DATA))
        *type = value->type;
    return r;
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    if (!data && size > 0)
        return ERROR_INVALID_PARAMETER;
    // Null data gets here only with size 0, and the length of 0 then keeps the constructor from
    // reading through the pointer.
    std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    return ChangeKey(key, KEY_SET_VALUE, [&](RegNode& node) -> LONG {
        // The move gives up bytes, so this callback is good for one run only.
        node.SetValue(NameOf(name), type, std::move(bytes));
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
    return ChangeKey(key, KEY_SET_VALUE, [&](RegNode& node) -> LONG {
        return node.RemoveValue(NameOf(name)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD, LPDWORD type,
                   LPBYTE data, LPDWORD size) {
    RegNode root;
    RegNode* node = nullptr;
    LONG r = orvella::ReadOpenKey(key, KEY_QUERY_VALUE, &root, &node);
    if (r != ERROR_SUCCESS)
        return r;
    // Values count in stored order, so removing one shifts the index of those after it.
    if (index >= node->values.size())
        return ERROR_NO_MORE_ITEMS;
    const orvella::RegValue& value = node->values[index];
    // The name goes first: when it does not fit, data and *size are left alone.
    r = orvella::CopyName(value.name, name, nameLength);
    if (r == ERROR_SUCCESS)
        r = orvella::CopyOut(value.data, data, size);
    // ERROR_MORE_DATA can come from either copy, so the type is also reported when it was the name
    // that did not fit.
    if (type && (r == ERROR_SUCCESS || r == ERROR_MORE_DATA))
        *type = value.type;
    return r;
}
