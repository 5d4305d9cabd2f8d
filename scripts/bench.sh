#!/bin/sh
# Builds Busway optimised and runs every benchmark, then prints one table: what
# was measured, Busway's figure, its anchor measured in the same run, the ratio
# (Busway / anchor; lower is better) in instructions and the same ratio in
# wall-clock time, with the aim where there is one.
#
#   scripts/bench.sh                 everything (ten minutes or so)
#   BUSWAY_BENCH_BASE=<commit>       the older build validate-levels is raced
#                                    against (default 6b95b3a); built once in
#                                    build-bench/base-src (a git worktree)
#   BUSWAY_BENCH_CORE=<n>            the one core every figure is measured on
#                                    (default 2)
#
# The aims are on instructions, counted by callgrind, which gives the same
# count run after run; the wall-clock ratios stand beside them (medians of
# repetitions interleaved at random with the anchor's), as a shared machine
# swings those by tens of percent. Anchors are plain code doing the same work:
#   level frame     raw Box2D as a game on Box2D alone lays a level out (every
#                   static shape a fixture of one static body, in world
#                   coordinates), with the same drive model replaying the
#                   same recorded inputs; against it the frame validate-levels
#                   runs (props animated), and below that a player's frame
#   track length    validate-levels per simulated second on a generated
#                   200-piece track against a 10-piece one
#   per-frame hooks objects stored by value, updated in a plain loop; the
#                   engine's own layout written by hand (a list of pointers
#                   to objects with a virtual update) stands below it
#   routines        a plain vector of std::function timers
#   validate-levels the same command built from the base commit, driving the
#                   levels this tree ships (BUSWAY_ASSETS), run in turn
#   window          wall-clock only: the draw of a paced 60 Hz frame at
#                   1280x720 and 1920x1080, and a plain OpenGL program drawing
#                   the renderer's triangles with the same interface (on a
#                   virtual display, two software-renderer threads, not
#                   pinned; skipped without xvfb-run)
#   peak memory     the kernel's peak resident size of the child process; the
#                   windowed run's beside a blank SDL2 + OpenGL window of the
#                   same size and frames (bench/window/blank_window)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
command -v python3 >/dev/null 2>&1 || { echo "bench: python3 is needed to read the results" >&2; exit 1; }
command -v valgrind >/dev/null 2>&1 || { echo "bench: valgrind is needed to count instructions" >&2; exit 1; }
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
dir="$root/build-bench"
base=${BUSWAY_BENCH_BASE:-6b95b3a}
core=${BUSWAY_BENCH_CORE:-2}

echo "== building (Release) in $dir"
cmake -S "$root" -B "$dir/busway" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUSWAY_TESTS=OFF >/dev/null
cmake --build "$dir/busway" -j "$jobs" >/dev/null

echo "== building the base $base in $dir/base-src"
if [ ! -d "$dir/base-src" ]; then
  git -C "$root" worktree add --detach "$dir/base-src" "$base" >/dev/null 2>&1
else
  git -C "$dir/base-src" checkout --detach -q "$base"
fi
cmake -S "$dir/base-src" -B "$dir/base" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUSWAY_TESTS=OFF \
  -DBUSWAY_BENCH=OFF -DBUSWAY_WINDOW=OFF >/dev/null
cmake --build "$dir/base" -j "$jobs" --target busway >/dev/null

echo "== measuring on core $core"
exec python3 - "$dir" "$core" "$base" <<'EOF'
import glob, json, os, random, re, shutil, subprocess, sys, tempfile, time

build, core, base = sys.argv[1], sys.argv[2], sys.argv[3]
app = os.path.join(build, "busway", "app", "busway")
base_app = os.path.join(build, "base", "app", "busway")
bench_dir = os.path.join(build, "busway", "bench")
pin = ["taskset", "-c", core] if shutil.which("taskset") else []
results = {}  # benchmark name -> (median real time in ns, its report)

