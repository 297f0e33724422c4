#pragma once
// The one place where a failed command is caught: its message goes to the
// error dialog, which lets the user go on or end the program.

#include <functional>

// Runs the command; returns false when it failed.
bool run_command(const std::function<void()>& command);
