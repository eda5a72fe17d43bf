"""The terminal display's CPU time per picture: a run from the title to a drawing on a
pseudo-terminal playing a sixel terminal, a kitty terminal or one without graphics (the symbol
mosaic), less the CPU time of the same run headless, divided by the pictures shown.

terminal_cpu.py BINARY SOURCE_DIR REPEATS: prints one line per kind with the median and the
spread of REPEATS runs taken in turn, and the goal (at most 30 ms a picture).
"""
import importlib.util
import os
import resource
import statistics
import subprocess
import sys
import tempfile

GOAL_MS = 30.0


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def main():
    binary, source_dir, repeats = os.path.abspath(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    spec = importlib.util.spec_from_file_location(
        "pty_pictures", os.path.join(source_dir, "tests/e2e/lib/pty_pictures.py"))
    pty = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(pty)
    work = tempfile.mkdtemp()
    keys = os.path.join(work, "run.keys")
    with open(keys, "wb") as file:
        file.write(pty.KEYS_AFTER_TITLE + pty.KEYS_AFTER_DRAWING)
    subprocess.run([binary, "--keys", keys, "--snapshots", "shots"], cwd=work, check=True,
                   stdout=subprocess.DEVNULL)
    pictures = sum(1 for name in os.listdir(os.path.join(work, "shots"))
                   if name.endswith(".png") and not os.path.exists(
                       os.path.join(work, "shots", name[:-4] + ".txt")))
    per_picture = {kind: [] for kind in ("sixel", "kitty", "none")}
    for _ in range(repeats):
        before = children_cpu()
        subprocess.run([binary, "--keys", keys], cwd=work, stdout=subprocess.DEVNULL, check=True)
        headless = children_cpu() - before
        for kind in per_picture:
            before = children_cpu()
            pty.run(binary, kind, work)
            terminal = children_cpu() - before
            per_picture[kind].append(1000 * (terminal - headless) / pictures)
    names = {"sixel": "sixel picture", "kitty": "kitty picture", "none": "symbol mosaic"}
    for kind, values in per_picture.items():
        median = statistics.median(values)
        print(f"terminal CPU per {names[kind]}: median {median:.1f} ms "
              f"(spread {min(values):.1f}-{max(values):.1f}, {repeats} runs of {pictures} "
              f"pictures) = {median / GOAL_MS:.2f} of the goal of {GOAL_MS:.0f} ms: "
              f"{'met' if median <= GOAL_MS else 'MISSED'}")


if __name__ == "__main__":
    main()
