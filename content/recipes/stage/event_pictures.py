"""The CGs of the demo (full-screen event pictures, 1920 x 1080, named in the CG name form: a
prefix without the letter a, "_", the group number, the page letter), each the moment the
story's lines describe while it shows:

- group 0, the first evening at the shrine, remembered: the stray cat hiding under the
  offering box in the rain as mori finds her (ev_0a), the supper they shared (ev_0b);
- group 1, the day after the festival: tea at home after the rain (ev_1a), the old pier in the
  morning with the two keepers on it hand in hand (ev_1b);
- group 2, the shrine gate in the storm: the lantern out (ev_2a), lit again (ev_2b);
- group 3, the top step above the sea: at sunset (ev_3a), at dusk with the lantern lit
  (ev_3b), at night with fireworks over the harbour (ev_3c)."""
import math

import cairo

from paint import (MORI_COLOURS, RURI_COLOURS, cloud, dither, glow, hair_fall, keeper_from_behind, lantern, mix, rain, rgb, ridge,
                   seeded, shrine_gate, stone_steps, surface, vertical_gradient)

W, H = 1920, 1080
# How far the keepers' moments are drawn above their place in the frame, to stand clear of the
# text window over the lower third.
LIFT = 220


def shrine_front_at_night(ctx, rng, warm):
    """The front of the shrine hall in the rain at night: its deep eaves, the offering box under
    them, the bell rope, the stone yard shining wet. `warm` lights it from a lantern at the
    left (the keeper's), else only the night's blue."""
    vertical_gradient(ctx, W, 0, H, [(0, rgb('#0a0e1c')), (0.6, rgb('#161c30')), (1, rgb('#0c0e16'))])
    wood, dark = rgb('#3a2418'), rgb('#160e0a')
    ctx.set_source_rgba(*dark)  # the hall's front: posts, the wall, the floor raised on its stones
    ctx.rectangle(160, 240, 1600, 560)
    ctx.fill()
    ctx.set_source_rgba(*wood)
    for x in (180, 560, 1320, 1700):
        ctx.rectangle(x, 240, 44, 560)
    ctx.rectangle(160, 760, 1600, 40)
    ctx.fill()
    for k in range(12):  # the latticed doors behind the box
        ctx.set_source_rgba(*mix(wood, dark, 0.5))
        ctx.rectangle(620 + k * 56, 300, 6, 440)
        ctx.fill()
    ctx.move_to(-60, 300)  # the eaves sweeping out over the yard
    ctx.curve_to(600, 170, 1320, 170, W + 60, 300)
    ctx.line_to(W + 60, 200)
    ctx.curve_to(1320, 60, 600, 60, -60, 200)
    ctx.close_path()
    ctx.set_source_rgba(*rgb('#1c1410'))
    ctx.fill()
    ctx.set_source_rgba(*rgb('#c8a86a'))  # the bell and its rope
    ctx.arc(960, 250, 30, 0, 2 * math.pi)
    ctx.fill()
    ctx.set_line_width(12)
    ctx.set_source_rgba(*rgb('#c83a3a'))
    ctx.move_to(960, 280)
    ctx.curve_to(950, 400, 970, 480, 960, 600)
    ctx.stroke()
    # The offering box: a wide wooden chest with slats on top, standing on short legs.
    bx, by, bw, bh = 700, 640, 520, 190
    ctx.set_source_rgba(*rgb('#5a3a22'))
    ctx.rectangle(bx, by, bw, bh)
    ctx.fill()
    ctx.set_source_rgba(*rgb('#3a2414'))
    for k in range(9):
        ctx.rectangle(bx + 20 + k * 56, by + 10, 30, 18)
    ctx.rectangle(bx + 10, by + bh, 40, 60)
    ctx.rectangle(bx + bw - 50, by + bh, 40, 60)
    ctx.fill()
    vertical_gradient(ctx, W, by + bh + 60, H + LIFT, [(0, rgb('#1a1c26')), (1, rgb('#0a0a10'))])  # the wet yard
    ctx.set_source_rgba(0.05, 0.04, 0.04, 1)  # the dark gap under the box
    ctx.rectangle(bx + 50, by + bh, bw - 100, 60)
    ctx.fill()
    if warm:
        glow(ctx, 300, 700, 900, rgb('#ffb347'), 0.45)
    for k in range(30):  # the lights' streaks on the wet stone
        x = rng.uniform(0, W)
        ctx.set_source_rgba(1, 0.8, 0.5, rng.uniform(0.04, 0.12) if warm else 0.03)
        ctx.rectangle(x, rng.uniform(900, H + LIFT), rng.uniform(4, 12), rng.uniform(40, 160))
        ctx.fill()
    return bx, by, bw, bh


