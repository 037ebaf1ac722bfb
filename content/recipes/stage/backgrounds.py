"""The backgrounds of the demo stage, each 1920 x 1080: a summer sky over hills, a dusk over
rooftops, a room by day and the same room on a stormy night, a street at night and the harbour
in the morning; and the end picture "fin"."""
import math

import cairo

from paint import cloud, glow, mix, rain, rgb, ridge, rounded_rect, seeded, surface, vertical_gradient

W, H = 1920, 1080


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
    return s


def dusk():
    s, ctx = surface(W, H)
    rng = seeded('dusk')
    vertical_gradient(ctx, W, 0, H, [(0, rgb('#26275a')), (0.45, rgb('#8a4f7d')), (0.75, rgb('#ee8a5a')),
                                     (1, rgb('#f7c87d'))])
    glow(ctx, 640, 820, 520, rgb('#ffd28a'), 0.8)
    glow(ctx, 640, 820, 95, rgb('#fff1c9'), 1)
    for i in range(40):  # first stars
        glow(ctx, rng.uniform(0, W), rng.uniform(0, 300), rng.uniform(2, 4), rgb('#ffffff'), 0.7)
    x = 0
    while x < W:  # rooftops with a few lit windows
        w = rng.uniform(110, 230)
        top = rng.uniform(720, 860)
        ctx.set_source_rgba(*rgb('#1d1730'))
        ctx.move_to(x, H)
        ctx.line_to(x, top)
        ctx.line_to(x + w / 2, top - rng.uniform(40, 90))
        ctx.line_to(x + w, top)
        ctx.line_to(x + w, H)
        ctx.close_path()
        ctx.fill()
        for _ in range(rng.randint(0, 3)):
            wx, wy = x + rng.uniform(15, w - 45), rng.uniform(top + 30, H - 80)
            glow(ctx, wx + 14, wy + 16, 60, rgb('#ffc870'), 0.35)
            ctx.set_source_rgba(*rgb('#ffd58a'))
            ctx.rectangle(wx, wy, 28, 32)
            ctx.fill()
        x += w - 4
    ctx.set_source_rgba(0.05, 0.04, 0.08, 0.9)  # power lines
    ctx.set_line_width(2.5)
    for k, y0 in enumerate((520, 560)):
        ctx.move_to(-10, y0)
        ctx.curve_to(600, y0 + 90 + k * 10, 1300, y0 + 90, W + 10, y0 - 20)
        ctx.stroke()
    ctx.rectangle(1500, 430, 14, 650)
    ctx.fill()
    return s


def room(night=False):
    """The room by day, or at night in a storm: dark clouds and rain at the window, the lamp
    the one warm light."""
    s, ctx = surface(W, H)
    rng = seeded('room')
    vertical_gradient(ctx, W, 0, 760, [(0, rgb('#e9dcc4')), (1, rgb('#d8c6a6'))])
    vertical_gradient(ctx, W, 640, 760, [(0, rgb('#b89a74')), (1, rgb('#a4845e'))])  # wainscot
    for x in range(0, W, 64):
        ctx.set_source_rgba(0, 0, 0, 0.08)
        ctx.rectangle(x, 640, 3, 120)
        ctx.fill()
    vertical_gradient(ctx, W, 760, H, [(0, rgb('#8a5a36')), (1, rgb('#6b4226'))])  # floor
    for k in range(9):
        y = 760 + (k ** 1.45) * 14
        ctx.set_source_rgba(0, 0, 0, 0.18)
        ctx.rectangle(0, y, W, 2.5)
        ctx.fill()
    # The window: sky and a far hill seen through it, its frame, light falling in.
    wx, wy, ww, wh = 560, 120, 640, 440
    ctx.save()
    ctx.rectangle(wx, wy, ww, wh)
    ctx.clip()
    sky = (rgb('#0c1226'), rgb('#1e2a48')) if night else (rgb('#6aa6e8'), rgb('#cfe8fb'))
    vertical_gradient(ctx, W, wy, wy + wh, [(0, sky[0]), (1, sky[1])])
    for _ in range(3):
        cloud(ctx, rng.uniform(wx + 80, wx + ww - 80), rng.uniform(wy + 60, wy + 200), 45,
              rgb('#2a3348') if night else rgb('#ffffff'), rng)
    ridge(ctx, W, wy + wh, wy + wh - 60, [(14, 80, 0.4)], rgb('#141c28') if night else rgb('#7fa98a'))
    if night:
        rain(ctx, seeded('room_rain'), W, wy + wh, 260, 0.6)
    ctx.restore()
    ctx.set_source_rgba(*rgb('#f4efe6'))
    for rect in ((wx - 24, wy - 24, ww + 48, 24), (wx - 24, wy + wh, ww + 48, 30), (wx - 24, wy, 24, wh),
                 (wx + ww, wy, 24, wh), (wx + ww / 2 - 9, wy, 18, wh), (wx, wy + wh / 2 - 9, ww, 18)):
        ctx.rectangle(*rect)
    ctx.fill()
    ctx.set_source_rgba(1, 0.97, 0.85, 0 if night else 0.12)  # sunlight on the floor
    ctx.move_to(wx, wy + wh)
    ctx.line_to(wx + ww, wy + wh)
    ctx.line_to(wx + ww + 380, H)
    ctx.line_to(wx - 120, H)
    ctx.close_path()
    ctx.fill()
    for side in (-1, 1):  # curtains
        x0 = wx - 40 if side < 0 else wx + ww + 40
        ctx.move_to(x0, wy - 40)
        ctx.line_to(x0 - side * 150, wy - 40)
        ctx.curve_to(x0 - side * 120, wy + 200, x0 - side * 190, wy + 420, x0 - side * 140, wy + wh + 60)
        ctx.line_to(x0, wy + wh + 60)
        ctx.close_path()
        g = cairo.LinearGradient(x0 - side * 150, 0, x0, 0)
        g.add_color_stop_rgba(0, *rgb('#b4483f'))
        g.add_color_stop_rgba(1, *rgb('#d86d5c'))
        ctx.set_source(g)
        ctx.fill()
    # A bookshelf on the left, a desk with a lamp on the right.
    ctx.set_source_rgba(*rgb('#6b4428'))
    ctx.rectangle(90, 200, 340, 720)
    ctx.fill()
    for shelf in range(4):
        y = 230 + shelf * 170
        ctx.set_source_rgba(*rgb('#3e2616'))
        ctx.rectangle(110, y, 300, 150)
        ctx.fill()
        x = 116
        while x < 395:
            bw = rng.uniform(18, 34)
            bh = rng.uniform(100, 145)
            ctx.set_source_rgba(*mix(rgb('#3b5b8c'), rgb('#c08a3a'), rng.random()))
            ctx.rectangle(x, y + 150 - bh, bw - 3, bh)
            ctx.fill()
            x += bw
    ctx.set_source_rgba(*rgb('#7a4d2c'))
    rounded_rect(ctx, 1350, 690, 480, 36, 6)
    ctx.fill()
    ctx.rectangle(1380, 726, 26, 230)
    ctx.rectangle(1774, 726, 26, 230)
    ctx.fill()
    if night:  # the dark over everything but the lamp
        ctx.set_source_rgba(0.04, 0.06, 0.15, 0.6)
        ctx.paint()
        glow(ctx, 1700, 620, 520, rgb('#ffc870'), 0.45)
    glow(ctx, 1700, 600, 260, rgb('#ffd890'), 0.5)
    ctx.set_source_rgba(*rgb('#2c2c34'))
    ctx.rectangle(1690, 560, 8, 130)
    ctx.fill()
    ctx.move_to(1640, 600)
    ctx.line_to(1760, 600)
    ctx.line_to(1730, 530)
    ctx.line_to(1670, 530)
    ctx.close_path()
    ctx.set_source_rgba(*rgb('#e8d27a'))
    ctx.fill()
    return s


