"""The scenarios: the main path of every page, as a user who relies on a screen reader walks it."""

import configparser
import datetime
import os
import shlex
import shutil
import subprocess
import tempfile

import pyatspi

import harness
from atspi import (StepFailed, act, find, find_all, focused_node, gone, has_state, press, set_text,
                   text_of, wait_for)
from harness import App, keyboard, log, query, scalar, seed, utc_text, wait_db

_apps = []


def start_app(**kwargs):
    app = App(**kwargs)
    _apps.append(app)
    return app


def stop_apps():
    while _apps:
        app = _apps.pop()
        try:
            app.quit()
        except StepFailed as e:
            log(f"on quitting: {e}")


def fresh_profile():
    shutil.rmtree(harness.CONFIG, ignore_errors=True)


def page_tab(app, name):
    return find(app.window(), "page tab", name)


def go_to(app, name):
    """A rail item, activated: its page shows and it alone is selected."""
    tab = page_tab(app, name)
    act(tab)
    wait_for(lambda: has_state(tab, pyatspi.STATE_SELECTED), f"rail item {name!r} to be selected")
    others = [t.name for t in find_all(app.window(), "page tab")
              if t.name != name and has_state(t, pyatspi.STATE_SELECTED)]
    if others:
        raise StepFailed(f"rail items {others} are selected as well as {name!r}")


def claim_first_egg(app):
    """First start: three locked starter eggs; the display pet's picture (named after it) claims one at
    random and the new-egg dialog says so."""
    win = app.window()
    wait_db("SELECT COUNT(*) FROM pets", 3, "the three starter eggs")
    assert scalar("SELECT COUNT(*) FROM pets WHERE is_unlocked = 1") == 0
    first = scalar("SELECT name FROM pets ORDER BY id LIMIT 1")
    press(win, "push button", first)
    wait_db("SELECT COUNT(*) FROM pets WHERE is_unlocked = 1", 1, "one egg claimed")
    press(win, "push button", "我知道了")
    gone(win, "push button", "我知道了")


# --- timer page --------------------------------------------------------------------------------------


def scenario_first_session():
    fresh_profile()
    app = start_app()
    win = app.window()
    claim_first_egg(app)

    # Settings first: a one-minute session keeps the suite short.
    set_duration(app, typed="1", expected="1")
    go_to(app, "番茄时钟")

    # Start; a thought; an interruption with its reason ends the session.
    press(win, "push button", "开始专注")
    wait_db("SELECT COUNT(*) FROM pomodoro_sessions WHERE end_time IS NULL", 1, "a running session")
    field = find(win, "text", "添加杂念...")
    set_text(field, "回电话给房东")
    press(win, "push button", "发送杂念")
    wait_db("SELECT content FROM stray_thoughts ORDER BY id DESC LIMIT 1", "回电话给房东", "the thought stored")
    if keyboard.available:  # a window takes the focus only where the window system activates it
        wait_for(lambda: has_state(field, pyatspi.STATE_FOCUSED), "the thought field to keep the focus")
    press(win, "push button", "内部中断")
    reason = find(win, "text", "输入中断原因...")
    set_text(reason, "同事来问问题")
    press(win, "push button", "发送中断")
    wait_db("SELECT note FROM interruptions ORDER BY id DESC LIMIT 1", "同事来问问题", "the interruption stored")
    wait_db("SELECT COUNT(*) FROM pomodoro_sessions WHERE end_time IS NULL", 0, "the session ended")

    # A whole session: overdue after a minute, then completed with its reward.
    press(win, "push button", "开始专注")
    wait_db("SELECT COUNT(*) FROM pomodoro_sessions WHERE end_time IS NULL", 1, "a running session")
    log("waiting for the minute to run out")
    done = find(win, "push button", "任务完成", timeout=90)
    clock = find(win, None, "专注计时 · 已超时")
    # The face reads 00:00 and the overtime counts up below it.
    wait_for(lambda: clock.description.startswith("00:00，已超时 00:"), "the clock to read 00:00 and the overtime")
    log(f"clock: {clock.description!r}")
    act(done)
    wait_db("SELECT completed FROM pomodoro_sessions ORDER BY id DESC LIMIT 1", 1, "the session completed")
    press(win, "push button", "继续专注")
    gone(win, "push button", "继续专注")
    assert scalar("SELECT exp FROM pets WHERE is_unlocked = 1") > 0, "the pet earned experience"


