#!/usr/bin/env python3
# Writes one face of a font collection (.ttc) as a font file of its own, so that a font asset
# of the game folder holds exactly the face its language needs: the faces of a collection
# share code points but differ in regional glyph forms, and the toolkit opens a file's first
# face. The face is picked by its family and style names, which stay put when a newer
# collection orders its faces differently.
#   extract_face.py COLLECTION FAMILY STYLE OUTPUT
import sys

from fontTools.ttLib import TTCollection


def find_face(collection, family, style):
    for face in collection.fonts:
        names = face["name"]
        if names.getDebugName(1) == family and names.getDebugName(2) == style:
            return face
    return None


def main(argv):
    if len(argv) != 5:
        sys.exit("usage: extract_face.py COLLECTION FAMILY STYLE OUTPUT")
    source, family, style, output = argv[1:]
    collection = TTCollection(source)
    face = find_face(collection, family, style)
    if face is None:
        available = ", ".join(f'"{f["name"].getDebugName(1)} {f["name"].getDebugName(2)}"' for f in collection.fonts)
        sys.exit(f'extract_face.py: {source} has no face "{family} {style}" (it has {available})')
    face.save(output)


if __name__ == "__main__":
    main(sys.argv)
