// The store on disk: one text file below the spool root, replaced whole by
// write-and-rename under an exclusive lock, so a process killed at any point
// leaves either the old or the new store and never half of one.
#pragma once

#include "platform/spooler/store_model.h"

#include <functional>

namespace orvella::spool {

// The store as it is now; a store not yet created reads as an empty one.
// FALSE with the last error when it cannot be read (ERROR_BADDB when damaged).
BOOL ReadStore(StoreState& state);

// Runs change on the current store under the exclusive lock and saves the
// result when change returns TRUE. Returns change's result, or FALSE with the
// last error when the store cannot be read or saved. change sets the last
// error itself when it refuses.
BOOL ChangeStore(const std::function<BOOL(StoreState&)>& change);

// Whether the store has been created (the spooler service counts as running).
bool StoreExists();
// Creates the folders and an empty store when there is none.
BOOL CreateStore();

} // namespace orvella::spool
