"""Drawing helpers for the character parts: smooth closed shapes through points, cel
shading clipped to a shape, outlines, and the rendering of one part into its own picture."""
import math

import cairo


def rgb(hex_text, alpha=1.0):
    h = hex_text.lstrip('#')
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


def smooth_path(ctx, pts, closed=True, tension=0.5):
    """A Catmull-Rom spline through the points, as cubic Bezier segments."""
    n = len(pts)
    if n < 2:
        return
    ctx.move_to(*pts[0])
    count = n if closed else n - 1
    for i in range(count):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if closed:
        ctx.close_path()


def poly_path(ctx, pts, closed=True):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if closed:
        ctx.close_path()


def shape(ctx, pts, fill, line=None, width=3.0, smooth=True, tension=0.5):
    """Fills a closed shape (a colour tuple or a cairo pattern) and outlines it."""
    (smooth_path(ctx, pts, True, tension) if smooth else poly_path(ctx, pts))
    set_source(ctx, fill)
    if line:
        ctx.fill_preserve()
        ctx.set_source_rgba(*line)
        ctx.set_line_width(width)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    else:
        ctx.fill()


def set_source(ctx, fill):
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        ctx.set_source_rgba(*fill)


def shaded(ctx, base_pts, fill, shades, line=None, width=3.0, smooth=True):
    """A shape with cel shadows or lights: each of `shades` is (points, colour), clipped to the
    base shape, drawn before the outline."""
    (smooth_path(ctx, base_pts) if smooth else poly_path(ctx, base_pts))
    set_source(ctx, fill)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip_preserve()
    for pts, colour in shades:
        ctx.new_path()
        smooth_path(ctx, pts)
        set_source(ctx, colour)
        ctx.fill()
    ctx.restore()
    (smooth_path(ctx, base_pts) if smooth else poly_path(ctx, base_pts))
    if line:
        ctx.set_source_rgba(*line)
        ctx.set_line_width(width)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    ctx.new_path()


def stroke(ctx, pts, colour, width=3.0, smooth=True, cap=cairo.LINE_CAP_ROUND):
    (smooth_path(ctx, pts, False) if smooth else poly_path(ctx, pts, False))
    ctx.set_source_rgba(*colour)
    ctx.set_line_width(width)
    ctx.set_line_cap(cap)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def tapered(ctx, pts, colour, width):
    """A brush stroke: thick in the middle, thin at both ends."""
    left, right = [], []
    n = len(pts)
    for i, p in enumerate(pts):
        a = pts[max(0, i - 1)]
        b = pts[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy) or 1
        nx, ny = -dy / length, dx / length
        w = width * math.sin(math.pi * (i / (n - 1)) * 0.9 + 0.15) / 2
        left.append((p[0] + nx * w, p[1] + ny * w))
        right.append((p[0] - nx * w, p[1] - ny * w))
    smooth_path(ctx, left + right[::-1])
    ctx.set_source_rgba(*colour)
    ctx.fill()


def ellipse(ctx, cx, cy, rx, ry, fill, line=None, width=2.0, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    set_source(ctx, fill)
    if line:
        ctx.fill_preserve()
        ctx.set_source_rgba(*line)
        ctx.set_line_width(width)
        ctx.stroke()
    else:
        ctx.fill()


def vgradient(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for offset, colour in stops:
        g.add_color_stop_rgba(offset, *colour)
    return g


def mirror(pts, axis=500):
    return [(2 * axis - x, y) for x, y in pts]


def render_part(draw, pad=3):
    """Draws one part in canvas coordinates and returns (picture, x, y): the picture holds the
    part's inked area (plus a small margin) and (x, y) is its top-left corner on the canvas."""
    rec = cairo.RecordingSurface(cairo.CONTENT_COLOR_ALPHA, None)
    ctx = cairo.Context(rec)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    draw(ctx)
    x, y, w, h = rec.ink_extents()
    x0, y0 = math.floor(x) - pad, math.floor(y) - pad
    width, height = math.ceil(x + w) + pad - x0, math.ceil(y + h) + pad - y0
    picture = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    out = cairo.Context(picture)
    out.set_source_surface(rec, -x0, -y0)
    out.paint()
    return picture, x0, y0
