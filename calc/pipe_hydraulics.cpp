#include "calc/pipe_hydraulics.h"

#include <cmath>
#include <cstddef>

#include "calc/extended_math.h"
#include "calc/pipe_search.h"

namespace calc {

double reynolds_number(double velocity, double inner_d, double nu) {
    const double product = velocity * inner_d;
    return product / nu;
}

double friction_factor(double reynolds, double relative_roughness) {
    const double a = 1904.0 / reynolds;
    const long double den = 115.0L * ext_power(a, 10.0L) + 1.0L;
    const double q68 = 68.0 / reynolds;
    const double s = q68 + relative_roughness;
    const long double num = ext_power(a, 14.0L) + static_cast<long double>(s);
    const long double q = num / den;
    return static_cast<double>(ext_power(q, 0.25L) * friction_coefficient);
}

double loss_per_metre(double velocity, double inner_d, double friction, double rho) {
    const double v2 = velocity * velocity;
    const double f_d = friction / inner_d;
    const double product = v2 * f_d;
    const double half = product * 0.5;
    return half * rho;
}

namespace {

// Evaluates the stored opt_velocity; each value is stored before the next uses it.
void evaluate(pipe& p, double r, double rho, double nu, std::vector<double>* evaluated) {
    if (evaluated != nullptr) evaluated->push_back(p.opt_velocity);
    p.reynolds = reynolds_number(p.opt_velocity, p.inner_d, nu);
    p.friction = friction_factor(p.reynolds, r);
    p.opt_loss = loss_per_metre(p.opt_velocity, p.inner_d, p.friction, rho);
}

}  // namespace

void solve_pipe(pipe& p, double rho, double nu, double r_opt, std::vector<double>* evaluated) {
    const double wall2 = 2.0 * p.wall_mm;
    const double bore_mm = static_cast<double>(p.outer_mm) - wall2;
    p.inner_d = bore_mm / 1000.0;

    const double h = p.inner_d * 0.5;
    const double h2 = h * h;
    p.area = static_cast<double>(ext_pi * static_cast<long double>(h2));

    const double r = p.roughness / p.inner_d;

    // First guess: the velocity of loss r_opt in fully rough flow.
    const double twice_r_opt = 2.0 * r_opt;
    const double numerator = twice_r_opt * p.inner_d;
    const long double rough_limit = ext_power(r, 0.25L) * friction_coefficient;
    const long double denominator = rough_limit * static_cast<long double>(rho);
    p.opt_velocity = static_cast<double>(sqrtl(static_cast<long double>(numerator) / denominator));
    evaluate(p, r, rho, nu, evaluated);

    double lo = 0.0;
    double hi = p.opt_velocity;

    // An infinite velocity is as far as growth can go: a loss still below
    // r_opt there (a negative density with a negative r_opt gives -inf)
    // would otherwise repeat the same step for ever.
    while (p.opt_loss < r_opt && std::isfinite(p.opt_velocity)) {
        lo = p.opt_velocity;
        hi = 2.0 * p.opt_velocity;
        p.opt_velocity = (lo + hi) * 0.5;
        evaluate(p, r, rho, nu, evaluated);
    }

    while (std::fabs(p.opt_loss - r_opt) > 1.0) {
        const double mid = (lo + hi) * 0.5;
        // A midpoint equal to an end leaves the bracket as it is or closes it on
        // one velocity: every later step would repeat this one for ever (for
        // losses so large that neighbouring velocities differ by more than the
        // tolerance).  Evaluate it like any other step, then stop.
        const bool no_progress = mid == lo || mid == hi;
        p.opt_velocity = mid;
        evaluate(p, r, rho, nu, evaluated);
        if (p.opt_loss < r_opt) {
            lo = p.opt_velocity;
        } else {
            hi = p.opt_velocity;
        }
        if (no_progress) break;
    }

    const double per_hour = 3600.0 * p.opt_velocity;
    p.capacity = per_hour * p.area;
    p.total_length = 0.0;
}

void calc_pipe_mix(pipe_mix& pipes, std::uint16_t pipe_count, double rho, double nu, double r_opt) {
    for (std::size_t i = 1; i <= rows_in_table(pipe_count); ++i) solve_pipe(pipes[i], rho, nu, r_opt);
}

}  // namespace calc
