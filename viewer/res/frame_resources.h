// The viewer's menus, keys, toolbar, icon and dialogs as data tables.
#pragma once

#include "framework/res/resource_tables.h"

#include <span>

std::span<const IconResource> ViewerIcons();
std::span<const MenuResource> ViewerMenus();
std::span<const AcceleratorTable> ViewerAccelerators();
std::span<const ToolbarResource> ViewerToolbars();
std::span<const DialogResource> ViewerDialogs();

// Makes these tables the program's resources.
void RegisterViewerResources();
