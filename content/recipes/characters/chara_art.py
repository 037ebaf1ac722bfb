"""The pictures of the two demo characters, drawn as vector shapes on one character canvas
(1000 x 1300 pixels, the face around x 500, y 370; y grows downwards). Each function draws one
part in canvas coordinates; the style of a character (colours, ears, tail, hair, outfits) is a
dictionary (see characters.py)."""
import math

from draw_kit import (ellipse, mirror, rgb, shape, shaded, smooth_path, stroke, tapered,
                      vgradient)

SKIN = rgb('#FFE9DC')
SKIN_SHADE = rgb('#F6C9B4')
SKIN_LINE = rgb('#A0604E')
WHITE = rgb('#FFFFFF')
CLOTH_LINE = rgb('#5B4E58')

# ---- body parts shared by the outfits ------------------------------------------------------


def neck(ctx):
    pts = [(474, 430), (526, 430), (530, 540), (500, 552), (470, 540)]
    shaded(ctx, pts, SKIN, [([(460, 430), (540, 430), (540, 492), (500, 505), (460, 492)], SKIN_SHADE)],
           SKIN_LINE, 2.5)


def hand(ctx, x, y, flip=1):
    pts = [(x - 16 * flip, y - 8), (x + 14 * flip, y - 10), (x + 18 * flip, y + 18), (x + 8 * flip, y + 38),
           (x - 8 * flip, y + 40), (x - 18 * flip, y + 20)]
    shaded(ctx, pts, SKIN, [([(x - 20 * flip, y - 12), (x + 20 * flip, y - 12), (x + 20 * flip, y + 4),
                              (x - 20 * flip, y + 6)], SKIN_SHADE)], SKIN_LINE, 2.5)
    stroke(ctx, [(x - 2 * flip, y + 22), (x + 6 * flip, y + 34)], SKIN_LINE, 1.6)


# ---- the shrine outfit: white kosode, red hakama, wide sleeves ---------------------------------

HAKAMA = rgb('#D7263D')
HAKAMA_SHADE = rgb('#A81C31')
KOSODE_SHADE = rgb('#E4E2EE')


def miko_body(ctx, style):
    neck(ctx)
    # Kosode: shoulders, chest and the crossed collar.
    top = [(470, 528), (420, 540), (372, 566), (356, 640), (362, 760), (378, 850), (622, 850), (638, 760),
           (644, 640), (628, 566), (580, 540), (530, 528)]
    shaded(ctx, top, WHITE, [([(356, 700), (420, 720), (500, 760), (580, 720), (644, 700), (644, 860),
                               (356, 860)], KOSODE_SHADE),
                              ([(450, 560), (500, 640), (470, 700), (430, 620)], KOSODE_SHADE)], CLOTH_LINE, 3)
    # Red under-collar and the white collar bands crossing left over right.
    shape(ctx, [(470, 528), (500, 600), (530, 528), (516, 526), (500, 570), (484, 526)], HAKAMA, CLOTH_LINE, 2,
          smooth=False)
    shape(ctx, [(462, 526), (478, 524), (540, 690), (522, 702)], WHITE, CLOTH_LINE, 2.5, smooth=False)
    shape(ctx, [(538, 526), (522, 524), (486, 620), (500, 632)], WHITE, CLOTH_LINE, 2.5, smooth=False)
    # Hakama: pleated red skirt trousers from a high waist, with its white tie and bow.
    hakama = [(368, 800), (632, 800), (664, 1000), (690, 1300), (310, 1300), (336, 1000)]
    shaded(ctx, hakama, HAKAMA, [([(500, 800), (632, 800), (664, 1000), (690, 1300), (560, 1300), (520, 1000)],
                                  HAKAMA_SHADE)], CLOTH_LINE, 3, smooth=False)
    for x0, x1 in ((430, 410), (470, 462), (530, 538), (570, 590)):
        stroke(ctx, [(x0, 830), (x1, 1300)], rgb('#8E1526'), 2.5, smooth=False)
    shape(ctx, [(366, 790), (634, 790), (636, 818), (364, 818)], HAKAMA, CLOTH_LINE, 2.5, smooth=False)
    shape(ctx, [(440, 800), (500, 790), (500, 830), (444, 850)], WHITE, CLOTH_LINE, 2)
    shape(ctx, [(560, 800), (500, 790), (500, 830), (556, 850)], WHITE, CLOTH_LINE, 2)
    shape(ctx, [(486, 788), (514, 788), (518, 836), (482, 836)], WHITE, CLOTH_LINE, 2)
    stroke(ctx, [(488, 836), (476, 900)], CLOTH_LINE, 5)
    stroke(ctx, [(488, 836), (476, 900)], WHITE, 3)
    stroke(ctx, [(512, 836), (526, 896)], CLOTH_LINE, 5)
    stroke(ctx, [(512, 836), (526, 896)], WHITE, 3)


