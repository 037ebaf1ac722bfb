"""Draws the backlog's pictures of the UI package "AVGUI": the paper card behind each line
(cream, so that the line's slate-blue dialogue and the speaker's brown name read on it, with
an amber mark at its left edge) and the inset field of the page number.

avgui_pictures.py calls draw(at) with its function that names a picture's file.
"""
import cairo

from avgui_pictures import canvas, rgba, rounded_rect, vertical_gradient


def review_card(path):
    """One line's card, nine-sliced by the cell: its left column carries the amber mark."""
    w, h, r = 96, 64, 14
    s, ctx = canvas(w, h)
    rounded_rect(ctx, 1, 1, w - 2, h - 2, r)
    ctx.set_source(vertical_gradient(rgba('#f6f1e6', 0.97), rgba('#e9e0cd', 0.97), h))
    ctx.fill_preserve()
    ctx.set_line_width(2)
    ctx.set_source_rgba(*rgba('#ffffff', 0.55))
    ctx.stroke()
    rounded_rect(ctx, 8, 12, 5, h - 24, 2.5)
    ctx.set_source_rgba(*rgba('#d99a4e'))
    ctx.fill()
    s.write_to_png(path)


def page_field(path):
    """The sunken field the page number is typed into."""
    size, r = 48, 14
    s, ctx = canvas(size, size)
    rounded_rect(ctx, 1, 1, size - 2, size - 2, r)
    ctx.set_source(vertical_gradient(rgba('#050914', 0.9), rgba('#141c33', 0.9), size))
    ctx.fill_preserve()
    ctx.set_line_width(2)
    ctx.set_source_rgba(*rgba('#e8b36a', 0.65))
    ctx.stroke()
    s.write_to_png(path)


def draw(at):
    review_card(at('reviewcard'))
    page_field(at('pagefield'))
