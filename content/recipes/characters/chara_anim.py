"""The animator asset of a demo character (docs/animator-format.md): the motions of the base
layer, with the idle motions carrying the idle behaviour, and one layer per expression group.
Expression states hold short clips so that the normalised cross-fade lengths the game uses
come out as blends of about half a second; slow cycles play short clips at a low speed."""
import math

IDLE_BEHAVIOUR = 'L2DIdleCtrl'


def wave(length, amplitude, cycles=1, phase=0.0, offset=0.0, steps=12):
    """Keys of a sine over the clip, `cycles` whole periods so that the loop closes."""
    n = steps * cycles
    return [[round(length * i / n, 4),
             round(offset + amplitude * math.sin(2 * math.pi * (cycles * i / n + phase)), 4)] for i in range(n + 1)]


def hold(value, length):
    return [[0, value], [length, value]]


def clip(length, curves, loop=True, ease='smooth'):
    return {'length': length, 'loop': loop,
            'curves': {k: {'keys': v, 'ease': ease} for k, v in curves.items()}}


def blink_keys(length, at, open_value=1.0):
    return [[0, open_value], [at, open_value], [at + 0.08, 0], [at + 0.14, 0], [at + 0.24, open_value],
            [length, open_value]]


def motion_clips(style):
    sway = style['idle_sway']
    # The wave: the shoulder lifts first, the elbow folds after it, the hand waves from the
    # wrist a beat behind the forearm's swing and flops on after the arm comes down.
    wave_arm = [[0, 0], [0.35, 0.62], [0.5, 0.68], [0.65, 0.6], [1.75, 0.62], [2.15, 0.05], [2.4, 0]]
    wave_elbow = [[0, 0], [0.2, 0.05], [0.55, 0.8], [0.7, 0.72], [0.9, 0.86], [1.1, 0.72], [1.3, 0.86],
                  [1.5, 0.72], [1.75, 0.8], [2.2, 0.1], [2.4, 0]]
    wave_wrist = [[0, 0], [0.35, -0.5], [0.6, 0.6], [0.8, -0.8], [1.0, 0.8], [1.2, -0.8], [1.4, 0.8],
                  [1.6, -0.8], [1.85, 0.6], [2.1, -0.5], [2.3, 0.2], [2.4, 0]]
    return {
        'idle': clip(2, {'ParamBodyAngleX': wave(2, 1.5 * sway), 'ParamAngleZ': wave(2, 2.5, phase=0.25),
                         'ParamAngleX': wave(2, 3, phase=0.5),
                         'ParamElbowL': wave(2, 0.03, offset=0.05, phase=0.1),
                         'ParamElbowR': wave(2, 0.03, offset=0.05, phase=0.35),
                         'ParamWristL': wave(2, 0.15, phase=0.3), 'ParamWristR': wave(2, 0.15, phase=0.55)}),
        'idle2': clip(3, {'ParamAngleX': [[0, 0], [0.6, -14], [1.3, -14], [1.9, 12], [2.5, 12], [3, 0]],
                          'ParamAngleZ': wave(3, 3), 'ParamBodyAngleX': wave(3, 2 * sway, phase=0.5),
                          'ParamWristL': wave(3, 0.25, phase=0.6), 'ParamWristR': wave(3, 0.25, phase=0.1)}),
        'nod': clip(1.2, {'ParamAngleY': [[0, 0], [0.3, -20], [0.55, 0], [0.8, -14], [1.2, 0]],
                          'ParamBodyAngleX': [[0, 0], [0.4, -1], [0.9, -0.6], [1.2, 0]]}, loop=False),
        'shake': clip(1.2, {'ParamAngleX': [[0, 0], [0.25, -18], [0.55, 18], [0.85, -12], [1.2, 0]],
                            'ParamAngleZ': [[0, 0], [0.35, -3], [0.65, 3], [0.95, -2], [1.2, 0]]}, loop=False),
        'wave': clip(2.4, {'ParamArmR': wave_arm, 'ParamElbowR': wave_elbow, 'ParamWristR': wave_wrist,
                           'ParamArmL': [[0, 0], [0.5, 0.04], [1.8, 0.04], [2.4, 0]],
                           'ParamWristL': [[0, 0], [0.6, 0.3], [1.9, 0.3], [2.4, 0]],
                           'ParamAngleZ': [[0, 0], [0.6, 6], [1.0, 5], [1.8, 6], [2.4, 0]],
                           'ParamAngleX': [[0, 0], [0.7, 6], [1.9, 6], [2.4, 0]],
                           'ParamBodyAngleX': [[0, 0], [0.4, -2.5], [0.7, -2], [1.8, -2], [2.4, 0]]}, loop=False),
        'jump': clip(1.0, {'ParamBodyY': [[0, 0], [0.22, 1], [0.45, 0], [0.65, 0.6], [0.85, 0], [1.0, 0]],
                           'ParamArmL': [[0, 0], [0.22, 0.25], [0.45, 0], [0.65, 0.2], [1.0, 0]],
                           'ParamArmR': [[0, 0], [0.22, 0.25], [0.45, 0], [0.65, 0.2], [1.0, 0]],
                           'ParamElbowL': [[0, 0], [0.3, 0.45], [0.55, 0.1], [0.75, 0.35], [1.0, 0]],
                           'ParamElbowR': [[0, 0], [0.3, 0.45], [0.55, 0.1], [0.75, 0.35], [1.0, 0]],
                           'ParamWristL': [[0, 0], [0.3, -0.6], [0.5, 0.5], [0.75, -0.4], [0.95, 0.2], [1.0, 0]],
                           'ParamWristR': [[0, 0], [0.3, -0.6], [0.5, 0.5], [0.75, -0.4], [0.95, 0.2], [1.0, 0]],
                           'ParamAngleY': [[0, 0], [0.25, -6], [0.5, 5], [0.7, -4], [1.0, 0]]}, loop=False),
        # Thinking: the hand comes up to the chin, the head tilts after it.
        'think': clip(2.0, {'ParamAngleZ': [[0, 0], [0.7, -12], [2.0, -12]],
                            'ParamAngleX': [[0, 0], [0.7, 8], [2.0, 8]],
                            'ParamAngleY': [[0, 0], [0.7, 6], [2.0, 6]],
                            'ParamArmR': [[0, 0], [0.5, 0.14], [2.0, 0.12]],
                            'ParamElbowR': [[0, 0], [0.6, -0.95], [0.75, -0.88], [2.0, -0.9]],
                            'ParamWristR': [[0, 0], [0.4, -0.6], [0.8, 0.4], [1.0, 0.3], [2.0, 0.3]]}, loop=False),
        'surprise': clip(0.8, {'ParamBodyY': [[0, 0], [0.15, 0.5], [0.4, 0], [0.8, 0]],
                               'ParamArmL': [[0, 0], [0.2, 0.3], [0.8, 0.2]],
                               'ParamArmR': [[0, 0], [0.2, 0.3], [0.8, 0.2]],
                               'ParamElbowL': [[0, 0], [0.25, 0.7], [0.4, 0.6], [0.8, 0.62]],
                               'ParamElbowR': [[0, 0], [0.25, 0.7], [0.4, 0.6], [0.8, 0.62]],
                               'ParamWristL': [[0, 0], [0.2, -0.8], [0.4, 0.4], [0.6, -0.1], [0.8, 0]],
                               'ParamWristR': [[0, 0], [0.2, -0.8], [0.4, 0.4], [0.6, -0.1], [0.8, 0]],
                               'ParamAngleY': [[0, 0], [0.2, 10], [0.8, 4]]}, loop=False),
        'bow': clip(2.0, {'ParamAngleY': [[0, 0], [0.6, -26], [1.0, -26], [1.6, 0], [2.0, 0]],
                          'ParamBodyY': [[0, 0], [0.6, -0.3], [1.0, -0.3], [1.6, 0], [2.0, 0]],
                          'ParamElbowL': [[0, 0], [0.6, 0.15], [1.1, 0.15], [1.7, 0], [2.0, 0]],
                          'ParamElbowR': [[0, 0], [0.6, 0.15], [1.1, 0.15], [1.7, 0], [2.0, 0]],
                          'ParamWristL': [[0, 0], [0.7, 0.4], [1.2, 0.3], [1.8, -0.2], [2.0, 0]],
                          'ParamWristR': [[0, 0], [0.7, 0.4], [1.2, 0.3], [1.8, -0.2], [2.0, 0]]}, loop=False),
    }


