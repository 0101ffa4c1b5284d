"""The game's screens in the Main scene: the screen canvas with the registry and the eight
screens, the HUD input surface, the input manager and the safe-area canvas, and the placement of
the in-play controls (fit_hud). Called by make_main_scene.build().

Every screen is laid out for portrait and landscape phones and tablets. The canvas is about
980 x 2120 units on a tall phone, 1250 x 1660 on a 4:3 tablet and the other way round in
landscape (2120 x 980 at 2340 x 1080): each screen's content sits in a SafeAreaPanel (the canvas
less its margin and the cut-out of tall phones), elements with another place in landscape carry
a ScreenFit with it, and a ScreenFit also shrinks a panel that would not fit.
"""
import math

# Roots this module makes (the generator drops older copies of them).
ROOTS = {"MenuScreens", "InputHUD", "InputManager", "SafeArea", "WindFarm"}
# Fields of the components made here whose integers are object ids.
REF_FIELDS = {"m_TapToStart", "m_TapToPlay", "m_HomeButton", "m_Toggles", "m_CloseButton",
              "m_ClaimRV", "m_NoThanks", "m_TapToRestart", "m_RVCircle", "m_Revive",
              "m_InputButton", "m_Button", "m_Title", "m_ToggleImage", "m_OffPosition",
              "m_OnPosition", "OnImage", "OffImage", "Text", "m_Text", "TargetObject",
              "ScreensList"}

# After the names above: make_main_scene reads them while this import loads it.
from make_main_scene import call, comp, png, rect, stretch  # noqa: E402

INK = (0.13, 0.16, 0.27, 1)
WHITE = (1, 1, 1, 1)
ORANGE = (0.99, 0.56, 0.13, 1)
GREEN = (0.22, 0.74, 0.38, 1)
RED = (0.93, 0.30, 0.30, 1)
GOLD = (1.0, 0.80, 0.20, 1)
PAPER = (0.98, 0.97, 0.94, 1)
SOFT = (0.91, 0.92, 0.96, 1)
BACKDROP = (0.05, 0.07, 0.16, 0.72)


def center(x=0, y=0, w=100, h=100, anchor=(0.5, 0.5)):
    return rect(anchor, anchor, (0.5, 0.5), (x, y), (w, h))


def fit(scene, oid, landscape=None, scale=1.0, keep=True):
    """A ScreenFit: the landscape placement (a rect()) with its scale, and the safe-area fit."""
    fields = {"m_KeepInSafeArea": keep}
    if landscape:
        f = landscape["fields"]
        fields.update(m_HasLandscape=True, m_Landscape={
            "anchorMin": f["anchorMin"], "anchorMax": f["anchorMax"], "pivot": f["pivot"],
            "position": f["anchoredPosition"], "size": f["sizeDelta"], "scale": scale})
    scene.component(oid, "ScreenFit", **fields)


def safe(scene, parent):
    """The parent's safe area, for the elements of a screen or of the HUD."""
    return scene.add("Safe", parent=parent, components=[stretch(), comp("SafeAreaPanel")])


def shaded(scene, parent, name, placement, label, extra=(), alpha=0.8):
    """A text over the 3D view on a dark pill, so it reads on sky, grass and banner alike."""
    oid = scene.add(name, parent=parent,
                    components=[placement, image((0.05, 0.07, 0.16, alpha), "ui_pill", raycast=False)]
                    + list(extra))
    scene.add("Text", parent=oid, components=[stretch(), label])
    return oid


def image(color, texture=None, raycast=True, **extra):
    fields = {"color": list(color), "raycastTarget": raycast}
    if texture:
        fields["texture"] = texture
    fields.update(extra)
    return comp("Image", **fields)


def text(value, size, color=INK, bold=False, outline=None, align=None):
    """A label; bold or outlined text is a rich label."""
    fields = {"text": "<b>%s</b>" % value if bold else value, "fontSize": size,
              "color": list(color), "raycastTarget": False}
    if align:
        fields["alignment"] = align
    if bold or outline:
        fields["outlineColor"] = list(outline or (0, 0, 0, 0))
        fields["outlineWidth"] = 6 if outline else 0
        return comp("RichLabel", **fields)
    return comp("Label", **fields)


