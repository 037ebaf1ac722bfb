"""The rig of a demo character: its parts (pictures from chara_art, groups, pivots, draw
order), its parameters and the bindings that move the parts (docs/rig-format.md)."""
import chara_art as art

# id, picture (a function of (ctx, style) or None for a group), parent, pivot, order, grid, pose.
# A pose of None means every pose model has the part.


def _pair(make):
    return [make(-1, 'L'), make(1, 'R')]


def _x(side, x):
    return x if side < 0 else 1000 - x


def part_table():
    parts = [
        ('root', None, None, (500, 1000), 0, None, None),
        ('tail', art.tail, 'root', (560, 930), 5, (6, 8), None),
        ('head', None, 'root', (500, 470), 0, None, None),
        ('hairBack', art.hair_back, 'head', (500, 200), 10, (3, 8), None),
        ('body_miko', art.miko_body, 'root', (500, 1000), 30, (2, 6), 'miko'),
        ('body_casual', art.casual_body, 'root', (500, 1000), 30, (2, 6), 'casual'),
    ]
    for side, s in ((-1, 'L'), (1, 'R')):
        order = 34 if side < 0 else 35
        for pose, elbow, wrist in (('miko', art.MIKO_ELBOW, art.MIKO_WRIST),
                                   ('casual', art.CASUAL_ELBOW, art.CASUAL_WRIST)):
            drawn = {name: getattr(art, f'{pose}_{name}') for name in ('upper_arm', 'forearm', 'hand')}
            parts += [
                (f'arm{s}_{pose}', lambda c, st, d=drawn['upper_arm'], side=side: d(c, st, side), 'root',
                 (_x(side, art.SHOULDER[0]), art.SHOULDER[1]), order, None, pose),
                (f'foreArm{s}_{pose}', lambda c, st, d=drawn['forearm'], side=side: d(c, st, side),
                 f'arm{s}_{pose}', (_x(side, elbow[0]), elbow[1]), order - 1, None, pose),
                (f'hand{s}_{pose}', lambda c, st, d=drawn['hand'], side=side: d(c, st, side), f'foreArm{s}_{pose}',
                 (_x(side, wrist[0]), wrist[1]), order - 2, None, pose),
            ]
        parts.append((f'ear{s}', lambda c, st, side=side: art.ear(c, st, side), 'head', (_x(side, 430), 205),
                      38 if side < 0 else 39, None, None))
    parts += [
        ('face', art.face, 'head', (500, 400), 40, None, None),
        ('features', None, 'head', (500, 370), 0, None, None),
        ('blush', art.blush, 'features', (500, 412), 42, None, None),
        ('nose', art.nose, 'features', (500, 415), 50, None, None),
        ('mouthClosed', None, 'features', (500, 446), 0, None, None),
        ('mouthForms', None, 'mouthClosed', (500, 446), 0, None, None),
        ('mouthNeutral', art.mouth_neutral, 'mouthForms', (500, 446), 51, None, None),
        ('mouthSmile', art.mouth_smile, 'mouthForms', (500, 446), 52, None, None),
        ('mouthFrown', art.mouth_frown, 'mouthForms', (500, 446), 53, None, None),
        ('mouthPout', art.mouth_pout, 'mouthClosed', (500, 446), 53, None, None),
        ('mouthWavy', art.mouth_wavy, 'mouthClosed', (500, 446), 53, None, None),
        ('mouthGrit', art.mouth_grit, 'mouthClosed', (500, 446), 53, None, None),
        ('mouthOpen', art.mouth_open, 'features', (500, 438), 54, None, None),
        ('tears', art.tears, 'features', (500, 420), 49, None, None),
        ('tearsWelling', art.tears_welling, 'features', (500, 398), 49, None, None),
        ('tearsFlowing', art.tears_flowing, 'features', (500, 396), 49, None, None),
    ]
    for side, s in ((-1, 'L'), (1, 'R')):
        cx = _x(side, 452)
        parts += [
            (f'eye{s}', None, 'features', (cx, 370), 0, None, None),
            (f'eyeWhite{s}', lambda c, st, side=side: art.eye_white(c, st, side), f'eye{s}', (cx, 394), 44,
             None, None),
            (f'iris{s}', lambda c, st, side=side: art.iris(c, st, side), f'eyeWhite{s}', (_x(side, 455), 370), 45,
             None, None),
            (f'lashLower{s}', lambda c, st, side=side: art.lash_lower(c, st, side), f'eye{s}', (cx, 396), 46,
             None, None),
            (f'lashUpper{s}', lambda c, st, side=side: art.lash_upper(c, st, side), f'eye{s}', (cx, 345), 47,
             None, None),
            (f'lidAngry{s}', lambda c, st, side=side: art.lid_angry(c, st, side), f'eye{s}', (cx, 350), 47,
             None, None),
            (f'lidSad{s}', lambda c, st, side=side: art.lid_sad(c, st, side), f'eye{s}', (cx, 350), 47,
             None, None),
            (f'eyeClosed{s}', lambda c, st, side=side: art.eye_closed(c, st, side), 'features', (cx, 388), 48,
             None, None),
            (f'eyeSmile{s}', lambda c, st, side=side: art.eye_smile(c, st, side), 'features', (cx, 380), 48,
             None, None),
            (f'brow{s}', lambda c, st, side=side: art.brow(c, st, side), 'features', (cx, 315), 73, None, None),
            (f'sideLock{s}', lambda c, st, side=side: art.side_lock(c, st, side), 'head', (_x(side, 398), 250),
             71, (1, 6), None),
        ]
    parts += [
        ('hairFront', art.hair_front, 'head', (500, 180), 70, (4, 3), None),
        ('gloom', art.gloom, 'head', (500, 320), 74, None, None),
        ('hat', art.hat, 'head', (500, 200), 80, None, None),
        ('sweat', art.sweat, 'head', (612, 270), 82, None, None),
        ('anger', art.anger, 'head', (612, 205), 83, None, None),
        # The same marks again for the expressions, so that a face never overrides the story's.
        ('gloomFace', art.gloom, 'head', (500, 320), 74, None, None),
        ('sweatFace', art.sweat, 'head', (612, 270), 82, None, None),
        ('angerFace', lambda c, st: art.anger(c, st, 440, 238), 'head', (440, 238), 83, None, None),
    ]
    return parts


