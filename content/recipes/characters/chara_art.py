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


# An arm is three parts that turn at the shoulder, the elbow and the wrist: the upper arm, the
# forearm (with the sleeve's drape) and the hand. Points are those of the arm on the viewer's
# left (`side` -1); the other arm mirrors them.
SHOULDER = (398, 568)
MIKO_ELBOW, MIKO_WRIST = (372, 706), (404, 858)
CASUAL_ELBOW, CASUAL_WRIST = (376, 706), (376, 846)


def arm_hand(ctx, style, side, wrist):
    hand(ctx, wrist[0] if side < 0 else 1000 - wrist[0], wrist[1] + 8, side)


def _elbow(ctx, elbow, side, radius, fill):
    """The round of the elbow under the upper arm's end: it fills the joint's outer corner when
    the forearm bends."""
    x, y = _side([elbow], side)[0]
    ellipse(ctx, x, y, radius, radius, fill, CLOTH_LINE, 3)


def miko_upper_arm(ctx, style, side):
    pts = [(405, 552), (372, 566), (346, 630), (334, 704), (372, 724), (410, 712), (420, 640), (418, 590)]
    shaded(ctx, _side(pts, side), WHITE, [(_side([(300, 680), (430, 690), (430, 730), (300, 730)], side),
                                           KOSODE_SHADE)], CLOTH_LINE, 3)


def miko_forearm(ctx, style, side):
    """The forearm in its wide sleeve, the red cord at the sleeve's edge."""
    _elbow(ctx, MIKO_ELBOW, side, 36, WHITE)
    pts = [(340, 690), (322, 744), (300, 850), (318, 868), (420, 870), (432, 800), (412, 694)]
    shaded(ctx, _side(pts, side), WHITE, [(_side([(300, 800), (440, 800), (440, 880), (300, 880)], side),
                                           KOSODE_SHADE)], CLOTH_LINE, 3)
    stroke(ctx, _side([(304, 852), (330, 860), (380, 862), (418, 858)], side), HAKAMA, 5)


def miko_hand(ctx, style, side):
    arm_hand(ctx, style, side, MIKO_WRIST)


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


def casual_upper_arm(ctx, style, side):
    c = style['casual']
    pts = [(408, 552), (372, 566), (352, 640), (348, 716), (404, 716), (412, 640), (420, 590)]
    shaded(ctx, _side(pts, side), c['top'], [], CLOTH_LINE, 3)


def casual_forearm(ctx, style, side):
    c = style['casual']
    _elbow(ctx, CASUAL_ELBOW, side, 28, c['top'])
    pts = [(350, 698), (344, 760), (352, 842), (396, 846), (404, 760), (404, 698)]
    shaded(ctx, _side(pts, side), c['top'], [(_side([(300, 760), (420, 760), (420, 850), (300, 850)], side),
                                              c['top_shade'])], CLOTH_LINE, 3)
    stroke(ctx, _side([(348, 826), (398, 830)], side), c['accent'], 6, smooth=False)


def casual_hand(ctx, style, side):
    arm_hand(ctx, style, side, CASUAL_WRIST)


# ---- the head -----------------------------------------------------------------------------------


def face(ctx, style):
    pts = [(392, 290), (390, 360), (402, 412), (428, 446), (466, 472), (500, 480), (534, 472), (572, 446),
           (598, 412), (610, 360), (608, 290), (580, 228), (500, 204), (420, 228)]
    shaded(ctx, pts, SKIN, [([(380, 200), (620, 200), (620, 300), (500, 318), (380, 300)], SKIN_SHADE)],
           SKIN_LINE, 3)