def show(kind, time=0.35, delay=0.0, ease="OutQuad", position=(0, 0)):
    """A MenuObject whose show animation is `kind` and whose hide is a plain fade."""
    return comp("MenuObject",
                m_ShowAnimation={"Type": kind, "Time": time, "Delay": delay, "Ease": ease,
                                 "Position": list(position)},
                m_HideAnimation={"Type": "Fade", "Time": 0.2, "Delay": 0, "Ease": "Linear",
                                 "Position": [0, 0]})


def pulse(scale=1.06, duration=0.8):
    return comp("Scaler", PlayOnEnable=True, FinalScale=[scale, scale, 1], Duration=duration,
                Ease="InOutSine", LoopType="BackAndForth", LoopCount=-1)


def button(scene, name, parent, placement, color, caption, size=64, kind="Button",
           on_click=None, caption_color=WHITE, texture="ui_pill", extra=None, outline=None):
    oid = scene.add(name, parent=parent,
                    components=[placement, image(color, texture)] + (extra or []))
    fields = {"targetGraphic": oid}
    if on_click:
        fields["OnClick"] = on_click
    scene.component(oid, kind, **fields)
    scene.add("Text", parent=oid, components=[stretch(), text(caption, size, caption_color, bold=True,
                                                              outline=outline)])
    return oid


def screen(scene, parent, name, kind, active=False, hide_on_reset=True, backdrop=BACKDROP,
           confetti=False):
    """A full-screen screen object (a backdrop also keeps touches off the play below) and the
    safe area its elements stand in: returns both ids. Confetti falls over the backdrop and
    under the elements."""
    comps = [stretch(), comp(kind, HideOnReset=hide_on_reset)]
    if backdrop:
        comps.append(image(backdrop))
        comps.append(show("Fade", time=0.25))
    s = scene.add(name, parent=parent, active=active, components=comps)
    if confetti:
        scene.add("Celebration", parent=s, components=[stretch(), comp("ConfettiShower")])
    return s, safe(scene, s)


def panel(scene, parent, height, y=0, width=860):
    """A card in the middle of the screen; shrunk to fit a short landscape screen."""
    p = scene.add("Panel", parent=parent,
                  components=[center(0, y, width, height), image(PAPER, "ui_panel"),
                              show("Scale", time=0.35, ease="OutBack")])
    fit(scene, p)
    return p


def header(scene, parent, caption, y, size=84, color=INK, w=800):
    return scene.add("Header", parent=parent,
                     components=[center(0, y, w, size * 1.25 + 20), text(caption, size, color, bold=True)])


def rays(scene, parent, y, size, color=(1, 0.85, 0.35, 0.55), seconds=12):
    """A slowly turning burst of light behind a heading."""
    return scene.add("Rays", parent=parent,
                     components=[center(0, y, size, size), image(color, "ui_rays", raycast=False),
                                 comp("Rotator", PlayOnEnable=True, FinalLocalRotation=[0, 0, -360],
                                      Duration=seconds, LoopType="Incremental", LoopCount=-1)])


# ---------------------------------------------------------------------------------------------
# The screens.

