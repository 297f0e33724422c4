#include "calc/calc_system.h"
#include "calc/file_name_part.h"
#include "calc/number_text.h"
#include "ui/grid_transfers.h"
#include "ui/heating_primary.h"
#include "ui/labeled_edit.h"
#include "ui/string_grid.h"
#include "ui/user_prompts.h"

#include <cstdint>
#include <string>

// The radiator and the warm-floor calculation are one command; they differ
// only in the three fields of their group and in the mode of the run.

namespace {

struct system_group {
    labeled_edit* thfp::*t_return;
    labeled_edit* thfp::*t_supply;
    labeled_edit* thfp::*r_opt;
    std::uint8_t mode;
};

const system_group radiator_group{&thfp::hle_rsvo_to, &thfp::hle_rsvo_tp, &thfp::hle_rsvo_upd,
                                  calc::mode_radiator};
const system_group warm_floor_group{&thfp::hle_svotp_to, &thfp::hle_svotp_tp, &thfp::hle_svotp_upd,
                                    calc::mode_warm_floor};

double field_value(const labeled_edit* field) { return calc::read_real_form(field->text().toStdString()); }

// Every step may raise; the first failure ends the command before the grids
// are touched, so they keep what they showed.  The reads go in a fixed order,
// which decides the text an error names when several are invalid.
void calculate(const system_group& group) {
    read_rooms_grid();
    const double t_return = field_value(hfp->*group.t_return);
    const double t_supply = field_value(hfp->*group.t_supply);
    const double r_opt = field_value(hfp->*group.r_opt);
    // The path of the catalogue last loaded: a failed open keeps it.
    const std::string catalogue_name = calc::file_name_part(hfp->hpod.file_name());
    const double t_nom_room = field_value(hfp->hle_ntrop_tpom);
    const double t_nom_return = field_value(hfp->hle_ntrop_tobr);
    const double t_nom_supply = field_value(hfp->hle_ntrop_tpod);
    calc::calc_system(rooms, room_count, pipes, pipe_count, group.mode, t_return, t_supply, r_opt, t_nom_supply,
                      t_nom_return, t_nom_room, source_file_name, catalogue_name);
    show_room_results();
    show_pipe_results();
    prompts().show_message("Завершено успешно!");
}

}  // namespace

void thfp::hmm_calc_rsvo_click(QObject*) { calculate(radiator_group); }

void thfp::hmm_calc_svotp_click(QObject*) { calculate(warm_floor_group); }
