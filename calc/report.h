#pragma once
// The report file of a calculation run and its section writers.

#include <cstdint>
#include <string>

#include "calc/records.h"
#include "calc/text_file.h"

namespace calc {

// The one report file of the calculation core.
extern text_file report_file;

// source_file_name + "_rad_"/"_tp_" + catalogue_name + ".out"
std::string report_name(const std::string& source_file_name, std::uint8_t mode,
                        const std::string& catalogue_name);

void report_building(const building& rooms, std::uint16_t room_count, double t_return, double t_supply);
void report_rooms(const building& rooms, std::uint16_t room_count, std::uint8_t mode);
void report_pipe_mix(const pipe_mix& pipes, std::uint16_t pipe_count);

// Optional helper for the run: one empty line, then the five summary lines
// (the two watt totals are written in kW).
void report_summary(double total_flow, double total_area, double total_head_loss, double total_heat_loss,
                    double total_heater_power);

}  // namespace calc
