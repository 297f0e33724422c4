#pragma once
// A file dialog of the window: it remembers the path last accepted in it from
// one use to the next.  What the user sees is left to the installed prompts.

#include <string>

enum class file_dialog_kind { open, save };

class file_dialog {
public:
    explicit file_dialog(file_dialog_kind kind);

    file_dialog_kind kind() const { return kind_; }
    const std::string& title() const { return title_; }
    // The path last accepted; empty before the first acceptance.
    const std::string& file_name() const { return file_name_; }

    // Asks the user for a path; true when one was accepted, which then
    // becomes file_name().  A cancel leaves file_name() as it was.
    bool execute();

private:
    file_dialog_kind kind_;
    std::string title_;
    std::string file_name_;
};