def little_cat(ctx, x, y, size, eyes_open=True, wet=True):
    """ruri as the stray she was: a small dark blue cat crouching, ears back when wet, her eyes
    two lights."""
    fur = rgb('#27345e')
    ctx.set_source_rgba(*fur)
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(size, size * 0.55)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.fill()
    hx, hy, r = x - size * 0.8, y - size * 0.25, size * 0.5
    ctx.arc(hx, hy, r, 0, 2 * math.pi)
    ctx.fill()
    for side in (-1, 1):
        droop = 0.5 if wet else 0.0
        ctx.move_to(hx + side * r * 0.8, hy - r * 0.3)
        ctx.line_to(hx + side * r * (0.9 + droop), hy - r * (1.3 - droop))
        ctx.line_to(hx + side * r * 0.2, hy - r * 0.8)
        ctx.close_path()
        ctx.fill()
    ctx.set_line_width(size * 0.12)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(x + size * 0.9, y + size * 0.1)
    ctx.curve_to(x + size * 1.5, y + size * 0.3, x + size * 1.4, y - size * 0.5, x + size * 1.1, y - size * 0.4)
    ctx.stroke()
    if eyes_open:
        for side in (-1, 1):
            glow(ctx, hx + side * r * 0.38, hy, r * 0.4, rgb('#8fd8ff'), 0.8)
            ctx.set_source_rgba(*rgb('#cff4ff'))
            ctx.save()
            ctx.translate(hx + side * r * 0.38, hy)
            ctx.scale(r * 0.16, r * 0.22)
            ctx.arc(0, 0, 1, 0, 2 * math.pi)
            ctx.restore()
            ctx.fill()
    else:  # eyes shut with content
        ctx.set_source_rgba(*rgb('#cff4ff'))
        ctx.set_line_width(size * 0.04)
        for side in (-1, 1):
            ctx.arc(hx + side * r * 0.38, hy - r * 0.05, r * 0.16, 0.2, math.pi - 0.2)
            ctx.stroke()
    if wet:
        for k in range(6):
            ctx.set_source_rgba(0.8, 0.9, 1, 0.7)
            ctx.arc(x - size + k * size * 0.4, y + size * 0.6 + (k % 2) * 8, 3, 0, 2 * math.pi)
            ctx.fill()


