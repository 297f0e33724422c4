#!/usr/bin/python3
"""Writes the generated houses of tests/data/houses: four source-data files,
their pipe catalogues and the pump catalogue they share.

Run once by hand; the seed is fixed, so running it again gives the same bytes.
Three houses mix random rooms with a few rooms placed on purpose (a room too
large for every pipe, a room with no heat loss, rooms outside both systems),
and a catalogue holds small rough pipes so that the optimal-loss search of
some pipes has to grow its bracket.  The fourth, boundary.txt, is written
room by room: its rooms and pipes sit where a step done in another order or
precision would change a stored double.  After writing them, run
tests/tools/e2e_reference.py --write to compute their expected reports and
records.

    /usr/bin/python3 tests/tools/generate_houses.py
"""

import random
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "data" / "houses"

NAMES = ["Гостиная", "Спальня 1", "Спальня 2", "Детская", "Кабинет", "Кухня", "Ванная", "Санузел",
         "Прихожая", "Коридор", "Гардеробная", "Кладовая", "Hall", "Study", "Bath 2", "Guest room",
         "Веранда", "Мастерская", "Котельная", "Library", "Холл 2", "Loggia"]


def room_line(name, length, length_walls, width, width_walls, height, window_area, loss_factor,
              floor_flag, ceiling_flag, t_inside, t_outside, system_type, circuit, pitch):
    """One line in the source-data writer's layout: every value fits its width."""
    assert 0 <= circuit <= 9999 and all(0 <= v <= 255 for v in
                                        (length_walls, width_walls, floor_flag, ceiling_flag, system_type))
    return (f"{name}:{length:8.2f}{length_walls:5d}{width:8.2f}{width_walls:5d}{height:8.2f}"
            f"{window_area:9.3f}{loss_factor:7.2f}{floor_flag:4d}{ceiling_flag:4d}{t_inside:6d}"
            f"{t_outside:6d}{system_type:4d}{circuit:5d}{pitch:5d}\n")


def hundredths(rng, low, high):
    return rng.randint(round(low * 100), round(high * 100)) / 100


def random_room(rng, name, circuits, types, system_type=None):
    if system_type is None:
        system_type = rng.choice(types)
    return dict(name=name, length=hundredths(rng, 1.5, 8.5), length_walls=rng.choice([0, 1, 1, 2]),
                width=hundredths(rng, 1.5, 6.5), width_walls=rng.choice([0, 1, 1, 2]),
                height=hundredths(rng, 2.4, 3.3), window_area=rng.randint(0, 4500) / 1000,
                loss_factor=hundredths(rng, 0.8, 1.6), floor_flag=rng.choice([0, 1, 1, 2]),
                ceiling_flag=rng.choice([0, 1, 1, 1, 7]), t_inside=rng.randint(16, 25),
                t_outside=rng.choice([rng.randint(-32, -12), rng.randint(-32, -12), rng.randint(0, 12)]),
                system_type=system_type, circuit=rng.choice(circuits),
                pitch=rng.choice([10, 12, 15, 20, 25, 30]) if system_type in (2, 3) else rng.choice([0, 0, 15]))


def house(rng, count, circuits, types, special):
    """`count` random rooms with the rooms of `special` put in at random rows."""
    names = rng.sample(NAMES, count)
    rooms = [random_room(rng, names[i], circuits, types) for i in range(count)]
    for extra in special:
        room = random_room(rng, extra["name"], circuits, types, extra["system_type"])
        rooms.insert(rng.randint(0, len(rooms)), dict(room, **extra))
    return "".join(room_line(**room) for room in rooms)


