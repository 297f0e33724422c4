#include "calc/pump_check.h"

#include <cmath>
#include <memory>

#include "calc/extended_math.h"
#include "calc/io_error.h"
#include "calc/records.h"
#include "calc/report.h"
#include "calc/text_file.h"

namespace calc {

namespace {

constexpr long double exponent_1_852 = 1.852L;
constexpr long double gravity = 9.81L;

// What one call of the check works with: the run's density and design point.
struct design_point {
    double rho;
    double q_design;
    double system_coeff;
};

// s(Q) - p(Q) in extended precision, each product and quotient left to right,
// rounded to double once when stored.
double balance_at(const design_point& point, double slope, double max_flow, double q) {
    const long double loss = static_cast<long double>(point.system_coeff) * ext_power(q, exponent_1_852);
    const long double rising = static_cast<long double>(slope) * gravity * q * point.rho / 1000.0L;
    const long double at_zero = static_cast<long double>(slope) * gravity * max_flow * point.rho / 1000.0L;
    return static_cast<double>(loss + rising - at_zero);
}

// Pump pressure at flow q in kPa; kept in extended precision for the report.
long double pump_pressure(const design_point& point, double slope, double max_flow, double q) {
    const double head_flow = max_flow - q;
    return static_cast<long double>(slope) * gravity * head_flow * point.rho / 1000.0L;
}

// Grows a flow bracket until the balance is no longer negative, then bisects it
// until the balance is within 1 kPa.  Two extra stops keep the search finite
// where that tolerance cannot be met: the growth ends once the flow is no
// longer finite, and the bisection ends once a step leaves its bracket as it
// was (from then on every step would repeat it).  A search that ends by the
// tolerance never meets either stop, so its result is unchanged by them.
void solve_characteristic(const design_point& point, pump& p, int j) {
    const double slope = p.slope[j];
    const double max_flow = p.max_flow[j];
    double& duty = p.duty_flow[j];
    double& balance = p.balance[j];

    duty = point.q_design;
    balance = balance_at(point, slope, max_flow, duty);
    double lower = 0;
    double upper = point.q_design;

    while (balance < 0 && std::isfinite(duty)) {
        lower = duty;
        upper = 2.0 * duty;
        duty = (lower + upper) * 0.5;
        balance = balance_at(point, slope, max_flow, duty);
    }

    while (std::fabs(balance) > 1.0) {
        const double old_lower = lower;
        const double old_upper = upper;
        duty = (lower + upper) * 0.5;
        balance = balance_at(point, slope, max_flow, duty);
        if (balance < 0)
            lower = duty;
        else
            upper = duty;
        if (lower == old_lower && upper == old_upper) break;
    }
}

// The figures of characteristic j once it is solved.
duty_point duty_point_of(const design_point& point, const pump& p, int j) {
    duty_point d;
    d.duty_flow = p.duty_flow[j];
    d.balance = p.balance[j];
    d.at_duty = pump_pressure(point, p.slope[j], p.max_flow[j], p.duty_flow[j]);
    d.at_design = pump_pressure(point, p.slope[j], p.max_flow[j], point.q_design);
    return d;
}

void write_characteristic(const duty_point& d) {
    write_real(report_file, d.duty_flow, 11, 3);
    write_char(report_file, '/', 1);
    write_real(report_file, d.at_duty, 7, 3);
    write_char(report_file, '/', 1);
    write_real(report_file, d.at_design, 7, 3);
}

// At a ':' of the entry: the name so far, then the three characteristics read,
// solved and written one after another, then the line end.
void process_pump(text_file& catalogue, const design_point& point, pump& p, std::vector<checked_pump>* checked) {
    write_text(report_file, p.name);
    checked_pump line;
    line.name = p.name;
    for (int j = 0; j < 3; ++j) {
        p.slope[j] = static_cast<double>(read_real(catalogue));
        p.max_flow[j] = static_cast<double>(read_real(catalogue));
        solve_characteristic(point, p, j);
        line.points[j] = duty_point_of(point, p, j);
        write_characteristic(line.points[j]);
    }
    end_line(report_file);
    if (checked != nullptr) checked->push_back(line);
}

}  // namespace

void select_pump(double rho, double q_design, double dp_design, std::vector<checked_pump>* checked) {
    const auto pumps = std::make_unique<pump_mix>();
    text_file catalogue;  // released by its destructor when the check fails
    open_for_reading(catalogue, pump_catalogue_name);

    std::uint16_t entry_count = 0;
    end_line(report_file);
    const double system_coeff =
        static_cast<double>(static_cast<long double>(dp_design) / ext_power(q_design, exponent_1_852));
    const design_point point{rho, q_design, system_coeff};

    while (!at_end_of_file(catalogue)) {
        if (entry_count == max_entries)
            throw table_full_error("The pump catalogue holds more than 8192 entries");
        ++entry_count;
        pump& current = (*pumps)[entry_count];
        current.name.clear();
        while (!at_end_of_line(catalogue)) {
            const unsigned char c = read_char(catalogue);
            current.name.push_back(static_cast<char>(c));
            if (c == ':') process_pump(catalogue, point, current, checked);
        }
        skip_line(catalogue);
    }
    close_file(catalogue);
}

}  // namespace calc
