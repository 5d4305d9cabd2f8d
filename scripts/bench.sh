#!/bin/sh
# Builds Busway optimised and runs every benchmark, then prints one table: what
# was measured, Busway's figure, its anchor measured in the same run, and the
# ratio (Busway / anchor; lower is better), with the aim where there is one.
#
#   scripts/bench.sh                 everything (a few minutes)
#   BUSWAY_BENCH_BASE=<commit>       the older build validate-levels is raced
#                                    against (default 0a2ce5d); built once in
#                                    build-bench/base-src (a git worktree)
#   BUSWAY_BENCH_CORE=<n>            the one core every figure is measured on
#                                    (default 2)
#
# Anchors are plain code doing the same work, so that the machine's speed,
# which drifts from day to day, cancels out of the ratios:
#   level physics   raw Box2D with the same drive model replaying the same
#                   recorded inputs on the same shipped level; beside the
#                   physics of the frame (what only a screen shows switched
#                   off, as validate-levels has it) comes the whole frame
#   per-frame hooks a compact vector of small objects with a virtual update
#                   (and, as a floor, the same loop inlined by the compiler
#                   because the program has one kind of object only)
#   routines        a plain vector of std::function timers
#   validate-levels the same command built from the base commit, run in turn
#   window          a plain OpenGL program drawing the renderer's triangles
#                   (on a virtual display, with two software-renderer
#                   threads, not pinned; skipped without xvfb-run)
#   peak memory     the kernel's peak resident size of the child process
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
command -v python3 >/dev/null 2>&1 || { echo "bench: python3 is needed to read the results" >&2; exit 1; }
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
dir="$root/build-bench"
base=${BUSWAY_BENCH_BASE:-0a2ce5d}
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
import glob, json, os, re, shutil, subprocess, sys, tempfile

build, core, base = sys.argv[1], sys.argv[2], sys.argv[3]
app = os.path.join(build, "busway", "app", "busway")
base_app = os.path.join(build, "base", "app", "busway")
pin = ["taskset", "-c", core] if shutil.which("taskset") else []
results = {}  # benchmark name -> (median real time in ns, counters)

