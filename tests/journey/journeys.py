#!/usr/bin/python3
"""The journeys: the real program driven over the accessibility bus against the built-in
simulated instrument, each ending in a check of the files the program wrote or of what the
simulated instrument holds.

Usage: journeys.py JOURNEY --program PATH --out DIR      (journeys.py --list names them)
Exit status: 0 passed, 1 failed, 77 skipped (with the reason printed).
"""
import argparse
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing written into the source tree

import rig  # noqa: E402
import sysex  # noqa: E402
from rig import JourneyFailure, wait_until  # noqa: E402

RECEIVE = "Receive RS Data"
TONE_CUTOFF, TONE_RESONANCE = 43, 44
TONE_OFFSET_BIAS = 64  # the cutoff and the other offset parameters are shown as value - 64
TONE_NAME = slice(4, 16)
WRITE_QUESTION = "Write to User Memory"


def expect(condition, text):
    if not condition:
        raise JourneyFailure(text)


def expect_equal(actual, expected, what):
    if actual != expected:
        raise JourneyFailure(f"{what}: expected {expected!r}, found {actual!r}")


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def differing_bytes(a, b):
    return [i for i in range(min(len(a), len(b))) if a[i] != b[i]]


def receive(s, *choices):
    """View > Receive RS Data, each choice in turn (Start, wait for the RECEIVED text), Exit."""
    s.menu("&View", "Receive RS Data")
    window = s.window(RECEIVE)
    for choice in choices:
        s.click(s.find(window, choice, ("radio button",)))
        wait_until(lambda c=choice: s.find(window, c, ("radio button",)).getState().contains(s.at.STATE_CHECKED),
                   what=f"{choice!r} chosen")
        s.click(s.find(window, "Start", ("push button",)))
        wait_until(lambda: [n for n in s.find_all(window, roles=("label",)) if n.name.endswith("RECEIVED!")],
                   what=f"the receive window to report {choice!r} received")
        # The next transfer starts from a window that shows Exit again.
        wait_until(lambda: s.find(window, "Exit", ("push button",), required=False), what="Exit")
    s.click(s.find(window, "Exit", ("push button",)))
    wait_until(lambda: all(w.name != RECEIVE for w in s.frames()), what="the receive window to close")


# ---- journeys --------------------------------------------------------------------------------

def start_and_receive(s):
    """Receives everything from the instrument; the user bank files then hold the instrument's
    user memory. The data folder's user bank files are first made unlike the instrument's, so
    a receive that writes nothing cannot pass."""
    s.quit()
    for name in ("tonebn0.dat", "perfbn0.dat"):
        path = os.path.join(s.data_dir, name)
        data = bytearray(read_file(path))
        data[:] = bytes(b ^ 0x01 for b in data)  # every byte changed, all still below 80h
        with open(path, "wb") as f:
            f.write(data)
    s.start()
    receive(s, "All Buffer Data", "Tone User Bank", "Performance User Bank", "User Drum Kits")
    s.quit()
    memory = sysex.read_dt1_file(s.sim_memory_path)
    for name, expected in (("tonebn0.dat", sysex.user_tone_bank(memory)),
                           ("perfbn0.dat", sysex.user_performance_bank(memory)),
                           ("drumbn0.dat", sysex.user_drum_kits(memory))):
        actual = read_file(os.path.join(s.data_dir, name))
        expect_equal(len(actual), len(expected), f"size of {name}")
        diff = differing_bytes(actual, expected)
        expect(not diff, f"{name} differs from the instrument's user memory at {len(diff)} bytes, first {diff[:5]}")


def tone_cutoff_resonance_undo_redo(s):
    """Cutoff up once, resonance up twice in the tone editor of part 1; undo twice and redo
    once. The instrument's tone of part 1 then differs from what it held at the start by
    cutoff +1 and resonance +1 and nothing else, and the tone overview shows those values."""
    s.quit()
    untouched = sysex.read_dt1_file(s.sim_memory_path)[sysex.part_tone(0)]
    s.start()
    s.click(s.find(s.main, "Part 1", ("push button",)))
    editor = s.window("Tones")
    s.click(s.find(editor, "Cutoff Frequency up", ("push button",)))
    s.click(s.find(editor, "Resonance up", ("push button",)))
    s.click(s.find(editor, "Resonance up", ("push button",)))
    s.menu("&Edit", "Undo")
    s.menu("&Edit", "Undo")
    s.menu("&Edit", "Redo")
    s.menu("&View", "Tones")
    overview = s.find(s.main, "Tones", ("table",))
    shown = (int(s.cell(overview, 0, 3)), int(s.cell(overview, 0, 4)))
    s.quit()
    memory = sysex.read_dt1_file(s.sim_memory_path)
    edited = memory[sysex.part_tone(0)]
    expect_equal(differing_bytes(edited, untouched), [TONE_CUTOFF, TONE_RESONANCE], "bytes changed in the tone")
    expect_equal(edited[TONE_CUTOFF], untouched[TONE_CUTOFF] + 1, "cutoff")
    expect_equal(edited[TONE_RESONANCE], untouched[TONE_RESONANCE] + 1, "resonance")
    expect_equal(shown, (edited[TONE_CUTOFF], edited[TONE_RESONANCE]), "cutoff and resonance in the tone overview")


def tone_values_as_heard(s):
    """What a screen reader hears in the tone editor of part 1: a switch by the caption shown
    beside it, the cutoff's value as the number the window shows (its description the same
    text), which follows a step up. The instrument's tone then holds that number plus 64."""
    s.click(s.find(s.main, "Part 1", ("push button",)))
    editor = s.window("Tones")
    s.find(editor, "MFX Master Switch", ("check box",))
    cutoff = s.find(editor, "Cutoff Frequency", ("slider",))
    shown = int(s.value_of(cutoff))
    expect_equal(cutoff.description, str(shown), "the cutoff's description")
    s.click(s.find(editor, "Cutoff Frequency up", ("push button",)))
    wait_until(lambda: cutoff.description == str(shown + 1), what="the cutoff's description to follow the step")
    expect_equal(int(s.value_of(cutoff)), shown + 1, "the cutoff's value as heard")
    s.quit()
    tone = sysex.read_dt1_file(s.sim_memory_path)[sysex.part_tone(0)]
    expect_equal(tone[TONE_CUTOFF], shown + 1 + TONE_OFFSET_BIAS, "the instrument's cutoff")


PERF_CHORUS_LEVEL, PERF_TEMPO = 14, 65  # tempo: high byte, then the low seven bits
TEMPO_MAX = 250


def scroll_into_view(s, node):
    """An editor larger than the main window's editor area shows its lower part when the area
    scrolls to it: a control below the area's edge is given the focus, as a keyboard or screen
    reader user reaches it, and the area scrolls to show it."""
    bottom = s.extents(s.main).y + s.extents(s.main).height - 30  # above the status bar
    def centre_shows():
        box = s.extents(node)
        return box.y + box.height // 2 < bottom
    if centre_shows():
        return
    node.queryComponent().grabFocus()
    wait_until(centre_shows, what=f"{node.name!r} to scroll into view")


