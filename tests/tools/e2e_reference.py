#!/usr/bin/python3
"""Independent reference for the end-to-end reports and records in tests/data.

Recomputes both runs of every house from the formulas alone, with
numpy.longdouble (x87 80-bit on x86-64) for the extended steps and
numpy.float64 for the double steps, and formats the reports with a number
writer of its own.  Besides each report <report>.out it writes the records of
the run, <report>.records: every field of every room and pipe after the run,
the figures of the pump section and the run's totals, to the bit.  Not run by
CTest; run it by hand after changing the data files:

    /usr/bin/python3 tests/tools/e2e_reference.py          # compare
    /usr/bin/python3 tests/tools/e2e_reference.py --write  # rewrite .out and .records files

Records file: tab-separated tables in the order run, rooms, pipes, pumps,
totals.  A table starts with a header line whose first cell is the table's
name and whose other cells name its fields; each line after it is one record,
its first cell the record's row number (rooms and pipes from 1 in table order,
pumps in the order of their report lines; run and totals have the one row 1).
A double is written as the 16 hex digits of its IEEE 754 bits, an extended
value as the 20 hex digits of its x87 80-bit form (sign and exponent, then the
64-bit mantissa), an integer in decimal and a name as its UTF-8 text.
"""

import decimal
import math
import sys
from fractions import Fraction
from pathlib import Path

import numpy as np

E = np.longdouble
D = np.float64

# Invalid operations, divisions by zero and overflows go on as NaN and
# infinities, as they do in the calculator.
np.seterr(all="ignore")

DATA = Path(__file__).resolve().parent.parent / "data"


# ---------------------------------------------------------------- constants

def ext_const(text):
    """The 64-bit-mantissa value nearest to a decimal, rounded exactly."""
    value = Fraction(text)
    if value == 0:
        return E(0)
    exp = math.floor(math.log2(abs(value)))
    while Fraction(2) ** exp > abs(value):
        exp -= 1
    while Fraction(2) ** (exp + 1) <= abs(value):
        exp += 1
    scaled = value / Fraction(2) ** (exp - 63)          # 2^63 <= |scaled| < 2^64
    mant = round(scaled)                                 # Python rounds ties to even
    result = E(mant)                                     # exact: at most 64 bits
    result = np.ldexp(result, exp - 63)
    assert Fraction(*result.as_integer_ratio()) == Fraction(mant) * Fraction(2) ** (exp - 63)
    return result


PI = ext_const("3.14159265358979323846264338327950288419716939937510")
C = {name: ext_const(name) for name in
     ["995.7", "0.984", "0.000483", "1.15", "0.015", "1.78e-6", "0.0337", "0.000221",
      "0.946", "2.047", "2.3", "1.298", "2.8", "1.1", "0.11", "1.852", "9.81"]}


def ext_pow(x, y):
    x = E(x)
    if x == 0:
        return E(0)
    if x < 0 or np.isnan(x):
        return E(np.nan)
    return np.exp(E(y) * np.log(x))


# ---------------------------------------------------------------- number writer

def digit_string(value, extended):
    """Magnitude's digits correctly rounded to 17 (double) or 21 (extended)
    significant digits, ties to even; returns (digits, exponent) with
    value = 0.digits * 10^exponent, trailing zeros dropped."""
    num, den = abs(value).as_integer_ratio()
    ctx = decimal.Context(prec=21 if extended else 17, rounding=decimal.ROUND_HALF_EVEN)
    dec = ctx.divide(decimal.Decimal(num), decimal.Decimal(den))
    sign, digits, exp = dec.as_tuple()
    text = "".join(map(str, digits)).rstrip("0")
    if not text:
        return "", 0
    return text, exp + len(digits)


