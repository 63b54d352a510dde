#!/usr/bin/env python3
"""Writes the level content the builder reaches: catalogues, start sections and final zones of
every theme, the generated main sections, the random-level and survival sections.

Run from anywhere: python3 tools/level_content.py. The output is checked in; edit this script and
run it again rather than editing the JSON by hand. Layouts are drawn from a generator seeded by
the section's path, so a run always writes the same files.
"""
import json
import math
import random
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "content"
TEMPLATES = ROOT / "templates"
DATA = ROOT / "data"

THEMES = ["Basic", "Desert", "Viking", "Snowy", "Plastic", "Nice", "Pointy", "Golden"]
START_TYPES = ["InitialSection1", "InitialSection20", "InitialSection5", "i2x2"]
# The builder only ever picks these two (original game, survival).
END_TYPES = ["FinalBattleZoneClimbStairs", "FinalBattleZoneNoMulti"]
TRACK_HALF_WIDTH = 3.5
MAP_LAYER = "Map"
# Each theme's own colours: walls and the floor behind the track.
PALETTES = {
    "Basic": ("#8a6f4e", "#c9b48a"), "Desert": ("#b5835a", "#e8c98f"), "Viking": ("#5d6b78", "#a7b3b8"),
    "Snowy": ("#9fb7c9", "#eef4f7"), "Plastic": ("#d0486a", "#f2c14e"), "Nice": ("#6aa84f", "#cfe8a9"),
    "Pointy": ("#6b4f8a", "#c2b0d8"), "Golden": ("#b8932d", "#f3dc8a"),
}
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


def walls(height, theme="Basic"):
    wall_colour, floor_colour = PALETTES[theme]

    def wall(name, x):
        # A static body of the wall's own box: the object's scale sizes the unit box.
        return {"name": name, "layer": MAP_LAYER, "position": [x, 0, 0], "scale": [0.2, height, 1],
                "components": [{"type": "BoxCollider2D"}, {"type": "MeshRenderer", "mesh": "Cube", "color": wall_colour}]}

    return [
        wall("WallLeft", -TRACK_HALF_WIDTH - 0.1),
        wall("WallRight", TRACK_HALF_WIDTH + 0.1),
        # The floor is the backdrop the crowd runs over, not a body.
        {"name": "Floor", "layer": MAP_LAYER, "position": [0, 0, 0.5], "scale": [2 * TRACK_HALF_WIDTH, height, 0.1],
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": floor_colour}]},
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
             "children": [label("?")]},
            {"name": "Subtractor", "components": [
                {"type": "GrowthSubtractor", "_valueText": ["Label"], "_valuePrefix": "-", "_theme": GATE_THEME,
                 "_backgrounds": ["../Panel"], "_toogleable": ["Spikes"], "_duration": 0.05}],
             "children": [label("?"),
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
    return obstacle(name, x, y, (length, 0.3),
                    [{"type": "ObstacleRotator", "_degreesPerSecond": r(rng.choice([-1, 1]) * rng.uniform(60, 120)),
                      "_disableOnGuyTouch": False},
                     {"type": "ObstacleKiller", "_disableOnGuyTouch": False}],
                    rotation=rng.uniform(0, 180), colour=DANGER_COLOUR)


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
                          "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": "#8d8d8d"}]}]}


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


