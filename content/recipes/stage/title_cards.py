"""The scene title pictures of the demo (1920 x 1080, named title_1 ... title_6 by the story's
scene markers): each a painted card of the scene's place, the place laid on paper with feathered
edges and a light wash, and nothing else on it. The scene board and the scene replay menu show
them."""
import math

import cairo

import backgrounds
from paint import (glow, lantern, mix, rain, rgb, ridge, rounded_rect, seeded, shrine_gate, stone_steps, surface,
                   vertical_gradient)

W, H = 1920, 1080
PAPER = rgb('#efe6d4')


def room_after_the_rain():
    s = backgrounds.home()
    ctx = cairo.Context(s)
    ctx.scale(backgrounds.BLEED, backgrounds.BLEED)
    # The goldfish from the festival in its bowl on the low table, and two cups of tea.
    glow(ctx, 860, 820, 90, rgb('#bfe4ff'), 0.6)
    ctx.arc(860, 820, 56, 0, 2 * math.pi)
    ctx.set_source_rgba(0.75, 0.9, 1, 0.55)
    ctx.fill()
    ctx.save()
    ctx.translate(872, 828)
    ctx.scale(20, 10)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgba(*rgb('#f06a2a'))
    ctx.fill()
    for cx in (1040, 1110):
        ctx.set_source_rgba(*rgb('#f4efe6'))
        ctx.rectangle(cx, 838, 42, 38)
        ctx.fill()
        glow(ctx, cx + 21, 820, 36, rgb('#ffffff'), 0.4)
    return s


def storm_over_the_gate():
    s, ctx = surface(W, H)
    rng = seeded('title_storm')
    vertical_gradient(ctx, W, 0, H, [(0, rgb('#0c1020')), (0.6, rgb('#222c42')), (1, rgb('#0d1018'))])
    for _ in range(8):
        glow(ctx, rng.uniform(0, W), rng.uniform(0, 420), rng.uniform(240, 420), rgb('#3c4862'), 0.5)
    glow(ctx, 420, 200, 380, rgb('#a8bcff'), 0.3)
    vertical_gradient(ctx, W, 660, H, [(0, rgb('#1a2436')), (1, rgb('#06080c'))])
    ridge(ctx, W, H, 880, [(36, 300, 2.2), (10, 70, 0.9)], rgb('#05070b'))
    stone_steps(ctx, 960, 910, H + 30, 260, 760, 6, rgb('#262a34'))
    shrine_gate(ctx, 960, 910, 540, rgb('#3e1410'))
    ctx.set_source_rgba(0.1, 0.1, 0.12, 1)
    ctx.set_line_width(3)
    ctx.move_to(960, 385)
    ctx.line_to(1010, 520)
    ctx.stroke()
    lantern(ctx, 1010, 520, 2.0, rgb('#3a2a2a'), lit=False)
    rain(ctx, rng, W, H, 1100, 0.55, slant=0.35)
    return s


def last_evening():
    s, ctx = surface(W, H)
    rng = seeded('title_evening')
    vertical_gradient(ctx, W, 0, 600, [(0, rgb('#2e2f6a')), (0.55, rgb('#b8607a')), (1, rgb('#ffc47a'))])
    for _ in range(30):
        glow(ctx, rng.uniform(0, W), rng.uniform(0, 260), rng.uniform(1.5, 3), rgb('#ffffff'), 0.7)
    glow(ctx, 700, 600, 620, rgb('#ffd59a'), 0.8)
    ctx.arc(700, 600, 100, math.pi, 2 * math.pi)
    ctx.set_source_rgba(*rgb('#fff0c8'))
    ctx.fill()
    vertical_gradient(ctx, W, 596, H, [(0, rgb('#f0a870')), (0.35, rgb('#8a587a')), (1, rgb('#2a2648'))])
    for k in range(60):  # the sun's path on the water
        y = 606 + k ** 1.35 * 2.4
        half = 100 - k * 0.8 + rng.uniform(-25, 25)
        ctx.set_source_rgba(1, 0.9, 0.65, max(0.05, 0.5 - k * 0.007))
        ctx.rectangle(700 - half, y, 2 * half, 3 + k * 0.08)
        ctx.fill()
    # The hilltop on the right with the gate, its lantern lit, and the first steps going down.
    ctx.set_source_rgba(*rgb('#1a1428'))
    ctx.move_to(1100, H)
    ctx.curve_to(1250, 820, 1500, 760, W, 740)
    ctx.line_to(W, H)
    ctx.close_path()
    ctx.fill()
    stone_steps(ctx, 1500, 800, H + 30, 200, 560, 6, rgb('#4a3a52'))
    shrine_gate(ctx, 1500, 800, 430, rgb('#6a2016'))
    glow(ctx, 1500, 460, 320, rgb('#ffb347'), 0.4)
    lantern(ctx, 1500, 430, 1.5, rgb('#e0483a'))
    return s


def feathered_mask(x, y, w, h, feather):
    """An alpha mask of a rounded rectangle whose edge fades out over `feather` pixels."""
    s, ctx = surface(W, H)
    steps = 24
    for k in range(steps):
        inset = feather * (1 - k / steps)
        rounded_rect(ctx, x + inset, y + inset, w - 2 * inset, h - 2 * inset, 40)
        ctx.set_source_rgba(0, 0, 0, 1 / steps)
        ctx.fill()
    return s


def card(place, name):
    """The place painted onto paper: grain, the picture inset with feathered edges, a wash."""
    s, ctx = surface(W, H)
    rng = seeded(name)
    ctx.set_source_rgba(*PAPER)
    ctx.paint()
    for _ in range(4000):  # paper grain
        ctx.set_source_rgba(*mix(PAPER, rgb('#b8a888', 0.25), rng.random()))
        ctx.rectangle(rng.uniform(0, W), rng.uniform(0, H), rng.uniform(1, 3), rng.uniform(1, 3))
        ctx.fill()
    margin = 70
    scale = (W - 2 * margin) / W
    ctx.save()
    ctx.translate(margin, margin * H / W)
    ctx.scale(scale, scale)
    picture = place()  # a background is larger than the frame: its middle is the frame
    ctx.set_source_surface(picture, -(picture.get_width() - W) / 2, -(picture.get_height() - H) / 2)
    ctx.mask_surface(feathered_mask(0, 0, W, H, 60), 0, 0)
    ctx.restore()
    ctx.set_source_rgba(*PAPER[:3], 0.06)  # the wash that makes it read as painted
    ctx.paint()
    for _ in range(140):  # brush streaks
        y = rng.uniform(0, H)
        ctx.set_source_rgba(1, 1, 1, rng.uniform(0.015, 0.035))
        ctx.set_line_width(rng.uniform(4, 14))
        ctx.move_to(rng.uniform(-200, W), y)
        ctx.rel_line_to(rng.uniform(200, 600), rng.uniform(-20, 20))
        ctx.stroke()
    return s


PLACES = {'title_1': lambda: backgrounds.shrine('dusk'), 'title_2': backgrounds.festival_street,
          'title_3': room_after_the_rain,
          'title_4': backgrounds.harbour, 'title_5': storm_over_the_gate, 'title_6': last_evening}
PICTURES = {name: (lambda place=place, name=name: card(place, name)) for name, place in PLACES.items()}
