#pragma once
// The look of the main window that a form file cannot hold: its font, its
// colours and its icon, and the scaling of the form from its design
// resolution (95 pixels per inch) to the screen's.

#include <QIcon>

class QMainWindow;
class QWidget;

inline constexpr double design_dpi = 95.0;

// The icon of the window and of the application, at 16, 32 and 48 pixels.
QIcon heating_icon();

// "Ubuntu Mono" 15 pixels, navy, fixed pitch for every component; a silver
// window.  The font ships with the program and is registered on first use.
void apply_form_look(QMainWindow& window);

// The screen's logical resolution over the design resolution.
double form_scale_factor(const QWidget& window);

// Scales every size and position of the form, the column widths and the
// font included.  Does nothing for a factor of 1.
void scale_form(QMainWindow& window, double factor);
