/*
 * Asks the installed prompts for a path, an open or a save one by kind. An empty answer counts as
 * a cancel, and the path accepted is kept for later use.
 */
#include "ui/file_dialog.h"

#include "ui/user_prompts.h"

file_dialog::file_dialog(file_dialog_kind kind)
    : kind_(kind), title_(kind == file_dialog_kind::open ? "Open existing file" : "Save file as") {}

// Only an answered path is accepted.
bool file_dialog::execute() {
    const std::optional<std::string> path = ask();
    if (!path)
        return false;
    accept(*path);
    return true;
}

std::optional<std::string> file_dialog::ask() {
    std::optional<std::string> path = kind_ == file_dialog_kind::open ? prompts().ask_open_path(*this)
                                                                      : prompts().ask_save_path(*this);
    // An empty answer names no file: it counts as a cancel.
    if (path && path->empty())
        return std::nullopt;
    return path;
}