def miko_arm(ctx, style, side):
    """The wearer's arm hanging beside the body: a wide white sleeve with a red cord at its
    edge and the hand just out of it. `side` -1 is the arm on the viewer's left."""
    pts = [(405, 552), (372, 566), (344, 640), (322, 740), (300, 850), (318, 868), (420, 870), (432, 800),
           (420, 660), (418, 590)]
    hand_at = (404, 866)
    if side > 0:
        pts, hand_at = mirror(pts), (1000 - hand_at[0], hand_at[1])
    hand(ctx, hand_at[0], hand_at[1], side)
    shaded(ctx, pts, WHITE, [([(300, 800), (700, 800), (700, 880), (300, 880)], KOSODE_SHADE)], CLOTH_LINE, 3)
    cord = [(304, 852), (330, 860), (380, 862), (418, 858)]
    stroke(ctx, cord if side < 0 else mirror(cord), HAKAMA, 5)


# ---- the everyday outfits ---------------------------------------------------------------------


def casual_body(ctx, style):
    c = style['casual']
    neck(ctx)
    for leg in ([(404, 1060), (496, 1060), (490, 1300), (414, 1300)], [(504, 1060), (596, 1060), (586, 1300),
                                                                           (510, 1300)]):
        inner = leg[1][0] < 500
        shade = [(leg[0][0] + 50, 1060), leg[1], leg[2], (leg[3][0] + 46, 1300)] if inner else \
            [(leg[0][0] + 40, 1060), leg[1], leg[2], (leg[3][0] + 36, 1300)]
        shaded(ctx, leg, c['legs'], [(shade, c['legs_shade'])], SKIN_LINE if c['legs'] == SKIN else CLOTH_LINE,
               2.5, smooth=False)
    skirt = [(372, 820), (628, 820), (676, 1090), (324, 1090)]
    shaded(ctx, skirt, c['skirt'], [([(500, 820), (628, 820), (676, 1090), (540, 1090)], c['skirt_shade'])],
           CLOTH_LINE, 3, smooth=False)
    for x0, x1 in ((420, 388), (460, 446), (540, 554), (580, 612)):
        stroke(ctx, [(x0, 840), (x1, 1088)], c['skirt_shade'], 2.5, smooth=False)
    top = [(470, 526), (420, 540), (372, 566), (358, 650), (366, 760), (372, 840), (628, 840), (634, 760),
           (642, 650), (628, 566), (580, 540), (530, 526)]
    shaded(ctx, top, c['top'], [([(358, 720), (500, 770), (642, 720), (642, 850), (358, 850)], c['top_shade'])],
           CLOTH_LINE, 3)
    if c['collar'] == 'sailor':
        collar = [(462, 524), (380, 560), (392, 620), (500, 700), (608, 620), (620, 560), (538, 524), (500, 600)]
        shape(ctx, collar, c['accent'], CLOTH_LINE, 2.5, smooth=False)
        stroke(ctx, [(396, 578), (500, 672), (604, 578)], WHITE, 3, smooth=False)
        shape(ctx, [(500, 640), (460, 620), (450, 660), (500, 652)], c['ribbon'], CLOTH_LINE, 2)
        shape(ctx, [(500, 640), (540, 620), (550, 660), (500, 652)], c['ribbon'], CLOTH_LINE, 2)
        shape(ctx, [(492, 636), (508, 636), (530, 720), (500, 700), (470, 720)], c['ribbon'], CLOTH_LINE, 2)
    else:
        shape(ctx, [(462, 524), (500, 640), (538, 524), (520, 522), (500, 590), (480, 522)], WHITE, CLOTH_LINE,
              2, smooth=False)
        stroke(ctx, [(456, 530), (500, 660), (544, 530)], c['accent'], 6, smooth=False)
        for y in (690, 740, 790):
            ellipse(ctx, 500, y, 5, 5, c['accent'], CLOTH_LINE, 1.5)
    shape(ctx, [(372, 822), (628, 822), (630, 846), (370, 846)], c['skirt_shade'], CLOTH_LINE, 2, smooth=False)


