"""The scene toolkit's part of Main and its templates: wheel dust on every car, wind streaks
under the parachute, confetti for a completed level, breakable crates around the field, the
object pool (no pool types), and the debug tool templates under assets/templates/.

make_main_scene.py calls build(); write_templates() runs from its main().
"""
import json
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TEMPLATES = ROOT / "assets" / "templates"

ROOTS = {"PoolManager", "Confetti", "Crates"}
CAR_TAG = "Car"
CRATE_MATERIALS = {"Crate": [0.62, 0.42, 0.22, 1], "CrateDark": [0.45, 0.29, 0.15, 1]}

# On the autoplayed landing line (seed 4 and its neighbours) and around the field's edges.
CRATE_SPOTS = [(6.4, 42.9), (7.6, 45.6), (-23.0, 40.0), (23.0, 62.0), (-23.0, 68.0)]
CRATE_SIZE = 1.2
CRATE_BASE = 0.2  # the tiles' top


def comp(type_name, **fields):
    return {"type": type_name, "fields": fields}


def minmax(lo, hi=None):
    return {"min": lo, "max": lo if hi is None else hi}


def colors(a, b=None):
    return {"min": list(a), "max": list(a if b is None else b)}


def particles(**fields):
    base = {"simulationSpace": "World", "looping": True, "playOnAwake": True, "rateOverTime": 0}
    base.update(fields)
    return comp("ParticleSystem", **base)


def wheel_dust():
    return particles(
        maxParticles=300, shape="Cone", shapeRadius=0.9, shapeAngle=55,
        startLifetime=minmax(0.8, 1.6), startSpeed=minmax(1.2, 3.2), startSize=minmax(0.5, 1.0),
        startRotation=minmax(0, 360), startColor=colors((0.78, 0.70, 0.55, 0.7),
                                                        (0.66, 0.58, 0.45, 0.55)),
        gravityModifier=0.04, drag=1.8,
        overLifetime={"colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 1, 0], "sizeStart": 1,
                      "sizeEnd": 2.2})


def wind_streaks():
    return particles(
        maxParticles=300, rateOverTime=140, shape="Box", shapeBoxSize=[6, 6, 0.5],
        startLifetime=minmax(0.35, 0.7), startSpeed=minmax(8, 13), startSize=minmax(0.14, 0.26),
        startColor=colors((1, 1, 1, 0.65)), drag=0.5,
        overLifetime={"colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 1, 0], "sizeStart": 1,
                      "sizeEnd": 0.6})


def confetti():
    return particles(
        playOnAwake=False, looping=False, duration=4, maxParticles=400, shape="Sphere",
        shapeRadius=1.5, startLifetime=minmax(2.5, 4), startSpeed=minmax(6, 12),
        startSize=minmax(0.25, 0.45), startRotation=minmax(0, 360),
        startColor=colors((1.0, 0.25, 0.35, 1), (0.25, 0.65, 1.0, 1)), gravityModifier=0.35,
        drag=1.2, overLifetime={"colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 0.6, 0.2],
                                "sizeStart": 1, "sizeEnd": 0.8})


def splinters():
    return particles(
        maxParticles=60, shape="Sphere", shapeRadius=0.5, startLifetime=minmax(0.5, 1.0),
        startSpeed=minmax(3, 6), startSize=minmax(0.15, 0.3), startRotation=minmax(0, 360),
        startColor=colors((0.62, 0.42, 0.22, 1), (0.85, 0.75, 0.55, 1)), gravityModifier=1,
        overLifetime={"colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 1, 0], "sizeStart": 1,
                      "sizeEnd": 0.5})


def material(name):
    return "Materials/" + name


def box(size, mat):
    return comp("MeshRenderer", primitive="Box", size=list(size), materials=[material(mat)])


def build_crate(scene, parent, index, x, z):
    s = CRATE_SIZE
    crate = scene.add("Crate%d" % index, parent=parent, position=(x, CRATE_BASE + s / 2, z),
                      rotation=(0, 17 * index, 0),
                      components=[comp("BoxCollider", size=[s + 0.3, s, s + 0.3], isTrigger=True),
                                  comp("TriggerCheckBase", TagsToCheck=[CAR_TAG]),
                                  comp("ExplodingObjectBase", ExplosionForceRange=[14, 22],
                                       ExplosionUpModifierRange=[0.4, 1.0], HorizontalForce=3,
                                       Torque=2.5, ExplosionRadius=3),
                                  comp("BreakableCrate", splinterBurst=30)])
    scene.add("Model", parent=crate, components=[box((s, s, s), "Crate")])
    pieces = scene.add("Exploded Model", parent=crate, active=False)
    q = s / 2
    for i in range(8):
        px, py, pz = ((i & 1) - 0.5) * q, ((i >> 1 & 1) - 0.5) * q, ((i >> 2 & 1) - 0.5) * q
        scene.add("Piece%d" % i, parent=pieces, position=(px, py, pz),
                  components=[box((q * 0.95,) * 3, "CrateDark" if i % 3 == 0 else "Crate"),
                              comp("BoxCollider", size=[q * 0.95] * 3),
                              comp("Rigidbody", mass=4, isKinematic=True)])
    scene.add("Splinters", parent=crate, components=[splinters()])
    return crate


