#pragma once
// A file dialog of the window: it remembers the path last accepted in it from
// one use to the next.  What the user sees is left to the installed prompts.

#include <optional>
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
    // Asks the user for a path but leaves file_name() as it is: a command
    // whose work can fail accepts the path only once that work succeeded.
    // Nothing when the user cancels.
    std::optional<std::string> ask();
    void accept(const std::string& path) { file_name_ = path; }

private:
    file_dialog_kind kind_;
    std::string title_;
    std::string file_name_;
};
