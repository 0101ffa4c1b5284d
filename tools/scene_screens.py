"""The game's screens in the Main scene: the screen canvas with the registry and the eight
screens, the HUD input surface, the input manager and the safe-area canvas. Called by
make_main_scene.build(); laid out in portrait at the 1080 x 1920 reference and kept inside the
narrower canvas of tall phones (about 980 units wide at 1080 x 2340).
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
           on_click=None, caption_color=WHITE, texture="ui_pill", extra=None):
    oid = scene.add(name, parent=parent,
                    components=[placement, image(color, texture)] + (extra or []))
    fields = {"targetGraphic": oid}
    if on_click:
        fields["OnClick"] = on_click
    scene.component(oid, kind, **fields)
    scene.add("Text", parent=oid, components=[stretch(), text(caption, size, caption_color, bold=True)])
    return oid


def screen(scene, parent, name, kind, active=False, hide_on_reset=True, backdrop=BACKDROP):
    """A full-screen screen object; a backdrop also keeps touches off the play below."""
    comps = [stretch(), comp(kind, HideOnReset=hide_on_reset)]
    if backdrop:
        comps.append(image(backdrop))
        comps.append(show("Fade", time=0.25))
    return scene.add(name, parent=parent, active=active, components=comps)


def panel(scene, parent, height, y=0, width=860):
    return scene.add("Panel", parent=parent,
                     components=[center(0, y, width, height), image(PAPER, "ui_panel"),
                                 show("Scale", time=0.35, ease="OutBack")])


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
    s = screen(scene, root, "Welcome", "Screen_Welcome", hide_on_reset=False,
               backdrop=(0.05, 0.07, 0.16, 0.45))
    title = scene.add("Title", parent=s,
                      components=[center(0, 470, 940, 260),
                                  comp("Mover", PlayOnEnable=True, IsLocal=True, IsRelative=True,
                                       FinalPosition=[0, 24, 0], Duration=1.4, Ease="InOutSine",
                                       LoopType="BackAndForth", LoopCount=-1)])
    scene.add("Glow", parent=title, components=[center(0, 0, 760, 760), image((1, 0.8, 0.3, 0.35), "ui_rays", raycast=False),
                                                comp("Rotator", PlayOnEnable=True, FinalLocalRotation=[0, 0, 360],
                                                     Duration=20, LoopType="Incremental", LoopCount=-1)])
    scene.add("Name", parent=title, components=[stretch(), text("SKYRAMP", 170, ORANGE, bold=True, outline=INK),
                                                show("Scale", time=0.45, ease="OutBack")])
    scene.add("Tagline", parent=s, components=[center(0, 250, 900, 80),
                                              text("Jump. Glide. Land on the best tile.", 46, WHITE),
                                              show("Fade", time=0.4, delay=0.15)])
    # Tap To Start also hands the run to the car and opens the in-play overlay (scene bindings);
    # the rivals set off at the player's first gas.
    start_clicks = [call(player, "PlayerController", "StartButtonClick")]
    start = button(scene, "Tap To Start", s, center(0, -260, 640, 190), ORANGE, "Tap To Start",
                   size=76, on_click=start_clicks)
    scene.add("Hint", parent=s, components=[center(0, -420, 900, 70),
                                           text("Hold GAS down the ramp, then open the parachute", 34, (1, 1, 1, 0.85)),
                                           show("Fade", time=0.4, delay=0.25)])
    caption = start + 1  # button() adds its caption right after the button
    scene.component(start, "TextBlinker", PlayOnEnable=True, Text=caption, Initial=[1, 1, 1, 1],
                    Final=[1, 0.93, 0.55, 1], Duration=0.7, Ease="InOutSine",
                    LoopType="BackAndForth", LoopCount=-1)
    scene.component(start, "Scaler", PlayOnEnable=True, FinalScale=[1.06, 1.06, 1], Duration=0.7,
                    Ease="InOutSine", LoopType="BackAndForth", LoopCount=-1)
    bar = scene.add("BottomBar", parent=s, components=[rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 110), (860, 150)),
                                                       show("MoveAnchor", time=0.4, delay=0.1, ease="OutCubic",
                                                            position=(0, -200))])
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


def build_game(scene, root):
    s = screen(scene, root, "Game", "Screen_Game", backdrop=None)
    home = button(scene, "Home", s, rect((0, 1), (0, 1), (0, 1), (40, -40), (210, 110)), (0.13, 0.16, 0.27, 0.8),
                  "Home", size=44, extra=[show("MoveAnchor", time=0.3, ease="OutCubic", position=(40, 140))])
    level = scene.add("LevelLabel", parent=s,
                      components=[rect((0, 1), (0, 1), (0, 1), (44, -190), (360, 80)),
                                  text("Level {0}", 54, WHITE, bold=True, outline=INK, align="Left"),
                                  comp("LevelText"), show("Fade", time=0.3, delay=0.1)])
    return s, home, level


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
    s = screen(scene, root, "Settings", "Screen_Settings")
    p = panel(scene, s, 900)
    header(scene, p, "Settings", 330, w=560)
    toggles = [toggle(scene, p, name, y) for name, y in (("Music", 150), ("SFX", -20), ("Vibration", -190))]
    close = button(scene, "CloseButton", p, rect((1, 1), (1, 1), (0.5, 0.5), (-30, -30), (120, 120)), RED, "X",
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
    s = screen(scene, root, "LevelComplete", "Screen_LevelComplete")
    p = panel(scene, s, 1120, y=-20)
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
    s = screen(scene, root, "LevelCompleted", "Screen_LevelCompleted")
    p = panel(scene, s, 1000)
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
    s = screen(scene, root, "LevelFailedwithRevive", "Screen_LevelFailedwithRevive")
    p = panel(scene, s, 1100)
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
    s = screen(scene, root, "LevelFailed", "Screen_LevelFailed")
    p = panel(scene, s, 820)
    header(scene, p, "Level Failed", 260, size=96, color=RED)
    scene.add("Subtitle", parent=p, components=[center(0, 120, 760, 70),
                                               text("Land on a score tile next time!", 44, (0.13, 0.16, 0.27, 0.75))])
    restart = button(scene, "Tap To Restart", p, center(0, -130, 640, 190), ORANGE, "Tap To Restart", size=72,
                     extra=[pulse()])
    scene.objects[s - 1]["components"][1]["fields"]["m_TapToRestart"] = restart
    return s


def build_main_menu(scene, root):
    s = screen(scene, root, "MainMenu", "Screen_MainMenu")
    scene.add("Header", parent=s, components=[center(0, 450, 940, 230),
                                             text("SKYRAMP", 160, ORANGE, bold=True, outline=INK)])
    play = button(scene, "Play", s, center(0, -200, 600, 190), GREEN, "Play", size=84, extra=[pulse()])
    scene.objects[s - 1]["components"][1]["fields"]["m_TapToPlay"] = play
    return s


def build_screens(scene, player, rivals=()):
    """Adds the screen canvas and its eight screens; returns the ids others need."""
    root = scene.add("MenuScreens", components=[comp("Canvas", sortOrder=10), stretch()])
    welcome, start = build_welcome(scene, root, player, rivals)
    game, home, level = build_game(scene, root)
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
