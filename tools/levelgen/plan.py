"""The floor plan of one building: walkable floors, solid footprints and the structural pieces
(floors, walls with door gaps, ramps, stairs, railings) as scene objects.

Everything is axis-aligned, so a footprint is a rectangle and "is this spot free" is a few
rectangle tests; the gameplay spots are only ever put where agents can stand.
"""

import math

from scene import Obj, box, DEFAULT, WALL, OBSTACLE
import palette as P

WALL_HEIGHT = 3.0
WALL_THICKNESS = 0.25
FLOOR_THICKNESS = 0.5
SLAB_THICKNESS = 0.2
STEP_RISE = 0.25   # below the navigation mesh's climb limit (0.4)
STEP_TREAD = 0.5


class Rect:
    def __init__(self, x0, z0, x1, z1):
        self.x0, self.z0 = min(x0, x1), min(z0, z1)
        self.x1, self.z1 = max(x0, x1), max(z0, z1)

    @property
    def w(self):
        return self.x1 - self.x0

    @property
    def d(self):
        return self.z1 - self.z0

    @property
    def cx(self):
        return (self.x0 + self.x1) / 2

    @property
    def cz(self):
        return (self.z0 + self.z1) / 2

    def inset(self, m):
        return Rect(self.x0 + m, self.z0 + m, self.x1 - m, self.z1 - m)

    def contains(self, x, z):
        return self.x0 <= x <= self.x1 and self.z0 <= z <= self.z1

    def near(self, x, z, m):
        return self.x0 - m < x < self.x1 + m and self.z0 - m < z < self.z1 + m

    def overlaps(self, o, m=0.0):
        return self.x0 - m < o.x1 and o.x0 - m < self.x1 and self.z0 - m < o.z1 and o.z0 - m < self.z1

    def __repr__(self):
        return "Rect(%g, %g, %g, %g)" % (self.x0, self.z0, self.x1, self.z1)


def centered(cx, cz, w, d):
    return Rect(cx - w / 2, cz - d / 2, cx + w / 2, cz + d / 2)


class Gap:
    """A door gap in a wall: its centre, width, the wall's direction and the floor height."""

    def __init__(self, x, z, width, along_x, y, room):
        self.x, self.z, self.width, self.along_x, self.y, self.room = x, z, width, along_x, y, room