def first_evening():
    """The first evening: the stray cat hiding under the offering box in the rain, and mori
    come out with her lantern, crouching to look."""
    s, ctx = surface(W, H)
    rng = seeded('first_evening')
    ctx.save()
    ctx.translate(0, -LIFT)  # the moment stands clear of the text window
    bx, by, bw, bh = shrine_front_at_night(ctx, rng, warm=True)
    little_cat(ctx, bx + bw / 2, by + bh + 36, 46)
    # mori under her umbrella at the left, bending down, the lantern in her hand.
    ctx.set_source_rgba(*rgb('#f4f2ee'))
    ctx.move_to(280, H + LIFT)
    ctx.curve_to(260, 860, 330, 720, 430, 700)
    ctx.curve_to(500, 720, 540, 900, 520, H + LIFT)
    ctx.close_path()
    ctx.fill()
    ctx.set_source_rgba(*rgb('#d7263d'))
    ctx.rectangle(270, 960, 260, 120 + LIFT)
    ctx.fill()
    keeper_head(ctx, 450, 640, 70, fox=True)
    ctx.set_source_rgba(*rgb('#c8423a'))  # the umbrella
    ctx.move_to(160, 560)
    ctx.curve_to(260, 380, 640, 380, 740, 560)
    ctx.close_path()
    ctx.fill()
    ctx.set_source_rgba(0.1, 0.06, 0.05, 1)
    ctx.set_line_width(6)
    ctx.move_to(450, 450)
    ctx.line_to(430, 760)
    ctx.stroke()
    lantern(ctx, 600, 820, 1.4, rgb('#e0483a'))
    ctx.restore()
    rain(ctx, rng, W, H, 900, 0.45)
    return dither(s)


def keeper_head(ctx, x, y, r, fox):
    """A keeper's head seen from behind and a little to the side: hair, the ears and, for mori,
    her ribbon."""
    hair = rgb(MORI_COLOURS[0] if fox else RURI_COLOURS[0])
    ctx.set_source_rgba(*hair)
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.fill()
    hair_fall(ctx, x, y, r, 2.4 if fox else 0.9)
    for side in (-1, 1):
        tip = r * (1.5 if fox else 1.1)
        ctx.move_to(x + side * r * 0.2, y - r * 0.7)
        ctx.line_to(x + side * r * 0.75, y - tip)
        ctx.line_to(x + side * r * 0.95, y - r * 0.2)
        ctx.close_path()
        ctx.fill()
    if fox:
        ctx.set_source_rgba(*rgb('#d7263d'))
        ctx.arc(x + r * 0.8, y - r * 0.4, r * 0.22, 0, 2 * math.pi)
        ctx.fill()


def shared_supper():
    """The supper shared: on the hall's veranda out of the rain, a bowl of rice and a dish of
    pickles on a tray, the little cat eating with her eyes shut, mori kneeling beside her."""
    s, ctx = surface(W, H)
    rng = seeded('shared_supper')
    vertical_gradient(ctx, W, 0, H, [(0, rgb('#0c1222')), (1, rgb('#1a2236'))])
    rain(ctx, rng, W, 560 - LIFT, 500, 0.4)
    ctx.set_source_rgba(*rgb('#1c1410'))  # the eaves above
    ctx.rectangle(0, 0, W, 120)
    ctx.fill()
    ctx.translate(0, -LIFT)  # the moment stands clear of the text window
    vertical_gradient(ctx, W, 560, H + LIFT, [(0, rgb('#6a4a30')), (1, rgb('#3a2618'))])  # the veranda's boards
    for x in range(-400, W + 400, 90):
        ctx.move_to(960 + (x - 960) * 0.4, 560)
        ctx.line_to(x, H + LIFT)
    ctx.set_source_rgba(0, 0, 0, 0.25)
    ctx.set_line_width(3)
    ctx.stroke()
    glow(ctx, 1500, 620, 900, rgb('#ffc870'), 0.55)  # the warm light from the open door
    ctx.set_source_rgba(*rgb('#2a1a10'))  # the tray, the bowl of rice, the pickles
    ctx.move_to(760, 860)
    ctx.line_to(1240, 860)
    ctx.line_to(1300, 960)
    ctx.line_to(700, 960)
    ctx.close_path()
    ctx.fill()
    ctx.set_source_rgba(*rgb('#2a3a6a'))
    ctx.arc(900, 860, 90, 0, math.pi)
    ctx.fill()
    ctx.set_source_rgba(*rgb('#fbf8f0'))
    ctx.save()
    ctx.translate(900, 860)
    ctx.scale(90, 34)
    ctx.arc(0, 0, 1, math.pi, 2 * math.pi)
    ctx.restore()
    ctx.fill()
    for k in range(5):
        ctx.set_source_rgba(*rgb('#e8d24a'))
        ctx.rectangle(1080 + k * 22, 880 + (k % 2) * 8, 18, 12)
        ctx.fill()
    little_cat(ctx, 1050, 800, 60, eyes_open=False, wet=False)
    # mori kneeling at the right in her shrine dress, her tail round her.
    ctx.set_source_rgba(*rgb('#d7263d'))
    ctx.move_to(1380, H + LIFT)
    ctx.curve_to(1390, 900, 1450, 820, 1560, 820)
    ctx.curve_to(1680, 820, 1740, 920, 1760, H + LIFT)
    ctx.close_path()
    ctx.fill()
    ctx.set_source_rgba(*rgb('#f4f2ee'))
    ctx.move_to(1420, 860)
    ctx.curve_to(1420, 700, 1480, 600, 1560, 600)
    ctx.curve_to(1650, 600, 1700, 700, 1700, 860)
    ctx.close_path()
    ctx.fill()
    keeper_head(ctx, 1560, 520, 80, fox=True)
    ctx.set_source_rgba(*rgb(MORI_COLOURS[0]))
    ctx.move_to(1740, 1000)
    ctx.curve_to(1900, 980, 1940, 820, 1860, 760)
    ctx.curve_to(1880, 860, 1820, 940, 1720, 960)
    ctx.close_path()
    ctx.fill()
    return dither(s)