def build_welcome(scene, root, player, rivals):
    s, c = screen(scene, root, "Welcome", "Screen_Welcome", hide_on_reset=False,
                  backdrop=(0.05, 0.07, 0.16, 0.45))
    title = scene.add("Title", parent=c,
                      components=[center(0, 470, 940, 260),
                                  comp("Mover", PlayOnEnable=True, IsLocal=True, IsRelative=True,
                                       FinalPosition=[0, 24, 0], Duration=1.4, Ease="InOutSine",
                                       LoopType="BackAndForth", LoopCount=-1)])
    fit(scene, title, center(0, 320, 940, 260), scale=0.72)
    scene.add("Glow", parent=title, components=[center(0, 0, 760, 760), image((1, 0.8, 0.3, 0.35), "ui_rays", raycast=False),
                                                comp("Rotator", PlayOnEnable=True, FinalLocalRotation=[0, 0, 360],
                                                     Duration=20, LoopType="Incremental", LoopCount=-1)])
    scene.add("Name", parent=title, components=[stretch(), text("SKYRAMP", 170, ORANGE, bold=True, outline=INK),
                                                show("Scale", time=0.45, ease="OutBack")])
    tagline = shaded(scene, c, "Tagline", center(0, 250, 860, 84),
                     text("Jump. Glide. Land on the best tile.", 44, WHITE))
    fit(scene, tagline, center(0, 175, 860, 76))
    build_progress(scene, c)
    # Tap To Start also hands the run to the car and opens the in-play overlay (scene bindings);
    # the rivals set off at the player's first gas.
    start_clicks = [call(player, "PlayerController", "StartButtonClick")]
    start = button(scene, "Tap To Start", c, center(0, -200, 640, 190), ORANGE, "Tap To Start",
                   size=76, on_click=start_clicks, outline=INK)
    fit(scene, start, center(0, -85, 640, 190))
    hint = shaded(scene, c, "Hint", center(0, -390, 930, 84),
                  text("Hold GAS down the ramp, then open the parachute", 34, WHITE))
    fit(scene, hint, center(0, -240, 1000, 76))
    caption = start + 1  # button() adds its caption right after the button
    scene.component(start, "TextBlinker", PlayOnEnable=True, Text=caption, Initial=[1, 1, 1, 1],
                    Final=[1, 0.93, 0.55, 1], Duration=0.7, Ease="InOutSine",
                    LoopType="BackAndForth", LoopCount=-1)
    scene.component(start, "Scaler", PlayOnEnable=True, FinalScale=[1.06, 1.06, 1], Duration=0.7,
                    Ease="InOutSine", LoopType="BackAndForth", LoopCount=-1)
    # Portrait: the two buttons side by side at the bottom; landscape: in the bottom corners.
    bar = scene.add("BottomBar", parent=c, components=[rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 40), (880, 150)),
                                                       show("MoveAnchor", time=0.4, delay=0.1, ease="OutCubic",
                                                            position=(0, -200))])
    fit(scene, bar, rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (1560, 150)))
    button(scene, "SettingsButton", bar, rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (420, 130)), PAPER,
           "Settings", size=48, caption_color=INK,
           on_click=[call(s, "Screen_Welcome", "OnSettingsButtonDown")])
    vibration = button(scene, "VibrationButton", bar, rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (420, 130)),
                       PAPER, "Vibration {0}", size=48, caption_color=INK)
    # The caption shows the switch and is refreshed after each press.
    caption = vibration + 1
    scene.component(caption, "StoredValueText", m_Value="IsVibrationOn")
    scene.objects[vibration - 1]["components"][2]["fields"]["OnClick"] = [
        call(s, "Screen_Welcome", "OnVibrationButtonDown"),
        call(caption, "StoredValueText", "Refresh")]
    return s, start


def build_progress(scene, parent):
    """The level to be played, the best score and the coins, in a row under the tagline."""
    row = scene.add("Progress", parent=parent, components=[center(0, 120, 900, 96)])
    fit(scene, row, center(0, 75, 900, 90))
    level = shaded(scene, row, "LevelChip", rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (270, 96)),
                   text("Level {0}", 48, WHITE, bold=True))
    scene.component(level + 1, "LevelText")
    best = shaded(scene, row, "BestChip", center(0, 0, 300, 96), text("Best {0}", 48, WHITE, bold=True))
    scene.component(best + 1, "StoredValueText", m_Value="HighScore")
    coins = shaded(scene, row, "CoinsChip", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (270, 96)),
                   text("{0}", 48, GOLD, bold=True))
    # The number keeps clear of the coin on the chip's left.
    scene.objects[coins]["components"][0] = rect((0, 0), (1, 1), (0.5, 0.5), (36, 0), (-72, 0))
    scene.component(coins + 1, "StoredValueText", m_Value="CoinsAmount")
    scene.add("Coin", parent=coins, components=[rect((0, 0.5), (0, 0.5), (0, 0.5), (22, 0), (60, 60)),
                                               image(WHITE, "ui_coin", raycast=False)])
    return row


