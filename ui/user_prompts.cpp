/*
 * Gives the installed prompts, or else a set of Qt dialogs that is created on first use.
 */
#include "ui/user_prompts.h"

#include "ui/qt_prompts.h"

namespace {

user_prompts* installed = nullptr;

}  // namespace

user_prompts& prompts() {
    static qt_prompts dialogs;
    return installed != nullptr ? *installed : dialogs;
}

void install_prompts(user_prompts* replacement) { installed = replacement; }