def expression_states(prefix, table, length=0.1, speed=1.0):
    """States holding constant values, one clip each: `table` maps a state name to its values."""
    clips, states = {}, []
    for name, values in table.items():
        clip_name = f'{prefix}{name}'
        clips[clip_name] = clip(length, {k: hold(v, length) for k, v in values.items()}, ease='linear')
        states.append({'name': clip_name, 'clip': clip_name, 'speed': speed})
    return clips, states


def face_layer():
    """Every expression sets every face parameter, so that each reads the same whatever came
    before it: brows, lids, mouth, blush and the marks (tears, sweat, gloom, anger)."""
    base = {'ParamMouthForm': 0, 'ParamMouthOpen': 0, 'ParamBrowY': 0, 'ParamBrowAngle': 0, 'ParamCheek': 0,
            'ParamEyeAngry': 0, 'ParamEyeSad': 0, 'ParamMouthPout': 0, 'ParamMouthWavy': 0, 'ParamMouthGrit': 0,
            'ParamFaceTearWell': 0, 'ParamFaceTearFlow': 0, 'ParamFaceSweat': 0, 'ParamFaceGloom': 0,
            'ParamFaceAnger': 0}
    table = {name: {**base, **v} for name, v in {
        'nor': {}, 'smile': {'ParamMouthForm': 1, 'ParamBrowY': 0.3, 'ParamCheek': 0.2},
        'laugh': {'ParamMouthForm': 1, 'ParamMouthOpen': 1, 'ParamBrowY': 0.5, 'ParamCheek': 0.6},
        'angry': {'ParamBrowAngle': -1, 'ParamBrowY': -1, 'ParamEyeAngry': 1, 'ParamMouthGrit': 1,
                  'ParamFaceAnger': 1},
        'sad': {'ParamMouthForm': -1, 'ParamBrowAngle': 1, 'ParamBrowY': 0.4, 'ParamEyeSad': 1,
                'ParamFaceTearWell': 1},
        'surprise': {'ParamMouthOpen': 0.7, 'ParamMouthForm': -0.5, 'ParamBrowY': 1},
        'blush': {'ParamMouthWavy': 1, 'ParamCheek': 1, 'ParamBrowAngle': 0.5, 'ParamBrowY': 0.2},
        'cry': {'ParamMouthOpen': 0.5, 'ParamMouthForm': -1, 'ParamBrowAngle': 1, 'ParamBrowY': 0.5,
                'ParamEyeSad': 1, 'ParamCheek': 0.4, 'ParamFaceTearWell': 1, 'ParamFaceTearFlow': 1},
        'worry': {'ParamMouthWavy': 1, 'ParamBrowAngle': 0.8, 'ParamBrowY': 0.2, 'ParamEyeSad': 1,
                  'ParamFaceSweat': 1},
        'pout': {'ParamMouthPout': 1, 'ParamBrowAngle': -0.6, 'ParamBrowY': -0.4, 'ParamCheek': 0.8},
        'shock': {'ParamMouthOpen': 0.9, 'ParamMouthForm': -1, 'ParamBrowY': 1, 'ParamBrowAngle': 0.6,
                  'ParamFaceGloom': 1, 'ParamFaceSweat': 1},
        'serious': {'ParamMouthForm': -0.6, 'ParamBrowAngle': -0.5, 'ParamBrowY': -0.5, 'ParamEyeAngry': 1}}.items()}
    return expression_states('face_', table)