def markers(kind, rng, height):
    """Open-sand markers for one section: where the sand starts dug when the section is built."""
    half = height / 2
    out = []
    if kind == "Bonus":
        # One long lane up the middle: bonus stretches are for running, not digging.
        out.append(box("Lane", 0, 0, rng.uniform(1.2, 2.0), height - 2))
    elif kind == "Physics":
        for i in range(rng.randint(3, 5)):
            y = -half + 2 + i * (height - 4) / 4
            out.append(box(f"Cut{i + 1}", rng.uniform(-2, 2), y, rng.uniform(1.0, 2.5), rng.uniform(0.6, 1.2),
                           rng.uniform(-45, 45)))
    elif kind == "LargeKnights":
        out.append(box("Path", rng.uniform(-1.5, 1.5), -half / 2, 1.4, half))
        out.append(circle("Pocket", rng.uniform(-2, 2), half / 2, rng.uniform(0.8, 1.4)))
    elif kind == "Pivot":
        side = rng.choice([-1, 1])
        for i in range(4):
            y = -half + 2.5 + i * (height - 5) / 3
            out.append(circle(f"Turn{i + 1}", side * rng.uniform(1.0, 2.2), y, rng.uniform(0.6, 1.0)))
            side = -side
    else:  # random and survival stretches mix both shapes
        for i in range(rng.randint(2, 4)):
            y = rng.uniform(-half + 1.5, half - 1.5)
            if rng.random() < 0.5:
                out.append(box(f"Cut{i + 1}", rng.uniform(-2, 2), y, rng.uniform(0.8, 2.0), rng.uniform(0.6, 1.5),
                               rng.uniform(-60, 60)))
            else:
                out.append(circle(f"Hole{i + 1}", rng.uniform(-2, 2), y, rng.uniform(0.5, 1.1)))
    for node in out:
        x = node["position"][0]
        node["position"][0] = r(max(-SAND_HALF_WIDTH, min(SAND_HALF_WIDTH, x)))
    return out


def hazard(index, y, rng, choices):
    kind = rng.choice(choices)
    # Off the middle lane: a crowd running straight up loses its edge, a careless path loses more.
    x = rng.choice([-1, 1]) * rng.uniform(1.2, 2.2)
    name = f"{kind.capitalize()}{index}"
    if kind == "spikes":
        return spikes(name, x + (0.5 if x > 0 else -0.5), y, rng.uniform(1.2, 2.0))
    if kind == "bumper":
        return bumper(name, x, y)
    if kind == "tilter":
        return tilter(name, x, y, rng.uniform(2.0, 3.0), rng)
    if kind == "slider":
        return slider(name, 0, y, rng)
    if kind == "boulder":
        return boulder(name, x, y)
    if kind == "hole":
        return hole(name, x + (0.4 if x > 0 else -0.4), y, rng.uniform(0.5, 0.8))
    if kind == "deathzone":
        return death_zone(name, rng.choice([-2.5, 2.5]), y, 2.0, 1.2)
    if kind == "mover":
        return mover(name, x * 0.5, y, rng)
    if kind == "sweeper":
        return sweeper(name, x, y, rng.uniform(1.6, 2.2), rng)
    raise ValueError(kind)


PHYSICS_HAZARDS = ["spikes", "bumper", "tilter", "slider", "boulder", "hole", "deathzone", "mover"]
ALL_HAZARDS = PHYSICS_HAZARDS + ["sweeper"]


def mid_battle(name, y, count):
    """A group of enemies on the track, engaged when the crowd reaches its trigger below it."""
    return {"name": name, "position": [0, r(y)],
            "components": [{"type": "MidBattleZone", "enemiesCount": count, "spawnRadius": 1.2}],
            "children": [{"name": "Engage", "layer": "Interactable", "position": [0, -2.5],
                          "components": [{"type": "BoxCollider2D", "isTrigger": True}, {"type": "EngageZoneTrigger"},
                                         {"type": "BoxEngageZone", "width": 6, "height": 2, "rotationDegrees": 0,
                                          "trigger": "."}]}]}


def archer_zone(name, y, count):
    """Enemy archers in a ring, shooting at the crowd as it comes; engaged once it is near."""
    return {"name": name, "position": [0, r(y)],
            "components": [{"type": "ArcherZone", "enemiesCount": count, "enemyRows": 0, "spawnRadius": 1.2}],
            "children": [{"name": "Engage", "layer": "Interactable", "position": [0, -1],
                          "components": [{"type": "CircleCollider2D", "isTrigger": True}, {"type": "EngageZoneTrigger"},
                                         {"type": "CircleEngageZone", "radius": 2.5, "trigger": "."}]}]}