def build_game(scene, root):
    s, c = screen(scene, root, "Game", "Screen_Game", backdrop=None)
    # The top-left corner, clear of the field: pause and home side by side, the level under
    # them (beside them in landscape), the dashboard below (see fit_hud).
    home = button(scene, "Home", c, rect((0, 1), (0, 1), (0, 1), (120, 0), (160, 100)), (0.13, 0.16, 0.27, 0.9),
                  "Home", size=44, extra=[show("MoveAnchor", time=0.3, ease="OutCubic", position=(120, 140))])
    level = shaded(scene, c, "LevelLabel", rect((0, 1), (0, 1), (0, 1), (0, -120), (280, 76)),
                   text("Level {0}", 50, WHITE, bold=True), extra=[show("Fade", time=0.3, delay=0.1)])
    fit(scene, level, rect((0, 1), (0, 1), (0, 1), (300, -12), (280, 76)))
    scene.component(level + 1, "LevelText")
    return s, c, home, level + 1


def toggle(scene, parent, name, y):
    """A switch row: the title, a track with the sliding knob and its two markers."""
    row = scene.add(name, parent=parent, components=[center(0, y, 700, 150), image(SOFT, "ui_card")])
    scene.component(row, "Button", targetGraphic=row)
    title = scene.add("Title", parent=row, components=[rect((0, 0.5), (0, 0.5), (0, 0.5), (50, 0), (400, 100)),
                                                      text(name, 56, INK, align="Left")])
    track = scene.add("Track", parent=row, components=[rect((1, 0.5), (1, 0.5), (1, 0.5), (-40, 0), (220, 100)),
                                                      image((0.13, 0.16, 0.27, 0.25), "ui_pill", raycast=False)])
    off = scene.add("offPosition", parent=track, position=(-60, 0, 0))
    on = scene.add("onPosition", parent=track, position=(60, 0, 0))
    knob = scene.add("Knob", parent=track, position=(-60, 0, 0), components=[center(0, 0, 88, 88)])
    on_image = scene.add("On", parent=knob, active=False,
                         components=[stretch(), image(GREEN, "ui_circle", raycast=False)])
    off_image = scene.add("Off", parent=knob, components=[stretch(), image(WHITE, "ui_circle", raycast=False)])
    scene.component(knob, "ImageToggle", OnImage=on_image, OffImage=off_image)
    scene.component(row, "ToggleButton", m_Button=row, m_Title=title, m_ToggleImage=knob,
                    m_OffPosition=off, m_OnPosition=on)
    return row


def build_settings(scene, root):
    s, c = screen(scene, root, "Settings", "Screen_Settings")
    p = panel(scene, c, 900)
    header(scene, p, "Settings", 330, w=560)
    toggles = [toggle(scene, p, name, y) for name, y in (("Music", 150), ("SFX", -20), ("Vibration", -190))]
    close = button(scene, "CloseButton", p, rect((1, 1), (1, 1), (0.5, 0.5), (-80, -80), (120, 120)), RED, "X",
                   size=60, texture="ui_circle")
    scene.add("Footer", parent=p, components=[center(0, -350, 700, 60), text("Saved on this device", 34, (0.13, 0.16, 0.27, 0.6))])
    fields = scene.objects[s - 1]["components"][1]["fields"]
    fields.update(m_Toggles=toggles, m_CloseButton=close)
    return s


def stat(scene, parent, name, y, caption, value, size=60, color=INK, icon=None):
    """A stored result in a label; with an icon the number stands just right of it."""
    placement = (rect((0.5, 0.5), (0.5, 0.5), (0, 0.5), (-20, y), (360, size + 30)) if icon
                 else center(0, y, 700, size + 30))
    oid = scene.add(name, parent=parent,
                    components=[placement, text(caption, size, color, bold=True, align="Left" if icon else None),
                                comp("StoredValueText", m_Value=value)])
    if icon:
        side = size * 0.9
        scene.add("Icon", parent=oid, components=[rect((0, 0.5), (0, 0.5), (1, 0.5), (-20, 0), (side, side)),
                                                 image(WHITE, icon, raycast=False), pulse(1.12, 0.6)])
    return oid


