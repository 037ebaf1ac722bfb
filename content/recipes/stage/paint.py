"""Small drawing helpers shared by the stage recipes: colours, gradients, soft glows, seeded
randomness (so that every build draws the same pictures), the dither that keeps skies from
banding, and the shapes several pictures share: the shrine gate, its stone steps, the two
keepers seen from behind, rain."""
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


def bled_surface(width, height, bleed):
    """A picture `bleed` times the design size whose context draws in design coordinates: what
    is drawn from 0 to width fills the whole picture, and the frame shows its middle."""
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, round(width * bleed), round(height * bleed))
    ctx = cairo.Context(s)
    ctx.scale(bleed, bleed)
    return s, ctx


_NOISE = {}


def _noise_tile(size=256):
    """An opaque tile whose channels hold 0, 1 or 2 (out of 255), 1 twice as often: the sum of
    two coin tosses, a triangular noise of one level either way around 1."""
    if size not in _NOISE:
        rng = random.Random(0x5EED)
        data = bytearray(size * size * 4)
        for i in range(0, len(data), 4):
            bits = rng.getrandbits(6)
            data[i] = (bits & 1) + (bits >> 1 & 1)
            data[i + 1] = (bits >> 2 & 1) + (bits >> 3 & 1)
            data[i + 2] = (bits >> 4 & 1) + (bits >> 5 & 1)
            data[i + 3] = 255
        _NOISE[size] = cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, size, size)
    return _NOISE[size]


def dither(s):
    """Spreads the steps of 8-bit gradients by one level of noise, so a wide sky shows no bands:
    one level is added, then the tile's 0..2 taken away (|d - n| for opaque pixels)."""
    ctx = cairo.Context(s)
    ctx.set_operator(cairo.OPERATOR_ADD)
    ctx.set_source_rgba(1 / 255, 1 / 255, 1 / 255, 1)
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_DIFFERENCE)
    pattern = cairo.SurfacePattern(_noise_tile())
    pattern.set_extend(cairo.EXTEND_REPEAT)
    ctx.set_source(pattern)
    ctx.paint()
    return s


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


def shrine_gate(ctx, x, base, height, colour):
    """A shrine gate standing on `base`, centred on x: two posts, the tie beam, and the top
    beam curving up at both ends."""
    span = height * 0.95
    post = height * 0.075
    ctx.set_source_rgba(*colour)
    for side in (-1, 1):
        px = x + side * span / 2
        ctx.move_to(px - post / 2 - side * post * 0.25, base)
        ctx.line_to(px - post / 2, base - height)
        ctx.line_to(px + post / 2, base - height)
        ctx.line_to(px + post / 2 - side * post * 0.25, base)
        ctx.close_path()
    ctx.rectangle(x - span * 0.62, base - height * 0.78, span * 1.24, height * 0.07)
    top = base - height
    ctx.move_to(x - span * 0.8, top - height * 0.06)
    ctx.curve_to(x - span * 0.4, top + height * 0.02, x + span * 0.4, top + height * 0.02, x + span * 0.8,
                 top - height * 0.06)
    ctx.line_to(x + span * 0.78, top + height * 0.05)
    ctx.curve_to(x + span * 0.4, top + height * 0.11, x - span * 0.4, top + height * 0.11, x - span * 0.78,
                 top + height * 0.05)
    ctx.close_path()
    ctx.rectangle(x - post * 0.6, top + height * 0.05, post * 1.2, height * 0.18)
    ctx.fill()


def stone_steps(ctx, x, top, bottom, top_width, bottom_width, count, colour):
    """A flight of stone steps running down towards the viewer from `top` to `bottom`, a trapezoid
    of `count` treads, each edge lit a little."""
    for k in range(count):
        t0, t1 = (k / count) ** 1.6, ((k + 1) / count) ** 1.6
        y0, y1 = top + (bottom - top) * t0, top + (bottom - top) * t1
        w0 = top_width + (bottom_width - top_width) * t0
        w1 = top_width + (bottom_width - top_width) * t1
        ctx.move_to(x - w0 / 2, y0)
        ctx.line_to(x + w0 / 2, y0)
        ctx.line_to(x + w1 / 2, y1)
        ctx.line_to(x - w1 / 2, y1)
        ctx.close_path()
        ctx.set_source_rgba(*mix(colour, (0, 0, 0, 1), 0.25 * (1 - t0)))
        ctx.fill()
        ctx.set_source_rgba(1, 1, 1, 0.08)
        ctx.rectangle(x - w0 / 2, y0, w0, max(1.5, (y1 - y0) * 0.12))
        ctx.fill()


# The keepers' colours when a picture shows them lit: hair (head, ears and tail), top, skirt.
MORI_COLOURS = ('#e8813f', '#f4f2ee', '#d7263d')
RURI_COLOURS = ('#34457a', '#f4f2ee', '#d7263d')


