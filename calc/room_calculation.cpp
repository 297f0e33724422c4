/*
 * Turns a building's rooms and a pipe catalogue into the results of one run. make_run_setup fixes
 * what all rooms share: water properties at the mean of supply and return, and the nominal
 * log-mean difference. calculate_rooms then walks the rows from last to first. Each room that
 * takes part gets its heat loss, heater power, flow and section flow, then the first catalogue
 * pipe whose loss per metre stays under r_opt, then its share of the totals. The chosen pipe's
 * total_length is only ever added to.
 */
#include "calc/room_calculation.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "calc/extended_math.h"
#include "calc/pipe_hydraulics.h"
#include "calc/run_mode.h"

namespace calc {

// Each formula works from s/2, the mean water temperature. For 70 and 90 the mean is 80, and rho =
// 995.7 / 1.02264 ≈ 973.7. heat_capacity = (4194 − 92 + 96) / 3600 ≈ 1.166 and nu = 1.78e-6 /
// 5.1104 ≈ 3.48e-7. bend_zeta does not depend on the temperatures.
water_properties water_at(double t_return, double t_supply) {
    const double s = t_return + t_supply;
    const double mean = s * 0.5;
    const double mean_squared = mean * mean;
    const long double ext_s = s;
    const long double ext_q = mean_squared;

    water_properties water;
    water.rho = static_cast<double>(995.7L / ((ext_s * 0.000483L) * 0.5L + 0.984L));
    water.heat_capacity = static_cast<double>(((4194.0L - (ext_s * 1.15L) * 0.5L) + ext_q * 0.015L) / 3600.0L);
    water.nu = static_cast<double>(1.78e-6L / (((ext_s * 0.0337L) * 0.5L + 1.0L) + ext_q * 0.000221L));
    const long double sigma = sinl(ext_pi * 0.25L);
    const long double sigma_squared = sigma * sigma;
    water.bend_zeta = static_cast<double>(0.946L * sigma_squared + 2.047L * (sigma_squared * sigma_squared));
    return water;
}

// With supply 90, return 70 and room 20, the drop is 20 and the ratio is 70/50 = 1.4, giving 20 /
// ln 1.4 ≈ 59.4.
long double log_mean_difference(double t_supply, double t_return, double t_room) {
    const double drop = t_supply - t_return;
    const double supply_excess = t_supply - t_room;
    const double return_excess = t_return - t_room;
    const double ratio = supply_excess / return_excess;
    return static_cast<long double>(drop) / logl(static_cast<long double>(ratio));
}

// With lmtd_nom 59.4 and a room at 50, the ratio is 1.1888^1.298 ≈ 1.25. A room whose water runs
// cooler than nominal therefore needs a heater rated above its loss.
double heater_ratio(long double lmtd_nom, long double lmtd_room) {
    return static_cast<double>(ext_power(lmtd_nom / lmtd_room, 1.298L));
}

run_setup make_run_setup(std::uint8_t mode, double t_return, double t_supply, double r_opt, double t_nom_supply,
                         double t_nom_return, double t_nom_room) {
    run_setup setup;
    setup.mode = mode;
    setup.t_return = t_return;
    setup.t_supply = t_supply;
    setup.r_opt = r_opt;
    setup.lmtd_nom = log_mean_difference(t_nom_supply, t_nom_return, t_nom_room);
    setup.water = water_at(t_return, t_supply);
    return setup;
}

bool takes_part(const room& r, std::uint8_t mode) { return r.system_type == mode || r.system_type == 3; }

void room_heat(room& r, const run_setup& setup) {
    r.floor_area = r.length * r.width;

    const double walls_along_width = static_cast<double>(r.width_walls) * r.width;
    const double walls_along_length = static_cast<double>(r.length_walls) * r.length;
    const double wall_area = (walls_along_width + walls_along_length) * r.height;
    // Windows count 2.3 times their area, and floor and ceiling each add floor_area only when
    // their flag is 0. Take a 4 × 3 room, 2.5 high, with one wall on each side and 1.5 m2 of
    // window. Its walls give (3 + 4) × 2.5 = 17.5, and with the window the total is 20.95.
    r.loss_area = static_cast<double>(static_cast<long double>(wall_area) +
                                      static_cast<long double>(r.window_area) * 2.3L);
    if (r.floor_flag == 0) r.loss_area = r.loss_area + r.floor_area;
    if (r.ceiling_flag == 0) r.loss_area = r.loss_area + r.floor_area;

    const long double lmtd_room = log_mean_difference(setup.t_supply, setup.t_return, r.t_inside);
    const double ratio = heater_ratio(setup.lmtd_nom, lmtd_room);

    const double difference = r.t_inside - r.t_outside;
    const double weighted_area = r.loss_factor * r.loss_area;
    const double loss_product = difference * weighted_area;
    // With loss_factor 1, 20 inside and −25 outside: 45 × 20.95 / 2.8 ≈ 336.7 W. A heater ratio of
    // 1.25 then gives a heater_power of about 421 W.
    r.heat_loss = static_cast<double>(static_cast<long double>(loss_product) / 2.8L);

    r.heater_power = ratio * r.heat_loss;

    const double water_drop = setup.t_supply - setup.t_return;
    // Watts divided by rho, heat capacity in W*h/(kg*K) and the drop give m3/h: 421 / 973.7 /
    // 1.166 / 20 ≈ 0.0186.
    r.flow = r.heater_power / setup.water.rho / setup.water.heat_capacity / water_drop;
}

namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

struct pipe_trial {
    double velocity;
    double reynolds;
    double friction;
    double specific_loss;
};

pipe_trial try_pipe(const pipe& p, double section_flow, const water_properties& water) {
    pipe_trial t;
    t.velocity = section_flow / p.area / 3600.0;
    t.reynolds = reynolds_number(t.velocity, p.inner_d, water.nu);
    const double relative_roughness = p.roughness / p.inner_d;
    t.friction = friction_factor(t.reynolds, relative_roughness);
    t.specific_loss = loss_per_metre(t.velocity, p.inner_d, t.friction, water.rho);
    return t;
}

void radiator_pipe(room& r, pipe& chosen) {
    const double walls_along_width = static_cast<double>(r.width_walls) * r.width;
    const double walls_along_length = static_cast<double>(r.length_walls) * r.length;
    // Twice the length of the room's counted walls, so one wall of 4 and one of 3 give 14.
    r.pipe_length = (walls_along_width + walls_along_length) * 2.0;
    chosen.total_length = chosen.total_length + r.pipe_length;
    r.head_loss = 1.5 * r.specific_loss * r.pipe_length / 1000.0;
}

// Reads r.velocity and r.specific_loss, which choose_pipe sets before calling it. A 4 × 3 room
// with pitch 20 has 300 / 20 = 15 bends and (100 / 20) × 12 = 60 of pipe.
void warm_floor_pipe(room& r, pipe& chosen, const water_properties& water) {
    const double shorter_side = r.length < r.width ? r.length : r.width;
    const double bends = (100.0 * shorter_side) / r.pitch;
    const double bend_pressure = (bends * water.bend_zeta) * water.rho;
    r.local_loss = (r.velocity * r.velocity) * bend_pressure;
    r.pipe_length = (100.0 / r.pitch) * r.floor_area;
    chosen.total_length = chosen.total_length + r.pipe_length;
    const double friction_loss = r.specific_loss * r.pipe_length;
    const double loop_loss = friction_loss + r.local_loss;
    r.head_loss = static_cast<double>((static_cast<long double>(loop_loss) * 1.1L) / 1000.0L);
}

// A room that no pipe can carry shows no pipe and no losses, rather than the
// figures of whichever pipe happened to be tried last.
void no_pipe(room& r, std::uint8_t mode) {
    r.pipe_size = 0;
    r.velocity = not_a_number;
    r.reynolds = not_a_number;
    r.friction = not_a_number;
    r.specific_loss = not_a_number;
    r.pipe_length = not_a_number;
    r.head_loss = not_a_number;
    if (mode == mode_warm_floor) r.local_loss = not_a_number;
}

}  // namespace

