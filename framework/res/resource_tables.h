// The program's menus, accelerator tables, toolbars and dialog templates as
// data tables, registered once and found by resource id.
#pragma once

#include "platform/base/wintypes.h"

#include <span>

// A popup's items; {0, nullptr} is a separator. The key text after a tab
// is part of the item text.
struct MenuItemResource {
    UINT id;
    const char* text;
};

struct PopupResource {
    const char* text;
    std::span<const MenuItemResource> items;
};

struct MenuResource {
    UINT id;
    std::span<const PopupResource> popups;
};

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

inline constexpr WORD VK_PRIOR = 0x21;
inline constexpr WORD VK_NEXT = 0x22;
inline constexpr WORD VK_DELETE = 0x2E;

// key is a virtual-key code with FVIRTKEY, else a typed character.
struct AcceleratorResource {
    BYTE flags;
    WORD key;
    UINT command;
};

struct AcceleratorTable {
    UINT id;
    std::span<const AcceleratorResource> entries;
};

// Buttons left to right, 0 for a separator; one image (XPM data) per button
// in the same order, separators having none.
struct ToolbarResource {
    UINT id;
    int imageWidth;
    int imageHeight;
    std::span<const UINT> buttons;
    std::span<const char* const* const> images;
};

// Control styles the dialog templates use.
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD SS_CENTERIMAGE = 0x0200;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;

enum class ControlKind { Static, Edit, Button, Icon };

// Position and size in dialog units; id -1 for a control nobody addresses.
// An icon control shows the program's icon at its natural size.
struct ControlResource {
    ControlKind kind;
    int id;
    const char* text;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
};

struct DialogResource {
    UINT id;
    const char* caption;
    int cx;
    int cy;
    std::span<const ControlResource> controls;
};

// An icon as XPM data.
struct IconResource {
    UINT id;
    const char* const* image;
};

struct ProgramResources {
    std::span<const IconResource> icons;
    std::span<const MenuResource> menus;
    std::span<const AcceleratorTable> accelerators;
    std::span<const ToolbarResource> toolbars;
    std::span<const DialogResource> dialogs;
};

// The tables must outlive every window; a later call replaces them.
void RegisterProgramResources(const ProgramResources& resources);

// nullptr when the program has no such resource.
const IconResource* FindIconResource(UINT id);
const MenuResource* FindMenuResource(UINT id);
const AcceleratorTable* FindAcceleratorTable(UINT id);
const ToolbarResource* FindToolbarResource(UINT id);
const DialogResource* FindDialogResource(UINT id);
