#!/usr/bin/env python3
"""Writes the level content the builder reaches: catalogues, start sections and final zones of
every theme, the main, random-level and survival sections, and the themes' textures.

Run from anywhere: python3 tools/level_content.py. The output is checked in; edit the designer's
sheet (tools/level_sections.py: each section's course, the catalogue, the survival ramp) or this
script and run it again rather than editing the JSON by hand. Only looks (bar speeds, swing
times, shrub places) are drawn from a generator seeded by the section's path, so a run always
writes the same files. The digging lesson (Level/Sections/Opening/Tutorial) is made by hand and
never written here; when it is there, it is the catalogues' first level.
"""
import json
import math
import random
import re
import struct
import sys
import zlib
from pathlib import Path

# The designer's sheet sits beside this script; leave no bytecode cache in the tree.
sys.dont_write_bytecode = True
import level_sections  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent / "content"
TEMPLATES = ROOT / "templates"
DATA = ROOT / "data"

THEMES = ["Basic", "Desert", "Viking", "Snowy", "Plastic", "Nice", "Pointy", "Golden"]
START_TYPES = ["InitialSection1", "InitialSection20", "InitialSection5", "i2x2"]
# The builder only ever picks these two (original game, survival).
END_TYPES = ["FinalBattleZoneClimbStairs", "FinalBattleZoneNoMulti"]
TRACK_HALF_WIDTH = 3.5
MAP_LAYER = "Map"
SAND_HALF_WIDTH = 3.0
ZONE_HEIGHT = 14

GENERATED = (
    [f"Level/Sections/Bonus/Bonus{n}" for n in range(1, 8)]
    + [f"Level/Sections/Physics/ph{n}" for n in range(1, 13)]
    + [f"Level/Sections/LargeKnights/lkn{n}" for n in range(1, 10)]
    + [f"Level/Sections/Pivot/PivotSection{n}" for n in range(2, 15)]
)
RANDOM = [f"Level/Sections/Random/R{n}" for n in range(1, 11)]
SURVIVAL = [f"Level/Sections/Survival/SU{n}" for n in range(1, 51)]


def r(value):
    return round(value, 2)


WALL_MATERIAL = "Level/Materials/Wall"
FLOOR_MATERIAL = "Level/Materials/Floor"
BUSH_MATERIAL = "Level/Materials/Bush"


def walls(height):
    """The track's two walls and its floor, in the theme's shared wall and floor materials: one
    section serves every theme, and the theme colours it when the level is set up."""
    def wall(name, x):
        # A static body of the wall's own box: the object's scale sizes the unit box.
        return {"name": name, "layer": MAP_LAYER, "position": [x, 0, 0], "scale": [0.2, height, 1],
                "components": [{"type": "BoxCollider2D"}, {"type": "MeshRenderer", "mesh": "Cube", "material": WALL_MATERIAL},
                               {"type": "WallPartScript"}]}

    return [
        wall("WallLeft", -TRACK_HALF_WIDTH - 0.1),
        wall("WallRight", TRACK_HALF_WIDTH + 0.1),
        # The floor is the backdrop the crowd runs over, not a body.
        {"name": "Floor", "layer": MAP_LAYER, "position": [0, 0, 0.5], "scale": [2 * TRACK_HALF_WIDTH, height, 0.1],
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": FLOOR_MATERIAL}]},
    ]


# ---- Course objects -------------------------------------------------------------------------
GATE_THEME = "Level/GrowthEffectorTheme"
GATE_COLOURS = {2: "#4fc3f7", 3: "#66bb6a", 4: "#ffca28", 5: "#ab47bc"}
SUBTRACT_COLOUR = "#ef5350"
OBSTACLE_COLOUR = "#6d4c41"
DANGER_COLOUR = "#c62828"
COIN_COLOUR = "#ffd54f"


def label(text):
    """A number over a course object: a world-space canvas of 300 x 100 canvas units, 0.01 world
    units each, facing the screen."""
    return {"name": "Label", "position": [0, 0, -0.3], "components": [
        {"type": "RectTransform", "sizeDelta": [300, 100]},
        {"type": "Canvas", "renderMode": "WorldSpace", "worldScale": 0.01},
        {"type": "Text", "text": text, "fontSize": 64, "bold": True, "alignment": "MiddleCenter"}]}


def gate_label():
    """A gate's number floats just past its band and above the units' heads: a crowd on its way
    to the gate runs below it on screen instead of under the drawn number."""
    node = label("?")
    node["position"] = [0, 0.6, -1.0]
    return node


def gate(name, x, y, width, operation, value, random_value=False, mystery=False):
    """A growth gate: a band trigger, a panel sized to the band, and both behaviours (the gate
    switches off the one its operation does not use)."""
    return {
        "name": name, "layer": "Upgrades", "position": [r(x), r(y)],
        "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [r(width), 0.5]},
            {"type": "Trigger2DListener"},
            {"type": "GrowthEffector", "_operation": operation, "_value": value, "random": random_value,
             "mysteryBox": mystery, "_triggerAreaWidth": r(width), "_trigger": ".", "_multiplier": "Multiplier",
             "_subtractor": "Subtractor", "_scalables": ["Panel"], "backgroundSprite": "Panel"},
        ],
        "children": [
            {"name": "Panel", "position": [0, 0, -0.1], "scale": [1, 0.4, 0.1],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#ffffff"}]},
            {"name": "Multiplier", "components": [
                {"type": "GrowthMultiplier", "_valueText": ["Label"], "_valuePrefix": "x", "_theme": GATE_THEME,
                 "_backgrounds": ["../Panel"], "_spawnAreaRadius": 0.3}],
             "children": [gate_label()]},
            {"name": "Subtractor", "components": [
                {"type": "GrowthSubtractor", "_valueText": ["Label"], "_valuePrefix": "-", "_theme": GATE_THEME,
                 "_backgrounds": ["../Panel"], "_toogleable": ["Spikes"], "_duration": 0.05}],
             "children": [gate_label(),
                          {"name": "Spikes", "position": [0, 0, -0.2], "scale": [r(width), 0.15, 0.3],
                           "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": SUBTRACT_COLOUR}]}]},
        ],
    }


def gate_pair(index, y, rng, hard=False):
    """Two gates side by side across the track: one grows the crowd, the other costs it, so the
    player has to steer. Some rounds hide or cycle the good gate's value."""
    good_value = rng.choice([2, 2, 3, 3, 4] if not hard else [2, 3])
    bad_value = rng.choice([5, 8, 10, 15] if not hard else [10, 15, 20, 25])
    good_side = rng.choice([-1, 1])
    kind = rng.random()
    good = gate(f"Gate{index}Good", good_side * 1.75, y, 3.4, "Multiply", good_value,
                random_value=0.7 <= kind < 0.85, mystery=kind >= 0.85)
    bad = gate(f"Gate{index}Bad", -good_side * 1.75, y, 3.4, "Subtract", bad_value)
    return [good, bad]


def coin(name, x, y):
    return {"name": name, "layer": "Gem", "position": [r(x), r(y)],
            "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": 0.3},
                           {"type": "Coin", "_rotationTarget": "Model", "_glow": "Glow", "_rotationSpeed": 180}],
            "children": [
                {"name": "Model", "scale": [0.4, 0.4, 0.1],
                 "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": COIN_COLOUR}]},
                {"name": "Glow", "scale": [0, 0, 0]},
            ]}


def coin_row(index, x, y0, count, step=0.8):
    return {"name": f"Coins{index}", "children": [coin(f"Coin{i + 1}", x, y0 + i * step) for i in range(count)]}


def obstacle(name, x, y, size, behaviours, rotation=0.0, colour=OBSTACLE_COLOUR, round_body=False):
    """A kinematic course obstacle tagged "Obstacle" (units bounce off it with a sound); its
    behaviours decide what a touch does."""
    collider = ({"type": "CircleCollider2D", "radius": r(size[0] / 2)} if round_body
                else {"type": "BoxCollider2D", "size": [r(size[0]), r(size[1])]})
    for behaviour in behaviours:
        behaviour.setdefault("_obstacle", ".")
    return {"name": name, "tag": "Obstacle", "layer": "Interactable", "position": [r(x), r(y)],
            "rotation": [0, 0, r(rotation)],
            "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}, collider,
                           {"type": "InteractableObstacle"}] + behaviours,
            "children": [{"name": "Look", "scale": [r(size[0]), r(size[1]), 0.6],
                          "components": [{"type": "MeshRenderer", "mesh": "Cylinder" if round_body else "Cube",
                                          "color": colour}]}]}


