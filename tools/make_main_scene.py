#!/usr/bin/env python3
"""Writes assets/scenes/Main.json: the ramp, the ground field, the player car, the rival cars,
the cameras, the in-game canvas and the decorations.

Run from the repository root after building: python3 tools/make_main_scene.py [SKYRAMP]
The skyramp binary (default build/skyramp) bakes the file into its saved form.
"""
import json
import math
import sys
from pathlib import Path

import scene_layouts
import scene_look
import scene_runcycle
import scene_screens
import scene_sound
import scene_toolkit

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "scenes" / "Main.json"


class Scene:
    def __init__(self):
        self.objects = []

    def add(self, name, parent=None, position=None, rotation=None, scale=None, tag=None,
            active=True, components=None):
        oid = len(self.objects) + 1
        obj = {"id": oid, "name": name}
        if tag:
            obj["tag"] = tag
        if not active:
            obj["active"] = False
        if parent is not None:
            obj["parent"] = parent
        if position is not None:
            obj["position"] = [round(v, 4) for v in position]
        if rotation is not None:
            obj["rotation"] = [round(v, 4) for v in rotation]
        if scale is not None:
            obj["scale"] = [round(v, 4) for v in scale]
        obj["components"] = components or []
        self.objects.append(obj)
        return oid

    def component(self, oid, type_name, **fields):
        self.objects[oid - 1]["components"].append({"type": type_name, "fields": fields})

    def text(self):
        return json.dumps({"objects": self.objects}, indent=2) + "\n"


def comp(type_name, **fields):
    return {"type": type_name, "fields": fields}


def call(target, component, method, argument=None):
    entry = {"target": target, "component": component, "method": method}
    if argument is not None:
        entry["argument"] = argument
    return entry


# ---------------------------------------------------------------------------------------------
# Materials (assets/Resources/Materials/*.json), shared by path.

MATERIALS = {
    "Ground": [0.36, 0.55, 0.30, 1],
    "Ramp": [0.62, 0.60, 0.58, 1],
    "RampStripe": [0.95, 0.80, 0.15, 1],
    "Support": [0.40, 0.38, 0.36, 1],
    "CarBody": [0.85, 0.12, 0.10, 1],
    "RivalBody": [0.15, 0.35, 0.85, 1],
    "RivalBody2": [0.95, 0.55, 0.10, 1],
    "Wheel": [0.10, 0.10, 0.10, 1],
    "ParachuteRed": [0.92, 0.20, 0.20, 1],
    "ParachuteYellow": [0.98, 0.82, 0.20, 1],
    "ParachuteBlue": [0.20, 0.45, 0.95, 1],
    "Water": [0.25, 0.55, 0.85, 1],
    "Flag": [0.95, 0.95, 0.95, 1],
    "Windmill": [0.90, 0.88, 0.80, 1],
    "Tile5": [0.55, 0.55, 0.60, 1],
    "Tile10": [0.30, 0.65, 0.90, 1],
    "Tile20": [0.30, 0.80, 0.45, 1],
    "Tile25": [0.30, 0.80, 0.45, 1],
    "Tile50": [0.95, 0.80, 0.20, 1],
    "Tile60": [0.95, 0.80, 0.20, 1],
    "Tile75": [0.95, 0.60, 0.15, 1],
    "Tile100": [0.95, 0.35, 0.15, 1],
    "Tile150": [0.95, 0.35, 0.15, 1],
    "Tile200": [0.90, 0.15, 0.35, 1],
    "Tile500": [0.75, 0.15, 0.85, 1],
    "Hay": [0.86, 0.72, 0.36, 1],
    "Trunk": [0.42, 0.28, 0.16, 1],
    "Leaves": [0.22, 0.52, 0.22, 1],
    "Rock": [0.55, 0.55, 0.52, 1],
    "EdgeLine": [0.96, 0.96, 0.92, 1],
}
TEXTURED = {"Water": ("checker", [6, 6]), "Flag": ("stripes", [1, 1]), "Ground": ("checker", [170, 170])}


def material(name):
    return "Materials/" + name