def fixed_text(value, decimals, extended=False):
    if np.isnan(value):
        return "Nan"
    if np.isinf(value):
        return "+Inf" if value > 0 else "-Inf"
    digits, point = digit_string(value, extended)
    # Place every digit: index i of digits has decimal place point - 1 - i
    # (place 0 = units, -1 = tenths ...).
    keep = point + decimals                     # digits kept from the string
    round_up = False
    if 0 <= keep < len(digits):
        first = digits[keep]
        if first >= "5":
            round_up = True
        elif first == "4":
            rest = digits[keep + 1:]
            if len(rest) >= 3 and digits[-2] in "89" and all(c == "9" for c in digits[keep + 1:len(digits) - 2]):
                round_up = True
        kept = digits[:keep]
    elif keep < 0:
        kept = ""
    else:
        kept = digits + "0" * (keep - len(digits))
    # kept holds digits of places point-1 down to -decimals (may be empty).
    number = int(kept) if kept else 0
    if round_up:
        number += 1
    whole = str(number).rjust(decimals + 1, "0")
    int_part, frac_part = whole[:len(whole) - decimals], whole[len(whole) - decimals:]
    text = int_part + ("." + frac_part if decimals > 0 else "")
    if math.copysign(1.0, float(value)) < 0:
        text = "-" + text
    return text


def real(value, width, decimals, extended=False):
    return fixed_text(value, decimals, extended).rjust(width)


def integer(value, width):
    return str(int(value)).rjust(width)


def check_writer():
    # Known cases of fixed-notation writing, halves away from zero.
    cases = [(1.5, 8, 2, "    1.50"), (20, 6, 0, "    20"), (0.125, 0, 2, "0.13"), (1.005, 0, 2, "1.01"),
             (2.675, 0, 2, "2.68"), (2.5, 5, 0, "    3"), (0.5, 5, 0, "    1"), (9999.995, 8, 2, "10000.00"),
             (-0.001, 8, 2, "   -0.00"), (123.4567, 9, 3, "  123.457"), (12345.678, 7, 2, "12345.68"),
             (math.inf, 8, 2, "    +Inf"), (math.nan, 9, 3, "      Nan"), (-0.0, 0, 2, "-0.00"),
             (1.5, 0, 0, "2"), (9.996, 0, 2, "10.00"), (-25, 6, 0, "   -25")]
    for value, width, decimals, expected in cases:
        got = real(D(value), width, decimals)
        assert got == expected, (value, got, expected)


# ---------------------------------------------------------------- source data

ROOM_FIELDS = [("length", "r", 8, 2), ("length_walls", "i", 5, 0), ("width", "r", 8, 2),
               ("width_walls", "i", 5, 0), ("height", "r", 8, 2), ("window_area", "r", 9, 3),
               ("loss_factor", "r", 7, 2), ("floor_flag", "i", 4, 0), ("ceiling_flag", "i", 4, 0),
               ("t_inside", "r", 6, 0), ("t_outside", "r", 6, 0), ("system_type", "i", 4, 0),
               ("circuit", "i", 5, 0), ("pitch", "r", 5, 0)]

# Every field of a room and of a pipe in declared order, with its kind in the
# records file: t text, i integer, r double.
ROOM_RECORD = [("name", "t"), ("length", "r"), ("length_walls", "i"), ("width", "r"), ("width_walls", "i"),
               ("height", "r"), ("window_area", "r"), ("loss_factor", "r"), ("floor_flag", "i"),
               ("ceiling_flag", "i"), ("t_inside", "r"), ("t_outside", "r"), ("floor_area", "r"),
               ("loss_area", "r"), ("heat_loss", "r"), ("heater_power", "r"), ("system_type", "i"),
               ("circuit", "i"), ("pitch", "r"), ("flow", "r"), ("section_flow", "r"), ("section_flow_lpm", "r"),
               ("pipe_size", "i"), ("velocity", "r"), ("reynolds", "r"), ("friction", "r"), ("local_loss", "r"),
               ("specific_loss", "r"), ("pipe_length", "r"), ("head_loss", "r")]
PIPE_RECORD = [("outer_mm", "i"), ("wall_mm", "r"), ("roughness", "r"), ("inner_d", "r"), ("area", "r"),
               ("opt_velocity", "r"), ("reynolds", "r"), ("friction", "r"), ("opt_loss", "r"), ("capacity", "r"),
               ("total_length", "r")]


def read_real_token(token):
    """A number token as the file reader stores it: the decimal rounded to the
    nearest 64-bit mantissa, then that rounded to double."""
    return D(ext_const(token.decode() if isinstance(token, bytes) else token))


def blank_record(layout):
    """A record as the tables hold it before any load or run: 0 and empty."""
    return {field: (b"" if kind == "t" else 0 if kind == "i" else D(0)) for field, kind in layout}


