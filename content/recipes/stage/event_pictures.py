"""The CGs of the demo (full-screen event pictures, 1920 x 1080, named in the CG name form: a
prefix without the letter a, "_", the group number, the page letter). Each group is one place,
its pages other moments there:

- group 0, the lantern festival: at night (ev_0a), the same night with fireworks (ev_0b);
- group 1, the old pier: at sunset (ev_1a), in the morning with the two keepers on it (ev_1b);
- group 2, the shrine gate in the storm: the lantern out (ev_2a), lit again (ev_2b);
- group 3, the top step above the sea: at sunset (ev_3a), at dusk with the lantern lit
  (ev_3b), at night with fireworks over the harbour (ev_3c)."""
import math

import cairo

from paint import (glow, keeper_from_behind, lantern, mix, rain, rgb, ridge, seeded, shrine_gate, stone_steps,
                   surface, vertical_gradient)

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


# The pier's two moments: sky, sun and water colours, where the sun stands and who is on the pier.
PIER_MOMENTS = {
    'sunset': {'sky': ('#3b3a78', '#d0707a', '#ffc27a'), 'water': ('#d9866a', '#6a4f7a', '#232447'),
               'sun': (1180, 600, '#ffd59a', '#fff0c8'), 'path': (1, 0.9, 0.65), 'wood': '#19142a',
               'figures': ((690, 150), (735, 135))},
    'morning': {'sky': ('#8fc0ea', '#dfe8ee', '#fbe3c0'), 'water': ('#cfe2e6', '#7fb0c8', '#3f7394'),
                'sun': (420, 470, '#fff6dc', '#fffaf0'), 'path': (1, 1, 0.92), 'wood': '#5a4a44',
                'figures': ((470, 150), (510, 135))},
}


def pier(moment):
    s, ctx = surface(W, H)
    rng = seeded('seaside')
    m = PIER_MOMENTS[moment]
    sky, water, (sx, sy, halo, disc) = m['sky'], m['water'], m['sun']
    vertical_gradient(ctx, W, 0, 620, [(0, rgb(sky[0])), (0.5, rgb(sky[1])), (1, rgb(sky[2]))])
    glow(ctx, sx, sy, 600, rgb(halo), 0.7)
    ctx.arc(sx, sy, 110, math.pi, 2 * math.pi)
    ctx.set_source_rgba(*rgb(disc))
    ctx.fill()
    vertical_gradient(ctx, W, 600, H, [(0, rgb(water[0])), (0.3, rgb(water[1])), (1, rgb(water[2]))])
    for k in range(70):  # the sun's path on the water
        y = 610 + k ** 1.35 * 2.4
        half = 120 - k * 0.9 + rng.uniform(-30, 30)
        ctx.set_source_rgba(*m['path'], max(0.05, 0.55 - k * 0.007))
        ctx.rectangle(sx - half + rng.uniform(-20, 20), y, 2 * half, 3 + k * 0.08)
        ctx.fill()
    # A pier reaching out from the left, with two figures on it.
    ctx.set_source_rgba(*rgb(m['wood']))
    ctx.move_to(0, 780)
    ctx.line_to(760, 700)
    ctx.line_to(760, 718)
    ctx.line_to(0, 820)
    ctx.close_path()
    ctx.fill()
    for x in range(40, 760, 90):
        ctx.rectangle(x, 780 - x * 0.105, 9, 140 + (760 - x) * 0.15)
        ctx.fill()
    for fx, height in m['figures']:
        ground = 780 - fx * 0.105 + 2
        ctx.arc(fx, ground - height + 14, 14, 0, 2 * math.pi)
        ctx.fill()
        ctx.move_to(fx - 16, ground)
        ctx.line_to(fx - 10, ground - height + 30)
        ctx.line_to(fx + 10, ground - height + 30)
        ctx.line_to(fx + 16, ground)
        ctx.close_path()
        ctx.fill()
    if moment == 'morning':  # hand in hand
        (ax, ah), (bx, bh) = m['figures']
        ctx.set_line_width(6)
        ctx.move_to(ax + 8, 780 - ax * 0.105 - ah * 0.45)
        ctx.line_to(bx - 8, 780 - bx * 0.105 - bh * 0.45)
        ctx.stroke()
    return s