def tea_at_home():
    """Tea after the rain: two chipped cups steaming on the low table, the keepers sitting at it,
    the last drops falling from the eaves beyond the open doors."""
    s, ctx = surface(W, H)
    rng = seeded('tea')
    vertical_gradient(ctx, W, 0, 620, [(0, rgb('#6a7a9a')), (1, rgb('#d8c0a0'))])  # evening through the doors
    ridge(ctx, W, 620, 520, [(18, 140, 0.6)], rgb('#5a6a6a'))
    ctx.set_source_rgba(*rgb('#3a2418'))  # the eaves and the door frame
    ctx.rectangle(0, 0, W, 90)
    ctx.rectangle(0, 0, 120, 700)
    ctx.rectangle(W - 120, 0, 120, 700)
    ctx.fill()
    for k in range(16):  # drops falling from the eaves' edge
        x = 160 + k * 105 + rng.uniform(-20, 20)
        y = 100 + rng.uniform(0, 380)
        ctx.set_source_rgba(0.85, 0.92, 1, 0.8)
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(4, 9)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.fill()
    vertical_gradient(ctx, W, 600, 700, [(0, rgb('#8a6a50')), (1, rgb('#6a4a30'))])  # the veranda
    vertical_gradient(ctx, W, 700, 830, [(0, rgb('#a8a060')), (1, rgb('#8a8450'))])  # the tatami inside
    # mori (left) and ruri (right) sitting at the table, towels round their shoulders.
    ctx.translate(0, -LIFT)  # the cups stand clear of the text window
    for x, fox in ((560, True), (1360, False)):
        ctx.set_source_rgba(*rgb(MORI_COLOURS[1] if fox else '#fbfbff'))
        ctx.move_to(x - 200, 900)
        ctx.curve_to(x - 190, 620, x - 90, 560, x, 560)
        ctx.curve_to(x + 90, 560, x + 190, 620, x + 200, 900)
        ctx.close_path()
        ctx.fill()
        ctx.set_source_rgba(*rgb('#e8a0b0' if fox else '#a0c8e8'))  # the towel
        ctx.move_to(x - 150, 640)
        ctx.curve_to(x - 60, 600, x + 60, 600, x + 150, 640)
        ctx.line_to(x + 130, 700)
        ctx.curve_to(x + 40, 660, x - 40, 660, x - 130, 700)
        ctx.close_path()
        ctx.fill()
        keeper_head(ctx, x, 470, 95, fox)
    # The low table across the foreground with the two cups and the teapot.
    ctx.set_source_rgba(*rgb('#6a3e22'))
    ctx.rectangle(-20, 820, W + 40, 300 + LIFT)
    ctx.fill()
    ctx.set_source_rgba(*rgb('#7a4e2e'))
    ctx.rectangle(-20, 820, W + 40, 16)
    ctx.fill()
    for cx in (760, 1160):
        ctx.set_source_rgba(*rgb('#e8e0d0'))
        ctx.move_to(cx - 70, 780)
        ctx.line_to(cx + 70, 780)
        ctx.curve_to(cx + 66, 880, cx + 50, 920, cx, 920)
        ctx.curve_to(cx - 50, 920, cx - 66, 880, cx - 70, 780)
        ctx.close_path()
        ctx.fill()
        ctx.set_source_rgba(*rgb('#6a8a4a'))  # the tea
        ctx.save()
        ctx.translate(cx, 782)
        ctx.scale(68, 12)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.fill()
        ctx.set_source_rgba(*rgb('#6a3e22'))  # the chip in the rim
        ctx.move_to(cx + 30, 770)
        ctx.line_to(cx + 50, 770)
        ctx.line_to(cx + 40, 790)
        ctx.close_path()
        ctx.fill()
        for k in range(3):  # steam
            ctx.set_source_rgba(1, 1, 1, 0.35)
            ctx.set_line_width(8)
            ctx.move_to(cx - 30 + k * 30, 760)
            ctx.curve_to(cx - 60 + k * 30, 700, cx + k * 30, 660, cx - 30 + k * 30, 600)
            ctx.stroke()
    ctx.set_source_rgba(*rgb('#3a4a3a'))  # the teapot
    ctx.arc(960, 880, 80, 0, 2 * math.pi)
    ctx.fill()
    glow(ctx, 960, 700, 900, rgb('#ffd890'), 0.25)
    return dither(s)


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