def run_bench(cmd, repetitions=5, env=None):
    # The figures go to a file of their own: what the program prints (the
    # game's own lines, in the window's benchmark) never mixes with them.
    # Repetitions are interleaved at random: a figure and its anchor then meet
    # the same drift of a shared machine, not one its busy minute, one its quiet one.
    interleave = ["--benchmark_enable_random_interleaving=true"] if repetitions > 1 else []
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(cmd + interleave + ["--benchmark_out=" + out.name, "--benchmark_out_format=json",
                              "--benchmark_repetitions=%d" % repetitions, "--benchmark_report_aggregates_only=true",
                              "--benchmark_min_time=0.2"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        report = json.load(out)
    found = {}
    for b in report["benchmarks"]:
        if b.get("error_occurred"):
            print("    skipped", b["name"] + ":", b.get("error_message", ""), flush=True)
            continue
        if repetitions > 1 and b.get("aggregate_name") != "median":
            continue
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
        found[b["run_name"]] = (b["real_time"] * scale, b)
    results.update(found)
    return found

# The base drives the levels this tree ships, so both builds drive the same 120.
ours_data = os.path.join(os.path.dirname(build), "data")
base_env = dict(os.environ, BUSWAY_ASSETS=ours_data)

def callgrind(cmd, toggle=None, env=None):
    """Instructions counted by callgrind: of the whole run, of the scopes the
    program marks (toggle "measured": bench/support/measured.h), or of one
    function and what it calls. Returns the count and the run's output."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        # Pinned from outside: valgrind follows no child, so taskset goes first.
        opts = pin + ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out]
        if toggle == "measured":
            opts.append("--collect-atstart=no")
        elif toggle:
            opts.append("--toggle-collect=" + toggle)
        p = subprocess.run(opts + cmd, capture_output=True, text=True, env=env)
        try:
            with open(out) as f:
                m = re.search(r"^totals: (\d+)", f.read(), re.M)
        except OSError:
            m = None
        return (int(m.group(1)) if m else None), p.stdout

def instructions(exe, name):
    """Instructions of one iteration of a benchmark's timed loop, and its report."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        total, _ = callgrind([exe, "--benchmark_filter=^%s$" % re.escape(name), "--benchmark_min_time=0.02",
                              "--benchmark_out=" + out.name, "--benchmark_out_format=json"], "measured")
        b = json.load(out)["benchmarks"][0]
    return total / b.get("measured_iterations", b["iterations"]), b

