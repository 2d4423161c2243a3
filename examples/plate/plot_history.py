#!/usr/bin/env python3
"""Draws the node histories of THDIS.DAT as an SVG line chart, beside a hand
calculation, and prints each node's largest gap from it.

    python3 plot_history.py [THDIS.DAT] [history.svg] [REFERENCE]

Each listed node becomes one line, temperature over time.  A record
labelled t holds the field after the step before it, at t - DT.

REFERENCE, a file in the layout of THDIS.DAT with the same node numbers
under the same labels (examples/quench/cylinder_series.py writes one), is
drawn dashed, each of its nodes in that node's colour.  Its labels must be
the run's, record for record: under other labels it holds other times, and
the script refuses it rather than print a gap between different times.
When it says its time step (a first comment line "... time step DT s ...",
as cylinder_series.py writes) and the run's model is at hand (below), the
steps must agree too, since the same labels with another step are other
times.

Without REFERENCE the hand calculation is the run's model as a lumped body,
drawn dashed under the run's labels (each at its label minus one step):
rho c V dT/dt = sum of q A over the heat-flux faces + sum of h A (T_air - T)
over the convection faces, from the start temperature.  The model is the
one the project file beside THDIS.DAT names (the only *.prj there), read as
the input reader reads it: its records must be the run's (the run's labels
those of its time step, history interval and start), and it must be a body
the calculation covers: a 3D model, constant time steps, one material of
constant properties, one start temperature, no heat generation, pipes,
radiation or held nodes, heat fluxes and convection that keep their values
through the run, and a Biot number h L / k (L = V / A) below 0.1.  For any
other model there is no hand calculation here, and the script says why.
"""
import math
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import model_files  # noqa: E402  (examples/model_files.py)
from model_files import ModelError, constant_value, same_time  # noqa: E402

# What a reference says of its time step in a first comment line.
STATED_STEP = re.compile(r"time step\s+(\S+)\s+s\b")


def read_histories(path):
    """{node: [(time, temperature), ...]} from a file in THDIS.DAT's layout,
    and the time step a comment line of it states (None without one)."""
    histories, time, step = {}, None, None
    try:
        with open(path) as f:
            for number, line in enumerate(f, 1):
                if line.startswith("*"):
                    stated = STATED_STEP.search(line)
                    if stated and step is None:
                        step = float(stated.group(1))
                    continue
                fields = line.split()
                if len(fields) == 1:
                    time = float(fields[0])
                elif len(fields) == 2 and time is not None:
                    histories.setdefault(int(fields[0]), []).append((time, float(fields[1])))
    except OSError as error:
        sys.exit(f"plot_history.py: {path}: {error.strerror.lower()}")
    except ValueError:
        sys.exit(f"plot_history.py: {path}, line {number} is not in THDIS.DAT's layout")
    return histories, step


def shown(labels):
    """A list of labels in a few words."""
    if len(labels) <= 4:
        return ", ".join(f"{t:g}" for t in labels)
    return f"{labels[0]:g}, {labels[1]:g}, {labels[2]:g}, ..., {labels[-1]:g} ({len(labels)} records)"


def same_labels(a, b):
    return len(a) == len(b) and all(same_time(s, t) for s, t in zip(a, b))


def run_model(source, labels):
    """The model of the run that wrote `source`, whose records it must have
    written; raises ModelError saying why not."""
    model = model_files.read_model(model_files.project_beside(source))
    expected = model_files.history_labels(model)
    if not same_labels(labels, expected[:len(labels)]):
        raise ModelError(f"the labels of {Path(source).name} ({shown(labels)}) are not those {model.name} gives "
                         f"({shown(expected)}): was the model changed after the run?")
    return model


# ---- The lumped body --------------------------------------------------------------------

# The natural place of each corner slot of a hexahedron: slots 1 to 4 on the
# face z = 1, 5 to 8 below them (docs/input-files.md, element corners).
SLOT_PLACES = [(1, 1, 1), (0, 1, 1), (0, 0, 1), (1, 0, 1), (1, 1, 0), (0, 1, 0), (0, 0, 0), (1, 0, 0)]
# The slots of each face as card 9.3.2.2-1 numbers them; face 4 of a wedge has none.
HEXAHEDRON_FACES = {1: (5, 6, 2, 1), 2: (6, 7, 3, 2), 3: (7, 8, 4, 3),
                    4: (8, 5, 1, 4), 5: (1, 2, 3, 4), 6: (6, 5, 8, 7)}
WEDGE_FACES = {1: (5, 6, 2, 1), 2: (6, 7, 3, 2), 3: (7, 5, 1, 3), 4: (), 5: (1, 2, 3), 6: (6, 5, 7)}
GAUSS = (0.5 - 0.5 / math.sqrt(3.0), 0.5 + 0.5 / math.sqrt(3.0))  # two points on [0, 1], weight 1/2 each


