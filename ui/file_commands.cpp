#include "calc/pipe_catalogue.h"
#include "calc/source_data.h"
#include "ui/grid_transfers.h"
#include "ui/heating_primary.h"
#include "ui/string_grid.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The file menu.  A cancelled dialog ends a command with nothing changed.
// An open changes nothing either unless the whole file was read: it reads
// into a scratch copy of its table and takes the copy over only then, and
// only then does it accept the path, which names the next report.  So after
// any failed open (no such file, a bad number, a full table) the tables,
// their counts, both grids, source_file_name and the catalogue path are as
// they were.  A failed save ends before the grid changes; the path accepted
// for it stands all the same.

namespace {

// The scratch copy starts as the table is, since a load keeps the fields and
// rows it does not read: a load that succeeds gives what loading into the
// table itself would.
template <class Table>
void load_all_or_nothing(void (*load)(Table&, std::uint16_t&, const std::string&), Table& table,
                         std::uint16_t& count, const std::string& path) {
    const auto scratch = std::make_unique<Table>(table);
    std::uint16_t scratch_count = count;
    load(*scratch, scratch_count, path);
    table = std::move(*scratch);
    count = scratch_count;
}

}  // namespace

void thfp::hmm_fso_click(QObject*) {
    const std::optional<std::string> path = hfp->hhod.ask();
    if (!path)
        return;
    load_all_or_nothing(calc::load_building, rooms, room_count, *path);
    hfp->hhod.accept(*path);
    source_file_name = *path;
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
    const std::optional<std::string> path = hfp->hpod.ask();
    if (!path)
        return;
    load_all_or_nothing(calc::load_pipe_mix, pipes, pipe_count, *path);
    hfp->hpod.accept(*path);
    show_pipe_catalogue();
}