def spikes(name, x, y, width):
    return obstacle(name, x, y, (width, 0.4), [{"type": "ObstacleKiller", "_disableOnGuyTouch": False}],
                    colour=DANGER_COLOUR)


def bumper(name, x, y):
    return obstacle(name, x, y, (0.9, 0.9), [{"type": "ObstacleAddForce", "force": 12}], round_body=True)


def sweeper(name, x, y, length, rng):
    """A bar turning about its centre; its ends kill what they hit."""
    node = obstacle(name, x, y, (length, 0.3),
                    [{"type": "ObstacleRotator", "_degreesPerSecond": r(rng.choice([-1, 1]) * rng.uniform(60, 120)),
                      "_disableOnGuyTouch": False},
                     {"type": "ObstacleKiller", "_disableOnGuyTouch": False}],
                    rotation=rng.uniform(0, 180), colour=DANGER_COLOUR)
    node["children"][0]["components"].append({"type": "Rotator"})
    return node


def locker(name, x, y, length, rng):
    """A turning bar that locks where it stands at the first touch: it stops, takes the locked
    colour and bounces."""
    node = obstacle(name, x, y, (length, 0.3),
                    [{"type": "ObstacleRotator", "_degreesPerSecond": r(rng.choice([-1, 1]) * rng.uniform(50, 90))},
                     {"type": "ObstacleAddForce", "force": 6}],
                    rotation=rng.uniform(0, 180), colour="#8e24aa")
    # The locker pins the body at its parent's place, so it sits on a child of the body.
    node["children"].append({"name": "Locker", "components": [
        {"type": "ObstacleLocker", "_obstacle": "..", "_renderers": ["../Look"], "_animationTarget": "../Look",
         "_unlockedColor": "#8e24aa", "_lockedColor": "#607d8b", "_scaleOffset": [0.3, 0.3, 0],
         "_animationSeconds": 0.5}]})
    return node


def tilter(name, x, y, length, rng):
    return obstacle(name, x, y, (length, 0.35),
                    [{"type": "ObstacleTilter", "_amplitude": r(rng.uniform(20, 40)),
                      "_swingSeconds": r(rng.uniform(1.2, 2.0)), "_disableOnGuyTouch": False},
                     {"type": "ObstacleAddForce", "force": 8}])


def slider(name, x, y, rng):
    """A block sliding across the track along its rail until it first hits a unit."""
    node = obstacle(name, x, y, (1.2, 0.6),
                    [{"type": "ObstacleMover", "_pathTravelSeconds": r(rng.uniform(1.5, 2.5)), "_pathLenght": 4.5,
                      "_pathRotation": 0, "_startingPathPercentage": r(rng.uniform(0, 1)), "_rail": "Rail"},
                     {"type": "ObstacleKiller"}],
                    colour=DANGER_COLOUR)
    node["children"].append({"name": "Rail"})
    return node


def boulder(name, x, y):
    """A loose body the crowd can push; put back where it stood at every build."""
    return {"name": name, "tag": "Boulder", "layer": "Interactable", "position": [r(x), r(y)],
            "components": [{"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 4, "gravityScale": 0,
                            "drag": 2},
                           {"type": "CircleCollider2D", "radius": 0.45}, {"type": "ObstacleBody"}],
            "children": [{"name": "Look", "scale": [0.9, 0.9, 0.9],
                          "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": "#8d8d8d"},
                                         {"type": "RotationSimulator", "radius": 0.45}]}]}


def hole(name, x, y, radius):
    return {"name": name, "tag": "Hole", "position": [r(x), r(y)], "scale": [r(2 * radius), r(2 * radius), 1],
            "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": 0.5},
                           {"type": "HoleScript", "circle": ".", "deathDelay": 1.0}],
            "children": [{"name": "Look", "position": [0, 0, 0.3], "scale": [1, 1, 0.05],
                          "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": "#1b1b1b"}]}]}


def death_zone(name, x, y, width, height):
    return {"name": name, "position": [r(x), r(y)],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [r(width), r(height)]},
                           {"type": "DeathZone", "_alsoKillBadGuys": True}],
            "children": [{"name": "Look", "position": [0, 0, 0.3], "scale": [r(width), r(height), 0.05],
                          "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#3e2723"}]}]}


def mover(name, x, y, rng):
    """A strip of track sliding sideways until the crowd steps on it."""
    return {"name": name, "position": [r(x), r(y)],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [2.0, 1.0]},
                           {"type": "Trigger2DListener"},
                           {"type": "Mover", "_trigger": ".", "_length": r(rng.uniform(1.0, 2.0)),
                            "_seconds": r(rng.uniform(1.0, 2.0)), "_reverseInitialDirection": rng.random() < 0.5}],
            "children": [{"name": "Look", "position": [0, 0, 0.4], "scale": [2.0, 1.0, 0.05],
                          "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#a1887f"}]}]}


def figure(name, x, y, guy_type="GoodGuy"):
    """A neutral figure waiting on the track: the first own unit to touch it recruits it."""
    return {"name": name, "position": [r(x), r(y)],
            "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": 0.3},
                           {"type": "Spawner", "guyType": guy_type},
                           {"type": "NeutralGuyScript", "boxy": "Boxy", "cute": "Cute"}],
            "children": [
                {"name": "Boxy", "scale": [0.35, 0.35, 0.6],
                 "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#bdbdbd"}]},
                {"name": "Cute", "active": False, "scale": [0.4, 0.4, 0.4],
                 "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": "#bdbdbd"}]},
            ]}


def spawn_zone(name, y, rng, count):
    cx = rng.uniform(-1.5, 1.5)
    children = []
    for i in range(count):
        angle = 2 * math.pi * i / max(1, count)
        children.append(figure(f"Figure{i + 1}", cx + 0.7 * math.cos(angle), 0.7 * math.sin(angle)))
    return {"name": name, "position": [0, r(y)], "components": [{"type": "SpawnZone"}], "children": children}


def knight_pickup(name, x, y, rotation=0.0):
    return {"name": name, "position": [r(x), r(y)], "rotation": [0, 0, r(rotation)],
            "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": 0.5},
                           {"type": "LargeKnightSpawner", "oldAppearance": "Old", "cuteAppearance": "Cute"}],
            "children": [
                {"name": "Old", "scale": [0.6, 0.6, 1.0],
                 "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#90a4ae"}]},
                {"name": "Cute", "active": False, "scale": [0.7, 0.7, 0.7],
                 "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": "#90a4ae"}]},
                # The pedestal stays square to the track however the knight is turned.
                {"name": "Pedestal", "position": [0, 0, 0.45], "scale": [1.1, 1.1, 0.1],
                 "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#cfd8dc"},
                                {"type": "RotateAtAwake"}]},
            ]}


def coin_band(floor, value, width):
    """A coin band on a pyramid floor: the first unit across sets the level's coin multiplier."""
    return {"name": f"Band{value}", "layer": "Upgrades",
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [r(width), 0.4]},
                           {"type": "Trigger2DListener"},
                           {"type": "MeshRenderer", "mesh": "Cube", "color": "#ffe082"},
                           {"type": "CoinMultiplier", "_multiplier": value, "_trigger": ".",
                            "_multiplierUI": "Label", "_background2": ["."], "_lockedColor": "#9e9e9e",
                            "_unlockedColor": GATE_COLOURS.get(value, "#ffe082")}],
            "children": [label(f"x{value}")]}


def box(name, x, y, width, height, rotation=0.0):
    return {"name": name, "position": [r(x), r(y)],
            "components": [{"type": "BoxClipper", "width": r(width), "height": r(height),
                            "rotationDegrees": r(rotation)}]}


def circle(name, x, y, radius):
    return {"name": name, "position": [r(x), r(y)], "components": [{"type": "CircleClipper", "radius": r(radius)}]}


def cleared(node, clipper):
    """A hazard in its own clearing: the sand over it opens when its section is built, so the
    player sees it before digging a way to it."""
    node.setdefault("children", []).append({"name": "Clearing", "components": [clipper]})
    return node


def clear_circle(radius):
    return {"type": "CircleClipper", "radius": r(radius)}


def clear_box(width, height):
    return {"type": "BoxClipper", "width": r(width), "height": r(height), "rotationDegrees": 0}