def is_wedge(element):
    return element.corners[3] == 0 and element.corners[7] == 0


def corner_places(model, element):
    """The places of the eight slots; a wedge as a hexahedron whose slots 4
    and 8 fall on 3 and 7."""
    slots = list(element.corners)
    if is_wedge(element):
        slots[3], slots[7] = slots[2], slots[6]
    return [model.nodes[n].place for n in slots]


def element_volume(model, element):
    """The volume of the trilinear element: its Jacobian, a polynomial of
    degree 2 in each direction, integrated exactly by 2 x 2 x 2 points."""
    places = corner_places(model, element)
    volume = 0.0
    for u in GAUSS:
        for v in GAUSS:
            for w in GAUSS:
                point = (u, v, w)
                jacobian = [[0.0] * 3 for _ in range(3)]
                for place, natural in zip(places, SLOT_PLACES):
                    factors = [p if n else 1.0 - p for p, n in zip(point, natural)]
                    for d in range(3):
                        slope = (1.0 if natural[d] else -1.0) * math.prod(f for e, f in enumerate(factors) if e != d)
                        for axis in range(3):
                            jacobian[axis][d] += slope * place[axis]
                volume += abs(determinant(jacobian)) / 8.0
    return volume


def determinant(m):
    return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
            + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def face_area(model, element, face):
    """The area of a face as card 9.3.2.2-1 numbers it: a triangle's, or a
    bilinear quadrilateral's by 2 x 2 points; face 4 of a wedge has none."""
    slots = (WEDGE_FACES if is_wedge(element) else HEXAHEDRON_FACES)[face]
    corners = [model.nodes[element.corners[s - 1]].place for s in slots]
    if not corners:
        return 0.0
    if len(corners) == 3:
        a, b, c = corners
        return 0.5 * math.dist((0, 0, 0), cross([b[i] - a[i] for i in range(3)], [c[i] - a[i] for i in range(3)]))
    a, b, c, d = corners
    area = 0.0
    for u in GAUSS:
        for v in GAUSS:
            along_u = [(1 - v) * (b[i] - a[i]) + v * (c[i] - d[i]) for i in range(3)]
            along_v = [(1 - u) * (d[i] - a[i]) + u * (c[i] - b[i]) for i in range(3)]
            area += math.dist((0, 0, 0), cross(along_u, along_v)) / 4.0
    return area


class LumpedBody:
    """T(t) = T_final + (T_start - T_final) exp(-t / tau), t from the start
    of the run, with T_final = (sum q A + sum h A T_air) / sum h A and
    tau = rho c V / sum h A."""

    def __init__(self, model):
        if model.edition != "3d":
            raise ModelError("it is a 2D model, and the lumped body here is a 3D model's")
        body = model_files.uniform_body(model)
        in_body = {e.number: e for e in body.elements}
        volume = sum(element_volume(model, e) for e in body.elements)
        span = (model.start_time, model.run_end())
        heat_in, cooling, cooled_area = 0.0, 0.0, 0.0  # W at 0 C, W/K, m2
        for group in model.boundaries:
            area = sum(face_area(model, in_body[n], group.face) for n in group.members if n in in_body)
            if area == 0.0:
                continue
            where = f"surface group {group.number} ({group.heading})"
            if group.type < 0:
                raise ModelError(f"{where} is radiation (card 9.3.2.2-1)")
            a = constant_value(model, where, "heat flux" if group.type == 0 else "film coefficient",
                               group.multiplier_a, group.function_a, span)
            if group.type == 0:
                heat_in += a * area
            else:
                air = constant_value(model, where, "air temperature", group.multiplier_b, group.function_b, span)
                heat_in += a * area * air
                cooling += a * area
                cooled_area += area
        if cooling <= 0.0:
            raise ModelError("no surface group cools it by convection (card 9.3.1)")
        thickness = volume / cooled_area
        self.biot = cooling / cooled_area * thickness / body.material.conductivity
        if self.biot > 0.1:
            raise ModelError(f"its Biot number h L / k is {self.biot:.3g} (L = V / A = {thickness:.4g} m), "
                             f"above 0.1: it is no lumped body")
        self.start, self.final = body.start, heat_in / cooling
        self.tau = body.material.density * body.material.specific_heat * volume / cooling

    def temperature(self, t):
        return self.final + (self.start - self.final) * math.exp(-max(t, 0.0) / self.tau)


# ---- The chart --------------------------------------------------------------------------