def set_duration(app, typed, expected):
    win = app.window()
    go_to(app, "设置")
    row = find(win, "push button", "默认番茄时长")
    act(row)
    field = find(win, "text", "自定义时长")
    if keyboard.available:
        atspi_focus(field)
        keyboard.key("ctrl+a")
        keyboard.type(typed)
    else:
        # Typed as a screen reader passes keys on: one character at a time, each meeting the rule.
        for i in range(1, len(typed) + 1):
            set_text(field, typed[:i])
    wait_for(lambda: text_of(field) == expected, f"the field to read {expected!r}")
    press(win, "push button", "确认")
    wait_db("SELECT value FROM user_settings WHERE key = 'pomodoro_duration'", expected, "the duration stored")


def atspi_focus(node):
    node.queryComponent().grabFocus()
    wait_for(lambda: has_state(node, pyatspi.STATE_FOCUSED), f"{node.name!r} to take the focus")


def scenario_settings():
    fresh_profile()
    app = start_app()
    win = app.window()
    # The field keeps two digits: 150 typed reads 15.
    set_duration(app, typed="150", expected="15")
    switch = find(win, "check box", name_prefix="音效")
    assert has_state(switch, pyatspi.STATE_CHECKED), "sound starts on"
    act(switch)
    wait_db("SELECT value FROM user_settings WHERE key = 'sound_enabled'", "0", "sound off stored")
    wait_for(lambda: not has_state(switch, pyatspi.STATE_CHECKED) and switch.name == "音效 OFF",
             "the switch to read off")
    act(switch)
    wait_db("SELECT value FROM user_settings WHERE key = 'sound_enabled'", "1", "sound on stored")


# --- keyboard ---------------------------------------------------------------------------------------


def scenario_keyboard():
    fresh_profile()
    app = start_app()
    win = app.window()
    claim_first_egg(app)
    # Tab from the rail: Enter on a rail item switches the page, and the focus lands on the page.
    tab = page_tab(app, "宠物图鉴")
    atspi_focus(tab)
    keyboard.key("Return")
    wait_for(lambda: has_state(tab, pyatspi.STATE_SELECTED), "Enter on the rail item to open its page")
    wait_for(lambda: (focused_node(win) is not None and focused_node(win).name != "宠物图鉴"),
             "the focus to move into the page")
    tab = page_tab(app, "番茄时钟")
    atspi_focus(tab)
    keyboard.key("Return")
    start = find(win, "push button", "开始专注")
    atspi_focus(start)
    keyboard.key("Return")
    wait_db("SELECT COUNT(*) FROM pomodoro_sessions WHERE end_time IS NULL", 1, "Enter to start a session")
    field = find(win, "text", "添加杂念...")
    atspi_focus(field)
    # Plain letters: xdotool types other characters by remapping a key for a moment, which a loaded
    # machine can read after the remapping is gone.
    keyboard.type("buy milk")
    wait_for(lambda: text_of(field) == "buy milk", "the typed thought in the field")
    keyboard.key("Return")  # Enter in the field adds nothing
    send = find(win, "push button", "发送杂念")
    wait_for(lambda: has_state(send, pyatspi.STATE_ENABLED), "the send button enabled by the text")
    atspi_focus(send)
    keyboard.key("Return")
    wait_db("SELECT COUNT(*) FROM stray_thoughts", 1, "Enter on the send button to add the thought")
    wait_for(lambda: has_state(field, pyatspi.STATE_FOCUSED), "the focus back in the thought field")


# --- pet index --------------------------------------------------------------------------------------


def scenario_petdex():
    fresh_profile()
    app = start_app()
    win = app.window()
    claim_first_egg(app)
    go_to(app, "宠物图鉴")
    locked_filter = find(win, "radio button", "未解锁")
    act(locked_filter)
    wait_for(lambda: has_state(locked_filter, pyatspi.STATE_CHECKED), "the locked filter chosen")
    assert not has_state(find(win, "radio button", "全部"), pyatspi.STATE_CHECKED)
    placeholder = find(win, "radio button", "冰晶龙")
    act(placeholder)
    wait_for(lambda: has_state(placeholder, pyatspi.STATE_CHECKED), "the placeholder card selected")
    button = find(win, "push button", "暂未开放")
    assert not has_state(button, pyatspi.STATE_ENABLED), "a placeholder cannot be displayed"
    locked_name = scalar("SELECT name FROM pets WHERE is_unlocked = 0 ORDER BY id LIMIT 1")
    locked = find(win, "radio button", locked_name)
    act(locked)
    wait_for(lambda: has_state(locked, pyatspi.STATE_CHECKED), "the locked card selected")
    find(win, "push button", "解锁后可设为展示宠物")
    act(find(win, "radio button", "全部"))
    owned_name, owned_id = query("SELECT name, id FROM pets WHERE is_unlocked = 1")[0]
    owned = find(win, "radio button", owned_name)
    act(owned)
    wait_for(lambda: has_state(owned, pyatspi.STATE_CHECKED), "the owned card selected")
    press(win, "push button", "当前展示宠物")
    wait_db("SELECT value FROM user_settings WHERE key = 'display_pet_id'", str(owned_id), "display pet stored")


