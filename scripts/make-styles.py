#!/usr/bin/env python3
"""Writes the shipped style sheets in resources/styles from one template.

Each sheet starts with a comment: its first line is the style's name, the lines
"role: #rrggbb" below it are the palette the program sets with the sheet. The list's
row colours come from the program's colour sets, keyed by the style's name, so the
grid and the profile list are not styled here.

Run from the source folder: scripts/make-styles.py
"""

import pathlib

PALETTE_ROLES = [
    "window", "windowtext", "base", "alternatebase", "text", "button", "buttontext",
    "brighttext", "highlight", "highlightedtext", "light", "midlight", "mid", "dark",
    "shadow", "link", "linkvisited", "tooltipbase", "tooltiptext", "placeholdertext",
    "disabledtext",
]

STYLES = {
    "Iceberg Classico": dict(
        file="IcebergClassico.qss", border=1, radius=3,
        window="#ecf2f9", windowtext="#142838", base="#ffffff", alternatebase="#f3f7fb",
        text="#141e28", button="#d4e3f2", buttontext="#142838", brighttext="#ffffff",
        highlight="#2869af", highlightedtext="#ffffff", light="#ffffff", midlight="#e2ecf6",
        mid="#aabed2", dark="#7d93a8", shadow="#3c4b5a", link="#005ab4", linkvisited="#4a3c9a",
        tooltipbase="#fdfdf0", tooltiptext="#141e28", placeholdertext="#5c6b7a",
        disabledtext="#7f8a95",
        edge="#aabed2", hot="#e4eef8", pressed="#b9d0e6", accent="#3c8cd2",
        track="#e4ecf4", handle="#b4c8dc", handlehot="#8fb0d0"),
    "Carbon": dict(
        file="Carbon.qss", border=1, radius=3,
        window="#2c2c2c", windowtext="#dedede", base="#262626", alternatebase="#2e2e2e",
        text="#dedede", button="#3a3a3a", buttontext="#dedede", brighttext="#ffffff",
        highlight="#0066b8", highlightedtext="#ffffff", light="#505050", midlight="#404040",
        mid="#1e1e1e", dark="#161616", shadow="#000000", link="#64afff", linkvisited="#b496ff",
        tooltipbase="#3a3a3a", tooltiptext="#e6e6e6", placeholdertext="#9a9a9a",
        disabledtext="#8a8a8a",
        edge="#161616", hot="#474747", pressed="#202020", accent="#0096ff",
        track="#2a2a2a", handle="#4a4a4a", handlehot="#5e5e5e"),
    "Auric": dict(
        file="Auric.qss", border=1, radius=2,
        window="#404040", windowtext="#e6e6e6", base="#484848", alternatebase="#4e4e4e",
        text="#e6e6e6", button="#5e5e5e", buttontext="#e6e6e6", brighttext="#ffffff",
        highlight="#f5d889", highlightedtext="#000000", light="#6e6e6e", midlight="#565656",
        mid="#343434", dark="#282828", shadow="#000000", link="#ffd93a", linkvisited="#e0b860",
        tooltipbase="#5e5e5e", tooltiptext="#f0f0f0", placeholdertext="#b0b0b0",
        disabledtext="#9a9a9a",
        edge="#343434", hot="#6a6a6a", pressed="#3a3a3a", accent="#ebb423",
        track="#3c3c3c", handle="#6a6a6a", handlehot="#ebb423"),
    "TabletDark": dict(
        file="TabletDark.qss", border=1, radius=4,
        window="#2c3246", windowtext="#e1e4f0", base="#282c3e", alternatebase="#2e3348",
        text="#e1e4f0", button="#3a415c", buttontext="#e1e4f0", brighttext="#ffffff",
        highlight="#3c69b4", highlightedtext="#ffffff", light="#4e567a", midlight="#3f4664",
        mid="#1c1f2d", dark="#14161f", shadow="#000000", link="#82b4ff", linkvisited="#b4a0ff",
        tooltipbase="#3a415c", tooltiptext="#e6e9f5", placeholdertext="#a0a6c0",
        disabledtext="#8a90a8",
        edge="#1c1f2d", hot="#47506f", pressed="#252a3d", accent="#64a0f0",
        track="#262b3c", handle="#4a5274", handlehot="#5d6790"),
    # Black on white with strong edges; its row colours follow this palette.
    "High Contrast": dict(
        file="HighContrast.qss", border=2, radius=0,
        window="#ffffff", windowtext="#000000", base="#ffffff", alternatebase="#f0f0f0",
        text="#000000", button="#ffffff", buttontext="#000000", brighttext="#ffffff",
        highlight="#000080", highlightedtext="#ffffff", light="#ffffff", midlight="#d0d0d0",
        mid="#000000", dark="#000000", shadow="#000000", link="#0000c0", linkvisited="#600080",
        tooltipbase="#ffffe0", tooltiptext="#000000", placeholdertext="#404040",
        disabledtext="#505050",
        edge="#000000", hot="#ffff80", pressed="#c0c0ff", accent="#0000c0",
        track="#ffffff", handle="#000000", handlehot="#000080"),
}

