"""The level progression's part of the Main scene: the layouts in the order the levels meet them,
each a ground field of its own shape and tile values (under "Fields", the container the player
car picks from), its obstacles, its scenery and the marked edge the run referee ends a run-off
at. The first layouts are wide and forgiving; the later ones narrow, break up and move the tiles.

Called by make_main_scene.build() once the player car is made (the layouts set its field).
"""
import math

ROOTS = {"Layouts"}
REF_FIELDS = {"m_Layouts", "m_Player"}

TILE_HEIGHT = 0.2
# A car coming in short of the tiles climbs them as a low kerb: a slope in front of a tile that
# has none in front of it, up to the tile's top. It starts under the ground, so a car sunk into
# it by a hard landing meets the slope too, never the tile's upright face.
LEAD_IN_SLOPE = math.radians(5)
LEAD_IN_FROM = -0.4
LEAD_IN_THICKNESS = 0.3
# The run referee's margin between the tiles and the marked edge (RunReferee.m_RunOffMargin).
RUN_OFF_MARGIN = 10.0
# Tile scores come from those with a number texture (make_textures.ATLAS_NUMBERS).


def comp(type_name, **fields):
    return {"type": type_name, "fields": fields}


def renderer(shape, size, mat):
    return comp("MeshRenderer", primitive=shape, size=list(size), materials=["Materials/" + mat])


def box_collider(size):
    return comp("BoxCollider", size=list(size), center=[0, 0, 0])


# Masks: whether a field of cols x rows tiles has a tile at column i, row j (row 0 nearest the
# ramp).

def rect_mask(i, j, cols, rows):
    return True


