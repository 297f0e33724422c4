#pragma once
// The prompts of the running program: Qt's file dialogs and message boxes.

#include "ui/user_prompts.h"

class qt_prompts : public user_prompts {
public:
    std::optional<std::string> ask_open_path(const file_dialog& dialog) override;
    std::optional<std::string> ask_save_path(const file_dialog& dialog) override;
    void show_message(const std::string& text) override;
    bool show_error(const std::string& text) override;
};