TEMPLATE = """\
QToolTip {{ color: {tooltiptext}; background-color: {tooltipbase}; border: {border}px solid {edge}; padding: 3px; }}

QMenuBar {{ background-color: {window}; color: {windowtext}; }}
QMenuBar::item {{ background: transparent; padding: 4px 8px; }}
QMenuBar::item:selected {{ background-color: {highlight}; color: {highlightedtext}; }}
QMenu {{ background-color: {base}; color: {text}; border: {border}px solid {edge}; }}
QMenu::separator {{ height: 1px; background: {mid}; margin: 3px 6px; }}

QPushButton {{ background-color: {button}; color: {buttontext}; border: {border}px solid {edge};
    border-radius: {radius}px; padding: 4px 12px; min-height: 18px; }}
QPushButton:hover {{ background-color: {hot}; border-color: {accent}; }}
QPushButton:pressed, QPushButton:checked {{ background-color: {pressed}; }}
QPushButton:default {{ border-color: {accent}; }}
QPushButton:disabled {{ color: {disabledtext}; }}

QLineEdit, QPlainTextEdit, QTextEdit, QTextBrowser, QSpinBox, QDoubleSpinBox, QComboBox {{
    selection-background-color: {highlight}; selection-color: {highlightedtext}; }}
QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus, QPlainTextEdit:focus {{
    border: {border}px solid {accent}; }}

QScrollBar:vertical {{ background: {track}; width: 14px; margin: 0; }}
QScrollBar:horizontal {{ background: {track}; height: 14px; margin: 0; }}
QScrollBar::handle:vertical {{ background: {handle}; min-height: 24px; border-radius: 4px; margin: 2px; }}
QScrollBar::handle:horizontal {{ background: {handle}; min-width: 24px; border-radius: 4px; margin: 2px; }}
QScrollBar::handle:hover {{ background: {handlehot}; }}
QScrollBar::add-line, QScrollBar::sub-line {{ width: 0; height: 0; }}
QScrollBar::add-page, QScrollBar::sub-page {{ background: none; }}

QSplitter::handle {{ background-color: {window}; }}
QSplitter::handle:hover {{ background-color: {accent}; }}
QStatusBar {{ background-color: {window}; color: {windowtext}; }}
QToolBar {{ background-color: {window}; border: none; spacing: 2px; }}
QToolButton:hover {{ background-color: {hot}; border: 1px solid {accent}; border-radius: {radius}px; }}
QToolButton:checked {{ background-color: {pressed}; border: 1px solid {edge}; border-radius: {radius}px; }}
QToolButton::menu-button {{ border: none; background: transparent; width: 14px; }}
"""


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "resources" / "styles"
    out.mkdir(parents=True, exist_ok=True)
    for name, s in STYLES.items():
        head = [f"/* {name}"] + [f"   {r}: {s[r]}" for r in PALETTE_ROLES] + ["*/", ""]
        text = "\n".join(head) + TEMPLATE.format(**s)
        (out / s["file"]).write_text(text, encoding="utf-8", newline="\n")
        print(out / s["file"])


if __name__ == "__main__":
    main()
