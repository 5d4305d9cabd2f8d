#!/usr/bin/env python3
"""Writes data/levels/<mode>/level_NN.json: 40 levels per mode, the same output
for the same input (the random draws are seeded by mode and level number).

Difficulty rises with the level number: longer routes, more gates of cones,
narrower gaps and closer gates. Pro levels are tighter than Classic ones;
Reverse levels are shorter (they are driven backwards at walking pace) with
wider gaps. Hurdles stand on straight pieces only, away from the bends, so
every gate is met square.

Usage: tools/generate_levels.py [DATA_DIR]   (default: data/ beside tools/)
"""
import json
import math
import os
import random
import sys

MODES = ["classic", "pro", "reverse"]
LEVELS = 40


def load_pieces(data_dir):
    with open(os.path.join(data_dir, "patches.json")) as f:
        return {p["name"]: p for p in json.load(f)["pieces"]}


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


def build_route(rng, mode, t):
    middle = {"classic": 3 + round(t * 6), "pro": 4 + round(t * 7), "reverse": 2 + round(t * 4)}[mode]
    route = ["Start"]
    heading = 0.0
    last_turn = False
    for i in range(middle):
        # Every other piece at most is a bend, and the heading stays within a
        # right angle of the start's, so the road never runs back over itself.
        if not last_turn and i > 0 and rng.random() < 0.55:
            options = [n for n, c in (("LeftTurn", -90), ("RightTurn", 90), ("GentleLeft", -45), ("GentleRight", 45))
                       if abs(heading + c) <= 90]
            name = rng.choice(options)
            heading += {"LeftTurn": -90, "RightTurn": 90, "GentleLeft": -45, "GentleRight": 45}[name]
            last_turn = True
        else:
            name = "Straight"
            if mode == "pro" and rng.random() < 0.25 + 0.35 * t:
                name = "NarrowStraight"
            elif rng.random() < 0.35:
                name = "LongStraight"
            last_turn = False
        route.append(name)
    route.append("Finish")
    return route


def gates(rng, mode, t, route, pieces):
    """Rows of cones across the road, each with one gap to drive through."""
    gap0, gap1 = {"classic": (6.0, 4.6), "pro": (5.2, 4.2), "reverse": (6.2, 4.8)}[mode]
    spacing0, spacing1 = {"classic": (30.0, 21.0), "pro": (26.0, 19.0), "reverse": (30.0, 22.0)}[mode]
    gap = gap0 + (gap1 - gap0) * t
    spacing = spacing0 + (spacing1 - spacing0) * t
    hurdles, barriers = [], []
    start = 0.0
    last_centre = 0.0
    gate_no = 0
    for name in route:
        p = pieces[name]
        if p["type"] == "Straight" or (p["type"] == "StartingPoint" and False):
            half = p["width"] / 2
            at = start + 12.0
            while at <= start + p["length"] - 10.0:
                gate_no += 1
                room = half - gap / 2 - 0.4
                # Gaps swing from side to side, more the harder the level.
                swing = min(room, 1.0 + 2.2 * t)
                centre = max(-room, min(room, -math.copysign(1, last_centre or 1) * rng.uniform(0.3, 1.0) * swing))
                last_centre = centre
                left_edge, right_edge = centre - gap / 2, centre + gap / 2
                kind = "barrel" if rng.random() < 0.2 + 0.3 * t else "cone"
                step = 0.9 if kind == "cone" else 1.1
                use_barrier = t > 0.2 and rng.random() < 0.25
                for side, (lo, hi) in (("left", (-half + 0.35, left_edge)), ("right", (right_edge, half - 0.35))):
                    if hi - lo < 0.3:
                        continue
                    if use_barrier and side == ("left" if centre > 0 else "right"):
                        barriers.append({"at": round(at, 2), "offset": round((lo + hi) / 2, 2),
                                         "length": 1.2, "width": round(hi - lo, 2)})
                        continue
                    n = max(1, int(math.floor((hi - lo) / step)) + 1)
                    for k in range(n):
                        offset = (hi - 0.3 - k * step) if side == "left" else (lo + 0.3 + k * step)
                        if (side == "left" and offset < lo) or (side == "right" and offset > hi):
                            break
                        # The cone against the wall is a painted kerb stone:
                        # it fails like any hurdle but is not drawn.
                        visible = not (k == n - 1 and gate_no % 3 == 0)
                        hurdles.append({"kind": kind, "at": round(at, 2), "offset": round(offset, 2),
                                        "visible": visible})
                at += spacing * rng.uniform(0.9, 1.1)
        start += p["length"]
    return hurdles, barriers


def intro(route, pieces, length):
    points = []
    for f in (0.15, 0.55, 0.95):
        x, z, h = pose_at(route, pieces, f * length)
        r = math.radians(h - 90)  # to the left of the road, looking across it
        px, pz = x + math.sin(r) * 18, z + math.cos(r) * 18
        yaw = math.degrees(math.atan2(x - px, z - pz))
        points.append({"position": [round(px, 2), 14.0, round(pz, 2)], "rotation": [35.0, round(yaw, 2), 0.0]})
    return points


def level(mode, n, pieces):
    rng = random.Random(f"{mode}-{n}")
    t = (n - 1) / (LEVELS - 1)
    route = build_route(rng, mode, t)
    length = sum(pieces[p]["length"] for p in route)
    hurdles, barriers = gates(rng, mode, t, route, pieces)
    speed = 4.5 if mode == "reverse" else 8.0
    doc = {"duration": int(math.ceil(length / speed * 1.5 / 10.0) * 10), "intro": n % 5 == 1}
    if doc["intro"]:
        doc["introWaypoints"] = intro(route, pieces, length)
    doc.update({"route": route, "spawnAt": 8.0, "hurdles": hurdles, "barriers": barriers})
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
    data_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    pieces = load_pieces(data_dir)
    for mode in MODES:
        folder = os.path.join(data_dir, "levels", mode)
        os.makedirs(folder, exist_ok=True)
        for n in range(1, LEVELS + 1):
            with open(os.path.join(folder, f"level_{n:02d}.json"), "w") as f:
                f.write(dump(level(mode, n, pieces)))


if __name__ == "__main__":
    main()
