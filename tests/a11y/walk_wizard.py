#!/usr/bin/python3
# Walks the whole wizard through AT-SPI alone, the way a screen reader user
# would: reads, types through EditableText and presses through actions; no
# pointer and no keyboard. Runs inside a private D-Bus session (see
# real_atspi.sh); real time is used only to wait for the program's answers.
#
#   walk_wizard.py VELDRIN
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []
events = []  # (type, role, name, detail1, any_data) of every event heard


def on_event(e):
    try:
        src = e.source
        events.append((e.type, src.getRole() if src else None, src.name if src else None, e.detail1, e.any_data))
    except Exception:
        events.append((e.type, None, None, e.detail1, None))


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def heard(kind, name=None, detail1=None, data=None, role=None):
    pump()
    return [ev for ev in events if ev[0].startswith(kind) and (name is None or ev[2] == name) and
            (detail1 is None or ev[3] == detail1) and (data is None or ev[4] == data) and
            (role is None or ev[1] == role)]


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what, flush=True)
    return ok


def wait_for(probe, what, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            got = probe()
        except Exception:  # an object may go away while it is looked at
            got = None
        if got:
            return got
        pump()
        time.sleep(0.05)
    failures.append("timed out waiting for " + what)
    for ev in events[-int(os.environ.get("WALK_SHOW_EVENTS", "0")):]:
        print("  heard", ev)
    print("FAIL: timed out waiting for " + what, flush=True)
    sys.exit(finish())


def finish():
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("the whole wizard walked through AT-SPI")
    return 0


def states(obj):
    return obj.getState()


def showing(obj):
    return states(obj).contains(pyatspi.STATE_SHOWING)


def descendants(obj):
    out = []
    for i in range(obj.childCount):
        c = obj.getChildAtIndex(i)
        if c is None:
            continue
        out.append(c)
        out.extend(descendants(c))
    return out


def shown(root, role=None, name=None):
    return [o for o in descendants(root)
            if showing(o) and (role is None or o.getRole() == role) and (name is None or o.name == name)]


def one(root, role, name):
    found = shown(root, role, name)
    return found[0] if len(found) == 1 else None


def press(obj):
    name = obj.name  # the object may be gone once pressed
    action = obj.queryAction()
    check(action.nActions >= 1 and action.getName(0) == "click", "%s offers click" % name)
    check(action.doAction(0), "pressing %s" % name)


def text_of(obj):
    t = obj.queryText()
    return t.getText(0, -1)


def heading(frame, text):
    return wait_for(lambda: one(frame, pyatspi.ROLE_LABEL, text), "the heading " + text)


veldrin = sys.argv[1]
pyatspi.Registry.registerEventListener(
    on_event, "object:state-changed", "object:text-changed", "object:text-caret-moved",
    "object:property-change:accessible-name", "object:children-changed", "window:activate")
app_proc = subprocess.Popen([veldrin], stderr=subprocess.PIPE)
desktop = pyatspi.Registry.getDesktop(0)


def find_app():
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == os.path.basename(veldrin) and a.get_process_id() == app_proc.pid:
            return a
    return None


try:
    app = wait_for(find_app, "the application on the accessibility bus")
    check(app.getRole() == pyatspi.ROLE_APPLICATION, "the root is an application")
    frame = wait_for(lambda: next((c for c in app if c is not None and c.getRole() == pyatspi.ROLE_FRAME), None),
                     "the main window")
    check(frame.name == "Veldrin1.0版本", "the frame is named by its caption: %r" % frame.name)
    box = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check((box.width, box.height) == (700, 450), "the frame is 700 x 450: %r" % ((box.width, box.height),))

    # Step 1: the heading, the three entries named by the labels beside them.
    heading(frame, "第一步：请给出三个选择")
    entries = shown(frame, pyatspi.ROLE_ENTRY)
    names = [e.name for e in entries]
    check(names == ["第一个选择", "第二个选择", "第三个选择"], "step 1 entries: %r" % names)
    for e in entries:
        rel = [r for r in e.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        check(len(rel) == 1 and rel[0].getTarget(0).name == e.name and
              rel[0].getTarget(0).getRole() == pyatspi.ROLE_LABEL, "%s is labelled by its label" % e.name)
        check(states(e).contains(pyatspi.STATE_EDITABLE) and states(e).contains(pyatspi.STATE_FOCUSABLE),
              "%s is editable and focusable" % e.name)
    # Units of the other pages are there but not showing.
    hidden = [o for o in descendants(frame) if o.getRole() == pyatspi.ROLE_LABEL and o.name == "第二步：给三个选择评分"]
    check(len(hidden) == 1 and not showing(hidden[0]), "step 2's heading is there but not showing")

    # An empty entry: pressing 进行下一步 brings the alert.
    nxt = one(frame, pyatspi.ROLE_PUSH_BUTTON, "进行下一步")
    check(nxt is not None, "one 进行下一步 button showing")
    entries[0].queryEditableText().setTextContents("苹果")
    check(text_of(entries[0]) == "苹果", "typed into the first entry")
    wait_for(lambda: heard("object:text-changed:insert", "第一个选择", data="苹果"), "the text-changed event")
    entries[0].queryText().setCaretOffset(1)
    wait_for(lambda: heard("object:text-caret-moved", "第一个选择", detail1=1), "the caret-moved event")
    check(entries[0].queryText().caretOffset == 1, "the caret after the first character")
    press(nxt)

    def alert():
        for c in app:
            if c is not None and c.getRole() == pyatspi.ROLE_ALERT and showing(c):
                return c
        return None
    box = wait_for(alert, "the alert")
    wait_for(lambda: heard("object:state-changed:showing", detail1=1, role=pyatspi.ROLE_ALERT), "the alert's event")
    texts = [o.name for o in descendants(box) if o.getRole() == pyatspi.ROLE_LABEL]
    check("请填写完整！" in texts, "the alert says 请填写完整！: %r" % texts)
    check(states(box).contains(pyatspi.STATE_MODAL), "the alert is modal")
    ok = [o for o in descendants(box) if o.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check(len(ok) == 1, "the alert has one button")
    wait_for(lambda: heard("object:state-changed:focused", ok[0].name, detail1=1, role=pyatspi.ROLE_PUSH_BUTTON),
             "the focus event of the alert's button")
    press(ok[0])
    wait_for(lambda: alert() is None, "the alert to close")

    # The rest of step 1, then on.
    entries[1].queryEditableText().setTextContents("banana")
    entries[2].queryEditableText().insertText(0, "橙子", len("橙子".encode()))  # the length in bytes
    check(text_of(entries[2]) == "橙子", "inserted into the third entry")
    press(nxt)

    # Step 2: a score for each choice through radio buttons.
    heading(frame, "第二步：给三个选择评分")
    # The page change: step 2's heading (met on step 1) starts showing.
    wait_for(lambda: heard("object:state-changed:showing", "第二步：给三个选择评分", detail1=1), "the page change")
    check(one(frame, pyatspi.ROLE_LABEL, "选择1：苹果") is not None, "step 2 names the first choice")
    rows = [o for o in shown(frame, pyatspi.ROLE_PANEL) if any(
        c.getRole() == pyatspi.ROLE_RADIO_BUTTON for c in o)]
    check(len(rows) == 3, "three rows of scores")
    # A row is a group named by its choice; its radio buttons are members
    # of it (last first, as toolkits list them).
    check([r.name for r in rows] == ["选择1：苹果", "选择2：banana", "选择3：橙子"],
          "the groups are named by their rows: %r" % [r.name for r in rows])
    members = [[t.name for t in (rel.getTarget(i) for i in range(rel.getNTargets()))]
               for rel in rows[0][1].getRelationSet() if rel.getRelationType() == pyatspi.RELATION_MEMBER_OF]
    check(members == [["3分", "2分", "1分"]], "2分 is a member of its group of three: %r" % members)
    # The shown step is a page named by its heading.
    pages = [o for o in frame.getChildAtIndex(0) if o is not None and o.getRole() == pyatspi.ROLE_PANEL and showing(o)]
    check([p.name for p in pages[:1]] == ["第二步：给三个选择评分"], "the page: %r" % [p.name for p in pages])
    for row, score in zip(rows, ["3分", "1分", "2分"]):
        radio = next(c for c in row if c.name == score)
        press(radio)
        wait_for(lambda: states(radio).contains(pyatspi.STATE_CHECKED), "%s checked" % score)
    wait_for(lambda: len(heard("object:state-changed:checked", detail1=1, role=pyatspi.ROLE_RADIO_BUTTON)) == 3,
             "three checked events")
    press(one(frame, pyatspi.ROLE_PUSH_BUTTON, "进行下一步"))

    # Step 3: views, labelled by 看法：.
    heading(frame, "第三步：说说这三件事的看法")
    views = shown(frame, pyatspi.ROLE_ENTRY)
    # Each named by its row: the choice it is about, then its caption.
    check([v.name for v in views] == ["选择1：苹果 看法：", "选择2：banana 看法：", "选择3：橙子 看法："],
          "step 3 entries: %r" % [v.name for v in views])
    for v, words in zip(views, ["很好吃啊", "yes", "hmm"]):
        v.queryEditableText().setTextContents(words)
    press(one(frame, pyatspi.ROLE_PUSH_BUTTON, "进行下一步"))

    # Step 4: choose the second one.
    heading(frame, "第四步：尝试选择一下")
    # The tiles are push-like check boxes: toggle buttons named by the choices.
    tiles = shown(frame, pyatspi.ROLE_TOGGLE_BUTTON)
    check([t.name for t in tiles] == ["选择1：苹果", "选择2：banana", "选择3：橙子"],
          "three tiles on step 4: %r" % [t.name for t in tiles])
    press(tiles[1])

    # Step 5: no doubts.
    heading(frame, "第五步：对前面的哪个步骤有疑惑？")
    no_doubt = one(frame, pyatspi.ROLE_CHECK_BOX, "我对前面的步骤没有任何疑惑！")
    check(no_doubt is not None, "the no-doubt box")
    press(no_doubt)
    wait_for(lambda: states(no_doubt).contains(pyatspi.STATE_CHECKED), "the no-doubt box checked")
    press(one(frame, pyatspi.ROLE_PUSH_BUTTON, "进行下一步"))

    # The question, the decoy, the answer.
    heading(frame, "马上有答案了！确定要查看吗？")
    press(one(frame, pyatspi.ROLE_PUSH_BUTTON, "进行下一步"))
    heading(frame, "你的选择是：")
    labels = [o.name for o in shown(frame, pyatspi.ROLE_LABEL)]
    print("decoy page:", labels, flush=True)
    decoy = [n for n in labels if n in ("苹果", "banana", "橙子", "这个选择。。。很难说！")]
    check(len(decoy) == 1, "the decoy is shown: %r" % labels)
    if decoy:
        wait_for(lambda: heard("object:property-change:accessible-name", decoy[0]), "the decoy's name change")
    press(one(frame, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    heading(frame, "其实这才是答案")
    labels = [o.name for o in shown(frame, pyatspi.ROLE_LABEL)]
    print("answer page:", labels, flush=True)
    answer = [n for n in labels if n in ("苹果", "banana", "橙子", "软件都测不出来的选择！")]
    check(len(answer) == 1 and answer != decoy, "the answer is shown: %r" % labels)
    press(one(frame, pyatspi.ROLE_PUSH_BUTTON, "退出软件"))
    try:
        code = app_proc.wait(10)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, "the program ends with 0 after 退出软件: %r" % code)
finally:
    if app_proc.poll() is None:
        app_proc.kill()
        app_proc.wait()
    err = app_proc.stderr.read().decode("utf-8", "replace")
    if err.strip():
        print("stderr of the program:\n" + err)

sys.exit(finish())
