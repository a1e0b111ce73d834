#!/usr/bin/env python3
"""Writes the weapon shop's cards (content/art/shop/*.svg) from the weapon
glyphs of the battle panel's buttons (content/art/ui/weapon_*.svg): an owned
card per weapon and a locked card in English and Chinese. Run it again after
changing a glyph."""
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "art")
WEAPONS = ["machinegun", "shotgun", "sniper", "laser", "gauss", "missile", "saw"]
# The mech's own card: legs, hull and the arm, in the glyphs' style.
MECH_GLYPH = (
    '<path fill="#d9dde2" stroke="#15110e" stroke-width="4" stroke-linejoin="round" '
    'd="M44 30 H78 L86 40 V58 H40 V38 Z"/>'
    '<rect fill="#ffb347" stroke="#15110e" stroke-width="3" x="66" y="36" width="14" height="8" rx="2"/>'
    '<path fill="#d9dde2" stroke="#15110e" stroke-width="4" stroke-linejoin="round" '
    'd="M72 46 H104 V54 H72 Z"/>'
    '<path fill="#d9dde2" stroke="#15110e" stroke-width="4" stroke-linejoin="round" '
    'd="M46 58 L40 74 L48 86 H60 L54 74 L58 58 Z M70 58 L74 74 L68 86 H80 L86 74 L80 58 Z"/>'
)
LABEL = {"en": "LOCKED", "zh": "未解锁"}

HEAD = """<svg xmlns="http://www.w3.org/2000/svg" width="256" height="192" viewBox="0 0 256 192">
  <defs>
    <linearGradient id="plate" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{top}"/><stop offset="0.5" stop-color="{top}"/>
      <stop offset="0.5" stop-color="{bottom}"/><stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
  </defs>
  <rect x="10" y="16" width="238" height="170" rx="24" fill="#000" fill-opacity="0.35"/>
  <rect x="6" y="6" width="244" height="172" rx="24" fill="url(#plate)" stroke="#15110e" stroke-width="8"/>
  <rect x="20" y="20" width="216" height="144" rx="14" fill="none" stroke="{rim}" stroke-width="4"/>
  <path d="M30 28 H226" stroke="#fff" stroke-opacity="0.16" stroke-width="7" stroke-linecap="round"/>
"""


def glyph(name):
    with open(os.path.join(ROOT, "ui", "weapon_" + name + ".svg"), encoding="utf-8") as f:
        text = f.read()
    # The glyph is everything after the button's own plate and rims.
    body = text.split('stroke-linecap="round"/>', 1)[1]
    return body.replace("</svg>", "").strip()


def card(shape, locked, lang=None):
    colors = ("#3b3f44", "#25282c", "#4a4f55") if locked else ("#6d7a87", "#3a434d", "#e09230")
    out = HEAD.format(top=colors[0], bottom=colors[1], rim=colors[2])
    opacity = ' opacity="0.35"' if locked else ""
    out += '  <g transform="translate(16 0) scale(1.8)"%s>%s</g>\n' % (opacity, shape)
    if locked:
        out += ('  <g transform="translate(104 52)"><rect x="0" y="24" width="48" height="40" rx="6" '
                'fill="#9aa6b0" stroke="#15110e" stroke-width="6"/><path d="M10 24 V14 Q24 -4 38 14 V24" '
                'fill="none" stroke="#15110e" stroke-width="9"/><path d="M10 24 V14 Q24 -4 38 14 V24" '
                'fill="none" stroke="#9aa6b0" stroke-width="4"/><circle cx="24" cy="44" r="6" '
                'fill="#15110e"/></g>\n')
        font = "WenQuanYi Micro Hei, Noto Sans CJK SC, sans-serif" if lang == "zh" else "DejaVu Sans, sans-serif"
        out += ('  <text x="128" y="156" text-anchor="middle" font-family="%s" font-weight="bold" '
                'font-size="24" fill="#ffb347" stroke="#15110e" stroke-width="5" paint-order="stroke">%s</text>\n'
                % (font, LABEL[lang]))
    return out + "</svg>\n"


def write(name, text):
    with open(os.path.join(ROOT, "shop", name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def main():
    os.makedirs(os.path.join(ROOT, "shop"), exist_ok=True)
    shapes = {w: glyph(w) for w in WEAPONS}
    shapes["mech"] = MECH_GLYPH
    for name, shape in shapes.items():
        write(name, card(shape, False))
        for lang in ("en", "zh"):
            write(name + "_locked_" + lang, card(shape, True, lang))


if __name__ == "__main__":
    main()