def keeper_from_behind(ctx, x, ground, size, colour, fox, lit=None):
    """One of the two keepers sitting, seen from behind: the fox with pointed ears and a full tail,
    the cat with round ears and a thin curling tail. In `colour` alone as a silhouette, or with
    `lit` = (hair, top, skirt, amount) in her own colours mixed `amount` over the silhouette's."""
    def paint_as(index):
        if lit:
            ctx.set_source_rgba(*mix(colour, rgb(lit[index]), lit[3]))
        else:
            ctx.set_source_rgba(*colour)
    head_r = size * 0.16
    paint_as(2)
    ctx.move_to(x - size * 0.24, ground)
    ctx.curve_to(x - size * 0.26, ground - size * 0.4, x - size * 0.14, ground - size * 0.62, x, ground - size * 0.64)
    ctx.curve_to(x + size * 0.14, ground - size * 0.62, x + size * 0.26, ground - size * 0.4, x + size * 0.24, ground)
    ctx.close_path()
    ctx.fill()
    paint_as(1)  # the top half of the body: the white kosode over the red hakama
    ctx.move_to(x - size * 0.235, ground - size * 0.28)
    ctx.curve_to(x - size * 0.24, ground - size * 0.45, x - size * 0.14, ground - size * 0.62, x, ground - size * 0.64)
    ctx.curve_to(x + size * 0.14, ground - size * 0.62, x + size * 0.24, ground - size * 0.45, x + size * 0.235,
                 ground - size * 0.28)
    ctx.close_path()
    ctx.fill()
    paint_as(0)
    ctx.arc(x, ground - size * 0.78, head_r, 0, 2 * math.pi)
    ctx.fill()
    hair_fall(ctx, x, ground - size * 0.78, head_r, 2.4 if fox else 1.0)  # mori's long hair, ruri's bob
    for side in (-1, 1):  # ears
        ex = x + side * head_r * 0.62
        ey = ground - size * 0.78 - head_r * 0.6
        tip = head_r * (1.25 if fox else 0.85)
        ctx.move_to(ex - head_r * 0.38, ey + head_r * 0.15)
        ctx.line_to(ex + side * head_r * 0.12, ey - tip)
        ctx.line_to(ex + head_r * 0.38, ey + head_r * 0.15)
        ctx.close_path()
        ctx.fill()
    side = -1 if fox else 1
    ctx.move_to(x + side * size * 0.2, ground - size * 0.05)
    if fox:
        ctx.curve_to(x - size * 0.55, ground - size * 0.05, x - size * 0.62, ground - size * 0.42, x - size * 0.42,
                     ground - size * 0.5)
        ctx.curve_to(x - size * 0.46, ground - size * 0.3, x - size * 0.34, ground - size * 0.16, x - size * 0.18,
                     ground - size * 0.16)
        ctx.close_path()
        ctx.fill()
    else:
        ctx.curve_to(x + size * 0.5, ground, x + size * 0.5, ground - size * 0.35, x + size * 0.38, ground - size * 0.42)
        ctx.set_line_width(size * 0.045)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()


def hair_fall(ctx, x, y, r, length):
    """Hair falling from a head of radius r at (x, y) seen from behind, `length` radii below
    its centre, widening a little and ending in a soft point."""
    ctx.move_to(x - r * 0.98, y)
    ctx.curve_to(x - r * 1.08, y + r * length * 0.6, x - r * 0.7, y + r * length, x, y + r * length)
    ctx.curve_to(x + r * 0.7, y + r * length, x + r * 1.08, y + r * length * 0.6, x + r * 0.98, y)
    ctx.close_path()
    ctx.fill()


def sea(ctx, width, horizon, bottom, colours, sun_x, glint, rng):
    """The sea from the horizon down: a gradient through `colours` and the sun's broken path of
    light on the water below `sun_x` (glint: its colour with alpha)."""
    vertical_gradient(ctx, width, horizon, bottom, [(k / (len(colours) - 1), rgb(c)) for k, c in
                                                   enumerate(colours)])
    for k in range(80):
        y = horizon + 4 + k ** 1.4 * 1.6
        if y > bottom:
            break
        half = 40 + k * 2.2 + rng.uniform(-20, 20)
        ctx.set_source_rgba(*glint[:3], glint[3] * max(0.15, 1 - k / 80))
        ctx.rectangle(sun_x - half + rng.uniform(-30, 30), y, 2 * half * rng.uniform(0.3, 1), 2 + k * 0.05)
        ctx.fill()


