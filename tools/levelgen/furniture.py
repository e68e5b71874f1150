"""Office, hall and warehouse furniture. Each piece is one object: a collider over its whole
footprint (chairs included, so agents walk round them) and several drawn shapes (one renderer
per shape, placed by offset), which keeps the files small."""

from plan import centered
from scene import CLOSET, OBSTACLE
import palette as P


def _shape(o, size, color, offset, primitive=None, **look):
    o.add("MeshRenderer", primitive=primitive, offset=list(offset), size=list(size), color=color, **look)


def _footprint(plan, group, stem, cx, cz, size, y, margin, layer=OBSTACLE):
    """The piece's object with its collider, standing on the floor at `y`; None when the spot is
    taken or closer than `margin` to something else (walls, doorways, other pieces)."""
    rect = centered(cx, cz, size[0], size[2])
    if not plan.rect_free(rect, y, margin):
        return None
    o = plan.root.group(group).numbered(stem, position=(cx, y + size[1] / 2, cz), layer=layer)
    o.add("BoxCollider", size=list(size))
    plan.block(rect, y)
    return o


def desk_pod(plan, cx, cz, turned=False, y=0.0, white=False, margin=0.9):
    """Four desks back to back with screens and chairs; 3.4 x 2.8 with the chairs."""
    w, d = (2.8, 3.4) if turned else (3.4, 2.8)
    o = _footprint(plan, "Furniture", "DeskPod", cx, cz, (w, 0.8, d), y, margin)
    if o is None:
        return None
    h = -0.4  # offsets are from the collider's centre; the floor is 0.4 below it
    top = P.DESK_WHITE if white else P.DESK
    if turned:
        _shape(o, (1.6, 0.75, 3.2), top, (0, h + 0.375, 0))
        for s in (-1, 1):
            for t in (-0.8, 0.8):
                _shape(o, (0.06, 0.42, 0.62), P.SCREEN, (s * 0.25, h + 0.96, t))
                _shape(o, (0.5, 0.55, 0.5), P.CHAIR, (s * 1.12, h + 0.275, t))
    else:
        _shape(o, (3.2, 0.75, 1.6), top, (0, h + 0.375, 0))
        for s in (-1, 1):
            for t in (-0.8, 0.8):
                _shape(o, (0.62, 0.42, 0.06), P.SCREEN, (t, h + 0.96, s * 0.25))
                _shape(o, (0.5, 0.55, 0.5), P.CHAIR, (t, h + 0.275, s * 1.12))
    return o