def build(scene, player, parachute, cars):
    """Adds the toolkit's objects to `scene` (ids from the scene's own numbering)."""
    for car in cars:
        scene.objects[car - 1]["tag"] = CAR_TAG
        scene.add("WheelDust", parent=car, position=(0, -0.55, -1.4), rotation=(-90, 0, 0),
                  components=[wheel_dust(), comp("WheelDust")])
    scene.add("WindStreaks", parent=parachute, position=(0, -5.5, 0.6), rotation=(-90, 0, 0),
              components=[wind_streaks()])
    scene.add("Confetti", position=(0, 8, 54), components=[confetti(), comp("LevelConfetti")])
    crates = scene.add("Crates")
    for i, (x, z) in enumerate(CRATE_SPOTS):
        build_crate(scene, crates, i + 1, x, z)
    scene.add("PoolManager", components=[comp("PoolManager")])


def write_materials(resources):
    folder = resources / "Materials"
    folder.mkdir(parents=True, exist_ok=True)
    for name, color in CRATE_MATERIALS.items():
        asset = {"type": "MaterialAsset", "fields": {"color": color}}
        (folder / (name + ".json")).write_text(json.dumps(asset, indent=2) + "\n")


# ---------------------------------------------------------------------------------------------
# Templates: one root each, ids local to the file.

class Template:
    def __init__(self):
        self.objects = []

    def add(self, name, parent=None, active=True, components=None):
        oid = len(self.objects) + 1
        obj = {"id": oid, "name": name}
        if not active:
            obj["active"] = False
        if parent is not None:
            obj["parent"] = parent
        obj["components"] = components or []
        self.objects.append(obj)
        return oid


def rect(anchor, pivot, position, size):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot),
                anchoredPosition=list(position), sizeDelta=list(size))


def stretch():
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                anchoredPosition=[0, 0], sizeDelta=[0, 0])


def text(t, size=40):
    return comp("Label", text=t, fontSize=size, color=[1, 1, 1, 1], raycastTarget=False)


def button(t, name, parent, placement, color, kind="Button", extra=None, size=40):
    oid = t.add(name, parent=parent)
    t.objects[oid - 1]["components"] = [placement, comp("Image", color=list(color)),
                                        comp(kind, targetGraphic=oid)] + (extra or [])
    label = t.add("Text", parent=oid, components=[stretch(), text(name, size)])
    return oid, label


STEPS = ["Complete", "FailedWithRevive", "Failed", "PrevLevel", "NextLevel", "ResetLevel",
         "ResetGame"]


def game_loop_buttons():
    t = Template()
    root = t.add("GameLoopButtons", components=[comp("Canvas", sortOrder=50), stretch()])
    top_left = (0, 1)
    switch, switch_text = button(t, "DEBUG", root, rect(top_left, (0, 1), (20, -330), (220, 90)),
                                 (0.1, 0.1, 0.12, 0.85))
    hide, _ = button(t, "HIDE", root, rect(top_left, (0, 1), (260, -330), (160, 90)),
                     (0.35, 0.1, 0.1, 0.85))
    row = t.add("Buttons", parent=root, active=False,
                components=[rect(top_left, (0, 1), (20, -440), (420, 100 * len(STEPS)))])
    for i, step in enumerate(STEPS):
        oid = len(t.objects) + 1
        button(t, step, row, rect(top_left, (0, 1), (0, -100 * i), (420, 90)),
               (0.15, 0.3, 0.55, 0.85), kind="ExtendedButton",
               extra=[comp("GameLoopDebugButton", m_Type=step, m_Button=oid)], size=34)
    t.objects[root - 1]["components"].append(
        comp("GameLoopDebugButtonManager", SwitchButtonsState=switch, HideButton=hide,
             SwitchButtonsStateText=switch_text, ButtonsParent=row))
    return t


def fps_counter():
    t = Template()
    root = t.add("FPSCounter", components=[comp("Canvas", sortOrder=60), stretch()])
    toggle, _ = button(t, "FPS", root, rect((0, 1), (0, 1), (20, -200), (160, 80)),
                       (0.1, 0.1, 0.12, 0.85), size=34)
    display = t.add("FPSDisplay", parent=root, components=[comp("Fps", textColor=[1, 1, 0.3, 1])])
    t.objects[root - 1]["components"].append(
        comp("FPSManager", ToggleButton=toggle, FPSObject=display))
    return t


def iphone_x_diagram():
    t = Template()
    root = t.add("IphoneXDiagram", components=[comp("Canvas", sortOrder=70), stretch()])
    shade = [1, 0.2, 0.2, 0.25]
    t.add("Notch", parent=root,
          components=[comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
                           anchoredPosition=[0, 0], sizeDelta=[0, 132]),
                      comp("Image", color=shade, raycastTarget=False)])
    t.add("HomeIndicator", parent=root,
          components=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0],
                           anchoredPosition=[0, 0], sizeDelta=[0, 102]),
                      comp("Image", color=shade, raycastTarget=False)])
    return t


def write_templates(skyramp):
    TEMPLATES.mkdir(parents=True, exist_ok=True)
    for name, make in [("GameLoopButtonsTemplate", game_loop_buttons),
                       ("FPSCounterTemplate", fps_counter),
                       ("IphoneXDiagramTemplate", iphone_x_diagram)]:
        path = TEMPLATES / (name + ".json")
        path.write_text(json.dumps({"objects": make().objects}, indent=2) + "\n")
        result = subprocess.run([skyramp, "bake", str(path)], capture_output=True, text=True)
        if result.returncode != 0:
            raise SystemExit(result.stderr)