def stone_lantern(ctx, x, base, size, colour, light=None):
    """A stone lantern standing on `base`: foot, post, the fire box (lit when `light` is a
    colour), the roof and its knob."""
    ctx.set_source_rgba(*colour)
    ctx.rectangle(x - size * 0.3, base - size * 0.12, size * 0.6, size * 0.12)
    ctx.rectangle(x - size * 0.09, base - size * 0.7, size * 0.18, size * 0.6)
    ctx.rectangle(x - size * 0.28, base - size * 0.78, size * 0.56, size * 0.1)
    ctx.rectangle(x - size * 0.2, base - size * 1.02, size * 0.4, size * 0.24)
    ctx.fill()
    if light:
        glow(ctx, x, base - size * 0.9, size * 0.9, light, 0.6)
        ctx.set_source_rgba(*light)
        ctx.rectangle(x - size * 0.1, base - size * 0.98, size * 0.2, size * 0.16)
        ctx.fill()
        ctx.set_source_rgba(*colour)
    ctx.move_to(x - size * 0.42, base - size * 1.0)
    ctx.curve_to(x - size * 0.2, base - size * 1.08, x - size * 0.1, base - size * 1.2, x, base - size * 1.24)
    ctx.curve_to(x + size * 0.1, base - size * 1.2, x + size * 0.2, base - size * 1.08, x + size * 0.42,
                 base - size * 1.0)
    ctx.close_path()
    ctx.fill()
    ctx.arc(x, base - size * 1.28, size * 0.06, 0, 2 * math.pi)
    ctx.fill()


def pine(ctx, x, base, size, colour, rng):
    """A pine leaning over: a crooked trunk and flat clouds of needles."""
    ctx.set_source_rgba(*colour)
    ctx.set_line_width(size * 0.06)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(x, base)
    ctx.curve_to(x - size * 0.1, base - size * 0.4, x + size * 0.15, base - size * 0.6, x - size * 0.2, base - size)
    ctx.stroke()
    for k in range(6):
        t = 0.35 + k * 0.12
        px = x - size * 0.2 * t + rng.uniform(-0.35, 0.35) * size
        py = base - size * t - rng.uniform(0, 0.1) * size
        ctx.save()
        ctx.translate(px, py)
        ctx.scale(size * rng.uniform(0.22, 0.34), size * rng.uniform(0.06, 0.09))
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.fill()


def stall(ctx, x, y, width, height, awning, lit, rng):
    """A festival stall seen from the front: a striped awning over a lit counter with its goods
    and a banner hanging at one side."""
    ctx.set_source_rgba(*mix(rgb('#2a1c1c'), (0, 0, 0, 1), 0.2))
    ctx.rectangle(x, y, width, height)
    ctx.fill()
    glow(ctx, x + width / 2, y + height * 0.45, width * 0.75, lit, 0.55)
    ctx.set_source_rgba(*mix(lit, (1, 1, 1, 1), 0.35))
    ctx.rectangle(x + width * 0.08, y + height * 0.3, width * 0.84, height * 0.3)
    ctx.fill()
    for k in range(int(width / 22)):  # goods on the counter
        ctx.set_source_rgba(*mix(rgb('#c8423a'), rgb('#f0c060'), rng.random()))
        ctx.arc(x + width * 0.12 + k * 22, y + height * 0.56, 7, 0, 2 * math.pi)
        ctx.fill()
    ctx.set_source_rgba(*rgb('#5a3a28'))
    ctx.rectangle(x, y + height * 0.6, width, height * 0.08)
    ctx.fill()
    stripes = 6
    for k in range(stripes):
        ctx.set_source_rgba(*(awning if k % 2 == 0 else rgb('#f4ece0')))
        ctx.move_to(x - 8 + k * (width + 16) / stripes, y - height * 0.08)
        ctx.line_to(x - 8 + (k + 1) * (width + 16) / stripes, y - height * 0.08)
        ctx.line_to(x - 8 + (k + 1) * (width + 16) / stripes, y + height * 0.12)
        ctx.curve_to(x - 8 + (k + 0.7) * (width + 16) / stripes, y + height * 0.17,
                     x - 8 + (k + 0.3) * (width + 16) / stripes, y + height * 0.17,
                     x - 8 + k * (width + 16) / stripes, y + height * 0.12)
        ctx.close_path()
        ctx.fill()
    ctx.set_source_rgba(*mix(awning, (1, 1, 1, 1), 0.15))
    ctx.rectangle(x + width * 0.86, y + height * 0.15, width * 0.1, height * 0.5)
    ctx.fill()


def rain(ctx, rng, width, height, count, alpha, slant=0.25):
    """Slanting streaks of rain over the whole picture."""
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for _ in range(count):
        x, y, length = rng.uniform(-200, width), rng.uniform(-50, height), rng.uniform(30, 90)
        ctx.set_source_rgba(0.8, 0.85, 0.95, alpha * rng.uniform(0.4, 1))
        ctx.set_line_width(rng.uniform(1, 2.4))
        ctx.move_to(x, y)
        ctx.line_to(x + length * slant, y + length)
        ctx.stroke()