# ---- Set pieces: one of them is the feature of a section ------------------------------------
def door(name, y):
    """Two door leaves across the track that swing away (with dust and a camera shake) as soon as
    anything comes near; the sensor reaches out in front of them."""
    def leaf(leaf_name, x):
        return {"name": leaf_name, "layer": MAP_LAYER, "position": [x, 0], "scale": [3.4, 0.3, 1],
                "components": [{"type": "BoxCollider2D"},
                               {"type": "MeshRenderer", "mesh": "Cube", "color": "#795548"}]}

    return {"name": name, "position": [0, r(y)],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [7, 3]},
                           {"type": "Gate", "_walls": ["LeafLeft", "LeafRight"], "_effects": ["Dust"]}],
            "children": [leaf("LeafLeft", -1.75), leaf("LeafRight", 1.75),
                         {"name": "Dust", "position": [0, 0.3, -0.3],
                          "components": [{"type": "ParticleBurst", "count": 30, "speed": 3, "color": "#d7ccc8",
                                          "endColor": "#8d6e6300", "size": 0.3, "lifetime": 0.7}]}]}


def timed_gates(name, y0, count=3, step=2.5):
    """A run of timed gates: each starts its countdown when crossed, and the furthest crossed one
    switches the ones behind it off."""
    gates = []
    for i in range(count):
        gates.append({"name": f"Timer{i + 1}", "layer": "Upgrades", "position": [0, r(i * step)],
                      "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [7, 0.3]},
                                     {"type": "GateTimer", "_countdownSeconds": 8}],
                      "children": [{"name": "Look", "position": [0, 0, 0.4], "scale": [7, 0.12, 0.02],
                                    "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#26c6da"}]}]})
    return {"name": name, "position": [0, r(y0)],
            "components": [{"type": "GateManager", "_gates": [g["name"] for g in gates]}], "children": gates}


def plank(name, x, y):
    """A loose plank over the sand that drops away once the crowd runs onto it."""
    return {"name": name, "position": [r(x), r(y)],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1.6, 0.8]},
                           {"type": "Jumper", "_maxHeight": 3, "_timeToMaxHeight": 0.8}],
            "children": [{"name": "Look", "position": [0, 0, -0.05], "scale": [1.6, 0.8, 0.08],
                          "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#a1887f"}]}]}


def bull(name, x, y):
    """A bull at the top of its own lane, walking down it into whatever the crowd digs. It walks
    clear of the side walls and slips off what it meets: against a wall it would pin units for
    good (it never stops pushing)."""
    return {"name": name, "tag": "Obstacle", "layer": "Interactable", "position": [r(x), r(y)],
            "rotation": [0, 0, 180],
            "components": [{"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 3, "gravityScale": 0, "drag": 1},
                           {"type": "CircleCollider2D", "radius": 0.45, "friction": 0}, {"type": "BullScript"}],
            "children": [{"name": "Look", "scale": [0.8, 1.0, 0.7],
                          "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#4e342e"}]},
                         {"name": "Horns", "position": [0, 0.55, -0.3], "scale": [1.0, 0.12, 0.12],
                          "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#eeeeee"}]}]}


def numbered_block(name, x, y, count):
    """A block in the way that takes one unit every 0.3 s until its count runs out."""
    return {"name": name, "tag": "Obstacle", "layer": "Interactable", "position": [r(x), r(y)],
            "components": [{"type": "BoxCollider2D", "size": [1.2, 1.2]},
                           {"type": "NumberedBlock", "initialCount": count, "animationMaxScaleOffset": 0.25,
                            "animSeconds": 0.4, "minSecondsBetweenDecreese": 0.3, "renderer": "Look",
                            "text": "Label"}],
            "children": [{"name": "Look", "scale": [1.2, 1.2, 0.8],
                          "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#ef6c00"}]},
                         label(str(count))]}


def arc_wall(name, x, y, radius, angle, rotation):
    """A curved wall the crowd has to run round. Frictionless: where the arc meets the side wall
    it is nearly flat, and friction would hold a unit pressing up into it there."""
    return {"name": name, "layer": MAP_LAYER, "position": [r(x), r(y)], "rotation": [0, 0, r(rotation)],
            "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#8d6e63"},
                           {"type": "PolygonCollider2D", "friction": 0},
                           {"type": "ArcWallScript", "radius": r(radius), "arcAngle": r(angle)}]}


def switch_shortcut(name, y, side):
    """A wall closing one half of the track and a floor switch on the way to it: the first own
    unit on the switch takes the wall down; the other half stays open, so nobody is shut in. The
    switch's reach spans the whole closed half below the wall: a unit rising under the wall's flat
    underside would otherwise press up against it for good, as units only push up."""
    return {"name": name, "position": [0, r(y)], "children": [
        {"name": "Plate", "position": [r(-side * 1.8), -1.0, 0.1],
         "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": 1.75},
                        {"type": "Switch", "_collider2D": ".", "_mesh": "Look", "_deactivateOnPress": ["../LaneWall"]}],
         "children": [{"name": "Look", "scale": [3.4, 0.9, 0.1],
                       "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": "#fdd835"}]}]},
        {"name": "LaneWall", "layer": MAP_LAYER, "position": [r(-side * 1.8), 1.2], "scale": [3.4, 0.3, 1],
         "components": [{"type": "BoxCollider2D"}, {"type": "MeshRenderer", "mesh": "Cube", "color": "#6d4c41"}]},
    ]}


def portal_pair(name, y, side, rise=5):
    """Two portals: an own unit entering the low one comes out of the high one, `rise` further
    up the other side of the track."""
    def portal(portal_name, x, py, colour):
        return {"name": portal_name, "position": [r(x), r(py)],
                "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": 0.5}, {"type": "Portal"}],
                "children": [{"name": "Look", "position": [0, 0, 0.2], "scale": [1.1, 1.1, 0.05],
                              "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": colour},
                                             {"type": "EmissionCycleScript", "renderer": ".", "color": colour}]}]}

    return {"name": name, "position": [0, r(y)],
            "components": [{"type": "PortalSet", "portalA": "PortalA", "portalB": "PortalB"}],
            "children": [portal("PortalA", side * 2, 0, "#7e57c2"), portal("PortalB", -side * 2, rise, "#26a69a")]}


def hopper(name, x, y):
    """A figure beside the track that hops about, cheering the crowd on."""
    return {"name": name, "position": [r(x), r(y), -0.3],
            "components": [{"type": "SpawnJump", "_height": 0.4, "_duration": 0.2, "_minDelay": 0.5,
                            "_maxDelay": 1.5, "boxy": "Boxy", "cute": "Cute"}],
            "children": [
                {"name": "Boxy", "scale": [0.35, 0.35, 0.6],
                 "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#ffb74d"}]},
                {"name": "Cute", "active": False, "scale": [0.4, 0.4, 0.4],
                 "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": "#ffb74d"}]},
            ]}


def archer_post(name, y, cx):
    """Archers waiting to be recruited, then a stretch where the crowd's own archers shoot at
    the enemies in range."""
    figures = [figure(f"Archer{i + 1}", cx + (i - 1) * 0.7, 0, "GoodArcher") for i in range(3)]
    return {"name": name, "position": [0, r(y)], "children": [
        {"name": "Recruits", "components": [{"type": "SpawnZone"}], "children": figures},
        {"name": "Range", "layer": "Interactable", "position": [0, 3],
         "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [7, 6]}, {"type": "GoodArcherZone"}]},
    ]}


def balloon(name, x, y, colour):
    """A balloon tied beside the track, bobbing on the breeze."""
    return {"name": name, "position": [r(x), r(y), -1.5],
            "components": [{"type": "PerlinNoiseOffset", "increment": 0.1, "scale": 0.6}],
            "children": [{"name": "Look", "scale": [0.6, 0.6, 0.7],
                          "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": colour}]}]}


PROP_PALETTE = "Level/Palettes/Props"
PROP_PALETTE_COLOURS = ["#e53935", "#fb8c00", "#fdd835", "#43a047", "#1e88e5", "#8e24aa", "#6d4c41", "#eeeeee"]


def flag(name, x, y, colour_index):
    """A pennant beside the track, painted from the props palette."""
    return {"name": name, "position": [r(x), r(y), -0.5], "children": [
        {"name": "Pole", "scale": [0.06, 0.06, 1.4],
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#5d4037"}]},
        {"name": "Cloth", "position": [0.25, 0, -0.5], "scale": [0.5, 0.05, 0.35],
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": PROP_PALETTE_COLOURS[colour_index]},
                        {"type": "PaletteApplier", "palette": PROP_PALETTE, "selectedColorIndex": colour_index}]},
    ]}


