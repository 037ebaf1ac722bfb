"""The demo's opening movie as raw frames on stdout (BGRA, 1280 x 720, 30 frames a second,
6 seconds), for ffmpeg to encode: dawn breaks over the hills while lanterns drift up, the
title comes in, and it fades to black at the end.

    python3 opening_movie.py | ffmpeg -f rawvideo -pix_fmt bgra -s 1280x720 -r 30 -i - ...
"""
import math
import sys

import cairo

from paint import glow, lantern, mix, rgb, ridge, seeded, surface, vertical_gradient

W, H, FPS, SECONDS = 1280, 720, 30, 6


def smooth(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def frame(ctx, t, lanterns):
    dawn = smooth(t / 4.5)
    top = mix(rgb('#0a0c2a'), rgb('#3d6fb8'), dawn)
    middle = mix(rgb('#231c4a'), rgb('#e59a7a'), dawn)
    bottom = mix(rgb('#3a2440'), rgb('#ffd7a0'), dawn)
    vertical_gradient(ctx, W, 0, H, [(0, top), (0.62, middle), (0.8, bottom), (1, bottom)])
    sun_y = 620 - 260 * dawn
    glow(ctx, 880, sun_y, 380, rgb('#ffd9a0'), 0.3 + 0.5 * dawn)
    glow(ctx, 880, sun_y, 46, rgb('#fff4d8'), dawn)
    ridge(ctx, W, H, 520, [(30, 200, 0.4), (10, 60, 1.3)], mix(rgb('#141230'), rgb('#6d7fa6'), dawn))
    ridge(ctx, W, H, 590, [(24, 170, 2.2), (8, 45, 0.7)], mix(rgb('#0d0b20'), rgb('#3f6a55'), dawn))
    for x0, speed, phase, scale in lanterns:
        y = 760 - speed * t
        x = x0 + 14 * math.sin(t * 1.3 + phase)
        lantern(ctx, x, y, scale, rgb('#f08a2a'))
    title_alpha = smooth((t - 1.8) / 1.0)
    if title_alpha > 0:
        ctx.select_font_face('DejaVu Serif', cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        ctx.set_font_size(128)
        ext = ctx.text_extents('Koma')
        ctx.move_to(W / 2 - ext.width / 2 - ext.x_bearing, 300)
        ctx.set_source_rgba(1, 0.98, 0.92, title_alpha)
        ctx.show_text('Koma')
        ctx.select_font_face('DejaVu Sans', cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
        ctx.set_font_size(34)
        ext = ctx.text_extents('the lanterns of the summer festival')
        ctx.move_to(W / 2 - ext.width / 2 - ext.x_bearing, 370)
        ctx.set_source_rgba(1, 0.98, 0.92, title_alpha * 0.85)
        ctx.show_text('the lanterns of the summer festival')
    dark = smooth((t - (SECONDS - 0.6)) / 0.6) + (1 - smooth(t / 0.5))
    if dark > 0:
        ctx.set_source_rgba(0, 0, 0, min(1.0, dark))
        ctx.paint()


def main():
    rng = seeded('opening')
    lanterns = [(rng.uniform(80, W - 80), rng.uniform(50, 110), rng.uniform(0, 6), rng.uniform(0.6, 1.1))
                for _ in range(12)]
    s, ctx = surface(W, H)
    out = sys.stdout.buffer
    for n in range(FPS * SECONDS):
        ctx.save()
        frame(ctx, n / FPS, lanterns)
        ctx.restore()
        s.flush()
        out.write(bytes(s.get_data()))
    out.flush()


if __name__ == '__main__':
    main()
