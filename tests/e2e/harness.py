"""The private desktop's program, its database file and the assistive-technology bus, as the
scenarios use them."""

import datetime
import os
import signal
import sqlite3
import subprocess
import time

import pyatspi

import atspi
from atspi import StepFailed, find, wait_for

BUILD = os.environ["E2E_BUILD"]
WORK = os.environ["E2E_WORK"]
PLATFORM = os.environ["E2E_PLATFORM"]
ARTIFACTS = os.environ["E2E_ARTIFACTS"]
CONFIG = os.path.join(os.environ["XDG_CONFIG_HOME"], "com.zazazuv.app")
DB = os.path.join(CONFIG, "zazazuv.db")
keyboard = atspi.Keyboard(PLATFORM)


def log(*args):
    print("  ", *args, flush=True)


# --- the assistive-technology bus -------------------------------------------------------------------


def enable_accessibility():
    """What a screen reader does when it starts: tells the bus that assistive technology is on, so
    applications start their bridge."""
    subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
         "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled", "<true>"],
        check=True, stdout=subprocess.DEVNULL)
    subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
         "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "ScreenReaderEnabled",
         "<true>"], check=True, stdout=subprocess.DEVNULL)


# --- the program ------------------------------------------------------------------------------------


class App:
    def __init__(self, argv=None, env=None):
        self.argv = argv or [os.path.join(BUILD, "bin", "rororoz")]
        self.log_path = os.path.join(ARTIFACTS, "app-%d.log" % int(time.time() * 1000))
        self.log_file = open(self.log_path, "w")
        self.proc = subprocess.Popen(self.argv, stdout=self.log_file, stderr=subprocess.STDOUT,
                                     env=env or os.environ.copy())
        self._root = None

    @property
    def root(self):
        if self._root is None:
            def look():
                if self.proc.poll() is not None:
                    raise StepFailed(f"the program exited with {self.proc.returncode}; see {self.log_path}")
                desktop = pyatspi.Registry.getDesktop(0)
                for app in atspi.children(desktop):
                    try:
                        if app.get_process_id() == self.proc.pid:
                            return app
                    except Exception:
                        continue
                return None

            self._root = wait_for(look, "the program on the accessibility bus", timeout=60)
        return self._root

    def window(self, name="Rororoz"):
        return find(self.root, "frame", name, timeout=60)

    def alive(self):
        return self.proc.poll() is None

    def quit(self):
        """Quits as the desktop does at logout: SIGTERM, and the program must exit 0 by itself."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
                raise StepFailed("the program did not quit on SIGTERM")
        self.log_file.close()
        if self.proc.returncode != 0:
            raise StepFailed(f"the program exited with {self.proc.returncode}; see {self.log_path}")


# --- the database, as the program left it -----------------------------------------------------------


def query(sql, params=()):
    con = sqlite3.connect(f"file:{DB}?mode=ro", uri=True, timeout=10)
    try:
        return con.execute(sql, params).fetchall()
    finally:
        con.close()


def scalar(sql, params=()):
    rows = query(sql, params)
    return rows[0][0] if rows else None


def wait_db(sql, expected, what, params=()):
    return wait_for(lambda: scalar(sql, params) == expected, f"{what} (SQL: {sql} = {expected!r})")


def setting(key):
    return scalar("SELECT value FROM user_settings WHERE key = ?", (key,))


def utc_text(dt):
    return dt.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.") + \
        "%03dZ" % (dt.microsecond // 1000)


def seed(sql_statements):
    """Writes rows into the file while the program is not running (a history, a running session)."""
    con = sqlite3.connect(DB, timeout=10)
    try:
        for sql, params in sql_statements:
            con.execute(sql, params)
        con.commit()
    finally:
        con.close()


