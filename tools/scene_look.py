"""The Main scene's look, for tools/make_main_scene.py: the sun, the sky and fog, the materials'
colours and textures, score numbers and rims on the tiles, windscreens, lamps and turning
wheel rims on the cars, the parachute's panels and lines, scenery around the field, and the
HUD's sprites (tools/make_textures.py draws them).

Everything that shares a mesh and a material is drawn in one instanced call, so the scene adds
looks by material, not by object: keep the number of materials small.
"""
import math

from make_textures import (ATLAS_COLUMNS, ATLAS_NUMBERS, ATLAS_ROWS, BUTTON_BORDER,
                           GAUGE_BORDER)

ROOTS = {"SkyLook", "Scenery"}
REF_FIELDS = set()


def _atlas_cell(number):
    """Texture scale and offset of a number's cell (v counts from the bottom of the atlas)."""
    index = ATLAS_NUMBERS.index(number)
    col, row = index % ATLAS_COLUMNS, index // ATLAS_COLUMNS
    scale = [1.0 / ATLAS_COLUMNS, 1.0 / ATLAS_ROWS]
    offset = [col / ATLAS_COLUMNS, 1 - (row + 1) / ATLAS_ROWS]
    return scale, offset


# Material fields by name: bright, saturated, a little gloss on the paint.
MATERIALS = {
    "Ground": {"color": [0.4, 0.7, 0.3, 1], "texture": "grass", "textureScale": [90, 90]},
    "Ramp": {"color": [0.74, 0.8, 0.9, 1]},
    "RampStripe": {"color": [1.0, 0.78, 0.12, 1]},
    "Support": {"color": [0.99, 0.45, 0.28, 1]},
    "CarBody": {"color": [0.96, 0.16, 0.2, 1], "specular": 0.55},
    "RivalBody": {"color": [0.16, 0.46, 0.98, 1], "specular": 0.55},
    "RivalBody2": {"color": [1.0, 0.72, 0.08, 1], "specular": 0.55},
    "Wheel": {"color": [0.13, 0.13, 0.16, 1]},
    "WheelRim": {"color": [0.86, 0.88, 0.92, 1], "specular": 0.4},
    "Glass": {"color": [0.16, 0.22, 0.34, 1], "specular": 0.9},
    "Lamp": {"color": [1.0, 0.97, 0.78, 1]},
    "TailLamp": {"color": [0.85, 0.05, 0.08, 1]},
    "ParachuteRed": {"color": [1, 1, 1, 1], "texture": "canopy_red"},
    "ParachuteYellow": {"color": [1, 1, 1, 1], "texture": "canopy_yellow"},
    "ParachuteBlue": {"color": [1, 1, 1, 1], "texture": "canopy_blue"},
    "ParachuteLine": {"color": [0.22, 0.22, 0.28, 1]},
    "Water": {"color": [0.32, 0.7, 1.0, 1], "texture": "checker", "textureScale": [6, 6],
              "specular": 0.6},
    "Windmill": {"color": [0.98, 0.96, 0.9, 1]},
    "TileRim": {"color": [0.9, 0.92, 0.96, 1]},
    "Tile5": {"color": [0.62, 0.66, 0.78, 1]},
    "Tile10": {"color": [0.24, 0.7, 0.98, 1]},
    "Tile20": {"color": [0.3, 0.85, 0.5, 1]},
    "Tile25": {"color": [0.3, 0.85, 0.5, 1]},
    "Tile50": {"color": [1.0, 0.82, 0.2, 1]},
    "Tile60": {"color": [1.0, 0.82, 0.2, 1]},
    "Tile75": {"color": [1.0, 0.6, 0.16, 1]},
    "Tile100": {"color": [1.0, 0.4, 0.24, 1]},
    "Tile150": {"color": [1.0, 0.4, 0.24, 1]},
    "Tile200": {"color": [0.96, 0.22, 0.45, 1]},
    "Tile500": {"color": [0.72, 0.3, 0.98, 1]},
    "TreeTrunk": {"color": [0.55, 0.36, 0.22, 1]},
    "TreeCrown": {"color": [0.24, 0.66, 0.3, 1]},
    "Cloud": {"color": [1, 1, 1, 1]},
}
for _n in ATLAS_NUMBERS:
    _scale, _offset = _atlas_cell(_n)
    MATERIALS["Number%d" % _n] = {"color": [1, 1, 1, 1], "texture": "tile_numbers",
                                  "textureScale": _scale, "textureOffset": _offset}


def _comp(type_name, **fields):
    return {"type": type_name, "fields": fields}


def _renderer(shape, size, mat, shadows=True):
    fields = {"primitive": shape, "size": list(size), "materials": ["Materials/" + mat]}
    if not shadows:
        fields["castShadows"] = False
    return _comp("MeshRenderer", **fields)


