/*
 * Looks up strings by id in the program's table or a library's, and copies them to the caller.
 * Lookups go through FindString, which has the caller hold a shared pointer to the table while it
 * uses the text. The module chosen for LoadResourceString is one atomic value for the whole
 * process.
 */
#include "platform/kernel/last_error.h"
#include "platform/resources/module_table.h"
#include "platform/resources/resources.h"
#include "platform/resources/utf8.h"

#include <atomic>
#include <cstring>

namespace {

// NULL stands for the program, so the value needs no start-up code.
constinit std::atomic<HMODULE> g_resourceModule{nullptr};

// The text of id in module, kept alive by holder; nullptr with the last
// error set when the module or the string is missing.
const std::string* FindString(HMODULE module, UINT id, orvella::detail::SharedStrings& holder) {
    // The result points into the table, so holder must outlive it. A library freed by another
    // thread meanwhile then leaves the text in place.
    holder = orvella::detail::ModuleStrings(module);
    if (!holder)
        return nullptr;
    const std::string* text = holder->Find(id);
    if (text == nullptr)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return text;
}

bool CopyEntries(const orvella::StringResource* table, std::size_t count,
                 std::vector<orvella::StringTable::Entry>& entries) {
    // A null table with a count of 0 is accepted and gives an empty list.
    if (table == nullptr && count > 0)
        return false;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (table[i].text == nullptr)
            return false;
        entries.push_back({table[i].id, table[i].text});
    }
    return true;
}

} // namespace

int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax) {
    if (buffer == nullptr || bufferMax < 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Emptied before the lookup, so a missing string leaves "" in the buffer.
    buffer[0] = '\0';
    orvella::detail::SharedStrings holder;
    const std::string* text = FindString(module, id, holder);
    if (text == nullptr)
        return 0;
    // One byte is kept for the zero: a bufferMax of 5 allows 4 bytes of text, and 1 allows none.
    // The check above keeps the subtraction from going below 0.
    const std::size_t length =
        orvella::Utf8PrefixLength(*text, static_cast<std::size_t>(bufferMax) - 1);
    std::memcpy(buffer, text->data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

namespace orvella {

BOOL RegisterProgramStrings(const StringResource* table, std::size_t count) {
    std::vector<StringTable::Entry> entries;
    auto strings = std::make_shared<StringTable>();
    // The new table is complete before it replaces the current one, so a failure leaves the
    // program's strings as they were.
    if (!CopyEntries(table, count, entries) || !strings->Assign(std::move(entries))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    detail::ReplaceProgramStrings(std::move(strings));
    return TRUE;
}

void SetResourceModule(HMODULE module) {
    // The program's own handle is stored as null, so both ways of naming the program end in the
    // same state.
    g_resourceModule.store(module == ProgramModuleHandle() ? nullptr : module);
}

HMODULE GetResourceModule() {
    // Loaded once, so the test and the result use the same value even if another thread changes
    // it.
    HMODULE module = g_resourceModule.load();
    return module ? module : ProgramModuleHandle();
}

std::string LoadResourceString(UINT id) {
    detail::SharedStrings holder;
    const std::string* text = FindString(GetResourceModule(), id, holder);
    // The text is copied while holder still keeps its table alive.
    return text ? *text : std::string();
}

} // namespace orvella