# Each character's eyes have their own shape (style['eye']): mori's are round with the outer
# corners falling (a gentle look), ruri's rise at the outer corners (a cat's look). Points are
# those of the eye on the viewer's left; the other eye mirrors them.
EYE_SHAPES = {
    'soft': {'white': [(416, 362), (436, 345), (468, 341), (488, 352), (490, 380), (473, 398), (445, 399),
                       (421, 390)],
             'lash': [(408, 372), (418, 354), (440, 340), (466, 336), (484, 342), (494, 354)],
             'flick': [(414, 364), (402, 372), (398, 380)],
             'lower': [(428, 394), (450, 401), (474, 398)], 'iris': (21, 27), 'slit': False},
    'cat': {'white': [(414, 348), (436, 338), (468, 337), (488, 349), (488, 376), (472, 392), (446, 393),
                      (424, 380)],
            'lash': [(404, 344), (418, 337), (442, 331), (466, 332), (484, 339), (494, 351)],
            'flick': [(410, 342), (398, 334), (390, 332)],
            'lower': [(432, 388), (452, 395), (474, 393)], 'iris': (19, 25), 'slit': True},
}


def _eye(style):
    return EYE_SHAPES[style['eye']]


def _side(pts, side):
    return pts if side < 0 else mirror(pts)


def eye_white(ctx, style, side):
    shape(ctx, _side(_eye(style)['white'], side), WHITE, rgb('#D9C9D0'), 1.5)


def iris(ctx, style, side):
    cx = 455 if side < 0 else 545
    e, (rx, ry) = style['eyes'], _eye(style)['iris']
    g = vgradient(370 - ry, 370 + ry, [(0, e['dark']), (0.55, e['mid']), (1, e['light'])])
    ellipse(ctx, cx, 370, rx, ry, g, e['line'], 2)
    if _eye(style)['slit']:
        ellipse(ctx, cx, 372, 4.5, 15, e['pupil'])
    else:
        ellipse(ctx, cx, 374, 9, 13, e['pupil'])
    ellipse(ctx, cx, 385, rx * 0.62, 6, rgb(e['glow_hex'], 0.55))
    ellipse(ctx, cx - 7, 359, 7, 9, WHITE)
    ellipse(ctx, cx + 9, 384, 3.5, 3.5, rgb('#FFFFFF', 0.9))


def lash_upper(ctx, style, side):
    line, eye = style['lash'], _eye(style)
    tapered(ctx, _side(eye['lash'], side), line, 11)
    stroke(ctx, _side(eye['flick'], side), line, 3.5)


def lash_lower(ctx, style, side):
    stroke(ctx, _side(_eye(style)['lower'], side), rgb('#7A4A4A', 0.8), 2)


def eye_closed(ctx, style, side):
    pts = [(414, 384), (436, 392), (462, 393), (488, 384)]
    tapered(ctx, _side(pts, side), style['lash'], 7)


def eye_smile(ctx, style, side):
    pts = [(418, 386), (436, 366), (456, 360), (474, 366), (490, 384)]
    tapered(ctx, _side(pts, side), style['lash'], 8)


def _lid(ctx, style, side, edge):
    """An eyelid lowered over the top of the eye along `edge` (outer corner first): skin above
    the edge hides the resting lash, and a new lash line runs along it."""
    cover = [(edge[0][0] - 14, 318), (edge[-1][0] + 12, 318)] + [(edge[-1][0] + 12, edge[-1][1])] + \
        edge[::-1] + [(edge[0][0] - 14, edge[0][1])]
    shape(ctx, _side(cover, side), SKIN, None, smooth=False)
    tapered(ctx, _side(edge, side), style['lash'], 10)


def lid_angry(ctx, style, side):
    """Angry: the lid slants down towards the nose."""
    _lid(ctx, style, side, [(404, 346), (430, 348), (462, 357), (494, 372)])


def lid_sad(ctx, style, side):
    """Sad: the lid falls towards the outer corner."""
    _lid(ctx, style, side, [(404, 372), (428, 358), (460, 348), (494, 346)])


# Brows: mori's are soft and arched, ruri's thin and rising outwards.
BROWS = {'soft': ([(422, 320), (440, 309), (462, 307), (480, 313)], 10),
         'cat': ([(420, 310), (442, 307), (462, 309), (480, 317)], 7)}


