"""What a screen reader does, and nothing more: find by role and name in the accessibility tree, run
actions, set and read text, press keys. Every wait is for a condition, with a generous limit."""

import os
import subprocess
import time

import pyatspi

DEFAULT_TIMEOUT = float(os.environ.get("E2E_TIMEOUT", "30"))


class StepFailed(AssertionError):
    pass


def wait_for(predicate, what, timeout=DEFAULT_TIMEOUT, interval=0.05):
    """Polls `predicate` until it returns something true and returns that; fails naming `what`."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except Exception as e:  # a node that went away while being read: look again
            last_error = e
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise StepFailed(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


def state_of(acc):
    return acc.getState()


def has_state(acc, state):
    return acc.getState().contains(state)


def showing(acc):
    s = acc.getState()
    return s.contains(pyatspi.STATE_SHOWING) and s.contains(pyatspi.STATE_VISIBLE)


def role(acc):
    return acc.getRoleName()


def children(acc):
    try:
        n = acc.childCount
    except Exception:
        return []
    out = []
    for i in range(n):
        try:
            c = acc.getChildAtIndex(i)
        except Exception:
            c = None
        if c is not None:
            out.append(c)
    return out


def walk(acc, only_showing=True):
    """Every node under `acc` (depth first); subtrees that do not show are skipped."""
    stack = [acc]
    while stack:
        node = stack.pop()
        yield node
        kids = children(node)
        for c in reversed(kids):
            if only_showing and not showing(c):
                continue
            stack.append(c)


def matches(acc, role_name=None, name=None, name_prefix=None):
    if role_name is not None and role(acc) != role_name:
        return False
    if name is not None and acc.name != name:
        return False
    if name_prefix is not None and not (acc.name or "").startswith(name_prefix):
        return False
    return True


def find_all(root, role_name=None, name=None, name_prefix=None, only_showing=True):
    return [n for n in walk(root, only_showing) if matches(n, role_name, name, name_prefix)]


def find(root, role_name=None, name=None, name_prefix=None, timeout=DEFAULT_TIMEOUT):
    """The first showing node with that role and name, waited for."""
    what = f"{role_name or 'any role'} named {name!r}" if name is not None else f"{role_name} {name_prefix!r}…"

    def look():
        found = find_all(root, role_name, name, name_prefix)
        return found[0] if found else None

    return wait_for(look, what, timeout)


def gone(root, role_name=None, name=None, timeout=DEFAULT_TIMEOUT):
    wait_for(lambda: not find_all(root, role_name, name), f"{role_name} {name!r} to go away", timeout)


def action_names(acc):
    try:
        a = acc.queryAction()
    except NotImplementedError:
        return []
    return [a.getName(i) for i in range(a.nActions)]


def act(acc, *wanted):
    """Runs the node's action named one of `wanted` (case-insensitive); by default the one a screen
    reader offers to activate a control."""
    wanted = [w.lower() for w in (wanted or ("press", "click", "toggle", "activate"))]
    a = acc.queryAction()
    names = [a.getName(i) for i in range(a.nActions)]
    for i, n in enumerate(names):
        if n.lower() in wanted:
            a.doAction(i)
            return
    raise StepFailed(f"{role(acc)} {acc.name!r} offers no action {wanted}; it has {names}")


def press(root, role_name, name, timeout=DEFAULT_TIMEOUT):
    """Finds a control and runs its action, as a screen reader user activates it."""
    node = find(root, role_name, name, timeout=timeout)
    wait_for(lambda: has_state(node, pyatspi.STATE_ENABLED), f"{role_name} {name!r} to be enabled", timeout)
    act(node)
    return node


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, -1)
    except NotImplementedError:
        return acc.name


def set_text(acc, value):
    acc.queryEditableText().setTextContents(value)


def focus(acc):
    acc.queryComponent().grabFocus()


def focused_node(root):
    for n in walk(root):
        if has_state(n, pyatspi.STATE_FOCUSED):
            return n
    return None


class Keyboard:
    """Keys as a keyboard user presses them. Under X11 they go through the X server's test extension
    (xdotool), to the window the window manager has focused."""

    def __init__(self, platform):
        self.platform = platform

    @property
    def available(self):
        return self.platform == "x11"

    def key(self, *keys):
        if not self.available:
            raise StepFailed("no keyboard injection on this platform")
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "30", *keys], check=True)

    def type(self, text):
        if not self.available:
            raise StepFailed("no keyboard injection on this platform")
        subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def dump(acc, depth=0, out=None, max_depth=40):
    """The tree under `acc`, one node a line: role, name, states that matter, actions."""
    out = [] if out is None else out
    try:
        states = acc.getState()
        marks = [n for n, s in (("showing", pyatspi.STATE_SHOWING), ("focused", pyatspi.STATE_FOCUSED),
                                ("checked", pyatspi.STATE_CHECKED), ("selected", pyatspi.STATE_SELECTED),
                                ("disabled", None)) if s is not None and states.contains(s)]
        if not states.contains(pyatspi.STATE_ENABLED):
            marks.append("disabled")
        desc = f" ({acc.description!r})" if acc.description else ""
        out.append("  " * depth + f"[{role(acc)}] {acc.name!r}{desc} {' '.join(marks)} {action_names(acc) or ''}")
    except Exception as e:
        out.append("  " * depth + f"<gone: {e}>")
        return out
    if depth < max_depth:
        for c in children(acc):
            dump(c, depth + 1, out, max_depth)
    return out