def mid_battle(name, y, count):
    """A group of enemies on the track, engaged when the crowd reaches its trigger below it.
    They stand in open sand that meets the trigger's, so the crowd can reach every one."""
    return {"name": name, "position": [0, r(y)],
            "components": [{"type": "MidBattleZone", "enemiesCount": count, "spawnRadius": 1.2}],
            "children": [{"name": "Engage", "layer": "Interactable", "position": [0, -2.5],
                          "components": [{"type": "BoxCollider2D", "isTrigger": True}, {"type": "EngageZoneTrigger"},
                                         {"type": "BoxEngageZone", "width": 6, "height": 2, "rotationDegrees": 0,
                                          "trigger": "."}]},
                         {"name": "Clearing", "components": [clear_circle(1.8)]}]}


def archer_zone(name, y, count):
    """Enemy archers in a ring, shooting at the crowd as it comes; engaged once it is near."""
    return {"name": name, "position": [0, r(y)],
            "components": [{"type": "ArcherZone", "enemiesCount": count, "enemyRows": 0, "spawnRadius": 1.2}],
            "children": [{"name": "Engage", "layer": "Interactable", "position": [0, -1],
                          "components": [{"type": "CircleCollider2D", "isTrigger": True}, {"type": "EngageZoneTrigger"},
                                         {"type": "CircleEngageZone", "radius": 2.5, "trigger": "."}]}]}


def dug_box(name, x, y, width, height):
    """Open sand for a set piece, cut when its section is built."""
    return {"name": name, "position": [r(x), r(y)],
            "components": [{"type": "BoxClipper", "width": r(width), "height": r(height), "rotationDegrees": 0}]}


# ---- Courses from the designer's sheet (tools/level_sections.py) ----------------------------
def sweeper_at(name, x, y, length, speed, rng):
    node = sweeper(name, x, y, length, rng)
    node["components"][3]["_degreesPerSecond"] = speed
    return node


def recruits(name, x, y, count):
    """A ring of figures waiting to join the first own unit that touches them."""
    children = []
    for i in range(count):
        angle = 2 * math.pi * i / max(1, count)
        children.append(figure(f"Figure{i + 1}", x + 0.7 * math.cos(angle), 0.7 * math.sin(angle)))
    return {"name": name, "position": [0, r(y)], "components": [{"type": "SpawnZone"}], "children": children}


def coin_line(name, x, y, count, dx, dy):
    return {"name": name, "children": [coin(f"Coin{i + 1}", max(-3.2, min(3.2, x + i * dx)), y + i * dy)
                                       for i in range(count)]}


def fair(name, y0, rng):
    """Balloons and pennants beside the track, for the running stretches."""
    out = []
    for i, y in enumerate([y0 - 6, y0, y0 + 6]):
        side = -1 if i % 2 == 0 else 1
        out.append(balloon(f"{name}Balloon{i + 1}", side * 4.4, y, PROP_PALETTE_COLOURS[(i * 3 + int(y0)) % 6]))
        out.append(flag(f"{name}Flag{i + 1}", -side * 4.0, y + 2, (i + int(y0)) % len(PROP_PALETTE_COLOURS)))
    return out


def bushes(height, rng):
    """Shrubs outside the walls, in the theme's bush colour."""
    out = []
    for i, y in enumerate(range(int(-height / 2) + 2, int(height / 2), 4)):
        x = (-1 if i % 2 == 0 else 1) * r(rng.uniform(4.1, 4.6))
        size = r(rng.uniform(0.5, 0.8))
        out.append({"name": f"Bush{i + 1}", "position": [x, r(y + rng.uniform(-1, 1)), -0.2],
                    "scale": [size, size, size],
                    "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": BUSH_MATERIAL}]})
    return out


def piece_nodes(piece, index, rng):
    """The objects of one piece of a designed section."""
    kind, y = piece["kind"], piece["y"]
    x = piece.get("x", 0)
    name = f"{kind.capitalize()}{index}"
    if kind == "gates":
        side, mode = piece["side"], piece.get("mode")
        good = gate(f"Gate{index}Good", side * 1.75, y, 3.4, "Multiply", piece["good"],
                    random_value=mode == "random", mystery=mode == "mystery")
        return [good, gate(f"Gate{index}Bad", -side * 1.75, y, 3.4, "Subtract", piece["bad"])]
    if kind == "wide":
        return [gate(f"Gate{index}", 0, y, 2 * TRACK_HALF_WIDTH, "Multiply", piece["value"])]
    if kind == "coins":
        return [coin_line(f"Coins{index}", x, y, piece["n"], piece.get("dx", 0), piece.get("dy", 0.8))]
    if kind == "spikes":
        return [cleared(spikes(name, x, y, piece["w"]), clear_box(piece["w"] + 0.8, 1.2))]
    if kind == "bumper":
        return [cleared(bumper(name, x, y), clear_circle(0.9))]
    if kind == "tilter":
        return [cleared(tilter(name, x, y, piece["length"], rng), clear_circle(piece["length"] / 2 + 0.3))]
    if kind == "slider":
        return [cleared(slider(name, 0, y, rng), clear_box(5.9, 1.4))]
    if kind == "boulder":
        return [cleared(boulder(name, x, y), clear_circle(0.9))]
    if kind == "hole":
        return [cleared(hole(name, x, y, piece["r"]), clear_circle(piece["r"] + 0.3))]
    if kind == "pit":
        return [cleared(death_zone(name, x, y, piece["w"], piece["h"]), clear_box(piece["w"] + 0.4, piece["h"] + 0.4))]
    if kind == "mover":
        node = mover(name, x, y, rng)
        return [cleared(node, clear_box(2.4 + 2 * node["components"][2]["_length"], 1.4))]
    if kind == "sweeper":
        node = sweeper_at(name, x, y, piece["length"], piece["speed"], rng)
        return [cleared(node, clear_circle(piece["length"] / 2 + 0.3))]
    if kind == "locker":
        return [cleared(locker(name, x, y, piece["length"], rng), clear_circle(piece["length"] / 2 + 0.3))]
    if kind == "door":
        return [door(f"Door{index}", y)]
    if kind == "timers":
        return [timed_gates(f"TimedGates{index}", y, piece.get("count", 3), piece.get("step", 2.5))]
    if kind == "plank":
        return [plank(f"Plank{index}", x, y)]
    if kind == "bull":
        return [dug_box(f"BullLane{index}", x, y, 1.4, 4.5), bull(f"Bull{index}", x, y + 1.6)]
    if kind == "block":
        return [dug_box(f"BlockClearing{index}", x, y, 2.4, 2.4), numbered_block(f"Block{index}", x, y, piece["count"])]
    if kind == "arcs":
        # Two quarter walls out of the track's sides, convex side down: a funnel into the middle
        # that a crowd coming up slides along and never sits in.
        return [arc_wall(f"Arc{index}Left", -TRACK_HALF_WIDTH, y, 2.0, 90, -90),
                arc_wall(f"Arc{index}Right", TRACK_HALF_WIDTH, y, 2.0, 90, 180)]
    if kind == "switch":
        return [switch_shortcut(f"Shortcut{index}", y, piece["side"])]
    if kind == "portals":
        pair = portal_pair(f"Portals{index}", y, piece["side"], piece.get("rise", 5))
        for child in pair["children"]:
            child["components"].append({"type": "CircleClipper", "radius": 0.9})
        return [pair]
    if kind == "recruits":
        return [recruits(f"Recruits{index}", x, y, piece["count"])]
    if kind == "knight":
        return [knight_pickup(f"KnightPickup{index}", x, y, piece.get("turn", 0))]
    if kind == "archers":
        return [archer_zone(f"Archers{index}", y, piece["count"])]
    if kind == "post":
        return [archer_post(f"ArcherPost{index}", y, x)]
    if kind == "battle":
        return [mid_battle(f"MidBattle{index}", y, piece["count"])]
    if kind == "fair":
        return fair(f"Fair{index}", y, rng)
    if kind == "hoppers":
        return [hopper(f"Hopper{index}A", -4.3, y - 6), hopper(f"Hopper{index}B", 4.3, y + 2)]
    raise ValueError(f"unknown piece '{kind}'")


def finalise_course(path, objects, height=20):
    """The one place where a section's course objects are complete: every designed, random and
    survival section passes through here before it is written."""
    add_key(objects, path, height)
    return objects


