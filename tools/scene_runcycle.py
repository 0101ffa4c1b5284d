"""The run cycle's part of the Main scene: the run's referee and the haptic feedback, the pause
button on the game overlay with the pause overlay above everything, and the bindings that let a
run end and the next one start (revive video, next level, restart).

Called by make_main_scene.build() once the canvas and the screens are laid out.
"""

# Root objects this module makes (regenerated on every run of the tool).
ROOTS = {"RunCycle", "PauseCanvas"}
# Fields of this module's components that hold object ids.
REF_FIELDS = {"m_PauseOverlay", "m_Screen", "m_Haptics", "m_StartButton"}


def _find(scene, name=None, component=None):
    for o in scene.objects:
        if name is not None and o["name"] != name:
            continue
        if component is not None and not any(c["type"] == component for c in o["components"]):
            continue
        return o["id"]
    return None


def _bind(scene, oid, entry, first=False):
    """Adds a persistent click listener to the button on object `oid`, after its own or first."""
    for c in scene.objects[oid - 1]["components"]:
        if c["type"] in ("Button", "ExtendedButton"):
            listeners = c["fields"].setdefault("OnClick", [])
            listeners.insert(0 if first else len(listeners), entry)
            return True
    return False


def build_runcycle(scene, ui):
    # The screens' look, so the pause overlay and button match the other screens.
    from scene_screens import BACKDROP, GREEN, PAPER, button, call, center, comp, header, image, \
        rect, stretch, text

    cycle = scene.add("RunCycle", components=[
        comp("RunReferee", m_SettleSpeed=0.3, m_SettleTime=1.5, m_TimeLimit=30, m_WorldFloor=-30,
             m_SceneName="Main"),
        comp("HapticFeedback")])

    # The pause overlay: its own canvas, sorted above every other, so it covers the game and
    # takes every press while it shows.
    pause_canvas = scene.add("PauseCanvas", components=[comp("Canvas", sortOrder=50), stretch()])
    overlay = scene.add("Pause Overlay", parent=pause_canvas, active=False,
                        components=[stretch(), comp("Image", color=list(BACKDROP), raycastTarget=True)])
    # No show animation: the pause shows at once, the moment the player asks for it.
    p = scene.add("Panel", parent=overlay,
                  components=[center(0, 0, 720, 560), image(PAPER, "ui_panel")])
    header(scene, p, "Paused", 160, size=96, w=600)
    scene.add("Hint", parent=p, components=[center(0, 40, 640, 60),
                                           text("Escape or Back also resumes", 38, (0.13, 0.16, 0.27, 0.6))])
    button(scene, "Resume Button", p, center(0, -140, 520, 170), GREEN, "Resume", size=72,
           on_click=[call(cycle, "PauseController", "Resume")])
    scene.component(cycle, "PauseController", m_PauseOverlay=overlay)

    # The pause button sits on the game overlay under "Home" and the level (shown while a level
    # is in play), clear of the score at the top.
    game_screen = _find(scene, component="Screen_Game") or ui["buttons"]
    button(scene, "Pause Button", game_screen, rect((0, 1), (0, 1), (0, 1), (40, -290), (120, 120)),
           (0.13, 0.16, 0.27, 0.8), "II", size=52, texture="ui_circle",
           on_click=[call(cycle, "PauseController", "Pause")])

    # The revive button asks for a rewarded video.
    revive_screen = _find(scene, component="Screen_LevelFailedwithRevive")
    revive_button = _find(scene, name="Revive Button")
    if revive_screen and revive_button:
        scene.component(revive_screen, "RewardedRevive", m_Screen=revive_screen)
        _bind(scene, revive_button, call(revive_screen, "RewardedRevive", "AskForVideo"))

    # A run started at once presses "Tap To Start" as the player would.
    start = _find(scene, name="Tap To Start")
    if start:
        scene.objects[cycle - 1]["components"][0]["fields"]["m_StartButton"] = start

    # Next level and restart: the game reset they cause starts the level at once (asked first,
    # so the reset finds the request).
    for oid in (_next_level_button(scene), _find(scene, name="Tap To Restart")):
        if oid:
            _bind(scene, oid, call(cycle, "RunReferee", "StartLevelAfterReset"), first=True)
    return cycle


def _next_level_button(scene):
    """The button bound to the completion screen's NextLevel."""
    for o in scene.objects:
        for c in o["components"]:
            if c["type"] in ("Button", "ExtendedButton") and any(
                    b.get("method") == "NextLevel" for b in c["fields"].get("OnClick", [])):
                return o["id"]
    return None
