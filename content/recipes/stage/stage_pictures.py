"""Draws the demo stage's pictures.

    python3 stage_pictures.py PICTURES_DIR GAME_DIR

Writes the pictures the resource database holds under PICTURES_DIR/bg/stage/ (the
backgrounds and the scene title pictures as JPEG, the background shades and the scrolling part
as PNG) and PICTURES_DIR/cg/ (the CGs, JPEG). The opaque ones go to ffmpeg as raw pixels: a
dithered picture is slow to compress as PNG only to be turned into JPEG. Writes the image
assets under GAME_DIR/image/ (shades, decorative objects, the loading animation's frames)."""
import os
import subprocess
import sys

import backgrounds
import event_pictures
import overlays
import title_cards


def write(picture, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    picture().write_to_png(path)


def write_jpeg(picture, path):
    """An opaque picture as JPEG, written beside and renamed so that no half file is left."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    s = picture()
    s.flush()
    size = f'{s.get_width()}x{s.get_height()}'
    subprocess.run(['ffmpeg', '-nostdin', '-loglevel', 'error', '-y', '-f', 'rawvideo', '-pix_fmt', 'bgra', '-s', size,
                    '-i', '-', '-q:v', '3', '-f', 'mjpeg', path + '.tmp'], input=bytes(s.get_data()), check=True)
    os.replace(path + '.tmp', path)


def main():
    pictures, game = sys.argv[1], sys.argv[2]
    for name, draw in {**backgrounds.PICTURES, **title_cards.PICTURES}.items():
        write_jpeg(draw, os.path.join(pictures, 'bg', 'stage', name + '.jpg'))
    for name, draw in overlays.PACKED.items():
        write(draw, os.path.join(pictures, 'bg', 'stage', name + '.png'))
    for name, draw in event_pictures.PICTURES.items():
        write_jpeg(draw, os.path.join(pictures, 'cg', name + '.jpg'))
    for path, draw in overlays.ASSETS.items():
        write(draw, os.path.join(game, path + '.png'))


if __name__ == '__main__':
    main()