def desk_row(plan, cx, cz, length=4.8, facing_north=True, y=0.0, margin=0.9):
    """A long desk against nothing in particular, screens on it and chairs on one side."""
    o = _footprint(plan, "Furniture", "DeskRow", cx, cz, (length, 0.8, 1.6), y, margin)
    if o is None:
        return None
    s = 1 if facing_north else -1
    _shape(o, (length, 0.75, 0.8), P.DESK_WHITE, (0, -0.025, -s * 0.3))
    seats = int(length // 1.6)
    for i in range(seats):
        x = -length / 2 + (i + 0.5) * length / seats
        _shape(o, (0.62, 0.42, 0.06), P.SCREEN, (x, 0.56, -s * 0.55))
        _shape(o, (0.5, 0.55, 0.5), P.CHAIR, (x, -0.125, s * 0.5))
    return o


def meeting_table(plan, cx, cz, length=4.0, turned=False, y=0.0, margin=0.9):
    """A table with chairs round it; 1.8 wide plus the chairs."""
    w, d = (2.8, length + 1.0) if turned else (length + 1.0, 2.8)
    o = _footprint(plan, "Furniture", "MeetingTable", cx, cz, (w, 0.8, d), y, margin)
    if o is None:
        return None
    if turned:
        _shape(o, (1.6, 0.75, length), P.TABLE, (0, -0.025, 0))
    else:
        _shape(o, (length, 0.75, 1.6), P.TABLE, (0, -0.025, 0))
    seats = max(2, int(length // 1.2))
    for i in range(seats):
        t = -length / 2 + (i + 0.5) * length / seats
        for s in (-1, 1):
            _shape(o, (0.5, 0.55, 0.5), P.CHAIR, (s * 1.15, -0.125, t) if turned else (t, -0.125, s * 1.15))
    return o


def cabinet(plan, cx, cz, turned=False, y=0.0, margin=0.05):
    w, d = (0.6, 1.2) if turned else (1.2, 0.6)
    o = _footprint(plan, "Furniture", "Cabinet", cx, cz, (w, 1.8, d), y, margin)
    if o is None:
        return None
    _shape(o, (w, 1.8, d), P.CABINET, (0, 0, 0))
    return o


def sofa(plan, cx, cz, turned=False, y=0.0, margin=0.9):
    w, d = (0.9, 2.2) if turned else (2.2, 0.9)
    o = _footprint(plan, "Furniture", "Sofa", cx, cz, (w, 0.8, d), y, margin)
    if o is None:
        return None
    _shape(o, (w, 0.45, d), P.SOFA, (0, -0.175, 0))
    _shape(o, (0.25, 0.4, d) if turned else (w, 0.4, 0.25), P.SOFA, (0.33, 0.05, 0) if turned else (0, 0.05, 0.33))
    return o


def counter(plan, cx, cz, length=4.0, turned=False, y=0.0, margin=0.05):
    """A kitchen or reception counter."""
    w, d = (0.9, length) if turned else (length, 0.9)
    o = _footprint(plan, "Furniture", "Counter", cx, cz, (w, 1.05, d), y, margin)
    if o is None:
        return None
    _shape(o, (w, 1.0, d), P.COUNTER, (0, -0.025, 0))
    _shape(o, (w + 0.05, 0.05, d + 0.05), P.TABLE, (0, 0.5, 0))
    return o


def copier(plan, cx, cz, y=0.0, margin=0.9):
    o = _footprint(plan, "Furniture", "Copier", cx, cz, (1.0, 1.1, 0.7), y, margin)
    if o is None:
        return None
    _shape(o, (1.0, 1.1, 0.7), P.DESK_WHITE, (0, 0, 0))
    _shape(o, (0.5, 0.05, 0.3), P.SCREEN_GLOW, (0.1, 0.56, 0.1), emissive=True)
    return o


def pillar(plan, cx, cz, y=0.0, size=1.0, height=3.0, margin=0.6):
    o = _footprint(plan, "Pillars", "Pillar", cx, cz, (size, height, size), y, margin)
    if o is None:
        return None
    _shape(o, (size, height, size), P.PILLAR, (0, 0, 0))
    return o


def partition(plan, cx, cz, length, along_x=True, y=0.0, margin=0.9):
    """A low screen: blocks walking, not the view."""
    size = (length, 1.4, 0.1) if along_x else (0.1, 1.4, length)
    o = _footprint(plan, "Furniture", "Partition", cx, cz, size, y, margin)
    if o is None:
        return None
    _shape(o, size, P.WALL_ACCENT, (0, 0, 0))
    return o


def shelf(plan, cx, cz, length, along_x=True, y=0.0, margin=0.05):
    """A warehouse rack: orange uprights, grey boards, boxes on them."""
    size = (length, 2.6, 1.2) if along_x else (1.2, 2.6, length)
    o = _footprint(plan, "Shelves", "Shelf", cx, cz, size, y, margin)
    if o is None:
        return None
    bays = max(1, int(length // 2.5))
    for i in range(bays + 1):
        t = -length / 2 + i * length / bays
        _shape(o, (0.1, 2.6, 1.2) if along_x else (1.2, 2.6, 0.1), P.SHELF, (t, 0, 0) if along_x else (0, 0, t))
    for level in (-1.0, 0.0, 1.0):
        _shape(o, (length, 0.06, 1.1) if along_x else (1.1, 0.06, length), P.SHELF_BOARD, (0, level, 0))
        for i in range(bays):
            t = -length / 2 + (i + 0.5) * length / bays
            box = (1.4, 0.6, 0.9) if along_x else (0.9, 0.6, 1.4)
            _shape(o, box, P.CRATE, (t, level + 0.33, 0) if along_x else (0, level + 0.33, t))
    return o


def pallet_stack(plan, cx, cz, height=1.2, y=0.0, margin=0.9):
    o = _footprint(plan, "Furniture", "Pallets", cx, cz, (1.3, height, 1.3), y, margin)
    if o is None:
        return None
    _shape(o, (1.3, 0.15, 1.3), P.PALLET, (0, -height / 2 + 0.075, 0))
    _shape(o, (1.2, height - 0.15, 1.2), P.CRATE, (0, 0.075, 0), pattern="Stripes", patternColor=P.PALLET,
           patternScale=3)
    return o


def closet(plan, cx, cz, turned=False, y=0.0, margin=0.05):
    """A tall cupboard on the closet layer: a place characters hide behind and in."""
    w, d = (0.8, 1.4) if turned else (1.4, 0.8)
    o = _footprint(plan, "Furniture", "Closet", cx, cz, (w, 2.2, d), y, margin, layer=CLOSET)
    if o is None:
        return None
    _shape(o, (w, 2.2, d), P.CLOSET, (0, 0, 0))
    _shape(o, (0.06, 0.3, 0.06), P.SAFE_DOOR, (-w / 2 - 0.03, 0.1, 0) if turned else (0, 0.1, -d / 2 - 0.03))
    return o