def build_level_complete(scene, root):
    s, c = screen(scene, root, "LevelComplete", "Screen_LevelComplete", confetti=True)
    p = panel(scene, c, 1120, y=-20)
    rays(scene, p, 430, 760)
    level = scene.add("LevelDone", parent=p, components=[center(0, 450, 800, 130),
                                                        text("Level {0} Complete!", 76, INK, bold=True),
                                                        comp("LevelText", m_AddLevel=-1)])
    scene.add("ScoreCaption", parent=p, components=[center(0, 300, 700, 60), text("Landed on", 44, (0.13, 0.16, 0.27, 0.7))])
    stat(scene, p, "Score", 170, "{0}", "CurrentScore", size=170, color=ORANGE)
    stat(scene, p, "Best", 10, "Best {0}", "HighScore", size=58)
    stat(scene, p, "Coins", -110, "{0}", "CoinsAmount", size=64, color=(0.75, 0.52, 0.05, 1), icon="ui_coin")
    button(scene, "NextLevelButton", p, center(0, -380, 620, 180), GREEN, "Next Level", size=72,
           on_click=[call(s, "Screen_LevelComplete", "NextLevel")],
           extra=[pulse()])
    return s, level


def build_level_completed(scene, root):
    s, c = screen(scene, root, "LevelCompleted", "Screen_LevelCompleted", confetti=True)
    p = panel(scene, c, 1000)
    rays(scene, p, 330, 700)
    header(scene, p, "Great Landing!", 360, size=80)
    stat(scene, p, "Coins", 120, "+{0}", "CurrentScore", size=120, color=(0.75, 0.52, 0.05, 1), icon="ui_coin")
    claim = button(scene, "Claim Button", p, center(0, -150, 620, 170), ORANGE, "Claim x2", size=68,
                   kind="ExtendedButton", on_click=[call(s, "Screen_LevelCompleted", "OnClaimRVButton")])
    no = button(scene, "No Thanks", p, center(0, -340, 500, 110), (1, 1, 1, 0), "No thanks", size=48,
                caption_color=(0.13, 0.16, 0.27, 0.7),
                on_click=[call(s, "Screen_LevelCompleted", "OnNoThanksButtons")])
    scene.objects[s - 1]["components"][1]["fields"].update(m_ClaimRV=claim, m_NoThanks=no)
    return s


def build_revive(scene, root):
    s, c = screen(scene, root, "LevelFailedwithRevive", "Screen_LevelFailedwithRevive")
    p = panel(scene, c, 1100)
    header(scene, p, "Revive?", 400, size=96, color=RED)
    scene.add("Subtitle", parent=p, components=[center(0, 290, 760, 70),
                                               text("Watch a short video to try again", 42, (0.13, 0.16, 0.27, 0.75))])
    ring = scene.add("RingBack", parent=p, components=[center(0, 40, 380, 380),
                                                      image((0.13, 0.16, 0.27, 0.12), "ui_ring", raycast=False)])
    circle = scene.add("RV Circle", parent=ring,
                       components=[stretch(), image(ORANGE, "ui_ring", raycast=False, fillMethod="Radial360",
                                                    fillOrigin=2, fillClockwise=True, fillAmount=1)])
    scene.add("Icon", parent=ring, components=[center(0, 0, 200, 200), text("\u25b6", 150, ORANGE)])
    revive = button(scene, "Revive Button", p, center(0, -260, 620, 180), GREEN, "Revive", size=76,
                    kind="ExtendedButton", extra=[pulse()])
    no = button(scene, "No Thanks Button", p, center(0, -430, 500, 110), (1, 1, 1, 0), "No thanks", size=48,
                caption_color=(0.13, 0.16, 0.27, 0.7), extra=[show("Fade", time=0.3)])
    scene.objects[s - 1]["components"][1]["fields"].update(m_RVCircle=circle, m_Revive=revive, m_NoThanks=no)
    return s