def diamond_mask(i, j, cols, rows):
    return abs(i - cols // 2) / (cols / 2) + abs(j - rows // 2) / (rows / 2) <= 1.05


def cross_mask(i, j, cols, rows):
    return abs(i - cols // 2) <= 1 or abs(j - rows // 2) <= 1


def checker_mask(i, j, cols, rows):
    return (i + j) % 2 == 0 or abs(i - cols // 2) + abs(j - rows // 2) <= 1


def arrow_mask(i, j, cols, rows):
    return abs(i - cols // 2) <= (rows - 1 - j) // 2 + 1


def zigzag_mask(i, j, cols, rows):
    return abs(i - cols // 2 - round(2 * math.sin(j * 0.9))) <= 1


def islands_mask(i, j, cols, rows):
    return j != 4


# Every best tile stands where a well-flown glide comes down (z = BEST_Z, the middle of the
# field's row), so the layouts differ in how much of a missed flight they still catch.
BEST_Z = 54.0
# Where the glide comes down on the fields whose tiles stand in another rhythm.
BEST_Z_OF = {"Checkers": 57.0}


def best_z(plan):
    return BEST_Z_OF.get(plan[0], BEST_Z)


# name, scenery, columns, rows, tile side, x of the middle column, best tile (column, row),
# scores outward from the best tile by ring, mask, obstacles (tiles replaced by hay bales).
# In the order the levels meet them, easiest first: the early fields reach far past the best
# tile and catch a flight without the canopy; the later ones shrink, break up and leave gaps.
LAYOUTS = [
    ("Runway", "Meadow", 3, 17, 8.0, 0, (1, 4), [200, 100, 50, 25, 20, 10], rect_mask, []),
    ("Avenue", "Flags", 3, 9, 7.0, 0, (1, 2), [200, 100, 50, 20, 10, 5], rect_mask,
     [(0, 5), (2, 7)]),
    ("Longfield", "Orchard", 3, 16, 7.0, 0, (1, 3), [150, 75, 50, 25, 10], rect_mask, []),
    ("Diamond", "Rocks", 11, 11, 6.0, 0, (5, 5), [200, 100, 60, 25, 10, 5], diamond_mask, []),
    ("Crossroads", "Hay", 9, 9, 6.0, 0, (4, 4), [500, 150, 60, 20, 10, 5], cross_mask,
     [(4, 8)]),
    ("Bullseye", "Flags", 7, 7, 4.5, 4, (3, 3), [500, 150, 60, 20], rect_mask, []),
    ("Target", "Orchard", 5, 5, 7.0, 0, (2, 2), [500, 100, 20], rect_mask, [(0, 4), (4, 4)]),
    ("Classic", "Orchard", 7, 7, 6.0, 0, (3, 3), [100, 50, 25, 10], rect_mask, []),
    ("Arrow", "Hay", 9, 6, 6.0, 5, (4, 3), [500, 150, 60, 20, 10], arrow_mask, []),
    ("Islands", "Meadow", 5, 7, 8.0, -6, (2, 1), [200, 75, 25, 10, 5], islands_mask, []),
    ("Zigzag", "Meadow", 7, 12, 5.0, 0, (3, 4), [200, 75, 25, 10, 5], zigzag_mask, []),
    ("Checkers", "Rocks", 7, 9, 6.0, 3, (3, 4), [200, 100, 50, 25, 10], checker_mask,
     [(1, 1), (5, 7)]),
]


def layout_tiles(plan):
    """(column, row, x, z, score) of every tile of a layout, in world units."""
    _, _, cols, rows, side, mid_x, (bi, bj), scores, mask, obstacles = plan
    first_z = best_z(plan) - bj * side
    out = []
    for i in range(cols):
        for j in range(rows):
            if (i, j) != (bi, bj) and (not mask(i, j, cols, rows) or (i, j) in obstacles):
                continue
            ring = max(abs(i - bi), abs(j - bj))
            out.append((i, j, mid_x + (i - cols // 2) * side, first_z + j * side,
                        scores[min(ring, len(scores) - 1)]))
    return out


def build_field(scene, parent, plan):
    name, _, cols, _, side, mid_x, best, _, _, _ = plan
    tiles = layout_tiles(plan)
    # The field's origin is its best tile: the car's flight damping measures against it.
    bx = mid_x + (best[0] - cols // 2) * side
    bz = best_z(plan)
    field = scene.add("Field_" + name, parent=parent, position=(bx, 0, bz), active=False)
    lowest = min(t[4] for t in tiles)
    scores_at = {(t[0], t[1]): t[4] for t in tiles}
    parity = 0 if any(t[4] == lowest and (t[0] + t[1]) % 2 == 0 for t in tiles) else 1
    for i, j, x, z, points in tiles:
        # Colliders meet edge to edge, so no ray slips between two tiles; the visible tile is a
        # little smaller, which draws the seams. Half the lowest tiles show their score without
        # the freeze.
        tile = (side, TILE_HEIGHT, side)
        look = (side - 0.25, TILE_HEIGHT, side - 0.25)
        tile_id = scene.add("Tile_%d_%d" % (i, j), parent=field,
                            position=(x - bx, TILE_HEIGHT / 2, z - bz), tag="ScoreObj",
                            components=[box_collider(tile), renderer("Box", look, "Tile%d" % points),
                                        comp("ScoreObj", scoreInt=points,
                                             isKinematicObj=points == lowest and (i + j) % 2 == parity)])
        # A lower tile in front may be left out in a later round (they drop the lowest scores
        # first): then the level shows the slope (LevelLayouts), which would only be buried in
        # that tile while it stands.
        ahead = scores_at.get((i, j - 1))
        if ahead is None or ahead < points:
            build_lead_in(scene, tile_id, side, shown=ahead is None)
    return field, tiles


def build_lead_in(scene, tile, side, shown):
    """The slope up to a tile's front edge, a child of the tile so it goes where the tile goes."""
    rise = TILE_HEIGHT - LEAD_IN_FROM
    run = rise / math.tan(LEAD_IN_SLOPE)
    length = math.hypot(run, rise)
    # The middle of the slope's top face, from the tile's centre; the box lies below it.
    mid_z, mid_y = -side / 2 - run / 2, TILE_HEIGHT / 2 - rise / 2
    half = LEAD_IN_THICKNESS / 2
    position = (0, mid_y - math.cos(LEAD_IN_SLOPE) * half, mid_z + math.sin(LEAD_IN_SLOPE) * half)
    scene.add("LeadIn", parent=tile, position=position, tag="Ground", active=shown,
              rotation=(-math.degrees(LEAD_IN_SLOPE), 0, 0),
              components=[box_collider((side, LEAD_IN_THICKNESS, length)),
                          renderer("Box", (side - 0.25, LEAD_IN_THICKNESS, length), "EdgeLine")])


def build_obstacles(scene, parent, plan):
    _, _, cols, _, side, mid_x, (_, bj), _, _, obstacles = plan
    first_z = best_z(plan) - bj * side
    root = scene.add("Obstacles", parent=parent)
    for n, (i, j) in enumerate(obstacles):
        size = (side * 0.8, 1.4, side * 0.8)
        # Ground, as a car resting on one stands off the tiles.
        scene.add("HayBale%d" % n, parent=root, tag="Ground",
                  position=(mid_x + (i - cols // 2) * side, size[1] / 2, first_z + j * side),
                  rotation=(0, 15 * n, 0), components=[box_collider(size), renderer("Box", size, "Hay")])
    return root


def build_edge(scene, parent, tiles, side):
    """The marked edge: a low painted kerb (no collider) around the tiles at the run-off margin."""
    half = side / 2
    x0 = min(t[2] for t in tiles) - half - RUN_OFF_MARGIN
    x1 = max(t[2] for t in tiles) + half + RUN_OFF_MARGIN
    z0 = min(t[3] for t in tiles) - half - RUN_OFF_MARGIN
    z1 = max(t[3] for t in tiles) + half + RUN_OFF_MARGIN
    root = scene.add("Edge", parent=parent)
    width, height = 0.5, 0.06
    for name, (cx, cz), (sx, sz) in (("Near", ((x0 + x1) / 2, z0), (x1 - x0, width)),
                                     ("Far", ((x0 + x1) / 2, z1), (x1 - x0, width)),
                                     ("Left", (x0, (z0 + z1) / 2), (width, z1 - z0)),
                                     ("Right", (x1, (z0 + z1) / 2), (width, z1 - z0))):
        scene.add(name, parent=root, position=(cx, height / 2, cz),
                  components=[renderer("Box", (sx, height, sz), "EdgeLine")])
    return root


def tree(scene, parent, name, x, z, height):
    t = scene.add(name, parent=parent, position=(x, 0, z))
    scene.add("Trunk", parent=t, position=(0, height * 0.3, 0),
              components=[renderer("Cylinder", (0.7, height * 0.6, 0.7), "Trunk")])
    scene.add("Crown", parent=t, position=(0, height * 0.75, 0), rotation=(0, 30, 0),
              components=[renderer("Box", (height * 0.5, height * 0.5, height * 0.5), "Leaves")])


def build_scenery(scene, parent, kind, index):
    """Props beside the field, clear of the flight paths (|x| > 28)."""
    root = scene.add("Scenery_" + kind, parent=parent)
    side = 1 if index % 2 == 0 else -1
    if kind in ("Meadow", "Orchard"):
        rows = 2 if kind == "Meadow" else 4
        for r in range(rows):
            for k in range(3):
                tree(scene, root, "Tree%d_%d" % (r, k), side * (34 + 7 * k) - side * 3 * (r % 2),
                     40 + 18 * r + 5 * k, 7 + (r + k) % 3 * 1.5)
    elif kind == "Rocks":
        for k in range(6):
            s = 2.0 + k % 3
            scene.add("Rock%d" % k, parent=root, position=(side * (32 + 5 * k), s / 2 - 0.2, 45 + 14 * k),
                      rotation=(10 * k, 35 * k, 5 * k), components=[renderer("Box", (s, s, s * 1.3), "Rock")])
    elif kind == "Flags":
        for k in range(6):
            x = (30 + 4 * (k % 2)) * (1 if k < 3 else -1)
            pole = scene.add("Flag%d" % k, parent=root, position=(x, 0, 40 + 22 * (k % 3)))
            scene.add("Pole", parent=pole, position=(0, 3, 0),
                      components=[renderer("Cylinder", (0.25, 6, 0.25), "Support")])
            scene.add("Cloth", parent=pole, position=(0, 5.2, 0.9),
                      components=[renderer("Box", (0.05, 1.2, 1.8),
                                           "ParachuteRed" if k % 2 else "ParachuteBlue")])
    elif kind == "Hay":
        for k in range(8):
            scene.add("Bale%d" % k, parent=root,
                      position=(side * (31 + 3 * (k % 3)), 0.6, 42 + 9 * k), rotation=(0, 20 * k, 0),
                      components=[renderer("Box", (2.4, 1.2, 1.6), "Hay")])
    return root


def build(scene, player_holder):
    """Adds the layouts; returns (root, the first layout's field container)."""
    root = scene.add("Layouts")
    layouts, first_fields = [], None
    for index, plan in enumerate(LAYOUTS):
        name, kind = plan[0], plan[1]
        layout = scene.add("Layout_" + name, parent=root, active=index == 0)
        fields = scene.add("Fields", parent=layout)
        _, tiles = build_field(scene, fields, plan)
        build_obstacles(scene, layout, plan)
        build_edge(scene, layout, tiles, plan[4])
        build_scenery(scene, layout, kind, index)
        layouts.append(layout)
        first_fields = first_fields or fields
    scene.component(root, "LevelLayouts", m_Layouts=layouts, m_Player=player_holder, m_MaxTrim=1)
    return root, first_fields


def label_layouts(scene):
    """The layout's name under the level on the game overlay and on the completion screen."""
    from scene_screens import INK, WHITE, center, rect, text
    for o in list(scene.objects):
        if o["name"] == "LevelLabel":
            scene.add("LayoutLabel", parent=o["parent"],
                      components=[rect((0, 1), (0, 1), (0, 1), (184, -300), (400, 60)),
                                  text("{0}", 40, WHITE, outline=INK, align="Left"),
                                  comp("LayoutNameText")])
        elif o["name"] == "LevelDone":
            scene.add("LayoutName", parent=o["parent"],
                      components=[center(0, 352, 700, 44), text("{0}", 36, (0.13, 0.16, 0.27, 0.75)),
                                  comp("LayoutNameText")])
