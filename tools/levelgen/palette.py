"""Colours of the office look: muted walls and floors, warm wood, green plants, bright accents
for the things a player should notice (doors, safes, hazards)."""

CARPET = "#5b6675"
CARPET_WARM = "#7a6a5c"
CARPET_PATTERN = "#4d5765"
TILES = "#c9c3b6"
TILES_LINE = "#a9a397"
CONCRETE = "#9a9a96"
CONCRETE_DARK = "#7c7c78"
WAREHOUSE_FLOOR = "#8d8f88"
HAZARD_STRIPE = "#d8b23a"

WALL = "#e4e0d6"
WALL_ACCENT = "#9fb7c9"
WALL_WARM = "#d9c7a8"
OUTER_WALL = "#c8c3b8"
GLASS = [0.62, 0.78, 0.86, 0.45]
RAILING = "#5c6066"
PILLAR = "#b7b2a8"

DESK = "#b08a5c"
DESK_WHITE = "#e8e6e1"
SCREEN = "#1d2a3a"
SCREEN_GLOW = "#5fa7d9"
CHAIR = "#2f3136"
CABINET = "#8b9096"
SOFA = "#6b4c7a"
TABLE = "#8e6a45"
COUNTER = "#d6d2c8"
SHELF = "#d9862b"
SHELF_BOARD = "#6f7378"
PALLET = "#a07a4a"
CRATE = "#b9925c"
CLOSET = "#6d5a48"

POT = "#8a4f32"
LEAVES = "#3f8a43"
SAFE = "#3e4a52"
SAFE_DOOR = "#b8a04a"
COMPUTER = "#2a2d31"
DOOR = "#7b4f2c"
DOOR_GLASS = [0.55, 0.72, 0.8, 0.55]
ROLLER = "#9ba3a8"
PUDDLE = [0.25, 0.45, 0.7, 0.75]
HOLE = "#141414"
FIRE_BIN = "#4a4d50"
FLAME = [1.0, 0.55, 0.1, 1.0]
SMOKE = [0.3, 0.3, 0.3, 0.0]
HATCH = "#55606a"
ELEVATOR = "#a6adb3"
LAMP = "#fff4d6"
