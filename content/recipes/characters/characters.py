"""Makes the two demo characters: per character one texture atlas of vector-drawn parts, one
model file per pose and the animator asset, under OUT/L2D/<character>/.

    python3 characters.py OUT_DIR
"""
import json
import os
import sys

import cairo

import chara_anim
import chara_rig
from draw_kit import rgb, render_part

ATLAS = 2048


def hair(base, shade, light, line):
    return {'base': rgb(base), 'shade': rgb(shade), 'light': rgb(light), 'line': rgb(line)}


def eyes(dark, mid, light, line, pupil, glow):
    return {'dark': rgb(dark), 'mid': rgb(mid), 'light': rgb(light), 'line': rgb(line), 'pupil': rgb(pupil),
            'glow_hex': glow}


STYLES = {
    # A fox girl: long auburn hair, amber eyes, a red ribbon; a cream jumper and a green skirt.
    'mori': {
        'hair': hair('#E8813F', '#B9562A', '#FFC28A', '#5E2614'),
        'eyes': eyes('#6E2A0C', '#C8641C', '#FFD36A', '#4A1C0A', '#3A1406', '#FFE9A8'),
        'lash': rgb('#3B1A12'), 'ears': 'fox', 'tail': 'fox', 'hair_style': 'long', 'ornament': 'ribbon',
        'eye': 'soft', 'cat_mouth': False, 'idle_sway': 1.0, 'tail_period': 3.2,
        'casual': {'top': rgb('#F4E6C8'), 'top_shade': rgb('#DCC9A4'), 'accent': rgb('#C0533A'),
                   'skirt': rgb('#3F6E4E'), 'skirt_shade': rgb('#2D523A'), 'legs': rgb('#3A3336'),
                   'legs_shade': rgb('#2A2427'), 'collar': 'shirt', 'ribbon': rgb('#C0533A')},
        'hat': {'base': rgb('#8A5A3C'), 'shade': rgb('#6C432B'), 'band': rgb('#D7263D')},
    },
    # A cat girl: a dark blue bob with a clip, blue eyes; a sailor blouse and a navy skirt.
    'ruri': {
        'hair': hair('#34457A', '#212C52', '#6F8BD0', '#121833'),
        'eyes': eyes('#0E2A6E', '#2F6FD0', '#8FD8FF', '#0A1A45', '#06102C', '#CFF4FF'),
        'lash': rgb('#10142A'), 'ears': 'cat', 'tail': 'cat', 'hair_style': 'bob', 'ornament': 'clip',
        'eye': 'cat', 'cat_mouth': True, 'idle_sway': 0.7, 'tail_period': 2.4,
        'casual': {'top': rgb('#FBFBFF'), 'top_shade': rgb('#DDE0EE'), 'accent': rgb('#27345E'),
                   'skirt': rgb('#2B3760'), 'skirt_shade': rgb('#1E2747'), 'legs': rgb('#FFE9DC'),
                   'legs_shade': rgb('#F6C9B4'), 'collar': 'sailor', 'ribbon': rgb('#D7263D')},
        'hat': {'base': rgb('#F2F0E6'), 'shade': rgb('#D6D2C2'), 'band': rgb('#27345E')},
    },
}
POSES = ('miko', 'casual')


def pack(pictures):
    """Shelf packing, tallest first, into an atlas ATLAS pixels wide: maps each part id to its
    corner in the atlas."""
    placed, x, y, shelf = {}, 0, 0, 0
    for pid, (picture, _, _) in sorted(pictures.items(), key=lambda kv: -kv[1][0].get_height()):
        w, h = picture.get_width(), picture.get_height()
        if x + w > ATLAS:
            x, y, shelf = 0, y + shelf + 2, 0
        if y + h > ATLAS:
            raise SystemExit(f'characters.py: the atlas is full at part {pid}')
        placed[pid] = (x, y)
        x, shelf = x + w + 2, max(shelf, h)
    return placed


def make_character(out, chara, style):
    folder = os.path.join(out, 'L2D', chara)
    os.makedirs(folder, exist_ok=True)
    pictures = {}
    for pid, picture, *_ in chara_rig.part_table():
        if picture:
            pictures[pid] = render_part(lambda ctx, draw=picture: draw(ctx, style))
    corners = pack(pictures)
    # The atlas is only as tall as its parts need (less to decode when the game loads it).
    height = max(corners[pid][1] + picture.get_height() for pid, (picture, _, _) in pictures.items())
    atlas = cairo.ImageSurface(cairo.FORMAT_ARGB32, ATLAS, (height + 7) // 8 * 8)
    ctx = cairo.Context(atlas)
    placed = {}
    for pid, (picture, x, y) in pictures.items():
        ax, ay = corners[pid]
        ctx.set_source_surface(picture, ax, ay)
        ctx.paint()
        placed[pid] = (x, y, picture.get_width(), picture.get_height(), ax, ay)
    atlas.write_to_png(os.path.join(folder, 'atlas.png'))
    for pose in POSES:
        write_json(os.path.join(folder, f'{chara}_{pose}.json'), chara_rig.model_json(chara, pose, placed, (atlas.get_width(), atlas.get_height())))
    write_json(os.path.join(folder, f'{chara}_anim.json'), chara_anim.animator_json(style))


def write_json(path, value):
    # Written beside and renamed, so an interrupted build never leaves half a file.
    with open(path + '.tmp', 'w') as f:
        json.dump(value, f, separators=(',', ':'))
    os.replace(path + '.tmp', path)


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    for chara, style in STYLES.items():
        make_character(sys.argv[1], chara, style)


if __name__ == '__main__':
    main()