def brow(ctx, style, side):
    pts, width = BROWS[style['eye']]
    tapered(ctx, _side(pts, side), style['hair']['line'], width)


def nose(ctx, style):
    stroke(ctx, [(502, 410), (498, 418), (503, 420)], rgb('#C98C7A'), 2)


LIP = rgb('#8E4A4A')


def mouth_neutral(ctx, style):
    if style['cat_mouth']:
        stroke(ctx, [(488, 444), (494, 449), (500, 446), (506, 449), (512, 444)], LIP, 2.2)
    else:
        stroke(ctx, [(488, 446), (500, 448), (512, 446)], LIP, 2.5)


def mouth_smile(ctx, style):
    if style['cat_mouth']:
        stroke(ctx, [(482, 440), (490, 449), (500, 443), (510, 449), (518, 440)], LIP, 2.5)
    else:
        stroke(ctx, [(482, 440), (492, 449), (508, 449), (518, 440)], LIP, 2.5)


def mouth_frown(ctx, style):
    stroke(ctx, [(484, 452), (492, 446), (500, 444), (508, 446), (516, 452)], LIP, 2.5)


def mouth_pout(ctx, style):
    """A pout: small pursed lips pushed to one side."""
    stroke(ctx, [(494, 442), (504, 446), (498, 450), (506, 454)], LIP, 2.5)


def mouth_wavy(ctx, style):
    """Flustered: a wobbling line."""
    stroke(ctx, [(480, 448), (488, 443), (496, 449), (504, 443), (512, 449), (520, 444)], LIP, 2.4)


def mouth_grit(ctx, style):
    """Clenched teeth, the corners pulled down."""
    pts = [(478, 446), (500, 440), (522, 446), (518, 456), (500, 452), (482, 456)]
    shape(ctx, pts, WHITE, rgb('#6E2630'), 2.5)
    for x in (491, 500, 509):
        stroke(ctx, [(x, 443), (x, 453)], rgb('#B08088'), 1.4, smooth=False)


def mouth_open(ctx, style):
    pts = [(484, 438), (516, 438), (512, 452), (500, 458), (488, 452)]
    shape(ctx, pts, rgb('#9A2F3E'), rgb('#6E2630'), 2)
    ellipse(ctx, 500, 452, 9, 4, rgb('#F08A94'))
    if style['cat_mouth']:  # a small fang
        shape(ctx, [(489, 439), (496, 439), (492, 446)], WHITE, rgb('#6E2630'), 1, smooth=False)


def blush(ctx, style):
    for cx in (432, 568):
        ellipse(ctx, cx, 412, 26, 11, rgb('#FF7C8F', 0.35))
        for dx in (-12, -2, 8):
            stroke(ctx, [(cx + dx + 4, 405), (cx + dx - 2, 418)], rgb('#F2576E', 0.6), 1.6)


def sweat(ctx, style):
    pts = [(612, 250), (622, 272), (620, 288), (608, 290), (602, 276)]
    shape(ctx, pts, rgb('#BFE6FF', 0.9), rgb('#4F8FCB'), 2)
    ellipse(ctx, 610, 280, 3, 5, WHITE)


TEAR = rgb('#BFE6FF', 0.85)
TEAR_LINE = rgb('#4F8FCB')


def tears(ctx, style):
    for x in (430, 570):
        pts = [(x, 396), (x + 6, 420), (x + 2, 440), (x - 6, 432), (x - 4, 412)]
        shape(ctx, pts, TEAR, TEAR_LINE, 1.5)


def tears_welling(ctx, style):
    """Eyes brimming: a wet line along each lower lid and a drop at the outer corner."""
    for side in (-1, 1):
        stroke(ctx, _side([(424, 392), (450, 402), (480, 398)], side), rgb('#E8F7FF', 0.9), 4)
        ellipse(ctx, 420 if side < 0 else 580, 398, 5, 7, TEAR, TEAR_LINE, 1.2)