def write_materials(resources):
    folder = resources / "Materials"
    folder.mkdir(parents=True, exist_ok=True)
    for name in sorted(set(MATERIALS) | set(scene_look.MATERIALS)):
        fields = {"color": MATERIALS.get(name)}
        if name in TEXTURED:
            fields["texture"], fields["textureScale"] = TEXTURED[name]
        fields.update(scene_look.MATERIALS.get(name, {}))
        asset = {"type": "MaterialAsset", "fields": fields}
        (folder / (name + ".json")).write_text(json.dumps(asset, indent=2) + "\n")


def renderer(shape, size, mat):
    return comp("MeshRenderer", primitive=shape, size=list(size), materials=[material(mat)])


def box_collider(size, center=(0, 0, 0)):
    return comp("BoxCollider", size=list(size), center=list(center))


# ---------------------------------------------------------------------------------------------
# Geometry.

# A car standing on its wheels has its origin this far above the surface.
CAR_REST_HEIGHT = 0.57
RAMP_WIDTH = 9.0


def ramp_profile(start_z, start_y, segments):
    """Walks (length, degrees down) segments from a start point; returns their (z, y) ends."""
    points = [(start_z, start_y)]
    z, y = start_z, start_y
    for length, down in segments:
        z += length * math.cos(math.radians(down))
        y -= length * math.sin(math.radians(down))
        points.append((z, y))
    return points


def build_ramp(scene, name, x, start_z, start_y, segments, width=RAMP_WIDTH, with_path=False):
    """A ramp tagged "Ramp" made of boxes whose tops follow the profile, on supports."""
    root = scene.add(name, position=(x, 0, 0))
    points = ramp_profile(start_z, start_y, segments)
    for i, (length, down) in enumerate(segments):
        (z0, y0), (z1, y1) = points[i], points[i + 1]
        mz, my = (z0 + z1) / 2, (y0 + y1) / 2
        # Box centre half a thickness below the surface; a little overlap hides the seams.
        nz, ny = math.sin(math.radians(down)), math.cos(math.radians(down))
        thickness = 1.0
        cz, cy = mz - nz * thickness / 2, my - ny * thickness / 2
        size = (width, thickness, length + 0.4)
        scene.add("Segment%d" % i, parent=root, position=(0, cy, cz), rotation=(down, 0, 0),
                  tag="Ramp", components=[box_collider(size), renderer("Box", size, "Ramp")])
        if i % 3 == 0:
            stripe = (0.4, 0.02, length + 0.4)
            scene.add("Stripe%d" % i, parent=root, position=(0, my + ny * 0.01, mz + nz * 0.01),
                      rotation=(down, 0, 0), components=[renderer("Box", stripe, "RampStripe")])
    # Supports stop short of the surface so only the ramp's own boxes carry the tag.
    for i in range(2, len(points) - 1, 3):
        z, y = points[i]
        height = max(y - 1.5, 0.5)
        for side in (-1, 1):
            size = (0.8, height, 0.8)
            scene.add("Support%d%s" % (i, "LR"[side > 0]), parent=root,
                      position=(side * (width / 2 - 0.6), height / 2, z),
                      components=[box_collider(size), renderer("Box", size, "Support")])
    return root, points


PLAYER_RAMP = [(14, 0), (3, 5), (3, 10), (3, 15), (3, 20), (44, 24), (3, 20), (3, 14),
               (3, 8), (3, 2), (3, -4), (3, -10), (4, -16)]
RIVAL_RAMP = [(14, 0), (3, 6), (3, 12), (3, 18), (3, 24), (64, 28), (3, 22), (3, 15),
              (3, 8), (3, 1), (3, -6), (4, -14)]
PLAYER_START = (-95.0, 40.0)
# The rivals race beside the player, on narrower ramps whose lips sit low, beside the field
# and turned a little away from it.
RIVAL_START = (-80.0, 35.0)
RIVAL_LANES = (-8.0, 8.0)
RIVAL_YAW = 6.0
RIVAL_RAMP_WIDTH = 6.5
MARKER_CUBE_AT = (46.0, 1.6, 20.0)


def build_ground(scene):
    # Wide enough that every car that comes down, however far it flies, comes down on it.
    size = (2000, 1, 2000)
    scene.add("Ground", position=(0, -0.5, 40), tag="Ground",
              components=[box_collider(size), renderer("Box", size, "Ground")])


