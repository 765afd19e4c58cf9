/*
 * Keeps the program's tables in one global and searches them by id from the front, so the first of
 * two equal ids wins. Until tables are registered the spans are empty and lookups return nullptr.
 */
#include "framework/res/resource_tables.h"

namespace {

ProgramResources g_resources;

template <class T> const T* FindById(std::span<const T> table, UINT id) {
    for (const T& entry : table)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace

void RegisterProgramResources(const ProgramResources& resources) {
    // Copies the spans, not the entries they point to.
    g_resources = resources;
}

const IconResource* FindIconResource(UINT id) {
    return FindById(g_resources.icons, id);
}

const MenuResource* FindMenuResource(UINT id) {
    return FindById(g_resources.menus, id);
}

const AcceleratorTable* FindAcceleratorTable(UINT id) {
    return FindById(g_resources.accelerators, id);
}

const ToolbarResource* FindToolbarResource(UINT id) {
    return FindById(g_resources.toolbars, id);
}

const DialogResource* FindDialogResource(UINT id) {
    return FindById(g_resources.dialogs, id);
}