def course(kind, rng):
    """The course objects of one 20-tall section, bottom (y -10) to top (y 10): each stretch has
    at least one gate choice, so a good path grows the crowd and a bad one costs it."""
    if kind == "Bonus":
        out = gate_pair(1, -5, rng)
        out.append(coin_row(1, rng.uniform(-2, 2), -2, rng.randint(4, 6)))
        out.append(coin_row(2, rng.uniform(-2, 2), 2.5, rng.randint(4, 6)))
        if rng.random() < 0.5:
            out += gate_pair(2, 7, rng, hard=True)
        else:
            out.append(coin_row(3, rng.uniform(-2, 2), 6.5, 4))
        return out
    if kind == "Physics":
        out = gate_pair(1, -7, rng)
        for i, y in enumerate([-3, 1, 5, 8][: rng.randint(3, 4)]):
            out.append(hazard(i + 1, y, rng, PHYSICS_HAZARDS))
        out.append(coin_row(1, rng.choice([-2.8, 2.8]), -4, 3))
        return out
    if kind == "LargeKnights":
        out = [spawn_zone("SpawnZone", -6, rng, rng.randint(4, 6)),
               knight_pickup("KnightPickup", rng.uniform(-2, 2), -1, rng.uniform(-30, 30))]
        out += gate_pair(1, 3, rng)
        out.append(hazard(1, 7, rng, ["hole", "spikes", "bumper"]))
        # The picked-up knight earns its keep against a few archers at the top.
        out.append(archer_zone("Archers", 9, rng.randint(3, 5)))
        return out
    if kind == "Pivot":
        side = rng.choice([-1, 1])
        out = gate_pair(1, -6, rng)
        out.append(sweeper("Sweeper1", side * rng.uniform(1.4, 2.0), -1.5, rng.uniform(1.6, 2.2), rng))
        out.append(sweeper("Sweeper2", -side * rng.uniform(1.4, 2.0), 3.5, rng.uniform(1.6, 2.2), rng))
        out.append(coin_row(1, rng.uniform(-2, 2), 6, 4))
        if rng.random() < 0.5:
            out.append(hazard(3, 8.5, rng, ["tilter", "bumper"]))
        return out
    # Random and survival stretches mix every family.
    out = gate_pair(1, -7, rng)
    slots = [-3, 1, 5, 8]
    rng.shuffle(slots)
    for i, y in enumerate(sorted(slots[:3])):
        roll = rng.random()
        if roll < 0.6:
            out.append(hazard(i + 1, y, rng, ALL_HAZARDS))
        elif roll < 0.8:
            out.append(coin_row(i + 1, rng.uniform(-2, 2), y - 1, 3))
        elif roll < 0.9:
            out.append(spawn_zone(f"SpawnZone{i + 1}", y, rng, 3))
        else:
            out.append(mid_battle(f"MidBattle{i + 1}", y, rng.randint(3, 6)))
    return out


def main_section(path, kind):
    rng = random.Random(path)
    height = 20
    children = walls(height) + [{"name": "Sand", "children": markers(kind, rng, height)}]
    children.append({"name": "Course", "children": course(kind, rng)})
    return {"name": path.rsplit("/", 1)[1], "components": [{"type": "Section", "sectionType": "Mid", "height": height}],
            "children": children}


def start_section(theme, start_type):
    height = 20
    # A start section keeps its own position: it ends at y 0, where the main section begins.
    return {"name": start_type, "position": [0, -height / 2, 0],
            "components": [{"type": "Section", "sectionType": "Initial", "height": height}],
            "children": walls(height, theme) + [{"name": "Sand", "children": [box("SpawnClearing", 0, -4, 3, 3)]}]}


