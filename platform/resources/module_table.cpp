/*
 * Keeps the process's table of modules: the program's strings, and the loaded libraries with their
 * paths and reference counts. One mutex guards it all; the helpers ending in Locked expect the
 * caller to hold it. Strings are handed out as shared pointers, so they can outlast the library's
 * entry.
 */
#include "platform/resources/module_table.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/module_path.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace orvella::detail {

namespace {

struct Library {
    std::string path;
    long references;
    SharedStrings strings;
};

HMODULE ToHandle(std::uintptr_t serial) {
    // Serial 5 becomes handle 0x50. ToSerial drops the low four bits again, so on its own it does
    // not prove a handle genuine.
    return reinterpret_cast<HMODULE>(serial << 4);
}
std::uintptr_t ToSerial(HMODULE module) {
    return reinterpret_cast<std::uintptr_t>(module) >> 4;
}

struct Modules {
    std::mutex mutex;
    SharedStrings program = std::make_shared<StringTable>();
    std::map<std::uintptr_t, Library> libraries;
    // Libraries are numbered after the program, so none gets its handle.
    std::uintptr_t nextSerial = ToSerial(ProgramModuleHandle()) + 1;
};

// Reached through a function so that libraries loaded during static
// initialisation find the table constructed.
Modules& TheModules() {
    static Modules modules;
    return modules;
}

// Finding the library also takes a reference on it.
HMODULE ReferenceLocked(Modules& m, const std::string& canonicalPath) {
    for (auto& [serial, library] : m.libraries)
        if (library.path == canonicalPath) {
            ++library.references;
            return ToHandle(serial);
        }
    return nullptr;
}

// The live library behind module, or end() with ERROR_INVALID_HANDLE.
std::map<std::uintptr_t, Library>::iterator FindLocked(Modules& m, HMODULE module) {
    auto it = m.libraries.find(ToSerial(module));
    // The handle must convert back exactly: 0x53 also gives serial 5, but that serial's handle is
    // 0x50, so 0x53 is refused.
    if (it == m.libraries.end() || ToHandle(it->first) != module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return m.libraries.end();
    }
    return it;
}

bool LibraryPath(HMODULE module, std::string& path) {
    Modules& m = TheModules();
    std::lock_guard lock(m.mutex);
    auto it = FindLocked(m, module);
    if (it == m.libraries.end())
        return false;
    // Copied under the lock, as the entry may be erased once it is released.
    path = it->second.path;
    return true;
}

} // namespace

void ReplaceProgramStrings(SharedStrings strings) {
    Modules& m = TheModules();
    std::lock_guard lock(m.mutex);
    // The old table lives on until the last caller holding it lets go.
    m.program = std::move(strings);
}

HMODULE ReferenceLibrary(const std::string& canonicalPath) {
    Modules& m = TheModules();
    std::lock_guard lock(m.mutex);
    return ReferenceLocked(m, canonicalPath);
}

HMODULE AddLibrary(const std::string& canonicalPath, SharedStrings strings) {
    Modules& m = TheModules();
    std::lock_guard lock(m.mutex);
    // Looked up again under the lock that covers the insert, because the caller read the file
    // without it. Two threads loading one file thus share an entry with two references.
    if (HMODULE existing = ReferenceLocked(m, canonicalPath))
        return existing;
    // Serials only count up, so the handle of a freed library is not given to a later one.
    const std::uintptr_t serial = m.nextSerial++;
    m.libraries.emplace(serial, Library{canonicalPath, 1, std::move(strings)});
    SetModulePathLookup(LibraryPath); // library handles exist from here on
    return ToHandle(serial);
}

bool ReleaseModule(HMODULE module) {
    // The program is not counted and cannot be unloaded, so releasing it just succeeds.
    if (module == ProgramModuleHandle())
        return true;
    Modules& m = TheModules();
    std::lock_guard lock(m.mutex);
    auto it = FindLocked(m, module);
    if (it == m.libraries.end())
        return false;
    // Erasing drops only the table's share of the strings.
    if (--it->second.references == 0)
        m.libraries.erase(it);
    return true;
}

HMODULE FindLibrary(const std::function<bool(const std::string&)>& match) {
    Modules& m = TheModules();
    std::lock_guard lock(m.mutex);
    // match runs with the mutex held and must not call back into this table, since std::mutex is
    // not recursive. Of several matches the lowest serial, the one loaded first, wins.
    for (const auto& [serial, library] : m.libraries)
        if (match(library.path))
            return ToHandle(serial);
    return nullptr;
}

SharedStrings ModuleStrings(HMODULE module) {
    Modules& m = TheModules();
    std::lock_guard lock(m.mutex);
    // Null means the program here, whereas FindLocked would refuse it.
    if (module == nullptr || module == ProgramModuleHandle())
        return m.program;
    auto it = FindLocked(m, module);
    return it == m.libraries.end() ? nullptr : it->second.strings;
}

} // namespace orvella::detail