def pier_in_the_morning():
    """The old pier in the morning, the bay so still that it holds the whole sky: the water
    mirrors the sky and its clouds, and the two keepers walk out on the pier hand in hand."""
    s, ctx = surface(W, H)
    rng = seeded('seaside')
    horizon = 560
    sky = [(0, rgb('#7fb4e6')), (0.7, rgb('#dfe8ee')), (1, rgb('#fbe3c0'))]
    vertical_gradient(ctx, W, 0, horizon, sky)
    vertical_gradient(ctx, W, horizon, H, [(1 - k, mix(c, rgb('#5f93b0'), 0.25)) for k, c in sky[::-1]])
    glow(ctx, 420, horizon - 90, 500, rgb('#fff6dc'), 0.7)
    glow(ctx, 420, horizon + 90, 500, rgb('#fff6dc'), 0.5)
    for _ in range(6):  # clouds and their reflections
        x, y, size = rng.uniform(0, W), rng.uniform(90, 380), rng.uniform(50, 90)
        cloud_rng = seeded('cloud%d' % int(x))
        cloud(ctx, x, y, size, rgb('#ffffff', 0.85), cloud_rng)
        cloud(ctx, x, 2 * horizon - y, size, rgb('#ffffff', 0.5), seeded('cloud%d' % int(x)))
    ridge(ctx, W, horizon + 1, horizon - 30, [(14, 220, 0.8), (5, 70, 2.0)], rgb('#8a9fb8'))
    for k in range(30):  # ripples breaking the mirror
        y = horizon + 20 + k ** 1.4 * 4
        ctx.set_source_rgba(1, 1, 1, 0.12)
        ctx.rectangle(rng.uniform(0, W), y, rng.uniform(80, 300), 2)
        ctx.fill()
    # The pier reaching out from the left.
    wood, deck = rgb('#5a4a44'), 700
    ctx.set_source_rgba(*wood)
    ctx.move_to(0, deck)
    ctx.line_to(1100, deck - 160)
    ctx.line_to(1100, deck - 140)
    ctx.line_to(0, deck + 60)
    ctx.close_path()
    ctx.fill()
    for x in range(40, 1100, 100):
        top = deck - x * 0.1455 + 10
        ctx.rectangle(x, top, 10, 160 + (1100 - x) * 0.2)
    ctx.fill()
    for x, fox in ((700, True), (770, False)):
        ground = deck - x * 0.1455 + 6
        keeper_from_behind(ctx, x, ground, 190 if fox else 176, mix(wood, (0, 0, 0, 1), 0.3), fox,
                           lit=(*(MORI_COLOURS if fox else RURI_COLOURS), 0.8))
    ctx.set_source_rgba(*rgb('#f4f2ee'))  # their joined hands
    ctx.set_line_width(6)
    ctx.move_to(728, deck - 728 * 0.1455 - 64)
    ctx.line_to(750, deck - 750 * 0.1455 - 60)
    ctx.stroke()
    return dither(s)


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
    return dither(s)