def wheel_setups(car, visuals):
    half_track, front, rear, y, radius = 0.8, 1.3, -1.3, -0.3, 0.35
    spots = [(-half_track, front, True), (half_track, front, True),
             (-half_track, rear, False), (half_track, rear, False)]
    out = []
    for (x, z, steered), visual in zip(spots, visuals):
        out.append({"position": [x, y, z], "radius": radius, "steered": steered, "driven": True,
                    "handbrake": not steered, "visual": visual})
    return out


def build_car(scene, name, position, body_material, controller_fields=None, extra=None):
    """A car: chassis body and collider, four wheel visuals and a centre-of-mass point."""
    car = scene.add(name, position=position)
    scene.add("Body", parent=car, components=[renderer("Box", (1.8, 0.6, 4.0), body_material)])
    scene.add("Cabin", parent=car, position=(0, 0.5, -0.3),
              components=[renderer("Box", (1.5, 0.45, 2.0), body_material)])
    centre = scene.add("CenterOfMass", parent=car, position=(0, -0.2, 0))
    visuals = []
    for i in range(4):
        visuals.append(scene.add("Wheel%d" % i, parent=car, rotation=(0, 0, 90),
                                 components=[renderer("Cylinder", (0.7, 0.3, 0.7), "Wheel")]))
    fields = {"wheels": wheel_setups(car, visuals), "centerOfMass": centre}
    fields.update(controller_fields or {})
    comps = [box_collider((1.8, 0.6, 4.0)), comp("Rigidbody", mass=1200, angularDrag=0.05),
             comp("CarController", **fields)]
    scene.objects[car - 1]["components"].extend(comps + (extra or []))
    return car


def rect(anchor_min, anchor_max, pivot, position, size):
    return comp("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max),
                pivot=list(pivot), anchoredPosition=list(position), sizeDelta=list(size))


def stretch():
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))


def image(color):
    return comp("Image", color=list(color))


def label(text, size=48, color=(1, 1, 1, 1), raycast=False):
    return comp("Label", text=text, fontSize=size, color=list(color), raycastTarget=raycast)


def button_with_text(scene, name, parent, placement, color, text, kind="Button", on_click=None,
                     text_size=48):
    oid = scene.add(name, parent=parent, components=[placement, image(color)])
    fields = {"targetGraphic": oid}
    if on_click:
        fields["OnClick"] = on_click
    scene.component(oid, kind, **fields)
    scene.add("Text", parent=oid, components=[stretch(), label(text, text_size)])
    return oid


