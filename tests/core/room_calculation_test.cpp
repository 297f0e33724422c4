/*
 * Tests the room calculation step by step. water_at gives rho, heat capacity, nu and bend_zeta at
 * the mean of two temperatures, and heater_ratio rates heaters from the ratio of two log-mean
 * temperature differences. calculate_rooms walks the room table with the solved pipe catalogue,
 * filling each taking-part room's heat loss, heater power, flows, pipe choice and head loss, and
 * returns the totals. The tables helper keeps a run's order: calc_pipe_mix solves the pipe rows
 * before the rooms are calculated. Results are checked against the worked example's figures,
 * against the formulas re-evaluated in the same order and precision, and through degenerate inputs
 * that end in NaN or infinity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "calc/calc_core.h"
#include "calc/room_calculation.h"
#include "test_figures.h"
#include "worked_example.h"

namespace {

namespace we = worked_example;
using test_figures::catalogue_pipe;

constexpr double inf = std::numeric_limits<double>::infinity();

// Uses the worked example's run temperatures, nominal heater temperatures and optimum loss; the
// mode defaults to radiators.
calc::run_setup worked_setup(std::uint8_t mode = calc::mode_radiator) {
    return calc::make_run_setup(mode, we::t_return, we::t_supply, we::r_opt, we::t_nom_supply, we::t_nom_return,
                                we::t_nom_room);
}

// Tables on the heap with the pipes solved as a run solves them first.
struct tables {
    std::unique_ptr<calc::building> rooms = std::make_unique<calc::building>();
    std::unique_ptr<calc::pipe_mix> pipes = std::make_unique<calc::pipe_mix>();
    std::uint16_t room_count = 0;
    std::uint16_t pipe_count = 0;

    void solve_pipes(const calc::run_setup& setup) {
        calc::calc_pipe_mix(*pipes, pipe_count, setup.water.rho, setup.water.nu, setup.r_opt);
    }
    // Every call solves the pipes again before the rooms, so pipes added to the table after
    // worked_tables are solved too.
    calc::run_totals run(const calc::run_setup& setup) {
        solve_pipes(setup);
        return calc::calculate_rooms(*rooms, room_count, *pipes, pipe_count, setup);
    }
};

tables worked_tables() {
    tables t;
    t.room_count = we::fill_rooms(*t.rooms);
    t.pipe_count = we::fill_pipes(*t.pipes);
    return t;
}

// Every field of a room, for "nothing changed" checks (NaN equals NaN here).
void expect_same_room(const calc::room& a, const calc::room& b) {
    // NaN never equals itself, so two NaNs count as the same value here.
    auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    EXPECT_EQ(a.name, b.name);
    const double fields_a[] = {a.floor_area, a.loss_area, a.heat_loss, a.heater_power, a.flow, a.section_flow,
                               a.section_flow_lpm, a.velocity, a.reynolds, a.friction, a.local_loss,
                               a.specific_loss, a.pipe_length, a.head_loss};
    const double fields_b[] = {b.floor_area, b.loss_area, b.heat_loss, b.heater_power, b.flow, b.section_flow,
                               b.section_flow_lpm, b.velocity, b.reynolds, b.friction, b.local_loss,
                               b.specific_loss, b.pipe_length, b.head_loss};
    for (std::size_t i = 0; i < std::size(fields_a); ++i) EXPECT_TRUE(same(fields_a[i], fields_b[i])) << "field " << i;
    EXPECT_EQ(a.pipe_size, b.pipe_size);
}

// A room whose result fields all hold 77, to see which ones a run writes.
calc::room marked(calc::room r) {
    // A field still at 77 after a run was not written by it; expect_same_room comparisons and the
    // empty-catalogue test rely on this.
    r.floor_area = r.loss_area = r.heat_loss = r.heater_power = r.flow = r.section_flow = 77.0;
    r.section_flow_lpm = r.velocity = r.reynolds = r.friction = r.local_loss = 77.0;
    r.specific_loss = r.pipe_length = r.head_loss = 77.0;
    r.pipe_size = 77;
    return r;
}

TEST(water, properties_at_the_mean_temperature) {
    // The mean of 45 and 55 is 50. bend_zeta is compared exactly, and the other three with
    // EXPECT_SIX_DIGITS.
    const calc::water_properties w = calc::water_at(45.0, 55.0);
    EXPECT_SIX_DIGITS(w.rho, 987.651);
    EXPECT_SIX_DIGITS(w.heat_capacity, 1.15944);
    EXPECT_SIX_DIGITS(w.nu, 5.49807e-7);
    EXPECT_EQ(w.bend_zeta, 0.98475);
}

TEST(water, extended_formulas_to_the_last_bit) {
    // The evaluation order of the extended formulas, written out once more.
    const long double s = 45.0 + 55.0;
    const long double q = 50.0 * 50.0;
    const calc::water_properties w = calc::water_at(45.0, 55.0);
    EXPECT_EQ(w.rho, static_cast<double>(995.7L / ((s * 0.000483L) * 0.5L + 0.984L)));
    EXPECT_EQ(w.heat_capacity, static_cast<double>(((4194.0L - (s * 1.15L) * 0.5L) + q * 0.015L) / 3600.0L));
    EXPECT_EQ(w.nu, static_cast<double>(1.78e-6L / (((s * 0.0337L) * 0.5L + 1.0L) + q * 0.000221L)));
}

TEST(heater_rating, ratio_of_log_mean_differences) {
    // Nominal 90/70 with a room at 20 gives differences of 70 and 50; the run 55/45 gives 35 and
    // 25. Every difference halves, so the log-mean ratio is 2 up to rounding, and 2^1.298 is
    // 2.45888.
    const long double nominal = calc::log_mean_difference(90.0, 70.0, 20.0);
    const long double room = calc::log_mean_difference(55.0, 45.0, 20.0);
    EXPECT_NEAR(static_cast<double>(nominal / room), 2.0, 1e-15);
    EXPECT_SIX_DIGITS(calc::heater_ratio(nominal, room), 2.45888);
    EXPECT_EQ(calc::heater_ratio(nominal, room), static_cast<double>(calc::ext_power(nominal / room, 1.298L)));
}

TEST(heater_rating, degenerate_temperatures_give_nan) {
    const long double nominal = calc::log_mean_difference(90.0, 70.0, 20.0);
    // Equal supply and return: 0 / ln 1.
    EXPECT_TRUE(std::isnan(calc::heater_ratio(nominal, calc::log_mean_difference(50.0, 50.0, 20.0))));
    // Room temperature between return and supply: logarithm of a negative quotient.
    EXPECT_TRUE(std::isnan(calc::heater_ratio(nominal, calc::log_mean_difference(55.0, 45.0, 50.0))));
}

TEST(worked_example, every_figure_of_both_rooms) {
    tables t = worked_tables();
    const calc::run_setup setup = worked_setup();
    const calc::run_totals totals = t.run(setup);
    const calc::room& room1 = (*t.rooms)[1];
    const calc::room& room2 = (*t.rooms)[2];

    // Room 2 ends the chain, so its section flow is its own flow. Its head loss is 1.5 x 10.7135 x
    // 6 / 1000 = 0.0964216.
    EXPECT_SIX_DIGITS(room2.floor_area, 9.0);
    EXPECT_SIX_DIGITS(room2.loss_area, 10.4);
    EXPECT_SIX_DIGITS(room2.heat_loss, 167.143);
    EXPECT_SIX_DIGITS(room2.heater_power, 410.984);
    EXPECT_SIX_DIGITS(room2.flow, 0.0358898);
    EXPECT_EQ(room2.section_flow, room2.flow);
    EXPECT_SIX_DIGITS(room2.section_flow_lpm, 0.598164);
    EXPECT_SIX_DIGITS(room2.velocity, 0.0881488);
    EXPECT_SIX_DIGITS(room2.reynolds, 1923.92);
    EXPECT_SIX_DIGITS(room2.friction, 0.0335048);
    EXPECT_SIX_DIGITS(room2.specific_loss, 10.7135);
    EXPECT_EQ(room2.pipe_size, 16);
    EXPECT_EQ(room2.pipe_length, 6.0);
    EXPECT_SIX_DIGITS(room2.head_loss, 0.0964216);

    // Room 1 adds room 2's section flow to its own: 0.0997323 + 0.0358898 = 0.135622, which is
    // also the total flow. Its heater power is 2.45888 x 464.464 = 1142.06.
    EXPECT_EQ(room1.floor_area, 20.0);
    EXPECT_SIX_DIGITS(room1.loss_area, 28.9);
    EXPECT_SIX_DIGITS(room1.heat_loss, 464.464);
    EXPECT_SIX_DIGITS(room1.heater_power, 1142.06);
    EXPECT_SIX_DIGITS(room1.flow, 0.0997323);
    EXPECT_EQ(room1.section_flow, room1.flow + room2.section_flow);
    EXPECT_SIX_DIGITS(room1.section_flow, 0.135622);
    EXPECT_SIX_DIGITS(room1.section_flow_lpm, 2.26037);
    EXPECT_SIX_DIGITS(room1.velocity, 0.333101);
    EXPECT_SIX_DIGITS(room1.reynolds, 7270.21);
    EXPECT_SIX_DIGITS(room1.friction, 0.0349447);
    EXPECT_SIX_DIGITS(room1.specific_loss, 159.560);
    EXPECT_EQ(room1.pipe_size, 16);
    EXPECT_EQ(room1.pipe_length, 18.0);
    EXPECT_SIX_DIGITS(room1.head_loss, 4.30813);

    // Both rooms took the 16 mm pipe, so its row collects their lengths, 18 + 6 = 24, and the
    // other pipes collect none.
    EXPECT_EQ((*t.pipes)[1].total_length, 24.0);
    EXPECT_EQ((*t.pipes)[2].total_length, 0.0);
    EXPECT_EQ((*t.pipes)[3].total_length, 0.0);

    // The totals are sums over both rooms: area 20 + 9 = 29, head loss 4.30813 + 0.0964216 =
    // 4.40455, heat loss 464.464 + 167.143 = 631.607.
    EXPECT_TRUE(totals.took_part);
    EXPECT_SIX_DIGITS(totals.total_flow, 0.135622);
    EXPECT_EQ(totals.total_area, 29.0);
    EXPECT_SIX_DIGITS(totals.total_head_loss, 4.40455);
    EXPECT_SIX_DIGITS(totals.total_heat_loss, 631.607);
    EXPECT_SIX_DIGITS(totals.total_heater_power, 1553.04);
    // The pump check receives the density and these two totals.
    EXPECT_SIX_DIGITS(setup.water.rho, 987.651);
}

TEST(worked_example, the_steps_in_their_precision) {
    tables t = worked_tables();
    const calc::run_setup setup = worked_setup();
    t.run(setup);
    const calc::room& r = (*t.rooms)[1];
    // Room 1's walls give (1 x 4 + 1 x 5) x 2.7 = 24.3 in double; adding 4.6 in long double gives
    // the loss area 28.9.
    const double wall_area = ((1.0 * 4.0) + (1.0 * 5.0)) * 2.7;
    EXPECT_EQ(r.loss_area, static_cast<double>(static_cast<long double>(wall_area) + 2.0L * 2.3L));
    // (20 - -25) x 28.9 = 1300.5 in double, then divided by 2.8 in long double, gives 464.464.
    const double product = (20.0 - -25.0) * (1.0 * r.loss_area);
    EXPECT_EQ(r.heat_loss, static_cast<double>(static_cast<long double>(product) / 2.8L));
    const double ratio = calc::heater_ratio(setup.lmtd_nom, calc::log_mean_difference(55.0, 45.0, 20.0));
    EXPECT_EQ(r.heater_power, ratio * r.heat_loss);
    // Flow divides the heater power by density, heat capacity and 10, in that order; the section
    // flow per minute is the section flow times 1000 over 60.
    EXPECT_EQ(r.flow, r.heater_power / setup.water.rho / setup.water.heat_capacity / 10.0);
    EXPECT_EQ(r.section_flow_lpm, (r.section_flow * 1000.0) / 60.0);
    const calc::pipe& p = (*t.pipes)[1];
    EXPECT_EQ(r.velocity, r.section_flow / p.area / 3600.0);
    EXPECT_EQ(r.reynolds, calc::reynolds_number(r.velocity, p.inner_d, setup.water.nu));
    EXPECT_EQ(r.friction, calc::friction_factor(r.reynolds, p.roughness / p.inner_d));
    EXPECT_EQ(r.specific_loss, calc::loss_per_metre(r.velocity, p.inner_d, r.friction, setup.water.rho));
    // The radiator head loss is 1.5 times the specific loss over room 1's pipe length of 18,
    // divided by 1000.
    EXPECT_EQ(r.head_loss, 1.5 * r.specific_loss * 18.0 / 1000.0);
}

TEST(loss_area, floor_and_ceiling_flags) {
    struct row {
        std::uint8_t floor_flag, ceiling_flag;
        double extra;
    };
    // Only 0 makes a surface lose heat; the floor area counts once per surface.
    const row rows[] = {{1, 1, 0.0}, {0, 1, 20.0}, {1, 0, 20.0}, {0, 0, 40.0}, {2, 255, 0.0}};
    for (const row& r : rows) {
        calc::room room = we::radiator_room("R:", 5.0, 1, 4.0, 1, 2.0);
        room.floor_flag = r.floor_flag;
        room.ceiling_flag = r.ceiling_flag;
        calc::room_heat(room, worked_setup());
        EXPECT_DOUBLE_EQ(room.loss_area, 28.9 + r.extra);
    }
}

TEST(chaining, passes_over_rooms_of_other_systems) {
    tables t = worked_tables();
    // Room 4 is type 2, which a radiator run leaves alone. So room 3 is the last taking-part room
    // of circuit 1, and room 1 adds only room 3's section flow.
    const std::uint16_t circuits[] = {1, 2, 1, 1};
    const std::uint8_t types[] = {1, 1, 3, 2};
    for (std::size_t i = 1; i <= 4; ++i) {
        (*t.rooms)[i] = marked(we::radiator_room("R:", 3.0 + i, 1, 3.0, 1, 1.0));
        (*t.rooms)[i].circuit = circuits[i - 1];
        (*t.rooms)[i].system_type = types[i - 1];
    }
    t.room_count = 4;
    const calc::room row4_before = (*t.rooms)[4];
    t.run(worked_setup());
    const calc::building& rooms = *t.rooms;
    expect_same_room(rooms[4], row4_before);
    EXPECT_EQ(rooms[3].section_flow, rooms[3].flow);
    EXPECT_EQ(rooms[2].section_flow, rooms[2].flow);
    EXPECT_EQ(rooms[1].section_flow, rooms[1].flow + rooms[3].section_flow);
    // The two flows differ, so adding the wrong room's flow could not pass unseen.
    EXPECT_NE(rooms[1].flow, rooms[3].flow);
}

TEST(chaining, a_circuit_adds_up_along_the_table_circuit_zero_included) {
    tables t = worked_tables();
    // Circuits 0 and 5 interleave: rows 1, 3 and 5 form one chain and rows 2 and 4 another, and
    // each room adds the section flow of the next later row in its own circuit.
    const std::uint16_t circuits[] = {0, 5, 0, 5, 0};
    for (std::size_t i = 1; i <= 5; ++i) {
        (*t.rooms)[i] = we::radiator_room("R:", 2.0 + i, 1, 3.0, 1, 1.0);
        (*t.rooms)[i].circuit = circuits[i - 1];
    }
    t.room_count = 5;
    t.run(worked_setup());
    const calc::building& rooms = *t.rooms;
    EXPECT_EQ(rooms[5].section_flow, rooms[5].flow);
    EXPECT_EQ(rooms[4].section_flow, rooms[4].flow);
    EXPECT_EQ(rooms[3].section_flow, rooms[3].flow + rooms[5].section_flow);
    EXPECT_EQ(rooms[2].section_flow, rooms[2].flow + rooms[4].section_flow);
    EXPECT_EQ(rooms[1].section_flow, rooms[1].flow + rooms[3].section_flow);
}

TEST(warm_floor, no_chaining_and_loop_formulas) {
    tables t = worked_tables();
    for (std::size_t i = 1; i <= 3; ++i) {
        (*t.rooms)[i] = we::radiator_room("R:", 4.0 + i, 1, 5.0, 1, 1.0);
        (*t.rooms)[i].system_type = i == 2 ? 2 : 3;
        (*t.rooms)[i].pitch = 15.0;
    }
    (*t.rooms)[4] = marked(we::radiator_room("Radiators only:", 4.0, 1, 4.0, 1, 1.0));
    t.room_count = 4;
    const calc::room row4_before = (*t.rooms)[4];
    const calc::run_setup setup = worked_setup(calc::mode_warm_floor);
    const calc::run_totals totals = t.run(setup);
    const calc::building& rooms = *t.rooms;
    // A warm-floor run leaves room 4 out, keeping every marked field. Rooms 1 to 3, of types 3, 2
    // and 3, each keep their own flow as their section flow.
    expect_same_room(rooms[4], row4_before);

    double total_length = 0.0;
    double total_head_loss = 0.0;
    // Counting down from row 3 sums in the run's order, so the totals can be compared exactly;
    // with size_t, the loop ends when i reaches 0.
    for (std::size_t i = 3; i >= 1; --i) {
        const calc::room& r = rooms[i];
        EXPECT_EQ(r.section_flow, r.flow) << i;
        ASSERT_EQ(r.pipe_size, 16) << i;
        // Room 1 is 5 x 5: equal sides use the width.
        const double shorter = i == 1 ? r.width : std::min(r.length, r.width);
        EXPECT_EQ(r.local_loss, (r.velocity * r.velocity) *
                                    ((((100.0 * shorter) / 15.0) * setup.water.bend_zeta) * setup.water.rho));
        // With pitch 15, each unit of floor needs 100 / 15 of pipe: room 2, at 6 x 5 = 30, gets
        // 200.
        EXPECT_EQ(r.pipe_length, (100.0 / 15.0) * r.floor_area);
        const double loop_loss = r.specific_loss * r.pipe_length + r.local_loss;
        // The loop loss is multiplied by 1.1 and divided by 1000 in long double, then rounded
        // once.
        EXPECT_EQ(r.head_loss, static_cast<double>((static_cast<long double>(loop_loss) * 1.1L) / 1000.0L));
        total_length += r.pipe_length;
        total_head_loss += r.head_loss;
    }
    EXPECT_EQ((*t.pipes)[1].total_length, total_length);
    EXPECT_EQ(totals.total_head_loss, total_head_loss);
}

TEST(warm_floor, shorter_side_rule) {
    struct row {
        double length, width, shorter;
    };
    // Pitch 20 and a shorter side of 3 give 100 x 3 / 20 = 15 before bend_zeta and density are
    // applied; a square room uses its side.
    const row rows[] = {{3.0, 5.0, 3.0}, {5.0, 3.0, 3.0}, {4.0, 4.0, 4.0}};
    const calc::run_setup setup = worked_setup(calc::mode_warm_floor);
    for (const row& c : rows) {
        tables t = worked_tables();
        (*t.rooms)[1] = we::radiator_room("R:", c.length, 1, c.width, 1, 1.0);
        (*t.rooms)[1].system_type = 2;
        (*t.rooms)[1].pitch = 20.0;
        t.room_count = 1;
        t.run(setup);
        const calc::room& r = (*t.rooms)[1];
        EXPECT_EQ(r.local_loss,
                  (r.velocity * r.velocity) * ((((100.0 * c.shorter) / 20.0) * setup.water.bend_zeta) * setup.water.rho));
    }
}

TEST(warm_floor, pitch_zero_makes_the_loop_infinite) {
    tables t = worked_tables();
    (*t.rooms)[1] = we::radiator_room("R:", 4.0, 1, 5.0, 1, 1.0);
    (*t.rooms)[1].system_type = 2;
    (*t.rooms)[1].pitch = 0.0;
    t.room_count = 1;
    const calc::run_totals totals = t.run(worked_setup(calc::mode_warm_floor));
    const calc::room& r = (*t.rooms)[1];
    EXPECT_EQ(r.pipe_size, 16);
    EXPECT_EQ(r.local_loss, inf);
    EXPECT_EQ(r.pipe_length, inf);
    EXPECT_EQ(r.head_loss, inf);
    EXPECT_EQ((*t.pipes)[1].total_length, inf);
    EXPECT_EQ(totals.total_head_loss, inf);
}

TEST(pipe_choice, a_loss_equal_to_the_optimum_is_not_below_it) {
    tables t = worked_tables();
    calc::run_setup setup = worked_setup();
    t.solve_pipes(setup);
    calc::room probe = (*t.rooms)[1];
    calc::room_heat(probe, setup);
    probe.section_flow = probe.flow;
    // A catalogue of one row gives the room's loss in the 16 mm pipe; this call also adds the
    // room's length of 18 to that pipe's total.
    calc::choose_pipe(probe, *t.pipes, 1, setup);
    ASSERT_EQ(probe.pipe_size, 16);

    // The same room with the optimum set to its exact loss in pipe 1.
    setup.r_opt = probe.specific_loss;
    calc::room r = (*t.rooms)[1];
    calc::room_heat(r, setup);
    r.section_flow = r.flow;
    ASSERT_TRUE(calc::choose_pipe(r, *t.pipes, t.pipe_count, setup));
    // A loss equal to the optimum does not pass, so the 16 mm pipe fails and the next row, 20 mm,
    // is chosen with a smaller loss.
    EXPECT_EQ(r.pipe_size, 20);
    EXPECT_LT(r.specific_loss, setup.r_opt);
    EXPECT_EQ((*t.pipes)[1].total_length, 18.0);  // the probe's
    EXPECT_EQ((*t.pipes)[2].total_length, 18.0);
}

TEST(pipe_choice, first_passing_pipe_wins) {
    tables t;
    // A catalogue in descending size: the 25 mm pipe passes first.
    (*t.pipes)[1] = catalogue_pipe(25, 2.3, 0.00001);
    (*t.pipes)[2] = catalogue_pipe(16, 2.0, 0.00001);
    t.pipe_count = 2;
    t.room_count = we::fill_rooms(*t.rooms);
    t.run(worked_setup());
    // Catalogue order decides, not size: 16 mm passes in the worked example, but 25 mm comes first
    // and takes both rooms, 18 + 6 = 24.
    EXPECT_EQ((*t.rooms)[1].pipe_size, 25);
    EXPECT_EQ((*t.rooms)[2].pipe_size, 25);
    EXPECT_EQ((*t.pipes)[1].total_length, 24.0);
    EXPECT_EQ((*t.pipes)[2].total_length, 0.0);
}

// With no pipe, pipe_size is 0 and every pipe result is NaN, the pipe length included; the local
// loss is NaN only where the warm-floor formulas run.
void expect_no_pipe(const calc::room& r, bool warm_floor) {
    EXPECT_EQ(r.pipe_size, 0);
    EXPECT_TRUE(std::isnan(r.velocity));
    EXPECT_TRUE(std::isnan(r.reynolds));
    EXPECT_TRUE(std::isnan(r.friction));
    EXPECT_TRUE(std::isnan(r.specific_loss));
    EXPECT_TRUE(std::isnan(r.pipe_length));
    EXPECT_TRUE(std::isnan(r.head_loss));
    EXPECT_EQ(std::isnan(r.local_loss), warm_floor);
}

TEST(no_pipe, empty_catalogue) {
    for (std::uint8_t mode : {calc::mode_radiator, calc::mode_warm_floor}) {
        tables t = worked_tables();
        t.pipe_count = 0;
        // Type 3 makes both rooms take part in both modes, and pitch 15 serves the warm-floor run.
        for (std::size_t i = 1; i <= 2; ++i) {
            (*t.rooms)[i] = marked((*t.rooms)[i]);
            (*t.rooms)[i].system_type = 3;
            (*t.rooms)[i].pitch = 15.0;
        }
        const calc::run_totals totals = t.run(worked_setup(mode));
        for (std::size_t i = 1; i <= 2; ++i) {
            const calc::room& r = (*t.rooms)[i];
            expect_no_pipe(r, mode == calc::mode_warm_floor);
            if (mode == calc::mode_radiator) {
                EXPECT_EQ(r.local_loss, 77.0);  // the radiator run never sets it
            }
            EXPECT_SIX_DIGITS(r.heat_loss, i == 1 ? 464.464 : 167.143);
        }
        // The rooms took part: everything but the unknown head loss counts.
        EXPECT_TRUE(totals.took_part);
        // The total head loss stays 0, not NaN: rooms without a pipe add nothing to it.
        EXPECT_EQ(totals.total_head_loss, 0.0);
        EXPECT_EQ(totals.total_area, 29.0);
        EXPECT_SIX_DIGITS(totals.total_heat_loss, 631.607);
        EXPECT_SIX_DIGITS(totals.total_heater_power, 1553.04);
        EXPECT_SIX_DIGITS(totals.total_flow, 0.135622);
    }
}

TEST(no_pipe, no_loss_below_the_optimum) {
    tables t = worked_tables();
    // Room 1 (section flow 0.1356 m3/h) needs more than 20 Pa/m in every pipe,
    // room 2 passes in the 16 mm pipe.
    calc::run_setup setup = worked_setup();
    // With r_opt at 11, room 2's loss of 10.7135 in the 16 mm pipe is below the optimum, while
    // room 1's 159.56 there is far above it.
    setup.r_opt = 11.0;
    (*t.rooms)[1].pipe_length = 5.0;
    // Room 1's length of 5 must reach no pipe, so pipe 1 holds only room 2's 6.
    const calc::run_totals totals = t.run(setup);
    expect_no_pipe((*t.rooms)[1], false);
    EXPECT_EQ((*t.rooms)[2].pipe_size, 16);
    EXPECT_EQ((*t.pipes)[1].total_length, 6.0);
    EXPECT_EQ((*t.pipes)[2].total_length + (*t.pipes)[3].total_length, 0.0);
    EXPECT_EQ(totals.total_head_loss, (*t.rooms)[2].head_loss);
}

TEST(degenerate, supply_equal_to_return) {
    tables t = worked_tables();
    // Supply equal to return makes the run's log-mean difference 0 / ln 1. The heater ratio and
    // everything derived from it is NaN, while the heat loss does not use it and stays finite.
    const calc::run_setup setup =
        calc::make_run_setup(calc::mode_radiator, 50.0, 50.0, 250.0, 90.0, 70.0, 20.0);
    const calc::run_totals totals = t.run(setup);
    for (std::size_t i = 1; i <= 2; ++i) {
        const calc::room& r = (*t.rooms)[i];
        EXPECT_TRUE(std::isfinite(r.heat_loss));
        EXPECT_TRUE(std::isnan(r.heater_power));
        EXPECT_TRUE(std::isnan(r.flow));
        EXPECT_TRUE(std::isnan(r.section_flow));
        expect_no_pipe(r, false);
    }
    // The totals carry the NaN in flow and heater power, but the area still counts and no head
    // loss is added.
    EXPECT_TRUE(std::isnan(totals.total_flow));
    EXPECT_TRUE(std::isnan(totals.total_heater_power));
    EXPECT_EQ(totals.total_area, 29.0);
    EXPECT_EQ(totals.total_head_loss, 0.0);
}

TEST(degenerate, room_between_return_and_supply) {
    tables t = worked_tables();
    (*t.rooms)[2].t_inside = 50.0;
    (*t.rooms)[2].circuit = 2;
    t.run(worked_setup());
    const calc::room& r = (*t.rooms)[2];
    EXPECT_TRUE(std::isnan(r.heater_power));
    EXPECT_TRUE(std::isnan(r.section_flow));
    expect_no_pipe(r, false);
    EXPECT_EQ((*t.rooms)[1].pipe_size, 16);
}

TEST(degenerate, zero_section_flow) {
    tables t = worked_tables();
    (*t.rooms)[1].t_outside = 20.0;
    (*t.rooms)[1].circuit = 2;
    t.run(worked_setup());
    const calc::room& r = (*t.rooms)[1];
    EXPECT_EQ(r.section_flow, 0.0);
    expect_no_pipe(r, false);
}

TEST(taking_part, other_system_types_keep_every_field) {
    tables t = worked_tables();
    // None of types 0, 4, 2 and 255 takes part in a radiator run: rows 0 to 4 stay as they were,
    // and every total is zero.
    const std::uint8_t types[] = {0, 4, 2, 255};
    for (std::size_t i = 1; i <= 4; ++i) {
        (*t.rooms)[i] = marked(we::radiator_room("R:", 3.0, 1, 3.0, 1, 1.0));
        (*t.rooms)[i].system_type = types[i - 1];
    }
    t.room_count = 4;
    const std::vector<calc::room> before((*t.rooms).begin(), (*t.rooms).begin() + 5);
    const calc::run_totals totals = t.run(worked_setup());
    for (std::size_t i = 0; i <= 4; ++i) expect_same_room((*t.rooms)[i], before[i]);
    EXPECT_FALSE(totals.took_part);
    EXPECT_EQ(totals.total_flow, 0.0);
    EXPECT_EQ(totals.total_heat_loss, 0.0);
}

TEST(totals, summed_from_the_last_row_to_the_first) {
    tables t = worked_tables();
    (*t.pipes)[4] = catalogue_pipe(32, 2.9, 0.00001);
    (*t.pipes)[5] = catalogue_pipe(50, 4.6, 0.00001);
    t.pipe_count = 5;
    t.room_count = 40;
    // Sizes grow with i, and circuits cycle through 0, 1 and 2, giving sums whose rounding depends
    // on their order.
    for (std::size_t i = 1; i <= t.room_count; ++i) {
        (*t.rooms)[i] = we::radiator_room("R:", 1.0 + 0.37 * i, 1, 2.0 + 0.11 * i, i % 2, 0.3 * i);
        (*t.rooms)[i].circuit = static_cast<std::uint16_t>(i % 3);
    }
    const calc::run_totals totals = t.run(worked_setup());
    for (std::size_t i = 1; i <= t.room_count; ++i) ASSERT_NE((*t.rooms)[i].pipe_size, 0) << i;
    double backward[5] = {}, forward[5] = {};
    auto add = [](double* sums, const calc::room& r) {
        sums[0] += r.flow;
        sums[1] += r.floor_area;
        sums[2] += r.head_loss;
        sums[3] += r.heat_loss;
        sums[4] += r.heater_power;
    };
    for (std::size_t i = t.room_count; i >= 1; --i) add(backward, (*t.rooms)[i]);
    for (std::size_t i = 1; i <= t.room_count; ++i) add(forward, (*t.rooms)[i]);
    const double got[5] = {totals.total_flow, totals.total_area, totals.total_head_loss, totals.total_heat_loss,
                           totals.total_heater_power};
    bool order_matters = false;
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(got[k], backward[k]) << k;
        order_matters = order_matters || forward[k] != backward[k];
    }
    // The backward sums must match exactly and at least one forward sum must differ, which shows
    // that the run adds from row 40 down to row 1.
    EXPECT_TRUE(order_matters) << "the rooms do not tell the two orders apart";
}

}  // namespace
