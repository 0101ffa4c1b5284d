"""The run cycle's part of the Main scene: the run's referee and the haptic feedback, the pause
button on the game overlay with the pause overlay above everything, and the bindings that let a
run end and the next one start (revive video, next level, restart).

Called by make_main_scene.build() once the canvas and the screens are laid out.
"""

# Root objects this module makes (regenerated on every run of the tool).
ROOTS = {"RunCycle", "PauseCanvas"}
# Fields of this module's components that hold object ids.
REF_FIELDS = {"m_PauseOverlay", "m_Screen", "m_Haptics"}


def _find(scene, name=None, component=None):
    for o in scene.objects:
        if name is not None and o["name"] != name:
            continue
        if component is not None and not any(c["type"] == component for c in o["components"]):
            continue
        return o["id"]
    return None


def _bind(scene, oid, entry):
    """Adds a persistent click listener to the button on object `oid` (after its own)."""
    for c in scene.objects[oid - 1]["components"]:
        if c["type"] in ("Button", "ExtendedButton"):
            c["fields"].setdefault("OnClick", []).append(entry)
            return True
    return False


def build_runcycle(scene, ui, helpers):
    rect, stretch, image, label, button_with_text, call, comp = (
        helpers["rect"], helpers["stretch"], helpers["image"], helpers["label"],
        helpers["button_with_text"], helpers["call"], helpers["comp"])

    cycle = scene.add("RunCycle", components=[
        comp("RunReferee", m_SettleSpeed=0.3, m_SettleTime=1.5, m_TimeLimit=30, m_WorldFloor=-30,
             m_SceneName="Main"),
        comp("HapticFeedback")])

    # The pause overlay: its own canvas, sorted above every other, so it covers the game and
    # takes every press while it shows.
    pause_canvas = scene.add("PauseCanvas", components=[comp("Canvas", sortOrder=50), stretch()])
    overlay = scene.add("Pause Overlay", parent=pause_canvas, active=False,
                        components=[stretch(), image((0.02, 0.04, 0.10, 0.6))])
    panel = scene.add("Pause Panel", parent=overlay,
                      components=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (760, 620)),
                                  image((0.10, 0.14, 0.24, 0.95))])
    scene.add("Paused Title", parent=panel,
              components=[rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -60), (700, 160)),
                          label("PAUSED", 110)])
    button_with_text(scene, "Resume Button", panel,
                     rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 80), (520, 190)),
                     (0.25, 0.75, 0.35, 1), "RESUME",
                     on_click=[call(cycle, "PauseController", "Resume")], text_size=76)
    scene.component(cycle, "PauseController", m_PauseOverlay=overlay)

    # The pause button sits on the game overlay (shown while a level is in play).
    game_screen = _find(scene, component="Screen_Game") or ui["buttons"]
    button_with_text(scene, "Pause Button", game_screen,
                     rect((0, 1), (0, 1), (0, 1), (40, -40), (150, 150)), (0.2, 0.2, 0.25, 0.8),
                     "II", on_click=[call(cycle, "PauseController", "Pause")], text_size=72)

    # The revive button asks for a rewarded video.
    revive_screen = _find(scene, component="Screen_LevelFailedwithRevive")
    revive_button = _find(scene, name="Revive Button")
    if revive_screen and revive_button:
        scene.component(revive_screen, "RewardedRevive", m_Screen=revive_screen)
        _bind(scene, revive_button, call(revive_screen, "RewardedRevive", "AskForVideo"))

    # Next level and restart: the game reset they cause starts the level at once.
    for oid in (_next_level_button(scene), _find(scene, name="Tap To Restart")):
        if oid:
            _bind(scene, oid, call(cycle, "RunReferee", "StartLevelAfterReset"))
    return cycle


def _next_level_button(scene):
    """The button bound to the completion screen's NextLevel."""
    for o in scene.objects:
        for c in o["components"]:
            if c["type"] in ("Button", "ExtendedButton") and any(
                    b.get("method") == "NextLevel" for b in c["fields"].get("OnClick", [])):
                return o["id"]
    return None