def add_key(objects, path, height):
    """A chest-room key near the foot of a classic section, where the crowd comes in; the key
    itself decides at level start whether it shows. Survival sections get none."""
    if path in SURVIVAL:
        return
    x = random.Random(path + "/Key").uniform(-1.5, 1.5)
    objects.append({"name": "Key", "template": "Level/Key", "position": [r(x), r(-height / 2 + 1.5)]})


def designed_section(path, design):
    """A section template from its design: walls, open sand, the course and the shrubs."""
    rng = random.Random(path)
    height = design["height"]
    objects = []
    for index, piece in enumerate(design["pieces"], start=1):
        objects += piece_nodes(piece, index, rng)
    sand = [box(f"Lane{i + 1}", x, y, w, h) for i, (x, y, w, h) in enumerate(design["lanes"])]
    root = {"type": "Section", "sectionType": "Mid", "height": height, "finalBZEnemies": design["enemies"]}
    return {"name": path.rsplit("/", 1)[1], "components": [root],
            "children": walls(height) + [{"name": "Sand", "children": sand},
                                         {"name": "Course", "children": finalise_course(path, objects, height)},
                                         {"name": "Props", "children": bushes(height, rng)}]}


def survival_design(n):
    """Survival section n of 50: the army, the gate costs and the number and kind of hazards grow
    with n, squads join from the twelfth and archers from the thirtieth."""
    d = (n - 1) / 49
    side = 1 if n % 2 else -1
    mode = "mystery" if n % 7 == 0 else "random" if n % 5 == 0 else None
    pieces = [level_sections.P("gates", -7.5, good=2 if d < 0.3 else 3 if d < 0.7 else 4,
                               bad=round(4 + 11 * d), side=side, mode=mode)]
    kinds = level_sections.SURVIVAL_HAZARDS[: 3 + round(10 * d)]
    count = 1 + round(4 * d)
    slots = [-4 + i * 12 / max(1, count) for i in range(count)]
    for i, y in enumerate(slots):
        kind = kinds[(n * 7 + i * 3) % len(kinds)]
        x = (1 if (n + i) % 2 else -1) * 1.8
        params = {"coins": dict(x=x, n=3, dy=0.6), "spikes": dict(x=x, w=1.4 + 0.6 * d),
                  "tilter": dict(x=x * 0.7, length=2.2 + 0.6 * d), "hole": dict(x=x, r=0.5 + 0.3 * d),
                  "sweeper": dict(x=x * 0.8, length=1.8 + 0.4 * d, speed=side * (60 + 70 * d)),
                  "mover": dict(x=x * 0.6), "pit": dict(x=2.5 if x > 0 else -2.5, w=2.0, h=1.2),
                  "locker": dict(x=x * 0.8, length=2.0), "slider": {}, "boulder": dict(x=x),
                  "bull": dict(x=1.3 if x > 0 else -1.3), "block": dict(x=x * 0.6, count=3 + round(4 * d)),
                  "bumper": dict(x=x)}[kind]
        pieces.append(level_sections.P(kind, round(y, 2), **params))
    if n >= 12 and n % 3 == 0:
        pieces.append(level_sections.P("battle", 8, count=3 + round(5 * d)))
    elif n >= 30 and n % 4 == 1:
        pieces.append(level_sections.P("archers", 8.5, count=3 + round(3 * d)))
    else:
        pieces.append(level_sections.P("coins", 8, x=0, n=4, dx=0.6, dy=0))
    if n % 4 == 2:
        pieces.append(level_sections.P("recruits", -4.5, x=-side * 1.5, count=3 + round(3 * d)))
    return level_sections.S(round(10 + 40 * d), *pieces)


WELCOME = level_sections.WELCOME


def welcome_section():
    """The very first level: one wide open lane, a doubling gate beside a small cost, coins and a
    few recruits, and a small army at the end, so a first crowd reaches the stairs."""
    rng = random.Random(WELCOME)
    height = 20
    sand = [box("Lane", 0, 0, 3.0, height - 2)]
    course_objects = gate_pair(1, -5, rng)
    course_objects[0]["components"][2]["_value"] = 2
    course_objects += [coin_row(1, 0, -1, 5), spawn_zone("Recruits", 5, rng, 4)]
    course_objects = finalise_course(WELCOME, course_objects)
    return {"name": "Welcome",
            "components": [{"type": "Section", "sectionType": "Mid", "height": height, "finalBZEnemies": 12}],
            "children": walls(height) + [{"name": "Sand", "children": sand},
                                         {"name": "Course", "children": course_objects}]}


def start_features(start_type):
    """What a start type puts between the crowd (local y 6.5) and the foot of the sand (local
    y 8): the name's number is what the crowd starts with."""
    if start_type == "InitialSection1":
        # One way out: a roof across the foot of the sand with a single gap at its peak; a unit
        # pressed up against either half slides along it to the gap, so none is left behind.
        return [{"name": f"Narrow{side}", "layer": MAP_LAYER, "position": [r(sign * 2.05), 8.6],
                 "rotation": [0, 0, -sign * 22], "scale": [3.0, 0.3, 1],
                 "components": [{"type": "BoxCollider2D"},
                                {"type": "MeshRenderer", "mesh": "Cube", "material": WALL_MATERIAL}]}
                for side, sign in (("Left", -1), ("Right", 1))], [box("Gap", 0, 8.6, 1.2, 1.2)]
    if start_type == "InitialSection5":
        # Five recruits wait in a strip of open sand just above the crowd.
        figures = [figure(f"Figure{i + 1}", -2 + i, 0) for i in range(5)]
        return ([{"name": "Recruits", "position": [0, 9], "components": [{"type": "SpawnZone"}],
                  "children": figures}], [box("RecruitStrip", 0, 9, 5.4, 1.2)])
    if start_type == "i2x2":
        # Two doubling gates side by side: the whole crowd doubles on its first step.
        return ([gate("DoubleLeft", -1.75, 9, 3.4, "Multiply", 2), gate("DoubleRight", 1.75, 9, 3.4, "Multiply", 2)],
                [box("GateStrip", 0, 9, 6, 1.2)])
    return [], []


def start_section(theme, start_type):
    height = 20
    # A start section keeps its own position: it ends at y 0, where the main section begins.
    # The grass edge along the foot of the sand goes to the debris node when the level starts.
    edge = {"name": "GrassEdge", "position": [0, height / 2 - 2, -0.55], "scale": [2 * SAND_HALF_WIDTH, 0.15, 0.1],
            "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#558b2f"}, {"type": "EdgeScript"}]}
    cheer = [hopper("Hopper1", -4.3, -4), hopper("Hopper2", 4.3, -1), flag("Flag", -4.0, 2, 4)]
    course, sand = start_features(start_type)
    children = walls(height) + [{"name": "Sand", "children": [box("SpawnClearing", 0, 6.5, 3, 3)] + sand},
                                edge, {"name": "Crowd", "children": cheer}]
    if course:
        children.append({"name": "Course", "children": course})
    return {"name": start_type, "position": [0, -height / 2, 0],
            "components": [{"type": "Section", "sectionType": "Initial", "height": height}],
            "children": children}


def line(name, y, width=2 * TRACK_HALF_WIDTH, layer=None):
    """A trigger across the track that tells the level end which units crossed."""
    node = {"name": name, "position": [0, r(y)], "components": [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [r(width), 0.5]},
        {"type": "Trigger2DListener"}]}
    if layer:
        node["layer"] = layer
    return node


def world_text(name, text, position, size=(400, 120), font=72, active=True):
    node = {"name": name, "position": position, "components": [
        {"type": "RectTransform", "sizeDelta": list(size)},
        {"type": "Canvas", "renderMode": "WorldSpace", "worldScale": 0.01},
        {"type": "Text", "text": text, "fontSize": font, "bold": True, "alignment": "MiddleCenter"}]}
    if not active:
        node["active"] = False
    return node


def zone_label():
    """The count of enemies left, over the army; it turns into the cleared sign at 0."""
    counter = {"name": "Counter", "components": [{"type": "RectTransform", "sizeDelta": [400, 120]}],
               "children": [world_text("Remaining", "0", [0, 0, 0])]}
    # Low over the army's back rows: raised higher it meets the first floor's number of the stairs.
    return {"name": "ZoneLabel", "position": [0, 0.6, -0.5],
            "components": [{"type": "BattleZoneUI", "_animationMaxScale": 1.6, "_animSeconds": 0.4,
                            "_remaining": "Counter/Remaining", "_zoneCleared": "Cleared"}],
            "children": [counter, world_text("Cleared", "Cleared!", [0, 0, 0], active=False)]}