def load_house(path):
    rooms = []
    for line in path.read_bytes().split(b"\n")[:-1]:
        name, rest = line.split(b":", 1)
        tokens = rest.split()
        assert len(tokens) == 14, line
        room = blank_record(ROOM_RECORD)
        room["name"] = name + b":"
        for (field, kind, _, _), token in zip(ROOM_FIELDS, tokens):
            room[field] = int(token) if kind == "i" else read_real_token(token)
        rooms.append(room)
    return rooms


def house_line(room):
    text = room["name"].decode()
    for field, kind, width, decimals in ROOM_FIELDS:
        text += integer(room[field], width) if kind == "i" else real(room[field], width, decimals)
    return text


def load_pipes(path):
    tokens = path.read_text().split()
    pipes = []
    for i in range(0, len(tokens), 3):
        pipe = blank_record(PIPE_RECORD)
        pipe.update(outer_mm=int(tokens[i]), wall_mm=read_real_token(tokens[i + 1]),
                    roughness=read_real_token(tokens[i + 2]))
        pipes.append(pipe)
    return pipes


def load_pumps(path):
    pumps = []
    for line in path.read_bytes().split(b"\n")[:-1]:
        name, rest = line.split(b":", 1)
        numbers = [read_real_token(t) for t in rest.split()]
        assert len(numbers) == 6
        pumps.append({"name": name + b":", "numbers": numbers})
    return pumps


# ---------------------------------------------------------------- hydraulics

def friction_factor(re, r):
    a = D(1904.0) / re
    den = E(115) * ext_pow(a, 10) + E(1)
    s = D(68.0) / re + r
    num = ext_pow(a, 14) + E(s)
    q = num / den
    return D(ext_pow(q, E(0.25)) * C["0.11"])


def loss_per_metre(v, d, f, rho):
    return (((v * v) * (f / d)) * D(0.5)) * rho


def calc_pipe(p, rho, nu, r_opt):
    inner_d = (D(p["outer_mm"]) - D(2.0) * p["wall_mm"]) / D(1000.0)
    h = inner_d * D(0.5)
    h2 = h * h
    area = D(PI * E(h2))
    r = p["roughness"] / inner_d
    numer = (D(2.0) * r_opt) * inner_d
    v = D(np.sqrt(E(numer) / ((ext_pow(r, E(0.25)) * C["0.11"]) * E(rho))))

    def evaluate(v):
        re = (v * inner_d) / nu
        f = friction_factor(re, r)
        return re, f, loss_per_metre(v, inner_d, f, rho)

    re, f, loss = evaluate(v)
    lo, hi = D(0.0), v
    growth = 0
    while loss < r_opt:
        lo = v
        hi = D(2.0) * v
        v = (lo + hi) * D(0.5)
        re, f, loss = evaluate(v)
        growth += 1
    while abs(loss - r_opt) > D(1.0):
        v = (lo + hi) * D(0.5)
        re, f, loss = evaluate(v)
        if loss < r_opt:
            lo = v
        else:
            hi = v
    p.update(inner_d=inner_d, area=area, opt_velocity=v, reynolds=re, friction=f, opt_loss=loss,
             capacity=(D(3600.0) * v) * area, total_length=D(0.0))
    return growth


# ---------------------------------------------------------------- the run

def lmtd(supply, ret, room):
    diff = supply - ret
    quotient = (supply - room) / (ret - room)
    return E(diff) / np.log(E(quotient))


def water(t_return, t_supply):
    s = t_return + t_supply
    q = (s * D(0.5)) * (s * D(0.5))
    es = E(s)
    rho = D(C["995.7"] / ((es * C["0.000483"]) * E(0.5) + C["0.984"]))
    heat_capacity = D(((E(4194) - (es * C["1.15"]) * E(0.5)) + E(q) * C["0.015"]) / E(3600))
    nu = D(C["1.78e-6"] / (((es * C["0.0337"]) * E(0.5) + E(1)) + E(q) * C["0.000221"]))
    sigma = np.sin(PI * E(0.25))
    s2 = sigma * sigma
    bend_zeta = D(C["0.946"] * s2 + C["2.047"] * (s2 * s2))
    return rho, heat_capacity, nu, bend_zeta


