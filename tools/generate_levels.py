#!/usr/bin/env python3
"""Writes data/levels/<mode>/level_NN.json: 40 levels per mode, the same output
for the same input (the random draws are seeded by mode and level number).

Difficulty is held by one figure, the slack: the room the autopilot can keep
from every hurdle and still drive the level clean. Each level has one gate
set to the slack its number asks for (the figure falls steadily through the
mode, level 40 the tightest); every other gate has more room, so that gate
decides. Gates stand on straights and in bends, of all six prop kinds, every
prop drawn. Routes are never repeated.

The three modes differ in kind, not only in figures:
  Classic  a slalom of straights and bends, with bus stops, to the line;
  Pro      longer, narrower pieces and barrier blocks, stops on both sides,
           ending in a parking bay from level 21 on;
  Reverse  driven backwards at walking pace through long gentle bends, fewer
           and tighter gates, ending by reversing into a bay.
Each block of ten levels has its own look: day, port (container pieces and
crates), evening (lamps and headlights) and wet (less grip).

Usage: tools/generate_levels.py [DATA_DIR]   (default: data/ beside tools/)
"""
import json
import math
import os
import random
import sys

MODES = ["classic", "pro", "reverse"]
LEVELS = 40
LOOKS = ["day", "port", "evening", "wet"]

# Half the width a prop takes across the road (its collider), and how far
# apart a row of them stands: as the game builds them.
PROP_HALF = {"cone": 0.3, "barrel": 0.45, "barrier1": 0.9, "barrier2": 0.8, "box": 0.5, "rod": 0.1}
PROP_PITCH = {"cone": 0.9, "barrel": 1.1, "barrier1": 1.9, "barrier2": 1.7, "box": 1.2, "rod": 0.8}
# How far across the autopilot sees each prop reach: it covers a box with
# circles, so square corners reach a little further than the box's side.
PLAN_HALF = {"cone": 0.3, "barrel": 0.45, "barrier1": 0.95, "barrier2": 0.93, "box": 0.71, "rod": 0.1}
BLOCK_LENGTH = 1.2
BLOCK_REACH = 0.252  # a barrier block wider than long: half its width and this


# The props each look favours; every kind appears in every mode.
LOOK_PROPS = {
    "day": ["cone", "cone", "barrel", "rod"],
    "port": ["box", "barrier2", "barrel", "box"],
    "evening": ["barrier1", "cone", "rod", "barrier1"],
    "wet": ["barrel", "barrier2", "cone", "barrier1"],
}

# The slack each mode asks for, metres, as (level, slack) anchors joined by
# straight lines; level 40 is a step below. A parking bay takes room of its
# own (the autopilot parks to within a few centimetres of its lines, and a
# wide clearance from the walls leaves it none), so from a mode's first bay
# level on, the curve keeps under what a bay allows. Reverse ends in a bay
# everywhere, so its curve starts there.
SLACK = {"classic": [(1, 1.5), (9, 0.9), (10, 0.8), (39, 0.68)],
         "pro": [(1, 1.25), (9, 0.9), (10, 0.8), (39, 0.6)],
         "reverse": [(1, 0.95), (39, 0.6)]}
LEVEL_40 = 0.47
# How far the measured slack falls short of the gap's arithmetic room (cells
# of the plan, the body's heading through the gate).
SLACK_MARGIN = 0.08
WALL_KEEP = 0.05     # props keep this far off the wall


def load_pieces(data_dir):
    with open(os.path.join(data_dir, "patches.json")) as f:
        return {p["name"]: p for p in json.load(f)["pieces"]}


def starter_width(data_dir):
    with open(os.path.join(data_dir, "vehicles.json")) as f:
        return json.load(f)["vehicles"][0]["size"][0]


def pose_at(route, pieces, at):
    """Centre-line position (x, z) and heading (degrees) `at` metres along."""
    x = z = heading = 0.0
    start = 0.0
    for name in route:
        p = pieces[name]
        t = min(max(at - start, 0.0), p["length"])
        if at <= start + p["length"] or name == route[-1]:
            return advance(x, z, heading, p, t)
        x, z, heading = advance(x, z, heading, p, p["length"])
        start += p["length"]
    return x, z, heading


