#!/usr/bin/env python3
"""Whole-process figures of the game, measured from inside (its own frame
counters: the console's `stats` and `load`) and from outside (process CPU time,
wall time, peak memory, sizes), printed one figure a line.

    bench/game_figures.py                                  # the build in build/release
    bench/game_figures.py --game OTHER/crystal-trail --assets A:B --replay R --label before
    bench/game_figures.py --peer                           # also the peer platformer, if installed
    bench/game_figures.py --peer --install-peer            # installs it first (apt, by hand only)
    bench/game_figures.py --only headless                  # just the headless replay figures, quickly
    bench/game_figures.py --floor                          # also the renderers' own floor (bench/render_floor.c)
    bench/game_figures.py --only floor                     # just that floor
    bench/game_figures.py --only software --repeats 5 --peer --also before OLD/crystal-trail ASSETS REPLAY
                                                           # the software renderer: builds and peer in turns

Method (repeat it on the same machine, in one run, to compare builds):
  * Windowed figures run the game in a virtual X display (Xvfb, 1280x720x24)
    with software OpenGL (Mesa llvmpipe), idle in Level_0 and in the level
    whose frame costs most (Level_23; --levels) at the frame cap of 60, once
    with SDL's OpenGL renderer and once with its software renderer
    (SDL_RENDER_DRIVER).
  * CPU per frame from outside: the process's user + system time of a long run
    minus that of a short run, over the frames between (presents counted by a
    uprobe on SDL_RenderPresent when perf can place one, else 60 a second).
  * CPU per frame by phase and draw calls: the game's --stats lines over the
    same frames (builds without the switch print n/a).
  * Start to first frame: wall time of a windowed process that runs one frame
    and quits.
  * Peak memory in a level: the largest resident set of the long windowed run
    (VmHWM). Next to it, what the resident set holds at the end of that run:
    private memory (RssAnon: our heap, the drivers' and libraries' own), file
    pages (RssFile: the code of the binary and of the libraries, the OpenGL
    driver's among them) and shared memory (RssShmem: the window's frame
    image). Headless, the largest resident set of the Level_0 replay.
  * Installed size: the binary, the generated assets and the source assets the
    game reads (scenes, prefabs, project.json), not the art and sound sources.
  * Headless replay: CPU time of the whole process for the Level_0 replay,
    against the game time it covers.
  * Level replay beyond start-up: the level's own replay
    (tests/fixtures/replay/levels/Level_0.play) started from the level panel;
    the process CPU of that run minus the CPU of a run that stops once the
    level has loaded, the fastest of REPEATS runs of each (--repeats), against the game
    time of the replay alone. With several builds (--also) their runs take turns.
  * Level load: the console's `load Level_0` (loadMs), and from outside the
    wall time of a headless load-and-quit minus a plain quit; then every level
    loaded once in one process, the slowest after Level_0 named.
  * Switch frame: the slowest frame (slowestFrameMs) of the stretch in which
    the menu starts Level_0, windowed.
  * Render floor (--floor): a plain SDL program in the same window, at the
    same frame cap, that only clears and presents, then one that also stretches
    one opaque 320x180 picture over the screen: the cost no game's frame in that
    renderer goes below, and what one full-screen backdrop adds.
  * Software renderer in turns (--only software): the windowed software figure
    alone, each build and the peer REPEATS times one after another, each run's
    CPU per frame printed and the median taken, with the ratio to the peer's
    median: on a machine others load, the fairest comparison of builds.
The peer (Debian package `supertux`, another 2D platformer used as a yardstick)
is measured the same way from outside, in a level of its first world, with its
SDL renderer; it is never installed by CI or scripts/setup.
"""
import argparse
import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DISPLAY_SIZE = "1280x720x24"
FRAME_CAP = 60
SHORT_S, LONG_S = 2.0, 10.0
REPEATS = 5
LEVELS = 24
# Idle in the first level and in the one whose frame costs most (measured over all 24:
# the last cave, its boss arena's wider view shows the most backdrop and rock).
WINDOWED_LEVELS = ["Level_0", "Level_23"]
# As tests/levels/LevelReplaysTest.cpp starts a level's replay.
LEVEL_START = ["seconds 1.2", "click MenuCanvas/SafeArea/StartBlock/Play", "frames 2",
               "click MenuCanvas/SafeArea/LevelPanel/Card/Level1", "frames 2",
               "click MenuCanvas/SafeArea/LevelPanel/LevelInfo/Card/Start",
               "until LevelManager Transform position.x >= -100000 5"]