def run_bench(cmd, repetitions=5):
    # The figures go to a file of their own: what the program prints (the
    # game's own lines, in the window's benchmark) never mixes with them.
    # Repetitions are interleaved at random: a figure and its anchor then meet
    # the same drift of a shared machine, not one its busy minute, one its quiet one.
    interleave = ["--benchmark_enable_random_interleaving=true"] if repetitions > 1 else []
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(cmd + interleave + ["--benchmark_out=" + out.name, "--benchmark_out_format=json",
                              "--benchmark_repetitions=%d" % repetitions, "--benchmark_report_aggregates_only=true",
                              "--benchmark_min_time=0.2"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report = json.load(out)
    for b in report["benchmarks"]:
        if b.get("error_occurred"):
            print("    skipped", b["name"] + ":", b.get("error_message", ""), flush=True)
            continue
        if repetitions > 1 and b.get("aggregate_name") != "median":
            continue
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
        results[b["run_name"]] = (b["real_time"] * scale, b)

xvfb = shutil.which("xvfb-run")
for exe in sorted(glob.glob(os.path.join(build, "busway", "bench", "*", "*_bench"))):
    name = os.path.basename(exe)
    if name == "window_bench":
        continue
    print("   ", name, flush=True)
    run_bench(pin + [exe])
# The window draws on a virtual display with two software-renderer threads,
# so it is not pinned to the one core; its frames are paced, run once.
window_exe = os.path.join(build, "busway", "bench", "window", "window_bench")
if xvfb and os.path.exists(window_exe):
    print("    window_bench (on a virtual display)", flush=True)
    os.environ.setdefault("LP_NUM_THREADS", "2")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    # Its peak memory is the windowed run's figure below.
    run_bench([xvfb, "-a", "-s", "-screen 0 1920x1200x24", window_exe, "--benchmark_filter=Paced|Plain"],
              repetitions=1)

def peak_kib(cmd):
    with tempfile.TemporaryDirectory() as data:
        p = subprocess.Popen(cmd + ["--data-dir", data], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            return None
        return usage.ru_maxrss  # KiB, the kernel's figure

def validate_seconds(exe):
    out = subprocess.run(pin + [exe, "validate-levels"], capture_output=True, text=True).stdout
    m = re.search(r"simulated [0-9.]+ s in ([0-9.]+) s real", out)
    ok = "levels failed: 0" in out
    return (float(m.group(1)) if m else None), ok

rows = []
def row(what, ours, anchor, unit, aim=None, ours_text=None, anchor_text=None):
    ratio = ours / anchor if ours and anchor else None
    shown = ("%.2f" % ratio if ratio >= 0.1 else "%.1g" % ratio) if ratio else "-"
    rows.append((what, ours_text or fmt(ours, unit), anchor_text or fmt(anchor, unit), shown, aim or ""))

def fmt(v, unit):
    if v is None:
        return "-"
    if unit == "ms/sim-s":
        return "%.3f ms" % v
    if unit == "ns":
        return "%.0f ns" % v if v >= 100 else "%.2f ns" % v
    if unit == "us":
        return "%.1f us" % (v / 1e3)
    if unit == "MiB":
        return "%.1f MiB" % v
    if unit == "s":
        return "%.2f s" % v
    return str(v)

def per_sim_second(name):
    t, b = results[name]
    return t / 1e6 / b["sim_s"]

for level in sorted({n.split("/")[1] for n in results if n.startswith("BM_LevelPhysics_Engine/")},
                    key=lambda l: (not l.startswith("classic"), not l.startswith("pro"), l)):
    row("physics per simulated second, " + level.replace("_", " "), per_sim_second("BM_LevelPhysics_Engine/" + level),
        per_sim_second("BM_LevelPhysics_RawBox2D/" + level), "ms/sim-s", "<= 1.15")
    if "BM_LevelFrame_Engine/" + level in results:
        row("  the whole frame, wheels, lamps, scenery and props' animations too",
            per_sim_second("BM_LevelFrame_Engine/" + level), per_sim_second("BM_LevelPhysics_RawBox2D/" + level),
            "ms/sim-s")
pairs = [
    ("physics, synthetic plane world (1 body, 350 statics)", "BM_EngineFrames", "BM_RawBox2D", "us", None),
    ("10,000 per-frame hooks (whole frame)", "BM_WorldFrame_10kUpdateHooks", "BM_CompactVirtualLoop_10k", "ns", "<= 2"),
    ("  the same beside a loop of one kind, calls inlined", "BM_WorldFrame_10kUpdateHooks", "BM_CompactLoopOneKind_10k",
     "ns", None),
    ("1,000 routines resumed in one step", "BM_Routines_1kResumedPerStep", "BM_FunctionTimers_1kFiredPerStep", "ns", "<= 3"),
    ("10,000 routines waiting, not due", "BM_Routines_10kNotDue", "BM_FunctionTimers_10kNotDue", "ns", None),
    ("hub event, 3 handlers", "BM_HubEvent_3Handlers", "BM_PlainHandlerVector_3Handlers", "ns", None),
    ("tween, one float", "OursFloat", "TweenyFloat", "us", None),
    ("tween, three floats", "OursThreeFloats", "TweenyThreeFloats", "us", None),
]
paired = set()
for what, ours, anchor, unit, aim in pairs:
    if ours in results and anchor in results:
        row(what, results[ours][0], results[anchor][0], unit, aim)
        paired.update([ours, anchor])

def counters(prefix):
    for name, (_, b) in results.items():
        if name.startswith(prefix):
            paired.add(name)
            return b
    return None

paced, plain = counters("BM_PacedFrames"), counters("BM_RendererAgainstPlainGl")
if paced:
    rows.append(("window 1280x720, frames held at 60 Hz over 600 (missed)", "%.1f fps (%d)" % (paced["fps"],
                 paced["missed_frames"]), "60 fps (0)", "-", "60 fps, 0 missed"))
if plain:
    row("window renderer, one frame (anchor: plain OpenGL, the same triangles)", plain["renderer_ms"] * 1e6,
        plain["plain_gl_ms"] * 1e6, "us", "<= 1.2")

print("    validate-levels, both builds in turn", flush=True)
ours_v, base_v, all_ok = [], [], True
for _ in range(3):
    s, ok = validate_seconds(app); ours_v.append(s); all_ok = all_ok and ok
    s, ok = validate_seconds(base_app); base_v.append(s)
med = lambda xs: sorted(x for x in xs if x is not None)[len(xs) // 2] if all(x is not None for x in xs) else None
o, b = med(ours_v), med(base_v)
row("validate-levels, all 120 levels, one core (anchor: " + base + ")", o, b, "s", "<= 0.5",
    ours_text=(fmt(o, "s") + ("" if all_ok else " (levels failed)")))

print("    peak memory", flush=True)
headless = ["--headless", "--scene", "2", "--frames", "600"]
h, hb = peak_kib([app] + headless), peak_kib([base_app] + headless)
rows.append(("peak memory, busway --headless --scene 2 --frames 600", fmt(h and h / 1024, "MiB"),
             fmt(hb and hb / 1024, "MiB") + " (" + base + ")", "-", "<= 35 MiB"))
if xvfb:
    w = peak_kib([xvfb, "-a", app, "--scene", "2", "--frames", "600"])
    rows.append(("peak memory, windowed --scene 2 --frames 600 (with xvfb-run)", fmt(w and w / 1024, "MiB"), "-",
                 "-", "<= 150 MiB"))

for name, (t, b) in sorted(results.items()):
    if name in paired or name.startswith(("BM_LevelPhysics_", "BM_LevelFrame_")):
        continue
    extra = ", %.0f simulated s per real s" % b["sim_s_per_real_s"] if "sim_s_per_real_s" in b else ""
    rows.append((name + extra, fmt(t, "ns" if t < 1e5 else "us"), "-", "-", ""))

head = ("measured", "busway", "anchor", "ratio", "aim")
widths = [max(len(r[i]) for r in rows + [head]) for i in range(5)]
line = lambda r: "  ".join(r[i].ljust(widths[i]) if i == 0 else r[i].rjust(widths[i]) for i in range(5))
print()
print(line(head).rstrip())
print("  ".join("-" * w for w in widths))
for r in rows:
    print(line(r).rstrip())
EOF