def _named(scene, name, parent=None):
    return [o for o in scene.objects if o["name"] == name
            and (parent is None or o.get("parent") == parent)]


def _children(scene, oid):
    return [o for o in scene.objects if o.get("parent") == oid]


def _component(obj, type_name):
    return next((c for c in obj["components"] if c["type"] == type_name), None)


def _no_shadows(obj):
    r = _component(obj, "MeshRenderer")
    if r:
        r["fields"]["castShadows"] = False


def _light_and_sky(scene):
    for sun in _named(scene, "Sun"):
        # High behind the left shoulder of the chase camera: lit faces toward the player, shadows
        # falling forward and to the right.
        sun["rotation"] = [48, 28, 0]
        light = _component(sun, "DirectionalLight")
        light["fields"].update(color=[1.0, 0.96, 0.88, 1], intensity=0.72,
                               ambient=[0.5, 0.56, 0.7, 1], groundAmbient=[0.42, 0.4, 0.34, 1],
                               shadows=True, shadowStrength=0.62, shadowRange=70)
    scene.add("SkyLook", components=[_comp(
        "Sky", zenithColor=[0.2, 0.5, 0.96, 1], horizonColor=[0.8, 0.9, 1.0, 1],
        sunColor=[1.0, 0.96, 0.8, 1], sunSize=2.6, fogStart=110, fogEnd=430,
        sunFollowsLight=False, sunDirection=[-8, 12, 0])])


def _tiles(scene):
    for variant in (o for o in scene.objects if o["name"].startswith("Field_")):
        for tile in _children(scene, variant["id"]):
            score = _component(tile, "ScoreObj")
            look = _component(tile, "MeshRenderer")
            if not score or not look:
                continue
            size = look["fields"]["size"]
            side, height = size[0] + 0.25, size[1]  # the collider's side
            inner = side - 0.6
            look["fields"]["size"] = [inner, height + 0.04, inner]
            look["fields"]["castShadows"] = False
            points = score["fields"]["scoreInt"]
            scene.add("Rim", parent=tile["id"], position=(0, -0.02, 0),
                      components=[_renderer("Box", (side - 0.12, height, side - 0.12), "TileRim",
                                            shadows=False)])
            if points in ATLAS_NUMBERS:
                scene.add("Number", parent=tile["id"], position=(0, height / 2 + 0.03, 0),
                          components=[_renderer("Plane", (inner * 0.84, 0, inner * 0.42),
                                                "Number%d" % points, shadows=False)])
    for name in ("Ground", "Pond") + tuple("Stripe%d" % i for i in range(40)):
        for obj in _named(scene, name):
            _no_shadows(obj)


def _car(scene, car):
    for cabin in _named(scene, "Cabin", car):
        cabin["position"] = [0, 0.52, -0.35]
        _component(cabin, "MeshRenderer")["fields"]["size"] = [1.5, 0.48, 1.7]
    # Glass on the cabin's faces, leaning back a little at the front and rear; lamps front and
    # rear.
    scene.add("Windscreen", parent=car, position=(0, 0.52, 0.52), rotation=(70, 0, 0),
              components=[_renderer("Box", (1.36, 0.06, 0.46), "Glass")])
    scene.add("RearWindow", parent=car, position=(0, 0.52, -1.22), rotation=(-70, 0, 0),
              components=[_renderer("Box", (1.36, 0.06, 0.44), "Glass")])
    for side in (-1, 1):
        scene.add("SideWindow", parent=car, position=(side * 0.755, 0.55, -0.35),
                  components=[_renderer("Box", (0.02, 0.28, 1.36), "Glass")])
    for side in (-1, 1):
        scene.add("Headlight", parent=car, position=(side * 0.58, 0.08, 2.0),
                  components=[_renderer("Box", (0.42, 0.16, 0.04), "Lamp", shadows=False)])
        scene.add("TailLight", parent=car, position=(side * 0.62, 0.1, -2.0),
                  components=[_renderer("Box", (0.36, 0.14, 0.04), "TailLamp", shadows=False)])
    # The wheel objects follow the suspension, spin and steering: the tyre lies across them,
    # and a cross of spokes shows the spin.
    for i in range(4):
        for wheel in _named(scene, "Wheel%d" % i, car):
            tyre_look = _component(wheel, "MeshRenderer")
            if tyre_look is None:
                continue
            wheel["components"].remove(tyre_look)
            wheel.pop("rotation", None)
            tyre = scene.add("Tyre", parent=wheel["id"], rotation=(0, 0, 90),
                             components=[tyre_look])
            for k in range(2):
                scene.add("Spoke%d" % k, parent=tyre, rotation=(0, 90 * k, 0),
                          components=[_renderer("Box", (0.46, 0.32, 0.09), "WheelRim")])


