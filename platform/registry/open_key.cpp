/*
 * Turns an HKEY into the tree node it stands for, and copies results out under the Reg* buffer
 * rules. A handle holds a hive, a path and access rights but no node, so the node is looked up by
 * path in a tree loaded for the call and lives no longer than that tree.
 */
#include "platform/registry/open_key.h"

#include "platform/kernel/last_error.h"
#include "platform/registry/registry.h"

#include <cstring>

namespace orvella {

LONG ResolveKey(HKEY key, OpenKey* out) {
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
        *out = OpenKey{
            key == HKEY_CURRENT_USER ? Hive::CurrentUser : Hive::LocalMachine, {}, KEY_ALL_ACCESS};
        return ERROR_SUCCESS;
    }
    auto* object = LookupHandle<KeyObject>(reinterpret_cast<HANDLE>(key));
    if (!object)
        return ERROR_INVALID_HANDLE;
    *out = object->key;
    return ERROR_SUCCESS;
}

LONG CheckAccess(const OpenKey& key, REGSAM needed) {
    // All needed bits must be there: access 0x1 against needed 0x3 leaves 0x1 and is refused.
    return (key.access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG FindOpenKey(RegNode& root, const OpenKey& key, RegNode** node) {
    *node = FindKey(root, key.path);
    return *node ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// A step runs only when the one before succeeded, so a missing right is reported before the hive
// is loaded. *node points into *root, which must outlive it.
LONG ReadOpenKey(HKEY key, REGSAM needed, RegNode* root, RegNode** node) {
    OpenKey open;
    LONG r = ResolveKey(key, &open);
    if (r == ERROR_SUCCESS)
        r = CheckAccess(open, needed);
    if (r == ERROR_SUCCESS)
        r = LoadHive(open.hive, root);
    if (r == ERROR_SUCCESS)
        r = FindOpenKey(*root, open, node);
    return r;
}

LONG CopyOut(const std::string& bytes, LPBYTE data, LPDWORD size) {
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    if (!size)
        return ERROR_SUCCESS;
    // The capacity is saved before *size is overwritten, so a caller whose buffer is too small
    // still learns the size needed.
    DWORD room = *size;
    *size = static_cast<DWORD>(bytes.size());
    if (!data)
        return ERROR_SUCCESS;
    if (room < bytes.size())
        return ERROR_MORE_DATA;
    std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD length) {
    if (!buffer || !length)
        return ERROR_INVALID_PARAMETER;
    // An equal length is refused too, as the zero needs a byte: a 3-character name needs *length
    // of at least 4 and sets it to 3. On failure *length stays as it was.
    if (*length <= name.size())
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

} // namespace orvella