def advance(x, z, heading, piece, t):
    h = math.radians(heading)
    if piece["curve"] == 0:
        return x + math.sin(h) * t, z + math.cos(h) * t, heading
    sign = 1.0 if piece["curve"] > 0 else -1.0
    radius = piece["length"] / math.radians(abs(piece["curve"]))
    cx, cz = x + math.cos(h) * sign * radius, z - math.sin(h) * sign * radius
    h2 = heading + piece["curve"] * t / piece["length"]
    r2 = math.radians(h2)
    return cx - math.cos(r2) * sign * radius, cz + math.sin(r2) * sign * radius, h2


TURNS = {"LeftTurn": -90, "RightTurn": 90, "GentleLeft": -45, "GentleRight": 45}


def build_route(rng, mode, t, look, bay):
    """Start, a run of straights and bends, finish. Bends never follow one
    another and the heading stays within a right angle of the start's, so the
    road never runs back over itself."""
    middle = {"classic": 4 + round(t * 6), "pro": 5 + round(t * 7), "reverse": 3 + round(t * 5)}[mode]
    bend_odds = {"classic": 0.5, "pro": 0.4, "reverse": 0.55}[mode]
    route = ["Start"]
    heading = 0.0
    last_turn = True  # the first middle piece is a straight: room to get going
    for _ in range(middle):
        if not last_turn and rng.random() < bend_odds:
            names = ["GentleLeft", "GentleRight"] if mode == "reverse" and rng.random() < 0.7 else list(TURNS)
            options = [n for n in names if abs(heading + TURNS[n]) <= 90]
            name = rng.choice(options)
            heading += TURNS[name]
            last_turn = True
        else:
            roll = rng.random()
            if look == "port" and roll < 0.45:
                name = "Container"
            elif mode == "pro" and roll < 0.3 + 0.35 * t:
                name = "NarrowStraight"
            elif roll < 0.7:
                name = "LongStraight" if rng.random() < 0.4 else "Straight"
            else:
                name = "Straight"
            last_turn = False
        route.append(name)
    if last_turn:
        route.append("Straight")  # the finish is met straight on
    if bay and route[-1] != "LongStraight":
        route.append("Straight")  # room to line up for the bay, backwards too
    route.append("Finish")
    return route


BAY_KEEP = 18.0 + 34.0  # the parking bay's near end from the route's end, and room to line up for it


def gate_places(rng, mode, t, route, pieces, spawn_at, stops, finish):
    """Where the gates stand: (at, half width, on a bend) along the route."""
    last_at = sum(pieces[p]["length"] for p in route) - (BAY_KEEP if finish == "bay" else 0.0)
    spacing0, spacing1 = {"classic": (30.0, 20.0), "pro": (26.0, 18.0), "reverse": (34.0, 24.0)}[mode]
    spacing = spacing0 + (spacing1 - spacing0) * t
    places = []
    start = 0.0
    last = spawn_at + 8.0  # the first gate lies well ahead of the spawn point
    for name in route:
        p = pieces[name]
        end = start + p["length"]
        bend = p["curve"] != 0
        if p["type"] == "FinishPoint":
            break
        if bend:
            # One gate in the middle of a bend, from the first levels on.
            at = start + p["length"] * 0.5
            if at - last >= 14.0 and at <= last_at and rng.random() < 0.55 + 0.4 * t:
                places.append((at, p["width"] / 2, True))
                last = at
        elif p["type"] != "StartingPoint":
            at = max(start + 10.0, last + spacing * rng.uniform(0.85, 1.1))
            while at <= min(end - 8.0, last_at):
                near = [st["at"] for st in stops if abs(st["at"] - at) < STOP_KEEP]
                if near:
                    at = max(near) + STOP_KEEP + 0.01  # past the stop and its room
                    continue
                places.append((at, p["width"] / 2, False))
                last = at
                at += spacing * rng.uniform(0.85, 1.1)
        start = end
    return places


