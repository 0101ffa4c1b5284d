#!/usr/bin/env python3
"""Draws the game's textures into assets/textures/: the rounded button (nine-slice, soft
shadow), the joystick's base and knob, the dashboard gauge, the tile score numbers (one atlas),
the parachute canopies and the grass. Pure Python and deterministic: the same bytes every run.

Run from the repository root: python3 tools/make_textures.py
"""
import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "textures"

# Cells of the score atlas, left to right, top to bottom; the scene generator reads this too.
ATLAS_COLUMNS, ATLAS_ROWS = 4, 3
ATLAS_NUMBERS = [5, 10, 20, 25, 50, 60, 75, 100, 150, 200, 500]
ATLAS_CELL = (160, 80)
# Nine-slice borders of the button and panel sprites (left, top, right, bottom), texture pixels.
BUTTON_BORDER = [44, 40, 44, 50]
GAUGE_BORDER = [36, 36, 36, 40]


def png(width, height, pixels):
    """RGBA bytes (rows top to bottom) as a PNG file."""
    raw = b"".join(b"\0" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def image(width, height, shade):
    """shade(x, y) -> (r, g, b, a) floats in 0..1 at the pixel centre."""
    out = bytearray(width * height * 4)
    for y in range(height):
        for x in range(width):
            px = shade(x + 0.5, y + 0.5)
            i = (y * width + x) * 4
            out[i:i + 4] = bytes(max(0, min(255, int(round(c * 255)))) for c in px)
    return out


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def smoothstep(e0, e1, v):
    t = clamp((v - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def rounded_box(px, py, cx, cy, hw, hh, r):
    """Signed distance from a point to a rounded rectangle (negative inside)."""
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - r


def over(top, bottom):
    """Porter-Duff over for non-premultiplied colours."""
    ta, ba = top[3], bottom[3]
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple((top[i] * ta + bottom[i] * ba * (1 - ta)) / a for i in range(3)) + (a,)


def rounded_sprite(size, margin, radius, shadow_drop, shadow_blur, shadow_alpha, face):
    """A white rounded rectangle with a soft shadow under it; face(t) shades it by height t."""
    w = h = size
    cx, cy = w / 2, (h - shadow_drop) / 2
    hw, hh = w / 2 - margin, (h - shadow_drop) / 2 - margin

    def shade(x, y):
        d = rounded_box(x, y, cx, cy, hw, hh, radius)
        ds = rounded_box(x, y, cx, cy + shadow_drop, hw, hh, radius)
        shadow = (0.0, 0.0, 0.0, shadow_alpha * (1 - smoothstep(-shadow_blur, shadow_blur, ds)))
        cover = clamp(0.5 - d)
        t = clamp((y - (cy - hh)) / (2 * hh))
        g = face(t, d)
        return over((g, g, g, cover), shadow)
    return image(w, h, shade)


def button():
    # Lighter at the top, a soft rim of light just inside the edge: a glossy arcade button.
    def face(t, d):
        rim = 0.08 * (1 - smoothstep(0, 5, -d)) if t < 0.5 else 0
        return clamp(1.0 - 0.16 * t + rim)
    return rounded_sprite(128, 12, 30, 8, 7, 0.45, face)


def gauge():
    return rounded_sprite(112, 10, 24, 6, 6, 0.35, lambda t, d: 1.0 - 0.08 * t)


def joystick_base():
    size = 256
    c, r = size / 2, size / 2 - 14

    def shade(x, y):
        d = math.hypot(x - c, y - c) - r
        ds = math.hypot(x - c, y - c - 6) - r
        shadow = (0, 0, 0, 0.25 * (1 - smoothstep(-8, 8, ds)))
        inside = clamp(0.5 - d)
        ring = clamp(1 - abs(d + 5) / 4.5)  # a bright rim just inside the edge
        fill = 0.16 + 0.14 * clamp(1 + d / r)
        a = max(inside * fill, ring * 0.9)
        return over((1, 1, 1, a), shadow)
    return size, image(size, size, shade)


def joystick_knob():
    size = 160
    c, r = size / 2, size / 2 - 14

    def shade(x, y):
        d = math.hypot(x - c, y - c) - r
        ds = math.hypot(x - c, y - c - 7) - r
        shadow = (0, 0, 0, 0.45 * (1 - smoothstep(-8, 8, ds)))
        # Lit from the top left: a dome with a highlight.
        lx, ly = (x - c) / r, (y - c) / r
        light = 0.78 + 0.22 * clamp(1 - math.hypot(lx + 0.35, ly + 0.45))
        edge = 0.9 + 0.1 * smoothstep(-10, 0, d)
        g = clamp(light * edge)
        return over((g, g, g, clamp(0.5 - d)), shadow)
    return size, image(size, size, shade)


# Digits as strokes in a box 1 wide and 1.6 high, y down.
def arc(cx, cy, rx, ry, a0, a1, steps=24):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


DIGITS = {
    "0": [arc(0.5, 0.8, 0.36, 0.66, 0, 360, 40)],
    "1": [[(0.2, 0.36), (0.56, 0.12), (0.56, 1.48)]],
    "2": [arc(0.5, 0.5, 0.38, 0.36, 190, 380) + [(0.1, 1.48), (0.92, 1.48)]],
    "5": [[(0.86, 0.12), (0.2, 0.12), (0.15, 0.72)], arc(0.5, 1.0, 0.4, 0.46, 213, 500)],
    "6": [arc(0.5, 1.04, 0.38, 0.43, 0, 360, 36), [(0.78, 0.14), (0.14, 0.98)]],
    "7": [[(0.1, 0.12), (0.9, 0.12), (0.4, 1.48)]],
}
GLYPH_ADVANCE = 1.18


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def number_atlas():
    cw, ch = ATLAS_CELL
    width, height = cw * ATLAS_COLUMNS, ch * ATLAS_ROWS
    # Each number's strokes in atlas pixels.
    cells = {}
    for index, number in enumerate(ATLAS_NUMBERS):
        col, row = index % ATLAS_COLUMNS, index // ATLAS_COLUMNS
        text = str(number)
        text_width = GLYPH_ADVANCE * (len(text) - 1) + 1
        scale = min((cw - 26) / text_width, (ch - 22) / 1.6)
        ox = col * cw + (cw - text_width * scale) / 2
        oy = row * ch + (ch - 1.6 * scale) / 2
        segments = []
        for k, digit in enumerate(text):
            for stroke in DIGITS[digit]:
                pts = [(ox + (x + k * GLYPH_ADVANCE) * scale, oy + y * scale) for x, y in stroke]
                segments += [(pts[i], pts[i + 1]) for i in range(len(pts) - 1)]
        cells[(col, row)] = (segments, scale)

    def shade(x, y):
        key = (int(x // cw), int(y // ch))
        if key not in cells:
            return (0, 0, 0, 0)
        segments, scale = cells[key]
        d = min(segment_distance(x, y, a[0], a[1], b[0], b[1]) for a, b in segments)
        face = clamp(scale * 0.13 - d + 0.5)
        outline = clamp(scale * 0.13 + 5 - d + 0.5)
        # White numerals with a dark rim that reads on every tile colour.
        return over((1, 1, 1, face), (0.1, 0.1, 0.16, outline))
    return width, height, image(width, height, shade)


def canopy(color):
    """Panels around the canopy (u is the angle round it), a darker hem at the rim (bottom)."""
    w, h = 128, 64
    panels = 8

    def shade(x, y):
        u, v = x / w, y / h
        k = (u * panels) % 1.0
        seam = 1 - 0.25 * (1 - smoothstep(0.0, 0.04, min(k, 1 - k)))
        base = color if int(u * panels) % 2 == 0 else (0.98, 0.97, 0.94)
        hem = 0.82 if v > 0.88 else 1.0
        return tuple(c * seam * hem for c in base) + (1,)
    return w, h, image(w, h, shade)


def grass():
    """Mown stripes with a little noise; repeats."""
    w = h = 64

    def noise(x, y):
        n = (int(x) * 374761393 + int(y) * 668265263) & 0xFFFFFFFF
        n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
        return (n & 0xFF) / 255.0

    def shade(x, y):
        stripe = 0.5 + 0.5 * math.cos(2 * math.pi * x / w)
        t = smoothstep(0.3, 0.7, stripe)
        g = 0.95 + 0.05 * t + 0.03 * (noise(x, y) - 0.5)
        return (g, g, g, 1)
    return w, h, image(w, h, shade)


def write(name, width, height, pixels):
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / (name + ".png")).write_bytes(png(width, height, pixels))


def main():
    write("ui_button", 128, 128, button())
    write("ui_gauge", 112, 112, gauge())
    size, base = joystick_base()
    write("ui_joystick_base", size, size, base)
    size, knob = joystick_knob()
    write("ui_joystick_knob", size, size, knob)
    write("tile_numbers", *number_atlas())
    for name, color in (("red", (0.92, 0.2, 0.22)), ("yellow", (0.99, 0.78, 0.12)),
                        ("blue", (0.18, 0.5, 0.95))):
        write("canopy_" + name, *canopy(color))
    write("grass", *grass())
    print("wrote textures into", OUT.relative_to(ROOT))


if __name__ == "__main__":
    main()