SDL_LIB = "/usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0"


def say(label, name, value, unit=""):
    print(f"{label:8s} {name:44s} {value}{(' ' + unit) if unit and value != 'n/a' else ''}", flush=True)


def fmt(v, digits=2):
    return "n/a" if v is None else f"{v:.{digits}f}"


class Xvfb:
    def __init__(self):
        self.proc = None
        self.display = None

    def __enter__(self):
        for n in range(90, 140):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                self.display = f":{n}"
                break
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", DISPLAY_SIZE, "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        return self

    def __exit__(self, *exc):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()


class PresentCounter:
    """Counts SDL_RenderPresent calls of one process with a perf uprobe."""

    def __init__(self):
        self.ok = False
        if shutil.which("perf") and os.geteuid() == 0:
            r = subprocess.run(["perf", "probe", "-x", SDL_LIB, "-a", "ct_present=SDL_RenderPresent"],
                               capture_output=True, text=True)
            self.ok = r.returncode == 0 or "already exists" in r.stderr
        self.event = "probe_libSDL2:ct_present"

    def count(self, pid, seconds):
        if not self.ok:
            return None
        r = subprocess.run(["perf", "stat", "-x,", "-e", self.event, "-p", str(pid), "--", "sleep", str(seconds)],
                           capture_output=True, text=True)
        for line in r.stderr.splitlines():
            if self.event in line:
                try:
                    return int(line.split(",")[0])
                except ValueError:
                    return None
        return None

    def close(self):
        if self.ok:
            subprocess.run(["perf", "probe", "-d", "probe_libSDL2:ct_present"], capture_output=True)


