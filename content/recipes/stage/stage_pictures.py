"""Draws the demo stage's pictures.

    python3 stage_pictures.py PICTURES_DIR GAME_DIR

Writes the pictures the resource database holds as PNG under PICTURES_DIR/bg/stage/ (the
backgrounds, the scene title pictures, the background shades, the scrolling part) and PICTURES_DIR/cg/ (the CGs);
make_stage_media.sh turns the opaque ones into JPEG before packing. Writes the image assets
under GAME_DIR/image/ (shades, decorative objects, the loading animation's frames)."""
import os
import sys

import backgrounds
import event_pictures
import overlays
import title_cards


def write(picture, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    picture().write_to_png(path)


def main():
    pictures, game = sys.argv[1], sys.argv[2]
    for name, draw in {**backgrounds.PICTURES, **title_cards.PICTURES, **overlays.PACKED}.items():
        write(draw, os.path.join(pictures, 'bg', 'stage', name + '.png'))
    for name, draw in event_pictures.PICTURES.items():
        write(draw, os.path.join(pictures, 'cg', name + '.png'))
    for path, draw in overlays.ASSETS.items():
        write(draw, os.path.join(game, path + '.png'))


if __name__ == '__main__':
    main()