# --- mini window ------------------------------------------------------------------------------------


def scenario_mini():
    fresh_profile()
    app = start_app()
    win = app.window()
    claim_first_egg(app)
    press(win, "push button", "打开小窗")
    mini = wait_for(lambda: _mini(app), "the mini window")
    press(mini, "push button", "开始专注")
    wait_db("SELECT COUNT(*) FROM pomodoro_sessions WHERE end_time IS NULL", 1, "a session from the mini window")
    # The main window follows through the change notice.
    find(win, "push button", "提前完成")
    press(mini, "push button", "提前完成")
    wait_db("SELECT COUNT(*) FROM pomodoro_sessions WHERE end_time IS NULL", 0, "finished early")
    press(mini, "push button", "关闭小窗")
    wait_for(lambda: _mini(app) is None, "the mini window hidden")


def _mini(app):
    """The mini window while it shows (it carries a name of its own beside the main window's)."""
    found = find_all(app.root, "frame", "Rororoz 小窗")
    return found[0] if found else None


# --- review and data center on a seeded history ----------------------------------------------------


def seed_two_sessions_today():
    now = datetime.datetime.now().astimezone()
    rows = []
    for minutes_ago in (90, 50):
        start = now - datetime.timedelta(minutes=minutes_ago)
        end = start + datetime.timedelta(minutes=25)
        rows.append(("INSERT INTO pomodoro_sessions (start_time, end_time, duration_minutes, completed, "
                     "pet_xp_gained, overtime_seconds) VALUES (?, ?, 25, 1, 30, 0)",
                     (utc_text(start), utc_text(end))))
    seed(rows)


def scenario_review_and_data():
    fresh_profile()
    app = start_app()
    claim_first_egg(app)
    app.quit()
    _apps.remove(app)
    seed_two_sessions_today()
    app = start_app()
    win = app.window()
    go_to(app, "设置")
    press(win, "push button", "今日回顾")
    text = find(win, "text", "今日复盘")
    set_text(text, "上午被打断两次，下午关掉消息。")
    press(win, "push button", "提交今日复盘")
    wait_db("SELECT COUNT(*) FROM reflections", 1, "the review stored")
    # The first review of the day brings its reward.
    find(win, None, "复盘提交成功!")
    press(win, "push button", "我知道了")
    gone(win, "push button", "我知道了")
    wait_for(lambda: scalar("SELECT exp FROM pets WHERE is_unlocked = 1") > 0, "the review's experience")
    submit = find(win, "push button", "提交修改")
    set_text(text, "上午被打断两次。")
    act(submit)
    wait_db("SELECT content FROM reflections", "上午被打断两次。", "the review changed")
    # Back to settings, then the data center with the day's two sessions in its chart.
    press(win, "push button", "设置")
    press(win, "push button", "数据中心")
    find(win, "label", "总番茄数: 2")
    find(win, "label", "本月番茄数: 2")
    chart = find(win, "filler", "每日番茄记录趋势")
    assert chart.description.startswith("今天") or " 2 番茄" in chart.description, chart.description
    go_to(app, "宠物家园")
    go_to(app, "番茄时钟")
    find(win, "push button", "开始专注")


# --- the overdue notification ---------------------------------------------------------------------


def seed_session_ending_in(seconds):
    now = datetime.datetime.now().astimezone()
    start = now - datetime.timedelta(seconds=60 - seconds)
    seed([("INSERT INTO pomodoro_sessions (start_time, end_time, duration_minutes, completed, "
           "pet_xp_gained, overtime_seconds) VALUES (?, NULL, 1, 0, 0, 0)", (utc_text(start),))])