def build_level_failed(scene, root):
    s, c = screen(scene, root, "LevelFailed", "Screen_LevelFailed")
    p = panel(scene, c, 820)
    header(scene, p, "Level Failed", 260, size=96, color=RED)
    scene.add("Subtitle", parent=p, components=[center(0, 120, 760, 70),
                                               text("Land on a score tile next time!", 44, (0.13, 0.16, 0.27, 0.75))])
    restart = button(scene, "Tap To Restart", p, center(0, -130, 640, 190), ORANGE, "Tap To Restart", size=72,
                     extra=[pulse()])
    scene.objects[s - 1]["components"][1]["fields"]["m_TapToRestart"] = restart
    return s


def build_main_menu(scene, root):
    s, c = screen(scene, root, "MainMenu", "Screen_MainMenu")
    title = scene.add("Header", parent=c, components=[center(0, 450, 940, 230),
                                                     text("SKYRAMP", 160, ORANGE, bold=True, outline=INK)])
    fit(scene, title, center(0, 250, 940, 230), scale=0.8)
    play = button(scene, "Play", c, center(0, -200, 600, 190), GREEN, "Play", size=84, extra=[pulse()],
                  outline=INK)
    fit(scene, play, center(0, -150, 600, 190))
    scene.objects[s - 1]["components"][1]["fields"]["m_TapToPlay"] = play
    return s


def build_screens(scene, player, rivals=()):
    """Adds the screen canvas and its eight screens; returns the ids others need."""
    root = scene.add("MenuScreens", components=[comp("Canvas", sortOrder=10), stretch()])
    welcome, start = build_welcome(scene, root, player, rivals)
    game, _, home, level = build_game(scene, root)
    screens = [welcome, build_main_menu(scene, root), game, build_settings(scene, root)]
    complete, _ = build_level_complete(scene, root)
    screens += [complete, build_level_completed(scene, root), build_level_failed(scene, root),
                build_revive(scene, root)]
    scene.component(root, "MenuScreensRefs", ScreensList=screens)
    # Opened rather than authored visible, so it counts as open and its elements animate in.
    scene.component(root, "OpenScreenOnStart", m_ScreenName="Screen_Welcome")
    # The welcome screen's references, and the overlay opened with the run.
    scene.objects[welcome - 1]["components"][1]["fields"]["m_TapToStart"] = start
    scene.objects[game - 1]["components"][1]["fields"]["m_HomeButton"] = home
    scene.objects[start - 1]["components"][2]["fields"]["OnClick"].append(call(game, "Screen_Game", "Open"))
    build_input(scene)
    build_safe_area(scene)
    build_wind_farm(scene)
    return {"root": root, "welcome": welcome, "start": start, "game": game}


def _named(scene, name, parent=None):
    for o in scene.objects:
        if o["name"] == name and (parent is None or o.get("parent") == parent):
            return o
    raise KeyError(name)


def _place(o, placement):
    o["components"] = [placement if c["type"] == "RectTransform" else c for c in o["components"]]


def _tint(o, color):
    for c in o["components"]:
        if c["type"] == "Image":
            c["fields"]["color"] = list(color)