def tap_meter():
    """The tap window of the final battle: a bar at the foot of the screen that each tap fills,
    and a pulsing hand inviting the first taps."""
    def rect(anchor_min, anchor_max, size, position=(0, 0)):
        return {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max,
                "anchoredPosition": list(position), "sizeDelta": list(size)}

    window = {"name": "Window", "layer": "UI", "active": False, "components": [
        {"type": "Canvas", "sortOrder": 12},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        rect([0, 0], [1, 1], (0, 0))], "children": [
        {"name": "Title", "components": [
            rect([0.5, 0], [0.5, 0], (700, 90), (0, 420)),
            {"type": "Text", "text": "TAP TAP!", "fontSize": 72, "bold": True, "alignment": "MiddleCenter",
             "raycastTarget": False}]},
        {"name": "Bar", "components": [rect([0.5, 0], [0.5, 0], (720, 70), (0, 330)),
                                       {"type": "Image", "color": "#263238CC", "cornerRadius": 20,
                                        "raycastTarget": False}],
         "children": [{"name": "Fill", "components": [
             rect([0, 0], [1, 1], (-16, -16)),
             {"type": "Image", "color": "#43a047", "imageType": "Filled", "fillMethod": "Horizontal",
              "fillAmount": 0, "cornerRadius": 14, "raycastTarget": False}]}]},
        {"name": "Hand", "components": [rect([0.5, 0], [0.5, 0], (120, 120), (260, 200)),
                                        {"type": "Image", "color": "#ffffffdd", "cornerRadius": 60,
                                         "raycastTarget": False}]},
    ]}
    return {"name": "TapMeter", "components": [
        {"type": "TapTapUI", "_window": "Window", "_fill": "Window/Bar/Fill", "_handContainer": "Window/Hand",
         "_tapPercentage": 0.12, "_damageDescreaseSpeed": 0.45, "_low": "#43a047", "_medium": "#fdd835",
         "_high": "#e53935", "_hideAfterTaps": 3, "_handScaleOffset": 0.15, "_tapAnimFreq": 8}],
        "children": [window]}


def bridge(y):
    """The drawbridge over the zone's far edge: standing while the army stands, lowered when it is
    beaten; its barrier holds the crowd back until then."""
    return [
        {"name": "Bridge", "position": [0, r(y), 0],
         "components": [{"type": "BattleZoneBridge", "barriers": ["../BridgeBarrier"], "startingDegrees": -90,
                         "targetDegrees": 0, "lowerSeconds": 0.8, "audioSource": "."},
                        # Lowering plays its sound and brings the win music.
                        {"type": "AudioSource", "clip": "bridge", "outputGroup": "SFX", "volume": 0.6}],
         "children": [{"name": "Deck", "position": [0, 0.75, -0.05], "scale": [6.8, 1.5, 0.1],
                       "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#8d6e63"}]}]},
        {"name": "BridgeBarrier", "layer": MAP_LAYER, "position": [0, r(y + 0.2)],
         "components": [{"type": "BoxCollider2D", "size": [2 * TRACK_HALF_WIDTH, 0.4]}]},
    ]


def victory_effect():
    bursts = [{"name": f"Confetti{i + 1}", "position": [x, 2, -1.5],
               "components": [{"type": "ParticleBurst", "count": 40, "speed": 5, "color": colour,
                               "endColor": "#ffffff00", "size": 0.25, "lifetime": 1.2, "gravity": [0, 0, 6]}]}
              for i, (x, colour) in enumerate([(-2.0, "#ffca28"), (2.0, "#4fc3f7")])]
    return {"name": "Victory", "components": [{"type": "BattleZoneTriggerEffect",
                                               "onZoneConquered": [b["name"] for b in bursts]}],
            "children": bursts}


def bonus_ending(y0, rows):
    """Coins past the zone, out only when the zone is armed with nobody to fight."""
    coins = [coin(f"Coin{row * 5 + i + 1}", -2 + i, y0 + row * 0.8) for row in range(rows) for i in range(5)]
    return {"name": "BonusEnding", "components": [{"type": "BonusEnding", "_zone": ".."}], "children": coins}


def goal(y):
    """Where the crowd reaches the level's end on the ground; units cheer as they enter."""
    return {"name": "Goal", "tag": "Goal", "position": [0, r(y)],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [2 * TRACK_HALF_WIDTH, 0.4]},
                           {"type": "Goal"}]}


# The end stairs: floor k's units stand on it on layer GuyFloor1 (k odd) or GuyFloor2 (k even). The
# riser behind floor k blocks them but for a gap, on alternate sides from floor to floor; the next
# floor's band sits in that gap, on the obstacle layer those units meet. Units come up a floor
# where they stand, so they line up along its riser and only the press of those behind pushes
# some along to the gap: the fuller the crowd, the higher the band it reaches.
STAIR_DEPTH = 1.5
STAIR_RISE = 0.45
# Per floor, bottom to top: its width, the width of the gap in its riser, its places.
STAIR_WIDTHS = [2 * TRACK_HALF_WIDTH, 4.0, 3.4, 2.8, 2.4]
STAIR_GAPS = [3.0, 1.4, 1.2, 1.1, 1.2]
STAIR_GAP_X = 0.4
STAIR_PLACES = [6, 5, 4, 3, 2]


def stair_gap_x(floor):
    """The x of the middle of the gap in the riser behind a floor."""
    return STAIR_GAP_X if floor % 2 == 1 else -STAIR_GAP_X


def stair_layers(floor):
    """(band layer, riser layer, next floor number) of a floor, 1-based."""
    standing = "1" if floor % 2 == 1 else "2"
    below = None if floor == 1 else ("1" if (floor - 1) % 2 == 1 else "2")
    band = "Upgrades" if below is None else f"ObstacleFloor{below}"
    return band, f"ObstacleFloor{standing}", int(standing)


def floor_label(floor, z):
    # Smaller than a gate's number: seen from the start of the level the five floors' numbers
    # stand close together.
    node = label(f"x{floor}")
    node["position"] = [0, 0.5, r(z - 0.2)]
    node["components"][2]["fontSize"] = 48
    return node


def stair_floor(floor, top):
    band_layer, riser_layer, next_floor = stair_layers(floor)
    z = -STAIR_RISE * floor
    back = STAIR_DEPTH - 0.45
    gap, gap_width, half = stair_gap_x(floor), STAIR_GAPS[floor - 1], STAIR_WIDTHS[floor - 1] / 2
    # The places line the riser from the far side towards the gap, which is the last place.
    count = STAIR_PLACES[floor - 1]
    far = -half + 0.35 if gap > 0 else half - 0.35
    near = gap - gap_width if gap > 0 else gap + gap_width
    side_xs = [far + (near - far) * i / max(1, count - 1) for i in range(count)]
    places = [{"name": f"Place{i + 1}", "tag": "PyramidTop", "position": [r(x), r(back), r(z)],
               "components": [{"type": "PyramidTargetScript"}]} for i, x in enumerate(side_xs)]
    places.append({"name": "PlaceUp", "tag": "PyramidTop", "position": [r(gap), r(back), r(z)],
                   "components": [{"type": "PyramidTargetScript"}]})

    def wall(name, x, y, width, height):
        return {"name": name, "layer": riser_layer, "position": [r(x), r(y)],
                "components": [{"type": "BoxCollider2D", "size": [r(width), r(height)]}]}

    left_end, right_end = gap - gap_width / 2, gap + gap_width / 2
    walls_ = [wall("RiserLeft", (left_end - half) / 2, STAIR_DEPTH - 0.15, left_end + half, 0.2),
              wall("RiserRight", (right_end + half) / 2, STAIR_DEPTH - 0.15, half - right_end, 0.2)]
    if half < TRACK_HALF_WIDTH:
        # A floor narrower than the track keeps its units on it.
        walls_ += [wall(f"Side{side}", sign * (half + 0.1), STAIR_DEPTH / 2, 0.2, STAIR_DEPTH)
                   for side, sign in (("Left", -1), ("Right", 1))]
    depth = top - (floor - 1) * STAIR_DEPTH
    step = {"name": "Step", "position": [0, r(depth / 2), r(z / 2 + 0.02)],
            "scale": [r(2 * half - 0.1), r(depth), r(-z)],
            "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#bcaaa4"}, {"type": "ColoredMultiplier"}]}
    band_width = 2 * TRACK_HALF_WIDTH if floor == 1 else STAIR_GAPS[floor - 2]
    band_offset = 0 if floor == 1 else stair_gap_x(floor - 1)
    return {"name": f"Floor{floor}", "layer": band_layer, "position": [0, r((floor - 1) * STAIR_DEPTH)],
            "components": [
                {"type": "BoxCollider2D", "isTrigger": True, "size": [r(band_width), 0.4], "offset": [r(band_offset), 0]},
                {"type": "Trigger2DListener"},
                {"type": "CoinMultiplier", "_multiplier": floor, "_trigger": ".", "_multiplierUI": "Label",
                 "_lockedColor": "#9e9e9e", "_unlockedColor": GATE_COLOURS.get(floor, "#ffe082")},
                {"type": "PyramidBaseScript", "theme": GATE_THEME, "multiplier": floor, "nextFloorNumber": next_floor}],
            "children": [step, floor_label(floor, z)] + walls_ + places}