def scenario_notification():
    """The time runs out while another program's window is active: one notification, whose action
    brings the main window back."""
    fresh_profile()
    app = start_app()
    claim_first_egg(app)
    app.quit()
    _apps.remove(app)
    seed_session_ending_in(12)

    record = os.path.join(harness.WORK, "notifications.jsonl")
    server = subprocess.Popen(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "fake_notifications.py"),
                               record])
    try:
        wait_for(lambda: os.path.exists(record + ".ready"), "the notification server on the bus")
        app = start_app()
        win = app.window()
        find(win, "push button", "提前完成")  # the restored session runs
        # Another program takes the focus, as the user works elsewhere.
        other = subprocess.Popen(["xmessage", "-name", "elsewhere", "-center", "working elsewhere"])
        try:
            wait_for(lambda: subprocess.run(["xdotool", "search", "--name", "elsewhere", "windowactivate", "--sync"],
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0,
                     "the other window active")
            wait_for(lambda: not has_state(win, pyatspi.STATE_ACTIVE), "the main window inactive")
            lines = wait_for(lambda: _lines(record), "the overdue notification", timeout=60)
            note = __import__("json").loads(lines[0])
            assert note["app"] == "Rororoz" and note["desktop_entry"] == "com.zazazuv.app", note
            assert "default" in note["actions"], note
            # It rings once per session: the overdue clock keeps running, no second notification.
            find(win, "push button", "任务完成")
            server.send_signal(__import__("signal").SIGUSR1)
            wait_for(lambda: has_state(win, pyatspi.STATE_ACTIVE), "the main window brought back")
            assert len(_lines(record)) == 1, "one notification per session"
        finally:
            other.terminate()
            other.wait()
    finally:
        server.terminate()
        server.wait()


def _lines(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [line for line in f if line.strip()]


# --- the installed tree ----------------------------------------------------------------------------


def scenario_installed():
    """`cmake --install` into a temporary prefix; the desktop entry's Exec line starts the program."""
    prefix = tempfile.mkdtemp(prefix="install-", dir=harness.WORK)
    subprocess.run(["cmake", "--install", harness.BUILD, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    entry = os.path.join(prefix, "share", "applications", "com.zazazuv.app.desktop")
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    parser.read(entry, encoding="utf-8")
    exec_line = parser["Desktop Entry"]["Exec"]
    argv = [a for a in shlex.split(exec_line) if not a.startswith("%")]
    # A launcher finds the program on the PATH, where the package puts it.
    env = dict(os.environ, PATH=os.path.join(prefix, "bin") + os.pathsep + os.environ.get("PATH", ""))
    resolved = shutil.which(argv[0], path=env["PATH"])
    assert resolved and resolved.startswith(prefix), f"Exec {exec_line!r} does not start the installed copy"
    fresh_profile()
    app = start_app(argv=[resolved] + argv[1:], env=env)
    win = app.window()
    find(win, "page tab", "番茄时钟")
    wait_db("SELECT COUNT(*) FROM pets", 3, "the installed program's first start")


# --- English -----------------------------------------------------------------------------------------


def scenario_english():
    """A desktop that speaks English gets the English interface: the rail, a page and its controls, and
    what assistive technology reads, while the stored data stays as it is."""
    fresh_profile()
    env = os.environ.copy()
    env["LANGUAGE"] = "en"
    app = start_app(env=env)
    win = app.window()
    for name in ("Pomodoro Timer", "Pet Index", "Garden", "Settings"):
        page_tab(app, name)
    find(win, "push button", "Start Focus")
    go_to(app, "Settings")
    switch = find(win, "check box", name_prefix="Sound")
    assert switch.name == "Sound ON", switch.name
    act(switch)
    wait_db("SELECT value FROM user_settings WHERE key = 'sound_enabled'", "0", "sound off stored")
    wait_for(lambda: switch.name == "Sound OFF", "the switch to read off in English")
    act(switch)
    wait_db("SELECT value FROM user_settings WHERE key = 'sound_enabled'", "1", "sound on stored")
    # The starter eggs keep their stored (Chinese) names; the interface shows them in English.
    assert scalar("SELECT COUNT(*) FROM pets WHERE name = '小火鸡'") == 1
    go_to(app, "Pet Index")
    find(win, name_prefix="Ember Chick")


SCENARIOS = {
    "settings": (scenario_settings, ("x11", "wayland")),
    "petdex": (scenario_petdex, ("x11", "wayland")),
    "keyboard": (scenario_keyboard, ("x11",)),
    "mini": (scenario_mini, ("x11", "wayland")),
    "review_and_data": (scenario_review_and_data, ("x11", "wayland")),
    "notification": (scenario_notification, ("x11",)),
    "installed": (scenario_installed, ("x11",)),
    "first_session": (scenario_first_session, ("x11", "wayland")),
    "english": (scenario_english, ("x11", "wayland")),
}