def casual_arm(ctx, style, side):
    c = style['casual']
    pts = [(408, 552), (372, 566), (350, 650), (344, 760), (352, 842), (396, 846), (404, 760), (410, 660),
           (420, 590)]
    hand_at = (376, 850)
    if side > 0:
        pts, hand_at = mirror(pts), (1000 - hand_at[0], hand_at[1])
    hand(ctx, hand_at[0], hand_at[1], side)
    shaded(ctx, pts, c['top'], [([(300, 760), (700, 760), (700, 850), (300, 850)], c['top_shade'])], CLOTH_LINE, 3)
    cuff = [(348, 826), (398, 830)]
    stroke(ctx, cuff if side < 0 else mirror(cuff), c['accent'], 6, smooth=False)


# ---- the head -----------------------------------------------------------------------------------


def face(ctx, style):
    pts = [(392, 290), (390, 360), (402, 412), (428, 446), (466, 472), (500, 480), (534, 472), (572, 446),
           (598, 412), (610, 360), (608, 290), (580, 228), (500, 204), (420, 228)]
    shaded(ctx, pts, SKIN, [([(380, 200), (620, 200), (620, 300), (500, 318), (380, 300)], SKIN_SHADE)],
           SKIN_LINE, 3)


def eye_white(ctx, style, side):
    pts = [(418, 356), (440, 342), (470, 341), (489, 352), (487, 380), (471, 396), (445, 397), (424, 386)]
    shape(ctx, pts if side < 0 else mirror(pts), WHITE, rgb('#D9C9D0'), 1.5)


def iris(ctx, style, side):
    cx = 455 if side < 0 else 545
    e = style['eyes']
    g = vgradient(344, 396, [(0, e['dark']), (0.55, e['mid']), (1, e['light'])])
    ellipse(ctx, cx, 370, 21, 26, g, e['line'], 2)
    ellipse(ctx, cx, 374, 9, 13, e['pupil'])
    ellipse(ctx, cx, 385, 13, 6, rgb(e['glow_hex'], 0.55))
    ellipse(ctx, cx - 7, 359, 7, 9, WHITE)
    ellipse(ctx, cx + 9, 384, 3.5, 3.5, rgb('#FFFFFF', 0.9))


def lash_upper(ctx, style, side):
    line = style['lash']
    pts = [(412, 360), (424, 347), (442, 337), (466, 335), (484, 341), (494, 352)]
    tapered(ctx, pts if side < 0 else mirror(pts), line, 11)
    flick = [(418, 352), (404, 350), (398, 356)]
    stroke(ctx, flick if side < 0 else mirror(flick), line, 3.5)


def lash_lower(ctx, style, side):
    pts = [(430, 392), (450, 399), (474, 396)]
    stroke(ctx, pts if side < 0 else mirror(pts), rgb('#7A4A4A', 0.8), 2)


def eye_closed(ctx, style, side):
    pts = [(414, 384), (436, 392), (462, 393), (488, 384)]
    tapered(ctx, pts if side < 0 else mirror(pts), style['lash'], 7)


def eye_smile(ctx, style, side):
    pts = [(418, 386), (436, 366), (456, 360), (474, 366), (490, 384)]
    tapered(ctx, pts if side < 0 else mirror(pts), style['lash'], 8)


def brow(ctx, style, side):
    pts = [(426, 320), (444, 312), (462, 311), (478, 315)]
    tapered(ctx, pts if side < 0 else mirror(pts), style['hair']['line'], 8)


def nose(ctx, style):
    stroke(ctx, [(502, 410), (498, 418), (503, 420)], rgb('#C98C7A'), 2)


def mouth_neutral(ctx, style):
    stroke(ctx, [(488, 446), (500, 448), (512, 446)], rgb('#8E4A4A'), 2.5)


def mouth_smile(ctx, style):
    if style['cat_mouth']:
        stroke(ctx, [(482, 440), (490, 449), (500, 443), (510, 449), (518, 440)], rgb('#8E4A4A'), 2.5)
    else:
        stroke(ctx, [(482, 440), (492, 449), (508, 449), (518, 440)], rgb('#8E4A4A'), 2.5)


def mouth_frown(ctx, style):
    stroke(ctx, [(486, 450), (500, 444), (514, 450)], rgb('#8E4A4A'), 2.5)


def mouth_open(ctx, style):
    pts = [(484, 438), (516, 438), (512, 452), (500, 458), (488, 452)]
    shape(ctx, pts, rgb('#9A2F3E'), rgb('#6E2630'), 2)
    ellipse(ctx, 500, 452, 9, 4, rgb('#F08A94'))


def blush(ctx, style):
    for cx in (432, 568):
        ellipse(ctx, cx, 412, 26, 11, rgb('#FF7C8F', 0.35))
        for dx in (-12, -2, 8):
            stroke(ctx, [(cx + dx + 4, 405), (cx + dx - 2, 418)], rgb('#F2576E', 0.6), 1.6)