# id, min, max, default
PARAMETERS = [
    ('ParamAngleX', -30, 30, 0), ('ParamAngleY', -30, 30, 0), ('ParamAngleZ', -30, 30, 0),
    ('ParamBodyAngleX', -10, 10, 0), ('ParamBodyY', -1, 1, 0), ('ParamArmL', 0, 1, 0), ('ParamArmR', 0, 1, 0),
    ('ParamElbowL', -1, 1, 0), ('ParamElbowR', -1, 1, 0), ('ParamWristL', -1, 1, 0), ('ParamWristR', -1, 1, 0),
    ('ParamMouthForm', -1, 1, 0), ('ParamMouthOpen', 0, 1, 0), ('ParamBrowY', -1, 1, 0),
    ('ParamBrowAngle', -1, 1, 0), ('ParamCheek', 0, 1, 0),
    ('ParamHeadTilt', -1, 1, 0), ('ParamHeadTurn', -1, 1, 0), ('ParamHeadNod', -1, 1, 0),
    ('ParamEyeLOpen', 0, 1, 1), ('ParamEyeROpen', 0, 1, 1), ('ParamEyeSmile', 0, 1, 0),
    ('ParamEyeBallX', -1, 1, 0), ('ParamEyeBallY', -1, 1, 0), ('ParamEyeWide', 0, 1, 0),
    ('ParamBreath', 0, 1, 0),
    ('ParamEarL', -1, 1, 0), ('ParamEarR', -1, 1, 0), ('ParamEarDown', 0, 1, 0), ('ParamEarShow', 0, 1, 1),
    ('ParamHat', 0, 1, 0),
    ('ParamTail', -1, 1, 0), ('ParamTailDown', 0, 1, 0), ('ParamTailShow', 0, 1, 1),
    ('ParamHairSway', -1, 1, 0), ('ParamHairFront', -1, 1, 0),
    # Set by the story only: no animation drives them.
    ('ParamSweat', 0, 1, 0), ('ParamTear', 0, 1, 0), ('ParamGloom', 0, 1, 0), ('ParamAnger', 0, 1, 0),
    # Driven by the expressions (the face layer).
    ('ParamEyeAngry', 0, 1, 0), ('ParamEyeSad', 0, 1, 0), ('ParamMouthPout', 0, 1, 0), ('ParamMouthWavy', 0, 1, 0),
    ('ParamMouthGrit', 0, 1, 0), ('ParamFaceTearWell', 0, 1, 0), ('ParamFaceTearFlow', 0, 1, 0),
    ('ParamFaceSweat', 0, 1, 0), ('ParamFaceGloom', 0, 1, 0), ('ParamFaceAnger', 0, 1, 0),
]
# What each expression-driven parameter shows; the mouth shapes take the place of the others.
FACE_MARKS = [('ParamEyeAngry', 'lidAngryL'), ('ParamEyeAngry', 'lidAngryR'), ('ParamEyeSad', 'lidSadL'),
              ('ParamEyeSad', 'lidSadR'), ('ParamMouthPout', 'mouthPout'), ('ParamMouthWavy', 'mouthWavy'),
              ('ParamMouthGrit', 'mouthGrit'), ('ParamFaceTearWell', 'tearsWelling'),
              ('ParamFaceTearFlow', 'tearsFlowing'), ('ParamFaceSweat', 'sweatFace'),
              ('ParamFaceGloom', 'gloomFace'), ('ParamFaceAnger', 'angerFace')]