def _parachute(scene, parachute):
    """A flatter canopy of panels on eight lines that meet above the roof."""
    canopy = scene.objects[parachute - 1]
    look = _component(canopy, "MeshRenderer")["fields"]
    look["size"] = [look["size"][0], look["size"][0] * 0.31, 0]
    old = [o for o in _children(scene, parachute) if o["name"].startswith("Line")]
    position = canopy.get("position", [0, 4.2, -0.6])
    roof = (0 - position[0], 0.76 - position[1], -0.35 - position[2])  # the roof, canopy frame
    rim = 3.05
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        top = (rim * math.cos(a), -0.05, rim * math.sin(a))
        bottom = (roof[0] + 0.5 * math.cos(a), roof[1], roof[2] + 0.8 * math.sin(a))
        d = [bottom[i] - top[i] for i in range(3)]
        length = math.sqrt(sum(v * v for v in d))
        yaw = math.degrees(math.atan2(d[0], d[2]))
        pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
        mid = [(top[i] + bottom[i]) / 2 for i in range(3)]
        look = _renderer("Box", (0.035, 0.035, length), "ParachuteLine")
        if k < len(old):
            line = old[k]
            line.update(position=[round(v, 4) for v in mid],
                        rotation=[round(pitch, 4), round(yaw, 4), 0], components=[look])
        else:
            scene.add("Line%d" % k, parent=parachute, position=mid, rotation=(pitch, yaw, 0),
                      components=[look])


def _scenery(scene):
    """Trees round the field and a few clouds: shapes that show depth and carry the fog."""
    root = scene.add("Scenery")
    spots = []
    for k in range(30):
        a = k * 2.3999632  # golden angle: an even scatter without a grid
        r = 40 + 24 * math.sqrt(k)
        x, z = r * math.cos(a), 54 + r * math.sin(a) * 1.2
        if abs(x) < 32 and z < 40:  # keep the ramps' corridor clear
            continue
        spots.append((x, z, 1.4 + 1.0 * ((k * 37) % 10) / 10))
    for k, (x, z, s) in enumerate(spots):
        tree = scene.add("Tree%d" % k, parent=root, position=(x, 0, z))
        scene.add("Trunk", parent=tree, position=(0, 1.5 * s, 0),
                  components=[_renderer("Cylinder", (0.7 * s, 3 * s, 0), "TreeTrunk")])
        scene.add("Crown", parent=tree, position=(0, 4.6 * s, 0),
                  components=[_renderer("Sphere", (4.4 * s, 0, 0), "TreeCrown")])
    for k, (x, y, z, s) in enumerate([(-60, 70, 240, 1.0), (40, 80, 300, 1.3), (120, 65, 200, 0.9),
                                      (-150, 85, 320, 1.2), (10, 60, 150, 0.7)]):
        cloud = scene.add("Cloud%d" % k, parent=root, position=(x, y, z))
        for j, (dx, dy, d) in enumerate([(0, 0, 14), (9, -1, 10), (-9, -2, 11), (4, 3, 9)]):
            scene.add("Puff%d" % j, parent=cloud, position=(dx * s, dy * s, 0),
                      components=[_renderer("Sphere", (d * s, d * s * 0.6, 0), "Cloud",
                                            shadows=False)])


def _hud(scene):
    """Rounded sprites on the in-play controls, a round joystick, a tidy gauge panel."""
    sprite = {"texture": "ui_button", "sliceBorder": BUTTON_BORDER, "sliceScale": 1.0}
    for name in ("Gas", "Open_parasuit", "Close_parasuit", "Reload", "CameraButton"):
        for obj in _named(scene, name):
            image = _component(obj, "Image")
            if image:
                image["fields"].update(sprite)
    for obj in _named(scene, "Joystick"):
        image = _component(obj, "Image")
        if image:
            image["fields"].update(texture="ui_joystick_base", color=[1, 1, 1, 0.95])
    for obj in _named(scene, "Knob"):
        image = _component(obj, "Image")
        if image:
            image["fields"].update(texture="ui_joystick_knob", color=[1, 1, 1, 1])
    for obj in _named(scene, "Gauges"):
        image = _component(obj, "Image")
        if image:
            image["fields"].update(texture="ui_gauge", sliceBorder=GAUGE_BORDER, sliceScale=1.0,
                                   color=[0.08, 0.1, 0.2, 0.78])
    # Text that stands on the 3D scene gets an outline.
    for name in ("Score",):
        for obj in _named(scene, name):
            label = _component(obj, "Label")
            if label:
                label["type"] = "RichLabel"
                label["fields"].update(outlineColor=[0.06, 0.08, 0.2, 1], outlineWidth=5)


def build(scene, player, parachute):
    _light_and_sky(scene)
    _tiles(scene)
    for name in ("PlayerCar", "Rival1", "Rival2"):
        for car in _named(scene, name):
            _car(scene, car["id"])
    _parachute(scene, parachute)
    _scenery(scene)
    _hud(scene)