def fit_hud(scene, ui):
    """Places the in-play controls where the field is not, once every part of the scene exists:
    the corners of the safe area, smaller than the menus' buttons, dark and translucent so the
    play shows through and their white captions read. The left column holds pause, home, the
    level and the dashboard; the right one reload and camera; the score is at the top; the
    joystick in the bottom-left corner; gas and then the parachute under the right thumb (the
    car shows one of them at a time)."""
    buttons = ui["buttons"]
    scene.objects[buttons - 1]["components"].append(comp("SafeAreaPanel"))
    corner = {"tl": ((0, 1), (0, 1), (0, 1)), "tr": ((1, 1), (1, 1), (1, 1)),
              "bl": ((0, 0), (0, 0), (0, 0)), "br": ((1, 0), (1, 0), (1, 0))}

    def at(where, position, size):
        a, b, pivot = corner[where]
        return rect(a, b, pivot, position, size)

    # Dark enough under white captions for a contrast of 4.5:1 over a bright sky.
    hud = {"Gas": (at("br", (0, 0), (230, 230)), (0.08, 0.42, 0.18, 0.92)),
           "Open_parasuit": (at("br", (0, 40), (250, 150)), (0.66, 0.26, 0.03, 0.92)),
           "Close_parasuit": (at("br", (0, 40), (250, 150)), (0.70, 0.16, 0.14, 0.92)),
           "Reload": (at("tr", (0, 0), (220, 90)), (0.13, 0.16, 0.27, 0.9)),
           "CameraButton": (at("tr", (0, -110), (220, 90)), (0.13, 0.16, 0.27, 0.9)),
           "Joystick": (at("bl", (0, 0), (320, 320)), (1, 1, 1, 0.22))}
    for name, (placement, color) in hud.items():
        o = _named(scene, name, buttons)
        _place(o, placement)
        _tint(o, color)
    _place(_named(scene, "Knob", ui["joystick"]), center(0, 0, 130, 130))
    for name in ("Reload", "CameraButton"):  # clear of the pill's round ends
        _named(scene, "Text", _named(scene, name, buttons)["id"])["components"][1]["fields"]["fontSize"] = 36
    # A canopy control the player reads as the parachute's, not as closing a dialog.
    _named(scene, "Text", ui["close"])["components"][1]["fields"]["text"] = "CUT"

    # The layout's name, when the levels carry one, under the level (beside the dashboard in
    # landscape); the dashboard then stands a line lower in portrait.
    game = next(o for o in scene.objects if any(c["type"] == "Screen_Game" for c in o["components"]))
    game_safe = _named(scene, "Safe", game["id"])["id"]
    named = [o for o in scene.objects if o["name"] == "LayoutLabel" and o.get("parent") == game_safe]
    dashboard_top = -210
    if named:
        _place(named[0], at("tl", (8, -204), (400, 60)))
        fit(scene, named[0]["id"], at("tl", (308, -100), (400, 60)))
        dashboard_top = -280

    # The first levels' one-line hint, when there is one, over the play below the left column.
    hints = [o for o in scene.objects if o["name"] == "FlightHint" and o.get("parent") == buttons]
    if hints:
        top = rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -500), (900, 70))
        _place(hints[0], top)
        fit(scene, hints[0]["id"], rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -330), (900, 70)))
    # The layout's name on the completion card, large enough to read on a shrunk card.
    for o in scene.objects:
        if o["name"] == "LayoutName":
            _place(o, center(0, 357, 700, 52))
            for c in o["components"]:
                if c["type"] in ("Label", "RichLabel"):
                    c["fields"]["fontSize"] = 42

    dashboard = _named(scene, "Dashboard", buttons)
    dashboard["scale"] = [0.8, 0.8, 1]
    _place(dashboard, at("tl", (0, dashboard_top), (340, 230)))
    fit(scene, dashboard["id"], at("tl", (0, -110), (340, 230)), scale=0.8)
    gauges = _named(scene, "Gauges", dashboard["id"])
    _tint(gauges, (0.05, 0.07, 0.16, 0.85))
    # The speed ends where the gear begins.
    _place(_named(scene, "KMH", gauges["id"]), rect((0, 0), (0.6, 0), (0, 0), (10, 10), (-10, 110)))

    score = ui["score"]
    _place(scene.objects[score - 1], rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -24), (330, 130)))
    fit(scene, score)

    # The pause button (made with the run cycle) joins home and the level in the safe area.
    pause = _named(scene, "Pause Button", game["id"])
    pause["parent"] = game_safe
    _place(pause, at("tl", (0, 0), (100, 100)))
    _tint(pause, (0.13, 0.16, 0.27, 0.9))


def build_input(scene):
    scene.add("InputManager", components=[comp("InputManager")])
    hud = scene.add("InputHUD", components=[comp("Canvas", sortOrder=-10), stretch()])
    surface = scene.add("Input", parent=hud, components=[stretch(), image((1, 1, 1, 0))])
    scene.component(surface, "ExtendedButton", targetGraphic=surface)
    scene.component(hud, "HUDManager", m_InputButton=surface)