def main():
    rng = random.Random(20240917)
    OUT.mkdir(parents=True, exist_ok=True)
    # Radiator-heavy house on four circuits; its hall is too large for every
    # pipe of its catalogue in both runs.
    (OUT / "cottage.txt").write_text(house(
        rng, 12, [0, 1, 2, 9999], [1, 1, 1, 2, 3, 3, 0, 4],
        [dict(name="Зимний сад", length=14.5, width=11.2, length_walls=2, width_walls=2, window_area=9.5, loss_factor=2.4,
              floor_flag=0, ceiling_flag=0, t_outside=-32, system_type=3, pitch=10, circuit=1)]))
    (OUT / "pipes_pp.txt").write_text("16 2.2 0.000007\n20 2.8 0.000007\n25 3.5 0.000007\n32 4.4 0.000007\n")
    # Warm-floor-heavy house; one room loses nothing (inside and outside at the
    # same temperature), so its flow is 0 and no pipe carries it; a square one
    # takes its width as the shorter side.
    (OUT / "townhouse.txt").write_text(house(
        rng, 13, [1, 2, 3], [2, 2, 2, 1, 3, 3, 0, 255],
        [dict(name="Тамбур", t_inside=18, t_outside=18, system_type=3, circuit=2),
         dict(name="Душевая", system_type=2, length=2.0, width=2.0, pitch=30)]))
    # Small rough pipes first: at a low optimal loss their search grows.
    (OUT / "pipes_steel.txt").write_text(
        "10 1.0 0.0005\n12 1.5 0.0008\n16 2.0 0.001\n20 2.5 0.0002\n26 3.0 0.0002\n33 3.2 0.0002\n"
        "42 3.2 0.0002\n")
    # A few rooms, many of them on circuit 0.
    (OUT / "flat.txt").write_text(house(rng, 7, [0, 0, 5], [1, 2, 3, 1, 6], []))
    # Rooms and catalogue picked by hand for their runs' rounding edges: at the
    # runs' water temperatures, nominal temperatures and room temperatures of
    # 19 and 21 degrees, at the losing area of the first room, in the 30 mm
    # pipe's search and at the low Reynolds numbers of the four small rooms on
    # circuits of their own, an extended value lies so close to the middle
    # between two doubles that evaluating the step in another order or
    # precision rounds it to the other one.  They were found by trying
    # candidates against such variants with the reference's formulas.
    (OUT / "boundary.txt").write_text(
        room_line("Тепловой узел", 7.46, 1, 4.81, 2, 2.79, 1.168, 1.01, 0, 7, 23, -15, 3, 0, 15) +
        room_line("Гостиная", 5.2, 1, 4.1, 1, 2.7, 2.4, 1.0, 1, 1, 19, -24, 1, 1, 0) +
        room_line("Ванная", 2.4, 1, 2.1, 0, 2.7, 0.6, 1.0, 0, 1, 21, -24, 2, 1, 15) +
        room_line("Спальня", 4.0, 1, 3.5, 1, 2.7, 1.8, 1.0, 1, 1, 20, -24, 1, 2, 0) +
        room_line("Кухня", 3.6, 1, 3.2, 0, 2.7, 1.5, 1.1, 1, 1, 20, -24, 3, 2, 20) +
        room_line("Кладовая", 1.29, 1, 1.57, 0, 2.66, 0.024, 0.63, 1, 1, 15, -4, 3, 11, 20) +
        room_line("Гардеробная", 1.64, 1, 1.12, 0, 2.63, 0.154, 0.68, 1, 1, 17, 11, 3, 12, 10) +
        room_line("Шкаф", 1.59, 1, 0.96, 1, 2.93, 0.294, 0.67, 1, 1, 20, 0, 3, 13, 20) +
        room_line("Чулан", 1.4, 1, 1.61, 0, 2.87, 0.149, 0.8, 1, 1, 16, 1, 3, 14, 15))
    (OUT / "pipes_boundary.txt").write_text(
        "16 2.0 0.00001\n20 2.0 0.00001\n30 4.0 0.000007\n26 3.0 0.0002\n32 2.9 0.00001\n")
    (OUT / "zoq.pump").write_text(
        "Циркуляционный 25-40: 0.8 3.0 1.0 3.5 1.2 3.8\n"
        "Pump 25-60 A: 1.6 2.5 2.1 3.2 2.7 3.9\n"
        "Pump 32-80: 0.35 8.5 0.5 9.5 0.62 11.0\n"
        "Слабый: 0.25 1.1 0.3 0.9 0.4 1.4\n")


if __name__ == "__main__":
    main()
