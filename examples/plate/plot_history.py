#!/usr/bin/env python3
"""Draws the node histories of THDIS.DAT as an SVG line chart, beside a hand
calculation.

    python3 plot_history.py [THDIS.DAT] [history.svg] [REFERENCE]

Each listed node becomes one line, temperature over time.

REFERENCE, a file in the layout of THDIS.DAT with the same node numbers
(examples/quench/cylinder_series.py writes one), is drawn dashed, each of
its nodes in that node's colour, and the largest difference of each node
from it is printed.

Without REFERENCE, the hand calculation of the tutorial's plate (a lumped
body, see docs/first-model.md) is drawn dashed, shifted by one step as the
result files are, when the histories are the plate's: nodes 5 and 77,
records every 60 s, both at 20 C in the first.  For any other model there
is no hand calculation here, and the script says so.
"""
import math
import sys


def read_histories(path):
    """{node: [(time, temperature), ...]} from a file in THDIS.DAT's layout."""
    histories, time = {}, None
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) == 1:
                time = float(fields[0])
            elif len(fields) == 2 and time is not None:
                histories.setdefault(int(fields[0]), []).append((time, float(fields[1])))
    return histories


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


def main(argv):
    source = argv[1] if len(argv) > 1 else "THDIS.DAT"
    target = argv[2] if len(argv) > 2 else "history.svg"
    histories = read_histories(source)
    if not histories:
        sys.exit(f"plot_history.py: no node history in {source}")

    # The hand calculation: {node: [(time, temperature), ...]}, drawn dashed.
    if len(argv) > 3:
        hand = read_histories(argv[3])
        missing = [n for n in histories if n not in hand]
        if missing:
            sys.exit(f"plot_history.py: {argv[3]} has no history of node {missing[0]}")
        hand = {n: hand[n] for n in histories}
        for node, history in sorted(histories.items()):
            expected = dict(hand[node])
            gaps = [(abs(v - expected[t]), t) for t, v in history if t in expected]
            if gaps:
                gap, at = max(gaps)
                print(f"node {node}: at most {gap:.2f} C from {argv[3]} (at the label {at:g})")
    elif is_tutorial_plate(histories):
        times = [t for t, _ in histories[PLATE_NODES[0]]]
        hand = {None: [(t, lumped_plate(t)) for t in times]}
        print("hand calculation drawn: the tutorial's plate as a lumped body "
              "(1000 W/m2 below, h = 10 W/(m2 K) to air at 20 C above, 20 mm of aluminium)")
    else:
        hand = {}
        print(f"no hand calculation drawn: the histories of {source} are not the tutorial plate's "
              f"(nodes 5 and 77, steps of 60 s from 20 C); give one as a third file in THDIS.DAT's layout")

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
    with open(target, "w") as f:
        f.write("\n".join(svg) + "\n")
    print(f"{target}: {len(histories)} node histories from {source}")


if __name__ == "__main__":
    main(sys.argv)
