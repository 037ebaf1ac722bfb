"""The backgrounds of the demo stage: a summer sky over hills, the shrine above the sea at dusk
and the same place in the storm, the festival street at night and under a shop's awning in the
rain, a Japanese home by day and on the stormy night, the harbour in the morning; and the end
picture "fin". Each is drawn for a 1920 x 1080 frame and made 5 % larger (BLEED), so that a
camera move or a shake never shows its edge; every one is dithered against banding."""
import math

import cairo

from paint import (bled_surface, cloud, dither, glow, lantern, mix, pine, rain, rgb, ridge, seeded, sea, shrine_gate,
                   stall, stone_lantern, vertical_gradient)

W, H = 1920, 1080
BLEED = 1.05


def surface(width, height):
    return bled_surface(width, height, BLEED)


def sky_day():
    s, ctx = surface(W, H)
    rng = seeded('sky_day')
    vertical_gradient(ctx, W, 0, H * 0.75, [(0, rgb('#2f6fc4')), (0.6, rgb('#79aee6')), (1, rgb('#cfe6f7'))])
    glow(ctx, 1500, 170, 420, rgb('#fff8dc'), 0.9)
    glow(ctx, 1500, 170, 70, rgb('#ffffff'), 1)
    for _ in range(9):
        cloud(ctx, rng.uniform(0, W), rng.uniform(120, 470), rng.uniform(60, 120), rgb('#ffffff'), rng)
    ridge(ctx, W, H, 700, [(40, 260, 0.3), (18, 90, 1.1)], rgb('#8fb0c8'))
    ridge(ctx, W, H, 770, [(30, 310, 2.0), (12, 70, 0.4)], rgb('#6f9a78'))
    ridge(ctx, W, H, 860, [(35, 240, 4.1), (10, 55, 2.2)], rgb('#4f8a4c'))
    for _ in range(16):  # trees along the near hill
        x = rng.uniform(0, W)
        y = 860 + 35 * math.sin(x / 240 + 4.1) + 10 * math.sin(x / 55 + 2.2)
        r = rng.uniform(22, 42)
        ctx.set_source_rgba(*rgb('#3c2a1c'))
        ctx.rectangle(x - 4, y - r * 0.4, 8, r * 0.9)
        ctx.fill()
        ctx.arc(x, y - r * 1.1, r, 0, 2 * math.pi)
        ctx.set_source_rgba(*mix(rgb('#2f6b34'), rgb('#4f9a48'), rng.random()))
        ctx.fill()
    vertical_gradient(ctx, W, 930, H, [(0, rgb('#5f9c52')), (1, rgb('#3f7a3a'))])
    return dither(s)


# The shrine's skies: dusk (the sun going down into the sea), a clear morning, the storm at night.
SHRINE_MOMENTS = {
    'morning': {'sky': ('#4a86c8', '#78a8dc', '#a8c8e8', '#d0e2f0', '#eef2ee'),
                'sea': ('#a8c8dc', '#6a9cc0', '#3f7394', '#2a5a7a'), 'glint': (1, 1, 0.95, 0.5),
                'land': '#3a4a3a', 'gate': '#c8402a', 'stone': '#9a9490', 'rain': 0},
    'dusk': {'sky': ('#1f2456', '#5a3f78', '#c0607a', '#f39a5c', '#ffd08a'),
             'sea': ('#f3b26a', '#b8687a', '#4a3a6a', '#2a2448'), 'glint': (1, 0.9, 0.62, 0.8),
             'land': '#1d1628', 'gate': '#6e1f22', 'stone': '#5a4a58', 'rain': 0},
    'storm': {'sky': ('#080b14', '#121a2a', '#1c2638', '#243044', '#2c3648'),
              'sea': ('#2a3446', '#1a2232', '#0e141e', '#080c14'), 'glint': (0.7, 0.75, 0.85, 0.15),
              'land': '#06080c', 'gate': '#3a1614', 'stone': '#262a32', 'rain': 1100},
}


