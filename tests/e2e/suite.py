"""The end-to-end suite: the built program, started as a user starts it, driven only through the
accessibility tree and the keyboard; every step checked in the tree and in the database file.

Run through run-suite.sh, which makes the private desktop. Scenario names on the command line pick
some (in the order given); without names every scenario of the platform runs."""

import os
import sys
import time
import traceback

import pyatspi

import atspi
import harness
from scenarios import SCENARIOS, stop_apps
from screenshot import save_screenshot


def main(argv):
    harness.enable_accessibility()
    platform = harness.PLATFORM
    names = argv or [name for name, (fn, platforms) in SCENARIOS.items() if platform in platforms]
    failed = []
    started = time.monotonic()
    for name in names:
        if name not in SCENARIOS:
            print(f"unknown scenario {name}; known: {', '.join(SCENARIOS)}", file=sys.stderr)
            return 2
        fn, _ = SCENARIOS[name]
        print(f"[ RUN  ] {platform}.{name}", flush=True)
        t0 = time.monotonic()
        try:
            fn()
            print(f"[  OK  ] {platform}.{name} ({time.monotonic() - t0:.1f} s)", flush=True)
        except Exception:
            traceback.print_exc()
            try:
                desktop = pyatspi.Registry.getDesktop(0)
                with open(os.path.join(harness.ARTIFACTS, f"{name}-tree.txt"), "w") as f:
                    for app in atspi.children(desktop):
                        f.write("\n".join(atspi.dump(app)) + "\n")
            except Exception as e:  # the tree is a help for reading the failure, nothing more
                print(f"  no tree dump: {e}")
            shot = save_screenshot(harness.WORK, os.path.join(harness.ARTIFACTS, f"{name}-failure.png"))
            if shot:
                print(f"  screenshot: {shot}")
            print(f"[ FAIL ] {platform}.{name} ({time.monotonic() - t0:.1f} s)", flush=True)
            failed.append(name)
        finally:
            stop_apps()
    total = len(names)
    print(f"e2e {platform}: {total - len(failed)} passed, {len(failed)} failed "
          f"({time.monotonic() - started:.0f} s)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