def head_layer():
    base = {'ParamHeadTilt': 0, 'ParamHeadTurn': 0, 'ParamHeadNod': 0}
    table = {name: {**base, **v} for name, v in {
        'nor': {}, 'tilt': {'ParamHeadTilt': 0.8}, 'down': {'ParamHeadNod': -1}, 'up': {'ParamHeadNod': 1},
        'side': {'ParamHeadTurn': 0.8}, 'away': {'ParamHeadTurn': -1, 'ParamHeadTilt': -0.3}}.items()}
    return expression_states('head_', table, length=0.05)


def eye_layer():
    """Blinking states hold clips of several seconds (a blink near their end), so an eye change
    from them blends fast; still states hold short clips and blend slowly."""
    base = {'ParamEyeSmile': 0, 'ParamEyeBallX': 0, 'ParamEyeBallY': 0, 'ParamEyeWide': 0}

    def blinking(length, at, open_value=1.0, **extra):
        keys = blink_keys(length, at, open_value)
        curves = {'ParamEyeLOpen': keys, 'ParamEyeROpen': keys}
        curves.update({k: hold(v, length) for k, v in {**base, **extra}.items()})
        return clip(length, curves, ease='linear')

    def still(left, right, **extra):
        curves = {'ParamEyeLOpen': hold(left, 0.1), 'ParamEyeROpen': hold(right, 0.1)}
        curves.update({k: hold(v, 0.1) for k, v in {**base, **extra}.items()})
        return clip(0.1, curves, ease='linear')

    clips = {
        'eye_nor': blinking(4.0, 3.5), 'eye_half': blinking(5.0, 4.4, 0.55, ParamEyeBallY=0.4),
        'eye_wide': blinking(4.0, 3.6, ParamEyeWide=1), 'eye_right': blinking(4.0, 3.2, ParamEyeBallX=1),
        'eye_left': blinking(4.0, 3.2, ParamEyeBallX=-1), 'eye_smile': still(1, 1, ParamEyeSmile=1),
        'eye_close': still(0, 0), 'eye_wink': still(1, 0),
    }
    return clips, [{'name': n, 'clip': n} for n in clips]