def shrine(moment):
    """The top of the shrine's steps above the sea: the gate on the left with its lantern, a stone
    lantern and a pine on the right, the stone parapet where the steps go down, the sea and the
    headland beyond."""
    s, ctx = surface(W, H)
    m = SHRINE_MOMENTS[moment]
    rng = seeded('shrine_' + moment)
    horizon = 610
    vertical_gradient(ctx, W, 0, horizon, [(k / 4, rgb(c)) for k, c in enumerate(m['sky'])])
    if moment == 'dusk':
        for _ in range(50):  # the first stars
            glow(ctx, rng.uniform(0, W), rng.uniform(0, 220), rng.uniform(1.5, 3), rgb('#ffffff'), 0.6)
        glow(ctx, 1240, horizon, 620, rgb('#ffc27a'), 0.7)
        for _ in range(5):
            cloud(ctx, rng.uniform(0, W), rng.uniform(260, 470), rng.uniform(50, 90), rgb('#f2a07a', 0.55), rng)
        ctx.arc(1240, horizon, 78, math.pi, 2 * math.pi)
        ctx.set_source_rgba(*rgb('#fff0c8'))
        ctx.fill()
    elif moment == 'morning':
        for _ in range(7):
            cloud(ctx, rng.uniform(0, W), rng.uniform(80, 420), rng.uniform(50, 100), rgb('#ffffff', 0.85), rng)
    else:
        for _ in range(9):  # heavy clouds low over the sea
            glow(ctx, rng.uniform(0, W), rng.uniform(40, 480), rng.uniform(260, 440), rgb('#3a465c'), 0.5)
        glow(ctx, 1500, 200, 380, rgb('#9fb4ff'), 0.12)
    sea(ctx, W, horizon, 860, m['sea'], 1240, m['glint'], rng)
    ridge(ctx, W, horizon + 2, horizon - 40, [(24, 160, 0.3), (8, 50, 1.0)], mix(rgb(m['sky'][2]), rgb(m['land']),
                                                                               0.6))
    for x0, x1, rise in ((-40, 760, 120), (1440, W + 40, 90)):  # the headlands falling to the sea
        high, low = (x0, x1) if x0 < 0 else (x1, x0)
        ctx.move_to(high, horizon + 2)
        ctx.line_to(high, horizon - rise)
        ctx.curve_to(high + (low - high) * 0.35, horizon - rise, high + (low - high) * 0.7, horizon - rise * 0.2,
                     low, horizon + 2)
        ctx.close_path()
        ctx.set_source_rgba(*mix(rgb(m['sky'][1]), rgb(m['land']), 0.5))
        ctx.fill()
    # The shrine's stone yard, the parapet along its edge and the gap where the steps go down.
    land, stone = rgb(m['land']), rgb(m['stone'])
    vertical_gradient(ctx, W, 840, H, [(0, mix(stone, land, 0.4)), (1, land)])
    for k in range(7):  # paving joints running towards the viewer
        y = 850 + k ** 1.6 * 9
        ctx.set_source_rgba(0, 0, 0, 0.25)
        ctx.rectangle(0, y, W, 2)
        ctx.fill()
    for x0, x1 in ((0, 820), (1100, W)):
        ctx.set_source_rgba(*mix(stone, land, 0.2))
        ctx.rectangle(x0, 800, x1 - x0, 48)
        ctx.fill()
        ctx.set_source_rgba(*mix(stone, (1, 1, 1, 1), 0.12 if moment == 'dusk' else 0.03))
        ctx.rectangle(x0, 800, x1 - x0, 6)
        ctx.fill()
    for k in range(4):  # the top treads going down between the parapet's ends
        y = 846 + k * 8
        ctx.set_source_rgba(*mix(stone, land, 0.35 + k * 0.15))
        ctx.rectangle(820 + k * 18, y, 280 - k * 36, 5)
        ctx.fill()
    pine(ctx, 1830, 840, 560, mix(land, (0, 0, 0, 1), 0.2), rng)
    stone_lantern(ctx, 1480, 900, 200, mix(stone, land, 0.3), rgb('#ffc870') if moment == 'dusk' else None)
    if moment == 'morning':  # fallen leaves on the swept yard's edges
        for _ in range(60):
            ctx.set_source_rgba(*mix(rgb('#c8702a'), rgb('#e8b84a'), rng.random()))
            ctx.arc(rng.choice((rng.uniform(0, 300), rng.uniform(1600, W))), rng.uniform(880, H), 5, 0, 2 * math.pi)
            ctx.fill()
    shrine_gate(ctx, 360, 930, 640, rgb(m['gate']))
    ctx.set_source_rgba(0.1, 0.08, 0.08, 1)  # the gate lantern on its chain
    ctx.set_line_width(3)
    ctx.move_to(360, 340)
    ctx.line_to(360, 420)
    ctx.stroke()
    # It is dark: it is lit later, when the story says so.
    lantern(ctx, 360, 420, 1.5, rgb('#3a2a2a') if moment == 'storm' else rgb('#8a3a32'), lit=False)
    if m['rain']:
        rain(ctx, seeded('shrine_rain'), W, H, m['rain'], 0.45)
    return dither(s)


