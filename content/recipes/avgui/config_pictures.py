"""The config panel's pictures: the slider's grip, the check box's tick and the drop-down
list's arrow, white (the package tints them) on a clear ground."""

import math

import cairo


def _canvas(size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    return surface, cairo.Context(surface)


def knob(path):
    """A round grip with a darker core, so it reads on the bar and on the track."""
    size = 72
    s, ctx = _canvas(size)
    ctx.arc(size / 2, size / 2, size / 2 - 2, 0, 2 * math.pi)
    ctx.set_source_rgba(0.96, 0.95, 0.92, 1)
    ctx.fill()
    ctx.arc(size / 2, size / 2, size / 5, 0, 2 * math.pi)
    ctx.set_source_rgba(0.91, 0.70, 0.42, 1)
    ctx.fill()
    s.write_to_png(path)


def tick(path):
    """A bold tick mark."""
    size = 72
    s, ctx = _canvas(size)
    ctx.set_line_width(10)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.move_to(14, 38)
    ctx.line_to(30, 54)
    ctx.line_to(58, 18)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.stroke()
    s.write_to_png(path)


def drop_arrow(path):
    """A downward triangle with rounded corners."""
    size = 64
    s, ctx = _canvas(size)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(6)
    ctx.move_to(10, 18)
    ctx.line_to(54, 18)
    ctx.line_to(32, 48)
    ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill_preserve()
    ctx.stroke()
    s.write_to_png(path)


def make(at):
    """Writes the pictures; `at(name)` gives the file of a picture name."""
    knob(at('knob'))
    tick(at('tick'))
    drop_arrow(at('droparrow'))