def build_safe_area(scene):
    """A shade behind the status bar, shown only on tall notched phones."""
    root = scene.add("SafeArea", components=[comp("IphoneXDiagram")])
    canvas = scene.add("NotchCanvas", parent=root, components=[comp("Canvas", sortOrder=20), stretch()])
    scene.add("StatusBarShade", parent=canvas,
              components=[rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 34)), image((0, 0, 0, 0.35), raycast=False)])


def build_wind_farm(scene):
    """Windmills beyond the field whose blades turn at their own phases."""
    farm = scene.add("WindFarm")
    # Each starts from its own blade angle; a random phase would change the scene on load.
    for i, (x, z, turn) in enumerate([(34, 118, 20), (58, 100, -15), (-58, 86, 35)]):
        mill = scene.add("Mill%d" % i, parent=farm, position=(x, 0, z), rotation=(0, turn, 0))
        scene.add("Tower", parent=mill, position=(0, 6, 0),
                  components=[comp("MeshRenderer", primitive="Box", size=[1.4, 12, 1.4],
                                   materials=["Materials/Windmill"])])
        blades = scene.add("Blades", parent=mill, position=(0, 11.5, -0.9), rotation=(0, 0, 40 * i),
                           components=[comp("Rotator", PlayOnEnable=True,
                                            FinalLocalRotation=[0, 0, 360], Duration=7 + i,
                                            LoopType="Incremental", LoopCount=-1)])
        for b in range(3):
            angle = 120 * b
            a = math.radians(angle)
            scene.add("Blade%d" % b, parent=blades, rotation=(0, 0, angle),
                      position=(-math.sin(a) * 2.6, math.cos(a) * 2.6, 0),
                      components=[comp("MeshRenderer", primitive="Box", size=[0.5, 5.2, 0.08],
                                       materials=["Materials/Windmill"])])


# ---------------------------------------------------------------------------------------------
# Textures (assets/textures/ui_*.png): white shapes with soft edges, tinted by the images.

def rounded(width, height, radius):
    def pixel(x, y):
        cx = min(max(x + 0.5, radius), width - radius)
        cy = min(max(y + 0.5, radius), height - radius)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        a = max(0.0, min(1.0, radius - d + 0.5))
        return (255, 255, 255, int(a * 255))
    return png(width, height, pixel)


def ring(size, thickness):
    r = size / 2

    def pixel(x, y):
        d = math.hypot(x + 0.5 - r, y + 0.5 - r)
        a = max(0.0, min(1.0, r - 1 - d + 0.5)) * max(0.0, min(1.0, d - (r - 1 - thickness) + 0.5))
        return (255, 255, 255, int(a * 255))
    return png(size, size, pixel)


def sunburst(size, count):
    r = size / 2

    def pixel(x, y):
        dx, dy = x + 0.5 - r, y + 0.5 - r
        d = math.hypot(dx, dy) / r
        if d >= 1:
            return (255, 255, 255, 0)
        wave = math.cos(math.atan2(dy, dx) * count)
        a = max(0.0, min(1.0, (wave - 0.35) * 4)) * (1 - d) ** 1.5
        return (255, 255, 255, int(a * 255))
    return png(size, size, pixel)


def coin(size):
    r = size / 2

    def pixel(x, y):
        d = math.hypot(x + 0.5 - r, y + 0.5 - r)
        a = max(0.0, min(1.0, r - 1 - d + 0.5))
        inner = d < r * 0.68
        edge = abs(d - r * 0.68) < 1.5
        color = (235, 160, 20) if edge else (255, 205, 60) if inner else (250, 185, 35)
        return color + (int(a * 255),)
    return png(size, size, pixel)


def write_textures(folder):
    folder.mkdir(parents=True, exist_ok=True)
    shapes = {
        "ui_pill": rounded(256, 96, 48),
        "ui_panel": rounded(240, 280, 36),
        "ui_card": rounded(256, 64, 18),
        "ui_circle": rounded(128, 128, 64),
        "ui_ring": ring(160, 20),
        "ui_rays": sunburst(256, 12),
        "ui_coin": coin(96),
    }
    for name, data in shapes.items():
        (folder / (name + ".png")).write_bytes(data)