# The top step's three moments: sky colours, the lantern behind, the fireworks over the harbour.
STEP_MOMENTS = {
    'sunset': {'sky': ('#3a3c7a', '#c8707a', '#ffc47a'), 'sea': ('#f2b070', '#6a4f7a'), 'sun': True,
               'stars': 0, 'lantern': False, 'fireworks': False, 'lit': 0.6},
    'dusk': {'sky': ('#1c2050', '#5a4a7e', '#d0887a'), 'sea': ('#a0706e', '#2e2c50'), 'sun': False,
             'stars': 60, 'lantern': True, 'fireworks': False, 'lit': 0.4},
    'night': {'sky': ('#060a20', '#141a40', '#2e2a52'), 'sea': ('#2a2a4a', '#0c0e20'), 'sun': False,
              'stars': 160, 'lantern': True, 'fireworks': True, 'lit': 0.25},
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
    ctx.move_to(0, 620)
    ctx.curve_to(500, 590, 1400, 590, W, 620)
    ctx.line_to(W, H)
    ctx.line_to(0, H)
    ctx.close_path()
    ctx.fill()
    ctx.set_source_rgba(*mix(rgb('#6a6470'), rgb(sky[2]), 0.2))
    ctx.rectangle(520, 620, 880, 40)
    ctx.fill()
    shade = mix(rgb(sky[0]), (0, 0, 0, 1), 0.75)
    # They are lit by the sky they face: less of their own colours as the light goes.
    keeper_from_behind(ctx, 860, 630, 300, shade, True, lit=(*MORI_COLOURS, m['lit']))
    keeper_from_behind(ctx, 1060, 630, 280, shade, False, lit=(*RURI_COLOURS, m['lit']))
    for bx in (944, 976):  # the buns between them on the step
        ctx.save()
        ctx.translate(bx, 618)
        ctx.scale(20, 13)
        ctx.arc(0, 0, 1, math.pi, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgba(*mix(shade, rgb('#f0e0c0'), m['lit'] + 0.2))
        ctx.fill()
    if m['lantern']:  # the gate lantern behind them lights their backs
        glow(ctx, 1700, 520, 700, rgb('#ffb347'), 0.35)
        lantern(ctx, 1700, 440, 2.0, rgb('#e0483a'))
    return dither(s)


PICTURES = {
    'ev_0a': first_evening, 'ev_0b': shared_supper,
    'ev_1a': tea_at_home, 'ev_1b': pier_in_the_morning,
    'ev_2a': lambda: storm_gate(lit=False), 'ev_2b': lambda: storm_gate(lit=True),
    'ev_3a': lambda: top_step('sunset'), 'ev_3b': lambda: top_step('dusk'), 'ev_3c': lambda: top_step('night'),
}
