#pragma once
// Everything the window asks of the user or tells the user goes through one
// small interface, so that tests can answer in place of a person.

#include <optional>
#include <string>

class file_dialog;

class user_prompts {
public:
    virtual ~user_prompts() = default;

    // The path the user accepted in the dialog, or nothing when cancelled.
    virtual std::optional<std::string> ask_open_path(const file_dialog& dialog) = 0;
    virtual std::optional<std::string> ask_save_path(const file_dialog& dialog) = 0;
    // A plain message box.
    virtual void show_message(const std::string& text) = 0;
    // The error dialog; true when the user goes on, false to end the program.
    virtual bool show_error(const std::string& text) = 0;
};

// The prompts in use: the Qt dialogs unless others were installed.
user_prompts& prompts();
// Installs other prompts (nullptr: back to the Qt dialogs); the caller keeps
// ownership.
void install_prompts(user_prompts* replacement);
