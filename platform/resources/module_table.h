// The process's modules: the program itself (ProgramModuleHandle()) and the
// resource libraries loaded from files. A library's handle is never reused,
// so a stale handle is refused instead of reaching another library.
#pragma once

#include "platform/kernel/module_path.h"
#include "platform/resources/string_table.h"

#include <functional>
#include <memory>
#include <string>

namespace orvella::detail {

using SharedStrings = std::shared_ptr<const StringTable>;

void ReplaceProgramStrings(SharedStrings strings);

// Counts one more reference to the library loaded from canonicalPath;
// NULL when there is none.
HMODULE ReferenceLibrary(const std::string& canonicalPath);

// Registers a library read from canonicalPath. When another thread
// registered the same file meanwhile, that library gets the reference.
HMODULE AddLibrary(const std::string& canonicalPath, SharedStrings strings);

// Drops one reference to a library; the program module is never unloaded.
// False with ERROR_INVALID_HANDLE when module is not loaded.
bool ReleaseModule(HMODULE module);

// The first library whose canonical path satisfies match, or NULL.
HMODULE FindLibrary(const std::function<bool(const std::string&)>& match);

// The strings of a live module (NULL names the program), or null with
// ERROR_INVALID_HANDLE. The table stays valid while the pointer is held,
// even when the library is freed meanwhile.
SharedStrings ModuleStrings(HMODULE module);

} // namespace orvella::detail
