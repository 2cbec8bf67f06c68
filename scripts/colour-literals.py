#!/usr/bin/env python3
"""Fails when window code holds a colour of its own instead of taking it from the theme.

Every colour of the windows is defined once, in src/kit/Theme.*; the folders of the windows
(src/app, src/editors, src/dialogs, src/transfer and the rest of src/kit) name theme roles only.
A colour literal is a style sheet colour (#rgb, #rrggbb, rgb(...), a style sheet of a widget's
own), a QColor built from numbers, a name or a hex value, or one of Qt's fixed colours.

Usage: colour-literals.py [SRC]      check the window folders under SRC
       colour-literals.py --self-test  check the patterns against lines that must and must not match
"""
import pathlib
import re
import sys

WINDOW_FOLDERS = ("app", "editors", "dialogs", "transfer", "kit")
ALLOWED = re.compile(r"^kit/Theme\.(h|cpp)$")

PATTERNS = [
    ("style sheet colour", re.compile(r"#[0-9a-fA-F]{3}(?:[0-9a-fA-F]{3}(?:[0-9a-fA-F]{2})?)?\b(?![\w(])")),
    ("style sheet colour function", re.compile(r"(?<![.>:\w])(?:rgba?|hsla?|hsva?)\s*\(")),
    ("style sheet of its own", re.compile(r"\bsetStyleSheet\s*\(")),
    ("colour from numbers or a name", re.compile(r"\bQColor(?:\s+\w+)?\s*[({]\s*(?:\d|0x|\"|QStringLiteral|QLatin1String|Qt::)")),
    ("colour from numbers", re.compile(r"\bQColor::from(?:Rgb|RgbF|Rgba64|Hsv|HsvF|Hsl|HslF|Cmyk|CmykF|String)\s*\(\s*(?:\d|0x|\"|QStringLiteral)")),
    ("colour from numbers", re.compile(r"\bqRgba?\s*\(")),
    ("fixed Qt colour", re.compile(r"\bQt::(?:black|white|red|green|blue|cyan|magenta|yellow|gray|darkGray|lightGray|"
                                   r"darkRed|darkGreen|darkBlue|darkCyan|darkMagenta|darkYellow|color0|color1)\b")),
]

# Preprocessor lines and include lines hold '#' but no colour.
PREPROCESSOR = re.compile(r"^\s*#\s*[a-z]+")


def Findings(line):
    if PREPROCESSOR.match(line):
        return []
    return [name for name, pattern in PATTERNS if pattern.search(line)]


def Check(src):
    faults = 0
    for folder in WINDOW_FOLDERS:
        for path in sorted((src / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            rel = path.relative_to(src).as_posix()
            if ALLOWED.match(rel):
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                for name in Findings(line):
                    print(f"{rel}:{number}: {name}: {line.strip()}")
                    faults += 1
    if faults:
        print(f"{faults} colour literal(s) in window code: give the colour a role in src/kit/Theme and use it")
        return 1
    return 0


MUST_MATCH = [
    'setStyleSheet(QStringLiteral("QLabel { color: white; }"));',
    'const QString k = QStringLiteral("color: #ff8c00;");',
    'const QString k = QStringLiteral("color: #fff;");',
    'const QString k = QStringLiteral("background: #80ff8c00;");',
    '"QTableView { background: rgb(0,0,0); }"',
    '"QTableView { background: rgba(0,0,0,10); }"',
    "const QColor kTrack(40, 40, 40);",
    "painter.fillRect(rect(), QColor(20, 20, 20));",
    'QColor c("orange");',
    "QColor{0x102030}",
    "QColor::fromRgb(0x102030)",
    "QColor::fromHsv(30, 255, 255)",
    "QBrush(Qt::black)",
    "p.setPen(on ? Qt::darkGray : lamp);",
    "auto c = qRgb(1, 2, 3);",
]
MUST_NOT_MATCH = [
    '#include "kit/Theme.h"',
    "#ifdef PATCHORA_HAVE_RTMIDI",
    "painter.fillRect(rect(), ThemeColourOf(ThemeColour::Track));",
    "picture.fill(Qt::transparent);",
    "const QColor lit = QColor::fromRgb(static_cast<QRgb>(Column(c).lamp));",
    "m_colours->findData(QColor::fromRgb(colour.rgb()));",
    'label->setText(QStringLiteral("Part #1"));',
    "QColor ListingFontDialog::chosenColour() const;",
    'SetLook(view, QStringLiteral("grid"));',
    "// the #define below",
]


def SelfTest():
    wrong = [line for line in MUST_MATCH if not Findings(line)] + [line for line in MUST_NOT_MATCH if Findings(line)]
    for line in wrong:
        print("wrongly judged:", line)
    return 1 if wrong else 0


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
        sys.exit(SelfTest())
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
    sys.exit(Check(root))
