#!/usr/bin/env python3
"""Draws the node histories of THDIS.DAT as an SVG line chart, beside a hand
calculation.

    python3 plot_history.py [THDIS.DAT] [history.svg] [REFERENCE]

Each listed node becomes one line, temperature over time.  A record
labelled t holds the field after the step before it, at t - DT.

REFERENCE, a file in the layout of THDIS.DAT with the same node numbers
under the same labels (examples/quench/cylinder_series.py writes one), is
drawn dashed, each of its nodes in that node's colour.  Its labels must be
the run's, record for record: under other labels it holds other times, and
the script refuses it rather than print a gap between different times.
When it says its time step (a first comment line "... time step DT s ...",
as cylinder_series.py writes) and the run's model is at hand (the model file
of the project file beside THDIS.DAT, the only *.prj there, whose records
THDIS.DAT holds), the steps must agree too, since the same labels with
another step are other times.

Without REFERENCE, the hand calculation of the tutorial's plate (a lumped
body, see docs/first-model.md) is drawn dashed, shifted by one step as the
result files are, when the histories are the plate's: nodes 5 and 77,
records every 60 s, both at 20 C in the first.  For any other model there
is no hand calculation here, and the script says so.
"""
import math
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import model_files  # noqa: E402  (examples/model_files.py)
from model_files import ModelError, same_time  # noqa: E402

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


# ---- The tutorial's plate ------------------------------------------------------------------

PLATE_NODES, PLATE_STEP, PLATE_START = [5, 77], 60.0, 20.0


def lumped_plate(t, dt=PLATE_STEP):
    """The field a record labelled t shows: the lumped plate after t - dt."""
    tau = 2700.0 * 900.0 * 0.02 / 10.0
    return PLATE_START + 1000.0 / 10.0 * (1.0 - math.exp(-max(t - dt, 0.0) / tau))


def is_tutorial_plate(histories):
    """Whether the histories are those of the tutorial's plate: its two nodes,
    a record every step of 60 s from the label 60 s, and its start at 20 C."""
    if sorted(histories) != PLATE_NODES:
        return False
    for history in histories.values():
        times = [t for t, _ in history]
        if history[0] != (PLATE_STEP, PLATE_START):
            return False
        if any(abs(later - earlier - PLATE_STEP) > 1e-6 for earlier, later in zip(times, times[1:])):
            return False
    return True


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
    elif is_tutorial_plate(histories):
        hand = {None: [(t, lumped_plate(t)) for t in labels]}
        print("hand calculation drawn: the tutorial's plate as a lumped body "
              "(1000 W/m2 below, h = 10 W/(m2 K) to air at 20 C above, 20 mm of aluminium)")
    else:
        hand = {}
        print(f"no hand calculation drawn: the histories of {source} are not the tutorial plate's "
              f"(nodes 5 and 77, steps of 60 s from 20 C); give one as a third file in THDIS.DAT's layout")

    with open(target, "w") as f:
        f.write(svg_chart(histories, hand))
    print(f"{target}: {len(histories)} node histories from {source}")


if __name__ == "__main__":
    main(sys.argv)
