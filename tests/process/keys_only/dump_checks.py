# What the keys-only runs check on a display dump: what shows, and what the focus ring (or an
# alert's) goes round.
import json

def dump(shots, name):
    return json.load(open(f"{shots}/{name}.json"))

def names(objects):
    return {o.get("name") for o in objects}

def texts(objects, name=None):
    return [o["text"] for o in objects if "text" in o and (name is None or o.get("name") == name)]

def area(b):
    return max(b[2], 0) * max(b[3], 0)

def overlap(a, b):
    w = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    h = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return max(w, 0) * max(h, 0)

def ringed(objects, ring_name="focusRing"):
    """The names of the objects the ring goes round and the texts at its middle."""
    rings = [o for o in objects if o.get("name") == ring_name]
    assert len(rings) == 1, f"{len(rings)} {ring_name}"
    ring = rings[0]["bounds"]
    inside, said = set(), []
    for o in objects:
        b = o.get("bounds")
        if not b or o.get("name") in ("focusRing", "focusRingEdge", "alertFocusRing", "G_keyboard"):
            continue
        shared = overlap(ring, b)
        if shared / (area(ring) + area(b) - shared) >= 0.75:
            inside.add(o.get("name"))
        mx, my = b[0] + b[2] / 2, b[1] + b[3] / 2
        if "text" in o and ring[0] <= mx <= ring[0] + ring[2] and ring[1] <= my <= ring[1] + ring[3]:
            said.append(o["text"])
    return inside, said

def ring_on(objects, name=None, text=None, ring_name="focusRing"):
    inside, said = ringed(objects, ring_name)
    assert name is None or name in inside, (name, inside, said)
    assert text is None or text in said, (text, inside, said)

def counters(objects):
    return {n: int(texts(objects, n)[0]) for n in ("livesText", "goldText", "levelText")}
