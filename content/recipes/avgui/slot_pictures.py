"""Draws the pictures of the save and load grid of the UI package "AVGUI": the card behind each
slot. Called by avgui_pictures.py, which shares its drawing helpers.
"""
import avgui_pictures as base


def slot_card(path):
    """The card of one slot: a dark, nearly opaque plate with a faint rim and an amber edge on
    the left, so that neighbouring slots read apart over the panel's cover."""
    size, r = 96, 18
    s, ctx = base.canvas(size, size)
    base.rounded_rect(ctx, 1, 1, size - 2, size - 2, r)
    ctx.set_source(base.vertical_gradient(base.rgba('#1a2340', 0.96), base.rgba('#10172b', 0.96), size))
    ctx.fill_preserve()
    ctx.set_line_width(2)
    ctx.set_source_rgba(*base.rgba('#ffffff', 0.14))
    ctx.stroke()
    ctx.rectangle(3, r + 4, 3, size - 2 * r - 8)
    ctx.set_source_rgba(*base.rgba('#e8b36a', 0.85))
    ctx.fill()
    s.write_to_png(path)


def draw(at):
    """Writes every slot picture; `at(name)` gives the file of a picture name."""
    slot_card(at('slotcard'))