def tears_flowing(ctx, style):
    """Crying: streams running down both cheeks."""
    for side in (-1, 1):
        pts = [(428, 396), (438, 396), (442, 430), (436, 462), (430, 470), (424, 452), (426, 420)]
        shape(ctx, _side(pts, side), TEAR, TEAR_LINE, 1.5)


def gloom(ctx, style):
    for x in range(430, 580, 22):
        stroke(ctx, [(x, 300), (x, 345)], rgb('#5561A8', 0.55), 4, smooth=False)


def anger(ctx, style, x=612, y=205):
    colour = rgb('#E0303F')
    for a in range(4):
        angle = a * math.pi / 2 + math.pi / 4
        cx, cy = x + 12 * math.cos(angle), y + 12 * math.sin(angle)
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
        # A bob cut at the jaw whose ends flick outwards.
        pts = [(500, 168), (420, 182), (362, 236), (342, 330), (338, 420), (326, 490), (312, 520), (352, 516),
               (378, 540), (404, 508), (430, 530), (450, 500), (550, 500), (570, 530), (596, 508), (622, 540),
               (648, 516), (688, 520), (674, 490), (662, 420), (658, 330), (638, 236), (580, 182)]
        shaded(ctx, pts, _hair_fill(style, 170, 540),
               [([(400, 300), (440, 460), (470, 500), (530, 500), (560, 460), (600, 300)], h['shade'])],
               h['line'], 3)


# The bangs: tips and the notches between them, from the viewer's left. mori's long bangs part
# a little off centre and fall past her brows at the sides; ruri's are cut short and choppy.
FRINGES = {
    'long': ([(380, 390), (408, 330), (440, 344), (470, 322), (492, 300), (530, 326), (566, 320), (596, 350),
              (618, 392)],
             [(398, 280), (428, 294), (458, 284), (484, 272), (510, 280), (548, 290), (580, 286), (606, 284)]),
    'bob': ([(384, 364), (404, 316), (432, 330), (456, 306), (484, 324), (512, 300), (540, 322), (572, 310),
             (598, 332), (616, 366)],
            [(396, 280), (420, 290), (444, 280), (470, 292), (498, 280), (526, 290), (556, 282), (586, 292),
             (604, 282)]),
}


def hair_front(ctx, style):
    """The bangs over the forehead: strands with pointed tips, a shine band across them."""
    h = style['hair']
    tips, notches = FRINGES[style['hair_style']]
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
    if style['hair_style'] == 'bob':  # one strand standing up from the crown
        shape(ctx, [(492, 176), (480, 130), (500, 96), (530, 92), (508, 112), (500, 140), (506, 176)],
              _hair_fill(style, 90, 180), h['line'], 2.5)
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
    """The tail rising beside the hip on the viewer's right, well clear of the body so that its
    sway shows: the fox's full brush with a white tip, the cat's long thin curl."""
    h = style['hair']
    if style['tail'] == 'fox':
        pts = [(560, 930), (650, 990), (770, 970), (850, 880), (890, 760), (880, 620), (846, 560), (820, 640),
               (790, 760), (730, 850), (640, 890), (570, 880)]
        tip = [(840, 520), (900, 600), (906, 700), (870, 720), (830, 680), (820, 600)]
        shaded(ctx, pts, _hair_fill(style, 560, 990), [(tip, rgb('#FFF8EE')),
                                                       ([(600, 900), (740, 940), (830, 860), (860, 900),
                                                         (740, 1000), (600, 960)], h['shade'])], h['line'], 3)
        for a, b in (((700, 900), (780, 820)), ((760, 900), (840, 760))):
            stroke(ctx, [a, b], h['shade'], 2.5)
    else:
        spine = [(560, 930), (630, 975), (710, 960), (760, 880), (770, 780), (752, 690), (770, 620), (808, 610),
                 (818, 640)]
        for width, colour in ((40, h['line']), (33, h['base'])):
            stroke(ctx, spine, colour, width)
        stroke(ctx, [(p[0] - 6, p[1] - 5) for p in spine[1:-1]], h['light'], 6)