def build_canvas(scene, player):
    canvas = scene.add("Canvas", components=[comp("Canvas"), stretch()])

    # The in-play controls; scene_screens.fit_hud places them for every screen shape once the
    # whole scene exists.
    buttons = scene.add("ButtonCanvas", parent=canvas, components=[stretch()])
    pc = "PlayerController"
    gas = button_with_text(scene, "Gas", buttons, rect((1, 0), (1, 0), (1, 0), (-50, 80), (260, 260)),
                           (0.2, 0.75, 0.3, 0.9), "GAS", kind="ExtendedButton", text_size=64)
    scene.component(gas, "GasIdleHint", m_IdleSeconds=3, m_Grow=0.12, m_PulsesPerSecond=1.2)
    # The first levels' one-line hint, over the play and clear of the controls.
    scene.add("FlightHint", parent=buttons,
              components=[rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -440), (900, 70)),
                          scene_screens.text("", 46, (1, 1, 1, 1), outline=(0.05, 0.07, 0.16, 1)),
                          comp("FlightHint", m_UpToLevel=3)])
    open_pr = button_with_text(scene, "Open_parasuit", buttons,
                               rect((1, 0), (1, 0), (1, 0), (-50, 380), (300, 140)),
                               (0.95, 0.55, 0.15, 0.9), "OPEN",
                               on_click=[call(player, pc, "OnButtonClick", "Open_PR")])
    close_pr = button_with_text(scene, "Close_parasuit", buttons,
                                rect((1, 0), (1, 0), (1, 0), (-50, 380), (300, 140)),
                                (0.85, 0.25, 0.2, 0.9), "CLOSE",
                                on_click=[call(player, pc, "OnButtonClick", "Close_PR")])
    button_with_text(scene, "Reload", buttons, rect((1, 1), (1, 1), (1, 1), (-30, -30), (200, 110)),
                     (0.2, 0.2, 0.25, 0.8), "RELOAD",
                     on_click=[call(player, pc, "OnButtonClick", "Realod")], text_size=40)
    button_with_text(scene, "CameraButton", buttons,
                     rect((1, 1), (1, 1), (1, 1), (-30, -160), (200, 110)), (0.2, 0.2, 0.25, 0.8),
                     "CAMERA", on_click=[call(player, pc, "OnButtonClick", "Change_Camera")],
                     text_size=40)
    joystick = scene.add("Joystick", parent=buttons,
                         components=[rect((0, 0), (0, 0), (0, 0), (50, 80), (380, 380)),
                                     image((1, 1, 1, 0.25))])
    knob = scene.add("Knob", parent=joystick,
                     components=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (150, 150)),
                                 image((1, 1, 1, 0.7))])
    scene.component(joystick, "Joystick", handle=knob, handleRange=1.0, deadZone=0.05)

    dashboard = scene.add("Dashboard", parent=buttons,
                          components=[rect((0, 0), (0, 0), (0, 0), (50, 500), (340, 230))])
    gauges = scene.add("Gauges", parent=dashboard, components=[stretch(), image((0, 0, 0, 0.45))])
    rpm = scene.add("RPM", parent=gauges,
                    components=[rect((0, 1), (1, 1), (0.5, 1), (0, -10), (-20, 70)), label("0", 56)])
    kmh = scene.add("KMH", parent=gauges,
                    components=[rect((0, 0), (0.6, 0), (0, 0), (10, 10), (0, 110)), label("0\nKMH", 34)])
    gear = scene.add("Gear", parent=gauges,
                     components=[rect((0.6, 0), (1, 0), (0, 0), (0, 10), (-10, 140)), label("N", 72)])
    lamps = {}
    for i, lamp in enumerate(["Left", "Right", "Heat", "Fuel", "Rpm"]):
        lamps[lamp] = scene.add(lamp + "Lamp", parent=gauges,
                                components=[rect((0, 1), (0, 1), (0, 1), (12 + i * 68, -86), (56, 20)),
                                            image((0.1, 0, 0, 1))])
    # Dimmed readouts and a mark say plainly that the engine is off once the car has landed.
    engine_off = scene.add("EngineOff", parent=gauges, active=False,
                           components=[rect((0, 1), (1, 1), (0.5, 1), (0, -12), (-20, 64)),
                                       label("ENGINE OFF", 40, (1, 0.55, 0.35, 1))])
    scene.component(dashboard, "EngineOffMark", m_Dimmed=[rpm, gear], m_Mark=engine_off,
                    m_DimAlpha=0.15)
    scene.component(dashboard, "DashboardInputs")
    scene.component(dashboard, "UI_Displayer", displayType="Full", gauges=gauges, RPMLabel=rpm,
                    KMHLabel=kmh, GearLabel=gear, leftIndicator=lamps["Left"],
                    rightIndicator=lamps["Right"], heatIndicator=lamps["Heat"],
                    fuelIndicator=lamps["Fuel"], rpmIndicator=lamps["Rpm"])

    # Blank until the car first lands: the label then shows the tile's score.
    score = scene.add("Score", parent=canvas,
                      components=[rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -40), (440, 140)),
                                  label("", 96)])

    return {"canvas": canvas, "buttons": buttons, "gas": gas, "open": open_pr, "close": close_pr,
            "joystick": joystick, "score": score}


