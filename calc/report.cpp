/*
 * Writes a run's report into the shared report_file, which must already be open for writing,
 * because every writer here goes through the text_file write calls. Each section starts with an
 * empty line and then has one line per row, read from index 1 up to rows_in_table of the count.
 * The sections are the input echo with the run's temperatures, the results of the rooms that take
 * part in the run's mode, and the pipe catalogue. report_summary adds the totals.
 */
#include "calc/report.h"

#include "calc/room_calculation.h"
#include "calc/room_line.h"
#include "calc/run_mode.h"

namespace calc {

text_file report_file;

namespace {

// With touch, a value that fills its width runs straight into the text before it. The two
// temperatures follow in five-wide fields with no decimals.
void write_echo_line(const room& r, double t_return, double t_supply) {
    write_room_inputs(report_file, r, full_width_values::touch);
    write_real(report_file, t_return, 5, 0);
    write_real(report_file, t_supply, 5, 0);
    end_line(report_file);
}

void write_result_line(const room& r) {
    write_text(report_file, r.name);
    write_real(report_file, r.heat_loss, 8, 0);
    write_real(report_file, r.heater_power, 8, 0);
    write_integer(report_file, r.circuit, 6);
    write_real(report_file, r.flow, 9, 3);
    write_real(report_file, r.section_flow, 9, 3);
    write_real(report_file, r.section_flow_lpm, 10, 3);
    write_integer(report_file, r.pipe_size, 6);
    write_real(report_file, r.velocity, 9, 3);
    write_real(report_file, r.specific_loss, 7, 0);
    write_real(report_file, r.pipe_length, 10, 3);
    write_real(report_file, r.head_loss, 9, 3);
    end_line(report_file);
}

void write_pipe_line(const pipe& p) {
    write_integer(report_file, p.outer_mm, 3);
    write_real(report_file, p.wall_mm, 7, 1);
    write_real(report_file, p.inner_d, 10, 4);
    write_real(report_file, p.area, 12, 6);
    write_real(report_file, p.roughness, 12, 6);
    write_real(report_file, p.capacity, 10, 3);
    write_real(report_file, p.opt_velocity, 10, 3);
    write_real(report_file, p.opt_loss, 8, 0);
    write_real(report_file, p.total_length, 11, 3);
    end_line(report_file);
}

void write_summary_line(std::string_view label, double value) {
    write_text(report_file, label);
    write_real(report_file, value, 12, 3);
    end_line(report_file);
}

}  // namespace

// Any mode other than mode_warm_floor gets the radiator infix. Source "house" and catalogue "pp"
// give "house_tp_pp.out" in mode 2 and "house_rad_pp.out" in mode 1.
std::string report_name(const std::string& source_file_name, std::uint8_t mode,
                        const std::string& catalogue_name) {
    const char* infix = mode == mode_warm_floor ? "_tp_" : "_rad_";
    return source_file_name + infix + catalogue_name + ".out";
}

void report_building(const building& rooms, std::uint16_t room_count, double t_return, double t_supply) {
    end_line(report_file);
    const std::size_t count = rows_in_table(room_count);
    for (std::size_t i = 1; i <= count; ++i) write_echo_line(rooms[i], t_return, t_supply);
}

void report_rooms(const building& rooms, std::uint16_t room_count, std::uint8_t mode) {
    end_line(report_file);
    const std::size_t count = rows_in_table(room_count);
    for (std::size_t i = 1; i <= count; ++i) {
        const room& r = rooms[i];
        // Only rooms whose system_type equals the run's mode, or is 3, get a result line, so this
        // section can have fewer rows than the echo.
        if (takes_part(r, mode)) write_result_line(r);
    }
}

void report_pipe_mix(const pipe_mix& pipes, std::uint16_t pipe_count) {
    end_line(report_file);
    const std::size_t count = rows_in_table(pipe_count);
    for (std::size_t i = 1; i <= count; ++i) write_pipe_line(pipes[i]);
}

void report_summary(double total_flow, double total_area, double total_head_loss, double total_heat_loss,
                    double total_heater_power) {
    // The totals arrive in watts and are shown in kW, so 12500 W is written as 12.500.
    const double heat_loss_kw = total_heat_loss / 1000;
    const double heater_power_kw = total_heater_power / 1000;
    end_line(report_file);
    write_summary_line("Расход воды (м3/ч): ", total_flow);
    write_summary_line("Отапливаемая площадь (м2): ", total_area);
    write_summary_line("Потеря напора на трение СВО (кПа): ", total_head_loss);
    write_summary_line("Минимальная тепловая мощность котла (кВт): ", heat_loss_kw);
    write_summary_line("Максимальная тепловая мощность системы отопления (кВт): ", heater_power_kw);
}

}  // namespace calc