def home(night=False):
    """The keepers' Japanese home: tatami, a low table, the alcove with its scroll and flowers,
    paper sliding doors with one pair open onto the veranda and the garden; on the stormy night
    the doors are shut against the rain and a paper lamp is the one warm light."""
    s, ctx = surface(W, H)
    rng = seeded('home')
    wall, beam, paper = rgb('#d9c8a4'), rgb('#5a3b24'), rgb('#f4ecd8')
    floor_y = 760
    vertical_gradient(ctx, W, 0, floor_y, [(0, mix(wall, (0, 0, 0, 1), 0.12)), (1, wall)])
    ctx.set_source_rgba(*beam)  # the ceiling beam and the lintel over the doors
    ctx.rectangle(0, 0, W, 60)
    ctx.rectangle(0, 150, W, 26)
    ctx.fill()
    # The garden through the open doors (by day), or the rain beyond the shut ones (at night).
    gx0, gx1, gy0, gy1 = 700, 1500, 176, floor_y
    ctx.save()
    ctx.rectangle(gx0, gy0, gx1 - gx0, gy1 - gy0)
    ctx.clip()
    if night:
        vertical_gradient(ctx, W, gy0, gy1, [(0, rgb('#0c1222')), (1, rgb('#1a2336'))])
        rain(ctx, seeded('home_rain'), W, gy1, 500, 0.5)
    else:
        vertical_gradient(ctx, W, gy0, gy1, [(0, rgb('#9cc8ec')), (1, rgb('#e8f0ea'))])
        ridge(ctx, W, gy1, 520, [(20, 120, 0.8)], rgb('#7fa88a'))
        for _ in range(7):  # garden shrubs
            ctx.arc(rng.uniform(gx0, gx1), rng.uniform(560, 640), rng.uniform(50, 90), 0, 2 * math.pi)
            ctx.set_source_rgba(*mix(rgb('#3f7a44'), rgb('#6aa05a'), rng.random()))
            ctx.fill()
        ctx.set_source_rgba(*rgb('#8a6a50'))
        ctx.rectangle(gx0, 660, gx1 - gx0, 100)  # the veranda's boards
        ctx.fill()
        for x in range(gx0, gx1, 40):
            ctx.set_source_rgba(0, 0, 0, 0.12)
            ctx.rectangle(x, 660, 2, 100)
            ctx.fill()
    ctx.restore()
    # Sliding paper doors: a wooden frame and a lattice over paper.
    doors = [(220, 460)] + ([(700, 900), (900, 1100), (1100, 1300), (1300, 1500)] if night else
                            [(700, 780), (1420, 1500)]) + [(1522, 1746)]
    for x0, x1 in doors:
        ctx.set_source_rgba(*(mix(paper, rgb('#1a2336'), 0.55) if night and 700 <= x0 < 1500 else paper))
        ctx.rectangle(x0, 176, x1 - x0, floor_y - 176)
        ctx.fill()
        ctx.set_source_rgba(*beam)
        ctx.set_line_width(3)
        step = (x1 - x0) / 3
        for k in range(1, 3):
            ctx.move_to(x0 + k * step, 176)
            ctx.line_to(x0 + k * step, floor_y)
        for gy in range(176, floor_y, 74):
            ctx.move_to(x0, gy)
            ctx.line_to(x1, gy)
        ctx.stroke()
        ctx.set_line_width(10)
        ctx.rectangle(x0, 176, x1 - x0, floor_y - 176)
        ctx.stroke()
    # The alcove: a raised board, a hanging scroll with an ink mountain, a vase with a branch.
    ax0, ax1 = 1768, 1990
    ctx.set_source_rgba(*mix(wall, (0, 0, 0, 1), 0.18))
    ctx.rectangle(ax0, 176, ax1 - ax0, floor_y - 176)
    ctx.fill()
    ctx.set_source_rgba(*beam)
    ctx.rectangle(ax0, floor_y - 40, ax1 - ax0, 30)
    ctx.fill()
    ctx.set_source_rgba(*rgb('#efe6d0'))
    ctx.rectangle(ax0 + 30, 220, 100, 360)
    ctx.fill()
    ctx.set_source_rgba(0.2, 0.2, 0.25, 0.7)
    ctx.move_to(ax0 + 38, 480)
    ctx.line_to(ax0 + 74, 380)
    ctx.line_to(ax0 + 98, 430)
    ctx.line_to(ax0 + 122, 400)
    ctx.line_to(ax0 + 122, 480)
    ctx.close_path()
    ctx.fill()
    ctx.set_source_rgba(*rgb('#3a5a7a'))
    ctx.move_to(ax0 + 66, floor_y - 40)
    ctx.curve_to(ax0 + 46, floor_y - 100, ax0 + 106, floor_y - 100, ax0 + 86, floor_y - 40)
    ctx.fill()
    ctx.set_source_rgba(*rgb('#3a2a1a'))
    ctx.set_line_width(3)
    ctx.move_to(ax0 + 76, floor_y - 90)
    ctx.curve_to(ax0 + 70, floor_y - 160, ax0 + 120, floor_y - 200, ax0 + 150, floor_y - 210)
    ctx.stroke()
    for k in range(5):
        ctx.arc(ax0 + 90 + k * 14, floor_y - 150 - k * 12, 7, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb('#e87a9a'))
        ctx.fill()
    # The pillars between the walls.
    ctx.set_source_rgba(*beam)
    for x in (198, 460, 678, 1500, 1746):
        ctx.rectangle(x, 60, 22, floor_y - 60)
    ctx.fill()
    # Tatami in perspective: mats edged in dark cloth, towards a vanishing point above the table.
    vertical_gradient(ctx, W, floor_y, H, [(0, rgb('#c8c07a')), (1, rgb('#a8a060'))])
    vx, vy = 960, 300
    ctx.set_source_rgba(*rgb('#3a3a2a'))
    ctx.set_line_width(5)
    for x in range(-1200, 3200, 480):
        ctx.move_to(vx + (x - vx) * (floor_y - vy) / (H + 200 - vy), floor_y)
        ctx.line_to(x, H + 200)
    for y in (floor_y, 860, 1000):
        ctx.move_to(0, y)
        ctx.line_to(W, y)
    ctx.stroke()
    ctx.set_source_rgba(0, 0, 0, 0.05)
    for y in range(floor_y, H, 9):  # the weave
        ctx.rectangle(0, y, W, 1.5)
    ctx.fill()
    # The low table with two cushions.
    ctx.set_source_rgba(*rgb('#6a3e22'))
    ctx.move_to(620, 870)
    ctx.line_to(1300, 870)
    ctx.line_to(1360, 930)
    ctx.line_to(560, 930)
    ctx.close_path()
    ctx.fill()
    ctx.set_source_rgba(*rgb('#4a2a16'))
    ctx.rectangle(560, 930, 800, 22)
    ctx.rectangle(600, 952, 24, 70)
    ctx.rectangle(1296, 952, 24, 70)
    ctx.fill()
    for cx in (470, 1450):
        ctx.save()
        ctx.translate(cx, 1010)
        ctx.scale(150, 40)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgba(*rgb('#8a3a4a'))
        ctx.fill()
    if night:  # the dark over everything but the paper lamp
        ctx.set_source_rgba(0.03, 0.05, 0.13, 0.62)
        ctx.paint()
        lamp_x, lamp_y = 300, 840
        glow(ctx, lamp_x, lamp_y - 60, 620, rgb('#ffc870'), 0.5)
        ctx.set_source_rgba(*rgb('#3a2414'))
        ctx.rectangle(lamp_x - 50, lamp_y - 10, 100, 14)
        ctx.fill()
        ctx.set_source_rgba(*rgb('#ffe0a0'))
        ctx.rectangle(lamp_x - 40, lamp_y - 150, 80, 140)
        ctx.fill()
        ctx.set_source_rgba(*rgb('#3a2414'))
        ctx.set_line_width(3)
        ctx.rectangle(lamp_x - 40, lamp_y - 150, 80, 140)
        ctx.move_to(lamp_x, lamp_y - 150)
        ctx.line_to(lamp_x, lamp_y - 10)
        ctx.stroke()
    return dither(s)


