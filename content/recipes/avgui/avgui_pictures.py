"""Draws the pictures of the UI package "AVGUI" (panels, plates, button faces, icons) into
OUT/AVGUI/, beside the package's component files that the build copies there.

    python3 avgui_pictures.py OUT_DIR

Faces are drawn white where the package tints them (button backgrounds, icons), in colour where
they carry the look (the text board, the name plate, the pop-up frame). Every picture is the
same on every build.
"""
import math
import os
import sys

import cairo


def rgba(hex_text, alpha=1.0):
    h = hex_text.lstrip('#')
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


def canvas(width, height):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    return surface, ctx


def rounded_rect(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def vertical_gradient(top, bottom, height):
    g = cairo.LinearGradient(0, 0, 0, height)
    g.add_color_stop_rgba(0, *top)
    g.add_color_stop_rgba(1, *bottom)
    return g


# --- Panels and plates (nine-sliced in the package) ---

def text_board(path):
    """The translucent board behind the dialogue: deep blue, a light rim, a soft top sheen."""
    size, r = 96, 22
    s, ctx = canvas(size, size)
    rounded_rect(ctx, 1, 1, size - 2, size - 2, r)
    ctx.set_source(vertical_gradient(rgba('#18213a', 0.72), rgba('#0a0f1e', 0.84), size))
    ctx.fill_preserve()
    ctx.set_line_width(2)
    ctx.set_source_rgba(*rgba('#ffffff', 0.16))
    ctx.stroke()
    rounded_rect(ctx, 4, 4, size - 8, size - 8, r - 3)
    ctx.set_line_width(1)
    ctx.set_source(vertical_gradient(rgba('#ffffff', 0.14), rgba('#ffffff', 0.0), size / 2))
    ctx.stroke()
    s.write_to_png(path)


def name_plate(path):
    """The warm plate behind the speaker's name."""
    w, h, r = 96, 64, 18
    s, ctx = canvas(w, h)
    rounded_rect(ctx, 1, 1, w - 2, h - 2, r)
    ctx.set_source(vertical_gradient(rgba('#f0c584'), rgba('#cf8f4e'), h))
    ctx.fill_preserve()
    ctx.set_line_width(2)
    ctx.set_source_rgba(*rgba('#fff2d8', 0.7))
    ctx.stroke()
    s.write_to_png(path)


def pop_frame(path):
    """The window of a pop-up: dark, with an amber rule along the top."""
    size, r = 128, 28
    s, ctx = canvas(size, size)
    rounded_rect(ctx, 1, 1, size - 2, size - 2, r)
    ctx.set_source(vertical_gradient(rgba('#1d2744', 0.97), rgba('#0e1428', 0.97), size))
    ctx.fill_preserve()
    ctx.set_line_width(2)
    ctx.set_source_rgba(*rgba('#ffffff', 0.18))
    ctx.stroke()
    ctx.rectangle(r, 6, size - 2 * r, 3)
    ctx.set_source_rgba(*rgba('#e8b36a', 0.9))
    ctx.fill()
    s.write_to_png(path)


def content_frame(path):
    """The faint frame of a full panel's content area."""
    size, r = 96, 20
    s, ctx = canvas(size, size)
    rounded_rect(ctx, 1, 1, size - 2, size - 2, r)
    ctx.set_source_rgba(*rgba('#ffffff', 0.05))
    ctx.fill_preserve()
    ctx.set_line_width(2)
    ctx.set_source_rgba(*rgba('#ffffff', 0.14))
    ctx.stroke()
    s.write_to_png(path)


def face(path, ring):
    """A white rounded face (filled, or its rim only) that buttons tint."""
    size, r = 64, 24
    s, ctx = canvas(size, size)
    if ring:
        rounded_rect(ctx, 1.5, 1.5, size - 3, size - 3, r - 1.5)
        ctx.set_line_width(2)
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.stroke()
    else:
        rounded_rect(ctx, 0, 0, size, size, r)
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.fill()
    s.write_to_png(path)


def plain(path):
    """A small white square, stretched and tinted into covers and rules."""
    s, ctx = canvas(8, 8)
    ctx.rectangle(0, 0, 8, 8)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()
    s.write_to_png(path)


def bottom_shade(path):
    """A vertical ramp from clear to dark, stretched behind the text board."""
    h = 256
    s, ctx = canvas(4, h)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgba(0, 0, 0, 0.02, 0)
    g.add_color_stop_rgba(0.55, 0, 0, 0.02, 0.35)
    g.add_color_stop_rgba(1, 0, 0, 0.02, 0.62)
    ctx.rectangle(0, 0, 4, h)
    ctx.set_source(g)
    ctx.fill()
    s.write_to_png(path)


def tip_arrow(path):
    """The "next" arrow: an amber triangle pointing down."""
    size = 48
    s, ctx = canvas(size, size)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.move_to(10, 14)
    ctx.line_to(38, 14)
    ctx.line_to(24, 34)
    ctx.close_path()
    ctx.set_source_rgba(*rgba('#f2c27e'))
    ctx.set_line_width(4)
    ctx.fill_preserve()
    ctx.stroke()
    s.write_to_png(path)


# --- Icons: white on clear, 64 x 64, tinted by the buttons ---

def icon(path, draw):
    s, ctx = canvas(64, 64)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.set_line_width(5)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    draw(ctx)
    s.write_to_png(path)


def draw_auto(ctx):
    for x in (10, 32):
        ctx.move_to(x, 16)
        ctx.line_to(x + 20, 32)
        ctx.line_to(x, 48)
        ctx.close_path()
    ctx.fill_preserve()
    ctx.set_line_width(4)
    ctx.stroke()


def draw_log(ctx):
    rounded_rect(ctx, 12, 8, 40, 48, 7)
    ctx.stroke()
    for y in (22, 32, 42):
        ctx.move_to(21, y)
        ctx.line_to(43 if y < 42 else 35, y)
    ctx.set_line_width(4)
    ctx.stroke()


def draw_save(ctx):
    ctx.move_to(10, 14)
    ctx.line_to(10, 50)
    ctx.arc_negative(14, 50, 4, math.pi, math.pi / 2)
    ctx.line_to(50, 54)
    ctx.arc_negative(50, 50, 4, math.pi / 2, 0)
    ctx.line_to(54, 20)
    ctx.line_to(44, 10)
    ctx.line_to(14, 10)
    ctx.arc_negative(14, 14, 4, 3 * math.pi / 2, math.pi)
    ctx.close_path()
    ctx.stroke()
    ctx.rectangle(20, 12, 20, 12)
    ctx.fill()
    ctx.rectangle(19, 34, 26, 16)
    ctx.set_line_width(4)
    ctx.stroke()


def draw_config(ctx):
    cx = cy = 32
    teeth, outer, inner = 8, 27, 20
    for i in range(teeth * 2):
        a0 = (i - 0.5) * math.pi / teeth
        a1 = (i + 0.5) * math.pi / teeth
        r = outer if i % 2 == 0 else inner
        ctx.line_to(cx + r * math.cos(a0 + 0.12), cy + r * math.sin(a0 + 0.12))
        ctx.line_to(cx + r * math.cos(a1 - 0.12), cy + r * math.sin(a1 - 0.12))
    ctx.close_path()
    ctx.new_sub_path()
    ctx.arc_negative(cx, cy, 9, 0, -2 * math.pi)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.fill()


def draw_hide(ctx):
    ctx.move_to(6, 32)
    ctx.curve_to(18, 14, 46, 14, 58, 32)
    ctx.curve_to(46, 50, 18, 50, 6, 32)
    ctx.close_path()
    ctx.set_line_width(4.5)
    ctx.stroke()
    ctx.arc(32, 32, 7.5, 0, 2 * math.pi)
    ctx.fill()
    ctx.move_to(12, 54)
    ctx.line_to(52, 10)
    ctx.set_line_width(5)
    ctx.stroke()


def draw_menu(ctx):
    for y in (18, 32, 46):
        ctx.move_to(12, y)
        ctx.line_to(52, y)
    ctx.stroke()


def draw_title(ctx):
    ctx.move_to(8, 31)
    ctx.line_to(32, 10)
    ctx.line_to(56, 31)
    ctx.stroke()
    ctx.move_to(16, 27)
    ctx.line_to(16, 54)
    ctx.line_to(48, 54)
    ctx.line_to(48, 27)
    ctx.stroke()
    ctx.rectangle(27, 38, 10, 16)
    ctx.fill()


def draw_quit(ctx):
    ctx.arc(32, 35, 20, -math.pi / 2 + 0.75, -math.pi / 2 - 0.75 + 2 * math.pi)
    ctx.stroke()
    ctx.move_to(32, 8)
    ctx.line_to(32, 32)
    ctx.stroke()


def draw_voice(ctx):
    ctx.move_to(8, 25)
    ctx.line_to(18, 25)
    ctx.line_to(30, 13)
    ctx.line_to(30, 51)
    ctx.line_to(18, 39)
    ctx.line_to(8, 39)
    ctx.close_path()
    ctx.fill_preserve()
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.set_line_width(4.5)
    for r in (10, 19):
        ctx.new_sub_path()
        ctx.arc(32, 32, r, -0.85, 0.85)
        ctx.stroke()


def draw_skip(ctx):
    for x in (8, 28):
        ctx.move_to(x, 16)
        ctx.line_to(x + 18, 32)
        ctx.line_to(x, 48)
        ctx.close_path()
    ctx.fill_preserve()
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.move_to(53, 16)
    ctx.line_to(53, 48)
    ctx.set_line_width(6)
    ctx.stroke()


# The quick save and quick load: the save icon drawn smaller at the lower left, with a bolt
# (saving at once) or an arrow leaving it (loading at once) at the upper right.
def small_save(ctx):
    ctx.save()
    ctx.translate(2, 18)
    ctx.scale(0.72, 0.72)
    draw_save(ctx)
    ctx.restore()


def draw_quick_save(ctx):
    small_save(ctx)
    ctx.move_to(50, 2)
    ctx.line_to(38, 20)
    ctx.line_to(48, 20)
    ctx.line_to(42, 34)
    ctx.line_to(58, 14)
    ctx.line_to(48, 14)
    ctx.line_to(56, 2)
    ctx.close_path()
    ctx.fill()


def draw_quick_load(ctx):
    small_save(ctx)
    ctx.move_to(36, 28)
    ctx.line_to(56, 8)
    ctx.stroke()
    ctx.move_to(40, 6)
    ctx.line_to(58, 6)
    ctx.line_to(58, 24)
    ctx.stroke()


ICONS = {
    'icon_auto': draw_auto, 'icon_log': draw_log, 'icon_save': draw_save, 'icon_config': draw_config,
    'icon_hide': draw_hide, 'icon_menu': draw_menu, 'icon_title': draw_title, 'icon_quit': draw_quit,
    'icon_voice': draw_voice, 'icon_skip': draw_skip,
    'icon_quick_save': draw_quick_save, 'icon_quick_load': draw_quick_load,
}


def main():
    out = os.path.join(sys.argv[1], 'AVGUI')
    os.makedirs(out, exist_ok=True)
    at = lambda name: os.path.join(out, name + '.png')
    text_board(at('board'))
    name_plate(at('nameplate'))
    pop_frame(at('popframe'))
    content_frame(at('contentframe'))
    face(at('face'), ring=False)
    face(at('face_ring'), ring=True)
    plain(at('plain'))
    bottom_shade(at('bottomshade'))
    tip_arrow(at('tiparrow'))
    for name, draw in ICONS.items():
        icon(at(name), draw)
    # Each menu's pictures come from a module of its own, which borrows this one's helpers, so
    # it is imported once these exist.
    import config_pictures
    import gallery_pictures
    import review_pictures
    import slot_pictures
    import title_pictures
    config_pictures.make(at)
    review_pictures.draw(at)
    title_pictures.draw_all(out)
    slot_pictures.draw(at)
    gallery_pictures.draw(at)


if __name__ == '__main__':
    main()