class Plan:
    def __init__(self, width, depth):
        self.width, self.depth = width, depth
        self.bounds = centered(0, 0, width, depth)
        self.root = Obj("Building")
        self.floors = []    # (Rect, top y): where agents may stand
        self.blocked = []   # (Rect, floor y): footprints nothing else may use
        self.rooms = []     # (Rect, floor y, kind)
        self.gaps = []      # Gap
        self.upper = None   # (Rect, top y) of the second floor, when there is one

    # --- bookkeeping -------------------------------------------------------------------------
    def block(self, rect, y=0.0):
        self.blocked.append((rect, y))

    def is_free(self, x, z, y, clearance):
        on_floor = any(abs(fy - y) < 0.1 and r.inset(clearance).contains(x, z) for r, fy in self.floors)
        if not on_floor:
            return False
        return not any(abs(by - y) < 0.1 and r.near(x, z, clearance) for r, by in self.blocked)

    def rect_free(self, rect, y, margin):
        inside = any(abs(fy - y) < 0.1 and r.inset(margin).contains(rect.x0, rect.z0) and
                     r.inset(margin).contains(rect.x1, rect.z1) for r, fy in self.floors)
        return inside and not any(abs(by - y) < 0.1 and r.overlaps(rect, margin) for r, by in self.blocked)

    def free_point(self, rng, y=0.0, clearance=1.0, area=None, tries=600):
        """A spot at least `clearance` from every footprint and floor edge, inside `area`."""
        area = area or self.bounds
        for _ in range(tries):
            x = round(rng.uniform(area.x0, area.x1), 2)
            z = round(rng.uniform(area.z0, area.z1), 2)
            if self.is_free(x, z, y, clearance):
                return (x, y, z)
        return None

    def spread_points(self, rng, count, y=0.0, clearance=1.0, spacing=6.0, area=None):
        """Up to `count` free spots at least `spacing` apart (fewer when the floor is full)."""
        points = []
        for _ in range(count * 40):
            if len(points) == count:
                break
            p = self.free_point(rng, y, clearance, area, tries=50)
            if p and all((p[0] - q[0]) ** 2 + (p[2] - q[2]) ** 2 >= spacing ** 2 for q in points):
                points.append(p)
        return points

    # --- structure ---------------------------------------------------------------------------
    def floor(self, name, rect, y=0.0, color=P.CARPET, pattern="Noise", thickness=FLOOR_THICKNESS, **look):
        """A walkable slab whose top is at `y`."""
        self.floors.append((rect, y))
        return self.root.group("Floors").child(
            box(name, (rect.cx, y - thickness / 2, rect.cz), (rect.w, thickness, rect.d), color,
                layer=DEFAULT, walkable=True, pattern=pattern, **look))

    def marking(self, name, rect, y, color, pattern=None, **look):
        """A coloured floor zone (carpet, tiles): drawn only, a hair above the floor."""
        o = Obj(name, (rect.cx, y + 0.005, rect.cz))
        o.add("MeshRenderer", size=[rect.w, 0.01, rect.d], color=color, pattern=pattern, **look)
        return self.root.group("Floors").child(o)

    def wall(self, x0, z0, x1, z1, gaps=(), y=0.0, height=WALL_HEIGHT, color=P.WALL, room=-1,
             thickness=WALL_THICKNESS, group="Walls", stem="Wall", layer=WALL):
        """A straight wall from (x0, z0) to (x1, z1), axis-aligned, with door gaps given as
        (offset of the gap centre from the start, width)."""
        along_x = abs(z1 - z0) < 1e-6
        start, end = (min(x0, x1), max(x0, x1)) if along_x else (min(z0, z1), max(z0, z1))
        fixed = z0 if along_x else x0
        cuts = sorted((start + off - w / 2, start + off + w / 2) for off, w in gaps)
        pieces, cursor = [], start
        for a, b in cuts:
            pieces.append((cursor, a))
            cursor = b
            mid = (a + b) / 2
            if room is not None:
                gap = Gap(mid if along_x else fixed, fixed if along_x else mid, b - a, along_x, y, room)
                self.gaps.append(gap)
                # Keep the doorway clear of furniture and spots on both sides.
                self.block(centered(gap.x, gap.z, gap.width + 0.4, 3.2) if along_x else
                           centered(gap.x, gap.z, 3.2, gap.width + 0.4), y)
        pieces.append((cursor, end))
        walls = self.root.group(group)
        for a, b in pieces:
            if b - a < 0.05:
                continue
            if along_x:  # the wall's own ends reach over the crossing walls, so corners close
                a, b = a - (thickness / 2 if a == start else 0), b + (thickness / 2 if b == end else 0)
            c = (a + b) / 2
            if along_x:
                center, size = (c, y + height / 2, fixed), (b - a, height, thickness)
                rect = centered(c, fixed, b - a, thickness)
            else:
                center, size = (fixed, y + height / 2, c), (thickness, height, b - a)
                rect = centered(fixed, c, thickness, b - a)
            walls.numbered(stem, position=center, layer=layer).add(
                "BoxCollider", size=list(size)).add("MeshRenderer", size=list(size), color=color)
            self.block(rect, y)

    def outer_walls(self, rect, y=0.0, gaps_south=(), gaps_north=(), gaps_west=(), gaps_east=(), color=P.OUTER_WALL,
                    height=WALL_HEIGHT, group="Walls"):
        self.wall(rect.x0, rect.z0, rect.x1, rect.z0, gaps_south, y, height, color, group=group)
        self.wall(rect.x0, rect.z1, rect.x1, rect.z1, gaps_north, y, height, color, group=group)
        self.wall(rect.x0, rect.z0, rect.x0, rect.z1, gaps_west, y, height, color, group=group)
        self.wall(rect.x1, rect.z0, rect.x1, rect.z1, gaps_east, y, height, color, group=group)

    def solid(self, group, stem, center_xz, size, color, y=0.0, layer=OBSTACLE, **look):
        """A piece of furniture or structure standing on the floor at height `y`."""
        cx, cz = center_xz
        o = self.root.group(group).numbered(stem, position=(cx, y + size[1] / 2, cz), layer=layer)
        o.add("BoxCollider", size=list(size)).add("MeshRenderer", size=list(size), color=color, **look)
        self.block(centered(cx, cz, size[0], size[2]), y)
        return o

    def ramp(self, name, bottom_xz, direction, run, rise, width, y=0.0, color=P.CONCRETE):
        """A walkable sloped slab from `bottom_xz` at height `y` up `rise` over `run`, climbing
        towards `direction` (one of +x, -x, +z, -z)."""
        dx, dz = {"+x": (1, 0), "-x": (-1, 0), "+z": (0, 1), "-z": (0, -1)}[direction]
        angle = math.atan2(rise, run)
        length = math.hypot(rise, run)
        t = SLAB_THICKNESS
        # Centre of the top surface, then half the thickness down along the surface normal.
        tx, ty, tz = bottom_xz[0] + dx * run / 2, y + rise / 2, bottom_xz[1] + dz * run / 2
        nx, ny, nz = -dx * math.sin(angle), math.cos(angle), -dz * math.sin(angle)
        center = (tx - nx * t / 2, ty - ny * t / 2, tz - nz * t / 2)
        deg = math.degrees(angle)
        if dx:
            rotation, size = (0, 0, deg * dx), (length, t, width)
        else:
            rotation, size = (-deg * dz, 0, 0), (width, t, length)
        o = Obj(name, tuple(round(v, 4) for v in center), tuple(round(v, 3) for v in rotation), layer=DEFAULT)
        o.add("BoxCollider", size=list(size), walkable=True)
        o.add("MeshRenderer", size=list(size), color=color, pattern="Stripes", patternColor=P.CONCRETE_DARK,
              patternScale=2)
        self.root.group("Ramps").child(o)
        foot = Rect(bottom_xz[0], bottom_xz[1] - width / 2, bottom_xz[0] + dx * run, bottom_xz[1] + width / 2) if dx \
            else Rect(bottom_xz[0] - width / 2, bottom_xz[1], bottom_xz[0] + width / 2, bottom_xz[1] + dz * run)
        self.block(foot, y)
        return foot

    def stairs(self, name, bottom_xz, direction, rise, width, y=0.0, color=P.CONCRETE):
        """Solid walkable steps from `bottom_xz` up `rise`, climbing towards `direction`."""
        dx, dz = {"+x": (1, 0), "-x": (-1, 0), "+z": (0, 1), "-z": (0, -1)}[direction]
        steps = int(round(rise / STEP_RISE))
        group = self.root.group("Stairs").child(Obj(name))
        for i in range(steps):
            top = y + (i + 1) * STEP_RISE
            along = (i + 0.5) * STEP_TREAD
            cx, cz = bottom_xz[0] + dx * along, bottom_xz[1] + dz * along
            size = (STEP_TREAD, top - y, width) if dx else (width, top - y, STEP_TREAD)
            group.numbered("Step", position=(round(cx, 3), y + (top - y) / 2, round(cz, 3)), layer=DEFAULT).add(
                "BoxCollider", size=list(size), walkable=True).add(
                "MeshRenderer", size=list(size), color=color if i % 2 else P.CONCRETE_DARK)
        run = steps * STEP_TREAD
        foot = Rect(bottom_xz[0], bottom_xz[1] - width / 2, bottom_xz[0] + dx * run, bottom_xz[1] + width / 2) if dx \
            else Rect(bottom_xz[0] - width / 2, bottom_xz[1], bottom_xz[0] + width / 2, bottom_xz[1] + dz * run)
        self.block(foot, y)
        return foot

    def railing(self, x0, z0, x1, z1, y, gaps=()):
        """A waist-high barrier along an open floor edge (an obstacle, so agents keep off it)."""
        self.wall(x0, z0, x1, z1, gaps, y, height=1.1, color=P.RAILING, room=None, thickness=0.12, group="Railings",
                  stem="Rail", layer=OBSTACLE)
