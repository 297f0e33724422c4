/*
 * Starts the application with its icon and shows the main window; the exit status is always 0.
 */
#include "ui/form_look.h"
#include "ui/heating_primary.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setWindowIcon(heating_icon());
    thfp window;
    window.show();
    application.exec();
    return 0;
}