def pump_lines(pumps, rho, q_design, dp_design):
    """The pump section's lines and, for each line, the figures it is written
    from: per characteristic the duty flow and its balance (doubles) and the
    two pressures (extended)."""
    q_pow = lambda q: ext_pow(E(q), C["1.852"])
    system_coeff = D(E(dp_design) / q_pow(q_design))
    lines = []
    checked = []
    for pump in pumps:
        line = pump["name"].decode()
        points = []
        for j in range(3):
            slope, max_flow = pump["numbers"][2 * j], pump["numbers"][2 * j + 1]

            def balance(q):
                gain = (((E(slope) * C["9.81"]) * E(q)) * E(rho)) / E(1000)
                head = (((E(slope) * C["9.81"]) * E(max_flow)) * E(rho)) / E(1000)
                return D((E(system_coeff) * q_pow(q) + gain) - head)

            def pressure(q):
                d = max_flow - q
                return (((E(slope) * C["9.81"]) * E(d)) * E(rho)) / E(1000)

            duty = q_design
            b = balance(duty)
            lo, hi = D(0.0), q_design
            growth = 0
            while b < 0:
                lo = duty
                hi = D(2.0) * duty
                duty = (lo + hi) * D(0.5)
                b = balance(duty)
                growth += 1
            while abs(b) > D(1.0):
                duty = (lo + hi) * D(0.5)
                b = balance(duty)
                if b < 0:
                    lo = duty
                else:
                    hi = duty
            at_duty, at_design = pressure(duty), pressure(q_design)
            line += real(duty, 11, 3) + "/" + real(at_duty, 7, 3, True) + "/" + real(at_design, 7, 3, True)
            points.append(dict(duty_flow=duty, balance=b, at_duty=at_duty, at_design=at_design, growth=growth))
        lines.append(line)
        checked.append(dict(name=pump["name"], points=points))
    return lines, checked


def takes_part(room, mode):
    return room["system_type"] in (mode, 3)


