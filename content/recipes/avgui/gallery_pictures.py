"""Draws the pictures of the CG gallery of the UI package "AVGUI": the plate of a group nothing
of which is unlocked yet, and the viewer's icons (page arrows, the three zoom modes, closing).
Called by avgui_pictures.py, which shares its drawing helpers.
"""
import math

import cairo

import avgui_pictures as base


def locked_plate(path):
    """A cell's picture while its group is locked: a dark, softly lit plate with a faint
    diagonal weave and a padlock in its middle, the size of a preview (16:9)."""
    w, h = 480, 270
    s, ctx = base.canvas(w, h)
    ctx.rectangle(0, 0, w, h)
    glow = cairo.RadialGradient(w / 2, h / 2, 10, w / 2, h / 2, w * 0.62)
    glow.add_color_stop_rgba(0, *base.rgba('#24304f'))
    glow.add_color_stop_rgba(1, *base.rgba('#0b1020'))
    ctx.set_source(glow)
    ctx.fill()
    ctx.set_line_width(1.5)
    ctx.set_source_rgba(*base.rgba('#ffffff', 0.05))
    for x in range(-h, w, 18):
        ctx.move_to(x, h)
        ctx.line_to(x + h, 0)
    ctx.stroke()
    cx, cy = w / 2, h / 2 + 8
    ctx.set_source_rgba(*base.rgba('#e8b36a', 0.75))
    ctx.set_line_width(9)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.new_sub_path()
    ctx.arc(cx, cy - 26, 22, math.pi, 2 * math.pi)
    ctx.line_to(cx + 22, cy - 6)
    ctx.move_to(cx - 22, cy - 26)
    ctx.line_to(cx - 22, cy - 6)
    ctx.stroke()
    base.rounded_rect(ctx, cx - 38, cy - 10, 76, 58, 10)
    ctx.fill()
    ctx.set_source_rgba(*base.rgba('#0b1020', 0.9))
    ctx.arc(cx, cy + 14, 7, 0, 2 * math.pi)
    ctx.fill()
    ctx.rectangle(cx - 3, cy + 16, 6, 16)
    ctx.fill()
    s.write_to_png(path)


def draw_arrow(ctx, left):
    x0, x1 = (40, 22) if left else (24, 42)
    ctx.move_to(x0, 12)
    ctx.line_to(x1, 32)
    ctx.line_to(x0, 52)
    ctx.set_line_width(7)
    ctx.stroke()


def draw_zoom_width(ctx):
    for x in (8, 56):
        ctx.move_to(x, 14)
        ctx.line_to(x, 50)
    ctx.stroke()
    ctx.move_to(16, 32)
    ctx.line_to(48, 32)
    ctx.set_line_width(4)
    ctx.stroke()
    for tip, back in ((16, 25), (48, 39)):
        ctx.move_to(back, 24)
        ctx.line_to(tip, 32)
        ctx.line_to(back, 40)
    ctx.stroke()


def draw_zoom_height(ctx):
    ctx.translate(32, 32)
    ctx.rotate(math.pi / 2)
    ctx.translate(-32, -32)
    draw_zoom_width(ctx)


def draw_zoom_out(ctx):
    base.rounded_rect(ctx, 9, 9, 46, 46, 6)
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.move_to(22, 24)
    ctx.line_to(26, 21)
    ctx.line_to(26, 43)
    ctx.move_to(39, 24)
    ctx.line_to(43, 21)
    ctx.line_to(43, 43)
    ctx.stroke()
    for y in (27, 38):
        ctx.arc(33.5, y, 2.4, 0, 2 * math.pi)
        ctx.fill()


def draw_close(ctx):
    ctx.move_to(16, 16)
    ctx.line_to(48, 48)
    ctx.move_to(48, 16)
    ctx.line_to(16, 48)
    ctx.set_line_width(6)
    ctx.stroke()


ICONS = {
    'cg_arrow_left': lambda ctx: draw_arrow(ctx, True),
    'cg_arrow_right': lambda ctx: draw_arrow(ctx, False),
    'cg_zoom_width': draw_zoom_width,
    'cg_zoom_height': draw_zoom_height,
    'cg_zoom_out': draw_zoom_out,
    'cg_close': draw_close,
}


def draw(at):
    """Writes every gallery picture; `at(name)` gives the file of a picture name."""
    locked_plate(at('cg_locked'))
    for name, drawing in ICONS.items():
        base.icon(at(name), drawing)
