/*
 * Checks the hydraulic formulas and the optimal-velocity search for a pipe, both against fixed
 * values and against a replay of the search. friction_factor, loss_per_metre and reynolds_number
 * are tested on their own. solve_pipe fills a catalogue pipe's inner diameter, area, velocity,
 * Reynolds number, friction factor, loss and capacity, and can report every velocity it evaluated,
 * which expect_replay checks step by step. calc_pipe_mix applies the search to entries 1 to count.
 * Degenerate inputs are checked for the NaN, zero or infinite results they give and for searches
 * that end, one of them in a child process under an alarm.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "calc/calc_core.h"
#include "calc/pipe_search.h"
#include "child_process.h"
#include "test_figures.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

using test_figures::catalogue_pipe;

// The loss of a velocity in a pipe through the public formulas, as the search
// evaluates it.
double loss_at(const calc::pipe& p, double velocity, double rho, double nu) {
    // Relative roughness is absolute roughness divided by inner diameter.
    const double r = p.roughness / p.inner_d;
    const double re = calc::reynolds_number(velocity, p.inner_d, nu);
    return calc::loss_per_metre(velocity, p.inner_d, calc::friction_factor(re, r), rho);
}

// Water density and kinematic viscosity used by most tests; nu divides v * d in reynolds_number.
constexpr double rho = 988.0;
constexpr double nu = 5.5e-7;

// Replays the search from its first guess with the public formulas and
// checks that it evaluated exactly these velocities: growth while the loss is
// below r_opt, then bisection until the loss lies within 1.0 Pa/m (inclusive).
void expect_replay(const calc::pipe& p, double r_opt, const std::vector<double>& evaluated) {
    ASSERT_FALSE(evaluated.empty());
    std::size_t next = 1;
    // The first evaluated velocity is the search's starting guess, which the replay takes as given
    // rather than recomputing.
    double v = evaluated[0];
    double loss = loss_at(p, v, rho, nu);
    // Each step must match bit-exactly, since the replay uses the same formulas in the same order
    // as the search.
    auto step_to = [&](double expected) {
        ASSERT_LT(next, evaluated.size()) << "search ended early, r_opt " << r_opt;
        ASSERT_EQ(evaluated[next], expected) << "step " << next << ", r_opt " << r_opt;
        v = evaluated[next++];
        loss = loss_at(p, v, rho, nu);
    };
    // If the first loss already reaches r_opt, no growth happens and bisection starts on [0, v],
    // so the next velocity is v / 2. For the 20 mm pipe, 0.682315 gives 0.341158.
    double lo = 0.0, hi = v;
    while (loss < r_opt) {
        lo = v;
        // Growth brackets [v, 2v] and evaluates its midpoint, so each growth step multiplies the
        // velocity by 1.5. For the 16 mm pipe, 0.0906658 becomes 0.135999.
        hi = 2.0 * v;
        step_to((lo + hi) * 0.5);
        if (testing::Test::HasFatalFailure()) return;
    }
    // Bisection continues only while the loss is more than 1.0 Pa/m away. A NaN loss fails both
    // loop tests, so a search whose first loss is NaN evaluates exactly one velocity.
    while (std::fabs(loss - r_opt) > 1.0) {
        step_to((lo + hi) * 0.5);
        if (testing::Test::HasFatalFailure()) return;
        (loss < r_opt ? lo : hi) = v;
    }
    // The search must also stop where the replay stops and store that last velocity and loss.
    EXPECT_EQ(next, evaluated.size()) << "search went on, r_opt " << r_opt;
    EXPECT_EQ(p.opt_velocity, v);
    EXPECT_EQ(p.opt_loss, loss);
}

TEST(friction_factor, reference_values) {
    struct row {
        double re;
        double expected;
    };
    const row rows[] = {{1904.0, 0.0338142}, {1e6, 0.0125233}, {100.0, 0.639566}};
    for (const row& r : rows) EXPECT_SIX_DIGITS(calc::friction_factor(r.re, 0.0001), r.expected);
}

TEST(friction_factor, degenerate_reynolds_numbers) {
    EXPECT_TRUE(std::isnan(calc::friction_factor(0.0, 0.0001)));
    EXPECT_TRUE(std::isnan(calc::friction_factor(-5000.0, 0.0001)));
    EXPECT_TRUE(std::isnan(calc::friction_factor(std::nan(""), 0.0001)));
    // At infinite Re only the roughness term remains: relative roughness to the power 0.25 times
    // friction_coefficient, computed in long double and rounded once to double so that == can
    // match.
    const double rough_limit = static_cast<double>(calc::ext_power(0.0001L, 0.25L) * calc::friction_coefficient);
    EXPECT_EQ(calc::friction_factor(inf, 0.0001), rough_limit);
    EXPECT_EQ(calc::friction_factor(inf, 0.0), 0.0);
}

TEST(friction_factor, stays_finite_for_tiny_reynolds_numbers) {
    // (1904/Re)^14 would overflow a double; the extended range keeps it finite.
    const double f = calc::friction_factor(1e-18, 0.0001);
    EXPECT_TRUE(std::isfinite(f));
    EXPECT_GT(f, 0.0);
}

TEST(loss_per_metre, darcy_weisbach) {
    // v = 2, d = 0.02, f = 0.03, rho = 1000: 4 * 1.5 * 0.5 * 1000.
    EXPECT_EQ(calc::loss_per_metre(2.0, 0.02, 0.03, 1000.0), ((4.0 * (0.03 / 0.02)) * 0.5) * 1000.0);
    EXPECT_SIX_DIGITS(calc::loss_per_metre(2.0, 0.02, 0.03, 1000.0), 3000.0);
}

TEST(reynolds_number, product_over_viscosity) {
    // Exact == fixes the operation order, product first, so the rounding matches what the search
    // computes.
    EXPECT_EQ(calc::reynolds_number(0.5, 0.016, 5.5e-7), (0.5 * 0.016) / 5.5e-7);
}

TEST(pipe_search, twenty_millimetres_bisects_eight_times) {
    calc::pipe p = catalogue_pipe(20, 2.0, 0.00001);
    std::vector<double> evaluated;
    calc::solve_pipe(p, rho, nu, 250.0, &evaluated);

    // The inner diameter is (20 - 2 * 2.0) mm = 16 mm = 0.016 m, and the area is pi * 0.016^2 / 4
    // = 2.01062e-4.
    EXPECT_EQ(p.inner_d, 0.016);
    EXPECT_SIX_DIGITS(p.area, 2.01062e-4);
    // The first guess gives 398.893 Pa/m, above 250, so no growth happens. The search halves the
    // guess to 0.341158 and then bisects on to 0.525063: nine evaluations in all.
    const std::vector<double> expected{0.682315, 0.341158, 0.511737, 0.597026, 0.554381,
                                       0.533059, 0.522398, 0.527728, 0.525063};
    ASSERT_EQ(evaluated.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_SIX_DIGITS(evaluated[i], expected[i]) << " step " << i;
    EXPECT_SIX_DIGITS(loss_at(p, evaluated[0], rho, nu), 398.893);

    EXPECT_EQ(p.opt_velocity, evaluated.back());
    EXPECT_SIX_DIGITS(p.friction, 0.0293624);
    EXPECT_SIX_DIGITS(p.opt_loss, 249.932);
    // Capacity is 3600 * v * area, so 3600 * 0.525063 * 2.01062e-4 = 0.380053, a flow per hour.
    EXPECT_SIX_DIGITS(p.capacity, 0.380053);
    EXPECT_EQ(p.reynolds, calc::reynolds_number(p.opt_velocity, p.inner_d, nu));
    EXPECT_EQ(p.capacity, (3600.0 * p.opt_velocity) * p.area);
    expect_replay(p, 250.0, evaluated);
}

TEST(pipe_search, sixteen_millimetres_grows_once) {
    calc::pipe p = catalogue_pipe(16, 2.0, 0.001);
    std::vector<double> evaluated;
    calc::solve_pipe(p, rho, nu, 20.0, &evaluated);

    // The first loss, 11.4173, is below 20, which triggers one growth step to 1.5 times the guess;
    // its loss of 38.7571 overshoots, and bisection takes over.
    ASSERT_EQ(evaluated.size(), 4u);
    EXPECT_SIX_DIGITS(evaluated[0], 0.0906658);
    EXPECT_SIX_DIGITS(loss_at(p, evaluated[0], rho, nu), 11.4173);
    EXPECT_SIX_DIGITS(evaluated[1], 0.135999);
    EXPECT_SIX_DIGITS(loss_at(p, evaluated[1], rho, nu), 38.7571);
    // The first bisection step lands on the last growth velocity again.
    EXPECT_EQ(evaluated[2], evaluated[1]);
    EXPECT_SIX_DIGITS(evaluated[3], 0.113332);
    EXPECT_EQ(p.opt_velocity, evaluated[3]);
    EXPECT_SIX_DIGITS(p.opt_loss, 20.1797);
    EXPECT_SIX_DIGITS(p.capacity, 0.0461433);
    expect_replay(p, 20.0, evaluated);
}

TEST(pipe_search, ten_millimetres_keeps_first_guess) {
    calc::pipe p = catalogue_pipe(10, 1.0, 0.0005);
    std::vector<double> evaluated;
    calc::solve_pipe(p, rho, nu, 20.0, &evaluated);

    // The first loss, 20.8359, lies 0.8359 from 20, within the 1.0 tolerance, so the first guess
    // is kept.
    ASSERT_EQ(evaluated.size(), 1u);
    EXPECT_SIX_DIGITS(p.opt_velocity, 0.0767388);
    EXPECT_SIX_DIGITS(p.opt_loss, 20.8359);
    EXPECT_SIX_DIGITS(p.capacity, 0.0138863);
    EXPECT_SIX_DIGITS(p.area, 5.02655e-5);
}

TEST(pipe_search, replays_across_many_optimal_losses) {
    // r_opt runs 5, 6.85 and so on up to about 2710, 21 values in all, each tried on four pipes of
    // different size and roughness.
    for (double r_opt = 5.0; r_opt < 3000.0; r_opt *= 1.37) {
        for (const calc::pipe& start : {catalogue_pipe(16, 2.0, 0.001), catalogue_pipe(25, 2.3, 0.00001),
                                        catalogue_pipe(10, 1.0, 0.0005), catalogue_pipe(40, 3.7, 0.0002)}) {
            calc::pipe p = start;
            std::vector<double> evaluated;
            calc::solve_pipe(p, rho, nu, r_opt, &evaluated);
            expect_replay(p, r_opt, evaluated);
        }
    }
}

TEST(pipe_search, loss_exactly_one_from_optimum_ends_the_search) {
    struct row {
        std::uint16_t outer_mm;
        double wall_mm, roughness, r_opt, offset;
        std::size_t steps;
    };
    // Optimal losses found by scanning neighbouring doubles: the first guess of
    // the 10 mm pipe lands exactly 1.0 Pa/m above, the eighth velocity of the
    // 20 mm pipe exactly 1.0 Pa/m below.
    const row rows[] = {{10, 1.0, 0.0005, 192.42845021246731, 1.0, 1},
                        {20, 2.0, 0.00001, 109.25243639045543, -1.0, 8}};
    for (const row& r : rows) {
        calc::pipe p = catalogue_pipe(r.outer_mm, r.wall_mm, r.roughness);
        std::vector<double> evaluated;
        calc::solve_pipe(p, rho, nu, r.r_opt, &evaluated);
        // The stopping loss sits exactly on the tolerance, so the step count shows the 1.0 bound
        // is inclusive.
        EXPECT_EQ(p.opt_loss - r.r_opt, r.offset);
        EXPECT_EQ(evaluated.size(), r.steps);
        expect_replay(p, r.r_opt, evaluated);
    }
}

TEST(pipe_count, zero_changes_nothing) {
    auto pipes = std::make_unique<calc::pipe_mix>();
    (*pipes)[1] = catalogue_pipe(20, 2.0, 0.00001);
    (*pipes)[1].total_length = 7.0;
    (*pipes)[1].capacity = 3.0;
    // Count 0 solves nothing, so entry 1 keeps its total length, its capacity and its unset inner
    // diameter.
    calc::calc_pipe_mix(*pipes, 0, rho, nu, 250.0);
    EXPECT_EQ((*pipes)[1].total_length, 7.0);
    EXPECT_EQ((*pipes)[1].capacity, 3.0);
    EXPECT_EQ((*pipes)[1].inner_d, 0.0);
}

TEST(pipe_count, solves_pipes_one_to_count_only) {
    auto pipes = std::make_unique<calc::pipe_mix>();
    for (std::size_t i = 0; i <= 3; ++i) {
        (*pipes)[i] = catalogue_pipe(20, 2.0, 0.00001);
        (*pipes)[i].total_length = 7.0;
    }
    // Entries 1 and 2 are solved and their total_length reset to 0; entries 0 and 3 keep inner_d 0
    // and length 7.
    calc::calc_pipe_mix(*pipes, 2, rho, nu, 250.0);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_SIX_DIGITS((*pipes)[i].opt_velocity, 0.525063);
        EXPECT_EQ((*pipes)[i].total_length, 0.0);
    }
    for (std::size_t i : {0u, 3u}) {
        EXPECT_EQ((*pipes)[i].inner_d, 0.0);
        EXPECT_EQ((*pipes)[i].total_length, 7.0);
    }
}

struct failure_row {
    const char* name;
    std::uint16_t outer_mm;
    double wall_mm;
    double roughness;
    double r_opt;
    double nu;
};

class pipe_failure : public ::testing::TestWithParam<failure_row> {};

TEST_P(pipe_failure, first_loss_is_nan_and_no_loop_runs) {
    const failure_row& row = GetParam();
    calc::pipe p = catalogue_pipe(row.outer_mm, row.wall_mm, row.roughness);
    p.total_length = 5.0;
    std::vector<double> evaluated;
    // Each row makes the first loss NaN, so neither loop runs; total_length is still reset to 0,
    // as on success.
    calc::solve_pipe(p, rho, row.nu, row.r_opt, &evaluated);
    EXPECT_EQ(evaluated.size(), 1u);
    EXPECT_TRUE(std::isnan(p.opt_loss));
    EXPECT_EQ(p.total_length, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    rows, pipe_failure,
    ::testing::Values(failure_row{"roughness_zero", 20, 2.0, 0.0, 250.0, nu},
                      failure_row{"inner_d_zero", 10, 5.0, 0.001, 20.0, nu},
                      failure_row{"inner_d_negative", 10, 6.0, 0.001, 20.0, nu},
                      failure_row{"r_opt_zero", 10, 1.0, 0.0005, 0.0, nu},
                      failure_row{"r_opt_negative", 10, 1.0, 0.0005, -20.0, nu},
                      failure_row{"nu_negative", 10, 1.0, 0.0005, 20.0, -nu}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(pipe_failure_values, roughness_zero) {
    calc::pipe p = catalogue_pipe(20, 2.0, 0.0);
    calc::solve_pipe(p, rho, nu, 250.0);
    EXPECT_SIX_DIGITS(p.area, 2.01062e-4);
    // With one evaluation, the stored velocity is the first guess, which here is infinite. With
    // zero roughness the friction factor at infinite Re is 0, so the loss, v^2 times f / d, is inf
    // * 0, which is NaN.
    EXPECT_EQ(p.opt_velocity, inf);
    EXPECT_EQ(p.reynolds, inf);
    EXPECT_EQ(p.friction, 0.0);
    EXPECT_TRUE(std::isnan(p.opt_loss));
    EXPECT_EQ(p.capacity, inf);
}

TEST(pipe_failure_values, inner_d_zero) {
    calc::pipe p = catalogue_pipe(10, 5.0, 0.001);
    calc::solve_pipe(p, rho, nu, 20.0);
    // A zero diameter gives a first guess of 0; Re 0 then gives a NaN friction factor, as
    // friction_factor's own tests show, and the capacity is 0.
    EXPECT_EQ(p.inner_d, 0.0);
    EXPECT_EQ(p.area, 0.0);
    EXPECT_EQ(p.opt_velocity, 0.0);
    EXPECT_EQ(p.reynolds, 0.0);
    EXPECT_TRUE(std::isnan(p.friction));
    EXPECT_TRUE(std::isnan(p.opt_loss));
    EXPECT_EQ(p.capacity, 0.0);
}

TEST(pipe_failure_values, inner_d_negative) {
    calc::pipe p = catalogue_pipe(10, 6.0, 0.001);
    calc::solve_pipe(p, rho, nu, 20.0);
    // At -0.002 m the area stays positive because it squares the diameter, but the first guess and
    // everything derived from it are NaN.
    EXPECT_EQ(p.inner_d, -0.002);
    EXPECT_GT(p.area, 0.0);
    EXPECT_TRUE(std::isnan(p.opt_velocity));
    EXPECT_TRUE(std::isnan(p.reynolds));
    EXPECT_TRUE(std::isnan(p.friction));
    EXPECT_TRUE(std::isnan(p.opt_loss));
    EXPECT_TRUE(std::isnan(p.capacity));
}

TEST(pipe_failure_values, r_opt_zero) {
    calc::pipe p = catalogue_pipe(10, 1.0, 0.0005);
    calc::solve_pipe(p, rho, nu, 0.0);
    EXPECT_SIX_DIGITS(p.area, 5.02655e-5);
    // An r_opt of 0 gives a first guess of 0, hence Re 0 and a NaN friction factor.
    EXPECT_EQ(p.opt_velocity, 0.0);
    EXPECT_EQ(p.reynolds, 0.0);
    EXPECT_TRUE(std::isnan(p.friction));
    EXPECT_TRUE(std::isnan(p.opt_loss));
    EXPECT_EQ(p.capacity, 0.0);
}

TEST(pipe_failure_values, r_opt_negative) {
    calc::pipe p = catalogue_pipe(10, 1.0, 0.0005);
    calc::solve_pipe(p, rho, nu, -20.0);
    EXPECT_SIX_DIGITS(p.area, 5.02655e-5);
    // A negative r_opt gives a NaN first guess, so every derived value is NaN.
    EXPECT_TRUE(std::isnan(p.opt_velocity));
    EXPECT_TRUE(std::isnan(p.reynolds));
    EXPECT_TRUE(std::isnan(p.friction));
    EXPECT_TRUE(std::isnan(p.opt_loss));
    EXPECT_TRUE(std::isnan(p.capacity));
}

TEST(pipe_failure_values, nu_negative_keeps_first_guess) {
    calc::pipe p = catalogue_pipe(10, 1.0, 0.0005);
    calc::solve_pipe(p, rho, -nu, 20.0);
    // Negative viscosity keeps the first guess finite but makes Re negative, so friction and loss
    // are NaN while capacity still follows from the velocity.
    EXPECT_SIX_DIGITS(p.opt_velocity, 0.0767388);
    EXPECT_LT(p.reynolds, 0.0);
    EXPECT_TRUE(std::isnan(p.friction));
    EXPECT_TRUE(std::isnan(p.opt_loss));
    EXPECT_SIX_DIGITS(p.capacity, 0.0138863);
}

TEST(pipe_search, huge_optimal_loss_ends) {
    // Neighbouring velocities lie more than 2 Pa/m apart here, so the tolerance
    // can never be met; the search stops once the bracket cannot shrink.
    for (double r_opt : {1e17, 1e20, 1e300}) {
        calc::pipe p = catalogue_pipe(20, 2.0, 0.00001);
        std::vector<double> evaluated;
        calc::solve_pipe(p, rho, nu, r_opt, &evaluated);
        EXPECT_LT(evaluated.size(), 5000u);
        EXPECT_TRUE(std::isfinite(p.opt_velocity));
        // The stored loss lies within a relative 1e-12 of r_opt and equals a fresh evaluation at
        // the stored velocity.
        EXPECT_LT(std::fabs(p.opt_loss - r_opt) / r_opt, 1e-12) << r_opt;
        EXPECT_EQ(p.opt_loss, loss_at(p, p.opt_velocity, rho, nu));
    }
}

TEST(pipe_search, growth_towards_minus_infinity_ends) {
    // Water of a mean temperature far below zero (about -2000 degC or less)
    // has a negative density, so every loss is negative; with a negative
    // optimal loss the loss then falls further below it at every growth step,
    // down to -inf at an infinite velocity.  The search runs in a child that an
    // alarm ends, so that an endless search fails instead of hanging.
    constexpr double negative_rho = -4455.0;
    constexpr double negative_r_opt = -250.0;
    const int result = run_in_child([] {
        ::alarm(10);
        calc::pipe p = catalogue_pipe(20, 2.0, 0.00001);
        calc::solve_pipe(p, negative_rho, nu, negative_r_opt);
        return 0;
    });
    ASSERT_EQ(result, 0) << "the search did not end";

    // Now that the search is known to end, it runs again in this process to check the stored
    // values: infinite velocity and capacity, and a loss of -inf.
    calc::pipe p = catalogue_pipe(20, 2.0, 0.00001);
    std::vector<double> evaluated;
    calc::solve_pipe(p, negative_rho, nu, negative_r_opt, &evaluated);
    EXPECT_LT(evaluated.size(), 5000u);
    EXPECT_EQ(p.opt_velocity, inf);
    EXPECT_EQ(p.opt_loss, -inf);
    EXPECT_EQ(p.capacity, inf);
}

TEST(pipe_search, infinite_optimal_loss_ends) {
    calc::pipe p = catalogue_pipe(20, 2.0, 0.00001);
    std::vector<double> evaluated;
    // With an infinite r_opt every finite loss stays below it, so this checks that growth still
    // ends in fewer than 5000 evaluations.
    calc::solve_pipe(p, rho, nu, inf, &evaluated);
    EXPECT_LT(evaluated.size(), 5000u);
}

}  // namespace