def row(kind, at, lo, hi, gap_at_hi):
    """Props of one kind filling [lo, hi] across the road, the first and last
    touching its ends; a space too narrow for the kind gets rods. The end
    toward the gap is kept exactly: a prop may lean into the wall, never into
    the gap."""
    h, pitch = PROP_HALF[kind], PROP_PITCH[kind]
    if hi - lo < 2 * h + 0.02:
        if kind == "rod" or hi - lo < 2 * PROP_HALF["rod"] + 0.02:
            return []
        return row("rod", at, lo, hi, gap_at_hi)
    first, last = lo + h, hi - h
    if last - first < 0.3 * pitch:
        centres = [hi - h if gap_at_hi else lo + h]  # one prop; the sliver beside it is no way through
    else:
        n = math.ceil((last - first) / pitch - 1e-6) + 1
        centres = [first + k * (last - first) / (n - 1) for k in range(n)]
    return [{"kind": kind, "at": round(at, 2), "offset": round(c, 2)} for c in centres]


def target_slack(mode, n):
    if n == LEVELS:
        return LEVEL_40
    anchors = SLACK[mode]
    for (n0, s0), (n1, s1) in zip(anchors, anchors[1:]):
        if n0 <= n <= n1:
            return s0 + (s1 - s0) * (n - n0) / (n1 - n0)
    return anchors[-1][1]


def gates(rng, mode, t, n, look, route, pieces, spawn_at, width0, stops, finish):
    """Rows of props across the road, each with one gap to drive through.
    One straight gate is the level's tightest: its gap gives the bus exactly
    the level's slack each side; the others have more room."""
    places = gate_places(rng, mode, t, route, pieces, spawn_at, stops, finish)
    slack = target_slack(mode, n)
    straight = [i for i, p in enumerate(places) if not p[2]]
    if not straight:
        return None  # no gate to hold the level's slack: another route
    tightest = rng.choice(straight)
    hurdles, barriers = [], []
    last_centre = 0.0
    for i, (at, half, bend) in enumerate(places):
        if i == tightest:
            room = slack
        else:
            # Bends cost the body width (a straight body on a curve): more room.
            room = slack + rng.uniform(0.35, 0.7) + (1.3 if bend else 0.0)
        kind = rng.choice(LOOK_PROPS[look])
        use_barrier = mode == "pro" and not bend and i != tightest and rng.random() < 0.3
        # The room is what the autopilot sees, so the gap makes up for the
        # props' corners as it reckons them.
        corner = PLAN_HALF[kind] - PROP_HALF[kind]
        gap = width0 + 2 * (room + SLACK_MARGIN + corner) + (BLOCK_REACH if use_barrier else 0.0)
        # Gaps swing from side to side, more the harder the level.
        reach = max(0.0, half - gap / 2 - 0.5)
        swing = min(reach, 0.8 + 2.4 * t) if not bend else min(reach, 1.0)
        centre = -math.copysign(1, last_centre or 1) * rng.uniform(0.3, 1.0) * swing
        if finish == "bay" and i == len(places) - 1:
            centre = abs(centre)  # the bay lies along the right edge: the last gap leads toward it
        last_centre = centre
        left_edge, right_edge = centre - gap / 2, centre + gap / 2
        for side, (lo, hi) in (("left", (-half + WALL_KEEP, left_edge)), ("right", (right_edge, half - WALL_KEEP))):
            if use_barrier and side == ("left" if centre > 0 else "right") and hi - lo > 0.5:
                barriers.append({"at": round(at, 2), "offset": round((lo + hi) / 2, 2),
                                 "length": 1.2, "width": round(hi - lo, 2)})
                continue
            hurdles.extend(row(kind, at, lo, hi, side == "left"))
    return hurdles, barriers


STOP_HALF = 7.0        # a stop's bay is 14 m long
STOP_KEEP = 7.0 + 4.0 + 3.0  # gates keep this far from a stop's middle: its bay, room to pull in and out