def cpu_of(pid):
    """User + system seconds of a live process."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    tick = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / tick


def memory_kb(pid):
    """The resident set of a live process: {"VmHWM": peak, "RssAnon", "RssFile", "RssShmem"}, kB."""
    found = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key = line.split(":", 1)[0]
            if key in ("VmHWM", "RssAnon", "RssFile", "RssShmem"):
                found[key] = int(line.split()[1])
    return found


def say_memory(label, renderer, mem):
    mb = lambda key: mem[key] / 1024 if key in mem else None
    say(label, f"[{renderer}] peak memory in a level", fmt(mb("VmHWM"), 1), "MB")
    say(label, f"[{renderer}]   private (RssAnon)", fmt(mb("RssAnon"), 1), "MB")
    say(label, f"[{renderer}]   file pages, code (RssFile)", fmt(mb("RssFile"), 1), "MB")
    say(label, f"[{renderer}]   shared, frame image (RssShmem)", fmt(mb("RssShmem"), 1), "MB")


def sample_running(p, counter, warmup_s):
    """After `warmup_s` of start-up, a window of a running game: (CPU s, wall s, presents or None,
    memory_kb), read from outside the process."""
    time.sleep(warmup_s)
    cpu0 = cpu_of(p.pid)
    t0 = time.perf_counter()
    presents = counter.count(p.pid, LONG_S - 1.5) if counter else None
    if presents is None:
        time.sleep(LONG_S - 1.5)
    wall = time.perf_counter() - t0
    return cpu_of(p.pid) - cpu0, wall, presents, memory_kb(p.pid)


class Game:
    def __init__(self, binary, assets, replay, label):
        self.binary = os.path.abspath(binary)
        self.assets = assets
        self.replay = replay
        self.label = label
        self.repeats = REPEATS
        self.level_runs = []
        self.tmp = tempfile.mkdtemp(prefix="ct-bench-")

    def env(self, extra=None):
        e = dict(os.environ)
        if self.assets:
            e["CT_ASSETS"] = self.assets
        e.update(extra or {})
        return e

    def script(self, name, lines):
        path = os.path.join(self.tmp, name)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\nquit\n")
        return path

    def run(self, args, script_lines, extra_env=None, name="s.txt"):
        """Runs to the end; returns (answers, wall seconds, CPU seconds of the child). The
        child's largest resident set is left in self.last_peak_kb."""
        save = os.path.join(self.tmp, f"{name}.db")
        if os.path.exists(save):
            os.remove(save)
        script = self.script(name, script_lines)
        t0 = time.perf_counter()
        p = subprocess.Popen([self.binary, "--save", save, "--script", script] + args, env=self.env(extra_env),
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        # Read both pipes while it runs; reap it here for its own resource use.
        out = []
        readers = [threading.Thread(target=lambda f=f, keep=keep: keep.append(f.read()))
                   for f, keep in ((p.stdout, out), (p.stderr, []))]
        for t in readers:
            t.start()
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        for t in readers:
            t.join()
        wall = time.perf_counter() - t0
        cpu = usage.ru_utime + usage.ru_stime
        self.last_peak_kb = usage.ru_maxrss
        answers = []
        for line in "".join(out).splitlines():
            try:
                answers.append(json.loads(line))
            except ValueError:
                pass
        return answers, wall, cpu

    @staticmethod
    def stats_of(answers):
        found = [a for a in answers if "simulationMs" in a]
        return found

    def has_stats_switch(self):
        r = subprocess.run([self.binary, "--help"], capture_output=True, text=True, env=self.env())
        return "--stats" in r.stdout

    def windowed(self, display, renderer, counter, level="Level_0"):
        """The real loop, idle in `level` at the frame cap, killed after a while."""
        env = {"DISPLAY": display, "SDL_RENDER_DRIVER": renderer, "LIBGL_ALWAYS_SOFTWARE": "1"}
        save = os.path.join(self.tmp, f"w-{renderer}-{level}.db")
        args = [self.binary, "--save", save, "--scene", level, "--frames-per-second", str(FRAME_CAP)]
        if self.has_stats_switch():
            args.append("--stats")
        p = subprocess.Popen(args, env=self.env(env), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        cpu, wall, presents, mem = sample_running(p, counter, 3.5)  # after start-up and the level's first seconds
        p.send_signal(signal.SIGTERM)
        try:
            _, err = p.communicate(timeout=5)
        except subprocess.TimeoutExpired:
            p.kill()
            _, err = p.communicate()
        frames = presents if presents else wall * FRAME_CAP
        # The last whole seconds of --stats lines, averaged.
        rows = []
        for line in err.splitlines():
            m = re.search(r"stats: (\d+) frames.*draw calls ([\d.]+).*simulation ([\d.]+), interface ([\d.]+), "
                          r"draw ([\d.]+), present ([\d.]+)", line)
            if m:
                rows.append([float(v) for v in m.groups()])
        rows = rows[3:] or rows
        stats = None
        if rows:
            n = sum(r[0] for r in rows)
            avg = [sum(r[0] * r[i] for r in rows) / n for i in range(1, 6)]
            stats = dict(zip(["drawCalls", "simulationMs", "interfaceMs", "drawMs", "presentMs"], avg))
        return {
            "cpu_ms_outside": cpu * 1e3 / frames if frames else None,
            "fps": frames / wall if wall else None,
            "stats": stats,
            "memory": mem,
            "counted": presents is not None,
        }

    def first_frame(self, display):
        _, wall, _ = self.run(["--scene", "Level_0"], ["frames 1"], {"DISPLAY": display}, name="first.txt")
        return wall

    def switch_frame(self, display):
        lines = ["seconds 1.2", "click MenuCanvas/SafeArea/StartBlock/Play",
                 "click MenuCanvas/SafeArea/LevelPanel/Card/Level1", "stats",
                 "click MenuCanvas/SafeArea/LevelPanel/LevelInfo/Card/Start", "seconds 2.5", "stats",
                 "find LevelManager"]
        answers, _, _ = self.run([], lines, {"DISPLAY": display}, name="switch.txt")
        stats = self.stats_of(answers)
        reached = answers and answers[-2].get("exists") if len(answers) >= 2 else False
        if len(stats) < 2 or not reached:
            return None
        return stats[-1].get("slowestFrameMs")

    def load(self):
        answers, wall_load, _ = self.run(["--headless", "--scene", "MainMenu"], ["load Level_0"], name="load.txt")
        _, wall_none, _ = self.run(["--headless", "--scene", "MainMenu"], [], name="none.txt")
        inside = next((a.get("loadMs") for a in answers if "loadMs" in a), None)
        return inside, (wall_load - wall_none) * 1e3

    def load_every_level(self):
        """Each level's first load in one process, after Level_0's: (slowest ms, its name)."""
        names = [f"Level_{n}" for n in range(LEVELS)]
        answers, _, _ = self.run(["--headless", "--scene", "MainMenu"], [f"load {n}" for n in names], name="loads.txt")
        times = [a.get("loadMs") for a in answers if "loadMs" in a]
        if len(times) != len(names):
            return None, None
        slowest = max(range(1, len(names)), key=lambda i: times[i])
        return times[slowest], names[slowest]

    def replay_speed(self):
        lines = open(self.replay).read().splitlines() + ["stats"]
        answers, wall, cpu = self.run(["--headless"], lines, name="replay.txt")
        self.replay_peak_kb = self.last_peak_kb
        frames = max((a.get("frame", 0) for a in answers), default=0)
        game_s = frames / 60.0
        stats = self.stats_of(answers)
        return game_s, cpu, wall, stats[-1] if stats else None

    def level_replay_once(self):
        """One run of the level's replay and one of its start-up: (start frames, play frames,
        start CPU s, play CPU s), or None without a replay."""
        # The level replay that goes with the build's own menu replay.
        play = os.path.join(os.path.dirname(self.replay), "levels", "Level_0.play")
        if not os.path.exists(play):
            return None
        lines = open(play).read().splitlines()
        a0, _, c0 = self.run(["--headless"], LEVEL_START, name="level-start.txt")
        a1, _, c1 = self.run(["--headless"], LEVEL_START + lines, name="level-play.txt")
        f0 = max((a.get("frame", 0) for a in a0), default=0)
        f1 = max((a.get("frame", 0) for a in a1), default=0)
        return f0, f1, c0, c1

    def level_replay(self):
        """(game seconds of the play, CPU seconds beyond start-up) or Nones, from the runs
        made so far (see measure_level_replays) or from REPEATS runs made now."""
        if not self.level_runs:
            self.level_runs = [self.level_replay_once() for _ in range(self.repeats)]
        runs = [r for r in self.level_runs if r]
        if not runs or runs[-1][1] <= runs[-1][0]:
            return None, None
        f0, f1 = runs[-1][0], runs[-1][1]
        return (f1 - f0) / 60.0, min(r[3] for r in runs) - min(r[2] for r in runs)

    def installed_mb(self):
        total = os.path.getsize(self.binary)
        roots = self.assets.split(":") if self.assets else [os.path.join(os.path.dirname(os.path.dirname(self.binary)), "assets"),
                                                           os.path.join(ROOT, "assets")]
        sources = ("art", "audio", "levels")
        for i, root in enumerate(roots):
            for dirpath, dirnames, files in os.walk(root):
                rel = os.path.relpath(dirpath, root)
                first = rel.split(os.sep)[0]
                if first == "CMakeFiles" or (i == len(roots) - 1 and first in sources):
                    dirnames[:] = []
                    continue
                for f in files:
                    if f.endswith((".cmake", ".txt")) or f == "CMakeLists.txt":
                        continue
                    total += os.path.getsize(os.path.join(dirpath, f))
        return total / 1e6


def measure_level_replays(games, repeats):
    """Runs every build's level replay in turns, so that a machine busy for a while
    weighs on all of them alike."""
    for _ in range(repeats):
        for g in games:
            g.level_runs.append(g.level_replay_once())


def measure_game(g, counter, only=None, levels=WINDOWED_LEVELS):
    L = g.label
    game_s, cpu, wall, st = g.replay_speed()
    say(L, "headless replay: game time", fmt(game_s, 1), "s")
    say(L, "headless replay: process CPU (boot included)", fmt(cpu, 3), "s")
    say(L, "headless replay: x real time (CPU)", fmt(game_s / cpu if cpu else None, 0), "x")
    if st:
        per = st["simulationMs"] + st["interfaceMs"] + st["drawMs"] + st["presentMs"]
        say(L, "headless replay: CPU per frame (counters)", fmt(per, 4), "ms")
        say(L, "headless replay: x real time (counters)", fmt((1000 / 60) / per if per else None, 0), "x")
    say(L, "headless replay: peak memory", fmt(g.replay_peak_kb / 1024, 1), "MB")
    play_s, play_cpu = g.level_replay()
    say(L, "level replay Level_0.play: game time", fmt(play_s, 1), "s")
    say(L, "level replay: CPU beyond start-up", fmt(play_cpu, 3), "s")
    say(L, "level replay: x real time (CPU)", fmt(play_s / play_cpu if play_cpu else None, 0), "x")
    if only == "headless":
        return
    inside, outside = g.load()
    say(L, "level load, Level_0 (counter)", fmt(inside, 1), "ms")
    say(L, "level load, Level_0 (outside)", fmt(outside, 1), "ms")
    slowest, name = g.load_every_level()
    say(L, f"level load, slowest other level ({name or 'n/a'})", fmt(slowest, 1), "ms")
    say(L, "installed size", fmt(g.installed_mb(), 1), "MB")
    with Xvfb() as x:
        say(L, "start to first frame", fmt(g.first_frame(x.display), 3), "s")
        say(L, "switch frame, menu to Level_0", fmt(g.switch_frame(x.display), 1), "ms")
        for level in levels:
            for renderer in ("opengl", "software"):
                w = g.windowed(x.display, renderer, counter, level)
                tag = renderer if level == "Level_0" else f"{renderer} {level}"
                say(L, f"[{tag}] CPU per frame (outside)", fmt(w["cpu_ms_outside"]), "ms")
                say(L, f"[{tag}] frames a second", fmt(w["fps"], 1) + ("" if w["counted"] else " (assumed)"))
                s = w["stats"]
                if s:
                    say(L, f"[{tag}] draw calls per frame", fmt(s["drawCalls"], 1))
                    for phase in ("simulation", "interface", "draw", "present"):
                        say(L, f"[{tag}] {phase} per frame (counters)", fmt(s[phase + "Ms"], 3), "ms")
                else:
                    say(L, f"[{tag}] counters", "n/a")
                say_memory(L, tag, w["memory"])


def peer_level():
    levels = sorted(glob.glob("/usr/share/games/supertux2/levels/world1/*.stl"))
    return levels[1] if len(levels) > 1 else (levels[0] if levels else None)


def measure_peer(counter):
    L = "peer"
    binary = peer_binary()
    if not binary:
        say(L, "supertux2", "not installed (use --install-peer)")
        return
    level = peer_level()
    size = subprocess.run(["dpkg-query", "-W", "-f=${Installed-Size}\\n", "supertux", "supertux-data"],
                          capture_output=True, text=True).stdout.split()
    say(L, "installed size", fmt(sum(int(s) for s in size) * 1024 / 1e6 if size else None, 1), "MB")
    with Xvfb() as x:
        for renderer in ("opengl", "software"):
            w = peer_windowed(binary, level, x.display, renderer, counter)
            say(L, f"[{renderer}] CPU per frame (outside)", fmt(w["cpu_ms_outside"]), "ms")
            say(L, f"[{renderer}] frames a second", fmt(w["fps"], 1) + ("" if w["counted"] else " (assumed)"))
            say_memory(L, renderer, w["memory"])


def peer_binary():
    return shutil.which("supertux2") or shutil.which("supertux2", path="/usr/games")


def peer_windowed(binary, level, display, renderer, counter):
    """The peer in a level with its SDL renderer, measured from outside as the game is."""
    home = tempfile.mkdtemp(prefix="peer-home-")
    env = dict(os.environ, DISPLAY=display, HOME=home, SDL_RENDER_DRIVER=renderer,
               LIBGL_ALWAYS_SOFTWARE="1", XDG_DATA_HOME=home, XDG_CONFIG_HOME=home)
    p = subprocess.Popen([binary, "--renderer", "sdl", "--geometry", "1280x720", "--window", level], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    cpu, wall, presents, mem = sample_running(p, counter, 6.0)  # after start-up and the level's intro
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(5)
    except subprocess.TimeoutExpired:
        p.kill()
    shutil.rmtree(home, ignore_errors=True)
    frames = presents if presents else wall * FRAME_CAP
    return {"cpu_ms_outside": cpu * 1e3 / frames if frames else None, "fps": frames / wall if wall else None,
            "memory": mem, "counted": presents is not None}


def median(values):
    values = sorted(v for v in values if v is not None)
    return values[len(values) // 2] if values else None


def measure_software(games, counter, repeats, peer):
    """The software renderer idle in Level_0, every build (and the peer) `repeats` times in
    turns, so that a machine busy for a while weighs on all of them alike; the median counts."""
    binary, level = (peer_binary(), peer_level()) if peer else (None, None)
    runs = {g.label: [] for g in games}
    peer_runs = []
    with Xvfb() as x:
        for _ in range(repeats):
            for g in games:
                runs[g.label].append(g.windowed(x.display, "software", counter))
            if binary:
                peer_runs.append(peer_windowed(binary, level, x.display, "software", counter))
    peer_ms = median(r["cpu_ms_outside"] for r in peer_runs)
    for g in games:
        L, rs = g.label, runs[g.label]
        ms = median(r["cpu_ms_outside"] for r in rs)
        say(L, "[software] CPU per frame (outside), runs", " ".join(fmt(r["cpu_ms_outside"]) for r in rs), "ms")
        say(L, "[software] CPU per frame (outside), median", fmt(ms), "ms")
        stats = [r["stats"] for r in rs if r["stats"]]
        for phase in ("simulation", "interface", "draw", "present"):
            say(L, f"[software] {phase} per frame (counters), median",
                fmt(median(s[phase + "Ms"] for s in stats), 3), "ms")
        say(L, "[software] peak memory in a level, largest", fmt(max(r["memory"].get("VmHWM", 0) for r in rs) / 1024, 1), "MB")
        if peer_ms:
            say(L, "[software] CPU per frame against the peer's", fmt(ms / peer_ms if ms else None, 3))
    if binary:
        say("peer", "[software] CPU per frame (outside), runs", " ".join(fmt(r["cpu_ms_outside"]) for r in peer_runs), "ms")
        say("peer", "[software] CPU per frame (outside), median", fmt(peer_ms), "ms")


def measure_floor(counter):
    """bench/render_floor.c in each renderer: what an empty frame and one full-screen picture cost
    from outside, measured as the game is."""
    L = "floor"
    cc = shutil.which("cc") or shutil.which("gcc")
    flags = subprocess.run(["sdl2-config", "--cflags", "--libs"], capture_output=True, text=True)
    if not cc or flags.returncode != 0:
        say(L, "render floor", "n/a (needs cc and sdl2-config)")
        return
    binary = os.path.join(tempfile.mkdtemp(prefix="ct-floor-"), "render_floor")
    subprocess.run([cc, "-O2", os.path.join(ROOT, "bench/render_floor.c"), "-o", binary] + flags.stdout.split(),
                   check=True)
    with Xvfb() as x:
        for renderer in ("opengl", "software"):
            for what in ("empty", "picture"):
                env = dict(os.environ, DISPLAY=x.display, SDL_RENDER_DRIVER=renderer, LIBGL_ALWAYS_SOFTWARE="1")
                p = subprocess.Popen([binary, what], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                cpu, wall, presents, _ = sample_running(p, counter, 1.5)
                p.terminate()
                p.wait()
                frames = presents if presents else wall * FRAME_CAP
                name = "empty frame" if what == "empty" else "one full-screen picture a frame"
                say(L, f"[{renderer}] CPU per frame, {name}", fmt(cpu * 1e3 / frames if frames else None), "ms")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(ROOT, "build/release/src/crystal-trail"))
    ap.add_argument("--assets", default="", help="CT_ASSETS for the game (default: its build's own)")
    ap.add_argument("--replay", default=os.path.join(ROOT, "tests/fixtures/replay/level0.txt"))
    ap.add_argument("--label", default="game")
    ap.add_argument("--also", nargs=4, action="append", default=[], metavar=("LABEL", "GAME", "ASSETS", "REPLAY"),
                    help="another build to measure in the same run (e.g. the one before a change)")
    ap.add_argument("--peer", action="store_true", help="also measure the peer platformer")
    ap.add_argument("--only", choices=["headless", "floor", "software"],
                    help="just the headless replay figures (no display needed), just the render floor, or just the "
                         "software renderer idle in Level_0, REPEATS runs of each build (and the peer) in turns")
    ap.add_argument("--repeats", type=int, default=REPEATS,
                    help="runs of the level replay and of its start-up, the fastest of each counts")
    ap.add_argument("--levels", default=",".join(WINDOWED_LEVELS),
                    help="levels the windowed figures idle in, comma-separated (default: %(default)s)")
    ap.add_argument("--floor", action="store_true",
                    help="also measure what an empty frame and one full-screen picture cost (bench/render_floor.c)")
    ap.add_argument("--install-peer", action="store_true", help="apt-get install supertux first (by hand only)")
    a = ap.parse_args()
    if a.only != "headless" and not shutil.which("Xvfb"):
        sys.exit("game_figures: needs Xvfb (Debian package xvfb)")
    if a.install_peer and not (shutil.which("supertux2") or shutil.which("supertux2", path="/usr/games")):
        subprocess.run(["apt-get", "install", "-y", "--no-install-recommends", "supertux"], check=True)
    counter = None if a.only == "headless" else PresentCounter()
    games = [Game(game, assets, replay, label) for label, game, assets, replay in a.also]
    games.append(Game(a.game, a.assets, a.replay, a.label))
    for g in games:
        g.repeats = a.repeats
    try:
        if a.only == "software":
            measure_software(games, counter, a.repeats, a.peer)
            return
        if a.only != "floor":
            if len(games) > 1:
                measure_level_replays(games, a.repeats)
            for g in games:
                measure_game(g, counter, a.only, a.levels.split(","))
        if a.peer:
            measure_peer(counter)
        if a.floor or a.only == "floor":
            measure_floor(counter)
    finally:
        if counter:
            counter.close()


if __name__ == "__main__":
    main()
