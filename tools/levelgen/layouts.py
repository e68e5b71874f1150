"""The five kinds of building the levels are made of. Each fills a Plan: floors, walls with door
gaps, rooms and their furniture. All of them keep every part of the floor reachable: each room
has at least one doorway, and furniture keeps a walkway round it."""

import furniture as F
import palette as P
from plan import Rect, STEP_RISE, STEP_TREAD, WALL_THICKNESS, centered

HALF_WALL = WALL_THICKNESS / 2
DOOR_WIDTHS = (1.8, 2.0, 2.2)


def split(total, target, rng, minimum):
    """Widths that add up to `total`, each about `target` and at least `minimum`."""
    count = max(1, int(round(total / target)))
    while count > 1 and total / count < minimum:
        count -= 1
    weights = [rng.uniform(0.8, 1.2) for _ in range(count)]
    scale = total / sum(weights)
    return [w * scale for w in weights]


def door_offset(length, rng, width):
    """Where along a wall of `length` a doorway of `width` goes: away from the ends."""
    edge = width / 2 + 1.0
    if length <= 2 * edge:
        return length / 2
    return rng.uniform(edge, length - edge)


def furnish(plan, rng, rect, kind, y=0.0):
    """Furniture for one room (rect = the room between wall centre lines)."""
    inner = rect.inset(HALF_WALL + 0.02)
    plan.rooms.append((rect, y, kind))
    if kind == "meeting":
        turned = rect.d > rect.w
        length = min(5.0, (rect.d if turned else rect.w) - 5.0)
        if length >= 2.4:
            F.meeting_table(plan, rect.cx, rect.cz, length, turned, y)
        F.cabinet(plan, inner.x0 + 0.7, inner.z1 - 0.3, y=y)
    elif kind == "office":
        z = inner.z0 + 1.9
        while z < inner.z1 - 1.6:
            x = inner.x0 + 3.4
            while x < inner.x1 - 3.0:
                F.desk_row(plan, x, z, 4.8, rng.random() < 0.5, y)
                x += 6.6
            z += 3.8
        F.cabinet(plan, inner.x1 - 0.7, inner.z1 - 0.3, y=y)
    elif kind == "storage":
        for i in range(int((inner.w - 1) // 1.3)):
            if rng.random() < 0.75:
                F.cabinet(plan, inner.x0 + 0.7 + i * 1.3, inner.z1 - 0.3, y=y)
        F.closet(plan, inner.x1 - 0.4, inner.cz, turned=True, y=y)
        F.pallet_stack(plan, rect.cx, rect.cz, rng.uniform(0.8, 1.6), y)
    elif kind == "break":
        F.counter(plan, inner.cx, inner.z1 - 0.45, min(5.0, inner.w - 3), y=y)
        F.sofa(plan, rect.cx - 1.5, rect.cz - 0.5, y=y)
        F.sofa(plan, inner.x0 + 0.45, rect.cz, turned=True, y=y)
    elif kind == "open":
        desk_grid(plan, rng, inner.inset(1.0), y)


def desk_grid(plan, rng, area, y=0.0, fill=0.8, step_x=7.6, step_z=6.6):
    """Desk pods on a loose grid, some cells left for copiers, closets or nothing."""
    nx, nz = max(1, int(area.w // step_x)), max(1, int(area.d // step_z))
    ox = area.x0 + (area.w - (nx - 1) * step_x) / 2
    oz = area.z0 + (area.d - (nz - 1) * step_z) / 2
    for i in range(nx):
        for j in range(nz):
            cx, cz = ox + i * step_x, oz + j * step_z
            r = rng.random()
            if r < fill:
                F.desk_pod(plan, cx, cz, turned=(i + j) % 3 == 0, y=y, white=(j % 2 == 1))
            elif r < fill + 0.08:
                F.copier(plan, cx, cz, y)


def room_strip(plan, rng, x0, x1, z_front, z_back, kinds, y=0.0, target=12.0):
    """A row of rooms between the wall at z_front (with one doorway per room) and z_back (an
    outer wall already built), divided by walls across."""
    widths = split(x1 - x0, target, rng, 8.0)
    gaps, rooms, x = [], [], x0
    for i, w in enumerate(widths):
        gaps.append((x - x0 + door_offset(w, rng, 2.0), rng.choice(DOOR_WIDTHS)))
        if i:
            plan.wall(x, z_front, x, z_back, y=y)
        rooms.append((Rect(x, z_front, x + w, z_back), rng.choice(kinds)))
        x += w
    plan.wall(x0, z_front, x1, z_front, gaps, y=y)
    # Furniture last, so it keeps clear of every doorway.
    for rect, kind in rooms:
        furnish(plan, rng, rect, kind, y)


# --- open-plan office --------------------------------------------------------------------------

def open_office(plan, rng, options):
    b = plan.bounds
    plan.floor("Ground", b, color=P.CARPET, patternColor=P.CARPET_PATTERN, patternScale=1.5)
    plan.outer_walls(b)
    depth = options.get("room_depth", 9.0)
    room_strip(plan, rng, b.x0, b.x1, b.z1 - depth, b.z1, ("meeting", "meeting", "office", "storage"))
    kitchen = Rect(b.x0, b.z0, b.x0 + 14, b.z0 + 12)
    plan.marking("Kitchen", kitchen.inset(HALF_WALL), 0, P.TILES, pattern="Checker", patternColor=P.TILES_LINE,
                 patternScale=1)
    F.counter(plan, kitchen.cx, b.z0 + HALF_WALL + 0.47, 8.0)
    F.sofa(plan, kitchen.cx, kitchen.z1 - 3.0)
    F.counter(plan, 0, b.z0 + 7.0, 5.0)  # reception
    pillars = options.get("pillars", 16.0)
    desks = Rect(b.x0 + 2, b.z0 + 2, b.x1 - 2, b.z1 - depth - 2.5)
    if pillars:
        x = -pillars * int(b.w / 2 / pillars)
        while x < b.x1 - 4:
            z = -pillars * int(b.d / 2 / pillars)
            while z < b.z1 - depth - 4:
                if b.inset(4).contains(x, z):
                    F.pillar(plan, x, z)
                z += pillars
            x += pillars
    desk_grid(plan, rng, desks, fill=options.get("fill", 0.75))


# --- corridors with rooms ----------------------------------------------------------------------

def corridor_offices(plan, rng, options):
    b = plan.bounds
    cw = options.get("corridor", 5.0)
    plan.floor("Ground", b, color=P.CARPET_WARM, patternColor=P.CARPET, patternScale=1.2)
    plan.marking("CorridorEW", Rect(b.x0, -cw / 2, b.x1, cw / 2), 0, P.TILES, pattern="Checker",
                 patternColor=P.TILES_LINE, patternScale=1)
    plan.marking("CorridorNS", Rect(-cw / 2, b.z0, cw / 2, b.z1), 0, P.TILES, pattern="Checker",
                 patternColor=P.TILES_LINE, patternScale=1)
    plan.outer_walls(b)
    kinds = ("office", "office", "open", "meeting", "storage", "break")
    for sx in (-1, 1):
        for sz in (-1, 1):
            x0, x1 = (cw / 2, b.x1) if sx > 0 else (b.x0, -cw / 2)
            z_corr, z_out = sz * cw / 2, (b.z1 if sz > 0 else b.z0)
            quadrant(plan, rng, x0, x1, z_corr, z_out, sx, kinds)


def quadrant(plan, rng, x0, x1, z_corr, z_out, sx, kinds):
    """Front rooms on the east-west corridor, back rooms behind them; doorways between the
    rows, along the corridors and now and then between neighbours."""
    depth = abs(z_out - z_corr)
    sz = 1 if z_out > z_corr else -1
    z_mid = z_corr + sz * depth * rng.uniform(0.45, 0.55)
    widths = split(x1 - x0, 13.0, rng, 9.0)
    front_gaps, mid_gaps, rooms, x = [], [], [], x0
    for i, w in enumerate(widths):
        front_gaps.append((x - x0 + door_offset(w, rng, 2.0), rng.choice(DOOR_WIDTHS)))
        mid_gaps.append((x - x0 + door_offset(w, rng, 2.0), rng.choice(DOOR_WIDTHS)))
        if i:
            for za, zb in ((z_corr, z_mid), (z_mid, z_out)):
                gaps = [(door_offset(abs(zb - za), rng, 2.0), 1.8)] if rng.random() < 0.35 else []
                plan.wall(x, min(za, zb), x, max(za, zb), gaps)
        for za, zb in ((z_corr, z_mid), (z_mid, z_out)):
            rooms.append((Rect(x, za, x + w, zb), rng.choice(kinds)))
        x += w
    plan.wall(x0, z_corr, x1, z_corr, front_gaps)
    plan.wall(x0, z_mid, x1, z_mid, mid_gaps)
    # The wall along the north-south corridor, with doorways into the rooms next to it.
    x_side = x0 if sx > 0 else x1
    gaps = []
    for za, zb in ((z_corr, z_mid), (z_mid, z_out)):
        if rng.random() < 0.6:
            lo = min(za, zb) - min(z_corr, z_out)
            gaps.append((lo + door_offset(abs(zb - za), rng, 2.0), 2.0))
    plan.wall(x_side, min(z_corr, z_out), x_side, max(z_corr, z_out), gaps)
    # Furniture last, so it keeps clear of every doorway.
    for rect, kind in rooms:
        furnish(plan, rng, rect, kind)


# --- open hall with pillars --------------------------------------------------------------------

def pillar_hall(plan, rng, options):
    b = plan.bounds
    plan.floor("Ground", b, color=P.TILES, pattern="Checker", patternColor=P.TILES_LINE, patternScale=0.5)
    plan.outer_walls(b, color=P.WALL_WARM)
    side = options.get("side_rooms", 9.0)
    # Side rooms along the west wall, opening east into the hall.
    depths = split(b.d, 11.0, rng, 8.0)
    z, gaps, rooms = b.z0, [], []
    for i, d in enumerate(depths):
        gaps.append((z - b.z0 + door_offset(d, rng, 2.0), rng.choice(DOOR_WIDTHS)))
        if i:
            plan.wall(b.x0, z, b.x0 + side, z)
        rooms.append((Rect(b.x0, z, b.x0 + side, z + d), rng.choice(("storage", "break", "meeting"))))
        z += d
    plan.wall(b.x0 + side, b.z0, b.x0 + side, b.z1, gaps)
    for rect, kind in rooms:
        furnish(plan, rng, rect, kind)
    hall = Rect(b.x0 + side, b.z0, b.x1, b.z1)
    stage = centered(hall.cx, b.z1 - 5, min(18.0, hall.w * 0.4), 6.0)
    plan.floor("Stage", stage, y=0.3, color=P.TABLE, pattern="Stripes", patternColor=P.DESK, thickness=0.3)
    plan.block(stage, 0.0)
    spacing = options.get("pillars", 10.0)
    x = hall.x0 + spacing / 2
    while x < hall.x1 - 2:
        z = b.z0 + spacing / 2
        while z < b.z1 - 2:
            F.pillar(plan, x, z, size=1.2)
            z += spacing
        x += spacing
    for _ in range(options.get("booths", 6)):
        p = plan.free_point(rng, 0, 3.5, hall.inset(4))
        if p:
            booth(plan, rng, p[0], p[2])
    for _ in range(options.get("lounges", 4)):
        p = plan.free_point(rng, 0, 2.5, hall.inset(3))
        if p:
            F.sofa(plan, p[0], p[2], turned=rng.random() < 0.5)


def booth(plan, rng, cx, cz):
    """Two low screens with a table between them."""
    along_x = rng.random() < 0.5
    for s in (-1, 1):
        if along_x:
            F.partition(plan, cx, cz + s * 1.6, 3.0, True, margin=0.3)
        else:
            F.partition(plan, cx + s * 1.6, cz, 3.0, False, margin=0.3)
    F.meeting_table(plan, cx, cz, 2.4, turned=not along_x, margin=0.3)


# --- two floors --------------------------------------------------------------------------------

UPPER_Y = 3.0
RAMP_RUN = 10.0


def two_floor(plan, rng, options):
    """A lobby open to the roof in the south, two floors of offices in the north joined by ramps
    and stairs that climb to the upper floor's open edge, which has a railing."""
    b = plan.bounds
    plan.floor("Ground", b, color=P.CARPET, patternColor=P.CARPET_PATTERN, patternScale=1.5)
    plan.outer_walls(b)
    z_edge = b.z1 - b.d * options.get("upper", 0.6)
    upper = Rect(b.x0, z_edge, b.x1, b.z1)
    plan.upper = (upper, UPPER_Y)
    plan.floor("Upper", upper, y=UPPER_Y, color=P.TILES, pattern="Checker", patternColor=P.TILES_LINE,
               patternScale=0.5, thickness=0.2)
    # Outer walls upstairs on three sides; the south edge is open to the lobby, behind a railing.
    plan.wall(upper.x0, upper.z1, upper.x1, upper.z1, y=UPPER_Y, color=P.OUTER_WALL)
    plan.wall(upper.x0, upper.z0, upper.x0, upper.z1, y=UPPER_Y, color=P.OUTER_WALL)
    plan.wall(upper.x1, upper.z0, upper.x1, upper.z1, y=UPPER_Y, color=P.OUTER_WALL)
    # Ramps and stairs stand in the lobby against the upper floor's edge.
    rail_gaps = []
    count = options.get("links", 2)
    for i in range(count):
        x = b.x0 + b.w * (i + 0.5) / count + rng.uniform(-2, 2)
        if i % 2 == 0:
            run, width = RAMP_RUN, 3.0
            plan.ramp("Ramp_%d" % (i // 2 + 1), (x, z_edge - run), "+z", run, UPPER_Y, width)
        else:
            run, width = UPPER_Y / STEP_RISE * STEP_TREAD, 2.4
            plan.stairs("Stairs_%d" % (i // 2 + 1), (x, z_edge - run), "+z", UPPER_Y, width)
        rail_gaps.append((x - b.x0, width + 0.2))
        # Keep the landings clear at both ends.
        plan.block(centered(x, z_edge + 1.5, width + 1.0, 3.0), UPPER_Y)
        plan.block(centered(x, z_edge - run - 1.2, width + 1.0, 2.4), 0.0)
    plan.railing(b.x0, z_edge + 0.06, b.x1, z_edge + 0.06, UPPER_Y, rail_gaps)
    # Ground floor under the upper floor: rooms along the north wall, desks in front of them.
    depth = options.get("room_depth", 9.0)
    room_strip(plan, rng, b.x0, b.x1, b.z1 - depth, b.z1, ("office", "meeting", "storage", "break"))
    desk_grid(plan, rng, Rect(b.x0 + 2, z_edge + 1.5, b.x1 - 2, b.z1 - depth - 2.5), fill=0.6)
    # Lobby.
    F.counter(plan, 0, b.z0 + 6.0, 6.0)
    for _ in range(options.get("lounges", 4)):
        p = plan.free_point(rng, 0, 2.5, Rect(b.x0 + 3, b.z0 + 3, b.x1 - 3, z_edge - 12))
        if p:
            F.sofa(plan, p[0], p[2], turned=rng.random() < 0.5)
    # Upper floor: rooms along the north wall and an open office.
    room_strip(plan, rng, b.x0, b.x1, b.z1 - depth, b.z1, ("office", "meeting", "open"), y=UPPER_Y)
    desk_grid(plan, rng, Rect(b.x0 + 2, z_edge + 3.5, b.x1 - 2, b.z1 - depth - 2.5), y=UPPER_Y, fill=0.6)


# --- warehouse ---------------------------------------------------------------------------------

def warehouse(plan, rng, options):
    b = plan.bounds
    plan.floor("Ground", b, color=P.WAREHOUSE_FLOOR, pattern="Noise", patternColor=P.CONCRETE_DARK, patternScale=0.8)
    plan.outer_walls(b, color=P.CONCRETE)
    dock = Rect(b.x0, b.z0, b.x1, b.z0 + 11)
    plan.marking("DockLine", Rect(b.x0 + 1, dock.z1 - 0.15, b.x1 - 1, dock.z1 + 0.15), 0, P.HAZARD_STRIPE,
                 pattern="Stripes", patternColor=P.CHAIR, patternScale=2)
    # The office in the north-east corner: two rooms, a roll-up door into the hall.
    ow, od = options.get("office", (20.0, 14.0))
    office = Rect(b.x1 - ow, b.z1 - od, b.x1, b.z1)
    plan.wall(office.x0, office.z0, office.x1, office.z0, [(ow * 0.3, 2.4)])
    plan.wall(office.x0, office.z0, office.x0, office.z1, [(od * 0.5, 2.0)])
    plan.wall(office.cx, office.z0, office.cx, office.z1, [(door_offset(od, rng, 1.8), 1.8)])
    furnish(plan, rng, Rect(office.x0, office.z0, office.cx, office.z1), "office")
    furnish(plan, rng, Rect(office.cx, office.z0, office.x1, office.z1), rng.choice(("meeting", "break")))
    # Racks in rows along x, with aisles between rows and cross aisles between racks.
    aisle = options.get("aisle", 3.6)
    length = options.get("rack", 10.0)
    z = dock.z1 + 3.0
    while z < b.z1 - 3.0:
        x = b.x0 + 3.0
        while x + length < b.x1 - 3.0:
            if rng.random() < 0.85:
                F.shelf(plan, x + length / 2, z + 0.6, length, margin=0.05)
            x += length + rng.choice((3.0, 4.0))
        z += 1.2 + aisle
    for _ in range(options.get("pallets", 10)):
        p = plan.free_point(rng, 0, 2.0, dock.inset(1.5))
        if p:
            F.pallet_stack(plan, p[0], p[2], rng.uniform(0.6, 1.8))


LAYOUTS = {
    "open_office": open_office,
    "corridors": corridor_offices,
    "hall": pillar_hall,
    "two_floor": two_floor,
    "warehouse": warehouse,
}
