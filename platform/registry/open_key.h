// What an HKEY stands for: a hive, a key path in it and the access it was
// opened with. The predefined roots need no handle; opened keys are kernel
// handles, so a stale HKEY is refused instead of followed.
#pragma once

#include "platform/kernel/handles.h"
#include "platform/registry/hive_store.h"
#include "platform/registry/registry.h"

namespace orvella {

struct OpenKey {
    Hive hive = Hive::CurrentUser;
    std::vector<std::string> path;
    REGSAM access = 0;
};

class KeyObject final : public KernelObject {
  public:
    explicit KeyObject(OpenKey key) : key(std::move(key)) {}
    OpenKey key;
};

// ERROR_INVALID_HANDLE for anything but a root or an open key.
LONG ResolveKey(HKEY key, OpenKey* out);

// ERROR_ACCESS_DENIED unless the key was opened with all of the rights.
LONG CheckAccess(const OpenKey& key, REGSAM needed);

// The key's node in root; ERROR_KEY_DELETED when it has gone since it was opened.
LONG FindOpenKey(RegNode& root, const OpenKey& key, RegNode** node);

// Resolves key, checks it has the rights needed, loads its hive into root
// and finds the key's node there: the first steps of every read.
LONG ReadOpenKey(HKEY key, REGSAM needed, RegNode* root, RegNode** node);

// Copies bytes into a caller's buffer with the Reg* sizing rules: size only
// when data is NULL, ERROR_MORE_DATA and the size needed when it is too small.
LONG CopyOut(const std::string& bytes, LPBYTE data, LPDWORD size);

// Copies a name with its zero: *length is the buffer size in, the name's
// length out; ERROR_MORE_DATA when it does not fit.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD length);

} // namespace orvella
