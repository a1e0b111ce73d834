#!/usr/bin/python3
"""Cuts the Chinese font down to the characters the game's texts use, for the
browser build (the whole face is about 5 MB; the game shows a few hundred of
its characters).

  web_font_subset.py FONT OUT TEXT_PATH...

FONT is a .ttf or .ttc (its first face is used); OUT the font written. Each
TEXT_PATH is a file or a folder (its .json, .cpp and .h files, all the way
down): every character outside plain ASCII in them is kept, with printable
ASCII and Latin-1, which names and keys may show. Then every character the
game draws with this face (the Chinese ranges of platform/ui/text_cache.cpp's
IsCjk; the rest is drawn with DejaVu Sans) is looked up in OUT, so a text
with a character the font lacks stops the build with the character and the
file that has it, rather than showing a box in the game. Uses fontTools
(Debian's python3-fonttools).
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Always kept: what names, key names and numbers can show in a Chinese text.
ALWAYS = [chr(c) for c in range(0x20, 0x7F)] + [chr(c) for c in range(0xA0, 0x100)]
TEXT_SUFFIXES = (".json", ".cpp", ".h")
# The code points the game draws with the Chinese face (as IsCjk has them).
CJK_RANGES = ((0x2E80, 0x9FFF), (0xF900, 0xFAFF), (0xFF00, 0xFFEF))


def drawn_with_this_face(ch):
    return any(low <= ord(ch) <= high for low, high in CJK_RANGES)


def text_files(paths):
    for p in paths:
        if os.path.isdir(p):
            for folder, dirs, files in os.walk(p):
                dirs.sort()
                for name in sorted(files):
                    if name.endswith(TEXT_SUFFIXES):
                        yield os.path.join(folder, name)
        else:
            yield p


def characters_used(paths):
    """Each character beyond ASCII (and not a control) with the first file it is in."""
    where = {}
    for f in text_files(paths):
        try:
            with open(f, encoding="utf-8") as text:
                body = text.read()
        except UnicodeDecodeError as e:
            raise SystemExit(f"web_font_subset: {f} is not UTF-8 text ({e})")
        for ch in body:
            if ord(ch) > 0x7F and not (0x80 <= ord(ch) < 0xA0) and ch not in where:
                where[ch] = f
    return where


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    font, out, paths = argv[1], argv[2], argv[3:]
    where = characters_used(paths)
    wanted = sorted(set(where) | set(ALWAYS))
    options = subset.Options()
    options.font_number = 0
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # the font editor's time stamps
    source = subset.load_font(font, options, dontLoadGlyphNames=True)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=[ord(c) for c in wanted])
    cutter.subset(source)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    subset.save_font(source, out + ".part", options)

    cmap = TTFont(out + ".part").getBestCmap()
    needed = [c for c in sorted(where) if drawn_with_this_face(c)]
    missing = [c for c in needed if ord(c) not in cmap]
    if missing:
        os.remove(out + ".part")
        if os.path.exists(out):
            os.remove(out)  # a face cut for other texts is no longer the one to ship
        for c in missing:
            print(f"web_font_subset: {where[c]} has {c!r} (U+{ord(c):04X}), which {font} cannot draw",
                  file=sys.stderr)
        print(f"web_font_subset: {len(missing)} character(s) of the texts are missing from the font",
              file=sys.stderr)
        return 1
    os.replace(out + ".part", out)
    print(f"web_font_subset: {len(needed)} Chinese characters of the texts, all there "
          f"({len(where)} beyond ASCII kept): {os.path.getsize(font)} -> {os.path.getsize(out)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
