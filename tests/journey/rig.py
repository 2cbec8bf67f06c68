"""The journey rig: the real program on a display of its own (Xvfb, 1280x720) with a window
manager and the accessibility bus, driven as an assistive technology drives it.

A Session starts, in order: Xvfb (a free display number chosen by the server itself), a private
D-Bus session bus, the accessibility bus launcher, openbox, and the program against the
built-in simulated instrument with a data folder of its own. pyatspi is imported only after
the session's bus address is set, so every call goes to this session's bus.

Controls are found by role and accessible name; menus are chosen by clicking the menu bar entry
and then the menu entry at their places on the screen (mouse events go through the registry's
device controller, XTest under Xvfb); keys are typed the same way. Every wait polls with a
deadline. On a failure the rig saves a screenshot into the output folder and prints the
accessible tree of the active windows.
"""
import collections
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1280, 720
_Box = collections.namedtuple("_Box", "x y width height")
KEY_ESCAPE, KEY_RETURN, KEY_TAB, KEY_F4 = 0xFF1B, 0xFF0D, 0xFF09, 0xFFC1
# Key codes of the left Control and Alt keys in the X server's standard key map.
MODIFIER_CONTROL, MODIFIER_ALT = 37, 64
APP_NAME = "Patchora"
MAIN_CAPTION = "PATCHORA"


def is_main_caption(name):
    """The main window's caption, alone or after the name of the file loaded or saved last."""
    return name == MAIN_CAPTION or name.endswith(" - " + MAIN_CAPTION)
SKIP = 77  # ctest's SKIP_RETURN_CODE for the journeys

# Deadlines are generous: two journeys share a loaded two-core machine.
STARTUP_DEADLINE = 90.0
DEFAULT_DEADLINE = 30.0


def _die_with_parent():
    """Run in each child before it starts: it gets SIGKILL when the journey's own process dies
    (ctest's time-out), and it joins the session's process group, so the helpers the child
    starts in turn (the accessibility bus, its registry) go with the group at the end."""
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
    os.setpgid(0, _GROUP[0] or 0)


PR_SET_PDEATHSIG = 1
_GROUP = [0]  # the process group of the session's helpers; 0 until the first one starts


def _spawn(args, **options):
    child = subprocess.Popen(args, preexec_fn=_die_with_parent, **options)
    if not _GROUP[0]:
        _GROUP[0] = child.pid
    return child


class JourneyFailure(AssertionError):
    pass


class Skip(Exception):
    """A journey that cannot run for a reason outside it (a fault named in the text)."""


def strip_amp(text):
    """Menu texts as the accessibility bus carries them: without the mnemonic ampersand."""
    return re.sub(r"&(.)", r"\1", text)