def festival_street(rain_falling=False):
    """The festival street running down towards the harbour: stalls on both sides, strings of
    lanterns across it, the crowd far down the slope, the sea at its end. In the rain the
    street is wet and shining and the crowd gone."""
    s, ctx = surface(W, H)
    rng = seeded('festival_street')
    vx, vy = 960, 520
    top = ('#1a2238', '#2a3048') if rain_falling else ('#0a0f2c', '#3a2f5a')
    vertical_gradient(ctx, W, 0, vy + 40, [(0, rgb(top[0])), (1, rgb(top[1]))])
    if not rain_falling:
        for _ in range(90):
            glow(ctx, rng.uniform(0, W), rng.uniform(0, 300), rng.uniform(1.5, 3), rgb('#ffffff'), 0.7)
    sea(ctx, W, vy - 10, vy + 40, ('#2a3050', '#1a2038'), vx, (1, 0.8, 0.5, 0.4), rng)
    for k in range(14):  # harbour lights at the street's end
        glow(ctx, vx - 200 + k * 30 + rng.uniform(-8, 8), vy - 14, 10, rgb('#ffd58a'), 0.9)
    ground = ('#2a2430', '#120e16') if not rain_falling else ('#262a36', '#0c0e14')
    ctx.move_to(vx - 40, vy + 20)
    ctx.line_to(vx + 40, vy + 20)
    ctx.line_to(W + 300, H)
    ctx.line_to(-300, H)
    ctx.close_path()
    g = cairo.LinearGradient(0, vy, 0, H)
    g.add_color_stop_rgba(0, *rgb(ground[0]))
    g.add_color_stop_rgba(1, *rgb(ground[1]))
    ctx.set_source(g)
    ctx.fill()
    # Stalls on both sides, smaller towards the end of the street.
    awnings = [rgb('#c8423a'), rgb('#2a6aa8'), rgb('#d88a2a'), rgb('#3a8a5a')]
    for side in (-1, 1):
        for k in range(7, -1, -1):
            near = (k / 7) ** 1.3  # 0 far down the street, 1 at the viewer
            size = 90 + 470 * near
            x = vx + side * (70 + 900 * near) - (size if side < 0 else 0)
            y = vy + 30 + (H - vy - 120) * near - size * 0.8
            stall(ctx, x, y, size, size, awnings[(k + (side > 0)) % 4],
                  rgb('#ffb04a') if not (rain_falling and k % 3 == 1) else rgb('#a0703a'), rng)
    if not rain_falling:  # the crowd far down the street
        for _ in range(60):
            px, size = vx + rng.uniform(-160, 160), rng.uniform(14, 26)
            py = vy + 40 + size * 1.4
            ctx.set_source_rgba(*mix(rgb('#1a1420'), rgb('#4a3a4a'), rng.random()))
            ctx.arc(px, py - size * 1.6, size * 0.3, 0, 2 * math.pi)
            ctx.fill()
            ctx.rectangle(px - size * 0.35, py - size * 1.35, size * 0.7, size * 1.35)
            ctx.fill()
    else:  # the lights shining on the wet street
        for k in range(40):
            rx = vx + rng.uniform(-700, 700)
            ry = rng.uniform(vy + 120, H)
            ctx.set_source_rgba(1, 0.75, 0.4, rng.uniform(0.05, 0.18))
            ctx.rectangle(rx, ry, rng.uniform(4, 14), rng.uniform(60, 200))
            ctx.fill()
    # Strings of lanterns across the street, lower and larger nearer the viewer.
    for row in range(5):
        depth = row / 5
        y0 = 120 + depth * 300
        span = 1200 + (1 - depth) * 1600
        scale = 1.8 - depth * 1.2
        ctx.set_source_rgba(0.05, 0.04, 0.06, 1)
        ctx.set_line_width(2)
        ctx.move_to(vx - span / 2, y0)
        ctx.curve_to(vx - span / 6, y0 + 80 * scale, vx + span / 6, y0 + 80 * scale, vx + span / 2, y0)
        ctx.stroke()
        n = 9
        for k in range(n):
            t = (k + 0.5) / n
            x = vx - span / 2 + span * t
            y = y0 + 80 * scale * 4 * t * (1 - t) * 0.74
            lantern(ctx, x, y, scale, [rgb('#e0483a'), rgb('#f08a2a'), rgb('#e8c24a')][(k + row) % 3],
                    glow_radius=60 * scale)
    if rain_falling:
        rain(ctx, seeded('festival_rain'), W, H, 1300, 0.4)
    return dither(s)