def sweat(ctx, style):
    pts = [(612, 250), (622, 272), (620, 288), (608, 290), (602, 276)]
    shape(ctx, pts, rgb('#BFE6FF', 0.9), rgb('#4F8FCB'), 2)
    ellipse(ctx, 610, 280, 3, 5, WHITE)


def tears(ctx, style):
    for x in (430, 570):
        pts = [(x, 396), (x + 6, 420), (x + 2, 440), (x - 6, 432), (x - 4, 412)]
        shape(ctx, pts, rgb('#BFE6FF', 0.85), rgb('#4F8FCB'), 1.5)


def gloom(ctx, style):
    for x in range(430, 580, 22):
        stroke(ctx, [(x, 300), (x, 345)], rgb('#5561A8', 0.55), 4, smooth=False)


def anger(ctx, style):
    colour = rgb('#E0303F')
    for a in range(4):
        angle = a * math.pi / 2 + math.pi / 4
        cx, cy = 612 + 12 * math.cos(angle), 205 + 12 * math.sin(angle)
        stroke(ctx, [(cx + 8 * math.cos(angle + 1.2), cy + 8 * math.sin(angle + 1.2)), (cx, cy),
                     (cx + 8 * math.cos(angle - 1.2), cy + 8 * math.sin(angle - 1.2))], colour, 4)


# ---- hair ----------------------------------------------------------------------------------------


def _hair_fill(style, y0, y1):
    h = style['hair']
    return vgradient(y0, y1, [(0, h['shade']), (0.25, h['base']), (1, h['base'])])


def hair_back(ctx, style):
    h = style['hair']
    if style['hair_style'] == 'long':
        pts = [(500, 168), (420, 182), (366, 232), (344, 330), (338, 470), (330, 640), (334, 800), (350, 905),
               (384, 870), (410, 915), (440, 860), (560, 860), (590, 915), (616, 870), (650, 905), (666, 800),
               (670, 640), (662, 470), (656, 330), (634, 232), (580, 182)]
        shaded(ctx, pts, _hair_fill(style, 170, 900),
               [([(400, 300), (450, 500), (470, 860), (530, 860), (550, 500), (600, 300)], h['shade'])],
               h['line'], 3)
        for x0, x1 in ((380, 372), (420, 416), (580, 584), (620, 628)):
            stroke(ctx, [(x0, 500), (x1, 850)], h['shade'], 2.5)
    else:
        pts = [(500, 168), (420, 182), (362, 236), (342, 330), (340, 440), (352, 530), (372, 575), (400, 548),
               (420, 585), (450, 550), (550, 550), (580, 585), (600, 548), (628, 575), (648, 530), (660, 440),
               (658, 330), (638, 236), (580, 182)]
        shaded(ctx, pts, _hair_fill(style, 170, 580),
               [([(400, 300), (440, 480), (470, 552), (530, 552), (560, 480), (600, 300)], h['shade'])],
               h['line'], 3)


def hair_front(ctx, style):
    """The bangs over the forehead: strands with pointed tips, a shine band across them."""
    h = style['hair']
    tips = [(384, 372), (412, 322), (446, 338), (478, 318), (510, 334), (546, 318), (580, 340), (614, 372)]
    notches = [(400, 280), (430, 292), (462, 282), (494, 290), (528, 284), (562, 292), (600, 282)]
    ctx.move_to(*tips[0])
    ctx.curve_to(368, 300, 372, 220, 420, 188)
    ctx.curve_to(460, 164, 540, 164, 580, 188)
    ctx.curve_to(628, 220, 632, 300, tips[-1][0], tips[-1][1])
    for i in range(len(tips) - 1, 0, -1):
        tip, notch, nxt = tips[i], notches[i - 1], tips[i - 1]
        ctx.curve_to(tip[0] - 4, tip[1] - 30, notch[0] + 8, notch[1] + 10, notch[0], notch[1])
        ctx.curve_to(notch[0] - 6, notch[1] + 12, nxt[0] + 4, nxt[1] - 30, nxt[0], nxt[1])
    ctx.close_path()
    path = ctx.copy_path()
    ctx.set_source(_hair_fill(style, 170, 360))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    band = [(370, 236), (430, 222), (500, 230), (570, 222), (630, 236), (630, 254), (570, 242), (500, 250),
            (430, 242), (370, 254)]
    smooth_path(ctx, band)
    ctx.set_source_rgba(*h['light'])
    ctx.fill()
    for x in (430, 468, 500, 536, 572):
        stroke(ctx, [(x, 200), (x - 4, 270)], h['shade'], 2)
    ctx.restore()
    ctx.new_path()
    ctx.append_path(path)
    ctx.set_source_rgba(*h['line'])
    ctx.set_line_width(3)
    ctx.set_line_join(1)
    ctx.stroke()
    if style['ornament'] == 'ribbon':
        _ribbon(ctx, 612, 214)
    else:
        _clip(ctx, style, 410, 250)


