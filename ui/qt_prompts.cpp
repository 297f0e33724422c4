/*
 * Puts the user_prompts interface onto Qt dialogs, each parented to the active window and titled
 * with the window caption. Both file questions share ask_path and differ only in accept mode. They
 * return no value when the user cancels or picks nothing. show_error offers Continue or End
 * program and returns true only for Continue.
 */
#include "ui/qt_prompts.h"

#include "ui/file_dialog.h"
#include "ui/window_caption.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

std::optional<std::string> ask_path(const file_dialog& dialog, QFileDialog::AcceptMode mode) {
    QFileDialog chooser(QApplication::activeWindow(), QString::fromStdString(dialog.title()));
    chooser.setAcceptMode(mode);
    // The open dialogs take any name; a missing file fails in the load.
    chooser.setFileMode(QFileDialog::AnyFile);
    // Saving onto an existing file replaces it without a question.
    chooser.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A stored file name is preselected; an empty one leaves the dialog's own default.
    if (!dialog.file_name().empty())
        chooser.selectFile(QString::fromStdString(dialog.file_name()));
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = chooser.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    // Only the first chosen path is returned, as UTF-8 bytes from toStdString.
    return chosen.first().toStdString();
}

}  // namespace

std::optional<std::string> qt_prompts::ask_open_path(const file_dialog& dialog) {
    return ask_path(dialog, QFileDialog::AcceptOpen);
}

std::optional<std::string> qt_prompts::ask_save_path(const file_dialog& dialog) {
    return ask_path(dialog, QFileDialog::AcceptSave);
}

void qt_prompts::show_message(const std::string& text) {
    QMessageBox::information(QApplication::activeWindow(), QString::fromUtf8(window_caption),
                             QString::fromStdString(text));
}

bool qt_prompts::show_error(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(window_caption), QString::fromStdString(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setInformativeText("Continue to go on working, or end the program.");
    QPushButton* go_on = box.addButton("Continue", QMessageBox::AcceptRole);
    box.addButton("End program", QMessageBox::DestructiveRole);
    box.setDefaultButton(go_on);
    // Escape counts as Continue, so only the End program button makes this return false.
    box.setEscapeButton(go_on);
    box.exec();
    return box.clickedButton() == go_on;
}