def awning_in_rain():
    """Sheltering under a closed sweet shop's awning: its striped edge across the top dripping,
    the rain in sheets over the emptied festival street beyond."""
    s = festival_street(rain_falling=True)
    ctx = cairo.Context(s)
    ctx.scale(BLEED, BLEED)
    ctx.set_source_rgba(0.02, 0.03, 0.06, 0.35)
    ctx.paint()
    for k in range(12):  # the awning's stripes, seen from under it
        ctx.set_source_rgba(*(rgb('#7a2a2a') if k % 2 == 0 else rgb('#c8b8a0')))
        ctx.move_to(k * 170 - 20, 0)
        ctx.line_to((k + 1) * 170 - 20, 0)
        ctx.line_to((k + 1) * 170 - 20, 150)
        ctx.curve_to((k + 0.7) * 170 - 20, 175, (k + 0.3) * 170 - 20, 175, k * 170 - 20, 150)
        ctx.close_path()
        ctx.fill()
    rng = seeded('awning_drips')
    for k in range(24):  # drops running off its edge
        x = k * 85 + rng.uniform(0, 40)
        length = rng.uniform(60, 260)
        ctx.set_source_rgba(0.85, 0.9, 1, 0.55)
        ctx.set_line_width(2.5)
        ctx.move_to(x, 170)
        ctx.line_to(x, 170 + length)
        ctx.stroke()
        glow(ctx, x, 170 + length + 6, 6, rgb('#e8f0ff'), 0.8)
    ctx.set_source_rgba(*rgb('#1a1012'))  # the shop's dark post on the left
    ctx.rectangle(0, 0, 90, H)
    ctx.fill()
    return s