def street_night():
    s, ctx = surface(W, H)
    rng = seeded('street_night')
    vertical_gradient(ctx, W, 0, 800, [(0, rgb('#070b24')), (0.7, rgb('#1d2350')), (1, rgb('#3b3766'))])
    for _ in range(160):
        glow(ctx, rng.uniform(0, W), rng.uniform(0, 520), rng.uniform(1.5, 3.5), rgb('#ffffff'), rng.uniform(0.4, 1))
    glow(ctx, 1620, 150, 260, rgb('#c9d6ff'), 0.35)
    ctx.arc(1620, 150, 52, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb('#f4f1e0'))
    ctx.fill()
    x = -20
    while x < W:  # buildings with lit windows
        w = rng.uniform(150, 300)
        top = rng.uniform(260, 560)
        ctx.set_source_rgba(*mix(rgb('#10122a'), rgb('#1c1d3c'), rng.random()))
        ctx.rectangle(x, top, w, 800 - top)
        ctx.fill()
        for wy in range(int(top) + 30, 760, 52):
            for wx in range(int(x) + 18, int(x + w) - 30, 40):
                if rng.random() < 0.38:
                    ctx.set_source_rgba(*mix(rgb('#ffcf6e'), rgb('#fff2c0'), rng.random()))
                    ctx.rectangle(wx, wy, 20, 28)
                    ctx.fill()
        x += w + rng.uniform(-10, 30)
    vertical_gradient(ctx, W, 800, H, [(0, rgb('#1b1b2a')), (1, rgb('#0e0e16'))])  # wet road
    ctx.set_source_rgba(*rgb('#3a3a48'))
    ctx.rectangle(0, 790, W, 22)
    ctx.fill()
    for lx in (240, 880, 1520):  # street lamps with pools of light and their reflections
        glow(ctx, lx, 960, 300, rgb('#ffcf7a'), 0.28)
        ctx.set_source_rgba(*rgb('#0a0a12'))
        ctx.rectangle(lx - 6, 420, 12, 390)
        ctx.fill()
        ctx.rectangle(lx - 6, 420, 70, 10)
        ctx.fill()
        glow(ctx, lx + 60, 440, 190, rgb('#ffd98c'), 0.8)
        glow(ctx, lx + 60, 440, 26, rgb('#fffbe8'), 1)
        for k in range(10):
            ctx.set_source_rgba(1, 0.85, 0.5, 0.05 + 0.02 * (10 - k))
            ctx.rectangle(lx + 40 - k * 2, 830 + k * 22, 40 + k * 4, 8)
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
    return s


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
    return s


PICTURES = {'bg_sky_day': sky_day, 'bg_dusk': dusk, 'bg_room': room, 'bg_room_night': lambda: room(night=True),
            'bg_street_night': street_night, 'bg_harbour': harbour, 'fin': fin}
