"""The Main scene's sound, for tools/make_main_scene.py: the sound manager with its music, game
effect and interface channels and the level-cycle jingles, the listener on the drawing camera,
the player car's engine, wind, parachute and landing sounds, the rivals' engines and parachutes
in 3D, the score chime, and a click on every button but the held ones."""

ROOTS = {"SoundManager"}
# Fields of the objects made here whose integers are object ids.
REF_FIELDS = {"MusicSource", "SFXGameAudioSource", "SFXUIAudioSource", "source", "car", "body",
              "rival", "label"}


def _comp(type_name, **fields):
    return {"type": type_name, "fields": fields}


def _clip(name):
    return "Audio/" + name


def _source(clip=None, **fields):
    return _comp("AudioSource", clip=_clip(clip) if clip else None, **fields)


def _manager(scene):
    root = scene.add("SoundManager")
    music = scene.add("MusicSource", parent=root,
                      components=[_source("Music", volume=0.45, loop=True)])
    scene.component(music, "MusicResume", source=music)
    game = scene.add("SFXGameAudioSource", parent=root, components=[_source(volume=1.0)])
    ui = scene.add("SFXUIAudioSource", parent=root,
                   components=[_source(volume=0.8, playsWhilePaused=True)])
    scene.component(root, "SoundManager", MusicSource=music, SFXGameAudioSource=game,
                    SFXUIAudioSource=ui, UIClickSFX=_clip("UIClick"))
    scene.component(root, "LevelCycleSounds", failedClip=_clip("LevelFailed"))
    return root


def _engine(scene, car, volume, min_distance, min_pitch, idle, full):
    audio = scene.add("EngineAudio", parent=car,
                      components=[_source("EngineLoop", volume=volume, loop=True, spatial=True,
                                          minDistance=min_distance, maxDistance=400)])
    scene.component(audio, "EngineSound", source=audio, car=car, minPitch=min_pitch,
                    maxPitch=min_pitch + 1.3, idleVolume=idle, fullVolume=full)


def _parachute(scene, effects, **who):
    scene.component(effects, "ParachuteSound", source=effects, openClip=_clip("ParachuteOpen"),
                    closeClip=_clip("ParachuteClose"), **who)


def _player(scene, player):
    _engine(scene, player, 0.18, 15, 0.7, 0.18, 0.4)
    wind = scene.add("WindAudio", parent=player,
                     components=[_source("Wind", volume=0.0, loop=True)])
    scene.component(wind, "WindSound", source=wind, body=player, player=player)
    effects = scene.add("EffectsAudio", parent=player,
                        components=[_source(volume=0.8, spatial=True, minDistance=15,
                                            maxDistance=400)])
    _parachute(scene, effects, player=player)
    scene.component(effects, "LandingSound", source=effects, player=player, body=player,
                    clip=_clip("LandingThud"))


def _rival(scene, rival, index):
    # Each rival a little apart in pitch, so the three engines do not beat against each other.
    _engine(scene, rival, 0.1, 8, 0.74 + 0.05 * index, 0.1, 0.25)
    effects = scene.add("EffectsAudio", parent=rival,
                        components=[_source(spatial=True, minDistance=8, maxDistance=400)])
    _parachute(scene, effects, rival=rival, openVolume=0.7, closeVolume=0.5)


# Held controls, not clicked: the gas pedal and the drag area of the input HUD.
HELD = {"Gas", "Input"}


def click_on_buttons(scene):
    """Every button clicks, paused or not: run once every button exists. The click comes first,
    so nothing the press does (pausing, leaving the screen) can cut it off."""
    manager = next(o["id"] for o in scene.objects if o["name"] == "SoundManager")
    click = {"target": manager, "component": "SoundManager", "method": "PlayUIClickSound"}
    for o in scene.objects:
        if o["name"] in HELD:
            continue
        for c in o["components"]:
            if c["type"] in ("Button", "ExtendedButton"):
                listeners = c["fields"].setdefault("OnClick", [])
                if click not in listeners:
                    listeners.insert(0, dict(click))  # each its own: ids are moved in place


def build(scene, player, rivals, camera, score):
    manager = _manager(scene)
    scene.objects[camera - 1]["components"].append(_comp("AudioListener"))
    _player(scene, player)
    for index, rival in enumerate(rivals):
        _rival(scene, rival, index)
    scene.component(score, "ScoreChime", label=score, clip=_clip("ScoreChime"), volume=0.7)
    return manager
