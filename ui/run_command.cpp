#include "ui/run_command.h"

#include "ui/user_prompts.h"

#include <QCoreApplication>
#include <exception>
#include <string>

namespace {

void report(const std::string& message) {
    if (!prompts().show_error(message))
        QCoreApplication::exit(0);
}

}  // namespace

bool run_command(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::exception& e) {
        // calc::io_error, calc::conversion_error, calc::table_full_error and
        // calc::row_name_error all carry the message the user is to see.
        report(e.what());
    } catch (...) {
        report("Unknown error");
    }
    return false;
}