def breath_layer():
    clips = {
        'breath_nor': clip(3.5, {'ParamBreath': [[0, 0], [1.6, 0.6], [3.5, 0]]}),
        'breath_deep': clip(5.5, {'ParamBreath': [[0, 0], [2.6, 1], [5.5, 0]]}),
        'breath_fast': clip(1.2, {'ParamBreath': [[0, 0.2], [0.5, 0.8], [1.2, 0.2]]}),
        'breath_stop': clip(0.1, {'ParamBreath': hold(0.3, 0.1)}, ease='linear'),
    }
    return clips, [{'name': n, 'clip': n} for n in clips]


def ear_layer():
    def ears(length, left, right, down=0, show=1, hat=0):
        return clip(length, {'ParamEarL': left, 'ParamEarR': right, 'ParamEarDown': hold(down, length),
                             'ParamEarShow': hold(show, length), 'ParamHat': hold(hat, length)})

    twitch = lambda at, length: [[0, 0], [at, 0], [at + 0.08, 1], [at + 0.2, -0.3], [at + 0.32, 0], [length, 0]]
    clips = {
        'ear_nor': ears(5, twitch(4.2, 5), twitch(2.1, 5)),
        'ear_perk': ears(1.6, wave(1.6, 0.7, 2), wave(1.6, 0.7, 2, phase=0.5)),
        'ear_down': ears(0.5, hold(0, 0.5), hold(0, 0.5), down=1),
        'ear_hide': ears(0.1, hold(0, 0.1), hold(0, 0.1), show=0),
        'ear_hat': ears(0.1, hold(0, 0.1), hold(0, 0.1), show=0, hat=1),
    }
    return clips, [{'name': n, 'clip': n} for n in clips]


def tail_layer(style):
    def tail(speed, amplitude, down=0, show=1):
        return clip(0.4, {'ParamTail': wave(0.4, amplitude), 'ParamTailDown': hold(down, 0.4),
                          'ParamTailShow': hold(show, 0.4)}), speed

    table = {'tail_nor': tail(0.4 / style['tail_period'], 0.6), 'tail_wag': tail(0.5, 1.0),
             'tail_down': tail(0.1, 0.2, down=1), 'tail_hide': tail(1.0, 0.0, show=0)}
    clips = {n: c for n, (c, _) in table.items()}
    return clips, [{'name': n, 'clip': n, 'speed': round(s, 4)} for n, (_, s) in table.items()]


def hair_layer():
    clips = {
        'hair_nor': clip(4, {'ParamHairSway': wave(4, 0.35), 'ParamHairFront': wave(4, 0.3, phase=0.2)}),
        'hair_wind': clip(1.6, {'ParamHairSway': wave(1.6, 0.35, 2, offset=0.55),
                                'ParamHairFront': wave(1.6, 0.4, 2, phase=0.15, offset=0.4)}),
        'hair_still': clip(0.1, {'ParamHairSway': hold(0, 0.1), 'ParamHairFront': hold(0, 0.1)}, ease='linear'),
    }
    return clips, [{'name': n, 'clip': n} for n in clips]


def animator_json(style):
    motions = motion_clips(style)
    clips = {f'mtn_{k}': v for k, v in motions.items()}
    base_states = []
    for name in motions:
        state = {'name': f'mtn_{name}', 'clip': f'mtn_{name}'}
        if name.startswith('idle'):
            state['behaviours'] = [IDLE_BEHAVIOUR]
            state['speed'] = 0.5
        else:
            # Repeat, return to the idle motions, or (with "freeze") hold the last pose.
            state['transitions'] = [
                {'to': f'mtn_{name}', 'when': {'loop': True}, 'exitTime': 1},
                {'to': 'mtn_idle', 'when': {'idle': True}, 'exitTime': 1, 'duration': 0.3}]
        base_states.append(state)
    layers = [{'name': 'Base Layer', 'default': 'mtn_idle', 'states': base_states}]
    for name, (layer_clips, states) in (('FaceExp', face_layer()), ('HeadExp', head_layer()),
                                        ('EyeExp', eye_layer()), ('BreathExp', breath_layer()),
                                        ('EarExp', ear_layer()), ('TailExp', tail_layer(style)),
                                        ('HairExp', hair_layer())):
        clips.update(layer_clips)
        default = next(s['name'] for s in states if s['name'].endswith('_nor'))
        layers.append({'name': name, 'default': default, 'states': states})
    return {'parameters': {'loop': False, 'idle': True, 'freeze': False}, 'clips': clips, 'layers': layers}
