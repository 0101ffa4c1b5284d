#!/usr/bin/env python3
"""Plays each level of the progression the way a new player meets it and prints the share of
completed tries per level: gas held for a random 0.8-3.5 s, the parachute key tapped at a random
2-7 s after the first gas, no steering.

Run from the repository root after building:
  python3 tools/novice_curve.py [--tries N] [--levels 1-24] [--jobs J] [--skyramp PATH]
One line per level: "level 3 layout Avenue: 87/100 completed".
With --autoplay the built-in player plays instead, one try per seed, and the line counts the
tries that came to rest on the field's best tile: "level 3 layout Avenue: 10/10 on the best tile".
"""
import argparse
import json
import os
import random
import sqlite3
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import scene_layouts  # noqa: E402

LAYOUT_SCORES = {plan[0]: plan[7] for plan in scene_layouts.LAYOUTS}
START = 0.5   # the start button, as a person reads the start screen
GAS_AT = 1.0  # the first gas, once the level has started
SECONDS = 45  # past the referee's limit, so every try has its verdict


def script(gas, parachute):
    return "\n".join([
        "time %.2f click Tap To Start" % START,
        "time %.2f hold %.3f Gas" % (GAS_AT, gas),
        "time %.3f key tap P" % (GAS_AT + parachute),
        "",
    ])


def play(skyramp, level, seed, rng, autoplay=False):
    gas = rng.uniform(0.8, 3.5)
    parachute = rng.uniform(2.0, 7.0)
    with tempfile.TemporaryDirectory() as folder:
        data = Path(folder) / "data"
        data.mkdir()
        store = sqlite3.connect(data / "settings.sqlite")
        store.execute("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
        store.execute("INSERT INTO settings VALUES('HighScoreLevel', ?)", (level,))
        store.commit()
        store.close()
        (Path(folder) / "novice.script").write_text(script(gas, parachute))
        dump = Path(folder) / "state.json"
        driver = ["--autoplay"] if autoplay else [
            "--seconds", str(SECONDS), "--input-script", str(Path(folder) / "novice.script")]
        subprocess.run([skyramp, "--headless", "--seed", str(seed), "--log-level", "error",
                        "--data-dir", str(data), "--dump-state", str(dump)] + driver,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        state = json.loads(dump.read_text())
    layout = (state.get("layout") or {}).get("name", "?")
    if autoplay:
        tile = state["car"]["tileUnder"]
        best = max(int(s) for s in LAYOUT_SCORES[layout]) if layout in LAYOUT_SCORES else None
        return layout, tile is not None and tile["scoreInt"] == best
    return layout, state["run"]["verdict"] == "completed"


def levels(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--tries", type=int, default=100)
    parser.add_argument("--autoplay", action="store_true")
    parser.add_argument("--levels", default="1-24")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    parser.add_argument("--skyramp", default=str(ROOT / "build" / "skyramp"))
    args = parser.parse_args(argv[1:])
    os.environ.update(SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    with ThreadPoolExecutor(args.jobs) as pool:
        for level in levels(args.levels):
            rngs = [random.Random(level * 100003 + i) for i in range(args.tries)]
            results = list(pool.map(
                lambda i: play(args.skyramp, level, i + 1, rngs[i], args.autoplay),
                range(args.tries)))
            done = sum(1 for _, ok in results if ok)
            print("level %d layout %s: %d/%d %s" % (
                level, results[0][0], done, args.tries,
                "on the best tile" if args.autoplay else "completed"), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
