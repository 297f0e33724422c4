#pragma once
// Chief header of the calculation core.

#include "calc/calc_system.h"
#include "calc/extended_math.h"
#include "calc/io_error.h"
#include "calc/number_text.h"
#include "calc/pipe_catalogue.h"
#include "calc/pipe_hydraulics.h"
#include "calc/pump_check.h"
#include "calc/records.h"
#include "calc/report.h"
#include "calc/room_fields.h"
#include "calc/run_mode.h"
#include "calc/source_data.h"
#include "calc/text_file.h"
