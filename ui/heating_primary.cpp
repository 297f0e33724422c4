/*
 * Defines the data the whole run shares and builds the main window. The constructor enters the
 * window in hfp, builds the form, copies its widgets into public members, applies the look and
 * wires the handlers. It then calls formcreate, which writes the titles and the starting texts.
 * Each button and menu command runs through run_command after the rooms grid's open edit is
 * committed, so a half-typed cell counts and anything it throws ends in the error dialog. The
 * first show that the program asks for scales the form to the screen and centres it.
 */
#include "ui/heating_primary.h"

#include "ui/form_look.h"
#include "ui/labeled_edit.h"
#include "ui/run_command.h"
#include "ui/string_grid.h"
#include "ui/window_caption.h"
#include "ui_thfp.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

// Set by the constructor; the destructor clears it only while it still points at that window.
thfp* hfp = nullptr;
std::string source_file_name;
std::uint16_t room_count = 0;
std::uint16_t pipe_count = 0;
calc::building rooms;
calc::pipe_mix pipes;

namespace {

// The 25 titles of the rooms grid. formcreate writes them to row 0 in order, so the position in
// this array is the column.
const char* const house_titles[] = {
    "Название", "Длина(м)",  "кД",       "Ширина(м)", "кШ",       "Высота(м)", "ПОВН(м2)",
    "ДНОП",     "ТПНР",      "ТППР",     "ТВОП",      "ТСОП",     "ТП(Вт)",    "ТМОП(Вт)",
    "ТСВО",     "НК",        "Шаг",      "Расход",    "РасходПК", "РасходЛМ",  "ДТН(мм)",
    "СВФ(м/с)", "УПД(Па/м)", "ДТВО(м)",  "ПННТ(кПа)"};

const char* const truba_titles[] = {"ДТН(мм)",   "ТСТ(мм)",  "ДТВ(м)",    "ПТВ(м2)", "ЭШТ(м)",
                                    "ОПС(м3/ч)", "СВО(м/с)", "УПД(Па/м)", "ДТВО(м)"};

// formcreate narrows these columns to 40 pixels, widens column 0 to 160, and leaves the rest at
// the default width.
const int narrow_house_columns[] = {2, 4, 7, 8, 9, 10, 11, 14, 15, 16};

}  // namespace

thfp::thfp(QWidget* parent) : QMainWindow(parent), form_(std::make_unique<Ui::thfp>()) {
    // The handlers reach the components through hfp, formcreate included.
    hfp = this;
    // setupUi must come first so the form members exist when take_components copies them.
    form_->setupUi(this);
    setWindowTitle(QString::fromUtf8(window_caption));
    // take_components must run before connect_handlers and formcreate, because both use the copied
    // pointers.
    take_components();
    apply_form_look(*this);
    connect_handlers();
    formcreate(this);
}

// Another window may have taken hfp since then, so only this window's own entry is cleared.
thfp::~thfp() {
    if (hfp == this)
        hfp = nullptr;
}

void thfp::take_components() {
    hb_up_ = form_->hb_up_;
    hb_add_ = form_->hb_add_;
    hb_down_ = form_->hb_down_;
    hb_remove_ = form_->hb_remove_;
    hmm = form_->hmm;
    hmm_f = form_->hmm_f;
    hmm_fso_ = form_->hmm_fso_;
    hmm_fss_ = form_->hmm_fss_;
    hmm_fpo_ = form_->hmm_fpo_;
    hmm_calc = form_->hmm_calc;
    hmm_calc_rsvo_ = form_->hmm_calc_rsvo_;
    hmm_calc_svotp_ = form_->hmm_calc_svotp_;
    hsg_house = form_->hsg_house;
    hsg_truba = form_->hsg_truba;
    hgb_tp = form_->hgb_tp;
    hgb_rad = form_->hgb_rad;
    hgb_rows = form_->hgb_rows;
    hgb_ntrop = form_->hgb_ntrop;
    hle_rsvo_to = form_->hle_rsvo_to;
    hle_rsvo_tp = form_->hle_rsvo_tp;
    hle_rsvo_upd = form_->hle_rsvo_upd;
    hle_svotp_to = form_->hle_svotp_to;
    hle_svotp_tp = form_->hle_svotp_tp;
    hle_svotp_upd = form_->hle_svotp_upd;
    hle_ntrop_tpod = form_->hle_ntrop_tpod;
    hle_ntrop_tobr = form_->hle_ntrop_tobr;
    hle_ntrop_tpom = form_->hle_ntrop_tpom;
}