def chest(y, z):
    """The end chest on the top landing: the first unit up opens it."""
    gems = [{"name": f"Gem{i + 1}", "position": [r(-0.4 + 0.4 * i), 0, -0.75], "scale": [0.22, 0.22, 0.22],
             "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": "#4dd0e1"},
                            {"type": "GemAtChestScript"}]} for i in range(3)]
    return {"name": "Chest", "position": [0, r(y), r(z)],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [2 * TRACK_HALF_WIDTH, 0.6]},
                           {"type": "Trigger2DListener"},
                           {"type": "Chest", "_rootRotationDegrees": -12, "_rootRotationSpeed": 0.15,
                            "_topRotationDegrees": -105, "_topRotationSpeed": 0.7, "_root": "Body",
                            "_top": "Body/LidHinge", "_effects": ["Sparkle"]},
                           {"type": "VisibilityInOriginalGame", "activeIfOriginalGame": True}],
            "children": [
                {"name": "Body", "children": [
                    {"name": "Box", "position": [0, 0, -0.3], "scale": [1.4, 0.9, 0.6],
                     "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#8d6e63"}]},
                    {"name": "LidHinge", "position": [0, 0.45, -0.6], "children": [
                        {"name": "Lid", "position": [0, -0.45, -0.1], "scale": [1.45, 0.95, 0.2],
                         "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#ffb300"}]}]},
                ] + gems},
                {"name": "Sparkle", "position": [0, 0, -1.0],
                 "components": [{"type": "ParticleBurst", "count": 36, "speed": 4, "color": "#fff176",
                                 "endColor": "#4dd0e100", "size": 0.2, "lifetime": 0.9}]},
            ]}


def stairs(y0):
    """The climb at the end of the original game: five floors worth x1 to x5, then the landing
    with the chest and the final line."""
    floors = len(STAIR_PLACES)
    top = floors * STAIR_DEPTH + 2.0
    landing_z = -STAIR_RISE * floors
    children = [stair_floor(k, top) for k in range(1, floors + 1)]
    children += [
        # Units that never climbed stop here, on the ground; climbers pass above it.
        {"name": "GroundStop", "layer": "Grass", "position": [0, 0.5],
         "components": [{"type": "BoxCollider2D", "size": [2 * TRACK_HALF_WIDTH, 0.2]}]},
        chest(floors * STAIR_DEPTH + 0.6, landing_z),
        line("FinalLine", floors * STAIR_DEPTH + 1.4),
        {"name": "TopWall", "layer": MAP_LAYER, "position": [0, r(top - 0.1)],
         "components": [{"type": "BoxCollider2D", "size": [2 * TRACK_HALF_WIDTH, 0.2]}]},
    ]
    return {"name": "Stairs", "position": [0, r(y0)], "children": children}


def final_zone(theme, end_type):
    """The final battle, then the road past it: the bridge, the finish line and the goal, and
    for the original game the stairs up to the chest (survival runs on to a plain final line).
    Nothing is stacked above the zone, so all of it lives here."""
    climb = end_type == "FinalBattleZoneClimbStairs"
    children = walls(ZONE_HEIGHT + 12) + [
        # The zone opens the sand from the battle up past the finish, where the crowd runs on.
        {"name": "Zone", "children": [box("EngageZone", 0, 6, 6, 26)]},
    ]
    for node in children[:3]:
        node["position"][1] = 6.0
    children += [zone_label(), tap_meter(), victory_effect()] + bridge(2.2)
    children += [line("FinishLine", 3.5), goal(4.2)]
    if climb:
        children += [bonus_ending(3.9, 1), stairs(5.0),
                     {"name": "EndMarker", "position": [0, 8.0]}]
        final_line = "Stairs/FinalLine"
    else:
        children += [bonus_ending(5.5, 4), line("FinalLine", ZONE_HEIGHT / 2 + 6)]
        final_line = "FinalLine"
    # The engage box reaches the bridge's barrier: a unit held there is still in the battle, and
    # the battle must see it to be won.
    battle_zone = {"type": "BattleZone", "distanceBetweenGuys": 0.5, "yOffset": -2.2, "engageZoneSize": [7, 9.6],
                   "targetUpdateFrequenceSeconds": 0.25, "endLevelMarker": "EndMarker" if climb else "FinishLine"}
    level_end = {"type": "LevelEndManager", "_maxSleepSeconds": 2.0, "_finishLine": "FinishLine",
                 "_finalLine": final_line}
    return {"name": end_type, "components": [battle_zone, level_end], "children": children}


def catalogue(levels, random_levels):
    return json.dumps({"levels": levels, "randomLevels": random_levels}, indent=2) + "\n"


def dumps(node):
    """Indented JSON with short number lists kept on one line."""
    text = json.dumps(node, indent=2)
    return re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]",
                  lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text) + "\n"


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def write_template(resource_path, node):
    write(TEMPLATES / (resource_path + ".json"), dumps(node))


def authored_levels(sheet):
    """Catalogue entries from the designer's sheet: the first level is the digging lesson when
    it is there; a start type other than the default overrides the start section."""
    first = level_sections.TUTORIAL if (TEMPLATES / (level_sections.TUTORIAL + ".json")).exists() else WELCOME
    levels = []
    for index, (path, start_type, _idea) in enumerate(sheet):
        entry = {"resourcePath": "Level/Sections/" + path if path else first, "RaidLevel": 1 + index // 3}
        if start_type:
            entry["overrideInitialSection"] = True
            entry["startType"] = level_sections.START[start_type]
        levels.append(entry)
    return levels


def game_world():
    """The level run's scene objects: world nodes, builder, theme, starting crowd, sand anchor.
    The game scene instantiates it; the run loop spawns the crowd after each build."""
    return {
        "name": "GameWorld",
        "components": [
            {"type": "WorldObject", "guysParentNode": "Guys", "bushParentNode": "Debris",
             "sectionParentNode": "Sections"},
            {"type": "ThemeManager"},
            {"type": "LevelManager", "levelDataSet": "Level/LevelDataSet", "beginLevelPos": [0, 0, 0],
             "levelBackground": "Backdrop/LevelBackground"},
        ],
        "children": [
            {"name": "Guys"},
            {"name": "Debris"},
            {"name": "Sections"},
            # The ground far below the track; it moves to the world's root when the level starts.
            {"name": "Backdrop", "children": [
                {"name": "LevelBackground", "position": [0, 20, 4],
                 "components": [{"type": "WorldParentScript"}],
                 "children": [{"name": "Ground", "scale": [60, 140, 0.1],
                               "components": [{"type": "MeshRenderer", "mesh": "Cube",
                                               "material": "Level/Materials/BackgroundFloor"}]}]}]},
            # Just below the sand's foot (y -2), where the crowd waits for the first swipe: the
            # camera's starting pose frames it there, so the first stroke does not swing the view.
            {"name": "AreaSpawner", "position": [0, -3.5, 0],
             "components": [{"type": "AreaSpawner", "radius": 1.0, "count": 20, "twoGroups": False}]},
            # The sand is 6 wide and 62 tall from here (x -3..3, y -2..60).
            {"name": "ClippableTerrain", "position": [-3, -2, 0],
             "components": [{"type": "ClippableTerrain", "blockSize": 1.0, "simplifyEpsilonPercent": 3.0,
                             "resolutionX": 6, "resolutionY": 62, "depth": 1.0}]},
        ],
    }


SHAKES = {
    # A conquered zone: a heavy thump that settles in about a second.
    "CastleDoor": {"stress": 0.6, "maximumTranslationShake": [0.5, 0.5, 0.2], "maximumAngularShake": [2, 2, 3],
                   "frequency": 18, "traumaExponent": 2, "recoverySpeed": 1.2},
    # A tap of the final battle or an opening gate: a short light tremble.
    "Tap": {"stress": 0.3, "maximumTranslationShake": [0.25, 0.25, 0.1], "maximumAngularShake": [1, 1, 1.5],
            "frequency": 25, "traumaExponent": 2, "recoverySpeed": 2.5},
}


def showcase():
    """A zone armed on its own with nobody to fight, and a crowd spawned on its own: the scene
    piece for showing the bonus ending outside a level build."""
    zone = {"name": "Zone", "position": [0, 7],
            "components": [{"type": "BattleZone", "distanceBetweenGuys": 0.5, "engageZoneSize": [7, 8],
                            "targetUpdateFrequenceSeconds": 0.25},
                           {"type": "AwakeBattleZoneSpawner", "enemiesCount": 0}],
            "children": [zone_label(), bonus_ending(2, 3)]}
    crowd = {"name": "Crowd", "position": [0, 0],
             "components": [{"type": "AreaSpawner", "radius": 1.0, "count": 10, "twoGroups": True},
                            {"type": "AwakeAreaSpawner"}]}
    return {"name": "BonusShowcase", "children": walls(ZONE_HEIGHT + 6) + [zone, crowd]}


def block_template():
    """A block of the switched-off block terrain, for the day it is switched on."""
    return {"name": "Block", "layer": "Grass",
            "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#d9b873"}, {"type": "DestructibleBlock"}]}


