// A command travels a route of targets (view, document, frame, application)
// until one of them has a handler for it.
#pragma once

#include "framework/cmd/cmd_target.h"

#include <span>

struct CommandState {
    bool enabled = false;
    bool checked = false;
    bool operator==(const CommandState&) const = default;
};

// The first target with an update handler decides. Without one, a command
// is enabled exactly when some target carries it out. Null targets are
// skipped.
CommandState QueryCommandState(std::span<CCmdTarget* const> route, UINT id);

// Carries the command out through the first target that has it, and only
// when its state is enabled, so a key or a stale toolbar button never runs
// a disabled command. FALSE when it did not run.
BOOL ExecuteCommand(std::span<CCmdTarget* const> route, UINT id);
