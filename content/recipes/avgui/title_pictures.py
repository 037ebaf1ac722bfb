"""Draws the title screen's pictures of the UI package "AVGUI" into its folder: the game's
logo, the night sky and sea laid over the title background, the highlight mark of a title
button, and the icons of the two maker-page buttons. avgui_pictures.py calls draw_all(out).

Like the rest of the package, every picture is the same on every build: the stars come from a
fixed seed, and text is drawn with Debian's Noto Serif CJK (fonts-noto-cjk).
"""
import math
import os
import random

import cairo

from avgui_pictures import canvas, icon, rgba, rounded_rect

SERIF = 'Noto Serif CJK JP'


def logo(path):
    """The game's name: a round seal with the character of "koma" beside the spaced Latin
    letters, ivory on clear with an amber rule."""
    w, h = 980, 300
    s, ctx = canvas(w, h)
    cx, cy, r = 150, 150, 104
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_source(cairo.LinearGradient(0, cy - r, 0, cy + r))
    seal = ctx.get_source()
    seal.add_color_stop_rgba(0, *rgba('#f2c27e'))
    seal.add_color_stop_rgba(1, *rgba('#c7813f'))
    ctx.fill()
    ctx.arc(cx, cy, r - 10, 0, 2 * math.pi)
    ctx.set_line_width(3)
    ctx.set_source_rgba(*rgba('#fff4de', 0.75))
    ctx.stroke()
    ctx.select_font_face(SERIF, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(128)
    ext = ctx.text_extents('駒')
    ctx.move_to(cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing)
    ctx.set_source_rgba(*rgba('#1a1430'))
    ctx.show_text('駒')
    ctx.set_font_size(150)
    x = 300
    for letter in 'KOMA':
        ext = ctx.text_extents(letter)
        ctx.move_to(x - ext.x_bearing, 200)
        ctx.set_source_rgba(*rgba('#fbf6ea'))
        ctx.show_text(letter)
        x += ext.x_advance + 34
    ctx.rectangle(304, 226, x - 34 - 304, 4)
    ctx.set_source(cairo.LinearGradient(304, 0, x, 0))
    rule = ctx.get_source()
    rule.add_color_stop_rgba(0, *rgba('#e8b36a'))
    rule.add_color_stop_rgba(1, *rgba('#e8b36a', 0))
    ctx.fill()
    s.write_to_png(path)


def night(path):
    """Half-size, stretched over the title: stars thinning towards the horizon, the moon high on
    the right with its glow, the sea's dark band with the moon's glitter on it, and a shade on
    the right behind the menu. Clear where the background should show."""
    w, h = 960, 540
    s, ctx = canvas(w, h)
    rng = random.Random(20261226)
    for _ in range(260):
        x, y = rng.uniform(0, w), rng.uniform(0, h * 0.62)
        fade = 1 - y / (h * 0.62)
        ctx.arc(x, y, rng.uniform(0.5, 1.4), 0, 2 * math.pi)
        ctx.set_source_rgba(1, 0.97, 0.9, 0.15 + 0.65 * fade * rng.random())
        ctx.fill()
    mx, my = 770, 118
    glow = cairo.RadialGradient(mx, my, 10, mx, my, 260)
    glow.add_color_stop_rgba(0, *rgba('#ffe7bf', 0.55))
    glow.add_color_stop_rgba(0.25, *rgba('#f2c27e', 0.18))
    glow.add_color_stop_rgba(1, *rgba('#f2c27e', 0))
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(glow)
    ctx.fill()
    ctx.arc(mx, my, 34, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgba('#fff3dc', 0.95))
    ctx.fill()
    sea = h * 0.68
    band = cairo.LinearGradient(0, sea, 0, h)
    band.add_color_stop_rgba(0, *rgba('#0b1024', 0.78))
    band.add_color_stop_rgba(1, *rgba('#05070f', 0.95))
    ctx.rectangle(0, sea, w, h - sea)
    ctx.set_source(band)
    ctx.fill()
    ctx.rectangle(0, sea - 1, w, 2)
    ctx.set_source_rgba(*rgba('#f2c27e', 0.35))
    ctx.fill()
    for i in range(90):
        depth = rng.random()
        y = sea + 3 + depth * (h - sea - 6)
        half = 6 + depth * 70
        x = mx + rng.uniform(-half, half)
        ctx.rectangle(x - rng.uniform(4, 18), y, rng.uniform(8, 36), 1.2)
        ctx.set_source_rgba(1, 0.9, 0.7, 0.15 + 0.4 * (1 - depth) * rng.random())
        ctx.fill()
    shade = cairo.LinearGradient(w * 0.6, 0, w, 0)
    shade.add_color_stop_rgba(0, *rgba('#050814', 0))
    shade.add_color_stop_rgba(1, *rgba('#050814', 0.55))
    ctx.rectangle(w * 0.6, 0, w * 0.4, h)
    ctx.set_source(shade)
    ctx.fill()
    s.write_to_png(path)


def button_mark(path):
    """The highlight of a held title button: an amber bar with a diamond at its left end."""
    w, h = 420, 76
    s, ctx = canvas(w, h)
    g = cairo.LinearGradient(0, 0, w, 0)
    g.add_color_stop_rgba(0, *rgba('#e8b36a', 0.55))
    g.add_color_stop_rgba(1, *rgba('#e8b36a', 0))
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 20)
    ctx.set_source(g)
    ctx.fill()
    ctx.move_to(22, h / 2)
    ctx.line_to(34, h / 2 - 12)
    ctx.line_to(46, h / 2)
    ctx.line_to(34, h / 2 + 12)
    ctx.close_path()
    ctx.set_source_rgba(*rgba('#fff1d6'))
    ctx.fill()
    s.write_to_png(path)


def draw_news(ctx):
    """A folded page with a headline and lines: the maker's news page."""
    rounded_rect(ctx, 10, 10, 44, 44, 6)
    ctx.stroke()
    ctx.rectangle(18, 18, 28, 9)
    ctx.fill()
    for y in (35, 44):
        ctx.move_to(18, y)
        ctx.line_to(46, y)
    ctx.set_line_width(4)
    ctx.stroke()


def draw_community(ctx):
    """Two speech bubbles: the maker's community page."""
    rounded_rect(ctx, 6, 10, 34, 24, 8)
    ctx.stroke()
    ctx.move_to(14, 34)
    ctx.line_to(12, 42)
    ctx.line_to(22, 34)
    ctx.stroke()
    rounded_rect(ctx, 26, 28, 32, 22, 8)
    ctx.fill()
    ctx.move_to(48, 50)
    ctx.line_to(52, 57)
    ctx.line_to(42, 50)
    ctx.close_path()
    ctx.fill()


def draw_privacy(ctx):
    """A shield with a tick: the privacy policy."""
    ctx.move_to(32, 6)
    ctx.line_to(54, 14)
    ctx.curve_to(54, 36, 46, 50, 32, 58)
    ctx.curve_to(18, 50, 10, 36, 10, 14)
    ctx.close_path()
    ctx.stroke()
    ctx.move_to(22, 32)
    ctx.line_to(30, 40)
    ctx.line_to(43, 24)
    ctx.stroke()


def draw_all(out):
    at = lambda name: os.path.join(out, name + '.png')
    logo(at('title_logo'))
    night(at('title_night'))
    button_mark(at('title_mark'))
    icon(at('icon_page1'), draw_news)
    icon(at('icon_page2'), draw_community)
    icon(at('icon_privacy'), draw_privacy)