def storm_gate(lit):
    s, ctx = surface(W, H)
    rng = seeded('storm_gate')
    vertical_gradient(ctx, W, 0, H, [(0, rgb('#0b0f1c')), (0.55, rgb('#1f2a3e')), (1, rgb('#10141e'))])
    for _ in range(6):  # heavy clouds
        glow(ctx, rng.uniform(0, W), rng.uniform(0, 380), rng.uniform(260, 420), rgb('#3a4660'), 0.55)
    ctx.set_source_rgba(0.85, 0.9, 1, 0.9)  # a fork of lightning over the sea
    ctx.set_line_width(4)
    x, y = 1560, 0
    ctx.move_to(x, y)
    while y < 520:
        x, y = x + rng.uniform(-50, 40), y + rng.uniform(40, 80)
        ctx.line_to(x, y)
    ctx.stroke()
    glow(ctx, 1540, 260, 420, rgb('#9fb4ff'), 0.25)
    vertical_gradient(ctx, W, 560, H, [(0, rgb('#1a2436')), (1, rgb('#080a10'))])  # the sea below
    if lit:  # an answering light far out past the point
        glow(ctx, 1500, 590, 40, rgb('#ffe9a8'), 1)
        glow(ctx, 1500, 590, 8, (1, 1, 1, 1), 1)
    ridge(ctx, W, H, 700, [(30, 320, 0.4), (10, 80, 1.7)], rgb('#06080d'))  # the hilltop
    stone_steps(ctx, 960, 730, H + 40, 300, 1000, 8, rgb('#2a2e38'))
    shrine_gate(ctx, 960, 730, 540, rgb('#4a1612' if not lit else '#8a2a1e'))
    # The lantern on its chain under the top beam, swung by the wind.
    lx, ly = 1000, 360
    ctx.set_source_rgba(0.1, 0.1, 0.12, 1)
    ctx.set_line_width(3)
    ctx.move_to(960, 225)
    ctx.line_to(lx, ly)
    ctx.stroke()
    if lit:
        glow(ctx, lx, ly + 60, 620, rgb('#ffb347'), 0.55)
        fan = cairo.RadialGradient(lx, ly + 40, 20, lx, ly + 40, 1400)  # its beam out over the sea
        fan.add_color_stop_rgba(0, 1, 0.85, 0.5, 0.35)
        fan.add_color_stop_rgba(1, 1, 0.85, 0.5, 0)
        ctx.move_to(lx, ly + 40)
        ctx.line_to(W, 440)
        ctx.line_to(W, 640)
        ctx.close_path()
        ctx.set_source(fan)
        ctx.fill()
    lantern(ctx, lx, ly, 2.2, rgb('#e0483a') if lit else rgb('#3a2a2a'), lit=lit)
    # The two keepers under an umbrella beside the left post.
    for fx, fox in ((690, True), (790, False)):
        keeper_from_behind(ctx, fx, 735, 220, rgb('#05060a'), fox)
    ctx.set_source_rgba(*rgb('#2a3550'))
    ctx.move_to(590, 540)
    ctx.curve_to(630, 410, 870, 410, 910, 540)
    ctx.close_path()
    ctx.fill()
    ctx.set_line_width(5)
    ctx.move_to(750, 450)
    ctx.line_to(760, 640)
    ctx.stroke()
    rain(ctx, rng, W, H, 900, 0.5)
    return s


# The top step's three moments: sky colours, the lantern behind, the fireworks over the harbour.
STEP_MOMENTS = {
    'sunset': {'sky': ('#3a3c7a', '#c8707a', '#ffc47a'), 'sea': ('#f2b070', '#6a4f7a'), 'sun': True,
               'stars': 0, 'lantern': False, 'fireworks': False},
    'dusk': {'sky': ('#1c2050', '#5a4a7e', '#d0887a'), 'sea': ('#a0706e', '#2e2c50'), 'sun': False,
             'stars': 60, 'lantern': True, 'fireworks': False},
    'night': {'sky': ('#060a20', '#141a40', '#2e2a52'), 'sea': ('#2a2a4a', '#0c0e20'), 'sun': False,
              'stars': 160, 'lantern': True, 'fireworks': True},
}


def top_step(moment):
    s, ctx = surface(W, H)
    rng = seeded('top_step')
    m = STEP_MOMENTS[moment]
    sky, sea = m['sky'], m['sea']
    vertical_gradient(ctx, W, 0, 440, [(0, rgb(sky[0])), (0.6, rgb(sky[1])), (1, rgb(sky[2]))])
    for _ in range(m['stars']):
        glow(ctx, rng.uniform(0, W), rng.uniform(0, 300), rng.uniform(1.5, 3.5), rgb('#ffffff'), 0.8)
    if m['sun']:
        glow(ctx, 960, 440, 560, rgb('#ffd59a'), 0.8)
        ctx.arc(960, 440, 90, math.pi, 2 * math.pi)
        ctx.set_source_rgba(*rgb('#fff0c8'))
        ctx.fill()
    vertical_gradient(ctx, W, 436, H, [(0, rgb(sea[0])), (1, rgb(sea[1]))])
    if m['fireworks']:
        fireworks(ctx, seeded('harbour_fireworks'))
    # The town and its harbour far below, lit windows once the sun is down.
    x = 0
    while x < W:
        w, top = rng.uniform(50, 110), rng.uniform(520, 570)
        ctx.set_source_rgba(*mix(rgb(sea[1]), (0, 0, 0, 1), 0.5))
        ctx.rectangle(x, top, w, 620 - top)
        ctx.fill()
        if not m['sun'] and rng.random() < 0.7:
            glow(ctx, x + w / 2, top + 30, 24, rgb('#ffd58a'), 0.9)
        x += w
    # The top step and the hill's edge, the two keepers sitting on it, seen from behind.
    ctx.set_source_rgba(*mix(rgb(sky[0]), (0, 0, 0, 1), 0.6))
    ctx.move_to(0, 660)
    ctx.curve_to(500, 620, 1400, 620, W, 660)
    ctx.line_to(W, H)
    ctx.line_to(0, H)
    ctx.close_path()
    ctx.fill()
    ctx.set_source_rgba(*mix(rgb('#6a6470'), rgb(sky[2]), 0.2))
    ctx.rectangle(520, 690, 880, 40)
    ctx.fill()
    shade = mix(rgb(sky[0]), (0, 0, 0, 1), 0.75)
    keeper_from_behind(ctx, 860, 700, 300, shade, True)
    keeper_from_behind(ctx, 1060, 700, 280, shade, False)
    if m['lantern']:  # the gate lantern behind them lights their backs
        glow(ctx, 1700, 520, 700, rgb('#ffb347'), 0.35)
        lantern(ctx, 1700, 440, 2.0, rgb('#e0483a'))
    return s


PICTURES = {
    'ev_0a': festival_night, 'ev_0b': festival_fireworks,
    'ev_1a': lambda: pier('sunset'), 'ev_1b': lambda: pier('morning'),
    'ev_2a': lambda: storm_gate(lit=False), 'ev_2b': lambda: storm_gate(lit=True),
    'ev_3a': lambda: top_step('sunset'), 'ev_3b': lambda: top_step('dusk'), 'ev_3c': lambda: top_step('night'),
}