def calc_system(rooms, pipes, pumps, mode, t_return, t_supply, r_opt, t_nom, report_name):
    """One run over the loaded records, changed in place.  Returns the report's
    text and what the run computed beyond the records."""
    t_return, t_supply, r_opt = D(t_return), D(t_supply), D(r_opt)
    nom_supply, nom_return, nom_room = (D(t) for t in t_nom)
    rho, heat_capacity, nu, bend_zeta = water(t_return, t_supply)
    pipe_growth = [calc_pipe(p, rho, nu, r_opt) for p in pipes]
    lines = [report_name, ""]
    for room in rooms:
        lines.append(house_line(room) + real(t_return, 5, 0) + real(t_supply, 5, 0))
    lmtd_nom = lmtd(nom_supply, nom_return, nom_room)
    totals = dict(total_flow=D(0), total_area=D(0), total_head_loss=D(0), total_heat_loss=D(0),
                  total_heater_power=D(0), took_part=0)
    no_pipe_rows = []
    n = len(rooms)
    for i in range(n - 1, -1, -1):
        room = rooms[i]
        if not takes_part(room, mode):
            continue
        totals["took_part"] = 1
        floor_area = room["length"] * room["width"]
        w = ((D(room["width_walls"]) * room["width"]) + (D(room["length_walls"]) * room["length"])) * room["height"]
        loss_area = D(E(w) + E(room["window_area"]) * C["2.3"])
        if room["floor_flag"] == 0:
            loss_area = loss_area + floor_area
        if room["ceiling_flag"] == 0:
            loss_area = loss_area + floor_area
        lmtd_room = lmtd(t_supply, t_return, room["t_inside"])
        heater_ratio = D(ext_pow(lmtd_nom / lmtd_room, C["1.298"]))
        heat_loss = D(E((room["t_inside"] - room["t_outside"]) * (room["loss_factor"] * loss_area)) / C["2.8"])
        heater_power = heater_ratio * heat_loss
        flow = heater_power / rho / heat_capacity / (t_supply - t_return)
        section_flow = flow
        if mode == 1:
            for later in rooms[i + 1:]:
                if later["circuit"] == room["circuit"] and later["system_type"] in (1, 3):
                    section_flow = section_flow + later["section_flow"]
                    break
        lpm = (section_flow * D(1000)) / D(60)
        room.update(floor_area=floor_area, loss_area=loss_area, heat_loss=heat_loss, heater_power=heater_power,
                    flow=flow, section_flow=section_flow, section_flow_lpm=lpm)
        chosen = None
        for p in pipes:
            velocity = section_flow / p["area"] / D(3600)
            re = (velocity * p["inner_d"]) / nu
            f = friction_factor(re, p["roughness"] / p["inner_d"])
            specific_loss = loss_per_metre(velocity, p["inner_d"], f, rho)
            if specific_loss < r_opt:
                chosen = p
                break
        if chosen is None:
            # The system's own rule for a room that no pipe carries: no pipe,
            # NaN in every pipe figure (the bends' loss too, in the warm-floor
            # run), and its head loss stays out of the total.
            nan = D(float("nan"))
            room.update(pipe_size=0, velocity=nan, reynolds=nan, friction=nan, specific_loss=nan,
                        pipe_length=nan, head_loss=nan)
            if mode == 2:
                room["local_loss"] = nan
            no_pipe_rows.append(i + 1)
        else:
            room.update(pipe_size=chosen["outer_mm"], velocity=velocity, reynolds=re, friction=f,
                        specific_loss=specific_loss)
            if mode == 1:
                pipe_length = ((D(room["width_walls"]) * room["width"]) +
                               (D(room["length_walls"]) * room["length"])) * D(2)
                chosen["total_length"] = chosen["total_length"] + pipe_length
                head_loss = ((D(1.5) * specific_loss) * pipe_length) / D(1000)
            else:
                short = room["length"] if room["length"] < room["width"] else room["width"]
                local_loss = (velocity * velocity) * ((((D(100) * short) / room["pitch"]) * bend_zeta) * rho)
                pipe_length = (D(100) / room["pitch"]) * floor_area
                chosen["total_length"] = chosen["total_length"] + pipe_length
                head_loss = D((E(specific_loss * pipe_length + local_loss) * C["1.1"]) / E(1000))
                room["local_loss"] = local_loss
            room.update(pipe_length=pipe_length, head_loss=head_loss)
        totals["total_heater_power"] = totals["total_heater_power"] + heater_power
        totals["total_flow"] = totals["total_flow"] + flow
        totals["total_area"] = totals["total_area"] + floor_area
        totals["total_heat_loss"] = totals["total_heat_loss"] + heat_loss
        if chosen is not None:
            totals["total_head_loss"] = totals["total_head_loss"] + room["head_loss"]
    checked = []
    if totals["took_part"]:
        lines.append("")
        for room in rooms:
            if takes_part(room, mode):
                lines.append(room["name"].decode() + real(room["heat_loss"], 8, 0) +
                             real(room["heater_power"], 8, 0) + integer(room["circuit"], 6) +
                             real(room["flow"], 9, 3) + real(room["section_flow"], 9, 3) +
                             real(room["section_flow_lpm"], 10, 3) + integer(room["pipe_size"], 6) +
                             real(room["velocity"], 9, 3) + real(room["specific_loss"], 7, 0) +
                             real(room["pipe_length"], 10, 3) + real(room["head_loss"], 9, 3))
        lines.append("")
        pump_text, checked = pump_lines(pumps, rho, totals["total_flow"], totals["total_head_loss"])
        lines += pump_text
        lines.append("")
        for p in pipes:
            lines.append(integer(p["outer_mm"], 3) + real(p["wall_mm"], 7, 1) + real(p["inner_d"], 10, 4) +
                         real(p["area"], 12, 6) + real(p["roughness"], 12, 6) + real(p["capacity"], 10, 3) +
                         real(p["opt_velocity"], 10, 3) + real(p["opt_loss"], 8, 0) +
                         real(p["total_length"], 11, 3))
    lines.append("")
    for label, value in [("Расход воды (м3/ч): ", totals["total_flow"]),
                         ("Отапливаемая площадь (м2): ", totals["total_area"]),
                         ("Потеря напора на трение СВО (кПа): ", totals["total_head_loss"]),
                         ("Минимальная тепловая мощность котла (кВт): ", totals["total_heat_loss"] / D(1000)),
                         ("Максимальная тепловая мощность системы отопления (кВт): ",
                          totals["total_heater_power"] / D(1000))]:
        lines.append(label + real(value, 12, 3))
    return "".join(line + "\n" for line in lines), dict(rho=rho, heat_capacity=heat_capacity, nu=nu,
                                                       bend_zeta=bend_zeta, totals=totals, pumps=checked,
                                                       pipe_growth=pipe_growth, no_pipe_rows=no_pipe_rows)


