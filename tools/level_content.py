#!/usr/bin/env python3
"""Writes the level content the builder reaches: catalogues, start sections and final zones of
every theme, the generated main sections, the random-level and survival sections.

Run from anywhere: python3 tools/level_content.py. The output is checked in; edit this script and
run it again rather than editing the JSON by hand. Layouts are drawn from a generator seeded by
the section's path, so a run always writes the same files.
"""
import json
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


def main_section(path, kind):
    rng = random.Random(path)
    height = 20
    children = walls(height) + [{"name": "Sand", "children": markers(kind, rng, height)}]
    if kind == "LargeKnights":
        # The large-knight pick-ups (spawners) join this zone as the course objects land.
        children.append({"name": "KnightZone", "position": [0, r(rng.uniform(-4, 4))],
                         "components": [{"type": "SpawnZone"}]})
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
        {"name": "Zone", "children": [box("EngageZone", 0, 0, 6, 6)]},
        line("FinishLine", ZONE_HEIGHT / 2 + 1),
        line("FinalLine", ZONE_HEIGHT / 2 + 6),
    ]
    for node in children[:3]:
        node["position"][1] = 6.0
    if end_type == "FinalBattleZoneClimbStairs":
        children.append({"name": "Pyramid", "position": [0, ZONE_HEIGHT / 2 + 4],
                         "children": [{"name": f"Floor{i}", "position": [0, i * 1.2]} for i in range(1, 6)]})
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


if __name__ == "__main__":
    main()