namespace {

// A text the user is still typing in a cell counts: it reaches the grid
// before any command reads it.
void run_handler(void (thfp::*handler)(QObject*), QObject* sender) {
    // Only the rooms grid is committed, never the pipes grid. A cell still in its editor reaches
    // the model before the handler reads the grid.
    run_command([handler, sender] {
        hfp->hsg_house->commit_pending_edit();
        (hfp->*handler)(sender);
    });
}

}  // namespace

void thfp::connect_handlers() {
    using handler = void (thfp::*)(QObject*);
    const auto bind_button = [this](QPushButton* button, handler h) {
        // The button itself is passed as the sender. The result of run_command is dropped.
        connect(button, &QPushButton::clicked, this, [button, h] { run_handler(h, button); });
    };
    bind_button(hb_up_, &thfp::hb_up_click);
    bind_button(hb_down_, &thfp::hb_down_click);
    bind_button(hb_add_, &thfp::hb_add_click);
    bind_button(hb_remove_, &thfp::hb_remove_click);

    const auto bind_item = [this](QAction* item, handler h) {
        connect(item, &QAction::triggered, this, [item, h] { run_handler(h, item); });
    };
    bind_item(hmm_fso_, &thfp::hmm_fso_click);
    bind_item(hmm_fss_, &thfp::hmm_fss_click);
    bind_item(hmm_fpo_, &thfp::hmm_fpo_click);
    bind_item(hmm_calc_rsvo_, &thfp::hmm_calc_rsvo_click);
    bind_item(hmm_calc_svotp_, &thfp::hmm_calc_svotp_click);
}

void thfp::formcreate(QObject*) {
    // Widths are in design pixels; the first show scales them along with the rest of the form.
    hfp->hsg_house->set_column_width(0, 160);
    for (int column : narrow_house_columns)
        hfp->hsg_house->set_column_width(column, 40);
    int column = 0;
    for (const char* title : house_titles)
        hfp->hsg_house->set_cell(column++, 0, QString::fromUtf8(title));
    column = 0;
    for (const char* title : truba_titles)
        hfp->hsg_truba->set_cell(column++, 0, QString::fromUtf8(title));
    // These are the starting texts of the nine edit fields. The commands read them back as typed
    // text.
    hfp->hle_ntrop_tpod->set_text("90");
    hfp->hle_ntrop_tobr->set_text("70");
    hfp->hle_ntrop_tpom->set_text("20");
    hfp->hle_rsvo_to->set_text("45");
    hfp->hle_rsvo_tp->set_text("55");
    hfp->hle_rsvo_upd->set_text("250");
    hfp->hle_svotp_to->set_text("45");
    hfp->hle_svotp_tp->set_text("55");
    hfp->hle_svotp_upd->set_text("100");
}

void thfp::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, for example a restore. Only the first show
    // the program asks for scales the form, so it is never scaled twice.
    if (!shown_before_ && !event->spontaneous()) {
        // On the first show the form is scaled to the screen and centred.
        shown_before_ = true;
        scale_form(*this, form_scale_factor(*this));
        // screen() can be null; the window then keeps its position.
        if (const QScreen* desktop = screen()) {
            QRect placed = geometry();
            placed.moveCenter(desktop->availableGeometry().center());
            move(placed.topLeft());
        }
    }
    // The base handler runs last, so Qt's usual show handling follows the scaling.
    QMainWindow::showEvent(event);
}
