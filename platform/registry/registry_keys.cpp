// Opening, creating, deleting, listing and closing keys.
#include "platform/kernel/last_error.h"
#include "platform/registry/open_key.h"
#include "platform/registry/registry.h"

namespace {

using orvella::OpenKey;
using orvella::RegNode;

// The key an HKEY stands for, and the one subKey names below it (NULL or ""
// names the key itself), to be opened with access.
LONG ResolveSubKey(HKEY key, LPCSTR subKey, REGSAM access, OpenKey* base, OpenKey* target) {
    LONG r = orvella::ResolveKey(key, base);
    if (r != ERROR_SUCCESS)
        return r;
    std::vector<std::string> parts;
    // The depth limit counts the base and the new parts together: below a base 510 keys deep, two
    // more parts fit and three are refused.
    if (!orvella::SplitKeyPath(subKey ? subKey : "", true, &parts) ||
        base->path.size() + parts.size() > orvella::kMaxKeyDepth)
        return ERROR_BAD_PATHNAME;
    *target = OpenKey{base->hive, base->path, access};
    // The base's path stays a prefix of the target's, so callers can walk just the parts from
    // base->path.size() on.
    target->path.insert(target->path.end(), parts.begin(), parts.end());
    return ERROR_SUCCESS;
}

// Moves key into a kernel object and returns its handle as an HKEY. *result is written only once
// the handle exists.
LONG Register(OpenKey key, PHKEY result) {
    HANDLE handle = orvella::RegisterHandle(std::make_unique<orvella::KeyObject>(std::move(key)));
    if (!handle)
        return ERROR_NOT_ENOUGH_MEMORY;
    *result = reinterpret_cast<HKEY>(handle);
    return ERROR_SUCCESS;
}

} // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    // The base is looked up before the walk to tell two failures apart: a base deleted since it
    // was opened gives ERROR_KEY_DELETED, a missing subkey ERROR_FILE_NOT_FOUND.
    OpenKey base, opened;
    LONG r = ResolveSubKey(key, subKey, access, &base, &opened);
    RegNode root;
    if (r == ERROR_SUCCESS)
        r = orvella::LoadHive(base.hive, &root);
    RegNode* node = nullptr;
    if (r == ERROR_SUCCESS)
        r = orvella::FindOpenKey(root, base, &node);
    if (r != ERROR_SUCCESS)
        return r;
    // The handle keeps the names as stored, walking down from the base.
    for (size_t i = base.path.size(); i < opened.path.size(); ++i) {
        if (!(node = node->Child(opened.path[i])))
            return ERROR_FILE_NOT_FOUND;
        opened.path[i] = node->name;
    }
    return Register(std::move(opened), result);
}

// Walks from the base to the target inside one hive update, adding what is missing, and registers
// the handle only after the update succeeded. A failed update leaves *result null and *disposition
// untouched.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD options, REGSAM access, LPVOID,
                     PHKEY result, LPDWORD disposition) {
    if (!result || options != REG_OPTION_NON_VOLATILE)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    OpenKey base, opened;
    LONG r = ResolveSubKey(key, subKey, access, &base, &opened);
    if (r != ERROR_SUCCESS)
        return r;
    bool createdAny = false;
    r = orvella::UpdateHive(base.hive, [&](RegNode& root, bool& modified) -> LONG {
        RegNode* node = nullptr;
        LONG found = orvella::FindOpenKey(root, base, &node);
        if (found != ERROR_SUCCESS)
            return found;
        for (size_t i = base.path.size(); i < opened.path.size(); ++i) {
            bool created = false;
            // AddChild may move the siblings of the new child, but node steps down to the returned
            // child at once, so no pointer to a moved key is kept.
            node = &node->AddChild(opened.path[i], &created);
            opened.path[i] = node->name;
            // Once set, modified stays set: with A present and B and C missing, creating A\B\C
            // takes it through false, true, true.
            modified = modified || created;
        }
        createdAny = modified;
        // The right to create is asked for only when a key was added, so an existing key can be
        // opened this way through a base without KEY_CREATE_SUB_KEY.
        return modified ? orvella::CheckAccess(base, KEY_CREATE_SUB_KEY) : ERROR_SUCCESS;
    });
    if (r != ERROR_SUCCESS)
        return r;
    if (disposition)
        *disposition = createdAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return Register(std::move(opened), result);
}

LONG RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegCreateKeyExA(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, result, nullptr);
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    OpenKey base, doomedKey;
    // The access of 0 is never used, because the target gets no handle here and only its path
    // matters.
    LONG r = ResolveSubKey(key, subKey, 0, &base, &doomedKey);
    if (r != ERROR_SUCCESS)
        return r;
    // Only a subkey can go: never the key itself, never a root.
    if (doomedKey.path.size() == base.path.size())
        return ERROR_INVALID_PARAMETER;
    const std::vector<std::string>& path = doomedKey.path;
    return orvella::UpdateHive(base.hive, [&](RegNode& root, bool& modified) -> LONG {
        RegNode* baseNode = nullptr;
        LONG found = orvella::FindOpenKey(root, base, &baseNode);
        if (found != ERROR_SUCCESS)
            return found;
        // The path is longer than the base's, so it has at least one part and end() - 1 is valid.
        std::vector<std::string> parentPath(path.begin(), path.end() - 1);
        // The parent can be missing as well, when subKey names several levels; that is reported
        // like a missing key.
        RegNode* parent = orvella::FindKey(root, parentPath);
        RegNode* doomed = parent ? parent->Child(path.back()) : nullptr;
        if (!doomed)
            return ERROR_FILE_NOT_FOUND;
        if (!doomed->children.empty())
            return ERROR_ACCESS_DENIED;
        // doomed points into the parent's children and must not be used after this call.
        parent->RemoveChild(path.back());
        modified = true;
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD, LPSTR keyClass,
                   LPDWORD classLength, FILETIME* lastWriteTime) {
    RegNode root;
    RegNode* node = nullptr;
    LONG r = orvella::ReadOpenKey(key, KEY_ENUMERATE_SUB_KEYS, &root, &node);
    if (r != ERROR_SUCCESS)
        return r;
    // The index applies to the sorted children as loaded for this call. Deleting subkey 0 makes
    // the former subkey 1 the new 0, so a caller that deletes while counting up skips keys.
    if (index >= node->children.size())
        return ERROR_NO_MORE_ITEMS;
    r = orvella::CopyName(node->children[index].name, name, nameLength);
    // Key classes are not kept, so the class is reported as an empty string of length 0.
    if (r == ERROR_SUCCESS && keyClass && classLength) {
        if (*classLength > 0)
            keyClass[0] = '\0';
        *classLength = 0;
    }
    if (r == ERROR_SUCCESS && lastWriteTime)
        *lastWriteTime = FILETIME{0, 0};
    return r;
}

LONG RegCloseKey(HKEY key) {
    // The roots are constants with no handle behind them, so there is nothing to close.
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    HANDLE handle = reinterpret_cast<HANDLE>(key);
    // The type is checked first, so that a handle to another kind of object is refused here and
    // not closed.
    if (!orvella::LookupHandle<orvella::KeyObject>(handle) || !CloseHandle(handle))
        return ERROR_INVALID_HANDLE;
    return ERROR_SUCCESS;
}