def wait_until(condition, deadline=DEFAULT_DEADLINE, what="condition", interval=0.2):
    """Polls `condition` until it gives a true value, which is returned; fails at the deadline."""
    end = time.monotonic() + deadline
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except JourneyFailure:
            raise
        except Exception as error:  # the tree changes under us while windows open and close
            last_error = error
        if time.monotonic() > end:
            detail = f" (last error: {last_error})" if last_error else ""
            raise JourneyFailure(f"timed out after {deadline:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


def _start_xvfb():
    read_fd, write_fd = os.pipe()
    server = _spawn(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp",
         "-ac"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    end = time.monotonic() + 30
    while not number.endswith(b"\n"):
        if time.monotonic() > end or server.poll() is not None:
            raise JourneyFailure("Xvfb did not start")
        chunk = os.read(read_fd, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_fd)
    return server, ":" + number.decode().strip()


def _display_answers(display):
    """True when the X server of `display` (":N") takes a client and answers it."""
    probe = subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
    return probe.returncode == 0


def _start_bus():
    bus = _spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise JourneyFailure("the session bus did not start")
    return bus, address


class Session:
    """One run of the program. Use as a context manager; `restart()` quits and starts again
    with the same data folder (and a fresh simulated instrument)."""

    def __init__(self, program, out_dir, name, extra_args=()):
        self.program = os.path.abspath(program)
        self.out_dir = out_dir
        self.name = name
        self.extra_args = list(extra_args)
        self.work = tempfile.mkdtemp(prefix=f"journey-{name}-")
        self.data_dir = os.path.join(self.work, "data")
        self.files_dir = os.path.join(self.work, "files")
        os.makedirs(self.data_dir)
        os.makedirs(self.files_dir)
        self.sim_memory_path = os.path.join(self.work, "sim-memory.syx")
        self._helpers = []
        self.proc = None
        self.app = None
        self.run_count = 0
        self.log_path = None
        self.reported = set()

    # ---- lifetime --------------------------------------------------------------------------

    def __enter__(self):
        try:
            self._begin()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def _begin(self):
        server, display = _start_xvfb()
        self._helpers.append(server)
        self.xvfb = server
        wait_until(lambda: _display_answers(display), what=f"the display {display} to answer")
        os.environ["DISPLAY"] = display
        bus, address = _start_bus()
        self._helpers.append(bus)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        os.environ["QT_ACCESSIBILITY"] = "1"
        os.environ["NO_AT_BRIDGE"] = "0"
        os.environ.pop("QT_QPA_PLATFORM", None)  # the program must show on the display
        os.environ["HOME"] = self.work  # openbox and Qt keep their own files out of the user's home
        os.environ["XDG_CONFIG_HOME"] = os.path.join(self.work, "config")
        os.environ["XDG_RUNTIME_DIR"] = os.path.join(self.work, "runtime")
        os.makedirs(os.environ["XDG_RUNTIME_DIR"], mode=0o700)
        launcher_path = os.environ.get("PATCHORA_AT_SPI_BUS_LAUNCHER", "/usr/libexec/at-spi-bus-launcher")
        launcher = _spawn([launcher_path, "--launch-immediately"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._helpers.append(launcher)
        wm = _spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._helpers.append(wm)
        import pyatspi  # noqa: E402  (after the bus address is set)
        self.at = pyatspi
        self.start()

    def __exit__(self, kind, error, trace):
        if error is not None and not isinstance(error, (Skip, KeyboardInterrupt)) and self.proc is not None:
            self.report_failure(error)
        if self.proc is not None and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for helper in reversed(self._helpers):
            if helper.poll() is None:
                helper.terminate()
                try:
                    helper.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    helper.kill()
                    helper.wait()
        # What the helpers started themselves (the accessibility bus and its registry).
        if _GROUP[0]:
            try:
                os.killpg(_GROUP[0], signal.SIGKILL)
            except ProcessLookupError:
                pass
        if error is None or os.environ.get("PATCHORA_JOURNEY_KEEP") is None:
            shutil.rmtree(self.work, ignore_errors=True)
        return False

    def start(self, at_start=None):
        """Starts the program; `at_start(session)` answers what it asks before its main window
        shows (the session's `app` is set by then)."""
        # Seen on a loaded machine: the program could not connect to a display that had just
        # answered. One more start, after the display answers again, gets past it.
        try:
            self._start_program(at_start)
        except JourneyFailure as error:
            if "could not connect to display" not in self._log_text() or self.xvfb.poll() is not None:
                raise
            print(f"NOTE the program could not connect to the display ({error}); starting it once more")
            wait_until(lambda: _display_answers(os.environ["DISPLAY"]), what="the display to answer")
            self._start_program(at_start)

    def kill(self):
        """Ends the program at once with SIGKILL, as a crash or a power cut would: nothing of its
        exit runs."""
        self.proc.kill()
        self.proc.wait()
        self.app = None

    def _log_text(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except (OSError, TypeError):
            return ""

    def _start_program(self, at_start=None):
        self.run_count += 1
        self.log_path = os.path.join(self.out_dir, f"{self.name}-program-{self.run_count}.log")
        log = open(self.log_path, "w")
        args = [self.program, "--data-dir", self.data_dir, "--no-hardware-midi",
                "--sim-memory-out", self.sim_memory_path] + self.extra_args
        self.proc = _spawn(args, stdout=log, stderr=subprocess.STDOUT, cwd=self.work)
        self.app = wait_until(self._find_app, STARTUP_DEADLINE, "the program on the accessibility bus")
        if at_start is not None:
            at_start(self)
        self.main = wait_until(lambda: self._frame(MAIN_CAPTION, "frame"), STARTUP_DEADLINE, "the main window")
        # The first start shows nothing but the main window; let it settle where the window
        # manager put it.
        wait_until(lambda: self.showing(self.main) and self.extents(self.main).width > 0,
                   what="the main window to show")
        self.check_window(self.main)

    def _find_app(self):
        if self.proc.poll() is not None:
            raise JourneyFailure(f"the program ended at start with code {self.proc.returncode}")
        desktop = self.at.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == APP_NAME:
                return app
        return None

    def quit(self, answer=None):
        """File > Exit, then waits for the program to end; the simulated instrument's memory
        is in `sim_memory_path` afterwards. `answer(session)` answers what the program asks
        before it ends."""
        if os.path.exists(self.sim_memory_path):
            os.remove(self.sim_memory_path)
        self.menu("&File", "&Exit")
        if answer is not None:
            answer(self)
        end = time.monotonic() + STARTUP_DEADLINE
        while self.proc.poll() is None:
            if time.monotonic() > end:
                raise JourneyFailure("the program did not end after File > Exit")
            time.sleep(0.2)
        self.app = None
        if self.proc.returncode != 0:
            raise JourneyFailure(f"the program ended with code {self.proc.returncode}")
        if not os.path.exists(self.sim_memory_path):
            raise JourneyFailure("the program ended without writing the simulated instrument's memory")

    def restart(self):
        self.quit()
        self.start()

    # ---- the tree --------------------------------------------------------------------------

    def frames(self):
        """The program's top-level windows (frames and dialogs) that are showing."""
        out = []
        for i in range(self.app.childCount):
            w = self.app.getChildAtIndex(i)
            if w is not None and self.showing(w):
                out.append(w)
        return out

    def _frame(self, name, role=None):
        for w in self.frames():
            if w.name == name and (role is None or w.getRoleName() == role):
                return w
        return None

    def window(self, name, deadline=DEFAULT_DEADLINE):
        """A showing top-level window or inner (MDI) window by its caption."""
        def look():
            for w in self.frames():
                if w.name == name:
                    return w
            return self.find(self.main, name=name, roles=("internal frame", "frame", "dialog", "window"),
                             required=False)
        found = wait_until(look, deadline, f"window {name!r}")
        self.check_window(found)
        return found

    def windows(self):
        """Every showing window: the top-level ones besides the main window, and the inner
        windows and panels of the main window."""
        out = [w for w in self.frames() if not is_main_caption(w.name)]
        for node in self.find_all(self.main, roles=tuple(WINDOW_ROLES), match=lambda n: n.getRoleName() != "table"):
            if not is_main_caption(node.name):
                out.append(node)
        return out

    def window_key(self, window):
        return (window.getRoleName(), window.name, self.is_top_level(window))

    def window_keys(self):
        return {self.window_key(w) for w in self.windows()}

    def is_top_level(self, window):
        try:
            return window.parent is not None and window.parent.getRoleName() == "application"
        except Exception:
            return False

    def close_window(self, window, prefer_close_box=False):
        """Closes a window as a person does: a dialog of its own with Escape or its closing
        button, an inner window of the main window with the close box of its title bar or,
        where that does not close it, its own File > Exit. Returns how it closed."""
        key = self.window_key(window)
        gone = lambda: key not in self.window_keys()  # noqa: E731

        def closed(within):
            try:
                wait_until(gone, within, f"{window.name!r} to close")
                return True
            except JourneyFailure:
                return False
        if self.is_top_level(window):
            # Keys go to the active window: a window just opened may not be active yet.
            try:
                wait_until(lambda: window.getState().contains(self.at.STATE_ACTIVE), 5, "active")
            except JourneyFailure:
                self.click(window, at=(self.extents(window).width // 2, 4))
            self.key(KEY_ESCAPE)
            if closed(5):
                return "Escape"
            for text in ("Close", "Exit", "OK", "Cancel", "Hide"):
                button = self.find(window, text, ("push button",), required=False, own=True)
                if button is not None:
                    self.click(button)
                    if closed(10):
                        return text
            # A window without a closing button: focus it, then the window manager's Alt+F4.
            self.click(window, at=(4, 4))
            self.key_combo(MODIFIER_ALT, KEY_F4)
            if closed(10):
                return "Alt+F4"
        elif self.find(window, "Close", ("push button",), required=False, own=True) is not None:
            # A panel docked in the main window: its own close button.
            self.click(self.find(window, "Close", ("push button",), own=True))
            if closed(5):
                return "Close"
        elif prefer_close_box or not self.has_menu_entry(window, "File", "Exit"):
            box = self.extents(window)
            self.click(window, at=(box.width - 14, 10))
            if closed(5):
                return "close box"
        else:
            # Closing some editors closes the program; their File > Exit only hides them.
            self.menu("&File", "E&xit", window=window)
            if closed(10):
                return "File > Exit"
        raise JourneyFailure(f"could not close the window {window.name!r}")

    def has_menu_entry(self, window, menu, entry):
        bar = self.find(window, roles=("menu bar",), required=False)
        if bar is None:
            return False
        top = self.find(bar, menu, ("menu item", "menu"), required=False)
        return top is not None and self.find(top, entry, ("menu item",), required=False, showing=False) is not None

    def showing(self, node):
        try:
            state = node.getState()
            if state.contains(self.at.STATE_SHOWING):
                return True
            # An inner window larger than the main window's editor area (which then scrolls to
            # it) is called offscreen by the toolkit, though it shows: visible counts for it.
            return (state.contains(self.at.STATE_VISIBLE) and node.getRoleName() in ("frame", "internal frame")
                    and node.parent is not None and node.parent.getRoleName() == "layered pane")
        except Exception:
            return False

    def walk(self, node, depth=0, max_depth=40, own=False, showing_only=False):
        """Every node under `node`; with `own`, not into the windows nested in it (the inner
        windows of the main window have menu bars of their own); with `showing_only`, not into
        hidden parts (closed menus, hidden grids), which keeps the walk short."""
        if node is None or depth > max_depth:
            return
        yield node, depth
        try:
            if own and depth > 0 and node.getRoleName() in WINDOW_ROLES:
                return
            if showing_only and depth > 0 and not self.showing(node):
                return
        except Exception:
            return
        try:
            count = node.childCount
        except Exception:
            return
        for i in range(count):
            try:
                child = node.getChildAtIndex(i)
            except Exception:
                continue
            yield from self.walk(child, depth + 1, max_depth, own, showing_only)

    def find_all(self, root, name=None, roles=None, showing=True, match=None, own=False):
        out = []
        for node, _ in self.walk(root, own=own, showing_only=showing):
            try:
                if roles and node.getRoleName() not in roles:
                    continue
                if name is not None and node.name != name:
                    continue
                if match is not None and not match(node):
                    continue
                if showing and not self.showing(node):
                    continue
            except Exception:
                continue
            out.append(node)
        return out

    def find(self, root, name=None, roles=None, required=True, deadline=DEFAULT_DEADLINE, showing=True,
             match=None, own=False, what=None):
        """The first node under `root` with this accessible name and one of these roles."""
        def look():
            found = self.find_all(root, name=name, roles=roles, showing=showing, match=match, own=own)
            return found[0] if found else None
        if not required:
            return look()
        return wait_until(look, deadline, what or f"{'/'.join(roles or ['any'])} {name!r}")

    def extents(self, node):
        return node.queryComponent().getExtents(self.at.DESKTOP_COORDS)

    # ---- input -----------------------------------------------------------------------------

    def click(self, node, button=1, double=False, at=None):
        """A mouse click at the middle of the node's extents (or at (dx, dy) inside them)."""
        box = wait_until(lambda: (lambda e: e if e.width > 0 and e.height > 0 else None)(self.extents(node)),
                         what=f"{node.name!r} to have a place on the screen")
        x = box.x + (at[0] if at else box.width // 2)
        y = box.y + (at[1] if at else box.height // 2)
        if not (0 <= x < SCREEN_W and 0 <= y < SCREEN_H):
            raise JourneyFailure(f"{node.getRoleName()} {node.name!r} lies off the screen at {x},{y}")
        self.at.Registry.generateMouseEvent(x, y, "abs")
        time.sleep(0.05)
        self.at.Registry.generateMouseEvent(x, y, f"b{button}{'d' if double else 'c'}")
        time.sleep(0.1)

    def type_text(self, text):
        self.at.Registry.generateKeyboardEvent(0, text, self.at.KEY_STRING)
        time.sleep(0.1)

    def key(self, keysym):
        """A named key (X keysym: 0xff0d Return, 0xff1b Escape, 0xff09 Tab...)."""
        self.at.Registry.generateKeyboardEvent(keysym, None, self.at.KEY_SYM)
        time.sleep(0.1)

    def key_combo(self, modifier, keysym):
        """A key with a modifier held (MODIFIER_CONTROL, MODIFIER_ALT): the modifier goes down
        and up by its key code, as the registry presses and releases only key codes."""
        self.at.Registry.generateKeyboardEvent(modifier, None, self.at.KEY_PRESS)
        time.sleep(0.05)
        self.key(keysym)
        self.at.Registry.generateKeyboardEvent(modifier, None, self.at.KEY_RELEASE)
        time.sleep(0.1)

    def set_text(self, field, text):
        """Sets a text field's content through its editable text, as an assistive technology
        does, and waits until the field shows it."""
        field.queryEditableText().setTextContents(text)
        wait_until(lambda: self.text_of(field) == text, what=f"{text!r} in {field.name!r}")

    def menu(self, *path, window=None):
        """Chooses a menu entry as a person does: clicks the menu bar entry, then each entry of
        the menus that open, at their places on the screen."""
        root = window or self.main
        # The main window's own bar, not one of its inner windows' bars; an inner window's
        # bar may sit in a window nested inside its frame.
        bar = self.find(root, roles=("menu bar",), own=root is self.main)
        first = strip_amp(path[0])
        # Undo and Redo are done when their captions change (they name the next step): the
        # next action waits for that, never for a time.
        history = len(path) == 2 and strip_amp(path[1]).split(" ")[0] in ("Undo", "Redo")
        before = self._history_captions(bar, first) if history else None
        node = self.find(bar, name=first, roles=("menu", "menu item"))
        self.click(node)
        for step in path[1:]:
            text = strip_amp(step)
            # The open menu is a popup window of the program: look in every showing window.
            node = wait_until(lambda t=text: self._menu_entry(t), what=f"menu entry {text!r}")
            self.click(node)
        if history:
            wait_until(lambda: self._history_captions(bar, first) != before,
                       what=f"{strip_amp(path[1])!r} to be done (the Undo and Redo captions to change)")

    def history_captions(self, menu="Edit", window=None):
        """The captions of the Undo and Redo entries of a window's menu (the main window's Edit
        menu unless told), read without opening it."""
        root = window or self.main
        bar = self.find(root, roles=("menu bar",), own=root is self.main)
        return self._history_captions(bar, menu)

    def _history_captions(self, bar, menu):
        """The captions of a menu's Undo and Redo entries, read without opening it."""
        top = self.find(bar, menu, ("menu item", "menu"), required=False)
        if top is None:
            return ()
        return tuple(n.name for n in self.find_all(top, roles=("menu item",), showing=False,
                                                   match=lambda n: n.name.split(" ")[0] in ("Undo", "Redo")))

    def _menu_entry(self, text):
        """An entry of an open menu whose text is `text`, or starts with it followed by a blank
        or a tab (entries that name what they undo, entries with their shortcut)."""
        def matches(node):
            name = node.name
            return name == text or name.startswith(text + " ") or name.startswith(text + "\t")
        for w in self.frames():
            for node in self.find_all(w, roles=("menu item", "menu", "check menu item"), match=matches):
                if self.showing(node):
                    return node
        return None

    # ---- reading ---------------------------------------------------------------------------

    def text_of(self, node):
        try:
            t = node.queryText()
            return t.getText(0, t.characterCount)
        except NotImplementedError:
            return node.name

    def cell(self, table, row, column):
        """The text of a grid cell."""
        return self.text_of(table.queryTable().getAccessibleAt(row, column))

    def value_of(self, node):
        return node.queryValue().currentValue

    def set_value(self, node, value):
        node.queryValue().currentValue = value

    def states(self, node):
        return node.getState()

    # ---- checks printed for every window opened -------------------------------------------

    def check_window(self, window, also=""):
        """Prints (once per window) the showing controls without an accessible name, the value
        controls that expose no value and whether the window reaches past the screen. The
        checks PATCHORA_JOURNEY_STRICT names ("names", "values", "screen", separated by commas;
        all three when it is not set) fail the journey. `also` names a window that has the
        caption of one checked before."""
        key = window.name + "/" + window.getRoleName() + "/" + also
        if key in self.reported:
            return
        self.reported.add(key)
        strict = set(os.environ.get("PATCHORA_JOURNEY_STRICT", "names,values,screen").split(","))
        problems = []
        try:
            for text in self._past_the_screen(window):
                print("NOTE " + text)
                if "screen" in strict:
                    problems.append(text)
            unnamed, valueless = [], []
            for node, _ in self.walk(window, showing_only=True):
                try:
                    role = node.getRoleName()
                    if role not in CONTROL_ROLES and role not in VALUE_ROLES or self.extents(node).width <= 0:
                        continue
                    # A grid's empty cell is data, not a control: it reads as blank.
                    if not node.name and role != "table cell":
                        unnamed.append(role)
                    if role in VALUE_ROLES and not self._has_value(node):
                        valueless.append(f"{role} {node.name!r}")
                except Exception:
                    continue
            if valueless:
                text = f"window {window.name!r}: value controls without a value: {valueless}"
                print("NOTE " + text)
                if "values" in strict:
                    problems.append(text)
            if unnamed:
                counts = {r: unnamed.count(r) for r in sorted(set(unnamed))}
                text = f"window {window.name!r}: controls without an accessible name: {counts}"
                print("NOTE " + text)
                if "names" in strict:
                    problems.append(text)
        except Exception as error:
            print(f"NOTE window {window.name!r} could not be checked: {error}")
        if problems:
            raise JourneyFailure("; ".join(problems))

    def _past_the_screen(self, window):
        """What of `window` reaches past the screen: the window itself, and each editor window
        in the main window's editor area (its own or one inside it) by the part the area shows
        of it, with the area itself. The area scrolls to the rest of an editor larger than it
        (the window fit test checks that it does)."""
        faults = []

        def past(role, name, box):
            if box.x < 0 or box.y < 0 or box.x + box.width > SCREEN_W or box.y + box.height > SCREEN_H:
                faults.append(f"{role} {name!r} reaches past the {SCREEN_W}x{SCREEN_H} screen: "
                              f"{box.x},{box.y} {box.width}x{box.height}")

        for node, _ in self.walk(window, showing_only=True):
            inner = self._editor_area_of(node)
            if node is not window and inner is None:
                continue
            box = self.extents(node)
            if box.width <= 0 or box.height <= 0:
                continue
            if inner is None:
                past(node.getRoleName(), node.name, box)
                continue
            area = self.extents(inner)
            past("editor area of", node.name, area)
            left, top = max(box.x, area.x), max(box.y, area.y)
            right = min(box.x + box.width, area.x + area.width)
            bottom = min(box.y + box.height, area.y + area.height)
            if right > left and bottom > top:
                past(node.getRoleName(), node.name, _Box(left, top, right - left, bottom - top))
        return faults

    @staticmethod
    def _editor_area_of(node):
        """The main window's editor area (a layered pane on the bus) when `node` is an editor's
        window in it (the window, or the frame holding it); None for any other node."""
        try:
            if node.getRoleName() not in ("frame", "internal frame"):
                return None
            parent = node.parent
            for _ in range(2):
                if parent is None:
                    return None
                if parent.getRoleName() == "layered pane":
                    return parent
                parent = parent.parent
        except Exception:
            pass
        return None

    @staticmethod
    def _has_value(node):
        try:
            value = node.queryValue()
            return value.maximumValue >= value.minimumValue
        except NotImplementedError:
            return False

    # ---- failure report --------------------------------------------------------------------

    def screenshot(self, label):
        path = os.path.join(self.out_dir, f"{self.name}-{label}.png")
        result = subprocess.run(["import", "-window", "root", path], capture_output=True, timeout=30)
        return path if result.returncode == 0 else None

    def report_failure(self, error):
        print(f"JOURNEY {self.name} FAILED: {error}", flush=True)
        if self.proc is not None and self.proc.poll() not in (None, 0):
            print(f"the program had ended with code {self.proc.returncode} (below 0: killed by that signal)")
        try:
            with open(self.log_path, errors="replace") as f:
                lines = f.read().splitlines()
            if lines:
                print(f"--- the program's last output ({self.log_path}):")
                print("\n".join(lines[-20:]))
        except (OSError, TypeError):
            pass
        try:
            shot = self.screenshot("failure")
            if shot:
                print(f"the screen at the failure: {shot}")
        except Exception as e:
            print(f"no screenshot: {e}")
        try:
            if self.app is not None:
                for w in self.frames():
                    print(f"--- accessible tree of the showing window {w.name!r}")
                    for node, depth in self.walk(w, max_depth=14):
                        try:
                            role, name = node.getRoleName(), node.name
                        except Exception:
                            continue
                        if role in GRID_ROLES:
                            continue  # the grids' hundreds of rows hide the rest
                        if name or role in CONTROL_ROLES:
                            print("  " * depth + f"{role}: {name!r}")
        except Exception as e:
            print(f"no tree: {e}")
        sys.stdout.flush()


CONTROL_ROLES = {"push button", "slider", "check box", "radio button", "text", "combo box", "menu item",
                 "spin button", "toggle button", "scroll bar", "table cell", "list item", "page tab",
                 }
# Controls that hold a value: the bus must give it (queryValue).
VALUE_ROLES = {"slider", "spin button", "scroll bar", "progress bar"}
GRID_ROLES = {"table cell", "table row header", "table column header"}
WINDOW_ROLES = {"frame", "internal frame", "dialog", "window"}
