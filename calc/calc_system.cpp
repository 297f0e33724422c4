#include "calc/calc_system.h"

#include "calc/pipe_hydraulics.h"
#include "calc/pump_check.h"
#include "calc/report.h"
#include "calc/room_calculation.h"
#include "calc/text_file.h"

namespace calc {

namespace {

// After a failure part-way the report keeps every line written before it: the
// block is handed over and the file closed.  A second failure while closing
// cannot be reported over the first; the handle is released all the same.
void close_after_failure(text_file& file) noexcept {
    try {
        if (file.mode != file_mode::closed) close_file(file);
    } catch (...) {
    }
    abandon_file(file);
}

}  // namespace

void calc_system(building& rooms, std::uint16_t room_count, pipe_mix& pipes, std::uint16_t pipe_count,
                 std::uint8_t mode, double t_return, double t_supply, double r_opt, double t_nom_supply,
                 double t_nom_return, double t_nom_room, const std::string& source_file_name,
                 const std::string& catalogue_name, run_trace* trace) {
    const std::string name = report_name(source_file_name, mode, catalogue_name);
    open_for_writing(report_file, name);
    try {
        const run_setup setup =
            make_run_setup(mode, t_return, t_supply, r_opt, t_nom_supply, t_nom_return, t_nom_room);
        write_text(report_file, name);
        end_line(report_file);
        calc_pipe_mix(pipes, pipe_count, setup.water.rho, setup.water.nu, r_opt);
        report_building(rooms, room_count, t_return, t_supply);

        const run_totals totals = calculate_rooms(rooms, room_count, pipes, pipe_count, setup);
        if (trace != nullptr) trace->totals = totals;
        if (totals.took_part) {
            report_rooms(rooms, room_count, mode);
            select_pump(setup.water.rho, totals.total_flow, totals.total_head_loss,
                        trace != nullptr ? &trace->pumps : nullptr);
            report_pipe_mix(pipes, pipe_count);
        }
        report_summary(totals.total_flow, totals.total_area, totals.total_head_loss, totals.total_heat_loss,
                       totals.total_heater_power);
        close_file(report_file);
    } catch (...) {
        close_after_failure(report_file);
        throw;
    }
}

}  // namespace calc
