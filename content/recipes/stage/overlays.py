"""Pictures with transparency that lie over the stage: the background shades (tints of the
whole background, packed), the scrolling cloud band (packed; it repeats every 1920 pixels over
three design widths, so its wrap at the borders shows no seam), the foreground and main-view
shades (image/FrontShade/), the decorative objects and the moving light (image/SDObj/), and
the frames of the loading animation (image/loadingAnime/)."""
import math

import cairo

from paint import cloud, glow, lantern, rgb, seeded, surface

W, H = 1920, 1080


def tint(top, bottom):
    def draw():
        s, ctx = surface(W, H)
        g = cairo.LinearGradient(0, 0, 0, H)
        g.add_color_stop_rgba(0, *top)
        g.add_color_stop_rgba(1, *bottom)
        ctx.set_source(g)
        ctx.paint()
        return s
    return draw


def cloud_band():
    period, band_w, band_h = 1920, 5760, 360
    s, ctx = surface(band_w, band_h)
    rng = seeded('cloud_band')
    puffs = [(rng.uniform(0, period), rng.uniform(90, 250), rng.uniform(45, 85)) for _ in range(11)]
    for copy in range(-1, 4):  # every puff in each period, and across both ends
        for x, y, size in puffs:
            cloud(ctx, x + copy * period, y, size, rgb('#ffffff', 0.9), seeded('puff%d' % int(x)))
    return s


def vignette():
    s, ctx = surface(W, H)
    ctx.save()
    ctx.scale(1, H / W)
    g = cairo.RadialGradient(W / 2, W / 2, W * 0.25, W / 2, W / 2, W * 0.75)
    g.add_color_stop_rgba(0, 0, 0, 0, 0)
    g.add_color_stop_rgba(0.6, 0.02, 0.01, 0.05, 0.45)
    g.add_color_stop_rgba(1, 0.02, 0.01, 0.05, 0.9)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
    return s


def flash():
    s, ctx = surface(W, H)
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.paint()
    glow(ctx, W / 2, H / 2, 1100, (1, 1, 1, 1), 0.9)
    return s


def memory_frame():
    """The soft white edge of a remembered scene (a main-view shade)."""
    s, ctx = surface(W, H)
    ctx.save()
    ctx.scale(1, H / W)
    g = cairo.RadialGradient(W / 2, W / 2, W * 0.3, W / 2, W / 2, W * 0.72)
    g.add_color_stop_rgba(0, 1, 0.98, 0.94, 0)
    g.add_color_stop_rgba(1, 1, 0.98, 0.94, 0.95)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
    return s


def light_beam():
    w, h = 1400, 1080
    s, ctx = surface(w, h)
    for k, (x0, width, alpha) in enumerate(((380, 260, 0.22), (660, 160, 0.16), (880, 110, 0.12))):
        ctx.move_to(x0, 0)
        ctx.line_to(x0 + width, 0)
        ctx.line_to(x0 + width - 620, h)
        ctx.line_to(x0 - 620 - width * 0.6, h)
        ctx.close_path()
        g = cairo.LinearGradient(0, 0, 0, h)
        g.add_color_stop_rgba(0, 1, 0.95, 0.78, alpha)
        g.add_color_stop_rgba(1, 1, 0.95, 0.78, 0)
        ctx.set_source(g)
        ctx.fill()
    return s


def petal():
    w, h = 160, 120
    s, ctx = surface(w, h)
    ctx.translate(w / 2, h / 2)
    ctx.rotate(-0.4)
    ctx.move_to(-60, 0)
    ctx.curve_to(-30, -48, 40, -40, 60, -4)
    ctx.curve_to(44, 6, 50, 12, 58, 8)
    ctx.curve_to(30, 44, -30, 40, -60, 0)
    ctx.close_path()
    g = cairo.LinearGradient(-60, 0, 60, 0)
    g.add_color_stop_rgba(0, *rgb('#f7b9cf'))
    g.add_color_stop_rgba(1, *rgb('#fde6ee'))
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb('#d97a9c', 0.6))
    ctx.set_line_width(2)
    ctx.stroke()
    return s


def paper_lantern():
    s, ctx = surface(200, 300)
    ctx.set_source_rgba(0.08, 0.06, 0.06, 1)
    ctx.set_line_width(2)
    ctx.move_to(100, 0)
    ctx.line_to(100, 40)
    ctx.stroke()
    lantern(ctx, 100, 40, 2.4, rgb('#e0483a'), glow_radius=95)
    return s


def loading_frame(index, count=8):
    def draw():
        size = 120
        s, ctx = surface(size, size)
        for k in range(count):
            angle = k / count * 2 * math.pi - math.pi / 2
            age = (index - k) % count
            alpha = max(0.15, 1 - age * 0.14)
            ctx.arc(size / 2 + math.cos(angle) * 40, size / 2 + math.sin(angle) * 40, 9 - age * 0.5, 0, 2 * math.pi)
            ctx.set_source_rgba(1, 1, 1, alpha)
            ctx.fill()
        return s
    return draw


PACKED = {
    'shade_dusk': tint(rgb('#ff8a3d', 0.55), rgb('#ff8a3d', 0.05)),
    'shade_night': tint(rgb('#0b1440', 0.7), rgb('#0b1440', 0.45)),
    'part_clouds': cloud_band,
}
ASSETS = {
    'image/FrontShade/vignette': vignette,
    'image/FrontShade/flash': flash,
    'image/FrontShade/memory': memory_frame,
    'image/SDObj/light_beam': light_beam,
    'image/SDObj/petal': petal,
    'image/SDObj/lantern': paper_lantern,
}
ASSETS.update({'image/loadingAnime/frame_%02d' % i: loading_frame(i) for i in range(8)})