MOUTH_SHAPES = ('ParamMouthPout', 'ParamMouthWavy', 'ParamMouthGrit')


def bindings():
    b = []

    def bind(parameter, part, prop, keys):
        b.append({'parameter': parameter, 'part': part, 'property': prop, 'keys': keys})

    # Turning the head: the features slide most, the hair less, the back hair the other way.
    for parameter, low, high in (('ParamAngleX', -30, 30), ('ParamHeadTurn', -1, 1)):
        for part, dx in (('features', 16), ('hairFront', 9), ('sideLockL', 6), ('sideLockR', 6),
                         ('hairBack', -7), ('earL', -4), ('earR', -4), ('face', 2), ('hat', 5)):
            bind(parameter, part, 'translation', [[low, [-dx, 0]], [high, [dx, 0]]])
    for parameter, low, high in (('ParamAngleY', -30, 30), ('ParamHeadNod', -1, 1)):
        for part, dy in (('features', -10), ('hairFront', -5), ('earL', -4), ('earR', -4), ('hairBack', 4),
                         ('hat', -4)):
            bind(parameter, part, 'translation', [[low, [0, -dy]], [high, [0, dy]]])
    bind('ParamAngleZ', 'head', 'rotation', [[-30, -10], [30, 10]])
    bind('ParamHeadTilt', 'head', 'rotation', [[-1, -9], [1, 9]])
    bind('ParamBodyAngleX', 'root', 'rotation', [[-10, -4], [10, 4]])
    bind('ParamBodyY', 'root', 'translation', [[-1, [0, 40]], [1, [0, -40]]])
    for pose in ('miko', 'casual'):
        bind('ParamBreath', f'body_{pose}', 'squash', [[0, 0], [1, 0.012]])
        bind('ParamArmL', f'armL_{pose}', 'rotation', [[0, 0], [1, -135]])
        bind('ParamArmR', f'armR_{pose}', 'rotation', [[0, 0], [1, 135]])
        # The elbow bends the forearm outwards and up (above 0) or across the chest (below 0);
        # the wrist turns the hand both ways.
        bind('ParamElbowL', f'foreArmL_{pose}', 'rotation', [[-1, 150], [0, 0], [1, -140]])
        bind('ParamElbowR', f'foreArmR_{pose}', 'rotation', [[-1, -150], [0, 0], [1, 140]])
        bind('ParamWristL', f'handL_{pose}', 'rotation', [[-1, 35], [1, -35]])
        bind('ParamWristR', f'handR_{pose}', 'rotation', [[-1, -35], [1, 35]])
        bind('ParamBreath', f'armL_{pose}', 'rotation', [[0, 0], [1, -1.5]])
        bind('ParamBreath', f'armR_{pose}', 'rotation', [[0, 0], [1, 1.5]])
        for side in ('L', 'R'):
            bind('ParamBreath', f'arm{side}_{pose}', 'translation', [[0, [0, 0]], [1, [0, -4]]])
    bind('ParamBreath', 'head', 'translation', [[0, [0, 0]], [1, [0, -5]]])

    # Mouth: the closed shapes give way to the open one; the form picks frown, line or smile.
    bind('ParamMouthOpen', 'mouthClosed', 'opacity', [[0, 1], [0.15, 0]])
    bind('ParamMouthOpen', 'mouthOpen', 'opacity', [[0, 0], [0.15, 1]])
    bind('ParamMouthOpen', 'mouthOpen', 'scale', [[0, [1, 0.3]], [1, [1, 1]]])
    bind('ParamMouthForm', 'mouthOpen', 'scale', [[-1, [0.85, 1]], [1, [1.2, 1]]])
    bind('ParamMouthForm', 'mouthFrown', 'opacity', [[-0.6, 1], [-0.3, 0]])
    bind('ParamMouthForm', 'mouthNeutral', 'opacity', [[-0.6, 0], [-0.3, 1], [0.3, 1], [0.6, 0]])
    bind('ParamMouthForm', 'mouthSmile', 'opacity', [[0.3, 0], [0.6, 1]])
    bind('ParamCheek', 'blush', 'opacity', [[0, 0], [1, 1]])
    for side, sign in (('L', 1), ('R', -1)):
        bind('ParamBrowY', f'brow{side}', 'translation', [[-1, [0, 6]], [1, [0, -9]]])
        bind('ParamBrowAngle', f'brow{side}', 'rotation', [[-1, -20 * sign], [1, 20 * sign]])
        # Eyes: blinking squashes the white onto the lower lid while the upper lash comes down.
        openness = f'ParamEye{side}Open'
        bind(openness, f'eyeWhite{side}', 'scale', [[0, [1, 0.08]], [1, [1, 1]]])
        bind(openness, f'lashUpper{side}', 'translation', [[0, [0, 42]], [1, [0, 0]]])
        bind(openness, f'eye{side}', 'opacity', [[0.1, 0], [0.25, 1]])
        bind(openness, f'eyeClosed{side}', 'opacity', [[0.1, 1], [0.25, 0]])
        bind('ParamEyeSmile', f'eye{side}', 'opacity', [[0, 1], [0.5, 0]])
        bind('ParamEyeSmile', f'eyeClosed{side}', 'opacity', [[0, 1], [0.3, 0]])
        bind('ParamEyeSmile', f'eyeSmile{side}', 'opacity', [[0.3, 0], [0.8, 1]])
        bind('ParamEyeBallX', f'iris{side}', 'translation', [[-1, [-6, 0]], [1, [6, 0]]])
        bind('ParamEyeBallY', f'iris{side}', 'translation', [[-1, [0, -4]], [1, [0, 4]]])
        bind('ParamEyeWide', f'iris{side}', 'scale', [[0, 1], [1, 0.8]])
        bind('ParamEyeWide', f'lashUpper{side}', 'translation', [[0, [0, 0]], [1, [0, -4]]])
        # Ears twitch and droop outwards; "hide" and "hat" take them away.
        bind(f'ParamEar{side}', f'ear{side}', 'rotation', [[-1, -10 * sign], [1, 10 * sign]])
        bind('ParamEarDown', f'ear{side}', 'rotation', [[0, 0], [1, 38 * sign]])
        bind('ParamEarShow', f'ear{side}', 'opacity', [[0, 0], [1, 1]])
        bind('ParamHairSway', f'sideLock{side}', 'bend', [[-1, -10], [1, 10]])
    bind('ParamHat', 'hat', 'opacity', [[0, 0], [1, 1]])
    bind('ParamTail', 'tail', 'rotation', [[-1, -12], [1, 12]])
    bind('ParamTail', 'tail', 'bend', [[-1, -60], [1, 60]])
    bind('ParamTailDown', 'tail', 'rotation', [[0, 0], [1, -28]])
    bind('ParamTailShow', 'tail', 'opacity', [[0, 0], [1, 1]])
    bind('ParamHairSway', 'hairBack', 'bend', [[-1, -16], [1, 16]])
    bind('ParamHairFront', 'hairFront', 'bend', [[-1, -4], [1, 4]])
    for parameter, part in (('ParamSweat', 'sweat'), ('ParamTear', 'tears'), ('ParamGloom', 'gloom'),
                            ('ParamAnger', 'anger')) + tuple(FACE_MARKS):
        bind(parameter, part, 'opacity', [[0, 0], [1, 1]])
    for parameter in MOUTH_SHAPES:
        bind(parameter, 'mouthForms', 'opacity', [[0, 1], [1, 0]])
    return b


