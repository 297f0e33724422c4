#include "calc/pipe_catalogue.h"
#include "calc/source_data.h"
#include "ui/grid_transfers.h"
#include "ui/heating_primary.h"
#include "ui/string_grid.h"

// The file menu.  A cancelled dialog ends a command with nothing changed.  A
// failure ends it before its grid is refilled, so the grid keeps what the
// user last saw or typed; the path accepted in the dialog stands all the same.

void thfp::hmm_fso_click(QObject*) {
    if (!hfp->hhod.execute())
        return;
    source_file_name = hfp->hhod.file_name();
    calc::load_building(rooms, room_count, source_file_name);
    show_room_inputs();
}

void thfp::hmm_fss_click(QObject*) {
    if (!hfp->hhsd.execute())
        return;
    source_file_name = hfp->hhsd.file_name();
    read_rooms_grid();
    calc::save_building(rooms, room_count, source_file_name);
}

void thfp::hmm_fpo_click(QObject*) {
    // hpod keeps the accepted path even when the load then fails: the next
    // report is named after it.
    if (!hfp->hpod.execute())
        return;
    calc::load_pipe_mix(pipes, pipe_count, hfp->hpod.file_name());
    show_pipe_catalogue();
}
