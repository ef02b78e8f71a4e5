#!/usr/bin/env python3
"""Runs the README's shell blocks as a reader would, on a fresh clone.

Usage: run_readme_blocks.py SOURCE_DIR BUILD_DIR

The repository at SOURCE_DIR is cloned into a temporary folder; its
build/release is the already built BUILD_DIR (building a release tree again
would cost minutes and prove nothing more about the commands). Small
pictures and clips with the names the blocks use are made there with ffmpeg,
then every block that needs no window, no root and no network runs in one
bash, in README order, exactly as written; the README's install command runs
after them. A block that cannot run here is named with the reason. Exit 0
when every block ran and left what it says it makes, 1 otherwise, 77 (a
skip) when SOURCE_DIR is not a git repository.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

# Blocks left out, by a command they hold, and why.
SKIPPED = [
    ("scripts/run", "installs packages as root and opens the window"),
    ("scripts/test", "installs packages as root and runs this very suite"),
    ("scripts/package", "builds the Debian package; tests/install and scripts/check-package cover it"),
    ("apt-get", "needs root"),
    ("-DFRAMELOOM_FUZZ=ON", "a clang build of its own; FuzzReplay replays every harness's corpus in this suite"),
]

# Ahead of the blocks: the network hop of the scripting example reaches a
# stand-in that keeps what it was sent.
PREAMBLE = r"""set -euo pipefail
ssh() { cat > "$README_SSH_RECEIVED"; }
"""

# What the blocks say they make, relative to the clone.
EXPECTED_FILES = [
    "sunset.qpa", "badge.qpw", "frames/large-01.png", "sunset.gif", "sunset.mp4", "walk.qpa",
    "out/morning.qpa", "out/evening.qpa", "banner.qpa", "banner.gif",
]


def blocks(readme):
    """(first line number, text) of every ```sh block."""
    found, lines, start, inside = [], readme.split("\n"), 0, False
    for number, line in enumerate(lines, 1):
        if not inside and line.strip() == "```sh":
            inside, start, body = True, number + 1, []
        elif inside and line.strip() == "```":
            inside = False
            found.append((start, "\n".join(body)))
        elif inside:
            body.append(line)
    return found


def skip_reason(text):
    commands = "\n".join(line for line in text.split("\n") if not line.lstrip().startswith("#"))
    for needle, reason in SKIPPED:
        if needle in commands:
            return reason
    return None


def run(command, cwd):
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_fixtures(clone):
    ffmpeg = ["ffmpeg", "-v", "error", "-y", "-f", "lavfi"]
    for name, source in [("dusk1.jpg", "testsrc2=size=800x600"), ("dusk2.jpg", "smptebars=size=640x480"),
                         ("dusk3.png", "mandelbrot=size=320x240"), ("wide.png", "testsrc=size=512x128"),
                         ("square.png", "rgbtestsrc=size=96x96")]:
        run(ffmpeg + ["-i", source, "-frames:v", "1", name], clone)
    # The make example's end rectangle lies on frame 300 and reaches pixel 631.
    run(ffmpeg + ["-i", "testsrc2=size=640x360:rate=25", "-frames:v", "300", "-c:v", "mjpeg", "-q:v", "8",
                  "clip.avi"], clone)
    run(ffmpeg + ["-i", "testsrc2=size=320x180:rate=25", "-frames:v", "40", "-pix_fmt", "yuv420p",
                  "clip.mp4"], clone)
    os.makedirs(os.path.join(clone, "clips"))
    for name, source in [("morning", "testsrc2=size=320x180:rate=25"), ("evening", "smptebars=size=320x180:rate=25")]:
        run(ffmpeg + ["-i", source, "-frames:v", "40", "-pix_fmt", "yuv420p", f"clips/{name}.mp4"], clone)


def main():
    source, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if subprocess.run(["git", "-C", source, "rev-parse", "--git-dir"], capture_output=True).returncode != 0:
        print(f"{source} is not a git repository: no fresh clone to run the README in")
        return 77
    work = tempfile.mkdtemp(prefix="frameloom-readme-")
    try:
        clone = os.path.join(work, "frameloom")
        run(["git", "clone", "--quiet", "--shared", source, clone], work)
        os.makedirs(os.path.join(clone, "build"))
        os.symlink(build, os.path.join(clone, "build", "release"))
        make_fixtures(clone)

        with open(os.path.join(clone, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        script = [PREAMBLE]
        for line, text in blocks(readme):
            reason = skip_reason(text)
            if reason:
                print(f"README line {line}: not run: {reason}")
                continue
            script.append(f"echo '=== README line {line}' >&2\n{text}\n")
        # The install command of "Installing", written inline there.
        install = re.search(r"`(cmake --install build/release --prefix DIR)`", readme)
        if not install:
            print("README: the install command is gone")
            return 1
        script.append("echo '=== README: ' " + repr(install.group(1)) + " >&2\n"
                      + install.group(1).replace("DIR", '"$README_PREFIX"') + "\n")

        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen",
                           README_SSH_RECEIVED=os.path.join(work, "ssh-received"),
                           README_PREFIX=os.path.join(work, "prefix"))
        result = subprocess.run(["bash", "-c", "\n".join(script)], cwd=clone, env=environment,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if result.returncode != 0:
            print(result.stderr[-4000:])
            print(f"a README block failed (exit {result.returncode}); the last '===' line above names it")
            return 1
        missing = [f for f in EXPECTED_FILES if not os.path.isfile(os.path.join(clone, f))]
        if not os.path.getsize(environment["README_SSH_RECEIVED"]):
            missing.append("(the panel file sent to the unit)")
        if not os.access(os.path.join(environment["README_PREFIX"], "bin", "frameloom-cli"), os.X_OK):
            missing.append("DIR/bin/frameloom-cli")
        if missing:
            print("the README's blocks ran but did not make: " + ", ".join(missing))
            return 1
        print("every README block that needs no window, root or network ran on a fresh clone")
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
