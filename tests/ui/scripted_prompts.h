#pragma once
// Prompts that answer from a script instead of a person, and remember what
// the window showed.

#include "ui/file_dialog.h"
#include "ui/user_prompts.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class scripted_prompts : public user_prompts {
public:
    scripted_prompts() { install_prompts(this); }
    ~scripted_prompts() override { install_prompts(nullptr); }

    std::optional<std::string> ask_open_path(const file_dialog& dialog) override { return answer(dialog); }
    std::optional<std::string> ask_save_path(const file_dialog& dialog) override { return answer(dialog); }
    void show_message(const std::string& text) override { messages.push_back(text); }
    bool show_error(const std::string& text) override {
        errors.push_back(text);
        return go_on_after_error;
    }

    // The answers to the file dialogs in turn; nothing: the user cancels.
    std::deque<std::optional<std::string>> paths;
    std::vector<std::string> dialog_titles;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    bool go_on_after_error = true;

private:
    std::optional<std::string> answer(const file_dialog& dialog) {
        dialog_titles.push_back(dialog.title());
        if (paths.empty())
            return std::nullopt;
        std::optional<std::string> path = paths.front();
        paths.pop_front();
        return path;
    }
};