# ---------------------------------------------------------------- records

def double_bits(value):
    return "%016x" % int(np.float64(value).view(np.uint64))


def extended_bits(value):
    return "%020x" % int.from_bytes(np.longdouble(value).tobytes()[:10], "little")


def cell(kind, value):
    if kind == "t":
        return value.decode() if isinstance(value, bytes) else value
    if kind == "i":
        return str(int(value))
    return double_bits(value) if kind == "r" else extended_bits(value)


PUMP_RECORD = [("name", "t")] + [(field + "_" + str(j), kind) for j in (1, 2, 3) for field, kind in
                                 (("duty_flow", "r"), ("balance", "r"), ("at_duty", "e"), ("at_design", "e"))]
TOTALS_RECORD = [("total_flow", "r"), ("total_area", "r"), ("total_head_loss", "r"), ("total_heat_loss", "r"),
                 ("total_heater_power", "r"), ("took_part", "i")]
RUN_RECORD = [("house", "t"), ("catalogue", "t"), ("mode", "i"), ("t_return", "r"), ("t_supply", "r"),
              ("r_opt", "r"), ("t_nom_supply", "r"), ("t_nom_return", "r"), ("t_nom_room", "r")]


def records_text(run, rooms, pipes, info):
    pumps = [dict({"name": p["name"]}, **{f + "_" + str(j + 1): point[f] for j, point in enumerate(p["points"])
                                          for f in ("duty_flow", "balance", "at_duty", "at_design")})
             for p in info["pumps"]]
    text = ""
    for title, layout, rows in [("run", RUN_RECORD, [run]), ("rooms", ROOM_RECORD, rooms),
                                ("pipes", PIPE_RECORD, pipes), ("pumps", PUMP_RECORD, pumps),
                                ("totals", TOTALS_RECORD, [info["totals"]])]:
        text += "\t".join([title] + [field for field, _ in layout]) + "\n"
        for number, row in enumerate(rows, 1):
            text += "\t".join([str(number)] + [cell(kind, row[field]) for field, kind in layout]) + "\n"
    return text


# ---------------------------------------------------------------- self-checks

def six(x):
    return float("%.6g" % float(x))


def check_against_worked_figures():
    """These formulas against the six-digit figures that the core's tests
    hold too: the pipe search, the friction factor, the pump search and the
    two-room radiator house."""
    # Pipe search without growth, with growth, and with the first guess kept.
    new_pipe = lambda outer, wall, roughness: dict(blank_record(PIPE_RECORD), outer_mm=outer, wall_mm=D(wall),
                                                   roughness=D(roughness))
    p = new_pipe(20, 2.0, 0.00001)
    assert calc_pipe(p, D(988.0), D(5.5e-7), D(250)) == 0
    assert (six(p["opt_velocity"]), six(p["friction"]), six(p["opt_loss"]), six(p["capacity"])) == \
        (0.525063, 0.0293624, 249.932, 0.380053), p
    p = new_pipe(16, 2.0, 0.001)
    assert calc_pipe(p, D(988.0), D(5.5e-7), D(20)) == 1
    assert (six(p["opt_velocity"]), six(p["opt_loss"]), six(p["capacity"])) == (0.113332, 20.1797, 0.0461433), p
    p = new_pipe(10, 1.0, 0.0005)
    assert calc_pipe(p, D(988.0), D(5.5e-7), D(20)) == 0
    assert (six(p["opt_velocity"]), six(p["opt_loss"]), six(p["capacity"])) == (0.0767388, 20.8359, 0.0138863), p
    assert six(friction_factor(D(1904), D(0.0001))) == 0.0338142
    assert six(friction_factor(D(1e6), D(0.0001))) == 0.0125233
    assert six(friction_factor(D(100), D(0.0001))) == 0.639566
    # Pump check example: one characteristic, slope 2, max flow 3.
    line = pump_lines([{"name": b"P:", "numbers": [D(2), D(3)] * 3}], D(988), D(1.5), D(20))[0][0]
    assert line.startswith("P:      1.688/ 25.442/ 29.077"), line
    # bend_zeta is the double nearest 0.98475.
    assert water(D(45), D(55))[3] == D(0.98475)
    # The two-room radiator house: its water, every figure of both rooms, the
    # pipes' lengths and the totals.
    base = dict(height=D(2.7), loss_factor=D(1), floor_flag=1, ceiling_flag=1, t_inside=D(20),
                t_outside=D(-25), system_type=1, circuit=1, pitch=D(0))
    base = dict(blank_record(ROOM_RECORD), **base)
    rooms = [dict(base, name=b"1:", length=D(5), length_walls=1, width=D(4), width_walls=1, window_area=D(2)),
             dict(base, name=b"2:", length=D(3), length_walls=1, width=D(3), width_walls=0, window_area=D(1))]
    pipes = [new_pipe(o, w, 0.00001) for o, w in ((16, 2.0), (20, 2.0), (25, 2.3))]
    _, info = calc_system(rooms, pipes, [], 1, 45, 55, 250, (90, 70, 20), "x")
    got = [info["rho"], info["heat_capacity"], info["nu"]]
    for room in (rooms[1], rooms[0]):
        got += [room[k] for k in ("floor_area", "loss_area", "heat_loss", "heater_power", "flow", "section_flow",
                                  "section_flow_lpm", "velocity", "reynolds", "friction", "specific_loss",
                                  "pipe_size", "pipe_length", "head_loss")]
    got += [p["total_length"] for p in pipes]
    got += [info["totals"]["total_" + k] for k in ("flow", "area", "head_loss", "heat_loss", "heater_power")]
    expected = [987.651, 1.15944, 5.49807e-7,
                9, 10.4, 167.143, 410.984, 0.0358898, 0.0358898, 0.598164, 0.0881488, 1923.92, 0.0335048,
                10.7135, 16, 6, 0.0964216,
                20, 28.9, 464.464, 1142.06, 0.0997323, 0.135622, 2.26037, 0.333101, 7270.21, 0.0349447,
                159.560, 16, 18, 4.30813,
                24, 0, 0,
                0.135622, 29, 4.40455, 631.607, 1553.04]
    assert [six(g) for g in got] == expected, [six(g) for g in got]


