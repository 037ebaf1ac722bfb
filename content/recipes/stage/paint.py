"""Small drawing helpers shared by the stage recipes: colours, gradients, soft glows and
seeded randomness, so that every build draws the same pictures."""
import math
import random

import cairo


def rgb(hex_text, alpha=1.0):
    """'#rrggbb' as a cairo colour tuple with alpha."""
    h = hex_text.lstrip('#')
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def surface(width, height):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    return s, cairo.Context(s)


def vertical_gradient(ctx, width, y0, y1, stops):
    """Fills the band y0..y1 with a top-to-bottom gradient through (offset, colour) stops."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    for offset, colour in stops:
        g.add_color_stop_rgba(offset, *colour)
    ctx.rectangle(0, y0, width, y1 - y0)
    ctx.set_source(g)
    ctx.fill()


def glow(ctx, x, y, radius, colour, strength=1.0):
    """A soft round light: full colour at the centre fading to nothing at `radius`."""
    g = cairo.RadialGradient(x, y, 0, x, y, radius)
    r, gr, b, a = colour
    g.add_color_stop_rgba(0, r, gr, b, a * strength)
    g.add_color_stop_rgba(0.35, r, gr, b, a * strength * 0.45)
    g.add_color_stop_rgba(1, r, gr, b, 0)
    ctx.arc(x, y, radius, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()


def ridge(ctx, width, height, base, waves, colour):
    """A hill or mountain line: the area below base + a sum of sines (amplitude, period, phase)."""
    ctx.move_to(0, height)
    for x in range(0, width + 9, 8):
        y = base + sum(a * math.sin(x / p + ph) for a, p, ph in waves)
        ctx.line_to(x, y)
    ctx.line_to(width, height)
    ctx.close_path()
    ctx.set_source_rgba(*colour)
    ctx.fill()


def cloud(ctx, x, y, size, colour, rng):
    """A puffy cloud of overlapping soft circles, wider than high."""
    for _ in range(14):
        dx = rng.uniform(-1.4, 1.4) * size
        dy = rng.uniform(-0.35, 0.25) * size * (1 - abs(dx) / (1.6 * size))
        glow(ctx, x + dx, y + dy, size * rng.uniform(0.55, 0.9), colour, 0.55)


def seeded(name):
    """A random source that depends only on the picture's name."""
    return random.Random(sum(ord(c) * 131 ** i for i, c in enumerate(name)) & 0xFFFFFFFF)


def rounded_rect(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def lantern(ctx, x, y, scale, body, lit=True, glow_radius=None):
    """A round paper lantern hanging at (x, y): cord, cap, ribbed body, tassel and its glow.

    A lantern drawn alone in a picture gives `glow_radius` so that the glow fades out inside
    the picture: a glow cut by the picture's edge shows as a lit rectangle on the stage."""
    w, h = 46 * scale, 60 * scale
    if lit:
        glow(ctx, x, y + h * 0.6, glow_radius or h * 1.6, rgb('#ffb347'), 0.55)
    ctx.set_source_rgba(0.1, 0.08, 0.08, 1)
    ctx.rectangle(x - w * 0.22, y, w * 0.44, h * 0.1)
    ctx.rectangle(x - w * 0.22, y + h * 1.02, w * 0.44, h * 0.1)
    ctx.fill()
    ctx.save()
    ctx.translate(x, y + h * 0.56)
    ctx.scale(w / 2, h / 2)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    g = cairo.RadialGradient(x - w * 0.1, y + h * 0.5, 1, x, y + h * 0.56, w * 0.6)
    g.add_color_stop_rgba(0, *mix(body, (1, 0.95, 0.7, 1), 0.7 if lit else 0.2))
    g.add_color_stop_rgba(1, *body)
    ctx.set_source(g)
    ctx.fill()
    ctx.set_line_width(1.2 * scale)
    ctx.set_source_rgba(0, 0, 0, 0.25)
    for k in (-0.55, -0.2, 0.2, 0.55):
        ctx.save()
        ctx.translate(x, y + h * 0.56)
        ctx.scale(w / 2 * abs(k) + 0.01, h / 2)
        ctx.arc(0, 0, 1, -math.pi / 2, math.pi / 2) if k > 0 else ctx.arc(0, 0, 1, math.pi / 2, 3 * math.pi / 2)
        ctx.restore()
        ctx.stroke()
    ctx.set_source_rgba(0.75, 0.15, 0.12, 1)
    ctx.rectangle(x - 1.5 * scale, y + h * 1.12, 3 * scale, h * 0.35)
    ctx.fill()