def median(xs):
    xs = sorted(x for x in xs if x is not None)
    return xs[len(xs) // 2] if xs else None

print("    benchmarks, wall-clock", flush=True)
for exe in sorted(glob.glob(os.path.join(bench_dir, "*", "*_bench"))):
    name = os.path.basename(exe)
    if name == "window_bench":
        continue
    print("     ", name, flush=True)
    run_bench(pin + [exe])

rows = []
def fmt(v, unit):
    if v is None:
        return "-"
    if unit == "Ir":
        return "%.2fM Ir" % (v / 1e6) if v >= 1e5 else "%.0f Ir" % v
    if unit == "ms":
        return "%.2f ms" % v
    if unit == "ns":
        return "%.0f ns" % v if v >= 100 else "%.2f ns" % v
    if unit == "us":
        return "%.1f us" % (v / 1e3)
    if unit == "MiB":
        return "%.1f MiB" % v
    return str(v)

def ratio_text(a, b):
    if not a or not b:
        return "-"
    r = a / b
    return "%.2f" % r if r >= 0.1 else "%.1g" % r

def row(what, ours, anchor, unit, walls=None, aim=None, ours_text=None):
    """A line of the table: the instruction counts with their ratio, then the
    wall-clock ratio of the same pair."""
    rows.append((what, ours_text or fmt(ours, unit), fmt(anchor, unit), ratio_text(ours, anchor),
                 ratio_text(*walls) if walls else "-", aim or ""))

def wall(name):
    return results[name][0] if name in results else None

def per_sim_second(name):
    if name not in results:
        return None
    t, b = results[name]
    return t / b["sim_s"]

print("    instructions of the benchmarks with an aim (callgrind)", flush=True)
levels_exe = os.path.join(bench_dir, "levels", "level_physics_bench")
levels = sorted({n.split("/")[1] for n in results if n.startswith("BM_LevelFrame_Engine/")},
                key=lambda l: (not l.startswith("classic"), not l.startswith("pro"), l))
for level in levels:
    engine, e = instructions(levels_exe, "BM_LevelFrame_Engine/" + level)
    player, _ = instructions(levels_exe, "BM_LevelFrame_Player/" + level)
    raw, r = instructions(levels_exe, "BM_LevelPhysics_RawBox2D/" + level)
    raw_wall = per_sim_second("BM_LevelPhysics_RawBox2D/" + level)
    row("frame as validate-levels runs it, per simulated s, " + level.replace("_", " "), engine / e["sim_s"],
        raw / r["sim_s"], "Ir", (per_sim_second("BM_LevelFrame_Engine/" + level), raw_wall), "<= 1.15")
    row("  the whole frame a player's game runs, less the drawing", player / e["sim_s"], raw / r["sim_s"], "Ir",
        (per_sim_second("BM_LevelFrame_Player/" + level), raw_wall))

core_exe = os.path.join(bench_dir, "core", "core_bench")
pairs = [
    ("1,000 routines resumed in one step", "BM_Routines_1kResumedPerStep", "BM_FunctionTimers_1kFiredPerStep", "<= 2"),
    ("10,000 per-frame hooks, whole frame (anchor: objects by value)", "BM_WorldFrame_10kUpdateHooks",
     "BM_ValueLoop_10k", None),
    ("  the same beside a list of pointers to objects with a virtual update", "BM_WorldFrame_10kUpdateHooks",
     "BM_CompactVirtualLoop_10k", None),
]
counted = {}
for what, ours, anchor, aim in pairs:
    for name in (ours, anchor):
        if name not in counted:
            counted[name] = instructions(core_exe, name)[0]
    row(what, counted[ours], counted[anchor], "Ir", (wall(ours), wall(anchor)), aim)

def drive_figures(exe, extra, env=None):
    """validate-levels: instructions of the drives alone (loading the pieces
    is not counted), simulated seconds, and whether every level finished."""
    total, out = callgrind([exe, "validate-levels"] + extra, "busway::DriveLevel*", env)
    m = re.search(r"simulated ([0-9.]+) s in ([0-9.]+) s real", out)
    return total, (float(m.group(1)) if m else None), "levels failed: 0" in out

def drive_wall(exe, extra):
    """Real seconds of validate-levels per simulated second."""
    out = subprocess.run(pin + [exe, "validate-levels"] + extra, capture_output=True, text=True).stdout
    m = re.search(r"simulated ([0-9.]+) s in ([0-9.]+) s real", out)
    return (float(m.group(2)) / float(m.group(1))) if m and float(m.group(1)) > 0 else None

print("    validate-levels on generated tracks of 10 and 200 pieces", flush=True)
with tempfile.TemporaryDirectory() as tracks:
    per_s, walls, passed, tracks_of = {}, {}, {}, {}
    for pieces in (10, 200):
        track = tracks_of[pieces] = os.path.join(tracks, "track%d.json" % pieces)
        subprocess.run([app, "generate-track", "--length", str(pieces), "--seed", "1", "--out", track],
                       check=True, stdout=subprocess.DEVNULL)
        total, simulated, passed[pieces] = drive_figures(app, ["--file", track])
        per_s[pieces] = total / simulated if total and simulated else None
    samples = {10: [], 200: []}
    for _ in range(3):
        for pieces in random.sample([10, 200], 2):
            samples[pieces].append(drive_wall(app, ["--file", tracks_of[pieces]]))
    row("validate-levels per simulated s, 200-piece track (anchor: 10 pieces)", per_s[200], per_s[10], "Ir",
        (median(samples[200]), median(samples[10])), "<= 1.3",
        ours_text=fmt(per_s[200], "Ir") + ("" if passed[200] else " (not finished)"))

print("    validate-levels, all 120 levels, both builds", flush=True)
ours_ir, _, ours_ok = drive_figures(app, [])
base_ir, _, base_ok = drive_figures(base_app, [], base_env)
ours_v, base_v = [], []
for _ in range(3):
    for exe, into, env in random.sample([(app, ours_v, None), (base_app, base_v, base_env)], 2):
        out = subprocess.run(pin + [exe, "validate-levels"], capture_output=True, text=True, env=env).stdout
        m = re.search(r"simulated [0-9.]+ s in ([0-9.]+) s real", out)
        into.append(float(m.group(1)) if m else None)
row("validate-levels, the 120 shipped levels, one core (anchor: " + base + " driving them)", ours_ir, base_ir, "Ir",
    (median(ours_v), median(base_v)), "<= 0.35",
    ours_text=fmt(ours_ir, "Ir") + ("" if ours_ok else " (levels failed)"))
if not base_ok:
    print("    note: the base did not finish every level of this tree", flush=True)

print("    headless gameplay scene, first frame", flush=True)
def first_frame_ms(exe):
    with tempfile.TemporaryDirectory() as data:
        start = time.perf_counter()
        subprocess.run(pin + [exe, "--headless", "--scene", "2", "--frames", "1", "--data-dir", data],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return (time.perf_counter() - start) * 1e3
ours_f, base_f = [], []
for _ in range(7):
    for exe, into in random.sample([(app, ours_f), (base_app, base_f)], 2):
        into.append(first_frame_ms(exe))
with tempfile.TemporaryDirectory() as data:
    first_ir, _ = callgrind([app, "--headless", "--scene", "2", "--frames", "1", "--data-dir", data])
with tempfile.TemporaryDirectory() as data:
    base_first_ir, _ = callgrind([base_app, "--headless", "--scene", "2", "--frames", "1", "--data-dir", data])
rows.append(("headless gameplay scene, the whole run to its first frame (anchor: " + base + ")",
             fmt(median(ours_f), "ms"), fmt(median(base_f), "ms"), "-", ratio_text(median(ours_f), median(base_f)),
             "<= 40 ms"))
row("  its instructions", first_ir, base_first_ir, "Ir")

xvfb = shutil.which("xvfb-run")
window_exe = os.path.join(bench_dir, "window", "window_bench")
if xvfb and os.path.exists(window_exe):
    print("    window_bench (on a virtual display)", flush=True)
    for size, aim in (("1280x720", "<= 8 ms"), ("1920x1080", "<= 14 ms")):
        env = dict(os.environ, LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "2"), SDL_AUDIODRIVER="dummy",
                   BUSWAY_BENCH_WINDOW=size)
        found = run_bench([xvfb, "-a", "-s", "-screen 0 1920x1200x24", window_exe, "--benchmark_filter=Paced|Plain"],
                          repetitions=1, env=env)
        for n in found:
            results.pop(n, None)
        paced = next((b for n, (_, b) in found.items() if n.startswith("BM_PacedFrames")), None)
        plain = next((b for n, (_, b) in found.items() if n.startswith("BM_RendererAgainstPlainGl")), None)
        if paced:
            rows.append(("window %s, draw of a frame paced at 60 Hz, LP_NUM_THREADS=2 (wall-clock)" % size,
                         fmt(paced["draw_ms"], "ms"), "-", "-", "-", aim))
            if "draw_processor_ms" in paced:
                rows.append(("  its processor time, every thread (a busy machine's waits left out)",
                             fmt(paced["draw_processor_ms"], "ms"), "-", "-", "-", ""))
            if size == "1280x720":
                rows.append(("  the interface alone", fmt(paced["interface_ms"], "ms"), "-", "-", "-", "<= 1 ms"))
                if "interface_processor_ms" in paced:
                    rows.append(("    its processor time, every thread", fmt(paced["interface_processor_ms"], "ms"),
                                 "-", "-", "-", ""))
                if "interface_pixels" in paced:
                    rows.append(("    pixels it lays over the scene a frame", "%.0fk" % (paced["interface_pixels"] / 1e3),
                                 "-", "-", "-", ""))
            rows.append(("  frames held over 600 (missed)", "%.1f fps (%d)" % (paced["fps"], paced["missed_frames"]),
                         "60 fps (0)", "-", "-", ""))
        if plain:
            rows.append(("  scene and interface (anchor: plain OpenGL, the same triangles and interface)",
                         fmt(plain["renderer_ms"], "ms"), fmt(plain["plain_gl_ms"], "ms"), "-",
                         ratio_text(plain["renderer_ms"], plain["plain_gl_ms"]), "<= 1.2"))

print("    peak memory", flush=True)
def peak_kib(cmd, data_dir=True):
    with tempfile.TemporaryDirectory() as data:
        p = subprocess.Popen(cmd + (["--data-dir", data] if data_dir else []), stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            return None
        return usage.ru_maxrss  # KiB, the kernel's figure

headless = ["--headless", "--scene", "2", "--frames", "600"]
h, hb = peak_kib([app] + headless), peak_kib([base_app] + headless)
rows.append(("peak memory, busway --headless --scene 2 --frames 600 (anchor: " + base + ")",
             fmt(h and h / 1024, "MiB"), fmt(hb and hb / 1024, "MiB"), "-", "-", "<= 20 MiB"))
blank_exe = os.path.join(bench_dir, "window", "blank_window")
if xvfb:
    # A script, not --frames: a window runs a fixed count of frames as fast as
    # it can, so 600 of them ended on the loading screen; the script's frames
    # keep game time and reach the level, then drive it.
    peak_script = os.path.join(os.path.dirname(build), "bench", "window", "peak_run.script")
    w = peak_kib([xvfb, "-a", app, "--script", peak_script, "--window-size", "1280x720"])
    # The anchor: a blank SDL2 + OpenGL window of the same size and frames, the
    # floor the driver lays under any windowed program.
    wb = peak_kib([xvfb, "-a", blank_exe, "1280x720", "600"], data_dir=False) if os.path.exists(blank_exe) else None
    rows.append(("peak memory, windowed 1280x720, level 1 driven (anchor: a blank window)",
                 fmt(w and w / 1024, "MiB"), fmt(wb and wb / 1024, "MiB"), "-", "-", "<= 110 MiB"))
    if w and wb:
        rows.append(("  the game's own share over the blank window", fmt((w - wb) / 1024, "MiB"), "-", "-", "-", ""))

shown = ("BM_LevelFrame_", "BM_LevelPhysics_", "BM_Routines_1kResumedPerStep", "BM_FunctionTimers_1kFiredPerStep",
         "BM_WorldFrame_10kUpdateHooks", "BM_ValueLoop_10k", "BM_CompactVirtualLoop_10k")
wall_pairs = [
    ("physics, synthetic plane world (1 body, 350 statics)", "BM_EngineFrames", "BM_RawBox2D", "us"),
    ("10,000 routines waiting, not due", "BM_Routines_10kNotDue", "BM_FunctionTimers_10kNotDue", "ns"),
    ("hub event, 3 handlers", "BM_HubEvent_3Handlers", "BM_PlainHandlerVector_3Handlers", "ns"),
    ("tween, one float", "OursFloat", "TweenyFloat", "us"),
    ("tween, three floats", "OursThreeFloats", "TweenyThreeFloats", "us"),
]
paired = set()
for what, ours, anchor, unit in wall_pairs:
    if ours in results and anchor in results:
        rows.append((what + ", wall-clock", fmt(wall(ours), unit), fmt(wall(anchor), unit), "-",
                     ratio_text(wall(ours), wall(anchor)), ""))
        paired.update([ours, anchor])
for name, (t, b) in sorted(results.items()):
    if name in paired or name.startswith(shown):
        continue
    extra = ", %.0f simulated s per real s" % b["sim_s_per_real_s"] if "sim_s_per_real_s" in b else ""
    rows.append((name + extra + ", wall-clock", fmt(t, "ns" if t < 1e5 else "us"), "-", "-", "-", ""))

head = ("measured", "busway", "anchor", "ratio", "wall ratio", "aim")
widths = [max(len(r[i]) for r in rows + [head]) for i in range(6)]
line = lambda r: "  ".join(r[i].ljust(widths[i]) if i == 0 else r[i].rjust(widths[i]) for i in range(6))
print()
print(line(head).rstrip())
print("  ".join("-" * w for w in widths))
for r in rows:
    print(line(r).rstrip())
EOF
