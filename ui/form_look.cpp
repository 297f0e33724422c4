#include "ui/form_look.h"

#include "ui/labeled_edit.h"
#include "ui/string_grid.h"

#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QtDebug>
#include <QtMath>
#include <algorithm>

// The resources of a static library are registered by hand, and only from
// the global namespace.
static void load_heating_resources() { Q_INIT_RESOURCE(heating); }

namespace {

const QColor silver(192, 192, 192);
const QColor navy(0, 0, 128);

// The menu bar is only 23 pixels high at the design resolution: its items
// lose a little of their padding so that the 15-pixel font still fits.
class compact_menu_bar_style : public QProxyStyle {
public:
    explicit compact_menu_bar_style(QObject* owner) { setParent(owner); }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuBarItem)
            result.setHeight(std::min(result.height(), size.height() + 2));
        return result;
    }
};

// The program brings its own Ubuntu Mono, so that the form is laid out alike
// whatever fonts the machine has.  Once per process.
void register_form_font() {
    static const bool registered = [] {
        load_heating_resources();
        if (QFontDatabase::addApplicationFont(":/fonts/UbuntuMono-R.ttf") >= 0)
            return true;
        // The form still works in whatever monospace font the machine has.
        qWarning("The bundled Ubuntu Mono font could not be registered");
        return false;
    }();
    Q_UNUSED(registered);
}

int scaled(int value, double factor) { return qRound(value * factor); }

QRect scaled(const QRect& r, double factor) {
    return QRect(scaled(r.x(), factor), scaled(r.y(), factor), scaled(r.width(), factor),
                 scaled(r.height(), factor));
}

}  // namespace

QIcon heating_icon() {
    load_heating_resources();
    QIcon icon;
    for (const char* file : {":/icons/heating_16.png", ":/icons/heating_32.png", ":/icons/heating_48.png"})
        icon.addFile(file);
    return icon;
}

void apply_form_look(QMainWindow& window) {
    register_form_font();
    QFont font;
    font.setFamilies({"Ubuntu Mono", "monospace"});
    font.setStyleHint(QFont::Monospace, QFont::PreferQuality);
    // Full hinting, which some desktops ask for, rounds every advance up to
    // a whole pixel and cuts the narrow columns at small sizes; the glyphs
    // keep their design widths instead.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setFixedPitch(true);
    font.setPixelSize(15);

    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, silver);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, navy);
    palette.setColor(QPalette::Base, Qt::white);

    // The menu bar and its menus take the platform's menu font unless told
    // otherwise, and the menus are windows of their own: set them too.
    QMenuBar* bar = window.menuBar();
    bar->setStyle(new compact_menu_bar_style(bar));
    for (QWidget* widget : QList<QWidget*>{&window, bar}) {
        widget->setFont(font);
        widget->setPalette(palette);
    }
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        menu->setFont(font);
        menu->setPalette(palette);
    }
    // So do the title rows of the grids.
    for (QHeaderView* titles : window.findChildren<QHeaderView*>())
        titles->setFont(font);

    window.setWindowIcon(heating_icon());
}

double form_scale_factor(const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen != nullptr ? screen->logicalDotsPerInch() / design_dpi : 1.0;
}

void scale_form(QMainWindow& window, double factor) {
    if (factor == 1.0)
        return;
    QWidget* client = window.centralWidget();
    // The components are the widgets placed on the client area and on its
    // group boxes; the insides of grids and fields look after themselves.
    for (QWidget* child : client->findChildren<QWidget*>()) {
        QWidget* parent = child->parentWidget();
        if (parent == client || qobject_cast<QGroupBox*>(parent) != nullptr)
            child->setGeometry(scaled(child->geometry(), factor));
    }
    for (labeled_edit* field : client->findChildren<labeled_edit*>())
        field->scale_by(factor);
    for (string_grid* grid : client->findChildren<string_grid*>()) {
        QList<int> widths;
        for (int c = 0; c < grid->column_count(); ++c)
            widths.append(grid->column_width(c));
        grid->set_default_column_width(scaled(grid->default_column_width(), factor));
        for (int c = 0; c < grid->column_count(); ++c)
            grid->set_column_width(c, scaled(widths[c], factor));
    }
    // The menu bar takes what the client area leaves of the window, so that
    // the two add up after rounding.
    const int width = scaled(window.width(), factor);
    const int height = scaled(window.height(), factor);
    const int client_height = scaled(client->height(), factor);
    window.menuBar()->setFixedHeight(height - client_height);
    client->setFixedSize(width, client_height);
    window.setFixedSize(width, height);

    QFont font = window.font();
    font.setPixelSize(scaled(font.pixelSize(), factor));
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (widget->testAttribute(Qt::WA_SetFont))
            widget->setFont(font);
    window.setFont(font);
}