def stop_places(rng, mode, n, t, route, pieces):
    """Bus stops beside the lane, in the middle of straight pieces: none in
    Reverse, one from the second level on, up to three late in a mode."""
    count = 0 if mode == "reverse" or n == 1 else 1 + round(t * 2)
    spots = []
    start = 0.0
    for name in route:
        p = pieces[name]
        if p["curve"] == 0 and p["type"] in ("Straight", "Container") and p["width"] >= 8:
            spots.append(round(start + p["length"] / 2, 1))
        start += p["length"]
    rng.shuffle(spots)
    chosen = []
    for at in spots:
        if len(chosen) < count and all(abs(at - c) >= 40.0 for c in chosen):
            chosen.append(at)
    sides = ["right", "left"] if mode == "pro" else ["right", "right", "left"]
    return [{"at": at, "side": rng.choice(sides)} for at in sorted(chosen)]


def intro(route, pieces, length):
    points = []
    for f in (0.15, 0.55, 0.95):
        x, z, h = pose_at(route, pieces, f * length)
        r = math.radians(h - 90)  # to the left of the road, looking across it
        px, pz = x + math.sin(r) * 18, z + math.cos(r) * 18
        yaw = math.degrees(math.atan2(x - px, z - pz))
        points.append({"position": [round(px, 2), 14.0, round(pz, 2)], "rotation": [35.0, round(yaw, 2), 0.0]})
    return points


def finish_kind(mode, n):
    """Bays from level 10 on (Reverse: always), more of them in Pro."""
    if mode == "reverse":
        return "bay"
    if mode == "pro":
        return "bay" if n == 10 or n > 20 or (n > 10 and n % 5 == 0) else "line"
    return "bay" if n == 10 or (n > 10 and n % 4 == 0) else "line"


def level(mode, n, pieces, width0, used_routes):
    rng = random.Random(f"{mode}-{n}")
    t = (n - 1) / (LEVELS - 1)
    look = LOOKS[(n - 1) // 10]
    spawn_at = 8.0
    finish = finish_kind(mode, n)
    while True:
        route = build_route(rng, mode, t, look, finish == "bay")
        if tuple(route) in used_routes:
            continue
        stops = stop_places(rng, mode, n, t, route, pieces)
        made = gates(rng, mode, t, n, look, route, pieces, spawn_at, width0, stops, finish)
        if made:
            break
    used_routes.add(tuple(route))
    length = sum(pieces[p]["length"] for p in route)
    hurdles, barriers = made
    speed = 4.5 if mode == "reverse" else 8.0
    # Half again the time at the mode's pace, a stop's halt and a bay's
    # parking included, in tens of seconds.
    seconds = length / speed * 1.5 + 10 * len(stops) + (15 if finish == "bay" else 0)
    doc = {"duration": int(math.ceil(seconds / 10.0) * 10), "intro": n % 5 == 1}
    if doc["intro"]:
        doc["introWaypoints"] = intro(route, pieces, length)
    doc.update({"look": look, "route": route, "spawnAt": spawn_at, "hurdles": hurdles, "barriers": barriers,
                "stops": stops, "finish": finish})
    return doc


def dump(doc):
    """One member a line, one hurdle a line: small files that diff well."""
    lines = []
    for key, value in doc.items():
        if isinstance(value, list) and value and isinstance(value[0], dict):
            items = ",\n".join("    " + json.dumps(v) for v in value)
            lines.append(f'  "{key}": [\n{items}\n  ]')
        else:
            lines.append(f'  "{key}": {json.dumps(value)}')
    return "{\n" + ",\n".join(lines) + "\n}\n"


def main():
    args = sys.argv[1:]
    data_dir = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "data")
    pieces = load_pieces(data_dir)
    width0 = starter_width(data_dir)
    used_routes = set()
    for mode in MODES:
        folder = os.path.join(data_dir, "levels", mode)
        os.makedirs(folder, exist_ok=True)
        for n in range(1, LEVELS + 1):
            with open(os.path.join(folder, f"level_{n:02d}.json"), "w") as f:
                f.write(dump(level(mode, n, pieces, width0, used_routes)))


if __name__ == "__main__":
    main()