def _ribbon(ctx, x, y):
    red, line = rgb('#D7263D'), rgb('#7A1424')
    shape(ctx, [(x, y), (x + 34, y - 22), (x + 40, y + 12)], red, line, 2)
    shape(ctx, [(x, y), (x - 26, y - 28), (x - 34, y + 6)], red, line, 2)
    shape(ctx, [(x - 4, y + 2), (x + 10, y + 40), (x + 20, y + 36), (x + 6, y)], red, line, 2)
    ellipse(ctx, x, y, 8, 8, rgb('#F25C6E'), line, 2)


def _clip(ctx, style, x, y):
    colour = style['casual']['accent']
    shape(ctx, [(x - 24, y - 8), (x + 22, y - 18), (x + 26, y - 8), (x - 20, y + 2)], colour, CLOTH_LINE, 2,
          smooth=False)
    ellipse(ctx, x + 2, y - 8, 6, 6, rgb('#FFD54A'), CLOTH_LINE, 1.5)


def side_lock(ctx, style, side):
    h = style['hair']
    end = 610 if style['hair_style'] == 'long' else 520
    pts = [(398, 250), (376, 330), (364, 430), (356, end - 80), (368, end), (384, end - 70), (394, 440),
           (404, 340), (418, 270)]
    if side > 0:
        pts = mirror(pts)
    shaded(ctx, pts, _hair_fill(style, 250, end), [([(p[0] + 6 * side, p[1]) for p in pts[5:]] +
                                                   [(pts[1][0] + 10 * side, pts[1][1])], h['shade'])], h['line'], 2.5)


# ---- ears, hat and tail ----------------------------------------------------------------------------


def ear(ctx, style, side):
    h = style['hair']
    if style['ears'] == 'fox':
        outer = [(398, 226), (372, 150), (366, 72), (412, 110), (466, 186)]
        inner = [(404, 206), (388, 150), (384, 102), (414, 130), (446, 184)]
        inner_fill = rgb('#FFF4E6')
    else:
        outer = [(404, 226), (390, 160), (392, 100), (440, 138), (470, 192)]
        inner = [(412, 206), (404, 160), (406, 124), (436, 150), (452, 190)]
        inner_fill = rgb('#F4B6C2')
    if side > 0:
        outer, inner = mirror(outer), mirror(inner)
    shape(ctx, outer, _hair_fill(style, 70, 230), h['line'], 3, tension=0.35)
    shape(ctx, inner, inner_fill, None, tension=0.35)
    if style['ears'] == 'fox':
        tip = outer[1:4]
        shape(ctx, [tip[0], tip[1], tip[2], ((tip[0][0] + tip[2][0]) / 2, tip[0][1] - 10)],
              h['line'], None, tension=0.2)


def hat(ctx, style):
    c = style['hat']
    pts = [(366, 236), (380, 180), (430, 140), (500, 128), (570, 140), (620, 180), (634, 236), (500, 250)]
    shaded(ctx, pts, c['base'], [([(366, 200), (634, 200), (634, 260), (366, 260)], c['shade'])], CLOTH_LINE, 3)
    stroke(ctx, [(370, 232), (500, 246), (630, 232)], c['band'], 6)
    ellipse(ctx, 500, 124, 9, 7, c['shade'], CLOTH_LINE, 2)


def tail(ctx, style):
    h = style['hair']
    if style['tail'] == 'fox':
        pts = [(560, 930), (640, 980), (740, 960), (810, 880), (840, 770), (826, 690), (790, 760), (730, 850),
               (640, 890), (570, 880)]
        tip = [(800, 640), (850, 700), (850, 800), (820, 840), (790, 800), (780, 740)]
        shaded(ctx, pts, _hair_fill(style, 650, 990), [(tip, rgb('#FFF8EE')),
                                                       ([(600, 900), (720, 930), (800, 860), (820, 900),
                                                         (720, 990), (600, 960)], h['shade'])], h['line'], 3)
    else:
        spine = [(560, 930), (620, 970), (690, 960), (730, 900), (734, 830), (720, 770), (736, 720)]
        for width, colour in ((34, h['line']), (28, h['base'])):
            stroke(ctx, spine, colour, width)
        stroke(ctx, [(p[0] - 5, p[1] - 4) for p in spine[1:]], h['light'], 5)