def svg_chart(histories, hand):
    """The chart: each node's history a line, its hand calculation (hand[node],
    or hand[None] for all nodes) dashed."""
    points = [p for h in list(histories.values()) + list(hand.values()) for p in h]
    t_max = max(t for t, _ in points)
    v_min = min(v for _, v in points)
    v_max = max(v for _, v in points)
    if v_max == v_min:
        v_max = v_min + 1.0
    width, height, margin = 640, 400, 60

    def x(t):
        return margin + (width - 2 * margin) * t / t_max

    def y(v):
        return height - margin - (height - 2 * margin) * (v - v_min) / (v_max - v_min)

    def polyline(history, colour, dashed):
        path = " ".join(f"{x(t):.1f},{y(v):.1f}" for t, v in history)
        style = ' stroke-dasharray="6 4"' if dashed else ' stroke-width="2"'
        return f'<polyline points="{path}" fill="none" stroke="{colour}"{style}/>'

    colours = ["#c0392b", "#2471a3", "#229954", "#7d3c98"]
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" font-family="sans-serif" font-size="12">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<line x1="{margin}" y1="{height - margin}" x2="{width - margin}" y2="{height - margin}" stroke="black"/>',
           f'<line x1="{margin}" y1="{margin}" x2="{margin}" y2="{height - margin}" stroke="black"/>',
           f'<text x="{width / 2}" y="{height - 20}" text-anchor="middle">time (s), 0 to {t_max:g}</text>',
           f'<text x="15" y="{height / 2}" transform="rotate(-90 15 {height / 2})" text-anchor="middle">'
           f'temperature (C), {v_min:.1f} to {v_max:.1f}</text>']
    for n, (node, history) in enumerate(sorted(histories.items())):
        colour = colours[n % len(colours)]
        svg.append(polyline(history, colour, False))
        if node in hand:
            svg.append(polyline(hand[node], colour, True))
        svg.append(f'<text x="{width - margin - 10}" y="{margin + 16 * (n + 1)}" text-anchor="end" fill="{colour}">node {node}</text>')
    if None in hand:
        svg.append(polyline(hand[None], "black", True))
    if hand:
        svg.append(f'<text x="{width - margin - 10}" y="{margin + 16 * (len(histories) + 1)}" text-anchor="end">'
                   f'dashed: hand calculation</text>')
    svg.append("</svg>")
    return "\n".join(svg) + "\n"


def print_gaps(histories, hand, what):
    """Each node's largest gap from its hand calculation, label by label
    (the labels are the same)."""
    for node, history in sorted(histories.items()):
        calculated = hand.get(node, hand.get(None))
        gap, at = max((abs(v - c), t) for (t, v), (_, c) in zip(history, calculated))
        print(f"node {node}: at most {gap:.2f} C from {what} (at the label {at:g})")


def main(argv):
    source = argv[1] if len(argv) > 1 else "THDIS.DAT"
    target = argv[2] if len(argv) > 2 else "history.svg"
    histories, _ = read_histories(source)
    if not histories:
        sys.exit(f"plot_history.py: no node history in {source}")
    labels = [t for t, _ in next(iter(histories.values()))]
    try:
        model, no_model = run_model(source, labels), None
    except ModelError as error:
        model, no_model = None, str(error)

    # The hand calculation: {node: [(time, temperature), ...]}, drawn dashed.
    if len(argv) > 3:
        reference = argv[3]
        hand, step = read_histories(reference)
        missing = [n for n in histories if n not in hand]
        if missing:
            sys.exit(f"plot_history.py: {reference} has no history of node {missing[0]}")
        hand = {n: hand[n] for n in histories}
        for node, history in sorted(histories.items()):
            ours, theirs = [t for t, _ in history], [t for t, _ in hand[node]]
            if not same_labels(ours, theirs):
                sys.exit(f"plot_history.py: {reference} is not labelled as {source} (node {node}: {shown(theirs)} "
                         f"against {shown(ours)}), so its records hold other times; no gap printed: "
                         f"write it again for this run")
        if model is not None and step is not None and not same_time(step, model.dt):
            sys.exit(f"plot_history.py: {reference} holds each record one time step of {step:g} s before its label, "
                     f"{source} one of {model.dt:g} s (card 3.2.1 of {model.name}), so the same labels are other "
                     f"times; no gap printed: write it again for this run")
        print_gaps(histories, hand, reference)
    else:
        try:
            if model is None:
                raise ModelError(no_model)
            body = LumpedBody(model)
        except ModelError as error:
            hand = {}
            whose = "" if model is None else f" for {model.name}"
            print(f"no hand calculation drawn{whose}: {error}; give one as a third file in THDIS.DAT's layout")
        else:
            hand = {None: [(t, body.temperature(t - model.dt - model.start_time)) for t in labels]}
            print(f"hand calculation drawn: {model.name} as a lumped body from {body.start:g} C towards "
                  f"{body.final:g} C, time constant {body.tau:g} s (Biot number {body.biot:.2g})")
            print_gaps(histories, hand, "the hand calculation")

    with open(target, "w") as f:
        f.write(svg_chart(histories, hand))
    print(f"{target}: {len(histories)} node histories from {source}")


if __name__ == "__main__":
    main(sys.argv)