def model_json(chara, pose, placed, atlas_size):
    """The model file of one pose model: `placed` maps each drawn part's id to its place on the
    canvas and in the atlas, (x, y, width, height, atlas x, atlas y); `atlas_size` is the
    atlas's (width, height)."""
    parts = []
    for pid, picture, parent, pivot, order, grid, part_pose in part_table():
        if part_pose not in (None, pose):
            continue
        part = {'id': pid, 'pivot': list(pivot), 'order': order}
        if parent:
            part['parent'] = parent.replace('{pose}', pose)
        if picture:
            x, y, w, h, ax, ay = placed[pid]
            part.update({'texture': f'L2D/{chara}/atlas', 'rect': [x, y, w, h],
                         'uv': [ax / atlas_size[0], ay / atlas_size[1], w / atlas_size[0], h / atlas_size[1]]})
        if grid:
            part['grid'] = list(grid)
        parts.append(part)
    ids = {p['id'] for p in parts}
    return {
        'canvas': {'width': 1000, 'height': 1300, 'origin': [500, 590], 'pixelsPerUnit': 72},
        'parameters': [{'id': i, 'min': lo, 'max': hi, 'default': d} for i, lo, hi, d in PARAMETERS],
        'parts': parts,
        'bindings': [b for b in bindings() if b['part'] in ids],
    }