def build_decorations(scene):
    root = scene.add("Decorations")
    # A windmill beside the field: the rotor turns every frame, the vane every physics tick.
    mill = scene.add("Windmill", parent=root, position=(-30, 0, 95))
    tower = (2.0, 16.0, 2.0)
    scene.add("Tower", parent=mill, position=(0, 8, 0), components=[renderer("Box", tower, "Windmill")])
    rotor = scene.add("Rotor", parent=mill, position=(0, 15, -1.3),
                      components=[comp("SimpleRotator", UpdateType="EveryFrame", Speed=1,
                                       RotationVector=[0, 0, 40])])
    for i in range(4):
        scene.add("Blade%d" % i, parent=rotor, rotation=(0, 0, 90 * i),
                  components=[renderer("Box", (0.6, 7.0, 0.1), "Windmill")])
    # Blades hang from the hub centre: shift each along its own length.
    for obj in scene.objects[-4:]:
        angle = math.radians(obj["rotation"][2])
        obj["position"] = [round(-math.sin(angle) * 3.5, 4), round(math.cos(angle) * 3.5, 4), 0]
    scene.add("Vane", parent=mill, position=(0, 17, 0),
              components=[renderer("Box", (0.2, 0.8, 2.5), "RampStripe"),
                          comp("SimpleRotator", UpdateType="EveryPhysicsTick", Speed=0.5,
                               RotationVector=[0, 30, 0])])
    # A spinning marker cube, turned on the frame tick: low, well off to the side of the
    # flight and of every field, so it neither covers the play nor stands under a screen.
    scene.add("MarkerCube", parent=root, position=MARKER_CUBE_AT,
              components=[renderer("Box", (1.2, 1.2, 1.2), "Tile500"), comp("cube"),
                          comp("SimpleRotatorV2", Speed=1, RotationVector=[20, 45, 0])])
    # A windsock that turns with the breeze but never past its limits.
    scene.add("Windsock", parent=root, position=(22, 6, 40), rotation=(0, 10, 0),
              components=[renderer("Cylinder", (0.6, 3.0, 0.6), "ParachuteRed"),
                          comp("SimpleRotatorV2", Speed=1, RotationVector=[5, 25, 3]),
                          comp("ClampRotation", minMaxAngle=[30, 30, 10])])
    # A pond whose shared water material drifts, and a banner whose own texture scrolls.
    pond_size = (40, 0.05, 25)
    scene.add("Pond", parent=root, position=(40, 0.03, 110),
              components=[renderer("Box", pond_size, "Water"),
                          comp("UVPannerPerformance", Material=material("Water"),
                               TextureName="mainTexture", AnimationSpeed=0.2,
                               AnimationDir=[1, 0.4])])
    # Over the take-off, high enough that the chase camera passes under it.
    banner = scene.add("Banner", parent=root, position=(0, 33, -8), rotation=(0, 0, 0),
                       components=[renderer("Box", (12, 2, 0.1), "Flag")])
    scene.component(banner, "UVPanner", AnimationSpeed=0.5, UVPanDirection=[1, 0],
                    UVScale=[4, 1], MeshHolder=banner)
    return root


def build_rivals(scene):
    rivals = []
    for index, x in enumerate(RIVAL_LANES):
        name = "Rival%d" % (index + 1)
        # Each ramp turns a little away from the player's, so the rivals come down beside the
        # field rather than on it; everything of a rival's is laid out along its own ramp.
        yaw = RIVAL_YAW if x > 0 else -RIVAL_YAW
        heading = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))

        def world(along, x=x, heading=heading):
            return x + along * heading[0], RIVAL_START[0] + along * heading[1]

        root, points = build_ramp(scene, name + "Ramp", 0, 0, RIVAL_START[1], RIVAL_RAMP,
                                  width=RIVAL_RAMP_WIDTH)
        scene.objects[root - 1]["position"] = [x, 0, RIVAL_START[0]]
        scene.objects[root - 1]["rotation"] = [0, yaw, 0]
        # The path runs along the ramp surface from the start to the lip.
        # Three points are enough for a straight ramp: the top, the foot of the long slope and
        # the lip.
        keys = [1, 6, len(points) - 1]
        path_points = [[0, points[k][1] + 0.3, points[k][0]] for k in keys]
        path = scene.add(name + "Path", position=(x, 0, RIVAL_START[0]), rotation=(0, yaw, 0),
                         components=[comp("SplinePath", points=path_points)])
        # Near the front of the top, in view of the player's camera at the start.
        cx, cz = world(12)
        car = build_car(scene, name, (cx, RIVAL_START[1] + CAR_REST_HEIGHT, cz),
                        "RivalBody" if index == 0 else "RivalBody2")
        scene.objects[car - 1]["rotation"] = [0, yaw, 0]
        scene.objects[car - 1]["components"].extend([
            # They wait for the player's first gas, so that they race down beside the player.
            comp("PathDriver", path=path, targetSpeedKmh=140, lookAhead=10, driving=False),
            comp("AIController", m_Computer=path, Ai_car_controller=car),
            comp("RivalRace", m_WorldFloor=-30, m_RestSpeed=0.5),
        ])
        rivals.append(car)
    return rivals