def harbour():
    s, ctx = surface(W, H)
    rng = seeded('harbour')
    vertical_gradient(ctx, W, 0, 640, [(0, rgb('#7fb2e0')), (0.7, rgb('#e6d6c8')), (1, rgb('#f6c9a0'))])
    glow(ctx, 1380, 560, 480, rgb('#fff0d0'), 0.8)
    for _ in range(5):
        cloud(ctx, rng.uniform(0, W), rng.uniform(90, 330), rng.uniform(50, 90), rgb('#ffffff', 0.8), rng)
    ridge(ctx, W, 640, 560, [(30, 220, 0.8), (10, 70, 2.0)], rgb('#8a9fb8'))  # the far point
    vertical_gradient(ctx, W, 630, H, [(0, rgb('#9cc4d8')), (0.4, rgb('#5f93b0')), (1, rgb('#2f5f7e'))])
    for k in range(60):  # glints on the water
        y = 640 + k ** 1.3 * 3
        ctx.set_source_rgba(1, 0.97, 0.88, max(0.04, 0.4 - k * 0.006))
        ctx.rectangle(1380 - 90 + rng.uniform(-160, 160), y, rng.uniform(40, 160), 2.5)
        ctx.fill()
    # Warehouses along the quay on the left, their roofs stepping down towards the water.
    x = -30
    while x < 760:
        w, top = rng.uniform(150, 220), rng.uniform(430, 540)
        ctx.set_source_rgba(*mix(rgb('#6b5a56'), rgb('#8a6f5e'), rng.random()))
        ctx.rectangle(x, top, w, 760 - top)
        ctx.fill()
        ctx.set_source_rgba(*rgb('#4a3a40'))
        ctx.move_to(x - 14, top)
        ctx.line_to(x + w / 2, top - rng.uniform(50, 80))
        ctx.line_to(x + w + 14, top)
        ctx.close_path()
        ctx.fill()
        ctx.set_source_rgba(*rgb('#3a2f34'))
        ctx.rectangle(x + w * 0.3, 640, w * 0.4, 120)
        ctx.fill()
        x += w + 10
    ctx.rectangle(0, 740, 880, 60)  # the quay
    ctx.clip()
    vertical_gradient(ctx, W, 740, 800, [(0, rgb('#b4a28c')), (1, rgb('#7d6e60'))])
    ctx.reset_clip()
    # Boats at their moorings, masts and hulls with their reflections.
    for bx, scale, colour in ((1050, 1.0, '#c24a3a'), (1350, 0.8, '#f0e6d2'), (1620, 0.65, '#3a6a8a'),
                              (1820, 0.5, '#e8c24a')):
        y = 800 + 40 * scale
        ctx.set_source_rgba(*rgb(colour))
        ctx.move_to(bx - 130 * scale, y - 40 * scale)
        ctx.line_to(bx + 150 * scale, y - 40 * scale)
        ctx.line_to(bx + 110 * scale, y)
        ctx.line_to(bx - 100 * scale, y)
        ctx.close_path()
        ctx.fill()
        ctx.set_source_rgba(*rgb('#f4efe6'))
        ctx.rectangle(bx - 40 * scale, y - 85 * scale, 70 * scale, 45 * scale)
        ctx.fill()
        ctx.set_source_rgba(*rgb('#2c2a30'))
        ctx.rectangle(bx - 3 * scale, y - 300 * scale, 6 * scale, 260 * scale)
        ctx.fill()
        ctx.set_source_rgba(*mix(rgb(colour), rgb('#2f5f7e'), 0.6)[:3], 0.5)
        ctx.rectangle(bx - 100 * scale, y + 4, 210 * scale, 30 * scale)
        ctx.fill()
    ctx.set_source_rgba(*rgb('#2c2a30'))  # gulls
    ctx.set_line_width(3)
    for _ in range(7):
        gx, gy, gw = rng.uniform(700, 1800), rng.uniform(150, 420), rng.uniform(14, 26)
        ctx.move_to(gx - gw, gy)
        ctx.curve_to(gx - gw / 2, gy - gw / 2, gx - 4, gy - gw / 3, gx, gy)
        ctx.curve_to(gx + 4, gy - gw / 3, gx + gw / 2, gy - gw / 2, gx + gw, gy)
        ctx.stroke()
    return dither(s)