bool choose_pipe(room& r, pipe_mix& pipes, std::uint16_t pipe_count, const run_setup& setup) {
    const std::size_t last = rows_in_table(pipe_count);
    for (std::size_t j = 1; j <= last; ++j) {
        pipe& candidate = pipes[j];
        const pipe_trial t = try_pipe(candidate, r.section_flow, setup.water);
        // The negated test also rejects a NaN loss. The first passing pipe in catalogue order
        // wins, whatever the later ones would give.
        if (!(t.specific_loss < setup.r_opt)) continue;
        r.pipe_size = candidate.outer_mm;
        r.velocity = t.velocity;
        r.reynolds = t.reynolds;
        r.friction = t.friction;
        r.specific_loss = t.specific_loss;
        if (setup.mode == mode_warm_floor) {
            warm_floor_pipe(r, candidate, setup.water);
        } else {
            radiator_pipe(r, candidate);
        }
        return true;
    }
    no_pipe(r, setup.mode);
    return false;
}

run_totals calculate_rooms(building& rooms, std::uint16_t room_count, pipe_mix& pipes, std::uint16_t pipe_count,
                           const run_setup& setup) {
    run_totals totals;
    const bool chaining = setup.mode == mode_radiator;
    // For each circuit, the nearest row below the current one whose radiator
    // section flow it joins (0: none yet).  The rows go from last to first, so
    // this is the first such row that a search down the table would meet.
    std::vector<std::uint16_t> chain_next;
    // Indexed by the uint16 circuit itself, so 65536 slots cover every circuit number. A
    // warm-floor run leaves it empty, and each room keeps only its own flow.
    if (chaining) chain_next.assign(65536, 0);

    for (std::size_t i = rows_in_table(room_count); i >= 1; --i) {
        room& r = rooms[i];
        if (!takes_part(r, setup.mode)) continue;
        room_heat(r, setup);

        r.section_flow = r.flow;
        if (chaining) {
            std::uint16_t& next = chain_next[r.circuit];
            // The later row's section_flow already includes its own successors, so each row
            // carries the sum from itself to the end of its circuit. Rows 2, 5 and 7 of one
            // circuit, with flows 0.02, 0.03 and 0.01, get 0.06, 0.04 and 0.01.
            if (next != 0) r.section_flow = r.section_flow + rooms[next].section_flow;
            next = static_cast<std::uint16_t>(i);
        }
        const double per_hour_litres = r.section_flow * 1000.0;
        // m3/h to litres per minute: 0.06 m3/h is 60 l/h, or 1 l/min.
        r.section_flow_lpm = per_hour_litres / 60.0;

        const bool has_pipe = choose_pipe(r, pipes, pipe_count, setup);

        totals.took_part = true;
        totals.total_heater_power = totals.total_heater_power + r.heater_power;
        // Own flows are summed rather than section flows, which would count a circuit's later
        // rooms again.
        totals.total_flow = totals.total_flow + r.flow;
        totals.total_area = totals.total_area + r.floor_area;
        totals.total_heat_loss = totals.total_heat_loss + r.heat_loss;
        // The head loss of a room without a pipe is unknown, not zero: it
        // stays out of the system's total.
        if (has_pipe) totals.total_head_loss = totals.total_head_loss + r.head_loss;
    }
    return totals;
}

}  // namespace calc