def build_cameras(scene, player, camera_point):
    chase = scene.add("ChaseCamera", tag="MainCamera", position=(0, 44, -104),
                      components=[comp("Camera", fieldOfView=60, farPlane=800),
                                  comp("ChaseCamera", thirdPersonDistance=14, height=5,
                                       lookHeight=1, followPitch=30, target=player),
                                  comp("CameraBehaviour")])
    follow = scene.add("FollowCamera", position=(0, 46, -106), rotation=(15, 0, 0),
                       components=[comp("Camera", fieldOfView=60, farPlane=800),
                                   comp("CameraController", player=camera_point,
                                        offset=[0, 0, 0], m_speed=40, rotatespeed=0.08),
                                   comp("CameraBehaviour")])
    # The follow camera stands by: the chase camera draws.
    scene.objects[follow - 1]["components"][0]["enabled"] = False
    scene.add("Sun", rotation=(50, -30, 0), components=[comp("DirectionalLight", intensity=1.0)])
    return chase, follow


# Roots older versions of the tool made, dropped from the file.
RETIRED_ROOTS = {"GroundContainer"}
MY_ROOTS = RETIRED_ROOTS | {"Environment", "PlayerRamp", "Ground", "PlayerCar", "Rival1Ramp",
            "Rival2Ramp", "Rival1Path", "Rival2Path", "Rival1", "Rival2", "ChaseCamera",
            "FollowCamera", "Sun", "Canvas", "Decorations", "EventSystem"} | scene_screens.ROOTS \
    | scene_sound.ROOTS | scene_runcycle.ROOTS | scene_look.ROOTS | scene_toolkit.ROOTS \
    | scene_layouts.ROOTS


def foreign_objects(existing):
    """Objects of the current file that this tool does not make (the managers), kept as they are."""
    if not existing:
        return []
    objects = existing.get("objects", [])
    by_id = {o["id"]: o for o in objects}

    def root_name(o):
        while o.get("parent") is not None:
            o = by_id[o["parent"]]
        return o["name"]

    return [o for o in objects if root_name(o) not in MY_ROOTS]


def build(existing):
    kept = foreign_objects(existing)
    offset = max([o["id"] for o in kept], default=0)

    # Built with ids from 1, then moved past the kept objects' ids. A reference to a kept object
    # is written negative so the move leaves it alone.
    my = Scene()
    build_ground(my)
    build_ramp(my, "PlayerRamp", 0, PLAYER_START[0], PLAYER_START[1], PLAYER_RAMP)
    start_z = PLAYER_START[0] + 6
    player = build_car(my, "PlayerCar", (0, PLAYER_START[1] + CAR_REST_HEIGHT, start_z),
                       "CarBody", {"playerVehicle": True})
    parachute = my.add("Parachute", parent=player, position=(0, 4.2, -0.6), active=False,
                       components=[renderer("Dome", (6.5, 0, 0), "ParachuteRed")])
    for i, (x, z) in enumerate([(-1.8, -1.8), (1.8, -1.8), (-1.8, 1.8), (1.8, 1.8)]):
        my.add("Line%d" % i, parent=parachute, position=(x * 0.5, -1.9, z * 0.5),
               rotation=(-z * 12, 0, x * 12), components=[renderer("Box", (0.04, 3.9, 0.04), "Flag")])
    camera_point = my.add("CameraPoint", parent=player, position=(0, 3, -9))
    _, container = scene_layouts.build(my, player)
    rivals = build_rivals(my)
    chase, _ = build_cameras(my, player, camera_point)
    ui = build_canvas(my, player)
    scene_screens.build_screens(my, player, rivals)
    scene_layouts.label_layouts(my)
    build_decorations(my)
    scene_sound.build(my, player, rivals, chase, ui["score"])
    scene_runcycle.build_runcycle(my, ui)
    scene_look.build(my, player, parachute)
    scene_toolkit.build(my, player, parachute, [player] + rivals)
    scene_screens.fit_hud(my, ui)
    scene_sound.click_on_buttons(my)

    controller = comp(
        "PlayerController",
        Gas=ui["gas"], Open_parasuit=ui["open"], Close_parasuit=ui["close"],
        m_Joystick=ui["joystick"], m_Rigidbody=player, m_CarController=player,
        ParachuteObj=parachute, Score=ui["score"], m_FallSpeed=10, flyForceFloat=0.045,
        clampX=30, clampY=30, clampZ=15, breakFloat=1, rayDistance=4,
        groundContainer=container, minDistanceBetweenTarget=6, changeVelocityMulti=46,
        allPerasuitMat=[material("ParachuteRed"), material("ParachuteYellow"),
                        material("ParachuteBlue")],
        allCameraAngles=[14, 22, 9], buttonCanvasObj=ui["buttons"])
    my.objects[player - 1]["components"].append(controller)

    for o in my.objects:
        o["id"] += offset
        if o.get("parent") is not None:
            o["parent"] += offset
        for c in o["components"]:
            shift_refs(c["fields"], offset)
    return {"objects": kept + my.objects}