def fin():
    s, ctx = surface(W, H)
    vertical_gradient(ctx, W, 0, H, [(0, rgb('#0d0f1e')), (1, rgb('#1f2240'))])
    glow(ctx, W / 2, H / 2, 700, rgb('#3b3f70'), 0.6)
    ctx.select_font_face('DejaVu Serif', cairo.FONT_SLANT_ITALIC, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(170)
    text = 'Fin'
    ext = ctx.text_extents(text)
    ctx.move_to(W / 2 - ext.width / 2 - ext.x_bearing, H / 2 + ext.height / 3)
    ctx.set_source_rgba(0.95, 0.92, 0.85, 1)
    ctx.show_text(text)
    ctx.set_line_width(2)
    for side in (-1, 1):
        ctx.move_to(W / 2 + side * 140, H / 2 + 110)
        ctx.line_to(W / 2 + side * 420, H / 2 + 110)
    ctx.set_source_rgba(0.95, 0.92, 0.85, 0.5)
    ctx.stroke()
    return dither(s)


PICTURES = {'bg_sky_day': sky_day, 'bg_dusk': lambda: shrine('dusk'), 'bg_shrine_storm': lambda: shrine('storm'),
            'bg_shrine_morning': lambda: shrine('morning'),
            'bg_room': home, 'bg_room_night': lambda: home(night=True), 'bg_street_night': festival_street,
            'bg_festival_rain': awning_in_rain, 'bg_harbour': harbour, 'fin': fin}
