// Where the hives live and how they change: HKEY_LOCAL_MACHINE in
// SystemRootDir()/registry/HKLM.reg, HKEY_CURRENT_USER in
// UserConfigDir()/registry/HKCU.reg. A change takes the hive's lock file
// (beside it, ".lock"), reads the hive as it is now, and replaces the file
// atomically, so two processes never lose each other's values and a reader
// never sees half a file.
#pragma once

#include "platform/registry/hive_tree.h"

#include <functional>

namespace orvella {

enum class Hive { LocalMachine, CurrentUser };

std::string HivePath(Hive hive);

// The hive as stored now (empty when there is no file yet), with the
// per-user defaults added to HKEY_CURRENT_USER where they are missing.
// ERROR_BADDB for a file that is not a hive.
LONG LoadHive(Hive hive, RegNode* root);

// Runs change on the current hive under the lock and stores the result when
// change returns ERROR_SUCCESS and sets modified.
using HiveChange = std::function<LONG(RegNode& root, bool& modified)>;
LONG UpdateHive(Hive hive, const HiveChange& change);

// Adds the values every user's HKEY_CURRENT_USER is expected to hold when
// they are missing: "Personal" under the Explorer's Shell Folders key, the
// documents folder.
void AddUserDefaults(RegNode& root);

} // namespace orvella