# Fields whose integers are object ids (everything else numeric is a value).
REF_FIELDS = {"Gas", "Open_parasuit", "Close_parasuit", "m_Joystick", "m_Rigidbody",
              "m_CarController", "ParachuteObj", "Score", "groundContainer", "buttonCanvasObj",
              "startScreen", "centerOfMass", "visual", "handle", "gauges", "RPMLabel", "KMHLabel",
              "GearLabel", "leftIndicator", "rightIndicator", "heatIndicator", "fuelIndicator",
              "rpmIndicator", "targetGraphic", "path", "m_Dimmed", "m_Mark", "m_Computer", "Ai_car_controller", "target", "player",
              "MeshHolder"} | scene_screens.REF_FIELDS | scene_sound.REF_FIELDS \
    | scene_runcycle.REF_FIELDS | scene_look.REF_FIELDS | scene_layouts.REF_FIELDS


def shift_ref(v, offset):
    return -v if v < 0 else v + offset


def shift_refs(value, offset):
    if isinstance(value, dict):
        if "target" in value and "method" in value:
            value["target"] = shift_ref(value["target"], offset)
            return value
        for k, v in list(value.items()):
            if k in REF_FIELDS and isinstance(v, int) and not isinstance(v, bool):
                value[k] = shift_ref(v, offset)
            elif k in REF_FIELDS and isinstance(v, list) and all(type(i) is int for i in v):
                value[k] = [shift_ref(i, offset) for i in v]
            else:
                shift_refs(v, offset)
    elif isinstance(value, list):
        for item in value:
            shift_refs(item, offset)
    return value


def png(width, height, pixel):
    """A small RGBA PNG; pixel(x, y) gives (r, g, b, a) bytes."""
    import struct
    import zlib
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def write_textures(resources):
    folder = resources.parent / "textures"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "checker.png").write_bytes(png(
        32, 32, lambda x, y: (255, 255, 255, 255) if (x // 16 + y // 16) % 2 else (205, 215, 205, 255)))
    (folder / "stripes.png").write_bytes(png(
        32, 8, lambda x, y: (230, 40, 40, 255) if (x // 8) % 2 else (250, 250, 250, 255)))


def main(argv):
    import subprocess
    args = [a for a in argv[1:] if not a.startswith("--")]
    skyramp = args[0] if args else str(ROOT / "build" / "skyramp")
    existing = json.loads(OUT.read_text()) if OUT.exists() else None
    resources = ROOT / "assets" / "Resources"
    write_materials(resources)
    write_textures(resources)
    scene_screens.write_textures(resources.parent / "textures")
    scene_toolkit.write_materials(resources)
    scene_toolkit.write_templates(skyramp)
    document = build(existing)
    OUT.write_text(json.dumps(document, indent=2) + "\n")
    # The bake writes the file back in its saved form (every field, ids in order).
    result = subprocess.run([skyramp, "bake", str(OUT)], capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        return 1
    print("wrote", OUT.relative_to(ROOT), "with", len(json.loads(OUT.read_text())["objects"]),
          "objects")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
