"""Scene objects as the game's content loader reads them, and their deterministic JSON text.

An Obj is one object of a level file: name, transform, layer, tag, components and children.
Paths ("Spots/Doors/Door_1") are how one object refers to another; Obj.path gives them.
"""

import math

# Layer names the loader knows (see src/engine/physics/layers.h).
DEFAULT, WALL, DOOR, OBSTACLE, CLOSET, BREAKABLE, COLLECTIBLES = (
    "Default", "Wall", "Door", "Obstacle", "Closet", "BreakableObject", "Collectibles")


class Obj:
    def __init__(self, name, position=(0, 0, 0), rotation=None, layer=None, tag=None, active=True):
        self.name = name
        self.position = tuple(position)
        self.rotation = tuple(rotation) if rotation else None
        self.layer = layer
        self.tag = tag
        self.active = active
        self.components = []
        self.children = []
        self.parent = None
        self._counters = {}

    @property
    def path(self):
        return self.name if self.parent is None else self.parent.path + "/" + self.name

    def add(self, component_type, **fields):
        """Adds a component; fields whose value is None are left out (the reader's default)."""
        self.components.append(
            dict([("type", component_type)] + [(k, v) for k, v in fields.items() if v is not None]))
        return self

    def child(self, obj):
        if any(c.name == obj.name for c in self.children):
            raise ValueError("two children named %r under %s" % (obj.name, self.path))
        obj.parent = self
        self.children.append(obj)
        return obj

    def numbered(self, stem, **kwargs):
        """A new child named stem_1, stem_2, ... in the order they are made."""
        n = self._counters.get(stem, 0) + 1
        self._counters[stem] = n
        return self.child(Obj("%s_%d" % (stem, n), **kwargs))

    def group(self, name):
        """The child called `name`, made empty the first time."""
        for c in self.children:
            if c.name == name:
                return c
        return self.child(Obj(name))

    def count(self):
        return 1 + sum(c.count() for c in self.children)

    def world_position(self):
        """Our generated parents are never rotated or scaled, so positions just add up."""
        x, y, z = self.position
        if self.parent is not None:
            px, py, pz = self.parent.world_position()
            x, y, z = x + px, y + py, z + pz
        return (x, y, z)

    def to_json(self):
        d = {"name": self.name}
        if self.tag:
            d["tag"] = self.tag
        if self.layer:
            d["layer"] = self.layer
        if not self.active:
            d["active"] = False
        if any(self.position):
            d["position"] = list(self.position)
        if self.rotation and any(self.rotation):
            d["rotation"] = list(self.rotation)
        if self.components:
            d["components"] = self.components
        if self.children:
            d["children"] = [c.to_json() for c in self.children]
        return d


def box(name, center, size, color, layer=OBSTACLE, walkable=False, pattern=None, yaw=0, tag=None,
        collider=True, **look):
    """An axis-aligned (or yawed) solid box that is drawn and, by default, collides."""
    o = Obj(name, center, (0, yaw, 0) if yaw else None, layer=layer, tag=tag)
    if collider:
        o.add("BoxCollider", size=list(size), walkable=True if walkable else None)
    o.add("MeshRenderer", size=list(size), color=color, pattern=pattern, **look)
    return o


def shape(name, center, primitive, size, color, rotation=None, offset=None, **look):
    """A drawn-only shape (no collider): screens, leaves, lamps, floor markings."""
    o = Obj(name, center)
    o.add("MeshRenderer", primitive=primitive if primitive != "Box" else None, size=list(size),
          rotation=list(rotation) if rotation else None, offset=list(offset) if offset else None,
          color=color, **look)
    return o


def look_at(eye, target):
    """Euler degrees [pitch, yaw, 0] that turn +z from `eye` towards `target` (y up)."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return (round(pitch, 2), round(yaw, 2), 0)


# --- JSON text ---------------------------------------------------------------------------------
# Numbers are rounded to millimetres and printed without exponents, so the files are the same on
# every machine and every run. Small objects stay on one line; trees indent by two spaces.

def fmt_number(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return str(v)
    r = round(v, 3)
    if r == int(r):
        return str(int(r))
    return ("%.3f" % r).rstrip("0")


def _inline(v):
    if isinstance(v, dict):
        return "{" + ", ".join('"%s": %s' % (k, _inline(x)) for k, x in v.items()) + "}"
    if isinstance(v, (list, tuple)):
        return "[" + ", ".join(_inline(x) for x in v) + "]"
    if isinstance(v, str):
        return '"' + v.replace("\\", "\\\\").replace('"', '\\"') + '"'
    if v is None:
        return "null"
    return fmt_number(v)


def _object_text(d, indent):
    pad = " " * indent
    if "children" not in d:
        return pad + _inline(d)
    head = dict((k, v) for k, v in d.items() if k != "children")
    lines = [pad + _inline(head)[:-1] + ', "children": [']
    lines.append(",\n".join(_object_text(c, indent + 2) for c in d["children"]))
    lines.append(pad + "]}")
    return "\n".join(lines)


def scene_text(roots):
    body = ",\n".join(_object_text(r.to_json(), 4) for r in roots)
    return '{\n  "objects": [\n' + body + "\n  ]\n}\n"