def drag_popup_slider_to_top(s, editor, value_label):
    """Clicks a value label of an editor; the pop-up slider that opens beside it is clicked at
    the top of its travel (its largest value)."""
    scroll_into_view(s, value_label)
    s.click(value_label)
    slider = s.find(s.main, value_label.name, ("slider",), what=f"the pop-up slider of {value_label.name!r}")
    s.click(slider, at=(s.extents(slider).width // 2, 1))
    s.key(rig.KEY_ESCAPE)


def performance_chorus_level_and_tempo(s):
    """Sets the chorus level and the tempo in the performance editor with the pop-up slider of
    their value labels, each to its largest value; the instrument's temporary performance holds
    both."""
    s.menu("&View", "Performance")
    editor = s.window("Performance")
    drag_popup_slider_to_top(s, editor, s.find(editor, "Chorus Level", ("spin button",)))
    drag_popup_slider_to_top(s, editor, s.find(editor, "Tempo", ("spin button",)))
    s.quit()
    common = sysex.read_dt1_file(s.sim_memory_path)[sysex.performance_common()]
    expect_equal(common[PERF_CHORUS_LEVEL], 127, "chorus level")
    expect_equal(common[PERF_TEMPO] * 128 + common[PERF_TEMPO + 1], TEMPO_MAX, "tempo")


NOTE_C1 = 24


def drum_key_pitch(s):
    """After the edit buffer came from the instrument, raises the pitch of key C1 by two steps
    in the drum kit editor. The instrument's temporary kit then differs from the user kit it
    came from only in that key's pitch, by two."""
    receive(s, "All Buffer Data")
    s.menu("&View", "Drums")
    editor = s.window("Drum Kit")
    up = s.find(editor, "Pitch C1 up", ("push button",))
    s.click(up)
    s.click(up)
    s.quit()
    memory = sysex.read_dt1_file(s.sim_memory_path)
    edited, source = memory[sysex.temp_drum(0, 1)], memory[sysex.user_drum(0, 1)]
    expect_equal(differing_bytes(edited, source), [NOTE_C1], "keys whose pitch changed")
    expect_equal(edited[NOTE_C1], source[NOTE_C1] + 2, "pitch of C1")


def file_dialog(s, path, file_type=None):
    """Puts a whole path into the file name of the program's file window (after choosing a
    file type, if given) and presses Return."""
    def look():
        for w in s.frames():
            field = s.find(w, "File name:", ("text",), required=False)
            if field is not None:
                return w, field
        return None
    dialog, name = wait_until(look, what="a file window")
    s.check_window(dialog)
    caption = dialog.name
    if file_type:
        choose_file_type(s, dialog, file_type)
    s.click(name)
    s.set_text(name, path)
    s.key(rig.KEY_RETURN)
    wait_until(lambda: all(w.name != caption for w in s.frames()), what=f"{caption!r} to close")


def choose_file_type(s, dialog, text):
    """Picks an entry of the file window's "Files of type" list by clicking the list, then it."""
    combo = s.find(dialog, roles=("combo box",), match=lambda n: "(*." in n.name)
    if combo.name.startswith(text):
        return
    s.click(combo)
    item = wait_until(lambda: next((n for w in s.frames() for n in s.find_all(w, roles=("list item", "menu item"))
                                    if n.name.startswith(text) and s.extents(n).width > 0), None),
                      what=f"the file type {text!r}")
    s.click(item)
    wait_until(lambda: combo.name.startswith(text), what=f"file type {text!r} chosen")


def data_file(s, action, choice, path):
    """File > Load or Save RS Data File, one choice, then the file window."""
    title = "Save RS File" if action == "save" else "Load  RS File"
    s.menu("&File", "&Save  RS Data File" if action == "save" else "&Load  RS Data File")
    window = s.window(title)
    s.click(s.find(window, choice, ("radio button",)))
    s.click(s.find(window, "OK", ("push button",)))
    file_dialog(s, path)
    wait_until(lambda: all(w.name != title for w in s.frames()), what=f"{title!r} to close")


def save_restart_load(s):
    """Saves the edit buffer (with an edit in it) and all user banks to files, starts again
    with other banks and the initial buffer, loads both files back: the buffer and the bank
    files the program writes are then the saved ones again."""
    s.click(s.find(s.main, "Part 1", ("push button",)))
    editor = s.window("Tones")
    s.click(s.find(editor, "Cutoff Frequency up", ("push button",)))
    buffer_file = os.path.join(s.files_dir, "journey.rbf")
    banks_file = os.path.join(s.files_dir, "journey-banks.rsd")
    data_file(s, "save", "All RS Buffer", buffer_file)
    data_file(s, "save", "All RS User Banks Data", banks_file)
    s.quit()
    saved_buffer = read_file(os.path.join(s.data_dir, "buffer.dat"))
    expect_equal(read_file(buffer_file), saved_buffer, "the saved buffer file against buffer.dat")
    banks = {name: read_file(os.path.join(s.data_dir, name)) for name in ("tonebn0.dat", "perfbn0.dat")}
    os.remove(os.path.join(s.data_dir, "buffer.dat"))
    for name, data in banks.items():
        with open(os.path.join(s.data_dir, name), "wb") as f:
            f.write(bytes(b ^ 0x01 for b in data))
    saved = sysex.read_dt1_file(banks_file)
    expect_equal(sysex.user_tone_bank(saved), banks["tonebn0.dat"], "user tones in the saved banks file")
    expect_equal(sysex.user_performance_bank(saved), banks["perfbn0.dat"], "user performances in the saved banks file")
    s.start()
    data_file(s, "load", "All RS Buffer", buffer_file)
    data_file(s, "load", "All RS User Banks Data", banks_file)
    # The user tone grid shows the loaded names, not the ones the program started with.
    s.menu("&View", "Tone Banks")
    grid = s.find(s.main, roles=("table",), match=lambda n: n.name != "Tones" and s.cell(n, 0, 1).strip())
    tones = banks["tonebn0.dat"]
    for row in range(0, 128, 31):
        expected = tones[row * 48 + 4:row * 48 + 16].decode("ascii")
        expect_equal(s.cell(grid, row, 1), expected, f"user tone grid row {row + 1}")
    s.quit()
    expect_equal(read_file(os.path.join(s.data_dir, "buffer.dat")), saved_buffer, "buffer.dat after loading")


def write_tone_to_location(s, name, location, answer="Replace"):
    """The tone editor's WRITE for part 1: `name` typed, user location `location` (1-128)
    chosen, Write. The question a named record asks is answered with `answer`, and its text is
    returned; None when the program asked nothing."""
    s.click(s.find(s.main, "Part 1", ("push button",)))
    editor = s.window("Tones")
    s.click(s.find(editor, "WRITE", ("push button",)))
    window = s.window("Write Tone to RS")
    s.set_text(s.find(window, "Name", ("text",)), name)
    locations = s.find(window, "User locations", ("list",))
    s.click(s.find(locations, roles=("list item",), match=lambda n: n.name.startswith(f"{location:03d} ")))
    s.click(s.find(window, "Write", ("push button",)))
    try:
        question = s.window(WRITE_QUESTION, deadline=5)
    except JourneyFailure:
        question = None  # nothing to ask: the write went ahead
    asked = None
    if question is not None:
        asked = " ".join(n.name for n in s.find_all(question, roles=("label",)) if n.name.startswith("Replace"))
        s.click(s.find(question, answer, ("push button",)))
        wait_until(lambda: all(w.name != WRITE_QUESTION for w in s.frames()), what="the question to close")
    wait_until(lambda: all(w.name != "Write Tone to RS" for w in s.frames()), what="the write window to close")
    # The instrument writes its memory at its own pace: the send window goes when it is done.
    wait_until(lambda: all(w.name != "Sending" for w in s.frames()), what="the location's messages to be sent")
    return asked


def rename_and_write_tone(s):
    """Writes the tone of part 1 under a new name to user location 5 from the tone editor's
    WRITE window, answering the question before a named tone is replaced. The instrument's
    user tone 5 and record 5 of the user tone bank file then hold that tone with the new name."""
    before = read_file(os.path.join(s.data_dir, "tonebn0.dat"))
    asked = write_tone_to_location(s, "Journey Tone", 5)
    expect(asked and asked.startswith("Replace U:005 ") and asked.endswith(" with Journey Tone?"),
           f"the question before user tone 5 is replaced: {asked!r}")
    s.quit()
    memory = sysex.read_dt1_file(s.sim_memory_path)
    tone = memory[sysex.user_tone(4)]
    expect_equal(tone[TONE_NAME].decode("ascii"), "Journey Tone", "name of the instrument's user tone 5")
    bank = read_file(os.path.join(s.data_dir, "tonebn0.dat"))
    expect_equal(bank[4 * 48:5 * 48], tone, "record 5 of tonebn0.dat against the instrument's user tone 5")
    expect_equal(differing_bytes(bank, before) and min(differing_bytes(bank, before)) // 48, 4,
                 "the first tone record the write changed in tonebn0.dat")
    expect(max(differing_bytes(bank, before)) // 48 == 4, "the write changed other records of tonebn0.dat")


def write_tone_then_undo(s):
    """Receives the user tones, writes the tone of part 1 over user tone 5, a named tone (Replace
    to the question), and undoes the write with Edit > Undo. The instrument's user tone 5 and
    record 5 of tonebn0.dat then hold the replaced tone again, byte for byte; the write had
    reached both before."""
    s.quit()  # a fresh instrument at each start: quitting at once shows its first memory
    instrument_before = sysex.read_dt1_file(s.sim_memory_path)[sysex.user_tone(4)]
    s.start()
    # The program's copy of the user tones is first made the instrument's own: the undo puts
    # back what the program holds of the location.
    receive(s, "Tone User Bank")
    bank_before = read_file(os.path.join(s.data_dir, "tonebn0.dat"))
    asked = write_tone_to_location(s, "Undone Tone", 5)
    expect(asked is not None, "no question before the named user tone 5 was replaced")
    written = read_file(os.path.join(s.data_dir, "tonebn0.dat"))
    expect_equal(written[4 * 48 + 4:4 * 48 + 16].decode("ascii"), "Undone Tone ", "name of record 5 after the write")
    s.menu("&Edit", "Undo")
    wait_until(lambda: read_file(os.path.join(s.data_dir, "tonebn0.dat")) == bank_before,
               what="tonebn0.dat to hold the replaced tone again")
    s.quit()
    memory = sysex.read_dt1_file(s.sim_memory_path)
    tone = memory[sysex.user_tone(4)]
    expect(memory[sysex.part(0)][0:3] != bytes([0, 0, 4]), "part 1 still plays user tone 5 after the undo")
    diff = differing_bytes(tone, instrument_before)
    expect(len(tone) == len(instrument_before) and not diff,
           f"the instrument's user tone 5 after the undo differs from the replaced tone at bytes {diff}")
    expect_equal(read_file(os.path.join(s.data_dir, "tonebn0.dat")), bank_before, "tonebn0.dat after the undo")


def compare_copy_value(s):
    """Edit > Compare...: the edit buffer's tone of part 1 beside user tone 5, only the
    differing rows shown; one of them is selected and copied from B to A. The instrument's tone
    of part 1 then differs from before only in the name's bytes, which are user tone 5's."""
    s.quit()
    untouched = sysex.read_dt1_file(s.sim_memory_path)
    s.start()
    stored = read_file(os.path.join(s.data_dir, "tonebn0.dat"))[4 * 48:5 * 48]
    s.menu("&Edit", "Compare...")
    window = s.window("Compare")
    # On this desktop a combo box is named by its current text: the second box of side B.
    side_b = s.find(window, "Side B", ("panel",))
    place = s.find_all(side_b, roles=("combo box",))[1]
    if s.text_of(place) != "User":
        s.click(place)
        s.click(wait_until(lambda: next((n for w in s.frames() for n in s.find_all(w, "User", roles=("list item",))
                                         if s.extents(n).width > 0), None), what="the place 'User'"))
    number = s.find(window, "Number of B", ("spin button",))
    s.set_value(number, 5)
    wait_until(lambda: s.find(window, roles=("label",), match=lambda n: n.name.startswith("Sound B: User tone 5 "),
                              required=False), what="user tone 5 as side B")
    s.click(s.find(window, "Only differences", ("check box",)))
    table = s.find(window, "Parameters of A and B", ("table",))
    rows = table.queryTable().nRows
    expect(rows > 0, "the edit buffer's tone of part 1 and user tone 5 show no difference")
    # The two tones are named differently: the name is the value copied.
    labels = [s.cell(table, r, 2) for r in range(rows)]
    expect("Name" in labels, f"only {labels} differ")
    row = labels.index("Name")
    label, value = labels[row], s.cell(table, row, 4)
    cell = table.queryTable().getAccessibleAt(row, 3)
    s.click(cell)
    wait_until(lambda: cell.getState().contains(s.at.STATE_SELECTED), what=f"the row of {label!r} chosen")
    s.click(s.find(window, "Copy selected from B to A", ("push button",)))
    wait_until(lambda: s.find(window, roles=("label",), required=False,
                              match=lambda n: n.name.startswith("Comparison: ") and n.name.endswith(" - 1 value copied")),
               what="the copy to be reported")
    wait_until(lambda: table.queryTable().nRows == rows - 1, what=f"{label!r} to leave the differing rows")
    s.quit()
    memory = sysex.read_dt1_file(s.sim_memory_path)
    before, after = untouched[sysex.part_tone(0)], memory[sysex.part_tone(0)]
    changed = differing_bytes(before, after)
    expect(changed, f"the instrument's tone of part 1 did not change ({label!r} copied as {value!r})")
    expect(all(i in range(TONE_NAME.start, TONE_NAME.stop) for i in changed),
           f"copying {label!r} changed the bytes {changed} of the tone of part 1")
    expect_equal([after[i] for i in changed], [stored[i] for i in changed],
                 f"{label!r} in the instrument's tone of part 1 against user tone 5")
    expect_equal(memory[sysex.user_tone(4)], untouched[sysex.user_tone(4)], "the instrument's user tone 5")


PART_LEVEL = 3


def tone_bank_grid(s, bank_button):
    """View > Tone Banks with a bank button pressed; the grid that shows, read by the name of
    its bank, its columns by theirs."""
    s.menu("&View", "Tone Banks")
    dock = s.window("Banks")
    s.click(s.find(dock, bank_button, ("push button",)))
    name = "User Tones" if bank_button == "USER" else f"Preset Tones {bank_button}"
    grid = s.find(dock, name, ("table",), what=f"the tone grid {name!r}")
    table = grid.queryTable()
    expect_equal([table.getColumnDescription(c) for c in range(table.nColumns)], ["Number", "Name"],
                 f"the columns of {name!r}")
    return grid


def mixer_tones_and_levels(s):
    """Chooses preset tones for parts 2 and 3 in the tone grid and sets the levels of parts 1
    and 3 with the mixer's faders (top: largest, bottom: smallest). The instrument's parts then
    name those tones and hold those levels, and its part tones are the chosen preset tones."""
    choices = {1: 4, 2: 12}  # part index -> row of preset bank 1 (rows in view)
    for part, row in choices.items():
        s.click(s.find(s.main, f"Part {part + 1}", ("push button",)))
        grid = tone_bank_grid(s, "P1")
        cell = grid.queryTable().getAccessibleAt(row, 1)
        s.click(cell)
        wait_until(lambda c=cell: c.getState().contains(s.at.STATE_SELECTED), what=f"tone row {row + 1} chosen")
        s.click(s.find(s.window("Banks"), "Close", ("push button",)))
    s.menu("MIXER")
    mixer = s.window("Mixer")
    s.click(s.find(mixer, "Level", ("list item",)))
    for name, at_top in (("Part 1 Level", True), ("Part 3 Level", False)):
        fader = s.find(mixer, name)
        box = s.extents(fader)
        s.click(fader, at=(box.width // 2, 1 if at_top else box.height - 2))
    s.quit()
    memory = sysex.read_dt1_file(s.sim_memory_path)
    presets = read_file(os.path.join(s.data_dir, "tonebn1.dat"))
    for part, row in choices.items():
        expect_equal(tuple(memory[sysex.part(part)][0:3]), (1, 0, row), f"tone reference of part {part + 1}")
        preset = presets[row * 48:(row + 1) * 48]
        expect_equal(memory[sysex.part_tone(part)][TONE_NAME], preset[TONE_NAME], f"tone name of part {part + 1}")
    expect_equal(memory[sysex.part(0)][PART_LEVEL], 127, "level of part 1")
    expect_equal(memory[sysex.part(2)][PART_LEVEL], 0, "level of part 3")


def dismiss_messages(s, within=3):
    """Closes the program's message windows (caption PATCHORA, one OK button) that show up
    within `within` seconds; returns their texts."""
    texts = []
    end = time.monotonic() + within
    while time.monotonic() < end:
        for w in s.frames():
            if w.getRoleName() == "dialog" and w.name in (rig.MAIN_CAPTION, "Patchora"):
                texts.append(" ".join(n.name for n in s.find_all(w, roles=("label",))))
                s.click(s.find(w, "OK", ("push button",)))
                wait_until(lambda d=w: not s.showing(d), what="the message to close")
        time.sleep(0.3)
    return texts


def start_answering_yes(s):
    """Starts the program again and answers Yes to the question it asks at start; returns the
    question's text (a list of one, empty when nothing was asked)."""
    asked = []

    def accept(session):
        question = wait_until(lambda: next((w for w in session.frames() if w.getRoleName() in ("dialog", "alert")), None),
                              what="the question at start")
        asked.append(" ".join(n.name for n in session.find_all(question, roles=("label",))))
        session.click(session.find(question, "Yes", ("push button",)))

    s.start(at_start=accept)
    return asked


BUILT_IN_MEMORY = "builtin-instrument.syx"


def killed_mid_edit_is_offered_back(s):
    """Edits the cutoff of part 1's tone, kills the program (SIGKILL) a little later and starts
    it again: it offers the session back, dated. Accepted, the session stays journalled until it
    is saved: killed again before any edit, the next start offers the same edits once more. The
    edit buffer is then the edited one, byte for byte, kept in buffer.dat at the next exit."""
    s.restart()
    journal = os.path.join(s.data_dir, "buffer.journal")
    instrument = os.path.join(s.data_dir, BUILT_IN_MEMORY)
    tone = sysex.part_tone(0)
    # Choosing the part fetches its tone from the instrument, which kept it from the last run.
    untouched = sysex.read_dt1_file(instrument)[tone]
    s.click(s.find(s.main, "Part 1", ("push button",)))
    editor = s.window("Tones")
    cutoff = s.find(editor, "Cutoff Frequency", ("slider",))
    # Three steps towards the side with room for them.
    step = 1 if untouched[TONE_CUTOFF] <= 124 else -1
    for _ in range(3):
        s.click(s.find(editor, "Cutoff Frequency up" if step > 0 else "Cutoff Frequency down", ("push button",)))
    shown = s.value_of(cutoff)

    def kept():
        # Within seconds of the last click both the journal and the built-in instrument's memory
        # hold the edited tone.
        if not (os.path.exists(journal) and os.path.exists(instrument)):
            return False
        edited_tone = sysex.read_dt1_file(journal).get(tone)
        return edited_tone not in (None, untouched) and edited_tone[TONE_CUTOFF] == untouched[TONE_CUTOFF] + 3 * step \
            and sysex.read_dt1_file(instrument).get(tone) == edited_tone
    wait_until(kept, what="the journal and the instrument's memory to hold the three clicks")
    edited = read_file(journal)
    s.kill()

    for run in ("after the crash", "after a second crash before any edit"):
        asked = start_answering_yes(s)
        expect(asked and re.search(r"Restore the session of \d+ \w+ \d\d:\d\d\?", asked[0]),
               f"the start {run} asked {asked!r}")
        expect(os.path.exists(journal), f"the journal went {run}, before the restored session was saved")
        expect_equal(read_file(journal), edited, f"the journal {run}")
        if run.startswith("after the crash"):
            # The part's tone comes from the instrument when the part is chosen: the built-in
            # instrument kept the edit, so the editor shows it.
            s.click(s.find(s.main, "Part 1", ("push button",)))
            wait_until(lambda: s.value_of(s.find(s.window("Tones"), "Cutoff Frequency", ("slider",))) == shown,
                       what=f"the editor to show the restored cutoff {shown}")
        s.kill()
    start_answering_yes(s)
    s.quit()
    expect(not os.path.exists(journal), "the journal was kept after the session was saved")
    expect_equal(read_file(os.path.join(s.data_dir, "buffer.dat")), edited,
                 "buffer.dat after the restored session")


def library_change_killed_is_offered_back(s):
    """Loads a tone library of three tones and deletes the middle one, kills the program
    (SIGKILL) a little later and starts it again: it offers the session back, and once accepted
    the Tone Library shows the two tones left, still unsaved, while the file holds all three.
    Quitting then names the unsaved library and its file; Discard leaves the file as it was."""
    s.restart()
    three = read_file(os.path.join(s.data_dir, "tonebn0.dat"))[:3 * 48]
    names = [n.strip() for n in tone_names(three)]
    path = os.path.join(s.files_dir, "three.rtl")
    with open(path, "wb") as f:
        f.write(three)

    def open_library(session):
        session.click(session.find(session.main, "Part 1", ("push button",)))
        session.menu("&LIBRARIAN", window=session.window("Tones"))
        return session.window("Tone Library")

    def shown(library):
        return [r.strip() for r in library_rows(s, library)]

    library = open_library(s)
    s.menu("&File", "&Load Tone Library File", window=library)
    file_dialog(s, path)
    wait_until(lambda: shown(library) == names, what="the three tones of the loaded library")
    s.click(s.find(library, "Tones", ("table",)).queryTable().getAccessibleAt(1, 1))
    s.menu("&Edit", "&Delete", window=library)
    left = [names[0], names[2]]
    wait_until(lambda: shown(library) == left, what="two tones after the delete")
    journal = os.path.join(s.data_dir, "tone-library.journal")
    # Written within a second of the change.
    wait_until(lambda: os.path.exists(journal), what="the journal of the library change in the data folder")
    s.kill()

    asked = start_answering_yes(s)
    expect(asked and "Restore the session of" in asked[0], f"the start asked {asked!r}")
    expect(os.path.exists(journal), "the journal went before the restored library was saved")
    library = open_library(s)
    wait_until(lambda: shown(library) == left, what="the two tones left, taken back after the restart")
    file_line = next((n.name for n in s.find_all(library, roles=("label",)) if n.name.startswith("File:")), "")
    expect("three.rtl" in file_line and "unsaved" in file_line, f"the library's file line reads {file_line!r}")
    expect_equal(read_file(path), three, "the library file, not saved since")

    question_text = []

    def discard(session):
        question = wait_until(
            lambda: next((w for w in session.frames()
                          if w.getRoleName() in ("dialog", "alert")
                          and session.find(w, "Discard", ("push button",), required=False) is not None), None),
            what="the question about unsaved libraries")
        question_text.append(" ".join(session.text_of(n) for n in session.find_all(question, roles=("label",))))
        session.click(session.find(question, "Discard", ("push button",)))

    s.quit(answer=discard)
    expect(question_text and "Tone Library: three" in question_text[0] and path in question_text[0],
           f"the question at the end read {question_text!r}")
    expect_equal(read_file(path), three, "the library file after its changes were discarded")


# Text no export may carry: an invented web address or person, or fill-in words.
PLACEHOLDERS = ("http", "www.", ".invalid", "example.", "todo", "fixme", "lorem", "placeholder", "your name")


def export_cubase_and_cakewalk(s):
    """Creates the Cubase patch-name script and the Cakewalk instrument definitions from the
    patch viewer. Both files name every user tone of the data folder's bank."""
    s.menu("&File", "Patch Viewer")
    viewer = s.window("Patch View")
    cubase = os.path.join(s.files_dir, "journey.txt")
    cakewalk = os.path.join(s.files_dir, "journey.ins")
    for button, path in (("Create Cubase Script", cubase), ("Create Cakewalk Instrument Definition File", cakewalk)):
        s.click(s.find(viewer, button, ("push button",)))
        file_dialog(s, path)
        said = dismiss_messages(s)
        expect(any(path in text for text in said), f"{button!r} did not confirm with the path: {said}")
    tones = read_file(os.path.join(s.data_dir, "tonebn0.dat"))
    tone_names = [tones[n * 48 + 4:n * 48 + 16].decode("ascii").rstrip() for n in range(128)]
    for path in (cubase, cakewalk):
        expect(os.path.exists(path), f"{os.path.basename(path)} was not written")
        text = read_file(path).decode("latin-1")
        missing = [n for n in tone_names if n not in text]
        expect(not missing, f"{os.path.basename(path)} lacks {len(missing)} user names, e.g. {missing[:3]}")
        found = [p for p in PLACEHOLDERS if p in text.lower()]
        expect(not found, f"{os.path.basename(path)} holds placeholder text {found}")


def tone_names(bank):
    return [bank[n * 48 + 4:n * 48 + 16].decode("ascii") for n in range(len(bank) // 48)]


def library_rows(s, library):
    entries = s.find(library, "Tones", ("table",))
    table = entries.queryTable()
    return [s.cell(entries, r, 1) for r in range(table.nRows)]


def tone_library_filter_save_reopen(s):
    """Builds a tone library from the user tone bank saved as a file, filters it by name, saves
    it as a tone library (.rtl) and as a tone bank (.rtb), and opens both again: each holds the
    128 tones in their order, and the tone bank file carries the user tones' bytes."""
    bank_file = os.path.join(s.files_dir, "user.rtb")
    data_file(s, "save", "Tone User Bank", bank_file)
    user_bank = read_file(os.path.join(s.data_dir, "tonebn0.dat"))
    names = tone_names(user_bank)
    s.click(s.find(s.main, "Part 1", ("push button",)))
    s.menu("&LIBRARIAN", window=s.window("Tones"))
    library = s.window("Tone Library")
    s.menu("&File", "&Load Tone Library File", window=library)
    file_dialog(s, bank_file)
    wait_until(lambda: len(library_rows(s, library)) == 128, what="128 tones in the library")
    filter_box = s.find(library, "Filter by name", ("text",))
    s.set_text(filter_box, "Piano")
    expected = [n for n in names if "piano" in n.lower()]
    expect(expected, "the user bank has no tone named Piano to filter for")
    wait_until(lambda: [r.strip() for r in library_rows(s, library)] == [n.strip() for n in expected],
               what=f"the {len(expected)} Piano tones after filtering")
    s.set_text(filter_box, "")
    wait_until(lambda: len(library_rows(s, library)) == 128, what="all tones after clearing the filter")
    for name, file_type in (("journey.rtl", "Tone Library"), ("journey.rtb", "RS Tone Bank File")):
        path = os.path.join(s.files_dir, name)
        s.menu("&File", "&Save Tone Library File", window=library)
        file_dialog(s, path, file_type)
        expect(not dismiss_messages(s, 2), f"a message after saving {name}")
        expect(os.path.exists(path), f"{name} was not written")
        if name.endswith(".rtb"):
            memory = sysex.read_dt1_file(path)
            expect_equal(sysex.user_tone_bank(memory), user_bank, f"the tones in {name}")
        # The saved file is listed already (the library now carries its name): loading it
        # again selects it and adds no row. A copy of it under another name is one more
        # library in the list, shown with all its tones as read from the file.
        libraries = s.find(library, "Libraries", ("table",))
        opened = libraries.queryTable().nRows
        s.menu("&File", "&Load Tone Library File", window=library)
        file_dialog(s, path)
        dismiss_messages(s, 2)
        expect_equal(libraries.queryTable().nRows, opened, f"libraries listed after loading {name} again")
        copy = os.path.join(s.files_dir, "reopened-" + name)
        shutil.copyfile(path, copy)
        s.set_text(filter_box, "zzz")  # the shown rows must come from the reopened file
        s.menu("&File", "&Load Tone Library File", window=library)
        file_dialog(s, copy)
        wait_until(lambda: libraries.queryTable().nRows == opened + 1, what=f"a copy of {name} in the list of libraries")
        s.set_text(filter_box, "")
        wait_until(lambda: [r.strip() for r in library_rows(s, library)] == [n.strip() for n in names],
                   what=f"the 128 tones of {name} reopened")


def found_rows(s, window):
    """The names shown in the Find window's results."""
    table = s.find(window, "Found sounds", ("table",))
    return [s.cell(table, r, 1) for r in range(table.queryTable().nRows)]


def click_found(s, window, name):
    table = s.find(window, "Found sounds", ("table",))
    rows = found_rows(s, window)
    expect(name in rows, f"{name!r} among the found sounds {rows}")
    s.click(table.queryTable().getAccessibleAt(rows.index(name), 1))


def find_and_choose(s, field, text, name, what):
    """Opens the Find window from the View menu, types `text` into its `field` ("Search" or
    "Tag"), waits until `name` is the only result and chooses it; returns the window."""
    s.menu("&View", "Find Sounds")
    window = s.window("Find")
    s.set_text(s.find(window, field, ("text",)), text)
    wait_until(lambda: found_rows(s, window) == [name], what=what)
    click_found(s, window, name)
    return window


def catalogue_tag_find_send(s):
    """A tone library saved into the data folder is found from the tool bar's search field;
    the tone is tagged, found again by its tag (also after a restart) and sent to the edit
    buffer. The instrument's tone of part 1 then holds its bytes, and the library file is
    unchanged: tags live in the catalogue only."""
    s.quit()
    preset = read_file(os.path.join(s.data_dir, "tonebn1.dat"))
    tone = bytearray(preset[10 * 48:11 * 48])
    tone[TONE_NAME] = b"Journey Pad "
    tone[TONE_CUTOFF] = 5
    library = os.path.join(s.data_dir, "journey.rtl")
    with open(library, "wb") as f:
        f.write(bytes(tone) + preset[20 * 48:21 * 48])
    s.start()
    field = s.find(s.main, "Find sounds", ("text",))
    s.set_text(field, "journey pad")
    s.click(field)
    s.key(0xff0d)  # Return
    window = s.window("Find")
    wait_until(lambda: found_rows(s, window) == ["Journey Pad"], what="the library's tone found by its name")
    click_found(s, window, "Journey Pad")
    s.set_text(s.find(window, "Tags to add", ("text",)), "journey-tag")
    s.click(s.find(window, "Add Tags", ("push button",)))
    table = s.find(window, "Found sounds", ("table",))
    wait_until(lambda: s.cell(table, 0, 4) == "journey-tag", what="the tag in the results")

    s.quit()
    s.start()
    window = find_and_choose(s, "Tag", "journey-tag", "Journey Pad", "the tone found by its tag after a restart")
    s.click(s.find(window, "Send to Buffer", ("push button",)))
    s.quit()
    memory = sysex.read_dt1_file(s.sim_memory_path)
    expect_equal(memory[sysex.part_tone(0)], bytes(tone), "the instrument's tone of part 1")
    expect_equal(read_file(library), bytes(tone) + preset[20 * 48:21 * 48], "the library file after tagging")


def find_compare_copy(s):
    """A tone of a library file in the data folder is found in the Find window and opened in
    Compare beside the edit buffer's tone of part 1; its cutoff is copied from B to A. The
    instrument's tone of part 1 then differs from before only in the cutoff, which is the
    library tone's."""
    s.quit()
    untouched = sysex.read_dt1_file(s.sim_memory_path)
    preset = read_file(os.path.join(s.data_dir, "tonebn1.dat"))
    tone = bytearray(untouched[sysex.part_tone(0)])
    tone[TONE_NAME] = b"Journey Far "
    tone[TONE_CUTOFF] = 3 if tone[TONE_CUTOFF] != 3 else 9
    library = os.path.join(s.data_dir, "journey.rtl")
    with open(library, "wb") as f:
        f.write(bytes(tone) + preset[20 * 48:21 * 48])
    s.start()
    # The edit buffer is the instrument's, so that A and B differ in the name and the cutoff.
    receive(s, "All Buffer Data")
    window = find_and_choose(s, "Search", "journey far", "Journey Far", "the library's tone found by its name")
    s.click(s.find(window, "Compare", ("push button",)))
    compare = s.window("Compare")
    wait_until(lambda: s.find(compare, roles=("label",), required=False,
                              match=lambda n: n.name.startswith("Sound B: ") and "Journey Far" in n.name),
               what="the found tone as side B")
    s.click(s.find(compare, "Only differences", ("check box",)))
    table = s.find(compare, "Parameters of A and B", ("table",))
    wait_until(lambda: "Cutoff Frequency" in [s.cell(table, r, 2) for r in range(table.queryTable().nRows)],
               what="the cutoff among the differing rows")
    labels = [s.cell(table, r, 2) for r in range(table.queryTable().nRows)]
    row = labels.index("Cutoff Frequency")
    cell = table.queryTable().getAccessibleAt(row, 3)
    s.click(cell)
    wait_until(lambda: cell.getState().contains(s.at.STATE_SELECTED), what="the cutoff row chosen")
    s.click(s.find(compare, "Copy selected from B to A", ("push button",)))
    wait_until(lambda: table.queryTable().nRows == len(labels) - 1, what="the cutoff to leave the differing rows")
    s.quit()
    memory = sysex.read_dt1_file(s.sim_memory_path)
    before, after = untouched[sysex.part_tone(0)], memory[sysex.part_tone(0)]
    expect_equal(differing_bytes(before, after), [TONE_CUTOFF], "the bytes of part 1's tone that changed")
    expect_equal(after[TONE_CUTOFF], tone[TONE_CUTOFF], "the instrument's cutoff of part 1")


def find_paste_save_library(s):
    """A new tone library is made in the tone library window; a tone of a library file in the
    data folder is found in the Find window and pasted into it with "Paste into Library"; the
    library shows it as unsaved, and saving it as a tone library file writes exactly the found
    tone's bytes."""
    s.quit()
    preset = read_file(os.path.join(s.data_dir, "tonebn1.dat"))
    tone = bytearray(preset[12 * 48:13 * 48])
    tone[TONE_NAME] = b"Journey Keep"
    tone[TONE_CUTOFF] = 7 if tone[TONE_CUTOFF] != 7 else 11
    with open(os.path.join(s.data_dir, "journey.rtl"), "wb") as f:
        f.write(bytes(tone) + preset[30 * 48:31 * 48])
    s.start()
    s.click(s.find(s.main, "Part 1", ("push button",)))
    s.menu("&LIBRARIAN", window=s.window("Tones"))
    s.menu("&File", "&New", window=s.window("Tone Library"))
    window = find_and_choose(s, "Search", "journey keep", "Journey Keep", "the library's tone found by its name")
    s.click(s.find(window, "Paste into Library", ("push button",)))
    library = s.window("Tone Library")
    wait_until(lambda: [r.strip() for r in library_rows(s, library)] == ["Journey Keep"],
               what="the found tone as the new library's only entry")
    wait_until(lambda: s.find(library, roles=("label",), required=False,
                              match=lambda n: "unsaved changes" in n.name),
               what="the library marked as holding unsaved changes")
    path = os.path.join(s.files_dir, "found.rtl")
    s.menu("&File", "&Save Tone Library File", window=library)
    file_dialog(s, path, "Tone Library")
    expect(not dismiss_messages(s, 2), "a message after saving found.rtl")
    wait_until(lambda: os.path.exists(path), what="found.rtl written")
    expect_equal(read_file(path), bytes(tone), "the saved library's bytes")


# Every window the main window's menus open: the menu path, and the window's caption (None for
# a caption that shows changing state, such as the MIDI setup's connection text).
MAIN_MENU_WINDOWS = [
    (("&File", "&Load  RS Data File"), None),
    (("&File", "&Save  RS Data File"), None),
    (("&File", "RS-Buffer Library"), None),
    (("&File", "Patch Viewer"), "Patch View"),
    (("&Edit", "&Copy"), "Copy"),
    (("&Edit", "&Paste"), None),
    (("&Edit", "Compare..."), "Compare"),
    (("&Midi Setup ",), None),
    (("&View", "System"), "RS - System"),
    (("&View", "Tones"), "Tones"),
    (("&View", "Performance"), None),
    (("&View", "Drums"), None),
    (("&View", "Arpeggiator"), "Arpeggiator"),
    (("&View", "Multi-Effects"), None),
    (("&View", "Performance Bank"), "Banks"),
    (("&View", "Tone Banks"), "Banks"),
    (("&View", "Drum Kits"), "Banks"),
    (("&View", "Receive RS Data"), RECEIVE),
    (("&View", "Transmit RS Data"), None),
    (("&Settings", "&Library Folders..."), "Library Folders"),
    (("MIXER",), "Mixer"),  # shown and hidden by the same menu entry
    (("&Help", "Help Contents"), None),
    (("&Help", "About"), "About..."),
]


def open_every_window(s):
    """Opens every window the main window's menus reach and closes it again. Looking changes
    nothing: the instrument's memory at the end is the memory of a run that did nothing."""
    s.quit()
    untouched = sysex.read_dt1_file(s.sim_memory_path)
    s.start()
    for path, caption in MAIN_MENU_WINDOWS:
        before = s.window_keys()
        s.menu(*path)
        opened = wait_until(lambda: [w for w in s.windows() if s.window_key(w) not in before],
                            what=f"a window from {' > '.join(path)}")
        for w in opened:
            s.check_window(w)
        if caption is not None:
            expect(any(w.name == caption for w in opened),
                   f"{' > '.join(path)} opened {[w.name for w in opened]}, not {caption!r}")
        for w in opened:
            name = w.name
            if path == ("MIXER",):
                s.menu("MIXER")
                how = "MIXER"
            else:
                how = s.close_window(w)
            print(f"{' > '.join(path)}: {name!r} closed by {how}")
        wait_until(lambda: not [w for w in s.windows() if s.window_key(w) not in before],
                   what=f"the windows from {' > '.join(path)} to close")
    # A window closed with its close box is there again for the next mode switch.
    s.menu("&View", "Tones")
    s.close_window(s.window("Tones"), prefer_close_box=True)
    s.menu("&View", "Performance")
    s.close_window(s.window("Performance"))
    s.menu("&View", "Tones")
    s.close_window(s.window("Tones"))
    s.quit()
    memory = sysex.read_dt1_file(s.sim_memory_path)
    changed = [a for a in untouched if memory.get(a) != untouched[a]]
    expect(not changed, f"opening windows changed the instrument's blocks at {[bytes(a).hex(' ') for a in changed[:5]]}")


def mutate_in_window(s):
    """Edit > Mutate... for the tone editor in front, the amount at 100 %, "Mutate": returns how
    many values the window says changed."""
    s.menu("&Edit", "Mutate...")
    window = s.window("Mutate - Tones")
    s.set_value(s.find(window, "Amount", ("slider",)), 100)
    s.click(s.find(window, "Mutate", ("push button",)))
    result = s.find(window, roles=("label",), match=lambda n: "values differ" in n.name, what="the mutation's result")
    text = result.name
    s.close_window(window)
    return int(text.split(":")[1].split()[0])


def mutate_tone_and_undo(s):
    """Mutates the tone of part 1 at 100 % and undoes it from the main window's Edit menu, then
    mutates the tone of part 2. The instrument's tone of part 1 is then what it held at the
    start again, the tone of part 2 unlike what it held."""
    s.quit()
    start = sysex.read_dt1_file(s.sim_memory_path)
    s.start()
    s.click(s.find(s.main, "Part 1", ("push button",)))
    s.window("Tones")
    expect(mutate_in_window(s) > 0, "the mutation changed values of part 1")
    # The entries' captions say when the mutation is the step to undo, and when it is undone.
    def offers(caption):
        return lambda: any(c == caption or c.startswith(caption + "\t") for c in s.history_captions())
    wait_until(offers("Undo Mutate"), what=f"Edit > Undo Mutate, the menu offering {s.history_captions()}")
    s.menu("&Edit", "Undo Mutate")
    wait_until(offers("Redo Mutate"), what="the mutation undone (Edit > Redo Mutate)")
    s.click(s.find(s.main, "Part 2", ("push button",)))
    expect(mutate_in_window(s) > 0, "the mutation changed values of part 2")
    s.quit()
    memory = sysex.read_dt1_file(s.sim_memory_path)
    expect_equal(differing_bytes(memory[sysex.part_tone(0)], start[sysex.part_tone(0)]), [],
                 "bytes of the tone of part 1 unlike the untouched tone after the undo")
    expect(differing_bytes(memory[sysex.part_tone(1)], start[sysex.part_tone(1)]),
           "the mutated tone of part 2 reached the instrument")


def finish_transfer(s, window_name, done_text):
    """The transfer window that Back Up or Restore Instrument... started by itself: waits for
    `done_text`, then closes it with Exit."""
    window = s.window(window_name)
    wait_until(lambda: s.find(window, done_text, ("label",), required=False), deadline=180,
               what=f"the transfer window to say {done_text!r}")
    s.click(s.find(window, "Exit", ("push button",)))
    wait_until(lambda: all(w.name != window_name for w in s.frames()), what=f"{window_name!r} to close")


def reset_built_in_instrument(s):
    """MIDI setup > "Reset Built-in Instrument...", answered Yes."""
    s.menu("&Midi Setup ")
    # Its caption names the connection: the window is the one that holds the button.
    setup = wait_until(lambda: next((w for w in s.frames() if s.find(
        w, "Reset Built-in Instrument...", ("push button",), required=False)), None), what="the MIDI setup window")
    s.click(s.find(setup, "Reset Built-in Instrument...", ("push button",)))
    question = wait_until(lambda: next((w for w in s.frames() if w.getRoleName() in ("dialog", "alert")
                                        and s.find(w, "Yes", ("push button",), required=False)), None),
                          what="the question before the reset")
    s.click(s.find(question, "Yes", ("push button",)))
    wait_until(lambda: s.showing(question) is False, what="the question to close")
    s.close_window(setup)


def built_in_instrument_keeps_its_memory(s):
    """Sets the cutoff of part 1's tone and ends with File > Exit. The next start chooses part 1,
    which asks the instrument for its tone: the built-in instrument kept its memory as a real
    one does, so the editor shows the edited cutoff. Its reset in the MIDI setup then gives it
    the memory it started with again, as the first run had it."""
    s.quit()
    power_on = read_file(s.sim_memory_path)
    s.start()
    s.click(s.find(s.main, "Part 1", ("push button",)))
    editor = s.window("Tones")
    for _ in range(2):
        s.click(s.find(editor, "Cutoff Frequency up", ("push button",)))
    cutoff = s.find(editor, "Cutoff Frequency", ("slider",))
    shown = s.value_of(cutoff)
    s.quit()
    edited = sysex.read_dt1_file(s.sim_memory_path)[sysex.part_tone(0)]
    expect(edited != sysex.read_dt1_bytes(power_on)[sysex.part_tone(0)], "the edit reached the instrument")

    s.start()
    s.click(s.find(s.main, "Part 2", ("push button",)))
    s.click(s.find(s.main, "Part 1", ("push button",)))
    wait_until(lambda: s.value_of(s.find(s.window("Tones"), "Cutoff Frequency", ("slider",))) == shown,
               what=f"the editor to show the kept cutoff {shown}")
    reset_built_in_instrument(s)
    s.quit()
    expect_equal(read_file(s.sim_memory_path), power_on, "the instrument's memory after its reset")


def answer_restore_question(s, file_name):
    """Restore Instrument asks first, naming the file; OK restores."""
    question = wait_until(lambda: next((w for w in s.frames() if w.getRoleName() in ("dialog", "alert")
                                        and w.name == rig.MAIN_CAPTION), None), what="the question before the restore")
    asked = " ".join(n.name for n in s.find_all(question, roles=("label",)))
    expect(file_name in asked, f"the question names the backup file: {asked!r}")
    s.click(s.find(question, "OK", ("push button",)))


def back_up_and_restore(s):
    """Backs the whole instrument up in one step (with an edit in its buffer): the backup file
    is the instrument's memory byte for byte. A fresh instrument, which differs from it, is
    then restored from the file in one step and holds the same bytes again."""
    s.click(s.find(s.main, "Part 1", ("push button",)))
    s.click(s.find(s.window("Tones"), "Cutoff Frequency up", ("push button",)))
    backup = os.path.join(s.files_dir, "whole-instrument.syx")
    # The file first, then the receive.
    s.menu("&File", "&Back Up Instrument...")
    file_dialog(s, backup)
    finish_transfer(s, RECEIVE, "WHOLE INSTRUMENT RECEIVED!")
    s.quit()
    saved = read_file(backup)
    held = read_file(s.sim_memory_path)
    expect_equal(len(saved), len(held), "size of the backup against the instrument's memory")
    diff = differing_bytes(saved, held)
    expect(not diff, f"the backup differs from the instrument's memory at {len(diff)} bytes, first {diff[:5]}")

    # The built-in instrument keeps its memory between runs; the MIDI setup's reset gives it the
    # memory it started with again.
    s.start()
    reset_built_in_instrument(s)
    s.quit()
    fresh = read_file(s.sim_memory_path)
    expect(fresh != saved, "a fresh instrument already holds the backup, so a restore would prove nothing")
    s.start()
    s.menu("&File", "&Restore Instrument...")
    file_dialog(s, backup)
    answer_restore_question(s, "whole-instrument.syx")
    finish_transfer(s, "Transmit RS Data", "WHOLE INSTRUMENT SENT! - VERIFIED")
    s.quit()
    restored = read_file(s.sim_memory_path)
    diff = differing_bytes(restored, saved)
    expect(len(restored) == len(saved) and not diff,
           f"the restored instrument differs from the backup at {len(diff)} bytes, first {diff[:5]}")


def with_renamed_user_tones(backup):
    """The backup's bytes with the first letter of every user tone's name changed (checksums
    made right), so that every user tone of a fresh instrument differs from it."""
    data = bytearray(backup)
    i = 0
    while i < len(data):
        end = data.index(0xF7, i)
        if data[i + 6] == 0x05 and data[i + 8:i + 10] == b"\x00\x00":  # 05 n 00 00: user tone n
            name = i + 10 + TONE_NAME_OFFSET
            data[name] = ord("Q") if data[name] != ord("Q") else ord("R")
            data[end - 1] = sysex.checksum(data[i + 6:end - 1])
        i = end + 1
    return bytes(data)


def restore_with_a_lost_message(s):
    """A restore on a cable that loses one message still ends with the instrument holding the
    whole backup: the read-back finds the user tone that did not arrive and sends it again, and
    the window says VERIFIED."""
    backup = os.path.join(s.files_dir, "whole-instrument.syx")
    s.menu("&File", "&Back Up Instrument...")
    file_dialog(s, backup)
    finish_transfer(s, RECEIVE, "WHOLE INSTRUMENT RECEIVED!")
    s.quit()
    changed = os.path.join(s.files_dir, "renamed-tones.syx")
    with open(changed, "wb") as f:
        f.write(with_renamed_user_tones(read_file(backup)))
    expected = read_file(changed)
    # A restore sends the system block (1 message), the performance bank (17 a performance),
    # then the tone bank: after the few messages of the start, message 2241 is a user tone.
    s.extra_args = ["--sim-drop-message", str(LOST_MESSAGE)]
    s.start()
    s.menu("&File", "&Restore Instrument...")
    file_dialog(s, changed)
    answer_restore_question(s, "renamed-tones.syx")
    finish_transfer(s, "Transmit RS Data", "WHOLE INSTRUMENT SENT! - VERIFIED")
    s.quit()
    restored = read_file(s.sim_memory_path)
    diff = differing_bytes(restored, expected)
    expect(len(restored) == len(expected) and not diff,
           f"the restored instrument differs from the backup at {len(diff)} bytes, first {diff[:5]}")


TONE_NAME_OFFSET = 4
LOST_MESSAGE = 1 + 128 * 17 + 64
def dt1(address, data, device=0x10):
    """One DT1 message to `address` carrying `data`."""
    body = bytes(address) + bytes(data)
    return bytes([0xF0, 0x41, device, 0x00, 0x3C, 0x12]) + body + bytes([sysex.checksum(body), 0xF7])


KEY_LEFT, KEY_RIGHT = 0xFF51, 0xFF53
SYNC = "Sync with Instrument"


def sync_two_changed_tones(s):
    """A tone bank file holds the instrument's user tones; then two of them are written over
    from the tone editor. File > Sync with Instrument... beside the file lists exactly those
    two; one arrow is turned towards the instrument with the mouse, the other with the keys;
    Apply sends them and reads them back. The instrument's user tones then equal the file's."""
    s.quit()  # quitting writes the built-in instrument's memory, as the journey starts it
    first = sysex.read_dt1_file(s.sim_memory_path)
    path = os.path.join(s.files_dir, "tones.rtb")
    with open(path, "wb") as f:
        f.write(b"".join(dt1(sysex.user_tone(n), first[sysex.user_tone(n)]) for n in range(128)))
    s.start()
    write_tone_to_location(s, "Synced Five", 5)
    write_tone_to_location(s, "Synced Nine", 9)

    s.menu("&File", "S&ync with Instrument...")
    window = s.window(SYNC)
    s.click(s.find(window, "Choose file", ("push button",)))
    file_dialog(s, path)
    s.click(s.find(window, "Compare", ("push button",)))
    status = lambda text: s.find(window, roles=("label",), required=False, match=lambda n: n.name == "Sync: " + text)
    wait_until(lambda: status("2 of 128 slots differ."), deadline=120, what="the compare to end")
    s.check_window(window)
    table = s.find(window, "Slots: last known, instrument, direction, file", ("table",))
    expect_equal(table.queryTable().nRows, 2, "slots listed")
    expect_equal([s.cell(table, r, 0) for r in range(2)], ["U:005", "U:009"], "the locations listed")
    expect_equal([s.cell(table, r, 3) for r in range(2)], ["Synced Five", "Synced Nine"], "the instrument's names")
    expect_equal([s.cell(table, r, 5) for r in range(2)],
                 [first[sysex.user_tone(n)][TONE_NAME].decode("ascii").rstrip() for n in (4, 8)], "the file's names")
    # The writes were verified, so the last known state holds them: it is the file that differs
    # from the base, and the arrows point to the instrument.
    expect_equal([s.cell(table, r, 4) for r in range(2)], ["to the instrument"] * 2, "the arrows as proposed")

    # Turned away and back, with the mouse on the first slot and the keys on the second.
    s.click(table.queryTable().getAccessibleAt(0, 4))
    wait_until(lambda: s.cell(table, 0, 4) != "to the instrument", what="the first arrow turned by the mouse")
    s.key(KEY_LEFT)
    wait_until(lambda: s.cell(table, 0, 4) == "to the instrument", what="the first arrow turned back by the keys")
    s.click(table.queryTable().getAccessibleAt(1, 3))
    s.key(KEY_RIGHT)  # onto the arrow cell
    s.key(KEY_RIGHT)  # the arrow to the file
    wait_until(lambda: s.cell(table, 1, 4) == "to the file", what="the second arrow turned by the keys")
    s.key(KEY_LEFT)
    wait_until(lambda: s.cell(table, 1, 4) == "to the instrument", what="the second arrow turned back by the keys")

    s.click(s.find(window, "Apply", ("push button",)))
    wait_until(lambda: status("2 slots sent to the instrument and verified."), deadline=120,
               what="the two slots to be sent and verified")
    s.quit()
    memory = sysex.read_dt1_file(s.sim_memory_path)
    for n in range(128):
        expect_equal(memory[sysex.user_tone(n)], first[sysex.user_tone(n)], f"the instrument's user tone {n + 1}")


# The editors of the View menu, and the mixer, which the MIXER entry shows and hides.
EDITOR_VIEWS = [("&View", "System"), ("&View", "Tones"), ("&View", "Performance"), ("&View", "Drums"),
                ("&View", "Arpeggiator"), ("&View", "Multi-Effects"), ("MIXER",)]
DRUM_LEVEL_BLOCK = 2


def other_than(value, wanted):
    """`wanted`, or the value beside it where the instrument holds it already."""
    return wanted if value != wanted else wanted + 1


def set_over_bus(s, control, value):
    """Sets a value control as an assistive technology does and waits until it shows it."""
    s.set_value(control, value)
    wait_until(lambda: s.value_of(control) == value, what=f"{control.name!r} to hold {value}")


def every_editor_over_the_bus(s):
    """Opens every editor (View menu, and the mixer): each showing control has an accessible
    name and each value control a value (the strict window check). Then sets over the bus, as
    a screen reader user does, the cutoff of part 1's tone, the performance's chorus level, the
    level of part 2 in the mixer and the drum level of key C1 (part 1, the current part at the
    start, and the first kit). A backup of the instrument taken
    then holds the four values; Edit > Undo four times puts each back to what the instrument
    held before."""
    s.quit()
    untouched = sysex.read_dt1_file(s.sim_memory_path)
    s.start()
    receive(s, "All Buffer Data")
    places = {
        "cutoff": (sysex.part_tone(0), TONE_CUTOFF),
        "chorus level": (sysex.performance_common(), PERF_CHORUS_LEVEL),
        "level of part 2": (sysex.part(1), PART_LEVEL),
        "drum level of C1": (sysex.temp_drum(0, DRUM_LEVEL_BLOCK), NOTE_C1),
    }
    was = {what: untouched[block][byte] for what, (block, byte) in places.items()}
    wanted = {"cutoff": other_than(was["cutoff"], 100), "chorus level": other_than(was["chorus level"], 90),
              "level of part 2": other_than(was["level of part 2"], 50),
              "drum level of C1": other_than(was["drum level of C1"], 77)}

    def set_cutoff():
        # View > Tones shows the tone overview; the part's button opens the tone editor, a window
        # of the same caption, checked as well.
        s.click(s.find(s.main, "Part 1", ("push button",)))
        editor = wait_until(lambda: next((w for w in s.windows() if w.name == "Tones" and s.find(
            w, "Cutoff Frequency", ("slider",), required=False)), None), what="the tone editor")
        s.check_window(editor, also="the tone editor")
        # The bus carries the number the window shows: the stored cutoff less 64.
        set_over_bus(s, s.find(editor, "Cutoff Frequency", ("slider",)), wanted["cutoff"] - TONE_OFFSET_BIAS)

    def set_chorus_level():
        set_over_bus(s, s.find(s.window("Performance"), "Chorus Level", ("spin button",)), wanted["chorus level"])

    def set_drum_level():
        drums = s.window("Drum Kit")
        s.click(s.find(drums, "LEVEL", ("list item",)))
        set_over_bus(s, s.find(drums, "Level C1", ("slider",)), wanted["drum level of C1"])

    def set_mixer_level():
        mixer = s.window("Mixer")
        s.click(s.find(mixer, "Level", ("list item",)))
        set_over_bus(s, s.find(mixer, "Part 2 Level", ("slider",)), wanted["level of part 2"])

    # The editors are modes of the main window: each value is set while its editor shows.
    setters = {("&View", "Tones"): set_cutoff, ("&View", "Performance"): set_chorus_level,
               ("&View", "Drums"): set_drum_level, ("MIXER",): set_mixer_level}
    for path in EDITOR_VIEWS:
        before = s.window_keys()
        s.menu(*path)
        opened = wait_until(lambda: [w for w in s.windows() if s.window_key(w) not in before],
                            what=f"a window from {' > '.join(path)}")
        for w in opened:
            s.check_window(w)
        if path in setters:
            setters[path]()

    backup = os.path.join(s.files_dir, "edited-over-the-bus.syx")
    s.menu("&File", "&Back Up Instrument...")
    file_dialog(s, backup)
    finish_transfer(s, RECEIVE, "WHOLE INSTRUMENT RECEIVED!")
    held = sysex.read_dt1_file(backup)
    for what, (block, byte) in places.items():
        expect_equal(held[block][byte], wanted[what], f"{what} the instrument holds after the edit over the bus")
    for _ in places:
        s.menu("&Edit", "Undo")
    s.quit()
    memory = sysex.read_dt1_file(s.sim_memory_path)
    for what, (block, byte) in places.items():
        expect_equal(memory[block][byte], was[what], f"{what} the instrument holds after the undo")


JOURNEYS = {
    "every_editor_over_the_bus": every_editor_over_the_bus,
    "back_up_and_restore": back_up_and_restore,
    "built_in_instrument_keeps_its_memory": built_in_instrument_keeps_its_memory,
    "restore_with_a_lost_message": restore_with_a_lost_message,
    "mutate_tone_and_undo": mutate_tone_and_undo,
    "catalogue_tag_find_send": catalogue_tag_find_send,
    "compare_copy_value": compare_copy_value,
    "find_compare_copy": find_compare_copy,
    "find_paste_save_library": find_paste_save_library,
    "tone_library_filter_save_reopen": tone_library_filter_save_reopen,
    "export_cubase_and_cakewalk": export_cubase_and_cakewalk,
    "killed_mid_edit_is_offered_back": killed_mid_edit_is_offered_back,
    "library_change_killed_is_offered_back": library_change_killed_is_offered_back,
    "mixer_tones_and_levels": mixer_tones_and_levels,
    "rename_and_write_tone": rename_and_write_tone,
    "write_tone_then_undo": write_tone_then_undo,
    "save_restart_load": save_restart_load,
    "drum_key_pitch": drum_key_pitch,
    "performance_chorus_level_and_tempo": performance_chorus_level_and_tempo,
    "open_every_window": open_every_window,
    "start_and_receive": start_and_receive,
    "tone_cutoff_resonance_undo_redo": tone_cutoff_resonance_undo_redo,
    "tone_values_as_heard": tone_values_as_heard,
    "sync_two_changed_tones": sync_two_changed_tones,
}


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(JOURNEYS))
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("journey", choices=sorted(JOURNEYS))
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    started = time.monotonic()
    try:
        with rig.Session(args.program, args.out, args.journey) as session:
            JOURNEYS[args.journey](session)
            if session.app is not None:
                session.quit()
    except rig.Skip as reason:
        print(f"SKIPPED: {reason}")
        return rig.SKIP
    except Exception as error:
        print(f"FAILED after {time.monotonic() - started:.0f} s: {type(error).__name__}: {error}")
        return 1
    print(f"passed in {time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