def final_zone(theme, end_type):
    def line(name, y):
        # A trigger across the track that tells the level end which units crossed.
        return {"name": name, "position": [0, y], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [2 * TRACK_HALF_WIDTH, 0.5]},
            {"type": "Trigger2DListener"}]}

    # Past the battle the track runs on: everything after it lives in this template.
    children = walls(ZONE_HEIGHT + 12, theme) + [
        # The zone opens the sand from the battle up past the finish, where the crowd runs on.
        {"name": "Zone", "children": [box("EngageZone", 0, 6, 6, 26)]},
        line("FinishLine", ZONE_HEIGHT / 2 + 1),
        line("FinalLine", ZONE_HEIGHT / 2 + 6),
    ]
    for node in children[:3]:
        node["position"][1] = 6.0
    if end_type == "FinalBattleZoneClimbStairs":
        children.append({"name": "Pyramid", "position": [0, ZONE_HEIGHT / 2 + 4],
                         "children": [{"name": f"Floor{i}", "position": [0, i * 1.2],
                                       "children": [coin_band(i, i, 2 * TRACK_HALF_WIDTH - 0.4)]}
                                      for i in range(1, 6)]})
    # Conquest lowers the zone's drawbridge, which plays its lowering sound and the win music.
    children.append({"name": "Drawbridge", "position": [0, ZONE_HEIGHT / 2], "components": [
        {"type": "BattleZoneBridge", "startingDegrees": 0, "targetDegrees": 0, "lowerSeconds": 1.0,
         "audioSource": "."},
        {"type": "AudioSource", "clip": "bridge", "outputGroup": "SFX", "volume": 0.6}]})
    battle_zone = {"type": "BattleZone", "distanceBetweenGuys": 0.5, "engageZoneSize": [6, 6],
                   "targetUpdateFrequenceSeconds": 0.25, "endLevelMarker": "FinishLine"}
    level_end = {"type": "LevelEndManager", "_maxSleepSeconds": 1.0, "_finishLine": "FinishLine", "_finalLine": "FinalLine"}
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


def opening():
    """The authored first twenty levels; entry 12 is left to the generator."""
    paths = [
        "Pivot/PivotSection2", "LargeKnights/lkn1", "Random/R1", "Physics/ph1", "Bonus/Bonus1",
        "Pivot/PivotSection3", "Random/R2", "Physics/ph2", "LargeKnights/lkn2", "Random/R3",
        "Pivot/PivotSection4", "Physics/ph3", "", "LargeKnights/lkn3", "Bonus/Bonus2",
        "Random/R4", "Pivot/PivotSection5", "Physics/ph4", "Random/R5", "LargeKnights/lkn4",
    ]
    levels = []
    for index, path in enumerate(paths):
        entry = {"RaidLevel": 1 + index // 3}
        if path:
            entry["resourcePath"] = "Level/Sections/" + path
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
            {"type": "LevelManager", "levelDataSet": "Level/LevelDataSet", "beginLevelPos": [0, 0, 0]},
        ],
        "children": [
            {"name": "Guys"},
            {"name": "Debris"},
            {"name": "Sections"},
            # In the start section's clearing (the start section spans y -20..0).
            {"name": "AreaSpawner", "position": [0, -14, 0],
             "components": [{"type": "AreaSpawner", "radius": 1.0, "count": 20, "twoGroups": False}]},
            # The sand is 6 wide and 62 tall from here (x -3..3, y -2..60).
            {"name": "ClippableTerrain", "position": [-3, -2, 0],
             "components": [{"type": "ClippableTerrain", "blockSize": 1.0, "simplifyEpsilonPercent": 3.0,
                             "resolutionX": 6, "resolutionY": 62, "depth": 1.0}]},
        ],
    }


def main():
    write_template("Level/GameWorld", game_world())
    for theme in THEMES:
        for start_type in START_TYPES:
            write_template(f"Level/Sections/Zoning/{theme}/{start_type}", start_section(theme, start_type))
        for end_type in END_TYPES:
            write_template(f"Level/Sections/Zoning/{theme}/{end_type}", final_zone(theme, end_type))
    for path in GENERATED:
        write_template(path, main_section(path, path.split("/")[2]))
    for path in RANDOM + SURVIVAL:
        write_template(path, main_section(path, "Mixed"))

    default_random = RANDOM + ["Level/Sections/Physics/ph5", "Level/Sections/Pivot/PivotSection6"]
    easier = opening()
    # A gentler start: two more running stretches before the first physics section.
    easier[2] = {"resourcePath": "Level/Sections/Bonus/Bonus3", "RaidLevel": 1}
    easier[3] = {"resourcePath": "Level/Sections/Pivot/PivotSection7", "RaidLevel": 1}
    write(DATA / "Level/Catalogues/Default.txt", catalogue(opening(), default_random))
    write(DATA / "Level/Catalogues/DefaultEasierOnboarding.txt", catalogue(easier, default_random))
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