# ---- Theme textures: light patterns the theme's colours tint ---------------------------------
TEXTURE_SIZE = 64


def png(width, height, pixel):
    """A PNG of 8-bit RGB from pixel(x, y) -> (r, g, b)."""
    rows = b"".join(b"\x00" + bytes(v for x in range(width) for v in pixel(x, y)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def grey(value):
    v = max(0, min(255, int(255 * value)))
    return (v, v, v)


def noise(seed):
    rng = random.Random(seed)
    return [[rng.random() for _ in range(TEXTURE_SIZE)] for _ in range(TEXTURE_SIZE)]


def pattern(kind, seed):
    """pixel(x, y) of a tileable pattern: every pattern repeats across the texture's edges."""
    grain = noise(seed)
    n = TEXTURE_SIZE
    wave = lambda t, k: math.sin(2 * math.pi * k * t / n)  # noqa: E731
    if kind == "speckle":
        return lambda x, y: grey(0.86 + 0.14 * grain[y][x] ** 3)
    if kind == "dunes":
        return lambda x, y: grey(0.88 + 0.06 * wave(x + 6 * wave(y, 1), 3) + 0.04 * grain[y][x])
    if kind == "planks":
        return lambda x, y: grey(0.78 if y % 16 == 0 else 0.9 + 0.08 * wave(x + 3 * (y // 16), 2) * grain[y // 4][x // 8])
    if kind == "frost":
        return lambda x, y: grey(1.0 if grain[y][x] > 0.97 else 0.9 + 0.05 * grain[(y * 7) % n][(x * 3) % n])
    if kind == "dots":
        return lambda x, y: grey(0.8 if ((x % 16) - 8) ** 2 + ((y % 16) - 8) ** 2 < 12 else 0.96)
    if kind == "flowers":
        return lambda x, y: grey(1.0 if grain[y][x] > 0.985 else 0.88 + 0.08 * grain[y // 2][x // 2])
    if kind == "triangles":
        return lambda x, y: grey(0.82 if (x % 16) < (y % 16) else 0.95)
    if kind == "shimmer":
        return lambda x, y: grey(0.88 + 0.1 * (0.5 + 0.5 * wave(x + y, 4)) * grain[y][x] ** 0.5)
    if kind == "leaves":
        return lambda x, y: grey(0.72 + 0.28 * max(0.0, wave(x, 4) * wave(y, 4)) + 0.1 * grain[y][x] - 0.05)
    if kind == "tiles":
        return lambda x, y: grey(0.8 if x % 32 == 0 or y % 32 == 0 else 0.92 + 0.06 * grain[y][x])
    raise ValueError(kind)


# Each theme's grass, bush and background patterns.
THEME_PATTERNS = {
    "Basic": ("speckle", "leaves", "tiles"), "Desert": ("dunes", "speckle", "dunes"),
    "Viking": ("planks", "leaves", "planks"), "Snowy": ("frost", "frost", "tiles"),
    "Plastic": ("dots", "dots", "tiles"), "Nice": ("flowers", "leaves", "speckle"),
    "Pointy": ("triangles", "leaves", "triangles"), "Golden": ("shimmer", "leaves", "shimmer"),
}


def theme_textures():
    """The textures every theme asset names (<Theme>Grass, <Theme>Bush, <Theme>Background)."""
    for theme, kinds in THEME_PATTERNS.items():
        for part, kind in zip(("Grass", "Bush", "Background"), kinds):
            path = ROOT / "textures" / "Level" / "Themes" / f"{theme}{part}.png"
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(png(TEXTURE_SIZE, TEXTURE_SIZE, pattern(kind, theme + part)))


def main():
    write_template("Level/GameWorld", game_world())
    theme_textures()
    write_template("Block", block_template())
    write_template("Level/Showcase/BonusShowcase", showcase())
    for name, preset in SHAKES.items():
        write(DATA / f"Level/Shakes/{name}.json", dumps({"type": "ShakerPreset", **preset}))
    palette = {"type": "Palette", "name": "Props", "texture": "PropsPalette", "columns": 4, "rows": 2,
               "colors": PROP_PALETTE_COLOURS}
    write(DATA / (PROP_PALETTE + ".json"), dumps(palette))
    for theme in THEMES:
        for start_type in START_TYPES:
            write_template(f"Level/Sections/Zoning/{theme}/{start_type}", start_section(theme, start_type))
        for end_type in END_TYPES:
            write_template(f"Level/Sections/Zoning/{theme}/{end_type}", final_zone(theme, end_type))
    designed = {"Level/Sections/" + name for name in level_sections.SECTIONS}
    missing = sorted(set(GENERATED + RANDOM) - designed)
    if missing:
        raise SystemExit(f"no design for {', '.join(missing)}")
    for name, design in level_sections.SECTIONS.items():
        write_template("Level/Sections/" + name, designed_section("Level/Sections/" + name, design))
    for path in SURVIVAL:
        write_template(path, designed_section(path, survival_design(int(path.rsplit("SU", 1)[1]))))
    write_template(WELCOME, welcome_section())

    default_random = ["Level/Sections/" + path for path in level_sections.RANDOM_LEVELS]
    write(DATA / "Level/Catalogues/Default.txt", catalogue(authored_levels(level_sections.DEFAULT), default_random))
    write(DATA / "Level/Catalogues/DefaultEasierOnboarding.txt",
          catalogue(authored_levels(level_sections.EASIER), default_random))
    write(DATA / "Level/Catalogues/QorRandomOnly.txt", catalogue([], RANDOM))
    # The standard and churn catalogues play the default sequence.
    data_set = {
        "type": "LevelDataSet",
        "defaultDatabaseJson": "Level/Catalogues/Default",
        "levelDatabaseJsons": [
            {"levelDatabaseName": "Default", "database": "Level/Catalogues/Default"},
            {"levelDatabaseName": "DefaultEasierOnboarding", "database": "Level/Catalogues/DefaultEasierOnboarding"},
            {"levelDatabaseName": "QorStandardLevels", "database": "Level/Catalogues/Default"},
            {"levelDatabaseName": "QorRandomOnly", "database": "Level/Catalogues/QorRandomOnly"},
            {"levelDatabaseName": "FixedChurn", "database": "Level/Catalogues/Default"},
        ],
    }
    write(DATA / "Level/LevelDataSet.json", dumps(data_set))
    gate_theme = {
        "type": "GrowthEffectorTheme",
        "_colors": [{"_multiplier": value, "_color": colour} for value, colour in GATE_COLOURS.items()],
        "_subtractColor": SUBTRACT_COLOUR, "_fallback": "#90caf9", "_alpha": 0.75,
    }
    write(DATA / (GATE_THEME + ".json"), dumps(gate_theme))


if __name__ == "__main__":
    main()
