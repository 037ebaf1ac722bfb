"""The CGs of the demo (full-screen event pictures, 1920 x 1080, named in the CG name form: a
prefix without the letter a, "_", the group number, the page letter): a lantern festival at
night (ev_0a) and the same night with fireworks (ev_0b), and a seaside sunset (ev_1a)."""
import math

import cairo

from paint import glow, lantern, mix, rgb, ridge, seeded, surface, vertical_gradient

W, H = 1920, 1080


def festival(ctx, rng):
    vertical_gradient(ctx, W, 0, H, [(0, rgb('#0a0d26')), (0.6, rgb('#2a1f4a')), (1, rgb('#5a2f3a'))])
    for _ in range(90):
        glow(ctx, rng.uniform(0, W), rng.uniform(0, 420), rng.uniform(1.5, 3), rgb('#ffffff'), 0.8)
    ridge(ctx, W, H, 690, [(50, 330, 1.0), (15, 90, 0.2)], rgb('#17132c'))
    # Stalls with awnings along the path.
    for i, x in enumerate(range(-40, W, 260)):
        ctx.set_source_rgba(*rgb('#201828'))
        ctx.rectangle(x, 760, 220, 320)
        ctx.fill()
        for k in range(5):
            ctx.set_source_rgba(*(rgb('#c8423a') if (k + i) % 2 else rgb('#f0e6d2')))
            ctx.rectangle(x + k * 44, 740, 44, 40)
            ctx.fill()
        glow(ctx, x + 110, 860, 170, rgb('#ffb04a'), 0.45)
    vertical_gradient(ctx, W, 960, H, [(0, rgb('#3a2a2a')), (1, rgb('#1a1214'))])
    # Three strings of lanterns, sagging between posts.
    for row, (y0, sag, scale) in enumerate(((180, 120, 1.6), (330, 90, 1.25), (470, 60, 1.0))):
        ctx.set_source_rgba(0.05, 0.04, 0.06, 1)
        ctx.set_line_width(2)
        ctx.move_to(-20, y0)
        ctx.curve_to(W * 0.33, y0 + sag * 1.3, W * 0.66, y0 + sag * 1.3, W + 20, y0)
        ctx.stroke()
        n = 9 - row
        for k in range(n):
            t = (k + 0.5) / n
            x = t * W
            y = y0 + sag * 4 * t * (1 - t) * 0.97
            colour = [rgb('#e0483a'), rgb('#f08a2a'), rgb('#e8c24a')][(k + row) % 3]
            lantern(ctx, x, y, scale, colour)


def fireworks(ctx, rng):
    for cx, cy, r, colour in ((520, 230, 190, rgb('#ff7ab0')), (1380, 170, 230, rgb('#8fd8ff')),
                              (980, 320, 140, rgb('#ffe27a'))):
        glow(ctx, cx, cy, r * 1.4, colour, 0.35)
        for k in range(48):
            angle = k / 48 * 2 * math.pi + rng.uniform(-0.03, 0.03)
            inner, outer = r * rng.uniform(0.15, 0.3), r * rng.uniform(0.8, 1.05)
            g = cairo.LinearGradient(cx + math.cos(angle) * inner, cy + math.sin(angle) * inner,
                                     cx + math.cos(angle) * outer, cy + math.sin(angle) * outer)
            g.add_color_stop_rgba(0, *colour[:3], 0)
            g.add_color_stop_rgba(1, *mix(colour, (1, 1, 1, 1), 0.5))
            ctx.set_source(g)
            ctx.set_line_width(3)
            ctx.move_to(cx + math.cos(angle) * inner, cy + math.sin(angle) * inner)
            ctx.line_to(cx + math.cos(angle) * outer, cy + math.sin(angle) * outer)
            ctx.stroke()
            glow(ctx, cx + math.cos(angle) * outer, cy + math.sin(angle) * outer, 7, (1, 1, 1, 1), 0.9)


def festival_night():
    s, ctx = surface(W, H)
    festival(ctx, seeded('festival'))
    return s


def festival_fireworks():
    s, ctx = surface(W, H)
    festival(ctx, seeded('festival'))
    fireworks(ctx, seeded('fireworks'))
    return s


def seaside():
    s, ctx = surface(W, H)
    rng = seeded('seaside')
    vertical_gradient(ctx, W, 0, 620, [(0, rgb('#3b3a78')), (0.5, rgb('#d0707a')), (1, rgb('#ffc27a'))])
    glow(ctx, 1180, 600, 600, rgb('#ffd59a'), 0.7)
    ctx.arc(1180, 600, 110, math.pi, 2 * math.pi)
    ctx.set_source_rgba(*rgb('#fff0c8'))
    ctx.fill()
    vertical_gradient(ctx, W, 600, H, [(0, rgb('#d9866a')), (0.3, rgb('#6a4f7a')), (1, rgb('#232447'))])
    for k in range(70):  # the sun's path on the water
        y = 610 + k ** 1.35 * 2.4
        half = 120 - k * 0.9 + rng.uniform(-30, 30)
        ctx.set_source_rgba(1, 0.9, 0.65, max(0.05, 0.55 - k * 0.007))
        ctx.rectangle(1180 - half + rng.uniform(-20, 20), y, 2 * half, 3 + k * 0.08)
        ctx.fill()
    # A pier reaching out from the left, with two figures at its end.
    ctx.set_source_rgba(*rgb('#19142a'))
    ctx.move_to(0, 780)
    ctx.line_to(760, 700)
    ctx.line_to(760, 718)
    ctx.line_to(0, 820)
    ctx.close_path()
    ctx.fill()
    for x in range(40, 760, 90):
        ctx.rectangle(x, 780 - x * 0.105, 9, 140 + (760 - x) * 0.15)
        ctx.fill()
    for fx, height in ((690, 150), (735, 135)):
        ctx.arc(fx, 700 - height + 14, 14, 0, 2 * math.pi)
        ctx.fill()
        ctx.move_to(fx - 16, 702)
        ctx.line_to(fx - 10, 700 - height + 30)
        ctx.line_to(fx + 10, 700 - height + 30)
        ctx.line_to(fx + 16, 702)
        ctx.close_path()
        ctx.fill()
    return s


PICTURES = {'ev_0a': festival_night, 'ev_0b': festival_fireworks, 'ev_1a': seaside}