def check_columns(text):
    """Every line against the column tables: each field right-aligned and
    ending at its column, the pump separators in place, the summary labels
    byte for byte, no trailing blank."""
    lines = text.split("\n")
    assert lines[-1] == ""
    lines = lines[:-1]
    assert all(not line.endswith(" ") for line in lines)
    # Last column of every field, counted after the name (from the line's
    # start for a pipe line), per section: echo, results, pumps, pipes.
    ends = [[8, 13, 21, 26, 34, 43, 50, 54, 58, 64, 70, 74, 79, 84, 89, 94],
            [8, 16, 22, 31, 40, 50, 56, 65, 72, 82, 91],
            [11, 12, 19, 20, 27, 38, 39, 46, 47, 54, 65, 66, 73, 74, 81],
            [3, 10, 20, 32, 44, 54, 64, 72, 83]]
    section = -1
    for line in lines[1:-6]:
        if line == "":
            section += 1
            continue
        body = line if section == 3 else line[line.index(":") + 1:]
        assert len(body) == ends[section][-1], (section, line)
        for end in ends[section]:
            assert body[end - 1] != " ", (end, line)
        if section == 2:
            assert [i + 1 for i, c in enumerate(body) if c == "/"] == [12, 20, 39, 47, 66, 74], line
    assert section == 3 and lines[-6] == ""
    labels = [("Расход воды (м3/ч): ", 32), ("Отапливаемая площадь (м2): ", 47),
              ("Потеря напора на трение СВО (кПа): ", 61), ("Минимальная тепловая мощность котла (кВт): ", 78),
              ("Максимальная тепловая мощность системы отопления (кВт): ", 103)]
    for line, (label, size) in zip(lines[-5:], labels):
        raw = line.encode()
        assert len(label.encode()) == size and raw[:size] == label.encode(), line
        assert len(raw) == size + 12 and raw[size] == 32 and raw[-1] != 32, line


# The houses, each with its pipe catalogue and its runs: mode, return and
# supply temperature, optimal specific loss, nominal supply, return and room
# temperature.  Every folder holds the pump catalogue of its houses.  The
# water temperatures of the generated houses' runs (and the nominal ones of the
# townhouse's warm floor and of the boundary house) were picked where an
# extended constant of the water properties or of the heater rating, rounded to
# double or regrouped, gives another double; the boundary house is described in
# generate_houses.py.
CASES = [
    ("e2e", "house.txt", "pipes.txt", [(1, 45, 55, 250, 90, 70, 20), (2, 35, 45, 100, 90, 70, 20)]),
    ("houses", "cottage.txt", "pipes_pp.txt", [(1, 56, 70.1, 120, 90, 70, 20), (2, 38, 48, 90, 85, 70, 20)]),
    ("houses", "townhouse.txt", "pipes_steel.txt", [(1, 50, 70, 60, 80, 60, 20), (2, 35, 46.5, 25, 75, 65, 20)]),
    ("houses", "flat.txt", "pipes_pp.txt", [(1, 40, 52.5, 200, 95, 70, 18), (2, 28, 35.8, 70, 90, 70, 16)]),
    ("houses", "boundary.txt", "pipes_boundary.txt", [(1, 65, 84.25, 150, 84, 66, 20), (2, 40, 45.98, 80, 85, 66, 20)]),
]


def report_name(house, mode, catalogue):
    return house + ("_rad_" if mode == 1 else "_tp_") + catalogue + ".out"


def check_coverage(seen):
    """The cases hold what the records test relies on to see every step."""
    assert {run["mode"] for run in seen} == {1, 2}
    types = {room["system_type"] for run in seen for room in run["rooms"]}
    assert {0, 1, 2, 3} <= types and max(types) > 3, types
    assert any(len({r["circuit"] for r in run["rooms"] if takes_part(r, 1)}) >= 3 and
               any(takes_part(r, 1) and r["section_flow"] != r["flow"] for r in run["rooms"])
               for run in seen if run["mode"] == 1), "a radiator run with chained circuits"
    no_pipe = [run["rooms"][row - 1] for run in seen for row in run["info"]["no_pipe_rows"]]
    assert any(np.isfinite(r["section_flow"]) and r["section_flow"] > 0 for r in no_pipe), \
        "a room whose flow no pipe carries"
    assert any(r["section_flow"] == 0 for r in no_pipe), "a room without flow"
    assert any(sum(run["info"]["pipe_growth"]) > 0 for run in seen), "a pipe search that grows"
    growth = [point["growth"] for run in seen for pump in run["info"]["pumps"] for point in pump["points"]]
    assert min(growth) == 0 and max(growth) > 0, "pump searches with and without growth"


def main():
    check_writer()
    check_against_worked_figures()
    write = "--write" in sys.argv
    ok = True
    seen = []
    for folder, house, catalogue, runs in CASES:
        for mode, t_return, t_supply, r_opt, *t_nom in runs:
            rooms = load_house(DATA / folder / house)
            assert "".join(house_line(r) + "\n" for r in rooms).encode() == (DATA / folder / house).read_bytes(), \
                house + " is not in the writer's layout"
            pipes = load_pipes(DATA / folder / catalogue)
            pumps = load_pumps(DATA / folder / "zoq.pump")
            name = report_name(house, mode, catalogue)
            text, info = calc_system(rooms, pipes, pumps, mode, t_return, t_supply, r_opt, t_nom, name)
            check_columns(text)
            run = dict(zip([field for field, _ in RUN_RECORD],
                           [house, catalogue, mode] + [D(v) for v in (t_return, t_supply, r_opt, *t_nom)]))
            records = records_text(run, rooms, pipes, info)
            seen.append(dict(mode=mode, rooms=rooms, info=info))
            print(folder + "/" + name, "rooms", len(rooms), "without pipe", info["no_pipe_rows"], "pipe growth",
                  info["pipe_growth"], "rho", float(info["rho"]),
                  {k: float(v) for k, v in info["totals"].items()})
            for path, content in [(DATA / folder / name, text),
                                  (DATA / folder / (name[:-len(".out")] + ".records"), records)]:
                if write:
                    path.write_bytes(content.encode())
                elif not path.exists() or path.read_bytes() != content.encode():
                    ok = False
                    print("DIFFERS:", path.name)
                    expected = path.read_text().split("\n") if path.exists() else []
                    for i, (a, b) in enumerate(zip(content.split("\n"), expected)):
                        if a != b:
                            print("  line", i + 1, "\n  reference:", repr(a), "\n  file:     ", repr(b))
    check_coverage(seen)
    print("written" if write else "all agree" if ok else "DISAGREEMENT")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
